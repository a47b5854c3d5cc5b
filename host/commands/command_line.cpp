#include "host/commands/command_line.h"

#include <algorithm>

#include "host/messages/messages.h"
#include "host/text/text_width.h"
#include "params/ats_name_hint.h"

namespace {

constexpr size_t kTextWidth = 100;

const CommandOption kHelpOption{"help", 'h', nullptr, "option.help"};

// The options of `syntax` and the help option every command has.
std::vector<CommandOption> OptionsOf(const CommandSyntax& syntax) {
    std::vector<CommandOption> options = syntax.Options;
    options.push_back(kHelpOption);
    return options;
}

// "unknown option '--cvs'; did you mean '--csv'?" when one option is close to what was typed.
std::string Unknown(const std::string& typed, const std::string& name,
                    const std::vector<CommandOption>& options) {
    std::vector<std::string> names;
    for (const CommandOption& o : options) names.push_back(o.Name);
    std::optional<std::string> nearest = CommandLine::Nearest(name, names);
    const std::string problem = Messages::Text("usage.unknown_option", {{"name", typed}});
    return nearest ? Messages::Text("usage.did_you_mean",
                                    {{"problem", problem}, {"nearest", "--" + *nearest}})
                   : problem;
}

}  // namespace

std::optional<CommandLine> CommandLine::Parse(const CommandSyntax& syntax,
                                              const std::vector<std::string>& arguments,
                                              std::string& problem) {
    const std::vector<CommandOption> options = OptionsOf(syntax);
    auto byName = [&](const std::string& name) -> const CommandOption* {
        for (const CommandOption& o : options) {
            if (name == o.Name) return &o;
        }
        return nullptr;
    };
    auto byLetter = [&](char letter) -> const CommandOption* {
        for (const CommandOption& o : options) {
            if (o.Short != 0 && o.Short == letter) return &o;
        }
        return nullptr;
    };
    auto needsValue = [](const CommandOption& o, const std::string& typed) {
        return Messages::Text("usage.needs_value", {{"option", typed}, {"value", o.Value}});
    };

    CommandLine line;
    bool optionsEnded = false;
    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::string& a = arguments[i];
        if (optionsEnded || a.size() < 2 || a[0] != '-') {
            line._operands.push_back(a);
        } else if (a == "--") {
            optionsEnded = true;
        } else if (a[1] == '-') {
            size_t eq = a.find('=');
            std::string name = a.substr(2, eq == std::string::npos ? std::string::npos : eq - 2);
            const CommandOption* o = byName(name);
            if (o == nullptr) {
                problem = Unknown(a.substr(0, eq), name, options);
                return std::nullopt;
            }
            if (o->Value == nullptr) {
                if (eq != std::string::npos) {
                    problem = Messages::Text("usage.takes_no_value", {{"option", "--" + name}});
                    return std::nullopt;
                }
                line._given[o->Name] = "";
            } else if (eq != std::string::npos) {
                if (eq + 1 == a.size()) {
                    problem = needsValue(*o, "--" + name);
                    return std::nullopt;
                }
                line._given[o->Name] = a.substr(eq + 1);
            } else {
                if (i + 1 >= arguments.size()) {
                    problem = needsValue(*o, a);
                    return std::nullopt;
                }
                line._given[o->Name] = arguments[++i];
            }
        } else {
            // One or more short options: switches grouped, a value option last (its value the
            // rest of the word or the next argument).
            for (size_t c = 1; c < a.size(); ++c) {
                const CommandOption* o = byLetter(a[c]);
                if (o == nullptr) {
                    problem = Messages::Text("usage.unknown_option",
                                             {{"name", "-" + std::string(1, a[c])}});
                    return std::nullopt;
                }
                if (o->Value == nullptr) {
                    line._given[o->Name] = "";
                    continue;
                }
                if (c + 1 < a.size()) {
                    line._given[o->Name] = a.substr(c + 1);
                } else if (i + 1 < arguments.size()) {
                    line._given[o->Name] = arguments[++i];
                } else {
                    problem = needsValue(*o, "-" + std::string(1, a[c]));
                    return std::nullopt;
                }
                break;
            }
        }
    }
    if (line.WantsHelp()) return line;
    const std::string name = syntax.Name;
    if (line._operands.size() < syntax.MinOperands) {
        problem = Messages::Text("usage.expected_operands", {{"operands", syntax.Operands}});
        return std::nullopt;
    }
    if (line._operands.size() > syntax.MaxOperands) {
        problem = Messages::Text(
            "usage.unexpected_operand",
            {{"operand", line._operands[syntax.MaxOperands]},
             {"command", name},
             {"operands", syntax.MaxOperands == 0 ? Messages::Text("usage.no_operands")
                                                  : std::string(syntax.Operands)}});
        return std::nullopt;
    }
    return line;
}

std::optional<std::string> CommandLine::Value(const std::string& name) const {
    auto it = _given.find(name);
    if (it == _given.end()) return std::nullopt;
    return it->second;
}

std::optional<std::string> CommandLine::Nearest(const std::string& typed,
                                                const std::vector<std::string>& names) {
    const std::optional<size_t> at = AtsNameHint::Nearest(typed, names);
    if (!at) return std::nullopt;
    return names[*at];
}

std::string CommandLine::Usage(const CommandSyntax& syntax) {
    std::string command = syntax.Name;
    if (*syntax.Operands != '\0') command += " " + std::string(syntax.Operands);
    std::string out = Messages::Text("usage.synopsis", {{"command", command}}) + "\n\n" +
                      TextWidth::Wrap(Messages::Text(syntax.Description), 0, kTextWidth) + "\n\n" +
                      Messages::Text("usage.options") + "\n";
    const std::vector<CommandOption> options = OptionsOf(syntax);
    std::vector<std::string> forms;
    size_t widest = 0;
    for (const CommandOption& o : options) {
        std::string form = o.Short != 0 ? "  -" + std::string(1, o.Short) + ", " : "      ";
        form += "--" + std::string(o.Name);
        if (o.Value != nullptr) form += " " + std::string(o.Value);
        widest = std::max(widest, form.size());
        forms.push_back(form);
    }
    const size_t indent = widest + 3;
    for (size_t i = 0; i < options.size(); ++i) {
        out += forms[i] + std::string(indent - forms[i].size(), ' ') +
               TextWidth::Wrap(Messages::Text(options[i].Help), indent, kTextWidth) + "\n";
    }
    return out;
}
