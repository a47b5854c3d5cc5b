#include "params/ats_ini.h"

#include <algorithm>

#include "params/ats_number_text.h"
#include "params/ats_parser.h"
#include "runtime/ats_errors.h"

AtsIni::Section::Section(std::string_view name, const AtsOrderedMap<std::string>& pairs,
                         std::string path, std::vector<uint32_t> lines)
    : AtsParametricBase(std::move(path)),
      _name(AtsParser::ToLower(name)),
      _lines(std::move(lines)) {
    size_t size = 0;
    for (const auto& [key, value] : pairs) size += key.size() + value.size();
    std::shared_ptr<char[]> text(new char[size == 0 ? 1 : size]);
    // The views are taken as the buffer fills; it never moves.
    size_t used = 0;
    auto copy = [&](const std::string& piece) {
        std::copy(piece.begin(), piece.end(), text.get() + used);
        const std::string_view view(text.get() + used, piece.size());
        used += piece.size();
        return view;
    };
    _pairs.Reserve(pairs.Size());
    for (const auto& [key, value] : pairs) {
        const std::string_view keyView = copy(key);
        _pairs.Add(keyView, copy(value));
    }
    _text = std::move(text);
}

AtsIni::Section::Section(std::string_view name, Pairs pairs, std::shared_ptr<const char[]> text,
                         std::string path, std::vector<uint32_t> lines)
    : AtsParametricBase(std::move(path)),
      _name(AtsParser::ToLower(name)),
      _text(std::move(text)),
      _pairs(std::move(pairs)),
      _lines(std::move(lines)) {}

uint32_t AtsIni::Section::LineOf(std::string_view key) const {
    const size_t position = _pairs.PositionOf(AtsParser::ToLower(key));
    return position < _lines.size() ? _lines[position] : 0;
}

std::string AtsIni::Section::Where(std::string_view key) const {
    return WithLine(FileName(), LineOf(key)) + ": [" + _name + "] " + AtsParser::ToLower(key);
}

std::string_view AtsIni::Section::operator[](std::string_view key) const {
    std::string lowered = AtsParser::ToLower(key);
    const std::string_view* value = _pairs.Find(lowered);
    if (value == nullptr) {
        throw AtsKeyNotFoundError(FileName() + ": The key '" + lowered +
                                  "' does not exist in section '[" + _name + "]'.");
    }
    return *value;
}

int32_t AtsIni::Section::GetAsInt(std::string_view key) const {
    const std::string_view value = (*this)[key];
    return AtsNumberText::WithContext([&] { return Where(key) + ": "; },
                                      [&] { return AtsNumberText::ToInt32(value); });
}

float AtsIni::Section::GetAsFloat(std::string_view key) const {
    const std::string_view value = (*this)[key];
    return AtsNumberText::WithContext([&] { return Where(key) + ": "; },
                                      [&] { return AtsNumberText::ToFp32(value); });
}

std::vector<AtsIni::Section::Pair> AtsIni::Section::GetPairArray() const {
    std::vector<Pair> pairs;
    pairs.reserve(_pairs.Size());
    for (const auto& [key, value] : _pairs) pairs.emplace_back(key, value);
    return pairs;
}

AtsIni::AtsIni(AtsOrderedMap<Section> sections, std::string path)
    : AtsParametricBase(std::move(path)), _sections(std::move(sections)) {}

const AtsIni::Section& AtsIni::operator[](std::string_view sectionName) const {
    std::string lowered = AtsParser::ToLower(sectionName);
    const Section* section = _sections.Find(lowered);
    if (section == nullptr) {
        throw AtsKeyNotFoundError(FileName() + ": The section '[" + lowered + "]' does not exist.");
    }
    return *section;
}
