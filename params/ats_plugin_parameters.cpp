/*
 * Reads the settings document once, at construction, and answers every later lookup from memory.
 * The throwing getters go through Lookup, and conversion happens only afterwards, with the
 * setting's place put in front of a conversion error. Find serves both Lookup and the non-throwing
 * FindParameter, and notes which keys of the library's own section were asked for. LogUnreadKeys
 * compares those notes with the section and ends the note-taking, so it has to run after the
 * lookups it should know about. The notes are mutable state changed by const methods without a
 * lock.
 */
#include "params/ats_plugin_parameters.h"

#include <algorithm>

#include "params/ats_name_hint.h"
#include "params/ats_number_text.h"
#include "params/ats_parser.h"
#include "params/ats_storage.h"
#include "runtime/ats_debug.h"
#include "runtime/ats_errors.h"
#include "runtime/ats_module.h"

namespace {

// A to Z lower-cased, as the document's names are; other bytes unchanged.
char Lowered(char c) {
    // One unsigned comparison covers both ends of the range: 'Z' gives 25 and passes, 'a' gives 32
    // and '@' wraps round to 255, so both stay as they are.
    return static_cast<char>(c + (static_cast<unsigned char>(c - 'A') < 26 ? 'a' - 'A' : 0));
}

bool SameIgnoringCase(std::string_view a, std::string_view b) {
    // Lowering never changes a length, so unequal sizes cannot match; the test also keeps b[i]
    // within range in the loop.
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (Lowered(a[i]) != Lowered(b[i])) return false;
    }
    return true;
}

// A name lower-cased (A to Z, as the document stores its names) for one lookup: in a buffer of its
// own for the short names settings have, on the heap only beyond that.
class LoweredName {
  public:
    explicit LoweredName(std::string_view name) {
        // A name of exactly 64 bytes still fits, because no terminator is stored; 65 bytes go to
        // the heap.
        if (name.size() > sizeof(_buffer)) {
            _long = AtsParser::ToLower(name);
            _view = _long;
            return;
        }
        for (size_t i = 0; i < name.size(); ++i) _buffer[i] = Lowered(name[i]);
        _view = std::string_view(_buffer, name.size());
    }
    // A copied _view would still point into the source object's buffer, so copying is ruled out.
    LoweredName(const LoweredName&) = delete;
    LoweredName& operator=(const LoweredName&) = delete;

    // The view dies with this object. Callers use it within the expression that creates the
    // temporary and must not keep it.
    std::string_view View() const { return _view; }

  private:
    char _buffer[64];
    std::string _long;
    std::string_view _view;
};

}  // namespace

AtsPluginParameters::AtsPluginParameters() {
    try {
        // When the file is missing the assignment never happens, so _parametersBody stays null;
        // the lookups test for that.
        _parametersBody = std::make_unique<AtsIni>(AtsParser::ParseIni(
            std::string(PluginParametersFileName), AtsStorage::ReadNumberedText));
    } catch (const AtsFileNotFoundError& e) {
        AtsDebug::LogWarning(std::string("Continue running: ") + e.what());
    }
    // Needed even without a document, since error messages name the default section.
    _moduleName = AtsModule::ModuleName();
    if (_parametersBody) {
        // The pointer stays valid for the object's life, because the document is not replaced
        // after construction.
        _ownSection = _parametersBody->SectionDictionary().Find(LoweredName(_moduleName).View());
    }
    if (_ownSection != nullptr) {
        // One flag per key, indexed by the key's position in the section.
        _ownKeysRead.assign(_ownSection->PairDictionary().Size(), false);
        // Most keys asked for are in the file, and most names are short.
        _askedEnds.reserve(_ownKeysRead.size());
        // A guess of 16 bytes a key, so 10 keys reserve 160 bytes; longer text merely makes the
        // string grow.
        _askedText.reserve(16 * _ownKeysRead.size());
    }
}

AtsPluginParameters::~AtsPluginParameters() = default;

std::string AtsPluginParameters::Location(std::string_view keyName,
                                          std::string_view sectionName) const {
    const std::string section =
        AtsParser::ToLower(sectionName.empty() ? std::string_view(_moduleName) : sectionName);
    // Stays 0, meaning no known line, when the file or the section is missing.
    uint32_t line = 0;
    if (_parametersBody) {
        // Asks the document directly, not through Find, which would mark the key as asked for.
        const AtsIni::Section* found = _parametersBody->SectionDictionary().Find(section);
        if (found != nullptr) line = found->LineOf(keyName);
    }
    return AtsParametricBase::WithLine(PluginParametersFileName, line) + ": [" + section + "]";
}

std::vector<std::string> AtsPluginParameters::AskedKeys() const {
    std::vector<std::string> keys;
    keys.reserve(_askedEnds.size());
    // Each end is also the next key's start: "LONGShort" with ends 4 and 9 gives "LONG" and
    // "Short".
    size_t start = 0;
    for (size_t end : _askedEnds) {
        keys.push_back(_askedText.substr(start, end - start));
        start = end;
    }
    return keys;
}

void AtsPluginParameters::LogUnreadKeys() const {
    // Comes before the early returns, so recording stops even when there is nothing to report.
    _recordingLookups = false;
    if (_ownSection == nullptr) return;
    // Spares building the list of asked keys when every flag is set; an empty section leaves here
    // too.
    if (std::find(_ownKeysRead.begin(), _ownKeysRead.end(), false) == _ownKeysRead.end()) return;
    const std::vector<std::string> known = AskedKeys();
    size_t position = 0;
    for (const auto& pair : _ownSection->PairDictionary()) {
        // The increment sits inside the test so that skipped keys advance the position as well.
        // Flags and pairs must stay in step, which relies on iteration following the positions
        // that PositionOf returns.
        if (_ownKeysRead[position++]) continue;
        std::string line =
            Location(pair.first) + " '" + std::string(pair.first) + "' is not read by this plug-in";
        // The result is an index into `known`, so the hint shows the key as the caller first spelt
        // it.
        if (const std::optional<size_t> nearest = AtsNameHint::Nearest(pair.first, known)) {
            line += "; did you mean '" + known[*nearest] + "'?";
        } else {
            line += ".";
        }
        AtsDebug::LogWarning(line);
    }
}

std::string AtsPluginParameters::Where(std::string_view keyName,
                                       std::string_view sectionName) const {
    return Location(keyName, sectionName) + " " + AtsParser::ToLower(keyName);
}

const AtsIni::Section* AtsPluginParameters::SectionFor(std::string_view sectionName) const {
    // Already null without a file, so only named sections need the check below.
    if (sectionName.empty()) return _ownSection;
    if (!_parametersBody) return nullptr;
    return _parametersBody->SectionDictionary().Find(LoweredName(sectionName).View());
}

void AtsPluginParameters::RecordOwnLookup(std::string_view keyName, size_t position) const {
    // Each key once, so that a behaviour that asks again in every frame neither grows the record
    // nor pays for it: a key of the file by its position, a key the file lacks by its name.
    if (position < _ownKeysRead.size()) {
        if (_ownKeysRead[position]) return;
        _ownKeysRead[position] = true;
    } else {
        const std::string_view text(_askedText);
        size_t start = 0;
        for (size_t end : _askedEnds) {
            // A linear search, reached only for keys the file lacks; "Spead" and "SPEAD" share one
            // entry.
            if (SameIgnoringCase(text.substr(start, end - start), keyName)) return;
            start = end;
        }
    }
    _askedText += keyName;
    // Taken after the append, so it is the offset just past the key: 4 after "LONG", then 9 after
    // "Short".
    _askedEnds.push_back(_askedText.size());
}

const std::string_view* AtsPluginParameters::Find(const AtsIni::Section* section,
                                                  std::string_view keyName) const {
    if (section == nullptr) return nullptr;
    const auto& pairs = section->PairDictionary();
    // A position of Size() or more means that the key is missing.
    const size_t position = pairs.PositionOf(LoweredName(keyName).View());
    // Recorded before the result is known, so a misspelt key in the code can later be offered as a
    // hint. Comparing pointers also counts the own section when the caller names it explicitly.
    if (_recordingLookups && section == _ownSection) RecordOwnLookup(keyName, position);
    return position < pairs.Size() ? &pairs.At(position).second : nullptr;
}

const std::string_view* AtsPluginParameters::FindParameter(std::string_view keyName,
                                                           std::string_view sectionName) const {
    return Find(SectionFor(sectionName), keyName);
}

std::string_view AtsPluginParameters::Lookup(std::string_view keyName,
                                             std::string_view sectionName) const {
    // A null result does not tell whether file, section or key is missing, so the steps below work
    // that out for the message.
    if (const std::string_view* value = Find(SectionFor(sectionName), keyName)) return *value;
    // Missing: the document's indexers name what is missing.
    const std::string_view section =
        sectionName.empty() ? std::string_view(_moduleName) : sectionName;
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
    // Stays outside WithContext, so a missing key keeps its own message without the prefix.
    const std::string_view value = Lookup(keyName, sectionName);
    return AtsNumberText::WithContext([&] { return Where(keyName, sectionName) + ": "; },
                                      [&]() -> Result { return convert(value); });
}

template <class Item, class Convert>
std::vector<Item> AtsPluginParameters::ConvertedArray(const std::string& keyName,
                                                      const std::string& sectionName,
                                                      Convert convert) const {
    // An empty value arrives as one empty item, not as an empty list.
    std::vector<std::string> items = GetParameterAsStringArray(keyName, sectionName);
    return AtsNumberText::WithContext([&] { return Where(keyName, sectionName) + ": "; },
                                      [&] {
                                          std::vector<Item> result;
                                          result.reserve(items.size());
                                          // The first item that fails throws and the items
                                          // converted so far are dropped; callers never get a
                                          // partial list.
                                          for (const std::string& item : items)
                                              result.push_back(convert(item));
                                          return result;
                                      });
}

std::string AtsPluginParameters::GetParameterAsString(const std::string& keyName,
                                                      const std::string& sectionName) const {
    return std::string(Lookup(keyName, sectionName));
}

std::vector<std::string> AtsPluginParameters::GetParameterAsStringArray(
    const std::string& keyName, const std::string& sectionName) const {
    const std::string_view value = Lookup(keyName, sectionName);
    // Starting with one empty item keeps items.back() valid from the first character on.
    std::vector<std::string> items(1);
    for (char c : value) {
        // Blanks inside an item go too, so "1 2" becomes "12"; a tab is kept.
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
