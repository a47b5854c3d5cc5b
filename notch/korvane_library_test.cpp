// The built indicator library, loaded as a host loads it: copies of it in temporary folders, its
// settings file beside it and "./ATS.ini" in the current folder. Under Wine this runs the Windows
// loader and profile functions; natively the shared object's load hooks and our own functions.
#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "notch/korvane_test_library.h"
#include "platform/platform_folder.h"
#include "platform/platform_test_folder.h"

#if defined(_WIN32)
#include <windows.h>
#endif

namespace {

std::string g_builtLibrary;

constexpr int32_t Untouched = 0x5A5A5A5A;

// "車両フォルダ", a vehicle folder as a Japanese author names it.
const std::string kJapaneseFolder =
    "\xE8\xBB\x8A\xE4\xB8\xA1\xE3\x83\x95\xE3\x82\xA9\xE3\x83\xAB\xE3\x83\x80";

struct Five {
    int32_t PowerPanel, BrakePanel, ReverserPanel, HoldingSpeedNotchCount, NotchLag;
};

std::string SettingsText(const Five& v) {
    return "[DATA]\r\nPowerPanel=" + std::to_string(v.PowerPanel) +
           "\r\nBrakePanel=" + std::to_string(v.BrakePanel) +
           "\r\nReverserPanel=" + std::to_string(v.ReverserPanel) +
           "\r\nHoldingSpeedNotchCount=" + std::to_string(v.HoldingSpeedNotchCount) +
           "\r\nNotchLag=" + std::to_string(v.NotchLag) + "\r\n";
}

// The lines of a settings file holding `v`, as PlatformTestFolder::ReadProfileLines gives them.
std::string ProfileLines(const Five& v) {
    std::string lines = SettingsText(v);
    for (size_t at; (at = lines.find('\r')) != std::string::npos;) lines.erase(at, 1);
    return lines;
}

// Makes a folder the current one for the life of the object.
class CurrentFolder {
  public:
    explicit CurrentFolder(const std::string& path) : _saved(PlatformFolder::CurrentDirectory()) {
        if (!PlatformFolder::ChangeDirectory(path))
            throw std::runtime_error("cannot enter " + path);
    }
    ~CurrentFolder() { PlatformFolder::ChangeDirectory(_saved); }

  private:
    std::string _saved;
};

// A copy of the built library as `relative` below a fresh folder, which is made current.
class LibraryCopy {
  public:
    explicit LibraryCopy(const std::string& relative)
        : _folder("korvane"), _path(_folder.PathOf(relative)), _current(_folder.Path()) {
        std::string directory = _path.substr(0, _path.find_last_of("/\\"));
        PlatformFolder::MakeFolder(directory);
        if (!PlatformFolder::Copy(g_builtLibrary, _path)) {
            throw std::runtime_error("cannot copy " + g_builtLibrary + " to " + _path);
        }
        _settings = directory + _path.substr(directory.size(), 1) + "Korvane.ini";
    }
    const PlatformTestFolder& Folder() const { return _folder; }
    const std::string& Path() const { return _path; }
    // Where the library's settings file belongs: "Korvane.ini" beside it.
    const std::string& SettingsPath() const { return _settings; }

  private:
    PlatformTestFolder _folder;
    std::string _path;
    std::string _settings;
    CurrentFolder _current;
};

// Drives a few frames and checks that the display shows what the five values ask for: the
// panel slots written and nothing else, the lag, the holding count, the reverser at once.
void ExpectShows(KorvaneTestLibrary& library, const Five& v) {
    std::array<int32_t, 256> panel;
    std::array<int32_t, 256> sound;
    sound.fill(Untouched);
    AtsVehicleState state{};
    auto frame = [&](int32_t time, int32_t power, int32_t brake, int32_t reverser) {
        panel.fill(Untouched);
        state.Time = time;
        library.Elapse(state, panel.data(), sound.data());
        std::array<int32_t, 256> expected;
        expected.fill(Untouched);
        auto show = [&](int32_t slot, int32_t value) {
            if (slot >= 0 && slot < 256) expected[slot] = value;
        };
        show(v.PowerPanel, power);
        show(v.BrakePanel, brake);
        show(v.ReverserPanel, reverser);
        for (int i = 0; i < 256; ++i) {
            EXPECT_EQ(panel[i], expected[i]) << "Time " << time << ", slot " << i;
        }
    };
    library.SetVehicleSpec({8, 5, 1, 7, 4});
    library.Initialize(0);
    frame(1000, v.HoldingSpeedNotchCount, 0, 1);
    library.SetPower(2);
    library.SetBrake(5);
    library.SetReverser(-1);
    frame(1000 + v.NotchLag, v.HoldingSpeedNotchCount, 0, 0);
    frame(1001 + v.NotchLag, 2 + v.HoldingSpeedNotchCount, 5, 0);
    for (int i = 0; i < 256; ++i) EXPECT_EQ(sound[i], Untouched) << "sound slot " << i;
}

TEST(KorvaneLibraryTest, ExportsAnswerAsTheHostExpects) {
    LibraryCopy copy("plugins/Korvane" + KorvaneTestLibrary::FileExtension());
    KorvaneTestLibrary library(copy.Path());
    EXPECT_EQ(library.GetPluginVersion(), 131072);
    library.Load();
    library.SetVehicleSpec({8, 5, 1, 7, 4});
    library.Initialize(1);
    std::array<int32_t, 256> panel;
    std::array<int32_t, 256> sound;
    panel.fill(Untouched);
    sound.fill(Untouched);
    AtsVehicleState state{12.5, 40.0f, 100, 1, 2, 3, 4, 5, 6};
    AtsHandles first = library.Elapse(state, panel.data(), sound.data());
    EXPECT_EQ(first.Brake, 0);
    EXPECT_EQ(first.Power, 0);
    EXPECT_EQ(first.Reverser, 0);
    EXPECT_EQ(first.ConstantSpeed, 0);
    library.SetBrake(3);
    library.SetPower(2);
    library.SetReverser(1);
    library.KeyDown(0);
    library.KeyUp(0);
    library.HornBlow(1);
    library.DoorOpen();
    library.DoorClose();
    library.SetSignal(4);
    library.SetBeaconData({1, 2, 3.5f, 4});
    state.Time = 110;
    AtsHandles out = library.Elapse(state, panel.data(), sound.data());
    EXPECT_EQ(out.Brake, 3);
    EXPECT_EQ(out.Power, 2);
    EXPECT_EQ(out.Reverser, 1);
    EXPECT_EQ(out.ConstantSpeed, 0);
    library.Dispose();
    EXPECT_EQ(library.GetPluginVersion(), 131072);
    // A new run within the same loaded library continues from the kept handles.
    library.Load();
    library.SetVehicleSpec({8, 5, 1, 7, 4});
    state.Time = 120;
    AtsHandles again = library.Elapse(state, panel.data(), sound.data());
    EXPECT_EQ(again.Brake, 3);
    EXPECT_EQ(again.Power, 2);
    EXPECT_EQ(again.Reverser, 1);
    library.Dispose();
    for (int i = 0; i < 256; ++i) {
        EXPECT_EQ(panel[i], Untouched) << "a fresh settings file shows nothing, slot " << i;
        EXPECT_EQ(sound[i], Untouched) << "sound slot " << i;
    }
}

struct SettingsCase {
    const char* Name;
    std::string Library;                     // the copy, below the case's folder
    std::optional<std::string> AtsIni;       // "./ATS.ini" in the current folder
    std::optional<std::string> SettingsIni;  // "Korvane.ini" beside the library
    // The values the display then follows; a settings file created holds them.
    Five InMemory;
    bool AtsIniBesideLibrary = false;  // an "ATS.ini" beside the library as well
};

std::vector<SettingsCase> SettingsCases() {
    const std::string ext = KorvaneTestLibrary::FileExtension();
    std::string upper = ext;
    for (char& c : upper) c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
    const std::string plugin = "plugins/Korvane" + ext;
    const Five initial{-1, -1, -1, 0, 100};
    const std::string moduleFile = "[DATA]\r\nPowerPanel=10\r\nBrakePanel       = 11\r\n";
    return {
        {"neither file: created with the initial values", plugin, {}, {}, initial},
        {"./ATS.ini seeds the created file",
         plugin,
         "[DATA]\r\nNotchLag=250\r\n",
         {},
         {-1, -1, -1, 0, 250}},
        {"the module-named file wins key by key",
         plugin,
         "[DATA]\r\nPowerPanel=3\r\nHoldingSpeedNotchCount=4\r\nNotchLag=250\r\n",
         moduleFile,
         {10, 11, -1, 4, 250}},
        {"an existing file lacking keys is not completed",
         plugin,
         {},
         moduleFile,
         {10, 11, -1, 0, 100}},
        {"negative values written with their minus sign",
         plugin,
         "[data]\r\nReverserPanel=-2147483648\r\nHoldingSpeedNotchCount=-3\r\n",
         {},
         {-1, -1, INT32_MIN, -3, 100}},
        {"a folder named like a library", "plugins" + ext + "/Korvane" + ext, {}, {}, initial},
        {"an upper-case extension", "plugins/Korvane" + upper, {}, {}, initial},
        {"ATS.ini beside the library is not the current folder's", plugin, {}, {}, initial, true},
        // A Japanese vehicle folder: under Wine the system's ANSI code page is 1252, which cannot
        // hold the name (the ANSI functions saw "?????" and found nothing).
        {"a folder named in Japanese, its settings read",
         kJapaneseFolder + "/Korvane" + ext,
         {},
         moduleFile,
         {10, 11, -1, 0, 100}},
        {"a folder named in Japanese, its settings created",
         kJapaneseFolder + "/Korvane" + ext,
         {},
         {},
         initial},
    };
}

TEST(KorvaneLibraryTest, SettingsFileAtLoad) {
#if defined(_WIN32)
    // The Japanese folder's cases show their point only where the code page lacks its name (a
    // Western one such as 1252); on a Japanese Windows (932) they are skipped, and said so.
    const bool japaneseShows = GetACP() == 1252;
#else
    const bool japaneseShows = true;
#endif
    for (const SettingsCase& c : SettingsCases()) {
        if (!japaneseShows && c.Library.find(kJapaneseFolder) != std::string::npos) {
            std::printf("skipped, the code page can show the folder's name: %s\n", c.Name);
            continue;
        }
        SCOPED_TRACE(c.Name);
        LibraryCopy copy(c.Library);
        if (c.AtsIni) {
            ASSERT_TRUE(PlatformFolder::WriteFile(copy.Folder().PathOf("ATS.ini"), *c.AtsIni));
        }
        if (c.SettingsIni) {
            ASSERT_TRUE(PlatformFolder::WriteFile(copy.SettingsPath(), *c.SettingsIni));
        }
        if (c.AtsIniBesideLibrary) {
            std::string beside = copy.SettingsPath();
            beside.replace(beside.size() - std::strlen("Korvane.ini"), std::string::npos,
                           "ATS.ini");
            ASSERT_TRUE(PlatformFolder::WriteFile(beside, "[DATA]\r\nNotchLag=250\r\n"));
        }
        auto libraryBytes = PlatformFolder::ReadFile(copy.Path());
        {
            KorvaneTestLibrary library(copy.Path());
            ExpectShows(library, c.InMemory);
        }
        if (c.SettingsIni) {
            EXPECT_EQ(PlatformFolder::ReadFile(copy.SettingsPath()), *c.SettingsIni)
                << "an existing settings file is only read";
        } else {
            EXPECT_EQ(PlatformTestFolder::ReadProfileLines(copy.SettingsPath()),
                      ProfileLines(c.InMemory));
        }
        EXPECT_EQ(PlatformFolder::ReadFile(copy.Path()), libraryBytes)
            << "the library file itself is never written";
        // Nothing lands anywhere but beside the library.
        size_t files = 0;
        for (const auto& entry :
             std::filesystem::recursive_directory_iterator(copy.Folder().Path())) {
            if (entry.is_regular_file()) ++files;
        }
        EXPECT_EQ(files, 2u + (c.AtsIni ? 1 : 0) + (c.AtsIniBesideLibrary ? 1 : 0));
    }
}

// The settings file read at load and again at unload; an edit in between counts at unload.
TEST(KorvaneLibraryTest, LoadAndUnloadEachRunTheRoutine) {
    LibraryCopy copy("plugins/Korvane" + KorvaneTestLibrary::FileExtension());
    const Five loaded{10, -1, -1, 1, 0};
    ASSERT_TRUE(PlatformFolder::WriteFile(copy.SettingsPath(), SettingsText(loaded)));
    KorvaneTestLibrary library(copy.Path());
    ExpectShows(library, loaded);
    // Removed while loaded: the unload finds no file and writes the values in force.
    ASSERT_TRUE(PlatformFolder::RemoveTree(copy.SettingsPath()));
    library.Unload();
    EXPECT_EQ(PlatformTestFolder::ReadProfileLines(copy.SettingsPath()), ProfileLines(loaded));
}

#if defined(_WIN32)

// The holding count the display adds, read off the power slot with power 0 and no lag.
int32_t ShownHolding(KorvaneTestLibrary& library, int32_t time) {
    std::array<int32_t, 256> panel{};
    std::array<int32_t, 256> sound{};
    AtsVehicleState state{};
    state.Time = time;
    library.Elapse(state, panel.data(), sound.data());
    return panel[10];
}

struct HostThread {
    KorvaneTestLibrary* Library;
    std::string SettingsPath;
    int32_t SeenInside;
};

DWORD WINAPI HostThreadBody(void* argument) {
    auto* host = static_cast<HostThread*>(argument);
    host->SeenInside = ShownHolding(*host->Library, 20);
    PlatformFolder::WriteFile(host->SettingsPath, SettingsText({10, -1, -1, 3, 0}));
    return 0;
}

// Process attach, thread attach, thread detach, process detach: four runs, each reading the file.
TEST(KorvaneLibraryTest, AHostThreadRunsTheRoutineAtItsStartAndEnd) {
    LibraryCopy copy("plugins/Korvane.dll");
    ASSERT_TRUE(PlatformFolder::WriteFile(copy.SettingsPath(), SettingsText({10, -1, -1, 1, 0})));
    KorvaneTestLibrary library(copy.Path());
    EXPECT_EQ(ShownHolding(library, 1), 1) << "read at process attach";
    ASSERT_TRUE(PlatformFolder::WriteFile(copy.SettingsPath(), SettingsText({10, -1, -1, 2, 0})));
    EXPECT_EQ(ShownHolding(library, 2), 1) << "no run without a thread";

    HostThread host{&library, copy.SettingsPath(), 0};
    HANDLE thread = CreateThread(nullptr, 0, HostThreadBody, &host, 0, nullptr);
    ASSERT_NE(thread, nullptr);
    WaitForSingleObject(thread, INFINITE);
    CloseHandle(thread);
    EXPECT_EQ(host.SeenInside, 2) << "read at thread attach";
    EXPECT_EQ(ShownHolding(library, 30), 3) << "read at thread detach";

    ASSERT_TRUE(PlatformFolder::RemoveTree(copy.SettingsPath()));
    library.Unload();
    EXPECT_EQ(PlatformTestFolder::ReadProfileLines(copy.SettingsPath()),
              ProfileLines({10, -1, -1, 3, 0}))
        << "process detach wrote the values in force";
}

// Two complete settings sets between which the file is switched; a value shown that belongs to
// neither would be torn or foreign.
const Five SetA{10, 11, 12, 0x7FFF0000, 0};
const Five SetB{20, 21, 22, 0x0000FFFF, 0};

struct Toggler {
    std::string SettingsPath;
    std::string Scratch;
    std::atomic<int> Frames{0};  // counted by the frame loop
    std::atomic<bool> Done{false};
};

DWORD WINAPI EmptyThreadBody(void*) {
    return 0;
}

DWORD WINAPI TogglerBody(void* argument) {
    auto* toggler = static_cast<Toggler*>(argument);
    for (int i = 0; i < 300; ++i) {
        // Replaced whole, so a run of the routine reads one set or the other.
        PlatformFolder::WriteFile(toggler->Scratch, SettingsText(i % 2 ? SetA : SetB));
        MoveFileExA(toggler->Scratch.c_str(), toggler->SettingsPath.c_str(),
                    MOVEFILE_REPLACE_EXISTING);
        HANDLE thread = CreateThread(nullptr, 0, EmptyThreadBody, nullptr, 0, nullptr);
        if (thread != nullptr) {
            WaitForSingleObject(thread, INFINITE);
            CloseHandle(thread);
        }
        // A few frames with this set before the next one, so that the frame loop sees both sets
        // however the two threads are scheduled on a busy machine.
        const int seen = toggler->Frames.load();
        while (toggler->Frames.load() < seen + 2) Sleep(0);
    }
    toggler->Done = true;
    return 0;
}

TEST(KorvaneLibraryTest, ElapseSeesOnlyWholeSettingsWhileThreadsComeAndGo) {
    LibraryCopy copy("plugins/Korvane.dll");
    ASSERT_TRUE(PlatformFolder::WriteFile(copy.SettingsPath(), SettingsText(SetA)));
    KorvaneTestLibrary library(copy.Path());
    library.SetPower(3);
    library.SetBrake(5);
    library.SetReverser(1);

    Toggler toggler{copy.SettingsPath(), copy.Folder().PathOf("scratch.ini")};
    HANDLE thread = CreateThread(nullptr, 0, TogglerBody, &toggler, 0, nullptr);
    ASSERT_NE(thread, nullptr);
    std::array<int32_t, 256> panel;
    std::array<int32_t, 256> sound;
    AtsVehicleState state{};
    int framesA = 0;
    int framesB = 0;
    int faults = 0;
    for (int32_t time = 1; !toggler.Done || time < 1000; ++time) {
        panel.fill(Untouched);
        sound.fill(Untouched);
        state.Time = time;
        AtsHandles out = library.Elapse(state, panel.data(), sound.data());
        bool handlesOk =
            out.Brake == 5 && out.Power == 3 && out.Reverser == 1 && out.ConstantSpeed == 0;
        // Each slot of a set shows its value or stays untouched; exactly one set's slot of each
        // kind is written; nothing else is.
        auto pick = [&](int32_t a, int32_t b, std::initializer_list<int32_t> allowed) {
            int written = 0;
            for (int32_t slot : {a, b}) {
                if (panel[slot] == Untouched) continue;
                ++written;
                bool ok = false;
                for (int32_t value : allowed) ok = ok || panel[slot] == value;
                if (!ok) ++faults;
            }
            if (written != 1) ++faults;
        };
        pick(10, 20, {3 + SetA.HoldingSpeedNotchCount, 3 + SetB.HoldingSpeedNotchCount});
        pick(11, 21, {5});
        pick(12, 22, {2});
        for (int i = 0; i < 256; ++i) {
            bool used = i == 10 || i == 11 || i == 12 || i == 20 || i == 21 || i == 22;
            if (!used && panel[i] != Untouched) ++faults;
            if (sound[i] != Untouched) ++faults;
        }
        if (!handlesOk) ++faults;
        int32_t power = panel[10] != Untouched ? panel[10] : panel[20];
        if (power == 3 + SetA.HoldingSpeedNotchCount) ++framesA;
        if (power == 3 + SetB.HoldingSpeedNotchCount) ++framesB;
        ++toggler.Frames;
    }
    WaitForSingleObject(thread, INFINITE);
    CloseHandle(thread);
    EXPECT_EQ(faults, 0);
    EXPECT_GT(framesA, 0);
    EXPECT_GT(framesB, 0) << "the routine's runs reached the display";
}

#endif

}  // namespace

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    if (argc < 2) {
        fprintf(stderr, "usage: %s BUILT-LIBRARY\n", argv[0]);
        return 2;
    }
    // Absolute, since the cases change the current folder.
    g_builtLibrary = PlatformFolder::Absolute(PlatformTestFolder::FromBuildPath(argv[1]));
    return RUN_ALL_TESTS();
}
