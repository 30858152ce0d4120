#include "game/sound/sound3d.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

class Sound3D : public ::testing::Test {
protected:
    void SetUp() override {
        // What the sound system's start installs.
        Snd3DInit();
        const SND_3D_ENV env = {0.8f, 0.1f, 0.7f, 0.3f, 30.0f, 2.0f};
        snd3DSetEnvironment(&env);
        snd3DSet1Meter(20.0f);
        Vu0Vector pos = {0, 0, 0, 1}, facing = {0, 0, 1, 0};
        const Vu0Vector up = {1, 0, 0, 0};
        SND_3D_SET set = {pos, nullptr, facing};
        SndSetListener(&set, up);
        Snd3DMain();
        Snd3DSetCalcFunc(nullptr);
    }
    void TearDown() override {
        for (SND_3D_WRK* w : made) Snd3DFreeWrk(w);
    }

    SND_3D_WRK* Create(float x, float y, float z, float* velocity = nullptr) {
        Vu0Vector pos = {x, y, z, 1};
        SND_3D_SET set = {pos, velocity, nullptr};
        SND_3D_WRK* w = Snd3DCreateWrk(&set);
        if (w) made.push_back(w);
        return w;
    }

    std::vector<SND_3D_WRK*> made;
};

TEST_F(Sound3D, EarVolumesFromDistanceAndDirection) {
    struct Case {
        float x, y, z;
        int left, right;
    };
    const Case cases[] = {
        {0, 0, 0, 16383, 1638},     // at the listener
        {0, 0, 40, 13106, 13106},   // straight ahead, near
        {0, 0, 700, 3931, 3931},    // beyond the far distance
        {0, 0, -40, 11468, 11468},  // straight behind: rear factor
    };
    for (const Case& c : cases) {
        SND_3D_WRK* w = Create(c.x, c.y, c.z);
        ASSERT_NE(w, nullptr);
        VOLSET v;
        short pitch;
        Snd3DGetVal(w, &v, &pitch);
        EXPECT_EQ(v.left, c.left) << c.z;
        EXPECT_EQ(v.right, c.right) << c.z;
        EXPECT_EQ(pitch, 4096);
    }
    // Side = up x facing = (0, -1, 0): a source toward -y has s > 0 and the
    // near ear on the left; toward +y the ears swap.
    SND_3D_WRK* a = Create(0, -40, 0);
    SND_3D_WRK* b = Create(0, 40, 0);
    VOLSET va, vb;
    short p;
    Snd3DGetVal(a, &va, &p);
    Snd3DGetVal(b, &vb, &p);
    EXPECT_EQ(va.left, 16383);
    EXPECT_EQ(va.right, 1638);
    EXPECT_EQ(vb.left, 1638);
    EXPECT_EQ(vb.right, 16383);
    // Half way between near (40) and far (600): g = 16383 x 0.5.
    SND_3D_WRK* mid = Create(0, 0, 320);
    Snd3DGetVal(mid, &va, &p);
    EXPECT_EQ(va.left, static_cast<int>(0.8f * (16383.0f * 0.5f)));
}

TEST_F(Sound3D, DopplerFollowsTheSourceOnly) {
    Vu0Vector toward = {0, 0, -680, 0};
    SND_3D_WRK* w = Create(0, 0, 100, toward);
    VOLSET v;
    short pitch;
    Snd3DGetVal(w, &v, &pitch);
    EXPECT_EQ(pitch, 4551);  // 4096 x 6800 / (6800 - 680)

    Vu0Vector away = {0, 0, 680, 0};
    const SND_3D_SET moved = {w->position, away, nullptr};
    snd3DSetSET(w, &moved);
    Snd3DMain();
    Snd3DGetVal(w, &v, &pitch);
    EXPECT_EQ(pitch, 3723);  // 4096 x 6800 / 7480

    // A standing source keeps 4096 however the listener moves.
    SND_3D_WRK* still = Create(0, 0, 100);
    Vu0Vector pos = {0, 0, 0, 1}, vel = {0, 0, 500, 0}, facing = {0, 0, 1, 0};
    const Vu0Vector up = {1, 0, 0, 0};
    SND_3D_SET listener = {pos, vel, facing};
    SndSetListener(&listener, up);
    Snd3DMain();
    Snd3DGetVal(still, &v, &pitch);
    EXPECT_EQ(pitch, 4096);
    // The moving source now also hears the listener coming.
    Snd3DGetVal(w, &v, &pitch);
    EXPECT_EQ(pitch, static_cast<short>(4096.0f * (6800.0f + 500.0f) / (6800.0f + 680.0f)));
}

TEST_F(Sound3D, TableHookAndRecalculation) {
    for (int i = 0; i < SND_3D_WRK_MAX; ++i) ASSERT_NE(Create(0, 0, 10), nullptr);
    EXPECT_EQ(Create(0, 0, 10), nullptr);
    Snd3DFreeWrk(made.back());
    made.pop_back();
    SND_3D_WRK* w = Create(0, 0, 40);
    ASSERT_NE(w, nullptr);

    // Moving a source takes effect at the next frame's pass.
    const Vu0Vector far = {0, 0, 700, 1};
    Snd3DSetPosition(w, far);
    EXPECT_EQ(w->val.left, 13106);
    Snd3DMain();
    EXPECT_EQ(w->val.left, 3931);
    EXPECT_EQ(w->flags & SND_3D_RECALC, 0u);

    Snd3DSetCalcFunc([](SND_3D_VAL* r, SND_3D_WRK*, SND_3D_LISTENER*, int) {
        r->left = 1;
        r->right = 2;
        r->pitch = 3;
    });
    Snd3DSetPosition(w, far);
    Snd3DMain();
    EXPECT_EQ(w->val.left, 1);
    EXPECT_EQ(w->val.pitch, 3);
    Snd3DSetCalcFunc(nullptr);

    const Vu0Vector v = {3, 0, 4, 0}, dir = {1, 0, 0, 0};
    EXPECT_FLOAT_EQ(GetLenDirection(v, dir), 3.0f);
    const Vu0Vector zero = {0, 0, 0, 0};
    EXPECT_EQ(GetLenDirection(zero, dir), 0.0f);
}

}  // namespace
