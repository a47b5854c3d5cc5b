#include "bench/ratio_reporter.h"

#include <unistd.h>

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

}  // namespace

RatioReporter::RatioReporter(std::vector<Comparison> comparisons)
    : ConsoleReporter(isatty(STDOUT_FILENO) ? OO_ColorTabular : OO_Tabular),
      _comparisons(std::move(comparisons)) {}

void RatioReporter::ReportRuns(const std::vector<Run>& reports) {
    ConsoleReporter::ReportRuns(reports);
    for (const Run& run : reports) {
        if (run.error_occurred || run.run_type != Run::RT_Iteration) continue;
        Figure figure;
        figure.NanosecondsPerIteration = ToNanoseconds(run.GetAdjustedRealTime(), run.time_unit);
        auto bytes = run.counters.find("bytes_per_second");
        if (bytes != run.counters.end()) figure.BytesPerSecond = bytes->second.value;
        for (const auto& [name, counter] : run.counters) figure.Counters[name] = counter.value;
        // By its name, and by the name it was registered under (without "/iterations:N").
        for (const std::string& name : {run.benchmark_name(), run.run_name.function_name}) {
            auto known = _figures.find(name);
            if (known == _figures.end() ||
                figure.NanosecondsPerIteration < known->second.NanosecondsPerIteration) {
                _figures[name] = figure;
            }
        }
    }
}

void RatioReporter::Finalize() {
    ConsoleReporter::Finalize();
    std::printf("\n%-44s %-14s %-14s %9s %8s\n", "Comparison (subject vs reference)", "subject",
                "reference", "ratio", "target");
    for (const Comparison& c : _comparisons) {
        if (c.Kind == Measure::Added || c.Kind == Measure::Counter) {
            if (!PrintAbsolute(c)) ++_misses;
            continue;
        }
        auto subject = _figures.find(c.Subject);
        auto reference = _figures.find(c.Reference);
        if (subject == _figures.end() || reference == _figures.end()) {
            std::printf("%-44s not measured (%s vs %s)\n", c.What.c_str(), c.Subject.c_str(),
                        c.Reference.c_str());
            continue;
        }
        const Figure& s = subject->second;
        const Figure& r = reference->second;
        double ratio;
        bool met;
        std::string subjectText, referenceText;
        if (c.Kind == Measure::Time) {
            ratio = s.NanosecondsPerIteration / r.NanosecondsPerIteration;
            met = ratio <= c.Target;
            subjectText = Format(s.NanosecondsPerIteration);
            referenceText = Format(r.NanosecondsPerIteration);
        } else {
            ratio = s.BytesPerSecond / r.BytesPerSecond;
            met = ratio >= c.Target;
            subjectText = FormatRate(s.BytesPerSecond);
            referenceText = FormatRate(r.BytesPerSecond);
        }
        if (c.Target == 0) {
            std::printf("%-44s %-14s %-14s %8.2fx\n", c.What.c_str(), subjectText.c_str(),
                        referenceText.c_str(), ratio);
            continue;
        }
        if (!met) ++_misses;
        std::printf("%-44s %-14s %-14s %8.2fx %s%6.2f %s\n", c.What.c_str(), subjectText.c_str(),
                    referenceText.c_str(), ratio, c.Kind == Measure::Time ? "<=" : ">=", c.Target,
                    met ? "met" : "MISSED");
    }
    std::fflush(stdout);
}

bool RatioReporter::PrintAbsolute(const Comparison& c) const {
    auto subject = _figures.find(c.Subject);
    const bool counter = c.Kind == Measure::Counter;
    if (subject == _figures.end() || (!counter && _figures.find(c.Reference) == _figures.end()) ||
        (counter && subject->second.Counters.count(c.Reference) == 0)) {
        std::printf("%-44s not measured (%s %s %s)\n", c.What.c_str(), c.Subject.c_str(),
                    counter ? "counter" : "vs", c.Reference.c_str());
        return true;
    }
    double value;
    std::string subjectText, referenceText;
    if (counter) {
        value = subject->second.Counters.at(c.Reference);
        subjectText = FormatBytes(value);
        referenceText = c.Reference;
    } else {
        const Figure& r = _figures.at(c.Reference);
        value = subject->second.NanosecondsPerIteration - r.NanosecondsPerIteration;
        subjectText = Format(subject->second.NanosecondsPerIteration);
        referenceText = Format(r.NanosecondsPerIteration);
    }
    const std::string valueText = counter ? FormatBytes(value) : "+" + Format(value);
    const std::string targetText = counter ? FormatBytes(c.Target) : Format(c.Target);
    const bool met = c.Target == 0 || value <= c.Target;
    std::printf("%-44s %-14s %-14s %9s <=%s %s\n", c.What.c_str(), subjectText.c_str(),
                referenceText.c_str(), valueText.c_str(), targetText.c_str(),
                met ? "met" : "MISSED");
    return met;
}
