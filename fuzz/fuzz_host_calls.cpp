// Fuzz target: sequences of the sixteen host calls with arbitrary arguments, through Miravel's
// export layer (AtsCore) with good settings files beside the (pretended) library. Each input is
// decoded into calls; after every Elapse the record must be the driver's positions or the
// emergency brake with power 0, only Miravel's own slots may have been written, and no error may
// have been contained (with good files every call must simply work).
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "fuzz/fuzz_scratch_folder.h"
#include "runtime/ats_core.h"
#include "runtime/ats_debug.h"
#include "runtime/ats_module.h"
#include "tests/expected_handles.h"

namespace {

// Fills the panel and sound arrays before each Elapse; a slot still holding it afterwards counts
// as not written.
constexpr int32_t kSentinel = 0x5EED5EED;
// Latest Error-level line caught by the sink. It outlives a single input, so it is cleared at the
// start of each one and tested after every call.
std::string g_lastError;

// Aborting makes the process die on the offending input, which is how a broken invariant gets
// reported.
void Fail(const std::string& what) {
    std::fprintf(stderr, "host-call invariant broken: %s\n", what.c_str());
    std::abort();
}

// Both files and the path override must be in place before the first AtsCore call that reads
// settings.
void Setup() {
    FuzzScratchFolder::Write("PluginParameters.txt",
                             "[Miravel.so]\nStStopPatternTablePath = pattern.csv\n");
    // The name must match the table path given in the settings text above.
    FuzzScratchFolder::Write("pattern.csv", "0,0\n50,25\n100,45\n200,65\n400,95\n");
    AtsModule::OverridePathForTesting(FuzzScratchFolder::Path() + "/Miravel.so");
    // The line is a view, so its text is copied to outlast the callback. Lower levels are dropped
    // because only errors break an invariant.
    AtsDebug::SetSink([](AtsDebug::LogLevelType level, std::string_view line) {
        if (level == AtsDebug::LogLevelType::Error) g_lastError = std::string(line);
    });
}

// Mixes small values near notch and index limits, a middle range and, for two of the four choices,
// the full int32 range. Once the input is used up, the provider returns range minimums, so the
// result is -2.
int32_t AnyInt(FuzzedDataProvider& input) {
    switch (input.ConsumeIntegralInRange<int>(0, 3)) {
        case 0:
            return input.ConsumeIntegralInRange<int32_t>(-2, 20);
        case 1:
            return input.ConsumeIntegralInRange<int32_t>(-1000, 1000);
        default:
            return input.ConsumeIntegral<int32_t>();
    }
}

// Gives either a whole number from -500 to 500 or any 32-bit pattern, so NaN, infinities and
// subnormals also reach the code under test.
float AnyFloat(FuzzedDataProvider& input) {
    float value;
    if (input.ConsumeBool())
        return static_cast<float>(input.ConsumeIntegralInRange<int>(-500, 500));
    uint32_t bits = input.ConsumeIntegral<uint32_t>();
    static_assert(sizeof bits == sizeof value);
    __builtin_memcpy(&value, &bits, sizeof value);
    return value;
}

// As AnyFloat, but the tame half spans -1e5 to 1e5 and includes fractions.
double AnyDouble(FuzzedDataProvider& input) {
    double value;
    if (input.ConsumeBool()) return input.ConsumeFloatingPointInRange<double>(-1e5, 1e5);
    uint64_t bits = input.ConsumeIntegral<uint64_t>();
    __builtin_memcpy(&value, &bits, sizeof value);
    return value;
}

// Both arrays need 256 entries, filled with kSentinel before the call. Panel slots 0 and 1 and
// sound slots 0, 1, 21 and 22 may change; the caller must first put the sentinel back into panel
// slots 241 and 242, or they would be reported here.
void CheckFrame(const ExpectedHandles& expected, const AtsHandles& handles,
                const std::vector<int32_t>& panel, const std::vector<int32_t>& sound) {
    if (expected.Classify(handles) == ExpectedHandles::Kind::Other)
        Fail("Elapse answered " + ExpectedHandles::Describe(handles) + ", driver " +
             ExpectedHandles::Describe(expected.Driver()));
    for (int i = 0; i < 256; ++i) {
        if (panel[i] != kSentinel && i != 0 && i != 1) Fail("panel slot " + std::to_string(i));
        if (sound[i] != kSentinel && i != 0 && i != 1 && i != 21 && i != 22)
            Fail("sound slot " + std::to_string(i));
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The static initializer runs Setup once per process, on the first input.
    static const bool ready = (Setup(), true);
    (void)ready;
    FuzzedDataProvider input(data, size);
    g_lastError.clear();

    // Every input starts from the same known vehicle, so the expectation and the export layer agree
    // on what the driver last reported.
    AtsCore::Dispose();
    ExpectedHandles expected(true);
    const AtsVehicleSpec start{8, 5, 1, 6, 10};
    AtsCore::SetVehicleSpec(start);
    expected.OnSetVehicleSpec(start);
    std::vector<int32_t> panel(256), sound(256);

    // Choosing a call uses up at least one byte, so the loop ends. The last call may run short of
    // bytes and then gets the provider's minimum values.
    while (input.remaining_bytes() > 0) {
        switch (input.ConsumeIntegralInRange<int>(0, 15)) {
            case 0:
                AtsCore::Load();
                break;
            case 1:
                // The expectation is not told of this, so later frames are still judged by the
                // positions last reported.
                AtsCore::Dispose();
                break;
            case 2:
                if (AtsCore::GetPluginVersion() != 131072) Fail("version");
                break;
            case 3: {
                AtsVehicleSpec vehicleSpec{};
                // One draw per statement fixes the order in which input bytes are used, so an
                // input replays identically.
                vehicleSpec.BrakeNotches = AnyInt(input);
                vehicleSpec.PowerNotches = AnyInt(input);
                vehicleSpec.AtsNotch = AnyInt(input);
                vehicleSpec.B67Notch = AnyInt(input);
                vehicleSpec.Cars = AnyInt(input);
                expected.OnSetVehicleSpec(vehicleSpec);
                AtsCore::SetVehicleSpec(vehicleSpec);
                break;
            }
            case 4:
                AtsCore::Initialize(AnyInt(input));
                break;
            case 5: {
                AtsVehicleState state{};
                state.Location = AnyDouble(input);
                state.Speed = AnyFloat(input);
                state.Time = AnyInt(input);
                state.BcPressure = AnyFloat(input);
                state.Current = AnyFloat(input);
                // Refilled for every frame, otherwise writes from the previous Elapse would look
                // like new ones.
                panel.assign(256, kSentinel);
                sound.assign(256, kSentinel);
                // The lines the confirmation and reset need, as a cab would set them.
                if (input.ConsumeBool()) panel[241] = panel[242] = 1;
                // One saved value covers both lines, since they are either both 1 or both the
                // sentinel.
                int32_t line241 = panel[241];
                AtsHandles handles = AtsCore::Elapse(state, panel.data(), sound.data());
                if (panel[241] != line241 || panel[242] != line241) Fail("lines 241/242 written");
                panel[241] = panel[242] = kSentinel;
                CheckFrame(expected, handles, panel, sound);
                break;
            }
            case 6: {
                // Drawn once and kept, because a second draw could hand the expectation and the
                // core different positions.
                int32_t position = AnyInt(input);
                expected.OnSetPower(position);
                AtsCore::SetPower(position);
                break;
            }
            case 7: {
                int32_t position = AnyInt(input);
                expected.OnSetBrake(position);
                AtsCore::SetBrake(position);
                break;
            }
            case 8: {
                int32_t position = AnyInt(input);
                expected.OnSetReverser(position);
                AtsCore::SetReverser(position);
                break;
            }
            case 9:
                AtsCore::KeyDown(AnyInt(input));
                break;
            case 10:
                AtsCore::KeyUp(AnyInt(input));
                break;
            case 11:
                AtsCore::HornBlow(AnyInt(input));
                break;
            case 12:
                AtsCore::DoorOpen();
                break;
            case 13:
                AtsCore::DoorClose();
                break;
            case 14:
                AtsCore::SetSignal(AnyInt(input));
                break;
            case 15: {
                AtsBeaconData beacon{};
                beacon.Type = AnyInt(input);
                beacon.Signal = AnyInt(input);
                beacon.Distance = AnyFloat(input);
                beacon.Optional = AnyInt(input);
                AtsCore::SetBeaconData(beacon);
                break;
            }
        }
        // Checked after every call, since most of them return nothing that could show a contained
        // error.
        if (!g_lastError.empty()) Fail("contained error with good files: " + g_lastError);
    }
    AtsCore::Dispose();
    return 0;
}
