// Particle bursts: the footstep rings, frozen particles while emitters go
// on, a falling drop turning into a ring on its floor, the cuts by type and
// owner, refused types and a list that cannot take the controller.
#include "game/effect/effect_particle.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

#include "game/common/single_link_list.h"
#include "game/effect/effect.h"
#include "game/effect/effect_kind1d.h"
#include "game/system/heap.h"
#include "tests/game/effect/ene_effect_fixture.h"

namespace effect_particle_testCases {

using namespace EneEffectFixture;

// Drives particle bursts through the global list EffKind1DListC: a test requests a burst by type,
// position and owner, steps it with EffParticleExec, then reads the controller's particles or the
// draws and captures the renderer recorded. One EffParticleExec call stands for one frame. Lives,
// sizes and counts vary between runs for several types, so the tests check ranges or derive frame
// counts from the values they read. The list outlives each test, so the fixture has to empty it.
class Particles : public EneEffectTest {
protected:
    void TearDown() override {
        // For both arguments -1 matches everything, so no controller stays in the list for the
        // next test.
        EffParticleCut(-1, -1);
        EneEffectTest::TearDown();
    }
    // Follows the links n times from the head and gives nullptr when the list is shorter: with two
    // cells, Nth(1) is the second and Nth(2) is nullptr.
    static EFF_PARTICLE_CTRL* Nth(int n) {
        SLL_CELL* c = EffKind1DListC.head;
        while (c != nullptr && n-- > 0) c = c->next;
        return c != nullptr ? static_cast<EFF_PARTICLE_CTRL*>(SingleLinkListCellBodyPtr(c)) : nullptr;
    }
    // Adds up the alive flags, which gives a head count only because a live particle holds exactly
    // 1.
    static int Alive(const EFF_PARTICLE_CTRL* c) {
        int n = 0;
        for (int i = 0; i < c->max; ++i) n += c->parts[i].alive;
        return n;
    }
    const float pos[4] = {0.0f, 1.0f, 20.0f, 1.0f};
};

TEST_F(Particles, AFootstepMakesThreeGrowingRingsOnTheFloorThatFadeAndGo) {
    ASSERT_EQ(EffParticleReq(4, pos, 777), 1);
    EFF_PARTICLE_CTRL* c = Nth(0);
    ASSERT_NE(c, nullptr);
    ASSERT_EQ(c->max, 3);
    EXPECT_EQ(c->owner, 777);
    // The rings draw different lives, and the controller stays until the last one dies, so the
    // longest life sets the frame count below.
    int longest = 0;
    for (int i = 0; i < 3; ++i) {
        const EFF_PARTICLE& p = c->parts[i];
        EXPECT_EQ(p.alive, 1);
        EXPECT_FLOAT_EQ(p.pos[1], 1.0f + 0.600001f);
        EXPECT_GE(p.life, 65);
        EXPECT_LE(p.life, 86);
        EXPECT_EQ(p.billboard, 0);
        EXPECT_EQ(p.sprite, 90);
        longest = std::max(longest, p.life);
    }
    const float w0 = c->parts[0].width;
    const int alpha0 = c->parts[0].alpha;
    EffParticleExec();
    EXPECT_NEAR(c->parts[0].width, w0 + 0.099999f, 1e-5f);
    EXPECT_EQ(c->parts[0].pos[1], 1.0f + 0.600001f) << "rings do not move";
    const int life = c->parts[0].life;
    const size_t before = Quads();
    EffParticleExec();
    ASSERT_GT(Quads(), before);
    // life is the whole duration and does not count down; after two frames 2/life of the alpha is
    // gone, so a life of 70 leaves 68/70.
    EXPECT_NEAR(float(Quad(before).a), alpha0 * (life - 2) / life, 0.01f) << "a linear fade";
    // Two frames have run already. With a longest life of 80 this loop adds 77, making 79, and the
    // call after it is the 80th, which removes the controller.
    for (int f = 2; f < longest - 1; ++f) EffParticleExec();
    EXPECT_EQ(EffKind1DListC.count, 1) << "the last ring still lives";
    EffParticleExec();
    EXPECT_EQ(EffKind1DListC.count, 0) << "removed once it died";
}

// The shards sample a half-size copy of the frame: it is taken every frame,
// with or without particles, before the first particle is drawn.
TEST_F(Particles, TheShardsHalfSizeFrameCopyIsTakenEachFrameBeforeTheParticles) {
    const int32_t half = DeclareCaptureSlot(0x2BC0, 320, 224);
    // Keeps the draw index of each matching capture, so a copy can be placed among the draws as
    // well as counted.
    auto copies = [&] {
        std::vector<uint64_t> at;
        for (const CapturePoint& p : g_renderer.captures.points)
            if (p.slot == half && p.source_slot == -1) at.push_back(p.draw_index);
        return at;
    };
    EffParticleExec();
    EXPECT_EQ(copies().size(), 1u) << "no particle: the copy all the same";
    const float ahead[4] = {0.0f, 0.0f, 10.0f, 1.0f};
    ASSERT_EQ(EffParticleReq(0, ahead, 1), 1);
    size_t before = Draws();
    // Starts at 1 because the call without particles already took a copy. If the third call of the
    // loop draws the first shard, frames ends at 4; the limit of 200 stops a burst that draws
    // nothing.
    size_t frames = 1;
    for (; frames < 200 && Draws() == before; ++frames) {
        before = Draws();
        EffParticleExec();
    }
    ASSERT_GT(Draws(), before) << "a shard was drawn";
    EXPECT_EQ(copies().size(), frames) << "one copy a frame";
    // before is the draw count ahead of the last call, so an equal index means that none of that
    // call's draws preceded the copy.
    EXPECT_EQ(copies().back(), before) << "this frame's copy comes before its shards";
}

TEST_F(Particles, FrozenParticlesNeitherMoveNorAgeButEmittersGoOn) {
    ASSERT_EQ(EffParticleReq(5, pos, 1), 1);
    EFF_PARTICLE_CTRL* c = Nth(0);
    for (int f = 0; f < 5; ++f) EffParticleExec();
    int i = 0;
    while (i < c->max && !c->parts[i].alive) ++i;
    ASSERT_LT(i, c->max);
    // A copy of the whole particle, so that a change in any field during the frozen frames shows.
    const EFF_PARTICLE first = c->parts[i];
    const int alive = Alive(c);
    eff_wrk.photo_seq = 1;
    for (int f = 0; f < 20; ++f) EffParticleExec();
    EXPECT_EQ(std::memcmp(&first, &c->parts[i], sizeof first), 0);
    // Twenty frames at about 0.92 give some 18 births; asking for more than 10 leaves room for
    // chance.
    EXPECT_GT(Alive(c), alive + 10) << "about 0.92 a frame";
}

TEST_F(Particles, ADropBelowItsFloorBecomesAShortFlatRing) {
    ASSERT_EQ(EffParticleReq(3, pos, 1), 1);
    EFF_PARTICLE_CTRL* c = Nth(0);
    EFF_PARTICLE& p = c->parts[0];
    // The long life rules out death by age. From floor - 0.5, a full step at speed 1 would end at
    // floor + 0.5, beyond the floor value.
    p.life = 100;
    p.vel[1] = 1.0f;
    p.pos[1] = c->floor - 0.5f;
    EffParticleExec();
    // Compared exactly: the particle is put on the floor value itself. The same array element then
    // turns into the ring, so p stays usable.
    EXPECT_EQ(p.pos[1], c->floor);
    EXPECT_EQ(p.sprite, 90);
    EXPECT_EQ(p.billboard, 0);
    EXPECT_EQ(p.moving, 0);
    EXPECT_EQ(p.life, 16);
    EXPECT_EQ(p.age, 0);
    const float w = p.width;
    EffParticleExec();
    EXPECT_NEAR(p.width, w + 0.1f, 1e-5f);
    EXPECT_EQ(p.age, 1);
}

TEST_F(Particles, CutsByOwnerByTypeOrAll) {
    const std::pair<unsigned, int> reqs[] = {{0, 5}, {5, 5}, {0, 6}, {6, 7}};
    for (const auto& [type, owner] : reqs) ASSERT_EQ(EffParticleReq(type, pos, owner), 1);
    // Owner 5 loses both its bursts whatever their type, leaving {0, 6} and {6, 7} in the order
    // they were requested.
    EffParticleCut(-1, 5);
    ASSERT_EQ(EffKind1DListC.count, 2);
    EXPECT_EQ(Nth(0)->owner, 6);
    EffParticleCut(0, -1);
    ASSERT_EQ(EffKind1DListC.count, 1);
    EXPECT_EQ(Nth(0)->type, 6u);
    // Both arguments have to match the same controller; the one left has owner 7 but type 6.
    EffParticleCut(0, 7);
    EXPECT_EQ(EffKind1DListC.count, 1) << "owner 7 has no type 0";
    EffParticleCut(-1, -1);
    EXPECT_EQ(EffKind1DListC.count, 0);
    // Cutting an empty list has to work too, since TearDown does it after this test.
    EffParticleCut(-1, -1);
}

TEST_F(Particles, RefusedTypesAndAFullListAnswerZero) {
    HEAP_WRK* heap = GetSystemHeapWrkP();
    const int before = heapCtrlMemSize(heap);
    EXPECT_EQ(EffParticleReq(11, pos, 1), 0);
    // The unsigned form of -1 is refused here, although -1 is a wildcard for the cut.
    EXPECT_EQ(EffParticleReq(0xFFFFFFFFu, pos, 1), 0);
    const uint32_t len = EffKind1DListC.len;
    EffKind1DListC.len = 0x7FFFFFF8u;  // no cell of that size can be had
    EXPECT_EQ(EffParticleReq(4, pos, 1), 0);
    // The list is global, so the real cell size must be back before another request allocates from
    // it.
    EffKind1DListC.len = len;
    EXPECT_EQ(EffKind1DListC.count, 0);
    EXPECT_EQ(heapCtrlMemSize(heap), before) << "the particle array went back";
}

TEST_F(Particles, SparksTakeTheDripColourAndHalfItsAlpha) {
    ASSERT_EQ(EffParticleReq(8, pos, 3), 1);
    const EFF_PARTICLE_CTRL* c = Nth(0);
    EXPECT_GE(c->max, 10);
    EXPECT_LE(c->max, 20);
    // No EffParticleExec has run yet, so the request itself made these particles.
    EXPECT_EQ(Alive(c), c->max) << "the first burst fills every slot";
    const EFF_PARTICLE& p = c->parts[0];
    EXPECT_EQ(p.rgb[0], 138);
    EXPECT_EQ(p.alpha, 12);
    EXPECT_GE(p.width, 0.4f);
    EXPECT_LE(p.width, 0.49f);
}

}  // namespace effect_particle_testCases
