/*
 * Opens a run's outputs in two passes, first comparing every pair of paths, then opening each
 * file, and returns a set only when neither pass reported a problem. The run fetches its files by
 * option name through Of, and Commit completes them in the order they were named.
 */
#include "host/output/run_outputs.h"

#include "host/messages/messages.h"
#include "host/text/visible_text.h"

namespace {

// "atshost: MESSAGE" and a line break, the message's names shown safely.
std::string Line(const std::string& message) {
    // The line break is added after VisibleText has run, so it stays a real break.
    return Messages::Text("error.line", {{"message", VisibleText::Of(message)}}) + "\n";
}

}  // namespace

std::optional<RunOutputs> RunOutputs::Open(const std::vector<Named>& named, std::string& problems) {
    problems.clear();
    for (size_t i = 0; i < named.size(); ++i) {
        for (size_t j = i + 1; j < named.size(); ++j) {
            if (OutputFile::SameTarget(named[i].Path, named[j].Path)) {
                problems +=
                    Line(Messages::Text("run.outputs_same_file", {{"first", named[i].Option},
                                                                  {"second", named[j].Option},
                                                                  {"path", named[j].Path}}));
            }
        }
    }
    // Clashes end the call before any file is opened.
    if (!problems.empty()) return std::nullopt;
    RunOutputs outputs;
    for (const Named& output : named) {
        std::string problem;
        std::unique_ptr<OutputFile> file = OutputFile::Open(output.Path, problem);
        if (!file) {
            problems += Line("--" + output.Option + ": " + problem);
            continue;
        }
        outputs._files.emplace_back(output.Option, std::move(file));
    }
    // Outputs opened before the refusal are destroyed uncommitted with the local set.
    if (!problems.empty()) return std::nullopt;
    return outputs;
}

OutputFile* RunOutputs::Of(const std::string& option) {
    for (auto& [name, file] : _files) {
        if (name == option) return file.get();
    }
    return nullptr;
}

bool RunOutputs::Commit(std::string& done, std::string& problems) {
    bool ok = true;
    // One failure does not stop the loop; the remaining outputs are still completed.
    for (auto& [name, file] : _files) {
        std::string problem;
        if (file->Commit(problem)) {
            // Option "csv" gives the key "run.wrote_csv", so a new option needs its own message.
            const std::string key = "run.wrote_" + name;
            done += Messages::Text(key.c_str(), {{"path", file->Path()}}) + "\n";
        } else {
            problems += Line(problem);
            ok = false;
        }
    }
    return ok;
}
