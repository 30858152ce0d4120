// The character draw registry: one map put per owner, at most 32, reuse of
// freed entries, the remembered player put and the callbacks' skip flags.
#include "game/graph3d/char_draw.h"
#include "game/player/plyr_mdl.h"

#include <gtest/gtest.h>

#include <functional>

#include "game/enemy/enemy.h"
#include "game/enemy/fly_ctrl.h"
#include "game/graph3d/char_model.h"
#include "game/ingame/ingame_wrk.h"
#include "game/map/MapPut.h"
#include "game/player/cat_ctrl.h"
#include "game/player/n_plyr_camera.h"
#include "game/player/player.h"
#include "game/player/player_anime.h"

namespace {

int PutsUsed() {
    int n = 0;
    for (MAP_PUT* p = map_put_st; p != nullptr; p = p->next) ++n;
    return n;
}

class CharDrawTest : public testing::Test {
protected:
    void SetUp() override {
        MapPutResetAll();
        CharDrawInit();
        ingame_wrk.plyr = nullptr;
    }
    void TearDown() override { ingame_wrk.plyr = nullptr; }
};

TEST_F(CharDrawTest, OneEntryPerOwnerAndNoThirtyThird) {
    ENE_WRK ghosts[33] = {};
    CHAR_DRAW* first = CharDrawSet(&ghosts[0], CHAR_DRAW_ENEMY, CharDrawEnemyFunc, ghosts[0].pos, nullptr);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->id, 2000);
    EXPECT_EQ(first->put->pos, ghosts[0].pos);
    EXPECT_EQ(first->put->flags, 0x2011u);
    EXPECT_EQ(MapPutGetWork(first->put), first);
    EXPECT_EQ(CharDrawSet(&ghosts[0], CHAR_DRAW_ENEMY, CharDrawEnemyFunc, nullptr, nullptr), nullptr);
    EXPECT_EQ(PutsUsed(), 1);

    for (int i = 1; i < 32; ++i) CharDrawSetEnemy(&ghosts[i]);
    EXPECT_EQ(CharDrawFind(&ghosts[31])->id, 2031);
    EXPECT_EQ(CharDrawSet(&ghosts[32], CHAR_DRAW_ENEMY, CharDrawEnemyFunc, nullptr, nullptr), nullptr);
    EXPECT_EQ(CharDrawFind(&ghosts[32]), nullptr);
    EXPECT_EQ(PutsUsed(), 32);

    // A freed entry is taken again with its own id.
    CharDrawDelete(&ghosts[5]);
    EXPECT_EQ(char_draw_tbl[5].id, -1);
    EXPECT_EQ(CharDrawFind(&ghosts[5]), nullptr);
    EXPECT_EQ(PutsUsed(), 31);
    CHAR_DRAW* again = CharDrawSet(&ghosts[32], CHAR_DRAW_ENEMY, CharDrawEnemyFunc, nullptr, nullptr);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again, &char_draw_tbl[5]);
    EXPECT_EQ(again->id, 2005);
    EXPECT_EQ(again->put->flags, 0x11u);
    CharDrawDelete(&ghosts[5]);  // no longer registered: nothing happens
    EXPECT_EQ(PutsUsed(), 32);
}

TEST_F(CharDrawTest, FullPutListLeavesTheEntryFree) {
    for (int i = 0; i < MAP_PUT_MAX; ++i) MapPutSetFunc(1, nullptr, 0);
    ENE_WRK ghost{};
    EXPECT_EQ(CharDrawSet(&ghost, CHAR_DRAW_ENEMY, CharDrawEnemyFunc, nullptr, nullptr), nullptr);
    EXPECT_EQ(CharDrawFind(&ghost), nullptr);
    EXPECT_LT(char_draw_tbl[0].id, 1);
}

TEST_F(CharDrawTest, ThePlayersPutIsRememberedUntilDeleted) {
    PLYR_WRK plyr{};
    EXPECT_EQ(CharDrawSetPlayer(nullptr), 0);  // no current character
    EXPECT_EQ(CharDrawGetPlayerPut(), nullptr);
    ingame_wrk.plyr = &plyr;
    CharDrawSetPlayer(nullptr);
    ASSERT_NE(CharDrawFind(&plyr), nullptr);
    EXPECT_EQ(CharDrawGetPlayerPut(), CharDrawFind(&plyr)->put);
    CharDrawDelete(&plyr);
    EXPECT_EQ(CharDrawGetPlayerPut(), nullptr);
    CharDrawSetPlayer(&plyr);
    EXPECT_NE(CharDrawGetPlayerPut(), nullptr);
    CharDrawInit();
    EXPECT_EQ(CharDrawGetPlayerPut(), nullptr);
    EXPECT_EQ(char_draw_tbl[0].id, 0);
}

TEST_F(CharDrawTest, CallbacksDrawTheirOwnerUnlessTheirFlagIsSet) {
    PLYR_WRK plyr{}, other{};
    ENE_WRK ghost{};
    // A flying part's model counts the matrices its draws set.
    struct CountingFly : FlyModel {
        using FlyModel::FlyModel;
        void GetWorldMatrix(float (*m)[4]) override {
            ++draws;
            FlyModel::GetWorldMatrix(m);
        }
        int draws = 0;
    };
    FLY_MDL_WRK part{};
    CountingFly part_model(&part);
    part.mdl = &part_model;
    part.flags = FLY_FLG_FLYING;
    PLYR_CAMERA_WRK companion{};
    CAT_WRK cat{};
    ingame_wrk.plyr = &plyr;
    // The player's draw steps the carried accessory's fade once a call: a
    // long wait counts the draws in its timer.
    CharPlayerModel body(&plyr);
    plyr.mdl = &body;
    plyr.mdl_ready = 1;
    plyr.acs_fade[0] = {PLYR_ACS_ST_WAIT, 0.0f, 0.0f, 1000.0f, 0.0f, 10.0f};
    CharDrawSetPlayer(&plyr);
    CharDrawSetPlayer(&other);
    CharDrawSetEnemy(&ghost);
    CharDrawSetFly(&part);
    CharDrawSetPlyrCamera(&companion);
    CharDrawSetCat(&cat);
    auto call = [](void* owner, uint32_t flags) {
        MAP_PUT* put = CharDrawFind(owner)->put;
        put->func(put, flags);
    };
    struct Case {
        void* owner;
        uint32_t skip;
        std::function<int()> count;
        uint32_t all = 0x1FFF;
    } cases[] = {
        // Outside the camera pass (0x200), where the fades step.
        {&plyr, 1 << 0, [&] { return int(plyr.acs_fade[0].timer); }, 0x1DFF},
        {&part, 1 << 1, [&] { return part_model.draws; }},
    };
    for (const Case& c : cases) {
        call(c.owner, c.skip);
        EXPECT_EQ(c.count(), 0);
        call(c.owner, ~c.skip & c.all);
        EXPECT_EQ(c.count(), 1);
    }
    // An active ghost is drawn (its aura sway moves on) unless flag 2 is set.
    CharEnemyModel model(&ghost);
    ghost.state = 3, ghost.anime_no = 0, ghost.model = &model;
    call(&ghost, 1 << 1);
    EXPECT_EQ(ghost.aura_phase, 0.0f);
    call(&ghost, ~(1u << 1) & 0x1FF);
    EXPECT_EQ(ghost.aura_phase, 2.0f);
    ghost.model = nullptr;
    // The cat's callback reaches its draw, which draws nothing of a cat
    // without models.
    call(&cat, 0);
    // A playable character that is not the current one draws nothing.
    call(&other, 0);
    EXPECT_FLOAT_EQ(plyr.acs_fade[0].timer, 1.0f);
    plyr.mdl = nullptr;
}

}  // namespace
