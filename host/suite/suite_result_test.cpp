/*
 * Checks how a run's exit status and printed text become a SuiteResult, using literal output
 * instead of real runs. FromRun finds the verdict by comparing lines with the texts of Messages,
 * so each test that reads output first sets the language its sample is written in. The last test
 * needs no language: it checks only the ranking of statuses by Worse.
 */
#include "host/suite/suite_result.h"

#include <gtest/gtest.h>

#include "host/messages/messages.h"

namespace {

// A full summary with lines that must not become reasons. The warning is filtered out by its
// prefix, while the "plug-in:" line, indented by only two blanks, ends the search, so the panel
// line after it is not reached although it has four. The scenario line on top shows that the
// heading need not come first.
const char* const kFailedRun =
    "scenario: a.txt (A)\n"
    "summary:\n"
    "  FAILED: the plug-in wrote 1 error and is in its failed state; 2 of 3 expectations not "
    "met (1 warning)\n"
    "    error: Load: PluginParameters.txt: the section '[miravel.dll]' does not exist.\n"
    "    not met: a.txt:28: expect panel=12 value=1 at=500: panel 12 was 0 at 0.500 s\n"
    "    warning: Continue running: AtsStorage: no file\n"
    "  plug-in: Miravel.dll, version 131072\n"
    "    panel 0 (white lamp): 1 at 0.000 s; 1\n";

// What a run printed and its status give the reasons: the lines under FAILED but warnings, else
// the verdict's own reason, else the error lines (without "atshost: ", up to a usage), else the
// status.
TEST(SuiteResultTest, TheReasonsComeFromTheVerdictOrTheErrorLines) {
    Messages::Scope english(MessageLanguage::English);
    // Some cases turn on small details. "  frames: 3" has two blanks, not four, so nothing counts
    // as standing under the verdict and the text after "FAILED: " is the reason. "atshost run:
    // ..." does not start with "atshost: " and so stays whole. Status 130 gives its fixed reason
    // without looking at either text.
    struct Case {
        int Status;
        std::string Output;
        std::string Errors;
        std::vector<std::string> Reasons;
    } cases[] = {
        {0, "summary:\n  PASSED: all 5 expectations met\n", "", {}},
        {5,
         kFailedRun,
         "",
         {"error: Load: PluginParameters.txt: the section '[miravel.dll]' does not exist.",
          "not met: a.txt:28: expect panel=12 value=1 at=500: panel 12 was 0 at 0.500 s"}},
        // CR LF line ends, as a Windows program might write them.
        {6,
         "summary:\r\n  FAILED: 1 of 1 expectation not met\r\n    not met: x\r\n",
         "",
         {"not met: x"}},
        {6,
         "summary:\n  FAILED: 1 of 1 expectation not met\n  frames: 3\n",
         "",
         {"1 of 1 expectation not met"}},
        {2,
         "",
         "atshost: bad.txt:3: expected a number for speed, found 'fast'\n",
         {"bad.txt:3: expected a number for speed, found 'fast'"}},
        {1,
         "",
         "atshost run: unknown option '--x'\n\nusage: atshost run [OPTIONS]\n",
         {"atshost run: unknown option '--x'"}},
        // A plug-in that crashed before its first frame: the log lines it wrote before are
        // under the crash's line, which is the reason.
        {5,
         "summary:\n  FAILED: the plug-in crashed (exit status 0) in Initialize at 0.000 s\n"
         "    log: Call: LoadLibrary()\n    log: Call: Initialize()\n",
         "",
         {"the plug-in crashed (exit status 0) in Initialize at 0.000 s"}},
        {3, "", "", {"atshost run ended with exit status 3"}},
        {130, "summary:\n  FAILED: x\n", "atshost: interrupted\n", {"interrupted (Ctrl-C)"}},
        // A summary without a verdict line under its heading is not read as one.
        {4, "summary:\n", "atshost: cannot write out.csv\n", {"cannot write out.csv"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Output + c.Errors);
        const SuiteResult r = SuiteResult::FromRun("a.txt", c.Status, c.Output, c.Errors, 1.5);
        EXPECT_EQ(r.Reasons, c.Reasons);
        EXPECT_EQ(r.Status, c.Status);
        EXPECT_EQ(r.Passed(), c.Status == 0);
        // Both texts are kept byte for byte, CR LF included; line ends are taken off only in the
        // copies that are searched for reasons.
        EXPECT_EQ(r.Output, c.Output);
        EXPECT_EQ(r.Errors, c.Errors);
    }
}

TEST(SuiteResultTest, TheReasonsAreReadInTheLanguageOfTheRun) {
    // The heading and the prefixes looked for are now the Japanese ones, with their full-width
    // colons. Under English the heading would not be found, and with no error lines the reason
    // would fall back to the exit status.
    Messages::Scope japanese(MessageLanguage::Japanese);
    // The warning stands before the unmet expectation, so it has to be passed over without ending
    // the search.
    const SuiteResult r = SuiteResult::FromRun(
        "a.txt", 6,
        "まとめ：\n  FAILED：expect 1 件のうち 1 件を満たしていません\n    警告：w\n    "
        "満たしていない：a.txt:3: expect stopped：止まりませんでした\n",
        "", 0);
    EXPECT_EQ(r.Reasons, std::vector<std::string>{
                             "満たしていない：a.txt:3: expect stopped：止まりませんでした"});
    // The log line is the only one under the verdict; once it is filtered out, the verdict's own
    // text is left as the reason.
    const SuiteResult crashed = SuiteResult::FromRun(
        "a.txt", 5,
        "まとめ：\n  FAILED：プラグインが 0.000 秒の Load 中に異常終了しました（exit status 0）\n"
        "    ログ：Call: Load()\n",
        "", 0);
    EXPECT_EQ(crashed.Reasons,
              std::vector<std::string>{
                  "プラグインが 0.000 秒の Load 中に異常終了しました（exit status 0）"});
    const SuiteResult error = SuiteResult::FromRun("a.txt", 2, "", "atshost: a.txt:1: 誤り\n", 0);
    EXPECT_EQ(error.Reasons, std::vector<std::string>{"a.txt:1: 誤り"});
}

TEST(SuiteResultTest, ACrashedRunFailsAsThePluginWithTheCauseAlone) {
    Messages::Scope english(MessageLanguage::English);
    // The sample holds a verdict with two usable reasons, so FromRun finds both. Crashed puts the
    // cause in front of them and cuts the list to one, which leaves the cause alone.
    const SuiteResult r =
        SuiteResult::Crashed("a.txt", "segmentation fault", kFailedRun, "atshost: x\n", 2);
    EXPECT_EQ(r.Status, 5);
    EXPECT_EQ(r.Reasons, std::vector<std::string>{"the run ended abnormally (segmentation "
                                                  "fault): the plug-in may have crashed"});
    // Only the reasons are dropped; the output stays whole for the report.
    EXPECT_EQ(r.Output, kFailedRun);
    const SuiteResult n = SuiteResult::NotStarted("a.txt", "no memory");
    EXPECT_EQ(n.Status, 4);
    EXPECT_EQ(n.Reasons, std::vector<std::string>{"the run could not be started: no memory"});
}

// The order from the worst: 130, 3, any other, 2, 4, 5, 6, 0; each pair either way round.
TEST(SuiteResultTest, TheWorstStatusWinsInItsOrder) {
    // Listed from worst to least, so a lower index is the worse status. 7 stands for the statuses
    // Rank has no case for, which share rank 5, between 3 (rank 6) and 2 (rank 4).
    const int order[] = {130, 3, 7, 2, 4, 5, 6, 0};
    const size_t n = sizeof order / sizeof order[0];
    for (size_t i = 0; i < n; ++i) {
        for (size_t j = 0; j < n; ++j) {
            SCOPED_TRACE(std::to_string(order[i]) + " and " + std::to_string(order[j]));
            // For statuses 4 (index 4) and 3 (index 1) the smaller index is 1, so 3 is expected
            // whichever comes first. Equal indexes check that a status compared with itself comes
            // back.
            EXPECT_EQ(SuiteResult::Worse(order[i], order[j]), order[std::min(i, j)]);
        }
    }
    // 1 has no case of its own either: its rank 5 beats the 4 of status 2 and loses to the 6 of
    // status 3.
    EXPECT_EQ(SuiteResult::Worse(1, 2), 1);
    EXPECT_EQ(SuiteResult::Worse(3, 1), 3);
}

}  // namespace
