// Fuzz target: any text as a scenario file, run whole as `atshost run` runs it: parsed, driven
// through the do-nothing plug-in in this process with the run cut to a few simulated seconds,
// judged, and made into every output as the frames pass (the timeline with all events, folded
// and left out, the summary, the CSV, the chart over time and over distance, the WAV), once in
// English and once in Japanese from the same run.
//
// A scenario the parser refuses may only be an input error naming the file; a scenario it takes
// must run to its end and give every output without an error, whatever its numbers: the text a
// person reads and the CSV are well-formed UTF-8, the terminal's text holds no control character
// (C0, DEL, C1) but the line end, and the chart ends.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "fuzz/fuzz_scratch_folder.h"
#include "fuzz/fuzz_utf8.h"
#include "host/commands/scenario_source.h"
#include "host/judge/run_summary.h"
#include "host/judge/run_verdict.h"
#include "host/messages/messages.h"
#include "host/output/csv_writer.h"
#include "host/output/svg_chart.h"
#include "host/output/timeline_writer.h"
#include "host/output/wave_writer.h"
#include "host/run/run_observer.h"
#include "host/run/scenario_runner.h"
#include "host/scenario/scenario_parser.h"
#include "platform/platform_folder.h"
#include "runtime/ats_errors.h"

namespace {

// The longest run an input gets, in simulated milliseconds.
constexpr int64_t kRunCapMs = 3000;

// The do-nothing plug-in, alone in a folder of the scratch folder (the run copies the plug-in's
// folder for every input).
const std::string& Plugin() {
    static const std::string path = [] {
        std::string bytes = PlatformFolder::ReadFile(FUZZ_NULL_PLUGIN, 0).value_or("");
        if (bytes.empty()) {
            std::fprintf(stderr, "cannot read the plug-in %s\n", FUZZ_NULL_PLUGIN);
            std::abort();
        }
        std::string folder = FuzzScratchFolder::Path() + PlatformFolder::Separator() + "plugin";
        PlatformFolder::MakeFolder(folder);
        std::string file = folder + PlatformFolder::Separator() + "NullPlugin.dll";
        if (!PlatformFolder::WriteFile(file, bytes)) std::abort();
        return file;
    }();
    return path;
}

[[noreturn]] void Fail(const char* what, const std::string& detail) {
    std::fprintf(stderr, "%s: %s\n", what, detail.c_str());
    std::abort();
}

// Text for a terminal: well-formed UTF-8 with no control character but the line end (names and
// the plug-in's lines are shown escaped).
void CheckTerminalText(const char* what, const std::string& text) {
    if (!FuzzUtf8::IsWellFormed(text)) Fail(what, "not well-formed UTF-8:\n" + text);
    for (size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        const bool c1 = c == 0xC2 && i + 1 < text.size() &&
                        static_cast<unsigned char>(text[i + 1]) <= 0x9F;  // U+0080 to U+009F
        if ((c < 0x20 && c != '\n') || c == 0x7F || c1)
            Fail(what, "a raw control character:\n" + text);
    }
}

// Every output of one run in one language, each folding the frames as they pass, the way the
// run command puts them together: the summary and the verdict first, then the writers.
class Outputs : public RunObserver {
  public:
    Outputs(const Scenario& scenario, MessageLanguage language)
        : _scenario(scenario),
          _language(language),
          _summary(scenario),
          _verdict(scenario, _summary),
          _all(scenario, _summary, Verdict(), true, AllEvents(), Into(_allText)),
          _folded(scenario, _summary, Verdict(), true, {}, Into(_foldedText)),
          _quiet(scenario, _summary, Verdict(), false, {}, Into(_quietText)),
          _csv(scenario, _summary, Into(_csvText)),
          _byTime(scenario, _summary, ChartAxis::Time, Into(_byTimeText)),
          _byDistance(scenario, _summary, ChartAxis::Distance, Into(_byDistanceText)),
          _observers(
              {&_summary, &_verdict, &_csv, &_byTime, &_byDistance, &_all, &_folded, &_quiet}) {}

    // Each call in this set's language, so that the two sets of one run speak their own.
    void Started(const RunRecord& head) override {
        Messages::Scope speaking(_language);
        _observers.Started(head);
    }
    void Frame(size_t index, const FrameRecord& frame) override {
        Messages::Scope speaking(_language);
        _observers.Frame(index, frame);
    }
    void Finished(const RunRecord& head) override {
        Messages::Scope speaking(_language);
        _observers.Finished(head);
    }

    // After the run: every output made and well-formed.
    void Check() const {
        Messages::Scope speaking(_language);
        for (const std::string* text : {&_allText, &_foldedText, &_quietText}) {
            if (text->find(_verdict.Lines().front()) == std::string::npos)
                Fail("the summary lacks its verdict", *text);
            CheckTerminalText("timeline", *text);
        }
        if (!_csv.Ok() || _csvText.rfind("frame,", 0) != 0) Fail("no CSV", _csvText);
        if (!FuzzUtf8::IsWellFormed(_csvText)) Fail("CSV not well-formed UTF-8", _csvText);
        for (const std::string* svg : {&_byTimeText, &_byDistanceText}) {
            if (svg->find("</svg>") == std::string::npos) Fail("chart without its end", *svg);
            if (!FuzzUtf8::IsWellFormed(*svg)) Fail("chart not well-formed UTF-8", *svg);
        }
        const std::string wave = WaveWriter::Write(_scenario, _summary, "");
        if (wave.size() < 44 || wave.rfind("RIFF", 0) != 0) Fail("no WAV", _quietText);
    }

  private:
    TimelineWriter::VerdictLines Verdict() {
        return [this](const RunRecord&) { return _verdict.Lines(); };
    }
    static TimelineOptions AllEvents() {
        TimelineOptions all;
        all.AllEvents = true;
        return all;
    }
    static std::function<void(const std::string&)> Into(std::string& text) {
        return [&text](const std::string& bytes) { text += bytes; };
    }

    const Scenario& _scenario;
    MessageLanguage _language;
    std::string _allText, _foldedText, _quietText, _csvText, _byTimeText, _byDistanceText;
    RunSummary _summary;
    RunVerdict _verdict;
    TimelineWriter _all;
    TimelineWriter _folded;
    TimelineWriter _quiet;
    CsvWriter _csv;
    SvgChart _byTime;
    SvgChart _byDistance;
    RunObservers _observers;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    // Read from a file as the run command reads it (decoded by its header line or byte order
    // mark), parsed in both languages: a refusal names the file in each, and the language never
    // decides whether a scenario is taken. The files a scenario names are left out: the run
    // reads nothing outside the scratch folder.
    const std::string path = FuzzScratchFolder::Write("fuzz.txt", data, size);
    Scenario scenario;
    int refusals = 0;
    for (MessageLanguage language : {MessageLanguage::English, MessageLanguage::Japanese}) {
        Messages::Scope speaking(language);
        try {
            ScenarioSource source = ScenarioSource::FromFile(path);
            scenario = ScenarioParser::Parse(source.Text(), source.DisplayName());
        } catch (const AtsInputError& error) {
            if (std::string(error.what()).rfind(path, 0) != 0)
                Fail("scenario error does not name the file", error.what());
            ++refusals;
        }
    }
    if (refusals == 1) Fail("taken in one language only", text);
    if (refusals == 2) return 0;
    scenario.EndTime = static_cast<int32_t>(
        std::min<int64_t>(scenario.EndTime, int64_t{scenario.StartTime} + kRunCapMs));
    Outputs english(scenario, MessageLanguage::English);
    Outputs japanese(scenario, MessageLanguage::Japanese);
    RunObservers both({&english, &japanese});
    try {
        ScenarioRunner::Run(Plugin(), scenario, {}, both, RunOptions());
    } catch (const std::exception& error) {
        Fail("a scenario the parser took did not run", error.what());
    }
    english.Check();
    japanese.Check();
    return 0;
}
