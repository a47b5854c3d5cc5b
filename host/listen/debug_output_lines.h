// DebugOutputLines: the lines `atshost listen` shows for one message of the debugger channel.
// Each line of the message's text is led by the time it came and the writer's process id
// ("18:02:41 [4120] Load: PluginParameters.txt:3: ..."), so that the lines of two plug-ins (or two
// simulators) running at once can be told apart. A message may hold several lines (LF or CR LF)
// or none (no line end at its end); an empty message is one empty line. What cannot be seen or
// would act on the terminal is shown as a code (VisibleText).
//
// Called by ListenCommand for each message as it comes. Pure, any thread.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

class DebugOutputLines {
  public:
    // The lines of `text`, each ending in LF, in the current language's form.
    static std::string Of(const std::string& time, uint32_t processId, std::string_view text);

    DebugOutputLines() = delete;
};
