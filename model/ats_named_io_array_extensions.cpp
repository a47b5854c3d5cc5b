#include "model/ats_named_io_array_extensions.h"

#include <string>

#include "params/ats_number_text.h"
#include "params/ats_plugin_parameters.h"
#include "runtime/ats_debug.h"
#include "runtime/ats_errors.h"
#include "runtime/ats_simulation_environment.h"

void AtsNamedIoArrayExtensions::SetNameAndIndexFromPluginParameters(
    AtsNamedIoArray& self, const AtsConstantsSet& indexObjectType) {
    AtsSimulationEnvironment* environment = AtsSimulationEnvironment::Instance();
    if (environment == nullptr) {
        throw AtsInvalidOperationError(
            "AtsNamedIoArray: Slot names are registered only while an environment exists: " +
            std::string(indexObjectType.Name));
    }
    const AtsPluginParameters& parameters = environment->PluginParameters();
    for (const AtsConstant& constant : indexObjectType) {
        std::string text;
        try {
            text = parameters.GetParameterAsString(constant.Name);
        } catch (const AtsKeyNotFoundError&) {
            if (AtsDebug::IsEnabled(AtsDebug::LogLevelType::Information)) {
                AtsDebug::LogInfo(std::string("AtsNamedIoArray: Using default index: ") +
                                  indexObjectType.Name + "." + constant.Name + ": " +
                                  std::to_string(constant.Value));
            }
        }
        int32_t index = constant.Value;
        if (!text.empty()) {
            auto where = [&] {
                return std::string(AtsPluginParameters::PluginParametersFileName) + ": " +
                       indexObjectType.Name + "." + constant.Name + ": ";
            };
            index = AtsNumberText::WithContext(where, [&] { return AtsNumberText::ToInt32(text); });
        }
        self.Add(constant.Name, index);
    }
}
