/*
 * Builds a throwaway folder tree, points the process's temporary-folder variables into it, and
 * renders any folder as text that two calls can compare. The constructor creates the root before
 * it changes the variables, and the destructor puts them back before it removes the tree. Paths
 * given with '/' all pass through Path, on which MakeFolder and Write build.
 */
#include "host/tests/host_sandbox.h"

#include <algorithm>
#include <stdexcept>
#include <vector>

#include "platform/platform_environment.h"
#include "platform/platform_folder.h"
#include "platform/platform_node.h"

namespace {

const char* const kVariables[3] = {"TMPDIR", "TMP", "TEMP"};

// Recurses depth first: `folder` is the real path to read, `prefix` the part shown, so the text
// doesn't depend on where the tree lies.
void List(const std::string& folder, const std::string& prefix, std::string& out, int depth) {
    if (depth > 40) return;
    // A folder whose names cannot be read adds no lines below its own.
    std::vector<std::string> names =
        PlatformFolder::Names(folder).value_or(std::vector<std::string>());
    std::sort(names.begin(), names.end());
    for (const std::string& name : names) {
        const std::string path = folder + PlatformFolder::Separator() + name;
        const std::string shown = prefix + name;
        PlatformNode::Info info = PlatformNode::Inspect(path);
        // Tested before the kind, so a link to a folder is never entered and cannot lead into a
        // loop.
        if (info.IsLink) {
            out += shown + " link -> " + info.LinkTarget + "\n";
        } else if (info.Type == PlatformNode::Kind::Folder) {
            out += shown + "/\n";
            List(path, shown + "/", out, depth + 1);
        } else if (info.Type == PlatformNode::Kind::File) {
            // The bytes by a hash (FNV-1a), so that a change shows without the bytes themselves.
            uint64_t hash = 1469598103934665603ull;
            // The limit is 64 << 20 = 67108864 bytes. Files that yield no content all hash the
            // text "(large)", so only their size tells them apart.
            for (char c : PlatformFolder::ReadAtMost(path, 64 << 20).value_or("(large)"))
                hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ull;
            out += shown + " " + std::to_string(info.Size) + " " + std::to_string(hash) + "\n";
        } else {
            out += shown + " special\n";
        }
    }
}

}  // namespace

HostSandbox::HostSandbox() {
    std::optional<std::string> root = PlatformFolder::CreateTemporary("atshost-sandbox-");
    if (!root) throw std::runtime_error("no sandbox folder");
    _root = *root;
    MakeFolder("tmp");
    for (int i = 0; i < 3; ++i) {
        _saved[i] = PlatformEnvironment::GetVariable(kVariables[i]);
        PlatformEnvironment::SetVariable(kVariables[i], Temp());
    }
}

HostSandbox::~HostSandbox() {
    for (int i = 0; i < 3; ++i) PlatformEnvironment::SetVariable(kVariables[i], _saved[i]);
    PlatformFolder::RemoveTree(_root);
}

// Empty parts are dropped: "veh//a/" gives the root, "veh" and "a", and "" gives the root itself.
std::string HostSandbox::Path(const std::string& relative) const {
    std::string path = _root;
    size_t start = 0;
    while (start <= relative.size()) {
        size_t end = relative.find('/', start);
        if (end == std::string::npos) end = relative.size();
        if (end > start) path += PlatformFolder::Separator() + relative.substr(start, end - start);
        start = end + 1;
    }
    return path;
}

void HostSandbox::MakeFolder(const std::string& relative) const {
    size_t cut = 0;
    // For "a/b" the passes make "a", then "a/b", parents first; at npos substr takes the whole
    // string and the loop ends.
    while (cut != std::string::npos) {
        cut = relative.find('/', cut + 1);
        std::string folder = Path(relative.substr(0, cut));
        if (!PlatformFolder::IsFolder(folder) && !PlatformFolder::MakeFolder(folder))
            throw std::runtime_error("cannot make " + folder);
    }
}

void HostSandbox::Write(const std::string& relative, const std::string& bytes) const {
    size_t cut = relative.find_last_of('/');
    if (cut != std::string::npos) MakeFolder(relative.substr(0, cut));
    if (!PlatformFolder::WriteFile(Path(relative), bytes))
        throw std::runtime_error("cannot write " + Path(relative));
}

std::string HostSandbox::Listing(const std::string& folder) {
    std::string out;
    List(folder, "", out, 0);
    return out;
}
