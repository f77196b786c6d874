/*
 * Reduces two callables to one cost ratio. run() has calibrate() fix a run count for each side,
 * then alternates timeRuns() on A and B with those counts and takes one ratio from each adjacent
 * pair. median() condenses the pairs, and two lines go to stdout. The setters only change what a
 * later run() reads, so they have to be called before it.
 */
#include "SideBySide.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <stdexcept>
#include <utility>

namespace talvo::bench {

namespace {

// Fewer repetitions would leave the median at the mercy of a single disturbed pair.
constexpr int kLeastRepetitions = 7;

// With a prepare step the clock is read around each single run, which leaves the preparation out.
// Without one, a single pair of readings spans all runs, so reading it hardly weighs on very short
// work.
double timeRuns(const SideBySide::Side& side, long runs, SideBySide::Clock clock) {
    if (side.prepare) {
        double total = 0;
        for (long i = 0; i < runs; ++i) {
            side.prepare();
            const double start = SideBySide::now(clock);
            side.run();
            total += SideBySide::now(clock) - start;
        }
        return total;
    }
    const double start = SideBySide::now(clock);
    for (long i = 0; i < runs; ++i)
        side.run();
    return SideBySide::now(clock) - start;
}

// How many runs of a side fill `seconds`. The first run only warms caches and lazy set-up; the estimate
// comes from the runs after it.
long calibrate(const SideBySide::Side& side, double seconds, SideBySide::Clock clock) {
    if (timeRuns(side, 1, clock) >= seconds) return 1;
    long runs = 1;
    for (;;) {
        const double elapsed = timeRuns(side, runs, clock);
        // For 0.25 s and a 1 ms run: one run is below a quarter of the target, so the factor 250
        // is capped at 100; 100 runs then take 0.1 s and give 100 * 0.25 / 0.1 = 250.
        if (elapsed >= seconds / 4) return std::max(1L, std::lround(std::ceil(runs * seconds / elapsed)));
        runs *= elapsed > 0 ? std::clamp(static_cast<long>(seconds / elapsed), 2L, 100L) : 100L;
    }
}

} // namespace

double median(std::vector<double> values) {
    if (values.empty()) throw std::invalid_argument("median of nothing");
    std::sort(values.begin(), values.end());
    const std::size_t mid = values.size() / 2;
    // 4, 1, 3, 2 sorts to 1, 2, 3, 4 and gives (2 + 3) / 2 = 2.5.
    return values.size() % 2 ? values[mid] : (values[mid - 1] + values[mid]) / 2;
}

SideBySide::SideBySide(std::string name, double bound, Clock clock)
    : m_name(std::move(name)), m_bound(bound), m_clock(clock) {}

SideBySide& SideBySide::repetitions(int count) {
    m_repetitions = std::max(kLeastRepetitions, count);
    return *this;
}

SideBySide& SideBySide::minSecondsPerRepetition(double seconds) {
    m_minSeconds = seconds;
    return *this;
}

SideBySide& SideBySide::scale(double factor) {
    m_scale = factor;
    return *this;
}

double SideBySide::now(Clock clock) {
    timespec ts{};
    clock_gettime(clock == Clock::Cpu ? CLOCK_PROCESS_CPUTIME_ID : CLOCK_MONOTONIC, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

SideBySide::Result SideBySide::run(const Side& a, const Side& b) const {
    const long runsA = calibrate(a, m_minSeconds, m_clock);
    const long runsB = calibrate(b, m_minSeconds, m_clock);
    std::vector<double> ratios, perRunA, perRunB;
    for (int i = 0; i < m_repetitions; ++i) {
        const double ta = timeRuns(a, runsA, m_clock) / static_cast<double>(runsA);
        const double tb = timeRuns(b, runsB, m_clock) / static_cast<double>(runsB);
        perRunA.push_back(ta);
        perRunB.push_back(tb);
        // With a scale of 0.01, 2 s against 0.02 s gives 1. A B that registers no time yields 0
        // instead of a division by zero.
        ratios.push_back(tb > 0 ? ta / tb * m_scale : 0);
    }
    Result r;
    // Need not equal secondsA / secondsB, even at scale 1: those medians may come from different
    // repetitions.
    r.median = median(ratios);
    r.min = *std::min_element(ratios.begin(), ratios.end());
    r.max = *std::max_element(ratios.begin(), ratios.end());
    r.secondsA = median(perRunA);
    r.secondsB = median(perRunB);
    std::printf("%s: %s %.6g ms x%ld, %s %.6g ms x%ld, %d repetitions, %s time\n", m_name.c_str(),
                a.label.c_str(), r.secondsA * 1e3, runsA, b.label.c_str(), r.secondsB * 1e3, runsB,
                m_repetitions, m_clock == Clock::Cpu ? "CPU" : "wall");
    std::printf("RATIO %s %.3f %g %.3f %.3f\n", m_name.c_str(), r.median, m_bound, r.min, r.max);
    std::fflush(stdout);
    return r;
}

} // namespace talvo::bench
