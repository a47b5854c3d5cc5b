// HostSandbox: a folder of one test's own that holds everything the test touches: `tmp`, made
// the process's temporary folder (TMPDIR, TMP and TEMP) while the sandbox lives, so that a run's
// temporary folder is made there, and the fixture's folders beside it. Listing() describes every
// entry below a folder without following links, so that a test compares the sandbox before and
// after a run: nothing outside the run's own temporary folder may change, and that folder must
// be gone.
//
// Test programs only; one sandbox at a time (it sets the process's environment).
#pragma once

#include <optional>
#include <string>

class HostSandbox {
  public:
    HostSandbox();
    ~HostSandbox();
    HostSandbox(const HostSandbox&) = delete;
    HostSandbox& operator=(const HostSandbox&) = delete;

    const std::string& Root() const { return _root; }
    // The temporary folder of the process while the sandbox lives.
    std::string Temp() const { return Path("tmp"); }
    // `relative` ('/' between its parts) below the sandbox, in the platform's form.
    std::string Path(const std::string& relative) const;

    // Creates the folders of `relative` that are missing, and the file with `bytes`.
    void Write(const std::string& relative, const std::string& bytes) const;
    void MakeFolder(const std::string& relative) const;

    // One line per entry below `folder`, in name order: its path relative to `folder`, its kind
    // and, for a file, its size and a hash of its bytes; for a link, where it leads. Links are not
    // followed.
    static std::string Listing(const std::string& folder);

  private:
    std::string _root;
    std::optional<std::string> _saved[3];
};
