// RecorderSettings: Recorder.ini, the file beside the Recorder that names the plug-in it wraps,
// where its traces go and how large one may grow:
//
//   [Recorder]
//   Plugin = Miravel.dll        the wrapped library, relative to the Recorder's folder or absolute
//   Traces = traces             the folder of the traces, relative or absolute (default: traces)
//   MaxMegabytes = 1024         the largest trace, in megabytes (1 to 1048576; default 1024)
//
// Read as Notepad saves it: UTF-8 with or without a byte order mark, UTF-16 with one, or, when
// the bytes are not UTF-8, Shift_JIS. Keys ignore letter case; blanks around keys and values and
// double quotes around a value are dropped; lines starting with ';' or '#' are comments. Every
// finding names the file and line, what is wrong and what to write instead.
//
// Read by the Recorder when the simulator loads it (and by atshost, which recognises a Recorder
// by this file). Plain data; any thread.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class RecorderSettings {
  public:
    static constexpr const char* FileName = "Recorder.ini";
    static constexpr uint32_t DefaultMaxMegabytes = 1024;
    static constexpr uint32_t LargestMaxMegabytes = 1048576;
    static constexpr uint64_t LargestFileBytes = 65536;  // a larger Recorder.ini is refused

    // The settings in `bytes` (the file's content); `name` names the file in findings. Nothing
    // when an error is found; `errors` and `warnings` get one line per finding.
    static std::optional<RecorderSettings> Parse(const std::string& bytes, const std::string& name,
                                                 std::vector<std::string>& errors,
                                                 std::vector<std::string>& warnings);

    // Reads Recorder.ini in `folder`; a missing file is an error that says what to write.
    static std::optional<RecorderSettings> Read(const std::string& folder,
                                                std::vector<std::string>& errors,
                                                std::vector<std::string>& warnings);

    // The wrapped library's path as written, and made absolute against `folder` (natively a
    // ".dll" that is not there is looked for as ".so" too).
    const std::string& Plugin() const { return _plugin; }
    std::string PluginPath(const std::string& folder) const;
    std::string TracesPath(const std::string& folder) const;
    uint32_t MaxMegabytes() const { return _maxMegabytes; }
    int PluginLine() const { return _pluginLine; }

    // `path` joined to `folder` unless it is absolute (a leading '/' or '\', or a drive letter).
    static std::string Resolve(const std::string& folder, const std::string& path);

  private:
    std::string _plugin;
    std::string _traces = "traces";
    uint32_t _maxMegabytes = DefaultMaxMegabytes;
    int _pluginLine = 0;
};
