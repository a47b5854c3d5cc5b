// Operations over a synthesiser's array of tracks (AtsMotorNoise::MotorTracks), used by its
// Update on the host thread. The returned track is borrowed from the array.
#pragma once

#include <cstdint>

#include "motornoise/ats_motor_noise.h"

class AtsMotorNoiseMotorTrackExtensions {
  public:
    // Sets Pitch and Volume of every track's audio, in array order.
    static void SetParameter(const AtsMotorNoise::MotorTrackArray& self, float pitch, float volume);
    // Updates every track, in array order.
    static void Update(const AtsMotorNoise::MotorTrackArray& self);

    AtsMotorNoiseMotorTrackExtensions() = delete;
};

class MotorTrackExtensions {
  public:
    // The first track in array order with `index`; nothing when none has it.
    static AtsMotorNoise::MotorTrack* FindByIndex(const AtsMotorNoise::MotorTrackArray& self,
                                                  int32_t index);

    MotorTrackExtensions() = delete;
};
