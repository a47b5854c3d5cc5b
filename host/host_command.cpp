#include "host/host_command.h"

#include <optional>

#include "host/builtin_samples.h"
#include "host/csv_writer.h"
#include "host/plugin_library.h"
#include "host/run_summary.h"
#include "host/run_verdict.h"
#include "host/scenario_parser.h"
#include "host/scenario_runner.h"
#include "host/scenario_source.h"
#include "host/svg_chart.h"
#include "host/timeline_writer.h"
#include "miravel_version.h"
#include "platform/platform_folder.h"
#include "runtime/ats_errors.h"

namespace {

const char* kUsage =
    "usage:\n"
    "  atshost run PLUGIN [SCENARIO] [--csv FILE] [--svg FILE] [--quiet]\n"
    "      Copies PLUGIN's folder (its files and the subfolders its settings name) into a\n"
    "      temporary vehicle folder, loads PLUGIN from there and drives it through SCENARIO, or\n"
    "      through the built-in default scenario (whose sample settings fill in only what the\n"
    "      folder lacks). Prints the timeline and a summary that starts with PASSED or FAILED;\n"
    "      --csv writes every frame, --svg a chart; --quiet prints the summary only.\n"
    "  atshost --version\n"
    "      Prints the version of atshost (the release it came with).\n"
    "  atshost samples FOLDER\n"
    "      Writes the built-in sample settings and scenarios into FOLDER (created if missing).\n"
    "\n"
    "exit status of run:\n"
    "  0 PASSED: no error from the plug-in, every expectation met\n"
    "  1 wrong command line\n"
    "  2 the scenario is faulty (nothing ran)\n"
    "  3 the plug-in cannot be loaded (nothing ran)\n"
    "  4 an output file or the vehicle folder cannot be written\n"
    "  5 FAILED: the plug-in wrote an error (it is in its failed state)\n"
    "  6 FAILED: an expectation of the scenario was not met\n";

int Usage(std::string& err, const std::string& problem) {
    err += "atshost: " + problem + "\n" + kUsage;
    return HostCommand::UsageError;
}

int WriteSamples(const std::string& folder, std::string& out, std::string& err) {
    const char sep = PlatformFolder::Separator();
    PlatformFolder::MakeFolder(folder);
    for (const auto& [key, bytes] : BuiltinSamples::Files()) {
        std::string path = folder;
        size_t start = 0;
        for (size_t slash; (slash = key.find('/', start)) != std::string::npos; start = slash + 1) {
            path += sep + key.substr(start, slash - start);
            PlatformFolder::MakeFolder(path);
        }
        path += sep + key.substr(start);
        if (!PlatformFolder::WriteFile(path, bytes)) {
            err += "atshost: cannot write " + path + "\n";
            return HostCommand::OutputError;
        }
        out += "wrote " + path + "\n";
    }
    return HostCommand::Ok;
}

}  // namespace

int HostCommand::Run(const std::vector<std::string>& arguments, std::string& out,
                     std::string& err) {
    if (arguments.empty()) return Usage(err, "no command given");
    const std::string& command = arguments[0];
    if (command == "help" || command == "--help" || command == "-h") {
        out += kUsage;
        return Ok;
    }
    if (command == "--version") {
        out += "atshost " MIRAVEL_VERSION "\n";
        return Ok;
    }
    if (command == "samples") {
        if (arguments.size() != 2) return Usage(err, "samples needs one FOLDER");
        return WriteSamples(arguments[1], out, err);
    }
    if (command != "run") return Usage(err, "unknown command '" + command + "'");

    std::vector<std::string> positional;
    std::optional<std::string> csvPath;
    std::optional<std::string> svgPath;
    bool quiet = false;
    for (size_t i = 1; i < arguments.size(); ++i) {
        const std::string& a = arguments[i];
        if (a == "--csv" || a == "--svg") {
            if (i + 1 >= arguments.size()) return Usage(err, a + " needs a FILE");
            (a == "--csv" ? csvPath : svgPath) = arguments[++i];
        } else if (a == "--quiet") {
            quiet = true;
        } else if (a.size() > 1 && a[0] == '-' && a[1] == '-') {
            return Usage(err, "unknown option '" + a + "'");
        } else {
            positional.push_back(a);
        }
    }
    if (positional.empty() || positional.size() > 2) {
        return Usage(err, "run needs PLUGIN and at most one SCENARIO");
    }
    // Output paths are taken from the working directory of the call, not the vehicle folder's.
    if (csvPath) csvPath = PlatformFolder::Absolute(*csvPath);
    if (svgPath) svgPath = PlatformFolder::Absolute(*svgPath);

    // Output paths are checked before the run, so that a long run does not end in a refusal.
    for (const std::optional<std::string>& path : {csvPath, svgPath}) {
        std::string reason;
        if (path && !PlatformFolder::CanWrite(*path, reason)) {
            err += "atshost: cannot write " + *path + ": " + reason + "\n";
            return OutputError;
        }
    }

    Scenario scenario;
    std::vector<VehicleFile> files;
    try {
        ScenarioSource source = positional.size() == 2
                                    ? ScenarioSource::FromFile(positional[1])
                                    : ScenarioSource::Builtin(BuiltinSamples::DefaultScenario);
        scenario = ScenarioParser::Parse(source.Text(), source.DisplayName());
        files = source.VehicleFiles(scenario);
    } catch (const AtsError& e) {
        err += "atshost: " + std::string(e.what()) + "\n";
        return ScenarioError;
    }

    RunRecord record;
    try {
        record = ScenarioRunner::Run(positional[0], scenario, files);
    } catch (const HostPluginLoadError& e) {
        err += "atshost: " + std::string(e.what()) + "\n";
        return PluginError;
    } catch (const AtsError& e) {
        err += "atshost: " + std::string(e.what()) + "\n";
        return OutputError;
    }
    RunSummary summary(scenario, record);
    RunVerdict verdict(scenario, record, summary);
    out += TimelineWriter::Write(scenario, record, summary, !quiet, verdict.Lines());
    int status = verdict.Result() == RunVerdict::Outcome::PluginFailed        ? PluginFailed
                 : verdict.Result() == RunVerdict::Outcome::ExpectationNotMet ? ExpectationNotMet
                                                                              : Ok;
    auto write = [&](const std::optional<std::string>& path, const std::string& bytes,
                     const char* what) {
        if (!path) return;
        if (PlatformFolder::WriteFile(*path, bytes)) {
            out += std::string(what) + ": " + *path + "\n";
        } else {
            err += "atshost: cannot write " + *path + "\n";
            status = OutputError;
        }
    };
    write(csvPath, CsvWriter::Write(scenario, record, summary), "csv");
    write(svgPath, SvgChart::Write(scenario, record, summary), "svg");
    return status;
}
