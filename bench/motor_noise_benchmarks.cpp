// The motor-noise synthesiser's Update with 8 sounds on the software audio device, against the
// device calls alone that such an update makes (frequency, volume and status of 8 buffers).
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "bench/benchmark_suites.h"
#include "bench/motor_noise_fixture.h"
#include "platform/platform_software_audio_device.h"

namespace {

constexpr int Sounds = MotorNoiseFixture::Sounds;
constexpr uint32_t SampleRate = MotorNoiseFixture::SampleRate;

// The fixture is built before the timed loop, so starting the device and making the sounds stay
// out of the figure.
void Update(benchmark::State& state) {
    MotorNoiseFixture noise;
    int64_t frame = 0;
    for (auto _ : state) noise.Update(frame++);
}

// Times three bare device calls per buffer, with no curve lookup around them; creating, filling
// and starting the buffers is done before the timed loop.
void DeviceCalls(benchmark::State& state) {
    PlatformSoftwareAudioDevice device;
    device.SetCooperativeLevel(PlatformAudioDevice::CooperativeLevelPriority);
    std::vector<std::unique_ptr<PlatformAudioBuffer>> buffers;
    // 4096 bytes are 2048 mono samples of 16 bits, the length of the fixture's ramp.
    std::vector<uint8_t> data(4096);
    for (int i = 0; i < Sounds; ++i) {
        PlatformWaveFormat format;
        format.FormatTag = PlatformWaveFormat::FormatPcm;
        format.Channels = 1;
        format.SamplesPerSec = SampleRate;
        // The PCM fields must agree: 1 channel of 16 bits makes a 2-byte block, hence 22050 * 2 =
        // 44100 bytes a second.
        format.AvgBytesPerSec = SampleRate * 2;
        format.BlockAlign = 2;
        format.BitsPerSample = 16;
        PlatformAudioBufferDescription description;
        description.Flags = AtsMotorNoise::MotorAudio::SecondaryBufferFlags;
        description.BufferBytes = static_cast<uint32_t>(data.size());
        description.Format = format;
        buffers.push_back(device.CreateBuffer(description));
        buffers.back()->Write(data.data(), data.size(), PlatformAudioBuffer::LockEntireBuffer);
        buffers.back()->Play(0, PlatformAudioBuffer::PlayLooping);
    }
    int64_t frame = 0;
    for (auto _ : state) {
        const float speed = MotorNoiseFixture::SpeedAt(frame++);
        for (auto& buffer : buffers) {
            // The same pitch line as the fixture's curves: speed 0 gives 11025 Hz, speed 50 gives
            // 22050 Hz.
            buffer->SetFrequency(static_cast<uint32_t>(SampleRate * (0.5f + speed / 100.0f)));
            buffer->SetVolume(-static_cast<int32_t>(speed));
            // Keeps the status query's otherwise unused result from being optimised away.
            benchmark::DoNotOptimize(buffer->GetStatus());
        }
    }
}

}  // namespace

void RegisterMotorNoiseBenchmarks() {
    benchmark::RegisterBenchmark("MotorNoise/DeviceCalls8", DeviceCalls);
    benchmark::RegisterBenchmark("MotorNoise/Update8", Update);
}
