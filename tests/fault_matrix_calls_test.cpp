// Every host call in every state, through the exports of the built Miravel library: before Load,
// loaded without a vehicle, running, after Dispose, and failed (a contained error). Each call is
// made with ordinary and out-of-range arguments; afterwards the call must have returned, an Elapse
// must answer the record the state allows (the driver's positions, or Miravel's fail-safe record
// while failed), only Miravel's own slots may be written, and a later Load with good files works.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <set>
#include <string>
#include <vector>

#include "tests/miravel_vehicle.h"

namespace {

constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
const float kNaN = std::numeric_limits<float>::quiet_NaN();
const float kInf = std::numeric_limits<float>::infinity();

enum class State { BeforeLoad, LoadedWithoutVehicle, Running, AfterDispose, Failed };

const char* Name(State state) {
    switch (state) {
        case State::BeforeLoad:
            return "before Load";
        case State::LoadedWithoutVehicle:
            return "loaded, before SetVehicleSpec";
        case State::Running:
            return "running";
        case State::AfterDispose:
            return "after Dispose";
        case State::Failed:
            return "failed";
    }
    return "?";
}

struct Call {
    std::string Name;
    std::function<void(MiravelVehicle&)> Make;
};

AtsVehicleState StateAt(double location, int32_t time) {
    AtsVehicleState state{};
    state.Location = location;
    state.Time = time;
    return state;
}

// Every export, each with ordinary and out-of-range arguments.
std::vector<Call> EveryCall() {
    std::vector<Call> calls;
    auto add = [&](std::string name, std::function<void(MiravelVehicle&)> make) {
        calls.push_back({std::move(name), std::move(make)});
    };
    add("Load", [](MiravelVehicle& v) { v.Load(); });
    add("Dispose", [](MiravelVehicle& v) { v.Dispose(); });
    add("GetPluginVersion",
        [](MiravelVehicle& v) { EXPECT_EQ(v.Exports().GetPluginVersion(), 131072); });
    for (AtsVehicleSpec spec :
         {AtsVehicleSpec{8, 5, 1, 6, 10}, AtsVehicleSpec{0, 0, 0, 0, 0},
          AtsVehicleSpec{-1, -1, -1, -1, -1}, AtsVehicleSpec{kMax, kMax, kMax, kMax, kMax},
          AtsVehicleSpec{kMin, kMin, kMin, kMin, kMin}}) {
        add("SetVehicleSpec(" + std::to_string(spec.BrakeNotches) + ")",
            [spec](MiravelVehicle& v) { v.SetVehicleSpec(spec); });
    }
    for (int32_t value : {0, 1, 2, -1, 3, kMin, kMax}) {
        std::string arg = "(" + std::to_string(value) + ")";
        add("Initialize" + arg, [value](MiravelVehicle& v) { v.Exports().Initialize(value); });
        add("HornBlow" + arg, [value](MiravelVehicle& v) { v.Exports().HornBlow(value); });
        add("SetSignal" + arg, [value](MiravelVehicle& v) { v.Exports().SetSignal(value); });
    }
    for (int32_t value : {0, 4, -1, kMin, kMax}) {
        std::string arg = "(" + std::to_string(value) + ")";
        add("SetPower" + arg, [value](MiravelVehicle& v) { v.SetPower(value); });
        add("SetBrake" + arg, [value](MiravelVehicle& v) { v.SetBrake(value); });
        add("SetReverser" + arg, [value](MiravelVehicle& v) { v.SetReverser(value); });
    }
    for (int32_t value : {0, 15, -1, 16, kMin, kMax}) {
        std::string arg = "(" + std::to_string(value) + ")";
        add("KeyDown" + arg, [value](MiravelVehicle& v) { v.Exports().KeyDown(value); });
        add("KeyUp" + arg, [value](MiravelVehicle& v) { v.Exports().KeyUp(value); });
    }
    add("DoorOpen", [](MiravelVehicle& v) { v.Exports().DoorOpen(); });
    add("DoorClose", [](MiravelVehicle& v) { v.Exports().DoorClose(); });
    // Beacon types that no map entry carries, with every field out of range.
    for (AtsBeaconData beacon :
         {AtsBeaconData{999, 0, 10.0f, 0}, AtsBeaconData{-1, kMin, kNaN, kMax},
          AtsBeaconData{kMin, kMax, kInf, kMin}, AtsBeaconData{kMax, -1, -kInf, -1}}) {
        add("SetBeaconData(" + std::to_string(beacon.Type) + ")",
            [beacon](MiravelVehicle& v) { v.Exports().SetBeaconData(beacon); });
    }
    for (AtsVehicleState state :
         {StateAt(100.0, 1000), StateAt(std::nan(""), kMin), StateAt(1e308, kMax),
          StateAt(-std::numeric_limits<double>::infinity(), 0)}) {
        add("Elapse(time " + std::to_string(state.Time) + ")",
            [state](MiravelVehicle& v) { v.Elapse(state); });
    }
    return calls;
}

// Brings a fresh vehicle into `state`. Returns false when the state cannot be reached with this
// build (a failure needs a shipped behaviour that reads the files).
bool Enter(MiravelVehicle& vehicle, State state) {
    vehicle.WriteGoodFiles();
    switch (state) {
        case State::BeforeLoad:
            return true;
        case State::LoadedWithoutVehicle:
            vehicle.Load();
            return true;
        case State::Running:
            vehicle.Load();
            vehicle.SetVehicleSpec(MiravelVehicle::Spec);
            vehicle.Exports().Initialize(0);
            vehicle.SetPower(2);
            vehicle.Elapse(1000, 50.0);
            return true;
        case State::AfterDispose:
            vehicle.Load();
            vehicle.SetVehicleSpec(MiravelVehicle::Spec);
            vehicle.Exports().Initialize(0);
            vehicle.Elapse(1000, 50.0);
            vehicle.Dispose();
            return true;
        case State::Failed: {
            vehicle.Folder().Remove("pattern.csv");
            std::uintmax_t mark = vehicle.Folder().LogSize();
            vehicle.Load();
            vehicle.SetVehicleSpec(MiravelVehicle::Spec);
            vehicle.Exports().Initialize(0);
            vehicle.SetPower(2);
            return !vehicle.ErrorLinesSince(mark).empty();
        }
    }
    return false;
}

const std::set<int> kOwnPanel{0, 1};
const std::set<int> kOwnSound{0, 1, 21, 22};

void ExpectOnlyOwnSlots(const MiravelVehicle::Frame& frame, const std::string& where) {
    for (int slot : frame.PanelWritten())
        EXPECT_TRUE(kOwnPanel.count(slot)) << where << ": panel " << slot;
    for (int slot : frame.SoundWritten())
        EXPECT_TRUE(kOwnSound.count(slot)) << where << ": sound " << slot;
}

class MiravelCallMatrix : public ::testing::TestWithParam<State> {};

TEST_P(MiravelCallMatrix, EveryCallReturnsAndTheNextElapseAnswersWhatTheStateAllows) {
    const State state = GetParam();
    for (const Call& call : EveryCall()) {
        SCOPED_TRACE(std::string(Name(state)) + ", then " + call.Name);
        MiravelVehicle vehicle(MIRAVEL_LIBRARY_PATH);
        ASSERT_TRUE(vehicle.Exports().IsComplete()) << vehicle.Exports().Problem();
        if (!Enter(vehicle, state)) GTEST_SKIP() << "no shipped behaviour fails on a missing file";
        std::uintmax_t mark = vehicle.Folder().LogSize();

        call.Make(vehicle);
        MiravelVehicle::Frame frame = vehicle.Elapse(1100, 51.0);

        const ExpectedHandles& expected = vehicle.Expected();
        if (state == State::Failed) {
            // Bad files stay bad, so even a new Load keeps Miravel in its fail-safe state.
            EXPECT_TRUE(ExpectedHandles::Same(frame.Handles, expected.Emergency()))
                << ExpectedHandles::Describe(frame.Handles) << " instead of the fail-safe "
                << ExpectedHandles::Describe(expected.Emergency());
            EXPECT_TRUE(frame.PanelWritten().empty() && frame.SoundWritten().empty());
        } else {
            EXPECT_NE(expected.Classify(frame.Handles), ExpectedHandles::Kind::Other)
                << ExpectedHandles::Describe(frame.Handles) << " is neither the driver's "
                << ExpectedHandles::Describe(expected.Driver()) << " nor the emergency brake";
            EXPECT_EQ(vehicle.ErrorLinesSince(mark), std::vector<std::string>{});
            ExpectOnlyOwnSlots(frame, call.Name);
        }

        // Whatever came before, a Load with good files works again.
        vehicle.Dispose();
        vehicle.WriteGoodFiles();
        mark = vehicle.Folder().LogSize();
        MiravelVehicle::Frame after = vehicle.DriveOneRun();
        EXPECT_TRUE(ExpectedHandles::Same(after.Handles, vehicle.Expected().Driver()))
            << "after recovery: " << ExpectedHandles::Describe(after.Handles);
        EXPECT_EQ(vehicle.ErrorLinesSince(mark), std::vector<std::string>{});
        vehicle.Dispose();
        if (::testing::Test::HasFailure()) return;
    }
}

INSTANTIATE_TEST_SUITE_P(States, MiravelCallMatrix,
                         ::testing::Values(State::BeforeLoad, State::LoadedWithoutVehicle,
                                           State::Running, State::AfterDispose, State::Failed),
                         [](const ::testing::TestParamInfo<State>& info) {
                             std::string name = Name(info.param);
                             std::replace_if(
                                 name.begin(), name.end(), [](char c) { return !std::isalnum(c); },
                                 '_');
                             return name;
                         });

TEST(MiravelCallOrder, RepeatedLoadWithoutDisposeWorksAndLeavesOneEnvironment) {
    MiravelVehicle vehicle(MIRAVEL_LIBRARY_PATH);
    ASSERT_TRUE(vehicle.Exports().IsComplete()) << vehicle.Exports().Problem();
    vehicle.WriteGoodFiles();
    std::uintmax_t mark = vehicle.Folder().LogSize();
    for (int i = 0; i < 5; ++i) vehicle.Load();
    MiravelVehicle::Frame frame = vehicle.DriveOneRun();
    EXPECT_TRUE(ExpectedHandles::Same(frame.Handles, vehicle.Expected().Driver()));
    EXPECT_EQ(vehicle.ErrorLinesSince(mark), std::vector<std::string>{});
    vehicle.Dispose();
    vehicle.Dispose();  // a second Dispose finds nothing to release
}

}  // namespace
