// Soak: 10,000 Load/Dispose cycles of the built Miravel library with its files, each a short run,
// and 10,000 times loading and unloading the built Korvane library itself (each load and unload
// runs its entry point on its settings file). No cycle may fail, and the process must not grow:
// natively and under Wine its memory after the cycles is compared with the memory after a
// warm-up; in the asan preset LeakSanitizer checks at exit that every cycle released what it
// allocated.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "tests/korvane_vehicle.h"
#include "tests/miravel_vehicle.h"
#include "tests/process_memory.h"

namespace {

constexpr int kWarmUpCycles = 500;
constexpr int kCycles = 10000;
#if defined(_WIN32)
// Under Wine, unloading a DLL leaves about 260 bytes a cycle inside the statically linked thread
// runtime (its key table and thread handle); allowed here, so that anything of ours still shows.
constexpr std::uintmax_t kAllowedGrowth = 5u << 20;
#else
// Allowance for allocator bookkeeping; a leak of even 200 bytes a cycle exceeds it.
constexpr std::uintmax_t kAllowedGrowth = 2u << 20;
#endif

TEST(MiravelSoak, TenThousandLoadDisposeCyclesNeitherFailNorGrow) {
    MiravelVehicle vehicle(MIRAVEL_LIBRARY_PATH);
    ASSERT_TRUE(vehicle.Exports().IsComplete()) << vehicle.Exports().Problem();
    vehicle.WriteGoodFiles();
    std::uintmax_t mark = vehicle.Folder().LogSize();
    std::uintmax_t warm = 0;
    for (int cycle = 0; cycle < kCycles; ++cycle) {
        if (cycle == kWarmUpCycles) warm = ProcessMemory::Bytes();
        MiravelVehicle::Frame frame = vehicle.DriveOneRun();
        vehicle.Exports().KeyDown(0);
        vehicle.Exports().SetBeaconData(AtsBeaconData{0, 0, 100.0f, 0});
        vehicle.Elapse(1032, 100.5);
        vehicle.Dispose();
        ASSERT_TRUE(ExpectedHandles::Same(frame.Handles, vehicle.Expected().Driver()))
            << "cycle " << cycle << ": " << ExpectedHandles::Describe(frame.Handles);
    }
    std::uintmax_t after = ProcessMemory::Bytes();
    EXPECT_EQ(vehicle.ErrorLinesSince(mark), std::vector<std::string>{});
    if (ProcessMemory::IsComparable() && warm != 0) {
        EXPECT_LE(after, warm + kAllowedGrowth)
            << "memory grew from " << warm << " to " << after << " bytes over "
            << (kCycles - kWarmUpCycles) << " cycles";
    }
}

// Every load of the DLL used to leak one TLS index of the process, so that after about 1,088 loads
// the runtime aborted the host; the count here is well past that.
TEST(MiravelSoak, TwoThousandLibraryLoadUnloadCyclesKeepWorking) {
    MiravelVehicle vehicle(MIRAVEL_LIBRARY_PATH);
    vehicle.WriteGoodFiles();
    const std::string copy = vehicle.Folder().PathOf(vehicle.LibraryName());
    for (int cycle = 0; cycle < 2000; ++cycle) {
        PluginExports library(copy);
        ASSERT_TRUE(library.IsComplete()) << "cycle " << cycle << ": " << library.Problem();
        if (cycle % 500 == 499) {
            library.Load();
            library.SetVehicleSpec(MiravelVehicle::TestVehicleSpec);
            library.Initialize(0);
            library.SetPower(3);
            std::vector<int32_t> panel(256, 0), sound(256, 0);
            AtsVehicleState state{};
            state.Time = 1000;
            AtsHandles handles = library.Elapse(state, panel.data(), sound.data());
            EXPECT_EQ(handles.Power, 3) << "cycle " << cycle;
            library.Dispose();
        }
    }
}

TEST(KorvaneSoak, TenThousandLibraryLoadUnloadCyclesNeitherFailNorGrow) {
    KorvaneVehicle vehicle(KORVANE_LIBRARY_PATH);
    vehicle.Folder().Write("Korvane.ini", KorvaneVehicle::SettingsText(KorvaneVehicle::Good));
    const std::vector<int32_t> expected = KorvaneVehicle::ExpectedPanel(KorvaneVehicle::Good);
    std::uintmax_t warm = 0;
    for (int cycle = 0; cycle < kCycles; ++cycle) {
        if (cycle == kWarmUpCycles) warm = ProcessMemory::Bytes();
        const bool probe = cycle % 1000 == 999;
        // Now and then the settings file is taken away: only a load that really runs the library's
        // initialisation again writes it anew, which shows that the unload was one.
        if (probe) vehicle.Folder().Remove("Korvane.ini");
        vehicle.LoadLibrary();
        ASSERT_TRUE(vehicle.Exports().IsComplete()) << "cycle " << cycle;
        if (probe) {
            ASSERT_TRUE(vehicle.Folder().Exists("Korvane.ini")) << "cycle " << cycle;
            vehicle.UnloadLibrary();
            vehicle.Folder().Write("Korvane.ini",
                                   KorvaneVehicle::SettingsText(KorvaneVehicle::Good));
            vehicle.LoadLibrary();
            ASSERT_EQ(vehicle.DriveOneRun(), expected) << "cycle " << cycle;
        } else {
            std::vector<int32_t> panel, sound;
            vehicle.Exports().Load();
            vehicle.Elapse(cycle, panel, sound);
            vehicle.Exports().Dispose();
        }
        vehicle.UnloadLibrary();
    }
    std::uintmax_t after = ProcessMemory::Bytes();
    if (ProcessMemory::IsComparable() && warm != 0) {
        EXPECT_LE(after, warm + kAllowedGrowth)
            << "memory grew from " << warm << " to " << after << " bytes over "
            << (kCycles - kWarmUpCycles) << " cycles";
    }
}

}  // namespace
