// The night change: the request's refusals, phase 35 with and without its
// fade, the start position it puts the character at (or keeps it where it
// stands), the wake-up animation of area 47, and the start position block.
#include "game/ingame/story_night.h"

#include <gtest/gtest.h>

#include <cstring>

#include "game/2d/fade.h"
#include "game/common/lock_tbl.h"
#include "game/enemy/ene_spe_obj.h"
#include "game/ingame/ingame_save.h"
#include "game/ingame/map_area.h"
#include "game/ingame/sleep_flg.h"
#include "game/map/MapLoad.h"
#include "game/player/cat_ctrl.h"
#include "game/player/n_plyr_camera.h"
#include "game/player/player.h"
#include "support/map_room.h"
#include "support/running_phase.h"
#include "tests/game/ingame/ingame_fixture.h"

namespace StoryNightCases {

namespace {

using namespace TestData;

constexpr int kHouse = 48;

// Each test starts in room 48 on side 0, with no change requested, the fade at rest and the
// character at x 5, z 6. Those coordinates differ from the start positions the tests set, so a
// check can tell a move from a reload in place.
class Night : public IngameFixture::Play {
protected:
    void SetUp() override {
        Play::SetUp();
        LockTblInit();
        MapNoRooms();
        MapAreaSideSet(0);
        MapResidentRoom(0, kHouse);
        MapAreaNoSet(kHouse);
        NightChangeInit();
        FadeCtrlInit();
        FadeInReq(0, 0, 0, 0);
        // One step settles the fade, so that the test without a fade can read mode 0 and alpha 0
        // as proof that none was started.
        FadeMain();
        plyr_wrk[0].mdl_ready = 1;
        plyr_wrk[0].pos[0] = 5, plyr_wrk[0].pos[2] = 6, plyr_wrk[0].pos[3] = 1;
    }
    void TearDown() override {
        MapLoadFinish();
        MapNoRooms();
        MapAreaSideSet(0);
        LockTblInit();
        NightChangeInit();
        Play::TearDown();
    }
    static bool LocksHeld() {
        for (uint8_t l : night_lock_tbl)
            if (!IsLockTblOn(l)) return false;
        return true;
    }
    // Runs phase 35 from its start until it requests the phase it came
    // from (at most `max` frames); the steps it went through.
    static std::vector<int> RunChange(int max = 200) {
        // The phase current at init is the one the change goes back to, which is why the tests
        // expect a request for 32 at the end.
        GetGPhaseCtrl()->current = 32;
        EXPECT_EQ(init_Story_NightChange(), 1);
        std::vector<int> steps;
        for (int n = 0; n < max; ++n) {
            // The step is read before the frame runs and stored only when it differs from the last
            // one: several frames in step 4 give a single 4, and a step entered and left within
            // one call is not listed.
            if (steps.empty() || steps.back() != night_change.step) steps.push_back(night_change.step);
            // Step 6 waits for the room load, which is completed here by hand.
            if (night_change.step == 6) MapLoadFinish();
            if (one_Story_NightChange() == 1) break;
        }
        return steps;
    }
};

struct Refusal {
    const char* name;
    void (*setup)();
};

TEST_F(Night, TheRequestIsRefusedUnderLock19OutsideNormalPlayToTheSameSideWhileLoadingAndOutsideTheHouse) {
    // Each setup breaks one condition of a request that would otherwise be granted. Lock 19
    // appears twice because it can be held by its count or by its flag, and either must refuse.
    const Refusal refusals[] = {
        {"lock 19", [] { LockTblInc(19); }},
        {"lock 19 flag", [] { LockTblSet(19); }},
        {"the current side", [] { MapAreaSideSet(1); }},
        {"a room load", [] { MapLoadStat |= 1; }},
        {"room 46", [] { MapAreaNoSet(46); }},
    };
    for (const Refusal& r : refusals) {
        TestPhase::Running normal(32);
        GetGPhaseCtrl()->request = -1;
        r.setup();
        EXPECT_EQ(NightChangeReq(1, 1), 0) << r.name;
        EXPECT_EQ(GetGPhaseCtrl()->request, -1) << r.name;
        // Undoes whatever the setup did, so that the next case is refused for its own reason and
        // not for a leftover one.
        MapLoadStat &= ~1u;
        LockTblInit();
        MapNoRooms();
        MapAreaSideSet(0);
        MapResidentRoom(0, kHouse);
        MapAreaNoSet(kHouse);
    }
    {
        TestPhase::Running door(34);
        EXPECT_EQ(NightChangeReq(1, 1), 0) << "the door phase";
    }
    TestPhase::Running normal(32);
    // Room 47 is accepted like 48, while 46 was refused above. The arguments 1 and 0 end up as
    // side 1 and no fade.
    MapAreaNoSet(47);
    EXPECT_EQ(NightChangeReq(1, 0), 1);
    EXPECT_EQ(GetGPhaseCtrl()->request, 35);
    EXPECT_EQ(night_change.side, 1);
    EXPECT_EQ(night_change.fade, 0);
}

TEST_F(Night, TheDreamWorldFrameAsksForTheChangeUnlessItsBitIsSet) {
    TestPhase::Running normal(32);
    title_start_flg.start_mode = 2;
    ingame_wrk.world = 1;
    SleepFlgClearAll();
    // Bit 0x40 holds the change back; the next call, with the bit clear, makes the request.
    IngameMain(0x40);
    EXPECT_NE(GetGPhaseCtrl()->request, 35);
    IngameMain(0);
    EXPECT_EQ(GetGPhaseCtrl()->request, 35);
    EXPECT_EQ(night_change.fade, 1);
}

TEST_F(Night, WithoutFadeNoFadeRunsAndAFarStartAreaKeepsThePosition) {
    night_change.side = 1;
    night_change.fade = 0;
    // Area 60 is not loaded: the character must stay at 5, 6 and not go to 30, 31.
    NightStartPosSet(60, 2, 30, 31, 90);
    plyr_wrk[0].mode = 3;
    ene_spe_obj_dat[7].started = 1;
    PlyrCameraReset();
    // The label here and the cat's act below are marker values: the change must replace them with
    // -2 and -1.
    GetPlyrCameraWrk(0)->act.label = 5;
    CatCtrlInit();
    CatSetActive(0, 1);
    cat_wrk.free = 1;
    cat_wrk.act = 1;
    const std::vector<int> steps = RunChange();
    // Steps 1 and 2 belong to the fade-out, so they are missing from the path without a fade.
    EXPECT_EQ(steps, (std::vector<int>{0, 3, 4, 5, 6, 9}));
    EXPECT_EQ(GetPlyrCameraWrk(0)->act.label, -2) << "companion 0's model change restarts its script";
    EXPECT_EQ(fade_ctrl.mode, 0) << "no fade";
    EXPECT_EQ(fade_ctrl.alpha, 0);
    EXPECT_EQ(MapAreaSideGet(), 1);
    EXPECT_EQ(MapAreaNoGet(), kHouse) << "reloaded in place";
    EXPECT_FLOAT_EQ(plyr_wrk[0].pos[0], 5);
    EXPECT_FLOAT_EQ(plyr_wrk[0].pos[2], 6);
    EXPECT_EQ(plyr_wrk[0].mode, 3) << "the saved mode comes back";
    EXPECT_EQ(GetGPhaseCtrl()->request, 32);
    // The locks outlast the last frame of the phase; only its end function, called below, releases
    // them.
    EXPECT_TRUE(LocksHeld());
    EXPECT_FALSE(IsLockTblOn(6));
    EXPECT_EQ(cat_wrk.act, -1) << "the cat's model change restarts its action";
    CatCtrlInit();
    EXPECT_EQ(ene_spe_obj_dat[7].started, 0) << "the ambient ghost sounds stop";
    EXPECT_EQ(end_func[35], end_Story_NightChange);
    EXPECT_EQ(end_Story_NightChange(), 1);
    for (uint8_t l : night_lock_tbl) EXPECT_FALSE(IsLockTblOn(l)) << int(l);
}

TEST_F(Night, WithoutAStartPositionTheRoomReloadsInPlace) {
    night_change.side = 1;
    night_change.fade = 0;
    NightStartPosInit();  // area -1
    const std::vector<int> steps = RunChange();
    EXPECT_EQ(steps, (std::vector<int>{0, 3, 4, 5, 6, 9}));
    EXPECT_EQ(MapAreaNoGet(), kHouse) << "no move to room -1";
    EXPECT_FLOAT_EQ(plyr_wrk[0].pos[0], 5);
    EXPECT_EQ(GetGPhaseCtrl()->request, 32);
    end_Story_NightChange();
}

TEST_F(Night, WithFadeTheChangeFadesOutAndInAndArea47PlaysTheWakeUpAnimation) {
    night_change.side = 1;
    night_change.fade = 1;
    NightStartPosSet(47, 0, 12, 14, 180);
    PlyrCameraReset();
    // With free at 0 the change must leave the script alone, so label 5 survives here where the
    // test without a fade sees it become -2.
    GetPlyrCameraWrk(0)->free = 0;  // fixed by an event holding the cat
    GetPlyrCameraWrk(0)->mdl_no = 3;
    GetPlyrCameraWrk(0)->act.label = 5;
    PlyrSetCurrent(0);
    // Stepped by hand instead of through RunChange, because the model must be marked ready during
    // step 6 and the state checked on reaching step 9, before that step runs.
    GetGPhaseCtrl()->current = 32;
    ASSERT_EQ(init_Story_NightChange(), 1);
    one_Story_NightChange();
    one_Story_NightChange();
    EXPECT_EQ(fade_ctrl.mode, 3) << "fading out";
    EXPECT_EQ(night_change.step, 2);
    int frames = 0;
    while (night_change.step == 2 && frames < 100) {
        one_Story_NightChange();
        ++frames;
    }
    EXPECT_GE(frames, 29) << "30 frames of fade-out";
    for (int n = 0; n < 100 && night_change.step != 9; ++n) {
        if (night_change.step == 6) {
            MapLoadFinish();
            // The rebuilt model has no files here: it counts as ready, so
            // that the character takes the wake-up animation.
            plyr_wrk[0].mdl_ready = 1;
        }
        one_Story_NightChange();
    }
    ASSERT_EQ(night_change.step, 9);
    EXPECT_EQ(MapAreaNoGet(), 47);
    EXPECT_FLOAT_EQ(plyr_wrk[0].pos[0], 12);
    EXPECT_FLOAT_EQ(plyr_wrk[0].pos[2], 14);
    EXPECT_EQ(plyr_wrk[0].anime, 155);
    EXPECT_EQ(plyr_wrk[0].mode, 9);
    EXPECT_EQ(GetPlyrCameraWrk(0)->act.label, 5) << "companion 0 is an event's cat: untouched";
    PlyrCameraReset();
    EXPECT_EQ(one_Story_NightChange(), 0) << "the wake-up animation runs";
    // Clearing the animation number stands for its end: the next frame finishes the phase and mode
    // 9 goes back to 0.
    plyr_wrk[0].anime = 0;
    EXPECT_EQ(one_Story_NightChange(), 1);
    EXPECT_EQ(plyr_wrk[0].mode, 0);
    end_Story_NightChange();
}

TEST_F(Night, TheStartPositionIsASavedBlockAndInitialisedWithTheChange) {
    NightStartPosSet(50, 3, 1.5f, 2.5f, 45.0f);
    void* block = nullptr;
    // 20 bytes are two 32-bit integers, area and room-height number, followed by three floats from
    // byte 8, the last of them the angle.
    ASSERT_EQ(NightStartPosGetSaveData(&block), 20);
    int32_t head[2];
    float tail[3];
    std::memcpy(head, block, sizeof head);
    std::memcpy(tail, static_cast<uint8_t*>(block) + 8, sizeof tail);
    EXPECT_EQ(head[0], 50);
    EXPECT_EQ(head[1], 3) << "the room-height number is kept";
    EXPECT_FLOAT_EQ(tail[2], 45.0f);
    // Initialising the change resets the start position too, so the area 50 set above must not
    // survive it.
    NightChangeInit();
    EXPECT_EQ(night_start_pos.area, -1);
    EXPECT_EQ(night_start_pos.mh, 0);
    EXPECT_FLOAT_EQ(night_start_pos.x, 40.0f);
    EXPECT_EQ(night_change.side, -1);
}

}  // namespace

}  // namespace StoryNightCases
