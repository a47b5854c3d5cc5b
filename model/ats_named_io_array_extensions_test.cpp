/*
 * Checks how a constants set and the settings in PluginParameters.txt together decide which index
 * each name of a view gets. The fixture redirects the library path, the behaviour registry and the
 * log sink, then undoes this after each test. A test calls Load first, which puts the file in
 * place before the environment starts, and then Register, which fills the view. Results are read
 * from the view's names and from the two lists of log lines the sink collects.
 */
#include "model/ats_named_io_array_extensions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "params/ats_test_folder.h"
#include "runtime/ats_behaviour_registry.h"
#include "runtime/ats_core.h"
#include "runtime/ats_debug.h"
#include "runtime/ats_errors.h"
#include "runtime/ats_module.h"
#include "runtime/ats_simulation_environment.h"

namespace {

// SpareLamp's 7 differs from its position 2 in the set, so a default taken from the position
// instead of the value would show.
const AtsConstant kPanel[] = {{"WhiteLamp", 0}, {"RedLamp", 1}, {"SpareLamp", 7}};
const AtsConstantsSet kPanelTypes("PanelTypes", kPanel);

// An environment loaded with no behaviours, its library "Miravel.dll" in a temporary folder.
class SlotRegistrationTest : public ::testing::Test {
  protected:
    void SetUp() override {
        AtsModule::OverridePathForTesting(_folder.PathOf("Miravel.dll"));
        AtsBehaviourRegistry::OverrideForTesting(&_registry);
        // The two lists are filtered independently, one by the line's prefix and one by its level.
        // A conflict warning starts with "PluginParameters.txt" and so lands only in _warnings.
        AtsDebug::SetSink([this](AtsDebug::LogLevelType level, std::string_view line) {
            if (line.rfind("AtsNamedIoArray", 0) == 0) _lines.emplace_back(line);
            if (level == AtsDebug::LogLevelType::Warning) _warnings.emplace_back(line);
        });
    }
    // Dispose runs first, while the sink, registry and path it was loaded with are still in force.
    // The sink captures this fixture and the registry override points into it, so both must be
    // cleared before the fixture is destroyed.
    void TearDown() override {
        AtsCore::Dispose();
        AtsDebug::SetSink(nullptr);
        AtsBehaviourRegistry::OverrideForTesting(nullptr);
        AtsModule::OverridePathForTesting(std::nullopt);
    }

    // A null pointer means no file is written. A failed ASSERT here returns only from Load, and
    // the calling test carries on.
    void Load(const std::string* parameters) {
        if (parameters != nullptr) _folder.Write("PluginParameters.txt", *parameters);
        AtsCore::Load();
        ASSERT_NE(AtsSimulationEnvironment::Instance(), nullptr);
    }

    void Register() {
        AtsNamedIoArrayExtensions::SetNameAndIndexFromPluginParameters(_view, kPanelTypes);
    }

    AtsTestFolder _folder;
    AtsBehaviourRegistry _registry;
    std::vector<std::string> _lines;
    std::vector<std::string> _warnings;
    // Must stay declared before _view, whose initializer takes this vector's data pointer.
    std::vector<int32_t> _host = std::vector<int32_t>(256, 0);
    AtsNamedIoArray _view{_host.data()};
};

TEST_F(SlotRegistrationTest, WithoutTheFileEveryConstantFallsBackInDeclarationOrder) {
    Load(nullptr);
    Register();
    EXPECT_EQ(_lines, (std::vector<std::string>{
                          "AtsNamedIoArray: Using default index: PanelTypes.WhiteLamp: 0",
                          "AtsNamedIoArray: Using default index: PanelTypes.RedLamp: 1",
                          "AtsNamedIoArray: Using default index: PanelTypes.SpareLamp: 7",
                      }));
    EXPECT_EQ(_view.IndexOf("WhiteLamp"), 0);
    EXPECT_EQ(_view.IndexOf("RedLamp"), 1);
    EXPECT_EQ(_view.IndexOf("SpareLamp"), 7);
}

// Section and key are written in another case than the library and the constant, yet still match.
// RedLamp has a key without a value and keeps 1 with no log line, while SpareLamp, absent from the
// file, keeps 7 and is logged.
TEST_F(SlotRegistrationTest, FileMovesSlotsAndEmptyValuesKeepTheDefaultSilently) {
    const std::string parameters = "[miravel.DLL]\nwhitelamp = 5\nRedLamp =\n";
    Load(&parameters);
    Register();
    EXPECT_EQ(_view.IndexOf("WhiteLamp"), 5);
    EXPECT_EQ(_view.IndexOf("RedLamp"), 1);
    EXPECT_EQ(_lines, (std::vector<std::string>{
                          "AtsNamedIoArray: Using default index: PanelTypes.SpareLamp: 7"}));
    // A second registration finds every index taken: the table stays, the lines come again.
    Register();
    EXPECT_EQ(_view.IndexOf("WhiteLamp"), 5);
    EXPECT_EQ(_lines.size(), 2u);
}

TEST_F(SlotRegistrationTest, TwoConstantsOnOneIndexRegisterOnlyTheFirstWithAWarning) {
    const std::string parameters = "[Miravel.dll]\nWhiteLamp = 3\nRedLamp = 3\nSpareLamp = 0\n";
    Load(&parameters);
    // Drops whatever loading itself warned about, so that the comparison covers registration
    // alone.
    _warnings.clear();
    Register();
    EXPECT_EQ(_view.IndexOf("WhiteLamp"), 3);
    EXPECT_FALSE(_view.IndexOf("RedLamp").has_value());
    EXPECT_EQ(static_cast<int32_t>(_view["RedLamp"]), 0);
    EXPECT_EQ(_view.IndexOf("SpareLamp"), 0);
    EXPECT_EQ(_warnings, (std::vector<std::string>{
                             "PluginParameters.txt:3: [miravel.dll] 'RedLamp' is not registered: "
                             "slot 3 of PanelTypes already belongs to 'WhiteLamp'; give one of "
                             "them another slot."}));
    // The same set again: the names registered find their own slots, which is no conflict;
    // the one left out is left out again, and said so again.
    _warnings.clear();
    Register();
    ASSERT_EQ(_warnings.size(), 1u);
    EXPECT_NE(_warnings[0].find("'RedLamp' is not registered"), std::string::npos);
}

TEST_F(SlotRegistrationTest, ADefaultSlotTakenByAMovedOneWarnsAtTheMovedSetting) {
    const std::string parameters = "[Miravel.dll]\n\nWhiteLamp = 1\n";
    Load(&parameters);
    _warnings.clear();
    Register();
    EXPECT_FALSE(_view.IndexOf("RedLamp").has_value());
    ASSERT_EQ(_warnings.size(), 1u);
    EXPECT_EQ(_warnings[0].rfind("PluginParameters.txt:3: [miravel.dll] 'RedLamp' is not "
                                 "registered: slot 1 of PanelTypes already belongs to 'WhiteLamp'",
                                 0),
              0u)
        << _warnings[0];
}

TEST_F(SlotRegistrationTest, SlotsOutsideTheHostsArraysFailNamingLineValueAndRange) {
    struct Case {
        const char* Value;
        bool Registers;
    };
    // Both sides of the upper bound are tried, 255 and 256, and -1 below the lower one. 2 is free
    // because WhiteLamp and RedLamp hold 0 and 1.
    const Case cases[] = {
        {"2", true}, {"255", true}, {"256", false}, {"300", false}, {"-1", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Value);
        const std::string parameters =
            "[Miravel.dll]\n; moved\nSpareLamp = " + std::string(c.Value) + "\n";
        Load(&parameters);
        // A new view for each case: _view would still hold SpareLamp from the case before.
        AtsNamedIoArray view(_host.data());
        if (c.Registers) {
            AtsNamedIoArrayExtensions::SetNameAndIndexFromPluginParameters(view, kPanelTypes);
            EXPECT_EQ(view.IndexOf("SpareLamp"), std::stoi(c.Value));
            continue;
        }
        // Caught by hand because the message is compared too; it gives the key in lower case,
        // unlike the conflict warnings.
        try {
            AtsNamedIoArrayExtensions::SetNameAndIndexFromPluginParameters(view, kPanelTypes);
            ADD_FAILURE() << "no error";
        } catch (const AtsIndexOutOfRangeError& error) {
            EXPECT_EQ(std::string(error.what()),
                      "PluginParameters.txt:3: [miravel.dll] sparelamp: The slot " +
                          std::string(c.Value) + " is out of range; give a slot from 0 to 255.");
        }
        EXPECT_FALSE(view.IndexOf("SpareLamp").has_value());
    }
}

// Constants are registered one by one and nothing is rolled back: WhiteLamp, before the bad value,
// stays at 2, and SpareLamp, after it, is never reached.
TEST_F(SlotRegistrationTest, ValueThatIsNotAnIntegerStopsRegistrationThere) {
    const std::string parameters = "[Miravel.dll]\nWhiteLamp = 2\nRedLamp = two\n";
    Load(&parameters);
    EXPECT_THROW(Register(), AtsFormatError);
    EXPECT_EQ(_view.IndexOf("WhiteLamp"), 2);
    EXPECT_FALSE(_view.IndexOf("SpareLamp").has_value());
}

// Uses no fixture, so nothing here loads an environment.
TEST(SlotRegistrationWithoutEnvironmentTest, Fails) {
    AtsNamedIoArray view;
    EXPECT_THROW(AtsNamedIoArrayExtensions::SetNameAndIndexFromPluginParameters(view, kPanelTypes),
                 AtsInvalidOperationError);
}

}  // namespace
