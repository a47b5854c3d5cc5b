#include "host/output/timeline_writer.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "host/judge/run_summary.h"

namespace {

using testing::HasSubstr;
using testing::Not;

// 60 frames of 20 ms: a chime stroke every 260 ms (played, then Continue), a log line every
// frame, a handle change, a call.
struct Fixture {
    Scenario S;
    RunRecord R;
    Fixture() {
        S.SourceName = "x.txt";
        S.Vehicle.BrakeNotches = 8;
        for (int i = 0; i < 60; ++i) {
            FrameRecord f;
            f.Time = i * 20;
            f.Location = i * 100.0;
            f.Speed = 120;
            f.Log = {"tick"};
            R.Frames.push_back(f);
        }
        R.Frames[0].Log.insert(R.Frames[0].Log.begin(), "Called: Load()");
        R.Names.Miravel = {{true, 21, "ChimeLeft", "chime left"}};
        for (int i = 0; i < 4; ++i) {
            R.Frames[1 + 13 * i].SoundChanges = {{21, AtsSoundControlInstruction::Play}};
            R.Frames[2 + 13 * i].SoundChanges = {{21, AtsSoundControlInstruction::Continue}};
        }
        R.Frames[45].SoundChanges = {{21, AtsSoundControlInstruction::Stop}};
        R.Frames[30].Calls = {"KeyDown(S)"};
        R.Frames[30].Returned.Brake = 3;
        R.Frames[30].Driver.Brake = 3;
    }
    std::string Timeline(const TimelineOptions& options = TimelineOptions()) const {
        RunSummary summary(S, R);
        std::string all = TimelineWriter::Write(S, R, summary, true, {}, options);
        return all.substr(0, all.find("summary:\n"));
    }
};

size_t Count(const std::string& text, const std::string& what) {
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

TEST(TimelineWriterTest, PeriodicEventsFoldIntoOneLineUnlessAllEventsAreAsked) {
    Fixture x;
    std::string folded = x.Timeline();
    // The first two show as they come; the fold's line, when the run ends, is led by its last
    // event's time.
    EXPECT_THAT(folded, HasSubstr("    0.800 s    4000.00 m  120.00 km/h  B 0 P 0 R 0  sound 21 "
                                  "(chime left) = play (4 times, every 260 ms, from 0.020 s)\n"));
    EXPECT_EQ(Count(folded, "= play\n"), 2u);
    EXPECT_THAT(folded, HasSubstr("log: tick (60 times, every 20 ms, from 0.000 s)\n"));
    EXPECT_EQ(Count(folded, "log: tick"), 3u);
    // The fold's line comes before what follows it in time.
    EXPECT_LT(folded.find("= play (4 times"), folded.find("= stop"));
    // What changes once is kept: the stop, the call, the handle change.
    EXPECT_THAT(folded, HasSubstr("sound 21 (chime left) = stop\n"));
    EXPECT_THAT(folded, HasSubstr("KeyDown(S)\n"));
    EXPECT_THAT(folded, HasSubstr("returned brake 3, power 0"));

    TimelineOptions all;
    all.AllEvents = true;
    std::string every = x.Timeline(all);
    EXPECT_EQ(Count(every, "sound 21 (chime left) = play\n"), 4u);
    EXPECT_EQ(Count(every, "log: tick\n"), 60u);
}

TEST(TimelineWriterTest, AFoldEndsAsSoonAsItsNextEventIsLate) {
    Fixture x;
    x.R.Frames[45].SoundChanges.clear();     // the chime's last stroke is at 0.800 s, every 260 ms
    x.R.Frames[53].Calls = {"KeyUp(S)"};     // 1.060 s: the next stroke could still come now
    x.R.Frames[54].Calls = {"KeyDown(A1)"};  // 1.080 s: it is late
    std::string folded = x.Timeline();
    const size_t fold = folded.find("= play (4 times, every 260 ms, from 0.020 s)\n");
    ASSERT_NE(fold, std::string::npos);
    EXPECT_LT(folded.find("KeyUp(S)"), fold);
    EXPECT_LT(fold, folded.find("KeyDown(A1)"));
    // The folds still open at the end come in the order of their last events, before the end.
    x.R.FinalCalls = {"Dispose()"};
    folded = x.Timeline();
    EXPECT_LT(folded.find("log: tick (60 times"), folded.find("Dispose()"));
}

TEST(TimelineWriterTest, AnIrregularRunIsNotFolded) {
    Fixture x;
    x.R.Frames[2].Log.clear();  // one frame without the line breaks the steady period
    std::string folded = x.Timeline();
    EXPECT_THAT(folded, HasSubstr("log: tick (57 times, every 20 ms, from 0.060 s)\n"));
    EXPECT_EQ(Count(folded, "log: tick\n"), 4u);  // frames 0 and 1 (no run), then 3 and 4
    EXPECT_THAT(folded, Not(HasSubstr("log: tick (2 times")));
}

TEST(TimelineWriterTest, OnlyTheKindsAskedFor) {
    Fixture x;
    std::string problem;
    TimelineOptions options;
    options.Kinds = TimelineOptions::ParseKinds("calls,sound", problem).value();
    std::string only = x.Timeline(options);
    EXPECT_THAT(only, HasSubstr("KeyDown(S)"));
    EXPECT_THAT(only, HasSubstr("= stop"));
    EXPECT_THAT(only, Not(HasSubstr("log:")));
    EXPECT_THAT(only, Not(HasSubstr("returned")));

    EXPECT_FALSE(TimelineOptions::ParseKinds("calls,sounds", problem));
    EXPECT_EQ(problem,
              "--only: 'sounds' is no kind of event (did you mean 'sound'? kinds: "
              "calls, handles, panel, sound, log)");
    EXPECT_FALSE(TimelineOptions::ParseKinds("", problem));
}

TEST(TimelineWriterTest, TheHeaderStaysInLineWithTheColumns) {
    Fixture x;
    x.R.Frames[59].Location = 123456.78;  // the widest location the column holds
    x.R.Frames[59].Calls = {"KeyUp(S)"};
    std::string timeline = x.Timeline();
    size_t header = timeline.find("       time");
    ASSERT_NE(header, std::string::npos);
    std::string head = timeline.substr(header, timeline.find('\n', header) - header);
    size_t line = timeline.find('\n', header) + 1;
    std::string first = timeline.substr(line, timeline.find('\n', line) - line);
    // Each title ends where its column's unit ends, "handles" starts at "B", "what" at the text.
    EXPECT_EQ(head.find("time") + 4, first.find(" s ") + 2);
    EXPECT_EQ(head.find("location") + 8, first.find(" m ") + 2);
    EXPECT_EQ(head.find("speed") + 5, first.find(" km/h") + 5);
    EXPECT_EQ(head.find("handles"), first.find("B "));
    EXPECT_EQ(head.find("what"), first.find("B ") + 13);
    size_t last = timeline.rfind("123456.78 m");
    ASSERT_NE(last, std::string::npos);
    size_t lastLine = timeline.rfind('\n', last) + 1;
    EXPECT_EQ(last + 9 - lastLine, first.find(" m "));  // the same column, line for line
}

}  // namespace
