// The software audio device that stands behind PlatformAudioDevice where there is no DirectSound:
// it keeps every buffer's data, frequency, volume, play position and play state in memory, with
// the limits of a typical sound card (secondary rates 100 to 200000 Hz), and mixes its playing
// secondary buffers into PCM on request, so that tests can check what would be heard.
//
// Same threads as the interface. Buffers share the device's state, so a buffer released after its
// device stays valid. The inspection views are valid while the buffer lives.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/platform_audio_device.h"

class PlatformSoftwareAudioBuffer;

class PlatformSoftwareAudioDevice : public PlatformAudioDevice {
  public:
    static constexpr uint32_t MinimumSampleRate = 100;
    static constexpr uint32_t MaximumSampleRate = 200000;
    static constexpr int32_t ErrorInvalidParam = static_cast<int32_t>(0x80070057);
    static constexpr int32_t ErrorNoDriver = static_cast<int32_t>(0x88780078);

    // Refusals for tests of the callers' failure paths; they apply to devices created afterwards
    // (RefuseDevice to CreateDefault itself) until replaced.
    struct Faults {
        bool RefuseDevice = false;
        bool RefuseCooperativeLevel = false;
        bool RefuseBuffers = false;
        // Each secondary buffer's release takes this long, as a driver that hangs would.
        uint32_t ReleaseDelayMilliseconds = 0;
        // Bits every buffer's status reports besides its play state, as a driver reports a lost
        // buffer (0x2), stopped or not.
        uint32_t ExtraStatusBits = 0;
    };
    static void SetFaultsForTesting(const Faults& faults);

    PlatformSoftwareAudioDevice();
    ~PlatformSoftwareAudioDevice() override;

    bool SetCooperativeLevel(uint32_t level) override;
    std::unique_ptr<PlatformAudioBuffer> CreateBuffer(
        const PlatformAudioBufferDescription& description) override;
    PlatformAudioCaps GetCaps() override;

    // The level last set successfully (0 before).
    uint32_t CooperativeLevel() const;
    // The buffers alive now, in the order of creation.
    std::vector<const PlatformSoftwareAudioBuffer*> Buffers() const;
    // Number of devices alive in the process, for tests of release.
    static int LiveDeviceCount();
    // Releases in the process, since the start, in an order DirectSound does not take: a buffer
    // released after its device, or a secondary buffer after the device's primary buffer. They
    // are counted: DirectSound would crash on them, the software device carries on.
    static int ReleasesOutOfOrder();

    // Mixes `frames` mono frames at `outputRate` Hz from every playing secondary buffer: each is
    // read at its own frequency (nearest preceding sample), its channels averaged, scaled by its
    // volume and summed; the sum is saturated to 16 bits. Play positions advance accordingly;
    // a looping buffer wraps, another one stops at its end.
    std::vector<int16_t> MixPcm16(uint32_t outputRate, size_t frames);

    // The capture (PlatformAudioCapture): while environment variable
    // PlatformAudioCapture::VariableName names a file when a device is created, every device of
    // the library appends what its playing buffers sound, in simulation time, to that file as
    // raw 16-bit stereo PCM at PlatformAudioCapture::SampleRate (the mono mix on both channels).
    // The file is opened once, at the first device, and starts with silence for the simulation
    // time that passed before; while no device exists, silence is appended. Called by
    // PlatformAudioCapture::Advance; allocates nothing and opens no file.
    static void AdvanceCapture(double milliseconds) noexcept;

    struct State;

  private:
    std::shared_ptr<State> _state;
};

class PlatformSoftwareAudioBuffer : public PlatformAudioBuffer {
  public:
    PlatformSoftwareAudioBuffer(std::shared_ptr<PlatformSoftwareAudioDevice::State> device,
                                const PlatformAudioBufferDescription& description);
    ~PlatformSoftwareAudioBuffer() override;

    bool Play(uint32_t priority, uint32_t flags) override;
    bool Stop() override;
    bool Write(const uint8_t* data, size_t size, uint32_t lockFlags) override;
    bool SetCurrentPosition(uint32_t position) override;
    bool SetVolume(int32_t volume) override;
    bool SetFrequency(uint32_t frequency) override;
    uint32_t GetStatus() override;

    const PlatformAudioBufferDescription& Description() const { return _description; }
    const std::vector<uint8_t>& Data() const { return _data; }
    bool IsPrimary() const { return (_description.Flags & FlagPrimaryBuffer) != 0; }
    bool IsPlaying() const { return _playing; }
    bool IsLooping() const { return _looping; }
    uint32_t Frequency() const { return _frequency; }
    int32_t Volume() const { return _volume; }
    uint32_t PlayPosition() const { return _position; }
    // How often a stopped buffer was started, and how often Stop was called.
    int StartCount() const { return _startCount; }
    int StopCount() const { return _stopCount; }

    // Mixes this buffer into the `frames` mono frames at `mix` (see
    // PlatformSoftwareAudioDevice::MixPcm16). Allocates nothing.
    void MixInto(float* mix, size_t frames, uint32_t outputRate);

  private:
    float SampleAt(uint32_t frame) const;

    std::shared_ptr<PlatformSoftwareAudioDevice::State> _device;
    PlatformAudioBufferDescription _description;
    std::vector<uint8_t> _data;
    bool _playing = false;
    bool _looping = false;
    uint32_t _frequency = 0;
    int32_t _volume = 0;
    uint32_t _position = 0;  // bytes
    double _fraction = 0.0;  // frames read between two output frames, not yet passed
    int _startCount = 0;
    int _stopCount = 0;
};
