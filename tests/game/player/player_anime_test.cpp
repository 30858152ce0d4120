// The animation choice: restarts, blend frames, start phases and blend
// modes of SetPlyrAnime; stopping on the right foot; the standing and idle
// animations; gaits and turns; the direction-object animations; the head
// turn.
#include "game/player/player_anime.h"

#include <gtest/gtest.h>

#include <map>

#include "game/graph3d/char_model.h"
#include "player_fixture.h"

namespace PlayerAnimeCases {

// A character model that reports a chosen walk step (-1: none) and keeps
// the play calls.
class StepModel : public CharPlayerModel {
public:
    using CharPlayerModel::CharPlayerModel;
    int GetWalkStep() override { return step; }
    void StartAnime(int anime, int blend, int phase, int option, float, float) override {
        ++plays;
        last = {anime, blend, phase, option};
    }
    int step = -1;
    int plays = 0;
    struct Play {
        int anime, blend, phase, option;
    } last{};
};

class Anime : public PlayerFixture::Player {
protected:
    void SetUp() override {
        Player::SetUp();
        W().mdl = &model;
    }
    void TearDown() override {
        W().mdl = nullptr;
        Player::TearDown();
    }
    // Plays `from`, then asks for `to` with everything chosen here.
    StepModel::Play Switch(int from, int to) {
        W().anime = uint8_t(from);
        SetPlyrAnime(to, 255, 255, 255, 1, 0.0f);
        return model.last;
    }
    StepModel model{nullptr};
};

TEST_F(Anime, OnlyFiveAnimationsRestart) {
    PLYR_WRK& w = W();
    for (int a = 0; a <= 176; ++a) {
        w.anime = uint8_t(a);
        const int before = model.plays;
        SetPlyrAnime(a, 255, 255, 255, 1, 0.0f);
        const bool restarts = a == 92 || a == 96 || a == 99 || a == 107 || a == 108;
        EXPECT_EQ(model.plays - before, restarts ? 1 : 0) << a;
    }
    SetPlyrAnime(177, 255, 255, 255, 1, 0.0f);
    EXPECT_EQ(w.anime, 176);
    w.mdl_ready = 0;
    SetPlyrAnime(5, 255, 255, 255, 1, 0.0f);
    EXPECT_EQ(w.anime, 176);
}

TEST_F(Anime, BlendFramesPhasesAndModes) {
    struct Row {
        int from, to, step, blend, phase;
    } rows[] = {
        {0, 5, -1, 0, 0},    {0, 9, -1, 5, 0},    {4, 0, -1, 10, 0},   {6, 7, -1, 0, 0},
        {6, 29, -1, 3, 0},   {7, 144, -1, 10, 0}, {7, 0, -1, 0, 0},    {13, 3, -1, 5, 0},
        {13, 144, -1, 10, 0}, {39, 46, -1, 8, 0}, {62, 4, -1, 0, 0},   {110, 24, -1, 0, 0},
        {110, 20, -1, 5, 0}, {0, 92, -1, 0, 0},   {45, 106, -1, 0, 0}, {200 - 50, 1, -1, 5, 0},
        // Walk and run loops from standing start a step in; from low health at 0.
        {0, 6, 3, 5, 1},     {3, 21, -1, 5, 1},   {4, 6, -1, 5, 0},    {30, 6, -1, 0, 2},
        // Feet follow between loops and direction-object animations.
        {6, 21, 2, 5, 3},    {51, 39, 3, 5, 0},   {42, 57, 0, 5, 1},   {6, 39, -1, 5, 0},
    };
    for (const Row& r : rows) {
        model.step = r.step;
        const StepModel::Play p = Switch(r.from, r.to);
        EXPECT_EQ(p.anime, r.to);
        EXPECT_EQ(p.blend, r.blend) << r.from << " -> " << r.to;
        EXPECT_EQ(p.phase, r.phase) << r.from << " -> " << r.to;
    }
    struct Mode {
        int from, to, mode;
    } modes[] = {{0, 101, 2}, {0, 38, 1}, {111, 0, 2}, {106, 0, 2}, {106, 5, 0}, {37, 0, 1},
                 {63, 0, 1},  {64, 65, 2}, {64, 80, 0}, {94, 97, 2}, {6, 21, 1}, {21, 146, 1}, {0, 6, 0}};
    for (const Mode& m : modes) {
        Switch(m.from, m.to);
        EXPECT_EQ(W().blend_mode, m.mode) << m.from << " -> " << m.to;
    }
    // In finder mode no blending; no option before a first animation.
    W().flags |= PLYR_FLG_FINDER;
    EXPECT_EQ(Switch(0, 9).blend, 0);
    EXPECT_EQ(Switch(255, 9).option, 0);
}

TEST_F(Anime, StopsOnTheRightFoot) {
    PLYR_WRK& w = W();
    struct Row {
        int from, step, stop;
    } rows[] = {{6, 1, 8}, {6, 2, 8}, {6, 0, 7}, {6, 3, 7}, {21, 1, 23}, {12, 0, 13}, {146, 2, 148},
                {5, -1, 7}, {20, -1, 22}, {30, -1, 8}, {32, -1, 23}, {145, 1, 147}, {6, -1, 0}};
    for (const Row& r : rows) {
        model.step = r.step;
        w.anime = uint8_t(r.from);
        w.flags |= PLYR_FLG_ANIME_END;  // a walk start has played out
        w.move_flags = 0;
        PlyrAnimeCtrl();
        EXPECT_EQ(w.anime, r.stop) << r.from << " step " << r.step;
        EXPECT_EQ(w.walk_step, r.step < 0 ? 255 : r.step);
    }
}

TEST_F(Anime, GaitsStartFromStandingAndLoopOtherwise) {
    PLYR_WRK& w = W();
    struct Row {
        uint64_t flags;
        int from, to;
    } rows[] = {
        {PLYR_MV_WALK, 0, 5},  {PLYR_MV_WALK, 6, 6},   {PLYR_MV_RUN, 0, 20},
        {PLYR_MV_RUN, 6, 21},  {PLYR_MV_WALK | PLYR_MV_ZONE4, 9, 11},
        {PLYR_MV_WALK | PLYR_MV_ZONE2, 15, 16},        {PLYR_MV_WALK | PLYR_MV_ZONE3, 144, 145},
        // Turns.
        {PLYR_MV_TURN_STAND | PLYR_MV_TURN_135 | PLYR_MV_TURN_SIDE1, 0, 36},
        {PLYR_MV_WALK | PLYR_MV_TURN_WALK | PLYR_MV_TURN_135 | PLYR_MV_TURN_SIDE0, 6, 29},
    };
    for (const Row& r : rows) {
        w.anime = uint8_t(r.from);
        w.flags &= ~PLYR_FLG_ANIME_END;
        w.move_flags = r.flags;
        PlyrAnimeCtrl();
        EXPECT_EQ(w.anime, r.to) << r.from;
    }
    // A walk start plays to its end before the loop.
    w.anime = 5;
    w.flags &= ~PLYR_FLG_ANIME_END;
    w.move_flags = PLYR_MV_WALK;
    PlyrAnimeCtrl();
    EXPECT_EQ(w.anime, 5);
    w.flags |= PLYR_FLG_ANIME_END;
    PlyrAnimeCtrl();
    EXPECT_EQ(w.anime, 6);
}

TEST_F(Anime, StandingByHealthZoneAndIdleVariants) {
    PLYR_WRK& w = W();
    w.hp_max = 100;
    w.hp = 20;  // a fifth
    w.anime = 7;
    w.flags |= PLYR_FLG_ANIME_END;
    PlyrAnimeCtrl();
    EXPECT_EQ(w.anime, 4);
    w.hp = 21;
    PlyrAnimeCtrl();
    EXPECT_EQ(w.anime, 0);
    w.move_flags = PLYR_MV_ZONE2;
    PlyrAnimeCtrl();
    EXPECT_EQ(w.anime, 15);
    w.move_flags = 0;

    // The idle variant comes when the timer runs out, and holds bit 19.
    PlyrAnimeCtrl();
    ASSERT_EQ(w.anime, 0);
    EXPECT_GE(w.idle_time, 89);
    EXPECT_LE(w.idle_time, 210);
    w.idle_time = 1;
    PlyrAnimeCtrl();
    EXPECT_TRUE(w.anime >= 1 && w.anime <= 3);
    EXPECT_NE(w.flags & PLYR_FLG_IDLE, 0u);
    const int variant = w.anime;
    w.flags &= ~PLYR_FLG_ANIME_END;
    PlyrAnimeCtrl();
    EXPECT_EQ(w.anime, variant);
    w.flags |= PLYR_FLG_ANIME_END;
    PlyrAnimeCtrl();
    EXPECT_EQ(w.anime, 0);
    EXPECT_EQ(w.flags & PLYR_FLG_IDLE, 0u);
}

TEST_F(Anime, PalFramesTheIdleWaitAndTheCutHold) {
    GetSysWrk()->video_mode = VIDEO_MODE_PAL;
    for (int i = 0; i < 200; ++i) {
        PlyrIdleTimeSet();
        EXPECT_GE(W().idle_time, 75);
        EXPECT_LE(W().idle_time, 175);
    }
    EXPECT_FLOAT_EQ(PlyrGetCamChgTime(), 10.0f);
    GetSysWrk()->video_mode = VIDEO_MODE_NTSC;
    EXPECT_FLOAT_EQ(PlyrGetCamChgTime(), 12.0f);
}

TEST_F(Anime, TheThirdCharactersIdleVariantsBySeededDraws) {
    PlyrSetCurrent(2);
    PLYR_WRK& w = W();
    w.mdl = &model;
    w.mdl_ready = 1;
    Vantor_SRand(1234);
    std::map<int, int> seen;
    constexpr int kDraws = 4000;
    for (int i = 0; i < kDraws; ++i) {
        w.anime = 0;
        w.flags = PLYR_FLG_ANIME_END;
        w.idle_time = 1;
        PlyrAnimeCtrl();
        ++seen[w.anime];
    }
    EXPECT_NEAR(seen[1] / double(kDraws), 0.15, 0.03);
    EXPECT_NEAR(seen[2] / double(kDraws), 0.45, 0.03);
    EXPECT_NEAR(seen[3] / double(kDraws), 0.40, 0.03);
    EXPECT_EQ(seen[1] + seen[2] + seen[3], kDraws);
    w.mdl = nullptr;
}

TEST_F(Anime, DirectionObjectAnimations) {
    PLYR_WRK& w = W();
    // No speed, the on-animation 39: kept until the model's flag 0, then the
    // leave of the foot.
    w.move_flags = PLYR_MV_ALONG | PLYR_MV_ON;
    w.anime = 39;
    model.step = 0;
    EXPECT_EQ(PlyrDirAnimeNo(), 39);
    // A leave that has ended gives none; one that plays goes on.
    w.anime = 40;
    EXPECT_EQ(PlyrDirAnimeNo(), 40);
    w.flags |= PLYR_FLG_ANIME_END;
    EXPECT_EQ(PlyrDirAnimeNo(), -1);
    // Enter: on once it ends.
    w.anime = 38;
    EXPECT_EQ(PlyrDirAnimeNo(), 39);
    w.flags &= ~PLYR_FLG_ANIME_END;
    EXPECT_EQ(PlyrDirAnimeNo(), 38);

    // A speed: the table's candidate, standing or moving.
    w.move_flags = PLYR_MV_WALK | PLYR_MV_ALONG | PLYR_MV_ON;
    w.anime = 0;
    EXPECT_EQ(PlyrDirAnimeNo(), 38);
    w.anime = 11;
    EXPECT_EQ(PlyrDirAnimeNo(), 39);
    // A walk loop on the first foot enters on the other foot.
    w.move_flags = PLYR_MV_RUN | PLYR_MV_AGAINST | PLYR_MV_ENTER;
    w.anime = 6;
    model.step = 1;
    EXPECT_EQ(PlyrDirAnimeNo(), 59);
    // An enter that still plays goes on, unless sideways.
    w.anime = 41;
    EXPECT_EQ(PlyrDirAnimeNo(), 41);
    w.move_flags |= PLYR_MV_SIDEWAYS;
    EXPECT_EQ(PlyrDirAnimeNo(), 53);
    // The main on-animation leaving on the other foot.
    w.move_flags = PLYR_MV_WALK | PLYR_MV_ALONG | PLYR_MV_LEAVE;
    w.anime = 39;
    model.step = 2;
    EXPECT_EQ(PlyrDirAnimeNo(), 46);
}

TEST_F(Anime, HeadTurnFollowsTheRightStickWithinItsLimits) {
    PLYR_WRK& w = W();
    pad_wrk[0].analog[0] = 255;  // right
    pad_wrk[0].analog[1] = 0;    // up: looks up, limited to 40 degrees
    for (int i = 0; i < 20; ++i) PlyrLookCtrl();
    EXPECT_NEAR(w.look_yaw, 0.52359873f, 1e-6f);
    EXPECT_NEAR(w.look_pitch, 0.6981317f, 1e-6f);
    pad_wrk[0].analog[0] = 200;  // inside the dead zone: back by 2 degrees
    pad_wrk[0].analog[1] = 128;
    PlyrLookCtrl();
    EXPECT_NEAR(w.look_yaw, 0.52359873f - 0.034906585f, 1e-6f);
    w.mode = PLYR_MODE_DOOR;
    PlyrLookCtrl();
    EXPECT_NEAR(w.look_yaw, 0.52359873f - 0.034906585f, 1e-6f);
    pad_wrk[0].analog[0] = pad_wrk[0].analog[1] = 128;
}

TEST_F(Anime, IdleAnimationModeEndsOnInputAfterFrame101) {
    PLYR_WRK& w = W();
    PlyrMode11Start();
    EXPECT_EQ(w.mode, PLYR_MODE_IDLE_ANIME);
    EXPECT_EQ(w.anime, 37);
    EXPECT_EQ(model.last.blend, 5);
    EXPECT_EQ(PlyrMode11Ctrl(), 0);  // before frame 101 (no model clock)
    EXPECT_EQ(w.mode, PLYR_MODE_IDLE_ANIME);
    w.anime = 0;  // another animation plays
    EXPECT_EQ(PlyrMode11Ctrl(), 0);
    EXPECT_EQ(w.mode, PLYR_MODE_NORMAL);
    Held(PAD_CROSS | PAD_START);
    Stick(128, 0);
    EXPECT_EQ(PlyrGetInputCount(), 3);
}

}  // namespace PlayerAnimeCases
