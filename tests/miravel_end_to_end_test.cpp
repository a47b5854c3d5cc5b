// Miravel as the host sees it: the built library, copied into a vehicle folder beside its
// settings, loaded by the operating system's loader and driven through its sixteen exports.
//
// Usage: miravel_end_to_end_test PATH/TO/Miravel.(so|dll) [SAMPLES_FOLDER] [gtest options]
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "platform/ats_calling_convention.h"
#include "platform/platform_environment.h"
#include "runtime/ats_host_interface.h"
#include "tests/plugin_exports.h"
#include "tests/plugin_library.h"
#include "tests/test_vehicle_folder.h"

namespace {

std::string g_libraryPath;
std::string g_samplesPath;  // the sample settings folder, when given

constexpr int32_t Stop = AtsSoundControlInstruction::Stop;
constexpr int32_t Looping = AtsSoundControlInstruction::PlayLooping;
constexpr int32_t Play = AtsSoundControlInstruction::Play;
constexpr int32_t Continue = AtsSoundControlInstruction::Continue;
constexpr AtsVehicleSpec TestVehicleSpec{8, 5, 1, 6, 10};  // emergency brake: notch 9
constexpr int32_t DriverPower = 2;
constexpr int32_t DriverReverser = 1;
constexpr int BeaconAfterFrame = 10;  // the long beacon comes between frames 10 and 11

// What the host must see after one frame.
struct Seen {
    int32_t WhiteLamp, RedLamp, Bell, Chime, ChimeLeft, ChimeRight, Brake, Power, Reverser;
};

std::string Describe(const Seen& s) {
    std::ostringstream out;
    out << "lamps " << s.WhiteLamp << "," << s.RedLamp << " sounds " << s.Bell << "," << s.Chime
        << "," << s.ChimeLeft << "," << s.ChimeRight << " handles " << s.Brake << "," << s.Power
        << "," << s.Reverser;
    return out.str();
}

// The chime strokes of a chime that sounds from frame BeaconAfterFrame + 1 on: one every 16
// frames of 16 ms (256 ms > 250 ms), left first.
void Strokes(int frame, Seen& seen) {
    seen.ChimeLeft = Continue;
    seen.ChimeRight = Continue;
    int sinceOn = frame - BeaconAfterFrame;
    if (sinceOn > 0 && sinceOn % 16 == 0) {
        ((sinceOn / 16) % 2 == 1 ? seen.ChimeLeft : seen.ChimeRight) = Play;
    }
}

class MiravelEndToEndTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_FALSE(g_libraryPath.empty()) << "pass the plug-in library as the first argument";
        // Named as the Windows plug-in is, so that its section is [Miravel.dll] on every system.
        _libraryCopy = _folder.CopyLibrary(g_libraryPath, "Miravel.dll");
        _folder.Write("pattern.csv", "0,0\n50,25\n100,45\n200,65\n400,95\n");
        _folder.AttachLog();
    }

    void TearDown() override {
        if (_loaded) _plugin->Dispose();
        _plugin.reset();
        PlatformEnvironment::SetVariable("MIRAVEL_LOG", std::nullopt);
    }

    void LoadLibrary() {
        _plugin = std::make_unique<PluginExports>(_libraryCopy);
        ASSERT_TRUE(_plugin->IsComplete()) << _plugin->Problem();
    }

    // The host's start: load, vehicle, run at the starting position with the start-up test
    // skipped, driver's power and reverser set.
    void StartRun() {
        _plugin->Load();
        _loaded = true;
        ASSERT_EQ(_plugin->GetPluginVersion(), 0x00020000);
        _plugin->SetVehicleSpec(TestVehicleSpec);
        _plugin->Initialize(0);
        _plugin->SetBeaconData(AtsBeaconData{25, 0, 0.0f, 200});
        _plugin->DoorClose();
        _plugin->SetSignal(0);
        _plugin->SetReverser(DriverReverser);
        _plugin->SetPower(DriverPower);
        _plugin->SetBrake(0);
    }

    // Frame `frame` at 56.25 km/h (0.25 m per 16 ms); returns what the host sees.
    Seen Frame(int frame) {
        AtsVehicleState state{};
        state.Time = 16 * frame;
        state.Location = 500.0 + 0.25 * frame;
        state.Speed = 56.25f;
        AtsHandles handles = _plugin->Elapse(state, _panel.data(), _sound.data());
        return Seen{_panel[0],  _panel[1],     _sound[0],     _sound[1],       _sound[21],
                    _sound[22], handles.Brake, handles.Power, handles.Reverser};
    }

    std::vector<std::string> LogLines() const {
        std::istringstream in(_folder.LogSince(0));
        std::vector<std::string> lines;
        std::string line;
        while (std::getline(in, line)) {
            if (!line.empty() && line.back() == '\r') line.pop_back();
            lines.push_back(line);
        }
        return lines;
    }

    std::vector<std::string> LogLinesStartingWith(const std::string& prefix) const {
        std::vector<std::string> result;
        for (const std::string& line : LogLines())
            if (line.rfind(prefix, 0) == 0) result.push_back(line);
        return result;
    }

    TestVehicleFolder _folder;
    std::string _libraryCopy;
    std::unique_ptr<PluginExports> _plugin;
    bool _loaded = false;  // Load was called and Dispose not yet
    std::vector<int32_t> _panel = std::vector<int32_t>(256, 0);
    std::vector<int32_t> _sound = std::vector<int32_t>(256, 0);
};

TEST_F(MiravelEndToEndTest, UnconfirmedLongBeaconAtAStopSignalBrakesAfterFiveSeconds) {
    _folder.Write("PluginParameters.txt", "[Miravel.dll]\nStStopPatternTablePath = pattern.csv\n");
    LoadLibrary();
    StartRun();
    const int emergencyFrame = BeaconAfterFrame + 314;  // 5008 ms of warning at its start
    for (int frame = 1; frame <= 400; ++frame) {
        if (frame == BeaconAfterFrame + 1) _plugin->SetBeaconData(AtsBeaconData{0, 0, 600.0f, 0});
        Seen expected{1, 0, Stop, Stop, Continue, Continue, 0, DriverPower, DriverReverser};
        if (frame > BeaconAfterFrame) {
            expected.WhiteLamp = 0;
            expected.RedLamp = 1;
            expected.Bell = Looping;
            expected.Chime = Looping;
            Strokes(frame, expected);
        }
        if (frame >= emergencyFrame) {
            expected.Brake = TestVehicleSpec.BrakeNotches + 1;
            expected.Power = 0;
        }
        Seen seen = Frame(frame);
        ASSERT_EQ(Describe(seen), Describe(expected)) << "frame " << frame;
    }
    EXPECT_EQ(_panel[241], 0);  // the lines are never written
    EXPECT_EQ(_panel[242], 0);
    _plugin->Dispose();
    _loaded = false;
    std::vector<std::string> lines = LogLines();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.front(), "Called: Load()");
    EXPECT_EQ(LogLinesStartingWith("TypeSController"),
              (std::vector<std::string>{"TypeSController: Called: ReceiveLong()",
                                        "TypeSController: URTimer: 5008, EmR=true"}));
}

TEST_F(MiravelEndToEndTest, ConfirmationWithLineA4SuppliedAvoidsTheBrake) {
    _folder.Write("PluginParameters.txt",
                  "[Miravel.dll]\nStStopPatternTablePath = pattern.csv\nSupplyLineA4 = true\n");
    LoadLibrary();
    StartRun();
    const int pressS = 100, releaseS = 106, pressA1 = 150;
    for (int frame = 1; frame <= 400; ++frame) {
        if (frame == BeaconAfterFrame + 1) _plugin->SetBeaconData(AtsBeaconData{0, 0, 600.0f, 0});
        if (frame == pressS) _plugin->KeyDown(static_cast<int32_t>(AtsKey::S));
        if (frame == releaseS) _plugin->KeyUp(static_cast<int32_t>(AtsKey::S));
        if (frame == pressA1) _plugin->KeyDown(static_cast<int32_t>(AtsKey::A1));
        if (frame == pressA1 + 1) _plugin->KeyUp(static_cast<int32_t>(AtsKey::A1));
        Seen expected{1, 0, Stop, Stop, Continue, Continue, 0, DriverPower, DriverReverser};
        if (frame > BeaconAfterFrame && frame < pressA1) {
            expected.Chime = Looping;
            Strokes(frame, expected);
        }
        if (frame > BeaconAfterFrame && frame < pressS) {
            expected.WhiteLamp = 0;
            expected.RedLamp = 1;
            expected.Bell = Looping;
        }
        if (frame >= pressS && frame < releaseS) expected.WhiteLamp = 0;
        Seen seen = Frame(frame);
        ASSERT_EQ(Describe(seen), Describe(expected)) << "frame " << frame;
    }
    EXPECT_EQ(_panel[242], 0);
}

TEST_F(MiravelEndToEndTest, MissingTablePathLeavesThePlugInFailSafe) {
    _folder.Write("PluginParameters.txt", "[Miravel.dll]\nLong = 0\n");
    LoadLibrary();
    _plugin->Load();
    _loaded = true;
    _plugin->SetVehicleSpec(TestVehicleSpec);
    _plugin->Initialize(0);
    _plugin->SetReverser(-1);
    _plugin->SetPower(4);
    _plugin->SetBeaconData(AtsBeaconData{0, 0, 600.0f, 0});
    _panel.assign(256, 7);
    _sound.assign(256, 7);
    for (int frame = 1; frame <= 3; ++frame) {
        Seen seen = Frame(frame);
        EXPECT_EQ(Describe(seen), Describe(Seen{7, 7, 7, 7, 7, 7, 9, 0, -1})) << "frame " << frame;
    }
    std::vector<std::string> errors = LogLinesStartingWith("Load: ");
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("'ststoppatterntablepath' does not exist"), std::string::npos)
        << errors[0];
}

// The sample settings for vehicle authors name every key the plug-in reads and supply both lines,
// so a warning can be confirmed and an emergency brake reset with nothing else in the cab.
TEST_F(MiravelEndToEndTest, SampleSettingsLoadAndLetTheDriverConfirmAndReset) {
    if (g_samplesPath.empty()) GTEST_SKIP() << "no samples folder given";
    for (const char* name : {"PluginParameters.txt", "StopPattern.txt"}) {
        std::ifstream in(std::filesystem::u8path(g_samplesPath) / name, std::ios::binary);
        ASSERT_TRUE(in) << name;
        _folder.Write(name, std::string(std::istreambuf_iterator<char>(in), {}));
    }
    LoadLibrary();
    StartRun();
    int frame = 1;
    for (; frame <= BeaconAfterFrame; ++frame) Frame(frame);
    _plugin->SetBeaconData(AtsBeaconData{0, 0, 600.0f, 0});
    Frame(frame++);
    _plugin->KeyDown(static_cast<int32_t>(AtsKey::S));
    Seen confirmed = Frame(frame++);
    EXPECT_EQ(confirmed.Bell, Stop);
    EXPECT_EQ(confirmed.RedLamp, 0);
    _plugin->KeyUp(static_cast<int32_t>(AtsKey::S));
    _plugin->SetBeaconData(AtsBeaconData{1, 0, 0.0f, 0});
    EXPECT_EQ(Frame(frame++).Brake, TestVehicleSpec.BrakeNotches + 1);
    _plugin->KeyDown(static_cast<int32_t>(AtsKey::B1));
    Seen reset = Frame(frame++);
    EXPECT_EQ(reset.Brake, 0);
    EXPECT_EQ(reset.Power, DriverPower);
    EXPECT_EQ(_panel[241], 0);
    EXPECT_EQ(_panel[242], 0);
    EXPECT_TRUE(LogLinesStartingWith("Load: ").empty());
    EXPECT_TRUE(LogLinesStartingWith("AtsNamedIoArray: Using default").empty());
    EXPECT_TRUE(LogLinesStartingWith("BeaconTranslator: Using default").empty());
}

}  // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    // Under Wine the build passes the Linux path; the loader's form names Wine's drive for it.
    if (argc > 1) g_libraryPath = PluginLibrary::NativePath(argv[1]);
    if (argc > 2) g_samplesPath = PluginLibrary::NativePath(argv[2]);
    return RUN_ALL_TESTS();
}
