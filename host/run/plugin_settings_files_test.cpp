/*
 * Runs KeepRead for several plug-ins over the same six notes and one settings file on disk, and
 * checks both the names kept and the count of the rest. Every case fills a fresh record, so none
 * depends on the one before.
 */
#include "host/run/plugin_settings_files.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "host/tests/host_test_paths.h"
#include "platform/platform_folder.h"

namespace {

using testing::ElementsAreArray;

// A folder shared by Miravel and Korvane, its settings as the copy lists them: each plug-in keeps
// what it reads, the rest is counted; a file the run itself wrote stays listed.
TEST(PluginSettingsFilesTest, EachPluginKeepsWhatItReads) {
    const std::string folder = HostTestPaths::NewFolder();
    // Both sections name a table, so the plug-in's file name has to choose between them, and
    // "[miravel.DLL]" must match Miravel.dll despite its case. In its path, "ats" and the first
    // ".." cancel out; with forward slashes and lower case that leaves ../共通/pattern.csv, the
    // spelling in the notes.
    ASSERT_TRUE(PlatformFolder::WriteFile(
        HostTestPaths::Join(folder, "PluginParameters.txt"),
        "[Other.dll]\r\nStStopPatternTablePath = other.csv\r\n[miravel.DLL]\r\n"
        "StStopPatternTablePath = .\\ats\\..\\..\\共通\\Pattern.CSV\r\n"));
    const std::vector<VehicleFileNote> notes = {
        {"../共通/pattern.csv", VehicleFileOrigin::PluginFolder},
        {"ats/x.csv", VehicleFileOrigin::PluginFolder},
        {"Korvane.ini", VehicleFileOrigin::PluginFolder},
        {"other.csv", VehicleFileOrigin::PluginFolder},
        {"PluginParameters.txt", VehicleFileOrigin::PluginFolder},
        {"scenario.ini", VehicleFileOrigin::Scenario},
    };
    using Kind = PluginIdentity::Kind;
    // `Plugin` matters as much as `Is`: as ats.dll, the Korvane kind no longer keeps Korvane.ini,
    // because the file it reads is named after the plug-in.
    struct Case {
        Kind Is;
        const char* Plugin;
        std::vector<std::string> Kept;
    } cases[] = {
        {Kind::Miravel,
         "Miravel.dll",
         {"../共通/pattern.csv", "PluginParameters.txt", "scenario.ini"}},
        // Another section: its own table.
        {Kind::Miravel, "Other.dll", {"other.csv", "PluginParameters.txt", "scenario.ini"}},
        {Kind::Korvane, "Korvane.dll", {"Korvane.ini", "scenario.ini"}},
        {Kind::Korvane, "ats.dll", {"scenario.ini"}},
        {Kind::Other,
         "MotorSound.dll",
         {"../共通/pattern.csv", "ats/x.csv", "Korvane.ini", "other.csv", "PluginParameters.txt",
          "scenario.ini"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Plugin);
        RunRecord record;
        record.PluginFolder = folder;
        record.PluginFileName = c.Plugin;
        record.Settings = notes;
        // Starts at 1 so that a count that is overwritten instead of added to would show:
        // Miravel.dll keeps 3 of 6 notes, which must give 1 + 6 - 3 = 4.
        record.OtherFileCount = 1;
        PluginSettingsFiles::KeepRead(record, c.Is);
        std::vector<std::string> kept;
        for (const VehicleFileNote& note : record.Settings) kept.push_back(note.Name);
        // The order is compared too, so the kept notes must stay in the order of the list.
        EXPECT_THAT(kept, ElementsAreArray(c.Kept));
        EXPECT_EQ(record.OtherFileCount, 1 + notes.size() - c.Kept.size());
    }
    PlatformFolder::RemoveTree(folder);
}

}  // namespace
