/*
 * A worker thread filters the channel by process id and appends to a list; the mutex guards that
 * list, and each append wakes WaitFor.
 */
#include "tests/debug_channel_listener.h"

#if defined(_WIN32)

#include "platform/platform_environment.h"

DebugChannelListener::DebugChannelListener() {
    if (IsListening()) _thread = std::thread([this] { Listen(); });
}

DebugChannelListener::~DebugChannelListener() {
    _stop = true;
    // The thread uses this object's members, so it must end before they are destroyed.
    if (_thread.joinable()) _thread.join();
}

void DebugChannelListener::Listen() {
    const uint32_t self = PlatformEnvironment::ProcessId();
    while (!_stop) {
        // The limited wait lets the loop look at _stop again.
        std::optional<PlatformDebugChannel::Message> message = _channel.Next(50);
        if (!message || message->ProcessId != self) continue;
        std::lock_guard<std::mutex> lock(_mutex);
        _messages.push_back(std::move(message->Text));
        _received.notify_all();
    }
}

bool DebugChannelListener::WaitFor(const std::string& part, std::chrono::milliseconds timeout) {
    std::unique_lock<std::mutex> lock(_mutex);
    // The condition is tested before waiting, so a message that already arrived counts.
    return _received.wait_for(lock, timeout, [&] {
        for (const std::string& message : _messages) {
            if (message.find(part) != std::string::npos) return true;
        }
        return false;
    });
}

std::vector<std::string> DebugChannelListener::Messages() {
    std::lock_guard<std::mutex> lock(_mutex);
    return _messages;
}

#endif
