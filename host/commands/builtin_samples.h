// BuiltinSamples: the files of the samples folder, built into the host program, so that the
// default scenario and the sample settings it names are at hand in any folder, and the same
// samples with Japanese comments, which `atshost samples` writes for a Japanese author.
//
// The tables are generated at build time from samples/ and samples-ja/ (see host/CMakeLists.txt);
// keys are paths relative to samples/ with '/' separators ("PluginParameters.txt",
// "scenarios/default.txt"). Read-only data, any thread.
#pragma once

#include <map>
#include <string>

class BuiltinSamples {
  public:
    static const std::map<std::string, std::string>& Files();
    // The same keys; where samples-ja/ has the file, its bytes (Japanese comments, UTF-8 with a
    // byte order mark, settings and statements as in the English file), else the English file's
    // (the waves).
    static const std::map<std::string, std::string>& JapaneseFiles();

    // The key of the scenario `atshost run PLUGIN` runs.
    static constexpr const char* DefaultScenario = "scenarios/default.txt";

    BuiltinSamples() = delete;
};
