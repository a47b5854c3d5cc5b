// Random call sequences through the exports of the built libraries: for each fixed seed, 100,000
// of the sixteen calls with random arguments, in random order (Load and Dispose rare, Elapse
// frequent, time mostly running forward). After every Elapse:
// - Miravel, with its default settings files: the record is the driver's positions or the
//   emergency brake with power 0; only its own slots (panel 0 and 1, sound 0, 1, 21 and 22) were
//   written; and with good files no call ends in a contained error.
// - Korvane, with three panel slots configured: the record is the driver's positions; only those
//   three slots were written, the reverser's showing the reverser plus one; no sound slot.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "tests/korvane_vehicle.h"
#include "tests/miravel_vehicle.h"

namespace {

constexpr int kCallsPerSeed = 100000;

// Source of all randomness in a test. Every decision draws from the one engine, so adding,
// removing or reordering a draw changes the whole sequence that follows for a seed.
class RandomArguments {
  public:
    explicit RandomArguments(uint32_t seed) : _engine(seed) {}

    // The distribution includes both ends, hence below - 1: Pick(100) gives 0 to 99. `below` must
    // be at least 1.
    int Pick(int below) { return std::uniform_int_distribution<int>(0, below - 1)(_engine); }
    // Chance(85) is true for the 85 values 0 to 84; 0 is never true and 100 always.
    bool Chance(int percent) { return Pick(100) < percent; }

    // Mostly small values, now and then any 32-bit value.
    int32_t Int() {
        // The small range reaches past both ends of the test vehicle's notches (power 0 to 5,
        // brake 0 to 9), so valid positions and near misses both come up often.
        if (Chance(85)) return std::uniform_int_distribution<int32_t>(-2, 20)(_engine);
        return std::uniform_int_distribution<int32_t>(std::numeric_limits<int32_t>::min(),
                                                      std::numeric_limits<int32_t>::max())(_engine);
    }
    // NaN, infinity and the lowest finite float each come up once in twenty draws; the other
    // seventeen give an ordinary value from -50 to 600.
    float Float() {
        switch (Pick(20)) {
            case 0:
                return std::numeric_limits<float>::quiet_NaN();
            case 1:
                return std::numeric_limits<float>::infinity();
            case 2:
                return -std::numeric_limits<float>::max();
            default:
                return std::uniform_real_distribution<float>(-50.0f, 600.0f)(_engine);
        }
    }

  private:
    // The standard fixes the engine's output for a seed but not how the distributions use it, so a
    // seed repeats the same calls only with the same standard library.
    std::mt19937 _engine;
};

const std::set<int> kOwnPanel{0, 1};
const std::set<int> kOwnSound{0, 1, 21, 22};
// Lines 241 and 242, which a cab sets and Miravel only reads.
const std::set<int> kCabLines{241, 242};

class MiravelRandomCalls : public ::testing::TestWithParam<uint32_t> {};

TEST_P(MiravelRandomCalls, EveryElapseAnswersAnAllowedRecordAndWritesOnlyOwnSlots) {
    RandomArguments random(GetParam());
    MiravelVehicle vehicle(MIRAVEL_LIBRARY_PATH);
    ASSERT_TRUE(vehicle.Exports().IsComplete()) << vehicle.Exports().Problem();
    vehicle.WriteGoodFiles();
    // Taken before the first Load, so that the error check at the end covers the whole sequence.
    std::uintmax_t mark = vehicle.Folder().LogSize();
    // Calls that move a handle or present a vehicle go through `vehicle`, which also tells
    // Expected(); sent directly through `e`, they would leave the expected record out of date.
    PluginExports& e = vehicle.Exports();
    // Kept across calls, so that successive frames form one continuing run, even over a Dispose
    // and a new Load.
    AtsVehicleState state{};
    int elapses = 0;
    for (int call = 0; call < kCallsPerSeed; ++call) {
        int kind = random.Pick(100);
        // Nothing enforces a sensible order: Elapse can come before the first Load or after a
        // Dispose, and Load can come twice in a row. The checks after Elapse are the same in all
        // these states.
        if (kind < 1) {
            vehicle.Load();
        } else if (kind < 2) {
            vehicle.Dispose();
        } else if (kind < 4) {
            // Initialisers in braces are evaluated left to right, so the five draws happen in a
            // fixed order and the seed stays repeatable.
            AtsVehicleSpec vehicleSpec{random.Int(), random.Int(), random.Int(), random.Int(),
                                       random.Int()};
            // Seven times in ten the plausible vehicle replaces the random one; the rest may have
            // negative or huge notch counts.
            if (random.Chance(70)) vehicleSpec = MiravelVehicle::TestVehicleSpec;
            vehicle.SetVehicleSpec(vehicleSpec);
        } else if (kind < 6) {
            e.Initialize(random.Int());
        } else if (kind < 10) {
            vehicle.SetPower(random.Int());
        } else if (kind < 14) {
            vehicle.SetBrake(random.Int());
        } else if (kind < 16) {
            vehicle.SetReverser(random.Int());
        } else if (kind < 24) {
            e.KeyDown(random.Int());
        } else if (kind < 32) {
            e.KeyUp(random.Int());
        } else if (kind < 34) {
            e.HornBlow(random.Int());
        } else if (kind < 36) {
            if (random.Chance(50)) {
                e.DoorOpen();
            } else {
                e.DoorClose();
            }
        } else if (kind < 38) {
            e.SetSignal(random.Int());
        } else if (kind < 48) {
            // Beacon types around the ones the protection knows, and any others.
            static const int32_t kTypes[] = {0, 1, 25, 50, 55, 56, 60, 61, 2, 999};
            // The second field is forced to 0 in one beacon of four, on top of the zeros that
            // Int() draws itself.
            AtsBeaconData beacon{kTypes[random.Pick(10)], random.Pick(4) == 0 ? 0 : random.Int(),
                                 random.Float(), random.Int()};
            // The two overrides are drawn independently, so a beacon can have an arbitrary type
            // and the Optional value 200 together.
            if (random.Chance(5)) beacon.Type = random.Int();
            if (random.Chance(30)) beacon.Optional = 200;
            e.SetBeaconData(beacon);
        } else if (kind < 49) {
            // The version must be the same at any point of the sequence, also before a Load and
            // after a Dispose.
            EXPECT_EQ(e.GetPluginVersion(), 131072);
        } else {
            if (random.Chance(2)) {
                state.Time = random.Int();
            } else {
                state.Time += random.Pick(40);
            }
            state.Speed = random.Float();
            // Usually a step of 0 to 1 in quarters; one frame in a hundred leaps by a random float
            // times 1,000, which may be NaN or infinite.
            state.Location += random.Chance(1) ? random.Float() * 1000.0 : random.Pick(5) * 0.25;
            // Sets the location outright. Once it is NaN or infinite no addition makes it finite
            // again, so without this the rest of the sequence would run without a usable location.
            if (random.Chance(1)) state.Location = random.Float();
            // Fresh arrays for each frame, so that a write is blamed on the call that made it.
            std::vector<int32_t> panel(MiravelVehicle::ArrayLength, MiravelVehicle::Sentinel);
            std::vector<int32_t> sound(MiravelVehicle::ArrayLength, MiravelVehicle::Sentinel);
            bool lines = random.Chance(50);
            if (lines) panel[241] = panel[242] = 1;
            AtsHandles handles = e.Elapse(state, panel.data(), sound.data());
            ++elapses;
            ASSERT_NE(vehicle.Expected().Classify(handles), ExpectedHandles::Kind::Other)
                << "call " << call << ": " << ExpectedHandles::Describe(handles)
                << " is neither the driver's "
                << ExpectedHandles::Describe(vehicle.Expected().Driver())
                << " nor the emergency brake";
            for (int slot = 0; slot < MiravelVehicle::ArrayLength; ++slot) {
                // With the lines set, slots 241 and 242 must still hold 1 and other foreign slots
                // the sentinel; without them, all foreign slots must hold the sentinel.
                int32_t untouched = (lines && kCabLines.count(slot)) ? 1 : MiravelVehicle::Sentinel;
                if (!kOwnPanel.count(slot)) {
                    ASSERT_EQ(panel[slot], untouched) << "call " << call << ": panel " << slot;
                }
                if (!kOwnSound.count(slot)) {
                    ASSERT_EQ(sound[slot], MiravelVehicle::Sentinel)
                        << "call " << call << ": sound " << slot;
                }
            }
        }
    }
    vehicle.Dispose();
    // Elapse has 51 of the 100 kinds, so about 51,000 calls are expected; the floor of 33,333
    // fails if a change to the shares above leaves too few frames checked.
    EXPECT_GT(elapses, kCallsPerSeed / 3);
    // Read after the final Dispose, so that an error in it counts too; comparing with an empty
    // list prints the offending lines.
    EXPECT_EQ(vehicle.ErrorLinesSince(mark), std::vector<std::string>{});
}

// Each seed is a test of its own with its own vehicle. The test name ends in the index, not the
// seed: /0 runs seed 1.
INSTANTIATE_TEST_SUITE_P(Seeds, MiravelRandomCalls, ::testing::Values(1u, 2u, 3u));

class KorvaneRandomCalls : public ::testing::TestWithParam<uint32_t> {};

TEST_P(KorvaneRandomCalls, EveryElapsePassesTheHandlesThroughAndWritesOnlyTheConfiguredSlots) {
    RandomArguments random(GetParam());
    KorvaneVehicle vehicle(KORVANE_LIBRARY_PATH);
    const KorvaneVehicle::Settings settings{10, 11, 12, 2, 100};
    vehicle.Folder().Write("Korvane.ini", KorvaneVehicle::SettingsText(settings));
    // The settings file must be in place first, because the library reads it while being loaded,
    // not in Load().
    vehicle.LoadLibrary();
    ASSERT_TRUE(vehicle.Exports().IsComplete()) << vehicle.Exports().Problem();
    PluginExports& e = vehicle.Exports();
    int32_t time = 0;
    // Mirrors the last position sent, for the check of panel slot 12; before any SetReverser the
    // slot must show 0 + 1 = 1.
    int32_t reverser = 0;
    std::vector<int32_t> panel, sound;
    for (int call = 0; call < kCallsPerSeed; ++call) {
        int kind = random.Pick(100);
        if (kind < 1) {
            e.Load();
        } else if (kind < 2) {
            e.Dispose();
        } else if (kind < 4) {
            AtsVehicleSpec vehicleSpec{random.Int(), random.Int(), random.Int(), random.Int(),
                                       random.Int()};
            // SetVehicleSpec goes straight to the exports here, so Expected() has to be told
            // separately.
            vehicle.Expected().OnSetVehicleSpec(vehicleSpec);
            e.SetVehicleSpec(vehicleSpec);
        } else if (kind < 6) {
            e.Initialize(random.Int());
        } else if (kind < 12) {
            vehicle.SetPower(random.Int());
        } else if (kind < 18) {
            vehicle.SetBrake(random.Int());
        } else if (kind < 22) {
            reverser = random.Int();
            vehicle.SetReverser(reverser);
        } else if (kind < 28) {
            e.KeyDown(random.Int());
        } else if (kind < 34) {
            e.KeyUp(random.Int());
        } else if (kind < 36) {
            e.HornBlow(random.Int());
        } else if (kind < 38) {
            e.DoorOpen();
        } else if (kind < 40) {
            e.DoorClose();
        } else if (kind < 42) {
            e.SetSignal(random.Int());
        } else if (kind < 46) {
            e.SetBeaconData(
                AtsBeaconData{random.Int(), random.Int(), random.Float(), random.Int()});
        } else if (kind < 48) {
            EXPECT_EQ(e.GetPluginVersion(), 131072);
        } else {
            time = random.Chance(2) ? random.Int() : time + random.Pick(60);
            AtsHandles handles = vehicle.Elapse(time, panel, sound);
            // Stricter than the Miravel check: the emergency brake is not accepted in place of the
            // driver's record.
            ASSERT_TRUE(ExpectedHandles::Same(handles, vehicle.Expected().Driver()))
                << "call " << call << ": " << ExpectedHandles::Describe(handles) << " instead of "
                << ExpectedHandles::Describe(vehicle.Expected().Driver());
            // Added as unsigned because signed overflow is undefined: -1 gives 0, and 2147483647
            // wraps to -2147483648.
            ASSERT_EQ(panel[12], static_cast<int32_t>(static_cast<uint32_t>(reverser) + 1u))
                << "call " << call;
            for (int slot = 0; slot < KorvaneVehicle::ArrayLength; ++slot) {
                // Slots 10 to 12 are the configured ones; of these only 12 has its value checked,
                // above.
                if (slot < 10 || slot > 12) {
                    ASSERT_EQ(panel[slot], KorvaneVehicle::Sentinel)
                        << "call " << call << ": panel " << slot;
                }
                ASSERT_EQ(sound[slot], KorvaneVehicle::Sentinel)
                    << "call " << call << ": sound " << slot;
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Seeds, KorvaneRandomCalls, ::testing::Values(1u, 2u, 3u));

}  // namespace
