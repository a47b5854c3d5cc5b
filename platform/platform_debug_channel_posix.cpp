#include "platform/platform_debug_channel.h"

// Only Windows has the debugger channel; standard error stands in for it on POSIX
// (PlatformEnvironment::WriteDebugLine), which no other program can read.
struct PlatformDebugChannel::Objects {};

PlatformDebugChannel::PlatformDebugChannel() = default;
PlatformDebugChannel::~PlatformDebugChannel() = default;

std::optional<PlatformDebugChannel::Message> PlatformDebugChannel::Next(uint32_t) {
    return std::nullopt;
}
