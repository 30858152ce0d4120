// Lamp glows, the shock-wave haze and the lens flare on the device-less
// renderer with the camera looking along +z.
#include "game/effect/effect_light.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "game/common/single_link_list.h"
#include "game/effect/effect_flash.h"
#include "game/effect/effect_geom.h"
#include "game/effect/effect_kind1d.h"
#include "game/graph3d/gs_reg.h"
#include "game/ingame/ingame_wrk.h"
#include "game/player/plyr_wrk.h"
#include "tests/game/effect/ene_effect_fixture.h"

namespace effect_light_testCases {

using namespace EneEffectFixture;

// Covers three light effects that keep their state in different places. Lamps are cells of
// EffKind1DListA and are drawn by id, haze waves are type 27 effect slots that step and free
// themselves, and the flare is drawn directly on each call. The fixture lends the game its own
// player record, clears the screen flash, and prepares the two screen copies that the haze works
// with. TearDown undoes this, cutting the lamps and resetting the slots before the base fixture
// ends.
class Lights : public EneEffectTest {
protected:
    void SetUp() override {
        EneEffectTest::SetUp();
        EffLampCut(-1);
        saved_plyr = ingame_wrk.plyr;
        plyr.pos[3] = 1.0f;
        ingame_wrk.plyr = &plyr;
        screen_flash = SCREEN_FLASH{};
        // The console copy the haze saves the frame to, as a device would
        // make it, and the half-size screen copy it saves.
        CaptureSlot& copy = g_renderer.captures.slots[DeclareCaptureSlot(LARGE_HIT_CAPTURE_ADDR, 320, 224)];
        copy.texture = MakeFakeTexture(640, 448);
        copy.texture_width = 640;
        copy.texture_height = 448;
        Vantor_RendererCaptureGsBlock(LARGE_HIT_CAPTURE_SRC, -1, 320, 224);
    }
    void TearDown() override {
        EffLampCut(-1);
        for (int i = 0; i < EFF_WORLD_SLOTS; ++i) ResetEffects(EffectGetModelCont(i));
        // The borrowed player record is a member of this fixture and dies with it, so the game's
        // pointer must be put back.
        ingame_wrk.plyr = saved_plyr;
        screen_flash = SCREEN_FLASH{};
        EneEffectTest::TearDown();
    }
    static int Lamps() {
        int n = 0;
        for (SLL_CELL* c = EffKind1DListA.head; c != nullptr; c = c->next) ++n;
        return n;
    }
    // The type-27 slots.
    static std::vector<EFFECT_CONT*> Hazes() {
        // Returns a copy of the list. A caller can step these slots while they free themselves or
        // request new ones, without disturbing the loop.
        std::vector<EFFECT_CONT*> out;
        for (int i = 0; i < EFF_WORLD_SLOTS; ++i)
            if (EffectGetModelCont(i)->eff_type == 27) out.push_back(EffectGetModelCont(i));
        return out;
    }
    PLYR_WRK plyr{};
    PLYR_WRK* saved_plyr = nullptr;
};

TEST_F(Lights, LampsAreCutByIdAndAKindOneLampRepeatsItsThreeCycles) {
    const float pos[4] = {0.0f, 0.0f, 20.0f, 1.0f};
    EffLampReq(pos, 4, 1);
    EffLampReq(pos, 5, 1);
    EffLampReq(pos, 4, 1);
    EXPECT_EQ(Lamps(), 3);
    // Two lamps share id 4 and a single cut removes both, leaving the lamp with id 5.
    EffLampCut(4);
    EXPECT_EQ(Lamps(), 1);
    EffLampDraw(4);
    EXPECT_EQ(Quads(), 0u) << "no lamp of that id";

    // Each draw: the small glow (sprite 6), then the large one (sprite 8).
    struct Glow {
        float small_w, large_w;
        int small_a, large_a;
    };
    std::vector<Glow> glows;
    // Twice the longest cycle, so each of the first 143 frames has a partner 143 frames later. The
    // shorter cycles are compared over the same frames.
    for (int frame = 0; frame < 2 * 143; ++frame) {
        const size_t at = Quads();
        EffLampDraw(5);
        ASSERT_EQ(Quads(), at + 2) << frame;
        const auto width = [](const TestData::MeshRecorder::EffectQuad& q) {
            return std::hypot(q.points[1][0] - q.points[0][0], q.points[1][1] - q.points[0][1]);
        };
        glows.push_back({width(Quad(at)), width(Quad(at + 1)), Quad(at).a, Quad(at + 1).a});
    }
    // The three cycles run separately: the large glow's size repeats after 45 frames, its alpha
    // after 75, and the small glow's alpha after 143.
    for (size_t f = 0; f + 143 < glows.size(); ++f) {
        ASSERT_NEAR(glows[f].small_w, glows[0].small_w, 1e-4f) << "the small glow keeps its size";
        ASSERT_NEAR(glows[f].large_w, glows[f + 45].large_w, 1e-4f) << f;
        ASSERT_EQ(glows[f].large_a, glows[f + 75].large_a) << f;
        ASSERT_EQ(glows[f].small_a, glows[f + 143].small_a) << f;
    }
    bool sized = false, faded = false;
    // A glow that never changed would pass the cycle comparisons too. These loops make sure that
    // the large glow's size and alpha really vary within a cycle.
    for (size_t f = 1; f < 45; ++f) sized |= std::fabs(glows[f].large_w - glows[0].large_w) > 1e-3f;
    for (size_t f = 1; f < 75; ++f) faded |= glows[f].large_a != glows[0].large_a;
    EXPECT_TRUE(sized && faded) << "the cycles do change the glow";
    eff_wrk.effects_on = 0;
    const size_t at = Quads();
    EffLampDraw(5);
    EXPECT_EQ(Quads(), at) << "effects off";
}

TEST_F(Lights, AHazeMakesTwoWavesOfElevenDrawnFrames) {
    const float at[4] = {0.0f, 0.0f, 20.0f, 1.0f};
    // The last argument decides whether the wave starts another: 1 requests a second wave, 0 marks
    // a wave that starts none.
    ASSERT_NE(SetEffects(27, EFF_REQ_PERSIST, at, at, 1), nullptr);
    std::vector<std::vector<int>> drawn(2);  // per wave, the frames it drew in
    std::vector<EFFECT_CONT*> waves;
    for (int frame = 0; frame < 20; ++frame) {
        // As the world pass does: the slots of the frame, then their runs.
        for (EFFECT_CONT* s : Hazes())
            if (std::find(waves.begin(), waves.end(), s) == waves.end()) waves.push_back(s);
        // The slots are collected before any of them runs, so a wave requested during this loop
        // gets its first step in the next frame. The first wave makes its request in frame 1, and
        // the second therefore draws first in frame 2.
        for (EFFECT_CONT* s : Hazes()) {
            const size_t before = Draws();
            const int wave = int(std::find(waves.begin(), waves.end(), s) - waves.begin());
            SetHaze(s);
            if (Draws() > before) drawn[wave].push_back(frame);
        }
    }
    ASSERT_EQ(waves.size(), 2u);
    EXPECT_EQ(drawn[0], (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
    ASSERT_EQ(drawn[1].size(), 11u);
    EXPECT_EQ(drawn[1][0], 2) << "requested on the first wave's second frame";
    EXPECT_TRUE(Hazes().empty()) << "both waves freed themselves";
    EXPECT_EQ(screen_flash.length, 0) << "no flash outside first-person view";
    EXPECT_FLOAT_EQ(EffHazeLevel(0), 1.0f);
    EXPECT_FLOAT_EQ(EffHazeLevel(4), 0.6f);
    // Frames outside the fade are held to its ends: 11 gives 0 and -2 gives 1, so neither a
    // negative nor an overlarge level comes out.
    EXPECT_FLOAT_EQ(EffHazeLevel(11), 0.0f);
    EXPECT_FLOAT_EQ(EffHazeLevel(-2), 1.0f);
}

TEST_F(Lights, InFirstPersonAWaveFlashesTheScreenOnItsFirstFrameOnly) {
    plyr.flags = PLYR_FLG_FINDER;
    const float at[4] = {0.0f, 0.0f, 20.0f, 1.0f};
    EFFECT_CONT* s = SetEffects(27, EFF_REQ_PERSIST, at, at, 0);  // a follow-up wave
    ASSERT_NE(s, nullptr);
    SetHaze(s);
    EXPECT_EQ(screen_flash.alpha, 48);
    EXPECT_EQ(screen_flash.r, 240);
    EXPECT_EQ(screen_flash.mode, 1);
    // Cleared between the steps, so a second flash would show as an alpha other than zero.
    screen_flash = SCREEN_FLASH{};
    SetHaze(s);
    EXPECT_EQ(screen_flash.alpha, 0) << "only on the first frame";
    EXPECT_EQ(Hazes().size(), 1u) << "a follow-up wave starts none";
}

TEST_F(Lights, AFlareNeedsTheLightWithin60DegreesAndTheBeamReachesItsFixedLengthWithoutARoom) {
    const float pos[4] = {0.0f, 0.0f, 20.0f, 1.0f};
    // 1.0471976 radians is 60 degrees, and a light exactly on that limit is already refused.
    // Turning by 0.5 in both pitch and yaw adds up to about 40 degrees, which is inside.
    const struct {
        float pitch, yaw;
        bool drawn;
    } cases[] = {{0.0f, 0.0f, true}, {0.5f, -0.5f, true}, {1.0471976f, 0.0f, false}, {0.0f, -1.0471976f, false},
                 {0.0f, 3.1f, false}};
    // Offsets from the camera's own pitch and yaw.
    float cp = 0.0f, cy = 0.0f;
    // The flare compares directions with the camera's, so the cases are added to the camera's own
    // angles and do not depend on how it was set up.
    Vector2Rot(gra3dcamGetDirection(), &cp, &cy);
    for (const auto& c : cases) {
        const float dir[4] = {cp + c.pitch, cy + c.yaw, 0.0f, 0.0f};
        // The flare sets its drawing state only when it draws.
        SetGsRegCached(0x44, GS_REG_ALPHA_1, 1);
        EffRenzFlareDraw(1.0f, 0.0f, pos, dir, 4);
        EXPECT_EQ(*GetGsRegCached(GS_REG_ALPHA_1) == 0x48, c.drawn) << c.pitch << " " << c.yaw;
    }
    EXPECT_EQ(Quads(), 0u) << "the flare's discs are screen sprites, no beam";
    // The glare's star rays: one spike each, bright at the light.
    const float ahead[4] = {cp, cy, 0.0f, 0.0f};
    size_t before = Draws();
    EffRenzFlareDraw(1.0f, 0.0f, pos, ahead, 4);
    // Discs 0-2, the large glare, the four rays, the two small glares and
    // discs 3-8.
    ASSERT_EQ(Draws(), before + 3 + 1 + 4 + 2 + 6);
    // The three discs and the large glare take draws 0 to 3 and the rays 4 to 7, so this is the
    // last of the four rays.
    const DrawCommand& ray = g_renderer.frame.draws[before + 7];
    float brightest = 0.0f, faintest = 128.0f;
    for (uint32_t i = 0; i < ray.vertex_count; ++i) {
        brightest = std::max(brightest, Vertex(ray, i).a * 128.0f);
        faintest = std::min(faintest, Vertex(ray, i).a * 128.0f);
    }
    // The flicker stays between 0.25 and 0.26, so 28 times it is 7.0 to 7.28, cut to 7. That is
    // the alpha at the light, and the ray fades to 0 at its tip.
    EXPECT_NEAR(brightest, float(int(28.0f * EffRenzFlareFlicker)), 0.6f);
    EXPECT_EQ(faintest, 0.0f);
    const float far_pos[4] = {0.0f, 0.0f, 2000.0f, 1.0f};  // depth 8: below 255 in sixteenths
    before = Draws();
    EffRenzFlareDraw(1.0f, 0.0f, far_pos, ahead, 4);
    EXPECT_EQ(Draws(), before) << "too far: no rays, nor sprites";
    EXPECT_GE(EffRenzFlareFlicker, 0.25f);
    EXPECT_LE(EffRenzFlareFlicker, 0.26f);
    const float dir[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    // With no room around the light there is nothing to stop the beam, so its reach is the fixed
    // length.
    EXPECT_FLOAT_EQ(EffRenzFlareBeamReach(pos, dir), 12.519f);
    const size_t quads = Quads();
    // The first strength belongs to the flare and the second to the beam. With the flare at 0, the
    // quads counted here come from the beam, and there may be at most 26.
    EffRenzFlareDraw(0.0f, 1.0f, pos, dir, 0);
    EXPECT_GT(Quads(), quads) << "the beam's face sprites";
    EXPECT_LE(Quads(), quads + 26);
}

}  // namespace effect_light_testCases
