/*
 * Turns a path into decoded text in a fixed order: refuse forbidden characters, resolve against
 * the module directory, check existence, log, read the whole file, decode. A failed check throws
 * at once, so each step can rely on those before it. ReadText runs the same sequence and keeps
 * only the body.
 */
#include "params/ats_storage.h"

#include <string_view>
#include <utility>

#include "params/ats_text_decoder.h"
#include "platform/platform_file.h"
#include "runtime/ats_debug.h"
#include "runtime/ats_errors.h"
#include "runtime/ats_module.h"

namespace {

// Characters no Windows path may hold; a path with one is refused before any file access.
bool HoldsForbiddenCharacter(const std::string& path) {
    for (char c : path) {
        // Where char is signed, UTF-8 bytes from 0x80 up are negative and would pass for control
        // characters without this cast.
        unsigned char u = static_cast<unsigned char>(c);
        if (u < 0x20 || c == '"' || c == '<' || c == '>' || c == '|') return true;
    }
    return false;
}

}  // namespace

std::string AtsStorage::ResolvePath(const std::string& path) {
    bool rooted = (!path.empty() && (path[0] == '\\' || path[0] == '/')) ||
                  (path.size() >= 2 && path[1] == ':');
    if (rooted) return path;
    std::string directory = AtsModule::ModuleDirectoryPath();
    if (directory.empty()) return path;
    char last = directory.back();
    directory.reserve(directory.size() + 1 + path.size());
    if (last != '\\' && last != '/' && last != ':') directory += '\\';
    directory += path;
    return directory;
}

std::string AtsStorage::ReadText(const std::string& path) {
    return std::move(ReadNumberedText(path).Body);
}

AtsNumberedText AtsStorage::ReadNumberedText(const std::string& path) {
    if (HoldsForbiddenCharacter(path)) {
        throw AtsInputError("AtsStorage: The path holds a character that paths may not hold: " +
                            path);
    }
    const std::string resolved = ResolvePath(path);
    // Checked before the log line, so a missing file is not logged as loading.
    if (!PlatformFile::FileExists(resolved)) {
        throw AtsFileNotFoundError("AtsStorage: The file does not exist: " + resolved);
    }
    if (AtsDebug::IsEnabled(AtsDebug::LogLevelType::Information)) {
        AtsDebug::LogInfo("AtsStorage: ReadText: Load: " + resolved);
    }

    PlatformFile::ReadResult file = PlatformFile::ReadAllShared(resolved);
    if (!file.Ok) throw AtsIoError("AtsStorage: " + file.ErrorMessage);
    AtsTextDecoder::Result decoded = AtsTextDecoder::Decode(file.Bytes, resolved);
    if (!decoded.HeaderLine) return AtsNumberedText(std::move(decoded.Text));
    return AtsNumberedText(std::move(decoded.Text), 2);
}
