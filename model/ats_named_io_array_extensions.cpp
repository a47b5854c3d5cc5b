/*
 * Gives every constant of a set a slot in a named view, taken from the plug-in parameters or else
 * from the constant's own value. Each constant passes through the same steps: find its setting,
 * turn the text into a checked index, warn if another name holds that index, then register.
 * Constants are handled in order, so the earlier one wins a contested slot, and those registered
 * before an exception stay registered.
 */
#include "model/ats_named_io_array_extensions.h"

#include <string>

#include "params/ats_number_text.h"
#include "params/ats_plugin_parameters.h"
#include "runtime/ats_debug.h"
#include "runtime/ats_errors.h"
#include "runtime/ats_host_interface.h"
#include "runtime/ats_simulation_environment.h"

int32_t AtsNamedIoArrayExtensions::ConfiguredSlot(const AtsPluginParameters& parameters,
                                                  std::string_view keyName, std::string_view text) {
    // A callable instead of a ready string, so the range check below builds the location text only
    // when it throws.
    auto where = [&] { return parameters.Where(keyName) + ": "; };
    const int32_t slot =
        AtsNumberText::WithContext(where, [&] { return AtsNumberText::ToInt32(text); });
    // The host's arrays have 256 elements: a slot beyond them is an authoring mistake that must
    // show when the file is read, not when the slot is first used in service.
    if (slot < 0 || slot >= AtsHostArrayLength) {
        throw AtsIndexOutOfRangeError(where() + "The slot " + std::to_string(slot) +
                                      " is out of range; give a slot from 0 to " +
                                      std::to_string(AtsHostArrayLength - 1) + ".");
    }
    return slot;
}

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
        const std::string_view* found = parameters.FindParameter(constant.Name);
        // A missing setting and an empty one both end as empty text and so take the default; only
        // the missing one is logged.
        const std::string_view text =
            found != nullptr ? std::string_view(*found) : std::string_view();
        if (found == nullptr) {
            // Asked first so that the message is not put together when nobody will see it.
            if (AtsDebug::IsEnabled(AtsDebug::LogLevelType::Information)) {
                AtsDebug::LogInfo(std::string("AtsNamedIoArray: Using default index: ") +
                                  indexObjectType.Name + "." + constant.Name + ": " +
                                  std::to_string(constant.Value));
            }
        }
        const int32_t index =
            text.empty() ? constant.Value : ConfiguredSlot(parameters, constant.Name, text);
        const std::string* holder = self.NameAt(index);
        // Finding the constant's own name here means it was registered at this slot before, which
        // is no conflict.
        if (holder != nullptr && *holder != constant.Name) {
            // The later name stays unregistered; say so, at the setting that moved one of them.
            const std::string& configured = text.empty() ? *holder : constant.Name;
            AtsDebug::LogWarning(parameters.Location(configured) + " '" + constant.Name +
                                 "' is not registered: slot " + std::to_string(index) + " of " +
                                 indexObjectType.Name + " already belongs to '" + *holder +
                                 "'; give one of them another slot.");
        }
        // Needs no branch for the conflict above, since Add does nothing when the index is taken.
        // It still throws if the name is already registered at a different index.
        self.Add(constant.Name, index);
    }
}
