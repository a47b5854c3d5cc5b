// atshost: the command-line host. See host_command.h for the commands.
#include "host/commands/host_command.h"
#include "host/messages/messages.h"
#include "host/text/visible_text.h"
#include "platform/platform_console.h"

int main(int argc, char** argv) {
    PlatformConsole::UseBinaryOutput();
    std::string out;
    std::string err;
    std::vector<std::string> arguments = PlatformConsole::Arguments(argc, argv);
    // What goes to the terminal shows control characters and stray bytes as codes, so that no
    // name, value or log line can move the cursor, clear the screen or forge a line. A run's
    // timeline and summary go out as they come.
    bool outputFailed = false;
    int status = HostCommand::Run(
        arguments, out, err,
        [](const std::string& line) { PlatformConsole::Write(true, VisibleText::Of(line) + "\n"); },
        // Once standard output has failed nothing more goes there: a reader that stopped
        // taking would only hold each later piece up.
        [&outputFailed](const std::string& text) {
            if (outputFailed) return;
            if (!PlatformConsole::Write(false, VisibleText::Lines(text))) outputFailed = true;
        },
        // The progress line of a long run, on a terminal only; its own text is the catalogue's.
        PlatformConsole::IsTerminal(true) ? HostCommand::ProgressSink([](const std::string& text) {
            PlatformConsole::Write(true, text);
        })
                                          : HostCommand::ProgressSink());
    out = VisibleText::Lines(out);
    // The texts written here after the command are in the language the command chose.
    {
        std::vector<std::string> rest = arguments;
        std::string problem;
        Messages::Use(
            HostCommand::ChosenLanguage(rest, problem).value_or(MessageLanguage::English));
    }
    // A report that does not reach standard output (a full disk, a closed stream) is a failure
    // of its own, status 4, unless the command failed already.
    if (outputFailed || (!PlatformConsole::Write(false, out) && !out.empty())) {
        err += Messages::Text("output.stdout_failed") + "\n";
        if (status == HostCommand::Ok) status = HostCommand::OutputError;
    }
    PlatformConsole::Write(true, VisibleText::Lines(err));
    // A DLL or a folder dropped on atshost.exe, and a double-click on it (no arguments), open a
    // console window of its own, which would close before the user could read what it says.
    if ((arguments.empty() || HostCommand::IsDroppedFile(arguments)) &&
        PlatformConsole::IsOwnWindow()) {
        PlatformConsole::Write(true, "\n" + Messages::Text("main.press_enter") + "\n");
        PlatformConsole::WaitForEnter();
    }
    return status;
}
