// The float interpolator.
#include "game/2d/lerp_f.h"

#include <gtest/gtest.h>

namespace {

// Checks the value and return code of each step, including zero length and a restart midway.
TEST(LerpF, RunsItsFramesThenRests) {
    LERP_F at_rest;
    EXPECT_EQ(at_rest.Update(), 1);
    EXPECT_EQ(at_rest.value, 0.0f);

    LERP_F l;
    l.Set(0, 10, 4);
    for (float expected : {2.5f, 5.0f, 7.5f, 10.0f}) {
        EXPECT_EQ(l.Update(), 0);
        EXPECT_FLOAT_EQ(l.value, expected);
    }
    // The frame that reaches 10 still returns 0; only the next call reports rest.
    EXPECT_EQ(l.Update(), 1);
    EXPECT_FLOAT_EQ(l.value, 10.0f);

    l.Set(3, 7, 0);
    EXPECT_EQ(l.Update(), 1);
    EXPECT_FLOAT_EQ(l.value, 7.0f);

    // Start continues from where the value stands.
    l.Set(0, 100, 10);
    l.Update();
    l.Update();
    l.Start(0, 8);
    // Two of ten steps towards 100 give 20; eight steps down to 0 then take 2.5 each.
    EXPECT_FLOAT_EQ(l.from, 20.0f);
    EXPECT_EQ(l.Update(), 0);
    EXPECT_FLOAT_EQ(l.value, 17.5f);

    l.Set(5, 5, 3);
    l.Update();
    EXPECT_EQ(l.value, 5.0f);
}

}  // namespace
