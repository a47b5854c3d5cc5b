#include "host/child/run_stream.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>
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

// Frames written with the writer's memory: a frame that keeps the previous one's handles and
// carries nothing else goes in the short form and reads back as the same frame, wherever the
// stream is cut; any other frame (handles moved, a change, a call, a log line, a passed object)
// goes in full.
TEST(RunStreamTest, AFrameThatRepeatsThePreviousReadsBackTheSame) {
    std::vector<FrameRecord> frames;
    auto plain = [](int32_t time, AtsHandles driver, AtsHandles returned) {
        FrameRecord f;
        f.Time = time;
        f.Location = 0.1 * time;
        f.Speed = 80.0f - 0.001f * static_cast<float>(time);
        f.Driver = driver;
        f.Returned = returned;
        return f;
    };
    const AtsHandles driver{8, 0, 1, 0}, returned{8, 0, 1, 0};
    frames.push_back(plain(0, driver, returned));   // the first: in full
    frames.push_back(plain(16, driver, returned));  // repeats
    frames.push_back(plain(32, driver, returned));
    for (int moved = 0; moved < 8; ++moved) {
        FrameRecord f = plain(48 + 32 * moved, driver, returned);
        AtsHandles& h = moved < 4 ? f.Driver : f.Returned;
        int32_t* field[] = {&h.Brake, &h.Power, &h.Reverser, &h.ConstantSpeed};
        *field[moved % 4] += 1;
        frames.push_back(f);
        frames.push_back(plain(64 + 32 * moved, driver, returned));
    }
    const FrameRecord busy = SomeFrame(400);
    for (int carries = 0; carries < 5; ++carries) {
        FrameRecord f = plain(400 + 32 * carries, driver, returned);
        if (carries == 0) f.PanelChanges = busy.PanelChanges;
        if (carries == 1) f.SoundChanges = busy.SoundChanges;
        if (carries == 2) f.Calls = busy.Calls;
        if (carries == 3) f.Log = busy.Log;
        if (carries == 4) f.Passed = busy.Passed;
        frames.push_back(f);
        frames.push_back(plain(416 + 32 * carries, driver, returned));
    }
    RunRecord head;
    std::string bytes = RunStream::Head(head);
    RunStream::LastFrame last;
    ByteWriter message;
    size_t shortForms = 0;
    for (const FrameRecord& f : frames) {
        RunStream::Frame(f, message, last);
        shortForms += message.Data()[0] == 'R';
        bytes.append(message.Data(), message.Size());
    }
    // The two after the first and the five after a frame that carried something; a frame after
    // one whose handles moved differs from that one, so it goes in full too.
    EXPECT_EQ(shortForms, 2u + 5u);
    for (size_t piece : {bytes.size(), size_t(1), size_t(5), size_t(6), size_t(22)}) {
        RunRecord got;
        RunRecorder recorder;
        RunStream::Reader reader(got, recorder);
        reader.OnStart([&] { recorder.Started(got); });
        for (size_t at = 0; at < bytes.size(); at += piece) {
            ASSERT_TRUE(reader.Feed(bytes.substr(at, piece)));
        }
        const std::vector<FrameRecord>& read = recorder.Record().Frames;
        ASSERT_EQ(read.size(), frames.size());
        for (size_t i = 0; i < frames.size(); ++i) {
            const FrameRecord &a = frames[i], &b = read[i];
            SCOPED_TRACE(testing::Message() << "frame " << i << ", pieces of " << piece);
            EXPECT_EQ(a.Time, b.Time);
            EXPECT_EQ(a.Location, b.Location);
            EXPECT_EQ(a.Speed, b.Speed);
            EXPECT_EQ(std::memcmp(&a.Driver, &b.Driver, sizeof a.Driver), 0);
            EXPECT_EQ(std::memcmp(&a.Returned, &b.Returned, sizeof a.Returned), 0);
            EXPECT_EQ(a.PanelChanges.size(), b.PanelChanges.size());
            EXPECT_EQ(a.SoundChanges.size(), b.SoundChanges.size());
            EXPECT_EQ(a.Calls, b.Calls);
            EXPECT_EQ(a.Log, b.Log);
            EXPECT_EQ(a.Passed.size(), b.Passed.size());
        }
    }
}

// A short-form frame with no frame before it has no handles to repeat: damage.
TEST(RunStreamTest, AShortFormBeforeAnyFrameIsRefused) {
    RunRecord head;
    RunStream::LastFrame last{true, {}, {}};
    ByteWriter message;
    RunStream::Frame(FrameRecord{}, message, last);
    ASSERT_EQ(message.Data()[0], 'R');
    RunRecorder recorder;
    RunStream::Reader reader(head, recorder);
    EXPECT_FALSE(reader.Feed(RunStream::Head(head) + std::string(message.Data(), message.Size())));
    EXPECT_TRUE(recorder.Record().Frames.empty());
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
