#include "examples/motor-sound/motor_sound.h"

#include <cmath>

#include "examples/motor-sound/motor_sound_settings.h"
#include "examples/motor-sound/traction_demand.h"
#include "motornoise/ats_motor_noise_importer.h"
#include "platform/platform_file.h"
#include "runtime/ats_debug.h"
#include "runtime/ats_errors.h"
#include "runtime/ats_module.h"

MotorSound::~MotorSound() {
    Release();
}

void MotorSound::Awake(AtsSimulationEnvironment& environment) {
    _environment = &environment;
    _traction = &environment.Bus()[TractionDemand::TractionKey];
    // No frame reaches a failed plug-in, so nothing would stop the motor: release it at once.
    environment.AddFailureAction([this] { Release(); });
    try {
        Load(environment);
    } catch (...) {
        // Nothing stays open behind a failed Load.
        Release();
        throw;
    }
}

// [snippet: load-synthesiser]
void MotorSound::Load(AtsSimulationEnvironment& environment) {
    const AtsPluginParameters& settings = environment.PluginParameters();
    _volume = static_cast<float>(MotorSoundSettings::Fp64(settings, VolumeKey, DefaultVolume));
    // Files named in the settings lie beside the library unless their paths are rooted.
    const std::string directory = AtsModule::ModuleDirectoryPath();
    const std::string motorNoisePath = AtsMotorNoiseImporter::Join(
        directory, MotorSoundSettings::String(settings, MotorNoiseFileKey, DefaultMotorNoiseFile));
    const std::string soundListPath = AtsMotorNoiseImporter::Join(
        directory, MotorSoundSettings::String(settings, SoundListFileKey, DefaultSoundListFile));
    const std::string section =
        MotorSoundSettings::String(settings, SoundListSectionKey, DefaultSoundListSection);
    // The importer takes a missing sound list for "no sounds"; here it is a mistake. (A missing
    // description file is the importer's to report.)
    if (PlatformFile::FileExists(motorNoisePath) && !PlatformFile::FileExists(soundListPath)) {
        throw AtsFileNotFoundError("MotorSound: The file does not exist: " + soundListPath);
    }

    _audioStarted = true;  // from here on Release cleans up, also after a partial start
    try {
        AtsMotorNoise::Startup();
    } catch (const PlatformAudioError& error) {
        AtsDebug::LogWarning(
            std::string("MotorSound: Awake: No audio device, the motor is silent: ") +
            error.what());
        Release();
        return;
    }
    // Sound buffers are made while the sound list loads, so the device must have started first.
    _motorNoise = AtsMotorNoiseImporter::LoadAsset(motorNoisePath, soundListPath, section);
}
// [end snippet]

// [snippet: update-synthesiser]
void MotorSound::Update() {
    if (!_motorNoise) return;
    try {
        const float traction = _traction->AsFp32();
        _motorNoise->SetPosition(_environment->CurrentStates().AbsoluteVelocity());
        _motorNoise->SetDirectionMixtureRatio(traction >= 0.0f ? 1.0f : 0.0f);
        _motorNoise->SetVolume(_volume * std::fabs(traction));
        _motorNoise->Update();
    } catch (...) {
        // The plug-in fails with this error; its sounds must not play on unattended.
        Release();
        throw;
    }
}
// [end snippet]

void MotorSound::Release() noexcept {
    _motorNoise.reset();
    if (!_audioStarted) return;
    _audioStarted = false;
    try {
        AtsMotorNoise::Cleanup();
    } catch (...) {
        // Cleanup only waits for its release thread; there is nothing left to undo here.
    }
}
