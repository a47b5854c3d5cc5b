#include "host/commands/command_line.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using testing::HasSubstr;

const CommandSyntax kSyntax{"run",
                            "PLUGIN [SCENARIO]",
                            1,
                            2,
                            "drives a plug-in",
                            "Drives PLUGIN through SCENARIO.",
                            {
                                {"csv", 0, "FILE", "writes every frame to FILE"},
                                {"only", 'o', "KINDS", "shows only KINDS"},
                                {"quiet", 'q', nullptr, "prints the summary only"},
                                {"all-events", 'a', nullptr, "every event on its own line"},
                            }};

// What a command line came to, in one comparable line: the options given, then the operands.
std::string Read(const std::vector<std::string>& arguments) {
    std::string problem;
    std::optional<CommandLine> line = CommandLine::Parse(kSyntax, arguments, problem);
    if (!line) return "error: " + problem;
    std::string text;
    for (const char* name : {"csv", "only", "quiet", "all-events", "help"}) {
        if (line->Has(name)) text += std::string(name) + "=" + *line->Value(name) + " ";
    }
    for (const std::string& operand : line->Operands()) text += "[" + operand + "]";
    return text;
}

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
        for (const std::string& a : c.Arguments) joined += a + " ";
        EXPECT_EQ(Read(c.Arguments), c.Expected) << "arguments: " << joined;
    }
}

TEST(CommandLineTest, UsageListsEveryOptionWithAlignedHelp) {
    std::string usage = CommandLine::Usage(kSyntax);
    EXPECT_THAT(usage, testing::StartsWith("usage: atshost run PLUGIN [SCENARIO] [OPTIONS]\n\n"
                                           "Drives PLUGIN through SCENARIO.\n\noptions:\n"));
    EXPECT_THAT(usage, HasSubstr("\n      --csv FILE     writes every frame to FILE\n"
                                 "  -o, --only KINDS   shows only KINDS\n"
                                 "  -q, --quiet        prints the summary only\n"
                                 "  -a, --all-events   every event on its own line\n"
                                 "  -h, --help         shows this help"));
}

TEST(CommandLineTest, UsageWrapsLongTextWithinTheWidth) {
    CommandSyntax syntax = kSyntax;
    std::string longText;
    for (int i = 0; i < 40; ++i) longText += "word ";
    syntax.Description = longText.c_str();
    syntax.Options = {{"csv", 0, "FILE", longText.c_str()}};
    std::string usage = CommandLine::Usage(syntax);
    size_t start = 0;
    for (size_t end; (end = usage.find('\n', start)) != std::string::npos; start = end + 1) {
        EXPECT_LE(end - start, 100u) << usage.substr(start, end - start);
    }
    // Continuation lines of an option's help start under its first word.
    EXPECT_THAT(usage, HasSubstr("\n                   word word"));
}

TEST(CommandLineTest, NearestNameOnlyForLikelySlips) {
    std::vector<std::string> names = {"run", "samples", "help"};
    EXPECT_EQ(CommandLine::Nearest("rn", names), "run");
    EXPECT_EQ(CommandLine::Nearest("sample", names), "samples");
    EXPECT_EQ(CommandLine::Nearest("fly", names), std::nullopt);
    EXPECT_EQ(CommandLine::Nearest("x", names), std::nullopt);
}

}  // namespace
