// The large hit on the device-less renderer: its slots, delay and length,
// the captures, the fan it draws over the captured screen, and the
// parts-deform projection the fan uses.
#include "game/effect/effect_ene_large_hit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

#include "game/effect/effect_pdef_calc.h"
#include "tests/game/effect/ene_effect_fixture.h"

namespace effect_ene_large_hit_testCases {

using namespace EneEffectFixture;

class LargeHit : public EneEffectTest {
protected:
    void SetUp() override {
        EneEffectTest::SetUp();
        // The console copy's slot, as a device would make it, and the
        // blur's half-size copy that the captures take.
        CaptureSlot& copy = g_renderer.captures.slots[DeclareCaptureSlot(LARGE_HIT_CAPTURE_ADDR, 320, 224)];
        copy.texture = MakeFakeTexture(640, 448);
        copy.texture_width = 640;
        copy.texture_height = 448;
        // Done once the slot has its texture, so that the hits have a source picture to capture
        // from the first frame on.
        Vantor_RendererCaptureGsBlock(LARGE_HIT_CAPTURE_SRC, -1, 320, 224);
    }
    // One frame of the slots; the vertex count of each draw it made.
    std::vector<uint32_t> Frame() {
        // The draw list keeps growing within a test, so the draws of this frame are those from the
        // old size onwards.
        const size_t before = Draws();
        EneDmgLargeHitMain();
        std::vector<uint32_t> counts;
        for (size_t i = before; i < Draws(); ++i) counts.push_back(g_renderer.frame.draws[i].vertex_count);
        return counts;
    }
    // Captures taken into the console copy so far.
    static int Captures() {
        // Counts over every capture point recorded so far and picks them by the address of their
        // slot; tests that need the captures of one hit subtract an earlier count.
        int n = 0;
        for (const CapturePoint& p : g_renderer.captures.points)
            if (g_renderer.captures.slots[p.slot].gs_addr == LARGE_HIT_CAPTURE_ADDR) ++n;
        return n;
    }
};

TEST_F(LargeHit, OneFrameKindsDrawOnceAtTheirStartAndEnd) {
    for (const int kind : {21, 35}) {
        ASSERT_EQ(EneDmgLargeHitReq(kind), 1);
        EXPECT_TRUE(Frame().empty()) << kind << ": the first frame is skipped";
        // 180 vertices are 60 separate triangles, the same count as the 17 x 15 grid gives in
        // FansFollowTheirGrids.
        EXPECT_EQ(Frame(), std::vector<uint32_t>{180}) << kind;
        // t = 0: full alphas, no zoom, so every vertex samples the screen
        // under it.
        const DrawCommand& d = g_renderer.frame.draws.back();
        EXPECT_EQ(d.blend_mode, kBlendAddAlpha) << kind;
        EXPECT_FALSE(d.depth_write) << kind;
        EXPECT_NEAR(Alpha(Draws() - 1, 0), 39.0f, 0.5f) << "the centre colour's alpha";
        EXPECT_NEAR(Alpha(Draws() - 1, 1), 43.0f, 0.5f) << "the rim colour's alpha";
        for (uint32_t i = 0; i < d.vertex_count; ++i) {
            const SpriteVertex& v = Vertex(d, i);
            // Turns the -1 to 1 position, with y up, into 640 x 448 pixels with y down: x = 0
            // gives 320 and y = 0.5 gives 112.
            const float x = (v.x + 1.0f) * 320.0f, y = (1.0f - v.y) * 224.0f;
            // Fan vertices may lie off the screen while their texture coordinates stop at its last
            // pixel, so the expected position is clamped to 639 and 447.
            ASSERT_NEAR(v.u * 640.0f, std::clamp(x, 0.0f, 639.0f), 1.0f) << kind << " vertex " << i;
            ASSERT_NEAR(v.v * 448.0f, std::clamp(y, 0.0f, 447.0f), 1.0f) << kind << " vertex " << i;
        }
        // The slot is freed in the same frame as its single draw, which is why the next Frame is
        // empty.
        EXPECT_EQ(EneDmgLargeHitCtrl.active[0], 0) << kind;
        EXPECT_TRUE(Frame().empty()) << kind;
    }
}

TEST_F(LargeHit, AKindRunsItsFramesCapturingAsItsRecordSays) {
    ASSERT_EQ(EneDmgLargeHitReq(3), 1);
    int drawn = 0;
    // 60 frames are enough for the skipped one and all 46 drawn ones, with some left over to show
    // that the drawing stops.
    for (int frame = 0; frame < 60; ++frame) drawn += Frame().empty() ? 0 : 1;
    EXPECT_EQ(drawn, 46) << "kind 3 draws (invisibly) for its 46 frames";
    EXPECT_EQ(Captures(), 4) << "two at count 0 (the skipped frame and the first), then two further";

    const int before = Captures();
    ASSERT_EQ(EneDmgLargeHitReq(12), 1);
    for (int frame = 0; frame < 20; ++frame) Frame();
    // The two captures are those at count 0, as for kind 3 above.
    EXPECT_EQ(Captures() - before, 2) << "kind 12 takes no further captures";
}

TEST_F(LargeHit, FansFollowTheirGrids) {
    ASSERT_EQ(EneDmgLargeHitReq(0), 1);
    Frame();
    // A grid of 60 x 15 points has 2 x (60 + 15) - 4 = 146 points on its edge. The fan adds the
    // centre and repeats the first edge point to close, giving 148 vertices and one triangle for
    // each edge point. For 17 x 15 the same sum gives 60 and 62.
    EXPECT_EQ(Frame(), std::vector<uint32_t>{3 * 146}) << "148 fan vertices for the 60 x 15 grid";
    // Without this, kind 0 could still be drawing and the next Frame would hold two counts.
    EneDmgLargeHitStopAll();
    ASSERT_EQ(EneDmgLargeHitReq(4), 1);
    Frame();
    EXPECT_EQ(Frame(), std::vector<uint32_t>{3 * 60}) << "62 for 17 x 15";
}

TEST_F(LargeHit, TheFanZoomsAndTurnsAboutTheScreenCentre) {
    // Kind 10 turns by 101 degrees over its 8 frames and zooms to 9.61.
    ASSERT_EQ(EneDmgLargeHitReq(10), 1);
    Frame();
    auto corner = [&] {
        const SpriteVertex& v = Vertex(g_renderer.frame.draws.back(), 1);  // ring vertex 1, a corner
        // Measured from the screen centre at 320, 224, so that the length gives the zoom and the
        // angle gives the turn.
        return std::pair<float, float>((v.x + 1.0f) * 320.0f - 320.0f, (1.0f - v.y) * 224.0f - 224.0f);
    };
    Frame();
    const auto [x0, y0] = corner();  // t = 0
    for (int frame = 1; frame <= 4; ++frame) Frame();
    const auto [x1, y1] = corner();  // t = 4 / 8
    // Halfway through, the scale has covered half of the way from 1 to 9.61: 1 + 8.61 x 0.5 =
    // 5.305 times the first length.
    EXPECT_NEAR(std::hypot(x1, y1) / std::hypot(x0, y0), 1.0f + 8.61f * 0.5f, 0.02f);
    // The difference of two atan2 angles can be off by a full circle; remainder brings it into the
    // range of -pi to pi. The check then takes the size of the turn and leaves its direction open.
    const float turn = std::remainder(std::atan2(y1, x1) - std::atan2(y0, x0), 6.2831853f);
    EXPECT_NEAR(std::fabs(turn), 50.5f * 3.14159265f / 180.0f, 0.01f) << "half the turn, about the centre";
}

TEST_F(LargeHit, TwoSlotsAtMostAndOnlyKindsOfTheTable) {
    ASSERT_EQ(EneDmgLargeHitReq(2), 1);
    ASSERT_EQ(EneDmgLargeHitReq(3), 1);
    EXPECT_EQ(EneDmgLargeHitCtrl.slot[0].frames, 15u) << "kind 2 in slot 0";
    EXPECT_EQ(EneDmgLargeHitCtrl.slot[1].frames, 46u) << "kind 3 in slot 1";
    EXPECT_EQ(EneDmgLargeHitReq(4), 0) << "a third request is dropped";
    EXPECT_EQ(EneDmgLargeHitCtrl.slot[0].frames, 15u);
    EXPECT_EQ(EneDmgLargeHitCtrl.slot[1].frames, 46u);
    EXPECT_TRUE(Frame().empty()) << "both start one frame later";
    EXPECT_EQ(Frame().size(), 2u);

    EneDmgLargeHitStopAll();
    // The table holds kinds 0 to 49, so these are the nearest numbers outside it. A refused kind
    // must leave slot 0 inactive, or the next frame would run a slot without a record.
    for (const int kind : {-1, 50}) {
        EXPECT_EQ(EneDmgLargeHitReq(kind), 0) << kind;
        EXPECT_EQ(EneDmgLargeHitCtrl.active[0], 0) << kind << ": no slot runs unfilled";
        EXPECT_EQ(EffEneDmgLargeHitParameterPtrGet(kind), nullptr) << kind;
    }
    EXPECT_EQ(EffEneDmgLargeHitParameterPtrGet(49), &LargeHitParameter[49]);
}

TEST_F(LargeHit, ASlotKeepsItsRecordInItsOwnUnits) {
    ENE_DMG_LARGE_HIT s{};
    EneDmgLargeHitInit(&s, &LargeHitParameter[23]);
    // The first four numbers take two bits each from the lowest up: 2 << 2 is 8 and 1 << 6 is 64,
    // together 0x48.
    EXPECT_EQ(s.blend, 0x48u) << "0 2 0 1 0 packed: the additive blend";
    EXPECT_NEAR(s.angle, -117.0f * 3.14159265f / 180.0f, 1e-5f);
    EXPECT_FLOAT_EQ(s.size, 1.04f);
    EXPECT_FLOAT_EQ(s.end_scale, 3.08f);
    EXPECT_FLOAT_EQ(s.push, 62.0f / 250.0f);
    EXPECT_FLOAT_EQ(s.dist, 992.0f / 250.0f);
    EXPECT_EQ(s.alpha_in, 70u);
    EXPECT_EQ(s.alpha_out, 50u);
    EXPECT_EQ(s.cap_interval, 5u);
    EXPECT_EQ(s.cap_count, 6u);
    const int32_t fix[5] = {0, 1, 2, 1, 77};
    // Here 1 << 2, 2 << 4 and 1 << 6 add up to 0x64, and the fifth number, 77 or 0x4D, goes in
    // from bit 32.
    EXPECT_EQ(EffPackBlend(fix), 0x4D00000064ull);
}

TEST(PartsDeformProjection, ScreenPositionDepthAndClipBits) {
    Vu0Matrix screen, clip;
    sceVu0UnitMatrix(screen);
    screen[3][3] = 2.0f;  // w = 2: positions halve
    sceVu0UnitMatrix(clip);
    struct Case {
        float p[3];
        int32_t x, y, z;
        int bits;
        float depth;
    };
    // Screen x and y come out in sixteenths of a pixel after the division by w: 10 / 2 x 16 = 80.
    // The clip bits use the other matrix, whose w is 1, so 10, -6 and 3 are all outside while 0.5,
    // 0.25 and -0.5 are inside. In the last case z is -0.75, which truncates to 0 and not to -1.
    const Case cases[] = {
        {{10.0f, -6.0f, 3.0f}, 80, -48, 1, PDEF_CLIP_XP | PDEF_CLIP_YN | PDEF_CLIP_ZP, 3.0f},
        {{0.5f, 0.25f, -0.5f}, 4, 2, 0, 0, -0.5f},
        {{-1.5f, 1.5f, -1.5f}, -12, 12, 0, PDEF_CLIP_XN | PDEF_CLIP_YP | PDEF_CLIP_ZN, -1.5f},
    };
    for (const Case& c : cases) {
        int32_t out[4];
        // Starts at a value that no case expects, so a depth that was not written fails the check.
        float depth = -99.0f;
        EXPECT_EQ(CalcPartsDeformXYZ(out, c.p, screen, clip, &depth), c.bits) << c.p[0];
        EXPECT_EQ(out[0], c.x);
        EXPECT_EQ(out[1], c.y);
        EXPECT_EQ(out[2], c.z) << "z / w, truncated";
        float w;
        // The fourth output is an integer holding the bit pattern of the float w, so it is copied
        // bytewise instead of converted.
        std::memcpy(&w, &out[3], sizeof w);
        EXPECT_EQ(w, 2.0f);
        EXPECT_FLOAT_EQ(depth, c.depth) << "the clip depth over the clip w";
    }
    // With a point at the origin this makes the clip w zero, where dividing would give no usable
    // depth.
    clip[3][3] = 0.0f;
    int32_t out[4];
    float depth = -1.0f;
    const float p[3] = {0.0f, 0.0f, 0.0f};
    CalcPartsDeformXYZ(out, p, screen, clip, &depth);
    EXPECT_EQ(depth, 0.0f) << "no clip w: depth 0";
    // The depth pointer may be null, and a coordinate of 0 against a w of 0 sets no clip bit.
    EXPECT_EQ(CalcPartsDeformXYZ(out, p, screen, clip, nullptr), 0);
}

}  // namespace effect_ene_large_hit_testCases
