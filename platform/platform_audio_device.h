// Audio output through the OS: one default playback device with a primary buffer and secondary
// buffers that loop sample data at a settable frequency and volume. The operations are exactly
// those the motor-noise synthesiser drives; values and flags have their DirectSound meaning.
//
// Windows: DirectSound, loaded with the first CreateDefault of the process (dsound.dll is not an
// import of the library, so a plug-in that never starts audio needs none). Elsewhere: a software
// device that keeps every buffer's state in memory and mixes on request
// (platform_software_audio_device.h).
//
// Threads: create and drive a device and its buffers on one thread; the releases (the
// destructors) may run on another one while the first waits. Release every buffer before its
// device. Results that callers may ignore are returned as success flags.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

// A sample format in the layout of a wave file's format block (WAVEFORMATEX). The bytes after
// its size field (the WAVE_FORMAT_EXTENSIBLE fields, for example) are kept in Extension.
struct PlatformWaveFormat {
    static constexpr uint16_t FormatPcm = 1;
    static constexpr uint16_t FormatIeeeFloat = 3;
    static constexpr uint16_t FormatExtensible = 0xFFFE;

    uint16_t FormatTag = 0;
    uint16_t Channels = 0;
    uint32_t SamplesPerSec = 0;
    uint32_t AvgBytesPerSec = 0;
    uint16_t BlockAlign = 0;
    uint16_t BitsPerSample = 0;
    std::vector<uint8_t> Extension;
};

// What a buffer is made from: flags, size in bytes and, for a secondary buffer, its format.
struct PlatformAudioBufferDescription {
    uint32_t Flags = 0;
    uint32_t BufferBytes = 0;
    std::optional<PlatformWaveFormat> Format;
};

// The device's limits for secondary buffers, in Hz.
struct PlatformAudioCaps {
    uint32_t MinSecondarySampleRate = 0;
    uint32_t MaxSecondarySampleRate = 0;
};

// A device or buffer that the OS refused to create; carries the OS's result code.
class PlatformAudioError : public std::runtime_error {
  public:
    PlatformAudioError(const std::string& message, int32_t code)
        : std::runtime_error(message), _code(code) {}
    int32_t Code() const { return _code; }

  private:
    int32_t _code;
};

// One buffer. The destructor releases it.
class PlatformAudioBuffer {
  public:
    static constexpr uint32_t FlagPrimaryBuffer = 0x1;
    static constexpr uint32_t FlagCtrlFrequency = 0x20;
    static constexpr uint32_t FlagCtrlPan = 0x40;
    static constexpr uint32_t FlagCtrlVolume = 0x80;
    static constexpr uint32_t FlagGetCurrentPosition2 = 0x10000;
    static constexpr uint32_t PlayLooping = 0x1;
    static constexpr uint32_t LockEntireBuffer = 0x2;
    static constexpr uint32_t StatusPlaying = 0x1;
    static constexpr int32_t VolumeMinimum = -10000;  // silence, hundredths of a decibel
    static constexpr int32_t VolumeMaximum = 0;

    virtual ~PlatformAudioBuffer() = default;
    PlatformAudioBuffer(const PlatformAudioBuffer&) = delete;
    PlatformAudioBuffer& operator=(const PlatformAudioBuffer&) = delete;

    virtual bool Play(uint32_t priority, uint32_t flags) = 0;
    virtual bool Stop() = 0;
    // Copies `size` bytes into the buffer from offset 0 (no more than the buffer holds), locked
    // with `lockFlags`.
    virtual bool Write(const uint8_t* data, size_t size, uint32_t lockFlags) = 0;
    virtual bool SetCurrentPosition(uint32_t position) = 0;
    // Hundredths of a decibel, VolumeMinimum to VolumeMaximum.
    virtual bool SetVolume(int32_t volume) = 0;
    // Hz, within the device's limits.
    virtual bool SetFrequency(uint32_t frequency) = 0;
    // Status bits (StatusPlaying); 0 when the buffer cannot tell.
    virtual uint32_t GetStatus() = 0;

  protected:
    PlatformAudioBuffer() = default;
};

// The default playback device. The destructor releases it.
class PlatformAudioDevice {
  public:
    static constexpr uint32_t CooperativeLevelPriority = 2;

    // Opens the default playback device; PlatformAudioError when there is none.
    static std::unique_ptr<PlatformAudioDevice> CreateDefault();

    virtual ~PlatformAudioDevice() = default;
    PlatformAudioDevice(const PlatformAudioDevice&) = delete;
    PlatformAudioDevice& operator=(const PlatformAudioDevice&) = delete;

    // Sets the cooperative level for the host process's main window; false when refused.
    virtual bool SetCooperativeLevel(uint32_t level) = 0;
    // A new buffer; PlatformAudioError when refused.
    virtual std::unique_ptr<PlatformAudioBuffer> CreateBuffer(
        const PlatformAudioBufferDescription& description) = 0;
    virtual PlatformAudioCaps GetCaps() = 0;

  protected:
    PlatformAudioDevice() = default;
};
