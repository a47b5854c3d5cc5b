// SfAts::BeaconTranslator: which host beacon number stands for which logical beacon type
// (SfAts::BeaconTypes). The map holds one entry per logical type, in declaration order, each with
// the host number configured under the type's name in the plug-in's section of
// "PluginParameters.txt" (default: the type's own value). Dispatch calls the callback of every
// entry whose number matches a reported beacon, so two types configured to one number both act,
// in declaration order.
//
// SfAts::Awake builds the map once; SfAts::OnBeaconDataReceived dispatches every beacon. Host
// thread only; the map does not change after it is built.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "protection/sf_ats.h"
#include "runtime/ats_host_interface.h"

class SfAts::BeaconTranslator {
  public:
    struct BeaconTable;
    using Action = std::function<void(const BeaconTable&, const AtsBeaconData&)>;

    // One map entry, copied by value into the callback.
    struct BeaconTable {
        int32_t BeaconTypeIndex;  // the logical type: a BeaconTypes value
        int32_t BeaconIndex;      // the host beacon number that triggers it
        Action ReceivedAction;
    };

    BeaconTranslator() = default;
    BeaconTranslator(const BeaconTranslator&) = delete;
    BeaconTranslator& operator=(const BeaconTranslator&) = delete;

    // Fills the map from the current environment's parameters; every entry gets
    // `receivedBeaconAction`. A missing key keeps the default and logs
    // "BeaconTranslator: Using default index: Beacon.<key>: <default>"; an empty value keeps it
    // silently; a value that is not a 32-bit integer throws AtsFormatError or AtsOverflowError.
    void SetupBeaconTranslationMap(const Action& receivedBeaconAction);
    // Calls the action of every entry whose BeaconIndex equals beaconData.Type, in map order.
    void Dispatch(const AtsBeaconData& beaconData) const;

    const std::vector<BeaconTable>& BeaconMap() const { return _beaconMap; }

  private:
    static void AddBeaconTypeIndex(std::vector<BeaconTable>& beaconMap, int32_t beaconTypeIndex,
                                   std::string_view keyName, const Action& receivedAction);

    std::vector<BeaconTable> _beaconMap;
};
