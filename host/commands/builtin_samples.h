// BuiltinSamples: the files of the samples folder, built into the host program, so that the
// default scenario and the sample settings it names are at hand in any folder.
//
// The table is generated at build time from samples/ (see host/CMakeLists.txt); keys are paths
// relative to samples/ with '/' separators ("PluginParameters.txt",
// "scenarios/default.txt"). Read-only data, any thread.
#pragma once

#include <map>
#include <string>

class BuiltinSamples {
  public:
    static const std::map<std::string, std::string>& Files();

    // The key of the scenario `atshost run PLUGIN` runs.
    static constexpr const char* DefaultScenario = "scenarios/default.txt";

    BuiltinSamples() = delete;
};
