/*
 * Drives AtsCore through whole host sessions and checks the returned handles, the log, the host's
 * arrays and the order of behaviour calls. Each test fills its own registry before Load, because
 * Load creates the behaviours from it. The process-wide TestJournal records what those behaviours
 * are called with and can make a chosen one throw. AtsCore is static too, so its failed state and
 * handle positions can outlive a test; the fixture therefore disposes and detaches everything
 * after each one.
 */
#include "runtime/ats_core.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "runtime/ats_debug.h"
#include "runtime/ats_simulation_environment.h"
#include "tests/test_behaviours.h"

namespace {

// Text is a copy of its own because the sink is handed a string_view, which need not outlive the
// call.
struct LoggedLine {
    AtsDebug::LogLevelType Level;
    std::string Text;
};

class CoreTest : public ::testing::Test {
  protected:
    void SetUp() override {
        TestJournal::Get().Reset();
        // Load must find this registry already in place; it starts empty, so a test sees just the
        // behaviours it adds itself.
        AtsBehaviourRegistry::OverrideForTesting(&_registry);
        // The lambda captures the fixture, so TearDown has to detach the sink before the fixture
        // is destroyed.
        AtsDebug::SetSink([this](AtsDebug::LogLevelType level, std::string_view text) {
            _lines.push_back(LoggedLine{level, std::string(text)});
        });
    }
    void TearDown() override {
        // Dispose comes first, while the registry, the sink and the journal are still in place: it
        // writes a log line and calls OnDestroy on behaviours that are still alive.
        AtsCore::Dispose();
        AtsDebug::SetSink(nullptr);
        AtsBehaviourRegistry::OverrideForTesting(nullptr);
        TestJournal::Get().Reset();
    }

    // Runs one frame with every state field zero except Time. The same two arrays are passed each
    // time, so values from an earlier frame stay until the test refills them.
    AtsHandles Frame(int32_t time) {
        AtsVehicleState state{};
        state.Time = time;
        return AtsCore::Elapse(state, _panel.data(), _sound.data());
    }

    std::vector<std::string> Texts() {
        std::vector<std::string> texts;
        for (const LoggedLine& line : _lines) texts.push_back(line.Text);
        return texts;
    }

    std::vector<std::string> Errors() {
        std::vector<std::string> texts;
        for (const LoggedLine& line : _lines)
            if (line.Level == AtsDebug::LogLevelType::Error) texts.push_back(line.Text);
        return texts;
    }

    AtsBehaviourRegistry _registry;
    std::vector<LoggedLine> _lines;
    // Both arrays start filled with 7 so that a slot still holding 7 can be told from one the
    // runtime has written. Their 256 entries match the slot range 0 to 255.
    std::vector<int32_t> _panel = std::vector<int32_t>(256, 7);
    std::vector<int32_t> _sound = std::vector<int32_t>(256, 7);
};

TEST_F(CoreTest, VersionIsAnsweredWithoutAnEnvironment) {
    // Asked once before this test loads anything and again after a Load and Dispose pair, so the
    // answer cannot come from an environment.
    EXPECT_EQ(AtsCore::GetPluginVersion(), 131072);
    AtsCore::Load();
    AtsCore::Dispose();
    EXPECT_EQ(AtsCore::GetPluginVersion(), 131072);
}

TEST_F(CoreTest, EachExportWritesItsOneLogLine) {
    _registry.Add<RecordingBehaviour<1>>("B1");
    AtsCore::Load();
    AtsCore::SetVehicleSpec(AtsVehicleSpec{8, 5, 1, 6, 10});
    AtsCore::Initialize(0);
    // Drops the lines of Load and of the two set-up calls, so that the list compared below starts
    // empty.
    _lines.clear();
    AtsCore::GetPluginVersion();
    Frame(0);
    AtsCore::KeyDown(0);
    AtsCore::KeyUp(0);
    AtsCore::HornBlow(0);
    // Checked before the logging calls start, so a line from one of the five calls above could not
    // hide among the expected ones.
    EXPECT_TRUE(_lines.empty());
    AtsCore::SetPower(1);
    AtsCore::SetBrake(1);
    AtsCore::SetReverser(1);
    AtsCore::DoorOpen();
    AtsCore::DoorClose();
    AtsCore::SetSignal(1);
    AtsCore::SetBeaconData(AtsBeaconData{});
    AtsCore::Initialize(0);
    AtsCore::SetVehicleSpec(AtsVehicleSpec{});
    AtsCore::Dispose();
    std::vector<std::string> expected = {"Called: SetPower()",       "Called: SetBrake()",
                                         "Called: SetReverser()",    "Called: DoorOpen()",
                                         "Called: DoorClose()",      "Called: SetSignal()",
                                         "Called: SetBeaconData()",  "Called: Initialize()",
                                         "Called: SetVehicleSpec()", "Called: Dispose()"};
    // Compares the whole list in call order: a missing, repeated or additional line fails the
    // test, also one written by a behaviour.
    EXPECT_EQ(Texts(), expected);
    for (const LoggedLine& line : _lines)
        EXPECT_EQ(line.Level, AtsDebug::LogLevelType::Information);
}

TEST_F(CoreTest, DriverHandlesPassThrough) {
    _registry.Add<RecordingBehaviour<1>>("B1");
    AtsCore::Load();
    AtsCore::SetVehicleSpec(AtsVehicleSpec{8, 5, 1, 6, 10});
    AtsCore::Initialize(0);
    AtsHandles first = Frame(0);
    EXPECT_EQ(first.Brake, 0);
    EXPECT_EQ(first.Power, 0);
    EXPECT_EQ(first.Reverser, 0);
    EXPECT_EQ(first.ConstantSpeed, 0);
    // The three handles are set between two frames and show up together in the next Elapse, each
    // in its own field; the different values 3, 2 and 1 would reveal a mix-up.
    AtsCore::SetBrake(3);
    AtsCore::SetPower(2);
    AtsCore::SetReverser(1);
    AtsHandles next = Frame(16);
    EXPECT_EQ(next.Brake, 3);
    EXPECT_EQ(next.Power, 2);
    EXPECT_EQ(next.Reverser, 1);
    EXPECT_EQ(next.ConstantSpeed, 0);
    AtsCore::SetBrake(20);  // beyond the vehicle's notches: stored and returned unchecked
    EXPECT_EQ(Frame(32).Brake, 20);
}

// Where the test behaviour throws, and whether the vehicle was presented before.
struct ContainmentCase {
    const char* throwIn;
    bool specBeforeFailure;
};

// Runs the same session once for each place of failure, with the journal, registry and sink of
// CoreTest.
class ContainmentTest : public CoreTest, public ::testing::WithParamInterface<ContainmentCase> {};

TEST_P(ContainmentTest, ErrorIsLoggedAndTheTrainIsStoppedUntilTheNextLoad) {
    const ContainmentCase& c = GetParam();
    _registry.Add<RecordingBehaviour<1>>("B1");
    // ThrowIn picks the call and ThrowTag the behaviour. Both are set before Load, since the
    // constructor and Awake already run inside it.
    TestJournal::Get().ThrowIn = c.throwIn;
    TestJournal::Get().ThrowTag = "B1";
    AtsCore::Load();
    // The session goes on whatever has failed so far. In the "ctor" case the error happens in
    // Load, and all the calls from here on must pass without raising or logging a second one.
    AtsCore::SetVehicleSpec(AtsVehicleSpec{8, 5, 1, 6, 10});
    AtsCore::Initialize(0);
    AtsCore::SetPower(3);
    AtsCore::SetBrake(2);
    AtsCore::SetReverser(1);
    AtsCore::SetBeaconData(AtsBeaconData{0, 0, 0.0f, 0});
    Frame(0);
    ASSERT_TRUE(AtsCore::IsFailed());
    // An ASSERT, not an EXPECT, because the next check reads Errors()[0], which does not exist in
    // an empty list.
    ASSERT_EQ(Errors().size(), 1u);
    // Searches for a part of the line because the failing export's name stands in front, as in
    // "Dispose: B1 failed in OnDestroy", and differs from case to case.
    EXPECT_NE(Errors()[0].find(std::string("B1 failed in ") + c.throwIn), std::string::npos)
        << Errors()[0];
    // Fail-safe: emergency brake (8 + 1), power 0, the driver's reverser; the arrays untouched.
    std::fill(_panel.begin(), _panel.end(), 7);
    std::fill(_sound.begin(), _sound.end(), 7);
    // The driver had set power 3, brake 2 and reverser 1. Of these only the reverser comes back;
    // brake 9 and power 0 replace the others.
    AtsHandles handles = Frame(16);
    EXPECT_EQ(handles.Brake, 9);
    EXPECT_EQ(handles.Power, 0);
    EXPECT_EQ(handles.Reverser, 1);
    EXPECT_EQ(handles.ConstantSpeed, 0);
    EXPECT_EQ(std::count(_panel.begin(), _panel.end(), 7), 256);
    EXPECT_EQ(std::count(_sound.begin(), _sound.end(), 7), 256);
    // The reverser is still followed while failed, so a change made after the error reaches the
    // next frame.
    AtsCore::SetReverser(-1);
    EXPECT_EQ(Frame(32).Reverser, -1);

    // The next good Load clears the failed state.
    TestJournal::Get().ThrowIn.clear();
    // The trigger has to be gone before this Load, or the "ctor" and "Awake" cases would fail
    // again at once.
    AtsCore::Dispose();
    AtsCore::Load();
    EXPECT_FALSE(AtsCore::IsFailed());
    AtsCore::SetVehicleSpec(AtsVehicleSpec{8, 5, 1, 6, 10});
    AtsCore::Initialize(0);
    AtsCore::SetPower(3);
    AtsHandles recovered = Frame(48);
    EXPECT_EQ(recovered.Power, 3);
    // The brake position 2 from before the failure is gone after SetVehicleSpec and Initialize.
    // Load alone keeps old positions, as CallsOutOfOrderAreIgnored shows with power 2.
    EXPECT_EQ(recovered.Brake, 0);
}

// The lambda turns throwIn into the test's name suffix, so two cases with the same throwIn would
// clash, and the text may hold no spaces or punctuation.
INSTANTIATE_TEST_SUITE_P(Operations, ContainmentTest,
                         ::testing::Values(ContainmentCase{"ctor", true},
                                           ContainmentCase{"Awake", true},
                                           ContainmentCase{"OnActivate", true},
                                           ContainmentCase{"OnStart", true},
                                           ContainmentCase{"OnControlHandleMoved", true},
                                           ContainmentCase{"OnBeaconDataReceived", true},
                                           ContainmentCase{"Update", true}),
                         [](const auto& info) { return std::string(info.param.throwIn); });

TEST_F(CoreTest, TheFailedStateStopsTheRegisteredSoundsOnceAndLeavesTheLamps) {
    _registry.Add<RecordingBehaviour<1>>("B1");
    // The behaviour registers three sound slots and one lamp, and keeps the bell looping.
    TestJournal::Get().OnCall = [](const std::string& name) {
        AtsSimulationEnvironment& environment = *AtsSimulationEnvironment::Instance();
        // The hook receives the bare call name, without the "B1." prefix found in the journal's
        // Calls. Slots are registered in Awake, which runs during Load, so they exist before the
        // first frame.
        if (name == "Awake") {
            environment.SoundOperations().Add("Bell", 0);
            environment.SoundOperations().Add("Chime", 1);
            environment.SoundOperations().Add("Far", 300);  // beyond the array: never written
            environment.PanelOperations().Add("Lamp", 5);
        }
        if (name == "Update") {
            environment.SoundOperations()[0] = AtsSoundControlInstruction::PlayLooping;
            environment.PanelOperations()[5] = 1;
        }
    };
    AtsCore::Load();
    AtsCore::SetVehicleSpec(AtsVehicleSpec{8, 5, 1, 6, 10});
    AtsCore::Initialize(0);
    Frame(0);
    // Proves that the bell's instruction reached the host's array, so there is a looping sound to
    // stop later.
    EXPECT_EQ(_sound[0], AtsSoundControlInstruction::PlayLooping);
    // Armed only after a good frame, so the failure falls between two frames and the stop has to
    // be written by the next Elapse.
    TestJournal::Get().ThrowIn = "OnBeaconDataReceived";
    TestJournal::Get().ThrowTag = "B1";
    AtsCore::SetBeaconData(AtsBeaconData{});
    ASSERT_TRUE(AtsCore::IsFailed());

    std::fill(_panel.begin(), _panel.end(), 7);
    std::fill(_sound.begin(), _sound.end(), 7);
    Frame(16);
    std::vector<int32_t> expected(256, 7);
    // Slots 0 and 1 both get Stop although only the bell was played: being registered is what
    // counts. Slot 300 has no place in the array, and everything else keeps its 7.
    expected[0] = expected[1] = AtsSoundControlInstruction::Stop;
    EXPECT_EQ(_sound, expected);
    EXPECT_EQ(std::count(_panel.begin(), _panel.end(), 7), 256);
    // Once: the next frame writes nothing.
    std::fill(_sound.begin(), _sound.end(), 7);
    Frame(32);
    EXPECT_EQ(std::count(_sound.begin(), _sound.end(), 7), 256);
    EXPECT_EQ(std::count(_panel.begin(), _panel.end(), 7), 256);
}

TEST_F(CoreTest, DisposeAfterAFailureReachesEveryOnDestroyEachContained) {
    _registry.Add<RecordingBehaviour<1>>("B1");
    _registry.Add<RecordingBehaviour<2>>("B2");
    TestJournal::Get().ThrowIn = "Update";
    TestJournal::Get().ThrowTag = "B1";
    AtsCore::Load();
    AtsCore::SetVehicleSpec(AtsVehicleSpec{8, 5, 1, 6, 10});
    // Update throws in this first frame, after both behaviours were created, so both are there to
    // be destroyed.
    Frame(0);
    ASSERT_TRUE(AtsCore::IsFailed());
    // The first behaviour also fails while being destroyed; the second is destroyed all the same.
    TestJournal::Get().ThrowIn = "OnDestroy";
    // Forgets the calls and lines up to here, so the checks below see Dispose alone.
    TestJournal::Get().Calls.clear();
    _lines.clear();
    AtsCore::Dispose();
    // B1.OnDestroy is listed although it threw, so the journal records a call before it throws.
    EXPECT_EQ(TestJournal::Get().Calls, (std::vector<std::string>{"B1.OnDestroy", "B2.OnDestroy"}));
    EXPECT_EQ(Errors(), (std::vector<std::string>{"Dispose: B1 failed in OnDestroy"}));
    EXPECT_EQ(AtsSimulationEnvironment::Instance(), nullptr);
}

TEST_F(CoreTest, FailSafeUsesTheLastSpecPresentedAfterTheFailure) {
    _registry.Add<RecordingBehaviour<1>>("B1");
    TestJournal::Get().ThrowIn = "Awake";
    TestJournal::Get().ThrowTag = "B1";
    AtsCore::Load();
    ASSERT_TRUE(AtsCore::IsFailed());
    // The spec arrives when the core has already failed and must still be kept: 4 brake notches
    // give the emergency position 4 + 1 = 5, and the driver's brake 2 is ignored.
    AtsCore::SetVehicleSpec(AtsVehicleSpec{4, 4, 1, 3, 1});
    AtsCore::SetBrake(2);
    AtsHandles handles = Frame(0);
    EXPECT_EQ(handles.Brake, 5);
    EXPECT_EQ(handles.Power, 0);
}

TEST_F(CoreTest, CallsOutOfOrderAreIgnored) {
    _registry.Add<RecordingBehaviour<1>>("B1");
    AtsCore::Load();  // clears a failed state left by an earlier test
    AtsCore::Dispose();
    // Forgets the calls of the clearing round, so the count of 2 below also proves that nothing
    // called before the next Load reached a behaviour.
    TestJournal::Get().Calls.clear();
    // Before Load: nothing crashes, Elapse answers the driver's positions as far as known.
    AtsCore::SetVehicleSpec(AtsVehicleSpec{8, 5, 1, 6, 10});
    AtsCore::Initialize(0);
    AtsCore::SetPower(2);
    AtsCore::KeyDown(3);
    AtsCore::SetBeaconData(AtsBeaconData{});
    // Power 2 was set without any environment and is still answered, so the positions are kept
    // outside it.
    AtsHandles before = Frame(0);
    EXPECT_EQ(before.Power, 2);
    EXPECT_FALSE(AtsCore::IsFailed());
    // Elapse and handle calls before SetVehicleSpec.
    AtsCore::Load();
    AtsCore::SetBrake(4);
    AtsHandles noSpec = Frame(16);
    EXPECT_EQ(noSpec.Brake, 4);
    // Still the 2 set before Load: loading does not reset the driver's positions.
    EXPECT_EQ(noSpec.Power, 2);
    EXPECT_TRUE(TestJournal::Get().Calls.size() == 2u);  // ctor and Awake only
    // Key numbers out of range.
    AtsCore::KeyDown(-5);
    AtsCore::KeyUp(99);
    // Repeated Load without Dispose gives a fresh environment.
    AtsCore::Load();
    EXPECT_NE(AtsSimulationEnvironment::Instance(), nullptr);
    AtsCore::Dispose();
    AtsCore::Dispose();
    // Elapse must still answer after two Dispose calls, when no environment is left.
    AtsHandles after = Frame(32);
    EXPECT_EQ(after.ConstantSpeed, 0);
    EXPECT_FALSE(AtsCore::IsFailed());
}

}  // namespace
