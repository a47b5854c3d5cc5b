// WaveWriter: what the plug-in played in a run, as a RIFF WAVE file (16-bit PCM, stereo, at
// PlatformAudioCapture::SampleRate), as long as the run: from the first frame's time to the last
// frame's time plus one step. Sound captured beyond that is cut, a capture that ends early (or
// none at all: the plug-in started no software audio device) is filled with silence.
//
// Called once after a run by the command-line host (`--audio`); pure formatting of the raw
// samples the scenario runner captured.
#pragma once

#include <cstdint>
#include <string>

#include "host/judge/run_summary.h"
#include "host/run/run_record.h"
#include "host/scenario/scenario.h"

class WaveWriter {
  public:
    // `audio`: the raw samples captured; the run's frames as the summary counted them.
    static std::string Write(const Scenario& scenario, const RunSummary& summary,
                             const std::string& audio);

    // The run's length in milliseconds, as the file holds it.
    static int64_t RunMilliseconds(const Scenario& scenario, const RunSummary& summary);

    WaveWriter() = delete;
};
