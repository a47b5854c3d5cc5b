// Binding the sixteen entry points through a fake lookup: every name found, some missing (named in
// the table's order, their pointers null), none found; and every pointer taken from its own name.
#include "runtime/ats_host_entry_points.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <type_traits>
#include <vector>

namespace {

// On 32-bit Windows every entry point is standard-call: the callee removes its arguments.
#if defined(_WIN32) && (defined(__i386__) || defined(_M_IX86))
static_assert(std::is_same_v<AtsHostEntryPoints::ElapseFunction,
                             AtsHandles(__stdcall*)(AtsVehicleState, int32_t*, int32_t*)>);
static_assert(std::is_same_v<AtsHostEntryPoints::LoadFunction, void(__stdcall*)()>);
static_assert(std::is_same_v<AtsHostEntryPoints::IntFunction, void(__stdcall*)(int32_t)>);
static_assert(
    std::is_same_v<AtsHostEntryPoints::SetVehicleSpecFunction, void(__stdcall*)(AtsVehicleSpec)>);
static_assert(
    std::is_same_v<AtsHostEntryPoints::SetBeaconDataFunction, void(__stdcall*)(AtsBeaconData)>);
static_assert(!std::is_same_v<AtsHostEntryPoints::LoadFunction, void(__cdecl*)()>);
#endif

// The interface's table, index by index.
const std::vector<std::string> kInterfaceOrder = {
    "Load",     "Dispose",   "GetPluginVersion", "SetVehicleSpec", "Initialize", "Elapse",
    "SetPower", "SetBrake",  "SetReverser",      "KeyDown",        "KeyUp",      "HornBlow",
    "DoorOpen", "DoorClose", "SetSignal",        "SetBeaconData"};

// A library that exports every name of the table except `absent`: the address of name i is
// &Cells[i]. Remembers the names it was asked for, in order.
struct FakeLibrary {
    std::set<std::string> Absent;
    char Cells[AtsHostEntryPointCount] = {};
    std::vector<std::string> Asked;

    void* operator()(const char* name) {
        Asked.push_back(name);
        if (Absent.count(name) != 0) return nullptr;
        for (size_t i = 0; i < kInterfaceOrder.size(); ++i) {
            if (kInterfaceOrder[i] == name) return &Cells[i];
        }
        return nullptr;
    }
};

// The sixteen pointers as addresses, member by member in the interface's order.
std::vector<void*> Addresses(const AtsHostEntryPoints& e) {
    return {reinterpret_cast<void*>(e.Load),
            reinterpret_cast<void*>(e.Dispose),
            reinterpret_cast<void*>(e.GetPluginVersion),
            reinterpret_cast<void*>(e.SetVehicleSpec),
            reinterpret_cast<void*>(e.Initialize),
            reinterpret_cast<void*>(e.Elapse),
            reinterpret_cast<void*>(e.SetPower),
            reinterpret_cast<void*>(e.SetBrake),
            reinterpret_cast<void*>(e.SetReverser),
            reinterpret_cast<void*>(e.KeyDown),
            reinterpret_cast<void*>(e.KeyUp),
            reinterpret_cast<void*>(e.HornBlow),
            reinterpret_cast<void*>(e.DoorOpen),
            reinterpret_cast<void*>(e.DoorClose),
            reinterpret_cast<void*>(e.SetSignal),
            reinterpret_cast<void*>(e.SetBeaconData)};
}

TEST(AtsHostEntryPoints, NamesFollowTheInterfaceTable) {
    ASSERT_EQ(AtsHostEntryPointCount, kInterfaceOrder.size());
    for (size_t i = 0; i < AtsHostEntryPointCount; ++i) {
        EXPECT_EQ(AtsHostEntryPointNames[i], kInterfaceOrder[i]) << "index " << i;
    }
    EXPECT_EQ(std::string(AtsHostEntryPointNames[AtsHostEntryPoints::ElapseIndex]), "Elapse");
    EXPECT_EQ(AtsHostAllEntryPoints, 0xFFFFu);
}

struct BindCase {
    const char* Label;
    std::set<std::string> Absent;
    uint32_t Found;
    std::vector<std::string> Missing;  // in the table's order
};

TEST(AtsHostEntryPoints, BindsFromTheLookupAndNamesTheMissingInOrder) {
    const std::set<std::string> all(kInterfaceOrder.begin(), kInterfaceOrder.end());
    const BindCase cases[] = {
        {"all found", {}, 0xFFFF, {}},
        // Given out of order: reported in the table's order.
        {"some missing",
         {"SetSignal", "KeyDown", "HornBlow", "KeyUp"},
         0xFFFF & ~((1u << 9) | (1u << 10) | (1u << 11) | (1u << 14)),
         {"KeyDown", "KeyUp", "HornBlow", "SetSignal"}},
        {"first and last missing", {"Load", "SetBeaconData"}, 0x7FFE, {"Load", "SetBeaconData"}},
        {"only Elapse missing", {"Elapse"}, 0xFFDF, {"Elapse"}},
        {"none found", all, 0, kInterfaceOrder},
    };
    for (const BindCase& c : cases) {
        SCOPED_TRACE(c.Label);
        FakeLibrary library;
        library.Absent = c.Absent;
        AtsHostEntryPoints entry;
        const uint32_t found = entry.Bind(library);
        EXPECT_EQ(found, c.Found);
        EXPECT_EQ(AtsHostEntryPoints::MissingNames(found), c.Missing);
        // Every name asked once, in the table's order, whatever was missing.
        EXPECT_EQ(library.Asked, kInterfaceOrder);
        const std::vector<void*> addresses = Addresses(entry);
        for (size_t i = 0; i < AtsHostEntryPointCount; ++i) {
            const bool absent = c.Absent.count(kInterfaceOrder[i]) != 0;
            EXPECT_EQ(addresses[i], absent ? nullptr : &library.Cells[i]) << kInterfaceOrder[i];
        }
    }
}

TEST(AtsHostEntryPoints, BindingAgainReplacesEveryPointer) {
    FakeLibrary complete;
    AtsHostEntryPoints entry;
    ASSERT_EQ(entry.Bind(complete), 0xFFFFu);
    FakeLibrary empty;
    empty.Absent.insert(kInterfaceOrder.begin(), kInterfaceOrder.end());
    EXPECT_EQ(entry.Bind(empty), 0u);
    for (void* address : Addresses(entry)) EXPECT_EQ(address, nullptr);
}

}  // namespace
