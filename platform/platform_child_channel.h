// PlatformChildChannel: the child's end of a PlatformChildProcess, made once at the start of the
// child's main from the first argument its parent gave it.
//
// Open() maps the shared block and takes the pipe's write end, and makes this a quiet child: no
// crash dialog and no core file; the terminal's and console's interrupts (Ctrl-C, Ctrl-Break,
// SIGINT, SIGHUP, SIGQUIT) are left to the parent, which ends the child itself; a write to a
// parent that is gone fails instead of raising a signal; on Linux the child dies with its
// parent. An exception nothing handles ends a Windows child at once with the exception's code
// (Wine would otherwise start its debugger, which takes seconds). Nothing here starts a thread.
//
// One thread per object. Shared() stays valid as long as the object.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

class PlatformChildChannel {
  public:
    // The first argument of a child starts with this.
    static constexpr const char* Option = "--child-channel=";

    // True when `argument` (a program's first) makes it a child.
    static bool Names(const std::string& argument) { return argument.rfind(Option, 0) == 0; }

    // Null and the reason when `argument` names no channel or its block cannot be mapped.
    static std::unique_ptr<PlatformChildChannel> Open(const std::string& argument,
                                                      std::string& reason);

    void* Shared() const { return _shared; }
    size_t SharedSize() const { return _sharedSize; }

    // Writes all of `size` bytes into the pipe, waiting while the parent is behind; false when
    // the parent is gone.
    bool Write(const void* data, size_t size);

    ~PlatformChildChannel();
    PlatformChildChannel(const PlatformChildChannel&) = delete;
    PlatformChildChannel& operator=(const PlatformChildChannel&) = delete;

  private:
    // The four numbers of the argument: the pipe's write end, the block's handle, its size and
    // the parent's process id. False (and the reason) when the argument is no channel.
    struct Ends {
        unsigned long long Pipe = 0, Memory = 0, Size = 0, Parent = 0;
    };
    static bool ReadArgument(const std::string& argument, Ends& ends, std::string& reason);

    PlatformChildChannel() = default;
    intptr_t _pipe = -1;
    void* _shared = nullptr;
    size_t _sharedSize = 0;
};
