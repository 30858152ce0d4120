// A scripted pad walks a character built from a synthetic model package,
// turns it and stops it, through whole player frames: the model's root
// motion moves the character along its facing, the animations go from
// standing to the walk start, its loop and the stop on the foot the model
// reports.
#include <gtest/gtest.h>

#include <cmath>

#include "game/file/file_cache.h"
#include "game/file/fileload.h"
#include "game/graph3d/char_model.h"
#include "game/graph3d/gra3d.h"
#include "game/graph3d/gs_reg.h"
#include "game/graph3d/mmanage.h"
#include "game/ingame/anime_code_game.h"
#include "game/system/heap.h"
#include "player_fixture.h"
#include "support/model_writer.h"
#include "support/sound_system.h"
#include "vantor/vantor_memory.h"
#include "port/port_over_shoulder.h"
#include "vantor/vantor_over_shoulder.h"

namespace PlayerWalkCases {

using PlayerFixture::kPi;

constexpr int kPkg = 6200, kMot = 6201;
constexpr int kBones = 27;

TestSound::System walk_files([](TestSound::DataSet& set) {
    set.Add(kPkg, TestData::StarPackage(kBones));
    set.Add(kMot, TestData::StarMotionFile(kBones));
    heapCtrlInit(GetSystemHeapWrkP(), 0x1000000, 0x2000000);
});

// The character model with its animation state open to the test, which
// plays the model's part: it starts the motion of each new animation (the
// walk on motion 0, whose root motion moves 100 a frame forward, anything
// else on motion 1, which has none) and ends animations when told.
class WalkModel : public CharPlayerModel {
public:
    using CharPlayerModel::CharPlayerModel;
    AnimeCodeManagerGame* Anime() { return anime_; }
    // No script interpreter: the scripts run without starting motions.
    void CreateAnimeHandler() override {}
};

class Walk : public PlayerFixture::Player {
protected:
    void SetUp() override {
        ASSERT_TRUE(walk_files.Start());
        Player::SetUp();
        InitGsRegCache();
        gra3dInit(Vantor_GetHostPointer(0x8E0000), 0x10000);
        gra3dcamSetPosition(0.0f, 0.0f, -100.0f);  // behind the character
        gra3dcamSetTarget(0.0f, 0.0f, 0.0f, 1);
        gra3dApplyCamera(nullptr, 1, 1);
        // Movement refers to a fixed yaw 0 (as the over-the-shoulder camera
        // gives it), not to the yaw from the camera, which the walk changes.
        Vantor_OverShoulderCamera fixed{};
        fixed.move_yaw = [](int, float* out, float) {
            if (out != nullptr) *out = 0.0f;
            return 1;
        };
        Vantor_OverShoulderSetCamera(&fixed);
        model_collision_set.Init();
        ASSERT_EQ(model.Load(0, 0, kPkg, kMot, -1), 1);
        ASSERT_TRUE(TestSound::WaitUntil([] { return AllFileLoadIsEnd() == 1; }));
        file_cache.PollAll();
        ASSERT_EQ(model.IsLoaded(), 1);
        W().mdl = &model;
    }
    void TearDown() override {
        W().mdl = nullptr;
        Vantor_OverShoulderSetCamera(PortOverShoulder::Camera());
        Player::TearDown();
    }

    // One player frame, then the motion of a new animation.
    void Frame() {
        const int before = W().anime;
        PlayerMain();
        if (W().anime != before) model.GetManager()->PlayMotion(IsWalk(W().anime) ? 0 : 1, 0, 1.0f, 1.0f);
        model.Anime()->flags[0] = 0;
    }
    static bool IsWalk(int anime) { return anime == 5 || anime == 6; }
    void EndAnime() { model.Anime()->cur.ended = 1; }

    WalkModel model{&plyr_wrk[0]};
};

TEST_F(Walk, AScriptedPadWalksTurnsAndStopsTheCharacter) {
    PLYR_WRK& w = W();
    Frame();
    EXPECT_EQ(w.anime, 0);  // standing
    EXPECT_EQ(w.walk_step, 0);

    // Stick pushed away: the walk starts, plays out and loops, moving the
    // character forward (+z) by the walk's root motion.
    Stick(128, 0);
    Frame();
    EXPECT_EQ(w.anime, 5);
    EXPECT_EQ(w.move_flags & PLYR_MV_SPEED, PLYR_MV_WALK);
    Frame();
    EXPECT_EQ(w.anime, 5);  // the start plays to its end
    EndAnime();
    Frame();
    EXPECT_EQ(w.anime, 6);
    const float z0 = w.pos[2];
    for (int i = 0; i < 3; ++i) Frame();
    EXPECT_GT(w.pos[2], z0 + 250.0f);
    EXPECT_NEAR(w.rot[1], 0.0f, 1e-4f);

    // Stick to the right: a walking turn of 90 degrees at 9.7 degrees a
    // frame, then the walk goes along +x.
    Stick(255, 128);
    for (int i = 0; i < 12; ++i) Frame();
    EXPECT_NEAR(w.rot[1], std::atan2(127.0f, -1.0f), 1e-4f);
    const float x0 = w.pos[0];
    Frame();
    EXPECT_GT(w.pos[0], x0 + 90.0f);
    EXPECT_EQ(w.anime, 6);

    // Let go: the walk goes on to the loop's stop point, then stops on the
    // foot the model reports (motion 1 is no walk group: step 0) and stands
    // once the stop has played.
    Stick(128, 128);
    Frame();
    EXPECT_EQ(w.anime, 6);
    model.Anime()->flags[0] = 1;
    Frame();
    EXPECT_EQ(w.move_flags & PLYR_MV_SPEED, 0u);
    EXPECT_EQ(w.anime, 7);
    EndAnime();
    Frame();
    EXPECT_EQ(w.anime, 0);
    const float x1 = w.pos[0];
    Frame();
    EXPECT_NEAR(w.pos[0], x1, 1e-3f);  // standing still
}

}  // namespace PlayerWalkCases
