// Parsing throughput: a generated 10 MB parameter file through our INI parser and through the
// inih library on the same bytes, and generated tables of 10k, 100k and 1M rows.
#include <benchmark/benchmark.h>
#include <ini.h>
#include <malloc.h>

#include <cstdint>
#include <optional>
#include <random>
#include <string>

#include "bench/benchmark_suites.h"
#include "bench/generated_table.h"
#include "params/ats_ini.h"
#include "params/ats_parser.h"
#include "params/ats_table.h"

namespace {

constexpr size_t IniBytes = 10 * 1000 * 1000;

// A parameter file of about IniBytes: sections of 40 keys with integer lists, decimals and text
// values, comment lines and blank lines between, keys and names in mixed case. Fixed seed.
const std::string& GeneratedIni() {
    static const std::string text = [] {
        std::mt19937 random(20240601);
        std::uniform_int_distribution<int> number(0, 99999);
        std::string out;
        out.reserve(IniBytes + 4096);
        for (int section = 0; out.size() < IniBytes; ++section) {
            out += "; Settings of vehicle " + std::to_string(section) + "\n";
            out += "[Vehicle" + std::to_string(section) + ".dll]\n";
            for (int key = 0; key < 40; ++key) {
                out += "ParameterKey" + std::to_string(key);
                switch (key % 4) {
                    case 0:
                        out += " = " + std::to_string(number(random)) + "\n";
                        break;
                    case 1:
                        out += "\t= " + std::to_string(number(random)) + ", " +
                               std::to_string(number(random)) + ", " +
                               std::to_string(number(random)) + "\n";
                        break;
                    case 2:
                        out += " = " + std::to_string(number(random)) + "." +
                               std::to_string(number(random) % 100) + "\n";
                        break;
                    default:
                        out += " = Brake curve table " + std::to_string(number(random)) + ".csv\n";
                        break;
                }
                if (key % 10 == 9) out += "\n";
            }
        }
        return out;
    }();
    return text;
}

void IniOurs(benchmark::State& state) {
    const std::string& text = GeneratedIni();
    size_t sections = 0;
    // Parsing is timed, not the release of the document afterwards.
    std::optional<AtsIni> ini;
    for (auto _ : state) {
        ini.emplace(AtsParser::ParseIni(std::string_view(text), "Generated.txt"));
        sections = ini->SectionDictionary().Size();
        benchmark::DoNotOptimize(sections);
        state.PauseTiming();
        ini.reset();
        // As for the tables below: every parse starts with its memory not yet mapped.
        malloc_trim(0);
        state.ResumeTiming();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
    state.counters["sections"] = static_cast<double>(sections);
}

int CountEntry(void* user, const char*, const char*, const char*) {
    ++*static_cast<size_t*>(user);
    return 1;
}

void IniInih(benchmark::State& state) {
    const std::string& text = GeneratedIni();
    size_t entries = 0;
    for (auto _ : state) {
        entries = 0;
        if (ini_parse_string(text.c_str(), CountEntry, &entries) != 0) {
            state.SkipWithError("inih reported an error");
            return;
        }
        benchmark::DoNotOptimize(entries);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
    state.counters["entries"] = static_cast<double>(entries);
}

void Table(benchmark::State& state) {
    const std::string text = GeneratedTable::Text(state.range(0));
    std::optional<AtsTable> table;
    for (auto _ : state) {
        table.emplace(AtsParser::ParseTable(std::string_view(text), "Generated.csv"));
        benchmark::DoNotOptimize(table->Length());
        state.PauseTiming();
        table.reset();
        // Every parse starts as a Load in a fresh process does, its memory not yet mapped: the
        // allocator would otherwise keep a small table's memory between runs (in its heap) but
        // return a large one's to the system, and the ratio of the sizes would measure that.
        malloc_trim(0);
        state.ResumeTiming();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}

}  // namespace

void RegisterParseBenchmarks() {
    benchmark::RegisterBenchmark("Ini/Inih", IniInih)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("Ini/Ours", IniOurs)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("Table", Table)
        ->Arg(10000)
        ->Arg(100000)
        ->Arg(1000000)
        ->Unit(benchmark::kMillisecond);
}
