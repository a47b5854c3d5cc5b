// MotorSoundSettings: the motor-sound example's settings, read from the plug-in's own section of
// "PluginParameters.txt" (the section named after the library's file name, "[MotorSound.dll]"),
// each with a default for when the key, the section or the whole file is absent. A value that is
// there but does not convert is an error, so that a typing mistake shows at Load.
//
// Called by the behaviours in Awake, on the host thread.
#pragma once

#include <string>

class AtsPluginParameters;

class MotorSoundSettings {
  public:
    static std::string String(const AtsPluginParameters& parameters, const std::string& key,
                              const std::string& defaultValue);
    static double Fp64(const AtsPluginParameters& parameters, const std::string& key,
                       double defaultValue);

    MotorSoundSettings() = delete;
};
