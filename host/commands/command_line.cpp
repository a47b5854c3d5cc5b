/*
 * Turns the words after a command's name into given options and operands, and builds the usage
 * text from the same option table. Parse walks the arguments once: words with a leading dash go to
 * OptionReader, which records values under the option's long name, and the rest become operands.
 * The reader shares the loop's index, the map of given options and the problem text with Parse, so
 * a value taken from the next word is not seen again. Operands are counted only after every word
 * has been read and help has been ruled out. Texts come from the message catalogue.
 */
#include "host/commands/command_line.h"

#include <algorithm>

#include "host/commands/host_command.h"
#include "host/messages/messages.h"
#include "host/text/text_width.h"
#include "params/ats_name_hint.h"

namespace {

// The widest line of a usage text, in columns; both the description and the option help are
// wrapped to it.
constexpr size_t kTextWidth = 100;

// The long name must stay "help": WantsHelp looks for that key, whichever form was typed.
const CommandOption kHelpOption{"help", 'h', nullptr, "option.help"};

// The options of `syntax` and the help option every command has.
std::vector<CommandOption> OptionsOf(const CommandSyntax& syntax) {
    // A copy, since the syntax is const. Help goes last, so it closes the usage list, and a
    // command's own row with the same name or letter would be found before it.
    std::vector<CommandOption> options = syntax.Options;
    options.push_back(kHelpOption);
    return options;
}

// A command's description, its exit statuses filled in from the constants the program ends with.
std::string Description(const CommandSyntax& syntax) {
    auto n = [](int status) { return std::to_string(status); };
    return Messages::Text(syntax.Description, {{"ok", n(HostCommand::Ok)},
                                               {"check_failed", n(HostCommand::CheckFailed)},
                                               {"plugin_error", n(HostCommand::PluginError)},
                                               {"failed", n(HostCommand::PluginFailed)},
                                               {"diverged", n(HostCommand::ReplayDiverged)},
                                               {"held", n(HostCommand::ChannelHeld)},
                                               {"interrupted", n(HostCommand::Interrupted)}});
}

// "unknown option '--cvs'; did you mean '--csv'?" when one option is close to what was typed.
std::string Unknown(const std::string& typed, const std::string& name,
                    const std::vector<CommandOption>& options) {
    std::vector<std::string> names;
    for (const CommandOption& o : options) {
        // An unlisted option is still read when typed in full, but is never suggested. Help is
        // among the names, so '--hlep' leads to '--help'.
        if (!o.Unlisted) names.push_back(o.Name);
    }
    // The comparison runs on names without dashes; the "--" is put back only for the message.
    std::optional<std::string> nearest = CommandLine::Nearest(name, names);
    const std::string problem = Messages::Text("usage.unknown_option", {{"name", typed}});
    return nearest ? Messages::Text("usage.did_you_mean",
                                    {{"problem", problem}, {"nearest", "--" + *nearest}})
                   : problem;
}

}  // namespace

namespace {

using Given = std::map<std::string, std::string>;

// Reads the options of one command line into `given`: each step takes the argument at `i` (and
// the next one when an option's value follows it), moves `i` past what it used and returns false
// with `problem` set when the argument is not one of the command's options.
class OptionReader {
  public:
    OptionReader(const std::vector<CommandOption>& options,
                 const std::vector<std::string>& arguments, Given& given, std::string& problem)
        : _options(options), _arguments(arguments), _given(given), _problem(problem) {}

    // "--name", "--name=value" or "--name value".
    bool Long(size_t& i) {
        const std::string& a = _arguments[i];
        size_t eq = a.find('=');
        // For "--csv=a=b.csv" the first '=' is at 5, so the name is the 3 characters from 2,
        // "csv", and the value starts at 6, "a=b.csv".
        std::string name = a.substr(2, eq == std::string::npos ? std::string::npos : eq - 2);
        const CommandOption* o = ByName(name);
        if (o == nullptr) return Fail(Unknown(a.substr(0, eq), name, _options));
        if (o->Value == nullptr) {
            // Even an empty value, as in "--quiet=", is refused for a switch.
            if (eq != std::string::npos) {
                return Fail(Messages::Text("usage.takes_no_value", {{"option", "--" + name}}));
            }
            // The key alone marks a switch as given; Has tests for the key, not for a non-empty
            // value.
            _given[o->Name] = "";
        } else if (eq != std::string::npos) {
            if (eq + 1 == a.size()) return Fail(NeedsValue(*o, "--" + name));
            _given[o->Name] = a.substr(eq + 1);
        } else {
            if (i + 1 >= _arguments.size()) return Fail(NeedsValue(*o, a));
            // The next word is taken as it stands, even when it starts with '-': "--csv -q" gives
            // csv the value "-q". Parse's loop then steps past it.
            _given[o->Name] = _arguments[++i];
        }
        return true;
    }

    // One or more short options: switches grouped, a value option last (its value the rest of
    // the word or the next argument).
    bool Short(size_t& i) {
        const std::string& a = _arguments[i];
        // Starts after the dash. In "-qo log", q is recorded as a switch, then o ends the word and
        // takes "log"; in "-oLOG", o takes "LOG" from position 2.
        for (size_t c = 1; c < a.size(); ++c) {
            const std::string typed = "-" + std::string(1, a[c]);
            const CommandOption* o = ByLetter(a[c]);
            if (o == nullptr)
                return Fail(Messages::Text("usage.unknown_option", {{"name", typed}}));
            // Only a switch lets the loop go on to the next letter of the group.
            if (o->Value == nullptr) {
                _given[o->Name] = "";
                continue;
            }
            if (c + 1 < a.size()) {
                _given[o->Name] = a.substr(c + 1);
            } else if (i + 1 < _arguments.size()) {
                _given[o->Name] = _arguments[++i];
            } else {
                return Fail(NeedsValue(*o, typed));
            }
            // The rest of the word, if any, was the value, so its letters must not be read as
            // options.
            break;
        }
        return true;
    }

  private:
    const CommandOption* ByName(const std::string& name) const {
        for (const CommandOption& o : _options) {
            if (name == o.Name) return &o;
        }
        return nullptr;
    }
    const CommandOption* ByLetter(char letter) const {
        for (const CommandOption& o : _options) {
            // Zero means the option has no short form, so it must not match any letter.
            if (o.Short != 0 && o.Short == letter) return &o;
        }
        return nullptr;
    }
    // Only for options that take a value: o.Value must not be null here. `typed` is the form the
    // user wrote, "-o" or "--csv".
    static std::string NeedsValue(const CommandOption& o, const std::string& typed) {
        return Messages::Text("usage.needs_value", {{"option", typed}, {"value", o.Value}});
    }
    // Returns false so that a caller can set the problem and leave in one statement.
    bool Fail(std::string problem) {
        _problem = std::move(problem);
        return false;
    }

    // All four are borrowed from Parse, which keeps them alive while the reader is in use.
    const std::vector<CommandOption>& _options;
    const std::vector<std::string>& _arguments;
    Given& _given;
    std::string& _problem;
};

// The usage error when the command got too few or too many operands, or nothing.
std::optional<std::string> OperandProblem(const CommandSyntax& syntax,
                                          const std::vector<std::string>& operands) {
    if (operands.size() < syntax.MinOperands) {
        return Messages::Text("usage.expected_operands", {{"operands", syntax.Operands}});
    }
    if (operands.size() > syntax.MaxOperands) {
        return Messages::Text(
            "usage.unexpected_operand",
            {{"operand", operands[syntax.MaxOperands]},
             {"command", syntax.Name},
             {"operands", syntax.MaxOperands == 0 ? Messages::Text("usage.no_operands")
                                                  : std::string(syntax.Operands)}});
    }
    return std::nullopt;
}

}  // namespace

std::optional<CommandLine> CommandLine::Parse(const CommandSyntax& syntax,
                                              const std::vector<std::string>& arguments,
                                              std::string& problem) {
    // Held in a local because the reader keeps a reference to it and returns pointers into it.
    const std::vector<CommandOption> options = OptionsOf(syntax);
    CommandLine line;
    OptionReader reader(options, arguments, line._given, problem);
    bool optionsEnded = false;
    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::string& a = arguments[i];
        // The length test comes first: it makes a lone "-" and an empty word operands, and
        // guarantees that a[1] exists below.
        if (optionsEnded || a.size() < 2 || a[0] != '-') {
            line._operands.push_back(a);
        } else if (a == "--") {
            // The first "--" is dropped; a later one is an operand like any other word.
            optionsEnded = true;
        } else if (!(a[1] == '-' ? reader.Long(i) : reader.Short(i))) {
            return std::nullopt;
        }
    }
    // Before the operand count, so that "--help" works without operands. A bad option anywhere on
    // the line has already been reported by then.
    if (line.WantsHelp()) return line;
    if (std::optional<std::string> p = OperandProblem(syntax, line._operands)) {
        problem = *p;
        return std::nullopt;
    }
    return line;
}

std::optional<std::string> CommandLine::Value(const std::string& name) const {
    // A switch yields an empty string and an option not given yields nothing, so the two stay
    // distinct.
    auto it = _given.find(name);
    if (it == _given.end()) return std::nullopt;
    return it->second;
}

std::optional<std::string> CommandLine::Nearest(const std::string& typed,
                                                const std::vector<std::string>& names) {
    // The rule answers with a position in `names`, turned here into the name itself.
    const std::optional<size_t> at = AtsNameHint::Nearest(typed, names);
    if (!at) return std::nullopt;
    return names[*at];
}

std::string CommandLine::Usage(const CommandSyntax& syntax) {
    std::string command = syntax.Name;
    if (*syntax.Operands != '\0') command += " " + std::string(syntax.Operands);
    std::string out = Messages::Text("usage.synopsis", {{"command", command}}) + "\n\n" +
                      TextWidth::Wrap(Description(syntax), 0, kTextWidth) + "\n\n" +
                      Messages::Text("usage.options") + "\n";
    std::vector<CommandOption> options;
    for (const CommandOption& o : OptionsOf(syntax)) {
        if (!o.Unlisted) options.push_back(o);
    }
    std::vector<std::string> forms;
    // Every form must be built before the help column is known, hence the two passes.
    size_t widest = 0;
    for (const CommandOption& o : options) {
        // Six spaces stand in for "  -o, ", so long names line up whether or not there is a
        // letter.
        std::string form = o.Short != 0 ? "  -" + std::string(1, o.Short) + ", " : "      ";
        form += "--" + std::string(o.Name);
        if (o.Value != nullptr) form += " " + std::string(o.Value);
        widest = std::max(widest, form.size());
        forms.push_back(form);
    }
    // Three spaces after the longest form: "  -o, --only KINDS" has 18 characters, so help starts
    // after 21, and "      --csv FILE" with 16 is padded by 5.
    const size_t indent = widest + 3;
    for (size_t i = 0; i < options.size(); ++i) {
        // Wrap is given the same indent, so continued lines fall under the first word of the help.
        out += forms[i] + std::string(indent - forms[i].size(), ' ') +
               TextWidth::Wrap(Messages::Text(options[i].Help), indent, kTextWidth) + "\n";
    }
    return out;
}
