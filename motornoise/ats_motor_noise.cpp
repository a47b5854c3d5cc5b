#include "motornoise/ats_motor_noise.h"

#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

#include "motornoise/ats_motor_noise_motor_track_extensions.h"
#include "motornoise/ats_wave_file.h"
#include "runtime/ats_errors.h"

namespace {

constexpr std::chrono::milliseconds kReleaseWait{5000};
// The float32 value nearest to 0.001: volumes up to it play at silence.
constexpr float kAudibleVolume = 0.001f;

// The class-wide audio objects. Held on the heap and not released with the library (see
// SharedHolder): releasing DirectSound objects inside the loader's unload can deadlock, and
// Cleanup is their release.
struct ClassWide {
    std::unique_ptr<PlatformAudioDevice> directSoundDevice;
    std::unique_ptr<PlatformAudioBuffer> primaryBuffer;
    PlatformAudioBufferDescription primaryBufferDesc;
    std::vector<std::function<void()>> disposeActionDelegate;
    // Objects of an earlier Startup without Cleanup in between: their sound buffers may still
    // need them, so they are released with the rest, after the buffers.
    std::vector<std::unique_ptr<PlatformAudioBuffer>> earlierPrimaryBuffers;
    std::vector<std::unique_ptr<PlatformAudioDevice>> earlierDevices;
};

std::atomic<bool> g_releasing{false};

// Owns the class-wide objects for the library's life. At unload it frees them only when Cleanup
// has left nothing to release (and no release thread is still at work), so an unload never
// releases audio objects itself, and a library unloaded after its Cleanup leaks nothing.
struct SharedHolder {
    ClassWide* shared = new ClassWide();
    ~SharedHolder() {
        const bool empty = !shared->directSoundDevice && !shared->primaryBuffer &&
                           shared->disposeActionDelegate.empty() &&
                           shared->earlierPrimaryBuffers.empty() && shared->earlierDevices.empty();
        if (empty && !g_releasing) delete shared;
    }
};

ClassWide& Shared() {
    static SharedHolder holder;
    return *holder.shared;
}

int32_t ToFrequency(float hertz) {
    // Truncated toward zero; beyond the int32 range the nearest end, and not a number counts as
    // the lowest rate (the caller raises both to the device's limits).
    if (std::isnan(hertz) || hertz <= -2147483648.0f) return INT32_MIN;
    if (hertz >= 2147483648.0f) return INT32_MAX;
    return static_cast<int32_t>(hertz);
}

}  // namespace

AtsMotorNoise::ParameterTables::ParameterTables(const AtsTable& pitch, const AtsTable& volume)
    : _pitch(pitch), _volume(volume) {}

AtsMotorNoise::ParameterTables::ParameterTables(AtsMotorNoiseTable pitch, AtsMotorNoiseTable volume)
    : _pitch(std::move(pitch)), _volume(std::move(volume)) {}

AtsMotorNoise::MotorAudio::MotorAudio(std::istream& stream, const std::string& sourceName) {
    AtsWaveFile wave = AtsWaveFile::Read(stream, sourceName);
    _rawAudioStream = wave.TakeData();
    _secondaryBufferDesc.Format = wave.Format();
    _secondaryBufferDesc.Flags = SecondaryBufferFlags;
    _secondaryBufferDesc.BufferBytes = static_cast<uint32_t>(_rawAudioStream.size());
}

void AtsMotorNoise::MotorAudio::SetupSoundBuffer(PlatformAudioDevice* device) {
    if (_secondaryBuffer) throw AtsInvalidOperationError("Already exists SoundBuffer.");
    if (device == nullptr) {
        throw AtsInvalidOperationError(
            "MotorAudio: SetupSoundBuffer: The audio device is not started.");
    }
    _secondaryBuffer = device->CreateBuffer(_secondaryBufferDesc);
    _secondaryBuffer->Write(_rawAudioStream.data(), _rawAudioStream.size(),
                            PlatformAudioBuffer::LockEntireBuffer);
    _secondaryBuffer->SetCurrentPosition(0);
    _secondaryBuffer->SetVolume(_minimumVolume);
    PlatformAudioCaps caps = device->GetCaps();
    _minimumFrequency = static_cast<int32_t>(caps.MinSecondarySampleRate);
    _maximumFrequency = static_cast<int32_t>(caps.MaxSecondarySampleRate);
    _defaultFrequency = static_cast<int32_t>(_secondaryBufferDesc.Format->SamplesPerSec);
}

void AtsMotorNoise::MotorAudio::Update() {
    if (!_secondaryBuffer) {
        throw AtsInvalidOperationError("MotorAudio: Update: The sound buffer does not exist.");
    }
    // Comparisons rather than min/max, so that a value that is not a number passes through:
    // such a pitch plays at the lowest rate, such a volume counts as silence.
    float p = _pitch;
    if (p < 0.0f) p = 0.0f;
    float v = _volume;
    if (v > 1.0f) v = 1.0f;
    if (v < 0.0f) v = 0.0f;

    int32_t frequency = ToFrequency(static_cast<float>(_defaultFrequency) * p);
    if (frequency < _minimumFrequency) frequency = _minimumFrequency;
    if (frequency > _maximumFrequency) frequency = _maximumFrequency;
    _secondaryBuffer->SetFrequency(static_cast<uint32_t>(frequency));

    // An amplitude factor as hundredths of a decibel: 20 log10 of (1 + 1023 v) / 1024.
    int32_t volume = _minimumVolume;
    if (v > kAudibleVolume) {
        double wide = v;
        volume = static_cast<int32_t>(std::log10(0.0009765625 + wide * 1023.0 / 1024.0) * 2000.0);
    }
    _secondaryBuffer->SetVolume(volume);

    if (v > 0.0f) {
        if ((_secondaryBuffer->GetStatus() & PlatformAudioBuffer::StatusPlaying) == 0) {
            _secondaryBuffer->SetCurrentPosition(0);
            _secondaryBuffer->Play(0, PlatformAudioBuffer::PlayLooping);
        }
    } else if (_secondaryBuffer->GetStatus() != 0) {
        _secondaryBuffer->Stop();
    }
}

void AtsMotorNoise::MotorAudio::Dispose() {
    _secondaryBuffer.reset();
}

AtsMotorNoise::MotorTrack::MotorTrack(int32_t index, std::string filePath,
                                      std::unique_ptr<MotorAudio> audio)
    : _index(index), _filePath(std::move(filePath)), _audio(std::move(audio)) {}

void AtsMotorNoise::Startup() {
    ClassWide& shared = Shared();
    if (shared.directSoundDevice) {
        if (shared.primaryBuffer) {
            shared.earlierPrimaryBuffers.push_back(std::move(shared.primaryBuffer));
        }
        shared.earlierDevices.push_back(std::move(shared.directSoundDevice));
    }
    shared.directSoundDevice = PlatformAudioDevice::CreateDefault();
    if (!shared.directSoundDevice->SetCooperativeLevel(
            PlatformAudioDevice::CooperativeLevelPriority)) {
        throw AtsInvalidOperationError("Initializing DirectSound was failed.");
    }
    shared.primaryBufferDesc = PlatformAudioBufferDescription{};
    shared.primaryBufferDesc.Flags = PlatformAudioBuffer::FlagPrimaryBuffer;
    shared.primaryBuffer = shared.directSoundDevice->CreateBuffer(shared.primaryBufferDesc);
    shared.primaryBuffer->Play(0, PlatformAudioBuffer::PlayLooping);
}

void AtsMotorNoise::Cleanup() {
    // The handshake outlives this call: after a timeout the thread still signals into it.
    struct Handshake {
        std::mutex lock;
        std::condition_variable changed;
        bool started = false;
        bool finished = false;
    };
    auto handshake = std::make_shared<Handshake>();
    g_releasing = true;
    std::thread releaser([handshake] {
        {
            std::lock_guard<std::mutex> guard(handshake->lock);
            handshake->started = true;
        }
        handshake->changed.notify_all();
        DisposeThread();
        {
            std::lock_guard<std::mutex> guard(handshake->lock);
            handshake->finished = true;
        }
        handshake->changed.notify_all();
        g_releasing = false;
    });
    bool finished;
    {
        std::unique_lock<std::mutex> guard(handshake->lock);
        handshake->changed.wait_for(guard, kReleaseWait, [&] { return handshake->started; });
        finished =
            handshake->changed.wait_for(guard, kReleaseWait, [&] { return handshake->finished; });
    }
    if (finished) {
        releaser.join();
    } else {
        releaser.detach();
    }
}

void AtsMotorNoise::DisposeThread() {
    ClassWide& shared = Shared();
    for (const std::function<void()>& dispose : shared.disposeActionDelegate) dispose();
    shared.primaryBuffer.reset();
    shared.earlierPrimaryBuffers.clear();
    shared.directSoundDevice.reset();
    shared.earlierDevices.clear();
    shared.disposeActionDelegate.clear();
}

bool AtsMotorNoise::IsReleasingForTesting() {
    return g_releasing;
}

PlatformAudioDevice* AtsMotorNoise::DeviceForTesting() {
    return Shared().directSoundDevice.get();
}

AtsMotorNoise::AtsMotorNoise(ParameterTables positiveDirectionParameters,
                             ParameterTables negativeDirectionParameters)
    : _positive(std::move(positiveDirectionParameters)),
      _negative(std::move(negativeDirectionParameters)) {}

void AtsMotorNoise::SetMotorTracks(MotorTrackArray motorTracks) {
    _motorTracks = std::move(motorTracks);
    ClassWide& shared = Shared();
    for (const std::shared_ptr<MotorTrack>& track : _motorTracks) {
        shared.disposeActionDelegate.push_back([track] { track->Dispose(); });
        track->SetupAudio(shared.directSoundDevice.get());
    }
}

void AtsMotorNoise::Update() {
    float x = std::fabs(_position);
    float r = _directionMixtureRatio;
    if (r > 1.0f) r = 1.0f;
    if (r < 0.0f) r = 0.0f;
    AtsMotorNoiseMotorTrackExtensions::SetParameter(_motorTracks, 0.0f, 0.0f);
    EvaluatePitch(x, r, _positive);
    EvaluateVolume(x, r, _positive);
    EvaluatePitch(x, 1.0f - r, _negative);
    EvaluateVolume(x, 1.0f - r, _negative);
    AtsMotorNoiseMotorTrackExtensions::Update(_motorTracks);
}

void AtsMotorNoise::EvaluatePitch(float x, float mixtureRatio, const ParameterTables& table) {
    const AtsMotorNoiseTable& curves = table.Pitch();
    for (int32_t i = 0; i < curves.Length(); ++i) {
        MotorTrack* track = MotorTrackExtensions::FindByIndex(_motorTracks, i);
        if (track == nullptr) continue;
        float contribution = curves[i][x] * mixtureRatio;
        track->Audio().SetPitch(track->Audio().Pitch() + contribution);
    }
}

void AtsMotorNoise::EvaluateVolume(float x, float mixtureRatio, const ParameterTables& table) {
    const AtsMotorNoiseTable& curves = table.Volume();
    for (int32_t i = 0; i < curves.Length(); ++i) {
        MotorTrack* track = MotorTrackExtensions::FindByIndex(_motorTracks, i);
        if (track == nullptr) continue;
        float contribution = curves[i][x] * mixtureRatio * _volume;
        track->Audio().SetVolume(track->Audio().Volume() + contribution);
    }
}
