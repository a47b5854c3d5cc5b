// A Japanese vehicle author's folder, checked and run as the author would: the folder named in
// Japanese, settings saved by a Japanese editor (Shift_JIS, CR LF) or typed with a Japanese input
// method (full-width spaces, letters and signs). Every mistake that changes what the plug-in does
// is an error naming file, line, cause and fix; every quoted value is the file's own characters,
// and no output holds the replacement character U+FFFD.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <sstream>

#include "host/commands/host_command.h"
#include "host/tests/host_test_command.h"
#include "host/tests/host_test_paths.h"
#include "platform/platform_folder.h"

namespace {

using testing::HasSubstr;
using testing::Not;

// Shift_JIS bytes of the words the cases use (written by iconv -t CP932). The second bytes of
// 表 and ソ are '\', that of ポ is '|'.
const std::string kHyo = "\x95\x5c";             // 表
const std::string kSo = "\x83\x5c";              // ソ
const std::string kPo = "\x83\x7c";              // ポ
const std::string kSettei = "\x90\xdd\x92\xe8";  // 設定
const std::string kTeishiPattern =
    "\x92\xe2\x8e\x7e\x83\x70\x83\x5e\x81\x5b\x83\x93";  // 停止パターン
const std::string kWideSpaceSjis = "\x81\x40";           // U+3000

const std::string kTable = "0,0\r\n100,45\r\n300,75\r\n";
const std::string kReplacement = "\xEF\xBF\xBD";

// A vehicle folder named in Japanese holding Miravel, `settings` as its PluginParameters.txt and
// each of `files` (path below the folder with '/', bytes).
class JapaneseFolder {
  public:
    JapaneseFolder(const std::string& settings,
                   const std::vector<std::pair<std::string, std::string>>& files)
        : _root(HostTestPaths::NewFolder()), _vehicle(HostTestPaths::Join(_root, "自作車両")) {
        EXPECT_TRUE(PlatformFolder::MakeFolder(_vehicle));
        EXPECT_TRUE(PlatformFolder::WriteFile(Path("PluginParameters.txt"), settings));
        for (const auto& [name, bytes] : files) {
            std::string path = _vehicle;
            size_t start = 0;
            for (size_t slash; (slash = name.find('/', start)) != std::string::npos;
                 start = slash + 1) {
                path = HostTestPaths::Join(path, name.substr(start, slash - start));
                PlatformFolder::MakeFolder(path);
            }
            EXPECT_TRUE(
                PlatformFolder::WriteFile(HostTestPaths::Join(path, name.substr(start)), bytes))
                << name;
        }
        _plugin = Path("Miravel.dll");
        EXPECT_TRUE(PlatformFolder::Copy(HostTestPaths::Local(HOST_MIRAVEL_PLUGIN), _plugin));
    }
    ~JapaneseFolder() { PlatformFolder::RemoveTree(_root); }

    std::string Path(const std::string& name) const { return HostTestPaths::Join(_vehicle, name); }
    const std::string& Plugin() const { return _plugin; }

  private:
    std::string _root;
    std::string _vehicle;
    std::string _plugin;
};

std::string Settings(const std::string& lines) {
    return "[Miravel.dll]\r\nStStopPatternTablePath = pattern.csv\r\n" + lines;
}

HostTestCommand Atshost(const std::vector<std::string>& arguments) {
    return HostTestCommand::Run(arguments);
}

void ExpectReadable(const HostTestCommand& r) {
    EXPECT_THAT(r.Out, Not(HasSubstr(kReplacement))) << r.Out;
    EXPECT_THAT(r.Err, Not(HasSubstr(kReplacement))) << r.Err;
}

TEST(JapaneseAuthorTest, CheckSaysWhatMiravelReadsInAShiftJisFileWithoutHeaderLine) {
    const std::string sjisHeader =
        "add the line 'BveTs Plugin Parameters 1.00:shift_jis' above "
        "the first line, or save the file as UTF-8";
    struct Case {
        std::string Settings;
        std::vector<std::pair<std::string, std::string>> Files;
        int Status;
        std::string Finding;
    } cases[] = {
        // Only comments in Shift_JIS: nothing changes, a note says how to stay safe.
        {"; " + kSettei + "\r\n" + Settings(""),
         {{"pattern.csv", kTable}},
         0,
         "PluginParameters.txt:1: note: the comments (line 1) are Shift_JIS text, and nothing "
         "names the file's character set; Miravel reads the file as UTF-8 and skips comments, so "
         "this changes nothing, but Japanese in a setting would be misread: " +
             sjisHeader},
        // A folder name whose second byte is '\'.
        {"[Miravel.dll]\r\nStStopPatternTablePath = " + kHyo + "\\pattern.csv\r\n",
         {{"表/pattern.csv", kTable}},
         1,
         "PluginParameters.txt:2: error: 'StStopPatternTablePath = 表\\pattern.csv' is Shift_JIS "
         "text, and nothing names the file's character set, so Miravel reads it as UTF-8 and sees "
         "'StStopPatternTablePath=?\\\\pattern.csv' instead; " +
             sjisHeader},
        // A file name whose second byte is '\'.
        {"[Miravel.dll]\r\nStStopPatternTablePath = " + kSo + ".csv\r\n",
         {{"ソ.csv", kTable}},
         1,
         "PluginParameters.txt:2: error: 'StStopPatternTablePath = ソ.csv' is Shift_JIS text, and "
         "nothing names the file's character set, so Miravel reads it as UTF-8 and sees "
         "'StStopPatternTablePath=?\\.csv' instead; " +
             sjisHeader},
        // A file name whose second byte is '|': the line ends there for Miravel.
        {"[Miravel.dll]\r\nStStopPatternTablePath = ats\\" + kPo + ".csv\r\n",
         {{"ats/ポ.csv", kTable}},
         1,
         "PluginParameters.txt:2: error: 'StStopPatternTablePath = ats\\ポ.csv' is Shift_JIS text, "
         "and nothing names the file's character set, so Miravel reads it as UTF-8 and sees "
         "'StStopPatternTablePath=ats\\?' instead (the second byte of 'ポ' is '|', which starts a "
         "comment there); " +
             sjisHeader},
        // A longer name in a value, in a file with a header line that names no character set.
        {"Miravel settings version 1.00\r\n[Miravel.dll]\r\nStStopPatternTablePath = " +
             kTeishiPattern + ".csv\r\n",
         {{"停止パターン.csv", kTable}},
         1,
         "PluginParameters.txt:3: error: 'StStopPatternTablePath = 停止パターン.csv' is Shift_JIS "
         "text, and nothing names the file's character set, so Miravel reads it as UTF-8 and sees "
         "'StStopPatternTablePath=??~?p?^?[??.csv' instead; name the character set after a colon "
         "at the end of the header line (line 1), as in 'BveTs Plugin Parameters "
         "1.00:shift_jis', or save the file as UTF-8"},
        // The same file with the header line naming Shift_JIS is what Miravel reads right.
        {"BveTs Plugin Parameters 1.00:shift_jis\r\n[Miravel.dll]\r\nStStopPatternTablePath = " +
             kHyo + kSo + kPo + ".csv\r\n",
         {{"表ソポ.csv", kTable}},
         0,
         "result: clean, no error and no warning"},
        // A table saved by the same editor: Japanese comments only.
        {Settings(""),
         {{"pattern.csv", "; " + kTeishiPattern + "\r\n" + kTable}},
         0,
         "pattern.csv:1: note: the comments (line 1) are Shift_JIS text"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Finding);
        JapaneseFolder folder(c.Settings, c.Files);
        HostTestCommand r = Atshost({"check", folder.Plugin()});
        EXPECT_EQ(r.Status, c.Status) << r.Out << r.Err;
        EXPECT_THAT(r.Out, HasSubstr("\n" + c.Finding)) << r.Out;
        // One fault, told once: the plug-in's own line about the misread name stands under it.
        if (c.Status != 0) {
            EXPECT_THAT(r.Out, HasSubstr("\nresult: 1 error,")) << r.Out;
        }
        ExpectReadable(r);
    }
}

TEST(JapaneseAuthorTest, CheckNamesStrayCharactersByCodePointWithTheExactFix) {
    struct Case {
        std::string Lines;
        std::string Finding;
        std::string Japanese;  // the fix as a Japanese author reads it
    } cases[] = {
        {"RedLamp　=　21\r\n",
         "PluginParameters.txt:3: error: 'RedLamp　' is not 'RedLamp' to Miravel, which does not "
         "read it and keeps panel slot 1: replace the full-width space U+3000 after 'RedLamp' "
         "with a normal one",
         "'RedLamp' の後の全角スペース（U+3000）を半角スペースにしてください"},
        // The same typed into a Shift_JIS file: both mistakes, in the author's characters.
        {"RedLamp" + kWideSpaceSjis + "=" + kWideSpaceSjis + "21\r\n",
         "PluginParameters.txt:3: error: 'RedLamp　' is not 'RedLamp' to Miravel, which does not "
         "read it and keeps panel slot 1: replace the full-width space U+3000 after 'RedLamp' "
         "with a normal one",
         "'RedLamp' の後の全角スペース（U+3000）を半角スペースにしてください"},
        {"ＲｅｄＬａｍｐ = 21\r\n",
         "PluginParameters.txt:3: error: 'ＲｅｄＬａｍｐ' is not 'RedLamp' to Miravel, which does "
         "not read it and keeps panel slot 1: replace the full-width 'ＲｅｄＬａｍｐ' (U+FF32 and "
         "on) with the normal 'RedLamp'",
         "全角の 'ＲｅｄＬａｍｐ'（U+FF32 ほか）を半角の 'RedLamp' にしてください"},
        {"RedLamp＝21\r\n",
         "PluginParameters.txt:3: error: 'RedLamp＝21' is no 'key = value' line; Miravel refuses "
         "the file: replace the full-width '＝' (U+FF1D) after 'RedLamp' with the normal '='",
         "'RedLamp' の後の全角の '＝'（U+FF1D）を半角の '=' にしてください"},
        {"Bell\xC2\xA0= 5\r\n",
         "PluginParameters.txt:3: error: 'Bell\xC2\xA0' is not 'Bell' to Miravel, which does not "
         "read it and keeps sound slot 0: replace the no-break space U+00A0 after 'Bell' with a "
         "normal one",
         "'Bell' の後のノーブレークスペース（U+00A0）を半角スペースにしてください"},
        {"\xEF\xBB\xBFLong = 3\r\n",
         "PluginParameters.txt:3: error: '\xEF\xBB\xBFLong' is not 'Long' to Miravel, which does "
         "not read it and keeps beacon number 0: remove the invisible character U+FEFF before "
         "'Long'",
         "'Long' の前の見えない文字（U+FEFF）を消してください"},
        {"RedLamp = ２１\r\n",
         "PluginParameters.txt:3: error: 'RedLamp = ２１' is not a whole number; Miravel stops at "
         "Load and brakes: replace the full-width '２１' (U+FF12 and on) with the normal '21'",
         "全角の '２１'（U+FF12 ほか）を半角の '21' にしてください"},
        {"[Miravel.dll　]\r\n",
         "PluginParameters.txt:3: error: '[Miravel.dll　]' is not the section [Miravel.dll], so "
         "Miravel reads none of the settings under it: replace the full-width space U+3000 after "
         "'Miravel.dll' with a normal one",
         "'Miravel.dll' の後の全角スペース（U+3000）を半角スペースにしてください"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Finding);
        JapaneseFolder folder(Settings(c.Lines), {{"pattern.csv", kTable}});
        HostTestCommand r = Atshost({"check", folder.Plugin()});
        EXPECT_EQ(r.Status, HostCommand::CheckFailed) << r.Out << r.Err;
        EXPECT_THAT(r.Out, HasSubstr("\n" + c.Finding)) << r.Out;
        ExpectReadable(r);
        r = Atshost({"--lang", "ja", "check", folder.Plugin()});
        EXPECT_THAT(r.Out, HasSubstr("。" + c.Japanese + "\n")) << r.Out;
    }
}

TEST(JapaneseAuthorTest, SlotsAreJudgedAsMiravelRegistersThem) {
    // No failure lamp is set: a red lamp on -1 is no slot, and shares nothing.
    JapaneseFolder unset(Settings("RedLamp = -1\r\n"), {{"pattern.csv", kTable}});
    HostTestCommand r = Atshost({"check", unset.Plugin()});
    EXPECT_EQ(r.Status, HostCommand::CheckFailed);
    EXPECT_THAT(r.Out, HasSubstr("'RedLamp = -1' is no slot"));
    EXPECT_THAT(r.Out, Not(HasSubstr("FailureLamp")));

    // Two lamps on one slot: check says which shows, and run names the slot by it.
    JapaneseFolder shared(Settings("WhiteLamp = 30\r\nRedLamp = 30\r\n"),
                          {{"pattern.csv", kTable}});
    r = Atshost({"check", shared.Plugin()});
    EXPECT_EQ(r.Status, HostCommand::CheckFailed);
    EXPECT_THAT(r.Out, HasSubstr("\nPluginParameters.txt:4: error: 'RedLamp' uses panel slot 30, "
                                 "as 'WhiteLamp' (line 3) does: Miravel keeps the slot for "
                                 "'WhiteLamp', and 'RedLamp' never shows; give each its own "
                                 "slot"));
    r = Atshost({"run", shared.Plugin()});
    EXPECT_THAT(r.Out, HasSubstr("panel 30 (white lamp)"));
    EXPECT_THAT(r.Out, Not(HasSubstr("(red lamp)")));
    EXPECT_THAT(r.Out, Not(HasSubstr("(white lamp, red lamp)")));
    EXPECT_THAT(r.Out, HasSubstr("\n  settings: 1 mistake changes what the plug-in does (run "
                                 "'atshost check' on Miravel.dll for every finding):\n"
                                 "    PluginParameters.txt:4: 'RedLamp' uses panel slot 30"));
}

TEST(JapaneseAuthorTest, RunKeepsItsVerdictAndNamesTheMistakesThatChangeWhatThePluginDoes) {
    JapaneseFolder folder(Settings("RedLamp　=　21\r\n"), {{"pattern.csv", kTable}});
    HostTestCommand r = Atshost({"run", folder.Plugin(), "--quiet"});
    EXPECT_THAT(r.Out, HasSubstr("\nsummary:\n  PASSED: "));
    EXPECT_EQ(r.Status, HostCommand::Ok);
    EXPECT_THAT(r.Out, HasSubstr("\n  settings: 1 mistake changes what the plug-in does (run "
                                 "'atshost check' on Miravel.dll for every finding):\n"
                                 "    PluginParameters.txt:3: 'RedLamp　' is not 'RedLamp' to "
                                 "Miravel, which does not read it and keeps panel slot 1: "
                                 "replace the full-width space U+3000 after 'RedLamp' with a "
                                 "normal one\n"));
    ExpectReadable(r);
}

// A header line whose character set Miravel's reader does not know ("shift_jls", a slip for
// "shift_jis"), written in Shift_JIS: check and run name the file and line 1, quote the line in
// its real characters and give the fix, in Japanese; the plug-in reads nothing of the file and
// says so in its own words, under the finding.
TEST(JapaneseAuthorTest, AHeaderLineNamingAnUnknownCharacterSetIsLineOneInJapanese) {
    JapaneseFolder folder("BveTs " + kSettei + " 1.00:shift_jls\r\n" + Settings(""),
                          {{"pattern.csv", kTable}});
    const std::string finding =
        "PluginParameters.txt:1: エラー：ヘッダ行 'BveTs 設定 1.00:shift_jls' の文字コードが"
        "分かりません。コロンのすぐ後に shift_jis や utf-8 のように空白を入れずに書くか、"
        "この行を消してファイルを UTF-8 で保存してください\n"
        "    プラグイン自身の報告：Load: AtsStorage: The encoding 'shift_jls' is not recognised: ";
    HostTestCommand check = Atshost({"--lang", "ja", "check", folder.Plugin()});
    EXPECT_EQ(check.Status, HostCommand::CheckFailed) << check.Out << check.Err;
    EXPECT_THAT(check.Out, HasSubstr("\n" + finding)) << check.Out;
    HostTestCommand run = Atshost({"--lang", "ja", "run", folder.Plugin(), "-q"});
    EXPECT_EQ(run.Status, HostCommand::PluginFailed) << run.Out << run.Err;
    EXPECT_THAT(run.Out, HasSubstr("\n    PluginParameters.txt:1: ヘッダ行 'BveTs 設定 "
                                   "1.00:shift_jls' の文字コードが分かりません。"))
        << run.Out;
    ExpectReadable(check);
    ExpectReadable(run);
}

// `text` (ASCII and Japanese in UTF-8) as Notepad saves it as "Unicode": UTF-16 little-endian
// with its byte order mark.
std::string Utf16LeWithBom(const std::string& text) {
    std::string out = "\xFF\xFE";
    for (size_t i = 0; i < text.size();) {
        unsigned char lead = static_cast<unsigned char>(text[i]);
        uint32_t c = lead;
        size_t length = 1;
        if (lead >= 0xE0) {
            c = lead & 0x0F;
            length = 3;
        } else if (lead >= 0xC0) {
            c = lead & 0x1F;
            length = 2;
        }
        for (size_t k = 1; k < length; ++k) c = (c << 6) | (text[i + k] & 0x3F);
        out += static_cast<char>(c & 0xFF);
        out += static_cast<char>(c >> 8);
        i += length;
    }
    return out;
}

// Whether the timeline `out` holds Miravel's own line saying it read `named` from the vehicle
// folder (`log` is the line's start up to the folder; the plug-in joins the name to its folder
// with the platform's separator).
bool ReadByMiravel(const std::string& out, const std::string& log, const std::string& named) {
    std::istringstream lines(out);
    for (std::string line; std::getline(lines, line);) {
        size_t at = line.find(log);
        if (at == std::string::npos) continue;
        std::string rest = line.substr(at + log.size());
        if (rest == "/" + named || rest == "\\" + named) return true;
    }
    return false;
}

// Folders laid out as the readme and vehicle packs do, each read right: settings saved as
// "Unicode" (UTF-16 LE) naming a table in a subfolder, and a table shared by several vehicles
// beside the vehicle folder ("..\共通\"), named from UTF-8 and from Shift_JIS with its header
// line. In both languages `check` passes with no finding, `run` passes, Miravel itself reads the
// table (its own load line), and every file name shows in the fixture's own characters.
TEST(JapaneseAuthorTest, TablesInSubfoldersAndSharedFoldersAreFoundInEveryEncoding) {
    const std::string table = "0,0\r\n100,45\r\n300,75\r\n";
    struct Case {
        std::string Settings;  // PluginParameters.txt's bytes
        std::string Named;     // the table as the setting names it
        std::string Shown;     // the table as the header shows it
    } cases[] = {
        {Utf16LeWithBom("[Miravel.dll]\r\nStStopPatternTablePath = ats\\pattern.csv\r\n"),
         "ats\\pattern.csv", "ats/pattern.csv"},
        {Utf16LeWithBom("; 停止パターン\r\n[Miravel.dll]\r\nStStopPatternTablePath = "
                        "..\\共通\\停止パターン表.csv\r\n"),
         "..\\共通\\停止パターン表.csv", "../共通/停止パターン表.csv"},
        {"[Miravel.dll]\r\nStStopPatternTablePath = ..\\共通\\pattern.csv\r\n",
         "..\\共通\\pattern.csv", "../共通/pattern.csv"},
        // 表's second byte is '\': the name must be read as Shift_JIS, not cut there.
        {"BveTs Plugin Parameters 1.00:shift_jis\r\n; " + kSettei +
             "\r\n[Miravel.dll]\r\nStStopPatternTablePath = ..\\\x8b\xa4\x92\xca\\" +
             kTeishiPattern + kHyo + ".csv\r\n",
         "..\\共通\\停止パターン表.csv", "../共通/停止パターン表.csv"},
    };
    struct Language {
        const char* Name;
        const char* Clean;
        const char* Passed;
        const char* Log;
    } languages[] = {
        {"en", "\nresult: clean, no error and no warning\n", "\n  PASSED: all 5 expectations met",
         "log: AtsStorage: ReadText: Load: <vehicle>"},
        {"ja", "\n結果：問題ありません（エラーも警告もありません）\n",
         "\n  PASSED：expect 5 件をすべて満たしました",
         "ログ：AtsStorage: ReadText: Load: <vehicle>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Named);
        JapaneseFolder folder(c.Settings, {{c.Shown, table}});
        for (const Language& language : languages) {
            SCOPED_TRACE(language.Name);
            HostTestCommand r = Atshost({"--lang", language.Name, "check", folder.Plugin()});
            EXPECT_EQ(r.Status, HostCommand::Ok) << r.Out << r.Err;
            EXPECT_THAT(r.Out, HasSubstr(language.Clean)) << r.Out;
            EXPECT_THAT(r.Out, HasSubstr(c.Shown + " ")) << r.Out;
            ExpectReadable(r);

            r = Atshost({"--lang", language.Name, "run", folder.Plugin()});
            EXPECT_EQ(r.Status, HostCommand::Ok) << r.Out << r.Err;
            EXPECT_THAT(r.Out, HasSubstr(language.Passed)) << r.Out;
            EXPECT_THAT(r.Out, HasSubstr(c.Shown + " ")) << r.Out;
            EXPECT_TRUE(ReadByMiravel(r.Out, language.Log, c.Named)) << r.Out;
            // The built-in sample table stays out: nothing reads it.
            EXPECT_THAT(r.Out, Not(HasSubstr("StopPattern.txt"))) << r.Out;
            ExpectReadable(r);
        }
    }
}

// The built-in default scenario's samples never stand in for a file the author's settings name
// but the folder lacks: the run fails at Load as in the simulator, and its summary names the
// missing table, instead of passing on the sample table.
TEST(JapaneseAuthorTest, TheSampleTableNeverStandsInForTheAuthorsMissingTable) {
    JapaneseFolder folder("[Miravel.dll]\r\nStStopPatternTablePath = StopPattern.txt\r\n", {});
    HostTestCommand r = Atshost({"--lang", "ja", "run", folder.Plugin()});
    EXPECT_EQ(r.Status, HostCommand::PluginFailed) << r.Out << r.Err;
    EXPECT_THAT(r.Out, HasSubstr("The file does not exist: <vehicle>/StopPattern.txt")) << r.Out;
    EXPECT_THAT(r.Out, Not(HasSubstr("内蔵サンプル"))) << r.Out;
    EXPECT_THAT(r.Out, HasSubstr("PluginParameters.txt:2: 停止パターン表 'StopPattern.txt' が"))
        << r.Out;
    ExpectReadable(r);
}

}  // namespace
