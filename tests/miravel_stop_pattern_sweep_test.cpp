// The ATS-ST check of the built library (natively, and through the DLLs under Wine) at exact row
// distances: a beacon standing exactly a row's distance before its signal gets that row's speed,
// whatever the train's position, speed and frame step, and the check brakes exactly when the train
// is at or above that speed. Route builders place these beacons at round distances before signals,
// so the edge is the common case.
//
// One load drives every case: for each check the train is put where a host would have it in the
// frame before it reaches the beacon (two frames at its speed, so the speed derived from the
// location is the train's), then the beacon is reported. The logged "Limit:" and "Actual:" of every
// check, in order, are compared with the row's speed and the train's speed.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "runtime/ats_host_interface.h"
#include "tests/miravel_vehicle.h"

namespace {

struct Row {
    const char* Key;  // as the table writes it
    double Distance;
    int Speed;
};

// The sample table's rows, and two rows that are not whole metres.
const Row kRows[] = {
    {"0", 0.0, 0},        {"25", 25.0, 15},    {"50", 50.0, 25},        {"100", 100.0, 45},
    {"137.3", 137.3, 50}, {"150", 150.0, 55},  {"200", 200.0, 65},      {"300", 300.0, 80},
    {"400", 400.0, 95},   {"600", 600.0, 110}, {"1234.5", 1234.5, 120},
};
// How far the run starts before the farthest beacon, whole metres plus a fraction.
const double kStartOffsets[] = {1300.0, 1300.1, 1300.25, 1300.7};
const int32_t kSteps[] = {7, 16, 20, 33};
constexpr int kSlowest = 30;
constexpr int kFastest = 110;

std::string Table() {
    std::string text = "; distance, speed\n";
    for (const Row& row : kRows)
        text += std::string(row.Key) + "," + std::to_string(row.Speed) + "\n";
    return text;
}

struct Check {
    double Signal;
    double Start;
    int Speed;
    int32_t Step;
    const Row* Beacon;  // the row whose distance the beacon stands before its signal
};

std::string Describe(const Check& c) {
    std::ostringstream out;
    out << "signal at " << c.Signal << " m, start at " << c.Start << " m, " << c.Speed << " km/h, "
        << c.Step << " ms frames, beacon " << c.Beacon->Key << " m before the signal";
    return out.str();
}

// What one check logged: its limit line, and whether the brake was called before it.
struct Logged {
    std::string Limit;
    bool Braked = false;
};

std::vector<Logged> ReadChecks(const std::string& log) {
    std::vector<Logged> checks;
    bool braked = false;
    std::istringstream lines(log);
    for (std::string line; std::getline(lines, line);) {
        if (line == "TypeSController: Called: RunImmediately()") braked = true;
        if (line.rfind("TypeSTController: ReceiveScs: ", 0) == 0) {
            checks.push_back({line, braked});
            braked = false;
        }
    }
    return checks;
}

class StopPatternSweep {
  public:
    StopPatternSweep() : _vehicle(MIRAVEL_LIBRARY_PATH) {}

    bool Start() {
        if (!_vehicle.Exports().IsComplete()) return false;
        _vehicle.Folder().Write("PluginParameters.txt", _vehicle.GoodParameters());
        _vehicle.Folder().Write("pattern.csv", Table());
        _vehicle.Load();
        _vehicle.SetVehicleSpec(MiravelVehicle::TestVehicleSpec);
        _vehicle.Exports().Initialize(0);
        _vehicle.Exports().SetBeaconData(AtsBeaconData{25, 0, 0.0f, 200});  // no start-up test
        _vehicle.Elapse(_time, 0.0);
        _mark = _vehicle.Folder().LogSize();
        return true;
    }

    // The train runs at `speed` with `step` ms frames from `start` past the stop-pattern beacons
    // of the signal at `signal`, one `kRows` distance before it each (farthest first). The host
    // moves it by its speed every frame, adding to the location as atshost's train model does, and
    // reports a beacon in the first frame that reaches it, before that frame's Elapse: the plug-in
    // then still stands where the frame before left it. Only the two frames before each beacon
    // reach the plug-in (the second gives it the train's speed); the rest are counted here.
    void Pass(double signal, double start, int speed, int32_t step) {
        const double t = step / 1000.0;
        const double v = speed;
        double earlier = start;
        double before = start;
        double now = start;
        for (auto row = std::rbegin(kRows); row != std::rend(kRows); ++row) {
            const double beacon = signal - row->Distance;
            while (now < beacon) {
                earlier = before;
                before = now;
                now = now + (v + v) / 2 * t * (1.0 / 3.6);
            }
            _time += step;
            _vehicle.Elapse(_time, earlier);
            _time += step;
            _vehicle.Elapse(_time, before);
            // The beacon's distance to its signal, as the host hands it over: a 32-bit float.
            _vehicle.Exports().SetBeaconData(
                AtsBeaconData{50, 0, static_cast<float>(signal - beacon), 0});
        }
    }

    std::vector<Logged> Logs() { return ReadChecks(_vehicle.Folder().LogSince(_mark)); }
    void Dispose() { _vehicle.Dispose(); }

  private:
    MiravelVehicle _vehicle;
    int32_t _time = 1000;
    std::uintmax_t _mark = 0;
};

std::string Expected(int limit, int speed) {
    return "TypeSTController: ReceiveScs: Limit: " + std::to_string(limit) +
           "km/h, Actual: " + std::to_string(speed) + "km/h";
}

// Every beacon before the signal at `signal` gets its row's speed, over every start, step and
// speed. One signal per test, so that the three run side by side.
void SweepSignal(double signal) {
    StopPatternSweep sweep;
    ASSERT_TRUE(sweep.Start()) << "the library does not load";
    std::vector<Check> checks;
    for (double offset : kStartOffsets)
        for (int32_t step : kSteps)
            for (int speed = kSlowest; speed <= kFastest; ++speed) {
                const double start = signal - kRows[std::size(kRows) - 1].Distance - offset;
                sweep.Pass(signal, start, speed, step);
                for (auto row = std::rbegin(kRows); row != std::rend(kRows); ++row)
                    checks.push_back({signal, start, speed, step, &*row});
            }
    const std::vector<Logged> logged = sweep.Logs();
    sweep.Dispose();
    ASSERT_EQ(logged.size(), checks.size()) << "one limit line per check";

    int wrong = 0;
    std::map<std::string, int> wrongByRow;
    for (size_t i = 0; i < checks.size(); ++i) {
        const Check& c = checks[i];
        const std::string expected = Expected(c.Beacon->Speed, c.Speed);
        const bool brakes = c.Speed >= c.Beacon->Speed;
        if (logged[i].Limit == expected && logged[i].Braked == brakes) continue;
        ++wrongByRow[c.Beacon->Key];
        if (++wrong <= 20) {
            ADD_FAILURE() << Describe(c) << ":\n  logged   " << logged[i].Limit
                          << (logged[i].Braked ? " (braked)" : "") << "\n  expected " << expected
                          << (brakes ? " (braked)" : "");
        }
    }
    std::string byRow;
    for (const auto& [key, count] : wrongByRow) byRow += " " + key + " m: " + std::to_string(count);
    EXPECT_EQ(wrong, 0) << "of " << checks.size() << " checks; wrong by row:" << byRow;
}

TEST(MiravelStopPatternSweep, SignalAt1200) {
    SweepSignal(1200.0);
}
TEST(MiravelStopPatternSweep, SignalAt1537) {
    SweepSignal(1537.0);
}
TEST(MiravelStopPatternSweep, SignalAt12345) {
    SweepSignal(12345.0);
}

}  // namespace
