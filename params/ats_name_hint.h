// AtsNameHint: the "did you mean" rule for a name nobody knows, shared by the plug-in (keys of
// its settings that nothing reads), atshost's settings checks and atshost's command line, so that
// all three always give the same hint for the same name.
//
// The distance counts single-character insertions, deletions, substitutions and swaps of two
// neighbours (so "lnog" is one edit from "long"), over characters rather than bytes, with the
// letters A to Z matched without regard to case. A known name is a hint only when it lies within
// max(1, length / 3) + 1 edits of the typed name, the length counted in characters of the typed
// name; of equally near names the first in the caller's order wins.
//
// Pure functions on the texts given; nothing is kept; any thread.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class AtsNameHint {
  public:
    // The edits between `a` and `b` (UTF-8), letter case of A to Z ignored.
    static size_t Edits(std::string_view a, std::string_view b);

    // The most edits at which a known name still counts as meant for `typed`.
    static size_t MostEdits(std::string_view typed);

    // The position in `known` of the name meant by `typed`, or nothing when none is near enough.
    static std::optional<size_t> Nearest(std::string_view typed,
                                         const std::vector<std::string>& known);

    // The name itself, or empty when none is near enough.
    static std::string NearestName(std::string_view typed, const std::vector<std::string>& known);

    AtsNameHint() = delete;
};
