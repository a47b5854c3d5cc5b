// The frame allocation guard: 10,000 frames of Miravel in each steady protection state, of
// Korvane and of the motor-sound example, through the built plug-ins' Elapse entry points,
// allocate nothing and open no file, both with the log discarded and with a log file attached
// (which the frames must not write), the example also while atshost's audio capture renders
// every frame; and neither do 10,000 updates of the motor-noise synthesiser with 8 sounds.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <thread>

#include "bench/allocation_counter.h"
#include "bench/miravel_scenario.h"
#include "bench/motor_noise_fixture.h"
#include "bench/plugin_session.h"
#include "bench/vehicle_folder.h"

#ifndef KORVANE_PLUGIN
#define KORVANE_PLUGIN ""
#endif
#ifndef RECORDER_PLUGIN
#define RECORDER_PLUGIN ""
#endif
#ifndef MOTOR_SOUND_PLUGIN
#define MOTOR_SOUND_PLUGIN ""
#define MOTOR_SOUND_SAMPLES_DIR ""
#endif

namespace {

constexpr int Frames = 10000;

using State = MiravelScenario::State;

// Sets MIRAVEL_LOG for the object's life.
class LogFileAttached {
  public:
    explicit LogFileAttached(const std::string& path) { setenv("MIRAVEL_LOG", path.c_str(), 1); }
    ~LogFileAttached() { unsetenv("MIRAVEL_LOG"); }
};

uintmax_t SizeOf(const std::string& path) {
    std::error_code error;
    uintmax_t size = std::filesystem::file_size(path, error);
    return error ? 0 : size;
}

struct FrameCase {
    const char* Name;
    bool IsKorvane;
    State MiravelState;
    bool LogAttached;
    bool Recorded = false;  // the Recorder wraps the plug-in and records every frame
};

// The folder for a case: the plug-in, or the Recorder with the plug-in beside it and its
// Recorder.ini.
std::unique_ptr<VehicleFolder> FolderFor(const FrameCase& c) {
    const std::string plugin = c.IsKorvane ? KORVANE_PLUGIN : MIRAVEL_PLUGIN;
    const std::string name = c.IsKorvane ? "Korvane.dll" : "Miravel.dll";
    if (!c.Recorded) return std::make_unique<VehicleFolder>(plugin, name, MIRAVEL_SAMPLES_DIR);
    auto folder =
        std::make_unique<VehicleFolder>(RECORDER_PLUGIN, "Recorder.dll", MIRAVEL_SAMPLES_DIR);
    std::filesystem::copy_file(plugin, folder->File(name));
    std::ofstream(folder->File("Recorder.ini")) << "[Recorder]\nPlugin = " << name << "\n";
    return folder;
}

// The size of the one trace the Recorder wrote in `folder`, 0 when there is none.
uintmax_t TraceSize(const VehicleFolder& folder) {
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder.File("traces"), error)) {
        return entry.file_size();
    }
    return 0;
}

class FrameAllocationTest : public testing::TestWithParam<FrameCase> {};

TEST_P(FrameAllocationTest, SteadyFramesAllocateNothingAndOpenNoFile) {
    const FrameCase& c = GetParam();
    if (c.IsKorvane && std::string(KORVANE_PLUGIN).empty()) GTEST_SKIP() << "Korvane not built";
    if (c.Recorded && std::string(RECORDER_PLUGIN).empty()) GTEST_SKIP() << "Recorder not built";
    const std::unique_ptr<VehicleFolder> made = FolderFor(c);
    const VehicleFolder& folder = *made;
    const std::string logPath = folder.File("miravel.log");
    std::unique_ptr<LogFileAttached> log;
    if (c.LogAttached) log = std::make_unique<LogFileAttached>(logPath);

    PluginSession session(folder.PluginPath());
    AllocationCounter::Counts during;
    uintmax_t logWritten = 0;
    if (c.IsKorvane) {
        session.StartRun();
        session.Frame();
        AllocationCounter::Counts before = AllocationCounter::Snapshot();
        for (int i = 0; i < Frames; ++i) session.Frame();
        during = AllocationCounter::Snapshot() - before;
        EXPECT_EQ(session.LastHandles().Power, 2) << "Korvane passes the driver's power through";
        session.Dispose();
    } else {
        MiravelScenario scenario(session, c.MiravelState);
        // Measured in blocks between the rearming beacons, which are events, not frames.
        for (int done = 0; done < Frames;) {
            const int block = std::min(Frames - done, scenario.SteadyFrames());
            const uintmax_t logSize = SizeOf(logPath);
            AllocationCounter::Counts before = AllocationCounter::Snapshot();
            for (int i = 0; i < block; ++i) scenario.SteadyFrame();
            during += AllocationCounter::Snapshot() - before;
            logWritten += SizeOf(logPath) - logSize;
            done += block;
            ASSERT_EQ(scenario.Mismatch(), "") << "after " << done << " frames";
            scenario.Rearm();
        }
        if (c.LogAttached) {
            EXPECT_GT(SizeOf(logPath), 0u) << "the log output was attached";
        }
        EXPECT_EQ(logWritten, 0u) << "bytes the frames wrote to the log";
    }
    EXPECT_EQ(during.Allocations(), 0u) << during.ToString();
    EXPECT_EQ(during.FileOpens, 0u) << during.ToString();
    if (c.Recorded) {
        // The frames were recorded: the writer thread has written them within its flush period.
        std::this_thread::sleep_for(std::chrono::milliseconds(600));
        EXPECT_GT(TraceSize(folder), static_cast<uintmax_t>(Frames) * 4) << "bytes of trace";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Plugins, FrameAllocationTest,
    testing::Values(FrameCase{"MiravelNormal", false, State::Normal, false},
                    FrameCase{"MiravelWarning", false, State::Warning, false},
                    FrameCase{"MiravelEmergency", false, State::Emergency, false},
                    FrameCase{"MiravelNormalLogged", false, State::Normal, true},
                    FrameCase{"MiravelWarningLogged", false, State::Warning, true},
                    FrameCase{"MiravelEmergencyLogged", false, State::Emergency, true},
                    FrameCase{"Korvane", true, State::Normal, false},
                    FrameCase{"RecordedMiravelWarning", false, State::Warning, false, true},
                    FrameCase{"RecordedMiravelEmergencyLogged", false, State::Emergency, true,
                              true},
                    FrameCase{"RecordedKorvane", true, State::Normal, false, true}),
    [](const testing::TestParamInfo<FrameCase>& info) { return std::string(info.param.Name); });

// Sets an environment variable for the object's life.
class VariableSet {
  public:
    VariableSet(const char* name, const std::string& value) : _name(name) {
        setenv(name, value.c_str(), 1);
    }
    ~VariableSet() { unsetenv(_name); }

  private:
    const char* _name;
};

// The example's frames: the traction lag, the bus and the synthesiser with the sample sounds
// playing, and with the capture on, the mix of every frame's step written to the capture file.
TEST(MotorSoundAllocationTest, FramesAllocateNothingAndOpenNoFileAlsoWhileCaptured) {
    if (std::string(MOTOR_SOUND_PLUGIN).empty()) GTEST_SKIP() << "MotorSound not built";
    for (bool captured : {false, true}) {
        VehicleFolder folder(MOTOR_SOUND_PLUGIN, "MotorSound.dll", MOTOR_SOUND_SAMPLES_DIR);
        const std::string capturePath = folder.File("audio.pcm");
        VariableSet log("MIRAVEL_LOG", folder.File("miravel.log"));
        std::unique_ptr<VariableSet> capture;
        if (captured) capture = std::make_unique<VariableSet>("MIRAVEL_AUDIO_CAPTURE", capturePath);
        PluginSession session(folder.PluginPath());
        session.StartRun();
        session.SetSpeed(40.0f);
        for (int i = 0; i < 100; ++i) session.Frame();  // the sounds start, the lag settles
        const uintmax_t logSize = SizeOf(folder.File("miravel.log"));
        AllocationCounter::Counts before = AllocationCounter::Snapshot();
        for (int i = 0; i < Frames; ++i) session.Frame();
        AllocationCounter::Counts during = AllocationCounter::Snapshot() - before;
        EXPECT_EQ(session.LastHandles().Power, 2) << "the example does not fail";
        EXPECT_EQ(SizeOf(folder.File("miravel.log")), logSize) << "bytes the frames logged";
        session.Dispose();
        EXPECT_EQ(during.Allocations(), 0u) << (captured ? "captured: " : "") << during.ToString();
        EXPECT_EQ(during.FileOpens, 0u) << (captured ? "captured: " : "") << during.ToString();
        // 10,100 frames of 16 ms, and the one of 1 ms that starts a run, in 16-bit stereo.
        const uintmax_t expected =
            static_cast<uintmax_t>((Frames + 99) * 16 + 1) * 44100 / 1000 * 4;
        if (captured) {
            EXPECT_NEAR(SizeOf(capturePath), expected, 8.0);
            std::ifstream in(capturePath, std::ios::binary);
            std::string pcm((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            EXPECT_NE(pcm.find_first_not_of('\0'), std::string::npos) << "the motor was heard";
        }
    }
}

// A behaviour that drives the motor-noise synthesiser calls its Update in every frame.
TEST(MotorNoiseAllocationTest, UpdatesWithEightSoundsAllocateNothingAndOpenNoFile) {
    MotorNoiseFixture noise;
    noise.Update(0);
    AllocationCounter::Counts before = AllocationCounter::Snapshot();
    for (int frame = 1; frame <= Frames; ++frame) noise.Update(frame);
    AllocationCounter::Counts during = AllocationCounter::Snapshot() - before;
    EXPECT_EQ(during.Allocations(), 0u) << during.ToString();
    EXPECT_EQ(during.FileOpens, 0u) << during.ToString();
}

// The guard above proves nothing unless the counters see what the plug-ins do: Load allocates and,
// with the log attached, opens the log file.
TEST(AllocationCounterTest, SeesAllocationsAndFileOpensInsideAPlugin) {
    AllocationCounter::Counts before = AllocationCounter::Snapshot();
    auto text = std::make_unique<std::string>(100, 'x');
    void* volatile block = std::malloc(64);
    std::free(block);
    AllocationCounter::Counts here = AllocationCounter::Snapshot() - before;
    EXPECT_GE(here.OperatorNew, 2u);  // the unique_ptr's string and its buffer
    EXPECT_GE(here.Malloc, 1u);

    VehicleFolder folder(MIRAVEL_PLUGIN, "Miravel.dll", MIRAVEL_SAMPLES_DIR);
    LogFileAttached log(folder.File("miravel.log"));
    PluginSession session(folder.PluginPath());
    before = AllocationCounter::Snapshot();
    session.Load();
    AllocationCounter::Counts load = AllocationCounter::Snapshot() - before;
    session.Dispose();
    EXPECT_GT(load.Allocations(), 0u) << load.ToString();
    EXPECT_GT(load.FileOpens, 0u) << load.ToString();
}

}  // namespace
