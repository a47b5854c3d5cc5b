// Fuzz target: any bytes as a RIFF WAVE file for the motor-noise sounds, through AtsWaveFile::Read.
// Only Miravel's own errors may leave, naming the file. A file that is accepted has one of the
// accepted formats, and its data never exceed what the file holds or what its header declares:
// a damaged length must not make the reader allocate memory the file does not fill.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>

#include "motornoise/ats_wave_file.h"
#include "runtime/ats_errors.h"

namespace {

void Fail(const std::string& what) {
    std::fprintf(stderr, "wave reader broken: %s\n", what.c_str());
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::istringstream stream(std::string(reinterpret_cast<const char*>(data), size));
    try {
        AtsWaveFile wave = AtsWaveFile::Read(stream, "fuzz.wav");
        const PlatformWaveFormat& format = wave.Format();
        if (format.FormatTag != PlatformWaveFormat::FormatPcm &&
            format.FormatTag != PlatformWaveFormat::FormatIeeeFloat &&
            format.FormatTag != PlatformWaveFormat::FormatExtensible)
            Fail("accepted format tag " + std::to_string(format.FormatTag));
        if (wave.Data().size() > size) Fail("more data than the file holds");
        if (wave.Data().size() > wave.DeclaredDataLength()) Fail("more data than declared");
    } catch (const AtsError& error) {
        if (std::string(error.what()).find("fuzz.wav") == std::string::npos)
            Fail(std::string("error does not name the file: ") + error.what());
    }
    return 0;
}
