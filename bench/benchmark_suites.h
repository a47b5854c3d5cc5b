// The benchmark suite's parts, one source file each, registered by bench_main.cpp in this order.
// Each registers its benchmarks under the names the comparisons in bench_main.cpp refer to.
//
// The plug-ins are loaded once per process, each from a vehicle folder of its own beside the
// sample files, and stay loaded until the suite ends.
#pragma once

#include "bench/plugin_session.h"
#include "bench/vehicle_folder.h"

// Frame/Floor, Frame/MiravelNormal, Frame/MiravelWarning, Frame/MiravelEmergency, Frame/Korvane.
void RegisterFrameBenchmarks();

// Ini/Inih and Ini/Ours on one generated 10 MB parameter file; Table/10000, Table/100000,
// Table/1000000 on generated tables.
void RegisterParseBenchmarks();

// MotorNoise/Update8 (the synthesiser with 8 sounds on the software audio device) and
// MotorNoise/DeviceCalls8 (the device calls alone that such an update makes).
void RegisterMotorNoiseBenchmarks();

// Frame/RecorderMiravelNormal and Frame/RecorderMiravelWarning (Miravel's frames through the
// Recorder, recording them), and Trace/OneHourLocalLine (atshost runs the one-hour scenario with
// the Recorder; the counter trace_bytes_per_hour is the trace's size). Nothing without the
// Recorder.
void RegisterRecorderBenchmarks();

// Load/Miravel (the Load entry point with the sample files) and Load/ReadFiles (the same two files
// through the text reader alone).
void RegisterLoadBenchmarks();

// The stop-pattern table the sample settings name.
constexpr const char* StopPatternFileName = "StopPattern.txt";

// The loaded plug-ins and their folders.
PluginSession& MiravelSession();
const VehicleFolder& MiravelFolder();
