#include "platform/platform_audio_capture.h"
#include "platform/platform_software_audio_device.h"

void PlatformAudioCapture::Advance(double milliseconds) noexcept {
    PlatformSoftwareAudioDevice::AdvanceCapture(milliseconds);
}
