// The play cycle under test: the file and sound system over a small data
// set, the renderer recording draws, the system heap, the layouts and the
// 3D layer started (the room load sets the room lights up), the put list
// emptied, the call log and its answers cleared, and character 0 current
// with the first pad plugged in and in pressure mode. The characters count
// as drawn by an earlier frame, so they draw again only after the rooms'
// draw (MapDrawAll) starts a new frame.
#pragma once

#include "game/2d/BpCtl.h"
#include "support/call_log.h"
#include "game/ingame/ev_main.h"
#include "game/ingame/ingame.h"
#include "game/ingame/ingame_wrk.h"
#include "game/map/MapDraw.h"
#include "game/map/MapPut.h"
#include "game/graph3d/game_model.h"
#include "game/player/cat_ctrl.h"
#include "game/player/n_plyr_camera.h"
#include "game/player/player.h"
#include "game/player/player_anime.h"
#include "game/player/unit_ctl.h"
#include "game/player/photo.h"
#include "game/system/gphase.h"
#include "game/system/heap.h"
#include "game/system/pad_wrk.h"
#include "support/event_script.h"
#include "support/graph3d_layer.h"
#include "support/ingame_tables.h"
#include "support/sound_system.h"
#include "vantor/renderer/renderer_draw_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace IngameFixture {

// The event scripts of play: the root event waits on a condition that asks
// a cassette's state every frame; the play tests wrap that question to log
// "CassetteGetState", so each event frame shows in the call log.
inline std::map<int, TestEvent::EventStreams> RootEventStreams() {
    return {{0, {.open = TestEvent::Cond(56, {0, 0, 0})}}};
}
inline TestEvent::Bytes RootEvents() { return TestData::EventScriptFile(RootEventStreams()); }
inline constexpr const char* kEventFrame = "CassetteGetState";

// What the wrapped PadIsPressMode answers (ingame_test.cpp wraps it).
inline int press_mode = 1;

// What the probe put saw when the put pass called it.
struct PutSeen {
    int calls = 0;
    uint32_t flags = 0;
    int32_t mtx_set = -1;  // its per-frame matrix mark
    int32_t a = 0, b = 0, m = 0, spheres = 0, cloth = 0, hits = 0;  // the draw switches
};
inline PutSeen put_seen;

// The probe's draw callback: logs "put callback" and keeps what it saw.
inline void ProbeDraw(MAP_PUT* put, uint32_t flags) {
    CallLogAdd("put callback");
    put_seen = {put_seen.calls + 1, flags,          put->mtx_set,   draw_en_371300, draw_en_371304,
                draw_en_371308,     draw_en_37127c, draw_en_371348, draw_en_37126c};
}

// Registers a put drawn by ProbeDraw, its matrix mark left set as by an
// earlier frame (the frame's draw clears it before the put pass).
inline void AddProbePut() {
    MAP_PUT* put = MapPutSetFunc(0, ProbeDraw, 0);
    ASSERT_NE(put, nullptr);
    put->mtx_set = 1;
    put_seen = {};
}

inline TestSound::System play_files([](TestSound::DataSet& set) {
    for (uint32_t file : {2667u, 2670u}) set.Add(file, RootEvents());
    set.Add(2777, TestData::LadderFile({}));
    set.Add(2129, std::vector<uint8_t>(64, 0));  // the candle pictures: an empty pack
});

class Play : public RendererDrawFixture::RecordingTest {
protected:
    void SetUp() override {
        RecordingTest::SetUp();
        ASSERT_TRUE(play_files.Start());
        // The game's own system heap range, clear of the fixed buffers below it.
        heapCtrlInit(GetSystemHeapWrkP(), 0x137C100, 0x200000);
        B2dSystemInit();
        TestData::StartGraph3d();
        CallLogClear();
        CallQueryReset();
        TestData::ResetIngameTables();
        GetGPhaseCtrl()->Init();
        title_start_flg = TITLE_START_FLG{};
        ingame_wrk = INGAME_WRK{};
        PlyrSetCurrent(0);
        plyr_wrk[0] = PLYR_WRK{};
        std::copy(std::begin(pad_key_cfg[0]), std::end(pad_key_cfg[0]), pad_key);
        pad_lock[0] = 0;
        pad_wrk[0].connected = 1;
        pad_wrk[0].pressed = 0;
        press_mode = 1;
        MapPutResetAll();
        map_chars_drawn = 1;
        EventRelease();
        EventInit();
        ASSERT_TRUE(TestEvent::Install(RootEventStreams()));
        EventOpenConditionClear();
        CallLogClear();
    }
    void TearDown() override {
        MapPutResetAll();
        B2dSystemEnd();
        RecordingTest::TearDown();
    }
    static const std::vector<std::string>& Log() { return CallLogGet(); }
    static bool Logged(const std::string& name) {
        return std::find(Log().begin(), Log().end(), name) != Log().end();
    }
    // Whether the names appear in the log in this order (others between).
    static bool LoggedInOrder(const std::vector<std::string>& names) {
        auto at = Log().begin();
        for (const std::string& n : names) {
            at = std::find(at, Log().end(), n);
            if (at == Log().end()) return false;
            ++at;
        }
        return true;
    }
};

}  // namespace IngameFixture
