/*
 * Times the program's step against its baselines and reports the ratios. Stopwatch reads the wall
 * clock or the process's CPU clock through nowNs. run alternates the program with a single
 * baseline; race turns the order of the program and several baselines each round and keeps the
 * fastest baseline by median. report prints the mins, the medians and their ratios with the load
 * average, and sets them as benchmark counters.
 */
#include "bench/SideBySide.h"
#include <QByteArray>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <fstream>

namespace {
long long nowNs(Stopwatch::Clock clock)
{
    if (clock == Stopwatch::ProcessCpu) {
        timespec t{};
        ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
        // Seconds and nanoseconds joined into nanoseconds: 2 s and 500 ns give 2000000500.
        return (long long)t.tv_sec * 1000000000LL + t.tv_nsec;
    }
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

std::string loadAverage()
{
    // The first three fields, averaged over 1, 5 and 15 minutes. If the file cannot be read, they
    // show as 0.00.
    std::ifstream f("/proc/loadavg");
    double a = 0, b = 0, c = 0;
    f >> a >> b >> c;
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.2f %.2f %.2f", a, b, c);
    return buf;
}
} // namespace

Stopwatch::Stopwatch(Clock clock) : m_clock(clock), m_start(nowNs(clock)) {}
// Nanoseconds divided by 1e6: 2,500,000 ns gives 2.5 ms.
double Stopwatch::ms() const { return double(nowNs(m_clock) - m_start) / 1e6; }
void Stopwatch::restart() { m_start = nowNs(m_clock); }

int BenchRounds()
{
    const int n = qEnvironmentVariableIntValue("HV_BENCH_ROUNDS");
    // Unset (0) or below 5 gives 7: 3 gives 7, 9 gives 9.
    return n >= 5 ? n : 7;
}

SideBySide SideBySide::run(int rounds, const std::function<double()>& program, const std::function<double()>& baseline)
{
    SideBySide out;
    // A first run of each, not counted: caches, fonts, plans.
    program();
    baseline();
    for (int i = 0; i < rounds; ++i) {
        // Even rounds run the program first and odd rounds the baseline first.
        if (i % 2 == 0) {
            out.program.push_back(program());
            out.baseline.push_back(baseline());
        } else {
            out.baseline.push_back(baseline());
            out.program.push_back(program());
        }
    }
    return out;
}

SideBySide SideBySide::race(int rounds, const std::function<double()>& program,
                            const std::vector<std::pair<std::string, std::function<double()>>>& baselines)
{
    SideBySide out;
    std::vector<std::function<double()>> steps{program};
    for (const auto& [name, step] : baselines) {
        steps.push_back(step);
        out.baselines.push_back({name, {}});
    }
    for (const auto& step : steps) // not counted: caches, fonts, plans
        step();
    const size_t n = steps.size();
    for (int i = 0; i < rounds; ++i)
        for (size_t k = 0; k < n; ++k) {
            // The order turns by one each round. With the program and two baselines (n=3), round 0
            // runs 0,1,2, round 1 runs 1,2,0 and round 2 runs 2,0,1.
            const size_t which = (k + size_t(i)) % n;
            const double ms = steps[which]();
            (which == 0 ? out.program : out.baselines[which - 1].ms).push_back(ms);
        }
    size_t best = 0;
    for (size_t b = 1; b < out.baselines.size(); ++b)
        if (median(out.baselines[b].ms) < median(out.baselines[best].ms))
            best = b;
    // With no baselines, baseline and against stay empty.
    if (!out.baselines.empty()) {
        out.baseline = out.baselines[best].ms;
        out.against = out.baselines[best].name;
    }
    return out;
}

// Takes a copy, since median sorts its own copy; an empty list gives 0.
double SideBySide::min(std::vector<double> v) { return v.empty() ? 0 : *std::min_element(v.begin(), v.end()); }

double SideBySide::median(std::vector<double> v)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    // An even count averages the middle two: {4,1,3,2} gives (2+3)/2 = 2.5.
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

void SideBySide::report(benchmark::State& state, const std::string& what, double goal) const
{
    const double rMin = ratioOfMins(), rMedian = ratioOfMedians();
    const char* unit = cpu ? "CPU ms" : "ms";
    // Each baseline's own line is printed only after a race of more than one.
    if (baselines.size() > 1)
        for (const Timed& b : baselines)
            std::printf("  %-42s baseline %-32s %9.2f / %9.2f %s, program / it %.3f / %.3f\n", what.c_str(),
                        b.name.c_str(), min(b.ms), median(b.ms), unit, min(program) / min(b.ms),
                        median(program) / median(b.ms));
    const std::string named = against.empty() ? what : what + " vs " + against;
    std::printf("%-44s program %9.2f / %9.2f %s | baseline %9.2f / %9.2f %s (min / median of %zu) | ratio %.3f / %.3f "
                "(goal %.2f: %s) | load %s\n",
                named.c_str(), min(program), median(program), unit, min(baseline), median(baseline), unit, program.size(),
                rMin, rMedian, goal, rMin <= goal && rMedian <= goal ? "met" : "NOT met", loadAverage().c_str());
    std::fflush(stdout);
    state.counters["program_min_ms"] = min(program);
    state.counters["program_median_ms"] = median(program);
    state.counters["baseline_min_ms"] = min(baseline);
    state.counters["baseline_median_ms"] = median(baseline);
    state.counters["ratio_min"] = rMin;
    state.counters["ratio_median"] = rMedian;
    state.counters["goal"] = goal;
}
