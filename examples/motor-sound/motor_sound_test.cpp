// The example's behaviours inside a test program, with the framework's own export layer and the
// software audio device: the demand each handle position gives, the smoothed value on the bus,
// and a machine without an audio device.
#include "examples/motor-sound/motor_sound.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "examples/motor-sound/traction_demand.h"
#include "motornoise/ats_motor_noise.h"
#include "params/ats_test_folder.h"
#include "platform/platform_software_audio_device.h"
#include "runtime/ats_behaviour_registry.h"
#include "runtime/ats_core.h"
#include "runtime/ats_debug.h"
#include "runtime/ats_module.h"
#include "runtime/ats_simulation_environment.h"

namespace {

TEST(TractionDemandTest, DemandOfEachHandlePosition) {
    struct Case {
        int32_t Power, Brake, Reverser;
        float Speed;
        double Demand;
    } cases[] = {
        {0, 0, 1, 30.0f, 0.0},    // coasting
        {5, 0, 1, 0.0f, 1.0},     // the top notch, also from a stand
        {2, 0, -1, 10.0f, 0.4},   // backwards
        {3, 0, 0, 10.0f, 0.0},    // reverser in neutral: no traction
        {3, 4, 1, 20.0f, -0.5},   // the brake wins over power
        {0, 8, 1, 20.0f, -1.0},   // the highest service notch
        {0, 9, 1, 20.0f, -1.0},   // the emergency brake counts as full
        {0, 4, 1, 0.0f, 0.0},     // a standing train makes no braking noise
        {0, 4, 1, -15.0f, -0.5},  // rolling backwards still brakes
    };
    for (const Case& c : cases) {
        EXPECT_DOUBLE_EQ(TractionDemand::Demand(c.Power, 5, c.Brake, 8, c.Reverser, c.Speed),
                         c.Demand)
            << "power " << c.Power << " brake " << c.Brake << " reverser " << c.Reverser
            << " speed " << c.Speed;
    }
}

class MotorSoundBehavioursTest : public testing::Test {
  protected:
    void SetUp() override {
        for (const auto& entry : std::filesystem::directory_iterator(MOTOR_SOUND_SAMPLES_DIR)) {
            std::ifstream in(entry.path(), std::ios::binary);
            std::ostringstream bytes;
            bytes << in.rdbuf();
            _folder.Write(entry.path().filename().string(), bytes.str());
        }
        AtsModule::OverridePathForTesting(_folder.PathOf("MotorSound.dll"));
        AtsDebug::SetSink([this](AtsDebug::LogLevelType level, std::string_view line) {
            if (level == AtsDebug::LogLevelType::Warning || level == AtsDebug::LogLevelType::Error)
                _lines.emplace_back(line);
        });
    }
    void TearDown() override {
        AtsCore::Dispose();
        PlatformSoftwareAudioDevice::SetFaultsForTesting({});
        AtsDebug::SetSink(nullptr);
        AtsModule::OverridePathForTesting(std::nullopt);
    }

    void StartRun() {
        AtsCore::Load();
        AtsCore::SetVehicleSpec(AtsVehicleSpec{8, 5, 2, 7, 6});
        AtsCore::Initialize(0);
        AtsCore::SetReverser(1);
        AtsCore::SetPower(5);
    }

    AtsHandles Frame() {
        AtsVehicleState state{};
        state.Time = 20 * ++_frame;
        state.Speed = 10.0f;
        return AtsCore::Elapse(state, _panel.data(), _sound.data());
    }

    static double Traction() {
        return AtsSimulationEnvironment::Instance()->Bus()[TractionDemand::TractionKey].AsFp64();
    }

    AtsTestFolder _folder;
    std::vector<std::string> _lines;
    int _frame = 0;
    std::vector<int32_t> _panel = std::vector<int32_t>(256, 0);
    std::vector<int32_t> _sound = std::vector<int32_t>(256, 0);
};

// The sample SmoothingTime is 500 ms: a step of the notch covers about 63 % in that time, and a
// new run starts from rest.
TEST_F(MotorSoundBehavioursTest, TheBusValueFollowsANotchStepWithinTheSmoothingTime) {
    StartRun();
    ASSERT_FALSE(AtsCore::IsFailed()) << testing::PrintToString(_lines);
    Frame();
    EXPECT_EQ(Traction(), 0.0) << "the first frame of a run starts from rest";
    double previous = 0.0;
    for (int i = 1; i < 25; ++i) {
        Frame();
        EXPECT_GT(Traction(), previous) << "frame " << _frame;
        previous = Traction();
    }
    EXPECT_NEAR(Traction(), 0.63, 0.03) << "after 500 ms";
    for (int i = 0; i < 100; ++i) Frame();
    EXPECT_NEAR(Traction(), 1.0, 0.01);
    AtsCore::Initialize(0);
    EXPECT_EQ(Traction(), 0.0);
    EXPECT_TRUE(_lines.empty()) << testing::PrintToString(_lines);
}

TEST_F(MotorSoundBehavioursTest, WithoutAnAudioDeviceWarnsAndRunsSilently) {
    PlatformSoftwareAudioDevice::Faults faults;
    faults.RefuseDevice = true;
    PlatformSoftwareAudioDevice::SetFaultsForTesting(faults);
    StartRun();
    EXPECT_FALSE(AtsCore::IsFailed()) << testing::PrintToString(_lines);
    for (int i = 0; i < 50; ++i) EXPECT_EQ(Frame().Power, 5);
    ASSERT_EQ(_lines.size(), 1u) << testing::PrintToString(_lines);
    EXPECT_EQ(_lines[0].rfind("MotorSound: Awake: No audio device, the motor is silent: ", 0), 0u)
        << _lines[0];
    EXPECT_EQ(PlatformSoftwareAudioDevice::LiveDeviceCount(), 0);
}

// A behaviour that fails in the frame it is told to, running after MotorSound.
class FailingBehaviour final : public IAtsBehaviour {
  public:
    static bool FailNow;
    void Awake(AtsSimulationEnvironment&) override {}
    void OnDestroy() override {}
    void OnActivate() override {}
    void OnStart(AtsInitialHandlePosition) override {}
    void OnDoorStateChanged(AtsSimulationStates::DoorStateType) override {}
    void OnHornBlew(AtsHornType) override {}
    void OnControlHandleMoved(int32_t, AtsSimulationEnvironment::ControlHandleType) override {}
    void OnSignalChanged(int32_t) override {}
    void OnBeaconDataReceived(AtsBeaconData) override {}
    void Update() override {
        if (FailNow) throw std::runtime_error("FailingBehaviour: Update: failed for the test");
    }
};
bool FailingBehaviour::FailNow = false;

// Another behaviour's failure stops the frames, so MotorSound releases its sounds at once
// rather than leaving them looping until Dispose.
TEST_F(MotorSoundBehavioursTest, AnotherBehavioursFailureReleasesTheSounds) {
    AtsBehaviourRegistry registry;
    registry.Add<TractionDemand>("TractionDemand");
    registry.Add<MotorSound>("MotorSound");
    registry.Add<FailingBehaviour>("FailingBehaviour");
    AtsBehaviourRegistry::OverrideForTesting(&registry);
    FailingBehaviour::FailNow = false;
    StartRun();
    for (int i = 0; i < 20; ++i) Frame();
    ASSERT_NE(AtsMotorNoise::DeviceForTesting(), nullptr) << "the motor plays";
    FailingBehaviour::FailNow = true;
    EXPECT_EQ(Frame().Power, 0);
    EXPECT_TRUE(AtsCore::IsFailed());
    EXPECT_EQ(AtsMotorNoise::DeviceForTesting(), nullptr) << "released on entering the failure";
    EXPECT_EQ(PlatformSoftwareAudioDevice::LiveDeviceCount(), 0);
    AtsCore::Dispose();
    AtsBehaviourRegistry::OverrideForTesting(nullptr);
    FailingBehaviour::FailNow = false;
}

}  // namespace
