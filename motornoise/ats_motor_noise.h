// AtsMotorNoise: the motor-noise synthesiser offered to behaviours. It plays one looping sound
// buffer per wave file and on every Update sets each buffer's frequency and volume from the
// curves of its sound index, evaluated at |Position| and blended between the power direction
// (DirectionMixtureRatio 1) and the brake direction (0).
//
// One audio device and one primary buffer serve every synthesiser of the process: Startup
// creates them, Cleanup releases them together with every sound buffer set up since the last
// Cleanup, on a release thread of its own. Calling order, all on the host thread: Startup once;
// synthesisers built (AtsMotorNoiseImporter) and their tracks set; per frame Position,
// DirectionMixtureRatio and Volume set and Update called; Cleanup once at the end, after which
// no synthesiser may be updated (Update then fails with AtsInvalidOperationError).
//
// Ownership: a synthesiser is owned by the behaviour that made it; its tracks are shared with the
// release list, so a track's buffer and data live until Cleanup even when the synthesiser goes
// first.
#pragma once

#include <cstdint>
#include <istream>
#include <memory>
#include <string>
#include <vector>

#include "motornoise/ats_motor_noise_table.h"
#include "platform/platform_audio_device.h"

class AtsTable;

class AtsMotorNoise {
  public:
    // The pitch and volume curves of one direction.
    class ParameterTables {
      public:
        // Pitch is converted from `pitch`, then Volume from `volume`.
        ParameterTables(const AtsTable& pitch, const AtsTable& volume);
        ParameterTables(AtsMotorNoiseTable pitch, AtsMotorNoiseTable volume);

        const AtsMotorNoiseTable& Pitch() const { return _pitch; }
        const AtsMotorNoiseTable& Volume() const { return _volume; }

      private:
        AtsMotorNoiseTable _pitch;
        AtsMotorNoiseTable _volume;
    };

    // One sound's sample data and its secondary buffer.
    class MotorAudio {
      public:
        static constexpr uint32_t SecondaryBufferFlags =
            PlatformAudioBuffer::FlagCtrlFrequency | PlatformAudioBuffer::FlagCtrlPan |
            PlatformAudioBuffer::FlagCtrlVolume | PlatformAudioBuffer::FlagGetCurrentPosition2;

        // Reads a RIFF WAVE file whole from `stream` (AtsWaveFile; its input error names
        // `sourceName`). The buffer is made later, by SetupSoundBuffer.
        MotorAudio(std::istream& stream, const std::string& sourceName);
        MotorAudio(const MotorAudio&) = delete;
        MotorAudio& operator=(const MotorAudio&) = delete;

        // Creates the secondary buffer on `device`, writes the data into it, rewinds it and sets
        // it silent, without playing it; takes the device's frequency limits. Exactly once:
        // AtsInvalidOperationError "Already exists SoundBuffer." on a second call, and also when
        // `device` is absent (the audio device was not started).
        void SetupSoundBuffer(PlatformAudioDevice* device);
        // Applies Pitch and Volume to the buffer, starting it from the beginning of its data
        // when its volume rises above 0 and stopping it when the volume is 0.
        void Update();
        // Releases the buffer where one exists.
        void Dispose();

        // Summed afresh on every update of the synthesiser.
        float Pitch() const { return _pitch; }
        void SetPitch(float value) { _pitch = value; }
        float Volume() const { return _volume; }
        void SetVolume(float value) { _volume = value; }

        // The buffer (nothing before setup and after release), for tests that inspect it.
        const PlatformAudioBuffer* SecondaryBufferForTesting() const {
            return _secondaryBuffer.get();
        }

      private:
        std::vector<uint8_t> _rawAudioStream;
        PlatformAudioBufferDescription _secondaryBufferDesc;
        std::unique_ptr<PlatformAudioBuffer> _secondaryBuffer;
        int32_t _minimumFrequency = 0;
        int32_t _maximumFrequency = 0;
        int32_t _defaultFrequency = 0;
        int32_t _minimumVolume = PlatformAudioBuffer::VolumeMinimum;
        float _pitch = 0.0f;
        float _volume = 0.0f;
    };

    // One sound of the sound list: its index (curve i of every table drives index i), the wave
    // file's path and the audio.
    class MotorTrack {
      public:
        MotorTrack(int32_t index, std::string filePath, std::unique_ptr<MotorAudio> audio);
        MotorTrack(const MotorTrack&) = delete;
        MotorTrack& operator=(const MotorTrack&) = delete;

        int32_t Index() const { return _index; }
        const std::string& FilePath() const { return _filePath; }
        MotorAudio& Audio() const { return *_audio; }

        void SetupAudio(PlatformAudioDevice* device) { _audio->SetupSoundBuffer(device); }
        void Update() { _audio->Update(); }
        void Dispose() { _audio->Dispose(); }

      private:
        int32_t _index;
        std::string _filePath;
        std::unique_ptr<MotorAudio> _audio;
    };

    using MotorTrackArray = std::vector<std::shared_ptr<MotorTrack>>;

    // Creates the default playback device, sets its cooperative level to priority for the host's
    // main window and starts a primary buffer playing. A device that cannot be created, or a
    // primary buffer refused, raises PlatformAudioError; a refused cooperative level raises
    // AtsInvalidOperationError "Initializing DirectSound was failed." and keeps the device until
    // Cleanup.
    static void Startup();
    // Releases, on a thread of its own, every sound buffer set up since the last Cleanup (in the
    // order of setup), then the primary buffer, then the device. Waits up to 5000 ms for the
    // thread to start and up to 5000 ms more for it to finish; after a timeout the thread
    // finishes on its own and Startup or SetMotorTracks must not run until it has.
    static void Cleanup();

    // A synthesiser without sounds: Volume 1, Position 0, DirectionMixtureRatio 1.
    AtsMotorNoise(ParameterTables positiveDirectionParameters,
                  ParameterTables negativeDirectionParameters);
    AtsMotorNoise(const AtsMotorNoise&) = delete;
    AtsMotorNoise& operator=(const AtsMotorNoise&) = delete;

    // Replaces MotorTracks and sets up one buffer per track, in order, each registered for
    // release before its setup (so even one whose setup fails is released by Cleanup). Tracks
    // of an earlier call keep their buffers and last state until Cleanup.
    void SetMotorTracks(MotorTrackArray motorTracks);
    // One frame: every track's pitch and volume from the curves, then every buffer updated.
    void Update();

    const ParameterTables& PositiveDirectionParameters() const { return _positive; }
    const ParameterTables& NegativeDirectionParameters() const { return _negative; }
    const MotorTrackArray& MotorTracks() const { return _motorTracks; }

    // Master factor of the volume curves.
    float Volume() const { return _volume; }
    void SetVolume(float value) { _volume = value; }
    // Where the curves are evaluated; its sign is ignored.
    float Position() const { return _position; }
    void SetPosition(float value) { _position = value; }
    // 1 power direction only, 0 brake direction only; used limited to 0 to 1.
    float DirectionMixtureRatio() const { return _directionMixtureRatio; }
    void SetDirectionMixtureRatio(float value) { _directionMixtureRatio = value; }

    // The device Startup created (nothing when not started), for tests that inspect it.
    static PlatformAudioDevice* DeviceForTesting();
    // True from the start of a Cleanup until its release thread has done all its work, for tests
    // of a Cleanup that timed out.
    static bool IsReleasingForTesting();

  private:
    static void DisposeThread();
    void EvaluatePitch(float x, float mixtureRatio, const ParameterTables& table);
    void EvaluateVolume(float x, float mixtureRatio, const ParameterTables& table);

    ParameterTables _positive;
    ParameterTables _negative;
    MotorTrackArray _motorTracks;
    float _volume = 1.0f;
    float _position = 0.0f;
    float _directionMixtureRatio = 1.0f;
};
