// The indicator library's one settings object, and the hooks that run the entry-point routine.
//
// KorvaneSettings is constructed while the library initialises (reading "./ATS.ini" of the
// current folder) before the entry-point routine first runs, and destroyed after its last run.
// On Windows the routine runs from DllMain on every process and thread attach and detach; the C
// runtime constructs static objects before DllMain sees the process attach and destroys them
// after DllMain has seen the process detach. Natively it runs from the load and unload hooks of
// the shared object, which are ordered after the settings' construction and before their
// destruction.
#pragma once

#include "notch/notch_settings.h"

extern NotchSettings KorvaneSettings;
