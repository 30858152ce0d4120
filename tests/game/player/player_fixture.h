// The player tests' common start: three fresh records with character 0
// current and its model marked built, a neutral analog pad, the default
// options, no locks, no ghosts and no rooms.
#pragma once

#include <gtest/gtest.h>

#include <cstring>

#include "game/common/lock_tbl.h"
#include "game/enemy/enemy_calls.h"
#include "game/ingame/ingame_wrk.h"
#include "game/outgame/option.h"
#include "game/photo/photo_mode.h"
#include "game/player/player.h"
#include "game/player/player_anime.h"
#include "game/player/plyr_gauge.h"
#include "game/player/plyr_move.h"
#include "game/player/unit_ctl.h"
#include "game/system/gphase.h"
#include "game/system/pad_wrk.h"
#include "game/system/sys_wrk.h"
#include "support/map_room.h"
#include "vantor/vantor_rand.h"

namespace PlayerFixture {

constexpr float kPi = 3.14159265358979f;
constexpr float kDeg = kPi / 180.0f;

// Derived fixtures call this SetUp before they touch W() and this TearDown after their last use of
// it, since the current record exists only in between.
class Player : public testing::Test {
protected:
    void SetUp() override {
        GetSysWrk()->video_mode = VIDEO_MODE_NTSC;
        LockTblInit();
        OptionInit(GetOptionWrk());
        title_start_flg = {};
        std::memset(static_cast<void*>(ene_wrk), 0, sizeof ene_wrk);
        // Zeroed stick bytes mean fully up-left, not centred, so both sticks are set to 128 after
        // this.
        std::memset(static_cast<void*>(&pad_wrk[0]), 0, sizeof pad_wrk[0]);
        pad_lock[0] = pad_lock[1] = 0;
        // The analog mode id; with 0x73 the mash input ignores the stick.
        pad_wrk[0].pad_id = 0x79;
        Stick(128, 128);
        pad_wrk[0].analog[0] = pad_wrk[0].analog[1] = 128;
        pad_key[2] = PAD_SQUARE;
        // No phase change is pending; a door request such as 34 would make PlayerMain skip the
        // frame.
        GetGPhaseCtrl()->request = -1;
        TestData::MapNoRooms();
        PlyrGaugeInit(GetAlbumSaveDisp());
        // Seeded before the records are set up, so random idle times repeat from run to run.
        Vantor_SRand(62);
        PlyrWrkInitAll();
        PlyrStickAngleReset();
        // Marks the current character only; a test that switches character sets it again, or
        // PlayerMain does nothing.
        W().mdl_ready = 1;
        W().pos[3] = 1.0f;
    }
    void TearDown() override {
        std::memset(static_cast<void*>(plyr_wrk), 0, sizeof plyr_wrk);
        ingame_wrk.plyr = nullptr;
        ingame_wrk.current_char = 0;
        LockTblInit();
    }

    // Looked up on each call, so a reference taken before PlyrSetCurrent stays on the old
    // character.
    static PLYR_WRK& W() { return *PlyrGetCurWrk(); }
    // The walking (left) stick.
    static void Stick(int x, int y) {
        pad_wrk[0].analog[2] = uint8_t(x);
        pad_wrk[0].analog[3] = uint8_t(y);
    }
    // Replaces the whole mask, which stays until the next call.
    static void Held(uint16_t buttons) { pad_wrk[0].held = buttons; }
    static void Pressed(uint16_t buttons) { pad_wrk[0].pressed = buttons; }
};

}  // namespace PlayerFixture
