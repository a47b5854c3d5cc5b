#include "platform/platform_audio_capture.h"

// DirectSound plays in real time to the sound card; there is nothing to capture.
bool PlatformAudioCapture::IsRequested() {
    return false;
}

void PlatformAudioCapture::Advance(double /*milliseconds*/) noexcept {}
