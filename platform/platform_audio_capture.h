// PlatformAudioCapture: lets a host without a sound card hear what a plug-in plays. The runtime
// reports the simulation time of every frame; where the software audio device stands behind
// PlatformAudioDevice and a capture was asked for, it renders that much of what is playing into
// a file (PlatformSoftwareAudioDevice::AdvanceCapture). atshost asks for it with `--audio` by
// setting the environment variable VariableName to a file path before the plug-in's Load, and
// turns the raw samples into a wave file after the run.
//
// Windows: DirectSound plays to the sound card and Advance does nothing.
//
// Host thread: IsRequested at Load, Advance inside Elapse. Advance allocates nothing and opens no
// file.
#pragma once

#include <cstdint>

class PlatformAudioCapture {
  public:
    static constexpr const char* VariableName = "MIRAVEL_AUDIO_CAPTURE";
    // The captured samples: 16-bit signed little-endian, two channels interleaved.
    static constexpr uint32_t SampleRate = 44100;
    static constexpr uint16_t Channels = 2;
    static constexpr uint16_t BitsPerSample = 16;

    // Whether a capture is asked for (the variable names a file, and the platform can capture).
    // Read at Load, so that a frame without capture costs one test.
    static bool IsRequested();
    // `milliseconds` of simulation time have passed since the previous frame.
    static void Advance(double milliseconds) noexcept;

    PlatformAudioCapture() = delete;
};
