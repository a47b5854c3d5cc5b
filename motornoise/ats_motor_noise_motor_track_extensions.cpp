/*
 * Runs one operation over a track array in a single pass: set pitch and volume, update, or look a
 * track up by its index. The search stops at the first match, so a later track repeating an index
 * stays unreachable.
 */
#include "motornoise/ats_motor_noise_motor_track_extensions.h"

void AtsMotorNoiseMotorTrackExtensions::SetParameter(const AtsMotorNoise::MotorTrackArray& self,
                                                     float pitch, float volume) {
    for (const auto& track : self) {
        track->Audio().SetPitch(pitch);
        track->Audio().SetVolume(volume);
    }
}

void AtsMotorNoiseMotorTrackExtensions::Update(const AtsMotorNoise::MotorTrackArray& self) {
    for (const auto& track : self) track->Update();
}

AtsMotorNoise::MotorTrack* MotorTrackExtensions::FindByIndex(
    const AtsMotorNoise::MotorTrackArray& self, int32_t index) {
    for (const auto& track : self) {
        if (track->Index() == index) return track.get();
    }
    return nullptr;
}
