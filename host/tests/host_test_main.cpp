// The main of the host's test programs that run atshost's commands: a run's plug-in lives in a
// child process, which is this program started again (IsolatedRun starts its own executable),
// so the program is the child when its first argument says so, and runs its tests otherwise.
#include <gmock/gmock.h>

#include "host/child/child_main.h"
#include "platform/platform_console.h"

int main(int argc, char** argv) {
    std::vector<std::string> arguments = PlatformConsole::Arguments(argc, argv);
    if (ChildMain::IsChild(arguments)) return ChildMain::Run(arguments);
    testing::InitGoogleMock(&argc, argv);
    return RUN_ALL_TESTS();
}
