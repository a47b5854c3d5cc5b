/*
 * Expands the operands into one list of files, decides for those found in folders whether they
 * run, and sorts the whole. Gather stops at the first operand it cannot use, while a single file
 * in a folder that fails to load is only marked by Look and the rest go on.
 */
#include "host/commands/suite_files.h"

#include <algorithm>
#include <set>

#include "host/commands/scenario_source.h"
#include "host/messages/messages.h"
#include "host/scenario/scenario_parser.h"
#include "platform/platform_folder.h"
#include "runtime/ats_errors.h"

namespace {

std::string NameOf(const std::string& path) {
    const size_t cut = path.find_last_of("/\\");
    return cut == std::string::npos ? path : path.substr(cut + 1);
}

// Changes ASCII letters only and ignores the locale; the bytes of UTF-8 names such as "停止.txt"
// stay as they are.
std::string Folded(std::string text) {
    for (char& c : text) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return text;
}

// "A.txt" and "a.txt" fold alike, so their bytes decide and "A.txt" comes first; equal names in
// two folders fall to the path. As Gather keeps no path twice, no two files tie and the unstable
// std::sort gives one fixed order.
bool Before(const SuiteFiles::File& a, const SuiteFiles::File& b) {
    const std::string an = NameOf(a.Path);
    const std::string bn = NameOf(b.Path);
    const std::string af = Folded(an);
    const std::string bf = Folded(bn);
    if (af != bf) return af < bf;
    if (an != bn) return an < bn;
    return a.Path < b.Path;
}

// A file found in a folder: run when it is meant as a scenario, else skipped.
SuiteFiles::File Look(const std::string& path) {
    SuiteFiles::File file{path, false, ""};
    const std::optional<uint64_t> size = PlatformFolder::FileSize(path);
    // Tested before loading, so an oversized file never reaches memory. Exactly kLargest bytes
    // still passes.
    if (!size || *size > SuiteFiles::kLargest) return file;
    try {
        const ScenarioSource source = ScenarioSource::FromFile(path);
        file.Runs = ScenarioParser::StartsAsScenario(source.Text());
    } catch (const AtsError& e) {
        // Runs is still false here, as the throw came before it could be set.
        file.Problem = e.what();
    }
    return file;
}

}  // namespace

std::optional<std::vector<SuiteFiles::File>> SuiteFiles::Gather(
    const std::vector<std::string>& operands, std::string& problem) {
    std::vector<File> files;
    std::set<std::string> seen;
    const char separator = PlatformFolder::Separator();
    for (const std::string& operand : operands) {
        if (PlatformFolder::IsFile(operand)) {
            if (seen.insert(operand).second) files.push_back({operand, true, ""});
            continue;
        }
        if (!PlatformFolder::IsFolder(operand)) {
            problem = Messages::Text("test.missing", {{"path", operand}});
            return std::nullopt;
        }
        const std::optional<std::vector<PlatformFolder::Entry>> entries =
            PlatformFolder::List(operand);
        if (!entries) {
            problem = Messages::Text("test.folder_unreadable", {{"path", operand}});
            return std::nullopt;
        }
        // With '/' as separator, "v" and "v/" both give "v/b.txt", which lets `seen` recognise the
        // file.
        const bool ends = operand.back() == '/' || operand.back() == separator;
        for (const PlatformFolder::Entry& entry : *entries) {
            if (entry.IsFolder) continue;
            const std::string path = operand + (ends ? "" : std::string(1, separator)) + entry.Name;
            // Inserting first means a path already listed is not read again.
            if (seen.insert(path).second) files.push_back(Look(path));
        }
    }
    std::sort(files.begin(), files.end(), Before);
    return files;
}
