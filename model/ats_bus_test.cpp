/*
 * Pins down how AtsBus entries behave when declared, written, reset and looked up. Each test
 * builds its own bus, declares names with the Add calls and then works through the indexer.
 */
#include "model/ats_bus.h"

#include <gtest/gtest.h>

#include "runtime/ats_errors.h"

namespace {

TEST(AtsBusTest, DeclaringAnExistingNameChangesNothing) {
    AtsBus bus;
    EXPECT_TRUE(bus.AddInt32("A", 5));
    EXPECT_FALSE(bus.AddInt32("A", 7));
    // Names are shared by all kinds, so a name declared as int32 is refused as a boolean too, and
    // the entry's boolean field stays false.
    EXPECT_FALSE(bus.AddBoolean("A", true));
    EXPECT_EQ(bus["A"].AsInt32(), 5);
    EXPECT_EQ(bus["A"].DefaultValue.Int32Value, 5);
    EXPECT_FALSE(bus["A"].AsBoolean());
}

TEST(AtsBusTest, ResetRestoresDefaultsOfEveryField) {
    AtsBus bus;
    bus.AddInt32("A", 5);
    bus.AddString("S", std::string("start"));
    bus["A"].SetAsInt32(9);
    bus["A"].SetAsString(std::string("text"));  // another kind's field: Int32Value untouched
    bus["S"].SetAsString(std::string("changed"));
    EXPECT_EQ(bus["A"].AsInt32(), 9);
    // Setting a value leaves its default alone, which is what lets Reset clear the string again.
    EXPECT_FALSE(bus["A"].DefaultValue.StringValue.has_value());
    bus.Reset();
    EXPECT_EQ(bus["A"].AsInt32(), 5);
    EXPECT_FALSE(bus["A"].AsString().has_value());
    EXPECT_EQ(bus["S"].AsString(), std::string("start"));
}

TEST(AtsBusTest, Fp32IsAViewOfTheFp64Field) {
    AtsBus bus;
    bus.AddFp64("F", 0.1);
    EXPECT_EQ(bus["F"].AsFp32(), 0.1f);
    // 2.5 is exact in binary, so widening it from float to double loses nothing and exact
    // comparison holds.
    bus["F"].SetAsFp32(2.5f);
    EXPECT_EQ(bus["F"].AsFp64(), 2.5);
}

TEST(AtsBusTest, NamesAreCaseSensitiveAndMissingNamesFail) {
    AtsBus bus;
    EXPECT_TRUE(bus.AddBoolean("Name", true));
    EXPECT_TRUE(bus.AddBoolean("name", false));
    EXPECT_TRUE(bus["Name"].AsBoolean());
    EXPECT_FALSE(bus["name"].AsBoolean());
    AtsBus::ValueSet& entry = bus["Name"];
    bus.AddInt32("Other", 1);  // references stay valid as entries are added
    EXPECT_TRUE(entry.AsBoolean());
    try {
        bus["NAME"];
        // Reached only if the lookup did not throw.
        FAIL();
    } catch (const AtsKeyNotFoundError& e) {
        EXPECT_STREQ(e.what(), "AtsBus: The key does not exist: NAME");
    }
}

}  // namespace
