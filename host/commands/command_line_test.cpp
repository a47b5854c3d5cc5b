/*
 * Checks CommandLine against one sample syntax: how arguments are read, what each mistake reports,
 * how the usage is laid out and when a name is suggested. The parsing cases go through Read, which
 * flattens a result or an error into one string, so a table of inputs and expected strings covers
 * them all. The usage tests set the message language with a Messages::Scope, because the text they
 * compare comes from the catalogue.
 */
#include "host/commands/command_line.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "host/messages/messages.h"
#include "host/text/text_width.h"

namespace {

using testing::HasSubstr;

// Covers value options with and without a letter, and switches that can be grouped. One operand is
// required and a second is optional, so both too few and too many can be tried.
const CommandSyntax kSyntax{"run",
                            "PLUGIN [SCENARIO]",
                            1,
                            2,
                            "run.summary",
                            "run.description",
                            {
                                {"csv", 0, "FILE", "run.option.csv"},
                                {"only", 'o', "KINDS", "run.option.only"},
                                {"quiet", 'q', nullptr, "run.option.quiet"},
                                {"all-events", 'a', nullptr, "run.option.all_events"},
                            }};

// What a command line came to, in one comparable line: the options given, then the operands.
std::string Read(const std::vector<std::string>& arguments) {
    std::string problem;
    std::optional<CommandLine> line = CommandLine::Parse(kSyntax, arguments, problem);
    if (!line) return "error: " + problem;
    std::string text;
    // A fixed order, whatever order was typed: "-qo log" reads as "only=log quiet= ". "help" is
    // listed although kSyntax has no such row, since the parser adds it.
    for (const char* name : {"csv", "only", "quiet", "all-events", "help"}) {
        // Value is dereferenced only after Has is true. A switch shows as its name, '=' and
        // nothing, with a space after it, which is why "--help" alone expects "help= ".
        if (line->Has(name)) text += std::string(name) + "=" + *line->Value(name) + " ";
    }
    for (const std::string& operand : line->Operands()) text += "[" + operand + "]";
    return text;
}

// The expected errors are English and no language is set here, so the test relies on English being
// in effect.
TEST(CommandLineTest, ReadsTheFormsPeopleType) {
    struct Case {
        std::vector<std::string> Arguments;
        std::string Expected;
    };
    const Case cases[] = {
        {{"p.dll"}, "[p.dll]"},
        {{"p.dll", "s.txt", "--csv", "r.csv"}, "csv=r.csv [p.dll][s.txt]"},
        {{"--csv=r.csv", "p.dll"}, "csv=r.csv [p.dll]"},
        {{"p.dll", "--csv=a=b.csv"}, "csv=a=b.csv [p.dll]"},  // only the first '=' separates
        {{"-q", "p.dll"}, "quiet= [p.dll]"},
        {{"--quiet", "p.dll"}, "quiet= [p.dll]"},
        {{"-qa", "p.dll"}, "quiet= all-events= [p.dll]"},
        {{"-oLOG", "p.dll"}, "only=LOG [p.dll]"},
        {{"-qo", "log", "p.dll"}, "only=log quiet= [p.dll]"},
        {{"p.dll", "--csv", "a.csv", "--csv", "b.csv"}, "csv=b.csv [p.dll]"},  // the last wins
        {{"--", "-p.dll", "--csv"}, "[-p.dll][--csv]"},
        {{"-", "s.txt"}, "[-][s.txt]"},
        {{"p.dll", "--csv", "-q"}, "csv=-q [p.dll]"},  // a value may start with '-'
        // Help needs no operands and ignores their count.
        {{"--help"}, "help= "},
        {{"-h", "a", "b", "c"}, "help= [a][b][c]"},
        // Mistakes, each one line that says what to do.
        {{}, "error: expected PLUGIN [SCENARIO]"},
        {{"a", "b", "c"}, "error: unexpected 'c' (run takes PLUGIN [SCENARIO])"},
        {{"p.dll", "--csv"}, "error: --csv needs FILE"},
        {{"p.dll", "--csv="}, "error: --csv needs FILE"},
        {{"p.dll", "-o"}, "error: -o needs KINDS"},
        {{"p.dll", "--quiet=yes"}, "error: --quiet takes no value"},
        {{"p.dll", "--colour"}, "error: unknown option '--colour'"},
        {{"p.dll", "--cvs", "x"}, "error: unknown option '--cvs'; did you mean '--csv'?"},
        {{"p.dll", "--qiet"}, "error: unknown option '--qiet'; did you mean '--quiet'?"},
        {{"p.dll", "--hlep"}, "error: unknown option '--hlep'; did you mean '--help'?"},
        {{"p.dll", "-x"}, "error: unknown option '-x'"},
        {{"p.dll", "-qx"}, "error: unknown option '-x'"},
    };
    for (const Case& c : cases) {
        std::string joined;
        // Shown on failure only, to tell which row of the table broke.
        for (const std::string& a : c.Arguments) joined += a + " ";
        EXPECT_EQ(Read(c.Arguments), c.Expected) << "arguments: " << joined;
    }
}

// Pins the exact layout: description wrapped at the width, help in one column, and a blank prefix
// for options without a letter.
TEST(CommandLineTest, UsageListsEveryOptionWithAlignedHelp) {
    Messages::Scope english(MessageLanguage::English);
    std::string usage = CommandLine::Usage(kSyntax);
    // The break after "vehicle" is the wrap at work: that line has 96 columns, and " folder,"
    // would bring it to 104.
    EXPECT_THAT(usage, testing::StartsWith("usage: atshost run PLUGIN [SCENARIO] [OPTIONS]\n\n"
                                           "Copies PLUGIN's folder (its files and the subfolders "
                                           "its settings name) into a temporary vehicle\nfolder,"));
    // Help starts after 21 characters in every row, set by the two longest forms, "--only KINDS"
    // and "--all-events" with their letters, 18 characters each, plus 3.
    EXPECT_THAT(usage, HasSubstr("\n\noptions:\n"
                                 "      --csv FILE     writes every frame to FILE (CSV, UTF-8)\n"
                                 "  -o, --only KINDS   shows only these kinds of event in the "
                                 "timeline, separated by commas: calls,\n"
                                 "                     handles, panel, sound, log\n"
                                 "  -q, --quiet        prints the summary only, without the "
                                 "timeline\n"
                                 "  -a, --all-events   shows every event on its own line"));
    // The parser's own option is listed too; the newlines at both ends prove that it fills a whole
    // line.
    EXPECT_THAT(usage, HasSubstr("\n  -h, --help         shows this help and does nothing else\n"));
}

// In either language no line is wider than 100 columns, and an option's help continues under
// its first word.
TEST(CommandLineTest, UsageWrapsLongTextWithinTheWidth) {
    for (MessageLanguage language : {MessageLanguage::English, MessageLanguage::Japanese}) {
        Messages::Scope speaking(language);
        std::string usage = CommandLine::Usage(kSyntax);
        size_t start = 0;
        size_t lines = 0;
        // Walks the lines by their closing newline; Usage ends each option with one, so the last
        // line is measured as well.
        for (size_t end; (end = usage.find('\n', start)) != std::string::npos; start = end + 1) {
            const std::string line = usage.substr(start, end - start);
            // Columns rather than bytes: a Japanese character usually takes three bytes in UTF-8
            // but two columns.
            EXPECT_LE(TextWidth::Columns(line), 100u) << line;
            ++lines;
        }
        // Keeps the width check from passing on next to nothing. Unwrapped, there would be ten
        // lines: synopsis, blank, description, blank, heading and five options, so twelve also
        // needs some wrapping.
        EXPECT_GE(lines, 12u) << usage;
        // An option's own row has a dash within its first seven characters, so a line that opens
        // with this many spaces can only be continued help.
        EXPECT_THAT(usage, HasSubstr("\n                     ")) << usage;
    }
    // The loop's scopes have ended by now, so the language is set again for this last check.
    Messages::Scope japanese(MessageLanguage::Japanese);
    EXPECT_THAT(CommandLine::Usage(kSyntax),
                HasSubstr("\n  -h, --help         このヘルプを表示し、ほかには何もしません\n"));
}

// "rn" and "sample" each lack one letter of a name and are matched; "fly" and "x" resemble none,
// and the answer is then empty rather than the least bad name.
TEST(CommandLineTest, NearestNameOnlyForLikelySlips) {
    std::vector<std::string> names = {"run", "samples", "help"};
    EXPECT_EQ(CommandLine::Nearest("rn", names), "run");
    EXPECT_EQ(CommandLine::Nearest("sample", names), "samples");
    EXPECT_EQ(CommandLine::Nearest("fly", names), std::nullopt);
    EXPECT_EQ(CommandLine::Nearest("x", names), std::nullopt);
}

}  // namespace
