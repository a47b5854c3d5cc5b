// AtsConstantsSet: a set of named int32 constants (such as PanelTypes or SoundTypes), as
// SetNameAndIndexFromPluginParameters walks it: the set's own name and its constants in
// declaration order. A constant's name is its key in the parameter file and its value the default.
//
// Sets are static tables; the set borrows its constants, which must outlive it (in practice they
// are static arrays, valid for the whole process).
#pragma once

#include <cstddef>
#include <cstdint>

struct AtsConstant {
    const char* Name;
    int32_t Value;
};

struct AtsConstantsSet {
    template <size_t N>
    constexpr AtsConstantsSet(const char* name, const AtsConstant (&constants)[N])
        : Name(name), Constants(constants), Count(N) {}

    const AtsConstant* begin() const { return Constants; }
    const AtsConstant* end() const { return Constants + Count; }

    const char* Name;  // the constants class's own name, without enclosing classes
    const AtsConstant* Constants;
    size_t Count;
};
