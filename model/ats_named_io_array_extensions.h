// AtsNamedIoArrayExtensions: registration of a constants set's slots in a named view, with the
// indices the plug-in parameter file gives.
//
// Called by behaviours in Awake, after Load has created the environment (its PluginParameters are
// read). Host thread only.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "model/ats_constants_set.h"
#include "model/ats_named_io_array.h"

class AtsPluginParameters;

class AtsNamedIoArrayExtensions {
  public:
    // For each constant of `indexObjectType`, in declaration order: registers its name in `self`
    // (Add(name, index)) at the index the current environment's parameters give under the
    // constant's name in the library's own section, or at the constant's value when the setting
    // is missing (logged at Information level: "AtsNamedIoArray: Using default index:
    // <Set>.<Name>: <value>") or empty. A setting that is not an integer throws AtsFormatError or
    // AtsOverflowError, one outside the host's slots 0 to 255 AtsIndexOutOfRangeError, each
    // naming the file's line, and registration stops at that constant. A slot another name holds
    // already leaves the constant unregistered and logs a Warning naming both and the slot.
    // Throws AtsInvalidOperationError when no environment exists.
    static void SetNameAndIndexFromPluginParameters(AtsNamedIoArray& self,
                                                    const AtsConstantsSet& indexObjectType);

    // The slot that the setting `keyName` of the library's own section gives as `text`, read by
    // the integer rule. Throws AtsFormatError or AtsOverflowError when it is no integer and
    // AtsIndexOutOfRangeError when it lies outside the host's slots 0 to 255, each naming the
    // setting's line.
    static int32_t ConfiguredSlot(const AtsPluginParameters& parameters, std::string_view keyName,
                                  std::string_view text);

    AtsNamedIoArrayExtensions() = delete;
};
