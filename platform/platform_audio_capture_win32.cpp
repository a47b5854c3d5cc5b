#include "platform/platform_audio_capture.h"

// DirectSound plays in real time to the sound card; there is nothing to capture.
void PlatformAudioCapture::Advance(double /*milliseconds*/) noexcept {}
