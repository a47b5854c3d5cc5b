/*
 * Builds the file and line labels for messages.
 */
#include "params/ats_parametric_base.h"

// Derived destructors call this, so even pure virtual it needs a body.
AtsParametricBase::~AtsParametricBase() = default;

std::string AtsParametricBase::FileNameOf(const std::string& path) {
    size_t cut = path.find_last_of("\\/:");
    // `vehicle/` gives an empty name.
    return cut == std::string::npos ? path : path.substr(cut + 1);
}

std::string AtsParametricBase::WithLine(const std::string& file, uint32_t line) {
    return line == 0 ? file : file + ":" + std::to_string(line);
}
