#pragma once

// The arguments a canvas benchmark runs with: in a brief run (the suite's: a
// small --benchmark_min_time and no filter of its own) a filter that keeps
// to the rows that take a moment is added.

#include <cstdlib>
#include <cstring>
#include <vector>

#include <benchmark/benchmark.h>

inline std::vector<char *> briefRunArguments(int argc, char **argv, char *subsetFilter)
{
    std::vector<char *> args(argv, argv + argc);
    bool filtered = false, brief = false;
    for (int i = 1; i < argc; ++i) {
        filtered = filtered || std::strncmp(argv[i], "--benchmark_filter", 18) == 0;
        brief = brief || (std::strncmp(argv[i], "--benchmark_min_time=", 21) == 0 && std::atof(argv[i] + 21) < 0.1);
    }
    if (brief && !filtered)
        args.push_back(subsetFilter);
    return args;
}

// Runs the benchmarks the arguments and a brief run choose.
inline int runBenchmarks(int argc, char **argv, char *subsetFilter)
{
    std::vector<char *> args = briefRunArguments(argc, argv, subsetFilter);
    int count = int(args.size());
    benchmark::Initialize(&count, args.data());
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
