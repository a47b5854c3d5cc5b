#include "host/child/run_stream.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <random>

#include "host/run/run_recorder.h"

namespace {

FrameRecord SomeFrame(int32_t time) {
    FrameRecord f;
    f.Time = time;
    f.Location = 12.5 + time;
    f.Speed = 36.25f;
    f.Driver = {1, 2, 1, 0};
    f.Returned = {9, 0, 1, 0};
    f.PanelChanges = {{0, 1}, {255, -7}};
    f.SoundChanges = {{3, -10000}};
    f.Calls = {"SetBrake(1)", ""};
    f.Log = {"TypeSController: Called: RunImmediately()", "行 2"};
    f.Passed = {{true, time, 50.0, "signal 0", 3}};
    return f;
}

std::string Stream() {
    RunRecord head;
    head.PluginVersion = 131072;
    head.MissingExports = {"KeyDown"};
    std::string bytes = RunStream::Head(head);
    for (int32_t t = 0; t < 60; t += 20) bytes += RunStream::Frame(SomeFrame(t));
    head.FinalCalls = {"Dispose()"};
    head.FinalLog = {"Called: Dispose()"};
    return bytes + RunStream::End(head);
}

// The stream read back, whole or cut anywhere into pieces, gives the same frames and end.
TEST(RunStreamTest, ReadsTheSameRunWhereverTheStreamIsCut) {
    const std::string bytes = Stream();
    for (size_t piece : {bytes.size(), size_t(1), size_t(7), size_t(64)}) {
        RunRecord head;
        RunRecorder recorder;
        RunStream::Reader reader(head, recorder);
        reader.OnStart([&] { recorder.Started(head); });
        for (size_t at = 0; at < bytes.size(); at += piece) {
            ASSERT_TRUE(reader.Feed(bytes.substr(at, piece)));
        }
        ASSERT_TRUE(reader.Ended());
        const RunRecord& r = recorder.Record();
        EXPECT_EQ(r.PluginVersion, 131072);
        EXPECT_THAT(r.MissingExports, testing::ElementsAre("KeyDown"));
        ASSERT_EQ(r.Frames.size(), 3u);
        const FrameRecord& f = r.Frames[2];
        EXPECT_EQ(f.Time, 40);
        EXPECT_EQ(f.Location, 52.5);
        EXPECT_EQ(f.Returned.Brake, 9);
        EXPECT_EQ(f.PanelChanges[1].Value, -7);
        EXPECT_THAT(f.Log,
                    testing::ElementsAre("TypeSController: Called: RunImmediately()", "行 2"));
        EXPECT_THAT(f.Calls, testing::ElementsAre("SetBrake(1)", ""));
        EXPECT_EQ(f.Passed.at(0).Label, "signal 0");
        EXPECT_EQ(f.Passed.at(0).Type, 3);
        EXPECT_THAT(head.FinalCalls, testing::ElementsAre("Dispose()"));
        EXPECT_EQ(reader.LogLines(), 6u);
    }
}

// A child that died mid-write, or whose memory the plug-in damaged, sends a cut or changed
// stream: the reader stops at the damage or waits for the rest, never reads past the bytes.
TEST(RunStreamTest, DamagedBytesAreRefusedNotReadPast) {
    const std::string bytes = Stream();
    std::mt19937 random(21);
    for (int trial = 0; trial < 2000; ++trial) {
        std::string damaged = bytes.substr(0, random() % (bytes.size() + 1));
        for (int flips = random() % 4; flips > 0 && !damaged.empty(); --flips) {
            damaged[random() % damaged.size()] = static_cast<char>(random());
        }
        RunRecord head;
        RunRecorder recorder;
        RunStream::Reader reader(head, recorder);
        reader.OnStart([&] { recorder.Started(head); });
        reader.Feed(damaged);
        EXPECT_LE(recorder.Record().Frames.size(), 3u);
    }
}

}  // namespace
