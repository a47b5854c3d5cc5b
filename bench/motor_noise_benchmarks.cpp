// The motor-noise synthesiser's Update with 8 sounds on the software audio device, against the
// device calls alone that such an update makes (frequency, volume and status of 8 buffers).
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <sstream>
#include <vector>

#include "bench/benchmark_suites.h"
#include "motornoise/ats_motor_noise.h"
#include "motornoise/ats_test_wave.h"
#include "platform/platform_software_audio_device.h"

namespace {

constexpr int Sounds = 8;
constexpr uint32_t SampleRate = 22050;

// Sound i: pitch rising with speed, volume swelling and fading over its own speed band, 24
// points a curve, as a motor-noise file describes a traction motor.
AtsMotorNoiseTable Curves(bool pitch) {
    std::vector<AtsMotorNoiseTable::Track> tracks;
    for (int sound = 0; sound < Sounds; ++sound) {
        std::vector<AtsMotorNoiseTable::Track::Pair> points;
        for (int point = 0; point < 24; ++point) {
            const float speed = 5.0f * static_cast<float>(point);
            const float band = std::fabs(speed - 15.0f * static_cast<float>(sound)) / 30.0f;
            points.emplace_back(speed, pitch ? 0.5f + speed / 100.0f : std::fmax(0.0f, 1 - band));
        }
        tracks.emplace_back(std::move(points));
    }
    return AtsMotorNoiseTable(std::move(tracks));
}

std::shared_ptr<AtsMotorNoise::MotorTrack> Sound(int index) {
    std::istringstream wave(
        AtsTestWave::AsString(AtsTestWave::Mono16(SampleRate, AtsTestWave::Ramp(2048))));
    return std::make_shared<AtsMotorNoise::MotorTrack>(
        index, "motor" + std::to_string(index) + ".wav",
        std::make_unique<AtsMotorNoise::MotorAudio>(wave, "motor.wav"));
}

// The train's speed for frame `frame`: up and down between 0 and 115 km/h.
float SpeedAt(int64_t frame) {
    return static_cast<float>(frame % 2300) / 20.0f;
}

void Update(benchmark::State& state) {
    AtsMotorNoise::Startup();
    {
        AtsMotorNoise noise(AtsMotorNoise::ParameterTables(Curves(true), Curves(false)),
                            AtsMotorNoise::ParameterTables(Curves(true), Curves(false)));
        AtsMotorNoise::MotorTrackArray tracks;
        for (int i = 0; i < Sounds; ++i) tracks.push_back(Sound(i));
        noise.SetMotorTracks(tracks);
        noise.SetDirectionMixtureRatio(0.75f);
        int64_t frame = 0;
        for (auto _ : state) {
            noise.SetPosition(SpeedAt(frame++));
            noise.Update();
        }
    }
    AtsMotorNoise::Cleanup();
}

void DeviceCalls(benchmark::State& state) {
    PlatformSoftwareAudioDevice device;
    device.SetCooperativeLevel(PlatformAudioDevice::CooperativeLevelPriority);
    std::vector<std::unique_ptr<PlatformAudioBuffer>> buffers;
    std::vector<uint8_t> data(4096);
    for (int i = 0; i < Sounds; ++i) {
        PlatformWaveFormat format;
        format.FormatTag = PlatformWaveFormat::FormatPcm;
        format.Channels = 1;
        format.SamplesPerSec = SampleRate;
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
        const float speed = SpeedAt(frame++);
        for (auto& buffer : buffers) {
            buffer->SetFrequency(static_cast<uint32_t>(SampleRate * (0.5f + speed / 100.0f)));
            buffer->SetVolume(-static_cast<int32_t>(speed));
            benchmark::DoNotOptimize(buffer->GetStatus());
        }
    }
}

}  // namespace

void RegisterMotorNoiseBenchmarks() {
    benchmark::RegisterBenchmark("MotorNoise/DeviceCalls8", DeviceCalls);
    benchmark::RegisterBenchmark("MotorNoise/Update8", Update);
}
