// Fuzz target: any text as a scenario file for the headless host, through ScenarioParser::Parse.
// It may only succeed or throw Miravel's own errors (the parser reports every fault as an input
// error naming the file and, where there is one, the line).
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "host/scenario/scenario_parser.h"
#include "runtime/ats_errors.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    try {
        ScenarioParser::Parse(text, "fuzz.txt");
    } catch (const AtsInputError& error) {
        if (std::string(error.what()).rfind("fuzz.txt", 0) != 0) {
            std::fprintf(stderr, "scenario error does not name the file: %s\n", error.what());
            std::abort();
        }
    }
    return 0;
}
