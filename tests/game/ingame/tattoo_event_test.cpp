// The tattoo event: its start in and out of the finder, the push with its
// white fade in NTSC and PAL, the dream and its end back to the room
// camera, the follow camera's distance and placement, and its turning away
// from walls a quarter degree at a time.
#include "game/ingame/tattoo_event.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "game/2d/fade.h"
#include "game/common/lock_tbl.h"
#include "game/effect/effect.h"
#include "game/effect/effect_mapsky.h"
#include "game/effect/effect_preset.h"
#include "game/enemy/enemy.h"
#include "support/call_log.h"
#include "game/graph3d/gra3d.h"
#include "game/ingame/ingame_internal.h"
#include "game/ingame/ingame_wrk.h"
#include "game/ingame/map_area.h"
#include "game/enemy/ene_snd.h"
#include "game/map/MapLoad.h"
#include "game/map/MapRcb.h"
#include "game/player/plyr_wrk.h"
#include "game/system/sys_wrk.h"
#include "support/graph3d_layer.h"
#include "support/map_files.h"
#include "support/map_room.h"

namespace TattooEventCases {

namespace {

using namespace TestData;

constexpr int kRoom = 5;
constexpr uint32_t kRcbAt = 0x01400000;
// A quarter of a degree in radians, 0.25 * pi / 180, the size of one turn in the wall cases.
constexpr float kStep = 0.004363323f;

class Tattoo : public ::testing::Test {
protected:
    void SetUp() override {
        StartGraph3d(0.0f, -100.0f, -300.0f);
        MapNoRooms();
        MapResidentRoom(0, kRoom);
        MapAreaNoSet(kRoom);
        player_ = PLYR_WRK{};
        player_.pos[3] = player_.pos_prev[3] = 1.0f;
        player_.mh_no = 1;
        // The game's player pointer aims into this fixture object, which ends with its case, so
        // TearDown sets it back to null.
        ingame_wrk.plyr = &player_;
        LockTblInit();
        FadeCtrlInit();
        // A fade-in of length zero and one FadeMain settle the fade before the event starts; the
        // push case recognises the white fade by fade_ctrl.mode turning 3.
        FadeInReq(0, 0, 0, 0);
        FadeMain();
        ingame_draw_flags = 0;
        InitEffects();
        screen_effect_no = 0;
        TattooEvInit();
        CallLogClear();
        CallQueryReset();
    }
    void TearDown() override {
        // The push case ends on its PAL pass, so without this the cases after it would count their
        // frames in PAL.
        GetSysWrk()->video_mode = VIDEO_MODE_NTSC;
        ingame_wrk.plyr = nullptr;
        LockTblInit();
        TattooEvInit();
        CallQueryReset();
        MapNoRooms();
    }
    // The room's collision: wall value 1 squares {x0, z0, x1, z1}.
    void Walls(const std::vector<std::array<float, 4>>& squares) {
        RcbGroup g;
        g.Object("hit_1", squares);
        const Bytes file = RcbFile({g});
        // SetUp already made the room resident without files, so the rooms are emptied first and
        // the room comes back with its collision file as the fourth entry, index 3, which RcbInit
        // is then given.
        MapNoRooms();
        MapResidentRoom(0, kRoom, {{}, {}, {}, file}, kRcbAt);
        // A failed ASSERT returns from Walls alone; the case that called it runs on without its
        // walls.
        ASSERT_EQ(RcbInit(0, 0, MapLoadGetAreaData(kRoom, 3), static_cast<uint32_t>(file.size())), 0);
    }
    static int Logged(const char* name) {
        return static_cast<int>(std::count(CallLogGet().begin(), CallLogGet().end(), std::string(name)));
    }
    static const EFFECT_CONT* Deform() { return EffectGetScreenCont(4); }
    // Runs the camera until the state leaves `state`; the frames it took.
    static int RunWhile(uint32_t state, int max = 200) {
        int frames = 0;
        // The limit keeps a state that never ends from hanging the run; the caller then gets max
        // back instead of the expected count.
        while (tattoo_ev_wrk.state == state && frames < max) {
            TattooEvCameraMain(0);
            ++frames;
        }
        return frames;
    }
    PLYR_WRK player_{};
};

TEST_F(Tattoo, StartFromTheFinderDelaysTheCameraAFrame) {
    player_.flags = PLYR_FLG_FINDER;
    player_.mode = 4;
    ENE_WRK* ghost = &ene_wrk[15];
    TattooEvStart(ghost);
    EXPECT_EQ(tattoo_ev_wrk.state, 1u);
    EXPECT_EQ(player_.flags & PLYR_FLG_FINDER_ANY, 0u);
    EXPECT_EQ(player_.mode, PLYR_MODE_NORMAL);
    EXPECT_TRUE(IsLockTblOn(2));
    EXPECT_EQ(tattoo_ev_wrk.ene, ghost);
    EXPECT_EQ(ene_snd_wrk.ev_ghost, ghost) << "the event voice is preloaded at the ghost";
    EXPECT_EQ(TattooEvCameraMain(0), 1) << "the room camera keeps this frame";
    EXPECT_EQ(tattoo_ev_wrk.state, 2u);
    EXPECT_EQ(TattooEvCameraMain(0), 0);
    EXPECT_EQ(tattoo_ev_wrk.state, 3u);

    // Outside the finder the push starts on the first frame.
    TattooEvInit();
    // Lowers the lock the first start raised, so that the count of lock 2 checked at the end
    // belongs to the second start.
    LockTblInit();
    TattooEvStart(ghost);
    EXPECT_EQ(tattoo_ev_wrk.state, 2u);
    EXPECT_EQ(TattooEvCameraMain(0), 0);
    // A second start while it runs only stores its ghost.
    TattooEvStart(nullptr);
    EXPECT_EQ(tattoo_ev_wrk.state, 3u);
    EXPECT_EQ(tattoo_ev_wrk.ene, nullptr);
    EXPECT_EQ(IsLockTblCnt(2), 1) << "raised once";
}

// Both passes start from the same camera, since the push leaves the view at 1.5 and the camera
// close to the focus. The NTSC fade at counter 45 is 20 short of the push's end at 65, and
// counters 0 to 65 make its 66 frames.
TEST_F(Tattoo, PushFadesWhiteTwentyFramesBeforeItsEndInNtscAndPal) {
    struct Case {
        int video;
        int fade_at;  // push counter when the fade starts
        int frames;   // frames in the push
    } cases[] = {{VIDEO_MODE_NTSC, 45, 66}, {VIDEO_MODE_PAL, 34, 56}};
    for (const Case& c : cases) {
        GetSysWrk()->video_mode = static_cast<uint8_t>(c.video);
        // The NTSC pass leaves the event in state 4, where a new start would merely store its
        // ghost, so the event has to be idle again before the PAL pass.
        TattooEvInit();
        // Clears the white fade of the pass before; its mode 3 would otherwise be taken for the
        // start of this pass's fade.
        FadeInReq(0, 0, 0, 0);
        FadeMain();
        gra3dcamSetFov(0.8f);
        gra3dcamSetPosition(0.0f, -100.0f, -300.0f);
        gra3dcamSetTarget(0.0f, 0.0f, 0.0f, 1);
        TattooEvStart(nullptr);
        int fade_at = -1;
        int frames = 0;
        TattooEvCameraMain(0);  // step 2 sets up and runs the first push frame
        ++frames;
        while (tattoo_ev_wrk.state == 3 && frames < 200) {
            // Read before the camera call, so this is the counter as the frame that began the fade
            // left it, cut to a whole number. The test for a negative value keeps the first
            // reading.
            if (fade_at < 0 && fade_ctrl.mode == 3) fade_at = static_cast<int>(tattoo_ev_wrk.cnt);
            TattooEvCameraMain(0);
            ++frames;
        }
        // A fade that began on the very frame that ended the push is missed by the loop; -2 tells
        // it apart from no fade at all, which stays -1.
        if (fade_at < 0 && fade_ctrl.mode == 3) fade_at = -2;
        EXPECT_EQ(fade_at, c.fade_at) << c.video;
        EXPECT_EQ(frames, c.frames) << c.video;
        EXPECT_EQ(tattoo_ev_wrk.state, 4u);
        EXPECT_EQ(gra3dcamGetFov(), 1.5f);
        // The camera ends 10 from the focus (here the character's position).
        const float* p = gra3dcamGetPosition();
        // The character stands at the origin, so the length of the camera position is its distance
        // from the focus.
        EXPECT_NEAR(std::sqrt(p[0] * p[0] + p[1] * p[1] + p[2] * p[2]), 10.0f, 1e-3f) << c.video;
        EXPECT_EQ(Deform()->eff_type, 4);
        EXPECT_EQ(Deform()->dat_b[3], 37);
    }
}

TEST_F(Tattoo, PushDeformGrowsWithTheSquareOfTheCounter) {
    TattooEvStart(nullptr);
    TattooEvCameraMain(0);
    EXPECT_EQ(Deform()->dat_b[3], 0);
    // Half of the push's 65: (32.5 / 65) squared is 0.25. The full push reaches 37 in dat_b[3],
    // and a quarter of that, 9.25, is stored as 9.
    tattoo_ev_wrk.cnt = 32.5f;  // k = 0.25
    TattooEvCameraMain(0);
    EXPECT_EQ(Deform()->dat_b[2], 1);
    EXPECT_EQ(Deform()->dat_b[3], 9);
}

TEST_F(Tattoo, DreamRunsUntilResumedAndEndsBackAtTheRoomCamera) {
    // Stands for the effect the room had on. The save has to come before the dream, which puts 8
    // and later 9 in its place, and the restore at the end must bring back 3.
    screen_effect_no = 3;
    TattooScrEffectSave();
    TattooEvStart(nullptr);
    TattooEvResume();
    EXPECT_EQ(tattoo_ev_wrk.state, 2u) << "resume outside the dream changes nothing";
    // One call is enough here, as step 2 sets up the push and goes on to state 3; the next line
    // runs the whole push to state 4.
    RunWhile(2);
    RunWhile(3);
    EXPECT_EQ(TattooEvCameraMain(0), 0);  // step 4: dream on
    EXPECT_EQ(screen_effect_no, 8);
    // Bit 2 of the player's flags is set for the length of the dream and cleared again in step 10.
    EXPECT_NE(player_.flags & (1ull << 2), 0u);
    EXPECT_NE(tattoo_ev_wrk.sky, nullptr);
    EXPECT_GE(ene_snd_wrk.ev_state, 8) << "the event voice plays";
    EXPECT_EQ(TattooEvIsLate(), 0);
    RunWhile(5);
    EXPECT_EQ(tattoo_ev_wrk.state, 6u);
    EXPECT_FALSE(IsLockTblOn(2)) << "the character moves in the dream";
    EXPECT_EQ(TattooEvIsLate(), 1);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(TattooEvCameraMain(0), 0);
    EXPECT_EQ(tattoo_ev_wrk.state, 6u) << "the dream lasts until the ghost ends it";

    TattooEvResume();
    EXPECT_EQ(tattoo_ev_wrk.state, 7u);
    // Step 7 takes control from the character again by raising lock 2, which stays up until the
    // pull back to the room camera is over.
    TattooEvCameraMain(0);
    EXPECT_TRUE(IsLockTblOn(2));
    EXPECT_EQ(RunWhile(8), 15);
    TattooEvCameraMain(0);  // step 9: dream off
    EXPECT_EQ(screen_effect_no, 9);
    EXPECT_EQ(tattoo_ev_wrk.sky, nullptr);
    EXPECT_FALSE(EffectIsSlotNo(18)) << "the sky's slot is freed";
    // Lock 3 is held just from step 9 to step 10, around the change back from the dream.
    EXPECT_TRUE(IsLockTblOn(3));
    TattooEvCameraMain(0);  // step 10
    EXPECT_EQ(player_.flags & (1ull << 2), 0u);
    EXPECT_FALSE(IsLockTblOn(3));
    EXPECT_EQ(TattooEvGetToggle(), 0);
    // Counts the calls that return 0; the call that returns 1 ends the loop uncounted, so the pull
    // takes 66 calls, as many as the NTSC push.
    int frames = 0;
    int last = 0;
    while (frames < 200 && (last = TattooEvCameraMain(0)) == 0) ++frames;
    EXPECT_EQ(last, 1) << "the room camera takes over on the last frame";
    EXPECT_EQ(frames, 65) << "the pull steps the counter down from 65";
    EXPECT_EQ(TattooEvIsIdle(), 1);
    EXPECT_EQ(TattooEvGetToggle(), 1);
    EXPECT_FALSE(IsLockTblOn(2));
    TattooScrEffectRestore();
    EXPECT_EQ(screen_effect_no, 3);
}

TEST_F(Tattoo, EffectCallsWorkOnTheSkyOrNothing) {
    EXPECT_EQ(TattooEvEffectIsStopped(), 1) << "none";
    // With no sky held, stop and release must do nothing and leave the null pointer alone.
    TattooEvEffectStop();
    TattooEvEffectRelease();
    // Puts a sky in place by hand, without running the event up to the dream; the request hands
    // back screen effect slot 18.
    tattoo_ev_wrk.sky = EffMapSkyReq(player_.pos);
    ASSERT_EQ(tattoo_ev_wrk.sky, EffectGetScreenCont(18));
    ENE_WRK* ghost = &ene_wrk[15];
    tattoo_ev_wrk.ene = ghost;
    TattooEvEffectStop();
    EXPECT_EQ(TattooEvEffectIsStopped(), 1) << "a sky not drawn yet has nothing to stop";
    // The sky goes only with the ghost stored in the event, so a release for a different one, here
    // null, leaves it.
    TattooEvEneRelease(nullptr);
    EXPECT_NE(tattoo_ev_wrk.sky, nullptr) << "another ghost";
    EXPECT_TRUE(EffectIsSlotNo(18));
    TattooEvEneRelease(ghost);
    EXPECT_EQ(tattoo_ev_wrk.sky, nullptr);
    EXPECT_FALSE(EffectIsSlotNo(18)) << "released with its slot";
}

TEST_F(Tattoo, FollowDistanceFromTheCurrentAndPreviousPosition) {
    struct Case {
        float prev, cur;  // z of the previous and current position; the follow point at z 0
        float dist;
    } cases[] = {
        {-50, -60, 60},    // P below 70: the larger
        {-50, -40, 50},
        {-100, -95, 95},   // P above 90: the smaller
        {-100, -120, 100},
        {-80, -60, 70},    // between: E below 70 gives 70
        {-80, -85, 85},    //   else E up to 90
        {-80, -120, 90},
    };
    // P is the distance from the follow point to the previous position, E to the current one. For
    // -50 and -40, P = 50 and E = 40, so the larger, 50, is taken and the follow point goes to -40
    // + 50 = 10.
    for (const Case& c : cases) {
        // A case outside 70..90 may move the follow point, and the distances in the table count
        // from z 0.
        tattoo_ev_wrk.follow[0] = tattoo_ev_wrk.follow[1] = tattoo_ev_wrk.follow[2] = 0.0f;
        tattoo_ev_wrk.rot = 0.0f;  // from the character toward the follow point
        player_.pos_prev[2] = c.prev;
        player_.pos[2] = c.cur;
        TattooCamFollow();
        EXPECT_NEAR(tattoo_ev_wrk.dist, c.dist, 1e-3f) << c.prev << " " << c.cur;
        // Outside 70..90 the follow point moves onto the candidate at that distance.
        const float want = (c.dist < 70 || c.dist > 90) ? c.cur + c.dist : 0.0f;
        EXPECT_NEAR(tattoo_ev_wrk.follow[2], want, 1e-3f) << c.prev << " " << c.cur;
        EXPECT_NEAR(tattoo_ev_wrk.rot, 0.0f, 1e-3f);
    }
}

TEST_F(Tattoo, FollowCameraLowersCloseToTheCharacterAndLooksAtTheHead) {
    player_.pos[1] = player_.pos_prev[1] = -5.0f;
    tattoo_ev_wrk.rot = 0.0f;
    for (float z : {30.0f, 80.0f}) {
        tattoo_ev_wrk.follow[0] = 0.0f;
        tattoo_ev_wrk.follow[1] = -25.0f;
        tattoo_ev_wrk.follow[2] = z;
        player_.pos_prev[2] = 0.0f;
        TattooCamFollow();
        const float* p = gra3dcamGetPosition();
        const float* t = gra3dcamGetTarget();
        // Negative y is up: the head is looked at 20 above the position, -5 - 20 = -25.
        EXPECT_NEAR(t[1], -25.0f, 1e-4f);
        const float d = tattoo_ev_wrk.follow[2];
        // Under 40 the camera sinks by what is missing: at distance 30 it is 10 lower, y -25 + 10
        // = -15, and at 80 it keeps the follow point's height. The character is at z 0, so
        // follow[2] is the distance.
        EXPECT_NEAR(p[1], tattoo_ev_wrk.follow[1] + (d <= 40.0f ? 40.0f - d : 0.0f), 1e-3f) << z;
    }
}

TEST_F(Tattoo, WallsTurnTheFollowCameraAQuarterDegreeATime) {
    // A wall ending just left of the candidate straight behind the character.
    Walls({{-40.0f, 60.0f, -0.3f, 100.0f}});
    // The turned candidates are worked out from rot and dist, so both must agree with cand:
    // straight behind along +z, 80 away.
    tattoo_ev_wrk.rot = 0.0f;
    tattoo_ev_wrk.dist = 80.0f;
    float cand[4] = {0.0f, -20.0f, 80.0f, 1.0f};
    const int tries = TattooCamAvoidWall(cand);
    EXPECT_GT(tries, 0);
    EXPECT_LE(tries, 16);
    EXPECT_NEAR(tattoo_ev_wrk.rot, tries * kStep, 1e-5f) << "turned away from the wall";
    EXPECT_GT(cand[0] - 4.0f, -0.3f) << "the candidate clears the wall";
    // The camera needs 4 units of room at its side, so x must pass 3.7. Ten turns give 80 *
    // sin(2.5 degrees) = 3.49, still a hit; eleven give 3.84, which clears.
    EXPECT_LT(80.0f * std::sin((tries - 1) * kStep) - 4.0f, -0.3f) << "the try before still hit";

    // A wall all along behind: sixteen turns, then the follow point stays.
    Walls({{-400.0f, 77.0f, 400.0f, 83.0f}});
    tattoo_ev_wrk.rot = 0.0f;
    float c2[4] = {0.0f, -20.0f, 80.0f, 1.0f};
    EXPECT_EQ(TattooCamAvoidWall(c2), -1);
    // Sixteen turns make 4 degrees, about 5.6 units sideways at distance 80, far from the wall's
    // end at 400. The sign is left open because either direction fails alike.
    EXPECT_NEAR(std::fabs(tattoo_ev_wrk.rot), 16 * kStep, 1e-5f);

    tattoo_ev_wrk.follow[0] = 10.0f;
    tattoo_ev_wrk.follow[1] = -20.0f;
    tattoo_ev_wrk.follow[2] = 80.0f;
    tattoo_ev_wrk.rot = 0.0f;
    TattooCamFollow();
    EXPECT_EQ(tattoo_ev_wrk.follow[0], 10.0f) << "every try hit: the follow point stays";
    EXPECT_EQ(tattoo_ev_wrk.follow[2], 80.0f);
    // The angle is taken from the follow point that was kept, not from the last turn tried.
    EXPECT_NEAR(tattoo_ev_wrk.rot, std::atan2(10.0f, 80.0f), 1e-4f);
    // E is measured in the ground plane: 10 * 10 + 80 * 80 = 6500, without the 20 of height
    // between the follow point and the character.
    EXPECT_NEAR(tattoo_ev_wrk.dist, std::sqrt(6500.0f), 1e-3f) << "the distance becomes E";
}

}  // namespace

}  // namespace TattooEventCases
