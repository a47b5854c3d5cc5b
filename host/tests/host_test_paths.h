// HostTestPaths: file locations for the host's tests. The build compiles its own paths into the
// tests; a Windows test program running under Wine reaches those through drive Z:.
#pragma once

#include <string>

class HostTestPaths {
  public:
    // A path of the build, as this test program can open it.
    static std::string Local(const std::string& buildPath);

    // A fresh temporary folder for one test. Every folder made here is removed, with what it
    // holds, when the test program exits, so runs of the suite leave nothing behind.
    static std::string NewFolder();

    static std::string Join(const std::string& folder, const std::string& name);

    HostTestPaths() = delete;
};
