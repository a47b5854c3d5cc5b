// Fuzz target: any bytes as Korvane's settings file, through the native profile layer the
// indicator uses (PlatformProfile). The five keys are read from section "DATA" as the indicator
// reads them; then one value is written and read back. Nothing may crash or hang; the value
// written must read back exactly, the other four keys must keep the values they had, and a second
// identical write must leave the file byte for byte as the first one did.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "fuzz/fuzz_scratch_folder.h"
#include "platform/platform_profile.h"

namespace {

const char* const kKeys[] = {"PowerPanel       ", "BrakePanel       ", "ReverserPanel    ",
                             "HoldingSpeedNotchCount", "NotchLag         "};

void Fail(const std::string& what) {
    std::fprintf(stderr, "profile invariant broken: %s\n", what.c_str());
    std::abort();
}

std::string Contents(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    // The first byte chooses the key written and its value; the rest is the file.
    const int chosen = data[0] % 5;
    const int32_t written = static_cast<int32_t>(data[0]) * 7919 - 1000000;
    const std::string path = FuzzScratchFolder::Write("Korvane.ini", data + 1, size - 1);

    int32_t before[5];
    for (int k = 0; k < 5; ++k)
        before[k] = PlatformProfile::ReadInt("DATA", kKeys[k], -77, path.c_str());

    const std::string text = std::to_string(written);
    if (!PlatformProfile::WriteString("DATA", kKeys[chosen], text.c_str(), path.c_str())) return 0;
    const std::string once = Contents(path);
    for (int k = 0; k < 5; ++k) {
        int32_t after = PlatformProfile::ReadInt("DATA", kKeys[k], -77, path.c_str());
        if (k == chosen && after != written)
            Fail(std::string("wrote ") + text + " to [" + kKeys[k] + "], read " +
                 std::to_string(after));
        if (k != chosen && after != before[k])
            Fail(std::string("writing [") + kKeys[chosen] + "] changed [" + kKeys[k] + "] from " +
                 std::to_string(before[k]) + " to " + std::to_string(after));
    }
    PlatformProfile::WriteString("DATA", kKeys[chosen], text.c_str(), path.c_str());
    if (Contents(path) != once) Fail("a repeated write changed the file again");
    return 0;
}
