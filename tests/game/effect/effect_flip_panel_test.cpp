// The page-turn panel: its angle frame by frame, its draws, the camera it
// sets on every step and the camera restored, equal turn frames.
#include "game/effect/effect_flip_panel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "game/graph3d/gra3d.h"
#include "support/graph3d_layer.h"
#include "tests/game/effect/ene_effect_fixture.h"

namespace effect_flip_panel_testCases {

using namespace EneEffectFixture;

// The cases step a panel frame by frame and check its angle, the quads it adds and the camera it
// leaves behind. The calls run in a fixed order: init, then the caller's own offset and scale,
// then start with direction and frame numbers, then one step per frame with a draw after it. Each
// step takes over the global 3D camera, even once the panel has stopped, so the user has to
// restore it at the end.
constexpr uint64_t kTex = (8ull << 26) | (8ull << 30);
constexpr float kPi = 3.14159265f;

class FlipPanel : public EneEffectTest {
protected:
    void SetUp() override {
        TestData::StartGraph3d();  // the panel applies its camera
        EneEffectTest::SetUp();
    }
    // The step comes first so that the draw uses this frame's angle. The colour's alpha of 100 is
    // what the quad is checked for later.
    void Frame(EFF_FLIP_PANEL* p) {
        EffFlipPanelStep(p);
        const int rect[4] = {100, 80, 300, 380}, colour[4] = {128, 128, 128, 100};
        EffFlipPanelDraw(p, kTex, rect, colour);
    }
};

TEST_F(FlipPanel, TurnsFromPiToFlatOverItsFramesAndStopsDrawingAtTheStop) {
    // These camera values are recognisable ones that the restore must bring back.
    gra3dcamSetPosition(1.0f, 2.0f, 3.0f);
    gra3dcamSetFov(0.5f);
    EFF_FLIP_PANEL p;
    EffFlipPanelInit(&p);
    EXPECT_EQ(p.scale_w, 1.0f);
    EXPECT_EQ(p.active, 0);
    // Set after the init, which puts the width scale back to 1.
    p.ofs = -25.0f, p.scale_w = 1.12f, p.scale_h = 1.28f;
    // Turn the positive way from frame 5 to frame 24 and stop at frame 30.
    EffFlipPanelStart(&p, 1, 5, 24, 30);
    std::vector<float> angles;
    std::vector<size_t> drawn;
    // Four frames beyond the stop show that drawing ends while the angle stays flat.
    for (int frame = 0; frame < 34; ++frame) {
        const size_t before = Quads();
        Frame(&p);
        angles.push_back(p.angle);
        drawn.push_back(Quads() - before);
    }
    for (int f = 0; f < 34; ++f) {
        SCOPED_TRACE(f);
        EXPECT_EQ(drawn[f], f < 30 ? 1u : 0u);
        if (f <= 5) {
            EXPECT_FLOAT_EQ(angles[f], kPi);
        } else if (f < 24) {
            // The turn lasts 24 - 5 = 19 frames: frame 6 stands at 18/19 of pi, about 2.976, and
            // frame 23 at 1/19, about 0.165.
            EXPECT_NEAR(angles[f], kPi - kPi * float(f - 5) / 19.0f, 1e-5f);
        } else {
            EXPECT_EQ(angles[f], 0.0f);
        }
    }
    EXPECT_EQ(Quad(0).a, 100);
    // A later step still sets the panel camera; the restore brings back the saved one.
    gra3dcamSetFov(0.5f);
    // Returns 0 once the panel has stopped, but still overwrites the field of view set just
    // before.
    EXPECT_EQ(EffFlipPanelStep(&p), 0);
    EXPECT_FLOAT_EQ(gra3dcamGetFov(), 11.68f);
    EXPECT_FLOAT_EQ(gra3dcamGetPosition()[1], 525.0f);
    EffFlipPanelCamRestore(&p);
    EXPECT_FLOAT_EQ(gra3dcamGetFov(), 0.5f);
    EXPECT_FLOAT_EQ(gra3dcamGetPosition()[0], 1.0f);
    EXPECT_FLOAT_EQ(gra3dcamGetPosition()[2], 3.0f);
}

TEST_F(FlipPanel, EqualTurnFramesJumpToTheEndAngleAndDirMinusOneTurnsTheOtherWay) {
    EFF_FLIP_PANEL p;
    EffFlipPanelInit(&p);
    // Start and end frame are both 3, so the turn length is 0 and must not be used as a divisor.
    // Direction -1 begins flat and ends at pi.
    EffFlipPanelStart(&p, -1, 3, 3, 6);
    std::vector<float> angles;
    for (int f = 0; f < 5; ++f) EffFlipPanelStep(&p), angles.push_back(p.angle);
    EXPECT_EQ(angles, (std::vector<float>{0.0f, 0.0f, 0.0f, kPi, kPi}));
    for (float a : angles) EXPECT_FALSE(std::isnan(a));
}

}  // namespace effect_flip_panel_testCases
