// Scene-movie requests: the phases that hold a request back, scene numbers
// out of range and missing or empty scene files, the request itself, the
// wake-up and sleep movies (not in mission play) and their saved block.
#include "game/ingame/story_movie.h"

#include <gtest/gtest.h>

#include "game/ingame/story_movie.h"
#include "game/ingame/ingame_save.h"
#include "game/ingame/ingame_wrk.h"
#include "game/system/gphase.h"
#include "support/running_phase.h"
#include "support/sound_system.h"

namespace StoryMovieCases {

namespace {

// Scene 67 is the highest number a request accepts: the tests below take 67 and refuse 68.
constexpr int kScene = 50, kEmptyScene = 51, kLastScene = 67;

// File numbers go up by three per scene: scene 50 gives 2427 + 150 = 2577 and scene 51 gives 2580.
int SceneFile(int scene) { return 2427 + 3 * scene; }

TestSound::System movie_files([](TestSound::DataSet& set) {
    set.Add(uint32_t(SceneFile(kScene)), std::vector<uint8_t>(32, 1));
    // Present but with no bytes, unlike scene 10, whose file 2457 is not in the set at all: a
    // request must refuse both.
    set.Add(uint32_t(SceneFile(kEmptyScene)), {});
    set.Add(uint32_t(SceneFile(kLastScene)), std::vector<uint8_t>(16, 1));
});

class Movie : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(movie_files.Start());
        GetGPhaseCtrl()->Init();
        MovieReqInit();
        title_start_flg = TITLE_START_FLG{};
    }
    void TearDown() override {
        MovieReqInit();
        GetFinderBankWrk()->Init();
        GetGPhaseCtrl()->Init();
    }
};

TEST_F(Movie, TheInitialRecordAndItsSetters) {
    EXPECT_EQ(MovieReqGetSceneNo(), -1);
    EXPECT_EQ(MovieReqGetRetPhase(), -1);
    EXPECT_EQ(MovieReqGetSkipMask(), 0xFFFFFFFFu);
    EXPECT_EQ(MovieReqGetSkip(), 1);
    EXPECT_EQ(MovieReqIsPlay(), 1);
    MovieReqSetSkipMask(0x40);
    MovieReqSetFilmMode(0);
    EXPECT_EQ(MovieReqGetSkipMask(), 0x40u);
    EXPECT_EQ(movie_req.film_mode, 0);
}

TEST_F(Movie, ARequestAsksForPhase39AndRemembersThePhaseItCameFrom) {
    TestPhase::Running normal(32);
    // Both fields start at 0, so the 1s read back below can only have been written by the request.
    movie_req.film_mode = 0;
    movie_req.skip = 0;
    MovieReqPlay(kScene, 0);
    EXPECT_EQ(GetGPhaseCtrl()->request, 39);
    EXPECT_EQ(MovieReqGetSceneNo(), kScene);
    EXPECT_EQ(MovieReqGetRetPhase(), 32);
    EXPECT_EQ(movie_req.film_mode, 1);
    EXPECT_EQ(MovieReqGetSkip(), 1);
    // Phase 39 has only been asked for; the running phase is still 32.
    EXPECT_EQ(IsMoviePhase(), 0);
    // No phase change runs in this test to take up the request, so it is cleared by hand before
    // the second one.
    GetGPhaseCtrl()->request = -1;
    MovieReqPlay(kLastScene, 0);
    EXPECT_EQ(MovieReqGetSceneNo(), kLastScene) << "the last scene";
}

TEST_F(Movie, NothingIsRequestedWhileAScenePlaysOrForABadSceneOrFile) {
    // All five phases hold a request back, but only 89 and 90 count as movie phases for
    // IsMoviePhase.
    for (int busy : {39, 66, 67, 89, 90}) {
        TestPhase::Running running(busy);
        MovieReqPlay(kScene, 0);
        EXPECT_EQ(GetGPhaseCtrl()->request, -1) << busy;
        EXPECT_EQ(IsMoviePhase(), busy == 89 || busy == 90 ? 1 : 0) << busy;
    }
    TestPhase::Running normal(32);
    for (int scene : {68, -1, -5, kEmptyScene, 10}) {
        // The log is searched from its present end, so a line written for an earlier scene cannot
        // satisfy this one's check.
        const size_t log_from = TestSound::LogText().size();
        MovieReqPlay(scene, 0);
        EXPECT_EQ(GetGPhaseCtrl()->request, -1) << scene;
        EXPECT_EQ(MovieReqGetSceneNo(), -1) << scene;
        // A scene whose file is absent or empty is named in the log.
        if (scene == kEmptyScene || scene == 10) {
            EXPECT_NE(TestSound::LogText().find("the file " + std::to_string(SceneFile(scene)) + " of scene", log_from),
                      std::string::npos)
                << scene;
        }
    }
}

TEST_F(Movie, WakeUpAndSleepMoviesPlayOutsideMissionPlayAndAreSaved) {
    TestPhase::Running normal(32);
    FINDER_BANK_WRK* bank = GetFinderBankWrk();
    bank->Init();
    bank->MoviePlay(0);
    EXPECT_EQ(GetGPhaseCtrl()->request, -1) << "no wake-up movie set";
    bank->sleep_scene = kScene;
    title_start_flg.start_mode = 2;
    // The same call succeeds below once start_mode is 1, so the mode alone causes this refusal.
    bank->MoviePlay(1);
    EXPECT_EQ(GetGPhaseCtrl()->request, -1) << "mission play";
    title_start_flg.start_mode = 1;
    bank->MoviePlay(1);
    EXPECT_EQ(GetGPhaseCtrl()->request, 39);
    EXPECT_EQ(MovieReqGetSceneNo(), kScene);
    void* block = nullptr;
    ASSERT_EQ(FinderBankSaveGet(&block), 16);
    // The save block is the live record itself, not a copy. Its third 32-bit word, at byte 8,
    // holds the sleep scene.
    EXPECT_EQ(block, bank);
    EXPECT_EQ(static_cast<int32_t*>(block)[2], kScene);
}

}  // namespace

}  // namespace StoryMovieCases
