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

const AtsConstant kPanel[] = {{"WhiteLamp", 0}, {"RedLamp", 1}, {"SpareLamp", 7}};
const AtsConstantsSet kPanelTypes("PanelTypes", kPanel);

// An environment loaded with no behaviours, its library "Miravel.dll" in a temporary folder.
class SlotRegistrationTest : public ::testing::Test {
  protected:
    void SetUp() override {
        AtsModule::OverridePathForTesting(_folder.PathOf("Miravel.dll"));
        AtsBehaviourRegistry::OverrideForTesting(&_registry);
        AtsDebug::SetSink([this](AtsDebug::LogLevelType, std::string_view line) {
            if (line.rfind("AtsNamedIoArray", 0) == 0) _lines.emplace_back(line);
        });
    }
    void TearDown() override {
        AtsCore::Dispose();
        AtsDebug::SetSink(nullptr);
        AtsBehaviourRegistry::OverrideForTesting(nullptr);
        AtsModule::OverridePathForTesting(std::nullopt);
    }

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

TEST_F(SlotRegistrationTest, TwoConstantsOnOneIndexRegisterOnlyTheFirst) {
    const std::string parameters = "[Miravel.dll]\nWhiteLamp = 3\nRedLamp = 3\nSpareLamp = 300\n";
    Load(&parameters);
    Register();
    EXPECT_EQ(_view.IndexOf("WhiteLamp"), 3);
    EXPECT_FALSE(_view.IndexOf("RedLamp").has_value());
    EXPECT_EQ(static_cast<int32_t>(_view["RedLamp"]), 0);
    EXPECT_EQ(_view.IndexOf("SpareLamp"), 300);
    EXPECT_THROW(_view["SpareLamp"] = 1, AtsIndexOutOfRangeError);
}

TEST_F(SlotRegistrationTest, ValueThatIsNotAnIntegerStopsRegistrationThere) {
    const std::string parameters = "[Miravel.dll]\nWhiteLamp = 2\nRedLamp = two\n";
    Load(&parameters);
    EXPECT_THROW(Register(), AtsFormatError);
    EXPECT_EQ(_view.IndexOf("WhiteLamp"), 2);
    EXPECT_FALSE(_view.IndexOf("SpareLamp").has_value());
}

TEST(SlotRegistrationWithoutEnvironmentTest, Fails) {
    AtsNamedIoArray view;
    EXPECT_THROW(AtsNamedIoArrayExtensions::SetNameAndIndexFromPluginParameters(view, kPanelTypes),
                 AtsInvalidOperationError);
}

}  // namespace
