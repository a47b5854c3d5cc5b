#include "host/settings/slot_names.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "host/tests/host_test_paths.h"
#include "platform/platform_folder.h"

namespace {

std::string Describe(const std::vector<NamedSlot>& names) {
    std::string text;
    for (const NamedSlot& n : names) {
        text += std::string(n.Sound ? "sound " : "panel ") + std::to_string(n.Index) + " " +
                n.Name + "; ";
    }
    return text;
}

TEST(SlotNamesTest, MiravelsSlotsFromItsOwnSectionWithDefaultsForWhatItLeavesOut) {
    std::string folder = HostTestPaths::NewFolder();
    ASSERT_TRUE(PlatformFolder::WriteFile(
        HostTestPaths::Join(folder, "PluginParameters.txt"),
        "[other.dll]\nBell = 9\n"
        "[MyAts.dll]\n; moved lamps and bell\nRedLamp = 31\nWhiteLamp = 30\nBell=5\n"
        "ChimeLeft = left\nChimeRight = 300\nFailureLamp = 40\n"));
    SlotNames names = SlotNames::Read(folder, "MyAts.dll");
    // A value that is no slot number (or out of range) names nothing.
    EXPECT_EQ(Describe(names.Miravel),
              "panel 30 white lamp; panel 31 red lamp; panel 241 line E4; panel 242 line A4; "
              "panel 40 failure lamp; sound 5 bell; sound 1 chime; ");
    EXPECT_TRUE(names.Korvane.empty());
    EXPECT_EQ(SlotNames::NameOf(names.Miravel, true, 5), "bell");
    EXPECT_EQ(SlotNames::NameOf(names.Miravel, false, 5), "");
    PlatformFolder::RemoveTree(folder);
}

TEST(SlotNamesTest, KorvanesSlotsFromTheIniNamedAfterTheLibrary) {
    std::string folder = HostTestPaths::NewFolder();
    ASSERT_TRUE(PlatformFolder::WriteFile(
        HostTestPaths::Join(folder, "Notch.ini"),
        "[DATA]\nPowerPanel=10\nBrakePanel=11\nReverserPanel=-1\nNotchLag=300\n"));
    SlotNames names = SlotNames::Read(folder, "Notch.dll");
    EXPECT_EQ(Describe(names.Korvane), "panel 10 power notch; panel 11 brake notch; ");
    EXPECT_TRUE(names.Miravel.empty());
    EXPECT_TRUE(SlotNames::Read(folder, "Other.dll").Korvane.empty());
    PlatformFolder::RemoveTree(folder);
}

// The arrays' last slot, 255, is named; one past it, 256, names nothing (a readable Miravel file
// with it fails the load, and Korvane shows nothing there); slot 0 is named.
TEST(SlotNamesTest, TheLastSlotIsNamedAndTheOnePastItIsNot) {
    std::string folder = HostTestPaths::NewFolder();
    ASSERT_TRUE(PlatformFolder::WriteFile(
        HostTestPaths::Join(folder, "PluginParameters.txt"),
        "[Miravel.dll]\nFailureLamp = 255\nWhiteLamp = 256\nRedLamp = 0\nChimeLeft = 255\n"
        "ChimeRight = 256\n"));
    ASSERT_TRUE(
        PlatformFolder::WriteFile(HostTestPaths::Join(folder, "Korvane.ini"),
                                  "[DATA]\nPowerPanel=255\nBrakePanel=256\nReverserPanel=0\n"));
    EXPECT_EQ(Describe(SlotNames::Read(folder, "Miravel.dll").Miravel),
              "panel 0 red lamp; panel 241 line E4; panel 242 line A4; panel 255 failure lamp; "
              "sound 0 bell; sound 1 chime; sound 255 chime left; ");
    EXPECT_EQ(Describe(SlotNames::Read(folder, "Korvane.dll").Korvane),
              "panel 255 power notch; panel 0 reverser; ");
    PlatformFolder::RemoveTree(folder);
}

std::string Kinds(const SlotNames& names, int32_t type) {
    std::string text;
    for (const std::string& key : SlotNames::KindsOf(names.Beacons, type)) text += key + " ";
    return text;
}

// The beacon kinds on each number as Miravel reads its section: a moved kind leaves its default
// number, two kinds may share one (both in the keys' order), an empty value keeps the default, a
// value that is no number puts the kind nowhere; without the file every kind is on its default.
TEST(SlotNamesTest, BeaconKindsOnTheNumbersTheSettingsGiveThem) {
    std::string folder = HostTestPaths::NewFolder();
    SlotNames defaults = SlotNames::Read(folder, "Miravel.dll");
    EXPECT_EQ(Kinds(defaults, 0), "Long ");
    EXPECT_EQ(Kinds(defaults, 1), "Short ");
    EXPECT_EQ(Kinds(defaults, 50), "SpeedLimitBySignal ");
    EXPECT_EQ(Kinds(defaults, 25), "InitializationMode ");
    EXPECT_EQ(Kinds(defaults, 61), "IllegalDeparturePrevention ");
    EXPECT_EQ(Kinds(defaults, 3), "");

    ASSERT_TRUE(
        PlatformFolder::WriteFile(HostTestPaths::Join(folder, "PluginParameters.txt"),
                                  "[other.dll]\nShort = 9\n"
                                  "[Miravel.dll]\nlong = 25\nShort =\nSpeedLimitBySignal = fifty\n"
                                  "SpeedLimitImmediately = -1\n"));
    SlotNames names = SlotNames::Read(folder, "Miravel.dll");
    EXPECT_EQ(Kinds(names, 25), "Long InitializationMode ");
    EXPECT_EQ(Kinds(names, 0), "");
    EXPECT_EQ(Kinds(names, 1), "Short ");
    EXPECT_EQ(Kinds(names, 9), "");
    EXPECT_EQ(Kinds(names, 50), "");
    EXPECT_EQ(Kinds(names, -1), "SpeedLimitImmediately ");
    EXPECT_EQ(names.Beacons.size(), 7u);  // all but the one that is no number
    PlatformFolder::RemoveTree(folder);
}

}  // namespace
