// RatioReporter: the benchmark suite's console output. It prints every run as Google Benchmark's
// console reporter does and, at the end, one line per comparison: a subject's figure beside its
// floor's or peer's, their ratio and whether the ratio meets its target.
//
// Used by bench_main.cpp only. A benchmark that did not run (filtered out, or its subject not
// built) leaves its comparisons marked "not measured". Each figure is the median over the
// repetitions of its benchmark: taken here from every repetition reported, or, when the display
// shows aggregates only, the median aggregate itself. Timings on a shared machine drift from one
// repetition to the next; the median of repetitions interleaved at random with those of the
// other benchmarks (bench_main.cpp asks for that) keeps a ratio steady where one measurement of
// each side after the other does not. Colours only on a terminal.
#pragma once

#include <benchmark/benchmark.h>

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <vector>

class RatioReporter : public benchmark::ConsoleReporter {
  public:
    enum class Measure {
        Time,  // ratio = subject's processor time per iteration / reference's; lower is better
        Throughput,  // ratio = subject's bytes per second / reference's; higher is better
        Added,       // subject's processor time per iteration - reference's, in ns; lower is better
        Counter      // the subject's counter named by Reference; lower is better
    };

    struct Comparison {
        std::string Subject;    // benchmark name
        std::string Reference;  // benchmark name of the floor or peer; Counter: the counter
        Measure Kind;
        // The ratio to stay at or below (Time) or at or above (Throughput), the nanoseconds
        // (Added) or the value (Counter) to stay at or below; 0: shown, no target.
        double Target;
        std::string What;
    };

    explicit RatioReporter(std::vector<Comparison> comparisons);

    void ReportRuns(const std::vector<Run>& reports) override;
    void Finalize() override;

    // Comparisons whose subject and reference both ran and whose ratio misses its target.
    int Misses() const { return _misses; }

  private:
    // What was reported of one benchmark: every repetition, or the median aggregates.
    struct Samples {
        std::vector<double> Times;  // ns of processor time per iteration
        std::vector<double> Rates;  // bytes per second
        std::map<std::string, std::vector<double>> Counters;
        std::vector<double> MedianTimes;
        std::vector<double> MedianRates;
        std::map<std::string, std::vector<double>> MedianCounters;
    };
    struct Figure {
        double NanosecondsPerIteration = 0;
        double BytesPerSecond = 0;
        std::map<std::string, double> Counters;
    };

    // Adds the figures of `run` to the samples of benchmark `name`.
    void Record(const std::string& name, const Run& run);
    // The median figure of benchmark `name`, if it ran.
    std::optional<Figure> FigureOf(const std::string& name) const;
    // One line of the table for a Time or Throughput comparison; true unless its target is missed.
    bool PrintRatio(const Comparison& c) const;
    // One line of the table for an Added or Counter comparison; true when its target is met.
    bool PrintAbsolute(const Comparison& c) const;

    std::vector<Comparison> _comparisons;
    std::map<std::string, Samples> _samples;
    int _misses = 0;
};
