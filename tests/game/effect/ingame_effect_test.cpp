// The in-game effect controller: the lens-function entries from request to
// release and their large hits, the hand-light flare level, the high-contrast
// fade, the particle end point and the candle flicker.
#include "game/effect/ingame_effect.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "game/common/single_link_list.h"
#include "game/effect/effect.h"
#include "game/effect/effect_butterfly.h"
#include "game/effect/effect_ene.h"
#include "game/effect/effect_ene_large_hit.h"
#include "game/effect/effect_ene_particle.h"
#include "game/effect/effect_fire.h"
#include "game/effect/effect_particle.h"
#include "game/effect/effect_kind1d.h"
#include "game/effect/effect_preset.h"
#include "support/call_log.h"
#include "game/ingame/ingame_internal.h"
#include "game/ingame/ingame_wrk.h"
#include "game/photo/fndr_parts.h"
#include "game/player/plyr_wrk.h"
#include "support/system_heap.h"
#include "vantor/vantor_rand.h"

namespace ingame_effect_testCases {

// Runs the controller against a fixture-owned player record. The entry table, large-hit slots and
// flare level are globals, so both SetUp and TearDown clear shared state to keep the cases
// independent.
class IgEffect : public ::testing::Test {
protected:
    void SetUp() override {
        ingame_draw_flags = 0;
        InitEffects();
        EneDmgLargeHitStopAll();
        saved_plyr = ingame_wrk.plyr;
        plyr.pos[3] = plyr.pos_prev[3] = 1.0f;
        ingame_wrk.plyr = &plyr;
        // The flare level case ends with the hand-light effect hidden, so it is shown again before
        // every case.
        HandLightEffectSetDisp(1);
        CallLogClear();
    }
    void TearDown() override {
        ingame_wrk.plyr = saved_plyr;
        EneDmgLargeHitStopAll();
        IgEffectInit();
        PhotoShakeReset();
    }
    // The entries of a requester, by state.
    static int Entries(int id, int state) {
        // Scans the whole table, so a case need not know which index a request was given.
        return int(std::count_if(std::begin(SubFuncPDeformCtrl), std::end(SubFuncPDeformCtrl),
                                 [&](const SUBFUNC_PDEFORM_CTRL& e) { return e.id == id && e.state == state; }));
    }
    // Whether large-hit slot s holds parameter record `kind`.
    static bool LargeHitIs(int s, int kind) {
        // Builds a reference by running the same initialiser on the parameter record, then
        // compares five of the resulting fields. Two records that agree in all five could not be
        // told apart.
        ENE_DMG_LARGE_HIT ref{};
        EneDmgLargeHitInit(&ref, &LargeHitParameter[kind]);
        const ENE_DMG_LARGE_HIT& got = EneDmgLargeHitCtrl.slot[s];
        return EneDmgLargeHitCtrl.active[s] == 1 && got.size == ref.size && got.frames == ref.frames &&
               got.angle == ref.angle && got.end_scale == ref.end_scale && got.blend == ref.blend;
    }
    static bool Logged(const char* name) {
        const auto& log = CallLogGet();
        return std::find(log.begin(), log.end(), std::string(name)) != log.end();
    }
    PLYR_WRK plyr{};
    PLYR_WRK* saved_plyr = nullptr;
};

TEST_F(IgEffect, LensFunctionsStartTheLargeHitPairOfTheirLevel) {
    // The hit column is the first of two consecutive parameter records. Mura moves two records per
    // level, 6 then 8, but level 7 gives 10 and not 20, so a level out of range ends on a fixed
    // pair. The lambdas drop the level for functions that take none, which lets them share one
    // pointer type.
    const struct {
        void (*req)(int, int);
        int level, kind, hit;
    } cases[] = {
        {IgEffectSubFuncMuraReq, 0, 0, 6},   {IgEffectSubFuncMuraReq, 1, 0, 8},   {IgEffectSubFuncMuraReq, 7, 0, 10},
        {IgEffectSubFuncKokuReq, -1, 2, 16}, {IgEffectSubFuncMetsuReq, 1, 5, 24}, {IgEffectSubFuncRenReq, 0, 6, 28},
        {IgEffectSubFuncEx1Req, 2, 9, 42},   {IgEffectSubFuncEx2Req, 1, 10, 46},
        {[](int id, int) { IgEffectSubFuncSlowReq(id); }, 0, 1, 4},
        {[](int id, int) { IgEffectSubFuncParalyzeReq(id); }, 0, 3, 18},
        {[](int id, int) { IgEffectSubFuncViewReq(id); }, 0, 4, 20},
        {[](int id, int) { IgEffectSubFuncTsuiReq(id); }, 0, 7, 34},
        {[](int id, int) { IgEffectSubFuncFuuReq(id); }, 0, 8, 36},
    };
    for (const auto& c : cases) {
        // Emptying the entry table and the large-hit slots for each row is what lets the checks
        // below rely on entry 0 and on slots 0 and 1.
        IgEffectInit();
        EneDmgLargeHitStopAll();
        c.req(3, c.level);
        EXPECT_TRUE(LargeHitIs(0, c.hit)) << c.kind << " level " << c.level;
        EXPECT_TRUE(LargeHitIs(1, c.hit + 1)) << c.kind << " level " << c.level;
        const SUBFUNC_PDEFORM_CTRL& e = SubFuncPDeformCtrl[0];
        // State 1 is an entry still waiting for its delay, with its frame count at zero. State 2,
        // seen in later cases, is one that has started.
        EXPECT_EQ(e.state, 1);
        EXPECT_EQ(e.kind, c.kind);
        EXPECT_EQ(e.id, 3);
        EXPECT_EQ(e.wait_cnt, 0);
    }
}

TEST_F(IgEffect, WithAllEntriesTakenARequestStillStartsItsLargeHits) {
    // One request per id fills the table exactly. The large hits these requests started are then
    // stopped, so the next pair lands in slots 0 and 1 again.
    for (int id = 0; id < IG_EFFECT_SUBFUNC_NUM; ++id) IgEffectSubFuncViewReq(id);
    EneDmgLargeHitStopAll();
    IgEffectSubFuncMetsuReq(99, 0);
    EXPECT_TRUE(LargeHitIs(0, 22));
    EXPECT_TRUE(LargeHitIs(1, 23));
    EXPECT_EQ(Entries(99, 1), 0) << "nothing recorded";
    // A full table turns the new requester away and does not evict an older one: ids 0 and up each
    // keep their single waiting entry.
    for (int id = 0; id < IG_EFFECT_SUBFUNC_NUM; ++id) EXPECT_EQ(Entries(id, 1), 1);
}

TEST_F(IgEffect, EntriesWaitTheirDelayStartAndExpireTheFrameAfter) {
    IgEffectSubFuncRenReq(5, 0);  // delay 0
    IgEffectMain();
    EXPECT_EQ(Entries(5, 2), 1) << "started on the next frame";
    IgEffectMain();
    EXPECT_EQ(Entries(5, 2) + Entries(5, 1), 0) << "no deform slot: free the frame after";

    IgEffectSubFuncMetsuReq(6, 0);  // delay 5
    // Five frames bring the count to 5 with the entry still waiting, and the sixth starts it. A
    // delay of n therefore starts on frame n + 1, just as delay 0 started on the first frame
    // above.
    for (int f = 0; f < 5; ++f) IgEffectMain();
    EXPECT_EQ(SubFuncPDeformCtrl[0].wait_cnt, 5);
    EXPECT_EQ(Entries(6, 1), 1);
    IgEffectMain();
    EXPECT_EQ(Entries(6, 2), 1);
}

TEST_F(IgEffect, StartingOrClearingARequesterFreesItsOtherEntriesAndSlots) {
    EFFECT_CONT* slot = EffectGetModelCont(0);
    IgEffectSubFuncRenReq(4, 0);
    IgEffectSubFuncViewReq(4);  // delay 46
    IgEffectSubFuncViewReq(8);
    // A slot is attached by hand to the second entry, the View request of requester 4. The nonzero
    // type marks the slot as used, so reading 0 later proves that it was freed.
    SubFuncPDeformCtrl[1].slot = slot;
    slot->eff_type = 22;
    IgEffectMain();  // the first entry starts: every entry of requester 4 goes
    EXPECT_EQ(slot->eff_type, 0) << "its slot freed";
    EXPECT_EQ(Entries(4, 1), 0);
    EXPECT_EQ(Entries(4, 2), 1);
    EXPECT_EQ(Entries(8, 1), 1) << "another requester keeps its entry";
    // Clearing takes effect at once, with no frame run in between, and works on an entry that has
    // not started.
    IgEffectSubFuncPDeformClear(8);
    EXPECT_EQ(Entries(8, 1), 0);
}

TEST_F(IgEffect, FlareLevelFollowsTheHandLightInEighths) {
    plyr.flags = 1ull << 15;
    for (int f = 1; f <= 8; ++f) {
        IgEffectMain();
        // The level climbs by 0.125 a frame, so 8 x 0.125 reaches 1 on the eighth frame; the
        // ninth, below, must hold it there.
        EXPECT_FLOAT_EQ(HandLightFlareLevel, f == 8 ? 1.0f : 0.125f * float(f)) << f;
    }
    IgEffectMain();
    EXPECT_FLOAT_EQ(HandLightFlareLevel, 1.0f);
    const struct {
        const char* why;
        uint64_t flags;
        uint8_t mode;
        int shown;
    } off[] = {{"light off", 0, 0, 1},
               {"finder", (1ull << 15) | PLYR_FLG_FINDER, 0, 1},
               {"stance", (1ull << 15) | PLYR_FLG_STANCE, 0, 1},
               {"mode 3", 1ull << 15, PLYR_MODE_DMG_HELD, 1},
               {"effect hidden", 1ull << 15, 0, 0}};
    for (const auto& c : off) {
        // Each row starts from full: seven frames leave 1 - 7 x 0.125 = 0.125, the eighth reaches
        // 0 and the ninth shows that the level does not go negative.
        HandLightFlareLevel = 1.0f;
        plyr.flags = c.flags, plyr.mode = c.mode;
        HandLightEffectSetDisp(c.shown);
        for (int f = 0; f < 7; ++f) IgEffectMain();
        EXPECT_FLOAT_EQ(HandLightFlareLevel, 0.125f) << c.why;
        IgEffectMain();
        IgEffectMain();
        EXPECT_FLOAT_EQ(HandLightFlareLevel, 0.0f) << c.why;
    }
}

TEST_F(IgEffect, AHighContrastFadeToTheSameLevelStartsOnce) {
    IgEffectHighContrastFade(50, 10);  // 5 a frame
    for (int f = 0; f < 4; ++f) IgEffectMain();
    // Four frames at 5 give 20. Had the repeated request restarted the fade, the next step would
    // be (50 - 20) / 10 = 3 and the level 23, not 25.
    ASSERT_EQ(IgEffectHighContrastGet(), 20);
    IgEffectHighContrastFade(50, 10);  // a restart would step 3
    IgEffectMain();
    EXPECT_EQ(IgEffectHighContrastGet(), 25);
    // Five more frames are enough to reach 50; the other five check that the fade stops at its
    // target.
    for (int f = 0; f < 10; ++f) IgEffectMain();
    EXPECT_EQ(IgEffectHighContrastGet(), 50);
    IgEffectHighContrastFade(0, 5);
    IgEffectMain();
    // The new target does start a fade: from 50 to 0 in 5 frames is 10 a frame, so 40 after one.
    // The release then drops the level to 0 without finishing it.
    EXPECT_EQ(IgEffectHighContrastGet(), 40);
    IgEffectRelease();
    EXPECT_EQ(IgEffectHighContrastGet(), 0);
}

TEST_F(IgEffect, ParticlesFlyToTheLensInTheFinderElseToTheCharacter) {
    plyr.pos[0] = 10.0f, plyr.pos[1] = -20.0f, plyr.pos[2] = 30.0f;
    IgEffectMain();
    EXPECT_FLOAT_EQ(ParticleEndPosNoFinder[0], 10.0f) << "no model: the character's position";
    EXPECT_FLOAT_EQ(ParticleEndPosNoFinder[1], -20.0f);

    plyr.flags = PLYR_FLG_FINDER;
    plyr.eye_ofs = -15.0f;
    IgEffectMain();
    const float* p = IgEffectParticleEndPosFinderGet();
    // With no turn the lens offset is added as it stands: x is 10 - 8.812 = 1.188, and y is the
    // feet at -20 plus the eye offset of -15 plus 9.104 = -25.896.
    EXPECT_NEAR(p[0], 10.0f - 8.812f, 1e-4f);
    EXPECT_NEAR(p[1], -20.0f - 15.0f + 9.104f, 1e-4f);
    EXPECT_NEAR(p[2], 30.0f + 12.792f, 1e-4f);

    plyr.rot[1] = 3.14159265f;  // turned round: the lens point mirrors in x and z
    IgEffectMain();
    // The pointer fetched earlier is read again without a new call, so it must refer to the live
    // end point that IgEffectMain updates. The half turn flips the signs of the x and z offsets,
    // giving 18.812 and 17.208.
    EXPECT_NEAR(p[0], 10.0f + 8.812f, 1e-3f);
    EXPECT_NEAR(p[2], 30.0f - 12.792f, 1e-3f);
}

TEST_F(IgEffect, CandlesFlickerWhenTheCharacterMovesFarEnough) {
    // A candle 20 above the character's feet, close enough to gutter.
    float flame[4] = {0.0f, -20.0f, 0.0f, 1.0f};
    EFFECT_CONT* fire = EffCandleFireReq(0.5f, 0.5f, 0.7f, 0.0f, flame);
    ASSERT_NE(fire, nullptr);
    // The two positions bracket the limit: 0.79 from the starting x of 0 leaves the flame steady,
    // and 0.8 makes it gutter, so the limit itself counts as far enough.
    plyr.pos[0] = 0.79f;
    IgEffectMain();
    EXPECT_EQ(fire->phase, FIRE_STEADY);
    plyr.pos[0] = 0.8f;
    IgEffectMain();
    EXPECT_EQ(fire->phase, FIRE_GUTTER);
    ResetEffects(fire);
}

TEST_F(IgEffect, OnlyTheDustyFloorSoundRaisesDustAndNotInTheFinder) {
    const float pos[4] = {3.0f, -1.0f, 8.0f, 1.0f};
    const struct {
        uint64_t flags;
        int sound;
        int dust;
    } cases[] = {{0, 7251, 1}, {0, 7249, 0}, {PLYR_FLG_FINDER_START, 7251, 0}, {PLYR_FLG_FINDER, 7251, 1}};
    // Sound 7251 raises dust and 7249 does not. Of the two finder flags, PLYR_FLG_FINDER_START
    // holds the dust back, while PLYR_FLG_FINDER alone still lets it through.
    for (const auto& c : cases) {
        plyr.flags = c.flags;
        // Cutting everything first makes the list count belong to this row alone.
        EffParticleCut(-1, -1);
        IgEffectFootStepReq(pos, c.sound);
        ASSERT_EQ(EffKind1DListC.count, c.dust) << c.sound << " flags " << c.flags;
        // With no dust expected the list is empty, and its head must not be read as a particle.
        if (c.dust == 0) continue;
        const auto* ring = static_cast<const EFF_PARTICLE_CTRL*>(SingleLinkListCellBodyPtr(EffKind1DListC.head));
        EXPECT_EQ(ring->type, 4u);
        EXPECT_EQ(ring->owner, 777);
        EXPECT_EQ(ring->origin[2], 8.0f);
    }
    EffParticleCut(-1, -1);
}

TEST_F(IgEffect, AGhostsEndBurstSpreadsFortyEightParticlesOfItsColour) {
    TestSystemHeapEnsure();
    const float pos[4] = {1.0f, -12.0f, 5.0f, 1.0f};
    IgEffectEffectEndParticleReq(pos, 2);
    // The count is asserted before the head is used, since an empty list would have no body to
    // inspect.
    ASSERT_EQ(EffectEndParticleList.count, 1);
    const auto* burst = static_cast<const ENEDMG_PARTICLE_WRK*>(SingleLinkListCellBodyPtr(EffectEndParticleList.head));
    EXPECT_EQ(burst->kind, 1);
    EXPECT_EQ(burst->num, 48);
    EXPECT_EQ(burst->col_no, 2);
    EXPECT_EQ(burst->base_pos[1], -12.0f);
    // No end point is set, unlike particles that are given a place to fly to.
    EXPECT_EQ(burst->end_pos, nullptr);
    EffectEneReleaseAll();
}

TEST_F(IgEffect, AFreeButterflyComesOneTimeInFourHundredWhileFewerThanTenFly) {
    const float pos[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    // r x 400 below 1 takes it; the topmost draws do not.
    const uint32_t lucky[] = {5000000u}, unlucky[] = {6000000u};
    EffectButterflyAllCut();
    // The script fixes the next random draw, so the one in four hundred chance becomes certain.
    // The limit falls between the two raw values, 5000000 and 6000000.
    Vantor_RandScript(lucky, 1);
    IgEffectButterflyReq(pos);
    EXPECT_EQ(EffectButterflyNumGet(), 1);
    Vantor_RandScript(unlucky, 1);
    IgEffectButterflyReq(pos);
    EXPECT_EQ(EffectButterflyNumGet(), 1);
    // Ends the scripted draws, so the loop that fills up to ten uses ordinary random numbers; it
    // calls the direct request, which the chance does not govern.
    Vantor_RandScript(nullptr, 0);
    while (EffectButterflyNumGet() < 10) EffectButterflyReq(pos);
    // The winning draw is scripted again so that only the limit of ten can be what refuses this
    // butterfly.
    Vantor_RandScript(lucky, 1);
    IgEffectButterflyReq(pos);
    EXPECT_EQ(EffectButterflyNumGet(), 10) << "ten fly already";
    Vantor_RandScript(nullptr, 0);
    const float at[4] = {0.0f, 0.0f, 40.0f, 1.0f};
    EffectButterflyReqTarget(3, 0, const_cast<float*>(at), const_cast<float*>(at));
    // A frame is run with a targeted butterfly present before the cut, which must then empty both
    // the butterflies and their particle list.
    EffectButterflyMain();
    IgEffectButterflyAllCut();
    EXPECT_EQ(EffectButterflyNumGet(), 0);
    EXPECT_EQ(ButterFlyParticleCtrl.count, 0);
}

TEST_F(IgEffect, TheShakeRequestStartsThePhotoShake) {
    // Any shake left running would satisfy the check below, so it is cleared before the request.
    PhotoShakeReset();
    IgEffectMuraCamFreqReq();
    EXPECT_NE(PhotoShakeIsRun(), 0);
}

}  // namespace ingame_effect_testCases
