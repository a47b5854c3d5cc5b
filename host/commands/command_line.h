// CommandLine: the arguments of one atshost command, read against that command's table of
// options (CommandSyntax). Adding an option to a command is one row in its table; the parser,
// the usage text and the error messages follow from it.
//
// Forms accepted, as people type them: `--csv FILE`, `--csv=FILE`, `-q`, grouped short switches
// (`-qh`), a short option's value attached or following (`-oFILE`, `-o FILE`), and `--` ending
// the options (everything after it is an operand, even when it starts with '-'). `-h`/`--help`
// belongs to every command. A lone `-` is an operand. An option given twice keeps its last
// value.
//
// Called by HostCommand once per command; plain data afterwards. The syntax need not outlive the
// call: the result copies what it needs.
#pragma once

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <vector>

// One option of a command: `--Name` (and `-Short` when Short is not 0), taking a value named
// `Value` in the usage, or a switch when Value is null. An unlisted option is read (so the
// command can say why it does not work here) but not shown in the usage.
struct CommandOption {
    const char* Name = "";
    char Short = 0;
    const char* Value = nullptr;
    const char* Help = "";  // a catalogue key (host/messages/catalogue.h)
    bool Unlisted = false;
};

// A command: its name, its operands as the usage shows them, how many it takes, what it does in
// a few words (the list of commands) and in one paragraph (its usage, wrapped), and its options.
struct CommandSyntax {
    const char* Name = "";
    const char* Operands = "";
    size_t MinOperands = 0;
    size_t MaxOperands = 0;
    const char* Summary = "";      // a catalogue key
    const char* Description = "";  // a catalogue key
    std::vector<CommandOption> Options;
};

class CommandLine {
  public:
    // Reads `arguments` (the words after the command's name). On a mistake returns nothing and
    // sets `problem` to one line that says what was wrong ("unknown option '--colour'").
    static std::optional<CommandLine> Parse(const CommandSyntax& syntax,
                                            const std::vector<std::string>& arguments,
                                            std::string& problem);

    // The command's usage: the synopsis, the description and every option with its help.
    static std::string Usage(const CommandSyntax& syntax);

    // The one of `names` meant by `typed` when it is a likely slip, by the project's one
    // nearest-name rule (AtsNameHint), for "did you mean" hints.
    static std::optional<std::string> Nearest(const std::string& typed,
                                              const std::vector<std::string>& names);

    // True when the switch or value option `name` (its long form) was given.
    bool Has(const std::string& name) const { return _given.count(name) > 0; }
    // The value of `name`, when given.
    std::optional<std::string> Value(const std::string& name) const;
    // True when -h or --help was given: the caller shows the usage and does nothing else.
    bool WantsHelp() const { return Has("help"); }

    const std::vector<std::string>& Operands() const { return _operands; }

  private:
    std::map<std::string, std::string> _given;
    std::vector<std::string> _operands;
};
