/*
 * Works out the length of the sound from the summary's frame times alone, writes a 44-byte header
 * for that length, then cuts or pads the captured samples to it.
 */
#include "host/output/wave_writer.h"

#include "platform/platform_audio_capture.h"

namespace {

constexpr uint32_t kBlockAlign =
    PlatformAudioCapture::Channels * (PlatformAudioCapture::BitsPerSample / 8);

void PutLittleEndian(std::string& bytes, uint32_t value, int width) {
    for (int i = 0; i < width; ++i) bytes.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

}  // namespace

int64_t WaveWriter::RunMilliseconds(const Scenario& scenario, const RunSummary& summary) {
    if (summary.FrameCount == 0) return 0;
    // Widened to 64 bits before the subtraction, so the difference cannot overflow. Frames from 0
    // to 1180 with a step of 20 give 1200 ms.
    return static_cast<int64_t>(summary.LastFrame.Time) - summary.FirstFrame.Time + scenario.Step;
}

std::string WaveWriter::Write(const Scenario& scenario, const RunSummary& summary,
                              const std::string& audio) {
    // Multiplying before dividing by 1000 keeps runs that are not whole seconds from losing their
    // fraction.
    const uint64_t frames = static_cast<uint64_t>(RunMilliseconds(scenario, summary)) *
                            PlatformAudioCapture::SampleRate / 1000;
    const auto dataBytes = static_cast<uint32_t>(frames * kBlockAlign);
    std::string bytes;
    bytes.reserve(44 + dataBytes);
    bytes += "RIFF";
    // The RIFF size leaves out its own first 8 bytes: 44 - 8 = 36, plus the data.
    PutLittleEndian(bytes, 36 + dataBytes, 4);
    bytes += "WAVEfmt ";
    PutLittleEndian(bytes, 16, 4);
    PutLittleEndian(bytes, 1, 2);  // PCM
    PutLittleEndian(bytes, PlatformAudioCapture::Channels, 2);
    PutLittleEndian(bytes, PlatformAudioCapture::SampleRate, 4);
    PutLittleEndian(bytes, PlatformAudioCapture::SampleRate * kBlockAlign, 4);
    PutLittleEndian(bytes, kBlockAlign, 2);
    PutLittleEndian(bytes, PlatformAudioCapture::BitsPerSample, 2);
    bytes += "data";
    PutLittleEndian(bytes, dataBytes, 4);
    // Drops an incomplete last sample frame (10 bytes become 8 at 4 per frame), so the silence
    // starts on a frame boundary.
    const size_t captured = audio.size() - audio.size() % kBlockAlign;
    bytes.append(audio, 0, std::min<size_t>(captured, dataBytes));
    bytes.resize(44 + static_cast<size_t>(dataBytes), '\0');
    return bytes;
}
