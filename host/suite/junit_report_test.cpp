#include "host/suite/junit_report.h"

#include <gtest/gtest.h>

#include "host/tests/host_test_paths.h"
#include "platform/platform_folder.h"

namespace {

// Every text becomes character data XML 1.0 can hold: markup as entities (also "]]>"), line
// breaks and tabs in attributes as references, and what XML cannot hold at all (control
// characters, bytes that are not UTF-8, surrogates, U+FFFE, U+FFFF) as visible codes.
TEST(JUnitReportTest, EveryTextIsEscapedWhateverItsBytes) {
    struct Case {
        std::string Text;
        std::string AsText;
        std::string AsAttribute;
    } cases[] = {
        {"plain 停止.txt", "plain 停止.txt", "plain 停止.txt"},
        {"a&b<c>d\"e'f", "a&amp;b&lt;c&gt;d\"e'f", "a&amp;b&lt;c&gt;d&quot;e'f"},
        {"x]]>y", "x]]&gt;y", "x]]&gt;y"},
        {"one\ntwo\tthree", "one\ntwo\tthree", "one&#10;two&#9;three"},
        {"crlf\r\nlone\rcr", "crlf\nlone<U+000D>cr", "crlf&#10;lone<U+000D>cr"},
        {std::string("nul\0bel\a", 8), "nul<U+0000>bel<U+0007>", "nul<U+0000>bel<U+0007>"},
        {"esc\x1b[31m", "esc<U+001B>[31m", "esc<U+001B>[31m"},
        {"bad\xff\xfe", "bad<0xFF><0xFE>", "bad<0xFF><0xFE>"},
        {"cut\xe5\x81", "cut<0xE5><0x81>", "cut<0xE5><0x81>"},
        {"surrogate\xed\xa0\x80", "surrogate<0xED><0xA0><0x80>", "surrogate<0xED><0xA0><0x80>"},
        {"nonchars\xef\xbf\xbe\xef\xbf\xbf", "nonchars&lt;U+FFFE&gt;&lt;U+FFFF&gt;",
         "nonchars&lt;U+FFFE&gt;&lt;U+FFFF&gt;"},
        {"c1\xc2\x85", "c1<U+0085>", "c1<U+0085>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Text);
        // The codes' own angle brackets are markup characters too.
        auto escapedCodes = [](std::string s) {
            std::string out;
            for (char ch : s) out += ch == '<' ? "&lt;" : ch == '>' ? "&gt;" : std::string(1, ch);
            return out;
        };
        const bool codes = c.AsText.find("<") != std::string::npos;
        EXPECT_EQ(JUnitReport::Escaped(c.Text, false), codes ? escapedCodes(c.AsText) : c.AsText);
        EXPECT_EQ(JUnitReport::Escaped(c.Text, true),
                  codes ? escapedCodes(c.AsAttribute) : c.AsAttribute);
    }
}

SuiteResult Result(const std::string& path, int status, std::vector<std::string> reasons,
                   const std::string& output, const std::string& errors = "") {
    SuiteResult r;
    r.Path = path;
    r.Status = status;
    r.Seconds = 0.25;
    r.Reasons = std::move(reasons);
    r.Output = output;
    r.Errors = errors;
    return r;
}

JUnitReport::Suite HostileSuite() {
    JUnitReport::Suite suite;
    suite.Plugin = "plug&in/Miravel.dll";
    suite.Timestamp = "2026-12-31T18:00:00";
    suite.Seconds = 1.5;
    suite.Results = {
        Result("scenarios/a.txt", 0, {}, "summary:\n  PASSED: all 5 expectations met\n"),
        Result("scenarios/停止]]>&.txt", 6, {"not met: a\"b'<c>", "not met: two"},
               "summary:\n  FAILED: 2 of 2\n"),
        Result("b\x1b\xff.txt", 5, {"error: \x01\xef\xbf\xbe"}, std::string("out\0x", 5),
               "atshost: err\r\n"),
        Result("c.txt", 2, {}, ""),
    };
    suite.Lines = "PASSED   scenarios/a.txt\nFAILED   b\x1b\xff.txt\n";
    return suite;
}

// One testsuite in the testsuites, one testcase per scenario in the order given, the failed
// ones with their first reason as the message and all of them as the text.
TEST(JUnitReportTest, OneTestCasePerScenarioWithItsReasonsAndOutput) {
    const std::string xml = JUnitReport::Write(HostileSuite());
    EXPECT_EQ(xml.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<testsuites name=\"atshost "
                        "test Miravel.dll\" tests=\"4\" failures=\"3\" errors=\"0\" skipped=\"0\" "
                        "time=\"1.500\" timestamp=\"2026-12-31T18:00:00\">\n",
                        0),
              0u)
        << xml;
    const size_t a = xml.find(
        "<testcase name=\"a.txt\" classname=\"scenarios\" time=\"0.250\" "
        "file=\"scenarios/a.txt\">\n      <system-out>summary:\n  PASSED: "
        "all 5 expectations met\n</system-out>\n    </testcase>");
    const size_t b = xml.find(
        "<testcase name=\"停止]]&gt;&amp;.txt\" classname=\"scenarios\" time=\"0.250\" "
        "file=\"scenarios/停止]]&gt;&amp;.txt\">\n      <failure message=\"not met: "
        "a&quot;b'&lt;c&gt;\" type=\"expectation-not-met\">not met: a\"b'&lt;c&gt;\nnot met: "
        "two\n</failure>");
    const size_t c = xml.find("<testcase name=\"b&lt;U+001B&gt;&lt;0xFF&gt;.txt\" classname=\".\"");
    const size_t d = xml.find("<testcase name=\"c.txt\"");
    EXPECT_NE(a, std::string::npos) << xml;
    EXPECT_NE(b, std::string::npos) << xml;
    EXPECT_NE(c, std::string::npos) << xml;
    EXPECT_NE(d, std::string::npos) << xml;
    EXPECT_TRUE(a < b && b < c && c < d) << xml;
    EXPECT_NE(xml.find("<system-err>atshost: err\n</system-err>"), std::string::npos) << xml;
    EXPECT_NE(xml.find("<system-out>out&lt;U+0000&gt;x</system-out>"), std::string::npos) << xml;
    // A failure without a reason still has its message (empty) and type.
    EXPECT_NE(xml.find("<failure message=\"\" type=\"scenario-error\"></failure>"),
              std::string::npos)
        << xml;
    EXPECT_NE(xml.find("    <system-out>PASSED   scenarios/a.txt\nFAILED   "
                       "b&lt;U+001B&gt;&lt;0xFF&gt;.txt\n</system-out>\n  </testsuite>\n"
                       "</testsuites>\n"),
              std::string::npos)
        << xml;
}

// The hostile report, for the schema check (host_junit_schema) that runs after this test.
TEST(JUnitReportTest, WritesTheHostileReportForTheSchemaCheck) {
    ASSERT_TRUE(PlatformFolder::WriteFile(HostTestPaths::Local(HOST_JUNIT_HOSTILE),
                                          JUnitReport::Write(HostileSuite())));
}

}  // namespace
