// RunRecord: what the scenario runner saw in one run, frame by frame: the state it passed to
// Elapse, the handles the driver held and the plug-in returned, the panel and sound slots that
// changed, the calls made before the frame and the plug-in's log lines. Plain data: the runner
// hands each FrameRecord to its RunObserver as it passes and the head of the record (all but the
// frames) at the start and the end; RunRecorder keeps the frames too.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "host/run/vehicle_folder.h"
#include "host/settings/settings_file.h"
#include "host/settings/slot_names.h"
#include "runtime/ats_host_interface.h"

// A slot of the panel or sound array and its value after the frame's Elapse.
struct SlotChange {
    int32_t Index = 0;
    int32_t Value = 0;
};

// A trackside object the train passed, for the chart.
struct PassedObject {
    bool IsSignal = false;
    int32_t Time = 0;
    double Location = 0;
    std::string Label;
    int32_t Type = 0;  // a beacon's type number, a signal's aspect
};

struct FrameRecord {
    int32_t Time = 0;
    double Location = 0;
    float Speed = 0;
    AtsHandles Driver{};                   // the positions the driver had reported
    AtsHandles Returned{};                 // the result of Elapse
    std::vector<SlotChange> PanelChanges;  // compared with the previous frame's result
    std::vector<SlotChange> SoundChanges;
    std::vector<std::string> Calls;    // calls made since the previous Elapse, as "SetBrake(3)"
    std::vector<std::string> Log;      // lines the plug-in wrote during those calls and Elapse
    std::vector<PassedObject> Passed;  // what the train passed since the previous frame
};

struct RunRecord {
    std::string PluginFileName;  // the name the plug-in was loaded under (in the copy: ".dll")
    // The plug-in's name where a person reads it (the summary, the chart): its own file name as it
    // lies in its folder ("Miravel.so" natively), or through a Recorder the wrapped plug-in's.
    std::string PluginShownName;
    int32_t PluginVersion = 0;
    std::vector<FrameRecord> Frames;
    std::vector<std::string> FinalCalls;  // after the last frame: Dispose
    std::vector<std::string> FinalLog;
    std::vector<PassedObject> Passed;  // every frame's Passed, in order (RunRecorder)

    // The plug-in as the user gave it, its folder, the settings files the run used (with their
    // origin), how many other files of its folder were copied, and the exports it lacks.
    std::string PluginPath;
    std::string PluginFolder;
    std::vector<VehicleFileNote> Settings;
    size_t OtherFileCount = 0;
    // What the copy of the folder left out or cannot serve (VehicleFolder::Warnings).
    std::vector<std::string> FolderWarnings;
    std::vector<std::string> MissingExports;
    // A Recorder wrapping the plug-in: its own file name (PluginFileName is the wrapped plug-in's),
    // and the traces it wrote, copied out of the vehicle folder (RunOptions::TracesFolder).
    std::string WrappedBy;
    std::vector<std::string> Traces;
    std::string TracesProblem;
    // Set when the run's temporary folder could not be removed: which and why.
    std::string FolderLeft;
    // Set, before RunObserver::Finished, when the plug-in's process crashed, ended or hung in a
    // call: the report's line, which stands for the verdict ("FAILED: the plug-in crashed
    // (segmentation fault) in Elapse at 24.680 s"). Empty for a run that ended as it should.
    std::string Crash;
    // What the plug-in played through the software audio device, when the run captured it: raw
    // 16-bit stereo samples (PlatformAudioCapture), from the first frame on: the capture file
    // (readable during RunObserver::Finished only) and, kept by RunRecorder, its bytes.
    bool AudioCaptured = false;
    std::string AudioPath;
    std::string Audio;
    // What the slots mean by the settings the run used (read from the vehicle folder once the run
    // started: after Initialize, before the first frame).
    SlotNames Names;
    // What `check` finds in those settings, read as Miravel's and as Korvane's (which applies is
    // the summary's to say from the run).
    std::vector<SettingsFinding> MiravelSettings;
    std::vector<SettingsFinding> KorvaneSettings;
};

// The arrays as the host starts them: panel all 0, sound all Stop.
constexpr int32_t HostInitialPanelValue = 0;
constexpr int32_t HostInitialSoundValue = AtsSoundControlInstruction::Stop;
