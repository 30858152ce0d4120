// Shared entry of every test program. Each test process gets a user folder of
// its own, so that logs and settings never land in the real one and parallel
// test programs never share a file. A test that wants a particular folder sets
// VANTOR_USER_DIR itself before the first path call. A test program started
// again as a child runs one action instead (support/child.h). Every test
// program starts as the program does, with what the port hands the host.
#include "port/port_start.h"
#include "support/child.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

int main(int argc, char** argv) {
    Vantor_PortStart();
    ::testing::InitGoogleTest(&argc, argv);
    // A child started by a test keeps its parent's user folder.
    int child_status = 0;
    if (TestChild::Dispatch(&child_status)) return child_status;
    char tmpl[] = "/tmp/vantor-test-XXXXXX";
    const char* dir = mkdtemp(tmpl);
    if (dir) setenv("VANTOR_USER_DIR", (std::string(dir) + "/").c_str(), 1);
    if (!std::getenv("VANTOR_LOG_CONSOLE")) setenv("VANTOR_LOG_CONSOLE", "0", 1);
    const int result = RUN_ALL_TESTS();
    if (dir) {
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    return result;
}
