// Butterflies: the fade near the player, a free butterfly's life, a
// targeted one waiting at its target, the target rows and unknown ids.
#include "game/effect/effect_butterfly.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "game/common/single_link_list.h"
#include "game/effect/effect.h"
#include "game/ingame/ingame_wrk.h"
#include "game/player/plyr_wrk.h"
#include "tests/game/effect/ene_effect_fixture.h"

namespace effect_butterfly_testCases {

using namespace EneEffectFixture;

// Runs butterflies and their sparkles frame by frame and checks their fades, flight and removal. A
// request puts a cell on the ButterFlyDispCtrl list, Frame advances the butterflies before the
// sparkles, and the cases read the result from the list's head or from the quads drawn. The player
// pointer has to be set before the first frame, because nearness to the player decides how much
// shows. Both lists are global, so TearDown empties them before it clears the pointer.
class Butterflies : public EneEffectTest {
protected:
    void SetUp() override {
        EneEffectTest::SetUp();
        plyr_.pos[3] = 1.0f;
        ingame_wrk.plyr = &plyr_;
    }
    void TearDown() override {
        EffectButterflyAllCut();
        EffectButterflyParticleAllCut();
        ingame_wrk.plyr = nullptr;
        EneEffectTest::TearDown();
    }
    static BUTTERFLY_DISP* First() {
        return ButterFlyDispCtrl.head != nullptr
                   ? static_cast<BUTTERFLY_DISP*>(SingleLinkListCellBodyPtr(ButterFlyDispCtrl.head))
                   : nullptr;
    }
    void Frame() {
        EffectButterflyMain();
        EffectButterflyParticleMain();
    }
    PLYR_WRK plyr_{};
    float spot[4] = {0.0f, 0.0f, 30.0f, 1.0f};
};

TEST_F(Butterflies, NearThePlayerNothingShowsAndSparklesAreBornClear) {
    plyr_.pos[2] = 25.0f;  // five units away
    EffectButterflyReqTarget(1, 0, spot, spot);
    float brightest = 0.0f;
    for (int f = 0; f < 200; ++f) {
        // Quads pile up over the frames, so the count taken before the frame marks where its own
        // quads begin.
        const size_t before = Quads();
        Frame();
        for (size_t d = before; d < Quads(); ++d) brightest = std::max(brightest, float(Quad(d).a));
    }
    EXPECT_EQ(brightest, 0.0f);
    ASSERT_GT(ButterFlyParticleCtrl.count, 0) << "sparkles were born";
    for (SLL_CELL* c = ButterFlyParticleCtrl.head; c != nullptr; c = c->next)
        EXPECT_EQ(static_cast<BUTTERFLY_PARTICLE*>(SingleLinkListCellBodyPtr(c))->alpha_scale, 0.0f);

    plyr_.pos[2] = -100.0f;  // far: the glow shows
    const size_t before = Quads();
    Frame();
    ASSERT_GT(Quads(), before);
    EXPECT_GE(float(Quad(before).a), 8.0f);
}

TEST_F(Butterflies, AFreeOneFadesInHoldsFadesOutAndGoesAt450) {
    plyr_.pos[2] = -500.0f;
    ASSERT_NE(EffectButterflyReq(spot), nullptr);
    BUTTERFLY_DISP* b = First();
    std::vector<float> alpha;
    // Entry n is the alpha after n + 1 frames. The life is 32 in, 386 held and 32 out, 450 in all:
    // entry 16 is 16/32, entry 418 starts the fade at 32/32 and entry 449 is 1/32. The next frame
    // removes the butterfly, so b must not be read after it.
    for (int f = 0; f < 450; ++f) Frame(), alpha.push_back(b->alpha);
    EXPECT_FLOAT_EQ(alpha[0], 0.0f);
    EXPECT_FLOAT_EQ(alpha[16], 0.5f);
    EXPECT_FLOAT_EQ(alpha[31], 31.0f / 32.0f);
    EXPECT_FLOAT_EQ(alpha[32], 1.0f) << "in over 32 frames";
    EXPECT_FLOAT_EQ(alpha[417], 1.0f) << "held 386";
    EXPECT_FLOAT_EQ(alpha[418], 1.0f);
    EXPECT_FLOAT_EQ(alpha[419], 31.0f / 32.0f);
    EXPECT_FLOAT_EQ(alpha[449], 1.0f / 32.0f);
    EXPECT_EQ(EffectButterflyNumGet(), 1);
    Frame();
    EXPECT_EQ(EffectButterflyNumGet(), 0);
}

TEST_F(Butterflies, ATargetedOneAtItsTargetWaitsThenFliesAndFadesOut) {
    plyr_.pos[2] = -500.0f;
    EffectButterflyReqTarget(7, 1, spot, spot);
    BUTTERFLY_DISP* b = First();
    ASSERT_NE(b, nullptr);
    for (int f = 0; f < 60; ++f) Frame();
    // The comparison is bit for bit over x, y and z, so even a tiny drift while waiting would
    // fail.
    EXPECT_EQ(std::memcmp(b->pos, spot, 3 * sizeof(float)), 0) << "start = target: no speed";
    EXPECT_FLOAT_EQ(b->alpha, 1.0f) << "faded in";

    float away[4] = {0.0f, 0.0f, 60.0f, 1.0f};
    EffectButterflyChangeTarget(99, away);
    EffectButterflyFadeOut(99);
    for (int f = 0; f < 20; ++f) Frame();
    EXPECT_EQ(std::memcmp(b->pos, spot, 3 * sizeof(float)), 0) << "an unknown id changes nothing";
    // A zero out_time shows that the fade for id 99 did not start on this butterfly.
    EXPECT_EQ(b->out_time, 0);

    EffectButterflyChangeTarget(7, away);
    for (int f = 0; f < 20; ++f) Frame();
    EXPECT_GT(b->pos[2], spot[2]) << "flying to the new target";
    EXPECT_NEAR(std::hypot(b->vel[0], b->vel[1], b->vel[2]), 0.2f, 1e-4f);
    EffectButterflyFadeOut(7);
    // The limit of 100 ends the loop if the butterfly never leaves; the count check then fails
    // instead of the test hanging.
    int frames = 0;
    while (EffectButterflyNumGet() > 0 && frames < 100) Frame(), ++frames;
    EXPECT_EQ(frames, 32) << "30 of fade, then gone the frame after";
}

TEST_F(Butterflies, TargetRowsOutsideTheTableUseRowZero) {
    const int32_t* row0 = EffectButterflyTargetParameterPtrGetPublic(0);
    // The addresses are compared, so an index past the end or below zero must return row 0 itself
    // and not a row with equal values.
    EXPECT_EQ(EffectButterflyTargetParameterPtrGetPublic(5), row0);
    EXPECT_EQ(EffectButterflyTargetParameterPtrGetPublic(-1), row0);
    EXPECT_EQ(EffectButterflyTargetParameterPtrGetPublic(2)[0], 1000);
    plyr_.pos[2] = -500.0f;
    float away[4] = {0.0f, 0.0f, 90.0f, 1.0f};
    EffectButterflyReqTarget(3, 5, spot, away);
    // No frame has run yet, so the request itself sets the speed and the fade-in time. The target
    // lies 60 units off, which gives the velocity a direction.
    BUTTERFLY_DISP* b = First();
    EXPECT_NEAR(std::hypot(b->vel[0], b->vel[1], b->vel[2]), 0.2f, 1e-4f) << "row 0's speed";
    EXPECT_EQ(b->in_time, 30);
}

}  // namespace effect_butterfly_testCases
