// One play frame: phase requests by priority, the skip bits of the update
// and the draw read from the call log and a probe put, the pause on a lost pad, the
// draw switches, the counted mute of volume channel 0, the model resets and
// the current character's work across a save and a load.
#include "game/effect/effect_scrsaver.h"
#include "game/ingame/ingame.h"

#include "game/graph3d/gra3d.h"
#include "game/graph3d/mmanage.h"
#include "game/common/lock_tbl.h"
#include "game/effect/effect.h"
#include "game/effect/effect_pass.h"
#include "game/effect/effect_sora.h"
#include "game/enemy/ene_spe_obj.h"
#include "game/enemy/random_ghost.h"
#include "support/call_log.h"
#include "game/ingame/FurnSave.h"
#include "game/ingame/ingame_internal.h"
#include "game/ingame/sleep_flg.h"
#include "game/map/map_camera.h"
#include "game/map/map_rectangle.h"
#include "game/menu/memo.h"
#include "game/outgame/mission.h"
#include "game/outgame/option.h"
#include "game/photo/cine_film.h"
#include "game/photo/finder_view_hud.h"
#include "game/photo/photo_mode.h"
#include "game/photo/photo_obj.h"
#include "game/player/cat_ctrl.h"
#include "game/sound/snd_ctrl.h"
#include "game/sound/sound3d.h"
#include "tests/game/ingame/ingame_fixture.h"

// The first pad's pressure mode, wrapped (tests/CMakeLists.txt).
extern "C" int __wrap__Z14PadIsPressModei(int) { return IngameFixture::press_mode; }
// The root event's condition asks a tape's state each event frame; the wrap
// (tests/CMakeLists.txt) logs the question so that the frame shows.
extern "C" int __real__Z16CassetteGetStatei(int tape);
extern "C" int __wrap__Z16CassetteGetStatei(int tape) {
    CallLogAdd(IngameFixture::kEventFrame);
    return __real__Z16CassetteGetStatei(tape);
}

namespace IngameTestCases {

using IngameFixture::Play;

// A sky pack whose load has arrived, not yet seen by the sky layer.
void SkyPackArrived() {
    EffSoraRelease();
    sora_pk = EFFECT_MALLOC(64);
    ASSERT_NE(sora_pk, nullptr);
}

// --- Phase requests ---------------------------------------------------------

struct RequestCase {
    const char* name;
    int16_t first, second;  // requests in one frame; -1: none first
    int16_t winner;
};

class Requests : public ::testing::TestWithParam<RequestCase> {};

TEST_P(Requests, TheEarlierInTheListWinsAndAnUnlistedPhaseYieldsToAListedOne) {
    const RequestCase c = GetParam();
    GPHASE_CTRL* ctrl = GetGPhaseCtrl();
    ctrl->Init();
    if (c.first != -1) GPhaseCtrlRequest(c.first, 0);
    EXPECT_EQ(GPhaseCtrlRequest(c.second, 0), c.winner);
    EXPECT_EQ(ctrl->request, c.winner);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Requests,
    ::testing::Values(RequestCase{"none_pending", -1, 45, 45}, RequestCase{"pause_before_menu", 37, 44, 44},
                      RequestCase{"menu_after_pause", 44, 37, 44}, RequestCase{"door_yields_to_menu", 34, 37, 37},
                      RequestCase{"unlisted_yields", 32, 45, 32}, RequestCase{"unlisted_replaces", 45, 5, 5},
                      RequestCase{"same_phase", 44, 44, 44}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Requests, TheLastCallsLinkFlagStays) {
    GPHASE_CTRL* ctrl = GetGPhaseCtrl();
    ctrl->Init();
    GPhaseCtrlRequest(44, 1);
    EXPECT_EQ(GPhaseCtrlRequest(37, 0), 44);
    EXPECT_EQ(ctrl->link, 0);
    GPhaseCtrlRequest(34, 1);
    EXPECT_EQ(ctrl->request, 44);
    EXPECT_EQ(ctrl->link, 1);
}

// --- Skip bits ---------------------------------------------------------------

struct SkipCase {
    unsigned bit;
    std::vector<std::string> main_skips;  // not logged by IngameMain with the bit
    std::vector<std::string> draw_skips;  // not logged by IngameDrawSub with the bit
};

class Skips : public Play, public ::testing::WithParamInterface<SkipCase> {
protected:
    // The dream world on side 0 with nothing asleep: the sleep-flag check
    // requests the night change, so its skip shows in the log.
    static void MissionInTheDreamWorld() {
        title_start_flg.start_mode = 2;
        ingame_wrk.world = 1;
        SleepFlgClearAll();
    }
};

// Whether the camera's displays drew (outside the finder at least the
// health frame) in a draw with these skip flags.
bool CameraDrawn(int flags) {
    FinderHudLog::Open();
    IngameDrawSub(flags);
    const bool drawn = !FinderHudLog::Calls().empty();
    FinderHudLog::Close();
    return drawn;
}

// Names of `all` the log lacks, and names of `skips` the log holds.
std::vector<std::string> Mismatches(const std::vector<std::string>& all, const std::vector<std::string>& skips,
                                    const std::vector<std::string>& log) {
    std::vector<std::string> out;
    auto has = [](const std::vector<std::string>& v, const std::string& n) {
        return std::find(v.begin(), v.end(), n) != v.end();
    };
    for (const std::string& n : all)
        if (!has(skips, n) && !has(log, n)) out.push_back("missing " + n);
    for (const std::string& n : skips) {
        if (has(log, n)) out.push_back("ran " + n);
        if (!has(all, n)) out.push_back("never runs " + n);
    }
    return out;
}

TEST_P(Skips, EachBitSkipsItsModuleGroupsAndNothingElse) {
    const SkipCase c = GetParam();
    MissionInTheDreamWorld();
    IngameMain(0);
    const std::vector<std::string> all_main = Log();
    CallLogClear();
    IngameMain(c.bit);
    EXPECT_EQ(Mismatches(all_main, c.main_skips, Log()), std::vector<std::string>{});

    CallLogClear();
    IngameDrawSub(0);
    const std::vector<std::string> all_draw = Log();
    CallLogClear();
    IngameDrawSub(c.bit);
    EXPECT_EQ(IngameGetDrawFlags(), c.bit);
    // "EffectDrawMain" stands for every call the effect pass makes.
    std::vector<std::string> draw_skips;
    for (const std::string& n : c.draw_skips) {
        if (n != "EffectDrawMain") {
            draw_skips.push_back(n);
            continue;
        }
        ingame_draw_flags = 0;
        CallLogClear();
        EffectDrawMain(0);
        for (const std::string& p : Log())
            if (std::find(draw_skips.begin(), draw_skips.end(), p) == draw_skips.end()) draw_skips.push_back(p);
    }
    CallLogClear();
    IngameDrawSub(c.bit);
    EXPECT_EQ(Mismatches(all_draw, draw_skips, Log()), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(
    Bits, Skips,
    ::testing::Values(SkipCase{0x001, {}, {}},
                      SkipCase{0x002, {IngameFixture::kEventFrame}, {}},
                      // The ghosts' frame it skips: TheGhostBitHoldsTheGhostsFrame.
                      SkipCase{0x004, {}, {}},
                      // The door searches it skips: story_door_test.cpp.
                      SkipCase{0x010, {}, {"EffectDrawMain"}},
                      // The sky layer it skips: TheSkyBitSkipsTheSkyLayer.
                      SkipCase{0x020, {}, {}},
                      // The night change request it skips: story_night_test.cpp.
                      SkipCase{0x040, {}, {}},
                      // The camera displays it skips: CameraBitSkipsTheCameraDisplays.
                      SkipCase{0x080, {}, {}},
                      SkipCase{0x400, {}, {}}),
    [](const auto& info) { return "bit_" + std::to_string(info.param.bit); });

TEST_F(Play, TheRunningMissionsTimersStepUnlessTheFirstBitSkipsThem) {
    title_start_flg.start_mode = 2;
    FinderModeWrkStart(nullptr, 0, 0);
    GetFinderModeWrk()->stop = 0;
    IngameMain(0);
    EXPECT_EQ(GetFinderModeWrk()->elapsed, 1);
    IngameMain(0x001);
    EXPECT_EQ(GetFinderModeWrk()->elapsed, 1);
    title_start_flg.start_mode = 0;
    IngameMain(0);
    EXPECT_EQ(GetFinderModeWrk()->elapsed, 1) << "outside mission mode";
    *GetFinderModeWrk() = FINDER_MODE_WRK{};
}

TEST_F(Play, TheMemoKeyAndTheNoticesRunUnlessTheirBitsSkipThem) {
    MemoWrkInit();
    MemoNoticeCreate();
    memo_flg[0] = 1;
    ASSERT_EQ(MemoOpen(4), 1);
    ASSERT_EQ(MemoNoticeGetMemo(), 4);
    IngameDrawSub(0x400);
    EXPECT_EQ(MemoNoticeGet()->GetHead()->frames, 70) << "the notice step skipped";
    IngameDrawSub(0);
    EXPECT_EQ(MemoNoticeGet()->GetHead()->frames, 69);
    EXPECT_EQ(MemoNoticeGetLast(), 4);
    pad_wrk[0].pressed = uint16_t(pad_key[13]);
    IngameMain(0x020);
    EXPECT_EQ(GetGPhaseCtrl()->request, -1) << "the memo key check skipped";
    IngameMain(0);
    EXPECT_EQ(GetGPhaseCtrl()->request, 62);
    EXPECT_EQ(MemoMenuReqIsRowSelect(), 1);
    MemoNoticeDelete();
    MemoWrkInit();
    MemoMenuReqInit();
}

TEST_F(Play, AllSkipBitsStillRunTheUnguardedWorkInOrder) {
    // The map's frame update shows by a furniture row that moves toward its
    // target.
    FURN_SAVE_ROW row{};
    row.current = 10;
    TestData::InstallFurnRows({row});
    // The subjects clear the filament hint; the projector sets its film up.
    GetPhotoModeWrk244()->hint = 0.5f;
    ASSERT_EQ(CineFilmPlayReq(48, 2538), 1);
    IngameMain(0xFF);
    EXPECT_EQ(FurnSaveGetRow(0)->current, 8);
    EXPECT_EQ(GetPhotoModeWrk244()->hint, 0.0f);
    EXPECT_EQ(cine_wrk.state, 2);
    CineEnd();
    EXPECT_FALSE(Logged(IngameFixture::kEventFrame));

    // In the dream world the ambient ghost sounds run (their first frame
    // finds their banks) in place of the area sound.
    ENE_SPE_OBJ_TBL* spe = GetEneSpeObjTbl();
    spe->Start();
    spe->banks_ready = 0;
    IngameMain(0xFF);
    EXPECT_EQ(spe->banks_ready, 0);
    ingame_wrk.world = 1;
    IngameMain(0xFF);
    EXPECT_EQ(spe->banks_ready, 1);
    spe->Release();
}

TEST_F(Play, TheGhostBitHoldsTheGhostsFrame) {
    // The random ghosts' wait counts down in the ghosts' frame.
    RandGhostWrkClear();
    RandGhostOn(3, 0);
    RandGhostAreaChange(3);
    RandGhostTimeSet(100);
    IngameMain(0x004);
    EXPECT_EQ(rand_ghost_wrk.timer, 100.0f);
    IngameMain(0);
    EXPECT_EQ(rand_ghost_wrk.timer, 99.0f);
    RandGhostWrkClear();
}

TEST_F(Play, TheUpdateRunsItsModulesInOrderAndTheDrawItsPasses) {
    IngameMain(0);
    EXPECT_TRUE(Logged(IngameFixture::kEventFrame));
    // The put pass reaches the probe with its matrix mark cleared for the
    // frame; the characters draw after the puts, once the rooms' draw has
    // started the frame.
    // The sky layer comes first: its pack is marked ready before the rooms.
    IngameFixture::AddProbePut();
    CallLogClear();
    SkyPackArrived();
    static int sky_ready_at_rooms, idle_at_rooms;
    sky_ready_at_rooms = idle_at_rooms = -1;
    scrsaver_ctrl.idle_cnt = 100;  // the effect pass counts it on
    CallLogSetHook([](const char* name) {
        if (std::string(name) == "put callback" && sky_ready_at_rooms < 0) sky_ready_at_rooms = sora_ready;
        if (std::string(name) == "put callback" && idle_at_rooms < 0) idle_at_rooms = scrsaver_ctrl.idle_cnt;
    });
    IngameDrawSub(0);
    CallLogSetHook(nullptr);
    EffSoraRelease();
    EXPECT_EQ(sky_ready_at_rooms, 1);
    EXPECT_EQ(IngameFixture::put_seen.calls, 1);
    EXPECT_EQ(IngameFixture::put_seen.mtx_set, 0);
    EXPECT_EQ(idle_at_rooms, 100) << "the effect pass runs after the rooms";
    EXPECT_NE(scrsaver_ctrl.idle_cnt, 100);
}

TEST_F(Play, TheSkyBitSkipsTheSkyLayer) {
    SkyPackArrived();
    IngameDrawSub(0x020);
    EXPECT_EQ(sora_ready, 0) << "not looked at";
    IngameDrawSub(0);
    EXPECT_EQ(sora_ready, 1);
    EffSoraRelease();
}

TEST_F(Play, TheCharactersCutSceneSubModeSkipsItsDrawGroups) {
    plyr_wrk[0].death_step = 11;  // the death sequence's cut-scene steps
    IngameDrawSub(0x100);
    EXPECT_EQ(IngameGetDrawFlags(), 0x1BEu);
    EXPECT_FALSE(CameraDrawn(0x100));
}

TEST_F(Play, CameraBitSkipsTheCameraDisplays) {
    EXPECT_TRUE(CameraDrawn(0));
    EXPECT_FALSE(CameraDrawn(0x080));
}

// --- Pause, menu and map -------------------------------------------------------

struct PauseCase {
    const char* name;
    int enabled, connected, press, pressed_pause;
    bool pauses;
};

class Pause : public Play, public ::testing::WithParamInterface<PauseCase> {};

TEST_P(Pause, ALostPadOrThePauseButtonPausesWhilePausingIsEnabled) {
    const PauseCase c = GetParam();
    if (c.enabled == 0) LockTblInc(16);  // lock 16 holds the pause back
    pad_wrk[0].connected = c.connected;
    IngameFixture::press_mode = c.press;
    pad_wrk[0].pressed = c.pressed_pause ? uint16_t(pad_key[25]) : 0;
    EXPECT_EQ(IngameMain(0), c.pauses ? 1 : 0);
    EXPECT_EQ(GetGPhaseCtrl()->request, c.pauses ? 44 : -1);
    if (c.enabled == 0) LockTblDec(16);
}

INSTANTIATE_TEST_SUITE_P(Cases, Pause,
                         ::testing::Values(PauseCase{"plugged", 1, 1, 1, 0, false},
                                           PauseCase{"button", 1, 1, 1, 1, true},
                                           PauseCase{"unplugged", 1, 0, 1, 0, true},
                                           PauseCase{"out_of_pressure_mode", 1, 1, 0, 0, true},
                                           PauseCase{"disabled_unplugged", 0, 0, 0, 1, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Play, PauseAndMenuInOneFrameGivePause) {
    pad_wrk[0].pressed = uint16_t(pad_key[9] | pad_key[25] | pad_key[11]);
    EXPECT_EQ(IngameMain(0), 1);
    EXPECT_EQ(GetGPhaseCtrl()->request, 44);
    GetGPhaseCtrl()->Init();
    pad_wrk[0].pressed = uint16_t(pad_key[12]);
    IngameMain(0);
    EXPECT_EQ(GetGPhaseCtrl()->request, 58);
}

// --- Draw switches -----------------------------------------------------------

struct Switches {
    int32_t a, b, m, spheres, cloth, hits;
};

struct SwitchCase {
    const char* name;
    int mode, mission, finder, door_phase, cam_type, cam_alpha, cam_shadow;
    Switches expect;
};

class DrawSwitches : public Play, public ::testing::WithParamInterface<SwitchCase> {
protected:
    void SetUp() override {
        Play::SetUp();
        CameraMainInit();  // no zone in force from an earlier frame
    }
    void TearDown() override {
        map_camera_ctrl.cur_data = nullptr;
        map_camera_ctrl.cur_type = -1;
        Play::TearDown();
    }
};

TEST_P(DrawSwitches, AreSetForTheFrameAndAllButTheSphereSwitchRestoredAfter) {
    const SwitchCase c = GetParam();
    MDAT_CAM_SP cam{};
    cam.draw_alpha = c.cam_alpha;
    cam.draw_shadow = c.cam_shadow;
    if (c.cam_type != 0) {  // the zone kind in force and its record
        map_camera_ctrl.cur_data = &cam;
        map_camera_ctrl.cur_type = c.cam_type;
    }
    plyr_wrk[0].mode = uint8_t(c.mode);
    plyr_wrk[0].flags = c.finder ? PLYR_FLG_FINDER : 0;
    title_start_flg.start_mode = c.mission ? 2 : 1;
    GPHASE_NODE node;
    node.phase = int16_t(c.door_phase ? 34 : 32);
    GetGPhaseCtrl()->leaf = &node;
    IngameFixture::AddProbePut();  // sees the switches as the map puts do
    IngameDrawSub(0);
    GetGPhaseCtrl()->leaf = nullptr;
    const IngameFixture::PutSeen& seen = IngameFixture::put_seen;
    ASSERT_EQ(seen.calls, 1);
    EXPECT_EQ(seen.a, c.expect.a);
    EXPECT_EQ(seen.b, c.expect.b);
    EXPECT_EQ(seen.m, c.expect.m);
    EXPECT_EQ(seen.spheres, c.expect.spheres);
    EXPECT_EQ(seen.cloth, c.expect.cloth);
    EXPECT_EQ(seen.hits, c.expect.hits);
    EXPECT_EQ(draw_en_371300, 1);
    EXPECT_EQ(draw_en_371304, 1);
    EXPECT_EQ(draw_en_371308, 1);
    EXPECT_EQ(draw_en_371348, 1);
    EXPECT_EQ(draw_en_37126c, 1);
    EXPECT_EQ(draw_en_37127c, c.expect.spheres);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DrawSwitches,
    ::testing::Values(SwitchCase{"normal", 0, 0, 0, 0, 0, 0, 0, {1, 1, 0, 1, 1, 1}},
                      SwitchCase{"ladder", 5, 0, 0, 0, 0, 0, 0, {1, 0, 0, 1, 1, 1}},
                      SwitchCase{"mission", 0, 1, 0, 0, 0, 0, 0, {0, 1, 0, 1, 1, 1}},
                      SwitchCase{"door", 0, 0, 0, 1, 0, 0, 0, {1, 1, 0, 0, 0, 0}},
                      SwitchCase{"camera_off", 0, 0, 0, 0, 8, 0, 0, {0, 0, 1, 1, 1, 1}},
                      SwitchCase{"camera_type_2", 0, 0, 0, 0, 2, 0, 0, {1, 1, 0, 1, 1, 1}},
                      SwitchCase{"finder_over_camera", 0, 0, 1, 0, 1, 0, 0, {1, 1, 1, 1, 1, 1}},
                      SwitchCase{"ladder_in_mission", 5, 1, 0, 0, 9, 1, 1, {0, 0, 0, 1, 1, 1}}),
    [](const auto& info) { return std::string(info.param.name); });

// --- Sound --------------------------------------------------------------------

TEST_F(Play, OnlyTheFirstMuteSilencesChannel0AndOnlyTheLastReleaseRestoresIt) {
    SndVolume0MuteReset();
    SndSetVolume(0, 77);
    SndVolume0Mute(1);
    EXPECT_EQ(SndGetGroupVolume(0), 0);
    SndSetVolume(0, 55);  // a later mute only counts
    SndVolume0Mute(1);
    EXPECT_EQ(SndGetGroupVolume(0), 55);
    SndVolume0Mute(0);
    EXPECT_EQ(SndGetGroupVolume(0), 55);
    SndVolume0Mute(0);
    EXPECT_EQ(SndGetGroupVolume(0), OptionGetSndVolume0());
    // A release without a mute counts below 0: the next mute does not silence.
    SndSetVolume(0, 33);
    SndVolume0Mute(0);
    SndVolume0Mute(1);
    EXPECT_EQ(SndGetGroupVolume(0), 33);
    IngameSndMuteReset();
    SndVolume0Mute(1);
    EXPECT_EQ(SndGetGroupVolume(0), 0);
}

TEST_F(Play, TheListenerFollowsTheCameraEveryFrameAndTheCharacterOnRequest) {
    GRA3DCAMERA* camera = gra3dGetCamera();
    const SND_3D_LISTENER* l = Snd3DGetListener();
    IngameMain(0);  // the frame's camera places the listener where it left the camera
    for (int i = 0; i < 3; ++i) {
        EXPECT_FLOAT_EQ(l->position[i], camera->coord[3][i]);
        EXPECT_FLOAT_EQ(l->velocity[i], camera->previousPosition[i] - camera->coord[3][i]);
        EXPECT_FLOAT_EQ(l->facing[i], camera->coord[2][i]);
    }

    const float at[4] = {1, 2, 3, 1}, before[4] = {1, 2, 5, 1}, view[4] = {0, 0, 1, 0};
    std::copy(at, at + 4, camera->coord[3]);
    std::copy(before, before + 4, camera->previousPosition);
    std::copy(view, view + 4, camera->coord[2]);
    IngameSndListenerSet(0);
    EXPECT_FLOAT_EQ(l->position[2], 3.0f);
    EXPECT_FLOAT_EQ(l->velocity[2], 2.0f);  // previous position minus position
    EXPECT_FLOAT_EQ(l->facing[2], 1.0f);
    EXPECT_FLOAT_EQ(l->up[1], -1.0f);

    PLYR_WRK& p = plyr_wrk[0];
    const float ear[4] = {4, 5, 6, 1}, pos[4] = {4, 0, 6, 1}, pos2[4] = {4, 0, 7, 1};
    std::copy(ear, ear + 4, p.joint2_pos);
    std::copy(pos, pos + 4, p.pos);
    std::copy(pos2, pos2 + 4, p.pos_prev);
    IngameSndListenerSet(1);
    EXPECT_FLOAT_EQ(l->position[1], 5.0f);
    EXPECT_FLOAT_EQ(l->velocity[2], 1.0f);  // second position minus position
    EXPECT_FLOAT_EQ(l->facing[2], 1.0f);    // the camera's direction
}

// --- Save and load ------------------------------------------------------------

TEST_F(Play, NoSaveKeepsAHostAddressAndALoadSetsTheWorkFromTheCharacterByte) {
    PlyrSetCurrent(1);
    IngameSetOutgame(1);
    IngameSaveInit();
    void* block;
    ASSERT_EQ(IngameWrkSaveGet(&block), 88);
    EXPECT_EQ(static_cast<INGAME_WRK*>(block)->plyr, nullptr);
    IngameSaveEnd();
    EXPECT_EQ(ingame_wrk.plyr, &plyr_wrk[1]);

    // A loaded record: a stale address, character 2.
    ingame_wrk.current_char = 2;
    ingame_wrk.plyr = reinterpret_cast<PLYR_WRK*>(uintptr_t(0x12345678));
    cat_wrk.ready = 1;
    IngameLoadEnd();
    EXPECT_EQ(ingame_wrk.plyr, &plyr_wrk[2]);
    EXPECT_EQ(cat_wrk.ready, 0) << "the cat's models are rebuilt after a load";

    // An impossible character byte falls back to character 0.
    ingame_wrk.current_char = 7;
    title_start_flg.restore = 1;
    IngameLoadRestore();
    EXPECT_EQ(ingame_wrk.current_char, 0);
    EXPECT_EQ(ingame_wrk.plyr, &plyr_wrk[0]);
    IngameSetOutgame(0);
}

TEST_F(Play, RestoreRunsOnlyForALoadedGame) {
    IngameLoadRestore();
    EXPECT_TRUE(Log().empty());
    title_start_flg.restore = 1;
    photo_obj_slot[2].glow = reinterpret_cast<EFFECT_CONT*>(&photo_obj_slot[3]);
    cat_wrk.ready = 1;
    IngameLoadRestore();
    EXPECT_EQ(cat_wrk.ready, 0);
    EXPECT_EQ(photo_obj_slot[2].glow, nullptr) << "the subjects' glows are dropped";
}

TEST(Areas, TheHouseAreasAreAbove46) {
    EXPECT_EQ(IngameIsIdOver2e(46), 0);
    EXPECT_EQ(IngameIsIdOver2e(47), 1);
}

}  // namespace IngameTestCases
