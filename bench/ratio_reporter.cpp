/*
 * Prints the usual console report while gathering samples from it, then ends with a table that
 * judges comparisons against their targets. ReportRuns files usable runs by name through Record;
 * Finalize walks the comparisons once the runs are in, and FigureOf reduces a name's samples to
 * medians for PrintRatio or PrintAbsolute. Repetitions and ready-made median aggregates are kept
 * apart, since either may be what the library passes on. A missed target adds to _misses.
 */
#include "bench/ratio_reporter.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <utility>

namespace {

double ToNanoseconds(double time, benchmark::TimeUnit unit) {
    switch (unit) {
        case benchmark::kNanosecond:
            return time;
        case benchmark::kMicrosecond:
            return time * 1e3;
        case benchmark::kMillisecond:
            return time * 1e6;
        case benchmark::kSecond:
            return time * 1e9;
    }
    return time;
}

std::string Format(double nanoseconds) {
    char text[32];
    if (nanoseconds < 1e3) {
        std::snprintf(text, sizeof text, "%.2f ns", nanoseconds);
    } else if (nanoseconds < 1e6) {
        std::snprintf(text, sizeof text, "%.2f us", nanoseconds / 1e3);
    } else {
        std::snprintf(text, sizeof text, "%.2f ms", nanoseconds / 1e6);
    }
    return text;
}

std::string FormatBytes(double bytes) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f MB", bytes / 1e6);
    return text;
}

std::string FormatRate(double bytesPerSecond) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f MB/s", bytesPerSecond / 1e6);
    return text;
}

// The median of `values` (not empty); the mean of the middle two for an even count.
double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    // {3, 1, 2} sorts to a middle index of 1 and gives 2; {4, 1, 3, 2} has middle index 2 and
    // gives (2 + 3) / 2 = 2.5.
    const size_t middle = values.size() / 2;
    return values.size() % 2 == 1 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

}  // namespace

// Colour codes go only to a terminal, so output redirected to a file stays plain text.
RatioReporter::RatioReporter(std::vector<Comparison> comparisons)
    : ConsoleReporter(isatty(STDOUT_FILENO) ? OO_ColorTabular : OO_Tabular),
      _comparisons(std::move(comparisons)) {}

void RatioReporter::ReportRuns(const std::vector<Run>& reports) {
    ConsoleReporter::ReportRuns(reports);
    for (const Run& run : reports) {
        // A failed run leaves no sample, so a comparison that rests on it alone prints as not
        // measured.
        if (run.error_occurred) continue;
        // Aggregates arrive alone when the display shows aggregates only: their median is the
        // figure then. Every repetition arrives otherwise, and the median is taken here.
        if (run.run_type != Run::RT_Iteration && run.aggregate_name != "median") continue;
        // By its full name, and by the name it was registered under (without "/iterations:N" or
        // "/repeats:N").
        std::string plain = run.run_name.function_name;
        // Table with argument 10000 becomes Table/10000, the name a comparison can use whatever
        // run options were added.
        if (!run.run_name.args.empty()) plain += "/" + run.run_name.args;
        Record(run.run_name.str(), run);
        // Without run options both names are equal, and a second Record would store the run twice.
        if (plain != run.run_name.str()) Record(plain, run);
    }
}

void RatioReporter::Record(const std::string& name, const Run& run) {
    Samples& samples = _samples[name];
    const bool repetition = run.run_type == Run::RT_Iteration;
    // The process's processor time, not the wall clock: on a shared machine the wall clock also
    // counts the time other work held the processor, which has nothing to do with ours.
    (repetition ? samples.Times : samples.MedianTimes)
        .push_back(ToNanoseconds(run.GetAdjustedCPUTime(), run.time_unit));
    // The library adds this counter only for a benchmark that sets its bytes processed. Pushing 0
    // otherwise keeps the rates as long as the times, so FigureOf never hands Median an empty list
    // of rates.
    auto bytes = run.counters.find("bytes_per_second");
    (repetition ? samples.Rates : samples.MedianRates)
        .push_back(bytes != run.counters.end() ? static_cast<double>(bytes->second.value) : 0);
    auto& counters = repetition ? samples.Counters : samples.MedianCounters;
    for (const auto& [counter, value] : run.counters) counters[counter].push_back(value.value);
}

std::optional<RatioReporter::Figure> RatioReporter::FigureOf(const std::string& name) const {
    auto found = _samples.find(name);
    if (found == _samples.end()) return std::nullopt;
    const Samples& s = found->second;
    // Single repetitions win over the library's median when both arrived; times, rates and
    // counters then all come from the same side.
    const bool own = !s.Times.empty();
    const std::vector<double>& times = own ? s.Times : s.MedianTimes;
    if (times.empty()) return std::nullopt;
    Figure figure{Median(times), Median(own ? s.Rates : s.MedianRates), {}};
    for (const auto& [counter, values] : own ? s.Counters : s.MedianCounters) {
        figure.Counters[counter] = Median(values);
    }
    return figure;
}

void RatioReporter::Finalize() {
    ConsoleReporter::Finalize();
    std::printf("\n%-44s %-14s %-14s %9s %8s\n", "Comparison (subject vs reference)", "subject",
                "reference", "ratio", "target");
    for (const Comparison& c : _comparisons) {
        const bool absolute = c.Kind == Measure::Added || c.Kind == Measure::Counter;
        // Both printers return true for a comparison without figures, so benchmarks left out by a
        // filter add no miss.
        if (!(absolute ? PrintAbsolute(c) : PrintRatio(c))) ++_misses;
    }
    std::fflush(stdout);
}

bool RatioReporter::PrintRatio(const Comparison& c) const {
    const std::optional<Figure> subject = FigureOf(c.Subject);
    const std::optional<Figure> reference = FigureOf(c.Reference);
    if (!subject || !reference) {
        std::printf("%-44s not measured (%s vs %s)\n", c.What.c_str(), c.Subject.c_str(),
                    c.Reference.c_str());
        return true;
    }
    const Figure& s = *subject;
    const Figure& r = *reference;
    double ratio;
    bool met;
    std::string subjectText, referenceText;
    if (c.Kind == Measure::Time) {
        // Less is better for time: 300 ns against 200 ns is 1.50, which meets a target of 2.
        ratio = s.NanosecondsPerIteration / r.NanosecondsPerIteration;
        met = ratio <= c.Target;
        subjectText = Format(s.NanosecondsPerIteration);
        referenceText = Format(r.NanosecondsPerIteration);
    } else {
        // More is better for throughput, so the test turns round: 150 MB/s against 100 MB/s is
        // 1.50, which misses a target of 2.
        ratio = s.BytesPerSecond / r.BytesPerSecond;
        met = ratio >= c.Target;
        subjectText = FormatRate(s.BytesPerSecond);
        referenceText = FormatRate(r.BytesPerSecond);
    }
    // A target of 0 marks a ratio shown for information: no verdict is printed and it cannot miss.
    if (c.Target == 0) {
        std::printf("%-44s %-14s %-14s %8.2fx\n", c.What.c_str(), subjectText.c_str(),
                    referenceText.c_str(), ratio);
        return true;
    }
    std::printf("%-44s %-14s %-14s %8.2fx %s%6.2f %s\n", c.What.c_str(), subjectText.c_str(),
                referenceText.c_str(), ratio, c.Kind == Measure::Time ? "<=" : ">=", c.Target,
                met ? "met" : "MISSED");
    return met;
}

bool RatioReporter::PrintAbsolute(const Comparison& c) const {
    const std::optional<Figure> subject = FigureOf(c.Subject);
    const bool counter = c.Kind == Measure::Counter;
    // For Counter, Reference holds the name of one of the subject's counters, not of a benchmark,
    // so it is not looked up here.
    const std::optional<Figure> reference = counter ? std::nullopt : FigureOf(c.Reference);
    if (!subject || (!counter && !reference) ||
        (counter && subject->Counters.count(c.Reference) == 0)) {
        std::printf("%-44s not measured (%s %s %s)\n", c.What.c_str(), c.Subject.c_str(),
                    counter ? "counter" : "vs", c.Reference.c_str());
        return true;
    }
    double value;
    std::string subjectText, referenceText;
    if (counter) {
        value = subject->Counters.at(c.Reference);
        subjectText = FormatBytes(value);
        referenceText = c.Reference;
    } else {
        // Added is the extra time per iteration: 850 ns against 50 ns prints as +800.00 ns.
        value = subject->NanosecondsPerIteration - reference->NanosecondsPerIteration;
        subjectText = Format(subject->NanosecondsPerIteration);
        referenceText = Format(reference->NanosecondsPerIteration);
    }
    const std::string valueText = counter ? FormatBytes(value) : "+" + Format(value);
    // Target is in bytes for Counter and in nanoseconds for Added.
    const std::string targetText = counter ? FormatBytes(c.Target) : Format(c.Target);
    const bool met = c.Target == 0 || value <= c.Target;
    std::printf("%-44s %-14s %-14s %9s <=%s %s\n", c.What.c_str(), subjectText.c_str(),
                referenceText.c_str(), valueText.c_str(), targetText.c_str(),
                met ? "met" : "MISSED");
    return met;
}
