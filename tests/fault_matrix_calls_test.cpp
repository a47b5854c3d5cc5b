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

#include "tests/host_call_catalog.h"
#include "tests/miravel_vehicle.h"

namespace {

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

// Brings a fresh vehicle into `state`. Returns false when the state was not reached.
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
            vehicle.SetVehicleSpec(MiravelVehicle::TestVehicleSpec);
            vehicle.Exports().Initialize(0);
            vehicle.SetPower(2);
            vehicle.Elapse(1000, 50.0);
            return true;
        case State::AfterDispose:
            vehicle.Load();
            vehicle.SetVehicleSpec(MiravelVehicle::TestVehicleSpec);
            vehicle.Exports().Initialize(0);
            vehicle.Elapse(1000, 50.0);
            vehicle.Dispose();
            return true;
        case State::Failed: {
            vehicle.Folder().Remove("pattern.csv");
            std::uintmax_t mark = vehicle.Folder().LogSize();
            vehicle.Load();
            vehicle.SetVehicleSpec(MiravelVehicle::TestVehicleSpec);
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
    for (const HostCallCatalog::Call& call : HostCallCatalog::Every()) {
        SCOPED_TRACE(std::string(Name(state)) + ", then " + call.Name);
        MiravelVehicle vehicle(MIRAVEL_LIBRARY_PATH);
        ASSERT_TRUE(vehicle.Exports().IsComplete()) << vehicle.Exports().Problem();
        ASSERT_TRUE(Enter(vehicle, state)) << "a missing stop-pattern table must fail the Load";
        std::uintmax_t mark = vehicle.Folder().LogSize();

        call.Make(vehicle.Exports(), vehicle.Expected());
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
