// The play cycle under test: the file and sound system over a small data
// set, the renderer recording draws, the system heap and the layouts
// started, the stand-ins' log and answers cleared, and character 0 current
// with the first pad plugged in and in pressure mode.
#pragma once

#include "game/2d/BpCtl.h"
#include "game/game_standin_log.h"
#include "game/ingame/ingame_wrk.h"
#include "game/player/player_standin.h"
#include "game/system/gphase.h"
#include "game/system/heap.h"
#include "game/system/pad_wrk.h"
#include "support/sound_system.h"
#include "vantor/renderer/renderer_draw_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace IngameFixture {

// What the wrapped PadIsPressMode answers (ingame_test.cpp wraps it).
inline int press_mode = 1;

class Play : public RendererDrawFixture::RecordingTest {
protected:
    void SetUp() override {
        RecordingTest::SetUp();
        static TestSound::System system([](TestSound::DataSet&) {});
        ASSERT_TRUE(system.ok);
        heapCtrlInit(GetSystemHeapWrkP(), 0x1000000, 0x200000);
        B2dSystemInit();
        StandinLogClear();
        StandinQueryReset();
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
        StandinLogClear();
    }
    void TearDown() override {
        B2dSystemEnd();
        RecordingTest::TearDown();
    }
    static const std::vector<std::string>& Log() { return StandinLogGet(); }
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
