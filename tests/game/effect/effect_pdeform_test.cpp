// Parts deform on the device-less renderer: which kinds draw, the fade near
// the camera, the shared phase of one-frame deforms, the breathing of
// motion 6, the ten works and their sweep, and the burst shards.
#include "game/effect/effect_pdeform.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "game/2d/g2d_draw.h"
#include "game/effect/effect_particle.h"
#include "game/system/sys_wrk.h"
#include "tests/game/effect/ene_effect_fixture.h"

namespace effect_pdeform_testCases {

using namespace EneEffectFixture;

// Runs the parts-deform handler directly on slots the tests request, and judges it by the draws
// recorded, the slot's fields and the shared works. Persistent slots can be run again and again,
// while one-frame slots are freed by their run. Since the tests bypass the effect pass, they
// advance the frame counter and call PartsDeformSweep themselves where a new frame matters. Works
// and phases are global, so they are reset around each test.
class PartsDeform : public EneEffectTest {
protected:
    void SetUp() override {
        EneEffectTest::SetUp();
        PartsDeformInit();
        // The phase test compares absolute values such as 2 and 4, which hold only when counting
        // starts from zero.
        for (float& p : pdeform1_passcnt) p = 0.0f;
    }
    void TearDown() override {
        // Frees every world slot, because persistent deforms would otherwise stay in place after
        // the test.
        for (int i = 0; i < EFF_WORLD_SLOTS; ++i) ResetEffects(EffectGetModelCont(i));
        PartsDeformInit();
        EneEffectTest::TearDown();
    }
    // A persistent deform of a kind at distance `z` in front of the camera,
    // strength 100 %.
    EFFECT_CONT* Persistent(int kind, float z, float half = 0.05f) {
        point[2] = z;
        EFFECT_CONT* s = CallPartsDeform3_2(kind, half, half, point, &strength);
        EXPECT_NE(s, nullptr);
        return s;
    }
    // Goes through the general request with the one-frame flag. The handler frees such a slot when
    // it runs, so each further run needs a new request.
    EFFECT_CONT* OneFrame(int kind, float z) {
        point[2] = z;
        return SetEffects(22, EFF_REQ_ONE_FRAME, kind, 100, 0.05f, 0.05f, point, 0, 0, 0, nullptr, nullptr,
                          nullptr, nullptr, 128, 128, 128);
    }
    // Runs the handler; the number of draws it made.
    size_t Run(EFFECT_CONT* s) {
        // The difference in the draw count tells a refused or empty deform (0) from a drawn one
        // (1).
        const size_t before = Draws();
        SetPartsDeform(s);
        return Draws() - before;
    }
    // The largest vertex alpha (0..128) of the last draw.
    static float MaxAlpha() {
        // Needs at least one recorded draw. Vertex alpha is stored as a fraction, so 0.5 comes out
        // as 64.
        const DrawCommand& d = g_renderer.frame.draws.back();
        float a = 0.0f;
        for (uint32_t i = 0; i < d.vertex_count; ++i) a = std::max(a, Vertex(d, i).a * 128.0f);
        return a;
    }
    float point[4] = {0.0f, 0.0f, 20.0f, 1.0f};
    float strength = 100.0f;
};

TEST_F(PartsDeform, MotionZeroKindsDrawNothingAndKind25EndsAtOnce) {
    EFFECT_CONT* shown = Persistent(1, 20.0f);
    ASSERT_EQ(Run(shown), 1u);
    // 16 x 16 cells with six vertices each make 1536.
    EXPECT_EQ(g_renderer.frame.draws.back().vertex_count, 16u * 16u * 6u) << "two triangles a cell";
    for (const int kind : {0, 10, 20, 30}) EXPECT_EQ(Run(Persistent(kind, 20.0f)), 0u) << kind;
    EFFECT_CONT* k25 = Persistent(25, 20.0f);
    EXPECT_EQ(Run(k25), 0u);
    // An eff_type of 0 marks a free slot; this one goes on its first run although it was requested
    // as persistent.
    EXPECT_EQ(k25->eff_type, 0) << "kind 25 frees its slot";
    EXPECT_EQ(EffectObjPartsDeformBlurCheck(Persistent(14, 20.0f)), 1);
    EXPECT_EQ(EffectObjPartsDeformBlurCheck(shown), 0);
}

TEST_F(PartsDeform, APointNearTheCameraIsHiddenAndFadesInUpTo8) {
    const struct {
        // The alpha rises in a line from z 4 to z 8: 128 x (6 - 4) / 4 = 64 at z 6. Nearer than 4
        // it stays 0 and beyond 8 it stays 128.
        float z, alpha;
    } cases[] = {{3.5f, 0.0f}, {4.0f, 0.0f}, {6.0f, 64.0f}, {8.0f, 128.0f}, {12.0f, 128.0f}};
    for (const auto& c : cases) {
        PartsDeformInit();
        // A hidden point still makes its draw, only with alpha 0, so the count is 1 for every
        // distance.
        ASSERT_EQ(Run(Persistent(9, c.z)), 1u) << c.z;
        EXPECT_NEAR(MaxAlpha(), c.alpha, 0.6f) << c.z;
    }
}

TEST_F(PartsDeform, OneFrameDeformsOfAMotionShareAPhaseAdvancedOnceAFrame) {
    GetSysWrk()->frame_count = 100;
    ASSERT_EQ(Run(OneFrame(1, 20.0f)), 1u);
    // Taken by value, because the next run adds to the draws vector and could move its elements.
    const DrawCommand first = g_renderer.frame.draws.back();
    EXPECT_FLOAT_EQ(pdeform1_passcnt[1], 2.0f);
    EFFECT_CONT* second = OneFrame(1, 20.0f);
    ASSERT_EQ(Run(second), 1u);
    EXPECT_FLOAT_EQ(pdeform1_passcnt[1], 2.0f) << "the same frame: no second advance";
    EXPECT_EQ(second->eff_type, 0) << "a one-frame deform frees its slot";
    const DrawCommand& again = g_renderer.frame.draws.back();
    // A stride of 37 is one more than a multiple of 6, so successive samples step through all six
    // vertices of a cell.
    for (uint32_t i = 0; i < first.vertex_count; i += 37)
        ASSERT_FLOAT_EQ(Vertex(first, i).y, Vertex(again, i).y) << "both draw the same grid, vertex " << i;
    ++GetSysWrk()->frame_count;
    Run(OneFrame(1, 20.0f));
    EXPECT_FLOAT_EQ(pdeform1_passcnt[1], 4.0f);
    // The frame counter still advances below, so only the photo sequence can be holding the phase.
    eff_wrk.photo_seq = 1;
    ++GetSysWrk()->frame_count;
    Run(OneFrame(1, 20.0f));
    EXPECT_FLOAT_EQ(pdeform1_passcnt[1], 4.0f) << "frozen while the photo sequence runs";
}

TEST_F(PartsDeform, MotionSixShrinksByAFifthAtEachSignChangeUntilItStops) {
    EFFECT_CONT* s = Persistent(6, 20.0f);
    // Holds the starting amplitude and then each new value once, which turns 700 frames into a
    // short list of steps.
    std::vector<float> amps{s->fval[1]};
    for (int frame = 0; frame < 700; ++frame) {
        // Stands in for the sweep of a new frame; the deform keeps its work because it is run
        // after every sweep.
        PartsDeformSweep();
        ASSERT_EQ(Run(s), 1u);
        if (s->fval[1] != amps.back()) amps.push_back(s->fval[1]);
    }
    ASSERT_GE(amps.size(), 3u);
    // Leaves out the last entry, which is the jump to 0 and not a step of 0.8.
    for (size_t i = 1; i + 1 < amps.size(); ++i) EXPECT_FLOAT_EQ(amps[i], amps[i - 1] * 0.8f) << i;
    EXPECT_EQ(amps.back(), 0.0f);
    // The last amplitude above zero thus lies over 0.02 and at most 0.025: 0.024 would give 0.0192
    // and stop, while 0.026 would give 0.0208 and go on.
    EXPECT_LE(amps[amps.size() - 2] * 0.8f, 0.02f) << "it stops once a fifth less is 0.02 or below";
    EXPECT_GT(amps[amps.size() - 2], 0.02f);
}

TEST_F(PartsDeform, TenWorksServeTenDeformsAndAnUnusedWorkIsFreedTheNextFrame) {
    std::vector<EFFECT_CONT*> slots;
    for (int i = 0; i < 11; ++i) slots.push_back(Persistent(1, 20.0f));
    for (int i = 0; i < 10; ++i) ASSERT_EQ(Run(slots[i]), 1u) << i;
    EXPECT_EQ(Run(slots[10]), 0u) << "the eleventh finds no free work";
    // dat_b[4] holds the index of the slot's work, and 255 means it has none.
    EXPECT_EQ(slots[10]->dat_b[4], 255) << "and tries again later";
    // Frame 2: all but deform 3 draw; the sweep that follows keeps its work
    // (used in frame 1), the one after frees it.
    PartsDeformSweep();
    for (int i = 0; i < 10; ++i)
        if (i != 3) Run(slots[i]);
    EXPECT_EQ(efi[slots[3]->dat_b[4]].in_use, 1);
    PartsDeformSweep();
    EXPECT_EQ(efi[slots[3]->dat_b[4]].in_use, 0) << "unused for a frame: freed";
    EXPECT_EQ(Run(slots[10]), 1u) << "the eleventh takes the freed work";
    // Slot 3 still carries the index of the work it lost, so an index in dat_b[4] does not by
    // itself prove ownership.
    EXPECT_EQ(slots[10]->dat_b[4], slots[3]->dat_b[4]);
}

TEST_F(PartsDeform, TheSecondBuilderPreparesItsSharedWorksOnce) {
    // 1 means the shared works are still to be prepared; the first run of a second-builder kind
    // clears it.
    EXPECT_EQ(init_pdef2, 1);
    ASSERT_EQ(Run(OneFrame(21, 20.0f)), 1u);
    EXPECT_EQ(init_pdef2, 0);
    for (int i = 0; i < PDEFORM_VERTS; ++i) {
        ASSERT_GE(pefi_once[0].v[i].amp, 0.1f) << i;
        ASSERT_LE(pefi_once[0].v[i].amp, 0.5001f) << i;
    }
    for (int kind = 26; kind <= 29; ++kind) EXPECT_EQ(Run(OneFrame(kind, 20.0f)), 1u) << "undeformed: " << kind;
}

TEST_F(PartsDeform, AShardShowsTheFrameCopyUnderItWithAClearRim) {
    const float pos[4] = {0.0f, 0.0f, 10.0f, 1.0f};
    // The copy has to exist before the shard is drawn, as the shard samples it.
    LocalCopyLtoL(1, 0, 0x2BC0);  // the bursts' half-size frame copy
    const size_t before = Draws();
    EffRefractShardDraw(pos, 0.5f, 0.5f, 200, 200, 200, 100);
    ASSERT_EQ(Draws(), before + 1);
    const DrawCommand& d = g_renderer.frame.draws.back();
    ASSERT_EQ(d.vertex_count, 12u) << "a fan of four triangles";
    for (uint32_t i = 0; i < d.vertex_count; ++i) {
        const SpriteVertex& v = Vertex(d, i);
        // Turns clip coordinates into 640 x 448 pixels with y flipped: (0, 0) becomes (320, 224),
        // and y = 1 becomes the top row.
        const float x = (v.x + 1.0f) * 320.0f, y = (1.0f - v.y) * 224.0f;
        // Every third vertex is the fan's centre with the full alpha of 100; the other two lie on
        // the rim at 0.
        EXPECT_NEAR(v.a * 128.0f, i % 3 == 0 ? 100.0f : 0.0f, 0.6f) << i;
        // Within about two texels of the frame pixel under it.
        EXPECT_NEAR(v.u * 640.0f, x, 4.5f) << i;
        EXPECT_NEAR(v.v * 448.0f, y, 4.5f) << i;
    }
    const float off[4] = {0.0f, 0.0f, -10.0f, 1.0f};
    EffRefractShardDraw(off, 0.5f, 0.5f, 200, 200, 200, 100);
    EXPECT_EQ(Draws(), before + 1) << "behind the camera: skipped";
}

}  // namespace effect_pdeform_testCases
