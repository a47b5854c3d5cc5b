/*
 * Finds the panel slot of the fault lamp in one of two ways: from the parsed settings, where a bad
 * value raises an error, or straight from the file's text when parsing failed, where bad values
 * are passed over. It also warns when a behaviour uses the same slot. Nothing is kept here; the
 * caller holds the slot.
 */
#include "runtime/ats_failure_lamp.h"

#include <string>
#include <string_view>

#include "model/ats_named_io_array.h"
#include "model/ats_named_io_array_extensions.h"
#include "params/ats_number_text.h"
#include "params/ats_parser.h"
#include "params/ats_plugin_parameters.h"
#include "params/ats_storage.h"
#include "runtime/ats_debug.h"
#include "runtime/ats_errors.h"
#include "runtime/ats_host_interface.h"
#include "runtime/ats_module.h"

std::optional<int32_t> AtsFailureLamp::FromParameters(const AtsPluginParameters& parameters) {
    const std::string_view* text = parameters.FindParameter(SettingKey);
    // A missing key gives null and an empty value an empty text; both mean no lamp, not an error.
    if (text == nullptr || text->empty()) return std::nullopt;
    return AtsNamedIoArrayExtensions::ConfiguredSlot(parameters, SettingKey, std::string(*text));
}

void AtsFailureLamp::WarnIfShared(const AtsPluginParameters& parameters,
                                  const AtsNamedIoArray& panel, int32_t slot) {
    // Null means that no name is registered at the slot, so there is nothing to warn about.
    const std::string* holder = panel.NameAt(slot);
    if (holder == nullptr) return;
    AtsDebug::LogWarning(parameters.Location(SettingKey) + " '" + SettingKey +
                         "' shares panel slot " + std::to_string(slot) + " with '" + *holder +
                         "', which it overwrites in every frame; give one of them another slot.");
}

std::optional<int32_t> AtsFailureLamp::FromUnreadableFile() noexcept {
    // Wraps the whole body because the function is noexcept: an error leaving it, such as from
    // reading the file, would end the process.
    try {
        const AtsNumberedText text =
            AtsStorage::ReadNumberedText(AtsPluginParameters::PluginParametersFileName);
        // Section and key are compared in lower case, so "failurelamp=5" is found too.
        const std::string ownSection = AtsParser::ToLower(AtsModule::ModuleName());
        const std::string key = AtsParser::ToLower(SettingKey);
        // The lines as the INI parser prepares them, without its checks: whatever else is
        // wrong with the file does not hide this one setting.
        std::string section;
        std::optional<int32_t> slot;
        AtsParser::Parse(text.Body, [&](std::string_view line) {
            // The first usable slot wins; later lines are still handed over but ignored.
            if (slot) return;
            // Reading line[0] relies on Parse handing over no empty lines.
            if (line[0] == '[') {
                section = AtsParser::SectionNameOf(line);
                return;
            }
            const size_t equals = line.find('=');
            if (section != ownSection || equals == std::string_view::npos) return;
            if (AtsParser::ToLower(line.substr(0, equals)) != key) return;
            try {
                const int32_t value = AtsNumberText::ToInt32(line.substr(equals + 1));
                // A value such as "x" or 300 leaves the slot unset and the search goes on, so a
                // later "FailureLamp=5" still counts.
                if (value >= 0 && value < AtsHostArrayLength) slot = value;
            } catch (const std::exception&) {
            }
        });
        return slot;
    } catch (...) {
        return std::nullopt;
    }
}
