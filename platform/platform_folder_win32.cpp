#include <windows.h>

#include <algorithm>
#include <string>

#include "platform/platform_folder.h"
#include "platform/platform_text_utf.h"

namespace {

std::wstring Wide(const std::string& path) {
    return PlatformTextUtf::Utf8ToWide(path);
}

std::string Failure(const std::string& path) {
    return path + ": " + PlatformTextUtf::SystemMessage(GetLastError());
}

// One pass of RemoveTree; the first failure goes to `reason`. A link (reparse point) is removed
// itself, never what it leads to.
bool RemoveOnce(const std::string& path, std::string& reason) {
    auto failed = [&]() {
        if (reason.empty()) reason = Failure(path);
        return false;
    };
    DWORD attributes = GetFileAttributesW(Wide(path).c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) return failed();
    if (attributes & FILE_ATTRIBUTE_READONLY)
        SetFileAttributesW(Wide(path).c_str(), attributes & ~FILE_ATTRIBUTE_READONLY);
    bool folder = (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    if (attributes & FILE_ATTRIBUTE_REPARSE_POINT) {
        bool removed = folder ? RemoveDirectoryW(Wide(path).c_str()) != 0
                              : DeleteFileW(Wide(path).c_str()) != 0;
        return removed || failed();
    }
    if (!folder) return DeleteFileW(Wide(path).c_str()) != 0 || failed();
    bool ok = true;
    WIN32_FIND_DATAW data;
    HANDLE find = FindFirstFileW(Wide(path + "\\*").c_str(), &data);
    if (find != INVALID_HANDLE_VALUE) {
        do {
            std::wstring name = data.cFileName;
            if (name == L"." || name == L"..") continue;
            ok = RemoveOnce(path + "\\" + PlatformTextUtf::WideToUtf8(name), reason) && ok;
        } while (FindNextFileW(find, &data));
        FindClose(find);
    }
    return (RemoveDirectoryW(Wide(path).c_str()) != 0 || failed()) && ok;
}

}  // namespace

char PlatformFolder::Separator() {
    return '\\';
}

std::optional<std::string> PlatformFolder::CreateTemporary(const std::string& prefix) {
    wchar_t base[MAX_PATH + 1];
    DWORD n = GetTempPathW(MAX_PATH + 1, base);
    if (n == 0 || n > MAX_PATH) return std::nullopt;
    std::string root = PlatformTextUtf::WideToUtf8(std::wstring(base, n));
    if (!root.empty() && root.back() != '\\' && root.back() != '/') root += '\\';
    // Six letters and digits made from the process, the clock and a counter, as short as the
    // POSIX form, since every character here is one less for the vehicle's own paths below 260;
    // CreateDirectoryW fails on a name that is already taken, so a folder is never shared with
    // another run.
    static unsigned counter = 0;
    const char* digits = "0123456789abcdefghijklmnopqrstuvwxyz";
    for (int attempt = 0; attempt < 1000; ++attempt) {
        unsigned long long mix = GetTickCount64() * 2654435761ull +
                                 GetCurrentProcessId() * 40503ull + (++counter) * 2246822519ull;
        std::string name;
        for (int i = 0; i < 6; ++i, mix /= 36) name += digits[mix % 36];
        std::string path = root + prefix + name;
        if (CreateDirectoryW(Wide(path).c_str(), nullptr)) return path;
        if (GetLastError() != ERROR_ALREADY_EXISTS) return std::nullopt;
    }
    return std::nullopt;
}

bool PlatformFolder::MakeFolder(const std::string& path) {
    return CreateDirectoryW(Wide(path).c_str(), nullptr) != 0;
}

bool PlatformFolder::RemoveTree(const std::string& path, std::string* reason) {
    // Real Windows and virus scanners hold a file briefly after the process that used it let it
    // go (a library just unloaded); such a removal succeeds when tried again a little later.
    std::string last;
    auto gone = [&]() { return GetFileAttributesW(Wide(path).c_str()) == INVALID_FILE_ATTRIBUTES; };
    if (gone()) {
        if (reason != nullptr && reason->empty()) *reason = Failure(path);
        return false;
    }
    for (int attempt = 0; attempt < 20; ++attempt) {
        last.clear();
        if (RemoveOnce(path, last) || gone()) return true;
        Sleep(100);
    }
    if (reason != nullptr && reason->empty()) *reason = last;
    return false;
}

bool PlatformFolder::Copy(const std::string& from, const std::string& to) {
    return ::CopyFileW(Wide(from).c_str(), Wide(to).c_str(), FALSE) != 0;
}

PlatformFolder::BoundedCopy PlatformFolder::CopyAtMost(const std::string& from,
                                                       const std::string& to, uint64_t maxBytes) {
    BoundedCopy result;
    HANDLE in = CreateFileW(Wide(from).c_str(), GENERIC_READ,
                            FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                            OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (in == INVALID_HANDLE_VALUE) {
        result.Problem = PlatformTextUtf::SystemMessage(GetLastError());
        return result;
    }
    BY_HANDLE_FILE_INFORMATION data;
    if (GetFileType(in) != FILE_TYPE_DISK || !GetFileInformationByHandle(in, &data) ||
        (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) {
        CloseHandle(in);
        result.Problem = "not a regular file";
        return result;
    }
    HANDLE out = CreateFileW(Wide(to).c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_NEW,
                             FILE_ATTRIBUTE_NORMAL, nullptr);
    if (out == INVALID_HANDLE_VALUE) {
        result.Problem = PlatformTextUtf::SystemMessage(GetLastError());
        CloseHandle(in);
        return result;
    }
    char buffer[65536];
    bool ok = true;
    for (;;) {
        // One byte more than the bound allows tells a file that holds more.
        uint64_t room = maxBytes - result.Bytes + 1;
        DWORD n = 0;
        if (!::ReadFile(in, buffer, static_cast<DWORD>(std::min<uint64_t>(sizeof buffer, room)), &n,
                        nullptr)) {
            result.Problem = PlatformTextUtf::SystemMessage(GetLastError());
            ok = false;
            break;
        }
        if (n == 0) break;
        if (result.Bytes + n > maxBytes) {
            result.OverBound = true;
            ok = false;
            break;
        }
        DWORD written = 0;
        if (!::WriteFile(out, buffer, n, &written, nullptr) || written != n) {
            result.Problem = PlatformTextUtf::SystemMessage(GetLastError());
            ok = false;
            break;
        }
        result.Bytes += n;
    }
    CloseHandle(in);
    if (!CloseHandle(out) && ok) {
        result.Problem = PlatformTextUtf::SystemMessage(GetLastError());
        ok = false;
    }
    result.Ok = ok;
    return result;
}

std::optional<std::string> PlatformFolder::ReadAtMost(const std::string& path, uint64_t maxBytes,
                                                      bool* overBound) {
    if (overBound != nullptr) *overBound = false;
    HANDLE file = CreateFileW(Wide(path).c_str(), GENERIC_READ,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return std::nullopt;
    BY_HANDLE_FILE_INFORMATION data;
    std::optional<std::string> bytes;
    if (GetFileType(file) == FILE_TYPE_DISK && GetFileInformationByHandle(file, &data) &&
        !(data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) {
        bytes.emplace();
        char buffer[65536];
        for (;;) {
            uint64_t room = maxBytes - bytes->size() + 1;
            DWORD n = 0;
            if (!::ReadFile(file, buffer,
                            static_cast<DWORD>(std::min<uint64_t>(sizeof buffer, room)), &n,
                            nullptr)) {
                bytes.reset();
                break;
            }
            if (n == 0) break;
            if (bytes->size() + n > maxBytes) {
                if (overBound != nullptr) *overBound = true;
                bytes.reset();
                break;
            }
            bytes->append(buffer, n);
        }
    }
    CloseHandle(file);
    return bytes;
}

bool PlatformFolder::Rename(const std::string& from, const std::string& to, std::string& reason) {
    if (MoveFileExW(Wide(from).c_str(), Wide(to).c_str(),
                    MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        return true;
    }
    reason = PlatformTextUtf::SystemMessage(GetLastError());
    return false;
}

std::optional<std::vector<std::string>> PlatformFolder::Names(const std::string& path) {
    WIN32_FIND_DATAW data;
    HANDLE find = FindFirstFileW(Wide(path + "\\*").c_str(), &data);
    if (find == INVALID_HANDLE_VALUE) {
        if (IsFolder(path)) return std::vector<std::string>();
        return std::nullopt;
    }
    std::vector<std::string> names;
    do {
        std::wstring name = data.cFileName;
        if (name != L"." && name != L"..") names.push_back(PlatformTextUtf::WideToUtf8(name));
    } while (FindNextFileW(find, &data));
    FindClose(find);
    return names;
}

std::optional<std::string> PlatformFolder::ReadFile(const std::string& path, uint64_t offset) {
    HANDLE file = CreateFileW(Wide(path).c_str(), GENERIC_READ,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return std::nullopt;
    std::string bytes;
    LARGE_INTEGER position;
    position.QuadPart = static_cast<LONGLONG>(offset);
    if (SetFilePointerEx(file, position, nullptr, FILE_BEGIN)) {
        char buffer[65536];
        DWORD n = 0;
        while (::ReadFile(file, buffer, sizeof buffer, &n, nullptr) && n > 0) {
            bytes.append(buffer, n);
        }
    }
    CloseHandle(file);
    return bytes;
}

bool PlatformFolder::WriteFile(const std::string& path, const std::string& bytes) {
    HANDLE file = CreateFileW(Wide(path).c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                              CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    size_t done = 0;
    bool ok = true;
    while (ok && done < bytes.size()) {
        DWORD n = 0;
        DWORD chunk = static_cast<DWORD>(std::min<size_t>(bytes.size() - done, 1u << 20));
        ok = ::WriteFile(file, bytes.data() + done, chunk, &n, nullptr) && n > 0;
        done += n;
    }
    return CloseHandle(file) && ok;
}

bool PlatformFolder::IsFile(const std::string& path) {
    DWORD attributes = GetFileAttributesW(Wide(path).c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

std::optional<uint64_t> PlatformFolder::FileSize(const std::string& path) {
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!GetFileAttributesExW(Wide(path).c_str(), GetFileExInfoStandard, &data) ||
        (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) {
        return std::nullopt;
    }
    return (static_cast<uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
}

bool PlatformFolder::IsFolder(const std::string& path) {
    DWORD attributes = GetFileAttributesW(Wide(path).c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

std::optional<std::vector<PlatformFolder::Entry>> PlatformFolder::List(const std::string& path) {
    WIN32_FIND_DATAW data;
    HANDLE find = FindFirstFileW(Wide(path + "\\*").c_str(), &data);
    if (find == INVALID_HANDLE_VALUE) {
        if (IsFolder(path)) return std::vector<Entry>();
        return std::nullopt;
    }
    std::vector<Entry> entries;
    do {
        std::wstring name = data.cFileName;
        if (name == L"." || name == L"..") continue;
        bool folder = (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
        uint64_t size = (static_cast<uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
        entries.push_back({PlatformTextUtf::WideToUtf8(name), folder, folder ? 0 : size, false});
    } while (FindNextFileW(find, &data));
    FindClose(find);
    return entries;
}

bool PlatformFolder::CanWrite(const std::string& path, std::string& reason) {
    // A file made here is the only one ever removed here.
    HANDLE file = CreateFileW(Wide(path).c_str(), FILE_APPEND_DATA, FILE_SHARE_READ, nullptr,
                              CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file != INVALID_HANDLE_VALUE) {
        CloseHandle(file);
        DeleteFileW(Wide(path).c_str());
        return true;
    }
    DWORD code = GetLastError();
    if (code != ERROR_FILE_EXISTS && code != ERROR_ALREADY_EXISTS) {
        reason = PlatformTextUtf::SystemMessage(code);
        return false;
    }
    file = CreateFileW(Wide(path).c_str(), FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE,
                       nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        reason = PlatformTextUtf::SystemMessage(GetLastError());
        return false;
    }
    bool disk = GetFileType(file) == FILE_TYPE_DISK;
    CloseHandle(file);
    if (!disk) reason = "not a regular file";
    return disk;
}

std::string PlatformFolder::CurrentDirectory() {
    DWORD n = GetCurrentDirectoryW(0, nullptr);
    std::wstring buffer(n, L'\0');
    n = GetCurrentDirectoryW(n, buffer.data());
    buffer.resize(n);
    return PlatformTextUtf::WideToUtf8(buffer);
}

bool PlatformFolder::ChangeDirectory(const std::string& path) {
    return SetCurrentDirectoryW(Wide(path).c_str()) != 0;
}

std::string PlatformFolder::Absolute(const std::string& path) {
    std::wstring wide = Wide(path);
    DWORD n = GetFullPathNameW(wide.c_str(), 0, nullptr, nullptr);
    if (n == 0) return path;
    std::wstring buffer(n, L'\0');
    n = GetFullPathNameW(wide.c_str(), n, buffer.data(), nullptr);
    buffer.resize(n);
    return PlatformTextUtf::WideToUtf8(buffer);
}
