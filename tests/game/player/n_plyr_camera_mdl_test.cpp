// The companions with their models built from small star skeletons: the cat
// model's label locks and single accessory, a motion asked for before the
// model is ready, blinking, the undrawn room 49, the distance test and the
// watching that follows it; the talks (an idle line with no window slot free
// leaving the other windows alone).
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <utility>
#include <vector>

#include "game/graph3d/char_draw.h"
#include "game/common/lock_tbl.h"
#include "game/graph3d/char_model.h"
#include "game/ingame/ev_queue.h"
#include "game/ingame/map_area.h"
#include "game/player/acs_model.h"
#include "game/player/cat_ctrl.h"
#include "game/player/n_plyr_camera.h"
#include "game/player/plyr_mdl.h"
#include "game/player/plyr_look.h"
#include "game/player/plyr_mdl_life.h"
#include "game/sound/subtitle.h"
#include "game/system/gphase.h"
#include "game/system/heap.h"
#include "model_fixture.h"
#include "support/map_room.h"
#include "support/sight_room.h"
#include "support/window_fixture.h"
#include "support/model_writer.h"
#include "vantor/vantor_rand.h"

extern int16_t plyr_camera_blink_cnt[NPC_NUM];

namespace NPlyrCameraMdlCases {

constexpr int kBones = 27;

constexpr int kLineBase = 1000;
constexpr int kMarkerVoice = 9000;

// The subtitle file of the talks: each entry of category 1 (the companions'
// voices) has no stream and one line, message 1000 + its index, for 3
// frames; entry 0 of category 0 names voice file 9000, the mark that the
// file has arrived.
std::vector<uint8_t> TalkSubtitles() {
    constexpr int kCounts[SUBTITLE_CATEGORIES] = {45, 40, 12, 7, 108};
    std::vector<uint8_t> b(4 * SUBTITLE_CATEGORIES, 0);
    auto u32 = [&b](size_t at, uint32_t v) { std::memcpy(&b[at], &v, 4); };
    auto entry = [&b](int16_t voice, std::initializer_list<int16_t> lines) {
        const uint32_t at = uint32_t(b.size());
        b.resize(at + 4 + 2 * lines.size(), 0);
        std::memcpy(&b[at], &voice, 2);
        size_t k = at + 4;
        for (int16_t v : lines) std::memcpy(&b[std::exchange(k, k + 2)], &v, 2);
        return at;
    };
    uint32_t table[SUBTITLE_CATEGORIES];
    for (int c = 0; c < SUBTITLE_CATEGORIES; ++c) {
        table[c] = uint32_t(b.size());
        u32(4 * size_t(c), table[c]);
        b.resize(b.size() + 4 * size_t(kCounts[c]), 0);
    }
    const uint32_t none = entry(-1, {-3, 0});
    for (int c = 0; c < SUBTITLE_CATEGORIES; ++c)
        for (int i = 0; i < kCounts[c]; ++i) {
            uint32_t at = none;
            if (c == 1) at = entry(-1, {int16_t(kLineBase + i), 3, -3, 0});
            if (c == 0 && i == 0) at = entry(kMarkerVoice, {-3, 0});
            u32(table[c] + 4 * size_t(i), at);
        }
    b.resize((b.size() + 15) / 16 * 16, 0);
    return b;
}

// The companions' motions hold the star skeleton's pose where they stand:
// a companion placed for a test stays there while its motions play.
TestData::Bytes StandingMotionFile() {
    std::vector<TestData::Bytes> bmd, roots;
    for (int m = 0; m < 10; ++m) {
        bmd.push_back(TestData::StarMotion(kBones, 10));
        roots.push_back(TestData::RootMotion(0, 0));
    }
    return TestData::Pk4(std::vector<TestData::Bytes>{TestData::Pk4(bmd), TestData::Pk4(roots)});
}

// Companion 0's models 0 (body 6540), 2 (body 6776) with motion 6541 and
// facial 6530, and model 3 (the cat model: body 6591, motion 6592), its
// accessories 3 and 8, the heroine's model of costume 0 for the distance
// and sight tests, and the subtitles of the talks.
TestSound::System npc_files([](TestSound::DataSet& set) {
    for (int f : {6776, 6591, 6539, 6540}) set.Add(f, TestData::StarPackage(kBones));
    for (int f : {6541, 6592}) set.Add(f, StandingMotionFile());
    set.Add(6809, TestData::StarMotionFile(kBones));
    set.Add(6530, TestData::StarPackage(4));
    set.Add(6526, TestData::StarPackage(4));
    for (int n : {0, 1, 2, 3, 8, 9}) set.Add(ACS_MODEL_FILE + n, TestData::StarPackage(4));
    set.Add(SUBTITLE_FILE, TalkSubtitles());
    heapCtrlInit(GetSystemHeapWrkP(), 0x1000000, 0x2000000);
});

class NpcModels : public PlayerFixture::Models {
protected:
    void SetUp() override {
        ASSERT_TRUE(npc_files.Start());
        Models::SetUp();
        cat_wrk = CAT_WRK{};
        PlyrCameraInit();
        PlyrCameraActSetFileSize(0);  // no script: the companions only stand
    }
    void TearDown() override {
        PlyrCameraEnd();
        PlyrCameraActSetFileSize(-1);
        Vantor_RandScript(nullptr, 0);
        Models::TearDown();
    }
    static PLYR_CAMERA_WRK& C(int n) { return *GetPlyrCameraWrk(n); }
};

TEST_F(NpcModels, TheCatModelLocksTheCatsLabelsAndCarriesOnlyTheCostumeAccessory) {
    EXPECT_EQ(PlyrCameraMdlCreate(0, 3, 0), 0) << "inactive";
    PlyrCameraSetActive(0, 1);
    PlyrCameraMotPlay(0, 1, 0);  // asked for before there is a model
    ASSERT_EQ(PlyrCameraMdlCreate(0, 3, 0), 1);
    EXPECT_EQ(PlyrCameraMdlCreate(0, 3, 0), 0) << "a model exists";
    EXPECT_EQ(C(0).mdl_no, 3);
    EXPECT_EQ(C(0).mdl_prev, 0);
    EXPECT_EQ(cat_wrk.lock[2], 1);
    EXPECT_EQ(cat_wrk.lock[4], 1);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(C(0).acs[i], nullptr) << i;
    EXPECT_EQ(PlyrCameraGetMdl(0), nullptr) << "not ready yet";
    LoadAll();
    PlyrCameraMain();
    ASSERT_EQ(C(0).ready, 1u);
    EXPECT_EQ(C(0).mot, 1);
    EXPECT_NE(CharDrawFind(&C(0)), nullptr);
    EXPECT_NE(PlyrCameraGetMdl(0), nullptr);
    // An event fixing it brings the previous model back.
    PlyrCameraFixEvent(0, 1, 0);
    EXPECT_EQ(C(0).mdl_no, 0);
    EXPECT_EQ(cat_wrk.lock[2], 0) << "released with the cat model";
    EXPECT_NE(C(0).model, nullptr);
    EXPECT_EQ(C(0).mdl_prev, 3);
}

TEST_F(NpcModels, BlinksComeOnlyAfter89FramesAndRoom49IsNeverDrawn) {
    PlyrCameraSetActive(0, 1);
    PlyrCameraMotPlay(0, 2, 0);  // asked for before there is a model
    ASSERT_EQ(PlyrCameraMdlCreate(0, 2, 0), 1);
    EXPECT_EQ(C(0).acs_state[0], 0);
    EXPECT_EQ(C(0).color.facial, 1u);
    EXPECT_NE(C(0).acs[0], nullptr);
    EXPECT_NE(C(0).acs[1], nullptr);
    LoadAll();
    C(0).room = 49;
    plyr_camera_blink_cnt[0] = 0;
    PlyrCameraMain();
    ASSERT_EQ(C(0).ready, 1u);
    EXPECT_EQ(C(0).acs_state[0], 4) << "the motion asked for early starts once ready: accessory 0 shown";
    EXPECT_EQ(C(0).drawn, 0u) << "room 49";
    EXPECT_FALSE(PlyrCameraIsDrawn(&C(0), 0));
    C(0).color.blink = 1;
    plyr_camera_blink_cnt[0] = 0;
    Vantor_SRand(5);
    for (int frame = 1; frame <= 89; ++frame) {
        PlyrCameraMain();
        EXPECT_EQ(C(0).color.cur[2], 255) << "no blink shown by frame " << frame;
        if (frame < 89) {
            EXPECT_EQ(C(0).color.req[2], 255) << frame;
        }
    }
    const uint32_t hit = 0;
    for (int frame = 0; frame < 2; ++frame) {
        Vantor_RandScript(&hit, 1);
        PlyrCameraMain();
    }
    EXPECT_EQ(C(0).color.cur[2], 1) << "companion 0's blink face";
}

TEST_F(NpcModels, TheDistanceTestIsInclusiveAtItsLimit) {
    ASSERT_EQ(PlyrMdlCreate(0, 0, 0), 1);
    PlyrCameraSetActive(0, 1);
    ASSERT_EQ(PlyrCameraMdlCreate(0, 3, 0), 1);
    EXPECT_EQ(PlyrCameraDistCheck(0, 2, 1000.0f), 0) << "not ready";
    LoadAll();
    ASSERT_EQ(AllPlyrIsReady(), 1);
    PlyrMdlSetup(0);
    W().mdl->UpdateMatrix();
    const float pos[4] = {40.0f, 0.0f, 0.0f, 1.0f};
    PlyrCameraSetPos(0, 48, pos, 0.0f);
    PlyrCameraMain();
    float a[4] = {0, 0, 0, 1}, b[4] = {0, 0, 0, 1};
    ASSERT_EQ(PlyrCameraGetJointPos(0, 27, a, nullptr), 1);
    PlyrGetJointPos(27, b, nullptr);
    const float d = std::sqrt((a[0] - b[0]) * (a[0] - b[0]) + (a[2] - b[2]) * (a[2] - b[2]));
    EXPECT_NEAR(d, 40.0f, 1.0f);
    EXPECT_EQ(PlyrCameraDistCheck(0, 2, d), 1);
    EXPECT_EQ(PlyrCameraDistCheck(0, 1, d), 1);
    EXPECT_EQ(PlyrCameraDistCheck(0, 0, d), 1);
    EXPECT_EQ(PlyrCameraDistCheck(0, 2, std::nextafter(d, 0.0f)), 0);
    EXPECT_EQ(PlyrCameraDistCheck(0, 3, d), 0) << "no such mode";

    // Watching: the player within 40 turns the head; 60 frames after the
    // player went beyond 40 it turns away.
    const float near[4] = {30.0f, 0.0f, 0.0f, 1.0f}, far[4] = {200.0f, 0.0f, 0.0f, 1.0f};
    auto place = [](const float* p) {
        PlyrCameraSetPos(0, 48, p, 0.0f);
        C(0).model->UpdateMatrix();
    };
    PLYR_CAMERA_ACT& act = C(0).act;
    PlyrCameraWatchInit(&act);
    place(far);
    PlyrCameraWatchStep(&act);
    EXPECT_EQ(act.state, 1);
    place(near);
    PlyrCameraWatchStep(&act);
    EXPECT_EQ(act.state, 3);
    EXPECT_EQ(C(0).eye_on, 1u);
    place(far);
    for (int frame = 1; frame < 60; ++frame) {
        PlyrCameraWatchStep(&act);
        ASSERT_EQ(act.state, 3) << frame;
    }
    PlyrCameraWatchStep(&act);
    EXPECT_EQ(act.state, 1);
    EXPECT_EQ(C(0).eye_on, 0u);
}

// The heroine (costume 0) and companion 0 with model 2 (it has a facial
// file) standing in room 48, which is drawn, and the talks' subtitles
// loaded. The star bodies' heads: the heroine's, turned by pi, stands at
// (1, -0.5, -1) from her position and looks along +z; the companion's looks
// back along its yaw turned by pi.
class Talk : public NpcModels {
protected:
    void SetUp() override {
        NpcModels::SetUp();
        static const bool loaded = [] {
            SubTitleDataLoadReq();
            return TestSound::FramesUntil([] { return SubTitleGetStreamFile(0, 0) == kMarkerVoice; });
        }();
        ASSERT_TRUE(loaded);
        SubTitleCtrlStructInit();
        EvQueueInit();
        MapAreaSideSet(0);
        TestData::MapResidentRoom(0, 48);
        MapAreaNoSet(48);
        ASSERT_EQ(PlyrMdlCreate(0, 0, 0), 1);
        PlyrCameraSetActive(0, 1);
        ASSERT_EQ(PlyrCameraMdlCreate(0, 2, 0), 1);
        LoadAll();
        ASSERT_EQ(AllPlyrIsReady(), 1);
        PlyrMdlSetup(0);
        W().rot[1] = 3.14159265f;
        W().mdl->UpdateMatrix();
        W().view_bits |= 0x80;  // no captions drawn
        Companion(0.0f, 30.0f, 0.0f);
        ASSERT_EQ(C(0).ready, 1u);
        C(0).act.label = 0;
    }
    void TearDown() override {
        if (phase_set_) {
            GetGPhaseCtrl()->current = saved_phase_;
            GetGPhaseCtrl()->leaf = saved_leaf_;
        }
        if (confirm_set_) pad_key[0] = saved_confirm_;
        SubTitleStop();
        LockTblInit();
        EvQueueInit();
        Vantor_RandScript(nullptr, 0);
        TestData::MapNoRooms();
        MapAreaNoSet(0);
        NpcModels::TearDown();
    }
    // Companion 0 at (x, 0, z) in room 48 with the yaw, its frame run.
    static void Companion(float x, float z, float yaw) {
        const float pos[4] = {x, 0.0f, z, 1.0f};
        PlyrCameraSetPos(0, 48, pos, yaw);
        PlyrCameraMain();
        C(0).model->UpdateMatrix();
    }
    // The voice of the subtitle now requested or playing; -1 none.
    static int Voice() {
        if (SubTitleIsEnd()) return -1;
        int16_t message = 0;
        std::memcpy(&message, &TalkSubtitlesBytes()[size_t(subtitle_ctrl.entry) + 4], 2);
        return message - kLineBase;
    }
    static const std::vector<uint8_t>& TalkSubtitlesBytes() {
        static const std::vector<uint8_t> bytes = TalkSubtitles();
        return bytes;
    }
    // The player addressing the companion: the normal phase, and confirm on
    // the cross button (its key put back at the end).
    void Addressing() {
        NormalPhase();
        saved_confirm_ = pad_key[0];
        confirm_set_ = true;
        pad_key[0] = PAD_CROSS;
    }
    // The talks need the normal phase (32); the phase is put back at the end.
    void NormalPhase() {
        GPHASE_CTRL* g = GetGPhaseCtrl();
        saved_phase_ = g->current;
        saved_leaf_ = g->leaf;
        phase_set_ = true;
        g->leaf = nullptr;
        g->current = 32;
    }
    struct TalkRun {
        int result = 0;
        int frames = 0;
        std::vector<int> voices;  // in the order said
    };
    // Steps a behaviour with the subtitles until it reports its end, at
    // most `max` frames; `each` looks on after every step.
    static TalkRun Run(int (*step)(PLYR_CAMERA_ACT*), const std::function<void()>& each = {}, int max = 100) {
        TalkRun r;
        for (; r.frames < max && r.result == 0; ++r.frames) {
            r.result = step(&C(0).act);
            if (each) each();
            const int v = Voice();
            if (v >= 0 && (r.voices.empty() || r.voices.back() != v)) r.voices.push_back(v);
            SubTitleMain(0, 1);
        }
        return r;
    }
    TestData::SightRoom room_;  // the lines of sight start inside a room
    int16_t saved_phase_ = -1;
    GPHASE_NODE* saved_leaf_ = nullptr;
    bool phase_set_ = false;
    uint32_t saved_confirm_ = 0;
    bool confirm_set_ = false;
};

// Bit 0: the heroine's head in the companion's view; bit 1: the
// companion's head in hers; nothing through a wall, beyond the range or
// while the companion is not drawn. The watch and chat 3 ask for bit 0.
TEST_F(Talk, EachSeesTheOtherWithinFortyAndNoWall) {
    struct Case {
        const char* name;
        float z, yaw;
        int bits;
    };
    for (const Case& c : {Case{"face to face", 30.0f, 0.0f, 3}, Case{"its back to her", 30.0f, 3.14159265f, 2},
                          Case{"behind her", -30.0f, 3.14159265f, 1}, Case{"too far", 50.0f, 0.0f, 0}}) {
        Companion(0.0f, c.z, c.yaw);
        EXPECT_EQ(PlyrCameraSightCheck(0, 40.0f, 45.0f), c.bits) << c.name;
    }
    Companion(0.0f, 30.0f, 0.0f);
    PLYR_CAMERA_ACT& act = C(0).act;
    act.state = 3;
    EXPECT_EQ(PlyrCameraIsWatching(&act, 1), 1);
    Companion(0.0f, 30.0f, 3.14159265f);
    EXPECT_EQ(PlyrCameraIsWatching(&act, 1), 0) << "it does not see her";
    EXPECT_EQ(PlyrCameraIsWatching(&act, 0), 1) << "watching without the sight test";

    Companion(0.0f, 30.0f, 0.0f);
    room_.Wall(-10.0f, 14.0f, 10.0f, 16.0f);
    EXPECT_EQ(PlyrCameraSightCheck(0, 40.0f, 45.0f), 0) << "a wall between";
    room_.NoWalls();
    EXPECT_EQ(PlyrCameraSightCheck(0, 40.0f, 45.0f), 3);
    LockTblInc(25);
    EXPECT_EQ(PlyrCameraSightCheck(0, 40.0f, 45.0f), 0) << "not drawn";
    LockTblDec(25);
}

// The companion keeps the player out of its body: a step into it from
// inside ends on its circle towards where the player was going; a step
// leading out is taken as it is.
TEST_F(Talk, ThePlayerIsPushedOutOfACompanion) {
    float joint[4] = {0, 0, 0, 1};
    ASSERT_EQ(PlyrCameraGetJointPos(0, 27, joint, nullptr), 1);
    const float r = 4.8f + 4.5f;
    float pos[4] = {joint[0] + 3.0f, joint[1], joint[2], 1.0f};
    const float next[4] = {joint[0], joint[1] + 2.0f, joint[2] + 5.0f, 1.0f};
    PlyrCameraPlyrPush(4.8f, 48, pos, next);
    EXPECT_NEAR(pos[0], joint[0], 1e-3f);
    EXPECT_NEAR(pos[2], joint[2] + r, 1e-3f) << "on the circle, towards the step";
    EXPECT_FLOAT_EQ(pos[1], next[1]);

    const float out[4] = {joint[0] + 20.0f, joint[1], joint[2], 1.0f};
    float from[4] = {joint[0] + 3.0f, joint[1], joint[2], 1.0f};
    PlyrCameraPlyrPush(4.8f, 48, from, out);
    EXPECT_FLOAT_EQ(from[0], out[0]) << "leading out: the step stands";

    for (const float dy : {36.0f, 0.0f}) {
        float p[4] = {joint[0] + 3.0f, joint[1] + dy, joint[2], 1.0f};
        PlyrCameraPlyrPush(4.8f, dy == 0.0f ? 50 : 48, p, next);
        EXPECT_FLOAT_EQ(p[0], joint[0] + 3.0f) << (dy == 0.0f ? "another room" : "another height");
    }
    float far[4] = {joint[0] + r + 0.5f, joint[1], joint[2], 1.0f};
    PlyrCameraPlyrPush(4.8f, 48, far, next);
    EXPECT_FLOAT_EQ(far[0], joint[0] + r + 0.5f) << "outside the circle";
}

// A line is said at the companion's head; its end waits for the voice to
// play, turns the talking face on, and waits for the voice's end before
// the face stops. A line without voice says nothing and is over at once.
TEST_F(Talk, ALineIsSaidWithTheTalkingFaceAndEndsWithTheVoice) {
    PLYR_CAMERA_ACT& act = C(0).act;
    EXPECT_EQ(PlyrCameraSerifStart(0, 3, 1, 1), 1);
    EXPECT_EQ(Voice(), 26) << "chat 3, table 0, line 1";
    EXPECT_EQ(act.msg_slot, -1);
    EXPECT_EQ(act.talk_pending, 1u);
    EXPECT_EQ(PlyrCameraSerifIsEnd(0), 0) << "the voice has not started";
    EXPECT_EQ(C(0).color.req[1], 255);
    SubTitleMain(0, 1);
    EXPECT_EQ(PlyrCameraSerifIsEnd(0), 0);
    EXPECT_EQ(C(0).color.req[1], 5) << "the talking face";
    EXPECT_EQ(act.talk_pending, 0u);
    int frames = 0;
    while (PlyrCameraSerifIsEnd(0) == 0 && frames < 20) {
        SubTitleMain(0, 1);
        ++frames;
    }
    EXPECT_EQ(frames, 2) << "the line's 3 frames in all";
    EXPECT_EQ(C(0).color.req[1], 255) << "the face stops";

    // Not talking: no face is waited for.
    PlyrCameraSerifStart(0, 4, 0, 0);
    EXPECT_EQ(Voice(), 25);
    EXPECT_EQ(act.talk_pending, 0u);
    SubTitleStop();

    // The second line of a report is the record's other voice.
    PlyrCameraSerifStart2(0, 1, 1);
    EXPECT_EQ(Voice(), 16);
    EXPECT_EQ(act.talk_pending, 1u);
    SubTitleStop();

    // The dream side's greet of table 2 has no voice.
    PlyrCameraSetSerifTbl(2);
    MapAreaSideSet(1);
    act.talk_pending = 1;
    PlyrCameraSerifStart(0, 0, 0, 1);
    EXPECT_EQ(Voice(), -1);
    EXPECT_EQ(act.talk_pending, 0u);
    EXPECT_EQ(PlyrCameraSerifIsEnd(0), 1);
    MapAreaSideSet(0);
    PlyrCameraSetSerifTbl(0);
}

// In the house with a report waiting, the first greet line can become
// voice 6 (one draw among the lines and one more).
TEST_F(Talk, AGreetWithAReportWaitingMayAnnounceIt) {
    const uint32_t draws[] = {0, 0};
    PlyrCameraSetSerifTbl(0);
    Vantor_RandScript(draws, 2);
    PlyrCameraSerifStart(0, 0, 0, 1);
    EXPECT_EQ(Voice(), 4) << "nothing waiting";
    SubTitleStop();
    EvQueueAdd(0, 40);
    Vantor_RandScript(draws, 2);
    PlyrCameraSerifStart(0, 0, 0, 1);
    EXPECT_EQ(Voice(), 6);
    SubTitleStop();
    const uint32_t other[] = {0x7FFFFFFFu};
    Vantor_RandScript(other, 1);
    PlyrCameraSerifStart(0, 0, 0, 1);
    EXPECT_EQ(Voice(), 4) << "another draw keeps the line";
}

// A report: the talk lock, the first line, the queued rewards shown once it
// is over, the second line, and everything let go at the end.
TEST_F(Talk, AReportShowsTheRewardsBetweenItsTwoLines) {
    EvQueueAdd(0, 40);  // an entry without a row: shown at once
    ASSERT_EQ(PlyrCameraQueue0Ready(0), 1);
    const uint32_t first_line = 0;
    Vantor_RandScript(&first_line, 1);
    PLYR_CAMERA_ACT& act = C(0).act;
    PlyrCameraReportInit(&act);
    EXPECT_EQ(IsLockTblCnt(3), 1);
    EXPECT_NE(W().view_bits & 8u, 0u);
    EXPECT_TRUE(PlyrCameraIsTalking(0));
    int shown_after = -1;  // the voices said before the rewards were shown
    std::vector<int> said;
    const TalkRun run = Run(PlyrCameraReportStep, [&] {
        const int v = Voice();
        if (v >= 0 && (said.empty() || said.back() != v)) said.push_back(v);
        if (EvQueueGetStatus(0, 40) == 2 && shown_after < 0) shown_after = int(said.size());
    });
    ASSERT_EQ(run.result, 1) << "over within " << run.frames << " frames";
    EXPECT_EQ(run.voices, (std::vector<int>{13, 15}));
    EXPECT_EQ(shown_after, 1) << "the rewards come after the first line, before the second";
    EXPECT_EQ(IsLockTblCnt(3), 0);
    EXPECT_EQ(W().view_bits & 8u, 0u);
    EXPECT_FALSE(PlyrCameraIsTalking(0));
    EXPECT_FALSE(PlyrCameraIsSpeaking(0));
    EXPECT_EQ(C(0).eye_on, 0u) << "the gaze is off";
    EXPECT_EQ(PlyrCameraQueue0Ready(0), 0);
}

// Chat 3: only in the normal phase, while watching and seen, one draw in
// four, once per stay; the chat turns the player's head to the companion
// for its line and lets go at its end.
TEST_F(Talk, ChatThreeComesOnceWhileWatchingAndSaysItsLine) {
    NormalPhase();
    PLYR_CAMERA_ACT& act = C(0).act;
    act.state = 3;
    const uint32_t high = 0x40000000u, low = 0;  // draws 50 and 0 of 100
    Vantor_RandScript(&high, 1);
    EXPECT_EQ(PlyrCameraChat3Check(&act), 0) << "a draw above 24";
    Vantor_RandScript(&low, 1);
    LockTblInc(3);
    EXPECT_EQ(PlyrCameraChat3Check(&act), 0) << "the player is busy";
    LockTblDec(3);
    act.state = 1;
    EXPECT_EQ(PlyrCameraChat3Check(&act), 0) << "not watching";
    act.state = 3;
    ASSERT_EQ(PlyrCameraChat3Check(&act), 1);
    EXPECT_EQ(act.chat3_done, 1u);
    Vantor_RandScript(&low, 1);
    EXPECT_EQ(PlyrCameraChat3Check(&act), 0) << "once per stay";

    Vantor_RandScript(&low, 1);
    PlyrCameraChat3Init(&act);
    bool looked = false;
    const TalkRun run = Run(PlyrCameraChat3Step, [&] { looked = looked || (W().flags & PLYR_FLG_LOOK) != 0; });
    EXPECT_EQ(run.result, 1);
    EXPECT_EQ(run.voices, (std::vector<int>{24}));
    EXPECT_TRUE(looked) << "the player looked at the companion";
    EXPECT_EQ(W().flags & PLYR_FLG_LOOK, 0u);
    EXPECT_FALSE(PlyrCameraIsTalking(0));
}

// Chat 4: the player addresses a watching companion who sees her, with no
// report 1 waiting; the chat holds the talk lock until its line is over.
TEST_F(Talk, ChatFourAnswersThePlayerAddressingAWatchingCompanion) {
    Addressing();
    PLYR_CAMERA_ACT& act = C(0).act;
    act.state = 3;
    EXPECT_EQ(PlyrCameraChat4Check(&act), 0) << "not addressed";
    Pressed(PAD_CROSS);
    EXPECT_EQ(PlyrCameraChat4Check(&act), 1);
    W().flags |= PLYR_FLG_FINDER;
    EXPECT_EQ(PlyrCameraChat4Check(&act), 0) << "the camera is raised";
    W().flags &= ~PLYR_FLG_FINDER;
    EvQueueAdd(1, 3);
    EXPECT_EQ(PlyrCameraChat4Check(&act), 0) << "a report 1 is waiting";
    EvQueueInit();
    Companion(0.0f, -30.0f, 3.14159265f);
    EXPECT_EQ(PlyrCameraChat4Check(&act), 0) << "she does not see it";
    Pressed(0);

    PlyrCameraChat4Init(&act);
    EXPECT_EQ(IsLockTblCnt(3), 1);
    bool locked = true;
    const TalkRun run = Run(PlyrCameraChat4Step, [&] {
        if (Voice() >= 0) locked = locked && IsLockTblCnt(3) == 1;
    });
    EXPECT_EQ(run.result, 1);
    EXPECT_EQ(run.voices, (std::vector<int>{25}));
    EXPECT_TRUE(locked) << "locked while it speaks";
    EXPECT_EQ(IsLockTblCnt(3), 0);
    EXPECT_FALSE(PlyrCameraIsTalking(0));
}

// The player addresses an idle companion on a label that answers in a
// window: with no window slot free the line reads as closed at once, so the
// talk ends and lets her go, and the windows holding the slots stay.
TEST_F(Talk, AnIdleLineWithoutAWindowSlotEndsAndLeavesTheOtherWindowsAlone) {
    Addressing();
    PLYR_CAMERA_ACT& act = C(0).act;
    act.label = 3;
    ASSERT_NE(PlyrCameraGetLabel84(0, act.label), 0) << "a label that answers in a window";
    PlyrCameraIdleInit(&act);
    PlyrCameraIdleStep(&act);
    ASSERT_EQ(act.state, 1);
    TestWindows::TakeEverySlot({5});
    const uint32_t high = 0x7FFFFFFFu;  // a draw above 24: the window line
    Vantor_RandScript(&high, 1);
    Pressed(PAD_CROSS);
    PlyrCameraIdleStep(&act);
    Pressed(0);
    ASSERT_EQ(act.state, 6);
    EXPECT_EQ(act.msg_slot, -1);
    EXPECT_EQ(IsLockTblCnt(3), 1);
    PlyrCameraIdleStep(&act);
    EXPECT_EQ(act.state, 1);
    EXPECT_EQ(IsLockTblCnt(3), 0);
    EXPECT_FALSE(PlyrCameraIsTalking(0));
    for (int slot = 0; slot < LAYOUT_ANIM_SLOTS; ++slot) EXPECT_EQ(LayoutAnimGetState(slot), 1) << "slot " << slot;
    LayoutAnimClearAll();
}

}  // namespace NPlyrCameraMdlCases
