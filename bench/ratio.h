#pragma once
// Side-by-side ratios of benchmarks measured in one run: the console report as usual, and each
// run's real time (the median when runs are repeated) kept so that main can print what one
// benchmark costs against another.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <initializer_list>
#include <map>
#include <string>
#include <vector>

namespace zvbench {

class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.error_occurred) {
                Failed[run.run_name.str()] = run.error_message;
                continue;
            }
            if (run.run_type == Run::RT_Iteration ||
                (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median"))
                Times[run.run_name.str()] = run.GetAdjustedRealTime();
        }
        ConsoleReporter::ReportRuns(runs);
    }

    // Prints Big's time over Small's against the target; a ratio that a failed benchmark left
    // unmeasured is a failure of its own; nothing when the command line left either out.
    void Ratio(const char* What, const std::string& Big, const std::string& Small,
               double Target) const {
        for (const std::string* name : {&Big, &Small})
            if (auto f = Failed.find(*name); f != Failed.end()) {
                std::printf("%s: not measured, %s failed: %s (target: at most %.1fx) FAILED\n",
                            What, name->c_str(), f->second.c_str(), Target);
                std::fflush(stdout);
                return;
            }
        auto b = Times.find(Big);
        auto s = Times.find(Small);
        if (b == Times.end() || s == Times.end())
            return;
        const double r = b->second / s->second;
        std::printf("%s: %.2fx (target: at most %.1fx) %s\n", What, r, Target,
                    r <= Target ? "ok" : "OVER");
        std::fflush(stdout);
    }

    std::map<std::string, double> Times;
    // The benchmarks that stopped with an error, with its message.
    std::map<std::string, std::string> Failed;
};

struct TRatio {
    const char* What;
    const char* Big;
    const char* Small;
    double Target;
};

// A benchmark program's main: runs what the command line selects, then prints the ratios.
inline int RunWithRatios(int argc, char** argv, std::initializer_list<TRatio> ratios) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    for (const TRatio& r : ratios)
        reporter.Ratio(r.What, r.Big, r.Small, r.Target);
    benchmark::Shutdown();
    return 0;
}

} // namespace zvbench
