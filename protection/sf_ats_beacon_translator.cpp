/*
 * Builds the beacon map from the plug-in's parameters, then scans it for each reported beacon.
 * Setup hands each logical type's name and default number to AddBeaconTypeIndex, which settles the
 * host number and appends an entry. Dispatch only reads the map, so it does nothing until setup
 * has run.
 */
#include "protection/sf_ats_beacon_translator.h"

#include "params/ats_number_text.h"
#include "params/ats_plugin_parameters.h"
#include "runtime/ats_debug.h"
#include "runtime/ats_errors.h"
#include "runtime/ats_simulation_environment.h"

void SfAts::BeaconTranslator::SetupBeaconTranslationMap(const Action& receivedBeaconAction) {
    // Entries are appended and old ones stay, so a second call would make each beacon act twice.
    _beaconMap.reserve(_beaconMap.size() + BeaconTypes::Set().Count);
    for (const AtsConstant& constant : BeaconTypes::Set()) {
        AddBeaconTypeIndex(_beaconMap, constant.Value, constant.Name, receivedBeaconAction);
    }
}

void SfAts::BeaconTranslator::AddBeaconTypeIndex(std::vector<BeaconTable>& beaconMap,
                                                 int32_t beaconTypeIndex, std::string_view keyName,
                                                 const Action& receivedAction) {
    const AtsPluginParameters& parameters =
        AtsSimulationEnvironment::Instance()->PluginParameters();
    int32_t index = beaconTypeIndex;
    // Looked up once; a missing key is no error but the default.
    const std::string_view* configured = parameters.FindParameter(keyName);
    if (configured == nullptr) {
        AtsDebug::LogInfo("BeaconTranslator: Using default index: Beacon." + std::string(keyName) +
                          ": " + std::to_string(beaconTypeIndex));
    } else if (!configured->empty()) {
        // Converted as the parameters' own getter does, so that its errors name the file, line,
        // section and key.
        index = AtsNumberText::WithContext([&] { return parameters.Where(keyName) + ": "; },
                                           [&] { return AtsNumberText::ToInt32(*configured); });
    }
    // Both numbers are kept: with Short = 56 the entry holds 1 and 56, so host beacon 56 triggers
    // it while the action still sees type 1.
    beaconMap.push_back(BeaconTable{beaconTypeIndex, index, receivedAction});
}

void SfAts::BeaconTranslator::Dispatch(const AtsBeaconData& beaconData) const {
    for (const BeaconTable& entry : _beaconMap) {
        // The action runs inside the loop over the map, so it must not add entries, which could
        // invalidate the iteration.
        if (entry.BeaconIndex == beaconData.Type) entry.ReceivedAction(entry, beaconData);
    }
}
