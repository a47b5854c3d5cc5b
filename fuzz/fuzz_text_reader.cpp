// Fuzz target: any bytes as a text file, read by AtsStorage::ReadText (header line, byte order
// marks, named character sets) and cut into prepared lines by AtsParser::Parse. Reading may fail
// only with Miravel's own errors; what it returns must be well-formed UTF-8, and every prepared
// line must keep the line grammar's promises: not empty, no comment character, no TAB or blank in
// the part before the first '=', no white space at the start of a value.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "fuzz/fuzz_scratch_folder.h"
#include "fuzz/fuzz_utf8.h"
#include "params/ats_parser.h"
#include "params/ats_storage.h"
#include "runtime/ats_errors.h"

namespace {

void Fail(const char* what, std::string_view line) {
    std::fprintf(stderr, "line grammar broken: %s: [%.*s]\n", what, static_cast<int>(line.size()),
                 line.data());
    std::abort();
}

void CheckPreparedLine(std::string_view line) {
    if (line.empty()) Fail("empty prepared line", line);
    if (line.find_first_of("#|;") != std::string_view::npos) Fail("comment character", line);
    size_t equals = line.find('=');
    std::string_view key = line.substr(0, equals);
    if (key.find_first_of("\t ") != std::string_view::npos) Fail("blank before '='", line);
    if (equals != std::string_view::npos && equals + 1 < line.size()) {
        char first = line[equals + 1];
        if (first == ' ' || first == '\t' || first == '\n' || first == '\r' || first == '\v' ||
            first == '\f')
            Fail("white space at the start of the value", line);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string path = FuzzScratchFolder::Write("input.txt", data, size);
    std::string text;
    try {
        text = AtsStorage::ReadText(path);
    } catch (const AtsError&) {
        return 0;
    }
    if (!FuzzUtf8::IsWellFormed(text)) {
        std::fprintf(stderr, "ReadText returned text that is not UTF-8\n");
        std::abort();
    }
    AtsParser::Parse(text, CheckPreparedLine);
    return 0;
}
