/*
 * Plays the host against the plug-in core: each test registers recording behaviours, makes the
 * host's calls through AtsCore and compares what came out. Load builds and wakes the behaviours,
 * SetVehicleSpec activates them, Initialize starts a run and each Elapse is one frame. Results
 * come from three places: the process-wide TestJournal, the live environment and the handles a
 * frame returns. Hooks set in the journal run inside a behaviour's call, so they see the
 * environment in the middle of an event or frame. Behaviours must be registered before Load, which
 * constructs them.
 */
#include "runtime/ats_simulation_environment.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "model/ats_control_handle.h"
#include "model/ats_simulation_environment_extensions.h"
#include "runtime/ats_core.h"
#include "runtime/ats_errors.h"
#include "tests/test_behaviours.h"

namespace {

using Ext = AtsSimulationEnvironmentExtensions;

// Fields not set here stay zero through the value initialisation.
AtsVehicleState StateAt(int32_t time, double location = 0.0, float speed = 0.0f) {
    AtsVehicleState state{};
    state.Time = time;
    state.Location = location;
    state.Speed = speed;
    return state;
}

// The journal and the registry override are process-wide, so both are put back around every test.
class EnvironmentTest : public ::testing::Test {
  protected:
    void SetUp() override {
        TestJournal::Get().Reset();
        AtsBehaviourRegistry::OverrideForTesting(&_registry);
    }
    // Runs after the test body has returned, so a hook still set in the journal must not touch the
    // body's locals by then. Dispose comes first, while the test's registry is still installed.
    void TearDown() override {
        AtsCore::Dispose();
        AtsBehaviourRegistry::OverrideForTesting(nullptr);
        TestJournal::Get().Reset();
    }

    // Brings the core to the point where Elapse can run. The first value of the default spec is
    // its 8 brake notches.
    void LoadAndStart(AtsVehicleSpec vehicleSpec = AtsVehicleSpec{8, 5, 1, 6, 10}) {
        AtsCore::Load();
        AtsCore::SetVehicleSpec(vehicleSpec);
        AtsCore::Initialize(0);
    }

    AtsHandles Frame(const AtsVehicleState& state) {
        return AtsCore::Elapse(state, _panel.data(), _sound.data());
    }

    // Matches "." plus the name anywhere in an entry, so "OnSignalChanged" finds
    // "B4.OnSignalChanged(3)" whatever its argument. The dot stops a match in the middle of a
    // name, but a shortened name would also match longer ones.
    std::vector<std::string> CallsNamed(const std::string& operation) {
        std::vector<std::string> result;
        for (const std::string& call : TestJournal::Get().Calls) {
            if (call.find("." + operation) != std::string::npos) result.push_back(call);
        }
        return result;
    }

    // Dereferences the instance unchecked: use it only between Load and Dispose, as Instance() is
    // null after Dispose.
    AtsSimulationEnvironment& Env() { return *AtsSimulationEnvironment::Instance(); }

    AtsBehaviourRegistry _registry;
    // Both arrays have the 256 elements that the frame views cover, and their contents carry over
    // from frame to frame.
    std::vector<int32_t> _panel = std::vector<int32_t>(256, 0);
    std::vector<int32_t> _sound = std::vector<int32_t>(256, 0);
};

TEST_F(EnvironmentTest, RunOrderIsByPriorityAndStableAmongEquals) {
    _registry.Add<RecordingBehaviour<1>>("B1");             // lowest priority
    _registry.Add<PrioritisedBehaviour<2, 7>>("B2");        // 7, registered first
    _registry.Add<PrioritisedBehaviour<3, 1000000>>("B3");  // ties with those declaring none
    _registry.Add<PrioritisedBehaviour<4, 5>>("B4");        // runs first
    _registry.Add<PrioritisedBehaviour<5, 7>>("B5");        // 7, after B2
    AtsCore::Load();
    // Construction follows registration; priority orders only the calls after it.
    EXPECT_EQ(CallsNamed("ctor"),
              (std::vector<std::string>{"B1.ctor", "B2.ctor", "B3.ctor", "B4.ctor", "B5.ctor"}));
    // Smaller numbers run earlier: 5 (B4), then 7 (B2, B5), then 1000000 (B1, B3). B1 declares no
    // priority and ties with B3, so registration order puts it first.
    EXPECT_EQ(CallsNamed("Awake"), (std::vector<std::string>{"B4.Awake", "B2.Awake", "B5.Awake",
                                                             "B1.Awake", "B3.Awake"}));
    AtsCore::SetSignal(3);
    EXPECT_EQ(CallsNamed("OnSignalChanged"),
              (std::vector<std::string>{"B4.OnSignalChanged(3)", "B2.OnSignalChanged(3)",
                                        "B5.OnSignalChanged(3)", "B1.OnSignalChanged(3)",
                                        "B3.OnSignalChanged(3)"}));
    AtsCore::Dispose();
    // Destruction uses the same order as Awake, not the reverse.
    EXPECT_EQ(CallsNamed("OnDestroy"),
              (std::vector<std::string>{"B4.OnDestroy", "B2.OnDestroy", "B5.OnDestroy",
                                        "B1.OnDestroy", "B3.OnDestroy"}));
    EXPECT_EQ(AtsSimulationEnvironment::Instance(), nullptr);
}

TEST_F(EnvironmentTest, EventsReachBehavioursWithTheirArguments) {
    _registry.Add<RecordingBehaviour<1>>("B1");
    AtsCore::Load();
    AtsCore::SetVehicleSpec(AtsVehicleSpec{8, 5, 1, 6, 10});
    AtsCore::Initialize(2);
    AtsCore::DoorClose();  // before any DoorOpen: NotInitialized becomes Close
    AtsCore::DoorOpen();
    AtsCore::HornBlow(7);  // no member: reaches the behaviour unchanged
    AtsCore::KeyDown(0);   // keys call no behaviour
    AtsCore::KeyUp(0);
    AtsCore::SetBeaconData(AtsBeaconData{44, 0, 10.0f, 0});
    // The whole journal is compared, so an additional call, such as one caused by a key, fails the
    // test too. SetVehicleSpec gives OnActivate, and Initialize(2) gives OnStart(2).
    std::vector<std::string> expected = {"B1.ctor",
                                         "B1.Awake",
                                         "B1.OnActivate",
                                         "B1.OnStart(2)",
                                         "B1.OnDoorStateChanged(2)",
                                         "B1.OnDoorStateChanged(1)",
                                         "B1.OnHornBlew(7)",
                                         "B1.OnBeaconDataReceived(44)"};
    EXPECT_EQ(TestJournal::Get().Calls, expected);
}

// What a behaviour finds in the environment while the event that changed it reaches it.
TEST_F(EnvironmentTest, EventsChangeTheEnvironmentBeforeTheBehavioursSeeThem) {
    _registry.Add<RecordingBehaviour<1>>("B1");
    std::vector<std::string> seen;
    TestJournal::Get().OnCall = [&](const std::string& operation) {
        AtsSimulationEnvironment& env = Env();
        if (operation == "OnStart") {
            seen.push_back(std::string("OnStart: WasJustInitialized ") +
                           (env.WasJustInitialized() ? "true" : "false"));
        } else if (operation == "OnActivate") {
            seen.push_back("OnActivate: handle model " +
                           (env.ControlHandle()
                                ? std::to_string(env.ControlHandle()->Vehicle().BrakeNotches) +
                                      " brake notches"
                                : std::string("none")));
        }
    };
    AtsCore::Load();
    AtsCore::SetVehicleSpec(AtsVehicleSpec{8, 5, 1, 6, 10});
    AtsCore::Initialize(0);
    // A frame clears WasJustInitialized, so the second "true" can only come from the second
    // Initialize.
    Frame(StateAt(0));
    // A different notch count tells the new handle model from the old one: a stale model would
    // still report 8.
    AtsCore::SetVehicleSpec(AtsVehicleSpec{4, 3, 1, 3, 2});
    AtsCore::Initialize(0);
    EXPECT_EQ(seen,
              (std::vector<std::string>{
                  "OnActivate: handle model 8 brake notches", "OnStart: WasJustInitialized true",
                  "OnActivate: handle model 4 brake notches", "OnStart: WasJustInitialized true"}));
}

TEST_F(EnvironmentTest, ErrorInAwakeLeavesTheLaterBehavioursUnwoken) {
    _registry.Add<PrioritisedBehaviour<1, 1>>("B1");
    _registry.Add<PrioritisedBehaviour<2, 2>>("B2");
    _registry.Add<PrioritisedBehaviour<3, 3>>("B3");
    // Both settings together pick the call that throws: B2's Awake, the middle of three.
    TestJournal::Get().ThrowIn = "Awake";
    TestJournal::Get().ThrowTag = "B2";
    AtsCore::Load();
    // B2 is in the list because its call is journalled before it throws; B3 is never reached. Load
    // returns normally and the failure shows in IsFailed.
    EXPECT_EQ(CallsNamed("Awake"), (std::vector<std::string>{"B1.Awake", "B2.Awake"}));
    EXPECT_TRUE(AtsCore::IsFailed());
}

// The host's arrays are seen through views of 256 elements: the last one is there to read and
// write, the next one is refused before anything is touched.
TEST_F(EnvironmentTest, TheFrameViewsAreTwoHundredFiftySixLong) {
    _registry.Add<RecordingBehaviour<1>>("B1");
    // The 257th element belongs to the test but lies outside the view, so a write that got past
    // the bound would show up as a nonzero value there.
    std::vector<int32_t> panel(257, 0), sound(257, 0);
    // Different values show that each view reads its own array.
    panel[255] = 41;
    sound[255] = 42;
    std::vector<std::string> outcomes;
    TestJournal::Get().OnUpdate = [&](const std::string&, AtsSimulationEnvironment& env) {
        for (AtsNamedIoArray* view : {&env.PanelOperations(), &env.SoundOperations()}) {
            AtsNamedIoArray& array = *view;
            outcomes.push_back("length " + std::to_string(array.Length()) + ", [255] " +
                               std::to_string(array[255]));
            array[255] = 7;
            // Caught inside the hook so that the sound view is tried as well; an error leaving
            // Update would end the frame.
            try {
                array[256] = 7;
                outcomes.push_back("[256] written");
            } catch (const AtsIndexOutOfRangeError&) {
                outcomes.push_back("[256] refused");
            }
        }
    };
    LoadAndStart();
    AtsCore::Elapse(StateAt(0), panel.data(), sound.data());
    EXPECT_EQ(outcomes, (std::vector<std::string>{"length 256, [255] 41", "[256] refused",
                                                  "length 256, [255] 42", "[256] refused"}));
    EXPECT_EQ(panel[255], 7);
    EXPECT_EQ(sound[255], 7);
    EXPECT_EQ(panel[256], 0);
    EXPECT_EQ(sound[256], 0);
}

TEST_F(EnvironmentTest, FrameSequenceSnapshotsAndDerivedSpeed) {
    _registry.Add<RecordingBehaviour<1>>("B1");
    struct Seen {
        int32_t last, current;
        double delta;
        bool justInitialized;
        float derived;
    };
    std::vector<Seen> seen;
    // Values are copied out during Update, because the frame's later steps change what the
    // environment reports, such as WasJustInitialized.
    TestJournal::Get().OnUpdate = [&](const std::string&, AtsSimulationEnvironment& env) {
        seen.push_back(Seen{env.LastStates().SimulationTime(), env.CurrentStates().SimulationTime(),
                            env.DeltaTime(), env.WasJustInitialized(),
                            env.CurrentStates().VelocityFromDeltaLocation()});
    };
    LoadAndStart();
    Frame(StateAt(10000, 100.0));
    // The behaviour saw true during this frame; the flag falls only once Update is over.
    EXPECT_FALSE(Env().WasJustInitialized());
    Frame(StateAt(11000, 125.0));  // 25 m in 1000 ms
    Frame(StateAt(11000, 130.0));  // time did not advance: derived speed kept
    Frame(StateAt(12000, 105.0));  // backwards: -30 m/s
    Frame(StateAt(11500, 200.0));  // time ran backwards: derived speed kept
    // An assertion, since the lines below index seen up to 4.
    ASSERT_EQ(seen.size(), 5u);
    // First frame of a run: no previous frame to differ from.
    EXPECT_EQ(seen[0].last, 10000);
    EXPECT_EQ(seen[0].current, 10000);
    // The last and current times are equal here, and the zero difference is raised to the minimum
    // of 1.
    EXPECT_DOUBLE_EQ(seen[0].delta, 1.0);
    EXPECT_TRUE(seen[0].justInitialized);
    EXPECT_FLOAT_EQ(seen[0].derived, 0.0f);
    EXPECT_EQ(seen[1].last, 10000);
    EXPECT_FALSE(seen[1].justInitialized);
    // 25 m in 1 s is 25 m/s, times 3.6 gives 90 km/h.
    EXPECT_FLOAT_EQ(seen[1].derived, 90.0f);
    EXPECT_FLOAT_EQ(seen[2].derived, 90.0f);
    // From 130 m to 105 m is -25 m in 1 s, so -90 km/h: the sign gives the direction.
    EXPECT_FLOAT_EQ(seen[3].derived, -90.0f);
    EXPECT_FLOAT_EQ(seen[4].derived, -90.0f);
    EXPECT_FLOAT_EQ(Env().CurrentStates().AbsoluteVelocityFromDeltaLocation(), 90.0f);
    // A second run: the first frame keeps the last run's derived speed.
    AtsCore::Initialize(0);
    Frame(StateAt(50000, 900.0));
    // Initialize leaves the derived speed alone, and the jump from 200 m to 900 m does not count
    // as movement.
    EXPECT_FLOAT_EQ(seen.back().derived, -90.0f);
    EXPECT_TRUE(seen.back().justInitialized);
}

// The time step is raised to at least 1 first and then cut to the maximum, so a maximum below 1
// wins: 1000 to 980 is -20, becomes 1, and ends as 0.5 when the maximum is 0.5.
TEST_F(EnvironmentTest, DeltaTimeBounds) {
    _registry.Add<RecordingBehaviour<1>>("B1");
    struct Case {
        int32_t from, to;
        double maximum;
        double expected;
    };
    const Case cases[] = {
        {1000, 1016, 1000.0, 16.0},
        {1000, 6000, 1000.0, 1000.0},
        {1000, 980, 1000.0, 1.0},
        {1000, 1000, 1000.0, 1.0},
        {1000, 1016, 0.5, 0.5},
        {1000, 980, 0.5, 0.5},
        // The host's clock wraps like a 32-bit integer: the step across the wrap is 16, not
        // four billion backwards.
        {INT32_MAX - 10, INT32_MIN + 5, 1000.0, 16.0},
    };
    for (const Case& c : cases) {
        // Starting a new run makes the `from` frame a first frame, so nothing from the previous
        // case enters the difference.
        LoadAndStart();
        Frame(StateAt(c.from));
        Env().SetMaximumDeltaTime(c.maximum);
        Frame(StateAt(c.to));
        EXPECT_DOUBLE_EQ(Env().DeltaTime(), c.expected) << c.from << " to " << c.to;
        EXPECT_FLOAT_EQ(Env().DeltaTimeF(), static_cast<float>(c.expected));
    }
}

TEST_F(EnvironmentTest, HandleTimingAndOutputReset) {
    _registry.Add<RecordingBehaviour<1>>("B1");
    int frame = 0;
    // Only the second frame overrides the brake, so the third can show whether the override lasts.
    TestJournal::Get().OnUpdate = [&](const std::string&, AtsSimulationEnvironment& env) {
        ++frame;
        if (frame == 2)
            env.ControlHandle()->SetBrakePosition(env.ControlHandle()->EmergencyBrake());
    };
    LoadAndStart();
    EXPECT_EQ(Frame(StateAt(0)).Brake, 0);
    // After the event the model holds the new ordered position; the output follows only at the
    // next frame.
    AtsCore::SetBrake(4);
    EXPECT_EQ(Env().ControlHandle()->OrderedBrakePosition(), 4);
    EXPECT_EQ(Env().ControlHandle()->BrakePosition(), 0);
    AtsHandles second = Frame(StateAt(16));  // behaviour overrides: emergency
    // Emergency is one step above the 8 brake notches.
    EXPECT_EQ(second.Brake, 9);
    AtsHandles third = Frame(StateAt(32));  // override not repeated: ordered again
    // Each frame starts its output from the ordered positions, so a behaviour must repeat an
    // override in every frame that needs it.
    EXPECT_EQ(third.Brake, 4);
    AtsCore::SetPower(2);
    AtsCore::SetReverser(-1);
    AtsHandles fourth = Frame(StateAt(48));
    EXPECT_EQ(fourth.Power, 2);
    EXPECT_EQ(fourth.Reverser, -1);
    EXPECT_EQ(fourth.ConstantSpeed, 0);
    // A new vehicle vehicleSpec resets the handle model.
    AtsCore::SetVehicleSpec(AtsVehicleSpec{4, 4, 1, 3, 2});
    AtsHandles fifth = Frame(StateAt(64));
    // The ordered brake position 4 would still fit the new vehicle's 4 notches, so 0 shows a reset
    // and not a clamp.
    EXPECT_EQ(fifth.Brake, 0);
    EXPECT_EQ(fifth.Power, 0);
}

// The ordered position during the event itself: recorded by a behaviour.
class OrderedPeekBehaviour : public RecordingBehaviour<7> {
  public:
    // Reads the model before passing the call on. Behaviours are told of a handle move before the
    // model takes it, so the new position is available only as the argument.
    void OnControlHandleMoved(int32_t position,
                              AtsSimulationEnvironment::ControlHandleType type) override {
        TestJournal::Get().Calls.push_back(
            "ordered=" +
            std::to_string(
                AtsSimulationEnvironment::Instance()->ControlHandle()->OrderedBrakePosition()));
        RecordingBehaviour<7>::OnControlHandleMoved(position, type);
    }
};

TEST_F(EnvironmentTest, BehavioursSeeThePreviousOrderedPositionDuringTheEvent) {
    _registry.Add<OrderedPeekBehaviour>("Peek");
    LoadAndStart();
    AtsCore::SetBrake(3);
    AtsCore::SetBrake(4);
    std::vector<std::string> peeks;
    for (const std::string& call : TestJournal::Get().Calls)
        if (call.rfind("ordered=", 0) == 0) peeks.push_back(call);
    // SetBrake(3) still finds the initial 0, and SetBrake(4) finds the 3 from the call before.
    EXPECT_EQ(peeks, (std::vector<std::string>{"ordered=0", "ordered=3"}));
}

TEST_F(EnvironmentTest, KeyEdges) {
    _registry.Add<RecordingBehaviour<1>>("B1");
    struct Edge {
        bool pressed, triggered, released;
    };
    std::vector<Edge> edges;
    std::vector<int32_t> otherKeys;  // keys other than A1 seen pressed
    // The edges compare two snapshots, this frame's and the last one's: triggered is down now and
    // up before, released is up now and down before.
    TestJournal::Get().OnUpdate = [&](const std::string&, AtsSimulationEnvironment& env) {
        edges.push_back(Edge{Ext::IsPressedKey(env, AtsKey::A1),
                             Ext::IsTriggeredKey(env, AtsKey::A1),
                             Ext::IsReleasedKey(env, AtsKey::A1)});
        for (int32_t key = 0; key < 16; ++key) {
            if (key != 1 && Ext::IsPressedKey(env, static_cast<AtsKey>(key)))
                otherKeys.push_back(key);
        }
    };
    LoadAndStart();
    AtsCore::KeyDown(1);
    Frame(StateAt(0));   // pressed and triggered
    Frame(StateAt(16));  // still held: no longer triggered
    AtsCore::KeyUp(1);
    Frame(StateAt(32));  // released
    Frame(StateAt(48));  // nothing
    // Both snapshots show the key up, so a tap shorter than a frame leaves no edge.
    AtsCore::KeyDown(1);
    AtsCore::KeyUp(1);
    Frame(StateAt(64));  // pressed and released between frames: nothing
    // Numbers that name no key are ignored, not taken for another key (16 and -16 for S, -1
    // for L).
    for (int32_t outside : {-1, 16, -16, 17, INT32_MIN}) AtsCore::KeyDown(outside);
    // Reduced modulo 16, 17 would become A1 and show in the sixth edge; the other numbers would
    // land in otherKeys.
    Frame(StateAt(80));
    EXPECT_EQ(otherKeys, std::vector<int32_t>{});
    // Must stop the test on a mismatch: the loop below indexes the six expected entries by
    // edges.size().
    ASSERT_EQ(edges.size(), 6u);
    const Edge expected[] = {{true, true, false},   {true, false, false},  {false, false, true},
                             {false, false, false}, {false, false, false}, {false, false, false}};
    for (size_t i = 0; i < edges.size(); ++i) {
        EXPECT_EQ(edges[i].pressed, expected[i].pressed) << "frame " << i;
        EXPECT_EQ(edges[i].triggered, expected[i].triggered) << "frame " << i;
        EXPECT_EQ(edges[i].released, expected[i].released) << "frame " << i;
    }
}

TEST_F(EnvironmentTest, ErrorInUpdateStopsLaterBehavioursAndLaterFrameSteps) {
    _registry.Add<PrioritisedBehaviour<1, 1>>("B1");
    _registry.Add<PrioritisedBehaviour<2, 2>>("B2");
    _registry.Add<PrioritisedBehaviour<3, 3>>("B3");
    LoadAndStart();
    // Set only after the start, so the error rises in the first frame.
    TestJournal::Get().ThrowIn = "Update";
    TestJournal::Get().ThrowTag = "B2";
    AtsCore::KeyDown(0);
    Frame(StateAt(100));
    // B2's entry is written before it throws, and B3 gets no Update.
    EXPECT_EQ(CallsNamed("Update"), (std::vector<std::string>{"B1.Update", "B2.Update"}));
    // Keys were not copied and WasJustInitialized was not cleared.
    EXPECT_TRUE(Env().LastKeyStates()[AtsKey::S].IsUp());
    // Copying the keys and clearing this flag come after the updates in a frame, so an error in
    // Update skips both.
    EXPECT_TRUE(Env().WasJustInitialized());
    EXPECT_TRUE(AtsCore::IsFailed());
}

TEST_F(EnvironmentTest, LoadDisposeLoadGivesAFreshEnvironment) {
    _registry.Add<RecordingBehaviour<1>>("B1");
    LoadAndStart();
    AtsCore::KeyDown(3);
    AtsCore::DoorOpen();
    AtsSimulationEnvironment* first = &Env();
    AtsCore::Dispose();
    EXPECT_EQ(AtsSimulationEnvironment::Instance(), nullptr);
    AtsCore::Load();
    ASSERT_NE(AtsSimulationEnvironment::Instance(), nullptr);
    (void)first;
    EXPECT_TRUE(Env().CurrentKeyStates()[AtsKey::B1].IsUp());
    EXPECT_EQ(Env().CurrentStates().DoorState(),
              AtsSimulationStates::DoorStateType::NotInitialized);
    // Load alone makes no handle model; it exists only once SetVehicleSpec has been called.
    EXPECT_EQ(Env().ControlHandle(), nullptr);
    // One construction for each Load: behaviours are built anew from the registry, not reused.
    EXPECT_EQ(CallsNamed("ctor").size(), 2u);
}

}  // namespace
