// The warp engine on a fake phase tree: the job's road through the title
// into a new game, its refusals, the placement on region rectangles, the
// teleport and the cleared marking.
#include "port/debug/vantor_warp.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

#include "game/menu/memo.h"
#include "tests/port/debug/warp_fixture.h"

namespace VantorWarpCases {

namespace {

using namespace VantorWarp;

constexpr float kPi = 3.14159265358979f;

// Searching backwards from position 0 can match only at the start, which makes this a prefix test.
bool StartsWith(const std::string& text, const std::string& head) { return text.rfind(head, 0) == 0; }

class Warp : public WarpTest::Fixture {};

TEST_F(Warp, QueriesReadThePhaseChainAndThePlayer) {
    InPlay();
    EXPECT_EQ(Vantor_WarpInPlay(), 1);
    EXPECT_EQ(Vantor_WarpInGame(), 1);
    EXPECT_EQ(Vantor_WarpAtTitle(), 0);
    // A request of -1 means that no phase change is pending; any phase number here ends the state
    // of play.
    GetGPhaseCtrl()->request = 5;
    EXPECT_EQ(Vantor_WarpInPlay(), 0) << "a requested phase change is not play";
    GetGPhaseCtrl()->request = -1;
    ingame_wrk.plyr = nullptr;
    EXPECT_EQ(Vantor_WarpInPlay(), 0) << "no current player";
    Chain({0, 9, 32}, GPHASE_STATE_LEAVE);
    ingame_wrk.plyr = &plyr_wrk[0];
    EXPECT_EQ(Vantor_WarpInPlay(), 0) << "a leaving Story_Normal";
    AtTitle();
    EXPECT_EQ(Vantor_WarpAtTitle(), 1);
    EXPECT_EQ(Vantor_WarpInGame(), 0);
    // The pairs sit on both sides of the limits: areas 47 and 52 are the ends of world 1, and 46
    // and 53 fall back to world 0.
    for (int area : {46, 53}) EXPECT_EQ(Vantor_WarpWorldOf(area), 0) << area;
    for (int area : {47, 52}) EXPECT_EQ(Vantor_WarpWorldOf(area), 1) << area;
    EXPECT_STREQ(Vantor_WarpStatus(), "Idle.");
}

TEST_F(Warp, AWarpGoesThroughTheTitleIntoTheNewGameAndArmsItsFollowUps) {
    // Every follow-up is asked for at once, so that one run shows what each of them arms at the
    // end of the job.
    WarpParams p;
    p.area = 48;
    p.side = 1;
    p.world = 1;
    p.chapter = 5;
    p.player = 1;
    p.spawn_mode = 0;
    p.snap = 1;
    p.fill = 1;
    p.phase = 40;
    p.puzzle = 3;
    p.clear = 0;
    p.sky = 1;
    p.tp = 9;
    const std::string description = "warp to area 48 (real world, night), chapter 5";

    // The job must not leave from a menu or a scene, so it stays at step 0 until play is back.
    Chain({0, 9, 32});  // Story_Normal with no current player: a menu or a scene
    RequestWarp(p);
    EXPECT_EQ(Vantor_WarpStatus(), "Requested " + description + ".");
    RunJob();
    EXPECT_STREQ(Vantor_WarpStatus(), "Waiting for play to resume (close menus, let the scene end)...");
    EXPECT_EQ(g_job.step, 0);

    InPlay();
    RunJob();
    EXPECT_EQ(g_job.step, 1);
    EXPECT_EQ(GetGPhaseCtrl()->request, kPhaseTitleRoom);
    EXPECT_EQ(Vantor_WarpStatus(), "Leaving play for the title (" + description + ")...");
    // The phase change has been requested but the chain has not moved, so running the job again
    // must not advance it.
    RunJob();
    EXPECT_EQ(g_job.step, 1) << "Story_Main still runs";

    // Reaching the title takes the job back to step 0, the same place from which a warp requested
    // at the title starts.
    GPHASE_NODE* title = Chain({0, 5, 17});
    RunJob();
    EXPECT_EQ(g_job.step, 0);
    // A pending change would compete with the start of the new game, so the job waits until the
    // request is -1 again.
    GetGPhaseCtrl()->request = 20;
    RunJob();
    EXPECT_EQ(Vantor_WarpStatus(), "Waiting for the title screen (" + description + ")...")
        << "a title with a phase change requested";
    GetGPhaseCtrl()->request = -1;
    RunJob();
    EXPECT_EQ(g_job.step, 2);
    // The new game starts by naming Story_Main as the target and setting the title to leave, not
    // through the request field.
    EXPECT_EQ(GetGPhaseCtrl()->target, kPhaseStoryMain);
    EXPECT_EQ(title->state, GPHASE_STATE_LEAVE);
    EXPECT_EQ(Vantor_WarpStatus(), "Starting the game (" + description + ")...");

    // The job has to catch the loading at its beginning: the area and side are written into the
    // map's save data before the loading reads them.
    GPHASE_NODE* loading = Chain({0, 9, 30});
    RunJob();
    EXPECT_EQ(g_job.step, 3);
    void* block = nullptr;
    MapAreaGetSaveData(&block);
    // The first word of the map's save data is the area, the second the side.
    EXPECT_EQ(static_cast<uint32_t*>(block)[0], 48u);
    EXPECT_EQ(static_cast<uint32_t*>(block)[1], 1u);
    EXPECT_EQ(ingame_wrk.world, 1);
    EXPECT_EQ(ingame_wrk.chapter, 5);
    EXPECT_EQ(PlyrGetCurNo(), 1);
    EXPECT_EQ(plyr_wrk[1].world_side, 1);
    EXPECT_EQ(plyr_wrk[1].dream, 0);
    EXPECT_EQ(EventGetMode(), 2) << "the loading keeps the area written";

    loading->step = 2;
    RunJob();
    EXPECT_EQ(g_job.kind, kJobWarp) << "placement waits for the loading's step 3";
    loading->step = 3;
    RunJob();
    EXPECT_EQ(g_job.kind, kJobNone);
    EXPECT_TRUE(StartsWith(Vantor_WarpStatus(), "Done: " + description + ". Now area ")) << Vantor_WarpStatus();
    EXPECT_EQ(EventGetMode(), 0) << "the saved event data mode is back";
    // The counts are frames of play: the fill comes at 60, the phase, puzzle, clear, sky and
    // teleport at 150, and the snapshot last at 300, so that it holds the effects of the others.
    EXPECT_EQ(g_follow.save_after, 300);
    EXPECT_EQ(g_follow.fill_after, 60);
    EXPECT_EQ(g_follow.phase_after, 150);
    EXPECT_EQ(g_follow.phase_id, 40);
    EXPECT_EQ(g_follow.puzzle_after, 150);
    EXPECT_EQ(g_follow.puzzle.puzzle, 3);
    // clear was 0 and is armed all the same, so zero is a real choice and does not mean none.
    EXPECT_EQ(g_follow.clear_after, 150);
    EXPECT_EQ(g_follow.sky_after, 150);
    ASSERT_TRUE(g_tp.pending);
    EXPECT_EQ(g_tp.state, 0);
    EXPECT_EQ(g_tp.delay, 150);
    // The request said row 9. The row is limited before the area is looked up, so the label and
    // the area belong together.
    EXPECT_EQ(g_tp.params.cat_label, 5) << "rows above 5 use row 5";
    EXPECT_EQ(g_tp.params.area, kCatLabel[5].area);
    EXPECT_EQ(g_tp.params.spawn_mode, 2);

    // The follow-ups count frames of play only.
    InPlay();
    Vantor_WarpFrame();
    EXPECT_EQ(g_follow.fill_after, 59);
    EXPECT_EQ(g_tp.delay, 149);
    Chain({0, 9, 32}, GPHASE_STATE_LEAVE);
    // These five frames pass while Story_Normal is leaving, so the counters stay where the one
    // frame of play left them.
    for (int i = 0; i < 5; ++i) Vantor_WarpFrame();
    EXPECT_EQ(g_follow.fill_after, 59);
    EXPECT_EQ(g_follow.save_after, 299);
    InPlay();
    // One frame was counted above; these 59 bring the fill to its 60th.
    for (int i = 0; i < 59; ++i) Vantor_WarpFrame();
    EXPECT_EQ(g_follow.fill_after, 0);
    EXPECT_EQ(MemoGetStatus(32), 1) << "the fill opened every memo";
}

TEST_F(Warp, NowLoadingSeenLateOrEndingEarlyEndsTheJob) {
    WarpParams p;
    p.spawn_mode = 0;
    const std::string description = "warp to area 48 (real world, day), chapter 0";
    // The job accepts phase 51 as a title as well as phase 15, which the second half of this test
    // uses.
    AtTitle(51);
    RequestWarp(p);
    RunJob();
    ASSERT_EQ(g_job.step, 2);
    // The loading is first seen at step 2. The area would be written too late to be read, so the
    // job gives up instead of leaving half a warp.
    Chain({0, 9, 30}, GPHASE_STATE_RUN, 2);
    RunJob();
    EXPECT_EQ(g_job.kind, kJobNone);
    EXPECT_EQ(Vantor_WarpStatus(), "Missed Story_NowLoading's start; " + description + " not applied.");

    AtTitle(15);
    RequestWarp(p);
    RunJob();
    Chain({0, 9, 30});
    RunJob();
    ASSERT_EQ(g_job.step, 3);
    // A child phase below the loading does not end it: the job looks for Story_NowLoading anywhere
    // in the chain, not just at its end.
    Chain({0, 9, 30, 31});
    RunJob();
    EXPECT_EQ(g_job.kind, kJobWarp) << "the chain still holds Story_NowLoading";
    // The loading is gone before its step 3 was seen, so the player was never placed and the job
    // reports the warp as incomplete.
    InPlay();
    RunJob();
    EXPECT_EQ(g_job.kind, kJobNone);
    EXPECT_EQ(Vantor_WarpStatus(), "Story_NowLoading ended early; " + description + " is incomplete.");
}

TEST_F(Warp, ValuesTheGameCannotHoldAreRefusedWithoutAJob) {
    struct Case {
        int area, chapter, world, side;
        const char* why;
    };
    // Most values lie one past a limit: 0 and 53 around areas 1..52, 15 above chapters 0..14, 2
    // above worlds 0..1 and -1 below sides 0..1.
    const Case cases[] = {
        {53, 0, 1, 0, "area 53 is outside 1..52"},     {0, 0, 1, 0, "area 0 is outside 1..52"},
        {48, 15, 1, 0, "chapter 15 is outside 0..14"}, {48, -3, 1, 0, "chapter -3 is outside 0..14"},
        {48, 0, 2, 0, "world 2 is outside 0..1"},      {48, 0, 1, -1, "side -1 is outside 0..1"},
    };
    for (const Case& c : cases) {
        WarpParams p;
        p.area = c.area;
        p.chapter = c.chapter;
        p.world = c.world;
        p.side = c.side;
        RequestWarp(p);
        EXPECT_EQ(Vantor_WarpIdle(), 1) << c.why;
        const std::string status = Vantor_WarpStatus();
        EXPECT_TRUE(StartsWith(status, "Not requested: warp to area ")) << status;
        // The message starts with the warp's description, so the reason is looked for inside it.
        EXPECT_NE(status.find(c.why), std::string::npos) << status;
    }
    Vantor_WarpChapter(-3);
    EXPECT_EQ(Vantor_WarpIdle(), 1);
    Vantor_WarpChapter(20);
    EXPECT_EQ(Vantor_WarpIdle(), 1);
    // 14 is the last valid chapter. The chapter supplies its own start area and world, here area
    // 41 in world 0.
    Vantor_WarpChapter(14);
    ASSERT_EQ(g_job.kind, kJobWarp);
    EXPECT_EQ(g_job.params.area, 41);
    EXPECT_EQ(g_job.params.world, 0);
    EXPECT_EQ(g_job.params.spawn_mode, 0);
}

TEST_F(Warp, AJumpOrAMoveWaitsForTheJobAndTheTeleportButARequestReplaces) {
    const VantorWarpSpot spot{50, -1, 2, 10, 20, 90, 0, 0, 0};
    Vantor_WarpJump(3, &spot, 1, nullptr);
    ASSERT_EQ(g_job.kind, kJobWarp);
    // The world follows from the area: 50 lies within 47..52.
    EXPECT_EQ(g_job.params.world, 1);
    EXPECT_EQ(g_job.params.side, 1);
    EXPECT_EQ(g_job.params.spawn_mode, 1);
    EXPECT_EQ(g_job.params.fade_in, 1);
    const VantorWarpSpot manor{12, 12001, -1, 0, 0, 0, 0, 0, 0};
    // The second jump is dropped without touching the job, so the area stays 50.
    Vantor_WarpJump(1, &manor, 1, nullptr);
    EXPECT_EQ(g_job.params.area, 50) << "a job is under way";
    // With play running, the pending job is what holds the move back, not the phase.
    InPlay();
    Vantor_WarpGoTo(&manor);
    EXPECT_EQ(g_job.params.area, 50);
    Vantor_WarpChapter(1);
    EXPECT_EQ(g_job.params.area, 1) << "a request replaces the job";
}

TEST_F(Warp, RectanglesMeasureByShoelaceAndCentreBetweenMeanAndTriangle) {
    const float square[4][4] = {{0, 0, 0, 1}, {10, 0, 0, 1}, {10, 0, 10, 1}, {0, 0, 10, 1}};
    // The shoelace sum is not halved, so a 10 by 10 square measures 200. That does no harm in
    // comparing rectangles, but the figure is not an area in room units.
    EXPECT_FLOAT_EQ(RectArea(square), 200.0f);
    // The same square wound the other way; without the absolute value it would come out negative
    // and lose every comparison.
    const float reversed[4][4] = {{0, 0, 0, 1}, {0, 0, 10, 1}, {10, 0, 10, 1}, {10, 0, 0, 1}};
    EXPECT_FLOAT_EQ(RectArea(reversed), 200.0f);
    const float wide[4][4] = {{0, 0, 0, 1}, {12, 0, 0, 1}, {12, 0, 6, 1}, {0, 0, 6, 1}};
    float x = 0, z = 0;
    // The mean is taken over four corners and the triangle over the first three, so the result is
    // (7, 2.5) and not the geometric centre (6, 3). The order of the corners matters.
    RectCentre(wide, &x, &z);
    EXPECT_FLOAT_EQ(x, 7.0f);   // (24/4 + 24/3) / 2
    EXPECT_FLOAT_EQ(z, 2.5f);   // (12/4 + 6/3) / 2
}

TEST_F(Warp, TheMiddleOfTheRoomIsTheFirstOfItsLargestRectangles) {
    // Two of equal size (200 by shoelace) and a smaller one; the first wins.
    Room(48, {Quad(0, {{{100, 100}, {104, 100}, {104, 104}, {100, 104}}}),
              Quad(0, {{{0, 0}, {10, 0}, {10, 10}, {0, 10}}}), Quad(0, {{{50, 0}, {70, 0}, {70, 5}, {50, 5}}})},
         {1000, 0, 2000});
    InPlay();
    WarpParams p;
    p.spawn_mode = 1;
    // -32768 in x means no coordinates: stand in the middle of the room.
    p.x = -32768;
    p.rot = 90;
    EXPECT_TRUE(PlacePlayer(p));
    // x is (5 + 6.667) / 2 = 5.833 and z is (5 + 3.333) / 2 = 4.167. The offset of 1000 and 2000
    // is not added, because rectangles are already in world coordinates.
    EXPECT_NEAR(plyr_wrk[0].pos[0], (20.0f / 4 + 20.0f / 3) / 2, 1e-3f);
    EXPECT_NEAR(plyr_wrk[0].pos[2], (20.0f / 4 + 10.0f / 3) / 2, 1e-3f);
    EXPECT_NEAR(plyr_wrk[0].rot[1], kPi / 2, 1e-4f);

    // Room x / z are taken from the room buffer's world offset.
    p.x = 5;
    p.z = 7;
    p.rot = -1000;
    plyr_wrk[0].rot[1] = 0.25f;
    // Set beforehand to show that placement clears this flag.
    plyr_wrk[0].flags |= 1ull << 24;
    EXPECT_TRUE(PlacePlayer(p));
    EXPECT_FLOAT_EQ(plyr_wrk[0].pos[0], 1005.0f);
    EXPECT_FLOAT_EQ(plyr_wrk[0].pos[2], 2007.0f);
    EXPECT_FLOAT_EQ(plyr_wrk[0].rot[1], 0.25f) << "facing -1000 keeps the facing";
    EXPECT_EQ(plyr_wrk[0].flags & (1ull << 24), 0u);

    // A face point turns her toward it.
    p.face_point = 1;
    // The look point is relative to the room too: (1005, 2100) seen from (1005, 2007) lies
    // straight along +z, which is facing 0. It overrides the rot of -1000.
    p.look_x = 5;
    p.look_z = 100;
    EXPECT_TRUE(PlacePlayer(p));
    EXPECT_NEAR(plyr_wrk[0].rot[1], 0.0f, 1e-4f);
}

TEST_F(Warp, ALabelNoRegionHoldsStandsInTheMiddleAndSaysSo) {
    Room(48, {Quad(1, {{{0, 0}, {10, 0}, {10, 10}, {0, 10}}}), Quad(0, {{{40, 40}, {42, 40}, {42, 42}, {40, 42}}})},
         {0, 0, 0}, {{6, 48000, {}}, {6, 48001, {}}});
    InPlay();
    WarpParams p;
    p.spawn_mode = 3;
    p.rect_label = 48000;
    EXPECT_TRUE(PlacePlayer(p)) << "the label's own rectangle";
    // x is (41 + 41.333) / 2 = 41.167. This rectangle is the smaller of the two, so the label
    // decides and not the size.
    EXPECT_NEAR(plyr_wrk[0].pos[0], (164.0f / 4 + 124.0f / 3) / 2, 1e-3f);

    p.rect_label = 48999;
    // False means that the request was not met as asked, not that the player stayed where she was.
    EXPECT_FALSE(PlacePlayer(p));
    EXPECT_STREQ(Vantor_WarpStatus(), "No rectangle 48999 in area 48; standing in the middle of the room.");
    EXPECT_NEAR(plyr_wrk[0].pos[0], (20.0f / 4 + 20.0f / 3) / 2, 1e-3f) << "placed in the middle all the same";

    p.rect_label = 47001;  // searched only in the regions numbered 47
    EXPECT_FALSE(PlacePlayer(p));
}

TEST_F(Warp, ARoomWithoutRectanglesLeavesThePlayerWhereSheIs) {
    Room(48, {});
    InPlay();
    // A position that no placement would produce, to show that she is not moved.
    plyr_wrk[0].pos[0] = 12.0f;
    WarpParams p;
    p.spawn_mode = 1;
    p.x = -32768;
    EXPECT_FALSE(PlacePlayer(p));
    EXPECT_STREQ(Vantor_WarpStatus(), "Area 48 has no registration data to stand on.");
    EXPECT_FLOAT_EQ(plyr_wrk[0].pos[0], 12.0f);
}

TEST_F(Warp, BesideACatLabelSheLooksAtIt) {
    // Without rectangles in the room, success shows that a cat label needs none.
    Room(48, {});
    InPlay();
    WarpParams p;
    p.spawn_mode = 2;
    p.cat_label = 9;  // rows above 5 use row 5
    p.face_point = 1;  // ignored beside a label
    EXPECT_TRUE(PlacePlayer(p));
    const CatLabelSpot& row = kCatLabel[5];
    // She stands 25 units from the label in the direction it faces and is turned by 180 degrees to
    // look back. For a facing of 0 that is z + 25, looking along -z.
    const float f = row.facing * kPi / 180.0f;
    EXPECT_NEAR(plyr_wrk[0].pos[0], row.x + 25.0f * std::sin(f), 1e-3f);
    EXPECT_NEAR(plyr_wrk[0].pos[2], row.z + 25.0f * std::cos(f), 1e-3f);
    EXPECT_NEAR(plyr_wrk[0].rot[1], EvGetRot360(int16_t(row.facing + 180.0f)), 1e-5f);
}

TEST_F(Warp, ATeleportToTheCurrentAreaPlacesNextFrameAndLeavingTheGameCancelsIt) {
    Room(48, {Quad(0, {{{0, 0}, {10, 0}, {10, 10}, {0, 10}}})}, {100, 0, 200});
    InPlay();
    // The world must match that of area 48; otherwise the move would become a trip through the
    // title.
    ingame_wrk.world = 1;
    const VantorWarpSpot spot{48, -1, -1, 10, 20, 0, 0, 0, 0};
    Vantor_WarpGoTo(&spot);
    ASSERT_TRUE(g_tp.pending);
    EXPECT_EQ(g_tp.state, 1);
    EXPECT_EQ(Vantor_WarpIdle(), 0);
    // State 1 goes straight to 3 because no room has to be loaded. Placement waits for the next
    // frame, so the position is still 0 here.
    Vantor_WarpFrame();
    EXPECT_EQ(g_tp.state, 3) << "the area is already loaded";
    EXPECT_FLOAT_EQ(plyr_wrk[0].pos[0], 0.0f);
    Vantor_WarpFrame();
    EXPECT_FALSE(g_tp.pending);
    // The room offset is added to the spot: 100 + 10 and 200 + 20.
    EXPECT_FLOAT_EQ(plyr_wrk[0].pos[0], 110.0f);
    EXPECT_FLOAT_EQ(plyr_wrk[0].pos[2], 220.0f);
    EXPECT_STREQ(Vantor_WarpStatus(), "Teleported to area 48.");
    EXPECT_EQ(g_cat_log_frames, 100);

    const VantorWarpSpot other{48, -1, -1, 30, 30, 0, 0, 0, 0};
    Vantor_WarpGoTo(&other);
    ASSERT_TRUE(g_tp.pending);
    // A teleport left pending at the title would otherwise move the player of the next game.
    AtTitle();
    Vantor_WarpFrame();
    EXPECT_FALSE(g_tp.pending);
    EXPECT_FLOAT_EQ(plyr_wrk[0].pos[0], 110.0f);
}

TEST_F(Warp, TheClearIsCountedOnceAtTheFirstTitle) {
    SetCleared(2);
    InPlay();
    Vantor_WarpFrame();
    EXPECT_FALSE(FinderStateHasAny()) << "not in play";
    AtTitle();
    Vantor_WarpFrame();
    // A second frame at the title must leave the count at 1.
    Vantor_WarpFrame();
    const FINDER_STATE_WRK* record = GetFinderStateWrk();
    EXPECT_EQ(record->clear[2], 1);
    EXPECT_EQ(record->clear[0] + record->clear[1] + record->clear[3], 0);
    EXPECT_EQ(record->ending0, 1);
    EXPECT_EQ(record->clear_save, 1);
    // With the record emptied the clear can be counted again, this time from another phase.
    GetFinderStateWrk()->Init();
    Chain({0, 29});
    Vantor_WarpFrame();
    EXPECT_EQ(GetFinderStateWrk()->clear[2], 1) << "Story_Start counts too";
}

}  // namespace

}  // namespace VantorWarpCases
