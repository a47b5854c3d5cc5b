// Korvane's fault matrix, through the built library loaded from a copy as a host loads it: each
// of its two settings files ("Korvane.ini" beside the library, "./ATS.ini" in the current folder)
// missing, empty, a folder, unreadable, cut in the middle of a multi-byte character, in another
// encoding, with malformed lines, with numbers out of range and huge; then every host call in
// every state. Loading and every call must return, Elapse must hand the driver's positions back,
// only the panel slots the settings name may be written (with the values they must show), and a
// later load with good files must work again.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/platform_environment.h"
#include "tests/host_call_catalog.h"
#include "tests/korvane_vehicle.h"

#if !defined(_WIN32)
#include <unistd.h>
#endif

namespace {

using Settings = KorvaneVehicle::Settings;

constexpr std::uintmax_t kHuge = 100u << 20;

// Why a file cannot be made unreadable here, or nothing when it can. Native only: Windows keeps
// readers out by access lists, not by the permission bits the test can set; and root reads every
// file whatever its permissions.
const char* NoUnreadableFiles() {
#if defined(_WIN32)
    return "Windows build: unreadable files are tested natively";
#else
    return geteuid() == 0 ? "running as root, which reads every file" : nullptr;
#endif
}

std::string Utf16Le(const std::string& ascii) {
    std::string bytes = "\xFF\xFE";
    for (char c : ascii) {
        bytes += c;
        bytes += '\0';
    }
    return bytes;
}

struct FileFault {
    std::string Name;
    std::function<void(TestVehicleFolder&)> Apply;
    // The settings in force afterwards; nothing where the platform's profile reader decides.
    std::optional<Settings> Expected;
    bool NeedsPermissions = false;
};

std::vector<FileFault> SettingsFileFaults() {
    const std::string file = "Korvane.ini";
    const Settings defaults = KorvaneVehicle::Defaults;
    return {
        {"missing", [=](TestVehicleFolder& f) { f.Remove(file); }, defaults},
        {"empty", [=](TestVehicleFolder& f) { f.Write(file, ""); }, defaults},
        {"a folder", [=](TestVehicleFolder& f) { f.MakeFolder(file); }, defaults},
        {"unreadable",
         [=](TestVehicleFolder& f) {
             f.Write(file, KorvaneVehicle::SettingsText(KorvaneVehicle::Good));
             f.MakeUnreadable(file);
         },
         defaults, true},
        {"cut inside a multi-byte character",
         [=](TestVehicleFolder& f) {
             f.Write(file, "[DATA]\r\nPowerPanel=10\r\nBrakePanel=11\r\nReverserPanel=1\xE3\x81");
         },
         Settings{10, 11, 1, 0, 100}},
        {"UTF-16 with a byte order mark",
         [=](TestVehicleFolder& f) {
             f.Write(file, Utf16Le(KorvaneVehicle::SettingsText(KorvaneVehicle::Good)));
         },
         std::nullopt},
        {"Shift_JIS bytes in names and values",
         [=](TestVehicleFolder& f) {
             f.Write(file,
                     "[DATA]\r\nPowerPanel\x82\xA0=10\r\nBrakePanel=\x82\xA0\x31\r\n"
                     "ReverserPanel=12\x82\xA0\r\n");
         },
         Settings{-1, 0, 12, 0, 100}},
        {"malformed lines",
         [=](TestVehicleFolder& f) {
             f.Write(file,
                     "garbage\r\n=\r\n==\r\n[DATA]\r\nPowerPanel\r\nBrakePanel==5\r\n"
                     "ReverserPanel=12\r\n[\r\n]\r\nNotchLag=x\r\n");
         },
         Settings{-1, 0, 12, 0, 100}},
        {"numbers out of range",
         [=](TestVehicleFolder& f) {
             f.Write(file,
                     "[DATA]\r\nPowerPanel=256\r\nBrakePanel=-5\r\nReverserPanel=-1\r\n"
                     "HoldingSpeedNotchCount=2147483647\r\nNotchLag=2147483647\r\n");
         },
         Settings{256, -5, -1, 2147483647, 2147483647}},
        {"numbers beyond 32 bits",
         [=](TestVehicleFolder& f) {
             f.Write(file,
                     "[DATA]\r\nPowerPanel=99999999999999999999999999999999\r\n"
                     "BrakePanel=-2147483649\r\nHoldingSpeedNotchCount=4294967295\r\n");
         },
         std::nullopt},
        {"huge",
         [=](TestVehicleFolder& f) {
             f.WriteHuge(file, KorvaneVehicle::SettingsText(KorvaneVehicle::Good),
                         "; " + std::string(1000, 'x') + "\r\n", kHuge);
         },
         KorvaneVehicle::Good},
    };
}

// "./ATS.ini" seeds the values while the library initialises; "Korvane.ini" is missing, so the
// library creates it from them.
std::vector<FileFault> SeedFileFaults() {
    const std::string file = "ATS.ini";
    const Settings defaults = KorvaneVehicle::Defaults;
    return {
        {"seed only NotchLag",
         [=](TestVehicleFolder& f) { f.Write(file, "[DATA]\r\nNotchLag=250\r\n"); },
         Settings{-1, -1, -1, 0, 250}},
        {"seed a folder", [=](TestVehicleFolder& f) { f.MakeFolder(file); }, defaults},
        {"seed empty", [=](TestVehicleFolder& f) { f.Write(file, ""); }, defaults},
        {"seed unreadable",
         [=](TestVehicleFolder& f) {
             f.Write(file, KorvaneVehicle::SettingsText(KorvaneVehicle::Good));
             f.MakeUnreadable(file);
         },
         defaults, true},
        {"seed malformed",
         [=](TestVehicleFolder& f) {
             f.Write(file, "[DATA\r\n\xE3\x81\r\n=1\r\n[DATA]\r\nNotchLag\r\n");
         },
         std::nullopt},
        {"seed huge",
         [=](TestVehicleFolder& f) {
             f.WriteHuge(file, KorvaneVehicle::SettingsText(KorvaneVehicle::Good),
                         "; " + std::string(1000, 'x') + "\r\n", kHuge);
         },
         KorvaneVehicle::Good},
    };
}

void ExpectOnlyNamedSlots(const std::vector<int32_t>& panel) {
    int written = 0;
    for (int32_t value : panel) written += value != KorvaneVehicle::Sentinel;
    EXPECT_LE(written, 3) << "more slots written than the three settings can name";
}

void RunFileFault(const FileFault& fault, bool seedFile) {
    SCOPED_TRACE(fault.Name);
    if (fault.NeedsPermissions && NoUnreadableFiles() != nullptr) {
        std::printf("skipped \"%s\": %s\n", fault.Name.c_str(), NoUnreadableFiles());
        return;
    }
    KorvaneVehicle vehicle(KORVANE_LIBRARY_PATH);
    if (!seedFile) vehicle.Folder().Write("ATS.ini", "[DATA]\r\nPowerPanel=200\r\n");
    vehicle.Folder().Remove("ATS.ini");
    fault.Apply(vehicle.Folder());

    // A bound on the work, not on the wall clock, which other processes on the machine stretch.
    const double started = PlatformEnvironment::ProcessorSeconds();
    vehicle.LoadLibrary();
    ASSERT_TRUE(vehicle.Exports().IsComplete()) << vehicle.Exports().Problem();
    std::vector<int32_t> panel = vehicle.DriveOneRun();
    vehicle.UnloadLibrary();
    EXPECT_LT(PlatformEnvironment::ProcessorSeconds() - started, 60.0);
    if (fault.Expected) {
        EXPECT_EQ(panel, KorvaneVehicle::ExpectedPanel(*fault.Expected));
    } else {
        ExpectOnlyNamedSlots(panel);
    }
    if (seedFile) {
        // The settings file was missing, so the load created it from the seeded values.
        EXPECT_TRUE(vehicle.Folder().Exists("Korvane.ini"));
    }

    // Good files again: the next load shows the good settings.
    vehicle.Folder().Remove("ATS.ini");
    vehicle.Folder().Write("Korvane.ini", KorvaneVehicle::SettingsText(KorvaneVehicle::Good));
    vehicle.LoadLibrary();
    EXPECT_EQ(vehicle.DriveOneRun(), KorvaneVehicle::ExpectedPanel(KorvaneVehicle::Good))
        << "after good files again";
}

TEST(KorvaneFileFaults, SettingsFileBesideTheLibrary) {
    for (const FileFault& fault : SettingsFileFaults()) RunFileFault(fault, false);
}

TEST(KorvaneFileFaults, SeedFileInTheCurrentFolder) {
    for (const FileFault& fault : SeedFileFaults()) RunFileFault(fault, true);
}

TEST(KorvaneFileFaults, MissingSettingsFileIsCreatedWithTheValuesInForce) {
    KorvaneVehicle vehicle(KORVANE_LIBRARY_PATH);
    vehicle.LoadLibrary();
    vehicle.UnloadLibrary();
    ASSERT_TRUE(vehicle.Folder().Exists("Korvane.ini"));
    // Read back by the library itself: a new load shows the defaults it wrote.
    vehicle.LoadLibrary();
    EXPECT_EQ(vehicle.DriveOneRun(), KorvaneVehicle::ExpectedPanel(KorvaneVehicle::Defaults));
}

enum class State { BeforeLoad, Loaded, Running, AfterDispose };

TEST(KorvaneCallMatrix, EveryCallInEveryStateReturnsAndPassesTheHandlesThrough) {
    for (State state : {State::BeforeLoad, State::Loaded, State::Running, State::AfterDispose}) {
        for (const HostCallCatalog::Call& call : HostCallCatalog::Every()) {
            SCOPED_TRACE("state " + std::to_string(static_cast<int>(state)) + ", " + call.Name);
            KorvaneVehicle vehicle(KORVANE_LIBRARY_PATH);
            vehicle.Folder().Write("Korvane.ini",
                                   KorvaneVehicle::SettingsText(KorvaneVehicle::Good));
            vehicle.LoadLibrary();
            ASSERT_TRUE(vehicle.Exports().IsComplete()) << vehicle.Exports().Problem();
            PluginExports& e = vehicle.Exports();
            if (state != State::BeforeLoad) e.Load();
            if (state == State::Running || state == State::AfterDispose) {
                e.SetVehicleSpec(AtsVehicleSpec{8, 5, 1, 6, 10});
                e.Initialize(0);
                vehicle.SetPower(2);
            }
            if (state == State::AfterDispose) e.Dispose();

            call.Make(e, vehicle.Expected());
            std::vector<int32_t> panel, sound;
            AtsHandles handles = vehicle.Elapse(5000, panel, sound);
            EXPECT_TRUE(ExpectedHandles::Same(handles, vehicle.Expected().Driver()))
                << ExpectedHandles::Describe(handles);
            EXPECT_EQ(sound,
                      std::vector<int32_t>(KorvaneVehicle::ArrayLength, KorvaneVehicle::Sentinel));
            for (int slot = 0; slot < KorvaneVehicle::ArrayLength; ++slot) {
                if (slot != 10 && slot != 11 && slot != 12) {
                    EXPECT_EQ(panel[slot], KorvaneVehicle::Sentinel) << "panel " << slot;
                }
            }
            vehicle.UnloadLibrary();
            if (::testing::Test::HasFailure()) return;
        }
    }
}

}  // namespace
