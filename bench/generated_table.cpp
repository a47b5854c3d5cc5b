/*
 * Builds the text row by row with integer arithmetic alone, keys rising by 2.5: 0.0, 2.5, 5.0,
 * 7.5.
 */
#include "bench/generated_table.h"

std::string GeneratedTable::Text(int64_t rows) {
    std::string out;
    out.reserve(static_cast<size_t>(rows) * 24);
    for (int64_t row = 0; row < rows; ++row) {
        out += std::to_string(row * 5 / 2) + "." + std::to_string(row % 2 * 5) + ", " +
               std::to_string(row % 120) + ".5, " + std::to_string(row % 97) + "\n";
    }
    return out;
}
