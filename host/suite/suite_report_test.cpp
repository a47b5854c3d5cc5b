/*
 * Compares whole lines from SuiteReport with literal text, blanks included, once in English and
 * once in Japanese. Each test sets the language with a Messages::Scope before it asks for a line,
 * so a changed message text or column width shows up here.
 */
#include "host/suite/suite_report.h"

#include <gtest/gtest.h>

#include "host/messages/messages.h"

namespace {

SuiteResult Result(const std::string& path, int status, double seconds,
                   std::vector<std::string> reasons = {}) {
    SuiteResult r;
    r.Path = path;
    r.Status = status;
    r.Seconds = seconds;
    r.Reasons = std::move(reasons);
    return r;
}

// The names stand in one column as wide as the widest (a wide character two columns), control
// characters shown as codes, the times right-aligned after them.
TEST(SuiteReportTest, OneLinePerFileInAColumnAndTheTotal) {
    Messages::Scope english(MessageLanguage::English);
    // The widest name is the third: its escape character is shown as <U+001B>, which makes 18
    // columns. "a.txt" is therefore padded with 13 blanks, and 停止.txt, eight columns wide, with
    // 10.
    const SuiteReport report({"a.txt", "停止.txt", "bad\x1b[2J.txt", "long-name.txt"});
    EXPECT_EQ(report.Heading("Miravel.dll", 3, 2),
              "testing Miravel.dll with 3 scenarios, 2 at once\n");
    EXPECT_EQ(report.Heading("Miravel.dll", 1, 1), "testing Miravel.dll with 1 scenario\n");
    EXPECT_EQ(report.Line(Result("a.txt", 0, 0.214)), "PASSED   a.txt                 0.21 s\n");
    // Two reasons go in and only the first comes out, which keeps a scenario to one line.
    EXPECT_EQ(report.Line(Result("停止.txt", 6, 12.5, {"not met: x", "not met: y"})),
              "FAILED   停止.txt             12.50 s  not met: x\n");
    EXPECT_EQ(report.Line(Result("bad\x1b[2J.txt", 2, 0, {"bad\x1b.txt:1: z"})),
              "FAILED   bad<U+001B>[2J.txt    0.00 s  bad<U+001B>.txt:1: z\n");
    EXPECT_EQ(report.Skipped("long-name.txt", ""), "skipped  long-name.txt      not a scenario\n");
    EXPECT_EQ(report.Skipped("a.txt", "a.txt: cannot be read"),
              "skipped  a.txt              cannot be read: a.txt: cannot be read\n");
    const std::vector<SuiteResult> ran = {Result("a", 0, 1), Result("b", 6, 1), Result("c", 0, 1)};
    EXPECT_EQ(report.Total(ran, 0, 3.456, false, 3), "total: 2 PASSED, 1 FAILED in 3.46 s\n");
    EXPECT_EQ(report.Total(ran, 2, 3, false, 3),
              "total: 2 PASSED, 1 FAILED, 2 skipped in 3.00 s\n");
    // The run with status 130 counts as failed but not as done, hence 2 FAILED beside 2 done; the
    // other two of the five scenarios have no result.
    const std::vector<SuiteResult> stopped = {Result("a", 0, 1), Result("b", 130, 1),
                                              Result("c", 6, 1)};
    EXPECT_EQ(report.Total(stopped, 0, 3, true, 5),
              "total: 1 PASSED, 2 FAILED in 3.00 s\n"
              "interrupted (Ctrl-C) with 2 of 5 scenarios done; every run's temporary folder is "
              "removed\n");
}

TEST(SuiteReportTest, JapaneseLinesKeepTheColumn) {
    Messages::Scope japanese(MessageLanguage::Japanese);
    // Here 停止.txt is the widest with eight columns, so "a.txt" gets three blanks of padding.
    const SuiteReport report({"a.txt", "停止.txt"});
    EXPECT_EQ(report.Heading("Miravel.dll", 2, 2),
              "Miravel.dll をシナリオ 2 件で試します（同時に 2 件ずつ）\n");
    EXPECT_EQ(report.Line(Result("a.txt", 0, 1)), "PASSED   a.txt       1.00 秒\n");
    // スキップ takes eight columns and one blank follows, so the name starts where it does after
    // "PASSED" and its three blanks.
    EXPECT_EQ(report.Skipped("停止.txt", ""), "スキップ 停止.txt シナリオではありません\n");
    EXPECT_EQ(report.Total({Result("a", 0, 1)}, 1, 1, false, 1),
              "合計：PASSED 1 件、FAILED 0 件、スキップ 1 件（1.00 秒）\n");
}

}  // namespace
