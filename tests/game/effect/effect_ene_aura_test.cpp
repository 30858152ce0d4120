// The ghost aura on the device-less renderer: the work frame bracket, its
// first frame without a texture, the copies with their blends, alphas and
// offsets, and the screen mix.
#include "game/effect/effect_ene_aura.h"

#include <gtest/gtest.h>

#include "tests/game/effect/ene_effect_fixture.h"

namespace effect_ene_aura_testCases {

using namespace EneEffectFixture;

class EneAura : public EneEffectTest {
protected:
    void TearDown() override {
        ene_aura_host = 0;
        Vantor_EffHostWorkEnd();
        eff_host_redirect = 0;
        EneEffectTest::TearDown();
    }
    // The work frame's slot with the texture a device gives it at a frame
    // begin.
    static void GiveWorkFrameTexture() {
        CaptureSlot& s = g_renderer.captures.slots[DeclareCaptureSlot(ENE_AURA_BLOCK, 640, 448)];
        s.texture = MakeFakeTexture(640, 448);
        s.texture_width = 640;
        s.texture_height = 448;
    }
    // The copies drawn by one aura draw: top-left corner and blend of each.
    struct Copy {
        float x, y, alpha;
        int blend;
    };
    std::vector<Copy> Draw(const ENE_AURA_DAT* record, uint8_t alpha, float phase) {
        const size_t before = Draws();
        EneAuraDraw(record, alpha, phase);
        std::vector<Copy> copies;
        for (size_t i = before; i < Draws(); ++i) {
            const DrawCommand& d = g_renderer.frame.draws[i];
            const SpriteVertex& v = Vertex(d, 0);
            copies.push_back({(v.x + 1.0f) * 320.0f, (1.0f - v.y) * 224.0f, Alpha(i), int(d.blend_mode)});
        }
        return copies;
    }
    // A bracket with a model-sized quad drawn inside.
    void Bracket(const ENE_AURA_DAT* record) {
        EneAuraFrameBegin();
        QueueFlatQuad(100, 100, 200, 200, 1, 1, 1, 1);
        EneAuraFrameEnd(record);
    }
};

TEST_F(EneAura, TheFirstFrameDrawsNoCopiesAndTheNextDoes) {
    Bracket(&ene_aura_dat[1]);
    EXPECT_EQ(ene_aura_host, 0) << "the work frame has no texture yet: its drawing is redirected";
    EXPECT_TRUE(Draw(&ene_aura_dat[1], 128, 0.0f).empty());
    EXPECT_EQ(eff_host_redirect, 0) << "the redirect ends with the bracket";

    GiveWorkFrameTexture();
    Bracket(&ene_aura_dat[1]);
    EXPECT_EQ(ene_aura_host, 1);
    const std::vector<Copy> copies = Draw(&ene_aura_dat[1], 128, 0.0f);
    ASSERT_EQ(copies.size(), 3u);
    EXPECT_NEAR(copies[0].alpha, 128.0f, 0.5f);
    EXPECT_NEAR(copies[1].alpha, 102.0f, 0.5f) << "0.8 of the alpha, truncated";
    EXPECT_NEAR(copies[2].alpha, 76.0f, 0.5f);
    for (const Copy& c : copies) EXPECT_EQ(c.blend, int(kBlendNormal));
    EXPECT_EQ(eff_host_work, 0) << "the work frame is closed";
}

TEST_F(EneAura, Record7DrawsFourCopiesTheFirstAndLastSubtractive) {
    GiveWorkFrameTexture();
    Bracket(&ene_aura_dat[7]);
    ASSERT_EQ(ene_aura_host, 1);
    const std::vector<Copy> copies = Draw(&ene_aura_dat[7], 100, 40.0f);
    ASSERT_EQ(copies.size(), 4u);
    EXPECT_EQ(copies[0].blend, int(kBlendSubtractAlpha));
    EXPECT_EQ(copies[1].blend, int(kBlendAddAlpha));
    EXPECT_EQ(copies[2].blend, int(kBlendAddAlpha));
    EXPECT_EQ(copies[3].blend, int(kBlendSubtractAlpha));
    EXPECT_NEAR(copies[1].alpha, 70.0f, 0.5f);
    EXPECT_NEAR(copies[3].alpha, 80.0f, 0.5f);
    const float s = std::sin(40.0f * 0.6f * 3.14159265f / 180.0f) * 0.5f;
    EXPECT_NEAR(copies[0].x, s, 0.01f) << "copy 0 sways on its own phase";
}

TEST_F(EneAura, AtPhaseZeroCopiesOneToThreeSitOnePixelOff) {
    GiveWorkFrameTexture();
    ENE_AURA_DAT still = ene_aura_dat[7];
    for (ENE_AURA_LAYER& l : still.layer) l.amp_x = l.amp_y = 0.0f;
    still.layers = 9;  // more than the record holds: four are drawn
    Bracket(&still);
    const std::vector<Copy> copies = Draw(&still, 128, 0.0f);
    ASSERT_EQ(copies.size(), 4u);
    const float at[4][2] = {{0, 0}, {1, 1}, {1, 0}, {0, 1}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(copies[i].x, at[i][0], 0.01f) << i;
        EXPECT_NEAR(copies[i].y, at[i][1], 0.01f) << i;
    }
    const std::vector<Copy> swaying = Draw(&ene_aura_dat[7], 128, 0.0f);
    EXPECT_NEAR(swaying[0].x, 0.0f, 0.01f);
    EXPECT_NEAR(swaying[3].x, 0.0f, 0.01f) << "copy 3's x has no shift and no added pixel";
}

TEST_F(EneAura, TheScreenMixDrawsThePreviousFrameIntoTheWorkFrame) {
    GiveWorkFrameTexture();
    // The displayed buffer as a frame-buffer texture samples it.
    size_t before = Draws();
    Bracket(&ene_aura_dat[1]);
    const size_t plain = Draws() - before;
    before = Draws();
    Bracket(&ene_aura_dat[3]);
    EXPECT_EQ(Draws() - before, plain + 1) << "record 3 mixes; record 1 does not";
    EXPECT_EQ(g_renderer.frame.draws.back().blend_mode, kBlendConstant);
}

}  // namespace effect_ene_aura_testCases
