// The cat: label choice by weight (locks, synchro events), the event spot's
// chance and sleep, the room-48 relocation after a door, event holds and
// releases, the save block, its paired motions, reactions by choice, and
// the contact with the player.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "game/graph3d/char_model.h"
#include "game/graph3d/char_model_sub.h"
#include "game/ingame/map_area.h"
#include "game/map/RegDat.h"
#include "game/map/map_rectangle.h"
#include "game/player/player_anime.h"
#include "game/player/cat_ctrl.h"
#include "game/player/plyr_look.h"
#include "game/player/n_plyr_camera.h"
#include "game/system/heap.h"
#include "model_fixture.h"
#include "support/map_files.h"
#include "support/model_writer.h"
#include "support/sight_room.h"
#include "support/sgd_writer.h"
#include "vantor/vantor_rand.h"

namespace CatTestCases {

// Steps the cat's control code on the shared cat_wrk record, with models and motions generated as
// small star files. Most tests call Ready to get a loaded cat, script the random draw, run
// CatCtrlMain and read the record back; others write its fields by hand to enter a situation
// directly. The record, the random script, the rooms and the player are globals, so whatever a
// test changes there carries over unless it or the teardown resets it.
constexpr int kBones = 27;

TestSound::System cat_files([](TestSound::DataSet& set) {
    for (int f : {6583, 6593}) set.Add(f, TestData::StarPackage(kBones));
    // The motion files are built for the same bone count as the two packages above, so that
    // motions and skeletons match.
    for (int f : {6585, 6594}) set.Add(f, TestData::StarMotionFile(kBones));
    set.Add(6584, TestData::StarPackage(4));
    heapCtrlInit(GetSystemHeapWrkP(), 0x1000000, 0x2000000);
});

// A draw of GetRandValIByF(n) that gives r.
uint32_t RandFor(int r, int n) { return uint32_t((double(r) + 0.5) * 2147483520.0 / n); }

class Cat : public PlayerFixture::Models {
protected:
    void SetUp() override {
        ASSERT_TRUE(cat_files.Start());
        Models::SetUp();
        CatCtrlInit();
        MapAreaSideSet(0);
        PlyrCameraInit();
        PlyrCameraActSetFileSize(0);
    }
    // The cat and the camera are ended before the base fixture releases the model layer beneath
    // them.
    void TearDown() override {
        CatCtrlEnd();
        PlyrCameraEnd();
        PlyrCameraActSetFileSize(-1);
        Vantor_RandScript(nullptr, 0);
        MapAreaSideSet(0);
        RegDatInit();
        TestData::MapNoRooms();
        Models::TearDown();
    }
    // An active cat with its models ready, its action to be chosen.
    static void Ready() {
        CatSetActive(0, 1);
        // Creating the model only starts the loading: LoadAll waits for the files and hands them
        // over, and the frame after it lets the cat report itself loaded. A failed ASSERT leaves
        // only this helper, not the test that called it.
        ASSERT_EQ(CatMdlCreate(0, 0, 0), 1);
        LoadAll();
        CatCtrlMain();
        ASSERT_EQ(CatIsLoaded(0), 1);
        cat_wrk.free = 1;
    }
    // One frame in which the label draw gives r of n.
    static void FrameWithDraw(int r, int n) {
        // RandFor aims at the middle of the wanted slot, so rounding cannot tip the draw into a
        // neighbour: r = 40 of 100 lies at 40.5 hundredths of the range.
        const uint32_t v = RandFor(r, n);
        Vantor_RandScript(&v, 1);
        CatCtrlMain();
        // v lives only as long as this call, so the script is dropped before returning.
        Vantor_RandScript(nullptr, 0);
    }
};

TEST_F(Cat, WithEveryLabelLockedTheCatStaysWhereItIs) {
    Ready();
    CatSetPosLabel(0, 3);
    for (int l = 0; l < CAT_LABEL_NUM; ++l) CatSetLabelLock(0, l, 1);
    const float x = cat_wrk.pos[0];
    // An action of -1 asks the next frame to choose one. With every label locked there is nothing
    // to choose, so label 3, its room 49 and the position must all survive the frame.
    cat_wrk.act = -1;
    cat_wrk.label = 3;
    CatCtrlMain();
    EXPECT_EQ(cat_wrk.label, 3);
    EXPECT_EQ(cat_wrk.room, 49);
    EXPECT_EQ(cat_wrk.pos[0], x);
    // A lock outside the table is ignored.
    CatSetLabelLock(0, 6, 1);
    CatSetLabelLock(0, -1, 1);
    EXPECT_EQ(cat_wrk.rsv200[0], 0);
}

TEST_F(Cat, TheLabelIsDrawnByWeightAndASynchroEventKeepsToThreeLabels) {
    Ready();
    struct Case {
        int side;
        int counts[CAT_LABEL_NUM];
    } cases[] = {
        {0, {35, 15, 15, 10, 15, 10}},
        {1, {25, 0, 0, 50, 0, 25}},  // the synchro event of side 1
    };
    for (const Case& c : cases) {
        MapAreaSideSet(c.side);
        int counts[CAT_LABEL_NUM] = {};
        // Running through all 100 draws once makes the counts exact weights instead of statistics:
        // on side 0 label 0 must win exactly 35 times, and each expected row adds up to 100.
        for (int r = 0; r < 100; ++r) {
            // Drops the action chosen for the previous r, so that the next frame draws a label
            // again.
            CatActReset();
            FrameWithDraw(r, 100);
            ASSERT_GE(cat_wrk.label, 0);
            ++counts[cat_wrk.label];
        }
        for (int l = 0; l < CAT_LABEL_NUM; ++l) EXPECT_EQ(counts[l], c.counts[l]) << c.side << " label " << l;
    }
}

TEST_F(Cat, LeavingRoom48ForRoom50NeverMovesTheCatFor49ItMay) {
    Ready();
    for (int to : {50, 49}) {
        CatActReset();
        FrameWithDraw(0, 100);  // label 0 in room 48
        ASSERT_EQ(cat_wrk.label, 0);
        TestData::MapResidentRoom(0, 48);
        MapAreaNoSet(48);
        float p0[4], p1[4];
        EXPECT_EQ(CatDoorFollowStart(302, p0, p1), 0) << "not at the door label";
        TestData::MapResidentRoom(1, to);
        MapAreaNoSet(to);
        CatDoorFollowEnd();
        // After room 49 the choice is between labels 1 and 4, weighing 15 each, hence a draw out
        // of 30; 0 falls in label 1's half. After room 50 the cat must keep label 0.
        FrameWithDraw(0, 30);
        if (to == 50) EXPECT_EQ(cat_wrk.label, 0);
        else EXPECT_EQ(cat_wrk.label, 1) << "the first of labels 1 and 4";
        TestData::MapNoRooms();
    }
}

TEST_F(Cat, TheEventSpotFiresOneEntryInFiveThenSleeps) {
    // Event region 1068 over the whole floor 0..20 by 0..10.
    RegDatInit();
    MrecReset();
    TestData::MapResidentRoom(0, 48);
    MapAreaNoSet(48);
    TestData::RegionSpec spec;
    spec.fileNo = 1;
    // A label's last three digits are its section.
    spec.sections = {{6, 1000, {}}};
    // Filler sections put label 1068 at index 68, the section that the second rectangle below
    // names.
    for (uint32_t l = 1001; l <= 1068; ++l) spec.sections.push_back({18, l, {}});
    spec.rects = {TestData::RegionSquare(0, 0, 0, 20, 10), TestData::RegionSquare(68, 0, 0, 20, 10)};
    const TestData::Bytes file = TestData::RegionFile(spec);
    ASSERT_GE(RegDatRegist(TestData::PlaceBytes(0x00A00000, file), uint32_t(file.size())), 0);
    Ready();
    // The player starts outside the region, so the frame that picks the label cannot also count as
    // an entry.
    W().pos[0] = 50.0f;  // outside
    CatActReset();
    // Label 0 takes draws 0 to 34 and label 1 the next 15, so 40 gives label 1.
    FrameWithDraw(40, 100);
    ASSERT_EQ(cat_wrk.label, 1);
    ASSERT_EQ(cat_wrk.sub, 0);
    W().pos[0] = 5.0f;
    W().pos[2] = 5.0f;
    // Makes sure the player really stands in the region; otherwise the misses below would prove
    // nothing about the chance.
    ASSERT_EQ(MrecIsInEvent(W().pos, 1068, W().floor), 1);
    for (bool pal : {false, true}) {
        GetSysWrk()->video_mode = pal ? VIDEO_MODE_PAL : VIDEO_MODE_NTSC;
        int hits = 0;
        for (int r = 0; r < 100; ++r) {
            // Arming the spot and clearing sub_run by hand makes every r a fresh entry, and a
            // sub_run that is no longer zero marks a hit.
            cat_wrk.spot_armed = 1;
            cat_wrk.sub_run = 0;
            // The loop's wait may draw first: both draws give r.
            const uint32_t v[2] = {RandFor(r, 100), RandFor(r, 100)};
            Vantor_RandScript(v, 2);
            CatCtrlMain();
            Vantor_RandScript(nullptr, 0);
            EXPECT_EQ(cat_wrk.spot_armed, 0);
            const bool hit = cat_wrk.sub_run != 0;
            hits += hit;
            // The waits are frame counts for equal times: 9000 at 60 frames a second and 7500 at
            // 50 are both 150 seconds after a hit, and 600 and 500 are both 10 seconds after a
            // miss.
            EXPECT_EQ(cat_wrk.spot_wait, hit ? (pal ? 7500 : 9000) : (pal ? 500 : 600)) << r;
        }
        EXPECT_EQ(hits, 20);
    }
    // Asleep, it counts down and wakes again.
    cat_wrk.sub_run = 0;
    cat_wrk.spot_armed = 0;
    cat_wrk.spot_wait = 2;
    // Moved out again, so that the spot can wake without firing in the same frame. A wait of 2
    // must last through the first frame and end in the second.
    W().pos[0] = 50.0f;
    CatCtrlMain();
    EXPECT_EQ(cat_wrk.spot_armed, 0);
    CatCtrlMain();
    EXPECT_EQ(cat_wrk.spot_armed, 1);
}

TEST_F(Cat, AReleaseWithoutLabelRestartsAndAHeldCatWaits) {
    Ready();
    // The second argument holds (1) or releases (0), and the third is the label to go back to, -1
    // for none.
    CatFixEvent(0, 1, -1);
    EXPECT_EQ(CatIsHeld(0), 1);
    cat_wrk.label = 2;
    CatCtrlMain();
    EXPECT_EQ(cat_wrk.act, -1) << "no action while held";
    CatFixEvent(0, 0, -1);
    EXPECT_EQ(cat_wrk.restart, 1);
    EXPECT_EQ(cat_wrk.free, -1);
    EXPECT_EQ(CatIsHeld(0), 0);
    // A restart takes two frames: this one uses up the flag and clears the action, and only the
    // next one's draw counts. There 99 falls in the last ten draws, which belong to label 5.
    FrameWithDraw(99, 100);
    EXPECT_EQ(cat_wrk.restart, 0);
    EXPECT_EQ(cat_wrk.act, -1) << "the restart clears the action after it ran";
    FrameWithDraw(99, 100);
    EXPECT_EQ(cat_wrk.label, 5) << "a new label is drawn";

    // Held with a label to go back to: the release places it there.
    CatFixEvent(0, 1, 2);
    // The release itself names no label; the 2 given with the hold is what sends the cat to room
    // 50, and no restart is needed.
    CatFixEvent(0, 0, -1);
    EXPECT_EQ(cat_wrk.room, 50);
    EXPECT_EQ(cat_wrk.restart, 0);
    CatCtrlMain();
    EXPECT_EQ(cat_wrk.label, 2);
    // Outside the tables: ignored.
    CatSetPosLabel(0, 9);
    EXPECT_EQ(cat_wrk.room, 50);
    CatSetFixPos(0, 2);
    EXPECT_EQ(cat_wrk.fixed, -1);
}

TEST_F(Cat, TheSaveBlockIsTheWholeRecordAndARestoreDropsTheModels) {
    void* p = nullptr;
    EXPECT_EQ(CatGetSaveData(&p), 208);
    // The block is the live record, not a copy, so adding, removing or reordering its fields
    // changes the save format.
    EXPECT_EQ(p, &cat_wrk);
    // Both flags describe models in memory, which a loaded record cannot bring back, so the
    // restore has to clear them even when they were saved as 1.
    cat_wrk.ready = 1;
    cat_wrk.drawn = 1;
    cat_wrk.lock[3] = 1;
    CatCtrlLoadRestore();
    EXPECT_EQ(CatIsLoaded(0), 0);
    EXPECT_EQ(cat_wrk.drawn, 0);
    EXPECT_EQ(cat_wrk.lock[3], 1) << "the rest of the record is kept";
}

TEST_F(Cat, MotionZeroShowsOneOfThreeOnTheSecondModel) {
    const int shown[3] = {0, 29, 30};
    for (int r = 0; r < 3; ++r) {
        // One draw out of three picks the second model's motion, for example r = 1 shows 29, while
        // the first model stays on motion 0.
        const uint32_t v = RandFor(r, 3);
        Vantor_RandScript(&v, 1);
        CatMotionCall(0, 0, 0);
        EXPECT_EQ(cat_wrk.motion[0], 0);
        EXPECT_EQ(cat_wrk.motion[1], shown[r]);
    }
    CatMotionCall(0, 5, 0);
    EXPECT_EQ(cat_wrk.motion[1], 5);
}

TEST_F(Cat, OnlyChoiceZeroHasReactions) {
    CatSetPosLabel(0, 0);
    cat_wrk.label = 0;
    cat_wrk.choice = 1;
    CatMotSetStart(0, 0, 1, 0, 0);
    EXPECT_EQ(cat_wrk.motion[0], 13);
    EXPECT_EQ(CatPetReact(0), 0) << "the idle runs first";
    EXPECT_EQ(CatPetReact(0), 2) << "then there is no reaction";
    cat_wrk.choice = 0;
    // Starts the reaction sequence over, now with the choice that has reactions.
    cat_wrk.react = 0;
    EXPECT_EQ(CatPetReact(0), 0);
    // The draw is not scripted here, so either of the two motions is right.
    EXPECT_TRUE(cat_wrk.motion[0] == 7 || cat_wrk.motion[0] == 10) << int(cat_wrk.motion[0]);
    int frames = 0;
    while (CatPetReact(0) == 0 && ++frames < 20) {
    }
    EXPECT_LT(frames, 20) << "a reaction ends";
}

TEST_F(Cat, ThePlayerIsStoppedOrPushedOutAndNeverTouchedFromAnotherHeight) {
    Ready();
    CatSetPosLabel(0, 0);
    cat_wrk.drawn = 1;
    float c[4] = {cat_wrk.pos[0], cat_wrk.pos[1], cat_wrk.pos[2], 1.0f};
    cat_wrk.model[0]->UpdateMatrix();
    // The contact circle is centred on joint 27, not on the cat's position, and the matrices must
    // be updated first for the joint to follow the new label.
    cat_wrk.model[0]->GetJointPos(27, c);
    // The cat's radius plus the player's 2.0, passed to the check below, makes a rim of 5.5. A
    // step from 8 to 1 starts outside and is undone, one from 2 to 1 starts inside and is pushed
    // to 5.5, and a position at 6 is left alone.
    const float r = 3.5f + 2.0f;
    const float y = cat_wrk.pos[1];
    struct Case {
        float prev_dx, pos_dx, dy;
        float want_dx;
    } cases[] = {
        {8.0f, 1.0f, 0.0f, 8.0f},  // from outside: back to where she was
        {2.0f, 1.0f, 0.0f, r},     // from inside: to the rim
        {8.0f, 1.0f, 36.0f, 1.0f},  // above the cat
        {8.0f, 1.0f, -36.0f, 1.0f},
        {8.0f, 6.0f, 0.0f, 6.0f},  // outside the circle
    };
    for (const Case& k : cases) {
        // Sharing the centre's z keeps the push purely along x, so z must come back unchanged.
        float pos[4] = {c[0] + k.pos_dx, y + k.dy, c[2], 1.0f};
        const float prev[4] = {c[0] + k.prev_dx, y + k.dy, c[2], 1.0f};
        CatPlyrHitCheck(cat_wrk.room, pos, prev, 2.0f);
        EXPECT_NEAR(pos[0] - c[0], k.want_dx, 1e-4f) << k.prev_dx << " " << k.dy;
        EXPECT_NEAR(pos[2], c[2], 1e-4f);
    }
    float pos[4] = {c[0] + 1.0f, y, c[2], 1.0f};
    const float prev[4] = {c[0] + 8.0f, y, c[2], 1.0f};
    // The same step as the first case, which would be undone in the cat's own room.
    CatPlyrHitCheck(cat_wrk.room + 1, pos, prev, 2.0f);
    EXPECT_EQ(pos[0], c[0] + 1.0f) << "another room";
}

// The player's head turns to the cat only while the cat is there to be
// seen: ready, active and in a room drawn this frame.
TEST_F(Cat, ThePlayerLooksAtTheCatOnlyWhileItIsPresentAndDrawn) {
    Ready();
    TestData::SightRoom room;
    CharPlayerModel body(&plyr_wrk[0]);
    body.CreateWatchControl();
    W().mdl = &body;
    // The global player must not keep a pointer to the local body. Declared after it, this guard
    // is destroyed first and clears the pointer even when an ASSERT leaves the test early.
    struct Unset {
        ~Unset() { plyr_wrk[0].mdl = nullptr; }
    } unset;
    PlyrLookInit();
    const float at[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    CatSetPos(0, 48, at, 0.0f);
    cat_wrk.model[0]->UpdateMatrix();
    float head[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    ASSERT_TRUE(cat_wrk.model[0]->GetJointPos(2, head));
    ASSERT_LT(std::hypot(head[0], head[1], head[2]), 40.0f) << "within the cat row's reach of her head";
    struct Case {
        const char* name;
        int active, drawn;
        bool looks;
    } cases[] = {
        {"present and drawn", 1, 1, true},
        {"its room not drawn", 1, 0, false},
        {"not active", 0, 1, false},
    };
    for (const Case& c : cases) {
        cat_wrk.active = c.active;
        cat_wrk.drawn = c.drawn;
        PlyrLookMain();
        EXPECT_EQ((W().flags & PLYR_FLG_LOOK) != 0, c.looks) << c.name;
        if (c.looks) {
            // Matching the height of the cat's head joint shows that the look is aimed at the cat
            // and not at something else.
            EXPECT_FLOAT_EQ(plyr_look_watch.target[1], head[1]) << c.name;
        }
    }
    PlyrLookInit();
}

TEST_F(Cat, CrossDuringTheCrouchStandsHerUpAfterItNothingLeavesHerCrouched) {
    W().mdl_ready = 1;  // animations are taken without a model
    for (bool cross : {true, false}) {
        CatCtrlInit();
        // Enters the petting sequence at the crouch, with locks 3 and 12 held as they are while
        // the player has no control.
        cat_wrk.pet = 1;
        cat_wrk.pet_step = 1;
        LockTblSet(3);
        LockTblSet(12);
        SetPlyrAnime(168, 0, 255, 255, 1, 0.0f);
        Pressed(cross ? 0x0040 : 0);
        CatStayMain(0);
        // The button is released before the crouch ends, so the step has to remember the press;
        // reading the pad only at the end would miss it.
        Pressed(0);
        EXPECT_EQ(cat_wrk.pet_step, 1) << "the crouch runs on";
        EXPECT_EQ(W().anime, 168);
        // No model plays the animation, so its end is signalled by hand.
        W().flags |= PLYR_FLG_ANIME_END;
        CatStayMain(0);
        EXPECT_EQ(W().anime, cross ? 169 : 167) << cross;
        // With cross the sequence jumps to step 6 and animation 169 with the locks still held;
        // without it she stays crouched in animation 167 at step 2.
        EXPECT_EQ(cat_wrk.pet_step, cross ? 6 : 2);
        EXPECT_EQ(IsLockTblOn(3) != 0, cross) << "control comes back only to a crouching player";
        EXPECT_EQ(IsLockTblOn(12) != 0, cross);
        if (!cross) {
            // Still crouched until a button: circle pets.
            CatStayMain(0);
            EXPECT_EQ(W().anime, 167);
            Pressed(0x0020);
            CatStayMain(0);
            Pressed(0);
            EXPECT_EQ(W().anime, 171);
            EXPECT_EQ(cat_wrk.pet_step, 3);
        }
        // The cross pass ends with both locks still set, so they are cleared before the next pass.
        LockTblInit();
    }
}

}  // namespace CatTestCases
