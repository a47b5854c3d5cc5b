/*
 * Carries out the listen command: takes messages from the debugger channel and shows each with the
 * local time and its process ID until Ctrl-C. Carry turns away builds for other systems, then lets
 * the channel's state choose between the Listen loop and an error with its exit status. Message
 * lines go to the Output sink when there is one, else they gather in `out`.
 */
#include "host/commands/listen_command.h"

#include "host/listen/debug_output_lines.h"
#include "host/messages/messages.h"
#include "platform/platform_debug_channel.h"
#include "platform/platform_environment.h"
#include "platform/platform_interrupt.h"

namespace {

#if defined(_WIN32)
constexpr bool kWindowsBuild = true;
#else
constexpr bool kWindowsBuild = false;
#endif

// How long one wait for a message lasts: the longest Ctrl-C waits to be seen.
constexpr uint32_t kWaitMilliseconds = 100;

std::string ErrorText(const std::string& message) {
    return Messages::Text("error.line", {{"message", message}}) + "\n";
}

// Shows every message until Ctrl-C.
int Listen(PlatformDebugChannel& channel, std::string& out, std::string& err,
           const HostCommand::Sinks& sinks) {
    const std::string listening = Messages::Text("listen.listening");
    // The sink gets the bare line; only the text added to `err` carries its own newline.
    if (sinks.Progress) {
        sinks.Progress(listening);
    } else {
        err += listening + "\n";
    }
    PlatformInterrupt::Scope interruptible;
    while (!PlatformInterrupt::Requested()) {
        std::optional<PlatformDebugChannel::Message> message = channel.Next(kWaitMilliseconds);
        // A wait that brings nothing returns to the loop's condition, so Ctrl-C is noticed on a
        // silent channel too.
        if (!message) continue;
        // The time is taken here, as the message is read, not when it was sent.
        const std::string lines = DebugOutputLines::Of(PlatformEnvironment::LocalTime("%H:%M:%S"),
                                                       message->ProcessId, message->Text);
        if (sinks.Output) {
            sinks.Output(lines);
        } else {
            out += lines;
        }
    }
    err += ErrorText(Messages::Text("listen.stopped"));
    // Interruption is the loop's only way out, so a finished listen gives 130, never Ok.
    return HostCommand::Interrupted;
}

}  // namespace

CommandSyntax ListenCommand::Syntax() {
    return {"listen", "", 0, 0, "listen.summary", "listen.description", {}};
}

int ListenCommand::Carry(const CommandLine&, std::string& out, std::string& err,
                         const HostCommand::Sinks& sinks) {
    if (!kWindowsBuild) {
        err += ErrorText(Messages::Text("listen.windows_only"));
        return HostCommand::UsageError;
    }
    PlatformDebugChannel channel;
    switch (channel.Opened()) {
        case PlatformDebugChannel::State::Listening:
            return Listen(channel, out, err, sinks);
        case PlatformDebugChannel::State::HeldByAnother:
            err += ErrorText(Messages::Text("listen.held"));
            return HostCommand::ChannelHeld;
        case PlatformDebugChannel::State::Unavailable:
            break;
    }
    // Shares status 8 with a held channel; only the message, with its reason, tells the two apart.
    err += ErrorText(Messages::Text("listen.unavailable", {{"reason", channel.Problem()}}));
    return HostCommand::ChannelHeld;
}
