#include "params/ats_ini_builder.h"

#include <cstring>
#include <utility>

#include "params/ats_byte_words.h"
#include "params/ats_parametric_base.h"
#include "params/ats_parser.h"
#include "runtime/ats_errors.h"

AtsIniBuilder::AtsIniBuilder(std::string_view body, std::string path)
    : _path(std::move(path)),
      _fileName(AtsParametricBase::FileNameOf(_path)),
      // Left uninitialised: only what is written is ever read, so a large body's pages that the
      // keys and values do not reach are never touched.
      _text(new char[body.size() == 0 ? 1 : body.size()]),
      _capacity(body.size()) {}

std::string_view AtsIniBuilder::Append(std::string_view text) {
    char* const start = _text.get() + _used;
    std::memcpy(start, text.data(), text.size());
    _used += text.size();
    return std::string_view(start, text.size());
}

size_t AtsIniBuilder::StoreKey(std::string_view keyPart, char* key) {
    const char* const data = keyPart.data();
    const size_t size = keyPart.size();
    // Most keys hold no blank or TAB: eight characters at a time, lower-cased as they are stored,
    // the last eight overlapping those before (stored again, the same).
    size_t i = 0;
    while (i + 8 <= size && AtsByteWords::HasAny<' ', '\t'>(AtsByteWords::Load(data + i)) == 0) {
        AtsByteWords::Store(key + i, AtsByteWords::LowerCased(AtsByteWords::Load(data + i)));
        i += 8;
    }
    if (i == size) return size;
    if (i > 0 && i + 8 > size &&
        AtsByteWords::HasAny<' ', '\t'>(AtsByteWords::Load(data + size - 8)) == 0) {
        AtsByteWords::Store(key + size - 8,
                            AtsByteWords::LowerCased(AtsByteWords::Load(data + size - 8)));
        return size;
    }
    // The rest one by one: each character is stored and the position moves on past the ones that
    // stay (no branch, so the loop runs at the pace of the copy).
    size_t length = i;
    for (; i < size; ++i) {
        const char c = data[i];
        key[length] =
            static_cast<char>(c + (static_cast<unsigned char>(c - 'A') < 26 ? 'a' - 'A' : 0));
        length += c != ' ' && c != '\t';
    }
    return length;
}

void AtsIniBuilder::AddPair(std::string_view keyPart, std::string_view value, uint32_t lineNumber) {
    // The buffer must not move: the pairs view it.
    if (keyPart.size() + value.size() > _capacity - _used) {
        throw AtsInvalidArgumentError("AtsIniBuilder: The lines are longer than the body.");
    }
    char* const key = _text.get() + _used;
    const size_t length = StoreKey(keyPart, key);
    _used += length;
    const std::string_view keyView(key, length);
    if (!_pairs.Add(keyView, Append(value))) {
        throw AtsInputError(AtsParametricBase::WithLine(_fileName, lineNumber) + ": The key '" +
                            std::string(keyView) + "' appears more than once in section '[" +
                            _currentName + "]'.");
    }
    _lines.push_back(lineNumber);
}

void AtsIniBuilder::CloseSection() {
    if (_currentName.empty()) return;
    AtsIni::Section section(_currentName, std::move(_pairs), _text, _path, std::move(_lines));
    if (!_sections.Add(_currentName, std::move(section))) {
        throw AtsInputError(AtsParametricBase::WithLine(_fileName, _currentHeaderLine) +
                            ": The section '[" + _currentName + "]' appears more than once.");
    }
}

void AtsIniBuilder::OpenSection(std::string_view headerLine, uint32_t lineNumber) {
    // Sections of one file tend to be alike: room for as many keys as the last one had, so that
    // filling it does not re-index again and again.
    const size_t lastSize = _pairs.Size();
    CloseSection();
    _pairs = Pairs();
    _pairs.Reserve(lastSize);
    _lines = std::vector<uint32_t>();
    _lines.reserve(lastSize);
    _currentName = AtsParser::SectionNameOf(headerLine);
    _currentHeaderLine = lineNumber;
}

AtsIni AtsIniBuilder::Finish() {
    CloseSection();
    _currentName.clear();
    return AtsIni(std::move(_sections), _path);
}
