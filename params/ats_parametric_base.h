// AtsParametricBase: what every parsed settings document and its parts know about their origin.
//
// `Path` is the path the document was read from as the caller gave it (not resolved); FileName,
// its last component, starts every message about the document.
#pragma once

#include <cstdint>
#include <string>
#include <utility>

class AtsParametricBase {
  public:
    virtual ~AtsParametricBase() = 0;

    const std::string& Path() const { return _path; }
    // The text after the last `\`, `/` or `:` of Path; empty when Path is.
    std::string FileName() const { return FileNameOf(_path); }
    // The last component of `path` by the same rule.
    static std::string FileNameOf(const std::string& path);
    // `file` followed by ":" and `line`, as editors and compilers name a line ("pattern.csv:7");
    // `file` alone when the line is unknown (0).
    static std::string WithLine(const std::string& file, uint32_t line);

  protected:
    AtsParametricBase() = default;
    explicit AtsParametricBase(std::string path) : _path(std::move(path)) {}
    AtsParametricBase(const AtsParametricBase&) = default;
    AtsParametricBase(AtsParametricBase&&) = default;
    AtsParametricBase& operator=(const AtsParametricBase&) = default;
    AtsParametricBase& operator=(AtsParametricBase&&) = default;

    void SetPath(std::string path) { _path = std::move(path); }

  private:
    std::string _path;
};
