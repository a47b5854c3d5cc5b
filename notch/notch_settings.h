// NotchSettings: the indicator's five settings and their INI file.
//
// The library holds exactly one instance at namespace scope (KorvaneSettings, korvane_module.h):
// it is built while the library initialises, before the entry-point routine first runs, and
// destroyed when the library unloads, after that routine's last run. Only the construction and
// the entry-point routine (NotchEntryPoint) change the values; the display (NotchDisplay) reads
// them on the host's simulation thread at every use.
//
// The entry-point routine may run on any thread the host starts or ends, while the display reads
// on the simulation thread. Each value is therefore one lock-free std::atomic<int32_t>, always
// read and written whole with relaxed order: a reader sees an old or a new value, never a mix,
// and no value depends on another. DefaultPath and LastPath are touched only by the construction
// and the entry-point routine, which the OS runs one at a time.
//
// The file is a Windows INI file reached only through PlatformProfile: section "DATA", five keys
// always read and written in the order of the fields below, values as "%d" renders them. No
// result of a file access is looked at except the existence test; nothing is ever reported.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>

class NotchSettings {
  public:
    enum class Direction { Reading, Writing };

    // Sets the initial values, then LoadIfPresent(path); the load's result is ignored. The module
    // instance is built with the empty path and so reads "./ATS.ini" of the current folder.
    explicit NotchSettings(std::string path);
    NotchSettings(const NotchSettings&) = delete;
    NotchSettings& operator=(const NotchSettings&) = delete;

    // Empty `path`: DefaultPath. LastPath becomes the path; when an entry exists there, the five
    // values are read from it. True when the entry exists.
    bool LoadIfPresent(std::string path);
    // Empty `path`: LastPath (which stays as it is). Writes the five values; always true.
    bool Save(std::string path);
    // Reads or writes the five keys of section "DATA" at `path`, in order; always true.
    bool Exchange(const std::string& path, Direction direction);
    // `field` becomes the file's integer for the key, its current value being the default, so a
    // missing key leaves it as it was. Always true.
    static bool ReadValue(const std::string& path, const char* section, const char* key,
                          std::atomic<int32_t>& field);
    // Writes `value` rendered with "%d" as the key's string. Always true.
    static bool WriteValue(const std::string& path, const char* section, const char* key,
                           int32_t value);

    const std::string& DefaultPath() const { return _defaultPath; }
    const std::string& LastPath() const { return _lastPath; }

    static constexpr const char* Section = "DATA";
    // The keys exactly as the file has always been addressed, blanks padding them to 17.
    static constexpr const char* PowerPanelKey = "PowerPanel       ";
    static constexpr const char* BrakePanelKey = "BrakePanel       ";
    static constexpr const char* ReverserPanelKey = "ReverserPanel    ";
    static constexpr const char* HoldingSpeedNotchCountKey = "HoldingSpeedNotchCount";
    static constexpr const char* NotchLagKey = "NotchLag         ";

    // Panel slots showing power notch, brake notch and reverser; outside 0 to 255: not shown.
    std::atomic<int32_t> PowerPanel;
    std::atomic<int32_t> BrakePanel;
    std::atomic<int32_t> ReverserPanel;
    // Added to the power notch before it is shown.
    std::atomic<int32_t> HoldingSpeedNotchCount;
    // Milliseconds a power or brake change waits before it is shown.
    std::atomic<int32_t> NotchLag;

  private:
    std::string _defaultPath;
    std::string _lastPath;
};

static_assert(std::atomic<int32_t>::is_always_lock_free);
