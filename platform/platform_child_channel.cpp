/*
 * Parses a child's channel argument: four comma-separated decimal numbers after the option prefix
 * fill `ends` in order, and fewer than four give false and a reason.
 */
#include "platform/platform_child_channel.h"

#include <cstdio>
#include <cstring>

bool PlatformChildChannel::ReadArgument(const std::string& argument, Ends& ends,
                                        std::string& reason) {
    if (Names(argument) &&
        std::sscanf(argument.c_str() + std::strlen(Option), "%llu,%llu,%llu,%llu", &ends.Pipe,
                    &ends.Memory, &ends.Size, &ends.Parent) == 4) {
        return true;
    }
    reason = "not a child channel: " + argument;
    return false;
}
