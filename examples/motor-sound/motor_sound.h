// MotorSound: the second behaviour of the motor-sound example. It plays motor noise that follows
// the train: a synthesiser (AtsMotorNoise) loaded from a description file and a sound list beside
// the library, its curves evaluated at the train's speed, the power curves while TractionDemand's
// bus value is positive and the brake curves while it is negative, at a volume of Volume times
// the size of that value (so a coasting or standing train is silent).
//
// Awake reads the settings (MotorNoiseFile, SoundListFile, SoundListSection and Volume in the
// plug-in's section of "PluginParameters.txt", each with a default), starts the audio device and
// loads the synthesiser. A missing or malformed file, or a missing sound list, fails Awake with
// the framework's error naming the file and the cause: the plug-in is then in the failed state
// and plays nothing. A machine without an audio device only logs a warning and stays silent.
// The sounds are stopped and released at OnDestroy, when the plug-in enters its failed state
// (whichever behaviour failed) and at the latest when the environment releases the behaviour.
//
// Host thread only. Runs after TractionDemand (which declares a priority), whose bus value it
// looks up once in Awake.
#pragma once

#include <memory>
#include <string>

#include "model/ats_bus.h"
#include "motornoise/ats_motor_noise.h"
#include "runtime/ats_behaviour.h"

class MotorSound final : public IAtsBehaviour {
  public:
    // Setting keys, and the values used when a key is absent.
    static constexpr const char* MotorNoiseFileKey = "MotorNoiseFile";
    static constexpr const char* DefaultMotorNoiseFile = "MotorNoise.txt";
    static constexpr const char* SoundListFileKey = "SoundListFile";
    static constexpr const char* DefaultSoundListFile = "MotorSoundList.txt";
    static constexpr const char* SoundListSectionKey = "SoundListSection";
    static constexpr const char* DefaultSoundListSection = "Motor";
    static constexpr const char* VolumeKey = "Volume";
    static constexpr double DefaultVolume = 1.0;

    MotorSound() = default;
    ~MotorSound() override;

    void Awake(AtsSimulationEnvironment& environment) override;
    void OnDestroy() override { Release(); }
    void OnActivate() override {}
    void OnStart(AtsInitialHandlePosition) override {}
    void OnDoorStateChanged(AtsSimulationStates::DoorStateType) override {}
    void OnHornBlew(AtsHornType) override {}
    void OnControlHandleMoved(int32_t, AtsSimulationEnvironment::ControlHandleType) override {}
    void OnSignalChanged(int32_t) override {}
    void OnBeaconDataReceived(AtsBeaconData) override {}
    void Update() override;

    // The synthesiser (nothing before Awake, without an audio device and after release), for
    // tests.
    const AtsMotorNoise* MotorNoiseForTesting() const { return _motorNoise.get(); }

  private:
    void Load(AtsSimulationEnvironment& environment);
    void Release() noexcept;

    AtsSimulationEnvironment* _environment = nullptr;
    const AtsBus::ValueSet* _traction = nullptr;  // owned by the bus, valid until Dispose
    std::unique_ptr<AtsMotorNoise> _motorNoise;
    bool _audioStarted = false;
    float _volume = 1.0f;
};
