// A fake phase tree, a current player and a room of region rectangles for
// the warp engine's tests; everything is put back when the fixture ends.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <initializer_list>
#include <vector>

#include "port/debug/vantor_warp.h"
#include "port/debug/vantor_warp_internal.h"
#include "port/debug/vantor_warp_window.h"
#include "game/ingame/ev_main.h"
#include "game/ingame/ingame_wrk.h"
#include "game/ingame/map_area.h"
#include "game/map/MapLoad.h"
#include "game/map/RegDat.h"
#include "game/outgame/finder.h"
#include "game/player/player.h"
#include "game/system/gphase.h"
#include "support/map_files.h"
#include "support/map_room.h"
#include "support/sgd_writer.h"

namespace WarpTest {

class Fixture : public ::testing::Test {
protected:
    void SetUp() override {
        saved_ctrl_ = *GetGPhaseCtrl();
        saved_ingame_ = ingame_wrk;
        Clean();
        for (PLYR_WRK& w : plyr_wrk) {
            std::fill(std::begin(w.pos), std::end(w.pos), 0.0f);
            std::fill(std::begin(w.rot), std::end(w.rot), 0.0f);
            w.pos[3] = 1.0f;
        }
        ingame_wrk.current_char = 0;
        ingame_wrk.plyr = nullptr;
    }

    void TearDown() override {
        *GetGPhaseCtrl() = saved_ctrl_;
        ingame_wrk = saved_ingame_;
        Clean();
    }

    // No start-up variables, no job, no clear, no region, no room; events
    // running in mode 0.
    static void Clean() {
        unsetenv("VANTOR_WARP");
        unsetenv("VANTOR_SNAPSHOT");
        unsetenv("VANTOR_SNAP_SKIP");
        VantorWarp::Reset();
        VantorWarp::ResetFrame();
        GetFinderStateWrk()->Init();
        EventSetMode(0);
        EventSetStop(0);
        RegDatInit();
        TestData::MapNoRooms();
    }

    // Makes the active chain root .. leaf of these phases; the leaf in a
    // state with a step counter, no change requested.
    GPHASE_NODE* Chain(std::initializer_list<int> phases, int16_t state = GPHASE_STATE_RUN, int16_t step = 0) {
        nodes_.assign(phases.size(), GPHASE_NODE{});
        size_t i = 0;
        for (int phase : phases) {
            nodes_[i].phase = int16_t(phase);
            nodes_[i].state = GPHASE_STATE_RUN;
            nodes_[i].parent = i > 0 ? &nodes_[i - 1] : nullptr;
            if (i > 0) nodes_[i - 1].child = &nodes_[i];
            ++i;
        }
        GPHASE_NODE* leaf = &nodes_.back();
        leaf->state = state;
        leaf->step = step;
        GPHASE_CTRL* ctrl = GetGPhaseCtrl();
        ctrl->root = &nodes_.front();
        ctrl->leaf = leaf;
        ctrl->request = -1;
        return leaf;
    }

    // In play: Story_Normal running under Story_Main with a current player.
    void InPlay() {
        Chain({0, 9, 32});
        ingame_wrk.plyr = &plyr_wrk[ingame_wrk.current_char];
    }
    void AtTitle(int leaf = 15) {
        Chain({0, 5, leaf});
        ingame_wrk.plyr = nullptr;
    }

    // Makes `area` current in room buffer 0 at a world offset, with one
    // region of rectangles registered for it (none: no region).
    void Room(int area, const std::vector<TestData::RegionRect>& rects, std::array<float, 3> offset = {0, 0, 0},
              const std::vector<TestData::RegionSection>& sections = {{6, 48000, {}}}, int file_no = 48) {
        MAP_ROOM_DAT& room = MapLoadBuff[0];
        room.room = area;
        room.offset[0] = offset[0];
        room.offset[1] = offset[1];
        room.offset[2] = offset[2];
        std::fill(std::begin(room.reg_list), std::end(room.reg_list), int8_t(-1));
        MapAreaNoSet(area);
        if (rects.empty()) return;
        TestData::RegionSpec spec;
        spec.fileNo = file_no;
        spec.floor = 3;
        spec.sections = sections;
        spec.rects = rects;
        const TestData::Bytes file = TestData::RegionFile(spec);
        void* at = TestData::PlaceBytes(0x01200000, file);
        const int slot = RegDatRegist(at, uint32_t(file.size()));
        ASSERT_GE(slot, 0);
        room.reg_list[0] = int8_t(slot);
    }

    static TestData::RegionRect Quad(int32_t section, std::array<std::array<float, 2>, 4> xz) {
        return TestData::RegionRect{section, xz};
    }

    std::vector<GPHASE_NODE> nodes_;
    GPHASE_CTRL saved_ctrl_;
    INGAME_WRK saved_ingame_;
};

}  // namespace WarpTest
