// AtsWaveFile: the format block and sample data of a RIFF WAVE file, read whole from a byte
// stream. The motor-noise sounds are made from it (AtsMotorNoise::MotorAudio).
//
// Accepted: PCM with 8, 16, 24 or 32 bits per sample, IEEE float with 32 or 64 bits, and
// WAVE_FORMAT_EXTENSIBLE with either of those as its sub-format. Chunks other than "fmt " and
// "data" are skipped. Everything else is an input error whose message names the file.
//
// A data chunk that declares more bytes than the stream holds is cut to the bytes that are
// there: memory is never reserved for data a file does not deliver, so a damaged header cannot
// make the reader allocate gigabytes.
//
// Any thread; the stream is read from its current position and not closed.
#pragma once

#include <cstdint>
#include <istream>
#include <string>
#include <vector>

#include "platform/platform_audio_device.h"

class AtsWaveFile {
  public:
    // Reads the stream; `sourceName` (the file's path) names the file in error messages.
    static AtsWaveFile Read(std::istream& stream, const std::string& sourceName);

    // The format block as the file holds it, extension bytes included.
    const PlatformWaveFormat& Format() const { return _format; }
    // The data chunk's bytes, as far as the file holds them.
    const std::vector<uint8_t>& Data() const { return _data; }
    std::vector<uint8_t> TakeData() { return std::move(_data); }
    // The length the data chunk declares (may exceed Data().size() in a damaged file).
    uint32_t DeclaredDataLength() const { return _declaredDataLength; }

  private:
    AtsWaveFile() = default;

    PlatformWaveFormat _format;
    std::vector<uint8_t> _data;
    uint32_t _declaredDataLength = 0;
};
