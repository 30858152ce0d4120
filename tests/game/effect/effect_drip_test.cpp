// Water drips: one floor point starts one drip, the PAL timings, the splash
// burst of the floor's kind with the drip's owner, and the sprite in
// monochrome mode.
#include "game/effect/effect_drip.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "game/common/single_link_list.h"
#include "game/effect/effect.h"
#include "game/effect/effect_kind1d.h"
#include "game/effect/effect_particle.h"
#include "game/system/sys_wrk.h"
#include "tests/game/effect/ene_effect_fixture.h"

namespace effect_drip_testCases {

using namespace EneEffectFixture;

// Follows water drips from their request to the splash and the particle burst it asks for. Drips
// and floor points wait in separate slots of eff_drip_mgr until EffDripMain pairs a drip with a
// floor point near enough beneath it; the drip then takes over the floor's height and splash kind.
// The cases either run the manager or step one drip by hand. Video mode, particles and slots are
// global, so TearDown restores or empties them.
class Drips : public EneEffectTest {
protected:
    void TearDown() override {
        GetSysWrk()->video_mode = VIDEO_MODE_NTSC;
        EffParticleCut(-1, -1);
        EffDripCut(-1);
        EffDripFloorCut(-1);
        EneEffectTest::TearDown();
    }
    static EffDrip* Drip(int i) { return eff_drip_mgr->drip[i]; }
    const float top[4] = {0.0f, -3.0f, 20.0f, 1.0f};
    const float floor[4] = {0.3f, 2.0f, 20.0f, 1.0f};
};

TEST_F(Drips, OfTwoDripsOverOneFloorPointOnlyTheFirstStarts) {
    EffDripReq(top, 0, 11);
    EffDripReq(top, 0, 12);
    EffDripFloorReq(floor, 1, 13);
    ASSERT_NE(Drip(1), nullptr);
    EffDripMain();
    EXPECT_EQ(Drip(0)->active, 1);
    EXPECT_EQ(Drip(0)->floor_y, 2.0f);
    EXPECT_EQ(Drip(0)->splash, 1);
    EXPECT_EQ(Drip(1)->active, 0) << "the floor point is used up";
    // Pairing empties the slot, which is why the second drip finds nothing although it hangs at
    // the same place.
    EXPECT_EQ(eff_drip_mgr->floor[0], nullptr);
    // A floor point cut before a drip finds it starts nothing.
    EffDripFloorReq(floor, 1, 14);
    EffDripFloorCut(14);
    EffDripMain();
    EXPECT_EQ(Drip(1)->active, 0);
    const float far[4] = {5.0f, 2.0f, 20.0f, 1.0f};
    EffDripFloorReq(far, 1, 15);
    EffDripMain();
    EXPECT_EQ(Drip(1)->active, 0) << "a unit away or more";
}

TEST_F(Drips, PalGrowthTakesThirteenFramesAndTheSplashFadesOverThree) {
    GetSysWrk()->video_mode = VIDEO_MODE_PAL;
    EffDripReq(top, 0, 1);
    EffDripFloorReq(floor, 9, 1);  // no burst for kind 9
    EffDripMain();
    EffDrip* d = Drip(0);
    // The drip is already paired, so ending its wait by hand makes the next step begin the growth,
    // and the count starts from a known point.
    d->timer = 0;
    d->Step();
    ASSERT_EQ(d->state, EffDrip::GROW);
    int frames = 0;
    while (d->state == EffDrip::GROW && frames < 50) d->Step(), ++frames;
    EXPECT_EQ(frames, 13);
    EXPECT_NEAR(d->size, 0.2f, 1e-6f);
    EXPECT_EQ(d->alpha, 25);
    while (d->state != EffDrip::SPLASHED && frames < 500) d->Step(), ++frames;
    ASSERT_EQ(d->state, EffDrip::SPLASHED);
    EXPECT_EQ(d->pos[1], 2.0f);
    // Each entry is the alpha after one step, cut to a whole number: 25 x 1, then 25 x 0.5 = 12.5
    // as 12, then 0.
    std::vector<int> fade;
    while (d->state == EffDrip::SPLASHED) d->Step(), fade.push_back(d->alpha);
    EXPECT_EQ(fade, (std::vector<int>{25, 12, 0})) << "timer x 0.5 of the drip's 25";
    EXPECT_EQ(d->state, EffDrip::WAIT);
    EXPECT_EQ(d->pos[1], -3.0f);
    // The drip goes back to its starting height still active, so it can fall again without a new
    // floor point.
    EXPECT_EQ(d->active, 1) << "its floor stays";
    EXPECT_EQ(EffKind1DListC.count, 0);
}

TEST_F(Drips, ASplashRequestsTheBurstOfItsFloorKindWithTheDripsOwner) {
    for (int kind = 0; kind < 4; ++kind) {
        // The drip and burst of the previous round must go first, or the count would not start at
        // zero.
        EffDripCut(-1);
        EffParticleCut(-1, -1);
        EffDripReq(top, 2, 40 + kind);
        // The floor point has owner 99 and the drip 40 + kind, so the owner on the burst tells
        // which of them it came from.
        EffDripFloorReq(floor, kind, 99);
        for (int f = 0; f < 300 && EffKind1DListC.count == 0; ++f) EffDripMain();
        ASSERT_EQ(EffKind1DListC.count, 1) << kind;
        const auto* c = static_cast<const EFF_PARTICLE_CTRL*>(SingleLinkListCellBodyPtr(EffKind1DListC.head));
        // The burst type follows the floor kind: kind 2 asks for type 9.
        EXPECT_EQ(c->type, uint32_t(7 + kind));
        EXPECT_EQ(c->owner, 40 + kind);
        EXPECT_FLOAT_EQ(c->origin[1], 2.0f);
    }
}

TEST_F(Drips, MonochromeMovesTypesZeroAndOneToTheOtherSprite) {
    EffDripReq(top, 0, 1);
    EffDripReq(top, 2, 2);
    EffDripFloorReq(floor, 9, 1);
    const float floor2[4] = {0.0f, 2.0f, 20.0f, 1.0f};
    EffDripFloorReq(floor2, 9, 1);
    EffDripMain();
    // Both drips are forced into the same visible state, so each draws one quad and the sprite
    // depends on the type and the monochrome switch.
    for (EffDrip* d : {Drip(0), Drip(1)}) {
        d->state = EffDrip::HANG;
        d->timer = 100;
        d->alpha = 20;
        d->size = 0.2f;
    }
    const auto uvs = [this] {
        const size_t before = Quads();
        // Drawing without a step leaves the drips unchanged between the two samples.
        eff_drip_mgr->Draw();
        EXPECT_EQ(Quads() - before, 2u);
        return std::pair{Quad(before).tex0, Quad(before + 1).tex0};
    };
    const auto colour = uvs();
    EXPECT_NE(colour.first, colour.second) << "sprites 58 and 59";
    eff_wrk.monochrome = 1;
    const auto mono = uvs();
    EXPECT_EQ(mono.first, mono.second) << "both 59";
    EXPECT_EQ(mono.second, colour.second) << "type 2 keeps its sprite";
}

}  // namespace effect_drip_testCases
