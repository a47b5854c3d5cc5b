// The fault lamp (FailureLamp) at the last slot of the panel and one past it, in every way the
// settings reach it: settings that read well, settings that read well but fail later (a beacon
// number that is no number), and settings that cannot be read at all or only up to a bad line.
// Slot 255 shows the state (0 while Miravel works, 1 in its failed state); slot 256 lies outside
// the host's array, so nothing is ever written there, and a readable file with it fails the load.
// Through the built library, natively and under Wine; the panel handed to Elapse is longer than
// the host's 256 slots, so a write past them would show.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/ats_host_interface.h"
#include "tests/miravel_vehicle.h"

namespace {

constexpr int kLonger = MiravelVehicle::ArrayLength + 8;

struct Case {
    const char* Name;
    const char* Lines;  // the section's lines after the table path
    int32_t Lamp;       // what slot 255 shows; Sentinel: never written
    bool Fails;         // an error is contained at Load
};

TEST(MiravelFailureLampEdges, TheLastSlotShowsTheStateAndTheSlotPastItIsNeverWritten) {
    const Case cases[] = {
        {"255, good settings", "FailureLamp = 255\n", 0, false},
        {"255, a beacon number that is no number", "FailureLamp = 255\nLong = three\n", 1, true},
        {"255, settings that cannot be read", "FailureLamp = 255\nWhiteLamp\n", 1, true},
        {"255 after a bad line", "Bell = 0\nbell = 1\nFailureLamp = 255\n", 1, true},
        {"256, good settings otherwise", "FailureLamp = 256\n", MiravelVehicle::Sentinel, true},
        {"256, settings that cannot be read", "FailureLamp = 256\nWhiteLamp\n",
         MiravelVehicle::Sentinel, true},
    };
    MiravelVehicle vehicle(MIRAVEL_LIBRARY_PATH);
    ASSERT_TRUE(vehicle.Exports().IsComplete()) << vehicle.Exports().Problem();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        vehicle.WriteGoodFiles();
        vehicle.Folder().Write("PluginParameters.txt", vehicle.GoodParameters() + c.Lines);
        const std::uintmax_t mark = vehicle.Folder().LogSize();
        vehicle.Load();
        vehicle.SetVehicleSpec(MiravelVehicle::TestVehicleSpec);
        vehicle.Exports().Initialize(0);
        EXPECT_EQ(vehicle.ErrorLinesSince(mark).empty(), !c.Fails);
        for (int32_t time : {1000, 1016}) {
            std::vector<int32_t> panel(kLonger, MiravelVehicle::Sentinel);
            std::vector<int32_t> sound(kLonger, MiravelVehicle::Sentinel);
            AtsVehicleState state{};
            state.Time = time;
            vehicle.Exports().Elapse(state, panel.data(), sound.data());
            EXPECT_EQ(panel[255], c.Lamp) << "frame at " << time;
            for (int slot = MiravelVehicle::ArrayLength; slot < kLonger; ++slot) {
                EXPECT_EQ(panel[slot], MiravelVehicle::Sentinel) << "panel " << slot;
                EXPECT_EQ(sound[slot], MiravelVehicle::Sentinel) << "sound " << slot;
            }
        }
        vehicle.Dispose();
    }
}

}  // namespace
