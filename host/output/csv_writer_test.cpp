/*
 * Checks the CSV and the timeline text made from one small hand-built run. Fixture holds the
 * scenario and its three frames; each test computes a summary from them and hands all three to a
 * writer. The CSV is compared whole, while the timeline is searched for single lines. A change to
 * the fixture therefore affects the expectations of both tests.
 */
#include "host/output/csv_writer.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "host/output/timeline_writer.h"

namespace {

using testing::HasSubstr;
using testing::Not;

// Three frames: a lamp lit in the first, a one-shot sound in the second, a log line with a comma
// and a quote in the third.
struct Fixture {
    Scenario S;
    RunRecord R;
    Fixture() {
        S.SourceName = "x.txt";
        S.Vehicle.BrakeNotches = 8;
        S.HeldPanel.push_back({241, 1, 3});
        S.RedLampWatched = true;  // panel 1, by `watch`: the plug-in is not Miravel
        for (int i = 0; i < 3; ++i) {
            FrameRecord f;
            f.Time = i * 20;
            f.Location = i * 0.25;
            f.Speed = 45;
            // With 8 brake notches, the returned 9 in the last frame is what makes emergency_brake
            // 1 in that row only.
            f.Returned = {i == 2 ? 9 : 0, 0, 1, 0};
            R.Frames.push_back(f);
        }
        // Both panel slots change only here, so their 1 in the later rows shows that values are
        // carried forward.
        R.Frames[0].PanelChanges = {{1, 1}, {241, 1}};
        R.Frames[0].Calls = {"Load()"};
        R.Frames[1].SoundChanges = {{21, AtsSoundControlInstruction::Play}};
        R.Frames[2].SoundChanges = {{21, AtsSoundControlInstruction::Continue}};
        R.Frames[2].Log = {"Limit: 45km/h, Actual: 50km/h", "say \"hi\""};
    }
};

TEST(CsvWriterTest, OneRowPerFrameWithSlotsCarriedForwardAndTextQuoted) {
    Fixture x;
    RunSummary summary(x.S, x.R);
    std::string csv = CsvWriter::Write(x.S, x.R, summary);
    // sound_21 reads -10000, its starting value, then 1 for play and 2 for continue. The two log
    // lines share one field, quoted as a whole after joining.
    EXPECT_EQ(csv,
              "frame,time_ms,location_m,speed_kmh,brake,power,reverser,constant_speed,"
              "driver_brake,driver_power,driver_reverser,bell,red_lamp,emergency_brake,panel_1,"
              "panel_241,sound_21,calls,log\n"
              "0,0,0.000,45.000,0,0,1,0,0,0,0,0,1,0,1,1,-10000,Load(),\n"
              "1,20,0.250,45.000,0,0,1,0,0,0,0,0,1,0,1,1,1,,\n"
              "2,40,0.500,45.000,9,0,1,0,0,0,0,0,1,1,1,1,2,,"
              "\"Limit: 45km/h, Actual: 50km/h | say \"\"hi\"\"\"\n");
}

TEST(CsvWriterTest, TheTimelineShowsAOneShotSoundOnceAndEveryLogLine) {
    Fixture x;
    RunSummary summary(x.S, x.R);
    std::string timeline = TimelineWriter::Write(x.S, x.R, summary, true);
    EXPECT_THAT(timeline, HasSubstr("sound 21 = play\n"));
    // The change to continue has its value in the CSV but must give no line in the timeline.
    EXPECT_THAT(timeline, Not(HasSubstr("sound 21 = continue")));
    EXPECT_THAT(timeline, HasSubstr("panel 1 (red lamp) = 1, panel 241 = 1\n"));
    EXPECT_THAT(timeline, HasSubstr("log: Limit: 45km/h, Actual: 50km/h\n"));
    EXPECT_THAT(timeline, HasSubstr("returned brake 9, power 0, reverser 1, constant speed 0 "
                                    "(driver: brake 0, power 0, reverser 0)\n"));
    // The brake of 9 comes with the third frame, at 40 ms and 0.5 m.
    EXPECT_THAT(timeline, HasSubstr("  emergency brake on: 0.040 s at 0.5 m"));
    // The same run with the last argument false must leave out the call that frame 0 carries.
    EXPECT_THAT(TimelineWriter::Write(x.S, x.R, summary, false), Not(HasSubstr("Load()")));
}

}  // namespace
