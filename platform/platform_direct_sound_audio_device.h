// Windows only: the DirectSound object behind a PlatformAudioBuffer, for tests that read a
// buffer's frequency, volume and status back through DirectSound's own queries.
#pragma once

#include "platform/platform_audio_device.h"

struct IDirectSoundBuffer;

class PlatformDirectSoundAudioDevice {
  public:
    // The buffer's DirectSound interface (not add-referenced; valid while `buffer` lives), or
    // nothing when `buffer` does not come from the DirectSound device.
    static IDirectSoundBuffer* NativeBuffer(const PlatformAudioBuffer& buffer);

    PlatformDirectSoundAudioDevice() = delete;
};
