// Miravel as the host sees it: the built library, copied into a vehicle folder beside its
// settings, loaded by the operating system's loader and driven through its sixteen exports.
//
// Usage: miravel_end_to_end_test PATH/TO/Miravel.(so|dll) [gtest options]
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "platform/ats_calling_convention.h"
#include "platform/platform_environment.h"
#include "runtime/ats_host_interface.h"
#include "tests/plugin_library.h"

namespace {

std::string g_libraryPath;

// The sixteen exports with the host's signatures.
struct Exports {
    void(ATS_CALL* Load)();
    void(ATS_CALL* Dispose)();
    int32_t(ATS_CALL* GetPluginVersion)();
    void(ATS_CALL* SetVehicleSpec)(AtsVehicleSpec);
    void(ATS_CALL* Initialize)(int32_t);
    AtsHandles(ATS_CALL* Elapse)(AtsVehicleState, int32_t*, int32_t*);
    void(ATS_CALL* SetPower)(int32_t);
    void(ATS_CALL* SetBrake)(int32_t);
    void(ATS_CALL* SetReverser)(int32_t);
    void(ATS_CALL* KeyDown)(int32_t);
    void(ATS_CALL* KeyUp)(int32_t);
    void(ATS_CALL* HornBlow)(int32_t);
    void(ATS_CALL* DoorOpen)();
    void(ATS_CALL* DoorClose)();
    void(ATS_CALL* SetSignal)(int32_t);
    void(ATS_CALL* SetBeaconData)(AtsBeaconData);
};

template <class F>
void Bind(const PluginLibrary& library, const char* name, F& slot) {
    slot = library.Get<F>(name);
    EXPECT_NE(slot, nullptr) << "no export " << name;
}

constexpr int32_t Stop = AtsSoundControlInstruction::Stop;
constexpr int32_t Looping = AtsSoundControlInstruction::PlayLooping;
constexpr int32_t Play = AtsSoundControlInstruction::Play;
constexpr int32_t Continue = AtsSoundControlInstruction::Continue;
constexpr AtsVehicleSpec Spec{8, 5, 1, 6, 10};  // emergency brake: notch 9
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
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        _dir =
            std::filesystem::temp_directory_path() / (std::string("miravel_e2e_") + info->name());
        std::filesystem::remove_all(_dir);
        std::filesystem::create_directories(_dir);
        // Named as the Windows plug-in is, so that its section is [Miravel.dll] on every system.
        std::filesystem::copy_file(std::filesystem::u8path(g_libraryPath), _dir / "Miravel.dll");
        Write("pattern.csv", "0,0\n50,25\n100,45\n200,65\n400,95\n");
        _logPath = (_dir / "miravel.log").u8string();
        PlatformEnvironment::SetVariable("MIRAVEL_LOG", _logPath);
    }

    void TearDown() override {
        if (_library && _library->IsLoaded() && _e.Dispose != nullptr) _e.Dispose();
        _library.reset();
        PlatformEnvironment::SetVariable("MIRAVEL_LOG", std::nullopt);
        std::error_code ignored;
        std::filesystem::remove_all(_dir, ignored);
    }

    void Write(const std::string& name, const std::string& text) {
        std::ofstream(_dir / name, std::ios::binary) << text;
    }

    void LoadLibrary() {
        _library = std::make_unique<PluginLibrary>((_dir / "Miravel.dll").u8string());
        ASSERT_TRUE(_library->IsLoaded()) << _library->Error();
        const PluginLibrary& l = *_library;
        Bind(l, "Load", _e.Load);
        Bind(l, "Dispose", _e.Dispose);
        Bind(l, "GetPluginVersion", _e.GetPluginVersion);
        Bind(l, "SetVehicleSpec", _e.SetVehicleSpec);
        Bind(l, "Initialize", _e.Initialize);
        Bind(l, "Elapse", _e.Elapse);
        Bind(l, "SetPower", _e.SetPower);
        Bind(l, "SetBrake", _e.SetBrake);
        Bind(l, "SetReverser", _e.SetReverser);
        Bind(l, "KeyDown", _e.KeyDown);
        Bind(l, "KeyUp", _e.KeyUp);
        Bind(l, "HornBlow", _e.HornBlow);
        Bind(l, "DoorOpen", _e.DoorOpen);
        Bind(l, "DoorClose", _e.DoorClose);
        Bind(l, "SetSignal", _e.SetSignal);
        Bind(l, "SetBeaconData", _e.SetBeaconData);
    }

    // The host's start: load, vehicle, run at the starting position with the start-up test
    // skipped, driver's power and reverser set.
    void StartRun() {
        _e.Load();
        ASSERT_EQ(_e.GetPluginVersion(), 0x00020000);
        _e.SetVehicleSpec(Spec);
        _e.Initialize(0);
        _e.SetBeaconData(AtsBeaconData{25, 0, 0.0f, 200});
        _e.DoorClose();
        _e.SetSignal(0);
        _e.SetReverser(DriverReverser);
        _e.SetPower(DriverPower);
        _e.SetBrake(0);
    }

    // Frame `frame` at 56.25 km/h (0.25 m per 16 ms); returns what the host sees.
    Seen Frame(int frame) {
        AtsVehicleState state{};
        state.Time = 16 * frame;
        state.Location = 500.0 + 0.25 * frame;
        state.Speed = 56.25f;
        AtsHandles handles = _e.Elapse(state, _panel.data(), _sound.data());
        return Seen{_panel[0],  _panel[1],     _sound[0],     _sound[1],       _sound[21],
                    _sound[22], handles.Brake, handles.Power, handles.Reverser};
    }

    std::vector<std::string> LogLines() const {
        std::ifstream in(std::filesystem::u8path(_logPath), std::ios::binary);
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

    std::filesystem::path _dir;
    std::string _logPath;
    std::unique_ptr<PluginLibrary> _library;
    Exports _e{};
    std::vector<int32_t> _panel = std::vector<int32_t>(256, 0);
    std::vector<int32_t> _sound = std::vector<int32_t>(256, 0);
};

TEST_F(MiravelEndToEndTest, UnconfirmedLongBeaconAtAStopSignalBrakesAfterFiveSeconds) {
    Write("PluginParameters.txt", "[Miravel.dll]\nStStopPatternTablePath = pattern.csv\n");
    LoadLibrary();
    StartRun();
    const int emergencyFrame = BeaconAfterFrame + 314;  // 5008 ms of warning at its start
    for (int frame = 1; frame <= 400; ++frame) {
        if (frame == BeaconAfterFrame + 1) _e.SetBeaconData(AtsBeaconData{0, 0, 600.0f, 0});
        Seen expected{1, 0, Stop, Stop, Continue, Continue, 0, DriverPower, DriverReverser};
        if (frame > BeaconAfterFrame) {
            expected.WhiteLamp = 0;
            expected.RedLamp = 1;
            expected.Bell = Looping;
            expected.Chime = Looping;
            Strokes(frame, expected);
        }
        if (frame >= emergencyFrame) {
            expected.Brake = Spec.BrakeNotches + 1;
            expected.Power = 0;
        }
        Seen seen = Frame(frame);
        ASSERT_EQ(Describe(seen), Describe(expected)) << "frame " << frame;
    }
    EXPECT_EQ(_panel[241], 0);  // the lines are never written
    EXPECT_EQ(_panel[242], 0);
    _e.Dispose();
    _e.Dispose = nullptr;
    std::vector<std::string> lines = LogLines();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.front(), "Called: Load()");
    EXPECT_EQ(LogLinesStartingWith("TypeSController"),
              (std::vector<std::string>{"TypeSController: Called: ReceiveLong()",
                                        "TypeSController: URTimer: 5008, EmR=true"}));
}

TEST_F(MiravelEndToEndTest, ConfirmationWithLineA4SuppliedAvoidsTheBrake) {
    Write("PluginParameters.txt",
          "[Miravel.dll]\nStStopPatternTablePath = pattern.csv\nSupplyLineA4 = true\n");
    LoadLibrary();
    StartRun();
    const int pressS = 100, releaseS = 106, pressA1 = 150;
    for (int frame = 1; frame <= 400; ++frame) {
        if (frame == BeaconAfterFrame + 1) _e.SetBeaconData(AtsBeaconData{0, 0, 600.0f, 0});
        if (frame == pressS) _e.KeyDown(static_cast<int32_t>(AtsKey::S));
        if (frame == releaseS) _e.KeyUp(static_cast<int32_t>(AtsKey::S));
        if (frame == pressA1) _e.KeyDown(static_cast<int32_t>(AtsKey::A1));
        if (frame == pressA1 + 1) _e.KeyUp(static_cast<int32_t>(AtsKey::A1));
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
    Write("PluginParameters.txt", "[Miravel.dll]\nLong = 0\n");
    LoadLibrary();
    _e.Load();
    _e.SetVehicleSpec(Spec);
    _e.Initialize(0);
    _e.SetReverser(-1);
    _e.SetPower(4);
    _e.SetBeaconData(AtsBeaconData{0, 0, 600.0f, 0});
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

}  // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    // Under Wine the build passes the Linux path; the loader's form names Wine's drive for it.
    if (argc > 1) g_libraryPath = PluginLibrary::NativePath(argv[1]);
    return RUN_ALL_TESTS();
}
