// PlatformThread: one worker thread of a library, which sleeps between rounds of work and can be
// woken early, for work that must never run on the host's thread (the Recorder's writer).
//
// The owner (the host's thread) calls Start, later Wake and Join; the worker's body calls
// SleepFor between rounds. Waking and sleeping take a lock only the owner's Wake and the worker
// share, never anything a frame waits for. On Windows the running thread holds a reference to
// the library that holds `body`, released as the thread ends (FreeLibraryAndExitThread): a
// library unloaded while its thread still runs stays mapped until the thread has left its code.
// Join must not be called from a library's load or unload routine (the loader lock).
//
// Neither copyable nor movable; the destructor joins a thread still running after waking it.
#pragma once

class PlatformThread {
  public:
    using Body = void (*)(void* context);

    PlatformThread();
    ~PlatformThread();
    PlatformThread(const PlatformThread&) = delete;
    PlatformThread& operator=(const PlatformThread&) = delete;

    // Starts the thread running body(context). False when the system refuses (or one runs).
    bool Start(Body body, void* context);

    // Ends a SleepFor of the worker now (or the next one, when it is not asleep).
    void Wake();

    // On the worker: waits `milliseconds` or until Wake; true when woken.
    bool SleepFor(int milliseconds);

    // Waits for the thread to end; nothing when none runs.
    void Join();

    bool IsRunning() const { return _running; }

    // The implementation's data (the thread, the wake-up signal); defined per platform.
    struct State;

  private:
    State* _state;
    bool _running = false;
};
