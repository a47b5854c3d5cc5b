// The Recorder library's one Recorder, made at the first call of the simulator (never inside the
// library's load routine, which only checks the folder), and the load routine itself: on Windows
// DllMain refuses the load (the simulator then shows its own load error) when Recorder.ini is
// missing or faulty or the plug-in it names is not there; Recorder.log says why. Natively a
// shared object cannot refuse its load; the Recorder then forwards nothing and records nothing.
#pragma once

#include "recorder/recorder.h"

// The instance; host's thread.
Recorder& TheRecorder();
