/*
 * Turns a plug-in file into bound entry points, or into a HostPluginLoadError whose text names the
 * user's path. The constructor drives it: the file's first 4,096 bytes pass through KindOf and
 * WrongKindMessage, and only a file of the right kind reaches the platform's loader. When the
 * loader fails, the text the log gained during the load is added to the reason. Once the library
 * is open, a refusal has to close it before throwing, because a constructor that throws never
 * reaches the destructor.
 */
#include "host/run/plugin_library.h"

#include <cstring>

#include "host/messages/messages.h"
#include "platform/platform_file_stream.h"
#include "platform/platform_folder.h"
#include "platform/platform_library.h"

namespace {

// Lowest byte first: the bytes 4c 01 give 0x4c | 0x01 << 8 = 0x014c. The caller must have checked
// that `at + size` lies within `bytes`, and `size` may be at most 4. Without the cast to unsigned
// char, a byte from 0x80 up could be sign-extended and set all the higher bits.
uint32_t Little(const std::string& bytes, size_t at, size_t size) {
    uint32_t value = 0;
    for (size_t i = 0; i < size; ++i) {
        value |= static_cast<uint32_t>(static_cast<unsigned char>(bytes[at + i])) << (8 * i);
    }
    return value;
}

// `text` with every occurrence of `from` replaced by `to`.
std::string Replaced(std::string text, const std::string& from, const std::string& to) {
    if (from.empty()) return text;
    // The search goes on after the inserted text; if `to` contains `from`, starting again at `at`
    // would replace without end.
    for (size_t at = 0; (at = text.find(from, at)) != std::string::npos; at += to.size()) {
        text.replace(at, from.size(), to);
    }
    return text;
}

#if defined(_WIN32)
constexpr bool kWindowsHost = true;
#else
constexpr bool kWindowsHost = false;
#endif
constexpr int kHostBits = sizeof(void*) * 8;

}  // namespace

HostPluginLibrary::BinaryKind HostPluginLibrary::KindOf(const std::string& bytes) {
    // The literal is in two pieces because \x7f would otherwise take the E of ELF as a further hex
    // digit. The fifth byte, read below, tells the width.
    if (bytes.size() >= 5 && bytes.compare(0, 4,
                                           "\x7f"
                                           "ELF") == 0) {
        return bytes[4] == 1   ? BinaryKind::Elf32
               : bytes[4] == 2 ? BinaryKind::Elf64
                               : BinaryKind::Unknown;
    }
    if (bytes.size() < 0x40 || bytes.compare(0, 2, "MZ") != 0) return BinaryKind::Unknown;
    uint32_t pe = Little(bytes, 0x3c, 4);
    // The order matters: `pe` is compared with the size first, so the unsigned subtraction cannot
    // wrap. Six bytes are the signature and the two of the machine number read below. The
    // signature needs its explicit length, since a plain literal would end at its first zero byte.
    if (pe > bytes.size() || bytes.size() - pe < 6 ||
        bytes.compare(pe, 4, std::string("PE\0\0", 4)) != 0) {
        return BinaryKind::Unknown;
    }
    switch (Little(bytes, pe + 4, 2)) {
        case 0x014c:
            return BinaryKind::Windows32;
        case 0x8664:
            return BinaryKind::Windows64;
        default:
            return BinaryKind::WindowsOther;
    }
}

std::string HostPluginLibrary::WrongKindMessage(BinaryKind kind, const std::string& givenPath) {
    switch (kind) {
        case BinaryKind::Unknown:
            return Messages::Text("plugin.not_library", {{"path", givenPath}});
        case BinaryKind::WindowsOther:
            return Messages::Text("plugin.other_processor", {{"path", givenPath}});
        case BinaryKind::Windows32:
        case BinaryKind::Windows64: {
            int bits = kind == BinaryKind::Windows32 ? 32 : 64;
            if (!kWindowsHost) {
                return Messages::Text("plugin.dll_on_native",
                                      {{"path", givenPath}, {"bits", std::to_string(bits)}});
            }
            // An empty text is the constructor's sign to go on and load.
            if (bits == kHostBits) return std::string();
            return Messages::Text("plugin.other_width",
                                  {{"path", givenPath}, {"bits", std::to_string(bits)}});
        }
        case BinaryKind::Elf32:
        case BinaryKind::Elf64: {
            int bits = kind == BinaryKind::Elf32 ? 32 : 64;
            if (kWindowsHost) {
                return Messages::Text("plugin.linux_library", {{"path", givenPath}});
            }
            if (bits == kHostBits) return std::string();
            return Messages::Text("plugin.other_width_native",
                                  {{"path", givenPath},
                                   {"bits", std::to_string(bits)},
                                   {"host", std::to_string(kHostBits)}});
        }
    }
    return std::string();
}

namespace {

// At most `size` bytes of the file at `path` from `offset`: a large file is never read whole for
// a part of it. Empty when it cannot be opened or ends before `offset`.
std::string PartOf(const std::string& path, uint64_t offset, size_t size) {
    std::string error;
    PlatformFileStream file = PlatformFileStream::OpenForReading(path, error);
    if (!file.IsOpen()) return std::string();
    std::string bytes(size, '\0');
    bytes.resize(file.ReadAt(offset, bytes.data(), size));
    return bytes;
}

}  // namespace

std::string HostPluginLibrary::RecorderRefusals(const std::string& log, uint64_t before) {
    const std::string added = PartOf(log, before, kMostRefusalBytes);
    const std::string mark = "Recorder: refused to load: ";
    std::string found;
    for (size_t at = added.find(mark); at != std::string::npos; at = added.find(mark, at + 1)) {
        const size_t end = added.find_first_of("\r\n", at);
        // For a last line without a line end, `end` is npos; the length is then still far larger
        // than the rest, and substr stops at the end of `added`.
        found +=
            (found.empty() ? "" : "; ") + added.substr(at + mark.size(), end - at - mark.size());
    }
    return found;
}

HostPluginLibrary::HostPluginLibrary(const std::string& path, const std::string& givenPath) {
    // The header decides the messages that the loader would give only as an error number.
    const std::string head = PartOf(path, 0, 4096);
    std::string wrong = WrongKindMessage(KindOf(head), givenPath);
    if (!wrong.empty()) throw HostPluginLoadError(wrong, true);

    const size_t cut = path.find_last_of("/\\");
    const std::string log =
        (cut == std::string::npos ? std::string() : path.substr(0, cut + 1)) + "Recorder.log";
    // Taken before the load, since a refusal is written during it. A log that does not exist yet
    // counts as 0 bytes, so one created by the load is read from its start.
    const uint64_t logBefore = PlatformFolder::FileSize(log).value_or(0);
    std::string reason;
    _library = PlatformLibrary::Open(path, reason);
    if (_library == nullptr) {
        const std::string refusals = RecorderRefusals(log, logBefore);
        // The log names the copy's files; the author's folder is the one to correct.
        const size_t givenCut = givenPath.find_last_of("/\\");
        // With the copy at /run/a.dll and the given file at /home/a.dll, "/run" in the refusals
        // becomes "/home". If either path has no folder part, there is nothing to exchange and the
        // refusals are quoted as they stand.
        if (!refusals.empty() && cut != std::string::npos && givenCut != std::string::npos) {
            reason += " (Recorder.log: " +
                      Replaced(refusals, path.substr(0, cut), givenPath.substr(0, givenCut)) + ")";
        } else if (!refusals.empty()) {
            reason += " (Recorder.log: " + refusals + ")";
        }
        // NotForThisHost stays false here, unlike in the other refusals: the file is of the right
        // kind, but its load failed.
        throw HostPluginLoadError(
            Messages::Text("plugin.cannot_load",
                           {{"path", givenPath}, {"reason", Replaced(reason, path, givenPath)}}));
    }
    const uint32_t found =
        Bind([this](const char* name) { return PlatformLibrary::FindExport(_library, name); });
    _missing = MissingNames(found);
    auto refuse = [this](const std::string& message) {
        PlatformLibrary::Close(_library);
        _library = nullptr;
        throw HostPluginLoadError(message, true);
    };
    // Tested before Elapse, which is null in this case too; the other order would never report a
    // library without any exports as such.
    if (found == 0) refuse(Messages::Text("plugin.no_exports", {{"path", givenPath}}));
    if (Elapse == nullptr) refuse(Messages::Text("plugin.no_elapse", {{"path", givenPath}}));
}

HostPluginLibrary::~HostPluginLibrary() {
    PlatformLibrary::Close(_library);
}
