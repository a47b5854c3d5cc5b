/*
 * Checks the key table and the simulation states, the two kinds of per-frame data that are copied
 * from one object to another. For the keys the copy takes over every entry; for the states it
 * leaves the speed derived from the location behind.
 */
#include "model/ats_key_states.h"

#include <gtest/gtest.h>

#include "model/ats_simulation_states.h"

namespace {

TEST(AtsKeyStatesTest, AllKeysStartUpAndCopyEntryByEntry) {
    AtsKeyStates current;
    AtsKeyStates last;
    for (int32_t k = 0; k < AtsKeyCount; ++k) EXPECT_TRUE(current[static_cast<AtsKey>(k)].IsUp());
    // One key is pressed and another left alone, so the copy is seen to carry both states to the
    // right entries.
    current[AtsKey::L].SetState(AtsKeyStates::KeyState::StateType::Down);
    last.CopyFrom(current);
    EXPECT_TRUE(last[AtsKey::L].IsDown());
    EXPECT_TRUE(last[AtsKey::S].IsUp());
    EXPECT_TRUE(AtsKeyStates::IsValidKey(15));
    EXPECT_FALSE(AtsKeyStates::IsValidKey(16));
    EXPECT_FALSE(AtsKeyStates::IsValidKey(-1));
}

TEST(AtsSimulationStatesTest, CopyKeepsTheDerivedSpeed) {
    AtsSimulationStates a;
    AtsSimulationStates b;
    EXPECT_EQ(a.DoorState(), AtsSimulationStates::DoorStateType::NotInitialized);
    AtsVehicleState state{};
    state.Speed = -12.5f;
    state.Time = 7;
    a.SetVehicleState(state);
    a.SetDoorState(AtsSimulationStates::DoorStateType::Open);
    a.SetVelocityFromDeltaLocation(33.0f);
    // The two objects get different derived speeds, 33 and -4, so that the checks after the copy
    // can tell whose value survived: b keeps its own -4, while the vehicle's speed of -12.5 comes
    // from a.
    b.SetVelocityFromDeltaLocation(-4.0f);
    b.CopyFrom(a);
    EXPECT_EQ(b.SimulationTime(), 7);
    EXPECT_EQ(b.DoorState(), AtsSimulationStates::DoorStateType::Open);
    EXPECT_FLOAT_EQ(b.VelocityFromDeltaLocation(), -4.0f);
    EXPECT_FLOAT_EQ(b.AbsoluteVelocityFromDeltaLocation(), 4.0f);
    EXPECT_FLOAT_EQ(b.Velocity(), -12.5f);
    EXPECT_FLOAT_EQ(b.AbsoluteVelocity(), 12.5f);
}

}  // namespace
