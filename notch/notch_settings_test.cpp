#include "notch/notch_settings.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "notch/notch_entry_point.h"
#include "platform/platform_folder.h"
#include "platform/platform_profile.h"
#include "platform/platform_test_folder.h"

namespace {

struct Five {
    int32_t PowerPanel, BrakePanel, ReverserPanel, HoldingSpeedNotchCount, NotchLag;
};

void ExpectValues(const NotchSettings& s, const Five& expected) {
    EXPECT_EQ(s.PowerPanel.load(), expected.PowerPanel);
    EXPECT_EQ(s.BrakePanel.load(), expected.BrakePanel);
    EXPECT_EQ(s.ReverserPanel.load(), expected.ReverserPanel);
    EXPECT_EQ(s.HoldingSpeedNotchCount.load(), expected.HoldingSpeedNotchCount);
    EXPECT_EQ(s.NotchLag.load(), expected.NotchLag);
}

// The keys as the file format has always passed them to the profile functions: each name padded
// with trailing blanks to 17 characters, the one longer name as it is.
TEST(NotchSettingsTest, KeysAreTheFileFormatsOwn) {
    struct Key {
        const char* Passed;
        const char* Expected;
    };
    const Key keys[] = {
        {NotchSettings::PowerPanelKey, "PowerPanel       "},
        {NotchSettings::BrakePanelKey, "BrakePanel       "},
        {NotchSettings::ReverserPanelKey, "ReverserPanel    "},
        {NotchSettings::HoldingSpeedNotchCountKey, "HoldingSpeedNotchCount"},
        {NotchSettings::NotchLagKey, "NotchLag         "},
    };
    for (const Key& key : keys) EXPECT_STREQ(key.Passed, key.Expected);
    EXPECT_STREQ(NotchSettings::Section, "DATA");
}

TEST(NotchSettingsTest, ConstructionWithoutAFileKeepsTheInitialValues) {
    PlatformTestFolder folder;
    std::string path = folder.PathOf("absent.ini");
    NotchSettings settings(path);
    ExpectValues(settings, {-1, -1, -1, 0, 100});
    EXPECT_EQ(settings.DefaultPath(), "./ATS.ini");
    EXPECT_EQ(settings.LastPath(), path);
    EXPECT_FALSE(PlatformProfile::EntryExists(path.c_str())) << "loading never writes";
}

TEST(NotchSettingsTest, LoadReadsThePresentKeysAndKeepsTheOthers) {
    PlatformTestFolder folder;
    std::string path = folder.PathOf("some.ini");
    const std::string content = "[DATA]\r\nBrakePanel=11\r\nNotchLag=-250\r\n";
    ASSERT_TRUE(PlatformFolder::WriteFile(path, content));
    NotchSettings settings(path);
    ExpectValues(settings, {-1, 11, -1, 0, -250});

    settings.PowerPanel = 4;
    EXPECT_FALSE(settings.LoadIfPresent(folder.PathOf("absent.ini")));
    EXPECT_EQ(settings.LastPath(), folder.PathOf("absent.ini"));
    EXPECT_EQ(settings.PowerPanel.load(), 4) << "a missing file changes no value";

    EXPECT_TRUE(settings.LoadIfPresent(path));
    ExpectValues(settings, {4, 11, -1, 0, -250});
    EXPECT_EQ(PlatformFolder::ReadFile(path), content) << "loading never completes a file";

    // An empty path falls back on the default path.
    EXPECT_FALSE(settings.LoadIfPresent(""));
    EXPECT_EQ(settings.LastPath(), "./ATS.ini");
}

TEST(NotchSettingsTest, SaveWritesTheFiveKeysInOrder) {
    PlatformTestFolder folder;
    std::string path = folder.PathOf("Korvane.ini");
    NotchSettings settings(path);
    EXPECT_TRUE(settings.Save(""));  // the path of the last load
    EXPECT_EQ(PlatformTestFolder::ReadProfileLines(path),
              "[DATA]\nPowerPanel=-1\nBrakePanel=-1\nReverserPanel=-1\n"
              "HoldingSpeedNotchCount=0\nNotchLag=100\n");

    settings.PowerPanel = INT32_MIN;
    settings.HoldingSpeedNotchCount = -3;
    settings.NotchLag = INT32_MAX;
    std::string other = folder.PathOf("other.ini");
    EXPECT_TRUE(settings.Save(other));
    EXPECT_EQ(settings.LastPath(), path) << "saving elsewhere keeps the last path";
    EXPECT_EQ(PlatformTestFolder::ReadProfileLines(other),
              "[DATA]\nPowerPanel=-2147483648\nBrakePanel=-1\nReverserPanel=-1\n"
              "HoldingSpeedNotchCount=-3\nNotchLag=2147483647\n");

    NotchSettings reread(other);
    ExpectValues(reread, {INT32_MIN, -1, -1, -3, INT32_MAX});
}

TEST(NotchSettingsTest, SaveIntoAMissingFolderLeavesTheValues) {
    PlatformTestFolder folder;
    NotchSettings settings(folder.PathOf("absent.ini"));
    settings.NotchLag = 7;
    EXPECT_TRUE(settings.Save(folder.PathOf("absent/Korvane.ini")));
    EXPECT_EQ(settings.NotchLag.load(), 7);
    EXPECT_FALSE(PlatformProfile::EntryExists(folder.PathOf("absent").c_str()));
}

struct PathCase {
    const char* Module;
    const char* Settings;
};

TEST(NotchSettingsTest, SettingsFileLiesBesideTheLibrary) {
    const PathCase cases[] = {
        {"C:\\Games\\Plugins\\Korvane.dll", "C:\\Games\\Plugins\\Korvane.ini"},
        {"C:\\Games\\Plugins\\Korvane.DLL", "C:\\Games\\Plugins\\Korvane.ini"},
        {"C:\\Plugins.dll\\Korvane.dll", "C:\\Plugins.dll\\Korvane.ini"},
        {"/opt/plugins.dll/Korvane.so", "/opt/plugins.dll/Korvane.ini"},
        {"C:\\a.b\\Korvane", "C:\\a.b\\Korvane.ini"},
        {"C:/a.b\\Korvane", "C:/a.b\\Korvane.ini"},
        {"/x/Korvane.dll.bak", "/x/Korvane.dll.ini"},
        {"/x/.dll", "/x/.ini"},
        {"Korvane.dll", "Korvane.ini"},
        // A library named like its settings file is never taken for it.
        {"C:\\x\\Korvane.ini", "C:\\x\\Korvane.ini.ini"},
        {"C:\\x\\Korvane.INI", "C:\\x\\Korvane.INI.ini"},
        {"", ""},
    };
    for (const PathCase& c : cases) {
        EXPECT_EQ(NotchEntryPoint::SettingsPathFor(c.Module), c.Settings) << c.Module;
    }
}

}  // namespace
