// What the motor-sound example plays, as atshost renders it natively with `--audio`: the WAV is
// checked for what a listener must hear, not byte for byte. The fixture is one sine wave whose
// volume curve is flat, so the level shows the smoothed notch alone and the zero crossings show
// the pitch alone.
//
// Usage: motor_sound_audio_test PATH/TO/MotorSound.so [gtest options]
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "host/child/child_main.h"
#include "host/commands/host_command.h"
#include "host/judge/run_summary.h"
#include "host/output/wave_writer.h"
#include "host/run/scenario_runner.h"
#include "host/run/vehicle_folder.h"
#include "host/scenario/scenario_parser.h"
#include "motornoise/ats_test_wave.h"
#include "platform/platform_audio_capture.h"
#include "platform/platform_folder.h"
#include "platform/platform_test_folder.h"

namespace {

std::string g_plugin;

constexpr double kPi = 3.14159265358979323846;
constexpr int kToneHz = 450;  // 225 whole periods in the half-second loop
constexpr double kSmoothing = 500.0;
constexpr uint32_t kRate = PlatformAudioCapture::SampleRate;

// Standing with power off until 2 s; notch 5 from 2 s, notch 2 from 8 s, off from 12 s.
const char* kScenario = R"(title Motor sound fixture
vehicle brake-notches=8 power-notches=5 ats-notch=2 b67-notch=7 cars=6
power-acceleration 1.0 2.0 3.0 4.0 5.0
brake-deceleration 0.5 1.0 1.5 2.0 2.5 3.0 3.5 4.0
emergency-deceleration 4.5
start location=0 speed=0 step=20
handles brake=0 power=0 reverser=forward
end time=14000
at time=2000 power 5
at time=8000 power 2
at time=12000 power 0
)";

std::vector<VehicleFile> FixtureFiles() {
    std::vector<int16_t> tone(22050 / 2);
    for (size_t i = 0; i < tone.size(); ++i) {
        tone[i] =
            static_cast<int16_t>(std::lround(16000 * std::sin(2 * kPi * kToneHz * i / 22050.0)));
    }
    return {
        {"PluginParameters.txt", "[MotorSound.dll]\nSmoothingTime = 500\n"},
        {"MotorNoise.txt",
         "[Power]\nFrequency = pitch.csv\nVolume = volume.csv\n"
         "[Brake]\nFrequency = pitch.csv\nVolume = volume.csv\n"},
        // Pitch 1 at a stand, 2 at 100 km/h; full volume at every speed.
        {"pitch.csv", "0,1.0\n100,2.0\n"},
        {"volume.csv", "0,1.0\n100,1.0\n"},
        {"MotorSoundList.txt", "[Motor]\n0 = tone.wav\n"},
        {"tone.wav", AtsTestWave::AsString(AtsTestWave::Mono16(22050, tone))},
    };
}

struct Rendered {
    Scenario Setup;
    RunRecord Record;
    std::vector<int16_t> Left;  // the left channel; the right must equal it
    bool ChannelsEqual = true;
};

Rendered Render() {
    Rendered r;
    r.Setup = ScenarioParser::Parse(kScenario, "fixture.txt");
    RunOptions options;
    options.CaptureAudio = true;
    r.Record = ScenarioRunner::Run(g_plugin, r.Setup, FixtureFiles(), options);
    std::string wav = WaveWriter::Write(r.Setup, RunSummary(r.Setup, r.Record), r.Record.Audio);
    const size_t frames = (wav.size() - 44) / 4;
    r.Left.resize(frames);
    for (size_t i = 0; i < frames; ++i) {
        int16_t left;
        int16_t right;
        std::memcpy(&left, wav.data() + 44 + 4 * i, 2);
        std::memcpy(&right, wav.data() + 46 + 4 * i, 2);
        r.Left[i] = left;
        if (left != right) r.ChannelsEqual = false;
    }
    return r;
}

// Root mean square of the samples from `ms` to `ms + length`.
double Level(const std::vector<int16_t>& s, double ms, double length = 40) {
    size_t from = static_cast<size_t>(ms * kRate / 1000);
    size_t to = std::min(s.size(), static_cast<size_t>((ms + length) * kRate / 1000));
    double sum = 0;
    for (size_t i = from; i < to; ++i) sum += static_cast<double>(s[i]) * s[i];
    return to > from ? std::sqrt(sum / (to - from)) : 0.0;
}

// The tone's frequency from 200 ms of zero crossings around `ms`.
double Pitch(const std::vector<int16_t>& s, double ms) {
    size_t from = static_cast<size_t>((ms - 100) * kRate / 1000);
    size_t to = static_cast<size_t>((ms + 100) * kRate / 1000);
    int crossings = 0;
    for (size_t i = from + 1; i < to; ++i) {
        if ((s[i - 1] < 0) != (s[i] < 0)) ++crossings;
    }
    return crossings / 2.0 / 0.2;
}

float SpeedAt(const RunRecord& record, int32_t time) {
    for (const FrameRecord& frame : record.Frames) {
        if (frame.Time >= time) return frame.Speed;
    }
    return record.Frames.back().Speed;
}

class MotorSoundAudioTest : public testing::Test {
  protected:
    static void SetUpTestSuite() { s_rendered = new Rendered(Render()); }
    static void TearDownTestSuite() { delete s_rendered; }
    static Rendered* s_rendered;
};
Rendered* MotorSoundAudioTest::s_rendered = nullptr;

TEST_F(MotorSoundAudioTest, IsAStereoFileAsLongAsTheRun) {
    const Rendered& r = *s_rendered;
    ASSERT_TRUE(r.Record.AudioCaptured);
    ASSERT_EQ(r.Record.Frames.back().Time, 14000);
    EXPECT_EQ(r.Left.size(), 14020u * kRate / 1000);
    EXPECT_TRUE(r.ChannelsEqual) << "the mono mix on both channels";
}

TEST_F(MotorSoundAudioTest, IsSilentWhileStandingWithPowerOff) {
    const std::vector<int16_t>& s = s_rendered->Left;
    const size_t powerOn = 2000 * kRate / 1000;
    for (size_t i = 0; i < powerOn; ++i) ASSERT_EQ(s[i], 0) << "sample " << i;
    // Power off again: the lag lets the level fall away, and then there is silence.
    EXPECT_LT(Level(s, 12000 + 8 * kSmoothing, 200), 1.0);
}

TEST_F(MotorSoundAudioTest, PitchRisesWithSpeedAlongTheCurve) {
    const Rendered& r = *s_rendered;
    double previous = 0;
    for (int32_t time : {3000, 5000, 7000, 9000, 11000}) {
        const double expected = kToneHz * (1.0 + SpeedAt(r.Record, time) / 100.0);
        const double heard = Pitch(r.Left, time);
        EXPECT_NEAR(heard, expected, expected * 0.03) << "at " << time << " ms";
        EXPECT_GT(heard, previous) << "at " << time << " ms";
        previous = heard;
    }
}

TEST_F(MotorSoundAudioTest, LevelFollowsTheNotchWithinTheSmoothingTime) {
    const std::vector<int16_t>& s = s_rendered->Left;
    const double full = Level(s, 7500, 400);      // notch 5 of 5, settled
    const double partial = Level(s, 11500, 400);  // notch 2 of 5, settled
    ASSERT_GT(full, 5000.0);
    EXPECT_NEAR(partial / full, 2.0 / 5.0, 0.03);
    // A first-order lag: about 63 % of a step after one smoothing time, all of it after four.
    EXPECT_NEAR(Level(s, 2000 + kSmoothing - 20) / full, 0.63, 0.06);
    EXPECT_GT(Level(s, 2000 + 4 * kSmoothing) / full, 0.97);
    const double down = Level(s, 8000 + kSmoothing - 20);
    EXPECT_NEAR((full - down) / (full - partial), 0.63, 0.06);
}

// The command line: --audio FILE writes a WAV of the run's length and says so; a plug-in that
// plays nothing (here the example without its files, failed at Load) gives silence and a note.
TEST(MotorSoundAudioCommandTest, WritesTheFileAndNotesASilentPlugin) {
    for (bool withFiles : {true, false}) {
        PlatformTestFolder folder("motor-sound-audio");
        std::string scenario = kScenario;
        if (withFiles) {
            for (const VehicleFile& file : FixtureFiles()) {
                ASSERT_TRUE(PlatformFolder::WriteFile(folder.PathOf(file.Name), file.Bytes));
                scenario += "file " + file.Name + "\n";
            }
        }
        ASSERT_TRUE(PlatformFolder::WriteFile(folder.PathOf("run.txt"), scenario));
        const std::string wav = folder.PathOf("out.wav");
        std::string out;
        std::string err;
        int status = HostCommand::Run(
            {"run", g_plugin, folder.PathOf("run.txt"), "--audio", wav, "--quiet"}, out, err);
        // Without its files the example fails at Load, which the verdict reports.
        EXPECT_EQ(status, withFiles ? HostCommand::Ok : HostCommand::PluginFailed) << err;
        EXPECT_NE(out.find("audio: " + wav), std::string::npos) << out;
        std::optional<std::string> bytes = PlatformFolder::ReadFile(wav);
        ASSERT_TRUE(bytes.has_value());
        EXPECT_EQ(bytes->substr(0, 4), "RIFF");
        EXPECT_EQ(bytes->size(), 44u + 14020u * kRate / 1000 * 4);
        const bool silent = bytes->find_first_not_of('\0', 44) == std::string::npos;
        EXPECT_EQ(silent, !withFiles);
        EXPECT_EQ(err.find("is silent") != std::string::npos, !withFiles) << err;
    }
    std::string out;
    std::string err;
    EXPECT_EQ(HostCommand::Run({"run", g_plugin, "--audio"}, out, err), HostCommand::UsageError);
    EXPECT_NE(err.find("--audio needs FILE"), std::string::npos) << err;
}

}  // namespace

int main(int argc, char** argv) {
    // The runs of atshost's command put the plug-in in a child process: this program again.
    std::vector<std::string> arguments(argv + 1, argv + argc);
    if (ChildMain::IsChild(arguments)) return ChildMain::Run(arguments);
    testing::InitGoogleTest(&argc, argv);
    if (argc >= 2) g_plugin = argv[1];
    return RUN_ALL_TESTS();
}
