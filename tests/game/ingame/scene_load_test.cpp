// Scene slots and scene loading over synthetic scene files: slot choice,
// the package's header, names, models and accessories, missing and broken
// files, the package buffer borrowed from a room buffer, room and stream
// steps, the character model look-ups, and a loaded package's tracks played
// to their end.
#include "game/ingame/scene.h"

#include <gtest/gtest.h>

#include <cstring>

#include "game/file/file_cache.h"
#include "game/file/fileload.h"
#include "game/graph3d/char_model.h"
#include "game/graph3d/mmanage.h"
#include "game/ingame/ev_exe.h"
#include "game/ingame/ev_macro.h"
#include "game/ingame/ev_open.h"
#include "game/ingame/ingame_wrk.h"
#include "game/ingame/map_area.h"
#include "game/ingame/scene_dat.h"
#include "game/ingame/scene_play.h"
#include "game/ingame/scene_playing.h"
#include "game/map/MapLoad.h"
#include "game/player/player.h"
#include "game/graph3d/game_model.h"
#include "game/player/cat_ctrl.h"
#include "game/player/n_plyr_camera.h"
#include "game/player/player.h"
#include "game/player/player_anime.h"
#include "game/player/unit_ctl.h"
#include "game/player/photo.h"
#include "game/sound/stream_auto.h"
#include "game/system/heap.h"
#include "support/graph3d_layer.h"
#include "support/map_room.h"
#include "support/model_writer.h"
#include "support/scene_writer.h"
#include "support/sound_system.h"
#include "vantor/vantor_memory.h"

namespace SceneLoadCases {

using namespace TestData;

Bytes Model() {
    return Pk4(std::vector<std::pair<std::string, Bytes>>{
        {"mpk", Pk4(std::vector<Bytes>{ModelPart(4, {-1, 0, 1}, {{0, 0, 0, 1}, {1, 0, 0, 1}})})},
        {"flgs", Pk4(std::vector<Bytes>{Flags()})}});
}

// Scene 2: three characters (two numbered 12, the second in variant 1, and
// character 0's costume model 3), a door, a furniture and an object model,
// tracks of three camera frames, light settings and effect data.
ScenePackSpec FullScene() {
    ScenePackSpec p;
    p.head.room = "rs102";
    p.head.chars = {"ch012", "ch012", "ch003"};
    p.head.variants = {0, 1, 0};
    p.head.doors = {"d005"};
    p.head.furns = {"f023"};
    p.head.objs = {"o2x7"};
    p.head.side = 1;
    p.head.flags = {1, 1, 0, 0};
    for (int k = 1; k <= 3; ++k) {
        SceneCamFrame r;
        r.has = {1, 0, 0, 0, 0, 0};
        r.pos = {float(k), 0, 0, 1};
        p.camera.records.push_back(r);
    }
    p.light.lights = {{.id = 1, .type = 3, .animated = 1, .name = "room_lamp"}};
    SceneLightSub sub{.type = 3, .colour = true, .c = {1, 1, 1, 1}};
    p.light.frames = {{{sub}}, {{sub}}, {{sub}}};
    return p;
}

ScenePackSpec EmptyScene(const char* room) {
    ScenePackSpec p;
    p.head.room = room;
    p.head.room2 = "rre01n";
    p.camera.records.resize(2);
    return p;
}

Bytes Entries7() {
    Bytes b = ScenePackage(EmptyScene("rs101"));
    b[8] = 7;
    return b;
}

Bytes TooManyNames() {
    ScenePackSpec p = EmptyScene("rs101");
    p.head.counts = {200, 0, 0, 0};
    return ScenePackage(p);
}

// Scene 18: the current character with its accessories, a character and a
// furniture whose model files the disc lacks; the character's accessory
// switch 3 asks for accessory model 11 (3 + 9 - 1), larger than the file
// cache can hold.
ScenePackSpec RefusedModelsScene() {
    ScenePackSpec p = EmptyScene("rs101");
    p.head.chars = {"ch003", "ch013"};
    p.head.variants = {0, 0};
    p.head.furns = {"f099"};
    p.head.flags = {1, 1, 0, 0};
    return p;
}

TestSound::System scene_files([](TestSound::DataSet& set) {
    set.Add(2481, ScenePackage(RefusedModelsScene()));
    set.Add(3808, Bytes(0x860001, 0));  // past the file cache's budget
    set.Add(2659, Bytes(0x800, 0));     // scene 18's stream body, without its header
    set.Add(2433, ScenePackage(FullScene()));
    set.Add(2434, SceneLightSettings({{.type = 3, .name = "room_lamp"}}));
    set.Add(2435, Bytes(64, 7));
    set.Add(2436, ScenePackage(EmptyScene("xx")));  // scene 3, no light or effect file
    set.Add(2445, Bytes());                         // scene 6: empty
    set.Add(2451, Entries7());                      // scene 8
    set.Add(2452, SceneLightSettings({{}, {}}, 3));  // claims a record it lacks
    set.Add(2454, TooManyNames());                  // scene 9
    for (int file : {6564, 6565, 6539, 5525, 2806, 3787, 3797, 3798, 3807}) set.Add(uint32_t(file), Model());
});

class SceneLoad : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(scene_files.Start());
        heapCtrlInit(GetSystemHeapWrkP(), 0x1000000, 0x1000000);
        StartGraph3d();
        model_collision_set.Init();
        title_start_flg = TITLE_START_FLG{};
        ingame_wrk = INGAME_WRK{};
        PlyrSetCurrent(0);
        plyr_wrk[0].acs_on = 2;
        MapNoRooms();
        SceneWrkClear();
    }
    void TearDown() override {
        SceneWrkRelease();
        plyr_wrk[0] = PLYR_WRK{};
        title_start_flg = TITLE_START_FLG{};
        MapNoRooms();
    }
    // Polls the slot's load as the frame does until it reports done.
    static int Load(SCENE_CTRL* s) {
        int r = 0;
        const bool done = TestSound::WaitUntil([&] {
            file_cache.PollAll();
            r = SceneDataLoadMain(s);
            return r != 0;
        });
        return done ? r : 0;
    }
};

TEST_F(SceneLoad, SlotsAreChosenFreeFirstAndNumbersOutsideTheTableGetNone) {
    EXPECT_EQ(SceneCtrlLoadReq(68), nullptr);
    EXPECT_EQ(SceneCtrlLoadReq(-1), nullptr);
    EXPECT_EQ(SceneCtrlLoadReq(6), nullptr) << "an empty scene file";
    EXPECT_EQ(SceneCtrlLoadReq(4), nullptr) << "no scene file";
    EXPECT_EQ(SceneCtrlFind(0), nullptr) << "a free slot holds no scene";
    SCENE_CTRL* a = SceneCtrlLoadReq(2);
    ASSERT_EQ(a, &scene_ctrl[0]);
    EXPECT_EQ(a->load_step, 2);
    EXPECT_EQ(a->load_num, 3) << "the package, light settings and effect data";
    EXPECT_EQ(SceneCtrlLoadReq(2), a) << "a held scene is returned as it is";
    SCENE_CTRL* b = SceneCtrlLoadReq(3);
    EXPECT_EQ(b, &scene_ctrl[1]);
    EXPECT_EQ(b->load_num, 1);
    EXPECT_EQ(SceneCtrlLoadReq(8), nullptr) << "both slots busy";
    EXPECT_EQ(SceneCtrlFind(3), b);
    EXPECT_EQ(SceneCtrlFind(-3), nullptr);
    EXPECT_EQ(SceneDataLoadMain(nullptr), -1);
    SceneCtrlRelease(a);
    EXPECT_EQ(a->load_step, 0);
    EXPECT_EQ(SceneCtrlLoadReq(8), a);
}

TEST_F(SceneLoad, ThePackageLoadsItsHeaderModelsAndAccessories) {
    SCENE_CTRL* s = SceneCtrlLoadReq(2);
    ASSERT_NE(s, nullptr);
    ASSERT_EQ(Load(s), 1);
    EXPECT_EQ(s->load_step, 5);
    EXPECT_EQ(SceneRoomNoGet(s), 2);
    EXPECT_EQ(SceneSubRoomNoGet(s), -1) << "an empty second room name";
    EXPECT_EQ(SceneRoomNoGet(nullptr), -1);
    EXPECT_EQ(s->side, 1);
    EXPECT_EQ(s->man_num, 3);
    EXPECT_EQ(s->fog[3], 10000.0f);
    EXPECT_EQ(s->fog_color[2], 16);
    EXPECT_EQ(s->loaded, 1);
    EXPECT_EQ(s->fod_advance, 1);
    EXPECT_NE(s->light_buf, nullptr);
    EXPECT_NE(s->eff_buf, nullptr);
    int records = -1;
    EXPECT_NE(SceneLightSettingsGet(s, &records), nullptr);
    EXPECT_EQ(records, 1);

    const SCN_MDL* m = s->mdl;
    EXPECT_STREQ(m[0].name, "ch012");
    EXPECT_EQ(m[0].number, 12);
    EXPECT_EQ(m[1].variant, 1);
    EXPECT_EQ(m[2].number, 3);
    EXPECT_EQ(m[2].chr, 0) << "costume model 6539 is character 0's";
    EXPECT_EQ(m[0].chr, -1);
    EXPECT_EQ(file_cache.IsLoaded(6565), 1) << "variant 1 of model 6564";
    // The current character with both header flags: accessory slots 1 and
    // 2; its accessory switch 2: slot 4 with model 10 (2 + 9 - 1).
    EXPECT_NE(m[2].acs[0], nullptr);
    EXPECT_NE(m[2].acs[1], nullptr);
    EXPECT_EQ(m[2].acs[2], nullptr);
    EXPECT_NE(m[2].acs[3], nullptr);
    EXPECT_EQ(file_cache.IsLoaded(3807), 1);
    EXPECT_EQ(m[0].acs[3], nullptr);
    // Doors, furniture and objects in their groups' slots.
    EXPECT_EQ(m[SCENE_MDL_DOOR].number, 5);
    EXPECT_EQ(m[SCENE_MDL_DOOR].kind, SCN_MDL_DOOR);
    EXPECT_NE(m[SCENE_MDL_DOOR].mdl, nullptr);
    EXPECT_EQ(m[SCENE_MDL_FURN].number, 23);
    EXPECT_EQ(m[SCENE_MDL_ITEM].number, 2) << "a digit then a letter";
    EXPECT_EQ(m[SCENE_MDL_ITEM].kind, SCN_MDL_ITEM);
    EXPECT_EQ(m[SCENE_MDL_ITEM + 1].mdl, nullptr);
    EXPECT_EQ(m[5].owner, s);

    // The character look-ups.
    EXPECT_EQ(SceneManModelFind(s, 12, 0), &s->mdl[0]);
    EXPECT_EQ(SceneManModelFind(s, 12, -1), &s->mdl[0]);
    EXPECT_EQ(SceneManModelFind(s, 12, 1), &s->mdl[1]);
    EXPECT_EQ(SceneManModelFind(s, 12, 2), nullptr);
    SceneManModelAuraSet(s, 12, 1, 3, 100, 20, 2.0f, 1.0f);
    EXPECT_EQ(s->mdl[1].aura_type, 3);
    EXPECT_EQ(s->mdl[0].aura_type, 0);
    s->mdl[1].body_pos[0] = 42;
    float pos[4] = {};
    SceneManModelPosGet(s, pos, 12, 1);
    EXPECT_EQ(pos[0], 42.0f);

    // The package's tracks step to their end.
    FodInit(&s->fod, {s->entry[1], s->entry_size[1]}, {s->entry[2], s->entry_size[2]}, {}, nullptr);
    EXPECT_EQ(s->fod.light_num, 1);
    EXPECT_EQ(s->fod.lit_records, 3);
    int frames = 0;
    while (FodNextFrame(&s->fod, 2) == 0 && frames < 10) ++frames;
    EXPECT_EQ(frames, 2);
    EXPECT_EQ(s->fod.end, 1);

    // The same calls on the playing scene: nothing while none plays.
    float none[4] = {-1, -1, -1, -1};
    const int last = s->fod.frame;
    SceneManModelPosGet(none, 12, 1);
    SceneManModelAuraSet(12, 0, 5, 100, 20, 2.0f, 1.0f);
    SceneFodSetFrame(1);
    EXPECT_EQ(none[0], -1.0f);
    EXPECT_EQ(s->mdl[0].aura_type, 0);
    EXPECT_EQ(SceneFodLightPtrGet(), nullptr);
    EXPECT_EQ(s->fod.frame, last);
    scn_play_ctrl = s;
    SceneManModelPosGet(pos, 12, 1);
    SceneManModelAuraSet(12, 0, 5, 100, 20, 2.0f, 1.0f);
    SceneFodSetFrame(1);
    EXPECT_EQ(pos[0], 42.0f);
    EXPECT_EQ(s->mdl[0].aura_type, 5);
    EXPECT_EQ(SceneFodLightPtrGet(), &s->fod);
    EXPECT_EQ(s->fod.frame, 1);
    scn_play_ctrl = nullptr;

    SceneCtrlRelease(s);
    EXPECT_EQ(s->load_step, 0);
    EXPECT_EQ(s->mdl[0].mdl, nullptr);
}

TEST_F(SceneLoad, MissingOrBrokenFilesStillLoadWithoutThem) {
    SCENE_CTRL* s = SceneCtrlLoadReq(3);
    ASSERT_NE(s, nullptr);
    ASSERT_EQ(Load(s), 1);
    EXPECT_EQ(s->load_step, 5);
    EXPECT_EQ(s->light_buf, nullptr);
    EXPECT_EQ(s->eff_buf, nullptr);
    EXPECT_EQ(SceneRoomNoGet(s), -1);
    EXPECT_EQ(SceneSubRoomNoGet(s), 47) << "rre01n matches rre01";
    SceneCtrlRelease(s);

    // Seven entries: refused, no models and no tracks; settings shorter than
    // their count: dropped.
    s = SceneCtrlLoadReq(8);
    ASSERT_EQ(Load(s), 1);
    EXPECT_EQ(s->entry_num, 0);
    EXPECT_EQ(s->entry[1], nullptr);
    EXPECT_EQ(s->light_buf, nullptr);
    SceneCtrlRelease(s);

    // 200 characters: clamped to 8, whose names leave the header.
    s = SceneCtrlLoadReq(9);
    ASSERT_EQ(Load(s), 1);
    EXPECT_EQ(s->man_num, 0);
    EXPECT_EQ(s->mdl[0].mdl, nullptr);
}

// Models whose files cannot be had (absent, or past what the file cache can
// hold) are left out with a log line: the scene still loads to its end.
TEST_F(SceneLoad, ModelsThatCannotBeHadAreLeftOut) {
    plyr_wrk[0].acs_on = 3;
    SCENE_CTRL* s = SceneCtrlLoadReq(18);
    ASSERT_NE(s, nullptr);
    ASSERT_EQ(Load(s), 1);
    EXPECT_EQ(s->load_step, 5);
    const SCN_MDL* m = s->mdl;
    EXPECT_NE(m[0].mdl, nullptr) << "the current character's model is there";
    EXPECT_NE(m[0].acs[0], nullptr);
    EXPECT_EQ(m[0].acs[3], nullptr) << "accessory 11 does not fit the cache";
    EXPECT_EQ(m[1].mdl, nullptr) << "ch013's model is absent";
    EXPECT_EQ(m[SCENE_MDL_FURN].mdl, nullptr) << "f099's model is absent";
    const std::string log = TestSound::LogText();
    EXPECT_NE(log.find("scene 18: model ch013 (kind 0) could not be loaded; left out"), std::string::npos);
    EXPECT_NE(log.find("scene 18: model f099 (kind 1) could not be loaded; left out"), std::string::npos);
    EXPECT_NE(log.find("accessory model 11 (file 3808) could not be loaded; left out"), std::string::npos);
}

// A stream preload that finds no slot leaves nothing to wait for: its
// request refused by the stream player (its wait queue full) or dropped
// (both event stream slots taken), EV_STREAM_ISREADY holds for it at once,
// until the stream is played or preloaded into a slot. However many are
// refused, none is forgotten.
TEST_F(SceneLoad, APreloadThatFindsNoSlotIsNotWaitedFor) {
    auto preload = [](int number) {
        int32_t args[2] = {0, number};
        EV_EXE_CTRL c{};
        c.args = args;
        return EvCmdStreamPreload(&c);
    };
    auto ready = [](int number) {
        const uint8_t r[4] = {62, 0, uint8_t(number), uint8_t(number >> 8)};
        return EvCondCallJudge(62, 5, r);
    };
    StreamAutoAllStop();
    EvStreamCtrlInit();
    ASSERT_EQ(preload(3000), 1);
    ASSERT_EQ(preload(3002), 1);
    ASSERT_EQ(ev_stream_ctrl[1].number, 3002);
    const int queued = VantorStreamAutoTest::WaitCount();
    ASSERT_EQ(preload(3004), 1);
    EXPECT_EQ(VantorStreamAutoTest::WaitCount(), queued) << "its request dropped";
    EXPECT_EQ(ready(3004), 1) << "both slots taken";
    EXPECT_EQ(ready(3006), 0) << "never asked for";
    const int handle = EvStreamPlaySub(3004, 14, 0, 0, 100, 0, nullptr, 4096);
    EXPECT_NE(handle, -1) << "played afresh";
    EXPECT_EQ(ready(3004), 0);

    StreamAutoAllStop();
    EvStreamCtrlInit();
    int requests = 0;
    while (StreamAutoPlay(3010, 3011, 0, 0, 0, 100, 0, nullptr) != -1 && requests < 1000) ++requests;
    ASSERT_LT(requests, 1000);
    const int refused[] = {3006, 3100, 3102, 3104, 3106, 3108};
    for (int number : refused) ASSERT_EQ(preload(number), 1);
    for (int number : refused) EXPECT_EQ(ready(number), 1) << number << " refused by the stream player";
    EXPECT_NE(TestSound::LogText().find("STREAM_PRELOAD: stream 3006 refused by the stream player"), std::string::npos);
    EXPECT_NE(TestSound::LogText().find("STREAM_PRELOAD: stream 3108 refused by the stream player"), std::string::npos);
    // Room again: preloaded into a slot, it is its slot's stream, still to load.
    StreamAutoAllStop();
    ASSERT_EQ(preload(3006), 1);
    ASSERT_EQ(ev_stream_ctrl[0].number, 3006);
    EXPECT_EQ(ready(3006), 0) << "its stream is still to load";
    StreamAutoAllStop();
    EvStreamCtrlInit();
}

TEST_F(SceneLoad, NameGroupsParseNumbersAndStartOn16ByteBoundaries) {
    alignas(64) uint8_t names[64] = {};
    std::memcpy(names, "ch012\0\0\0f1a23\0\0\0nodigit\0", 24);
    SCN_MDL slots[3] = {};
    const uint8_t* next = SceneMdlNameSet(slots, 3, names, names + sizeof names);
    EXPECT_EQ(next, names + 32);
    EXPECT_EQ(slots[0].number, 12);
    EXPECT_EQ(slots[1].number, 1) << "a digit then a letter";
    EXPECT_EQ(slots[2].number, 0) << "no digit";
    EXPECT_STREQ(slots[2].name, "nodigit");
    EXPECT_EQ(SceneMdlNameSet(slots, 2, names, names + 16), names + 16);
    EXPECT_EQ(SceneMdlNameSet(slots, 0, names + 8, names + 8), names + 8) << "an empty group takes no room";
    EXPECT_EQ(SceneMdlNameSet(slots, 3, names, names + 16), nullptr) << "names past the end";
}

TEST_F(SceneLoad, RoomAndStreamSteps) {
    SCENE_CTRL* s = SceneCtrlLoadReq(3);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(SceneRoomLoadReq(s, 0), -1) << "files still loading";
    EXPECT_EQ(SceneRoomLoadReq(nullptr, 0), -1);
    ASSERT_EQ(Load(s), 1);
    EXPECT_EQ(SceneRoomLoadMain(s), 1) << "nothing requested";
    EXPECT_EQ(SceneRoomLoadReq(s, 0), 1);
    EXPECT_EQ(s->room_step, 1);
    EXPECT_EQ(SceneRoomLoadReq(s, 0), 0) << "during a room load: marked done";
    EXPECT_EQ(s->room_step, 6);
    EXPECT_EQ(SceneRoomLoadMain(s), 1);

    // The main room is unknown: the rooms stay as they are.
    MapAreaNoSet(1);
    MapResidentRoom(0, 1);
    ASSERT_EQ(SceneRoomLoadReq(s, 0), 1);
    int result = 0, calls = 0;
    while ((result = SceneRoomLoadMain(s)) == 0 && calls < 10) ++calls;
    EXPECT_EQ(result, 1);
    EXPECT_EQ(s->room_return, 1);
    EXPECT_EQ(MapLoadGetRoomNoNow(), 1);

    // Scene 3's stream file is absent: step 0 with -1.
    EXPECT_EQ(SceneStreamLoadReq(s), 1);
    EXPECT_EQ(SceneStreamLoadReq(s), -1);
    EXPECT_EQ(SceneStreamLoadMain(s), -1);
    EXPECT_EQ(s->stream_step, 0);
    EXPECT_EQ(SceneStreamLoadMain(s), 1);
}

// Scene 18's stream is on the disc without its header: the stream player
// refuses to start it, and within a few frames the scene goes on as one
// without a stream.
TEST_F(SceneLoad, AStreamThatCannotStartIsNotWaitedFor) {
    SCENE_CTRL* s = SceneCtrlLoadReq(18);
    ASSERT_NE(s, nullptr);
    ASSERT_EQ(Load(s), 1);
    ASSERT_EQ(SceneStreamLoadReq(s), 1);
    int result = 0, frames = 0;
    while ((result = SceneStreamLoadMain(s)) == 0 && frames < 30) {
        TestSound::Frame();
        ++frames;
    }
    EXPECT_EQ(result, -1);
    EXPECT_LE(frames, 5);
    EXPECT_EQ(s->stream_step, 0);
    EXPECT_EQ(s->stream, -1);
    EXPECT_NE(TestSound::LogText().find("cannot start body file 2659"), std::string::npos);

    // The same stream preloaded by an event: its condition EV_STREAM_ISREADY
    // comes true all the same, so the script goes on.
    EvStreamCtrlInit();
    int32_t args[2] = {0, 2659};
    EV_EXE_CTRL c{};
    c.args = args;
    ASSERT_EQ(EvCmdStreamPreload(&c), 1);
    const uint8_t ready[4] = {62, 0, 0x63, 0x0A};  // stream 2659
    frames = 0;
    while (EvCondCallJudge(62, 5, ready) == 0 && frames < 30) {
        TestSound::Frame();
        ++frames;
    }
    EXPECT_EQ(EvCondCallJudge(62, 5, ready), 1);
    EXPECT_LE(frames, 5);
    EvStreamCtrlInit();
}

TEST_F(SceneLoad, ThePackageBorrowsTheFreeRoomBufferWhenItFits) {
    MapLoadBuff[0].load_addr = MAP_ROOM_ADDR0;  // as the map's start sets them
    MapLoadBuff[1].load_addr = MAP_ROOM_ADDR1;
    MapAreaNoSet(1);
    MapResidentRoom(0, 1);
    MapResidentRoom(1, 2);
    {
        BORROW_BUF heap(1000);  // outside the story: always the heap
        EXPECT_EQ(heap.kind, 1);
        EXPECT_NE(heap.addr, nullptr);
    }
    title_start_flg.start_mode = 1;
    {
        BORROW_BUF none(1000);
        EXPECT_EQ(none.kind, 1);
        EXPECT_EQ(none.addr, nullptr) << "both room buffers shown";
    }
    EXPECT_EQ(SceneCtrlLoadReq(2), nullptr);
    EXPECT_EQ(scene_ctrl[0].load_step, 0);

    MapLoadSetDrawFlg(2, 2);  // hide the other room
    {
        BORROW_BUF big{int(SCENE_ROOM_BUF_SIZE) + 1};
        EXPECT_EQ(big.kind, 1) << "larger than a room buffer";
        EXPECT_NE(big.addr, nullptr);
        EXPECT_EQ(MapLoadGetRoomArea(1), 2) << "the room was not emptied for it";
    }
    BORROW_BUF room{int(SCENE_ROOM_BUF_SIZE)};
    EXPECT_EQ(room.kind, 0);
    EXPECT_EQ(room.addr, Vantor_GetHostPointer(MAP_ROOM_ADDR1));
    EXPECT_EQ(MapLoadGetRoomArea(1), -1);
}

TEST(SceneModelFiles, NumbersKindsVariantsAndJoints) {
    EXPECT_EQ(SceneModel::GetFileNo(12, SCN_MDL_CHR, 0), 6564);
    EXPECT_EQ(SceneModel::GetFileNo(12, SCN_MDL_CHR, 2), 6566);
    EXPECT_EQ(SceneModel::GetFileNo(16, SCN_MDL_CHR, 0), -1) << "not in the table";
    EXPECT_EQ(SceneModel::GetFileNo(0x8000 | 12, SCN_MDL_CHR, 0), -1) << "bit 15: no file";
    EXPECT_EQ(SceneModel::GetFileNo(0x8000 | 4, SCN_MDL_FURN, 0), -1);
    EXPECT_EQ(SceneModel::GetFileNo(4, SCN_MDL_FURN, 0), 2787);
    EXPECT_EQ(SceneModel::GetFileNo(4, SCN_MDL_DOOR, 0), 5524);
    EXPECT_EQ(SceneModel::GetFileNo(4, SCN_MDL_ITEM, 0), 3789);
    EXPECT_EQ(SceneModel::GetFileNo(4, 4, 0), -1);
    EXPECT_EQ(SceneManMdlTblFileGet(67), 6778);
    EXPECT_EQ(SceneManMdlTblChrGet(67), 14);
    EXPECT_EQ(SceneManMdlTblChrGet(42), -1);
    SceneModel m;
    EXPECT_EQ(m.Load(0x8000 | 12, SCN_MDL_CHR, nullptr, nullptr, 0), 0) << "no file requested";
    m.number = 55;
    EXPECT_EQ(m.GetJointCoord(3), char_joint_tbl[46][3]);
    m.number = 16;
    EXPECT_EQ(m.GetJointCoord(3), -1);
}

}  // namespace SceneLoadCases
