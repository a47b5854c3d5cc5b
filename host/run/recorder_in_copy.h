// RecorderInCopy: a Recorder in the vehicle folder's copy, recognised by its Recorder.ini. In
// the copy, its traces are pointed at a folder beside the copy (never at a folder of the
// author's), and natively the wrapped library gets the file name Recorder.ini gives it (as
// atshost names every plug-in after the DLL). After the run, the traces are copied out to the
// folder the user asked for before the copy is removed.
//
// Made by the scenario runner right after the copy, on the host thread; plain data.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "host/run/vehicle_folder.h"

class RecorderInCopy {
  public:
    // Nothing when the copy holds no Recorder.ini, or one that names no plug-in.
    static std::optional<RecorderInCopy> Prepare(const VehicleFolder& folder);

    // Whether the regular files `a` and `b` hold the same bytes, compared piece by piece: files of
    // other sizes are not read, and neither is a file over VehicleFolder::kMaxBytes (256 MiB,
    // 268,435,456 bytes), which no copy holds; such a file is not the Recorder in the copy.
    static bool SameBytes(const std::string& a, const std::string& b);

    // The wrapped plug-in's file name ("Miravel.dll").
    const std::string& WrappedName() const { return _wrapped; }

    // Copies every trace the Recorder wrote into `destination` (created when missing; a file of
    // the same name there is kept and the copy gets a number). The paths written; `problem` says
    // what could not be copied.
    std::vector<std::string> CopyTracesOut(const std::string& destination,
                                           std::string& problem) const;

  private:
    std::string _wrapped;
    std::string _traces;  // where the Recorder writes in the copy
};
