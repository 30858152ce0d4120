// The seal-door burn: its stages, where the burn starts, its end only after
// the pack is freed, a refused kind, and its drawing.
#include "game/effect/effect_seal_door.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>

#include "game/graph3d/gra3d.h"

#include "support/graph3d_layer.h"
#include "support/system_heap.h"
#include "tests/game/effect/screen_filter_fixture.h"

namespace effect_seal_door_testCases {

using namespace ScreenFilterFixture;

// The burn's state is one global, so it is set to its starting state both before and after a test.
class SealDoor : public ScreenFilterTest {
protected:
    void SetUp() override {
        TestSystemHeapEnsure();
        ScreenFilterTest::SetUp();
        EffSealDoorBurnInit();
    }
    void TearDown() override {
        EffSealDoorBurnInit();
        ScreenFilterTest::TearDown();
    }
};

TEST_F(SealDoor, StagesLastTenThirtyNinetyNineAndTenFramesAndTheBurnStartsPartWay) {
    ASSERT_EQ(EffSealDoorBurnLoad(0), 1);
    // A pack as if loaded: the end must free it.
    SealDoorBurnCtrl.pack = EFFECT_MALLOC(64);
    ASSERT_NE(SealDoorBurnCtrl.pack, nullptr);
    // Counts frames by the state after a step, so the step that enters a stage counts as its first
    // frame.
    std::map<int, int> frames;
    float first_burn = -1.0f;
    int steps = 0;
    // The limit of 400 stops a burn that does not end; the stages need about 150 steps.
    while (!EffSealDoorBurnIsEnd() && steps < 400) {
        EXPECT_NE(SealDoorBurnCtrl.pack, nullptr) << "not ended while the pack is held, step " << steps;
        const int before = SealDoorBurnCtrl.state;
        EffSealDoorBurnStep();
        ++steps;
        ++frames[SealDoorBurnCtrl.state];
        if (before == 3 && SealDoorBurnCtrl.state == 4) {
            first_burn = SealDoorBurnCtrl.burn;
            EXPECT_FLOAT_EQ(SealDoorBurnCtrl.ripple, 1.0f) << "full ripple through the burn";
        }
    }
    EXPECT_EQ(frames[2], 10);
    EXPECT_EQ(frames[3], 30);
    EXPECT_EQ(frames[4], 99);
    EXPECT_EQ(frames[5], 10);
    // The burn is measured over ripple and burn together, 30 + 99 = 129 frames, so it enters stage
    // 4 with 30 of them behind it.
    EXPECT_FLOAT_EQ(first_burn, 30.0f / 129.0f);
    EXPECT_EQ(SealDoorBurnCtrl.pack, nullptr);
    EXPECT_EQ(SealDoorBurnCtrl.load_id, -1);
}

TEST_F(SealDoor, ALoadWhileRunningOrOfAnUnknownKindIsRefused) {
    // Values just below and just above the kinds 0 to 2, and one far off; a refusal must leave the
    // burn ended.
    for (const int kind : {-1, 3, 200}) {
        EXPECT_EQ(EffSealDoorBurnLoad(kind), 0) << kind;
        EXPECT_TRUE(EffSealDoorBurnIsEnd()) << kind;
    }
    ASSERT_EQ(EffSealDoorBurnLoad(2), 1);
    EffSealDoorBurnStep();
    // One step has brought the state to 2, and that is the answer here, not a count or the kind
    // asked for.
    EXPECT_EQ(EffSealDoorBurnLoad(1), 2) << "running: the state is answered";
    // A release ends the burn in the middle of a stage, without going through the rest.
    EffSealDoorBurnRelease();
    EXPECT_TRUE(EffSealDoorBurnIsEnd());
    EXPECT_EQ(SealDoorBurnCtrl.cnt, 0);
}

TEST_F(SealDoor, ItDrawsOnlyOnceDarkAndRipplesThroughTwoDeforms) {
    TestData::StartGraph3d();  // the ripple sets its own camera
    // A copy of the whole camera, since the drawing changes the live one and must restore it.
    const GRA3DCAMERA before_cam = *gra3dGetCamera();
    ASSERT_EQ(EffSealDoorBurnLoad(0), 1);
    size_t before = Draws();
    EffSealDoorBurnDraw();
    EXPECT_EQ(Draws(), before) << "loading: nothing";
    // Ten steps fill the darkening stage and two more lead into the ripple, the first stage this
    // test expects to draw.
    for (int i = 0; i < 12; ++i) EffSealDoorBurnStep();  // darkened, rippling
    before = Draws();
    EffSealDoorBurnDraw();
    EXPECT_GT(Draws(), before);
    // A deform left with its type set would mean its one-frame request had not been used up.
    EXPECT_EQ(SealDoorBurnCtrl.deform[1].eff_type, 0) << "the one-frame deforms are done with";
    EXPECT_EQ(std::memcmp(gra3dGetCamera()->coord, before_cam.coord, sizeof before_cam.coord), 0)
        << "the camera is given back";
    EXPECT_EQ(gra3dGetCamera()->fov, before_cam.fov);
}

}  // namespace effect_seal_door_testCases
