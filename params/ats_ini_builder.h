// AtsIniBuilder: the sections of one INI document as its lines are read, and the document made
// from them at the end. AtsParser::ParseIni creates one per parse, hands it every key line and
// section header in file order (AddPair, OpenSection) and takes the document (Finish).
//
// Every key (lower-cased, its blanks and TABs dropped) and every value is copied once, into one
// text buffer that the finished document's sections share; a pair is two views of that buffer, so
// that no key or value costs a string of its own. The buffer is sized for the whole body at the
// start and never moves. The rules of an INI document hold when Finish returns: keys lower-case,
// a key once per section and a section name once per document, or the parse has failed.
//
// One thread; the builder is used once: AddPair and OpenSection only before Finish. The views it
// is given need not outlive the call.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "params/ats_ini.h"
#include "params/ats_ordered_map.h"

class AtsIniBuilder {
  public:
    // Room for the keys and values of `body`, the text whose lines will follow; `path` names the
    // document and its sections, and the file in messages.
    AtsIniBuilder(std::string_view body, std::string path);
    AtsIniBuilder(const AtsIniBuilder&) = delete;
    AtsIniBuilder& operator=(const AtsIniBuilder&) = delete;

    // A key line of the current section: `keyPart` is the text before its first `=` (its blanks
    // and TABs are dropped and A to Z lower-cased here), `value` its value as prepared. Throws
    // AtsInputError naming the line when the section holds the key already, and
    // AtsInvalidArgumentError when the lines add up to more than the body.
    void AddPair(std::string_view keyPart, std::string_view value, uint32_t lineNumber);

    // A prepared section header line (starting with `[`): the current section is complete, and
    // the one this line names begins. Throws AtsInputError naming the line of the earlier header
    // when the completed section's name is in the document already.
    void OpenSection(std::string_view headerLine, uint32_t lineNumber);

    // The document of the sections read, the last one completed first (same rule as above).
    AtsIni Finish();

  private:
    using Pairs = AtsOrderedMap<std::string_view, std::string_view>;

    // Adds the current section to the document, unless its name is empty.
    void CloseSection();
    // `keyPart` stored at `key` without its blanks and TABs, A to Z lower-cased; its length there.
    static size_t StoreKey(std::string_view keyPart, char* key);
    // `text` copied to the end of the buffer, as it stands; the copy.
    std::string_view Append(std::string_view text);

    std::string _path;
    std::string _fileName;

    // Every key and value read, one after the other: sized for the whole body (a key or value is
    // never longer than the part of the line it comes from) and never moved, since the sections
    // view it where it lies.
    std::shared_ptr<char[]> _text;
    size_t _capacity = 0;
    size_t _used = 0;

    AtsOrderedMap<AtsIni::Section> _sections;
    std::string _currentName;  // empty: key lines belong to no section and are dropped
    uint32_t _currentHeaderLine = 0;
    Pairs _pairs;
    std::vector<uint32_t> _lines;  // the line of each pair, by position
};
