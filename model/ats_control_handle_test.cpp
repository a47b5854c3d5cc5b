/*
 * Checks the notch arithmetic, the predicates and the two sets of positions kept by
 * AtsControlHandle. Ordered positions enter through SetOrderedHandlePosition and reach the output
 * only through Update, while the output setters write the output directly. The predicates are
 * therefore tested by setting the output, and the last test follows a position through the whole
 * path.
 */
#include "model/ats_control_handle.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

using Type = AtsSimulationEnvironment::ControlHandleType;

TEST(AtsControlHandleTest, NotchesDerivedFromTheSpec) {
    // The values are read back by the accessors as 8 brake notches, 5 power notches, ATS notch 1
    // and B67 notch 6; emergency is 8 + 1 = 9.
    AtsControlHandle handle(AtsVehicleSpec{8, 5, 1, 6, 10});
    EXPECT_EQ(handle.EmergencyServiceBrake(), 8);
    EXPECT_EQ(handle.EmergencyBrake(), 9);
    EXPECT_EQ(handle.MaximumServiceBrake(), 6);
    EXPECT_EQ(handle.ServiceBrakeCanConfirmAts(), 1);
    EXPECT_EQ(handle.MaximumTractionPosition(), 5);
}

TEST(AtsControlHandleTest, EmergencyBrakeOfTheLargestSpecWrapsWithoutOverflow) {
    // INT32_MAX + 1 is computed unsigned as 2147483648, which converts back to INT32_MIN.
    AtsControlHandle handle(AtsVehicleSpec{INT32_MAX, 5, 1, 6, 10});
    EXPECT_EQ(handle.EmergencyBrake(), INT32_MIN);
}

TEST(AtsControlHandleTest, BrakePredicatesTestTheOutput) {
    struct Case {
        int32_t brake;
        bool applied, service, emergencyService, emergency;
    };
    // With 8 brake notches, 8 is still a service position and 9 is emergency. 20 counts as applied
    // but as neither of these, because the emergency test is an equality and not a lower bound.
    const Case cases[] = {
        {0, false, false, false, false}, {1, true, true, false, false},
        {8, true, true, true, false},    {9, true, false, false, true},
        {20, true, false, false, false},
    };
    for (const Case& c : cases) {
        AtsControlHandle handle(AtsVehicleSpec{8, 5, 1, 6, 10});
        // The ordered brake stays at 0 in each case, so a predicate that read it instead of the
        // output would fail.
        handle.SetOrderedHandlePosition(0, Type::Brake);
        handle.SetBrakePosition(c.brake);
        EXPECT_EQ(handle.IsAppliedBrake(), c.applied) << c.brake;
        EXPECT_EQ(handle.IsAppliedServiceBrake(), c.service) << c.brake;
        EXPECT_EQ(handle.IsAppliedEmergencyServiceBrake(), c.emergencyService) << c.brake;
        EXPECT_EQ(handle.IsAppliedEmergencyBrake(), c.emergency) << c.brake;
    }
}

TEST(AtsControlHandleTest, ReverserAndTractionPredicates) {
    AtsControlHandle handle(AtsVehicleSpec{8, 5, 1, 6, 10});
    handle.SetReverserPosition(-1);
    EXPECT_TRUE(handle.IsPlacedOnReverserBack());
    EXPECT_FALSE(handle.IsPlacedOnReverserFront());
    EXPECT_FALSE(handle.IsPlacedOnReverserNeutral());
    EXPECT_FALSE(handle.IsAppliedTraction());
    handle.SetTractionPosition(1);
    EXPECT_TRUE(handle.IsAppliedTraction());
}

TEST(AtsControlHandleTest, OrderedPositionsBecomeTheOutputAtUpdate) {
    AtsControlHandle handle(AtsVehicleSpec{8, 5, 1, 6, 10});
    handle.SetOrderedHandlePosition(3, Type::Power);
    handle.SetOrderedHandlePosition(20, Type::Brake);
    handle.SetOrderedHandlePosition(-1, Type::Reverser);
    // Ordering alone does not move the output; that takes the Update below.
    EXPECT_EQ(handle.TractionPosition(), 0);
    // A type that names no handle changes nothing, whichever field it might have reached.
    for (int32_t type : {-1, 3, 7}) handle.SetOrderedHandlePosition(99, static_cast<Type>(type));
    EXPECT_EQ(handle.Ordered().Power, 3);
    EXPECT_EQ(handle.Ordered().Brake, 20);
    EXPECT_EQ(handle.Ordered().Reverser, -1);
    EXPECT_EQ(handle.Ordered().ConstantSpeed, 0);
    handle.Update();
    EXPECT_EQ(handle.TractionPosition(), 3);
    EXPECT_EQ(handle.BrakePosition(), 20);
    EXPECT_EQ(handle.ReverserPosition(), -1);
    // An override changes the output of this frame only, so the ordered position must still read 3
    // afterwards.
    handle.SetTractionPosition(0);
    EXPECT_EQ(handle.OrderedTractionPosition(), 3);
    EXPECT_EQ(handle.Operation().ConstantSpeed, 0);
}

}  // namespace
