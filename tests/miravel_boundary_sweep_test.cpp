// The protection's limits at their exact edges, through the built library (natively, and through
// the DLLs under Wine): the speed checks at a train exactly at the limit, the 5 s warning timer,
// the illegal-departure timer against its limit, the 2000 ms start-up test and the 250 ms chime
// stroke. Each is swept over frame steps (and, where the train's position enters, over positions
// and speeds); a case on the edge and one just past it.
//
// The host's frames are played here: the time advances by the step, the location as atshost's
// train model adds it, and the panel and sound arrays come back to be read. Panel slot 242 (line
// A4) holds the arrays' non-zero sentinel, so a confirmation counts.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "runtime/ats_host_interface.h"
#include "tests/miravel_vehicle.h"

namespace {

constexpr int32_t Emergency = 9;  // MiravelVehicle::TestVehicleSpec: 8 brake notches
constexpr int32_t Looping = AtsSoundControlInstruction::PlayLooping;
constexpr int32_t Stop = AtsSoundControlInstruction::Stop;
constexpr int32_t Play = AtsSoundControlInstruction::Play;
constexpr int32_t KeyS = 0;

// The frame steps every sweep uses: the usual ones, the smallest, and the largest with the step
// beyond it (which counts as 1000 ms).
const int32_t kSteps[] = {1, 7, 16, 20, 33, 50, 125, 999, 1000, 1001};

int32_t Counted(int32_t step) {
    return std::clamp(step, 1, 1000);
}

class Drive {
  public:
    Drive() : _vehicle(MIRAVEL_LIBRARY_PATH) {}

    bool Loads() {
        if (!_vehicle.Exports().IsComplete()) return false;
        _vehicle.WriteGoodFiles();
        _vehicle.Load();
        _vehicle.SetVehicleSpec(MiravelVehicle::TestVehicleSpec);
        return true;
    }

    // A start of a run at `location`, the train at `speed`; the first frame (1 ms as the
    // protection counts it) has run when this returns. `skipStartUp`: the start-up test skipped.
    MiravelVehicle::Frame Start(bool skipStartUp, double location = 0.0, double speed = 0.0) {
        _location = location;
        _speed = speed;
        _vehicle.Exports().Initialize(0);
        if (skipStartUp) Beacon(25, 0, 200);
        return _vehicle.Elapse(_time, _location);
    }

    MiravelVehicle::Frame Frame(int32_t step) {
        _time += step;
        _location += (_speed + _speed) / 2 * (step / 1000.0) * (1.0 / 3.6);
        return _vehicle.Elapse(_time, _location);
    }

    void Beacon(int32_t type, int32_t signal, int32_t optional) {
        _vehicle.Exports().SetBeaconData(AtsBeaconData{type, signal, 0.0f, optional});
    }
    void KeyDown(int32_t key) { _vehicle.Exports().KeyDown(key); }
    void KeyUp(int32_t key) { _vehicle.Exports().KeyUp(key); }

    std::uintmax_t Mark() { return _vehicle.Folder().LogSize(); }
    // The protection's lines since `mark`, without the exports' own "Called: ..." lines.
    std::vector<std::string> LinesSince(std::uintmax_t mark) {
        std::vector<std::string> lines;
        std::istringstream in(_vehicle.Folder().LogSince(mark));
        for (std::string line; std::getline(in, line);)
            if (line.rfind("Called: ", 0) != 0) lines.push_back(line);
        return lines;
    }
    void Dispose() { _vehicle.Dispose(); }

  private:
    MiravelVehicle _vehicle;
    int32_t _time = 1000;
    double _location = 0.0;
    double _speed = 0.0;
};

// A speed check of a point beacon at a train exactly at its limit acts; just below it does not.
// Limits 30 to 110 km/h, trains at positions from 0 to past 12 km, every usual frame step.
TEST(MiravelBoundarySweep, SpeedChecksActAtTheLimitAndNotJustBelow) {
    struct Check {
        int32_t Type;
        const char* Line;    // the check's line, up to the limit
        const char* Action;  // the line that follows when it acts
    } checks[] = {
        {56, "TypeSController: ReceiveSForSpeedLimit: Limit: ",
         "TypeSController: Called: ReceiveLong()"},
        {55, "TypeSNController: ReceiveSc: Limit: ", "TypeSController: Called: RunImmediately()"},
    };
    Drive drive;
    ASSERT_TRUE(drive.Loads());
    std::vector<std::string> expected;
    std::vector<std::string> cases;  // what each line of `expected` belongs to
    const std::uintmax_t mark = drive.Mark();
    for (const Check& check : checks)
        for (double start : {0.3, 1536.7, 12344.9})
            for (int32_t step : {7, 16, 20, 33})
                for (int32_t limit = 30; limit <= 110; ++limit)
                    for (double speed : {static_cast<double>(limit), limit - 0.05}) {
                        drive.Start(true, start, speed);
                        drive.Frame(step);
                        drive.Frame(step);
                        drive.Beacon(check.Type, 1, limit);  // the signal does not matter
                        const std::string actual = speed == limit
                                                       ? std::to_string(limit)
                                                       : std::to_string(limit - 1) + ".95";
                        std::ostringstream what;
                        what << "beacon " << check.Type << ", limit " << limit << " km/h, train at "
                             << speed << " km/h from " << start << " m, " << step << " ms frames";
                        expected.push_back(std::string(check.Line) + std::to_string(limit) +
                                           "km/h, Actual: " + actual + "km/h");
                        cases.push_back(what.str());
                        if (speed >= limit) {
                            expected.push_back(check.Action);
                            cases.push_back(what.str());
                        }
                    }
    const std::vector<std::string> lines = drive.LinesSince(mark);
    drive.Dispose();
    ASSERT_EQ(lines.size(), expected.size());
    int wrong = 0;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (lines[i] != expected[i] && ++wrong <= 10)
            ADD_FAILURE() << cases[i] << ":\n  logged   " << lines[i] << "\n  expected "
                          << expected[i];
    }
    EXPECT_EQ(wrong, 0);
}

// The warning runs out in the first frame that starts with 5000 ms of warning behind it: the
// emergency brake from that frame on, with the timer's line; a confirmation in the frame before
// is in time, one in that frame too late.
TEST(MiravelBoundarySweep, TheWarningRunsOutInTheFirstFrameThatStartsAtFiveSeconds) {
    Drive drive;
    ASSERT_TRUE(drive.Loads());
    for (int32_t step : kSteps) {
        const int32_t counted = Counted(step);
        // Frames after the beacon; frame `edge` starts with (edge - 1) * counted ms of warning.
        const int32_t edge = (5000 + counted - 1) / counted + 1;
        for (int confirmAt : {0, edge - 1, edge}) {  // 0: never confirmed
            SCOPED_TRACE("step " + std::to_string(step) + " ms, confirmed in frame " +
                         std::to_string(confirmAt));
            drive.Start(true, 812.5, 0.0);
            drive.Frame(step);
            drive.Beacon(0, 0, 0);  // long beacon at a stop signal
            const std::uintmax_t mark = drive.Mark();
            int32_t braked = 0;
            for (int32_t frame = 1; frame <= edge + 2; ++frame) {
                if (frame == confirmAt) drive.KeyDown(KeyS);
                MiravelVehicle::Frame f = drive.Frame(step);
                if (frame == confirmAt) drive.KeyUp(KeyS);
                if (braked == 0 && f.Handles.Brake == Emergency) braked = frame;
            }
            const std::vector<std::string> lines = drive.LinesSince(mark);
            if (confirmAt == edge - 1) {
                EXPECT_EQ(braked, 0);
                EXPECT_EQ(lines, std::vector<std::string>{});
            } else {
                EXPECT_EQ(braked, edge);
                EXPECT_EQ(lines, std::vector<std::string>{"TypeSController: URTimer: " +
                                                          std::to_string((edge - 1) * counted) +
                                                          ", EmR=true"});
            }
        }
    }
    drive.Dispose();
}

// An illegal-departure beacon brakes when more time than its limit has passed since the timer
// started (strictly more): a limit equal to the time passes, one millisecond less brakes.
TEST(MiravelBoundarySweep, IllegalDepartureBrakesOnlyPastItsLimit) {
    Drive drive;
    ASSERT_TRUE(drive.Loads());
    for (int32_t step : kSteps) {
        SCOPED_TRACE("step " + std::to_string(step) + " ms");
        const int32_t counted = Counted(step);
        drive.Start(true, 100.0, 0.0);
        drive.Frame(step);
        const std::uintmax_t mark = drive.Mark();
        drive.Beacon(60, 1, 0);  // the timer starts, whatever the signal shows
        std::vector<std::string> expected{"IllegalDeparturePreventSystem: Called: Start()"};
        const int32_t frames = std::min(140, 3000 / counted + 2);
        for (int32_t frame = 1; frame <= frames; ++frame) {
            drive.Frame(step);
            const int32_t time = frame * counted;
            for (int32_t limit : {time, time - 1}) {
                drive.Beacon(61, 0, limit);
                expected.push_back(
                    "IllegalDeparturePreventSystem: Evaluate: Timer: " + std::to_string(limit) +
                    ", CurrentTime: " + std::to_string(time));
                if (limit < time) expected.push_back("TypeSController: Called: RunImmediately()");
            }
        }
        EXPECT_EQ(drive.LinesSince(mark), expected);
    }
    drive.Dispose();
}

// The start-up test rings the bell and lights the red lamp while the time since the start is
// below 2000 ms: in the frame that starts at 2000 ms exactly the bell stops (the chime goes on
// until A1). The first frame counts 1 ms; the frames after it `step`, the last one what is left.
TEST(MiravelBoundarySweep, TheStartUpTestEndsInTheFrameThatStartsAt2000Ms) {
    Drive drive;
    ASSERT_TRUE(drive.Loads());
    for (int32_t step : kSteps) {
        SCOPED_TRACE("step " + std::to_string(step) + " ms");
        const int32_t counted = Counted(step);
        MiravelVehicle::Frame first = drive.Start(false, 1234.5, 40.0);
        EXPECT_EQ(first.Sound[0], Stop) << "the first frame is all off";
        EXPECT_EQ(first.Panel[1], 0);
        int32_t upTime = 1;  // at the start of the next frame
        while (upTime < 2000) {
            const int32_t next = std::min(counted, 2000 - upTime);
            MiravelVehicle::Frame f = drive.Frame(next == counted ? step : next);
            ASSERT_EQ(f.Sound[0], Looping) << "frame starting at " << upTime << " ms";
            ASSERT_EQ(f.Panel[1], 1) << "frame starting at " << upTime << " ms";
            upTime += next;
        }
        MiravelVehicle::Frame at2000 = drive.Frame(step);
        EXPECT_EQ(at2000.Sound[0], Stop);
        EXPECT_EQ(at2000.Panel[1], 0);
        EXPECT_EQ(at2000.Panel[0], 1) << "white lamp";
        EXPECT_EQ(at2000.Sound[1], Looping) << "the chime goes on";
    }
    drive.Dispose();
}

// A chime stroke falls in the first frame whose chime time is more than 250 ms (strictly): with
// frames that add up to 250 exactly, one frame later. Strokes alternate left (21), right (22).
TEST(MiravelBoundarySweep, AChimeStrokeFallsOnlyPast250Ms) {
    for (int32_t step : {1, 7, 10, 16, 20, 25, 33, 125, 250, 251, 1000}) {
        SCOPED_TRACE("step " + std::to_string(step) + " ms");
        Drive drive;  // a new load: the chime keeps its time over starts of a run
        ASSERT_TRUE(drive.Loads());
        drive.Start(true, 0.0, 0.0);
        drive.Frame(step);
        drive.Beacon(0, 0, 0);  // the chime from the next frame on
        const int32_t every = 250 / step + 1;
        for (int32_t frame = 1; frame <= 2 * every; ++frame) {
            MiravelVehicle::Frame f = drive.Frame(step);
            const bool left = frame == every;
            const bool right = frame == 2 * every;
            ASSERT_EQ(f.Sound[21] == Play, left) << "frame " << frame;
            ASSERT_EQ(f.Sound[22] == Play, right) << "frame " << frame;
        }
        drive.Dispose();
    }
}

}  // namespace
