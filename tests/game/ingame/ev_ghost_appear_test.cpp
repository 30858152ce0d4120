// GHOST_APPEAR's waits, with a ghost whose model files the disc holds,
// served by the real load queue into the real file cache: the command waits
// while every ghost slot is taken and while the file cache has no room for
// the model, asking again each frame, and starts the ghost once it has
// loaded; a ghost whose model file is absent can never appear and is done
// with at once.
#include <gtest/gtest.h>

#include <string>

#include "game/enemy/ene_dat.h"
#include "game/enemy/ene_id_flg.h"
#include "game/enemy/ene_slot.h"
#include "game/enemy/enemy.h"
#include "game/file/file_cache.h"
#include "game/file/fileload.h"
#include "game/ingame/ev_exe.h"
#include "game/ingame/ev_main.h"
#include "game/ingame/ingame_wrk.h"
#include "game/player/player.h"
#include "game/system/heap.h"
#include "support/ene_record.h"
#include "support/event_script.h"
#include "support/ingame_tables.h"
#include "support/model_writer.h"
#include "support/sound_system.h"

namespace ev_ghost_appear_testCases {

using namespace TestEvent;

constexpr int kGhostModel = 3700, kGhostMotion = 3701, kAbsentModel = 3702;

TestSound::System ghost_files([](TestSound::DataSet& set) {
    set.Add(kGhostModel, TestData::StarPackage(27));
    set.Add(kGhostMotion, TestData::StarMotionFile(27));
});

class GhostAppear : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(ghost_files.Start());
        heapCtrlInit(GetSystemHeapWrkP(), 0x1000000, 0x400000);
        file_cache.ClearAll();
        ingame_wrk = INGAME_WRK{};
        EventRelease();
        EventInit();
        for (ENE_WRK& e : ene_wrk) e = ENE_WRK{};
        TestData::ResetIngameTables();
        PlyrSetCurrent(0);
        // Ghost 9 of kind 0 names the model and its motion; ghost 10 a model
        // the disc lacks.
        for (int id : {9, 10}) {
            records_[id].Set<int16_t>(ENE_DAT_LOAD3, int16_t(id == 9 ? kGhostModel : kAbsentModel));
            records_[id].Set<int16_t>(ENE_DAT_LOAD4, kGhostMotion).Set<int16_t>(ENE_DAT_LOAD5, -1);
        }
        records_.Install();
    }
    void TearDown() override {
        ASSERT_TRUE(TestSound::WaitUntil([] { return IsLoadEndAll() == 1; }));
        EnemyWrkClear();
        for (ENE_WRK& e : ene_wrk) e = ENE_WRK{};
        EventRelease();
        file_cache.ReleaseAll();
        TestData::ResetIngameTables();
        ingame_wrk = INGAME_WRK{};
    }
    static void Run(int id, int frames = 1) {
        Bytes r = Cmd(19, {0});
        TestData::EventPut16(r, 2, id);
        ASSERT_TRUE(RunAsEvent(r, frames));
    }
    TestEne::Table records_{0, 16};
};

TEST_F(GhostAppear, AnAppearingGhostWaitsForItsSlotToLoad) {
    ENE_WRK& e = ene_wrk[4];
    e.kind = 0;
    e.id = 9;
    e.state = 3;
    Run(9);
    EXPECT_TRUE(Done()) << "already active";

    // Every slot taken: the load waits for one to come free.
    for (int i = 0; i < ENE_WRK_MAX; ++i) {
        ene_wrk[i] = ENE_WRK{};
        ene_wrk[i].kind = 1;
        ene_wrk[i].id = uint16_t(100 + i);
        ene_wrk[i].state = 3;
    }
    EventInit();
    Run(9, 2);
    EXPECT_FALSE(Done()) << "absent, no free slot: the command waits";
    e = ENE_WRK{};
    e.kind = 0;
    e.id = 9;
    e.state = 1;
    EventExe();
    EXPECT_FALSE(Done()) << "loading";
    e.state = 2;  // loaded by the ghosts' frame
    EventExe();
    EXPECT_TRUE(Done()) << "started in the frame after it loaded";
    for (ENE_WRK& w : ene_wrk) w = ENE_WRK{};
}

// No room in the file cache for the model (here the system heap that the
// cache takes its buffers from is full): the ghost keeps its record, so a
// wait for its release is a wait for it, and the command waits for room,
// asking each frame; with room it loads. A model file absent from the disc
// can never load: the command is done with at once.
TEST_F(GhostAppear, AGhostWaitsForRoomForItsModelButNotForAnAbsentFile) {
    HEAP_WRK* heap = GetSystemHeapWrkP();
    void* hog = nullptr;
    for (int n = heapCtrlQueryMaxOneSize(heap); n > 0 && hog == nullptr; n -= 64) hog = heapCtrlMalloc(heap, n);
    ASSERT_NE(hog, nullptr);
    Run(9, 3);
    EXPECT_FALSE(Done()) << "no room: the command waits";
    EXPECT_EQ(EneGetState(0, 9), 0);
    const std::string waits = "GHOST_APPEAR: ghost 9 of kind 0 waits for room in the file cache";
    const std::string log = TestSound::LogText();
    EXPECT_NE(log.find(waits), std::string::npos);
    EXPECT_EQ(log.find(waits), log.rfind(waits)) << "named once";
    heapCtrlFree(heap, hog);
    EventExe();
    EXPECT_EQ(EneGetState(0, 9), 1) << "asked again with room: loading";
    EXPECT_FALSE(Done());

    EventInit();
    Run(10);
    EXPECT_TRUE(Done()) << "its model file absent: done in its first frame";
    EXPECT_NE(TestSound::LogText().find("GHOST_APPEAR: ghost 10 of kind 0 could not appear"), std::string::npos);
}

}  // namespace ev_ghost_appear_testCases
