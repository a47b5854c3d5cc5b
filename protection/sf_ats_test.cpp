#include "protection/sf_ats.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "runtime/ats_behaviour_registry.h"
#include "runtime/ats_core.h"
#include "runtime/ats_module.h"
#include "tests/log_capture.h"
#include "tests/test_vehicle_folder.h"

namespace {

constexpr int32_t Stop = AtsSoundControlInstruction::Stop;
constexpr int32_t Looping = AtsSoundControlInstruction::PlayLooping;

const char* const Table = "0,0\n50,25\n100,45\n200,65\n400,95\n";

// SfAts as the shipped registry creates it, in a vehicle folder of its own, driven through the
// export layer with 16 ms frames.
class SfAtsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        AtsBehaviourRegistry::OverrideForTesting(nullptr);
        AtsModule::OverridePathForTesting(_folder.PathOf("Miravel.dll"));
        Write("pattern.csv", Table);
    }
    void TearDown() override {
        AtsCore::Dispose();
        AtsModule::OverridePathForTesting(std::nullopt);
    }

    void Write(const std::string& name, const std::string& text) { _folder.Write(name, text); }
    // The plug-in's section: the table path and `lines`.
    void Settings(const std::string& lines = std::string()) {
        Write("PluginParameters.txt",
              "[Miravel.dll]\nStStopPatternTablePath = pattern.csv\n" + lines);
    }

    // Load, vehicle and start of a run; `skip` sends a mode-2 beacon before the first frame.
    void Start(bool skip = true) {
        AtsCore::Load();
        AtsCore::SetVehicleSpec(AtsVehicleSpec{8, 5, 1, 6, 10});
        AtsCore::Initialize(0);
        if (skip) AtsCore::SetBeaconData(AtsBeaconData{25, 0, 0.0f, 200});
        ASSERT_FALSE(AtsCore::IsFailed());
    }

    // One frame of 16 ms at `_speed` km/h (negative: backwards).
    AtsHandles Frame() {
        _time += 16;
        _location += _speed * 16.0 / 3600.0;
        AtsVehicleState state{};
        state.Time = _time;
        state.Location = _location;
        state.Speed = static_cast<float>(_reportedSpeed.value_or(_speed));
        return AtsCore::Elapse(state, _panel.data(), _sound.data());
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) Frame();
    }

    bool White() const { return _panel[0] == 1; }
    bool Red() const { return _panel[1] == 1; }
    bool Bell() const { return _sound[0] == Looping; }
    bool Chime() const { return _sound[1] == Looping; }

    TestVehicleFolder _folder;
    LogCapture _log;
    std::vector<int32_t> _panel = std::vector<int32_t>(256, 0);
    std::vector<int32_t> _sound = std::vector<int32_t>(256, 0);
    int32_t _time = 100000;
    double _location = 1000.0;
    double _speed = 0.0;
    std::optional<double> _reportedSpeed;  // the host's Speed, when it differs from the motion
};

TEST_F(SfAtsTest, LongBeaconWarnsOnlyAtAStopSignal) {
    Settings();
    Start();
    Frame();
    AtsCore::SetBeaconData(AtsBeaconData{0, 1, 600.0f, 0});
    Frame();
    EXPECT_TRUE(White());
    EXPECT_FALSE(Bell());
    EXPECT_EQ(_sound[0], Stop);
    AtsCore::SetBeaconData(AtsBeaconData{0, 0, 600.0f, 0});
    Frame();
    EXPECT_TRUE(Bell());
    EXPECT_TRUE(Red());
    EXPECT_FALSE(White());
    EXPECT_TRUE(Chime());
}

TEST_F(SfAtsTest, BeaconsRightAfterTheStartAreGatedExceptModeAndTimer) {
    Settings();
    AtsCore::Load();
    AtsCore::SetVehicleSpec(AtsVehicleSpec{8, 5, 1, 6, 10});
    AtsCore::Initialize(0);
    AtsCore::SetBeaconData(AtsBeaconData{0, 0, 600.0f, 0});   // long: gated
    AtsCore::SetBeaconData(AtsBeaconData{1, 0, 10.0f, 0});    // short: gated
    AtsCore::SetBeaconData(AtsBeaconData{60, 3, 0.0f, 0});    // timer start: not gated
    AtsCore::SetBeaconData(AtsBeaconData{25, 0, 0.0f, 250});  // mode 2: not gated
    Frame();
    EXPECT_TRUE(White());
    EXPECT_FALSE(Bell());
    EXPECT_FALSE(Chime());
    EXPECT_TRUE(_log.Containing("ReceiveSn").empty());
    EXPECT_EQ(_log.Containing("IllegalDeparturePreventSystem: Called: Start()").size(), 1u);
    // After the first frame the gate is open.
    AtsCore::SetBeaconData(AtsBeaconData{0, 0, 600.0f, 0});
    Frame();
    EXPECT_TRUE(Bell());
    // The timer ran in both frames: 1 ms in the first (no previous frame), then 16 ms.
    AtsCore::SetBeaconData(AtsBeaconData{61, 0, 0.0f, 16});
    EXPECT_EQ(_log.Containing("Evaluate").back(),
              "IllegalDeparturePreventSystem: Evaluate: Timer: 16, CurrentTime: 17");
    EXPECT_EQ(Frame().Brake, 9);
}

// Which gates each logical beacon type passes through, seen by the line its action logs: the
// initialisation gate (from the start of a run to the end of its first frame) and the stop gate
// (only at a signal showing stop, aspect 0).
struct GateCase {
    const char* Type;
    int32_t Number;  // its default host number
    bool InitialisationGate, StopGate;
    const char* Action;  // part of the line its action logs
};

TEST_F(SfAtsTest, EachBeaconTypePassesItsOwnGates) {
    Settings();
    const GateCase cases[] = {
        {"Long", 0, true, true, "TypeSController: Called: ReceiveLong()"},
        {"Short", 1, true, true, "TypeSNController: Called: ReceiveSn()"},
        {"SpeedLimitBySignal", 50, true, true, "TypeSTController: ReceiveScs"},
        {"SpeedLimitImmediately", 55, true, false, "TypeSNController: ReceiveSc:"},
        {"SpeedLimitByPoint", 56, true, false, "TypeSController: ReceiveSForSpeedLimit"},
        {"IllegalDeparturePreventionTimerStart", 60, false, false,
         "IllegalDeparturePreventSystem: Called: Start()"},
        {"IllegalDeparturePrevention", 61, true, true, "IllegalDeparturePreventSystem: Evaluate"},
    };
    struct Moment {
        const char* Name;
        bool Initialising;
        int32_t Signal;
    };
    const Moment moments[] = {
        {"before the first frame, at stop", true, 0},
        {"after the first frame, at proceed", false, 1},
        {"after the first frame, at stop", false, 0},
    };
    for (const GateCase& c : cases) {
        for (const Moment& m : moments) {
            SCOPED_TRACE(std::string(c.Type) + " " + m.Name);
            Start(false);
            if (!m.Initialising) Frame();
            _log.Lines.clear();
            AtsCore::SetBeaconData(AtsBeaconData{c.Number, m.Signal, 100.0f, 30});
            const bool passes =
                !(m.Initialising && c.InitialisationGate) && !(m.Signal != 0 && c.StopGate);
            EXPECT_EQ(_log.Containing(c.Action).size(), passes ? 1u : 0u);
            AtsCore::Dispose();
        }
    }
}

// Logical types that share a host number all act on its beacon, in their declaration order.
TEST_F(SfAtsTest, TypesSharingAHostNumberActInDeclarationOrder) {
    Settings("Short = 56\n");  // SpeedLimitByPoint keeps its default, 56
    Start();
    Frame();
    _log.Lines.clear();
    AtsCore::SetBeaconData(AtsBeaconData{56, 0, 0.0f, 30});
    EXPECT_EQ(
        _log.Containing("Type"),
        (std::vector<std::string>{
            "TypeSNController: Called: ReceiveSn()", "TypeSController: Called: RunImmediately()",
            "TypeSController: ReceiveSForSpeedLimit: Limit: 30km/h, Actual: 0km/h"}));
}

struct ModeCase {
    int32_t Optional;
    bool Skips;
};

TEST_F(SfAtsTest, OnlyModeTwoSkipsTheStartUpTest) {
    Settings();
    // Mode 2 is 200 to 299: both ends and one past each; 1, 12 and -2 are other modes.
    const ModeCase cases[] = {{199, false}, {200, true},   {299, true},  {300, false},
                              {100, false}, {1200, false}, {-250, false}};
    for (const ModeCase& c : cases) {
        SCOPED_TRACE(c.Optional);
        Start(false);
        AtsCore::SetBeaconData(AtsBeaconData{25, 3, 0.0f, c.Optional});
        Frame();
        EXPECT_EQ(White(), c.Skips);
        Frame();
        EXPECT_EQ(Bell(), !c.Skips);
        AtsCore::Dispose();
    }
}

TEST_F(SfAtsTest, ConfirmationNeedsLineA4AndResetNeedsLineE4) {
    Settings();
    Start();
    Frame();
    AtsCore::SetBeaconData(AtsBeaconData{0, 0, 600.0f, 0});
    Frame();
    AtsCore::KeyDown(static_cast<int32_t>(AtsKey::S));
    Frames(10);
    EXPECT_TRUE(Bell());  // slot 242 is 0
    _panel[242] = -1;     // any non-zero value energises the line
    Frame();
    EXPECT_FALSE(Bell());
    EXPECT_FALSE(White());
    AtsCore::KeyUp(static_cast<int32_t>(AtsKey::S));
    Frame();
    EXPECT_TRUE(White());
    EXPECT_TRUE(Chime());

    AtsCore::SetBeaconData(AtsBeaconData{1, 0, 0.0f, 0});
    Frame();
    EXPECT_EQ(Frame().Brake, 9);
    AtsCore::KeyDown(static_cast<int32_t>(AtsKey::B1));
    Frames(5);
    EXPECT_EQ(Frame().Brake, 9);  // slot 241 is 0
    _panel[241] = 1;
    EXPECT_EQ(Frame().Brake, 0);
    EXPECT_FALSE(Bell());
    EXPECT_TRUE(Chime());
}

// A line counts as energised for any value but 0, the most negative one included.
TEST_F(SfAtsTest, NegativeValuesEnergiseLineE4) {
    Settings();
    for (int32_t value : {-1, INT32_MIN}) {
        SCOPED_TRACE(value);
        Start();
        Frame();
        AtsCore::SetBeaconData(AtsBeaconData{1, 0, 0.0f, 0});
        EXPECT_EQ(Frame().Brake, 9);
        AtsCore::KeyDown(static_cast<int32_t>(AtsKey::B1));
        _panel[241] = value;
        EXPECT_EQ(Frame().Brake, 0);
        EXPECT_FALSE(Bell());
        AtsCore::KeyUp(static_cast<int32_t>(AtsKey::B1));
        _panel[241] = 0;
        AtsCore::Dispose();
    }
}

// The first frame of a run steps 1 ms (it has no previous frame), so with 16 ms frames the
// start-up bell rings from the second frame to the 126th, whose update starts at 1985 ms.
TEST_F(SfAtsTest, StartUpTestCountsTheOneMillisecondFirstFrame) {
    Settings();
    Start(false);
    Frame();
    EXPECT_FALSE(White() || Red() || Chime());
    EXPECT_EQ(_sound[0], Stop);
    for (int frame = 2; frame <= 126; ++frame) {
        Frame();
        ASSERT_TRUE(Bell() && Red() && Chime() && !White()) << "frame " << frame;
    }
    Frame();
    EXPECT_FALSE(Bell());
    EXPECT_FALSE(Red());
    EXPECT_TRUE(White());
    EXPECT_TRUE(Chime());
}

TEST_F(SfAtsTest, SupplySettingsEnergiseTheLinesWhateverTheirSlots) {
    Settings("SupplyLineE4 = true\nSupplyLineA4 = TRUE\n");
    Start();
    Frame();
    AtsCore::SetBeaconData(AtsBeaconData{0, 0, 600.0f, 0});
    Frame();
    AtsCore::KeyDown(static_cast<int32_t>(AtsKey::S));
    Frame();
    EXPECT_FALSE(Bell());
    AtsCore::KeyUp(static_cast<int32_t>(AtsKey::S));
    AtsCore::SetBeaconData(AtsBeaconData{1, 0, 0.0f, 0});
    EXPECT_EQ(Frame().Brake, 9);
    AtsCore::KeyDown(static_cast<int32_t>(AtsKey::B1));
    EXPECT_EQ(Frame().Brake, 0);
}

TEST_F(SfAtsTest, ChimeStopCountsOnceWhileA1IsHeld) {
    Settings();
    Start();
    Frame();
    AtsCore::SetBeaconData(AtsBeaconData{0, 0, 600.0f, 0});
    Frame();
    AtsCore::KeyDown(static_cast<int32_t>(AtsKey::A1));  // pressed while the bell rings
    Frame();
    _panel[242] = 1;
    AtsCore::KeyDown(static_cast<int32_t>(AtsKey::S));
    Frames(3);
    AtsCore::KeyUp(static_cast<int32_t>(AtsKey::S));
    Frames(20);
    EXPECT_FALSE(Bell());
    EXPECT_TRUE(Chime());  // A1 is still held, but its press is over
    AtsCore::KeyUp(static_cast<int32_t>(AtsKey::A1));
    Frame();
    AtsCore::KeyDown(static_cast<int32_t>(AtsKey::A1));
    Frame();
    EXPECT_FALSE(Chime());
}

TEST_F(SfAtsTest, ANewRunClearsRelaysAndDepartureTimer) {
    Settings();
    Start();
    AtsCore::SetBeaconData(AtsBeaconData{60, 0, 0.0f, 0});
    Frames(3);
    AtsCore::SetBeaconData(AtsBeaconData{1, 0, 0.0f, 0});
    EXPECT_EQ(Frame().Brake, 9);
    AtsCore::Initialize(0);
    EXPECT_EQ(Frame().Brake, 0);  // the first frame of a run: everything off
    EXPECT_FALSE(White());
    EXPECT_FALSE(Red());
    EXPECT_EQ(_sound[0], Stop);
    EXPECT_EQ(_sound[1], Stop);
    Frame();
    AtsCore::SetBeaconData(AtsBeaconData{61, 0, 0.0f, 0});
    EXPECT_EQ(_log.Containing("Evaluate").back(),
              "IllegalDeparturePreventSystem: Evaluate: Timer: 0, CurrentTime: 0");
    EXPECT_TRUE(Bell());  // the start-up test of the new run
    EXPECT_EQ(Frame().Brake, 0);
}

TEST_F(SfAtsTest, EmergencyOverridesBrakeAndPowerAndPassesTheReverser) {
    Settings();
    Start();
    AtsCore::SetPower(3);
    AtsCore::SetReverser(-1);
    AtsHandles normal = Frame();
    EXPECT_EQ(normal.Power, 3);
    EXPECT_EQ(normal.Brake, 0);
    AtsCore::SetBeaconData(AtsBeaconData{1, 0, 0.0f, 0});
    AtsHandles braked = Frame();
    EXPECT_EQ(braked.Brake, 9);
    EXPECT_EQ(braked.Power, 0);
    EXPECT_EQ(braked.Reverser, -1);
    EXPECT_EQ(braked.ConstantSpeed, AtsCscInstruction::Continue);
}

// Both orders of the speed-check lines: the limit line first for the ATS-S and ATS-SN checks, the
// ATS-S controller's line first for the stop-pattern check.
TEST_F(SfAtsTest, SpeedChecksUseTheMagnitudeOfTheDerivedSpeed) {
    Settings();
    Start();
    _speed = -56.25;         // 0.25 m backwards per frame
    _reportedSpeed = 300.0;  // what the host says the speedometer shows: not used
    Frames(3);
    _log.Lines.clear();
    AtsCore::SetBeaconData(AtsBeaconData{56, 2, 0.0f, 56});
    AtsCore::SetBeaconData(AtsBeaconData{55, 2, 0.0f, 57});
    AtsCore::SetBeaconData(AtsBeaconData{50, 0, 150.0f, 0});
    AtsCore::SetBeaconData(AtsBeaconData{50, 1, 150.0f, 0});  // not at a stop signal: ignored
    EXPECT_EQ(_log.Containing("Type"),
              (std::vector<std::string>{
                  "TypeSController: ReceiveSForSpeedLimit: Limit: 56km/h, Actual: 56.25km/h",
                  "TypeSController: Called: ReceiveLong()",
                  "TypeSNController: ReceiveSc: Limit: 57km/h, Actual: 56.25km/h",
                  "TypeSTController: ReceiveScs: Limit: 65km/h, Actual: 56.25km/h"}));
    _speed = -112.5;
    Frames(2);
    _log.Lines.clear();
    AtsCore::SetBeaconData(AtsBeaconData{55, 2, 0.0f, 60});
    AtsCore::SetBeaconData(AtsBeaconData{50, 0, 150.0f, 0});
    EXPECT_EQ(_log.Containing("Type"),
              (std::vector<std::string>{
                  "TypeSNController: ReceiveSc: Limit: 60km/h, Actual: 112.5km/h",
                  "TypeSController: Called: RunImmediately()",
                  "TypeSController: Called: RunImmediately()",
                  "TypeSTController: ReceiveScs: Limit: 65km/h, Actual: 112.5km/h"}));
}

TEST_F(SfAtsTest, ConfiguredSlotsMoveLampsLinesAndSounds) {
    // RedLamp asks for the white lamp's slot: it loses it and is neither written nor read.
    Settings("WhiteLamp = 5\nRedLamp = 5\nLineA4 = 100\nBell = 30\n");
    _panel.assign(256, 7);
    _sound.assign(256, 7);
    _panel[100] = 0;
    Start();
    Frame();
    EXPECT_EQ(_panel[5], 1);
    EXPECT_EQ(_panel[0], 7);
    EXPECT_EQ(_panel[1], 7);
    EXPECT_EQ(_sound[30], Stop);
    EXPECT_EQ(_sound[0], 7);
    AtsCore::SetBeaconData(AtsBeaconData{0, 0, 600.0f, 0});
    Frame();
    EXPECT_EQ(_panel[5], 0);
    EXPECT_EQ(_sound[30], Looping);
    AtsCore::KeyDown(static_cast<int32_t>(AtsKey::S));
    Frame();
    EXPECT_EQ(_sound[30], Looping);  // slot 242 holds 7, but line A4 is slot 100 now
    _panel[100] = 1;
    Frame();
    EXPECT_EQ(_sound[30], Stop);
    EXPECT_EQ(_panel[0], 7);
    EXPECT_EQ(_sound[0], 7);
}

TEST_F(SfAtsTest, BeaconNumbersFollowTheSettings) {
    Settings("Long = 3\nShort =\nInitializationMode = 3\n");
    Start(false);
    EXPECT_TRUE(_log.Containing("Beacon.Short").empty());
    EXPECT_EQ(_log.Containing("Beacon.").size(), 5u);
    _log.Lines.clear();
    // Number 3 is both the long beacon (gated right after the start) and the mode beacon.
    AtsCore::SetBeaconData(AtsBeaconData{3, 0, 0.0f, 200});
    Frame();
    EXPECT_TRUE(White());
    AtsCore::SetBeaconData(AtsBeaconData{0, 0, 0.0f, 0});  // no longer the long beacon
    Frame();
    EXPECT_FALSE(Bell());
    AtsCore::SetBeaconData(AtsBeaconData{1, 0, 0.0f, 0});  // empty value: the default 1
    AtsCore::SetBeaconData(AtsBeaconData{3, 0, 0.0f, 0});
    Frame();
    EXPECT_TRUE(Bell());
    EXPECT_EQ(_log.Containing(": Called: "),
              (std::vector<std::string>{"TypeSNController: Called: ReceiveSn()",
                                        "TypeSController: Called: RunImmediately()",
                                        "TypeSController: Called: ReceiveLong()"}));
}

TEST_F(SfAtsTest, WithoutSettingsEveryDefaultIsLoggedInOrder) {
    Settings();
    AtsCore::Load();
    std::vector<std::string> beacons = _log.Containing("BeaconTranslator");
    EXPECT_EQ(beacons,
              (std::vector<std::string>{
                  "BeaconTranslator: Using default index: Beacon.Long: 0",
                  "BeaconTranslator: Using default index: Beacon.Short: 1",
                  "BeaconTranslator: Using default index: Beacon.SpeedLimitBySignal: 50",
                  "BeaconTranslator: Using default index: Beacon.SpeedLimitImmediately: 55",
                  "BeaconTranslator: Using default index: Beacon.SpeedLimitByPoint: 56",
                  "BeaconTranslator: Using default index: "
                  "Beacon.IllegalDeparturePreventionTimerStart: 60",
                  "BeaconTranslator: Using default index: Beacon.IllegalDeparturePrevention: 61",
                  "BeaconTranslator: Using default index: Beacon.InitializationMode: 25"}));
    std::vector<std::string> slots = _log.Containing("AtsNamedIoArray");
    ASSERT_EQ(slots.size(), 8u);
    EXPECT_EQ(slots.front(), "AtsNamedIoArray: Using default index: PanelTypes.WhiteLamp: 0");
    EXPECT_EQ(slots.back(), "AtsNamedIoArray: Using default index: SoundTypes.ChimeRight: 22");
}

struct FailureCase {
    const char* Name;
    const char* Settings;
    const char* Message;  // part of the logged error
};

TEST_F(SfAtsTest, BadSettingsFailTheLoad) {
    const FailureCase cases[] = {
        {"no table path", "[Miravel.dll]\nLong = 0\n", "'ststoppatterntablepath' does not exist"},
        {"missing table", "[Miravel.dll]\nStStopPatternTablePath = absent.csv\n", "absent.csv"},
        {"empty table path", "[Miravel.dll]\nStStopPatternTablePath =\n", "does not exist"},
        {"beacon number a word",
         "[Miravel.dll]\nStStopPatternTablePath = pattern.csv\nShort = short\n", "short: "},
        {"slot beyond 32 bits",
         "[Miravel.dll]\nStStopPatternTablePath = pattern.csv\nBell = 99999999999\n",
         "PluginParameters.txt:3: [miravel.dll] bell: "},
        {"slot beyond the panel",
         "[Miravel.dll]\nStStopPatternTablePath = pattern.csv\nLineE4 = 300\n",
         "Load: PluginParameters.txt:3: [miravel.dll] linee4: The slot 300 is out of range; give "
         "a slot from 0 to 255."},
        {"supply not a boolean",
         "[Miravel.dll]\nStStopPatternTablePath = pattern.csv\nSupplyLineA4 = yes\n",
         "supplylinea4: "},
    };
    for (const FailureCase& c : cases) {
        SCOPED_TRACE(c.Name);
        Write("PluginParameters.txt", c.Settings);
        std::vector<std::string> errors;
        AtsDebug::SetSink([&](AtsDebug::LogLevelType level, std::string_view text) {
            if (level == AtsDebug::LogLevelType::Error) errors.emplace_back(text);
        });
        AtsCore::Load();
        AtsDebug::SetSink(nullptr);
        EXPECT_TRUE(AtsCore::IsFailed());
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find(c.Message), std::string::npos) << errors[0];
        AtsCore::Dispose();
    }
}

TEST_F(SfAtsTest, StopPatternBeaconWithoutValuesFailsSafe) {
    Write("pattern.csv", "0\n50\n");
    Settings();
    Start();
    AtsCore::SetPower(2);
    Frame();
    AtsCore::SetBeaconData(AtsBeaconData{50, 0, 100.0f, 0});
    EXPECT_TRUE(AtsCore::IsFailed());
    AtsHandles handles = Frame();
    EXPECT_EQ(handles.Brake, 9);
    EXPECT_EQ(handles.Power, 0);
}

}  // namespace
