// PlatformInterrupt: a request to stop the program from outside (Ctrl-C; SIGINT, SIGTERM and
// SIGHUP on POSIX; the console's Ctrl-C, Ctrl-Break and closing its window on Windows), turned
// into a flag that a long job polls at a safe point, so that it stops there and removes what it
// made (the host's temporary vehicle folder) instead of dying midway.
//
// While a Scope is alive the first request only sets the flag; a second one, or one that comes
// while no Scope is alive, ends the program as it would have ended without us, so a job stuck in
// a call can still be stopped. When Windows closes the console window it ends the process as
// soon as the handler returns; the handler then waits (a few seconds at most) until the Scope is
// destroyed, which the job does only after cleaning up.
//
// One Scope at a time, created and destroyed on the job's thread; Requested() from any thread.
#pragma once

class PlatformInterrupt {
  public:
    class Scope {
      public:
        Scope();
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;
    };

    // True once a request came while the current Scope was alive.
    static bool Requested();

    PlatformInterrupt() = delete;
};
