// Traces for the tests of the format and of the replay: a small recording built with the
// encoder, as a Recorder writes it. Test programs only.
#pragma once

#include <string>
#include <vector>

#include "trace/trace_encoder.h"

namespace TraceTestTraces {

// The header a test trace carries: a 64-bit Linux recording of "Miravel.dll".
TraceHeader Header();

// A whole trace: file header; a block with the header and one settings file
// ("PluginParameters.txt"); a block with Load, SetVehicleSpec, the handles, Initialize and
// `frames` frames at 16 ms (the train moving, a lamp and a sound changing, the host setting
// panel slot 241 at frame 3), a beacon and a key between them; then Dispose. Each call is one
// block of its own when `blockPerRecord`, so that cuts fall between blocks at many places.
std::string Recording(int frames, bool blockPerRecord = false);

}  // namespace TraceTestTraces
