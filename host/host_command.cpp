#include "host/host_command.h"

#include <optional>

#include "host/builtin_samples.h"
#include "host/csv_writer.h"
#include "host/plugin_library.h"
#include "host/run_summary.h"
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
    "      Loads PLUGIN (a copy of it, in a temporary vehicle folder) and drives it through\n"
    "      SCENARIO, or through the built-in default scenario. Prints the timeline and a\n"
    "      summary; --csv writes every frame, --svg a chart; --quiet prints the summary only.\n"
    "  atshost --version\n"
    "      Prints the version of atshost (the release it came with).\n"
    "  atshost samples FOLDER\n"
    "      Writes the built-in sample settings and scenarios into FOLDER (created if missing).\n";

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

    Scenario scenario;
    std::vector<std::pair<std::string, std::string>> files;
    try {
        ScenarioSource source = positional.size() == 2
                                    ? ScenarioSource::FromFile(positional[1])
                                    : ScenarioSource::Builtin(BuiltinSamples::DefaultScenario);
        scenario = ScenarioParser::Parse(source.Text(), source.DisplayName());
        for (const ScenarioFile& file : scenario.Files) {
            files.emplace_back(file.Name, source.ReadNamedFile(file));
        }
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
    } catch (const AtsFileNotFoundError& e) {
        err += "atshost: " + std::string(e.what()) + "\n";
        return PluginError;
    } catch (const AtsError& e) {
        err += "atshost: " + std::string(e.what()) + "\n";
        return OutputError;
    }
    RunSummary summary(scenario, record);
    out += TimelineWriter::Write(scenario, record, summary, !quiet);
    int status = Ok;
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
