// Fuzz target: any bytes as "PluginParameters.txt" beside the (pretended) plug-in library, parsed
// as an INI document and read through AtsPluginParameters with every getter on every key of every
// section. Only Miravel's own errors may leave; a parsed document must keep its invariants
// (lower-case keys and names without TAB or blank, no comment character in a value) and every
// number a getter returns must be finite.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "fuzz/fuzz_scratch_folder.h"
#include "params/ats_ini.h"
#include "params/ats_parser.h"
#include "params/ats_plugin_parameters.h"
#include "params/ats_storage.h"
#include "runtime/ats_debug.h"
#include "runtime/ats_errors.h"
#include "runtime/ats_module.h"

namespace {

void Fail(const std::string& what) {
    std::fprintf(stderr, "INI invariant broken: %s\n", what.c_str());
    std::abort();
}

template <class Get>
void Try(Get&& get) {
    try {
        get();
    } catch (const AtsError&) {
    }
}

void CheckFinite(double value, const std::string& key) {
    if (!std::isfinite(value)) Fail("getter returned a non-finite number for " + key);
}

void ReadEveryWay(const AtsPluginParameters& parameters, const std::string& key,
                  const std::string& section) {
    Try([&] { parameters.GetParameterAsString(key, section); });
    Try([&] { parameters.GetParameterAsStringArray(key, section); });
    Try([&] { parameters.GetParameterAsBoolean(key, section); });
    Try([&] { parameters.GetParameterAsBooleanArray(key, section); });
    Try([&] { parameters.GetParameterAsInt32(key, section); });
    Try([&] { parameters.GetParameterAsInt32Array(key, section); });
    Try([&] { CheckFinite(parameters.GetParameterAsFp32(key, section), key); });
    Try([&] {
        for (float value : parameters.GetParameterAsFp32Array(key, section))
            CheckFinite(value, key);
    });
    Try([&] { CheckFinite(parameters.GetParameterAsFp64(key, section), key); });
    Try([&] {
        for (double value : parameters.GetParameterAsFp64Array(key, section))
            CheckFinite(value, key);
    });
}

void CheckName(const std::string& name, bool isKey) {
    if (AtsParser::ToLower(name) != name) Fail("name not lower-case: " + name);
    if (isKey && name.find_first_of("\t ") != std::string::npos) Fail("blank in key: " + name);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready = [] {
        AtsModule::OverridePathForTesting(FuzzScratchFolder::Path() + "/Miravel.so");
        AtsDebug::SetSink([](AtsDebug::LogLevelType, std::string_view) {});
        return true;
    }();
    (void)ready;
    FuzzScratchFolder::Write(AtsPluginParameters::PluginParametersFileName, data, size);

    // The document as the parameters see it, for its invariants and for the names to look up.
    std::string body;
    try {
        body = AtsStorage::ReadText(AtsPluginParameters::PluginParametersFileName);
    } catch (const AtsError&) {
        return 0;
    }
    try {
        AtsIni document = AtsParser::ParseIni(body, AtsPluginParameters::PluginParametersFileName);
        AtsPluginParameters parameters;
        for (const auto& entry : document.SectionDictionary()) {
            const std::string& sectionName = entry.first;
            const AtsIni::Section& section = entry.second;
            CheckName(section.Name(), false);
            for (const auto& pair : section.GetPairArray()) {
                const std::string& key = pair.first;
                const std::string& value = pair.second;
                CheckName(key, true);
                if (value.find_first_of("#|;") != std::string::npos) Fail("comment in value");
                Try([&] { section.GetAsInt(key); });
                Try([&] { CheckFinite(section.GetAsFloat(key), key); });
                ReadEveryWay(parameters, key, sectionName);
                ReadEveryWay(parameters, key, std::string());
            }
        }
    } catch (const AtsError&) {
    }
    return 0;
}
