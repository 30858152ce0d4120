// With VANTOR_UNLOCK_ALL set, the program on the synthetic disc switches the
// unlock-everything assist on at its first frame, says so once, and goes on
// to the title as without it.
#include "support/gamedata.h"
#include "support/program.h"
#include "support/program_stages.h"
#include "support/synthdisc.h"

#include <gtest/gtest.h>

#include <signal.h>

#include <chrono>
#include <cstdlib>
#include <string>

namespace AssistsProgramCases {

using namespace TestData;
using namespace std::chrono_literals;

int Occurrences(const std::string& text, const std::string& what) {
    int n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size())) ++n;
    return n;
}

TEST(SyntheticDiscAssists, TheUnlockVariableSwitchesTheAssistOnOnce) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
    const fs::path work = fs::current_path() / "synthetic-disc" / "assists";
    std::error_code ec;
    fs::remove_all(work, ec);
    fs::create_directories(work);
    ASSERT_TRUE(TestSynthDisc::Generate(work / "disc"));
    WriteText(work / "vantor.ini", "[window]\nwidth = 640\nheight = 448\n");
    // Presses from early on skip the logos.
    const pid_t pid = TestProgram::Start({work.string() + "/",
                                          {{"VANTOR_DATA_DIR", (work / "disc").string()},
                                           {"VANTOR_RENDER_RES", "native"},
                                           {"VANTOR_UNLOCK_ALL", "1"},
                                           {"VANTOR_AUTOPAD", TestSynthDisc::AnswerPresses(20, 60, 6)}},
                                          work});
    ASSERT_GT(pid, 0);
    const auto& stages = TestSynthDisc::BootStages();
    const TestProgram::Watch watch = TestProgram::WaitForStages(pid, work / "vantor.log", stages, 200s);
    const int status = TestProgram::End(pid, watch, SIGTERM);
    ASSERT_EQ(watch.reached, stages.size()) << watch.Report(stages) << "\n" << watch.log;
    EXPECT_EQ(status, 0);
    EXPECT_EQ(Occurrences(watch.log, "[assists] unlock everything on"), 1) << watch.log;
    EXPECT_EQ(Occurrences(watch.log, "[assists] unlock everything off"), 0);
}

}  // namespace AssistsProgramCases
