// AtsIni: a parsed INI document, `[section]` headers and `key=value` lines, as AtsParser::ParseIni
// builds it. Section names and keys are stored lower-case (A to Z) and looked up lower-cased, so
// lookups ignore letter case; values are kept as prepared, converted on request.
//
// A section's keys and values are views of one text buffer that the parsed document's sections
// share (AtsIniBuilder); a section made from pairs keeps its own copy of their texts, and a copy
// of a section shares its text.
//
// Immutable after parsing; any thread may read it. References and views returned stay valid as
// long as the document, or a copy of the section they came from, lives.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "params/ats_ordered_map.h"
#include "params/ats_parametric_base.h"

class AtsIni : public AtsParametricBase {
  public:
    // One section: its lower-case name and its pairs in file order. Path is the document's.
    class Section : public AtsParametricBase {
      public:
        // A pair as GetPairArray hands it out: two strings of the caller's own.
        using Pair = std::pair<std::string, std::string>;
        // The section's pairs: key and value viewing the section's text.
        using Pairs = AtsOrderedMap<std::string_view, std::string_view>;

        // `name` is lower-cased; `pairs` must already hold lower-case keys, and their texts are
        // copied into the section. `lines` holds the line of each pair in the file, in the pairs'
        // order (empty: lines unknown).
        Section(std::string_view name, const AtsOrderedMap<std::string>& pairs, std::string path,
                std::vector<uint32_t> lines = {});
        // Pairs that view `text`, which the section shares (the parser's buffer); `name` and
        // `lines` as above.
        Section(std::string_view name, Pairs pairs, std::shared_ptr<const char[]> text,
                std::string path, std::vector<uint32_t> lines);

        const std::string& Name() const { return _name; }
        const Pairs& PairDictionary() const { return _pairs; }

        // The value of `key` (lower-cased first). Throws AtsKeyNotFoundError
        // "<FileName>: The key '<key>' does not exist in section '[<Name>]'."
        std::string_view operator[](std::string_view key) const;
        std::string_view GetAsString(std::string_view key) const { return (*this)[key]; }
        // The value read by the integer rule; AtsFormatError or AtsOverflowError when it does not.
        int32_t GetAsInt(std::string_view key) const;
        // The value read by the decimal rule, as float32; AtsFormatError or AtsOverflowError.
        float GetAsFloat(std::string_view key) const;
        // A copy of the pairs in file order.
        std::vector<Pair> GetPairArray() const;

        // The line of the file that holds `key` (lower-cased first); 0 when the key is absent or
        // its line unknown.
        uint32_t LineOf(std::string_view key) const;
        // Where `key` stands, to start a message about its value: FileName, ":" and the line when
        // known, ": [" + Name + "] " and the lower-cased key ("Settings.txt:7: [power] volume").
        std::string Where(std::string_view key) const;

      private:
        std::string _name;
        std::shared_ptr<const char[]> _text;  // what the pairs view
        Pairs _pairs;
        std::vector<uint32_t> _lines;
    };

    AtsIni(AtsOrderedMap<Section> sections, std::string path);

    const AtsOrderedMap<Section>& SectionDictionary() const { return _sections; }

    // The section `sectionName` (lower-cased first). Throws AtsKeyNotFoundError
    // "<FileName>: The section '[<name>]' does not exist."
    const Section& operator[](std::string_view sectionName) const;

  private:
    AtsOrderedMap<Section> _sections;
};
