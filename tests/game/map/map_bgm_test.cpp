// The area music against a recording stream player: the table's choice by
// the piece under the player, the reverb depth, the story states that choose
// instead, nested pauses that resume at the stored sector, the list columns
// and the event command's table changes.
#include "game/ingame/ingame_wrk.h"
#include "game/ingame/map_area.h"
#include "game/map/MapSnap.h"
#include "game/map/map_bgm.h"
#include "game/graph3d/game_model.h"
#include "game/player/cat_ctrl.h"
#include "game/player/n_plyr_camera.h"
#include "game/player/player.h"
#include "game/player/player_anime.h"
#include "game/player/unit_ctl.h"
#include "game/player/photo.h"
#include "game/player/candle_ctrl.h"
#include "game/sound/snd_bank.h"
#include "support/ingame_tables.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace map_bgm_testCases {

// What the stream player and the sound control were asked, in order.
struct Call {
    std::string what;
    int a, b, c;
};
std::vector<Call> calls;
int next_stream = 100;
int now_sector = 0;

}  // namespace map_bgm_testCases

using map_bgm_testCases::calls;

extern "C" {
int __wrap__Z22StreamAutoPlayNonResetiiiiiiiiP10SND_3D_SETi(int body, int header, int priority, int, int loop,
                                                           int volume, int fade, int, SND_3D_SET*, int sector) {
    EXPECT_EQ(header, body + 1);
    EXPECT_EQ(priority, 16);
    EXPECT_EQ(loop, 1);
    EXPECT_EQ(volume, 12800);
    calls.push_back({"play", body, fade, sector});
    return map_bgm_testCases::next_stream++;
}
void __wrap__Z12SndSetEffectiii(int core, int depth, int mode) { calls.push_back({"reverb", core, depth, mode}); }
void __wrap__Z14StreamAutoFadeiii(int id, int volume, int frames) { calls.push_back({"fade", id, volume, frames}); }
void __wrap__Z17StreamAutoFadeOutii(int id, int frames) { calls.push_back({"out", id, frames, 0}); }
int __wrap__Z22StreamAutoGetNowSectori(int) { return map_bgm_testCases::now_sector; }
int __wrap__Z19StreamAutoIsPlayingi(int) { return 1; }
}

namespace map_bgm_testCases {

namespace {

MAP_SNAP_ROW row{};

class MapBgm : public testing::Test {
protected:
    void SetUp() override {
        calls.clear();
        next_stream = 100;
        now_sector = 0;
        ingame_wrk = INGAME_WRK{};
        ingame_wrk.chapter = 2;
        title_start_flg = TITLE_START_FLG{};
        TestData::ResetIngameTables();
        *GetCandleControl() = CandleControl{};
        row = MAP_SNAP_ROW{};
        MapSnapGetWrk()->row = nullptr;
        map_bgmInit();
    }
    static void Stand(int piece, int sub) {
        row.piece = int16_t(piece);
        row.sub = uint8_t(sub);
        MapSnapGetWrk()->row = &row;
    }
};

TEST_F(MapBgm, APieceWithoutARowPlaysRowZerosMusicAndDepth) {
    Stand(999, 3);
    EXPECT_EQ(map_bgmMain(), 1);
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[0].what, "reverb");
    EXPECT_EQ(calls[0].a, 0);
    EXPECT_EQ(calls[0].b, 24 * 32767 / 127);
    EXPECT_EQ(calls[0].c, 3);
    EXPECT_EQ(calls[1].what, "out");  // the held stream (none) fades out
    EXPECT_EQ(calls[1].a, -1);
    EXPECT_EQ(calls[2].what, "play");
    EXPECT_EQ(calls[2].a, 3859);
    EXPECT_EQ(calls[2].b, 20);
    EXPECT_EQ(calls[2].c, 0);
    // The same file on another piece only changes the reverb.
    calls.clear();
    Stand(2, 2);
    EXPECT_EQ(map_bgmMain(), 0);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].b, 32 * 32767 / 127);
    calls.clear();
    EXPECT_EQ(map_bgmMain(), 0);
    EXPECT_TRUE(calls.empty());
    // Another file: the old stream fades over 60 frames, the new one starts.
    Stand(509, 2);
    EXPECT_EQ(map_bgmMain(), 1);
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[1].what, "out");
    EXPECT_EQ(calls[1].a, 100);
    EXPECT_EQ(calls[1].b, 60);
    EXPECT_EQ(calls[2].a, 3901);
}

TEST_F(MapBgm, NestedPausesResumeAtTheStoredSectorOnTheLastFadeIn) {
    Stand(101, 1);
    map_bgmMain();
    now_sector = 77;
    calls.clear();
    map_bgmFadeOut(30, 0);
    map_bgmFadeOut(30, 0);
    ASSERT_EQ(calls.size(), 1u);  // the second finds no stream held
    EXPECT_EQ(calls[0].what, "out");
    EXPECT_EQ(calls[0].b, 30);
    EXPECT_EQ(map_bgmMain(), 2);  // paused: the count
    calls.clear();
    map_bgmFadeIn(30);
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(map_bgmIsPlaying(), 0);
    map_bgmFadeIn(15);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].what, "play");
    EXPECT_EQ(calls[0].a, 3861);
    EXPECT_EQ(calls[0].b, 15);
    EXPECT_EQ(calls[0].c, 77);
    EXPECT_EQ(map_bgmIsPlaying(), 1);
    // A fade to a volume keeps the stream; the fade-in brings it back up.
    calls.clear();
    map_bgmFadeOut(10, 4000);
    map_bgmFadeIn(10);
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].b, 4000);
    EXPECT_EQ(calls[1].what, "fade");
    EXPECT_EQ(calls[1].b, 12800);
}

TEST_F(MapBgm, ASilentColumnPausesUntilTheNextFadeIn) {
    Stand(101, 1);
    map_bgmMain();
    map_bgmSetList(2);
    calls.clear();
    now_sector = 5;
    EXPECT_EQ(map_bgmMain(), 1);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].what, "out");
    EXPECT_EQ(calls[0].b, 10);
    EXPECT_EQ(map_bgmMain(), 1);  // the count
    // A column outside 0-4 reads column 0; a negative count reads 0.
    void* block;
    ASSERT_EQ(map_bgmSetSave(&block), 508);
    auto* words = static_cast<int32_t*>(block);
    words[126] = 9;
    words[125] = -3;
    calls.clear();
    EXPECT_EQ(map_bgmMain(), 0);  // the file is still the current one
    map_bgmFadeIn(8);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].a, 3861);
    EXPECT_EQ(calls[0].c, 5);
    // A fade-out over a negative count pauses once.
    words[125] = -5;
    map_bgmFadeOut(4, 0);
    EXPECT_EQ(words[125], 1);
}

TEST_F(MapBgm, StoryStatesChooseInsteadOfTheTable) {
    struct Case {
        int world, side, area, floor, chapter, candle, file;
    };
    const Case cases[] = {
        {1, 1, 51, 0, 2, 0, 3909}, {1, 1, 50, 15, 2, 0, 3911}, {1, 1, 52, 15, 2, 0, 3945},
        {1, 1, 50, 14, 6, 0, 3873}, {1, 1, 50, 14, 2, 1, 3871}, {1, 0, 50, 15, 2, 1, 3899},
        {0, 1, 51, 0, 0, 0, 3901}, {0, 0, 1, 0, 3, 0, 3861},
    };
    PlyrSetCurrent(0);
    for (const Case& c : cases) {
        map_bgmInit();
        Stand(101, 1);
        ingame_wrk.world = uint8_t(c.world);
        MapAreaSideSet(c.side);
        MapAreaNoSet(c.area);
        plyr_wrk[0].floor = uint16_t(c.floor);
        ingame_wrk.chapter = uint8_t(c.chapter);
        CandleControl* candle = GetCandleControl();
        candle->enabled = candle->lit = candle->mono = uint8_t(c.candle);
        calls.clear();
        map_bgmMain();
        ASSERT_FALSE(calls.empty());
        EXPECT_EQ(calls.back().a, c.file) << c.area << " chapter " << c.chapter;
    }
    // Mission mode plays nothing; without a piece under the player nothing
    // changes.
    map_bgmInit();
    title_start_flg.start_mode = 2;
    calls.clear();
    EXPECT_EQ(map_bgmMain(), 1);
    title_start_flg.start_mode = 1;
    ingame_wrk.chapter = 3;
    ingame_wrk.world = 0;
    MapSnapGetWrk()->row = nullptr;
    EXPECT_EQ(map_bgmMain(), 1);
    EXPECT_TRUE(calls.empty());
}

TEST_F(MapBgm, TableChangesAndRelease) {
    void* block;
    map_bgmSetSave(&block);
    auto* words = static_cast<int32_t*>(block);
    EXPECT_EQ(words[0], 3859);
    EXPECT_EQ(words[124], 3901);
    map_bgmChangeTbl(3, 3858);
    EXPECT_EQ(words[3], -1);
    map_bgmChangeTbl(3, 3859);
    EXPECT_EQ(words[3], 3859);
    map_bgmChangeTbl(3, 4538);
    EXPECT_EQ(words[3], 4538);
    map_bgmChangeTbl(13, 4539);
    EXPECT_EQ(words[13], 3861);
    map_bgmSetList(1);
    map_bgmChangeTbl(13, 4539);
    EXPECT_EQ(words[13], -1);
    map_bgmChangeTbl(125, 3859);
    map_bgmChangeTbl(-1, 3859);
    EXPECT_EQ(words[125], 0);

    Stand(101, 1);
    map_bgmMain();
    calls.clear();
    map_bgmRelease(1);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].b, 1);
    calls.clear();
    EXPECT_EQ(map_bgmMain(), 0);
    map_bgmFadeOut(30, 0);
    map_bgmFadeIn(30);
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(map_bgmIsPlaying(), 0);
}

}  // namespace

}  // namespace map_bgm_testCases
