// The sky layer's pack: no file means no effect memory and no load; a pack
// is ready once its load has arrived, and the release puts everything back.
#include "game/effect/effect_sora.h"

#include <gtest/gtest.h>

#include "game/effect/effect.h"
#include "support/system_heap.h"

namespace effect_sora_testCases {

TEST(EffSora, WithoutItsFileNothingIsLoadedOrReady) {
    TestSystemHeapEnsure();
    EffSoraLoadReq();  // no file table here: size none
    EXPECT_EQ(sora_pk, nullptr);
    EXPECT_EQ(sora_load_id, -1);
    EXPECT_EQ(EffSoraIsLoadEnd(), 0);
    EXPECT_EQ(sora_ready, 0);
}

TEST(EffSora, APackWithoutALoadRunningIsReadyAndTheReleaseClearsIt) {
    TestSystemHeapEnsure();
    sora_pk = EFFECT_MALLOC(64);
    ASSERT_NE(sora_pk, nullptr);
    sora_load_id = -1;
    EXPECT_EQ(EffSoraIsLoadEnd(), 1);
    EXPECT_EQ(sora_ready, 1);
    EffSoraRelease();
    EXPECT_EQ(sora_pk, nullptr);
    EXPECT_EQ(sora_load_id, -1);
    EXPECT_EQ(sora_ready, 0);
}

}  // namespace effect_sora_testCases
