// What the benchmark programs share: each runs our operation beside its
// nearest standard or outside equivalent and, after the usual console output,
// prints a table of their times and ratios (ours / reference).
#ifndef VELA_BENCH_BENCHPAIRS_H
#define VELA_BENCH_BENCHPAIRS_H

#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace benchpairs {

enum class Clock { Cpu, Real };

// Prints the usual console output and keeps each run's adjusted time under
// its run name (with its arguments, e.g. "BM_memmem/3"). With
// --benchmark_repetitions the median stands for the run, as the machine is
// shared; otherwise the single run does. Failed runs are left out.
class Reporter : public benchmark::ConsoleReporter
{
public:
    explicit Reporter(Clock clock) : m_clock(clock) { }

    void ReportRuns(const std::vector<Run> &runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run &run : runs) {
            if (run.error_occurred)
                continue;
            const std::string name = run.run_name.str();
            if (run.run_type == Run::RT_Iteration && !m_medians.count(name)) {
                m_times[name] = time(run);
            } else if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median") {
                m_times[name] = time(run);
                m_medians.insert(name);
            }
        }
    }

    // The time in nanoseconds of the named run, or null when it was filtered
    // out or failed.
    const double *find(const std::string &name) const
    {
        const auto it = m_times.find(name);
        return it == m_times.end() ? nullptr : &it->second;
    }

private:
    double time(const Run &run) const
    {
        // Adjusted times come in the benchmark's own unit; the tables print ns.
        const double t = m_clock == Clock::Cpu ? run.GetAdjustedCPUTime() : run.GetAdjustedRealTime();
        return t * 1e9 / benchmark::GetTimeUnitMultiplier(run.time_unit);
    }

    Clock m_clock;
    std::map<std::string, double> m_times;
    std::set<std::string> m_medians;
};

// Parses the command line and runs the registered benchmarks through the
// reporter; false when an argument was not understood.
inline bool runBenchmarks(int &argc, char **argv, Reporter &reporter)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return false;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    return true;
}

// The column layout of a table of pairs: label [size] ours reference ratio.
struct PairTable
{
    const char *labelTitle;
    int labelWidth;
    const char *referenceTitle;
    int timeWidth;
    int decimals; // of the times
    int ratioWidth;
    int sizeWidth = 0; // a column "n" after the label, when not 0

    void printHeader() const
    {
        std::printf("\n%-*s", labelWidth, labelTitle);
        if (sizeWidth)
            std::printf(" %*s", sizeWidth, "n");
        std::printf(" %*s %*s %*s\n", timeWidth, "ours (ns)", timeWidth, referenceTitle, ratioWidth, "ratio");
    }

    // Prints one row when both runs have a time; a pair that was filtered out
    // is left out of the table.
    void printRow(const Reporter &reporter, const std::string &label, const std::string &ours,
                  const std::string &reference, int size = 0) const
    {
        const double *o = reporter.find(ours);
        const double *r = reporter.find(reference);
        if (!o || !r)
            return;
        std::printf("%-*s", labelWidth, label.c_str());
        if (sizeWidth)
            std::printf(" %*d", sizeWidth, size);
        std::printf(" %*.*f %*.*f %*.2f\n", timeWidth, decimals, *o, timeWidth, decimals, *r, ratioWidth, *o / *r);
    }
};

// A pair of benchmarks registered under the given names, in the table by label.
struct NamedPair
{
    const char *label;
    const char *ours;
    const char *reference;
};

// A pair of functions run at each of the sizes, registered as
// "<name> [ours]/<size>" and "<name> [std]/<size>".
struct SizedPair
{
    std::string name;
    void (*ours)(benchmark::State &);
    void (*standard)(benchmark::State &);
    std::vector<int> sizes;

    std::string family(bool ourSide) const { return name + (ourSide ? " [ours]" : " [std]"); }
};

inline void registerPairs(const std::vector<SizedPair> &pairs)
{
    for (const SizedPair &p : pairs) {
        for (int size : p.sizes) {
            benchmark::RegisterBenchmark(p.family(true).c_str(), p.ours)->Arg(size);
            benchmark::RegisterBenchmark(p.family(false).c_str(), p.standard)->Arg(size);
        }
    }
}

inline void printPairs(const Reporter &reporter, const PairTable &table, const std::vector<SizedPair> &pairs)
{
    table.printHeader();
    for (const SizedPair &p : pairs) {
        for (int size : p.sizes) {
            const std::string suffix = "/" + std::to_string(size);
            table.printRow(reporter, p.name, p.family(true) + suffix, p.family(false) + suffix, size);
        }
    }
}

template <std::size_t N>
void printPairs(const Reporter &reporter, const PairTable &table, const NamedPair (&pairs)[N])
{
    table.printHeader();
    for (const NamedPair &p : pairs)
        table.printRow(reporter, p.label, p.ours, p.reference);
}

} // namespace benchpairs

#endif // VELA_BENCH_BENCHPAIRS_H
