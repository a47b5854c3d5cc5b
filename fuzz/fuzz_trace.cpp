// Fuzz target: any bytes as a trace for `atshost replay`, through TraceReader. It may only read
// records, end, report a trace cut short, or throw TraceError with an offset inside the input;
// every frame's slots stay inside the arrays and every settings name is safe to write.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "trace/trace_error.h"
#include "trace/trace_reader.h"

namespace {

void Fail(const char* what) {
    std::fprintf(stderr, "trace reader: %s\n", what);
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const TraceMemorySource source(std::string(reinterpret_cast<const char*>(data), size));
    try {
        TraceReader reader(source);
        TraceRecord record;
        // Every record takes at least one byte: the loop ends within `size` rounds.
        for (size_t round = 0; round <= size; ++round) {
            const TraceReader::Step step = reader.Next(record);
            if (step == TraceReader::Step::CutShort && reader.CutShortReason().empty()) {
                Fail("a cut-short trace without a reason");
            }
            if (step != TraceReader::Step::Record) return 0;
            if (record.Offset >= size) Fail("a record beyond the input");
            if ((record.Kind == TraceKind::SettingsFile ||
                 record.Kind == TraceKind::SettingsOmitted) &&
                !TraceReader::IsSafeName(record.Settings.Name)) {
                Fail("an unsafe settings name passed");
            }
            if (record.Frame != nullptr) {
                for (const TraceChanges* c :
                     {&record.Frame->HostPanel, &record.Frame->PluginSound}) {
                    if (c->Count > 256) Fail("a change list over 256 slots");
                }
            }
        }
        Fail("more records than bytes");
    } catch (const TraceError& error) {
        if (error.Offset() > size) Fail("an error offset beyond the input");
        if (std::string(error.what()).find("expected") == std::string::npos) {
            Fail("an error that does not say what was expected");
        }
    }
    return 0;
}
