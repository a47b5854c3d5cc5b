#include "params/ats_parser.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "params/ats_ini.h"
#include "params/ats_table.h"
#include "runtime/ats_errors.h"

namespace {

std::vector<std::string> PreparedLines(const std::string& body) {
    std::vector<std::string> lines;
    AtsParser::Parse(body, [&](std::string_view line) { lines.emplace_back(line); });
    return lines;
}

using Lines = std::vector<std::string>;

TEST(AtsParserTest, LineBreaksOfAllThreeKindsGiveTheSameLines) {
    const Lines expected = {"a=1", "b=2", "[c]"};
    EXPECT_EQ(PreparedLines("a=1\r\nb=2\r\n[c]\r\n"), expected);
    EXPECT_EQ(PreparedLines("a=1\nb=2\n[c]\n"), expected);
    EXPECT_EQ(PreparedLines("a=1\rb=2\r[c]\r"), expected);
    EXPECT_EQ(PreparedLines("a=1\r\nb=2\r[c]"), expected);
    EXPECT_EQ(PreparedLines(""), Lines{});
}

TEST(AtsParserTest, LinesAreNumberedAsInTheFileWhateverTheirBreaks) {
    // Skipped lines (empty, blank, comment) still count; CR LF is one break, LF CR two.
    std::vector<std::pair<std::string, uint32_t>> lines;
    AtsParser::Parse(
        "a=1\r\n\r\n; note\rb=2\n\r[c]\r\n\n  \nd=4",
        [&](std::string_view line, uint32_t number) { lines.emplace_back(line, number); }, 2);
    const std::vector<std::pair<std::string, uint32_t>> expected = {
        {"a=1", 2}, {"b=2", 5}, {"[c]", 7}, {"d=4", 10}};
    EXPECT_EQ(lines, expected);
}

struct TrimCase {
    const char* Line;
    const char* Prepared;  // empty: the line is skipped
};

TEST(AtsParserTest, LinePreparation) {
    const TrimCase cases[] = {
        {" Some Key \t= \t value with  blanks ", "SomeKey=value with  blanks "},
        {"key = value   ; note", "key=value   "},
        {"key=a=b", "key=a=b"},
        {"key=", "key="},
        {"=value", "=value"},
        {"key= \xE3\x80\x80value", "key=value"},     // ideographic space at the value's start
        {"\xE3\x80\x80key=1", "\xE3\x80\x80key=1"},  // but it stays in keys
        {"[ My Section ]", "[MySection]"},
        {" 1 000 , 45 .5 ", "1000,45.5"},
        {"a|b", "a"},
        {"a#b", "a"},
        {"key=x|y", "key=x"},
        {"   \t  ", ""},
        {"# comment", ""},
        {"| comment", ""},
        {"  ; comment", ""},
        {"", ""},
        {"a b;c=d", "ab"},  // a comment before the first `=` ends the line there
        {"k e\ty = 1 = 2", "key=1 = 2"},
        {"x =  \t", "x="},
        {"=", "="},
        {";=x", ""},
        {"key;", "key"},
    };
    for (const TrimCase& c : cases) {
        Lines expected;
        if (*c.Prepared != '\0') expected.push_back(c.Prepared);
        EXPECT_EQ(PreparedLines(c.Line), expected) << c.Line;
    }
}

TEST(AtsParserTest, ToLowerFoldsOnlyAToZ) {
    EXPECT_EQ(AtsParser::ToLower("@AZ[`az{ Key_9"), "@az[`az{ key_9");
    // Bytes of multi-byte characters (here the no-break space and a capital A with grave) stay.
    EXPECT_EQ(AtsParser::ToLower("\xC2\xA0\xC3\x80"
                                 "A"),
              "\xC2\xA0\xC3\x80"
              "a");
    EXPECT_EQ(AtsParser::ToLower(""), "");
}

TEST(AtsIniTest, SectionsAndKeysIgnoreLetterCase) {
    AtsIni ini =
        AtsParser::ParseIni(std::string_view("[Miravel.DLL]\nWhiteLamp = 5\n[Other]\nk=v\n"),
                            "dir\\PluginParameters.txt");
    EXPECT_EQ(ini["miravel.dll"]["whitelamp"], "5");
    EXPECT_EQ(ini["MIRAVEL.dll"]["WHITELAMP"], "5");
    EXPECT_EQ(ini["miravel.dll"].GetAsInt("WhiteLamp"), 5);
    EXPECT_EQ(ini["other"].Name(), "other");
    EXPECT_EQ(ini.FileName(), "PluginParameters.txt");
    EXPECT_EQ(ini["other"].Path(), "dir\\PluginParameters.txt");
    ASSERT_EQ(ini.SectionDictionary().Size(), 2u);
    EXPECT_EQ(ini.SectionDictionary().At(0).first, "miravel.dll");
}

TEST(AtsIniTest, KeyNotFoundMessages) {
    AtsIni ini = AtsParser::ParseIni(std::string_view("[S]\nk=v\n"), "C:\\data\\Params.txt");
    try {
        ini["Missing"];
        FAIL();
    } catch (const AtsKeyNotFoundError& e) {
        EXPECT_STREQ(e.what(), "Params.txt: The section '[missing]' does not exist.");
    }
    try {
        ini["s"]["NoKey"];
        FAIL();
    } catch (const AtsKeyNotFoundError& e) {
        EXPECT_STREQ(e.what(), "Params.txt: The key 'nokey' does not exist in section '[s]'.");
    }
    AtsIni unnamed = AtsParser::ParseIni(std::string_view("[s]\n"));
    try {
        unnamed["s"]["k"];
        FAIL();
    } catch (const AtsKeyNotFoundError& e) {
        EXPECT_STREQ(e.what(), ": The key 'k' does not exist in section '[s]'.");
    }
}

TEST(AtsIniTest, ConsequencesOfTheLineRules) {
    AtsIni ini =
        AtsParser::ParseIni(std::string_view("early=dropped\n"
                                             "[]\n"
                                             "afterEmpty=dropped\n"
                                             "[ A b ]\n"
                                             "x = 1 = 2\n"
                                             "empty=\n"
                                             "=nameless\n"
                                             "second = b  \n"
                                             "[Empty]\n"));
    ASSERT_EQ(ini.SectionDictionary().Size(), 2u);
    const AtsIni::Section& ab = ini["ab"];
    using Pair = AtsIni::Section::Pair;
    std::vector<Pair> expected = {
        {"x", "1 = 2"}, {"empty", ""}, {"", "nameless"}, {"second", "b  "}};
    EXPECT_EQ(ab.GetPairArray(), expected);
    EXPECT_EQ(ab[""], "nameless");
    EXPECT_THROW(ab.GetAsInt("empty"), AtsFormatError);
    EXPECT_EQ(ini["empty"].PairDictionary().Size(), 0u);
    EXPECT_THROW(ini["empty"]["x"], AtsKeyNotFoundError);
    EXPECT_THROW(ini[""], AtsKeyNotFoundError);
}

// A line is a section header when its first character is `[`; its name is the line with every
// bracket taken out, wherever it stands. The line preparation has already removed the blanks
// before a `=` (and, in lines without one, everywhere); after a `=` only the leading ones.
TEST(AtsIniTest, SectionNamesFromTheirHeaderLines) {
    struct Case {
        const char* Header;
        const char* Name;
    };
    const Case cases[] = {
        {"[Miravel.dll]", "miravel.dll"},
        {"[[a]]", "a"},
        {"[a]b]c", "abc"},
        {"[a[b]", "ab"},
        {"[ a ] ; comment", "a"},
        {"[a = B  c ]", "a=b  c "},
        {"[=  x]", "=x"},
    };
    for (const Case& c : cases) {
        AtsIni ini = AtsParser::ParseIni(std::string_view(std::string(c.Header) + "\nk=v\n"));
        ASSERT_EQ(ini.SectionDictionary().Size(), 1u) << c.Header;
        EXPECT_EQ(ini.SectionDictionary().At(0).first, c.Name) << c.Header;
        EXPECT_EQ(ini[c.Name]["k"], "v") << c.Header;
    }
    // A bracket anywhere but first makes no header: a value may hold brackets, and a line
    // without `=` that does not start with one is no line of an INI file at all.
    AtsIni ini = AtsParser::ParseIni(std::string_view("[s]\nk=[v]\nx = a]\n"));
    EXPECT_EQ(ini.SectionDictionary().Size(), 1u);
    EXPECT_EQ(ini["s"]["k"], "[v]");
    EXPECT_EQ(ini["s"]["x"], "a]");
    EXPECT_THROW(AtsParser::ParseIni(std::string_view("[s]\nx[y]\n"), "f.txt"), AtsInputError);
}

TEST(AtsIniTest, FileNameIsTheTextAfterTheLastSlashBackslashOrColon) {
    struct Case {
        const char* Path;
        const char* FileName;
    };
    const Case cases[] = {
        {"PluginParameters.txt", "PluginParameters.txt"},
        {"C:\\vehicle\\PluginParameters.txt", "PluginParameters.txt"},
        {"/vehicle/sub\\PluginParameters.txt", "PluginParameters.txt"},
        {"C:PluginParameters.txt", "PluginParameters.txt"},
        {"a\\b:c/d:Params.txt", "Params.txt"},
        {"vehicle/", ""},
        {"", ""},
    };
    for (const Case& c : cases) {
        AtsIni ini = AtsParser::ParseIni(std::string_view("[s]\n"), c.Path);
        EXPECT_EQ(ini.FileName(), c.FileName) << c.Path;
        EXPECT_EQ(ini["s"].FileName(), c.FileName) << c.Path;
    }
    try {
        AtsParser::ParseIni(std::string_view("[s]\n"), "D:Params.txt")["t"];
        ADD_FAILURE() << "no error";
    } catch (const AtsKeyNotFoundError& e) {
        EXPECT_STREQ(e.what(), "Params.txt: The section '[t]' does not exist.");
    }
}

TEST(AtsIniTest, MalformedDocumentsFailNamingTheLine) {
    struct Case {
        const char* Body;
        const char* Start;  // the message's start: file and line
    };
    const Case cases[] = {
        {"[s]\nbare word\n", "f.txt:2: "},     // neither header nor key line
        {"[s]\nk=1\n\nK = 2\n", "f.txt:4: "},  // key repeated in one section
        {"[s]\r\n[S]\r\n", "f.txt:2: "},       // section repeated, letter case aside
        {"[a b]\rk=1\r[ab]\r", "f.txt:3: "},   // section repeated, blanks aside
        {"k=1\nk=2\n[s]\n", "f.txt:2: "},      // repeated even before the first header
    };
    for (const Case& c : cases) {
        try {
            AtsParser::ParseIni(std::string_view(c.Body), "dir/f.txt");
            ADD_FAILURE() << c.Body << ": no error";
        } catch (const AtsInputError& error) {
            EXPECT_EQ(std::string(error.what()).rfind(c.Start, 0), 0u) << error.what();
        }
    }
}

TEST(AtsIniTest, ValuesThatDoNotConvertNameFileLineSectionAndKey) {
    AtsIni ini = AtsParser::ParseIni(std::string_view("[Power]\nVolume = loud\nLag = 1e99\n"),
                                     "motor\\power.txt", 5);
    try {
        ini["power"].GetAsFloat("VOLUME");
        ADD_FAILURE() << "no error";
    } catch (const AtsFormatError& error) {
        EXPECT_EQ(std::string(error.what()).rfind("power.txt:6: [power] volume: ", 0), 0u)
            << error.what();
    }
    EXPECT_THROW(ini["power"].GetAsInt("lag"), AtsFormatError);
    EXPECT_EQ(ini["power"].LineOf("Lag"), 7u);
    EXPECT_EQ(ini["power"].LineOf("missing"), 0u);
}

TEST(AtsIniTest, ReadFunctionErrorsPropagateUnchanged) {
    auto missing = [](const std::string& path) -> std::string {
        throw AtsFileNotFoundError("gone: " + path);
    };
    EXPECT_THROW(AtsParser::ParseIni(std::string("x.txt"), missing), AtsFileNotFoundError);
    EXPECT_THROW(AtsParser::ParseTable(std::string("x.txt"), missing), AtsFileNotFoundError);
    auto reader = [](const std::string&) { return std::string("[s]\nk=v\n"); };
    EXPECT_EQ(AtsParser::ParseIni(std::string("d/x.txt"), reader).Path(), "d/x.txt");
}

// The pairs of a track as owned strings, to compare with expected pairs that own theirs.
using TablePairs = std::vector<std::pair<std::string, std::string>>;

TablePairs PairsOf(const AtsTable& table, int32_t track) {
    const auto& pairs = table[track].Pairs();
    return TablePairs(pairs.begin(), pairs.end());
}

TEST(AtsTableTest, ColumnsBecomeTracksInRowOrder) {
    AtsTable table = AtsParser::ParseTable(std::string_view("0, 45, 1\n100,40\n50,,2\n"), "t.csv");
    ASSERT_EQ(table.Length(), 2);
    EXPECT_EQ(PairsOf(table, 0), (TablePairs{{"0", "45"}, {"100", "40"}}));
    EXPECT_EQ(PairsOf(table, 1), (TablePairs{{"0", "1"}, {"50", "2"}}));
    EXPECT_EQ(table[0]["100"], "40");
    EXPECT_EQ(table[1][1], (AtsTable::Track::Pair{"50", "2"}));
    EXPECT_EQ(table.Path(), "t.csv");
    EXPECT_THROW(table[2], AtsIndexOutOfRangeError);
    EXPECT_THROW(table[-1], AtsIndexOutOfRangeError);
    EXPECT_THROW(table[0][2], AtsIndexOutOfRangeError);
    EXPECT_THROW(table[0]["0.0"], AtsKeyNotFoundError);
}

TEST(AtsTableTest, KeysCompareWithLetterCase) {
    AtsTable table = AtsParser::ParseTable(std::string_view("a,1\nA,2\nb,3\nB,\n"), "t.csv");
    ASSERT_EQ(table.Length(), 1);
    EXPECT_EQ(PairsOf(table, 0), (TablePairs{{"a", "1"}, {"A", "2"}, {"b", "3"}}));
    EXPECT_EQ(table[0]["a"], "1");
    EXPECT_EQ(table[0]["A"], "2");
    EXPECT_THROW(table[0]["B"], AtsKeyNotFoundError);  // its only cell is empty
}

TEST(AtsTableTest, RepeatedRowsMergeInPlace) {
    AtsTable table = AtsParser::ParseTable(
        std::string_view("a,1,,3,4\n"
                         "b,5\n"
                         "a,9,2,8\n"  // fills the empty cell, cuts the row to three cells
                         "c,1,2\n"
                         "c\n"  // cuts c to nothing
                         "0,7\n"
                         "0.0,8\n"));  // another key than 0
    ASSERT_EQ(table.Length(), 3);
    EXPECT_EQ(PairsOf(table, 0), (TablePairs{{"a", "1"}, {"b", "5"}, {"0", "7"}, {"0.0", "8"}}));
    EXPECT_EQ(PairsOf(table, 1), (TablePairs{{"a", "2"}}));
    EXPECT_EQ(PairsOf(table, 2), (TablePairs{{"a", "3"}}));
}

// A pair of a track and the line of the file its value came from.
struct LinedPair {
    std::string Key;
    std::string Value;
    uint32_t Line;
    bool operator==(const LinedPair& other) const {
        return Key == other.Key && Value == other.Value && Line == other.Line;
    }
};
std::ostream& operator<<(std::ostream& out, const LinedPair& pair) {
    return out << pair.Key << "," << pair.Value << "@" << pair.Line;
}
using LinedTrack = std::vector<LinedPair>;

LinedTrack LinedPairsOf(const AtsTable& table, int32_t track) {
    LinedTrack pairs;
    for (int32_t i = 0; i < table[track].Length(); ++i) {
        const auto& pair = table[track][i];
        pairs.push_back({std::string(pair.first), std::string(pair.second),
                         table[track].LineOf(static_cast<size_t>(i))});
    }
    return pairs;
}

// The merge rules applied the plain way: every row searched for by a linear scan. Line i of
// `lines` is line i + 1 of the file.
std::vector<LinedTrack> MergedTracksOf(const std::vector<std::vector<std::string>>& lines) {
    struct Row {
        std::string Key;
        std::vector<std::pair<std::string, uint32_t>> Cells;
    };
    std::vector<Row> rows;
    std::map<std::string, size_t> rowOf;  // only to keep the model fast; the rules are above
    for (size_t n = 0; n < lines.size(); ++n) {
        const auto& line = lines[n];
        const auto number = static_cast<uint32_t>(n + 1);
        std::vector<std::pair<std::string, uint32_t>> cells;
        for (size_t i = 1; i < line.size(); ++i) cells.emplace_back(line[i], number);
        auto earlier = rowOf.find(line[0]);
        if (earlier == rowOf.end()) {
            rowOf[line[0]] = rows.size();
            rows.push_back({line[0], cells});
            continue;
        }
        auto& row = rows[earlier->second].Cells;
        if (cells.size() < row.size()) row.resize(cells.size());
        for (size_t i = 0; i < row.size(); ++i) {
            if (row[i].first.empty()) row[i] = cells[i];
        }
    }
    std::vector<LinedTrack> tracks;
    for (const Row& row : rows) {
        if (row.Cells.size() > tracks.size()) tracks.resize(row.Cells.size());
    }
    for (const Row& row : rows) {
        for (size_t i = 0; i < row.Cells.size(); ++i) {
            if (!row.Cells[i].first.empty()) {
                tracks[i].push_back({row.Key, row.Cells[i].first, row.Cells[i].second});
            }
        }
    }
    return tracks;
}

// Repeated keys near and far from their first line merge as the plain rules say, each value
// knowing its line: few keys repeated often, and many keys over enough lines that the parser
// merges them in several groups (it groups lines by their key's hash, some two thousand a group).
TEST(AtsTableTest, RepeatedKeysAtEveryDistanceMergeAsThePlainRulesSay) {
    struct Case {
        int Lines;
        int Keys;
    };
    for (const Case c :
         {Case{3000, 400}, Case{20000, 50}, Case{20000, 15000}, Case{40000, 40000}}) {
        std::mt19937 random(7);
        std::vector<std::vector<std::string>> lines;
        std::string text;
        for (int n = 0; n < c.Lines; ++n) {
            std::vector<std::string> line{"k" + std::to_string(random() % c.Keys)};
            const int cells = static_cast<int>(random() % 5);
            for (int i = 0; i < cells; ++i) {
                line.push_back(random() % 3 == 0 ? "" : std::to_string(random() % 1000));
            }
            for (size_t i = 0; i < line.size(); ++i) text += (i == 0 ? "" : ",") + line[i];
            text += "\n";
            lines.push_back(line);
        }
        AtsTable table = AtsParser::ParseTable(std::string_view(text));
        std::vector<LinedTrack> expected = MergedTracksOf(lines);
        ASSERT_EQ(table.Length(), static_cast<int32_t>(expected.size()))
            << c.Lines << "/" << c.Keys;
        for (int32_t track = 0; track < table.Length(); ++track) {
            EXPECT_EQ(LinedPairsOf(table, track), expected[static_cast<size_t>(track)])
                << c.Lines << " lines, " << c.Keys << " keys, track " << track;
        }
    }
}

TEST(AtsTableTest, LinePreparationShapesCells) {
    AtsTable table =
        AtsParser::ParseTable(std::string_view(",ignored\n"
                                               "1 000, 4 5 ; 9\n"
                                               "k=1, a b\n"));
    ASSERT_EQ(table.Length(), 1);
    EXPECT_EQ(PairsOf(table, 0), (TablePairs{{"1000", "45"}, {"k=1", " a b"}}));
}

TEST(AtsTableTest, EachValueKnowsTheLineItCameFrom) {
    // The header line (line 1) was left out by the reader; a repeated key fills an empty cell of
    // its first row from its own line.
    AtsTable table = AtsParser::ParseTable(std::string_view("0,1,\r\r5,2,3\r0,,9\r"), "t.csv", 2);
    ASSERT_EQ(table.Length(), 2);
    EXPECT_EQ(PairsOf(table, 0), (TablePairs{{"0", "1"}, {"5", "2"}}));
    EXPECT_EQ(table[0].LineOf(0), 2u);
    EXPECT_EQ(table[0].LineOf(1), 4u);
    EXPECT_EQ(PairsOf(table, 1), (TablePairs{{"0", "9"}, {"5", "3"}}));
    EXPECT_EQ(table[1].LineOf(0), 5u);
    EXPECT_EQ(table[1].LineOf(1), 4u);
    EXPECT_EQ(table[1].LineOf(2), 0u);
}

TEST(AtsTableTest, KeyOnlyRowsGiveZeroTracksAndNoRowsFail) {
    EXPECT_EQ(AtsParser::ParseTable(std::string_view("lonely\n")).Length(), 0);
    for (const char* body : {"", "# only a comment\n", ",1\n,2\n"}) {
        EXPECT_THROW(AtsParser::ParseTable(std::string_view(body), "t.csv"), AtsInputError) << body;
    }
}

}  // namespace

namespace {

// A file too large for the process's memory: reading it is one allocation of its size, which a
// 32-bit host cannot make for a file of a gigabyte or more.
std::string ReadTooLargeFile(const std::string&) {
    throw std::bad_alloc();
}

TEST(AtsParserTest, AFileTooLargeForMemoryFailsAsAnInputErrorNamingIt) {
    for (auto parse : {+[] { AtsParser::ParseTable("tables/pattern.csv", ReadTooLargeFile); },
                       +[] { AtsParser::ParseIni("PluginParameters.txt", ReadTooLargeFile); }}) {
        try {
            parse();
            ADD_FAILURE() << "no error";
        } catch (const AtsInputError& error) {
            std::string message = error.what();
            EXPECT_TRUE(message.rfind("pattern.csv: ", 0) == 0 ||
                        message.rfind("PluginParameters.txt: ", 0) == 0)
                << message;
            EXPECT_NE(message.find("too large"), std::string::npos) << message;
        }
    }
}

}  // namespace
