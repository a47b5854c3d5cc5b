// Soak: thousands of Load/Dispose cycles of the built Miravel library with its files, each cycle a
// short run. No cycle may fail, and the process must not grow: natively and under Wine its memory
// after the cycles is compared with the memory after a warm-up; in the asan preset LeakSanitizer
// checks at exit that everything a cycle allocated was released.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/miravel_vehicle.h"
#include "tests/process_memory.h"

namespace {

constexpr int kWarmUpCycles = 500;
constexpr int kCycles = 10000;
// Allowance for allocator bookkeeping; a leak of even 200 bytes a cycle exceeds it.
constexpr std::uintmax_t kAllowedGrowth = 2u << 20;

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

}  // namespace
