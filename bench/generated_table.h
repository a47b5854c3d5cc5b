// GeneratedTable: the text of a generated table of a given number of rows, a distance key and two
// curves as a stop-pattern or motor-noise table has, for the table benchmarks
// (parse_benchmarks.cpp) and the table's instruction counts (parse_sequence_main.cpp), so that both
// measure the same text.
#pragma once

#include <cstdint>
#include <string>

class GeneratedTable {
  public:
    // `rows` lines "<key>, <value>, <value>" with distinct keys.
    static std::string Text(int64_t rows);

    GeneratedTable() = delete;
};
