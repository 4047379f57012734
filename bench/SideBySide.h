#pragma once
// A goal measured as a ratio: the program's step and its baseline run one
// after the other, several times (the order swapped each round, so that
// neither always runs on the other's warm caches), and printed side by
// side: min and median of each and the ratios of both.
#include <functional>
#include <string>
#include <vector>

namespace benchmark {
class State;
}

struct SideBySide {
    std::vector<double> program, baseline; // milliseconds, one per run
    // The baseline the ratios are against, when named: the fastest of
    // several (race), whose runs are baseline.
    std::string against;
    struct Timed {
        std::string name;
        std::vector<double> ms;
    };
    std::vector<Timed> baselines; // every baseline a race timed

    // Each step returns the milliseconds of its timed part (it may prepare
    // or clean up around it); use Stopwatch for that.
    static SideBySide run(int rounds, const std::function<double()>& program, const std::function<double()>& baseline);
    // The program against every baseline named, each round all of them one
    // after the other, the order turned by one each round; the ratios are
    // against the baseline of the lowest median.
    static SideBySide race(int rounds, const std::function<double()>& program,
                           const std::vector<std::pair<std::string, std::function<double()>>>& baselines);

    static double min(std::vector<double> v);
    static double median(std::vector<double> v);
    double ratioOfMins() const { return min(program) / min(baseline); }
    double ratioOfMedians() const { return median(program) / median(baseline); }

    // Prints "what: program min/median | baseline min/median | ratios (goal)"
    // with the load average (the goal is met when the ratio of the mins and
    // that of the medians are both within it), and sets the same figures as
    // the benchmark's counters. After a race, each baseline's figures first,
    // and the line names the one the ratios are against.
    void report(benchmark::State& state, const std::string& what, double goal) const;
    // What the figures are: wall-clock milliseconds, or the process's CPU
    // milliseconds (steady on a busy machine, for steps that run in the
    // process alone).
    bool cpu = false;
};

// Milliseconds since it was made (or last restarted): of the wall clock, or
// of the CPU time of the process.
class Stopwatch {
public:
    enum Clock { Wall, ProcessCpu };
    explicit Stopwatch(Clock clock = Wall);
    double ms() const;
    void restart();

private:
    Clock m_clock;
    long long m_start;
};

// Rounds a side-by-side benchmark runs: HV_BENCH_ROUNDS, at least 5 (default 7).
int BenchRounds();
