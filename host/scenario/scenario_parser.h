// ScenarioParser: reads the text of a scenario file into a Scenario.
//
// Called by the command-line host and the tests before anything is loaded. A scenario is a plain
// text file, one statement per line, `#` starting a comment; every statement is a keyword
// followed by words and `name=value` fields (the authors' guide lists them). The whole text is
// checked before anything runs: the first fault raises AtsInputError with the message
// "FILE:LINE: expected ..., found ...", or "FILE: expected ..." for something missing as a whole.
#pragma once

#include <string>

#include "host/scenario/scenario.h"

class ScenarioParser {
  public:
    // Parses `text`; `sourceName` names the file in messages and becomes Scenario::SourceName.
    static Scenario Parse(const std::string& text, const std::string& sourceName);

    // Whether the first statement of `text` (its first line that is neither blank nor a
    // comment) begins with a scenario's keyword: a file meant as a scenario, whatever mistakes
    // it holds further down.
    static bool StartsAsScenario(const std::string& text);

    ScenarioParser() = delete;
};
