// The player tests that build character models from files: the player's
// common start plus the 3D layer and its camera, the collision set, an empty
// put list and draw registry, no model ready; released again at the end.
#pragma once

#include <gtest/gtest.h>

#include "game/file/file_cache.h"
#include "game/file/fileload.h"
#include "game/graph3d/char_draw.h"
#include "game/graph3d/char_model.h"
#include "game/graph3d/gra3d.h"
#include "game/graph3d/gs_reg.h"
#include "game/graph3d/mmanage.h"
#include "game/map/MapPut.h"
#include "game/player/plyr_mdl_life.h"
#include "player_fixture.h"
#include "support/sound_system.h"
#include "vantor/vantor_memory.h"

namespace PlayerFixture {

class Models : public Player {
protected:
    void SetUp() override {
        Player::SetUp();
        InitGsRegCache();
        gra3dInit(Vantor_GetHostPointer(0x8E0000), 0x10000);
        gra3dcamSetPosition(0.0f, 0.0f, -100.0f);
        gra3dcamSetTarget(0.0f, 0.0f, 0.0f, 1);
        gra3dApplyCamera(nullptr, 1, 1);
        model_collision_set.Init();
        MapPutResetAll();
        CharDrawInit();
        for (PLYR_WRK& w : plyr_wrk) w.mdl_ready = 0;
    }
    void TearDown() override {
        PlyrMdlReleaseAll();
        CharDrawInit();
        MapPutResetAll();
        Player::TearDown();
    }
    // Waits for every queued file and hands them to their models.
    static void LoadAll() {
        ASSERT_TRUE(TestSound::WaitUntil([] { return AllFileLoadIsEnd() == 1; }));
        file_cache.PollAll();
    }
};

}  // namespace PlayerFixture
