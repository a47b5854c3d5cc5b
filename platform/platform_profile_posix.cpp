/*
 * Reads and edits section/key/value profile files through POSIX file calls. Each read or write of
 * a value loads the whole file, cuts it into lines that keep their own line ends, and looks for
 * the first section and then the first key whose trimmed names match, ignoring ASCII case. A read
 * cleans the value text and hands it to IntegerOf; a write changes or inserts lines and puts the
 * whole file back from the pieces. Nothing is cached between calls.
 */
#include <fcntl.h>
#include <limits.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "platform/platform_module.h"
#include "platform/platform_profile.h"

namespace {

// Windows hands GetPrivateProfileIntA's reader at most this many characters of a value.

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\v' || c == '\f';
}

std::string Trimmed(const std::string& text) {
    size_t begin = 0;
    size_t end = text.size();
    while (begin < end && IsBlank(text[begin])) ++begin;
    while (end > begin && IsBlank(text[end - 1])) --end;
    return text.substr(begin, end - begin);
}

// Bytes outside A to Z, UTF-8 sequences among them, pass unchanged, whatever the locale.
char LowerAscii(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool NamesMatch(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (LowerAscii(a[i]) != LowerAscii(b[i])) return false;
    }
    return true;
}

// One line of a profile file, with the line end it had ("" on a last line without one).
struct ProfileLine {
    std::string Text;
    std::string End;
};

// A profile file cut into lines; the byte order mark, if any, is kept apart.
struct ProfileText {
    std::string ByteOrderMark;
    std::vector<ProfileLine> Lines;
};

ProfileText SplitLines(const std::string& content) {
    ProfileText result;
    size_t at = 0;
    if (content.compare(0, 3, "\xEF\xBB\xBF") == 0) {
        result.ByteOrderMark = content.substr(0, 3);
        at = 3;
    }
    while (at < content.size()) {
        size_t end = content.find_first_of("\r\n", at);
        if (end == std::string::npos) {
            result.Lines.push_back({content.substr(at), ""});
            break;
        }
        // CR LF counts as one line end; taken as two, it would add an empty line after each line.
        // In "a\r\nb" the end is at 1, its length is 2, and the next line starts at 3.
        size_t endLength = content.compare(end, 2, "\r\n") == 0 ? 2 : 1;
        result.Lines.push_back({content.substr(at, end - at), content.substr(end, endLength)});
        at = end + endLength;
    }
    return result;
}

// The trimmed section name a line opens, or false when the line opens none.
bool SectionName(const std::string& line, std::string& name) {
    size_t open = line.find_first_not_of(" \t\v\f");
    if (open == std::string::npos || line[open] != '[') return false;
    // The first ']' closes the name and the rest of the line is ignored, so "[DATA]x" opens DATA.
    size_t close = line.find(']', open + 1);
    if (close == std::string::npos) return false;
    name = Trimmed(line.substr(open + 1, close - open - 1));
    return true;
}

// Where the line's key ends (its first '='), or npos for a line that holds no key.
size_t KeyEnd(const std::string& line) {
    return line.find('=');
}

// The lines [Begin, End) of the first section named `section`; Header is its opening line.
struct SectionSpan {
    bool Found = false;
    size_t Header = 0;
    size_t End = 0;
};

SectionSpan FindSection(const std::vector<ProfileLine>& lines, const std::string& section) {
    SectionSpan span;
    for (size_t i = 0; i < lines.size(); ++i) {
        std::string name;
        if (!SectionName(lines[i].Text, name)) continue;
        // Any later section line ends the span, even one of the same name: for "[DATA]", "j=1",
        // "[data]", "k=3" Header is 0 and End is 2, so k is not found.
        if (span.Found) {
            span.End = i;
            return span;
        }
        if (NamesMatch(name, section)) {
            span.Found = true;
            span.Header = i;
        }
    }
    span.End = lines.size();
    return span;
}

// The index of the first line of the span holding `key`, or npos.
size_t FindKey(const std::vector<ProfileLine>& lines, const SectionSpan& span,
               const std::string& key) {
    for (size_t i = span.Header + 1; i < span.End; ++i) {
        size_t end = KeyEnd(lines[i].Text);
        // A line such as ";k=9" needs no special case: its key is ";k", which does not match "k".
        if (end != std::string::npos && NamesMatch(Trimmed(lines[i].Text.substr(0, end)), key)) {
            return i;
        }
    }
    return std::string::npos;
}

// Missing and Failed differ for WriteString: it builds a new file on the first and gives up on the
// second, leaving an unreadable file alone.
enum class ReadOutcome { Read, Missing, Failed };

ReadOutcome ReadWholeFile(const char* path, std::string& content) {
    int fd = open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0) return errno == ENOENT ? ReadOutcome::Missing : ReadOutcome::Failed;
    content.clear();
    char chunk[4096];
    for (;;) {
        ssize_t n = read(fd, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            close(fd);
            return ReadOutcome::Failed;
        }
        if (n == 0) break;
        content.append(chunk, static_cast<size_t>(n));
    }
    close(fd);
    return ReadOutcome::Read;
}

bool WriteWholeFile(const char* path, const std::string& content) {
    // O_TRUNC discards the old text at once, so content must already be the complete new file.
    int fd = open(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0) return false;
    size_t done = 0;
    while (done < content.size()) {
        ssize_t n = write(fd, content.data() + done, content.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            close(fd);
            return false;
        }
        // write may take only part of the data; the loop goes on from the first byte not yet
        // taken.
        done += static_cast<size_t>(n);
    }
    return close(fd) == 0;
}

// The value text of `key` in `section`, blanks and one pair of quotes removed; false when absent.
bool FindValue(const char* section, const char* key, const char* path, std::string& value) {
    std::string content;
    if (ReadWholeFile(path, content) != ReadOutcome::Read) return false;
    ProfileText text = SplitLines(content);
    SectionSpan span = FindSection(text.Lines, Trimmed(section));
    if (!span.Found) return false;
    size_t line = FindKey(text.Lines, span, Trimmed(key));
    if (line == std::string::npos) return false;
    const std::string& whole = text.Lines[line].Text;
    value = Trimmed(whole.substr(KeyEnd(whole) + 1));
    // The size check keeps a lone quote from pairing with itself. '42' becomes 42, while "42
    // without a closing quote stays as it is.
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
        value.back() == value.front()) {
        value = value.substr(1, value.size() - 2);
    }
    return true;
}

bool IsBlankLine(const std::string& line) {
    for (char c : line) {
        if (!IsBlank(c)) return false;
    }
    return true;
}

}  // namespace

std::string PlatformProfile::ModuleFileName(const void* module) {
    return PlatformModule::PathOf(module);
}

bool PlatformProfile::EntryExists(const char* path) {
    struct stat status;
    return path != nullptr && path[0] != '\0' && stat(path, &status) == 0;
}

int32_t PlatformProfile::ReadInt(const char* section, const char* key, int32_t defaultValue,
                                 const char* path) {
    std::string value;
    if (!FindValue(section, key, path, value)) return defaultValue;
    return IntegerOf(value, defaultValue);
}

bool PlatformProfile::WriteString(const char* section, const char* key, const char* value,
                                  const char* path) {
    std::string content;
    ReadOutcome outcome = ReadWholeFile(path, content);
    if (outcome == ReadOutcome::Failed) return false;
    ProfileText text = SplitLines(content);
    std::vector<ProfileLine>& lines = text.Lines;
    const std::string sectionName = Trimmed(section);
    const std::string keyName = Trimmed(key);
    // New lines end as the file's lines do; a new file gets the Windows line end.
    const std::string end = lines.empty() || lines.front().End.empty() ? "\r\n" : lines.front().End;
    // The key is stored trimmed, so a name padded with blanks is written as "NotchLag=12".
    const ProfileLine keyLine{keyName + "=" + value, end};

    SectionSpan span = FindSection(lines, sectionName);
    if (!span.Found) {
        // Without this the header would run on from the last line, as in "x=1[DATA]".
        if (!lines.empty() && lines.back().End.empty()) lines.back().End = end;
        lines.push_back({"[" + sectionName + "]", end});
        lines.push_back(keyLine);
    } else if (size_t line = FindKey(lines, span, keyName); line != std::string::npos) {
        std::string& whole = lines[line].Text;
        // Keeps the key as spelled and its blanks up to '='; the old value and whatever follows it
        // go: "  powerpanel   =  7  " becomes "  powerpanel   =12".
        whole = whole.substr(0, KeyEnd(whole) + 1) + value;
    } else {
        // Steps back over blank lines so that the new key joins the section's last line, not the
        // gap before the next section. With "[DATA]", "x=1", "", "[Last]" End is 3, last goes from
        // 2 to 1 and the key is inserted at 2. An empty section stops at its header.
        size_t last = span.End - 1;
        while (last > span.Header && IsBlankLine(lines[last].Text)) --last;
        if (lines[last].End.empty()) lines[last].End = end;
        lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(last + 1), keyLine);
    }

    std::string result = text.ByteOrderMark;
    for (const ProfileLine& line : lines) result += line.Text + line.End;
    return WriteWholeFile(path, result);
}
