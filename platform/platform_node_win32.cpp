/*
 * Inspect and RealPath open the path with no access right and put their questions to the handle:
 * GetFileType tells devices, pipes and disk objects apart, and the file information and final path
 * describe what lies at the end of any links. Inspect falls back on the attributes when the open
 * is refused. IsSystemLocation opens nothing and compares text, so it expects a path that is
 * already resolved.
 */
#include <windows.h>

#include <string>

#include "platform/platform_node.h"
#include "platform/platform_text_utf.h"

namespace {

std::wstring Wide(const std::string& path) {
    return PlatformTextUtf::Utf8ToWide(path);
}

// The path opened without any access right (which reads nothing and blocks on nothing), links
// followed; folders too.
HANDLE OpenForQuery(const std::string& path) {
    // CreateFileW opens a folder only with FILE_FLAG_BACKUP_SEMANTICS, and it follows links
    // because FILE_FLAG_OPEN_REPARSE_POINT is not given.
    return CreateFileW(Wide(path).c_str(), 0,
                       FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                       OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
}

// The final path of an open file, in the drive-letter form ("C:\x", "\\server\share\x").
std::optional<std::string> FinalPath(HANDLE file) {
    wchar_t buffer[32768];
    DWORD n =
        GetFinalPathNameByHandleW(file, buffer, 32768, FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
    // When the buffer is too small the call returns the size it needs, so a count of 32768 or more
    // means that no path was written.
    if (n == 0 || n >= 32768) return std::nullopt;
    std::wstring path(buffer, n);
    if (path.rfind(L"\\\\?\\UNC\\", 0) == 0) {
        // Eight characters go and two backslashes come back: \\?\UNC\server\share\x becomes
        // \\server\share\x.
        path = L"\\\\" + path.substr(8);
    } else if (path.rfind(L"\\\\?\\", 0) == 0 && path.size() > 6 && path[5] == L':') {
        // In \\?\C:\x the colon is at index 5. Only such drive paths lose the prefix; a form
        // without a drive letter keeps it, as it means nothing without it.
        path = path.substr(4);
    }
    return PlatformTextUtf::WideToUtf8(path);
}

bool StartsWithIgnoringCase(const std::wstring& text, const std::wstring& start) {
    if (text.size() < start.size()) return false;
    return CompareStringOrdinal(text.c_str(), static_cast<int>(start.size()), start.c_str(),
                                static_cast<int>(start.size()), TRUE) == CSTR_EQUAL;
}

}  // namespace

PlatformNode::Info PlatformNode::Inspect(const std::string& path) {
    Info info;
    // The attributes are those of the link itself, whereas the handle opened below already stands
    // for its target.
    DWORD attributes = GetFileAttributesW(Wide(path).c_str());
    info.IsLink =
        attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT);
    HANDLE file = OpenForQuery(path);
    if (file == INVALID_HANDLE_VALUE) {
        // Nothing is there, or a link's target cannot be opened: Type stays Missing, with IsLink
        // telling the two apart.
        if (attributes == INVALID_FILE_ATTRIBUTES || info.IsLink) return info;
        // There, but not to be opened even for a query (a file held by the system): its kind
        // from its attributes, its identity unknown.
        info.Type = (attributes & FILE_ATTRIBUTE_DIRECTORY) ? Kind::Folder : Kind::File;
        return info;
    }
    switch (GetFileType(file)) {
        case FILE_TYPE_CHAR:
            info.Type = Kind::CharacterDevice;
            break;
        case FILE_TYPE_PIPE:
            info.Type = Kind::Pipe;
            break;
        case FILE_TYPE_DISK: {
            BY_HANDLE_FILE_INFORMATION data;
            if (GetFileInformationByHandle(file, &data)) {
                bool folder = (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
                info.Type = folder ? Kind::Folder : Kind::File;
                // The file index comes in two 32-bit halves, which are joined with the high half
                // on top.
                info.Id = {data.dwVolumeSerialNumber,
                           (static_cast<uint64_t>(data.nFileIndexHigh) << 32) | data.nFileIndexLow};
                if (!folder)
                    info.Size =
                        (static_cast<uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
            } else {
                info.Type = Kind::Other;
            }
            // A path in the device namespace that is a disk (\\.\PhysicalDrive0, \\.\C:).
            if (path.rfind("\\\\.\\", 0) == 0 && info.Type == Kind::File)
                info.Type = Kind::BlockDevice;
            break;
        }
        default:
            info.Type = Kind::Other;
    }
    // The handle has followed the links, so this is the final target and not the text stored in
    // the link. It must be asked before the handle is closed.
    if (info.IsLink) info.LinkTarget = FinalPath(file).value_or(std::string());
    CloseHandle(file);
    return info;
}

std::optional<std::string> PlatformNode::RealPath(const std::string& path) {
    HANDLE file = OpenForQuery(path);
    if (file == INVALID_HANDLE_VALUE) return std::nullopt;
    // Only disk objects have a final path to ask for; a device or pipe keeps the path it was
    // given.
    std::optional<std::string> real =
        GetFileType(file) == FILE_TYPE_DISK ? FinalPath(file) : std::optional<std::string>(path);
    CloseHandle(file);
    return real;
}

bool PlatformNode::IsSystemLocation(const std::string& path) {
    std::wstring wide = Wide(path);
    if (wide.rfind(L"\\\\.\\", 0) == 0 || wide.rfind(L"\\\\?\\", 0) == 0) return true;
    wchar_t windows[MAX_PATH + 1];
    UINT n = GetWindowsDirectoryW(windows, MAX_PATH + 1);
    if (n == 0 || n > MAX_PATH) return false;
    std::wstring folder(windows, n);
    // With the trailing backslash gone, the separator is expected at index folder.size() in the
    // test below.
    if (!folder.empty() && folder.back() == L'\\') folder.pop_back();
    // For C:\Windows the character at index 10 decides: C:\Windows\x has a backslash there,
    // C:\WindowsOld does not.
    return StartsWithIgnoringCase(wide, folder) &&
           (wide.size() == folder.size() || wide[folder.size()] == L'\\');
}
