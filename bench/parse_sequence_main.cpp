// miravel_parse_sequence: one parse of a generated table, for counting its instructions under
// valgrind's callgrind tool (scripts/callgrind.sh), a figure that does not drift with the
// machine's load, so that the table's cost per row can be compared between sizes.
//
// Usage: miravel_parse_sequence ROWS
//   ROWS  the rows of the generated table (the benchmark suite's Table/ROWS text)
//
// Only the parse runs inside MeasuredTableParse, after one parse that is not counted (the
// process's one-time work), so `--toggle-collect=Measured*` counts the parse alone. Exit status 2
// when the table does not have the two tracks of its rows.
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>
#include <string_view>

#include "bench/generated_table.h"
#include "params/ats_parser.h"
#include "params/ats_table.h"

extern "C" __attribute__((noinline)) int32_t MeasuredTableParse(const std::string* text) {
    return AtsParser::ParseTable(std::string_view(*text), "Generated.csv")[1].Length();
}

int main(int argc, char** argv) {
    const long long rows = argc > 1 ? std::atoll(argv[1]) : 0;
    if (rows <= 0 || rows > 100000000) {
        std::fprintf(stderr, "usage: %s ROWS (1 to 100000000)\n", argv[0]);
        return 1;
    }
    try {
        const std::string text = GeneratedTable::Text(rows);
        AtsParser::ParseTable(std::string_view(text), "Generated.csv");
        return MeasuredTableParse(&text) == rows ? 0 : 2;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 2;
    }
}
