// AtsNumberedText: a file's text as a document parser takes it, with the number that the text's
// first line has in the file (2 when the reader left out a header line), so that every message
// about a line names the line as an editor shows it.
//
// A plain value; made by AtsStorage::ReadNumberedText, or from any string (first line 1).
#pragma once

#include <cstdint>
#include <string>
#include <utility>

struct AtsNumberedText {
    AtsNumberedText(std::string body, uint32_t firstLineNumber = 1)  // NOLINT: implicit on purpose
        : Body(std::move(body)), FirstLineNumber(firstLineNumber) {}

    std::string Body;
    uint32_t FirstLineNumber;
};
