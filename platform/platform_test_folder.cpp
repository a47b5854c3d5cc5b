#include "platform/platform_test_folder.h"

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <system_error>

namespace fs = std::filesystem;

namespace {

#if defined(_WIN32)
constexpr char Separator = '\\';
#else
constexpr char Separator = '/';
#endif

std::string Native(std::string path) {
    for (char& c : path) {
        if (c == '/' || c == '\\') c = Separator;
    }
    return path;
}

}  // namespace

PlatformTestFolder::PlatformTestFolder(const std::string& prefix) {
    static std::atomic<unsigned> counter{0};
    auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
    fs::path base = fs::temp_directory_path();
    for (;;) {
        std::ostringstream name;
        name << prefix << '-' << stamp << '-' << counter++;
        fs::path candidate = base / name.str();
        std::error_code error;
        if (fs::create_directories(candidate, error)) {
            _path = Native(candidate.string());
            return;
        }
        if (error) throw fs::filesystem_error("cannot create test folder", candidate, error);
    }
}

PlatformTestFolder::~PlatformTestFolder() {
    std::error_code ignored;
    fs::remove_all(fs::path(_path), ignored);
}

std::string PlatformTestFolder::PathOf(const std::string& relative) const {
    return _path + Separator + Native(relative);
}

std::string PlatformTestFolder::CreateFolder(const std::string& relative) const {
    std::string path = PathOf(relative);
    fs::create_directories(fs::path(path));
    return path;
}

std::optional<std::string> PlatformTestFolder::Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool PlatformTestFolder::Write(const std::string& path, const std::string& content) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << content;
    out.close();
    return static_cast<bool>(out);
}

bool PlatformTestFolder::Copy(const std::string& from, const std::string& to) {
    std::error_code error;
    return fs::copy_file(fs::path(from), fs::path(to), fs::copy_options::overwrite_existing, error);
}

std::optional<std::string> PlatformTestFolder::ReadProfileLines(const std::string& path) {
    std::optional<std::string> content = Read(path);
    if (!content) return std::nullopt;
    auto trimmed = [](const std::string& text) {
        size_t begin = text.find_first_not_of(" \t");
        if (begin == std::string::npos) return std::string();
        return text.substr(begin, text.find_last_not_of(" \t") + 1 - begin);
    };
    std::string result;
    std::istringstream lines(*content);
    std::string line;
    while (std::getline(lines, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        size_t equals = line.find('=');
        line = equals == std::string::npos
                   ? trimmed(line)
                   : trimmed(line.substr(0, equals)) + "=" + trimmed(line.substr(equals + 1));
        if (!line.empty()) result += line + "\n";
    }
    return result;
}

std::string PlatformTestFolder::FromBuildPath(const std::string& path) {
#if defined(_WIN32)
    if (!path.empty() && path[0] == '/') return "Z:" + Native(path);
#endif
    return Native(path);
}
