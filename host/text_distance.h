// TextDistance: how far apart two names are, for the "did you mean" hints of atshost's command
// line and of its settings checks. Pure functions on the texts given; nothing is kept.
#pragma once

#include <cstddef>
#include <string>

class TextDistance {
  public:
    // The fewest single-character insertions, deletions and substitutions that turn `a` into
    // `b` (letter case counts: callers lower-case first where it should not).
    static size_t Edits(const std::string& a, const std::string& b);

    TextDistance() = delete;
};
