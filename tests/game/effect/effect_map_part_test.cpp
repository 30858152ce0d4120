// Map particles: the alpha rules (snow disc and distance, mote near fade,
// dust fade-in, landing fade), the area-6 camera layers, landing and
// respawning, kill boxes, requests and cuts, the photo sequence; and the
// menu background's fog tiles, its fade and its camera.
#include "game/effect/effect_map_part.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "game/common/single_link_list.h"
#include "game/effect/effect.h"
#include "game/effect/effect_obj.h"
#include "game/graph3d/gra3d.h"
#include "game/ingame/ingame_internal.h"
#include "game/system/sys_wrk.h"
#include "support/graph3d_layer.h"
#include "support/mesh_recorder.h"
#include "support/system_heap.h"
#include "tests/game/effect/screen_filter_fixture.h"

namespace effect_map_part_testCases {

// Each test starts with the effects initialised and the camera at height -50, 200 units in front
// of the origin. Requests append sets to eff_map_part_list, and the tests read and edit those sets
// in place before stepping them by hand, one EffMapPartDraw call per frame. TearDown clears
// photo_seq because some tests set it, and a failed ASSERT would leave it set for the next test.
class MapPart : public ::testing::Test {
protected:
    void SetUp() override {
        TestSystemHeapEnsure();
        ingame_draw_flags = 0;
        InitEffects();
        TestData::StartGraph3d(0.0f, -50.0f, -200.0f);
    }
    void TearDown() override {
        eff_wrk.photo_seq = 0;
        EffMapPartRelease();
    }
    static EFF_MAP_PART* Set(int i) {
        // Steps i cells on from the head, so index 0 is the oldest request. An index past the end
        // gives null, which is why callers that go on to write into the set assert on it first.
        SLL_CELL* c = eff_map_part_list.head;
        while (c != nullptr && i-- > 0) c = c->next;
        return c != nullptr ? static_cast<EFF_MAP_PART*>(SingleLinkListCellBodyPtr(c)) : nullptr;
    }
    static void CameraAtHeight(float y) {
        // Camera and target share the height, so the view stays level and only the height changes.
        // The new position counts for drawing once gra3dApplyCamera has run.
        gra3dcamSetPosition(0.0f, y, -200.0f);
        gra3dcamSetTarget(0.0f, y, 0.0f, 0);
        gra3dApplyCamera(nullptr, 0, 0);
    }
};

// A particle projected with its top-left corner at pixel (x, y) and stored
// w (w x 16).
EFF_MAP_PARTICLE Projected(int alpha, int x, int y, int w) {
    EFF_MAP_PARTICLE p{};
    p.alpha = alpha;
    // Screen positions are kept in sixteenths of a pixel, so pixel 2048 is stored as 32768. The w
    // in scr[3] is stored as it is.
    p.scr[0] = x * 16;
    p.scr[1] = y * 16;
    p.scr[3] = w;
    return p;
}

TEST(MapPartAlpha, SnowFadesOverItsDiscAndWithDistance) {
    constexpr int cx = 2048, top = 2048 - 249;  // the disc's centre in GS pixels
    struct Case {
        int x, y, w, alpha;
    };
    // The disc has a radius of 497 pixels and the distance fade ends at w 14860; both fall off
    // linearly. At 7430 the alpha is 70 x (1 - 7430 / 14860) = 35. The pairs 496/497 and
    // 14860/14861 hold the edges in place, and a negative w has to skip the distance fade instead
    // of raising the alpha above 70.
    const Case cases[] = {
        {cx, top, 0, 70},                 // the centre, at the camera
        {cx + 497, top, 0, 0},            // on the rim
        {cx, top + 600, 0, 0},            // outside
        {cx + 496, top, 0, 1},            // just inside: 70 - trunc(0.998 x 70)
        {cx, top, 14861, 0},              // too far
        {cx, top, 14860, 0},
        {cx, top, 7430, 35},              // half way: half the alpha
        {cx, top, -5, 70},                // behind: no distance fade
    };
    for (const Case& c : cases) {
        EFF_MAP_PARTICLE p = Projected(70, c.x, c.y, c.w);
        p.disc_fade = 1;
        EXPECT_EQ(EffMapPartDrawAlpha(&p, 1.0f), c.alpha) << c.x << "," << c.y << " w " << c.w;
    }
}

// Each fade has its own field, so the test switches them on one at a time. The near fade gives 40
// x 300 / 600 = 20 and reaches the full 40 at w 600. The set's fade then multiplies the result.
TEST(MapPartAlpha, MotesFadeNearTheCameraDustFadesInAndLandedFadesOut) {
    EFF_MAP_PARTICLE mote = Projected(40, 2048, 2048, 300);
    mote.near_fade = 1;
    EXPECT_EQ(EffMapPartDrawAlpha(&mote, 1.0f), 20) << "w below 600 fades linearly";
    mote.scr[3] = 600;
    EXPECT_EQ(EffMapPartDrawAlpha(&mote, 1.0f), 40);
    EXPECT_EQ(EffMapPartDrawAlpha(&mote, 0.5f), 20) << "the set's fade";

    EFF_MAP_PARTICLE dust = Projected(40, 2048, 2048, 5000);
    // fade_in counts down the frames still to go, so 90 left of 120 gives 40 x 30 / 120 = 10.
    dust.fade_in = 90;  // 30 of 120 frames in
    EXPECT_EQ(EffMapPartDrawAlpha(&dust, 1.0f), 10);
    // The fade-in is cleared first so that the landing fade acts alone: one of four frames gone
    // leaves 40 x 3 / 4 = 30.
    dust.fade_in = 0;
    dust.landed = 1;
    dust.land_time = 4;
    dust.land_cnt = 1;
    EXPECT_EQ(EffMapPartDrawAlpha(&dust, 1.0f), 30);
}

// Each band includes its far end: -240 still belongs to layer -80, while -240.5 is already in
// layer -160. The layer is the band's far end plus 160, for example -880 + 160 = -720. Heights
// down to -160 and those beyond -880 use layer 0.
TEST(MapPartLayer, AreaSixMotesUseEightyUnitBands) {
    const struct {
        float h, layer;
    } cases[] = {{0, 0},        {-160, 0},      {-160.5f, -80}, {-240, -80}, {-240.5f, -160},
                 {-720, -560},  {-800, -640},   {-880, -720},   {-880.5f, 0}, {-5000, 0}};
    for (const auto& c : cases) EXPECT_EQ(EffMapPartCameraLayer(c.h), c.layer) << c.h;
}

// The last two request arguments are the owner and the area. A kind that is refused returns 0 and
// adds nothing, so the count stays at the two valid sets.
TEST_F(MapPart, RequestsTakeTheAreaCountAndRefuseOtherKinds) {
    const float at[4] = {0, 0, 0, 1};
    EffMapPart0Req(at, 7, 6);
    EffMapPart1Req(at, 7, 10);
    EXPECT_EQ(EffMapPartReq(3, at, 7, 6), 0);
    EXPECT_EQ(EffMapPartReq(-1, at, 7, 6), 0);
    ASSERT_EQ(eff_map_part_list.count, 2);
    EXPECT_EQ(Set(0)->num, 600);
    EXPECT_EQ(Set(0)->kind, 0);
    // The landing height is the requested height minus the area's landing distance, here 0 - 1.
    EXPECT_FLOAT_EQ(Set(0)->land_y, -1.0f);
    EXPECT_EQ(Set(1)->num, 150);
    EXPECT_EQ(Set(1)->part[0].tex_no, 62);
    EXPECT_EQ(Set(1)->alpha_reg, 68u);
    EffMapPart1Cut(7);
    EXPECT_EQ(eff_map_part_list.count, 1) << "only the kind-1 set of owner 7";
    // Owner 8 has no set, so the kind-0 set of owner 7 must survive this cut.
    EffMapPart0Cut(8);
    EXPECT_EQ(eff_map_part_list.count, 1);
}

TEST_F(MapPart, CuttingOwnerMinusOneRemovesTheMenuSnowToo) {
    const float at[4] = {0, 0, 0, 1};
    EffMenuBgStart(1);
    EffMapPart0Req(at, 3, 9);
    ASSERT_EQ(eff_map_part_list.count, 2);
    EXPECT_EQ(Set(0)->kind, 2);
    EXPECT_EQ(Set(0)->num, 1200);
    // Owner -1 matches every owner, and the kind-0 cut takes the menu's kind-2 snow along with the
    // dust.
    EffMapPart0Cut(-1);
    EXPECT_EQ(eff_map_part_list.count, 0);
    // The snow is already gone, but the start is still counted in the global eff_menu_bg, which
    // this fixture's TearDown leaves alone.
    EffMenuBgEnd(1);
}

// A set remembers the layer it was placed for and places its particles again when the camera's
// layer differs. Height -100 gives layer 0, -200 gives -80, and -900 lies beyond the last band and
// gives 0 again.
TEST_F(MapPart, AreaSixMotesArePlacedAgainAtEachBand) {
    CameraAtHeight(-100.0f);
    const float at[4] = {0, -100, 0, 1};
    EffMapPart1Req(at, 1, 6);
    EFF_MAP_PART* s = Set(0);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->layer_y, 0.0f);
    eff_wrk.photo_seq = 1;  // nothing moves: only the placement changes y
    const float before = s->part[5].pos[1];
    CameraAtHeight(-200.0f);
    EffMapPartDraw(1.0f, s);
    EXPECT_EQ(s->layer_y, -80.0f);
    EXPECT_NE(s->part[5].pos[1], before) << "placed anew";
    const float placed = s->part[5].pos[1];
    EffMapPartDraw(1.0f, s);
    EXPECT_EQ(s->part[5].pos[1], placed) << "same band: kept";
    CameraAtHeight(-900.0f);
    EffMapPartDraw(1.0f, s);
    EXPECT_EQ(s->layer_y, 0.0f);

    EffMapPart1Req(at, 2, 9);
    // In area 6 this height would fall into the band with layer -160, so a layer of 0 shows that
    // the area decides.
    CameraAtHeight(-300.0f);
    EffMapPartDraw(1.0f, Set(1));
    EXPECT_EQ(Set(1)->layer_y, 0.0f) << "other areas have one layer";
}

TEST_F(MapPart, LandedDustStopsShrinksAndFadesOutInFourFrames) {
    const float at[4] = {0, 0, 0, 1};
    EffMapPart0Req(at, 1, 9);
    EFF_MAP_PART* s = Set(0);
    ASSERT_NE(s, nullptr);
    // Without wander the step depends on the velocity alone. Heights grow downwards, so a particle
    // 0.01 above land_y with a velocity of 0.5 crosses it in a single frame.
    s->wander_rate = 0.0f;
    EFF_MAP_PARTICLE& p = s->part[0];
    p.pos[1] = s->land_y - 0.01f;
    p.vel[1] = 0.5f;
    EffMapPartDraw(1.0f, s);
    ASSERT_EQ(p.landed, 1);
    EXPECT_EQ(p.moving, 0);
    EXPECT_FLOAT_EQ(p.pos[1], s->land_y) << "held at the landing height";
    // Both are read after the landing frame, because shrinking starts only with the frame that
    // follows.
    const float size = p.size_w, x = p.pos[0];
    EffMapPartDraw(1.0f, s);
    EXPECT_FLOAT_EQ(p.size_w, size * 0.92f);
    EXPECT_EQ(p.pos[0], x) << "stopped";
    EXPECT_EQ(p.land_cnt, 1);
    // land_cnt was 1 after the previous draw, so these two bring it to 2 and 3 with the particle
    // still landed. The next draw makes it four and respawns it, which sets landed back to 0 and
    // moving to 1.
    EffMapPartDraw(1.0f, s);
    EffMapPartDraw(1.0f, s);
    EXPECT_EQ(p.landed, 1);
    EffMapPartDraw(1.0f, s);
    EXPECT_EQ(p.landed, 0) << "respawned after four frames";
    EXPECT_EQ(p.moving, 1);

    EffMapPart1Req(at, 2, 9);
    EFF_MAP_PART* m = Set(1);
    EFF_MAP_PARTICLE& q = m->part[0];
    q.pos[1] = m->land_y - 0.01f;
    q.vel[1] = 0.5f;
    EffMapPartDraw(1.0f, m);
    ASSERT_EQ(q.landed, 1);
    // A mote stays landed for 16 frames, so the single draw below cannot respawn it, and a changed
    // height there must come from drifting.
    EXPECT_EQ(q.land_time, 16);
    const float qy = q.pos[1];
    EffMapPartDraw(1.0f, m);
    EXPECT_NE(q.pos[1], qy) << "a landed mote keeps drifting";
}

TEST_F(MapPart, AreaTenDustFadesInAfterEveryRespawn) {
    const float at[4] = {0, 0, 0, 1};
    EffMapPart0Req(at, 1, 10);
    EFF_MAP_PART* s = Set(0);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->part[3].fade_in, 120);
    // With land_time 1 and land_cnt 0 the very next draw ends the landing and respawns the
    // particle, which saves the test from waiting for a real fall. The respawning frame sets the
    // full fade-in without counting it down, so 119 appears one draw later.
    s->part[3].landed = 1;
    s->part[3].land_time = 1;
    s->part[3].land_cnt = 0;
    EffMapPartDraw(1.0f, s);
    EXPECT_EQ(s->part[3].fade_in, 120) << "respawned with a new fade-in";
    EffMapPartDraw(1.0f, s);
    EXPECT_EQ(s->part[3].fade_in, 119);

    const auto mode = GetSysWrk()->video_mode;
    GetSysWrk()->video_mode = VIDEO_MODE_PAL;
    s->part[3].landed = 1;
    s->part[3].land_time = 1;
    s->part[3].land_cnt = 0;
    EffMapPartDraw(1.0f, s);
    EXPECT_EQ(s->part[3].fade_in, 100) << "PAL";
    // On PAL the fade-in lasts 100 frames, so 50 left means half the alpha. With the 120 frames of
    // the other mode it would be 70 / 120. Clearing landed keeps the landing fade out of the
    // result.
    s->part[3].fade_in = 50;
    s->part[3].landed = 0;
    s->part[3].scr[3] = 5000;
    EXPECT_EQ(EffMapPartDrawAlpha(&s->part[3], 1.0f), s->part[3].alpha / 2);
    // The video mode is global and must be put back for later tests. The checks above it are
    // EXPECTs, so a failure still reaches this line.
    GetSysWrk()->video_mode = mode;
}

TEST_F(MapPart, KillBoxesRespawnButKeepBoxesShelter) {
    // Three boxes: one keep box and two kill boxes, already in world place.
    std::vector<int32_t> file(4 + 8 * 3, 0);
    file[0] = 3;
    file[1] = 1;
    file[2] = 1;
    // A box is its minimum corner and its maximum corner, each padded to four floats, and the keep
    // boxes come first. The keep box overlaps the first kill box for x from -10 to 0, so (-5, 0,
    // 0) is sheltered while (5, 0, 0) is killed.
    const float boxes[3][8] = {{-10, -10, -10, 0, 0, 10, 10, 0}, {-20, -20, -20, 0, 20, 20, 20, 0},
                               {100, 100, 100, 0, 110, 110, 110, 0}};
    std::memcpy(file.data() + 4, boxes, sizeof boxes);
    EFF_MAP_PART s{};
    // The set points into the vector, so the vector must outlive its use and must not be resized.
    s.scl = reinterpret_cast<EFF_MAP_SCL*>(file.data());
    s.scl_boxes = 3;
    s.scl_keep = 1;
    const struct {
        float x, y, z;
        int kill;
    } points[] = {{-5, 0, 0, 0}, {5, 0, 0, 1}, {105, 105, 105, 1}, {50, 0, 0, 0}, {20, 20, 20, 1}};
    // The last point lies exactly on the corner of a kill box and counts as inside, so the bounds
    // are inclusive.
    for (const auto& p : points) {
        const float at[4] = {p.x, p.y, p.z, 1};
        EXPECT_EQ(EffMapPartInKillBox(&s, at), p.kill) << p.x;
    }
    // The file stays attached here, so it is the set's own box count that decides whether boxes
    // are tested.
    s.scl_boxes = 0;
    const float inside[4] = {5, 0, 0, 1};
    EXPECT_EQ(EffMapPartInKillBox(&s, inside), 0) << "a refused file has no kill boxes";
}

// The same call is made with and without the photo sequence: positions hold in the first case and
// change in the second, while quads are recorded in both. The recorder is cleared in between so
// that the later checks see only the second pass.
TEST_F(MapPart, DuringThePhotoSequenceTheyStandStillButDraw) {
    TestData::MeshRecorder bridge;
    const float at[4] = {0, -50, 0, 1};
    EffMapPart1Req(at, 1, 9);
    EFF_MAP_PART* s = Set(0);
    eff_wrk.photo_seq = 1;
    const float x = s->part[0].pos[0];
    EffMapPartInPhoto();
    EXPECT_EQ(s->part[0].pos[0], x);
    EXPECT_FALSE(bridge.effect_quads.empty());
    eff_wrk.photo_seq = 0;
    bridge.effect_quads.clear();
    EffMapPartInPhoto();
    EXPECT_NE(s->part[0].pos[0], x);
    ASSERT_FALSE(bridge.effect_quads.empty());
    EXPECT_EQ(bridge.effect_quads[0].r, 128);
    EXPECT_EQ(bridge.effect_quads[0].count, 4);
}

// The menu background on the recording renderer.
class MenuBg : public ScreenFilterFixture::ScreenFilterTest {
protected:
    // The view extension decides how many fog tiles are drawn, so every test starts from 1 on both
    // axes.
    void SetUp() override {
        ScreenFilterTest::SetUp();
        TestData::StartGraph3d(5.0f, -20.0f, -100.0f);
        VantorRenderer::g_renderer.frame.view_extend_x = 1.0f;
        VantorRenderer::g_renderer.frame.view_extend_y = 1.0f;
    }
    void TearDown() override {
        EffMenuBgEnd(-1);
        // One test widens the view on the global renderer, and that width would carry over into
        // later tests.
        VantorRenderer::g_renderer.frame.view_extend_x = 1.0f;
        ScreenFilterTest::TearDown();
    }
    // Every vertex queued this frame (quads may share a command).
    static size_t Vertices() {
        size_t n = 0;
        for (const auto& d : VantorRenderer::g_renderer.frame.draws) n += d.vertex_count;
        return n;
    }
};

// The fog shows up as vertices in the renderer's queue and the snow as quads in the recorder, so
// both have to be checked. The scroll advances even when a fade of 0 skips the drawing.
TEST_F(MenuBg, FadeZeroDrawsNothingButTheFogScrolls) {
    EffMenuBgStart(1);
    const float u = eff_menu_bg.fog_uv[0][0];
    const size_t before = Vertices();
    TestData::MeshRecorder bridge;
    EffMenuBgDraw(0.0f);
    EXPECT_EQ(Vertices(), before);
    EXPECT_TRUE(bridge.effect_quads.empty()) << "no snow";
    EXPECT_NE(eff_menu_bg.fog_uv[0][0], u);
    EffMenuBgDraw(1.0f);
    EXPECT_GT(Vertices(), before);
    EXPECT_FALSE(bridge.effect_quads.empty()) << "the snow";
}

TEST_F(MenuBg, AWiderViewDrawsMoreTiles) {
    EffMenuBgStart(1);
    // The queue is not emptied between the two draws, so each draw is measured as the difference
    // in vertices before and after it.
    size_t at = Vertices();
    EffMenuBgDraw(1.0f);
    const size_t narrow = Vertices() - at;
    EXPECT_GT(narrow, 0u);
    VantorRenderer::g_renderer.frame.view_extend_x = 1.5f;
    at = Vertices();
    EffMenuBgDraw(1.0f);
    EXPECT_GT(Vertices() - at, narrow);
}

TEST_F(MenuBg, TheEndRestoresTheCameraAndCountsDown) {
    // The camera is copied component by component before the start, because drawing the background
    // replaces both position and field of view.
    const float pos[4] = {gra3dcamGetPosition()[0], gra3dcamGetPosition()[1], gra3dcamGetPosition()[2], 1};
    const float fov = gra3dcamGetFov();
    EffMenuBgStart(1);
    EXPECT_EQ(eff_menu_bg.started, 1);
    EffMenuBgDraw(0.5f);
    EXPECT_FLOAT_EQ(gra3dcamGetPosition()[2], 210.0f) << "the snow's own camera";
    EXPECT_FLOAT_EQ(gra3dcamGetFov(), 0.64f);
    EffMenuBgEnd(1);
    for (int k = 0; k < 3; ++k) EXPECT_FLOAT_EQ(gra3dcamGetPosition()[k], pos[k]) << k;
    EXPECT_FLOAT_EQ(gra3dcamGetFov(), fov);
    EXPECT_EQ(eff_menu_bg.started, 0);
    EXPECT_EQ(eff_map_part_list.count, 0);
    // An end without a matching start must leave the counter at 0, or the next start would not
    // bring it to 1.
    EffMenuBgEnd(1);
    EXPECT_EQ(eff_menu_bg.started, 0) << "never below 0";
}

}  // namespace effect_map_part_testCases
