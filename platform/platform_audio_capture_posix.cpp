/*
 * Reads the capture request from the environment and forwards elapsed simulation time to the
 * software device.
 */
#include <optional>
#include <string>

#include "platform/platform_audio_capture.h"
#include "platform/platform_environment.h"
#include "platform/platform_software_audio_device.h"

bool PlatformAudioCapture::IsRequested() {
    std::optional<std::string> path = PlatformEnvironment::GetVariable(VariableName);
    // Set but empty counts as unset: it names no file.
    return path && !path->empty();
}

void PlatformAudioCapture::Advance(double milliseconds) noexcept {
    PlatformSoftwareAudioDevice::AdvanceCapture(milliseconds);
}
