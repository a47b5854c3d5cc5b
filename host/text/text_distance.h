// TextDistance: how far apart two names are, for the "did you mean" hints of atshost's command
// line and of its settings checks. Pure functions on the texts given; nothing is kept.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

class TextDistance {
  public:
    // The fewest single-character insertions, deletions and substitutions that turn `a` into
    // `b` (letter case counts: callers lower-case first where it should not).
    static size_t Edits(const std::string& a, const std::string& b);

    // The one of `names` closest to `typed` when it is a likely slip (at most two characters
    // off, and fewer than the name has), for the command line's and the timeline's "did you
    // mean" hints; the first of equally near names.
    static std::optional<std::string> NearestSlip(const std::string& typed,
                                                  const std::vector<std::string>& names);

    TextDistance() = delete;
};
