// Effect slots: requests by type, world slots taken first-free, the timed
// phases, release and the two slot sets, effect memory on the system heap.
#include "game/effect/effect.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "game/effect/effect_kind1d.h"
#include "game/effect/effect_lantern.h"
#include "game/effect/effect_obj.h"
#include "game/ingame/ingame_internal.h"
#include "game/system/heap.h"
#include "support/system_heap.h"

namespace effect_slots_testCases {

// Checks where SetEffects places a request and which fields it writes there. Screen types return
// the slot of their own number, while world types share a run of EFF_WORLD_SLOTS slots read
// through EffectGetModelCont. Later tests step the timed phases and release slots, ending with a
// switch to the other slot set. The tests work on global state such as eff_wrk and the slot
// arrays, so InitEffects has to run before each one. The heap test at the end needs no slots and
// stands outside the fixture.
class EffectSlots : public ::testing::Test {
protected:
    void SetUp() override {
        ingame_draw_flags = 0;
        InitEffects();
    }
    // The flags are global and outlive the fixture. Bit 0x10 left set would have later requests
    // refused.
    void TearDown() override { ingame_draw_flags = 0; }
};

TEST_F(EffectSlots, RefusedRequestsStoreNothing) {
    for (int type : {14, 15, 21, 31, -1}) EXPECT_EQ(SetEffects(type, 1), nullptr) << type;
    EXPECT_EQ(SetEffects(6, 1, 3.0f), nullptr) << "a real where an int goes";
    EXPECT_EQ(SetEffects(6, 1), nullptr) << "too few arguments";
    EXPECT_EQ(SetEffects(25, 2, nullptr, 1, 1.0f, 1.0f), nullptr) << "no position to copy";
    ingame_draw_flags = 0x10;
    EXPECT_EQ(SetEffects(6, 1, 40), nullptr) << "the effect group is skipped";
    // Cleared again so that the next refusal can only come from effects_on.
    ingame_draw_flags = 0;
    eff_wrk.effects_on = 0;
    EXPECT_EQ(SetEffects(6, 1, 40), nullptr);
    eff_wrk.effects_on = 1;
    // Slot 6 and the first world slot are where the refused requests of types 6 and 25 would have
    // landed.
    EXPECT_EQ(EffectGetScreenCont(6)->eff_type, 0);
    EXPECT_EQ(EffectGetModelCont(0)->eff_type, 0);
}

TEST_F(EffectSlots, ScreenTypesTakeTheirSlotAndKeepOtherFields) {
    EFFECT_CONT* zero = EffectGetScreenCont(0);
    zero->dat_b[3] = 9;
    // Type 0 also marks an unused slot, so the returned pointer is the one sign that the request
    // was accepted.
    EXPECT_EQ(SetEffects(0, 1), zero);
    EXPECT_EQ(zero->eff_type, 0);
    EXPECT_EQ(zero->dat_b[3], 9) << "type 0 writes nothing";

    EFFECT_CONT* overlap = EffectGetScreenCont(6);
    // Values planted in fields that type 6 does not store, to show that a request leaves the rest
    // of its slot alone.
    overlap->dat_b[3] = 7;
    overlap->fval[2] = 2.5f;
    // 40 + 256 is 0x128, and its low byte 0x28 is 40 again.
    EXPECT_EQ(SetEffects(6, 1, 40 + 256), overlap);
    EXPECT_EQ(overlap->eff_type, 6);
    EXPECT_EQ(overlap->req_flags, 1);
    EXPECT_EQ(overlap->dat_b[2], 40) << "an int's low byte";
    EXPECT_EQ(overlap->dat_b[3], 7);
    EXPECT_EQ(overlap->fval[2], 2.5f);

    const int strength = 3;
    EFFECT_CONT* blur = SetEffects(3, 1, 2, 100, 1500u, 90, 0.5, 2);  // an int taken as a real
    ASSERT_EQ(blur, EffectGetScreenCont(3));
    EXPECT_EQ(blur->dat_f_u[0], 1500u);
    EXPECT_EQ(blur->dat_f_u[1], 90u);
    EXPECT_EQ(blur->fval[0], 0.5f);
    EXPECT_EQ(blur->fval[1], 2.0f);
    // The slot keeps the address and not the number, so the int has to live as long as the effect
    // uses it.
    EFFECT_CONT* nega = SetEffects(10, 2, 64, 196, &strength);
    ASSERT_NE(nega, nullptr);
    EXPECT_EQ(nega->pnt[0], &strength) << "untimed: the strength it follows";
}

TEST_F(EffectSlots, WorldSlotsAreTakenFirstFree) {
    float pos[4] = {1, 2, 3, 1};
    EFFECT_CONT* world = EffectGetModelCont(0);
    // Nothing is freed inside the loop, so request i must get slot i. Each world request also
    // gains flag 128, which makes 2 into 130.
    for (int i = 0; i < EFF_WORLD_SLOTS; ++i) {
        EFFECT_CONT* s = SetEffects(24, 2, 1, pos, 1);
        ASSERT_EQ(s, world + i);
        EXPECT_EQ(s->req_flags, 2 | 128);
    }
    EXPECT_EQ(SetEffects(20, 2, 4, pos, 0, 0, 0, 1.0f, 1.0f, 0, 0, 0, 1.0f, 1.0f, 0), nullptr) << "all 64 taken";
    // Slot 10 is now the single free slot, so the next request must land there although its type
    // differs from the one that held it.
    ResetEffects(EffectGetModelCont(10));
    EXPECT_EQ(SetEffects(25, 2, pos, 3, 1.0f, 2.0f), EffectGetModelCont(10));
    // Type 25 points at the copy inside its own slot, so the caller's array may change or go away
    // afterwards.
    EXPECT_EQ(EffectGetModelCont(10)->pnt[0], EffectGetModelCont(10)->set_pos);
    EXPECT_EQ(EffectGetModelCont(10)->set_pos[2], 3.0f);
    EXPECT_TRUE(EffectExecCheck(EffectGetModelCont(10), 25));
    EXPECT_FALSE(EffectExecCheck(EffectGetScreenCont(6), 0)) << "not a world slot";
    EXPECT_TRUE(EffectModelKindIsSet(24));
    EXPECT_FALSE(EffectModelKindIsSet(27));
}

TEST_F(EffectSlots, TypeStoresFollowTheirTable) {
    float a[4] = {5, 6, 7, 1}, b[4] = {};
    int extra = 0;
    // The 0 before the last argument asks for a copy: pnt[0] points into the slot itself and the
    // second position is dropped, leaving pnt[2] null.
    EFFECT_CONT* copied = SetEffects(29, 2, a, b, 12, 0, &extra);
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(copied->pnt[0], copied->set_pos);
    EXPECT_EQ(copied->set_pos[1], 6.0f);
    EXPECT_EQ(copied->pnt[2], nullptr);
    EXPECT_EQ(copied->pnt[3], &extra);
    EXPECT_EQ(copied->dat_w, 12u);
    EXPECT_EQ(copied->fval[0], 1.0f);
    // With 1 in the same place the slot keeps both caller pointers, so these arrays must outlive
    // the effect.
    EFFECT_CONT* follows = SetEffects(29, 2, a, b, 12, 1, &extra);
    ASSERT_NE(follows, nullptr);
    EXPECT_EQ(follows->pnt[0], a);
    EXPECT_EQ(follows->pnt[2], b);

    const float sizes[3] = {1, 2, 3};
    // The last argument picks the starting phase: 0 starts in phase 1, while 5 starts in phase 0.
    // The three sizes are copied to fval.
    EFFECT_CONT* haze = SetEffects(27, 2, a, sizes, 0);
    ASSERT_NE(haze, nullptr);
    EXPECT_EQ(haze->phase, 1u);
    EXPECT_EQ(haze->fval[2], 3.0f);
    EXPECT_EQ(SetEffects(27, 2, a, sizes, 5)->phase, 0u);

    // The distinct numbers show where each argument goes: the first 4 to the phase, the sixth of
    // the small ints to dat_b[7], the fourth real to fval[3] and the closing 7 to dat_l.
    EFFECT_CONT* fire = SetEffects(20, 2, 4, a, 1, 2, 3, 0.5f, 0.25f, 4, 5, 6, 1.5f, 2.5f, 7);
    ASSERT_NE(fire, nullptr);
    EXPECT_EQ(fire->phase, 4u);
    EXPECT_EQ(fire->dat_b[7], 6);
    EXPECT_EQ(fire->fval[3], 2.5f);
    EXPECT_EQ(fire->dat_l, 7u);

    EFFECT_CONT* rate = SetEffects(30, 2, a, 0.75f);
    ASSERT_NE(rate, nullptr);
    EXPECT_EQ(rate->dat_w_f, 0.75f);
}

// Frame counts for the three timed phases and the phase expected at the start, which equals the
// number of leading zero counts: {0, 0, 5} starts in phase 2, and three zeros give 3, the ended
// state.
struct PhaseCase {
    int in, keep, out;
    uint32_t phase;
};

class EffectTimedStart : public EffectSlots, public ::testing::WithParamInterface<PhaseCase> {};

TEST_P(EffectTimedStart, StartsInTheFirstPhaseWithFrames) {
    const PhaseCase c = GetParam();
    EFFECT_CONT* deform = EffectGetScreenCont(4);
    // Stale values from an earlier use, which the request must overwrite.
    deform->phase = 7;
    deform->phase_cnt = 9;
    ASSERT_EQ(SetEffects(4, 4, 1, 30, c.in, c.keep, c.out), deform);
    EXPECT_EQ(deform->phase, c.phase);
    EXPECT_EQ(deform->phase_cnt, 0u);
    EXPECT_EQ(deform->dat_b[4], 0);
}

INSTANTIATE_TEST_SUITE_P(Counts, EffectTimedStart,
                         ::testing::Values(PhaseCase{3, 2, 1, 0}, PhaseCase{0, 2, 1, 1}, PhaseCase{0, 0, 5, 2},
                                           PhaseCase{0, 0, 0, 3}));

TEST_F(EffectSlots, TimedControlStepsThroughItsPhases) {
    // The counts 2, 1, 1 give the list below: the first step stays in phase 0 and the second
    // leaves it, then phases 1 and 2 take one step each. Phase 3 passes to 4, where further steps
    // change nothing.
    EFFECT_CONT* dither = SetEffects(2, 4, 1, 0.5f, 0.5f, 0, 0, 2, 1, 1);
    ASSERT_NE(dither, nullptr);
    std::vector<uint32_t> phases;
    for (int i = 0; i < 6; ++i) {
        EffInKeepOutFlowCtrl(dither);
        phases.push_back(dither->phase);
    }
    EXPECT_EQ(phases, (std::vector<uint32_t>{0, 1, 2, 3, 4, 4}));

    // The photo sequence holds a count below its limit, not one already there.
    EFFECT_CONT* nega = SetEffects(10, 4, 64, 196, 5, 0, 0);
    nega->phase_cnt = 2;
    eff_wrk.photo_seq = 1;
    EffInKeepOutFlowCtrl(nega);
    EXPECT_EQ(nega->phase, 0u);
    EXPECT_EQ(nega->phase_cnt, 2u);
    // The count has reached its limit of 5, so the phase ends even with photo_seq set. The zero
    // counts that follow are skipped in the same step.
    nega->phase_cnt = 5;
    EffInKeepOutFlowCtrl(nega);
    EXPECT_EQ(nega->phase, 3u) << "no hold or fade-out: ended";
}

TEST_F(EffectSlots, CutReleaseAndTheSecondSet) {
    float pos[4] = {};
    ASSERT_NE(SetEffects(16, 2), nullptr);
    // Neither a world type nor a negative number may touch the effect in slot 16.
    CutEffects(20);
    CutEffects(-1);
    EXPECT_TRUE(EffectIsSlotNo(16));
    CutEffects(16);
    EXPECT_FALSE(EffectIsSlotNo(16));
    EXPECT_FALSE(EffectIsSlotNo(24));
    EXPECT_FALSE(EffectIsSlotNo(-1));
    // Screen slots run from 0 to 23 and world slots from 0 to 63; a number outside gives null, so
    // callers must check.
    EXPECT_EQ(EffectGetScreenCont(-1), nullptr);
    EXPECT_EQ(EffectGetScreenCont(24), nullptr);
    EXPECT_EQ(EffectGetModelCont(64), nullptr);

    EFFECT_CONT* candles = SetEffects(28, 2, pos, nullptr, 1, 0);
    EFFECT_CONT* kind1d = SetEffects(29, 2, pos, pos, 1, 0, nullptr);
    EFFECT_CONT* fire = SetEffects(20, 2, 4, pos, 0, 0, 0, 1.0f, 1.0f, 0, 0, 0, 1.0f, 1.0f, 0);
    ASSERT_TRUE(candles && kind1d && fire);
    // One run of the effect fills pnt[1], so that the release below has a control to hand on.
    SetEffKind1D(kind1d);
    ASSERT_NE(kind1d->pnt[1], nullptr) << "the emitter's control";
    // A type 28 slot survives both this call and EffectsReleaseAll, whereas the type 20 slot is
    // freed at once. Null is accepted.
    EffectRelease(candles);
    EffectRelease(nullptr);
    EXPECT_EQ(candles->eff_type, 28);
    EffectRelease(fire);
    EXPECT_EQ(fire->eff_type, 0);

    EffectsReleaseAll();
    EXPECT_EQ(candles->eff_type, 28) << "its owner frees it";
    EXPECT_EQ(kind1d->eff_type, 0) << "the Kind1D slot is handed on and freed";
    EXPECT_EQ(EffLanternMdlIsLoaded(), 0) << "the lantern model is released";
    EXPECT_EQ(eff_obj_buf_cur, -1);
    EXPECT_EQ(eff_wrk.slot_set, 1u);
    // With slot_set at 1 requests go to efcnt, and the same slot in efcnt_cnt stays empty.
    // Pointers taken before the switch still name slots of the earlier set.
    EFFECT_CONT* overlap = SetEffects(6, 1, 40);
    EXPECT_EQ(overlap, &efcnt[6]);
    EXPECT_EQ(efcnt_cnt[6].eff_type, 0);
}

TEST_F(EffectSlots, StartOrderAndState) {
    // Set beforehand so that the second InitEffects has something to clear.
    eff_wrk.monochrome = 1;
    InitEffects();
    EXPECT_EQ(eff_obj_buf_tbl[0].area, 6) << "the buffer table is set up";
    EXPECT_EQ(eff_obj_buf_tbl[EFF_OBJ_BUF_ROWS - 1].prm[0].count, 400);
    EXPECT_EQ(lantern_effect_on, 1);
    EXPECT_EQ(eff_wrk.effects_on, 1u);
    EXPECT_EQ(eff_wrk.monochrome, 0u);
    EXPECT_EQ(eff_wrk.story_scr_on, 1u);
    EXPECT_TRUE(EffectIsDrawOn());
    ingame_draw_flags = 0x10;
    EXPECT_FALSE(EffectIsDrawOn());
    EXPECT_EQ(EffectHazeLevelMax(), 0.0f);
}

TEST(EffectMemory, BlocksComeFromTheSystemHeap) {
    TestSystemHeapEnsure();
    HEAP_WRK* heap = GetSystemHeapWrkP();
    EXPECT_EQ(EFFECT_MALLOC(0), nullptr);
    EXPECT_EQ(EFFECT_MALLOC(-4), nullptr);
    const int before = heapCtrlMemSize(heap);
    void* block = EFFECT_MALLOC(1000);
    ASSERT_NE(block, nullptr);
    // The block may cost more than the 1000 bytes asked for, so the size is only bounded here.
    // After the free it must match exactly.
    EXPECT_LE(heapCtrlMemSize(heap), before - 1000);
    EFFECT_FREE(block);
    EFFECT_FREE(nullptr);
    EXPECT_EQ(heapCtrlMemSize(heap), before);
    // This size is 15 below the largest int, so it must fail cleanly even if a header or rounding
    // is added to it.
    EXPECT_EQ(EFFECT_MALLOC(0x7FFFFFF0), nullptr);
}

}  // namespace effect_slots_testCases
