// The built Recorder wrapping the built plug-ins (Miravel, Korvane, and one that lacks four
// calls), each in a vehicle folder of its own beside the same plug-in alone: the same drive gives
// the same results and arrays frame by frame, and the trace holds the library's name, size and
// digest, its settings files and exactly the calls made. Then what a player meets: no
// Recorder.ini, a plug-in that is not there, a trace that reaches MaxMegabytes, a drive killed
// mid-way (natively).
#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "platform/platform_folder.h"
#include "platform/platform_test_folder.h"
#include "recorder/recorder_test_drive.h"
#include "trace/trace_reader.h"

#if !defined(_WIN32)
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace {

std::string Build(const char* path) {
    return PlatformTestFolder::FromBuildPath(path);
}

std::string Read(const std::string& path) {
    return PlatformFolder::ReadFile(path).value_or(std::string());
}

// A vehicle folder: the plug-in as `name` beside the sample settings; with `recorded`, the
// Recorder beside it and a Recorder.ini naming the plug-in (plus `iniExtra`).
struct Vehicle {
    Vehicle(const char* plugin, const std::string& name, bool recorded,
            const std::string& iniExtra = std::string())
        : Folder("recorder-vehicle") {
        for (const char* sample : {"PluginParameters.txt", "StopPattern.txt", "Korvane.ini"}) {
            PlatformFolder::Copy(Build(SAMPLES_DIR) + "/" + sample, Folder.PathOf(sample));
        }
        PlatformFolder::Copy(Build(plugin), Folder.PathOf(name));
        Library = Folder.PathOf(name);
        if (recorded) {
            PlatformFolder::WriteFile(Folder.PathOf("Recorder.ini"),
                                      "[Recorder]\nPlugin = " + name + "\n" + iniExtra);
            Library = Folder.PathOf("Recorder.dll");
            PlatformFolder::Copy(Build(RECORDER_LIBRARY), Library);
        }
    }
    // The one trace in the traces folder, or empty.
    std::string TracePath() const {
        auto entries = PlatformFolder::List(Folder.PathOf("traces"));
        if (!entries || entries->size() != 1) return std::string();
        return Folder.PathOf("traces/" + (*entries)[0].Name);
    }
    PlatformTestFolder Folder;
    std::string Library;
};

struct Plugin {
    const char* Name;
    const char* Path;
    uint32_t Exports;
};

std::vector<TraceRecord> ReadTrace(const std::string& path, TraceReader::Step& ended,
                                   std::vector<TraceFrame>& frames) {
    std::string error;
    TraceFileSource source(path, error);
    EXPECT_TRUE(source.IsOpen()) << error;
    TraceReader reader(source);
    std::vector<TraceRecord> records;
    TraceRecord record;
    while ((ended = reader.Next(record)) == TraceReader::Step::Record) {
        if (record.Frame != nullptr) frames.push_back(*record.Frame);
        records.push_back(record);
    }
    return records;
}

class RecorderLibraryTest : public testing::TestWithParam<Plugin> {};

TEST_P(RecorderLibraryTest, ForwardsUnchangedAndRecordsEveryCall) {
    const Plugin& p = GetParam();
    const std::string name = std::string(p.Name) + ".dll";
    Vehicle plain(p.Path, name, false);
    Vehicle recorded(p.Path, name, true);
    RecorderTestDrive alone(plain.Library);
    RecorderTestDrive wrapped(recorded.Library);
    ASSERT_TRUE(alone.IsLoaded()) << alone.Error();
    ASSERT_TRUE(wrapped.IsLoaded()) << wrapped.Error();
    EXPECT_EQ(wrapped.GetPluginVersion(), alone.GetPluginVersion());
    const std::vector<RecorderTestDrive::Output> expected = alone.Run(120);
    const std::vector<RecorderTestDrive::Output> got = wrapped.Run(120);
    ASSERT_EQ(got.size(), expected.size());
    for (size_t i = 0; i < got.size(); ++i) {
        ASSERT_EQ(std::memcmp(&got[i].Result, &expected[i].Result, sizeof(AtsHandles)), 0)
            << "frame " << i;
        ASSERT_EQ(got[i].Panel, expected[i].Panel) << "frame " << i;
        ASSERT_EQ(got[i].Sound, expected[i].Sound) << "frame " << i;
    }
    wrapped.Unload();

    const std::string tracePath = recorded.TracePath();
    ASSERT_FALSE(tracePath.empty()) << "one trace in " << recorded.Folder.PathOf("traces");
    TraceReader::Step ended;
    std::vector<TraceFrame> frames;
    std::vector<TraceRecord> records = ReadTrace(tracePath, ended, frames);
    EXPECT_EQ(ended, TraceReader::Step::End);
    ASSERT_GT(records.size(), 2u);
    const TraceHeader& h = records[0].Header;
    const std::string library = Read(recorded.Folder.PathOf(name));
    EXPECT_EQ(h.PluginName, name);
    EXPECT_EQ(h.PluginSize, library.size());
    EXPECT_EQ(h.PluginSha256, TraceSha256::Of(library));
    EXPECT_EQ(h.Exports, p.Exports);
    EXPECT_EQ(h.PointerBits, sizeof(void*) * 8);
    std::vector<TraceKind> calls;
    bool sawParameters = false;
    for (const TraceRecord& r : records) {
        if (r.Kind == TraceKind::SettingsFile && r.Settings.Name == "PluginParameters.txt") {
            sawParameters =
                r.Settings.Bytes == Read(recorded.Folder.PathOf("PluginParameters.txt"));
        }
        if (r.Kind != TraceKind::Header && r.Kind != TraceKind::SettingsFile &&
            r.Kind != TraceKind::SettingsOmitted) {
            calls.push_back(r.Kind);
        }
    }
    EXPECT_TRUE(sawParameters) << "the settings file travels in the trace, byte for byte";
    EXPECT_EQ(calls, wrapped.Calls());
    ASSERT_EQ(frames.size(), got.size());
    for (size_t i = 0; i < frames.size(); ++i) {
        EXPECT_EQ(std::memcmp(&frames[i].State, &wrapped.States()[i], sizeof(AtsVehicleState)), 0)
            << "frame " << i;
        EXPECT_EQ(frames[i].EntryPanel, wrapped.EntryPanels()[i]) << "frame " << i;
        EXPECT_EQ(frames[i].ExitPanel, got[i].Panel) << "frame " << i;
        EXPECT_EQ(frames[i].ExitSound, got[i].Sound) << "frame " << i;
        EXPECT_EQ(std::memcmp(&frames[i].Result, &got[i].Result, sizeof(AtsHandles)), 0)
            << "frame " << i;
    }
    EXPECT_NE(Read(recorded.Folder.PathOf("Recorder.log")).find("Recorder: recording " + name),
              std::string::npos);
}

// Bits of the calls an incomplete plug-in lacks: KeyDown, KeyUp, HornBlow, SetSignal.
constexpr uint32_t kIncompleteExports =
    TraceAllExports & ~((1u << 9) | (1u << 10) | (1u << 11) | (1u << 14));

INSTANTIATE_TEST_SUITE_P(Plugins, RecorderLibraryTest,
                         testing::Values(Plugin{"Miravel", MIRAVEL_LIBRARY, TraceAllExports},
                                         Plugin{"Korvane", KORVANE_LIBRARY, TraceAllExports},
                                         Plugin{"Incomplete", INCOMPLETE_LIBRARY,
                                                kIncompleteExports}),
                         [](const auto& info) { return std::string(info.param.Name); });

// Without Recorder.ini, or with a Plugin that is not there, the Recorder refuses (Windows: the
// load fails, as the simulator then reports; natively it records and forwards nothing), and
// Recorder.log says why.
TEST(RecorderRefusalTest, NoSettingsOrNoPluginIsRefusedAndLogged) {
    struct Refusal {
        const char* Ini;
        const char* Logged;
        const char* RecorderCopy;  // another copy of the Recorder in the folder, or null
    };
    // A Recorder told to wrap itself (or a copy of itself, which reads the same Recorder.ini)
    // would call itself without end and crash the simulator.
    const char* const loop = ": that is a Recorder, not the plug-in it records";
    for (const Refusal& r :
         {Refusal{nullptr, "Recorder.ini: there is no such file", nullptr},
          Refusal{"[Recorder]\nPlugin = Missing.dll\n",
                  "Recorder.ini:2: Plugin = Missing.dll: there is no such file", nullptr},
          Refusal{"[Recorder]\nPlugin = Recorder.dll\n", loop, nullptr},
          Refusal{"[Recorder]\nPlugin = ./Recorder.dll\n", loop, nullptr},
          Refusal{"[Recorder]\nPlugin = 記録.dll\n", loop, "記録.dll"}}) {
        Vehicle vehicle(MIRAVEL_LIBRARY, "Miravel.dll", true);
        PlatformFolder::RemoveTree(vehicle.Folder.PathOf("Recorder.ini"));
        if (r.Ini != nullptr)
            PlatformFolder::WriteFile(vehicle.Folder.PathOf("Recorder.ini"), r.Ini);
        if (r.RecorderCopy != nullptr)
            PlatformFolder::Copy(vehicle.Library, vehicle.Folder.PathOf(r.RecorderCopy));
        RecorderTestDrive drive(vehicle.Library);
#if defined(_WIN32)
        EXPECT_FALSE(drive.IsLoaded()) << "the load is refused";
#else
        ASSERT_TRUE(drive.IsLoaded());
        EXPECT_EQ(drive.GetPluginVersion(), 0x20000);
        drive.Run(3);
        EXPECT_FALSE(PlatformFolder::IsFolder(vehicle.Folder.PathOf("traces")));
#endif
        drive.Unload();
        EXPECT_NE(Read(vehicle.Folder.PathOf("Recorder.log")).find(r.Logged), std::string::npos)
            << Read(vehicle.Folder.PathOf("Recorder.log"));
    }
}

// A trace stops at MaxMegabytes (never past it) with a record saying so; the plug-in runs on
// with the same results.
TEST(RecorderLimitTest, TraceStopsAtMaxMegabytesAndThePluginRunsOn) {
    Vehicle plain(MIRAVEL_LIBRARY, "Miravel.dll", false);
    Vehicle recorded(MIRAVEL_LIBRARY, "Miravel.dll", true, "MaxMegabytes = 1\n");
    RecorderTestDrive alone(plain.Library);
    RecorderTestDrive wrapped(recorded.Library);
    // 64 changed slots a frame: about 200 bytes, so 1 MB is reached after about 5000 frames.
    const auto expected = alone.Run(8000, true);
    const auto got = wrapped.Run(8000, true);
    wrapped.Unload();
    for (size_t i = 0; i < got.size(); ++i) {
        ASSERT_EQ(std::memcmp(&got[i].Result, &expected[i].Result, sizeof(AtsHandles)), 0) << i;
    }
    const std::string trace = recorded.TracePath();
    const uint64_t size = PlatformFolder::FileSize(trace).value_or(0);
    EXPECT_LE(size, 1024u * 1024u);
    EXPECT_GT(size, 1024u * 1024u - 70u * 1024u);
    TraceReader::Step ended;
    std::vector<TraceFrame> frames;
    std::vector<TraceRecord> records = ReadTrace(trace, ended, frames);
    EXPECT_EQ(ended, TraceReader::Step::End);
    ASSERT_FALSE(records.empty());
    EXPECT_EQ(records.back().Kind, TraceKind::Stopped);
    EXPECT_EQ(records.back().Stop, TraceStopReason::SizeLimit);
    EXPECT_GT(frames.size(), 3000u);
    EXPECT_LT(frames.size(), 8000u);
    EXPECT_NE(Read(recorded.Folder.PathOf("Recorder.log"))
                  .find("stopped recording: the trace reached MaxMegabytes = 1"),
              std::string::npos);
}

#if !defined(_WIN32)
// The process killed (not closed) in the middle of a drive: the trace on disk reads up to its
// last whole block, which is at most a fraction of a second old.
TEST(RecorderKilledTest, TraceOfAKilledProcessReadsUpToWhereItEnded) {
    Vehicle recorded(MIRAVEL_LIBRARY, "Miravel.dll", true);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        RecorderTestDrive drive(recorded.Library);
        drive.Run(INT32_MAX, false, false, false);
        _exit(0);
    }
    // Until the trace holds a few thousand frames, at most 20 s.
    for (int i = 0; i < 200; ++i) {
        usleep(100000);
        const std::string trace = recorded.TracePath();
        if (!trace.empty() && PlatformFolder::FileSize(trace).value_or(0) > 40000) break;
    }
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status));
    TraceReader::Step ended;
    std::vector<TraceFrame> frames;
    std::vector<TraceRecord> records = ReadTrace(recorded.TracePath(), ended, frames);
    EXPECT_GT(frames.size(), 500u);
    for (const TraceRecord& r : records) EXPECT_NE(r.Kind, TraceKind::Dispose);
}
#endif

}  // namespace
