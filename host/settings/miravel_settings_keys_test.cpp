// atshost keeps its own table of the keys Miravel reads, so that it links none of the plug-in's
// code; this test (which may link it) holds the table against the plug-in's constants sets.
#include <gtest/gtest.h>

#include "host/settings/miravel_settings_check.h"
#include "protection/sf_ats.h"
#include "runtime/ats_failure_lamp.h"

namespace {

TEST(MiravelSettingsKeysTest, AreTheKeysOfThePluginsConstantsSetsAndSettings) {
    using Kind = MiravelSettingsCheck::KeyKind;
    std::vector<std::pair<std::string, int32_t>> plugin;
    std::vector<std::pair<std::string, int32_t>> table;
    for (const AtsConstant& constant : SfAts::PanelTypes::Set()) {
        plugin.emplace_back(constant.Name, constant.Value);
    }
    plugin.emplace_back(AtsFailureLamp::SettingKey, -1);  // a panel slot, none by default
    for (const AtsConstantsSet* set : {&SfAts::SoundTypes::Set(), &SfAts::BeaconTypes::Set()}) {
        for (const AtsConstant& constant : *set) plugin.emplace_back(constant.Name, constant.Value);
    }
    for (const char* key :
         {SfAts::SupplyLineE4Key, SfAts::SupplyLineA4Key, SfAts::StopPatternTablePathKey}) {
        plugin.emplace_back(key, 0);
    }
    for (const MiravelSettingsCheck::Key& key : MiravelSettingsCheck::Keys()) {
        bool valued = key.Kind != Kind::Boolean && key.Kind != Kind::Path;
        table.emplace_back(key.Name, valued ? key.Default : 0);
    }
    EXPECT_EQ(table, plugin);
}

}  // namespace
