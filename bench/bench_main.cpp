// Shared entry of every benchmark program: it starts as the program does,
// with what the port hands the host, then runs the benchmarks. Each
// benchmark process gets a user folder of its own, as a test process does,
// so that the logs and settings a benchmark writes never land in the real
// one, whether it runs by hand or beside others under CTest.
#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <string>

#include "bench_folder.h"
#include "port/port_start.h"

int main(int argc, char** argv) {
    const BenchData::Folder user("user");
    if (!user.path().empty()) setenv("VANTOR_USER_DIR", (user.path().string() + "/").c_str(), 1);
    Vantor_PortStart();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
