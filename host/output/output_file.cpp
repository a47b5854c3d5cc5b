/*
 * Decides how an output path may be written, then carries the bytes there. Open runs Check first
 * and either opens the existing target directly or creates a temporary file next to it. Write
 * appends to that stream and remembers the first failure, and Commit closes the stream and renames
 * the temporary file onto the target. Each object ends once, by Commit or by Discard, and _done
 * records that so the destructor does not clean up a second time.
 */
#include "host/output/output_file.h"

#include "host/messages/messages.h"
#include "platform/platform_folder.h"
#include "platform/platform_node.h"

namespace {

using Kind = PlatformNode::Kind;

// Both slashes count as separators. "out/a.csv" gives "out", a bare "a.csv" gives ".", and
// "/a.csv" keeps its slash, since an empty folder name would not mean the root.
std::string FolderOf(const std::string& path) {
    size_t cut = path.find_last_of("/\\");
    if (cut == std::string::npos) return ".";
    return cut == 0 ? path.substr(0, 1) : path.substr(0, cut);
}

std::string NameOf(const std::string& path) {
    size_t cut = path.find_last_of("/\\");
    return cut == std::string::npos ? path : path.substr(cut + 1);
}

// Whether `path`, or the link `path` is, points into the system's own locations.
bool LeadsIntoTheSystem(const std::string& path, const PlatformNode::Info& info) {
    // Three looks, because a system location can show in the path as written, in the link's own
    // target, or only once the whole path is resolved. A path that cannot be resolved is judged by
    // the first two alone.
    if (PlatformNode::IsSystemLocation(path)) return true;
    if (info.IsLink && PlatformNode::IsSystemLocation(info.LinkTarget)) return true;
    std::optional<std::string> real = PlatformNode::RealPath(path);
    return real && PlatformNode::IsSystemLocation(*real);
}

// The file the output replaces: the path itself, or the regular file a link leads to.
std::string TargetOf(const std::string& path) {
    PlatformNode::Info info = PlatformNode::Inspect(path);
    if (!info.IsLink) return path;
    return PlatformNode::RealPath(path).value_or(path);
}

}  // namespace

// The type reported for a link is that of what it leads to, so a link to a folder is refused like
// a folder. The kinds that neither return a way nor set a problem in the switch come down to a
// missing file, which is settled below it.
std::optional<OutputFile::Way> OutputFile::Check(const std::string& path, std::string& problem) {
    PlatformNode::Info info = PlatformNode::Inspect(path);
    switch (info.Type) {
        case Kind::CharacterDevice:
        case Kind::Pipe:
            return Way::WriteThrough;
        case Kind::File:
            // Even a regular file is written through when it lies in a system location, as a
            // rename would replace the entry there.
            return LeadsIntoTheSystem(path, info) ? Way::WriteThrough : Way::Replace;
        case Kind::Folder:
            problem = Messages::Text("output.is_folder", {{"path", path}});
            return std::nullopt;
        case Kind::BlockDevice:
            problem = Messages::Text("output.is_block_device", {{"path", path}});
            return std::nullopt;
        case Kind::Socket:
            problem = Messages::Text("output.is_socket", {{"path", path}});
            return std::nullopt;
        case Kind::Other:
            problem = Messages::Text("output.is_other", {{"path", path}});
            return std::nullopt;
        case Kind::Missing:
            break;
    }
    // Missing and yet a link: the link itself exists but its target does not.
    if (info.IsLink) {
        problem =
            Messages::Text("output.dangling_link", {{"path", path}, {"target", info.LinkTarget}});
        return std::nullopt;
    }
    // The temporary file is created in this folder, so it has to exist already; it is not made
    // here.
    const std::string folder = FolderOf(path);
    if (PlatformNode::Inspect(folder).Type != Kind::Folder) {
        problem = Messages::Text("output.no_folder", {{"folder", folder}});
        return std::nullopt;
    }
    return Way::Replace;
}

bool OutputFile::SameTarget(const std::string& a, const std::string& b) {
    PlatformNode::Info first = PlatformNode::Inspect(a);
    PlatformNode::Info second = PlatformNode::Inspect(b);
    // When both exist, identity decides, whatever the spelling: a file and a link to it count as
    // one.
    if (first.Id.Known() && second.Id.Known()) return first.Id == second.Id;
    // Not there yet: the same name in the same folder (letter case counts where Windows ignores
    // it, as the folder's identity decides).
    PlatformNode::Info folderA = PlatformNode::Inspect(FolderOf(a));
    PlatformNode::Info folderB = PlatformNode::Inspect(FolderOf(b));
    std::string nameA = NameOf(a);
    std::string nameB = NameOf(b);
#ifdef _WIN32
    // Only the letters A to Z are folded; names that differ in the case of other letters stay
    // different.
    for (std::string* name : {&nameA, &nameB}) {
        for (char& c : *name) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    }
#endif
    // Folder identity lets "out/a.csv" and "out/../out/a.csv" match. The folder's text is compared
    // only when the first folder has no known identity.
    bool sameFolder = folderA.Id.Known() ? folderA.Id == folderB.Id : FolderOf(a) == FolderOf(b);
    return sameFolder && nameA == nameB;
}

std::unique_ptr<OutputFile> OutputFile::Open(const std::string& path, std::string& problem) {
    std::optional<Way> way = Check(path, problem);
    if (!way) return nullptr;
    std::string error;
    if (*way == Way::WriteThrough) {
        PlatformOutputStream stream = PlatformOutputStream::OpenExisting(path, error);
        if (!stream.IsOpen()) {
            problem = Messages::Text("output.cannot_open", {{"path", path}, {"reason", error}});
            return nullptr;
        }
        // There is no temporary file in this way, so its name stays empty and Commit has nothing
        // to rename.
        return std::unique_ptr<OutputFile>(
            new OutputFile(path, path, std::string(), *way, std::move(stream)));
    }
    const std::string target = TargetOf(path);
    // For a target "/d/run.csv" the names tried are "/d/.run.csv.atshost-1", then "-2" and so on.
    // They are built from the resolved target, not the given path, so a followed link puts the
    // temporary file in the folder of the file it leads to.
    const std::string base =
        FolderOf(target) + PlatformFolder::Separator() + "." + NameOf(target) + ".atshost-";
    // Shared by all calls in the process, so a later output does not try a number again.
    static unsigned counter = 0;
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string temporary = base + std::to_string(++counter);
        bool taken = false;
        PlatformOutputStream stream = PlatformOutputStream::CreateNew(temporary, error, &taken);
        if (stream.IsOpen()) {
            return std::unique_ptr<OutputFile>(
                new OutputFile(path, target, temporary, *way, std::move(stream)));
        }
        // Only a name already in use is worth another number; another error, such as a folder that
        // cannot be written, would come back each time.
        if (!taken) break;
    }
    problem = Messages::Text("output.cannot_make",
                             {{"path", path}, {"folder", FolderOf(target)}, {"reason", error}});
    return nullptr;
}

OutputFile::OutputFile(std::string path, std::string target, std::string temporary, Way way,
                       PlatformOutputStream stream)
    : _path(std::move(path)),
      _target(std::move(target)),
      _temporary(std::move(temporary)),
      _way(way),
      _stream(std::move(stream)) {}

// An object that was never committed drops its output here, on early returns too.
OutputFile::~OutputFile() {
    if (!_done) Discard();
}

// Closes the stream before removing the file it wrote. The close error is ignored because the
// output is being given up anyway.
void OutputFile::Discard() {
    _done = true;
    std::string ignored;
    _stream.Close(ignored);
    // Only the file this object made; never the target, never a device.
    if (_way == Way::Replace) PlatformFolder::RemoveTree(_temporary);
}

bool OutputFile::Write(std::string_view bytes) {
    // A failure sticks: later bytes after a gap would make a file that looks complete but is not.
    if (!_failure.empty() || _done) return false;
    std::string error;
    if (_stream.Write(bytes.data(), bytes.size(), error)) return true;
    _failure = error;
    return false;
}

// Each step runs only while no failure is recorded, so an earlier failed Write skips the rename
// and its reason is the one reported. A second call returns false, whether the first succeeded or
// not.
bool OutputFile::Commit(std::string& problem) {
    if (_done) {
        problem = Messages::Text("output.completed_already", {{"path", _path}});
        return false;
    }
    std::string error;
    // Closing comes before the rename because it can still report an error, and the target must
    // not be replaced by then.
    if (_failure.empty() && !_stream.Close(error)) _failure = error;
    if (_failure.empty() && _way == Way::Replace &&
        !PlatformFolder::Rename(_temporary, _target, error)) {
        _failure = error;
    }
    if (_failure.empty()) {
        _done = true;
        return true;
    }
    problem = Messages::Text("output.cannot_write", {{"path", _path}, {"reason", _failure}});
    // For a written-through output this only closes the stream; bytes already sent cannot be taken
    // back.
    Discard();
    return false;
}
