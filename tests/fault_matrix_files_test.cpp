// Miravel's fault matrix for the files it reads, end to end through the exports of the built
// library: "PluginParameters.txt" and the stop-pattern table it names, each missing, empty, a
// folder, unreadable, cut inside a multi-byte character, in a wrong or unknown encoding, with
// malformed lines, with numbers out of range and huge. For each: every call returns; where reading
// or using a file raises an error, the export contains it, Elapse answers the fail-safe record
// (power 0, brake notches + 1, the driver's reverser) and writes nothing, and the log names the
// cause; elsewhere Miravel works normally. After each case a Load with good files works again, in
// the same loaded library.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "platform/platform_environment.h"
#include "tests/miravel_vehicle.h"

#if !defined(_WIN32)
#include <unistd.h>
#endif

namespace {

constexpr std::uintmax_t kHuge = 100u << 20;

// WorksOrFailSafe: either is right, depending on what the platform can hold; a failure must still
// name its cause.
enum class Outcome { Works, FailSafe, WorksOrFailSafe };

struct FileFault {
    std::string Name;
    std::function<void(MiravelVehicle&)> Apply;
    Outcome Expected;
    // A text the log must hold where the case fails: the file it came from.
    std::string Cause;
    bool NeedsPermissions = false;
    // The export whose call contained the error.
    std::string FailingExport = "Load";
};

// Why a file cannot be made unreadable here, or nothing when it can (see the Korvane matrix).
const char* NoUnreadableFiles() {
#if defined(_WIN32)
    return "Windows build: unreadable files are tested natively";
#else
    return geteuid() == 0 ? "running as root, which reads every file" : nullptr;
#endif
}

std::string Utf16LeWithoutMark(const std::string& ascii) {
    std::string bytes;
    for (char c : ascii) {
        bytes += c;
        bytes += '\0';
    }
    return bytes;
}

// The three line breaks a file may use; the huge files are written with each, since a line split
// that is fast for one can be slow for another.
struct LineBreak {
    const char* Name;
    const char* Text;
};
constexpr LineBreak kLineBreaks[] = {{"LF", "\n"}, {"CR LF", "\r\n"}, {"lone CR", "\r"}};

const std::string kParameters = "PluginParameters.txt";
const std::string kPattern = "pattern.csv";

std::vector<FileFault> ParameterFileFaults() {
    auto write = [](std::function<std::string(MiravelVehicle&)> text) {
        return [text](MiravelVehicle& v) { v.Folder().Write(kParameters, text(v)); };
    };
    auto section = [](MiravelVehicle& v) { return "[" + v.LibraryName() + "]\n"; };
    const std::string table = "StStopPatternTablePath = pattern.csv\n";
    std::vector<FileFault> faults = {
        {"missing", [](MiravelVehicle& v) { v.Folder().Remove(kParameters); }, Outcome::FailSafe,
         kParameters},
        {"empty", write([](MiravelVehicle&) { return ""; }), Outcome::FailSafe, kParameters},
        {"a folder", [](MiravelVehicle& v) { v.Folder().MakeFolder(kParameters); },
         Outcome::FailSafe, kParameters},
        {"unreadable",
         [](MiravelVehicle& v) {
             v.WriteGoodFiles();
             v.Folder().MakeUnreadable(kParameters);
         },
         Outcome::FailSafe, kParameters, true},
        {"cut inside a multi-byte character of a value",
         write([=](MiravelVehicle& v) { return section(v) + table + "WhiteLamp = 0\xE3\x81"; }),
         Outcome::FailSafe, kParameters},
        {"cut inside a multi-byte character of a comment",
         write([=](MiravelVehicle& v) { return section(v) + table + "; \xE6\xB3\xA8\xE6"; }),
         Outcome::Works, ""},
        {"UTF-16 without a byte order mark",
         write([=](MiravelVehicle& v) { return Utf16LeWithoutMark(section(v) + table); }),
         Outcome::FailSafe, kParameters},
        {"header naming an unknown encoding", write([=](MiravelVehicle& v) {
             return "BveTs Plugin Parameters 1.00:no-such-set\n" + section(v) + table;
         }),
         Outcome::FailSafe, kParameters},
        {"header naming Shift_JIS, with Shift_JIS text", write([=](MiravelVehicle& v) {
             return "BveTs Plugin Parameters 1.00:shift_jis\n; \x90\xdd\x92\xe8\n" + section(v) +
                    table;
         }),
         Outcome::Works, ""},
        {"a line without '='",
         write([=](MiravelVehicle& v) { return section(v) + table + "WhiteLamp\n"; }),
         Outcome::FailSafe, kParameters},
        {"a key twice",
         write([=](MiravelVehicle& v) { return section(v) + table + "Bell = 0\nbell = 3\n"; }),
         Outcome::FailSafe, kParameters},
        {"a slot beyond 32 bits",
         write([=](MiravelVehicle& v) { return section(v) + table + "WhiteLamp = 4294967296\n"; }),
         Outcome::FailSafe, kParameters},
        {"a slot that is no number",
         write([=](MiravelVehicle& v) { return section(v) + table + "Chime = one\n"; }),
         Outcome::FailSafe, kParameters},
        // Slot 300 is beyond the 256 the host offers: Load fails naming the line and the range
        // (the first frame's write used to fail the bounds check instead).
        {"a slot beyond the panel",
         write([=](MiravelVehicle& v) { return section(v) + table + "WhiteLamp = 300\n"; }),
         Outcome::FailSafe, "PluginParameters.txt:3: ["},
        // The table's path as the file gives it: quoted, holding a character no path may hold,
        // empty (the plug-in's own folder, which is no file), or naming the folder above.
        {"a quoted table path", write([=](MiravelVehicle& v) {
             return section(v) + "StStopPatternTablePath = \"pattern.csv\"\n";
         }),
         Outcome::FailSafe, "pattern.csv"},
        {"a table path with '<'", write([=](MiravelVehicle& v) {
             return section(v) + "StStopPatternTablePath = <pattern.csv\n";
         }),
         Outcome::FailSafe, "<pattern.csv"},
        {"an empty table path",
         write([=](MiravelVehicle& v) { return section(v) + "StStopPatternTablePath =\n"; }),
         Outcome::FailSafe, "The file does not exist"},
        {"a table path naming a folder",
         write([=](MiravelVehicle& v) { return section(v) + "StStopPatternTablePath = ..\n"; }),
         Outcome::FailSafe, ".."},
    };
    for (const LineBreak& lineBreak : kLineBreaks) {
        faults.push_back({std::string("huge, lines ending in ") + lineBreak.Name,
                          [=](MiravelVehicle& v) {
                              v.Folder().WriteHuge(kParameters, section(v) + table,
                                                   "; " + std::string(200, '-') + lineBreak.Text,
                                                   kHuge);
                          },
                          Outcome::Works, ""});
    }
    return faults;
}

// 100 MB of distinct rows (nine million of them, ending in lone CR): near what a 32-bit process can
// hold once parsed.
// Load either holds it and works, or runs out of memory, which must then fail safe and name the
// file like any other unreadable table (it was logged as a bare std::bad_alloc). A 64-bit build
// holds it in some gigabytes, so the case is made for 32 bits only.
void WriteTableOfDistinctRows(MiravelVehicle& vehicle) {
    std::string rows;
    rows.reserve(kHuge + 64);
    for (int i = 0; rows.size() < kHuge; ++i)
        rows += std::to_string(i) + "," + std::to_string(i % 300) + "\r";
    vehicle.Folder().Write(kPattern, rows);
}

std::vector<FileFault> PatternFileFaults() {
    auto write = [](std::string text) {
        return [text](MiravelVehicle& v) { v.Folder().Write(kPattern, text); };
    };
    std::vector<FileFault> faults;
    if (sizeof(void*) == 4) {
        faults.push_back({"huge, of distinct rows, in a 32-bit process", WriteTableOfDistinctRows,
                          Outcome::WorksOrFailSafe, kPattern + ": The file is too large"});
    }
    std::vector<FileFault> always = {
        {"missing", [](MiravelVehicle& v) { v.Folder().Remove(kPattern); }, Outcome::FailSafe,
         kPattern},
        {"empty", write(""), Outcome::FailSafe, kPattern},
        {"a folder", [](MiravelVehicle& v) { v.Folder().MakeFolder(kPattern); }, Outcome::FailSafe,
         kPattern},
        {"unreadable",
         [](MiravelVehicle& v) {
             v.WriteGoodFiles();
             v.Folder().MakeUnreadable(kPattern);
         },
         Outcome::FailSafe, kPattern, true},
        {"cut inside a multi-byte character of a cell", write("0,0\n50,25\n100,4\xE3\x81"),
         Outcome::FailSafe, kPattern},
        {"header naming an unknown encoding", write("BveTs Table 1.00:no-such-set\n0,0\n"),
         Outcome::FailSafe, kPattern},
        {"UTF-32 with a byte order mark",
         write(std::string("\xFF\xFE\x00\x00", 4) + std::string("0\0\0\0,\0\0\0"
                                                                "0\0\0\0\n\0\0\0",
                                                                16)),
         Outcome::Works, ""},
        {"a cell that is no number", write("0,0\n50,fast\n"), Outcome::FailSafe, kPattern},
        {"a speed beyond the range of a decimal", write("0,0\n50,1e400\n"), Outcome::FailSafe,
         kPattern},
    };
    faults.insert(faults.end(), always.begin(), always.end());
    for (const LineBreak& lineBreak : kLineBreaks) {
        faults.push_back({std::string("huge, lines ending in ") + lineBreak.Name,
                          [=](MiravelVehicle& v) {
                              v.Folder().WriteHuge(kPattern, MiravelVehicle::GoodPattern(),
                                                   "# " + std::string(200, '-') + lineBreak.Text,
                                                   kHuge);
                          },
                          Outcome::Works, ""});
    }
    return faults;
}

const std::set<int> kOwnPanel{0, 1};
const std::set<int> kOwnSound{0, 1, 21, 22};

void ExpectWorks(MiravelVehicle& vehicle, std::uintmax_t mark, const std::string& where) {
    MiravelVehicle::Frame frame = vehicle.DriveOneRun();
    EXPECT_TRUE(ExpectedHandles::Same(frame.Handles, vehicle.Expected().Driver()))
        << where << ": " << ExpectedHandles::Describe(frame.Handles);
    EXPECT_EQ(frame.SoundWritten(), std::vector<int>(kOwnSound.begin(), kOwnSound.end()))
        << where << ": the protection did not run";
    for (int slot : frame.PanelWritten())
        EXPECT_TRUE(kOwnPanel.count(slot)) << where << ": " << slot;
    EXPECT_EQ(vehicle.ErrorLinesSince(mark), std::vector<std::string>{}) << where;
    vehicle.Dispose();
}

void RunFaults(const std::vector<FileFault>& faults) {
    MiravelVehicle vehicle(MIRAVEL_LIBRARY_PATH);
    ASSERT_TRUE(vehicle.Exports().IsComplete()) << vehicle.Exports().Problem();
    for (const FileFault& fault : faults) {
        SCOPED_TRACE(fault.Name);
        if (fault.NeedsPermissions && NoUnreadableFiles() != nullptr) {
            std::printf("skipped \"%s\": %s\n", fault.Name.c_str(), NoUnreadableFiles());
            continue;
        }
        vehicle.WriteGoodFiles();
        fault.Apply(vehicle);
        std::uintmax_t mark = vehicle.Folder().LogSize();
        // A bound on the work, not on the wall clock, which other processes on the machine stretch.
        const double started = PlatformEnvironment::ProcessorSeconds();
        Outcome expected = fault.Expected;
        if (expected == Outcome::WorksOrFailSafe) {
            // Which one it was shows in the log only after the Load: find out on a copy of the run.
            vehicle.Load();
            expected = vehicle.ErrorLinesSince(mark).empty() ? Outcome::Works : Outcome::FailSafe;
            vehicle.Dispose();
            std::printf("\"%s\": %s\n", fault.Name.c_str(),
                        expected == Outcome::Works ? "loaded" : "failed safe");
            mark = vehicle.Folder().LogSize();
        }
        if (expected == Outcome::Works) {
            ExpectWorks(vehicle, mark, fault.Name);
        } else {
            MiravelVehicle::Frame frame = vehicle.DriveOneRun();
            EXPECT_TRUE(ExpectedHandles::Same(frame.Handles, vehicle.Expected().Emergency()))
                << ExpectedHandles::Describe(frame.Handles) << " instead of the fail-safe "
                << ExpectedHandles::Describe(vehicle.Expected().Emergency());
            EXPECT_TRUE(frame.PanelWritten().empty() && frame.SoundWritten().empty());
            std::vector<std::string> errors = vehicle.ErrorLinesSince(mark);
            ASSERT_FALSE(errors.empty()) << "no contained error was logged";
            EXPECT_EQ(errors.front().rfind(fault.FailingExport + ": ", 0), 0u) << errors.front();
            EXPECT_NE(vehicle.Folder().LogSince(mark).find(fault.Cause), std::string::npos)
                << "the log does not name " << fault.Cause << ":\n"
                << vehicle.Folder().LogSince(mark).substr(0, 2000);
            vehicle.Dispose();
        }
        EXPECT_LT(PlatformEnvironment::ProcessorSeconds() - started, 60.0);

        // Good files again: the same loaded library works with the next Load.
        vehicle.Folder().Remove(kParameters);
        vehicle.Folder().Remove(kPattern);
        vehicle.WriteGoodFiles();
        ExpectWorks(vehicle, vehicle.Folder().LogSize(), fault.Name + ", then good files");
    }
}

TEST(MiravelFileFaults, ParameterFile) {
    RunFaults(ParameterFileFaults());
}

TEST(MiravelFileFaults, StopPatternTable) {
    RunFaults(PatternFileFaults());
}

// A table without a first track loads; the first stop-pattern beacon then finds no speed to
// look up, and that error is contained in the beacon's call: fail-safe from there on.
TEST(MiravelFileFaults, StopPatternBeaconOnATableWithoutSpeeds) {
    MiravelVehicle vehicle(MIRAVEL_LIBRARY_PATH);
    ASSERT_TRUE(vehicle.Exports().IsComplete()) << vehicle.Exports().Problem();
    vehicle.WriteGoodFiles();
    vehicle.Folder().Write(kPattern, "0\n50\n100\n");
    std::uintmax_t mark = vehicle.Folder().LogSize();
    MiravelVehicle::Frame before = vehicle.DriveOneRun();
    EXPECT_TRUE(ExpectedHandles::Same(before.Handles, vehicle.Expected().Driver()));
    EXPECT_EQ(vehicle.ErrorLinesSince(mark), std::vector<std::string>{});
    vehicle.Exports().SetBeaconData(AtsBeaconData{50, 0, 120.0f, 0});
    MiravelVehicle::Frame after = vehicle.Elapse(1032, 100.5);
    EXPECT_TRUE(ExpectedHandles::Same(after.Handles, vehicle.Expected().Emergency()))
        << ExpectedHandles::Describe(after.Handles);
    std::vector<std::string> errors = vehicle.ErrorLinesSince(mark);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors.front().rfind("SetBeaconData: ", 0), 0u) << errors.front();
    vehicle.Dispose();
    vehicle.WriteGoodFiles();
    ExpectWorks(vehicle, vehicle.Folder().LogSize(), "good files again");
}

}  // namespace
