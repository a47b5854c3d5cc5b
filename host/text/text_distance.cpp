#include "host/text/text_distance.h"

#include <algorithm>
#include <vector>

size_t TextDistance::Edits(const std::string& a, const std::string& b) {
    // One row of the distance table at a time: row[j] is the distance between the first i
    // characters of `a` and the first j of `b`.
    std::vector<size_t> row(b.size() + 1);
    for (size_t j = 0; j <= b.size(); ++j) row[j] = j;
    for (size_t i = 1; i <= a.size(); ++i) {
        size_t diagonal = row[0];
        row[0] = i;
        for (size_t j = 1; j <= b.size(); ++j) {
            size_t above = row[j];
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] != b[j - 1])});
            diagonal = above;
        }
    }
    return row[b.size()];
}

std::optional<std::string> TextDistance::NearestSlip(const std::string& typed,
                                                     const std::vector<std::string>& names) {
    std::optional<std::string> best;
    size_t bestDistance = 3;
    for (const std::string& name : names) {
        size_t d = Edits(typed, name);
        if (d < bestDistance && d < name.size()) {
            best = name;
            bestDistance = d;
        }
    }
    return best;
}
