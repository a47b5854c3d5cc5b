// AtsPluginParameters: typed access to the plug-in's settings file, "PluginParameters.txt" beside
// the plug-in library, an INI document.
//
// The environment creates one at Load (the constructor reads the file) and offers it to behaviours
// and framework parts through its PluginParameters accessor; it lives as long as the environment.
// Host thread only.
//
// Every getter takes the key and, optionally, the section; an empty section selects the section
// named after the library's own file name (extension included). Lookups ignore ASCII letter case.
// No getter has a default: a missing section or key throws AtsKeyNotFoundError (also when the file
// was missing), which callers that want a default catch. A value that does not convert throws
// AtsFormatError or AtsOverflowError.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "params/ats_ini.h"

class AtsPluginParameters {
  public:
    static constexpr const char* PluginParametersFileName = "PluginParameters.txt";

    // Reads the file. A missing file logs the warning "Continue running: " + the reader's message
    // and leaves the object without a document; any other failure of reading or parsing throws.
    AtsPluginParameters();
    ~AtsPluginParameters();
    AtsPluginParameters(const AtsPluginParameters&) = delete;
    AtsPluginParameters& operator=(const AtsPluginParameters&) = delete;

    // The value as stored, or null when the file, the section or the key is missing: for callers
    // that fall back on a default without an error thrown and caught. Counts as a lookup as the
    // getters do; the value lives as long as this object. Names of up to 64 bytes are matched
    // without a copy on the heap.
    const std::string_view* FindParameter(std::string_view keyName,
                                          std::string_view sectionName = std::string_view()) const;

    // The value as stored (no leading white space, trailing blanks kept, letter case as written).
    std::string GetParameterAsString(const std::string& keyName,
                                     const std::string& sectionName = std::string()) const;
    // The value with every blank removed, split at every comma (empty items kept).
    std::vector<std::string> GetParameterAsStringArray(
        const std::string& keyName, const std::string& sectionName = std::string()) const;
    // true or false in any letter case, white space around it ignored.
    bool GetParameterAsBoolean(const std::string& keyName,
                               const std::string& sectionName = std::string()) const;
    std::vector<bool> GetParameterAsBooleanArray(
        const std::string& keyName, const std::string& sectionName = std::string()) const;
    int32_t GetParameterAsInt32(const std::string& keyName,
                                const std::string& sectionName = std::string()) const;
    std::vector<int32_t> GetParameterAsInt32Array(
        const std::string& keyName, const std::string& sectionName = std::string()) const;
    float GetParameterAsFp32(const std::string& keyName,
                             const std::string& sectionName = std::string()) const;
    std::vector<float> GetParameterAsFp32Array(
        const std::string& keyName, const std::string& sectionName = std::string()) const;
    double GetParameterAsFp64(const std::string& keyName,
                              const std::string& sectionName = std::string()) const;
    std::vector<double> GetParameterAsFp64Array(
        const std::string& keyName, const std::string& sectionName = std::string()) const;

    // Where the setting `keyName` stands, to start a message about it: "PluginParameters.txt",
    // ":" and its line when the file has it, then ": [" + the lower-cased section + "] " and the
    // lower-cased key ("PluginParameters.txt:7: [miravel.dll] long"). Counts as no lookup.
    std::string Where(std::string_view keyName,
                      std::string_view sectionName = std::string_view()) const;
    // The same without the key ("PluginParameters.txt:7: [miravel.dll]").
    std::string Location(std::string_view keyName,
                         std::string_view sectionName = std::string_view()) const;

    // Writes one Warning line for each key of the library's own section that no getter has
    // asked for so far, in file order, naming its line and the nearest key that was asked for:
    // "PluginParameters.txt:7: [miravel.dll] 'lnog' is not read by this plug-in; did you mean
    // 'Long'?" (without the question when no asked key is near). The environment calls it at
    // Load, once every behaviour is awake, so behaviours must ask for their settings by then;
    // later lookups are no longer recorded.
    // Other sections are left alone: they may belong to other plug-ins.
    void LogUnreadKeys() const;

  private:
    std::string_view Lookup(std::string_view keyName, std::string_view sectionName) const;
    // The section a lookup means: the library's own (found once, when the file is read) when
    // `sectionName` is empty, else `sectionName` in any letter case; null when it is not there.
    const AtsIni::Section* SectionFor(std::string_view sectionName) const;
    // The value of `keyName` in `section` (null: either is missing); a lookup in the library's
    // own section is recorded for LogUnreadKeys.
    const std::string_view* Find(const AtsIni::Section* section, std::string_view keyName) const;
    void RecordOwnLookup(std::string_view keyName, size_t position) const;
    // The keys asked for in the own section, in the order first asked.
    std::vector<std::string> AskedKeys() const;
    template <class Result, class Convert>
    Result Converted(const std::string& keyName, const std::string& sectionName,
                     Convert convert) const;
    template <class Item, class Convert>
    std::vector<Item> ConvertedArray(const std::string& keyName, const std::string& sectionName,
                                     Convert convert) const;

    std::unique_ptr<AtsIni> _parametersBody;  // absent when the file did not exist
    // The library's file name, the default section, asked of the OS once per Load, and that
    // section of the document (null when the file or the section is missing).
    std::string _moduleName;
    const AtsIni::Section* _ownSection = nullptr;
    // Until LogUnreadKeys: which keys of the own section a getter asked for, by position in the
    // section, and every key asked for there (also those the file lacks) as the caller first
    // spelt it, in the order first asked. Lookups in other sections are not recorded.
    mutable std::vector<bool> _ownKeysRead;
    mutable std::string _askedText;          // the keys asked for, one after another
    mutable std::vector<size_t> _askedEnds;  // where each of them ends in _askedText
    mutable bool _recordingLookups = true;
};
