// Many candles: the reader of file 29 against its own size, the loader over
// a synthetic data set (one slot per group, at most six; a cut while the
// file loads frees the buffer only once it is in), and a slot's candles.
// Grouped with the tests that start threads: it starts the file system.
#include "game/effect/effect_many_candle.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "game/effect/effect.h"
#include "game/file/fileload.h"
#include "game/ingame/ingame_internal.h"
#include "game/system/heap.h"
#include "support/sound_system.h"

namespace effect_many_candle_testCases {

using TestSound::Bytes;

constexpr int kBlocker = 30;

// A file-29 image: a PK2 pack of groups, each a 16-byte header with its
// candle count and the candles (x, y, z, w).
Bytes CandleFile(const std::vector<int>& counts) {
    const size_t table = 16 + 4 * counts.size();
    Bytes out(table, 0);
    const int32_t n = int32_t(counts.size());
    std::memcpy(out.data(), &n, 4);
    for (size_t g = 0; g < counts.size(); ++g) {
        const uint32_t at = uint32_t(out.size());
        std::memcpy(out.data() + 16 + 4 * g, &at, 4);
        Bytes head(16, 0);
        std::memcpy(head.data() + 4, &counts[g], 4);
        out.insert(out.end(), head.begin(), head.end());
        for (int c = 0; c < counts[g]; ++c) {
            const float v[4] = {float(c), float(g) + 1.0f, 2.0f, 1.0f};
            out.insert(out.end(), reinterpret_cast<const uint8_t*>(v), reinterpret_cast<const uint8_t*>(v) + 16);
        }
    }
    return out;
}

TestSound::System candle_files([](TestSound::DataSet& set) {
    set.Add(MANY_CANDLE_FILE, CandleFile({3, 2, 1, 4, 5, 6, 7, 8}));
    set.Add(kBlocker, TestSound::Noise(64, 9));
    heapCtrlInit(GetSystemHeapWrkP(), 0x1000000, 0x1000000);
});

class ManyCandle : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(candle_files.Start());
        ingame_draw_flags = 0;
        InitEffects();
    }
    void TearDown() override {
        EXPECT_TRUE(TestSound::WaitUntil([] { return AllFileLoadIsEnd() == 1; }));
        EffManyCandleLoadMain(&many_candle_load);
        EffectsReleaseAll();
    }
    static std::vector<EFFECT_CONT*> Slots() {
        std::vector<EFFECT_CONT*> out;
        for (int n = 0; n < EFF_WORLD_SLOTS; ++n)
            if (EffectGetModelCont(n)->eff_type == 28) out.push_back(EffectGetModelCont(n));
        return out;
    }
    float origin[4] = {5.0f, 6.0f, 7.0f, 1.0f};
};

TEST(ManyCandleFile, GroupsAreCheckedAgainstTheFile) {
    const Bytes file = CandleFile({3, 121, 2});
    MANY_CANDLE_GROUP g[6] = {};
    ASSERT_EQ(ManyCandleFileGroups(file.data(), uint32_t(file.size()), g, 6), 3);
    EXPECT_EQ(g[0].count, 3);
    EXPECT_EQ(g[0].list[1][0], 1.0f);
    EXPECT_EQ(g[1].list, nullptr) << "more than 120 candles";
    EXPECT_EQ(g[2].count, 2);
    // Cut one byte short: the last group's candles leave the file.
    ASSERT_EQ(ManyCandleFileGroups(file.data(), uint32_t(file.size() - 1), g, 6), 3);
    EXPECT_EQ(g[2].list, nullptr);
    Bytes negative = file;
    const int32_t minus = -1;
    std::memcpy(negative.data(), &minus, 4);
    EXPECT_EQ(ManyCandleFileGroups(negative.data(), uint32_t(negative.size()), g, 6), 0);
    EXPECT_EQ(ManyCandleFileGroups(file.data(), 3, g, 6), 0);
}

TEST_F(ManyCandle, TheLoadedFileGivesOneSlotPerGroupAtMostSix) {
    ASSERT_GE(EffectManyCandleLoadReq(origin), 0);
    EXPECT_LT(EffectManyCandleLoadReq(origin), 0) << "busy";
    ASSERT_TRUE(TestSound::WaitUntil([] { return AllFileLoadIsEnd() == 1; }));
    InitEffectObjEF();
    EXPECT_EQ(many_candle_load.state, 2);
    EXPECT_EQ(many_candle_load.count, 8);
    const std::vector<EFFECT_CONT*> slots = Slots();
    ASSERT_EQ(slots.size(), 6u);
    EXPECT_EQ(slots[0]->dat_w, 3u);
    EXPECT_EQ(slots[5]->dat_w, 6u);
    EXPECT_EQ(slots[5]->dat_f_u[0], 5u) << "the group number";
    EXPECT_EQ(slots[0]->set_pos[1], 6.0f);

    SetManyCandle(slots[1]);
    const auto* c = static_cast<const MANY_CANDLE_CTRL*>(slots[1]->pnt[1]);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->count, 2);
    EXPECT_EQ(c->candle[1].pos[0], 1.0f);
    EXPECT_EQ(c->candle[1].pos[1], -2.0f) << "y and z turned";
    EXPECT_EQ(c->candle[1].pos[2], -2.0f);
    EXPECT_EQ(c->rgb[2], 130);
    EXPECT_GE(c->candle[0].alpha, 17);
    EXPECT_LE(c->candle[0].alpha, 21);

    EffectManyCandleLoadCut();
    EXPECT_TRUE(Slots().empty());
    EXPECT_EQ(many_candle_load.state, 0);
    EXPECT_EQ(many_candle_load.buf, nullptr);
}

TEST_F(ManyCandle, ACutWhileLoadingFreesTheBufferOnceTheFileIsIn) {
    // While the loader serves the blocker, file 29 waits in the queue.
    ASSERT_TRUE(TestSound::RunOnLoader(kBlocker, [this] {
        ASSERT_GE(EffectManyCandleLoadReq(origin), 0);
        EffectManyCandleLoadCut();
        EXPECT_EQ(many_candle_load.state, 3);
        EXPECT_NE(many_candle_load.buf, nullptr) << "the load still writes into it";
        EffManyCandleLoadMain(&many_candle_load);
        EXPECT_EQ(many_candle_load.state, 3) << "not yet in";
    }));
    ASSERT_TRUE(TestSound::WaitUntil([] { return AllFileLoadIsEnd() == 1; }));
    InitEffectObjEF();
    EXPECT_EQ(many_candle_load.state, 0);
    EXPECT_EQ(many_candle_load.buf, nullptr);
    EXPECT_TRUE(Slots().empty());
}

}  // namespace effect_many_candle_testCases
