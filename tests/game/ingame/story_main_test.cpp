// A synthetic game stepped headless on the real phase controller: phase 9
// starts play (29), loads the first room (30) and plays (32); leaving for
// the title releases every module. The call log shows the start order,
// one frame's update and draw, and the end order; the room buffers show the
// first room's load.
#include "game/effect/effect_scrsaver.h"
#include "game/menu/menu_cassette.h"
#include "game/common/lock_tbl.h"
#include "game/player/cat_ctrl.h"
#include "game/player/n_plyr_camera.h"
#include "game/player/player.h"
#include "game/graph3d/char_model.h"
#include "game/ingame/story_main.h"

#include "game/effect/effect_obj.h"
#include "game/effect/effect_seal_door.h"
#include "game/file/fileload.h"
#include "game/ingame/ev_open.h"
#include "game/ingame/ingame.h"
#include "game/ingame/ingame_save.h"
#include "game/ingame/story_movie.h"
#include "game/ingame/pause.h"
#include "game/system/sys_wrk.h"
#include "game/ingame/map_area.h"
#include "game/ingame/story_door.h"
#include "game/ingame/BgSe.h"
#include "game/ingame/DoorStat.h"
#include "game/ingame/FurnSave.h"
#include "game/map/MapLoad.h"
#include "game/map/MapSnap.h"
#include "game/map/map_bgm.h"
#include "game/menu/story_menu_film.h"
#include "game/outgame/finder.h"
#include "game/outgame/album.h"
#include "game/outgame/mission.h"
#include "game/photo/cine_film.h"
#include "game/photo/photo_file.h"
#include "game/photo/photo_obj.h"
#include "game/photo/story_develop.h"
#include "tests/game/ingame/ingame_fixture.h"
#include "support/phase_handlers.h"

namespace StoryMainTestCases {

constexpr int16_t kTitle = 5, kStoryMain = 9, kStart = 29, kNowLoading = 30, kNormal = 32;

// The root without renderer frame, pad read or sound list, and a title that
// only waits: the test looks at play, not at the screens around it.
void pre_nothing() {}
int one_nothing() { return 0; }
void after_nothing() {}

constexpr int kQuieted[] = {0, kTitle};
TestPhases::Handlers swapped[2] = {{nullptr, pre_nothing, one_nothing, after_nothing, nullptr},
                                   {nullptr, pre_nothing, one_nothing, after_nothing, nullptr}};

// Puts the test's handlers of the root and the title in place, or back.
void SwapHandlers() {
    for (int i = 0; i < 2; ++i) swapped[i] = TestPhases::Swap(kQuieted[i], swapped[i]);
}

// The condition entries registered for an event.
int EventConditions(int event) {
    return int(std::count_if(std::begin(ev_ctrl_center), std::end(ev_ctrl_center),
                             [&](const EV_CTRL_CENTER& c) { return c.event == event; }));
}

class Story : public IngameFixture::Play {
protected:
    void SetUp() override {
        Play::SetUp();
        SwapHandlers();
        GetGPhaseTree()->Init(gphase_tree_def);
        GPHASE_CTRL* ctrl = GetGPhaseCtrl();
        ctrl->Init();
        Request(0);
        *GetFinderStateWrk() = FINDER_STATE_WRK{};
    }
    void TearDown() override {
        GetGPhaseCtrl()->Term();
        GetGPhaseTree()->Term();
        SwapHandlers();
        Play::TearDown();
    }
    static void Request(int16_t phase) {
        GPHASE_CTRL* ctrl = GetGPhaseCtrl();
        ctrl->SetNext(phase, 0);
        ctrl->Change();
        ctrl->Main();
    }
    static int16_t Leaf() { return GetGPhaseCtrl()->leaf ? GetGPhaseCtrl()->leaf->phase : -1; }
    // Frames until the leaf is `phase` and running; -1 after `max`.
    // With `settle`, every frame first waits for the files queued so far, as
    // a frame's time would give the file thread on the machine.
    static int FramesUntil(int16_t phase, int max = 400, bool settle = false) {
        for (int n = 0; n < max; ++n) {
            const GPHASE_NODE* leaf = GetGPhaseCtrl()->leaf;
            if (leaf && leaf->phase == phase && leaf->state == GPHASE_STATE_RUN) return n;
            if (settle && !TestSound::WaitUntil([] { return IsLoadEndAll() != 0; })) return -1;
            GetGPhaseCtrl()->Main();
        }
        return -1;
    }
};

TEST_F(Story, ANewStoryGameStartsLoadsPlaysAndEndsInItsOrders) {
    GetFinderBankWrk()->wake_scene = 3;
    movie_req.scene = 5;
    night_start_pos.area = 50;
    develop_film[3].state = DEVELOP_READY;
    cine_film[0] = 2553;
    film_sort_order = 0;
    film_csr_saved[1] = 2;
    cine_flag[1] = CINE_FLG_WATCHED;
    pfile_wrk.count = 5;
    photo_obj_flg[0] = 8;
    cassette_heard[1] = 1;
    AlbumSetIngame(1, 0);
    AlbumIngameFlagSet();
    cat_wrk.room = 7;
    SealDoorBurnCtrl.state = 3;
    Request(kStoryMain);
    ASSERT_GE(FramesUntil(kStart), 0);
    EXPECT_EQ(cassette_heard[1], 0) << "play starts with no tape heard";
    EXPECT_EQ(cat_wrk.room, -1) << "the cat starts afresh";
    EXPECT_EQ(GetFinderBankWrk()->wake_scene, -1);
    EXPECT_EQ(movie_req.scene, -1);
    EXPECT_EQ(night_start_pos.area, -1);
    EXPECT_EQ(ingame_wrk.shown_chapter, 255);
    EXPECT_EQ(SealDoorBurnCtrl.state, 0) << "the object effects start afresh";
    EXPECT_EQ(AlbumIngameFlagGet(), 0) << "a new play has not left the album yet";
    AlbumSetIngame(0, 0);
    // The films and the projectors start afresh.
    EXPECT_EQ(develop_film[3].state, 0);
    EXPECT_EQ(cine_film[0], 2535);
    EXPECT_EQ(cine_flag[1], 0);
    // The film page's next sort on the time row is newest first.
    EXPECT_EQ(film_sort_order, 1);
    EXPECT_EQ(film_csr_saved[1], 0);
    EXPECT_EQ(GetFilePhotoNum(), 0) << "the photo file and the subjects start afresh";
    EXPECT_EQ(photo_obj_flg[0], 0u);
    // The 2D map's places and the area music have started.
    EXPECT_NE(MapSnapGetMarkDat(), nullptr);
    EXPECT_EQ(MapSnapGetFloor(), -1);

    CallLogClear();
    ASSERT_GE(FramesUntil(kNowLoading), 0);
    // The event files and the room load beside each other: frames run
    // faster than loads, so each frame waits for them on a loaded machine.
    ASSERT_GE(FramesUntil(kNormal, 400, true), 0);
    // The first room: area 1, side 0, the map's play start from it (its room
    // loaded into a buffer) and the character.
    EXPECT_EQ(MapAreaNoGet(), 1);
    EXPECT_EQ(map_start_no, 1);
    const MAP_ROOM_DAT* room = MapLoadGetCurRoomAddr();
    ASSERT_NE(room, nullptr);
    EXPECT_EQ(room->room, 1);
    EXPECT_EQ(MapLoadCheckLoadNow(), 0);
    // The random ghosts' wait starts afresh (no area is on: no choice).
    EXPECT_GE(rand_ghost_wrk.timer, 2700.0f);
    EXPECT_LE(rand_ghost_wrk.timer, 4050.0f);
    EXPECT_EQ(rand_ghost_wrk.sel, nullptr);
    EXPECT_EQ(MapAreaSideGet(), 0);
    EXPECT_EQ(GetLayoutSeWrk()->area, 1);  // the area sound chose area 1

    for (int n : {0, 1}) EXPECT_EQ(GetPlyrCameraWrk(n)->model, nullptr);  // area 1 is not in the house
    EXPECT_EQ(EventConditions(0), 1);              // the loaded file's root is armed
    EXPECT_EQ(title_start_flg.start_mode, 1);
    EXPECT_EQ(PlayTimeGetStop(), 0);
    EXPECT_EQ(IngameIsOutgame(), 0);

    IngameFixture::AddProbePut();
    CallLogClear();
    static int idle_at_rooms;
    idle_at_rooms = -1;
    scrsaver_ctrl.idle_cnt = 100;  // the effect pass counts it on
    CallLogSetHook([](const char* name) {
        if (std::string(name) == "put callback" && idle_at_rooms < 0) idle_at_rooms = scrsaver_ctrl.idle_cnt;
    });
    GetGPhaseCtrl()->Main();  // one play frame
    CallLogSetHook(nullptr);
    EXPECT_TRUE(LoggedInOrder({IngameFixture::kEventFrame, "put callback"}));
    EXPECT_EQ(idle_at_rooms, 100) << "the effect pass runs after the rooms";
    EXPECT_NE(scrsaver_ctrl.idle_cnt, 100);
    EXPECT_EQ(IngameFixture::put_seen.mtx_set, 0);
    EXPECT_EQ(Leaf(), kNormal);

    CallLogClear();
    EffObjBufTblSelect(9);
    Request(kTitle);
    ASSERT_GE(FramesUntil(kTitle), 0);
    EXPECT_EQ(eff_obj_buf_cur, -1) << "the effects are released";
    EXPECT_EQ(GetEneSpeObjTbl()->started, 0) << "the ambient ghost sounds are released";
    EXPECT_EQ(GetLayoutSeWrk()->area, -1);  // the area sound stopped
    EXPECT_EQ(MapAreaDataGet(1), nullptr);  // the area data released
    EXPECT_EQ(MapSnapGetMarkDat(), nullptr);
    EXPECT_EQ(map_bgmMain(), 0);  // released: inactive
    EXPECT_EQ(title_start_flg.start_mode, 0);
}

// Steps until the requested phase is `phase`; false after 20 frames.
bool RequestedWithin20(int16_t phase) {
    for (int n = 0; n < 20 && GetGPhaseCtrl()->target != phase; ++n) GetGPhaseCtrl()->Main();
    return GetGPhaseCtrl()->target == phase;
}

TEST_F(Story, AClearRecordWithAnyClearGoesThroughTheStartMenu) {
    Request(kStoryMain);
    ASSERT_GE(FramesUntil(kStart), 0);
    // The start cleared the record; a loaded system save brings clears back.
    EXPECT_FALSE(FinderStateHasAny());
    GetFinderStateWrk()->clear[2] = 1;
    ASSERT_TRUE(RequestedWithin20(55));
    EXPECT_EQ(GetGPhaseCtrl()->current, kStart);
}

TEST_F(Story, ALoadedGameRunsTheCardLoadLinkedUnderTheStart) {
    title_start_flg.restore = 1;
    Request(kStoryMain);
    ASSERT_TRUE(RequestedWithin20(68));
    EXPECT_EQ(GetGPhaseTree()->GetParent(68), kStart);
}

TEST_F(Story, AMissionLoadsForAtLeast150FramesEvenWhenAllIsReadyAtOnce) {
    title_start_flg.start_mode = 2;
    GetFinderModeWrk()->group = 3;  // mission 3.0: area 9, character 1
    GetFinderModeWrk()->number = 0;
    develop_film[3].state = DEVELOP_READY;
    cine_film[1] = 2553;
    cassette_heard[4] = 1;
    pfile_wrk.count = 5;
    cat_wrk.lock[2] = 1;
    Request(kStoryMain);
    ASSERT_GE(FramesUntil(kNowLoading), 0);
    EXPECT_EQ(cat_wrk.lock[2], 0) << "a new game frees the cat's labels";
    EXPECT_EQ(rand_ghost_wrk.cur_area, -1) << "the random ghosts are cleared";
    EXPECT_EQ(cassette_heard[4], 0) << "the new game forgets the tapes heard";
    EXPECT_EQ(develop_film[3].state, 0) << "the new game clears the films";
    EXPECT_EQ(GetFilePhotoNum(), 0);
    EXPECT_EQ(cine_film[1], 2616);
    ASSERT_TRUE(TestSound::WaitUntil([] { return IsLoadEndAll() != 0; }));  // all ready at once
    const int frames = FramesUntil(kNormal, 400, true);
    EXPECT_GE(frames, 150);
    EXPECT_LT(frames, 160);
    EXPECT_EQ(MapAreaNoGet(), 9);
    EXPECT_EQ(ingame_wrk.current_char, 1);
    EXPECT_EQ(plyr_wrk[1].costume_kind, 2);
    EXPECT_EQ(plyr_wrk[1].motion_type, 1);
    for (int l : {12, 3, 5, 14, 15, 16, 9}) EXPECT_EQ(IsLockTblCnt(l), 1) << "the mission start holds lock " << l;
    EXPECT_EQ(title_start_flg.start_mode, 2);  // a mission stays a mission
}

// The mission's script asks for its start screen, which gives back the
// locks the loading took and starts the timers. A mission whose script the
// disc lacks (here the PAL one) gets its start screen from the loading
// itself, so that its play is not locked for ever, the pause included.
TEST_F(Story, AMissionWithoutItsScriptStillGetsItsStartScreenAndCanBePaused) {
    title_start_flg.start_mode = 2;
    GetFinderModeWrk()->group = 0;
    GetFinderModeWrk()->number = 0;
    GetFinderModeWrk()->stop = 1;
    GetSysWrk()->video_mode = VIDEO_MODE_PAL;
    Request(kStoryMain);
    const int start = FramesUntil(31, 400, true);
    GetSysWrk()->video_mode = VIDEO_MODE_NTSC;
    ASSERT_GE(start, 0) << "no start screen";
    EXPECT_NE(TestSound::LogText().find("mission: no event script: its start screen is asked for without it"),
              std::string::npos);
    ASSERT_GE(FramesUntil(kNormal, 400, true), 0);
    for (int l : {12, 3, 5, 14, 15, 16, 9}) EXPECT_EQ(IsLockTblCnt(l), 0) << "lock " << l << " still held";
    EXPECT_EQ(IsPauseEnable(), 1);
    EXPECT_EQ(GetFinderModeWrk()->stop, 0) << "the mission's timers run";
}

TEST_F(Story, LoadingWaitsForEveryModuleAndStartsTheHouseCompanions) {
    EventDelCondition(0);
    GPHASE_NODE node;
    node.phase = kNowLoading;
    GetGPhaseCtrl()->leaf = &node;
    title_start_flg.restore = 1;  // a loaded game keeps its area
    MapAreaNoSet(47);
    PlyrSetCurrent(1);
    PlyrCameraSetActive(0, 1);  // active, but its character is the one played
    CharPlayerModel loading(&plyr_wrk[0]);  // a character whose model is still loading
    plyr_wrk[0].mdl = &loading;
    struct Unhang {
        ~Unhang() { plyr_wrk[0].mdl = nullptr; }
    } unhang;
    int result = 0;
    for (int i = 0; i < 10; ++i) result = IngameNowLoadingMain();
    EXPECT_EQ(result, 0);
    EXPECT_EQ(node.step, 2);
    // While it waits the room load is driven on to its end.
    EXPECT_TRUE(TestSound::WaitUntil([] { return IngameNowLoadingMain() == 0 && MapLoadCheckLoadNow() == 0; }));
    ASSERT_NE(MapLoadGetCurRoomAddr(), nullptr);
    EXPECT_EQ(MapLoadGetCurRoomAddr()->room, 47);
    EXPECT_EQ(GetEneSpeObjTbl()->started, 1) << "the ambient ghost sounds start";
    plyr_wrk[0].mdl = nullptr;
    CallLogClear();
    IngameNowLoadingMain();
    EXPECT_EQ(IngameNowLoadingMain(), 1);
    GetGPhaseCtrl()->leaf = nullptr;
    // With character 1 current companion 0 is not made.
    EXPECT_EQ(GetPlyrCameraWrk(0)->model, nullptr);
    PlyrCameraSetActive(0, 0);
    EXPECT_EQ(EventConditions(0), 0);  // a restored story game arms no root
}

}  // namespace StoryMainTestCases
