#pragma once

#include <functional>
#include <string>
#include <vector>

namespace talvo::bench {

// Measures two pieces of work side by side and prints their ratio as
//   RATIO <name> <median> <bound> <min> <max>
// The two sides run interleaved (A B A B ...) for a number of repetitions within one process, so that
// both see the same load on a shared machine; each repetition runs a side often enough to last well above
// the timer's resolution. The ratio of each repetition is (time of A per run) / (time of B per run), times
// a scale (for instance rows of B / rows of A for a cost per row); the median of the repetitions is the
// figure, the lowest and highest show the spread.
class SideBySide {
public:
    enum class Clock {
        Cpu, // processor time of the process: what the code itself costs, not the neighbours' share
        Wall // elapsed time: for work that waits on something other than the processor
    };

    struct Side {
        std::string label;
        std::function<void()> run; // one run of the work, checked by the caller
        // Optional: brings the state back before each run (a user's selection, say), outside the timing.
        std::function<void()> prepare = {};
    };

    struct Result {
        double median = 0;
        double min = 0;
        double max = 0;
        double secondsA = 0; // median seconds per run of A
        double secondsB = 0;
    };

    SideBySide(std::string name, double bound, Clock clock = Clock::Cpu);

    SideBySide& repetitions(int count);
    // Shortest time one repetition of a side must take; a side that is quicker runs several times in it.
    SideBySide& minSecondsPerRepetition(double seconds);
    SideBySide& scale(double factor);

    // Runs both sides, prints a detail line and the RATIO line on stdout, and returns the figures.
    Result run(const Side& a, const Side& b) const;

    // Seconds on the chosen clock since an arbitrary start.
    static double now(Clock clock);

private:
    std::string m_name;
    double m_bound;
    Clock m_clock;
    int m_repetitions = 7;
    double m_minSeconds = 0.25;
    double m_scale = 1;
};

// Median of a non-empty list.
double median(std::vector<double> values);

} // namespace talvo::bench
