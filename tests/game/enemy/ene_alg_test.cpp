/*
 * Runs short byte scripts through the ghost script interpreter and checks its registers, waits,
 * call stack and flags frame by frame. A case assembles a script for a kind, enemy type and
 * action, installs it, puts a ghost in a slot, starts the action with EneActSet and then steps
 * EneAlgCtrl. The blink cases do the same with EneBlinkSet and EneBlinkCtrl, on a script stored as
 * action 0. Ghost slots, video mode and scripted random draws are global, so the fixture resets
 * them around each case.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "game/enemy/ene_alg.h"
#include "game/enemy/ene_dat.h"
#include "game/enemy/ene_id_flg.h"
#include "game/system/sys_wrk.h"
#include "support/ene_alg_asm.h"
#include "support/ene_record.h"
#include "vantor/vantor_rand.h"

namespace EneAlgCases {

// Ghosts placed straight into slots: kind, id, enemy type 0, active.
class EneAlg : public ::testing::Test {
protected:
    // Slots and video mode outlive a fixture, and wait lengths depend on the mode, so a case
    // starts from NTSC with cleared slots and switches to PAL itself where it needs to.
    EneAlg() {
        GetSysWrk()->video_mode = VIDEO_MODE_NTSC;
        EnemyWrkClear();
        for (int k = 0; k < 3; ++k) rec_.emplace_back(static_cast<uint8_t>(k));
    }
    // The scripted draws are dropped here as well, or a later test would go on drawing the value
    // that one case fixed.
    ~EneAlg() override {
        GetSysWrk()->video_mode = VIDEO_MODE_NTSC;
        Vantor_RandScript(nullptr, 0);
        EnemyWrkClear();
    }
    // Slot `slot` holds ghost (kind, id); `links` are its linked ids.
    ENE_WRK& Ghost(int slot, int kind = 0, int id = 0, std::vector<int> links = {}) {
        // The record is kept in the fixture, one for each slot, so its bytes outlast this call
        // while the ghost is in use. Calling again for the same slot starts from a fresh record
        // and loses the earlier links.
        TestEne::Record& r = rec_slot_[slot] = TestEne::Record(static_cast<uint8_t>(kind));
        // Linked ids are 16 bits wide and 2 bytes apart, so the third one goes to ENE_DAT_LINK +
        // 4.
        for (size_t i = 0; i < links.size(); ++i) r.Set<int16_t>(ENE_DAT_LINK + 2 * static_cast<int>(i), links[i]);
        return TestEne::PlaceGhost(slot, r, id);
    }
    // A frame here is one interpreter pass over this ghost alone; ghosts in other slots do not
    // advance.
    void Frames(ENE_WRK& w, int n) {
        for (int i = 0; i < n; ++i) EneAlgCtrl(&w);
    }
    std::vector<TestEne::Record> rec_;
    TestEne::Record rec_slot_[ENE_WRK_MAX] = {
        TestEne::Record(0), TestEne::Record(0), TestEne::Record(0), TestEne::Record(0),
        TestEne::Record(0), TestEne::Record(0), TestEne::Record(0), TestEne::Record(0),
        TestEne::Record(0), TestEne::Record(0), TestEne::Record(0), TestEne::Record(0),
        TestEne::Record(0), TestEne::Record(0), TestEne::Record(0), TestEne::Record(0)};
    TestEne::AlgAsm asm_;
};

// The script reads: wait 3, set register 0 to 7, halt. EneActSet leaves a wait of 1, so frame 1
// uses that up and loads the 3, frames 2 and 3 count it down to 1, and frame 4 ends it and runs on
// into the register write.
TEST_F(EneAlg, WaitFinishingPassRunsTheNextOpcodeAndA255WaitHalts) {
    asm_.Script(0, 0, 1).U8(0x01).U8(3).U8(0x2A).U8(0).U8(7).U8(0x01).U8(255);
    asm_.Install();
    ENE_WRK& w = Ghost(0);
    EneActSet(&w, 1);
    EXPECT_EQ(w.alg.wait, 1.0f);
    Frames(w, 1);
    EXPECT_EQ(w.alg.wait, 3.0f);
    Frames(w, 2);
    EXPECT_EQ(w.alg.reg[0], 0);
    Frames(w, 1);  // the finishing pass goes on in the same frame
    EXPECT_EQ(w.alg.reg[0], 7);
    EXPECT_EQ(w.alg.wait, 0.0f);  // 255 frames: halted
    EXPECT_EQ(w.act_no, 1);
    // An ended script also has a wait of 0, so the end flag is what tells a halt from an end.
    EXPECT_FALSE(w.flags & ENE_FLG_ACT_END);
    EneActRule(&w);
    EXPECT_EQ(w.act_no, 1);  // no default action follows
}

// With a step of 0.5 the starting wait of 1 goes to 0.5 on the first frame and to 0 on the second,
// which is when the first job runs.
TEST_F(EneAlg, HalfStepStartsOnTheSecondFrame) {
    asm_.Script(0, 0, 1).U8(0x2A).U8(0).U8(1).U8(0x03);
    asm_.Install();
    ENE_WRK& w = Ghost(0);
    w.frame_step = 0.5f;
    EneActSet(&w, 1);
    Frames(w, 1);
    EXPECT_EQ(w.alg.reg[0], 0);
    Frames(w, 1);
    EXPECT_EQ(w.alg.reg[0], 1);
}

// Ending takes two steps: job 0x03 sets the action to 255 and raises the end flag, and the next
// EneActRule starts the default, action 2 for kinds 0 and 1 and action 1 for kind 2.
TEST_F(EneAlg, EndJobBringsTheKindsDefaultActionNextFrame) {
    const struct {
        int kind, next;
    } cases[] = {{0, 2}, {1, 2}, {2, 1}};
    for (const auto& c : cases) {
        TestEne::AlgAsm a;
        a.Script(c.kind, 0, 1).U8(0x03);
        a.Script(c.kind, 0, 2).U8(0x2A).U8(1).U8(2).U8(0x01).U8(255);
        a.Install();
        ENE_WRK& w = Ghost(0, c.kind);
        // 0x518000 is bits 15, 16, 20 and 22, which a new action clears. Bit 11 is added to show
        // that EneActSet leaves other flags alone.
        w.flags = 0x518000 | (1ull << 11);
        EneActSet(&w, 1);
        EXPECT_EQ(w.flags, 1ull << 11) << c.kind;  // bits 15, 16, 20, 22 gone
        Frames(w, 1);
        EXPECT_EQ(w.act_no, 255);
        // 0x80008 is bits 3 and 19. Bit 11, which survived EneActSet, is gone once the script has
        // ended.
        EXPECT_EQ(w.flags, 0x80008u);
        EXPECT_EQ(w.alg.wait, 0.0f);
        EneActRule(&w);
        EXPECT_EQ(w.act_no, c.next) << c.kind;
        EXPECT_FALSE(w.flags & ENE_FLG_ACT_END);
        // For kind 2 the default is action 1, the very script that just ended, so there is no
        // register write to look for.
        if (c.next == 2) {
            Frames(w, 1);
            EXPECT_EQ(w.alg.reg[1], 2);
        }
    }
}

// The script calls f and f calls g, and each return takes the latest address off the stack. The
// amounts added to register 0 differ, so the sum shows that each piece of code ran exactly once.
TEST_F(EneAlg, UnknownOpcodesAreSkippedAndCallsReturnInReverse) {
    // 0x0A on an empty stack goes on; 0x50 and 0xD5 do nothing.
    asm_.Script(0, 0, 1).U8(0x0A).U8(0x2A).U8(0).U8(1).U8(0x50).U8(0xD5).U8(0x09).To("f").U8(0x2B).U8(0).U8(100);
    asm_.U8(0x01).U8(255);
    asm_.Label("f").U8(0x2B).U8(0).U8(1).U8(0x09).To("g").U8(0x2B).U8(0).U8(10).U8(0x0A);
    asm_.Label("g").U8(0x2A).U8(1).U8(9).U8(0x2B).U8(0).U8(2).U8(0x0A);
    asm_.Install();
    ENE_WRK& w = Ghost(0);
    EneActSet(&w, 1);
    Frames(w, 1);
    // 1, +1 (f), +2 (g), +10 (back in f), +100 (back in the script)
    EXPECT_EQ(w.alg.reg[0], 114);
    EXPECT_EQ(w.alg.reg[1], 9);
    // Two calls and two matching returns bring the pointer back to the base; the extra return at
    // the start must not have moved it below.
    EXPECT_EQ(w.alg.sp, w.alg.stack);
}

// PAL runs 50 frames where NTSC runs 60, so a wait of 30 becomes 30 x 50 / 60 = 25.
TEST_F(EneAlg, WaitJobScalesInPalAndZeroWaitsOneFrame) {
    const struct {
        int n;
        uint8_t mode;
        int frames;  // frames until the next job runs; 0: halted
    } cases[] = {{0, VIDEO_MODE_NTSC, 1}, {30, VIDEO_MODE_PAL, 25}, {30, VIDEO_MODE_NTSC, 30},
                 {255, VIDEO_MODE_NTSC, 0}};
    for (const auto& c : cases) {
        TestEne::AlgAsm a;
        a.Script(0, 0, 1).U8(0x01).U8(c.n).U8(0x2A).U8(0).U8(5).U8(0x01).U8(255);
        a.Install();
        GetSysWrk()->video_mode = c.mode;
        ENE_WRK& w = Ghost(0);
        EneActSet(&w, 1);
        // This frame uses up the starting wait of 1 and loads the job's own wait; the frames
        // counted below begin after it.
        Frames(w, 1);
        if (c.frames == 0) {
            EXPECT_EQ(w.alg.wait, 0.0f);
            // 300 frames are more than 255, so a plain countdown from 255 would have ended by now
            // and set the register.
            Frames(w, 300);
            EXPECT_EQ(w.alg.reg[0], 0);
            continue;
        }
        Frames(w, c.frames - 1);
        EXPECT_EQ(w.alg.reg[0], 0) << c.n;
        Frames(w, 1);
        EXPECT_EQ(w.alg.reg[0], 5) << c.n;
    }
}

// Job 0x02 moves to its target but gives up the rest of the frame, so the target's write shows on
// frame 2. The write placed right after the jump must not run at all.
TEST_F(EneAlg, DelayedJumpPausesOneFrame) {
    asm_.Script(0, 0, 1).U8(0x02).To("t").U8(0x2A).U8(0).U8(1).U8(0x03);
    asm_.Label("t").U8(0x2A).U8(1).U8(1).U8(0x01).U8(255);
    asm_.Install();
    ENE_WRK& w = Ghost(3);
    EneActSet(&w, 1);
    Frames(w, 1);
    EXPECT_EQ(w.alg.reg[1], 0);
    Frames(w, 1);
    EXPECT_EQ(w.alg.reg[1], 1);
    EXPECT_EQ(w.alg.reg[0], 0);
}

// The result is 0 for the ghost in state 1, which also keeps its action 9. A ghost without a slot
// gives 1, the same as an active one, so a caller cannot tell those two apart by the result.
TEST_F(EneAlg, ReqByIdAnswersForMissingLoadingAndActiveGhosts) {
    asm_.Script(0, 0, 6).U8(0x01).U8(255);
    asm_.Install();
    EXPECT_EQ(EneActReqById(0, 5, 255), 1);  // no slot
    ENE_WRK& w = Ghost(2, 0, 5);
    w.state = 1;
    w.act_no = 9;
    EXPECT_EQ(EneActReqById(0, 5, 255), 0);
    EXPECT_EQ(w.act_no, 9);
    w.state = 3;
    // A number other than 255 is just stored as a request for the script to find; the running
    // action stays 9.
    EXPECT_EQ(EneActReqById(0, 5, 3), 1);
    EXPECT_EQ(w.alg.act_req, 3);
    EXPECT_EQ(w.act_no, 9);
    // 255 starts action 6 at once, with the starting wait of 1 that EneActSet gives.
    EXPECT_EQ(EneActReqById(0, 5, 255), 1);
    EXPECT_EQ(w.act_no, 6);
    EXPECT_EQ(w.alg.wait, 1.0f);
}

// Job 0x20 takes a count and an action and brings the linked ghosts on that action up to the
// count. Two are asked for and ghost 1 is already on action 7, so one more is started out of
// ghosts 2, 3 and 4.
TEST_F(EneAlg, StartOnLinkedGhostsCountsThoseAlreadyOnTheAction) {
    asm_.Script(0, 0, 1).U8(0x20).U8(2).U8(7).U8(0x01).U8(255);
    asm_.Script(0, 0, 7).U8(0x01).U8(255);
    asm_.Install();
    ENE_WRK& w = Ghost(0, 0, 0, {1, 2, 3, 4, 9});  // 9 has no slot
    for (int i = 1; i <= 4; ++i) Ghost(i, 0, i);
    ene_wrk[1].act_no = 7;
    for (uint32_t r : {0u, 0x7FFFFFFFu}) {
        // Puts the three candidates back on another action, so that the second draw starts from
        // the same choice as the first.
        for (int i = 2; i <= 4; ++i) ene_wrk[i].act_no = 1;
        Vantor_RandScript(&r, 1);  // the topmost draw still picks a candidate
        EneActSet(&w, 1);
        Frames(w, 1);
        int started = 0;
        for (int i = 2; i <= 4; ++i) started += ene_wrk[i].act_no == 7;
        EXPECT_EQ(started, 1);
    }
    EneActSet(&w, 1);  // all already on it: nothing
    Frames(w, 1);
    int on = 0;
    for (int i = 1; i <= 4; ++i) on += ene_wrk[i].act_no == 7;
    EXPECT_EQ(on, 2);
}

// Registers hold 8 bits, so 250 + 10 = 260 leaves 4. Counter lengths are scaled for PAL as waits
// are: 60 becomes 50 and 120 becomes 100. Job 0x06 names its counter, while 0x05 writes counter 0.
TEST_F(EneAlg, RegistersTimersAndMessages) {
    GetSysWrk()->video_mode = VIDEO_MODE_PAL;
    asm_.Script(0, 0, 1).U8(0x2A).U8(0).U8(250).U8(0x2B).U8(0).U8(10);  // wraps to 4
    asm_.U8(0x06).U8(2).U16(60).U8(0x05).U16(120);                       // scaled
    // Job 0x23 takes a target, a mail index and a value. Target 255 is the ghost itself, 254 its
    // linked ghosts, and a small number is a position in the link list, so position 1 here is
    // ghost 2 and not ghost 1.
    asm_.U8(0x23).U8(255).U8(9).U8(3).U8(0x23).U8(254).U8(1).U8(4).U8(0x23).U8(1).U8(2).U8(5);
    asm_.U8(0x01).U8(255);
    asm_.Install();
    ENE_WRK& w = Ghost(0, 0, 0, {1, 2});
    Ghost(1, 0, 1);
    Ghost(2, 0, 2).hp = 0;  // not alive: no message
    EneActSet(&w, 1);
    Frames(w, 1);
    EXPECT_EQ(w.alg.reg[0], 4);
    EXPECT_FLOAT_EQ(w.alg.cnt[2], 50.0f);
    EXPECT_FLOAT_EQ(w.alg.cnt[0], 100.0f);
    EXPECT_EQ(w.alg.mail[9], 3);
    EXPECT_EQ(ene_wrk[1].alg.mail[1], 4);
    EXPECT_EQ(ene_wrk[2].alg.mail[1], 0);
    EXPECT_EQ(ene_wrk[2].alg.mail[2], 0);  // position 1 is not alive
}

// Bad scripts halt (wait 0 without bit 19) or skip the write, never reading
// outside the file.
TEST_F(EneAlg, BadFilesHaltOrSkip) {
    // A case breaks either the script or the finished file: script writes the jobs of action 1,
    // and bend may then alter the built bytes before they are installed. Both are plain function
    // pointers, so the lambdas cannot capture anything.
    struct Case {
        std::string name;
        std::vector<uint8_t> (*bend)(std::vector<uint8_t>);
        void (*script)(TestEne::AlgAsm&);
        bool halts;
    };
    auto plain = [](std::vector<uint8_t> f) { return f; };
    const Case cases[] = {
        {"level 1 past the end", [](std::vector<uint8_t> f) { f[0] = 0xF0, f[1] = 0x7F; return f; },
         [](TestEne::AlgAsm& a) { a.U8(0x03); }, true},
        {"level 2 past the end", [](std::vector<uint8_t> f) { f[6] = 0xFF, f[7] = 0x7F; return f; },
         [](TestEne::AlgAsm& a) { a.U8(0x03); }, true},
        {"level 3 past the end", [](std::vector<uint8_t> f) { f[f[6] + 2] = 0x00, f[f[6] + 3] = 0x70; return f; },
         [](TestEne::AlgAsm& a) { a.U8(0x03); }, true},
        {"cut operand", plain, [](TestEne::AlgAsm& a) { a.U8(0x2A).U8(0).U8(1).U8(0x40).U16(1); }, true},
        {"jump past the end", plain, [](TestEne::AlgAsm& a) { a.U8(0x00).U16(0x7000); }, true},
        {"17th call", plain, [](TestEne::AlgAsm& a) { a.Label("c").U8(0x2B).U8(1).U8(1).U8(0x09).To("c"); }, true},
        {"jump to itself", plain, [](TestEne::AlgAsm& a) { a.Label("s").U8(0x00).To("s"); }, true},
        {"index 10", plain,
         [](TestEne::AlgAsm& a) {
             // Three writes use index 10, to a register, a counter and a mail entry. The write to
             // register 0 after them shows that the skipped jobs still used up their operands and
             // left the script in step.
             a.U8(0x2A).U8(10).U8(1).U8(0x06).U8(10).U16(5).U8(0x23).U8(255).U8(10).U8(1).U8(0x2A).U8(0).U8(1);
             a.U8(0x01).U8(255);
         },
         false},
    };
    for (const Case& c : cases) {
        TestEne::AlgAsm a;
        a.Script(0, 0, 1);
        c.script(a);
        a.Install(c.bend(a.Build()));
        ENE_WRK& w = Ghost(0);
        EneActSet(&w, 1);
        // The second frame shows that a halted script stays halted.
        Frames(w, 2);
        EXPECT_EQ(w.alg.wait, 0.0f) << c.name;
        EXPECT_FALSE(w.flags & ENE_FLG_ACT_END) << c.name;
        EXPECT_NE(w.act_no, 255) << c.name;
        // The register is raised before each call. The stack takes 16 return addresses, so the
        // 17th round still counts and then halts on its call.
        if (c.name == "17th call") {
            EXPECT_EQ(w.alg.reg[1], 17);
        }
        if (!c.halts) {
            EXPECT_EQ(w.alg.reg[0], 1) << c.name;  // went on past the skipped writes
            EXPECT_EQ(w.alg.reg[1], 0);
        }
    }
}

// Without an installed file both start calls leave a wait of 0, which the control calls take as
// halted, so they have no script bytes to read.
TEST_F(EneAlg, NoFileMeansNoScripts) {
    TestEne::AlgUninstall();
    ENE_WRK& w = Ghost(0);
    EneActSet(&w, 1);
    EneBlinkSet(&w);
    Frames(w, 2);
    EneBlinkCtrl(&w);
    EXPECT_EQ(w.alg.wait, 0.0f);
    EXPECT_EQ(w.alg.blink_wait, 0.0f);
}

// Op 3 jumps to held when the fade flag is set. Without it the script loads a wait of 2, which the
// second call counts to 1 and the third ends.
TEST_F(EneAlg, BlinkWaitsHoldsHaltsAndJumpsOnTheFadeFlag) {
    asm_.Script(0, 0, 0).U8(3).To("held").U8(0).U8(2).U8(2).U8(1).U8(2).U8(3).U8(4).U8(0).U8(255);
    asm_.Label("held").U8(0).U8(0);
    asm_.Install();
    ENE_WRK& w = Ghost(0);
    EneBlinkSet(&w);
    EneBlinkCtrl(&w);
    EXPECT_EQ(w.alg.blink_wait, 2.0f);
    EneBlinkCtrl(&w);
    EneBlinkCtrl(&w);  // wait 255: halted
    EXPECT_EQ(w.alg.blink_wait, 0.0f);
    w.flags |= ENE_FLG_ALPHA_HELD;
    EneBlinkSet(&w);
    for (int i = 0; i < 50; ++i) EneBlinkCtrl(&w);
    // This differs from the action scripts, where a wait of 0 lasts one frame: here the wait is
    // held at 1 however many calls follow.
    EXPECT_EQ(w.alg.blink_wait, 1.0f);  // a wait of 0 lasts for ever
    EXPECT_EQ(w.alg.blink_step, 2);
}

// Op 5 sets the output to a base plus an amplitude times the sine of the phase in degrees, then
// moves the phase on. From 60 the sine part is 43.3, cut to 43, and the phase goes to 90. The wait
// of 1 and the jump back make it run once for each call.
TEST_F(EneAlg, BlinkSwayFollowsTheSine) {
    asm_.Script(0, 0, 0).Label("l").U8(5).U8(0).U8(1).U8(1).To("l");
    asm_.Install();
    ENE_WRK& w = Ghost(0);
    w.blink_prm[1] = 100, w.blink_prm[2] = 50, w.blink_prm[3] = 30;
    w.blink_phase = 60;
    EneBlinkSet(&w);
    EneBlinkCtrl(&w);
    EXPECT_EQ(w.blink_prm[0], 143);  // 100 + trunc(50 sin 60)
    EXPECT_EQ(w.blink_phase, 90);
    for (int i = 0; i < 10; ++i) EneBlinkCtrl(&w);
    // Ten more steps of 30 take the phase from 90 to 390, which wraps to 30.
    EXPECT_EQ(w.blink_phase, (90 + 300) % 360);
}

}  // namespace EneAlgCases
