// ChildMain: the whole of an isolated run's child process. main() hands it the arguments when
// the first is PlatformChildChannel::Option...: it opens the channel, reads the run's place and
// scenario from the shared block, drives the plug-in (ScenarioRunner::Drive) with its calls
// recorded in the block, and streams the frames to the parent (RunStream, ChildSender). It
// writes nothing to standard output or error; its exit status is 0 when the stream ended, 2
// when the channel or the input is unusable.
//
// Runs on the child's main thread, and starts no other.
#pragma once

#include <string>
#include <vector>

class ChildMain {
  public:
    static bool IsChild(const std::vector<std::string>& arguments);
    static int Run(const std::vector<std::string>& arguments);

    ChildMain() = delete;
};
