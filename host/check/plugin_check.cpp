#include "host/check/plugin_check.h"

#include "host/messages/messages.h"
#include "host/output/run_header.h"
#include "host/run/plugin_identity.h"
#include "host/run/plugin_log_line.h"
#include "host/run/plugin_settings_files.h"
#include "host/run/scenario_runner.h"
#include "host/scenario/scenario_parser.h"
#include "host/settings/korvane_settings_check.h"
#include "host/settings/miravel_settings_check.h"
#include "host/text/number_text.h"
#include "host/text/visible_text.h"
#include "platform/platform_folder.h"

namespace {

// A typical vehicle standing still for ten frames: enough for the plug-in to load its settings,
// start and run its first frames.
const char* kCheckScenario =
    "title check\n"
    "vehicle brake-notches=8 power-notches=5 ats-notch=2 b67-notch=7 cars=6\n"
    "power-acceleration 0.8 1.3 1.8 2.3 2.8\n"
    "brake-deceleration 0.5 1.0 1.5 2.0 2.5 3.0 3.5 4.0\n"
    "emergency-deceleration 4.5\n"
    "start speed=0 step=20\n"
    "handles brake=8 power=0 reverser=neutral\n"
    "end time=200\n";

std::string Slashed(std::string text) {
    for (char& c : text) {
        if (c == '\\') c = '/';
    }
    return text;
}

// Whether the plug-in's `line` is about the same fault as `finding`. Its replacement characters
// count as the '?' findings show them as.
bool SameFault(const std::string& line, const SettingsFinding& finding) {
    std::string text = Slashed(line);
    for (size_t at = 0; (at = text.find("\xEF\xBF\xBD", at)) != std::string::npos;)
        text.replace(at, 3, "?");
    if (finding.Line > 0 &&
        text.find(finding.File + ":" + std::to_string(finding.Line) + ":") != std::string::npos) {
        return true;
    }
    return !finding.Subject.empty() && text.find(Slashed(finding.Subject)) != std::string::npos;
}

}  // namespace

namespace {

// A line the plug-in logged, and whether a finding on the settings told it already.
struct PluginLine {
    std::string Text;
    bool IsError;
    bool Told = false;
};

// What ran: the plug-in, the copy of its folder and what the copy left out, whether it loaded.
void AddRunLines(const std::string& pluginPath, const RunRecord& record,
                 PluginCheck::Report& report) {
    report.Lines.push_back(
        Messages::Text("check.checking", {{"path", VisibleText::Of(pluginPath)}}));
    for (const std::string& line : RunHeader::Lines(record, false)) report.Lines.push_back(line);
    report.Warnings += record.FolderWarnings.size();
    if (!record.FolderLeft.empty()) {
        report.Lines.push_back(
            Messages::Text("check.folder_left", {{"problem", VisibleText::Of(record.FolderLeft)}}));
        ++report.Warnings;
    }
    report.Lines.push_back(
        Messages::Text(record.PluginVersion != 0 ? "check.loaded_version" : "check.loaded",
                       {{"frames", std::to_string(record.Frames.size())},
                        {"version", NumberText::Interface(record.PluginVersion)}}));
}

// The plug-in's settings checked as Miravel's or Korvane's, told by what the plug-in is
// (PluginIdentity), never by the files beside it; none for another plug-in.
std::vector<SettingsFinding> SettingsFindings(const RunRecord& record, PluginIdentity::Kind kind,
                                              PluginCheck::Report& report) {
    const std::string folder = record.PluginFolder;
    const std::string fileName = record.PluginFileName;
    if (kind == PluginIdentity::Kind::Miravel) {
        report.Lines.push_back(
            Messages::Text("check.as_miravel", {{"file", MiravelSettingsCheck::FileName}}));
        return MiravelSettingsCheck::Check(folder, fileName);
    }
    if (kind == PluginIdentity::Kind::Korvane) {
        report.Lines.push_back(Messages::Text(
            "check.as_korvane", {{"file", KorvaneSettingsCheck::FileNameFor(fileName)}}));
        return KorvaneSettingsCheck::Check(folder, fileName);
    }
    report.Lines.push_back(Messages::Text("check.not_checked"));
    return {};
}

// Each finding, with the plug-in's own lines about the same fault under it; then the plug-in's
// other errors and warnings.
void AddFindings(const std::vector<SettingsFinding>& findings, std::vector<PluginLine>& pluginLines,
                 PluginCheck::Report& report) {
    for (const SettingsFinding& finding : findings) {
        // "FILE:LINE: error: cause; what to do"
        size_t cut = finding.Text.find(": ") + 2;
        report.Lines.push_back(Messages::Text(
            finding.IsNote    ? "check.finding_note"
            : finding.IsError ? "check.finding_error"
                              : "check.finding_warning",
            {{"position", finding.Text.substr(0, cut)}, {"text", finding.Text.substr(cut)}}));
        bool isError = finding.IsError;
        for (PluginLine& line : pluginLines) {
            if (line.Told || !SameFault(line.Text, finding)) continue;
            line.Told = true;
            isError = isError || line.IsError;
            report.Lines.push_back(Messages::Text("check.plugin_reports", {{"line", line.Text}}));
        }
        if (!finding.IsNote || isError) ++(isError ? report.Errors : report.Warnings);
    }
    for (const PluginLine& line : pluginLines) {
        if (line.Told) continue;
        report.Lines.push_back(Messages::Text(
            line.IsError ? "check.plugin_error" : "check.plugin_warning", {{"line", line.Text}}));
        ++(line.IsError ? report.Errors : report.Warnings);
    }
}

}  // namespace

PluginCheck::Report PluginCheck::Check(const std::string& pluginPath) {
    return Check(pluginPath, [](const std::string& plugin, const Scenario& scenario) {
        return ScenarioRunner::Run(plugin, scenario, {});
    });
}

PluginCheck::Report PluginCheck::Check(const std::string& pluginPath, const Runner& run) {
    Scenario scenario = ScenarioParser::Parse(kCheckScenario, "check");
    RunRecord record = run(pluginPath, scenario);
    // Which plug-in it is, by what it is (never by the files beside it).
    const PluginIdentity::Kind kind = PluginIdentity::Of(record.PluginPath, record).Is;
    PluginSettingsFiles::KeepRead(record, kind);
    Report report;
    AddRunLines(pluginPath, record, report);
    std::vector<PluginLine> pluginLines;
    for (const std::string& line : PluginLogLine::Of(record, PluginLogLine::Level::Error))
        pluginLines.push_back({line, true});
    for (const std::string& line : PluginLogLine::Of(record, PluginLogLine::Level::Warning))
        pluginLines.push_back({line, false});
    AddFindings(SettingsFindings(record, kind, report), pluginLines, report);
    auto count = [](size_t n, const char* one, const char* many) {
        return Messages::Text(n == 1 ? one : many, {{"count", std::to_string(n)}});
    };
    report.Lines.push_back(
        report.Errors + report.Warnings == 0
            ? Messages::Text("check.clean")
            : Messages::Text(
                  "check.result",
                  {{"errors", count(report.Errors, "check.one_error", "check.errors")},
                   {"warnings", count(report.Warnings, "check.one_warning", "check.warnings")}}));
    return report;
}

std::vector<std::string> PluginCheck::SettingsErrors(const std::vector<SettingsFinding>& findings,
                                                     const std::string& pluginFileName) {
    std::vector<std::string> lines;
    for (const SettingsFinding& finding : findings) {
        if (!finding.IsError || finding.IsNote) continue;
        // "FILE:LINE: cause; what to do", as check shows it without the word "error".
        const size_t cut = finding.Text.find(": ") + 2;
        lines.push_back(Messages::Text(
            "check.run_settings_line",
            {{"position", finding.Text.substr(0, cut)}, {"text", finding.Text.substr(cut)}}));
    }
    if (lines.empty()) return lines;
    lines.insert(
        lines.begin(),
        Messages::Text(lines.size() == 1 ? "check.run_settings_one" : "check.run_settings",
                       {{"count", std::to_string(lines.size())}, {"plugin", pluginFileName}}));
    return lines;
}
