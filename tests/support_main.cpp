// Shared entry of every test program. Each test process gets a user folder of
// its own, so that logs and settings never land in the real one and parallel
// test programs never share a file. A test that wants a particular folder sets
// VANTOR_USER_DIR itself before the first path call. A test program started
// again as a child runs one action instead (support/child.h). Every test
// program starts as the program does, with what the port hands the host.
// A program runs its cases one after another in one process: each case
// starts with the settings record as the program started, as it would in a
// process of its own.
#include "port/port_start.h"
#include "support/child.h"
#include "vantor/vantor_config.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

namespace {

class StartSettings : public ::testing::EmptyTestEventListener {
public:
    StartSettings() : start_(vantor_config) {}
    // Written only when a case changed it: threads a case left running may
    // read it.
    void OnTestStart(const ::testing::TestInfo&) override {
        if (std::memcmp(&vantor_config, &start_, sizeof start_) != 0) vantor_config = start_;
    }

private:
    const Vantor_Config start_;
};

}  // namespace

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
    ::testing::UnitTest::GetInstance()->listeners().Append(new StartSettings);
    const int result = RUN_ALL_TESTS();
    if (dir) {
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    return result;
}
