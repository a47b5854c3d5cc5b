#include "params/ats_plugin_parameters.h"

#include <algorithm>
#include <unordered_set>

#include "params/ats_name_hint.h"
#include "params/ats_number_text.h"
#include "params/ats_parser.h"
#include "params/ats_storage.h"
#include "runtime/ats_debug.h"
#include "runtime/ats_errors.h"
#include "runtime/ats_module.h"

AtsPluginParameters::AtsPluginParameters() {
    try {
        _parametersBody = std::make_unique<AtsIni>(AtsParser::ParseIni(
            std::string(PluginParametersFileName), AtsStorage::ReadNumberedText));
    } catch (const AtsFileNotFoundError& e) {
        AtsDebug::LogWarning(std::string("Continue running: ") + e.what());
    }
    _moduleName = AtsModule::ModuleName();
}

AtsPluginParameters::~AtsPluginParameters() = default;

std::string AtsPluginParameters::Location(const std::string& keyName,
                                          const std::string& sectionName) const {
    const std::string section = AtsParser::ToLower(sectionName.empty() ? _moduleName : sectionName);
    uint32_t line = 0;
    if (_parametersBody) {
        const AtsIni::Section* found = _parametersBody->SectionDictionary().Find(section);
        if (found != nullptr) line = found->LineOf(keyName);
    }
    return AtsParametricBase::WithLine(PluginParametersFileName, line) + ": [" + section + "]";
}

void AtsPluginParameters::LogUnreadKeys() const {
    _recordingLookups = false;
    if (!_parametersBody) return;
    const std::string ownSection = AtsParser::ToLower(_moduleName);
    const AtsIni::Section* section = _parametersBody->SectionDictionary().Find(ownSection);
    if (section == nullptr) return;
    std::unordered_set<std::string> read;
    std::vector<std::string> known;  // in the order first asked for
    for (const auto& lookup : _lookups) {
        if (lookup.first != ownSection) continue;
        if (read.insert(AtsParser::ToLower(lookup.second)).second) known.push_back(lookup.second);
    }
    for (const auto& pair : section->PairDictionary()) {
        if (read.count(pair.first) != 0) continue;
        std::string line =
            Location(pair.first) + " '" + pair.first + "' is not read by this plug-in";
        if (const std::optional<size_t> nearest = AtsNameHint::Nearest(pair.first, known)) {
            line += "; did you mean '" + known[*nearest] + "'?";
        } else {
            line += ".";
        }
        AtsDebug::LogWarning(line);
    }
}

std::string AtsPluginParameters::Where(const std::string& keyName,
                                       const std::string& sectionName) const {
    return Location(keyName, sectionName) + " " + AtsParser::ToLower(keyName);
}

const std::string& AtsPluginParameters::RecordLookup(const std::string& keyName,
                                                     const std::string& sectionName) const {
    const std::string& section = sectionName.empty() ? _moduleName : sectionName;
    // Recorded until the keys nobody asked for are reported at Load, each key once: a behaviour
    // that asks again in every frame neither grows the record nor pays for it.
    if (_recordingLookups) {
        std::string lowered = AtsParser::ToLower(section) + '\n' + AtsParser::ToLower(keyName);
        if (_asked.insert(std::move(lowered)).second) {
            _lookups.emplace_back(AtsParser::ToLower(section), keyName);
        }
    }
    return section;
}

const std::string* AtsPluginParameters::FindParameter(const std::string& keyName,
                                                      const std::string& sectionName) const {
    const std::string& section = RecordLookup(keyName, sectionName);
    if (!_parametersBody) return nullptr;
    const AtsIni::Section* found =
        _parametersBody->SectionDictionary().Find(AtsParser::ToLower(section));
    return found == nullptr ? nullptr : found->PairDictionary().Find(AtsParser::ToLower(keyName));
}

const std::string& AtsPluginParameters::Lookup(const std::string& keyName,
                                               const std::string& sectionName) const {
    const std::string& section = RecordLookup(keyName, sectionName);
    if (!_parametersBody) {
        throw AtsKeyNotFoundError(std::string(PluginParametersFileName) +
                                  ": The file was not read, so the section '[" +
                                  AtsParser::ToLower(section) + "]' does not exist.");
    }
    return (*_parametersBody)[section][keyName];
}

template <class Result, class Convert>
Result AtsPluginParameters::Converted(const std::string& keyName, const std::string& sectionName,
                                      Convert convert) const {
    const std::string& value = Lookup(keyName, sectionName);
    return AtsNumberText::WithContext([&] { return Where(keyName, sectionName) + ": "; },
                                      [&]() -> Result { return convert(value); });
}

template <class Item, class Convert>
std::vector<Item> AtsPluginParameters::ConvertedArray(const std::string& keyName,
                                                      const std::string& sectionName,
                                                      Convert convert) const {
    std::vector<std::string> items = GetParameterAsStringArray(keyName, sectionName);
    return AtsNumberText::WithContext([&] { return Where(keyName, sectionName) + ": "; },
                                      [&] {
                                          std::vector<Item> result;
                                          result.reserve(items.size());
                                          for (const std::string& item : items)
                                              result.push_back(convert(item));
                                          return result;
                                      });
}

std::string AtsPluginParameters::GetParameterAsString(const std::string& keyName,
                                                      const std::string& sectionName) const {
    return Lookup(keyName, sectionName);
}

std::vector<std::string> AtsPluginParameters::GetParameterAsStringArray(
    const std::string& keyName, const std::string& sectionName) const {
    const std::string& value = Lookup(keyName, sectionName);
    std::vector<std::string> items(1);
    for (char c : value) {
        if (c == ' ') continue;
        if (c == ',') {
            items.emplace_back();
        } else {
            items.back() += c;
        }
    }
    return items;
}

bool AtsPluginParameters::GetParameterAsBoolean(const std::string& keyName,
                                                const std::string& sectionName) const {
    return Converted<bool>(keyName, sectionName, AtsNumberText::ToBoolean);
}

std::vector<bool> AtsPluginParameters::GetParameterAsBooleanArray(
    const std::string& keyName, const std::string& sectionName) const {
    return ConvertedArray<bool>(keyName, sectionName, AtsNumberText::ToBoolean);
}

int32_t AtsPluginParameters::GetParameterAsInt32(const std::string& keyName,
                                                 const std::string& sectionName) const {
    return Converted<int32_t>(keyName, sectionName, AtsNumberText::ToInt32);
}

std::vector<int32_t> AtsPluginParameters::GetParameterAsInt32Array(
    const std::string& keyName, const std::string& sectionName) const {
    return ConvertedArray<int32_t>(keyName, sectionName, AtsNumberText::ToInt32);
}

float AtsPluginParameters::GetParameterAsFp32(const std::string& keyName,
                                              const std::string& sectionName) const {
    return Converted<float>(keyName, sectionName, AtsNumberText::ToFp32);
}

std::vector<float> AtsPluginParameters::GetParameterAsFp32Array(
    const std::string& keyName, const std::string& sectionName) const {
    return ConvertedArray<float>(keyName, sectionName, AtsNumberText::ToFp32);
}

double AtsPluginParameters::GetParameterAsFp64(const std::string& keyName,
                                               const std::string& sectionName) const {
    return Converted<double>(keyName, sectionName, AtsNumberText::ToFp64);
}

std::vector<double> AtsPluginParameters::GetParameterAsFp64Array(
    const std::string& keyName, const std::string& sectionName) const {
    return ConvertedArray<double>(keyName, sectionName, AtsNumberText::ToFp64);
}
