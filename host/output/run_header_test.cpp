#include "host/output/run_header.h"

#include <gtest/gtest.h>

#include "host/messages/messages.h"
#include "host/text/text_width.h"

namespace {

RunRecord Copied(size_t others, bool withSettings) {
    RunRecord record;
    record.PluginPath = "C:/車両/ats/Miravel.dll";
    record.PluginFolder = "C:/車両/ats";
    record.OtherFileCount = others;
    if (withSettings) record.Settings.push_back({"PluginParameters.txt"});
    return record;
}

// The copy's line for no, one and more other files, with settings and without, in both
// languages: one file is never "files", and "its settings" never stands over "settings: none".
TEST(RunHeaderTest, TheCopysLineReadsRightForOneFileAndForMany) {
    struct Case {
        size_t Others;
        bool Settings;
        MessageLanguage Language;
        const char* Line;
    };
    const Case cases[] = {
        {0, true, MessageLanguage::English, "vehicle folder: a copy of C:/車両/ats"},
        {1, true, MessageLanguage::English,
         "vehicle folder: a copy of C:/車両/ats (the plug-in, its settings and 1 other file)"},
        {2, true, MessageLanguage::English,
         "vehicle folder: a copy of C:/車両/ats (the plug-in, its settings and 2 other files)"},
        {1, false, MessageLanguage::English,
         "vehicle folder: a copy of C:/車両/ats (the plug-in and 1 other file)"},
        {2, false, MessageLanguage::English,
         "vehicle folder: a copy of C:/車両/ats (the plug-in and 2 other files)"},
        {0, false, MessageLanguage::Japanese, "車両フォルダ：C:/車両/ats のコピー"},
        {1, true, MessageLanguage::Japanese,
         "車両フォルダ：C:/車両/ats のコピー（プラグインと設定ファイル、ほかにファイル 1 個）"},
        {2, true, MessageLanguage::Japanese,
         "車両フォルダ：C:/車両/ats のコピー（プラグインと設定ファイル、ほかにファイル 2 個）"},
        {2, false, MessageLanguage::Japanese,
         "車両フォルダ：C:/車両/ats のコピー（プラグインと、ほかにファイル 2 個）"},
    };
    for (const Case& c : cases) {
        Messages::Scope language(c.Language);
        std::vector<std::string> lines = RunHeader::Lines(Copied(c.Others, c.Settings), false);
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(lines[0], c.Line) << c.Others << " other files, settings " << c.Settings;
    }
}

// The origins stand in one column on a terminal, whatever mix of Latin and wide characters the
// names hold: a kanji takes two columns, so it is padded by one blank less than two letters.
TEST(RunHeaderTest, OriginsLineUpAfterJapaneseFileNames) {
    RunRecord record = Copied(0, false);
    record.Settings = {{"PluginParameters.txt"}, {"停止パターン.csv"}, {"ats/表示.ini"}};
    for (MessageLanguage language : {MessageLanguage::English, MessageLanguage::Japanese}) {
        Messages::Scope scope(language);
        std::vector<std::string> lines = RunHeader::Lines(record, false);
        ASSERT_EQ(lines.size(), 4u);
        const std::string origin = RunHeader::OriginText(record.Settings[0]);
        size_t column = 0;
        for (size_t i = 1; i < lines.size(); ++i) {
            size_t at = lines[i].rfind(origin);
            ASSERT_NE(at, std::string::npos) << lines[i];
            size_t here = TextWidth::Columns(lines[i].substr(0, at));
            if (i == 1) column = here;
            EXPECT_EQ(here, column) << lines[i];
        }
    }
}

}  // namespace
