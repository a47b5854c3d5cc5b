// MiravelScenario: drives a loaded Miravel into one of its steady protection states and keeps it
// there frame after frame, for the benchmark suite, the frame allocation guard and the
// instruction-count driver.
//
//   Normal     the start-up test skipped, white lamp lit, bell and chime silent, driver's handles
//   Warning    a long beacon passed at a stop signal: bell, red lamp and chime; not confirmed
//   Emergency  the same warning left unconfirmed past its time limit: emergency brake, power 0
//
// The warning lasts only until its time limit, so a Warning scenario passes the long beacon again
// every SteadyFrames() frames (Rearm), which restarts the warning timer; callers that measure
// frames alone call Rearm between their measured blocks, the others let Frame do it.
//
// The constructor loads the plug-in (Load) and the destructor disposes it. Single thread; the
// session must outlive the scenario.
#pragma once

#include <cstdint>
#include <string>

#include "bench/plugin_session.h"

class MiravelScenario {
  public:
    enum class State { Normal, Warning, Emergency };

    static const char* Name(State state);

    MiravelScenario(PluginSession& session, State state);
    ~MiravelScenario();
    MiravelScenario(const MiravelScenario&) = delete;
    MiravelScenario& operator=(const MiravelScenario&) = delete;

    // Frames that may run before Rearm is due (a large number when the state needs none).
    int32_t SteadyFrames() const;
    // In Warning: the long beacon again, so the warning timer starts from zero. Else nothing.
    void Rearm();

    // One frame, rearming first when the steady frames are used up.
    AtsHandles Frame() {
        if (++_framesSinceRearm > SteadyFrames()) Rearm();
        return _session.Frame();
    }
    // A frame without the rearming check, for measured blocks no longer than SteadyFrames().
    AtsHandles SteadyFrame() {
        ++_framesSinceRearm;
        return _session.Frame();
    }

    // Empty when the last frame's lamps, sounds and handles are those of the state, else what
    // differs.
    std::string Mismatch() const;

  private:
    void PassLongBeacon();

    PluginSession& _session;
    State _state;
    int32_t _framesSinceRearm = 0;
};
