// atshost: the command-line host. See host_command.h for the commands.
#include "host/commands/host_command.h"
#include "host/messages/messages.h"
#include "platform/platform_console.h"

int main(int argc, char** argv) {
    PlatformConsole::UseBinaryOutput();
    std::string out;
    std::string err;
    std::vector<std::string> arguments = PlatformConsole::Arguments(argc, argv);
    int status = HostCommand::Run(arguments, out, err, [](const std::string& line) {
        PlatformConsole::Write(true, line + "\n");
    });
    PlatformConsole::Write(false, out);
    PlatformConsole::Write(true, err);
    // A DLL dropped on atshost.exe opens a console window of its own, which would close before
    // the user could read the check.
    if (HostCommand::IsDroppedFile(arguments) && PlatformConsole::IsOwnWindow()) {
        std::vector<std::string> rest = arguments;
        std::string problem;
        Messages::Use(
            HostCommand::ChosenLanguage(rest, problem).value_or(MessageLanguage::English));
        PlatformConsole::Write(true, "\n" + Messages::Text("main.press_enter") + "\n");
        PlatformConsole::WaitForEnter();
    }
    return status;
}
