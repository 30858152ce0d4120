// The look-at: priority levels, the ghost's reach and sight, the event
// point under lock 3, the look time of a row and the animations that free
// the head.
#include "game/player/plyr_look.h"

#include <gtest/gtest.h>

#include <cstring>

#include "game/common/lock_tbl.h"
#include "game/graph3d/char_model.h"
#include "game/graph3d/char_model_sub.h"
#include "support/sight_room.h"
#include "player_fixture.h"

namespace PlyrLookCases {

class Look : public PlayerFixture::Player {
protected:
    void SetUp() override {
        Player::SetUp();
        // The look rows and the watch parameters are global, so they are reset both before and
        // after each case.
        PlyrLookInit();
        body_.CreateWatchControl();
        W().mdl = &body_;
    }
    void TearDown() override {
        // The model is a member of the fixture, so the global pointer to it is cleared before the
        // base class tears down.
        W().mdl = nullptr;
        PlyrLookInit();
        Player::TearDown();
    }
    // An active ghost whose head is at a distance along +z of the player's head.
    ENE_WRK& Ghost(int slot, float dist, uint8_t kind = 0) {
        // The entry lies in the global ghost table and stays active until a case sets its state to
        // 0.
        ENE_WRK& e = ene_wrk[slot];
        e.state = 3;
        e.kind = kind;
        e.head_pos[2] = dist;
        e.head_pos[3] = 1.0f;
        if (kind == 2) e.dat_flags = 1u << 28;
        return e;
    }
    bool Looking() const { return (plyr_wrk[0].flags & PLYR_FLG_LOOK) != 0; }
    CharWatchControl* Ctrl() { return body_.GetWatchControl(); }
    CharPlayerModel body_{&plyr_wrk[0]};
    TestData::SightRoom room_;
};

TEST_F(Look, HigherPriorityWinsOverNearerAndAGhostIsSeenWithin200) {
    Ghost(0, 199.0f);
    const float point[4] = {0, 0, 60, 1};
    PlyrLookMain();
    EXPECT_TRUE(Looking());
    EXPECT_FLOAT_EQ(plyr_look_watch.target[2], 199.0f);
    EXPECT_EQ(Ctrl()->state, CharWatchControl::STATE_TRACK);

    PlyrLookDirectSet(point, 2.0f);  // priority 2 beats the ghost's 3
    PlyrLookMain();
    EXPECT_FLOAT_EQ(plyr_look_watch.target[2], 60.0f);
    // Without this the point would keep the gaze and hide whether the ghost at 201 is still
    // accepted.
    PlyrLookDirectStop();

    ene_wrk[0].head_pos[2] = 201.0f;
    PlyrLookMain();
    EXPECT_FALSE(Looking()) << "out of reach";
    EXPECT_EQ(Ctrl()->state, CharWatchControl::STATE_RELAX);
    Ghost(1, 500.0f, 2);
    PlyrLookMain();
    EXPECT_FLOAT_EQ(plyr_look_watch.target[2], 500.0f) << "a kind-2 ghost has no limit";

    // The kind-2 ghost has no distance limit and would take the gaze, so it is switched off before
    // the wall is tried on ghost 0.
    ene_wrk[1].state = 0;
    ene_wrk[0].head_pos[2] = 50.0f;
    // A thin wall across the line of sight, at z 25, halfway to the ghost's head at z 50.
    room_.Wall(-10, 24.9f, 10, 25.1f);
    PlyrLookMain();
    EXPECT_FALSE(Looking()) << "behind a wall";
}

TEST_F(Look, LockThreeLeavesOnlyTheEventPoint) {
    Ghost(0, 20.0f);
    LockTblInc(3);
    PlyrLookMain();
    EXPECT_FALSE(Looking());
    const float point[4] = {5, 0, 5, 1};
    PlyrLookDirectSet(point, 1.0f);
    // The time is given in seconds and stored in frames: 1.0 becomes 30. The 40 calls below run
    // well past it.
    EXPECT_FLOAT_EQ(PlyrLookGetWrk(PLYR_LOOK_DIRECT)->time, 30.0f);
    PlyrLookMain();
    EXPECT_TRUE(Looking());
    EXPECT_FLOAT_EQ(plyr_look_watch.target[0], 5.0f);
    for (int i = 0; i < 40; ++i) PlyrLookMain();
    EXPECT_FALSE(Looking()) << "the point's second is over";
}

TEST_F(Look, ATargetHoldsTheGazeForItsTimeUntilAnotherIsChosen) {
    PLYR_LOOK_WRK* w = PlyrLookGetWrk(PLYR_LOOK_NPC);
    // Targets are told apart by address alone, so plain integers can stand in for characters.
    int a = 0, b = 0;
    w->target = &a;
    int frames = 0;
    // The check comes before the step, so the count is the number of frames the target was
    // allowed. The bound of 500 keeps a time that never runs out from hanging the case.
    while (PlyrLookTimeCheck(PLYR_LOOK_NPC) && frames < 500) {
        PlyrLookTimeStep(w);
        ++frames;
    }
    EXPECT_EQ(frames, 150);
    w->target = &b;
    EXPECT_EQ(PlyrLookTimeCheck(PLYR_LOOK_NPC), 1) << "another target restarts the time";
    PlyrLookTimeStep(w);
    // The first target had used up its 150 frames, and the second now has time left, so going back
    // is refused.
    w->target = &a;
    EXPECT_EQ(PlyrLookTimeCheck(PLYR_LOOK_NPC), 0) << "refused while the other holds";
    EXPECT_EQ(PlyrLookTimeCheck(PLYR_LOOK_ENEMY), 1) << "ghosts have no limit";

    // The same rule with ids instead of pointers: 4 takes the row, 5 must wait, and 4 may go on.
    // With a last argument of 0 even the holder gets 0.
    EXPECT_EQ(PlyrLookTimeCheckId(PLYR_LOOK_MAP_OBJ, 4, 1), 1);
    EXPECT_EQ(PlyrLookTimeCheckId(PLYR_LOOK_MAP_OBJ, 5, 1), 0) << "a new id waits";
    EXPECT_EQ(PlyrLookTimeCheckId(PLYR_LOOK_MAP_OBJ, 4, 1), 1);
    EXPECT_EQ(PlyrLookTimeCheckId(PLYR_LOOK_MAP_OBJ, 4, 0), 0);
}

TEST_F(Look, FinderModeAndBusyAnimationsFreeTheHead) {
    Ghost(0, 20.0f);
    // The ghost stays in reach and in sight throughout, so only the animation can keep the head
    // free.
    for (int anime : {24, 101, 143, 150, 156, 159, 170}) {
        W().anime = uint8_t(anime);
        PlyrLookMain();
        EXPECT_FALSE(Looking()) << anime;
    }
    // Back to an animation that allows looking, so that the finder flag is the only cause left.
    // The last check shows that the ghost is looked at again once the flag is cleared.
    W().anime = 0;
    W().flags |= PLYR_FLG_FINDER;
    PlyrLookMain();
    EXPECT_FALSE(Looking());
    W().flags &= ~PLYR_FLG_FINDER;
    PlyrLookMain();
    EXPECT_TRUE(Looking());
}

// A control that keeps what it was last updated with.
class RecordingWatch : public CharWatchControl {
public:
    RecordingWatch() : CharWatchControl(nullptr) {}
    void Update(const CHAR_WATCH_PRM* prm) override {
        // The pointer shows which parameters were handed over, and the copy keeps the target as it
        // was at the time of the call.
        seen = prm;
        std::memcpy(target, prm->target, sizeof target);
    }
    const CHAR_WATCH_PRM* seen = nullptr;
    float target[4] = {};
};

TEST_F(Look, ALookPositionIsAppliedToAnyControlAndOverridesTheSearch) {
    RecordingWatch watch;
    CHAR_WATCH_PRM prm = plyr_look_watch;
    EXPECT_EQ(PlyrLookPosApply(&watch, &prm), 0) << "no position";
    EXPECT_EQ(watch.seen, nullptr);

    CHAR_WATCH_PRM pos = plyr_look_watch;
    const float at[4] = {12.0f, -3.0f, 40.0f, 1.0f};
    std::memcpy(pos.target, at, sizeof at);
    PlyrLookPosSet(&pos);
    // The flag is set by the request itself, before any PlyrLookMain.
    EXPECT_TRUE(Looking());
    watch.state = CharWatchControl::STATE_RELAX;
    EXPECT_EQ(PlyrLookPosApply(&watch, &prm), 1);
    // The recording Update never touches the state, so the change must come from PlyrLookPosApply
    // itself.
    EXPECT_EQ(watch.state, CharWatchControl::STATE_TRACK) << "its hold released";
    EXPECT_EQ(watch.seen, &prm);
    EXPECT_FLOAT_EQ(watch.target[0], 12.0f);
    // The caller's own parameters are written too: their target is replaced and the eye rate
    // stays.
    EXPECT_FLOAT_EQ(prm.target[2], 40.0f);
    EXPECT_FLOAT_EQ(prm.eyeRate, plyr_look_watch.eyeRate) << "only the target is taken";

    // The player's own look takes the position over a ghost in sight.
    Ghost(0, 20.0f);
    Ctrl()->state = CharWatchControl::STATE_RELAX;
    PlyrLookMain();
    EXPECT_EQ(Ctrl()->state, CharWatchControl::STATE_TRACK);
    EXPECT_FLOAT_EQ(plyr_look_watch.target[0], 12.0f);
    EXPECT_FLOAT_EQ(plyr_look_watch.target[2], 40.0f);
    PlyrLookPosClear();
    // Clearing also drops the flag at once, although the ghost is still in sight; looking at it
    // again would take another PlyrLookMain.
    EXPECT_FALSE(Looking());
    EXPECT_EQ(PlyrLookPosApply(&watch, &prm), 0);
}

}  // namespace PlyrLookCases
