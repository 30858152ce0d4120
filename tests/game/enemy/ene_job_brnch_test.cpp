/*
 * Checks the branch instructions of the ghosts' action scripts one opcode at a time. Each test
 * assembles a small script, installs it, places a ghost in slot 0 and selects an action with
 * EneActSet. It then sets the ghost and player state that the branch looks at and calls EneAlgCtrl
 * once per simulated frame. The path taken is read back from the script's own register reg[0],
 * where each end of the script stores a different number. Ghost slots, player pointer, video mode
 * and random script are global, so the fixture sets or restores them around each test.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "game/enemy/ene_alg.h"
#include "game/enemy/ene_dat.h"
#include "game/enemy/ene_job_brnch.h"
#include "game/ingame/ingame_wrk.h"
#include "support/sight_room.h"
#include "game/player/plyr_wrk.h"
#include "game/system/sys_wrk.h"
#include "support/ene_alg_asm.h"
#include "support/ene_record.h"
#include "support/ghost_model.h"
#include "support/window_fixture.h"
#include "vantor/vantor_rand.h"

namespace EneJobBrnchCases {

constexpr float kPi = 3.14159265f;
// Both differ from 0, so a register still at 0 shows that neither path has stored its result yet,
// as in a frame where the script pauses.
constexpr int kWent = 1, kJumped = 2;

// A branch under test runs as: <branch to "hit">, reg[0] = 1, halt; at
// "hit": reg[0] = 2, halt. One ghost in slot 0 at the origin facing +z, the
// player 20 units ahead.
class EneJobBrnch : public ::testing::Test {
protected:
    // The initialiser list reads the global player pointer before the body redirects it to P_, so
    // saved_ holds the real one.
    EneJobBrnch() : saved_(ingame_wrk.plyr), rec0_(0), rec2_(2) {
        GetSysWrk()->video_mode = VIDEO_MODE_NTSC;
        EnemyWrkClear();
        ingame_wrk.plyr = &P_;
        P_.pos[2] = 20, P_.pos[3] = 1;
        // 255 means held by no ghost; a plain 0 would name slot 0, the very ghost under test.
        P_.hold_ene = 255;
        // A duration of 0 is what the kind 2 row of BC in the table below relies on.
        rec2_.Set<int16_t>(ENE_DAT2_TIME, 0);
    }
    // P_ dies with the fixture, so the global pointer has to be put back here, and the scripted
    // random numbers are dropped for the tests that follow.
    ~EneJobBrnch() override {
        ingame_wrk.plyr = saved_;
        GetSysWrk()->video_mode = VIDEO_MODE_NTSC;
        Vantor_RandScript(nullptr, 0);
        EnemyWrkClear();
        for (ENE_WRK& e : ene_wrk) e = ENE_WRK{};  // no slot keeps a record of a case
    }
    // The script of action 1 for the ghost's kind; the branch's operands
    // come from `ops`, which ends with the target.
    TestEne::AlgAsm& Branch(int kind, int op) {
        asm_.Script(kind, 0, 1).U8(op);
        return asm_;
    }
    // The fall-through path must come first, because a branch that is not taken goes on at the
    // byte right after its operands. The bytes 2A 0 1 store 1 in reg[0], and 01 255 halts. The
    // label "hit" is defined here, so each script that aims at it needs its own Tail.
    static void Tail(TestEne::AlgAsm& s) {
        s.U8(0x2A).U8(0).U8(kWent).U8(0x01).U8(255).Label("hit").U8(0x2A).U8(0).U8(kJumped).U8(0x01).U8(255);
    }
    // The script must be fully assembled before this call, since it is installed here and then
    // selected as action 1. State that a test wants to differ from a freshly placed ghost has to
    // be written to the returned slot afterwards.
    ENE_WRK& Start(int kind = 0) {
        asm_.Install();
        ENE_WRK& w = TestEne::PlaceGhost(0, kind == 2 ? rec2_ : rec0_, 0);
        EneActSet(&w, 1);
        return w;
    }
    PLYR_WRK P_{};
    PLYR_WRK* saved_;
    // The constructor argument is the ghost kind, and Start picks the record that matches the kind
    // of the script.
    TestEne::Record rec0_, rec2_;
    TestEne::AlgAsm asm_;
};

struct Case {
    const char* name;
    int kind;
    std::function<void(TestEne::AlgAsm&)> ops;  // operands up to the target
    // Runs after the ghost is placed and its action selected, but before the only frame, so its
    // values are the ones the branch sees.
    std::function<void(ENE_WRK&, PLYR_WRK&)> set;
    int want;
};

// Each row gets one frame, which is enough for these branches to decide and for the chosen path to
// store its number.
TEST_F(EneJobBrnch, OneFrameBranchesAsATable) {
    // Emits the opcode, then the one-byte operands, then the 16-bit ones, then the target. B7 with
    // {255, 3} and {7} thus becomes B7, 255, 3, the word 7 and the address of "hit". The inner
    // lambda captures by copy because it runs long after the parameters of this call are gone.
    const auto op = [](int code, std::vector<int> bytes, std::vector<int> words = {}) {
        return [=](TestEne::AlgAsm& s) {
            s.U8(code);
            for (int b : bytes) s.U8(b);
            for (int w : words) s.U16(w);
            s.To("hit");
        };
    };
    const auto hp = [](int v, int max) { return [=](ENE_WRK& w, PLYR_WRK&) { w.hp = v, w.hp_max = max; }; };
    const auto none = [](ENE_WRK&, PLYR_WRK&) {};
    // Moves the player along a circle of radius 20 around the ghost, from +z towards +x, so that
    // the angle changes while the distance stays the same. At 30 degrees the player stands at
    // about x 10, z 17.3.
    const auto aside = [](float deg) {
        return [=](ENE_WRK&, PLYR_WRK& p) { p.pos[0] = 20 * std::sin(deg * kPi / 180), p.pos[2] = 20 * std::cos(deg * kPi / 180); };
    };
    // Rows come mostly in pairs on both sides of a limit. Distance operands count five to a world
    // unit: the player at 20 measures 100, so A4 with 101 jumps and so does A5 with 100. B3 takes
    // seconds and needs the limit to be passed: 10 seconds are 300 frames in NTSC and 250 in PAL,
    // and the jump comes at 301 and 251. Life of 450 with hp_max 300 counts as two bars, the upper
    // one at 50 percent, so C8 jumps with 50 but not with 49.
    const std::vector<Case> cases = {
        {"A2 p50 hp150 of 300", 0, op(0xA2, {50}), hp(150, 300), kJumped},
        {"A2 p50 hp151 of 300", 0, op(0xA2, {50}), hp(151, 300), kWent},
        {"A3 p50 hp150 of 300", 0, op(0xA3, {50}), hp(150, 300), kJumped},
        {"A3 p50 hp149 of 300", 0, op(0xA3, {50}), hp(149, 300), kWent},
        {"B0 p0 never", 0, op(0xB0, {0}), none, kWent},
        {"B0 p1 on the lowest draw", 0, op(0xB0, {1}), none, kJumped},
        {"B1 p1 always", 0, op(0xB1, {1}), none, kJumped},
        {"B3 s10 frame 300", 0, op(0xB3, {}, {10}), [](ENE_WRK&, PLYR_WRK& p) { p.battle_cnt = 300; }, kWent},
        {"B3 s10 frame 301", 0, op(0xB3, {}, {10}), [](ENE_WRK&, PLYR_WRK& p) { p.battle_cnt = 301; }, kJumped},
        {"B3 s10 PAL frame 250", 0, op(0xB3, {}, {10}),
         [](ENE_WRK&, PLYR_WRK& p) { p.battle_cnt = 250, GetSysWrk()->video_mode = VIDEO_MODE_PAL; }, kWent},
        {"B3 s10 PAL frame 251", 0, op(0xB3, {}, {10}),
         [](ENE_WRK&, PLYR_WRK& p) { p.battle_cnt = 251, GetSysWrk()->video_mode = VIDEO_MODE_PAL; }, kJumped},
        {"B4 n40 dealt 41", 0, op(0xB4, {}, {40}), [](ENE_WRK&, PLYR_WRK& p) { p.battle_aux = 41; }, kJumped},
        {"B4 n40 dealt 40", 0, op(0xB4, {}, {40}), [](ENE_WRK&, PLYR_WRK& p) { p.battle_aux = 40; }, kWent},
        {"C6 v1 with two bars", 0, op(0xC6, {1}), hp(450, 300), kWent},
        {"C7 v2 with two bars", 0, op(0xC7, {2}), hp(450, 300), kJumped},
        {"C8 p50 at 1.5 x hp_max", 0, op(0xC8, {50}), hp(450, 300), kJumped},
        {"C8 p49 at 1.5 x hp_max", 0, op(0xC8, {49}), hp(450, 300), kWent},
        {"C9 p100 at hp_max", 0, op(0xC9, {100}), hp(300, 300), kJumped},
        {"C8 kind 2 without hp_max", 2, op(0xC8, {0}), hp(5, 0), kJumped},
        {"C9 kind 2 without hp_max", 2, op(0xC9, {1}), hp(5, 0), kWent},
        {"C6 kind 2 without hp_max", 2, op(0xC6, {0}), hp(5, 0), kJumped},
        {"C0 ge reg1 5 >= 5", 0, op(0xC0, {1, 1, 5}), [](ENE_WRK& w, PLYR_WRK&) { w.alg.reg[1] = 5; }, kJumped},
        {"C0 le reg1 6 <= 5", 0, op(0xC0, {0, 1, 5}), [](ENE_WRK& w, PLYR_WRK&) { w.alg.reg[1] = 6; }, kWent},
        {"C0 register 2 never", 0, op(0xC0, {0, 2, 255}), none, kWent},
        {"A0 a45 player 30 aside", 0, op(0xA0, {}, {45}), aside(30), kJumped},
        {"A1 a45 player 30 aside", 0, op(0xA1, {}, {45}), aside(30), kWent},
        {"A0 a45 player 60 aside", 0, op(0xA0, {}, {45}), aside(60), kWent},
        {"A4 d101 at 20", 0, op(0xA4, {}, {101}), none, kJumped},
        {"A5 d100 at 20", 0, op(0xA5, {}, {100}), none, kJumped},
        {"B5 a45 d99 at 20", 0, op(0xB5, {}, {45, 99}), none, kWent},
        {"D0 a10 from 20 to 21", 0, op(0xD0, {}, {10, 100, 105}), none, kJumped},
        {"D0 a10 from 21", 0, op(0xD0, {}, {10, 101, 105}), none, kWent},
        {"B7 own mail 7 = 7", 0, op(0xB7, {255, 3}, {7}), [](ENE_WRK& w, PLYR_WRK&) { w.alg.mail[3] = 7; }, kJumped},
        {"B7 own mail v above 255", 0, op(0xB7, {255, 3}, {256 + 7}), [](ENE_WRK& w, PLYR_WRK&) { w.alg.mail[3] = 7; },
         kWent},
        {"B7 mail 10 never", 0, op(0xB7, {255, 10}, {0}), none, kWent},
        {"B6 n0 on kind 2", 2, op(0xB6, {}, {0}), none, kJumped},
        {"B9 n0 on kind 2", 2, op(0xB9, {0, 0, 0}), none, kJumped},
        {"BA side 0, player to the right", 0, op(0xBA, {0}), aside(30), kJumped},
        {"BA side 1, player to the right", 0, op(0xBA, {1}), aside(30), kWent},
        {"C5 k2 within 60 frames of a shot", 0, op(0xC5, {2}, {101}), [](ENE_WRK&, PLYR_WRK& p) { p.shot_time = 60; },
         kJumped},
        {"C5 k2 after the shot window", 0, op(0xC5, {2}, {101}), none, kWent},
        {"C5 k2 too far", 0, op(0xC5, {2}, {100}), [](ENE_WRK&, PLYR_WRK& p) { p.shot_time = 60; }, kWent},
        {"C5 k3 door closed", 0, op(0xC5, {3}, {101}), [](ENE_WRK&, PLYR_WRK& p) { p.status_timer2 = 90; }, kJumped},
        {"C2 camera raised walk", 0, op(0xC2, {}), [](ENE_WRK&, PLYR_WRK& p) { p.move_flags = 0x4; }, kJumped},
        {"C3 bit 0 only", 0, op(0xC3, {}), [](ENE_WRK&, PLYR_WRK& p) { p.move_flags = 0x4; }, kWent},
        {"CD finder", 0, op(0xCD, {}), [](ENE_WRK&, PLYR_WRK& p) { p.flags = PLYR_FLG_FINDER; }, kJumped},
        {"CE status 5", 0, op(0xCE, {5}), [](ENE_WRK&, PLYR_WRK& p) { p.status = 5; }, kJumped},
        {"CF alpha 40", 0, op(0xCF, {40}), [](ENE_WRK& w, PLYR_WRK&) { w.alpha_fac = 41; }, kWent},
        {"D2 death", 0, op(0xD2, {}), [](ENE_WRK&, PLYR_WRK& p) { p.mode = PLYR_MODE_DEATH; }, kJumped},
        {"A7 motion end", 0, op(0xA7, {}), [](ENE_WRK& w, PLYR_WRK&) { w.flags = ENE_FLG_ANIME_END; }, kJumped},
        {"A9 hold over", 0, op(0xA9, {}), none, kJumped},
        {"AF held by another slot", 0, op(0xAF, {}), [](ENE_WRK& w, PLYR_WRK& p) { w.hold_time = 5, p.hold_ene = 3; },
         kJumped},
        {"AF held by this one", 0, op(0xAF, {}), [](ENE_WRK& w, PLYR_WRK& p) { w.hold_time = 5, p.hold_ene = 0; },
         kWent},
        {"BF held by this one", 0, op(0xBF, {}),
         [](ENE_WRK&, PLYR_WRK& p) { p.status = 4, p.status_time = 3, p.hold_ene = 0; }, kWent},
        {"BF not held", 0, op(0xBF, {}), none, kJumped},
        {"BC kind 2, duration 0, cnt spent", 2, op(0xBC, {}), none, kJumped},
        {"BC kind 0 never", 0, op(0xBC, {}), none, kWent},
        {"D4 no tattoo event", 0, op(0xD4, {}), none, kJumped},
        {"D3 tattoo event early", 0, op(0xD3, {}), none, kWent},
    };
    // The fixture's constructor runs once for the whole table, so every row rebuilds its starting
    // state here.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EnemyWrkClear();
        // Undoes the PAL setting that some rows make, which would shift the frame limits of later
        // ones.
        GetSysWrk()->video_mode = VIDEO_MODE_NTSC;
        P_ = PLYR_WRK{};
        // Clearing P_ also wiped the position and the "not held" mark, so both are set again.
        P_.pos[2] = 20, P_.pos[3] = 1;
        P_.hold_ene = 255;
        asm_ = TestEne::AlgAsm{};
        // A draw of 0 makes the chance branches exact: 1 percent jumps, while 0 percent still does
        // not. Static storage keeps the address good until the destructor drops the script.
        static const uint32_t lowest = 0;
        Vantor_RandScript(&lowest, 1);
        TestEne::AlgAsm& s = asm_.Script(c.kind, 0, 1);
        c.ops(s);
        Tail(s);
        // Operands and tail are complete by now, as Start installs the script.
        ENE_WRK& w = Start(c.kind);
        c.set(w, P_);
        EneAlgCtrl(&w);
        EXPECT_EQ(w.alg.reg[0], c.want);
    }
}

// The script tests the counter, waits one frame and loops, so reg[0] stays 0 until the jump. From
// 2.5 the first three passes leave 1.5, 0.5 and -0.5. The fourth finds the count already spent,
// jumps and takes nothing more off.
TEST_F(EneJobBrnch, CountdownJumpsOnThePassAfterItReaches0) {
    asm_.Script(0, 0, 1).Label("loop").U8(0xAA).To("hit").U8(0x01).U8(1).U8(0x00).To("loop");
    Tail(asm_);
    ENE_WRK& w = Start();
    w.alg.cnt[0] = 2.5f;
    std::vector<float> left;
    int passes = 0;
    // The limit of 10 passes ends the loop if the jump never comes.
    while (w.alg.reg[0] != kJumped && passes < 10) {
        EneAlgCtrl(&w);
        ++passes;
        left.push_back(w.alg.cnt[0]);
    }
    EXPECT_EQ(passes, 4);
    EXPECT_EQ(left, (std::vector<float>{1.5f, 0.5f, -0.5f, -0.5f}));
}

// Index 3 is the first one past the range. The branch falls through at once, so a single frame
// reaches the end of the script.
TEST_F(EneJobBrnch, TimerIndexOutside0To2NeverJumpsNorCounts) {
    asm_.Script(0, 0, 1).U8(0xAB).U8(3).To("hit");
    Tail(asm_);
    ENE_WRK& w = Start();
    EneAlgCtrl(&w);
    EXPECT_EQ(w.alg.reg[0], kWent);
}

TEST_F(EneJobBrnch, DamageReactionPicksItsTarget) {
    // Indexed by the reaction: 0 and 1 go to t0, 2 to t1, 3 and 4 to t3, 5 to t2, and 6 falls
    // through. Note that t2 and t3 do not follow the order of the reactions.
    const int want[7] = {10, 10, 11, 13, 13, 12, kWent};
    for (int react = 0; react <= 6; ++react) {
        SCOPED_TRACE(react);
        asm_ = TestEne::AlgAsm{};
        asm_.Script(0, 0, 1).U8(0xAC).To("t0").To("t1").To("t2").To("t3").U8(0).U8(0);
        asm_.U8(0x2A).U8(0).U8(kWent).U8(0x01).U8(255);
        // Target t stores 10 + t, so the register tells which of the four was taken.
        for (int t = 0; t < 4; ++t) asm_.Label("t" + std::to_string(t)).U8(0x2A).U8(0).U8(10 + t).U8(0x01).U8(255);
        ENE_WRK& w = Start();
        w.dmg_react = static_cast<uint16_t>(react);
        EneAlgCtrl(&w);
        EXPECT_EQ(w.alg.reg[0], want[react]);
    }
}

// The branch leaves a wait of one frame before either path goes on, so the outcome shows only
// after the second call.
TEST_F(EneJobBrnch, PhotographedTestPausesOneFrameEitherWay) {
    asm_.Script(0, 0, 1).U8(0xBB).To("hit");
    Tail(asm_);
    ENE_WRK& w = Start();
    EneAlgCtrl(&w);
    EXPECT_EQ(w.alg.reg[0], 0);
    EXPECT_EQ(w.alg.wait, 1.0f);
    EneAlgCtrl(&w);
    EXPECT_EQ(w.alg.reg[0], kWent);

    EneActSet(&w, 1);
    // Clears the result of the first half; otherwise the check for 0 below could not show the
    // pause.
    w.alg.reg[0] = 0;
    // Bit 34 is the ghost flag this branch tests. It is set before the first of the two frames.
    w.flags |= 1ull << 34;
    EneAlgCtrl(&w);
    EXPECT_EQ(w.alg.reg[0], 0);
    EneAlgCtrl(&w);
    EXPECT_EQ(w.alg.reg[0], kJumped);
}

TEST_F(EneJobBrnch, RequestIsConsumedWhateverItsValue) {
    for (int req : {1, 0xF0, 2, 3}) {
        SCOPED_TRACE(req);
        asm_ = TestEne::AlgAsm{};
        asm_.Script(0, 0, 1).U8(0xBE).To("hit").To("two");
        Tail(asm_);
        asm_.Label("two").U8(0x2A).U8(0).U8(3).U8(0x01).U8(255);
        ENE_WRK& w = Start();
        w.alg.act_req = static_cast<uint8_t>(req);
        EneAlgCtrl(&w);
        // Requests 1 and 0xF0 take the first target, 2 the second, and 3 neither. The request is
        // back at 0 in all four cases, so it cannot trigger again on a later pass.
        EXPECT_EQ(w.alg.reg[0], req == 2 ? 3 : req == 3 ? kWent : kJumped);
        EXPECT_EQ(w.alg.act_req, 0);
    }
}

TEST_F(EneJobBrnch, SightJumpsBehindAWallOnlyWhileItRemembers) {
    // The player's head at the origin, the ghost 10 behind it looking at it.
    asm_.Script(0, 0, 1).U8(0xC1).U16(100).U16(30).To("hit");
    Tail(asm_);
    // Of the four combinations, only a wall with no remembered time left in wait_time makes the
    // branch fall through.
    for (int remember : {0, 1}) {
        for (int wall : {0, 1}) {
            SCOPED_TRACE(::testing::Message() << "remember " << remember << " wall " << wall);
            ENE_WRK& w = Start();
            w.pos[2] = -10;
            w.wait_time = static_cast<float>(remember);
            TestData::SightRoom room;
            // At z 5 the wall crosses the line from the player to the ghost, although the head at
            // the origin is on the ghost's side of it.
            if (wall) room.Wall(-50, 4.9f, 50, 5.1f);  // between the player (z 20) and the ghost
            EneAlgCtrl(&w);
            EXPECT_EQ(w.alg.reg[0], remember || !wall ? kJumped : kWent);
        }
    }
}

// The distance is measured from where this frame's step will take the ghost. The root motion of 10
// along z leaves 6.9 to a node at 16.9, which jumps, and 7.1 to one at 17.1, which does not.
TEST_F(EneJobBrnch, RouteStepJumpsWithin7OfTheNodeAndKeepsTheRoute) {
    static const ENE_ALG_NODE route[2] = {{0x0000, {}, {0, 0, 16.9f, 1}}, {0x8000, {}, {}}};
    asm_.Script(0, 0, 1).U8(0xC4).To("hit");
    Tail(asm_);
    for (float node : {16.9f, 17.1f}) {
        SCOPED_TRACE(node);
        // A copy for each pass, as the node's z differs between them.
        ENE_ALG_NODE r[2] = {route[0], route[1]};
        r[0].pos[2] = node;
        ENE_WRK& w = Start();
        w.route = w.route_cur = w.route_prev = r;
        TestEne::GhostModel model(&w);
        model.rootMove[2] = 10;  // this frame's step of the running motion
        w.model = &model;
        EneAlgCtrl(&w);
        // The model is local to this pass, so the slot must let go of it before it is destroyed.
        w.model = nullptr;
        EXPECT_EQ(w.alg.reg[0], node < 17 ? kJumped : kWent);
        EXPECT_EQ(w.route_cur, r);
        // 0.06981317 is 4 degrees in radians; it is set only when the node is still too far away.
        EXPECT_NEAR(w.turn_spd, node < 17 ? 0.0f : 0.06981317f, 1e-7f);
    }
}

TEST_F(EneJobBrnch, LinkedGhostsCountAndMail) {
    // Ghost 0 links ids 1, 2 and 3; 1 and 2 are active, 3 is loading.
    TestEne::Table table(0, 4);
    // All eight link entries are written: the first three name ids 1 to 3 and the rest hold -1 for
    // no link.
    for (int l = 0; l < 8; ++l) table[0].Set<int16_t>(ENE_DAT_LINK + 2 * l, static_cast<int16_t>(l < 3 ? l + 1 : -1));
    table.Install();
    asm_.Script(0, 0, 1).U8(0xB6).U16(2).To("hit");
    Tail(asm_);
    asm_.Script(0, 0, 2).U8(0xB8).U8(9).U8(3).To("hit");
    Tail(asm_);
    asm_.Script(0, 0, 3).U8(0xB9).U8(1).U8(4).U8(6).To("hit");
    Tail(asm_);
    asm_.Script(0, 0, 4).U8(0xB7).U8(254).U8(4).U16(6).To("hit");
    Tail(asm_);
    asm_.Script(0, 0, 5).U8(0xB7).U8(0).U8(4).U16(6).To("hit");
    Tail(asm_);
    asm_.Install();
    ENE_WRK& w = TestEne::PlaceGhost(0, table[0], 0);
    w.dat = w.cmn = GetEneDatP(0, 0);
    for (int id = 1; id <= 3; ++id) {
        ENE_WRK& o = TestEne::PlaceGhost(id, table[id], id);
        o.act_no = 9;
        if (id == 3) o.state = 1;
    }
    // Only ghost 2 has 6 in mail 4. Action 4 asks with 254 and finds it among the linked ghosts,
    // while action 5 asks with 0 and does not.
    ene_wrk[2].alg.mail[4] = 6;
    // Entry 0 is a filler, since the actions are numbered from 1.
    const int want[6] = {0, kJumped, kJumped, kJumped, kJumped, kWent};
    for (int act = 1; act <= 5; ++act) {
        SCOPED_TRACE(act);
        EneActSet(&w, static_cast<uint8_t>(act));
        // Clears the previous action's result, so each one has to store its own.
        w.alg.reg[0] = 0;
        EneAlgCtrl(&w);
        EXPECT_EQ(w.alg.reg[0], want[act]);
    }
    ene_wrk[2].hp = 0;  // a defeated ghost's mail does not count
    EneActSet(&w, 4);
    EneAlgCtrl(&w);
    EXPECT_EQ(w.alg.reg[0], kWent);
}

TEST_F(EneJobBrnch, HoldEndsByEscapeUnderFlashRecoilOrWhenItsTimeIsSpent) {
    // While the hold lasts neither target is taken and nothing is stored. "end" stores 3 and
    // "free" stores 4, which tells the two ways out apart.
    asm_.Script(0, 0, 1).U8(0xAE).To("end").To("free").U8(0x01).U8(255);
    asm_.Label("end").U8(0x2A).U8(0).U8(3).U8(0x01).U8(255);
    asm_.Label("free").U8(0x2A).U8(0).U8(4).U8(0x01).U8(255);
    constexpr uint64_t kHeld = 1ull << 16, kHoldEnded = 1ull << 17;

    rec0_.Set<int32_t>(ENE_DAT_SE_BANK, 700);
    ENE_WRK& w = Start();
    w.hold_time = 100;
    w.ofs[1] = -3;
    // Slot 0 is this ghost, so the hold is its own; another number here would free the player at
    // once.
    P_.hold_ene = 0;
    P_.pos[1] = -2;
    P_.rot[1] = 1.0f;
    EneAlgCtrl(&w);
    EXPECT_EQ(w.alg.job_step, 2);
    EXPECT_EQ(ene_hold_rot[0][3], 1.0f);          // the player's yaw at the start
    EXPECT_NEAR(P_.rot[1], ene_hold_rot[0][1], 1e-6f);  // turned to the hold yaw
    // The ghost's height is the player's -2 plus its own offset of -3.
    EXPECT_EQ(w.pos[1], -5.0f);
    EneAlgCtrl(&w);
    EXPECT_EQ(w.alg.reg[0], 0);  // the hold lasts
    P_.flags |= kHeld | kHoldEnded;
    // Drops earlier sounds, so the comparison covers only the pass that frees the player.
    TestWindows::sounds.clear();
    EneAlgCtrl(&w);
    EXPECT_EQ(w.alg.reg[0], 4);
    EXPECT_EQ(TestWindows::sounds, std::vector<uint32_t>{700u << 16});  // the ghost's sound 0
    EXPECT_FALSE(w.flags & ENE_FLG_HOLD);

    EneActSet(&w, 1);
    // Without the two flags the escape cannot end this second hold, which leaves the time as the
    // only way out.
    P_.flags = 0;
    // This pass starts the hold again before its time is taken away.
    EneAlgCtrl(&w);
    w.hold_time = 0;
    EneAlgCtrl(&w);
    EXPECT_EQ(w.alg.reg[0], 3);
    // Unlike the escape above, a hold that runs out leaves this flag set.
    EXPECT_TRUE(w.flags & ENE_FLG_HOLD);

    // A player held by another ghost goes free at once.
    EneActSet(&w, 1);
    P_.hold_ene = 5;
    EneAlgCtrl(&w);
    EXPECT_EQ(w.alg.reg[0], 4);
}

}  // namespace EneJobBrnchCases
