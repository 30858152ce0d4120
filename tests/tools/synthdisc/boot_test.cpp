// The program boots the synthetic disc as a player starts it, from the
// disc's folder and from its disc image, to the title request without an
// error and without a reader finding fault with a file, and shows the three
// logos on the way. The logo screenshots stay in the build's test folder
// ("tests/synthetic-disc/folder/shots").
#include "support/gamedata.h"
#include "support/program.h"
#include "support/program_stages.h"
#include "support/synthdisc.h"

#include "vantor/vantor_png.h"

#include <SDL3/SDL.h>
#include <gtest/gtest.h>

#include <signal.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace TestData;
using namespace std::chrono_literals;

// Lines in which a reader reports a file it could not take, or the file
// service one it could not find.
const char* const kComplaints[] = {
    "Vantor file load missing", "BpCtlLoadReq: ", "BpCtl: layout file", "BpTexLoadFunc: no entry",
    "does not fit its buffer",  "LayoutAnimStart: ", "***ERR",
};

// A folder below the working directory (the build's test folder), emptied,
// so that what the run leaves (its log, the screenshots) can be looked at
// afterwards.
fs::path KeptFolder(const std::string& name) {
    const fs::path folder = fs::current_path() / "synthetic-disc" / name;
    std::error_code ec;
    fs::remove_all(folder, ec);
    fs::create_directories(folder);
    return folder;
}

// A small window keeps the software renderer's work small.
void WriteSettings(const fs::path& user, const std::string& data_folder) {
    std::string ini = "[window]\nwidth = 640\nheight = 448\n";
    if (!data_folder.empty()) ini += "[paths]\ndata_folder = " + data_folder + "\n";
    WriteText(user / "vantor.ini", ini);
}

struct Boot {
    TestProgram::Watch watch;
    std::string report;
    int status = 0;
};

Boot RunToTitle(const fs::path& user, std::vector<std::pair<std::string, std::string>> env,
                std::chrono::milliseconds limit) {
    env.push_back({"VANTOR_RENDER_RES", "native"});
    Boot b;
    const pid_t pid = TestProgram::Start({user.string() + "/", env, user});
    EXPECT_GT(pid, 0);
    if (pid <= 0) return b;
    const auto& stages = TestSynthDisc::BootStages();
    b.watch = TestProgram::WaitForStages(pid, user / "vantor.log", stages, limit);
    b.report = b.watch.Report(stages);
    b.status = TestProgram::End(pid, b.watch, SIGTERM);
    return b;
}

void ExpectCleanLog(const std::string& log) {
    for (const char* level : {"] [error", "] [critical"}) EXPECT_EQ(log.find(level), std::string::npos) << log;
    for (const char* complaint : kComplaints) EXPECT_EQ(log.find(complaint), std::string::npos) << complaint;
}

// The largest number of pixels of exactly this colour in any screenshot.
int MostPixelsOf(const fs::path& shots, uint8_t r, uint8_t g, uint8_t b) {
    int most = 0;
    for (const auto& entry : fs::directory_iterator(shots)) {
        if (entry.path().extension() != ".png" || entry.path().filename() == "last.png") continue;
        SDL_Surface* shot = Vantor_LoadPNG(entry.path().c_str());
        if (!shot) continue;
        int n = 0;
        for (int y = 0; y < shot->h; ++y) {
            const uint8_t* row = static_cast<const uint8_t*>(shot->pixels) + size_t(y) * size_t(shot->pitch);
            for (int x = 0; x < shot->w; ++x)
                if (row[4 * x] == r && row[4 * x + 1] == g && row[4 * x + 2] == b) ++n;
        }
        most = std::max(most, n);
        SDL_DestroySurface(shot);
    }
    return most;
}

TEST(SyntheticDisc, BootsFromItsFolderToTheTitleShowingTheLogos) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
    const fs::path work = KeptFolder("folder");
    ASSERT_TRUE(TestSynthDisc::Generate(work / "disc"));
    const fs::path shots = work / "shots";
    fs::create_directories(shots);
    WriteSettings(work, "");
    RecordProperty("screenshots", shots.string());
    // The question is open well before read 120 on any machine; nothing is
    // pressed after the answer, so each logo stays for its full time. The
    // time-outs leave room for a software renderer on a busy machine and the
    // sanitizers.
    const Boot boot = RunToTitle(work,
                                 {{"VANTOR_DATA_DIR", (work / "disc").string()},
                                  {"VANTOR_SHOT_DIR", shots.string()},
                                  {"VANTOR_SHOT_EVERY", "15"},
                                  {"VANTOR_AUTOPAD", TestSynthDisc::AnswerPresses(120, 3, 8)}},
                                 300s);
    ASSERT_EQ(boot.watch.reached, TestSynthDisc::BootStages().size()) << boot.report << "\n" << boot.watch.log;
    EXPECT_EQ(boot.status, 0);
    ExpectCleanLog(boot.watch.log);
    EXPECT_NE(boot.watch.log.find("Vantor paths: archive = " + (work / "disc").string() + "/IMG_BD.BIN"),
              std::string::npos);
    // Each logo is a plain shape in a colour of its own: a red circle, a
    // green square and a blue diamond.
    EXPECT_GT(MostPixelsOf(shots, 224, 64, 48), 5000) << shots;
    EXPECT_GT(MostPixelsOf(shots, 64, 192, 96), 5000) << shots;
    EXPECT_GT(MostPixelsOf(shots, 72, 112, 232), 5000) << shots;
}

TEST(SyntheticDisc, BootsFromItsDiscImageToTheTitle) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
    const fs::path work = KeptFolder("iso");
    ASSERT_TRUE(TestSynthDisc::Generate(work / "disc", work / "disc.iso"));
    fs::remove_all(work / "disc");
    WriteSettings(work, (work / "disc.iso").string());
    // Presses start early and go on after the answer: the first one in the
    // logos skips them.
    const Boot boot = RunToTitle(
        work, {{"VANTOR_DATA_DIR", ""}, {"VANTOR_AUTOPAD", TestSynthDisc::AnswerPresses(20, 60, 6)}}, 200s);
    ASSERT_EQ(boot.watch.reached, TestSynthDisc::BootStages().size()) << boot.report << "\n" << boot.watch.log;
    EXPECT_EQ(boot.status, 0);
    ExpectCleanLog(boot.watch.log);
    EXPECT_NE(boot.watch.log.find("Vantor paths: archive = disc:/IMG_BD.BIN"), std::string::npos);
}

}  // namespace
