// The guide's behaviour does what the guide says, through the export layer: lamp and power follow
// the doors, key D plays the chime once, and the settings move the slots.
#include "examples/guide/door_interlock.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "params/ats_test_folder.h"
#include "runtime/ats_behaviour_registry.h"
#include "runtime/ats_core.h"
#include "runtime/ats_module.h"

namespace {

constexpr int32_t Play = AtsSoundControlInstruction::Play;
constexpr int32_t Continue = AtsSoundControlInstruction::Continue;

class DoorInterlockTest : public testing::Test {
  protected:
    // Puts the registry and module path in place before Start calls Load. The path's file name,
    // Guide.dll, is also the settings section the second test writes.
    void SetUp() override {
        _registry.Add<DoorInterlock>("DoorInterlock");
        AtsModule::OverridePathForTesting(_folder.PathOf("Guide.dll"));
        AtsBehaviourRegistry::OverrideForTesting(&_registry);
    }
    // Dispose comes first, while the registry the behaviour came from is still installed; the
    // overrides are static state and must not reach the next test.
    void TearDown() override {
        AtsCore::Dispose();
        AtsBehaviourRegistry::OverrideForTesting(nullptr);
        AtsModule::OverridePathForTesting(std::nullopt);
    }

    // Kept apart from SetUp so that a test can write its settings file before Load. Power 3 is the
    // driver's handle that the frames then pass on or override.
    void Start() {
        AtsCore::Load();
        ASSERT_FALSE(AtsCore::IsFailed());
        AtsCore::SetVehicleSpec(AtsVehicleSpec{8, 5, 2, 7, 6});
        AtsCore::Initialize(0);
        AtsCore::SetPower(3);
    }

    AtsHandles Frame() {
        AtsVehicleState state{};
        // Time advances by 20 a frame: 20, 40, 60.
        state.Time = 20 * ++_frame;
        return AtsCore::Elapse(state, _panel.data(), _sound.data());
    }

    AtsTestFolder _folder;
    AtsBehaviourRegistry _registry;
    int _frame = 0;
    std::vector<int32_t> _panel = std::vector<int32_t>(256, 0);
    std::vector<int32_t> _sound = std::vector<int32_t>(256, 0);
};

TEST_F(DoorInterlockTest, LampAndPowerFollowTheDoorsAndKeyDChimesOnce) {
    Start();
    AtsCore::DoorOpen();
    // The driver's handle is still at 3; the open doors bring the output to 0.
    EXPECT_EQ(Frame().Power, 0);
    EXPECT_EQ(_panel[50], 0);
    AtsCore::DoorClose();
    EXPECT_EQ(Frame().Power, 3);
    EXPECT_EQ(_panel[50], 1);
    EXPECT_EQ(_sound[50], Continue);
    AtsCore::KeyDown(static_cast<int32_t>(AtsKey::D));
    Frame();
    EXPECT_EQ(_sound[50], Play);
    Frame();  // still held: no second chime
    EXPECT_EQ(_sound[50], Continue);
}

TEST_F(DoorInterlockTest, TheSettingsMoveTheSlots) {
    _folder.Write("PluginParameters.txt", "[Guide.dll]\nDoorLamp = 60\nDoorChime = 61\n");
    Start();
    AtsCore::DoorClose();
    // Both events precede a single frame, which must show the lamp and the chime together.
    AtsCore::KeyDown(static_cast<int32_t>(AtsKey::D));
    Frame();
    EXPECT_EQ(_panel[60], 1);
    EXPECT_EQ(_sound[61], Play);
    // The default slot stays at its initial 0, so the lamp has moved and is not written twice.
    EXPECT_EQ(_panel[50], 0);
}

}  // namespace
