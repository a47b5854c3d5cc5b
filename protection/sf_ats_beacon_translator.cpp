#include "protection/sf_ats_beacon_translator.h"

#include "params/ats_plugin_parameters.h"
#include "runtime/ats_debug.h"
#include "runtime/ats_errors.h"
#include "runtime/ats_simulation_environment.h"

void SfAts::BeaconTranslator::SetupBeaconTranslationMap(const Action& receivedBeaconAction) {
    for (const AtsConstant& constant : BeaconTypes::Set()) {
        AddBeaconTypeIndex(_beaconMap, constant.Value, constant.Name, receivedBeaconAction);
    }
}

void SfAts::BeaconTranslator::AddBeaconTypeIndex(std::vector<BeaconTable>& beaconMap,
                                                 int32_t beaconTypeIndex,
                                                 const std::string& keyName,
                                                 const Action& receivedAction) {
    const AtsPluginParameters& parameters =
        AtsSimulationEnvironment::Instance()->PluginParameters();
    int32_t index = beaconTypeIndex;
    std::string configured;
    try {
        configured = parameters.GetParameterAsString(keyName);
    } catch (const AtsKeyNotFoundError&) {
        AtsDebug::LogInfo("BeaconTranslator: Using default index: Beacon." + keyName + ": " +
                          std::to_string(beaconTypeIndex));
    }
    // The parameters' own conversion, so that its errors name the file, section and key.
    if (!configured.empty()) index = parameters.GetParameterAsInt32(keyName);
    beaconMap.push_back(BeaconTable{beaconTypeIndex, index, receivedAction});
}

void SfAts::BeaconTranslator::Dispatch(const AtsBeaconData& beaconData) const {
    for (const BeaconTable& entry : _beaconMap) {
        if (entry.BeaconIndex == beaconData.Type) entry.ReceivedAction(entry, beaconData);
    }
}
