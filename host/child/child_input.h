// ChildInput: what an isolated run's child needs to drive the plug-in, as the parent hands it
// over in the shared block: where the run happens (RunPlace) and the parts of the scenario that
// drive it (vehicle, train model, start, end, trackside objects, actions, held slots), and the
// language of the messages (the names of what the train passed are the child's). The
// expectations, the files and the title stay with the parent, which judges and reports.
//
// Plain functions; Decode returns false for damaged bytes.
#pragma once

#include <string>

#include "host/messages/messages.h"
#include "host/run/scenario_runner.h"
#include "host/scenario/scenario.h"

class ChildInput {
  public:
    static std::string Encode(const RunPlace& place, const Scenario& scenario,
                              MessageLanguage language);
    static bool Decode(const char* data, size_t size, RunPlace& place, Scenario& scenario,
                       MessageLanguage& language);

    ChildInput() = delete;
};
