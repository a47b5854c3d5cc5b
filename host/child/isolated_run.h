// IsolatedRun: a run of the scenario runner whose plug-in lives in a child process of atshost,
// so that a plug-in that crashes, aborts, ends the process or hangs in a call cannot take
// atshost with it. `atshost run` and `atshost check` use it unless --in-process is given.
//
// The parent (this class) makes the vehicle folder and always removes it; the child
// (ChildMain) loads the plug-in there and drives it, recording the call it is in and the frame's
// time in the shared block and streaming each frame back (RunStream). The parent reads the
// stream as it comes, hands each frame to the observer (RunObserver, as an in-process run does)
// and watches the call: when a call (loading and unloading the library included) has not
// returned within the call timeout, or the child has gone no further between two calls for as
// long (stopped from outside), it kills the child. When the child dies before the end of
// the stream, the observer still gets Started (if the child died before it) and Finished, with
// the frames before the crash, the plug-in's log lines up to it (the last ones in FinalLog) and
// the words of the crash in RunRecord::Crash, which the verdict's lines and the exit status
// read. A request to stop
// (PlatformInterrupt) kills the child at once and ends as an in-process run does (Finished,
// then HostRunInterrupted), with the folder removed.
//
// Host thread; one run at a time per process.
#pragma once

#include <stdexcept>
#include <string>
#include <vector>

#include "host/run/run_observer.h"
#include "host/run/run_record.h"
#include "host/run/scenario_runner.h"

// The plug-in crashed, ended its process or hung during `check`: what() is the line for the
// report (RunRecord::Crash).
class HostPluginCrashed : public std::runtime_error {
  public:
    HostPluginCrashed(const std::string& line, std::string folderLeft)
        : std::runtime_error(line), FolderLeft(std::move(folderLeft)) {}
    // Why the vehicle folder could not be removed; empty when it was (RunRecord::FolderLeft).
    std::string FolderLeft;
};

struct IsolationOptions {
    // How long one call may take before the child is killed; 0: as long as it takes.
    int CallTimeoutMs = 10000;
    // The program that becomes the child (a build of atshost, or a test program with the same
    // main); empty: this process's own executable.
    std::string Program;
};

class IsolatedRun {
  public:
    // As ScenarioRunner::Run, in a child process; the record's Crash is set when the plug-in
    // crashed, ended its process or hung. Also throws AtsIoError when the child cannot be
    // started.
    static RunRecord Run(const std::string& pluginPath, const Scenario& scenario,
                         const std::vector<VehicleFile>& files, RunObserver& observer,
                         const RunOptions& options, const IsolationOptions& isolation);

    IsolatedRun() = delete;
};
