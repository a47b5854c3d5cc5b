#include "params/ats_plugin_parameters.h"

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
}

AtsPluginParameters::~AtsPluginParameters() = default;

std::string AtsPluginParameters::Where(const std::string& keyName,
                                       const std::string& sectionName) const {
    std::string section = sectionName.empty() ? AtsModule::ModuleName() : sectionName;
    if (_parametersBody) {
        const AtsIni::Section* found =
            _parametersBody->SectionDictionary().Find(AtsParser::ToLower(section));
        if (found != nullptr) return found->Where(keyName);
    }
    return std::string(PluginParametersFileName) + ": [" + AtsParser::ToLower(section) + "] " +
           AtsParser::ToLower(keyName);
}

const std::string& AtsPluginParameters::Lookup(const std::string& keyName,
                                               const std::string& sectionName) const {
    std::string section = sectionName.empty() ? AtsModule::ModuleName() : sectionName;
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
