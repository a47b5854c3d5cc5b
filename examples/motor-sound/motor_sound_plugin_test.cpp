// The motor-sound example as a host sees it: the built library, copied into a vehicle folder
// beside the sample motor-noise files, loaded by the operating system's loader and driven through
// its sixteen exports (under Wine: on Wine's DirectSound).
//
// Usage: motor_sound_plugin_test PATH/TO/MotorSound.(so|dll) SAMPLES_FOLDER [gtest options]
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "platform/platform_environment.h"
#include "runtime/ats_host_interface.h"
#include "tests/plugin_exports.h"
#include "tests/test_vehicle_folder.h"

namespace {

std::string g_libraryPath;
std::string g_samplesPath;

constexpr AtsVehicleSpec TestVehicleSpec{8, 5, 2, 7, 6};  // emergency brake: notch 9

// The first line of `log` that starts with `prefix`, or nothing.
std::string LineStartingWith(const std::string& log, const std::string& prefix) {
    std::istringstream in(log);
    for (std::string line; std::getline(in, line);) {
        if (line.rfind(prefix, 0) == 0) return line;
    }
    return std::string();
}

std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

class MotorSoundPluginTest : public testing::Test {
  protected:
    void SetUp() override {
        ASSERT_FALSE(g_samplesPath.empty()) << "pass the library and the samples folder";
        _library = _folder.CopyLibrary(g_libraryPath, "MotorSound.dll");
        for (const auto& entry : std::filesystem::directory_iterator(g_samplesPath)) {
            _folder.Write(entry.path().filename().string(), ReadFile(entry.path()));
        }
        _folder.AttachLog();
        _plugin = std::make_unique<PluginExports>(_library);
        ASSERT_TRUE(_plugin->IsComplete()) << _plugin->Problem();
    }

    void TearDown() override {
        if (_loaded) _plugin->Dispose();
        _plugin.reset();
        PlatformEnvironment::SetVariable("MIRAVEL_LOG", std::nullopt);
    }

    // Load, the vehicle, a run; reverser forward, power notch 5, brake released.
    void StartRun() {
        _plugin->Load();
        _loaded = true;
        _plugin->SetVehicleSpec(TestVehicleSpec);
        _plugin->Initialize(0);
        _plugin->SetReverser(1);
        _plugin->SetPower(5);
        _plugin->SetBrake(0);
    }

    // `frames` frames of 20 ms, the train gaining 0.05 km/h each; the last frame's handles.
    AtsHandles Drive(int frames) {
        AtsHandles handles{};
        for (int i = 0; i < frames; ++i, ++_frame) {
            AtsVehicleState state{};
            state.Time = 20 * _frame;
            state.Speed = 0.05f * _frame;
            state.Location = 0.0001 * _frame * _frame;
            handles = _plugin->Elapse(state, _panel.data(), _sound.data());
        }
        return handles;
    }

    TestVehicleFolder _folder;
    std::string _library;
    std::unique_ptr<PluginExports> _plugin;
    bool _loaded = false;
    int _frame = 0;
    std::vector<int32_t> _panel = std::vector<int32_t>(256, 0);
    std::vector<int32_t> _sound = std::vector<int32_t>(256, 0);
};

TEST_F(MotorSoundPluginTest, RunsOnTheSampleFilesAndLeavesTheHandlesToTheDriver) {
    // Twice in one process: the second Load must find the audio device released by Dispose.
    for (int run = 0; run < 2; ++run) {
        StartRun();
        AtsHandles handles = Drive(500);
        EXPECT_EQ(handles.Power, 5) << "run " << run << "; log:\n" << _folder.LogSince(0);
        EXPECT_EQ(handles.Brake, 0);
        EXPECT_EQ(handles.Reverser, 1);
        _plugin->Dispose();
        _loaded = false;
    }
    const std::string log = _folder.LogSince(0);
    EXPECT_NE(log.find("MotorSoundList.txt"), std::string::npos) << "the sound list was read";
    // The audio device started (under Wine: DirectSound on its null output), so the sounds loaded.
    EXPECT_EQ(log.find("No audio device"), std::string::npos) << log;
    EXPECT_EQ(LineStartingWith(log, "Load: "), "") << "no error at Load";
    EXPECT_EQ(LineStartingWith(log, "Elapse: "), "") << "no error in a frame";
    EXPECT_EQ(LineStartingWith(log, "Dispose: "), "") << "no error at Dispose";
}

struct BrokenFiles {
    const char* Name;
    const char* File;  // replaced, or removed when Bytes is null
    const char* Bytes;
    const char* LogPart;    // what the Load error line must hold after "Load: "
    const char* FileNamed;  // the file the line must name
};

class MotorSoundBrokenFilesTest : public MotorSoundPluginTest,
                                  public testing::WithParamInterface<BrokenFiles> {};

// Every broken file fails the plug-in at Load with a line naming the file: it then holds the
// emergency brake, as the framework's failed state does, and carries on without sound.
TEST_P(MotorSoundBrokenFilesTest, FailsAtLoadWithALineNamingTheFile) {
    const BrokenFiles& c = GetParam();
    if (c.Bytes == nullptr) {
        _folder.Remove(c.File);
    } else {
        _folder.Write(c.File, c.Bytes);
    }
    StartRun();
    AtsHandles handles = Drive(5);
    EXPECT_EQ(handles.Brake, TestVehicleSpec.BrakeNotches + 1);
    EXPECT_EQ(handles.Power, 0);
    const std::string log = _folder.LogSince(0);
    std::string text = LineStartingWith(log, "Load: ");
    ASSERT_NE(text, "") << log;
    EXPECT_NE(text.find(c.LogPart), std::string::npos) << text;
    EXPECT_NE(text.find(c.FileNamed), std::string::npos) << text;
}

INSTANTIATE_TEST_SUITE_P(
    Files, MotorSoundBrokenFilesTest,
    testing::Values(
        BrokenFiles{"DescriptionMissing", "MotorNoise.txt", nullptr,
                    "AtsMotorNoiseImporter: The file does not exist: ", "MotorNoise.txt"},
        BrokenFiles{"SoundListMissing", "MotorSoundList.txt", nullptr,
                    "MotorSound: The file does not exist: ", "MotorSoundList.txt"},
        BrokenFiles{"WaveMissing", "motor-high.wav", nullptr,
                    "AtsMotorNoiseImporter: The file does not exist: 1, ", "motor-high.wav"},
        BrokenFiles{"WaveNotAWave", "motor-low.wav", "not a wave file", "", "motor-low.wav"},
        BrokenFiles{"TableCellNoNumber", "PowerVolume.csv", "0,0.5\n20,loud\n", "loud",
                    "PowerVolume.csv"},
        BrokenFiles{"DescriptionWithoutBrake", "MotorNoise.txt",
                    "[Power]\nFrequency = PowerFrequency.csv\nVolume = PowerVolume.csv\n", "brake",
                    ""},
        BrokenFiles{"VolumeNoNumber", "PluginParameters.txt", "[MotorSound.dll]\nVolume = loud\n",
                    "loud", ""}),
    [](const testing::TestParamInfo<BrokenFiles>& info) { return std::string(info.param.Name); });

}  // namespace

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    if (argc >= 3) {
        g_libraryPath = argv[1];
        g_samplesPath = argv[2];
    }
    return RUN_ALL_TESTS();
}
