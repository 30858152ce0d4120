// The story map over a synthetic 2D map: the page opened from the field and
// from the top page, its zoom, floors and scrolling; the map screen's room
// states, door numbers, label prefixes, the selected room's saved sprites
// and the GS state of its draw.
#include "game/menu/story_menu_map.h"

#include <gtest/gtest.h>

#include "game/2d/B2dCtl.h"
#include "game/2d/BpCtl.h"
#include "game/2d/menu_bg.h"
#include "game/2d/menu_draw_tex.h"
#include "game/file/fileload.h"
#include "game/graph3d/gs_reg.h"
#include "game/ingame/ingame_wrk.h"
#include "game/map/MapRec.h"
#include "game/map/MapSnap.h"
#include "game/map/MarkDat.h"
#include "game/menu/map_screen.h"
#include "game/player/player.h"
#include "game/sound/snd_ctrl.h"
#include "game/system/gphase.h"
#include "game/system/pad_wrk.h"
#include "support/map_screen_files.h"
#include "support/screen_harness.h"
#include "support/sound_system.h"
#include "vantor/renderer/renderer_draw_fixture.h"

#include <algorithm>
#include <string>
#include <vector>

namespace StoryMapCases {

namespace {

// What the probe item saw while the floor layer drew.
uint64_t probe_tex1 = 0;
uint64_t probe_scissor = 0;
uint64_t probe_clamp = 0;
// The values are copied while the item draws because the registers are set back once the floor is
// done; reading them after the frame would show the restored state.
int ProbeHook(const B2D_HOOK_ARGS*) {
    probe_tex1 = *GetGsRegCached(GS_REG_TEX1_1);
    probe_scissor = *GetGsRegCached(GS_REG_SCISSOR_1);
    probe_clamp = *GetGsRegCached(GS_REG_CLAMP_1);
    return 0;
}
const B2D_ITEM_HOOK kProbe = {ProbeHook};

// Opens the map page on the synthetic map with the player in a visited room. SetUp loads the marks
// and the map before any page opens, and the helpers take either way in: straight from the field
// or through the menu's top page.
class MapPage : public TestScreens::Harness {
protected:
    void SetUp() override {
        Harness::SetUp();
        for (int phase : {9, 32}) StandIn(phase);
        ingame_wrk.world = 0;
        PlyrSetCurrent(0);
        // Standing in the visited room of floor 2 (layout 220, 170).
        plyr_wrk[0].pos[0] = 2200.0f;
        plyr_wrk[0].pos[2] = 1700.0f;
        plyr_wrk[0].rot[1] = 0.0f;
        MarkDatLoadAll();
        MapSnapInit();
        // The loads advance only as they are pumped, so each poll runs a BpCtl frame. Both
        // conditions are needed: no file still loading, and the map itself reported as loaded.
        ASSERT_TRUE(TestSound::WaitUntil([] {
            BpCtlFrameReset();
            BpCtlMain();
            return IsLoadEndAll() == 1 && MapSnapIsLoaded() == 1;
        }));
        // Done after the wait, since the layers are set up from the mark data that has just been
        // loaded.
        MapSnapGetMarkDat()->SetupLayers();
        MapSnapSetFloor(11);  // map floor 2
        // The zoom outlives the page, so a test that left it at the other scale would change the
        // opening scale of the next one.
        story_map.zoom = 1;   // as at program start
    }
    // The page goes before the map it shows, and both before the harness. The stick setting is
    // cleared here too, because a test that stops at a failed ASSERT never closes the page that
    // set it.
    void TearDown() override {
        StoryMapRelease();
        MapSnapEnd();
        pad_wrk[0].stick_as_dpad = 0;
        Harness::TearDown();
    }
    // The map button pressed in the field.
    static bool OpenFromField() {
        if (!Enter(32)) return false;
        GetGPhaseCtrl()->SetNext(58, 0);
        GetGPhaseCtrl()->Change();
        return StepUntil(58, 300) >= 0;
    }
    // The menu opened and its first row, the map, chosen.
    static bool OpenFromTop() {
        // Phase 37 starts the menu and 57 is its top page. The cursor begins on the map row, so
        // one press of cross is enough.
        if (!Enter(32)) return false;
        GetGPhaseCtrl()->SetNext(37, 0);
        GetGPhaseCtrl()->Change();
        if (StepUntil(57, 300) < 0) return false;
        Step(PAD_CROSS);
        return StepUntil(58, 300) >= 0;
    }
    static int CurAlpha() { return B2dCtlGetAlpha(story_map_screen.Cur()->layouts[0]); }
    // Whether a black rectangle over the whole screen (clip space) was drawn
    // with this alpha (0-128) since `from` draws.
    static bool DarkRectangle(size_t from, int alpha) {
        // Colour and alpha are read from a draw's first vertex, while the bounds take in all its
        // vertices. A draw matches when it is black, has the asked alpha and reaches past or onto
        // -1 and 1 on both axes.
        const auto& frame = RendererDrawFixture::g_renderer.frame;
        for (size_t i = from; i < frame.draws.size(); ++i) {
            const auto& c = frame.draws[i];
            if (c.vertex_count < 4) continue;
            const auto& v = frame.vertices[c.first_vertex];
            // The bounds start inside out so that the first vertex replaces all four of them.
            float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
            for (uint32_t k = 0; k < c.vertex_count; ++k) {
                const auto& p = frame.vertices[c.first_vertex + k];
                x0 = std::min(x0, p.x), y0 = std::min(y0, p.y), x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
            }
            // Vertex alpha is a fraction of 128, rounded to the nearest whole: 0.4 gives 51.2 +
            // 0.5 = 51.7, hence 51.
            if (v.r == 0 && v.g == 0 && v.b == 0 && int(v.a * 128.0f + 0.5f) == alpha && x0 <= -1.0f && y0 <= -1.0f &&
                x1 >= 1.0f && y1 >= 1.0f)
                return true;
        }
        return false;
    }
};

TEST_F(MapPage, TheMapButtonOpensSelectInWithoutBackdropAndReturnsToTheField) {
    ASSERT_TRUE(OpenFromField());
    EXPECT_TRUE(Played("select_in"));
    EXPECT_EQ(story_map_from, 32);
    EXPECT_EQ(MenuBgGetHandle(), -1);
    EXPECT_EQ(pad_wrk[0].stick_as_dpad, 1);
    EXPECT_EQ(StoryMapGetScale(), 3072) << "the first opening zooms in";
    EXPECT_EQ(story_map.centre_x, TestMapScreen::kCentreX);
    EXPECT_EQ(story_map.centre_y, TestMapScreen::kCentreY);
    // Taken before the step so that the search covers only what that step draws.
    const size_t draws = RendererDrawFixture::g_renderer.frame.draws.size();
    Step();
    EXPECT_TRUE(DarkRectangle(draws, 51)) << "0.4 x the backdrop item's alpha 128";
    Step(PAD_TRIANGLE);
    EXPECT_TRUE(Sounded(SND_SE_CANCEL));
    EXPECT_TRUE(Played("out"));
    ASSERT_GE(StepUntil(32, 300), 0);
    EXPECT_TRUE(Changed(58, 32));
    EXPECT_EQ(pad_wrk[0].stick_as_dpad, 0);
}

TEST_F(MapPage, FromTheTopPageItPlaysInReturnsThereAndKeepsTheZoom) {
    ASSERT_TRUE(OpenFromTop());
    EXPECT_TRUE(Played("in"));
    EXPECT_EQ(story_map_from, 57);
    const size_t draws = RendererDrawFixture::g_renderer.frame.draws.size();
    Step();
    EXPECT_FALSE(DarkRectangle(draws, 51)) << "the menu backdrop is drawn instead";
    const float x = story_map.scroll_x, y = story_map.scroll_y;
    // Cross switches between scale 3072 and half of it, 1536. Going out takes a third of the
    // centre from the scroll on each axis, and coming back in restores the old scroll.
    Step(PAD_CROSS);
    EXPECT_EQ(StoryMapGetScale(), 1536);
    EXPECT_FLOAT_EQ(story_map.scroll_x, x - TestMapScreen::kCentreX / 3.0f);
    EXPECT_FLOAT_EQ(story_map.scroll_y, y - TestMapScreen::kCentreY / 3.0f);
    Step(PAD_CROSS);
    EXPECT_EQ(StoryMapGetScale(), 3072);
    EXPECT_FLOAT_EQ(story_map.scroll_x, x);
    // A third press leaves the page at 1536, the scale it did not open with, so the last check can
    // tell a kept zoom from a reset one.
    Step(PAD_CROSS);
    Step(PAD_TRIANGLE);
    ASSERT_GE(StepUntil(57, 300), 0);
    EXPECT_TRUE(Changed(58, 57));
    Step(PAD_CROSS);
    ASSERT_GE(StepUntil(58, 300), 0);
    EXPECT_EQ(StoryMapGetScale(), 1536) << "the zoom chosen last stays";
}

TEST_F(MapPage, FloorsChangeOnlyToVisitedOnesWithAFadeOutAndIn) {
    ASSERT_TRUE(OpenFromField());
    ASSERT_EQ(story_map.floor, 2);
    Step(PAD_L1);  // floor 1: nothing visited there
    EXPECT_EQ(story_map.floor, 2);
    EXPECT_EQ(story_map.step, StoryMapStepMain);

    Step(PAD_R1);
    ASSERT_EQ(story_map.floor, 3);
    // An alpha is added only when it differs from the last, so frames that hold a value, such as a
    // wait at 0, do not lengthen the list.
    std::vector<int> alphas = {CurAlpha()};
    for (int i = 0; i < 40 && story_map.step != StoryMapStepMain; ++i) {
        Step();
        if (CurAlpha() != alphas.back()) alphas.push_back(CurAlpha());
    }
    // Steps of 16: eight down from 128 to 0, then eight up again, 17 values with the starting one.
    const std::vector<int> expected = {128, 112, 96, 80, 64, 48, 32, 16, 0, 16, 32, 48, 64, 80, 96, 112, 128};
    EXPECT_EQ(alphas, expected);
    EXPECT_EQ(story_map.step, StoryMapStepMain);
    EXPECT_EQ(story_map_screen.Cur()->floor, 3);
    Step(PAD_R1);  // floor 4: nothing visited
    EXPECT_EQ(story_map.floor, 3);
}

TEST_F(MapPage, TheWakingWorldStopsAtFloorTwo) {
    ingame_wrk.world = 1;
    MapSnapSetFloor(13);  // map floor 3
    ASSERT_TRUE(OpenFromField());
    ASSERT_EQ(story_map.floor, 3);
    Step(PAD_L1);
    EXPECT_EQ(story_map.floor, 2);
    // The fade from floor 3 has to finish first; otherwise the next L1 could not tell the floor
    // limit from a change still under way.
    for (int i = 0; i < 40 && story_map.step != StoryMapStepMain; ++i) Step();
    ASSERT_EQ(story_map.step, StoryMapStepMain);
    Step(PAD_L1);
    EXPECT_EQ(story_map.floor, 2);
    EXPECT_EQ(story_map.step, StoryMapStepMain);
}

TEST_F(MapPage, ScrollingStopsAtTheMeasuredEdgeAndDiagonalsMoveBoth) {
    ASSERT_TRUE(OpenFromField());
    Step();
    const float x = story_map.scroll_x, y = story_map.scroll_y;
    // Both axes move by the full 2 in one frame; a diagonal is not shortened.
    Step(PAD_LEFT | PAD_UP);
    EXPECT_FLOAT_EQ(story_map.scroll_x, x - 2);
    EXPECT_FLOAT_EQ(story_map.scroll_y, y - 2);
    EXPECT_EQ(story_map.moved, 1);

    // The edge counts as reached after three frames in a row without movement. The limit of 300
    // frames ends the loop if the scroll never stops.
    float last = story_map.scroll_x;
    int still = 0;
    for (int i = 0; i < 300 && still < 3; ++i) {
        Step(PAD_LEFT);
        still = story_map.scroll_x == last ? still + 1 : 0;
        last = story_map.scroll_x;
    }
    ASSERT_EQ(still, 3) << "the scroll stops";
    // Guards against a scroll that was stuck from the start, which would also stand still for
    // three frames.
    EXPECT_LT(last, x - 10);
    EXPECT_GE(MapRecGetRect()[0], story_map.centre_x) << "the map's left edge has reached the centre";
    EXPECT_EQ(story_map.moved, 0);
}

TEST_F(MapPage, RoomStatesFollowTheRowFlagsAndTheSelection) {
    struct Case {
        const char* name;
        int state;
    };
    // No room is selected for the first cases, so the states come from the row flags alone.
    map_screen_row = nullptr;
    const Case cases[] = {{"Rs101r1", MAP_ROOM_VISITED}, {"Rs101r2", MAP_ROOM_KNOWN}, {"Rs102r1", MAP_ROOM_HIDDEN},
                          {"Rs301r1", MAP_ROOM_HIDDEN},  {"room", MAP_ROOM_NO_ROW}};
    // The items carry nothing but a name, which is what leads to the room's row; a name without a
    // row, such as "room", gives MAP_ROOM_NO_ROW.
    for (const Case& c : cases) {
        B2D_ITEM item{};
        item.name = c.name;
        EXPECT_EQ(MapSnapItemGetState(-1, &item), c.state) << c.name;
    }
    B2D_ITEM visited{};
    visited.name = "Rs101r1";
    map_screen_row = MapSnapRow(TestMapScreen::kVisited);
    EXPECT_EQ(MapSnapItemGetState(-1, &visited), MAP_ROOM_SELECTED);
    B2D_ITEM known{};
    known.name = "Rs101r2";
    map_screen_row = MapSnapRow(TestMapScreen::kKnown);
    EXPECT_EQ(MapSnapItemGetState(-1, &known), MAP_ROOM_KNOWN) << "only a visited room is drawn selected";
    // This overwrites the flags in the shared row itself, so checks placed after it see the room
    // as hidden, no longer as known.
    MapSnapRow(TestMapScreen::kKnown)->flags = 0x10;  // shown, neither visited nor known
    EXPECT_EQ(MapSnapItemGetState(-1, &known), MAP_ROOM_HIDDEN);
    map_screen_row = nullptr;

    struct Door {
        const char* name;
        int door;
    };
    // The number is read from the digits directly after "door", which may itself follow a prefix:
    // "Rs101_door12" gives 12. Since 0 is a valid door, a name without such digits gives -1.
    const Door doors[] = {{"door5", 5}, {"door0", 0}, {"Rs101_door12", 12}, {"door", -1}, {"Rs101r1", -1},
                          {"doorx1", -1}, {nullptr, -1}};
    for (const Door& d : doors) {
        B2D_ITEM item{};
        item.name = d.name;
        EXPECT_EQ(MapScreenItemGetDoor(&item), d.door) << (d.name ? d.name : "(none)");
    }
    EXPECT_EQ(MapScreenItemGetDoor(nullptr), -1);
    // The match is on the start of the name, space included: "R sa" alone is enough, while "Rsa1"
    // and "xR sa" fail.
    for (const char* name : {"R sa1", "R ex", "R sa"}) EXPECT_TRUE(MapSnapNameIsRsaRex(name)) << name;
    for (const char* name : {"Rsa1", "Rex2", "R s", "xR sa", ""}) EXPECT_FALSE(MapSnapNameIsRsaRex(name)) << name;
    EXPECT_FALSE(MapSnapNameIsRsaRex(nullptr));
}

TEST_F(MapPage, TheRoomAtTheCentreIsSavedForItsOwnPassAndTheGsStateIsRestored) {
    ASSERT_TRUE(OpenFromField());
    // One frame has to run before the page has picked the room at its centre.
    Step();
    ASSERT_EQ(story_map_screen.Cur()->picked_row, MapSnapRow(TestMapScreen::kVisited));
    B2D_ITEM* marker = B2dCtlFindItemByName(story_map_screen.Cur()->layouts[0], "R player");
    ASSERT_NE(marker, nullptr);
    B2dCtlSetItemHook2(marker, &kProbe);  // turned to the heading: drawn as a quad
    // Set to 1, which none of the expected values is, so that the clamp's expected 0 proves the
    // probe ran.
    probe_tex1 = probe_scissor = probe_clamp = 1;
    const size_t draws = RendererDrawFixture::g_renderer.frame.draws.size();
    Step();
    // The selected room's pass tests depth (GS TEST 0x7000D: greater) and
    // nothing before or after it does so.
    const auto& frame = RendererDrawFixture::g_renderer.frame;
    // Counting the draws that use the greater test isolates the selected room's pass. There is one
    // for each saved sprite, so the count must equal the sprite limit.
    int greater = 0;
    for (size_t i = draws; i < frame.draws.size(); ++i)
        if (frame.draws[i].depth_test && frame.draws[i].depth_compare == VantorRenderer::kDepthGreater) ++greater;
    EXPECT_EQ(greater, MAP_SCREEN_SPR_MAX);
    EXPECT_EQ(map_screen_row, MapSnapRow(TestMapScreen::kVisited));
    EXPECT_EQ(map_screen_spr_num, MAP_SCREEN_SPR_MAX) << "18 sprites of the room, 16 kept";
    EXPECT_EQ(map_screen_pic_asked, MAP_SCREEN_ROOM_PIC + 3);
    const int32_t* v = TestMapScreen::kView;
    EXPECT_EQ(map_rec.view[0], v[0]);
    EXPECT_EQ(map_rec.view[1], v[1]);
    EXPECT_EQ(map_rec.view[2], v[2]);
    EXPECT_EQ(map_rec.view[3], v[3]);
    EXPECT_EQ(probe_tex1, 0x100000021u) << "linear while the floor draws";
    // The view is held as left, top, right, bottom, but the GS scissor register packs both x
    // limits before the y limits, 16 bits apart; hence the order 0, 2, 1, 3.
    EXPECT_EQ(probe_scissor, uint64_t(v[0]) | uint64_t(v[2]) << 16 | uint64_t(v[1]) << 32 | uint64_t(v[3]) << 48);
    EXPECT_EQ(probe_clamp, 0u);
    // Restored after the selected room's pass and the floor.
    EXPECT_EQ(*GetGsRegCached(GS_REG_TEST_1), 0x30003u);
    EXPECT_EQ(*GetGsRegCached(GS_REG_ZBUF_1), 0x10A000118u);
    // The scissor is back to the whole 640 by 448 screen: x from 0 to 639 and y from 0 to 447.
    EXPECT_EQ(*GetGsRegCached(GS_REG_SCISSOR_1), 639ull << 16 | 447ull << 48);
    // The door over the visited room is a door mark of its own.
    const CMarkDoor::Mark* door = story_map_screen.doors.Find(5);
    ASSERT_NE(door, nullptr);
    EXPECT_EQ(door->layer, 0);
}

// The room at the centre shows its picture: it fades in and stays.
TEST_F(MapPage, TheRoomAtTheCentreShowsItsPicture) {
    ASSERT_TRUE(OpenFromField());
    // Enough frames for the picture to load and its fade to end; the checks below need both.
    for (int i = 0; i < 40; ++i) Step();
    ASSERT_EQ(map_screen_pic_asked, MAP_SCREEN_ROOM_PIC + 3);
    ASSERT_NE(map_screen_pic, nullptr);
    // What was asked for and what is shown are separate: map_screen_pic_asked names the request,
    // while the current slot holds the file on show. A counter below zero means that no fade is
    // running.
    const MENU_PIC& p = *map_screen_pic;
    EXPECT_TRUE(p.slot[p.cur]->IsFile(MAP_SCREEN_ROOM_PIC + 3)) << "shows file " << p.slot[p.cur]->file;
    EXPECT_TRUE(p.slot[p.cur]->IsReady());
    EXPECT_LT(p.counter, 0) << "still fading";
}

}  // namespace

}  // namespace StoryMapCases
