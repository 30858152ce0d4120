// The generic particle emitters: the texture wait of the trailing variants,
// the rate source, the seeded spawn rate, the photo sequence, the draw
// order, the undrawn variant, refused variants and the release of the three
// effect lists.
#include "game/effect/effect_kind1d.h"

#include <gtest/gtest.h>

#include <cstring>

#include "game/common/single_link_list.h"
#include "game/effect/effect.h"
#include "game/effect/effect_fall_part.h"
#include "game/effect/effect_particle.h"
#include "game/file/file_cache.h"
#include "game/system/heap.h"
#include "tests/game/effect/ene_effect_fixture.h"

namespace effect_kind1d_testCases {

using namespace EneEffectFixture;

// Requests particle emitters, steps them by calling SetEffKind1D once per frame, and then compares
// the live particles in the control with the quads recorded. The control hangs from pnt[1] of the
// effect slot, and its particle array is a fixed pool in which a life of zero marks a free entry.
// Setting eff_wrk.photo_seq holds the simulation while drawing goes on, which lets a test look at
// one frozen state. TearDown releases every remaining type 29 slot before the base fixture goes
// down.
class Kind1D : public EneEffectTest {
protected:
    void TearDown() override {
        for (int i = 0; i < EFF_WORLD_SLOTS; ++i)
            if (EffectGetModelCont(i)->eff_type == 29) EffKind1DRelease(EffectGetModelCont(i));
        EneEffectTest::TearDown();
    }
    static KIND1D_WRK* Ctrl(EFFECT_CONT* s) { return static_cast<KIND1D_WRK*>(s->pnt[1]); }
    // Counts entries by life alone, so a particle that is alive but drawn with no alpha still
    // counts.
    static int Live(const KIND1D_WRK* c) {
        int n = 0;
        for (const KIND1D_PART& q : c->part) n += q.life != 0;
        return n;
    }
    float pos[4] = {0.0f, 0.0f, 60.0f, 1.0f};
    float rot[4] = {};
};

TEST_F(Kind1D, TrailingVariantsWaitForTheirTexture) {
    for (int n = 0; n < 3; ++n) {
        EFFECT_CONT* s = EffKind1DReq(pos, rot, nullptr, n, 0);
        ASSERT_NE(s, nullptr);
        // The request numbers its trailing variants from zero, while the slot stores the table
        // number: 0, 1 and 2 become 6, 7 and 8.
        EXPECT_EQ(s->dat_f_u[0], uint32_t(n + 6));
        const size_t before = Quads();
        // A hundred steps give a spawn plenty of chances to show. The timer staying at zero proves
        // that the step stops before the wind as well as before the spawning.
        for (int f = 0; f < 100; ++f) SetEffKind1D(s);
        EXPECT_EQ(Live(Ctrl(s)), 0) << "variant " << n + 6 << " spawns nothing without file 30";
        EXPECT_EQ(Ctrl(s)->timer, 0) << "nor moves its wind";
        EXPECT_EQ(Quads(), before);
    }
    // File 30 in the cache (an empty picture: nothing to upload): variant 8,
    // which keeps its particles about the emitter, starts.
    void* file = EFFECT_MALLOC(256);
    ASSERT_NE(file, nullptr);
    std::memset(file, 0, 256);
    FILE_CACHE_ENT& e = file_cache.ent[FILE_CACHE::kEntries - 1];
    // The test borrows the last cache entry and must not overwrite one in use, so it first checks
    // that the entry is free.
    ASSERT_EQ(e.file, -1);
    e.file = KIND1D_TEX_FILE, e.loaded = 1, e.buffer = file, e.references = 1, e.size = 256;
    EFFECT_CONT* s = EffKind1DReq(pos, rot, nullptr, 2, 0);
    const size_t before = Quads();
    for (int f = 0; f < 60; ++f) SetEffKind1D(s);
    // The entry is cleared before its buffer is freed, so the cache never holds a pointer to
    // released memory. The stepping that needs the file is over by then.
    e.Clear();
    EFFECT_FREE(file);
    EXPECT_GT(Live(Ctrl(s)), 0);
    ASSERT_GT(Quads(), before);
    EXPECT_EQ(Quad(before).tex0, 0x2005980621312BC0ull) << "the uploaded emitter texture";
}

TEST_F(Kind1D, ARateSourceOfZeroEmptiesTheEmitter) {
    float rate = 1.0f;
    // The emitter keeps the address of rate, not its value, which is why the later assignment
    // takes effect. The variable has to outlive the steps that read it.
    EFFECT_CONT* s = EffKind1DReq3(pos, nullptr, &rate);
    ASSERT_NE(s, nullptr);
    for (int f = 0; f < 60; ++f) SetEffKind1D(s);
    ASSERT_GT(Live(Ctrl(s)), 10);
    rate = 0.0f;
    const size_t before = Quads();
    SetEffKind1D(s);
    EXPECT_EQ(Quads(), before) << "nothing left to draw";
    // The step empties the pool and may still spawn, so one particle can be alive although nothing
    // was drawn for it in this frame.
    EXPECT_LE(Live(Ctrl(s)), 1) << "only this frame's spawn";
}

TEST_F(Kind1D, ASpawnRateOfFifteenGivesAboutPointFifteenAFrame) {
    EFFECT_CONT* s = EffKind1DMapReq(pos, 0);
    ASSERT_NE(s, nullptr);
    // The three parts of a particle's life add up to 480 frames. A newborn has already lost one
    // when the step returns, so a life of 479 marks exactly the particles born in this frame and
    // counts each birth once.
    const int total = 120 + 240 + 120;
    int born = 0;
    const int frames = 4000;
    for (int f = 0; f < frames; ++f) {
        SetEffKind1D(s);
        for (const KIND1D_PART& q : Ctrl(s)->part) born += q.life == total - 1;
    }
    // A rate of 0.15 over 4000 frames means about 600 births. The margin of 0.03 allows 120 either
    // way, several times the spread of independent random draws, so the seed should not decide the
    // result.
    EXPECT_NEAR(born / double(frames), 0.15, 0.03);
}

TEST_F(Kind1D, ThePhotoSequenceDrawsWithoutMovingOrSpawning) {
    EFFECT_CONT* s = EffKind1DMapReq(pos, 1);
    for (int f = 0; f < 150; ++f) SetEffKind1D(s);
    ASSERT_GT(Live(Ctrl(s)), 0);
    KIND1D_WRK before;
    // The whole control is copied because the next step works on it in place. The copy supplies
    // the old positions, live count and timer.
    std::memcpy(&before, Ctrl(s), sizeof before);
    eff_wrk.photo_seq = 1;
    const size_t draws = Quads();
    SetEffKind1D(s);
    EXPECT_GT(Quads(), draws);
    EXPECT_EQ(std::memcmp(before.part[0].pos, Ctrl(s)->part[0].pos, sizeof before.part[0].pos), 0);
    EXPECT_EQ(Live(Ctrl(s)), Live(&before));
    EXPECT_EQ(Ctrl(s)->timer, before.timer);
}

TEST_F(Kind1D, ParticlesDrawFarthestFirstAndVariantFiveNever) {
    // The control is built by hand, without a slot, so that depth, alpha and life are known
    // exactly.
    KIND1D_WRK c{};
    c.pos = pos;
    c.variant = 0;
    const float zs[3] = {30.0f, 80.0f, 50.0f};
    for (int i = 0; i < 3; ++i) {
        KIND1D_PART& q = c.part[i];
        q.pos[2] = zs[i], q.pos[3] = 1.0f;
        q.life = 100;
        q.alpha = 10 * (i + 1);
        q.scale = 1.0f;
    }
    // With the photo sequence on, the step neither moves nor spawns, so exactly the three
    // particles set above reach the drawing.
    eff_wrk.photo_seq = 1;
    const size_t before = Quads();
    EffKind1DCtrl(0.5f, &c, nullptr);
    ASSERT_EQ(Quads() - before, 3u);
    // The rate of 0.5 halves each alpha: the particle at z 80 has 20 and gives 10, the one at 50
    // has 30 and gives 15, and the one at 30 has 10 and gives 5.
    const float expected[3] = {10.0f, 15.0f, 5.0f};  // z 80, 50, 30 at half rate
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(float(Quad(before + i).a), expected[i], 0.01f) << i;
    EXPECT_EQ(c.part[1].corner_alpha[0], 10);

    c.variant = 5;
    const size_t five = Quads();
    EffKind1DCtrl(1.0f, &c, nullptr);
    EXPECT_EQ(Quads(), five);
    // The sequence must be off again here, or the new emitter would not spawn and the live count
    // would stay zero.
    eff_wrk.photo_seq = 0;
    EFFECT_CONT* s = EffKind1DReq5(pos, nullptr, nullptr);
    for (int f = 0; f < 30; ++f) SetEffKind1D(s);
    EXPECT_GT(Live(Ctrl(s)), 0) << "simulated";
    EXPECT_EQ(Quads(), five) << "but never drawn";
}

TEST_F(Kind1D, VariantsOutsideTheTableAreRefused) {
    EXPECT_EQ(EffKind1DMapReq(pos, 9), nullptr);
    EXPECT_EQ(EffKind1DIdReq(pos, 3, -1), nullptr);
    // Goes around the request functions, which refuse such a variant themselves. SetEffects
    // accepts it, so the step is where it has to be caught.
    EFFECT_CONT* s = SetEffects(29, 2, static_cast<const void*>(pos), nullptr, 0, 12, nullptr);
    ASSERT_NE(s, nullptr);
    SetEffKind1D(s);
    EXPECT_EQ(s->eff_type, 0) << "the slot is freed";
}

TEST_F(Kind1D, ReleasingAllFreesEveryListCell) {
    HEAP_WRK* heap = GetSystemHeapWrkP();
    // Empties the lists before the heap is measured, so leftovers from earlier work cannot distort
    // the comparison at the end.
    EffKind1DReleaseAll();
    const int before = heapCtrlMemSize(heap);
    uint8_t lamp[64] = {};
    ASSERT_NE(SingleLinkListAddEnd(&EffKind1DListA, lamp), nullptr);
    EffFallPartReq(pos, 1);
    ASSERT_EQ(EffParticleReq(0, pos, 2), 1);
    ASSERT_EQ(EffParticleReq(7, pos, 2), 1);
    EXPECT_LT(heapCtrlMemSize(heap), before);
    EffKind1DReleaseAll();
    EXPECT_EQ(EffKind1DListA.count + EffKind1DListB.count + EffKind1DListC.count, 0);
    // List counts of zero would not reveal a leaked buffer. The heap returning to its first
    // reading does.
    EXPECT_EQ(heapCtrlMemSize(heap), before) << "cells and their buffers";
}

TEST_F(Kind1D, CutsFreeTheControlAndTheSlot) {
    // The two emitters differ in id alone, so cutting 42 shows that a cut by id leaves other ids
    // running.
    EFFECT_CONT* a = EffKind1DIdReq(pos, 42, 2);
    EFFECT_CONT* b = EffKind1DIdReq(pos, 43, 2);
    SetEffKind1D(a);
    SetEffKind1D(b);
    EffKind1DSetRate(0.25f, b);
    EXPECT_EQ(b->fval[0], 0.25f);
    EffKind1DCutId(42);
    EXPECT_EQ(a->eff_type, 0);
    EXPECT_EQ(b->eff_type, 29);
    EffKind1DCut(b, 0);
    EXPECT_EQ(b->eff_type, 0);
    // Null is an accepted argument for both calls. There is nothing to compare, and the test
    // passes if they return.
    EffKind1DCut(nullptr, 1);
    EffKind1DSetRate(1.0f, nullptr);
}

}  // namespace effect_kind1d_testCases
