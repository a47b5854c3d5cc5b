// Mistakes in Miravel's settings show at Load, through the exports of the built library (natively
// and under Wine): a slot beyond the host's arrays fails the Load naming the line and the range;
// two settings on one slot and a key the plug-in does not read each give one Warning line naming
// the line, and the plug-in runs.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "tests/miravel_vehicle.h"

namespace {

std::string Lowered(std::string text) {
    for (char& c : text) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return text;
}

bool HasLine(const std::string& log, const std::string& wanted) {
    std::istringstream lines(log);
    for (std::string line; std::getline(lines, line);) {
        if (line == wanted) return true;
    }
    return false;
}

struct SettingMistake {
    const char* Name;
    const char* Line;  // written as line 3, after the section header and the table path
    bool FailsLoad;
    std::string Logged;  // the whole log line; "<section>" stands for the library's own section
};

TEST(MiravelLoadChecks, MistakesInTheSettingsShowAtLoad) {
    MiravelVehicle vehicle(MIRAVEL_LIBRARY_PATH);
    ASSERT_TRUE(vehicle.Exports().IsComplete()) << vehicle.Exports().Problem();
    const SettingMistake mistakes[] = {
        {"a slot beyond the panel", "LineE4 = 300", true,
         "Load: PluginParameters.txt:3: [<section>] linee4: The slot 300 is out of range; give a "
         "slot from 0 to 255."},
        {"two settings on one slot", "LineA4 = 0", false,
         "PluginParameters.txt:3: [<section>] 'LineA4' is not registered: slot 0 of PanelTypes "
         "already belongs to 'WhiteLamp'; give one of them another slot."},
        {"the fault lamp on a lamp's slot", "FailureLamp = 1", false,
         "PluginParameters.txt:3: [<section>] 'FailureLamp' shares panel slot 1 with 'RedLamp', "
         "which it overwrites in every frame; give one of them another slot."},
        {"a misspelt key", "Lnog = 3", false,
         "PluginParameters.txt:3: [<section>] 'lnog' is not read by this plug-in; did you mean "
         "'Long'?"},
    };
    const std::string section = Lowered(vehicle.LibraryName());
    for (const SettingMistake& mistake : mistakes) {
        SCOPED_TRACE(mistake.Name);
        vehicle.WriteGoodFiles();
        vehicle.Folder().Write("PluginParameters.txt",
                               vehicle.GoodParameters() + mistake.Line + "\n");
        const std::uintmax_t mark = vehicle.Folder().LogSize();
        MiravelVehicle::Frame frame = vehicle.DriveOneRun();
        const std::string log = vehicle.Folder().LogSince(mark);
        std::string logged = mistake.Logged;
        logged.replace(logged.find("<section>"), 9, section);
        EXPECT_TRUE(HasLine(log, logged)) << "no line\n" << logged << "\nin\n" << log;
        if (mistake.FailsLoad) {
            EXPECT_TRUE(ExpectedHandles::Same(frame.Handles, vehicle.Expected().Emergency()))
                << ExpectedHandles::Describe(frame.Handles);
        } else {
            EXPECT_TRUE(ExpectedHandles::Same(frame.Handles, vehicle.Expected().Driver()))
                << ExpectedHandles::Describe(frame.Handles);
            EXPECT_EQ(vehicle.ErrorLinesSince(mark), std::vector<std::string>{});
        }
        vehicle.Dispose();
    }
}

}  // namespace
