// Shared entry of every benchmark program: it starts as the program does,
// with what the port hands the host, then runs the benchmarks.
#include <benchmark/benchmark.h>

#include "port/port_start.h"

int main(int argc, char** argv) {
    Vantor_PortStart();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
