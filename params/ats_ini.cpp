#include "params/ats_ini.h"

#include "params/ats_number_text.h"
#include "params/ats_parser.h"
#include "runtime/ats_errors.h"

AtsIni::Section::Section(std::string_view name, AtsOrderedMap<std::string> pairs, std::string path,
                         std::vector<uint32_t> lines)
    : AtsParametricBase(std::move(path)),
      _name(AtsParser::ToLower(name)),
      _pairs(std::move(pairs)),
      _lines(std::move(lines)) {}

uint32_t AtsIni::Section::LineOf(std::string_view key) const {
    const size_t position = _pairs.PositionOf(AtsParser::ToLower(key));
    return position < _lines.size() ? _lines[position] : 0;
}

std::string AtsIni::Section::Where(std::string_view key) const {
    return WithLine(FileName(), LineOf(key)) + ": [" + _name + "] " + AtsParser::ToLower(key);
}

const std::string& AtsIni::Section::operator[](std::string_view key) const {
    std::string lowered = AtsParser::ToLower(key);
    const std::string* value = _pairs.Find(lowered);
    if (value == nullptr) {
        throw AtsKeyNotFoundError(FileName() + ": The key '" + lowered +
                                  "' does not exist in section '[" + _name + "]'.");
    }
    return *value;
}

int32_t AtsIni::Section::GetAsInt(std::string_view key) const {
    const std::string& value = (*this)[key];
    return AtsNumberText::WithContext([&] { return Where(key) + ": "; },
                                      [&] { return AtsNumberText::ToInt32(value); });
}

float AtsIni::Section::GetAsFloat(std::string_view key) const {
    const std::string& value = (*this)[key];
    return AtsNumberText::WithContext([&] { return Where(key) + ": "; },
                                      [&] { return AtsNumberText::ToFp32(value); });
}

std::vector<AtsIni::Section::Pair> AtsIni::Section::GetPairArray() const {
    return std::vector<Pair>(_pairs.begin(), _pairs.end());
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
