/*
 * Looks a setting up by key and turns the lookup's key-not-found exception, and no other, into the
 * caller's default.
 */
#include "examples/motor-sound/motor_sound_settings.h"

#include "params/ats_plugin_parameters.h"
#include "runtime/ats_errors.h"

// [snippet: settings]
std::string MotorSoundSettings::String(const AtsPluginParameters& parameters,
                                       const std::string& key, const std::string& defaultValue) {
    try {
        return parameters.GetParameterAsString(key);
    } catch (const AtsKeyNotFoundError&) {
        return defaultValue;
    }
}

double MotorSoundSettings::Fp64(const AtsPluginParameters& parameters, const std::string& key,
                                double defaultValue) {
    try {
        return parameters.GetParameterAsFp64(key);
    } catch (const AtsKeyNotFoundError&) {
        // Without a SmoothingTime key, TractionDemand gets its 500.0 here; any other exception
        // type passes through to its Awake, so don't widen the catch.
        return defaultValue;
    }
}
// [end snippet]
