// RecorderLog: what the Recorder has to say, in Recorder.log beside it (appended, UTF-8, each
// line led by the local time) and, for faults, on the debugger channel as well, where a
// debug-output viewer shows it while the simulator runs. The Recorder never shows a window.
//
// Called on the host's thread (Load, a refused load) and on the writer thread (a fault while
// recording), never inside a frame: writing opens the file. Lines from two threads may
// interleave by whole lines.
#pragma once

#include <string>

class RecorderLog {
  public:
    static constexpr const char* FileName = "Recorder.log";

    // `folder` is the Recorder's own folder.
    explicit RecorderLog(std::string folder);

    void Note(const std::string& line) const;
    // A fault: the log and the debugger channel.
    void Fault(const std::string& line) const;

    // The local time as "2026-12-31 12:51:29" (`compact`: "20261231-125129").
    static std::string LocalTime(bool compact);

  private:
    std::string _path;
};
