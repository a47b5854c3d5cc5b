// NotchEntryPoint: the routine the OS runs for the indicator library with its module handle on
// every process attach, thread attach, thread detach and process detach (natively: once when the
// library is loaded and once when it is unloaded, from its load hooks in korvane_module.cpp).
//
// It runs on whichever thread the OS reports, one run at a time for the whole process, under the
// OS loader's lock: it calls nothing but the profile functions and keeps nothing between runs.
#pragma once

#include <string>

#include "notch/notch_settings.h"

class NotchEntryPoint {
  public:
    // Reads the settings file beside the library identified by `module` (its handle on Windows,
    // an address inside it elsewhere) into `settings`, or creates the file from the values in
    // force when nothing exists at its path. Returns 1, so loading never fails on its account.
    static int Run(NotchSettings& settings, const void* module);

    // The settings file for the library file at `modulePath`: the file name's extension (from
    // its last dot) replaced by ".ini", or ".ini" appended to a name without one or whose
    // extension already is ".ini", so the library file itself is never taken. Either separator
    // ends a folder name. Empty for an empty path.
    static std::string SettingsPathFor(const std::string& modulePath);

    NotchEntryPoint() = delete;
};
