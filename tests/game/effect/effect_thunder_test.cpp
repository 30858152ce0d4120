// The thunder light: the flash pattern, the delayed sound and the light it
// lends the rooms and characters.
#include "game/effect/effect_thunder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "game/graph3d/g3dCore.h"

namespace effect_thunder_testCases {

// Steps the thunder's flash and its delayed sound and checks the light made from them.
// EffThunderReq starts both sequences in the one global ThunderLightCtrl, each
// EffectThunderLightExec call moves them on a step, and EffThunderIsLightning and
// EffThunderSetLight read the result. The fixture clears that global around each test, since a
// running flash would carry over.
class Thunder : public ::testing::Test {
protected:
    void SetUp() override { ThunderLightCtrl = THUNDER_LIGHT_CTRL{}; }
    void TearDown() override { ThunderLightCtrl = THUNDER_LIGHT_CTRL{}; }
    void Request(int delay) {
        float dir[4] = {0.0f, 6.0f, 8.0f, 5.0f}, at[4] = {1.0f, 2.0f, 3.0f, 1.0f};
        EffThunderReq(dir, delay, at);
    }
};

TEST_F(Thunder, TheFlashIsOnOneStepOffThreeOnElevenThenIdle) {
    Request(0);
    std::vector<int> lit;
    // The pattern lasts 1 + 3 + 11 = 15 steps; the last three show that it stays off and does not
    // repeat.
    for (int i = 0; i < 18; ++i) {
        EffectThunderLightExec();
        lit.push_back(EffThunderIsLightning());
    }
    EXPECT_EQ(lit, (std::vector<int>{1, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 0, 0}));
    EXPECT_EQ(ThunderLightCtrl.flash_state, 0);
}

TEST_F(Thunder, TheSoundComesAfterItsDelayOnlyWhileTheFlashRuns) {
    const struct {
        // A delay of n plays on step n + 1. A delay of 15 still makes step 16, but 16 comes too
        // late because the flash sequence is over by then.
        int delay, played_at;  // the step that plays it, 0 never
    } cases[] = {{0, 1}, {5, 6}, {15, 16}, {16, 0}, {40, 0}};
    for (const auto& c : cases) {
        Request(c.delay);
        int played = 0;
        for (int step = 1; step <= 30 && played == 0; ++step) {
            EffectThunderLightExec();
            // State 4 means the sound is still waiting, so the first step that leaves it is the
            // one that plays.
            if (ThunderLightCtrl.snd_state != 4) played = step;
        }
        EXPECT_EQ(played, c.played_at) << c.delay;
    }
    // A new request restarts both sequences.
    Request(3);
    EXPECT_EQ(ThunderLightCtrl.flash_state, 4);
    EXPECT_EQ(ThunderLightCtrl.snd_state, 4);
    EXPECT_EQ(ThunderLightCtrl.snd_cnt, 3);
}

TEST_F(Thunder, TheLightIsColdDirectionalAndNormalised) {
    Request(0);
    G3DLIGHT l{};
    l.range = 7.0f;
    EffThunderSetLight(&l);
    EXPECT_EQ(l.type, 0);
    EXPECT_FLOAT_EQ(l.diffuse[0], 0.8f);
    EXPECT_FLOAT_EQ(l.diffuse[2], 1.0f);
    // The direction 0, 6, 8 has length 10, which gives 0.6 and 0.8. Had the fourth component 5
    // been counted, the length would be about 11.2.
    EXPECT_FLOAT_EQ(l.direction[1], 0.6f);
    EXPECT_FLOAT_EQ(l.direction[2], 0.8f);
    EXPECT_EQ(l.direction[3], 0.0f) << "the request's fourth component is not kept";
    EXPECT_EQ(l.range, 7.0f) << "other fields are left";

    float zero[4] = {};
    // Normalising must not divide by a zero length, which would leave NaN in the light.
    EffThunderReq(zero, 0, zero);
    EffThunderSetLight(&l);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(l.direction[i], 0.0f) << "a zero direction stays zero";
}

}  // namespace effect_thunder_testCases
