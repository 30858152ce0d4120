// The companions' action script over small synthetic script files: the
// waits, counters, flags and jumps, the chance draws at their limits, the
// position kept across a save, and the halts on what the file or the state
// does not hold.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "game/player/n_plyr_camera.h"
#include "vantor/vantor_memory.h"
#include "vantor/vantor_rand.h"

namespace NpcActCases {

using Bytes = std::vector<uint8_t>;

// A script file with one row of two scripts: script 0 is `code`, placed at
// offset 8; script 1 is a Wait 255.
class Script {
public:
    explicit Script(const Bytes& code) {
        bytes_ = {2, 0, 8, 0, 6, 0, 0, 255};
        bytes_.insert(bytes_.end(), code.begin(), code.end());
        std::memcpy(Vantor_GetHostPointer(NPC_ACT_ADDRESS), bytes_.data(), bytes_.size());
        PlyrCameraActSetFileSize(int(bytes_.size()));
    }
    ~Script() { PlyrCameraActSetFileSize(-1); }
    // The file offset of byte i of the code.
    static uint16_t At(int i) { return uint16_t(8 + i); }
    static uint8_t Lo(int i) { return uint8_t(At(i) & 0xFF); }
    static uint8_t Hi(int i) { return uint8_t(At(i) >> 8); }

private:
    Bytes bytes_;
};

enum : uint8_t {
    kWait = 0, kJump = 1, kYieldJump = 2, kSetCnt = 3, kSetCntRand = 4, kSetFlg = 5,
    kLoop = 32, kFlgJump = 33, kRandJump = 34, kRandJump2 = 35, kNop = 65,
};

class NpcAct : public testing::Test {
protected:
    void SetUp() override { PlyrCameraActClear(&act_); }
    void TearDown() override { Vantor_RandScript(nullptr, 0); }
    void Start() { PlyrCameraActReset(&act_, 0, 0, 0); }
    void Step(int n = 1) {
        for (int i = 0; i < n; ++i) PlyrCameraActStep(&act_);
    }
    uint32_t Offset() const { return act_.op_addr - NPC_ACT_ADDRESS; }
    PLYR_CAMERA_ACT act_{};
};

TEST_F(NpcAct, AResetScriptRunsItsFirstOpcodeOnTheNextStep) {
    Script s({kSetFlg, 0, 0, 9, kWait, 255});
    Start();
    EXPECT_EQ(act_.base, NPC_ACT_ADDRESS);
    EXPECT_EQ(act_.label, -2);
    EXPECT_EQ(act_.wait, 1);
    EXPECT_EQ(act_.flg[0], 0) << "nothing runs on the reset itself";
    Step();
    EXPECT_EQ(act_.flg[0], 9);
    EXPECT_EQ(act_.wait, 0) << "Wait 255 halts";
    // Script 1 of row 0 is companion 1's.
    PlyrCameraActReset(&act_, 1, 0, 1);
    EXPECT_EQ(act_.pc, NPC_ACT_ADDRESS + 6);
    EXPECT_EQ(act_.npc, 1);
}

TEST_F(NpcAct, WaitsResumeNextFrameHaltAt255AndNeverEndAt0) {
    {
        Script s({kWait, 1, kSetFlg, 0, 0, 9, kWait, 255});
        Start();
        Step();
        EXPECT_EQ(act_.flg[0], 0);
        EXPECT_EQ(act_.wait, 1);
        Step();
        EXPECT_EQ(act_.flg[0], 9) << "Wait 1 goes on at the next frame";
        EXPECT_EQ(act_.wait, 0);
        Step(5);
        EXPECT_EQ(act_.wait, 0) << "halted for good";
    }
    {
        Script s({kWait, 0, kSetFlg, 0, 0, 9});
        Start();
        Step(50);
        EXPECT_EQ(act_.flg[0], 0) << "Wait 0 never finishes";
        EXPECT_EQ(act_.wait, 1) << "but keeps the script alive";
        EXPECT_EQ(Offset(), Script::At(0));
    }
}

TEST_F(NpcAct, LoopFallsThroughOnceForEachCountThenJumps) {
    // SetCnt 0, 2; A: Loop 0 -> END; Wait 1; Jump A; END: Wait 255.
    Script s({kSetCnt, 0, 2, 0, kLoop, 0, Script::Lo(13), Script::Hi(13), kWait, 1, kJump, Script::Lo(4),
              Script::Hi(4), kWait, 255});
    Start();
    Step();
    EXPECT_EQ(act_.cnt[0], 1);
    Step();
    EXPECT_EQ(act_.cnt[0], 0);
    EXPECT_EQ(act_.wait, 1);
    Step();
    EXPECT_EQ(act_.wait, 0);
    EXPECT_EQ(Offset(), Script::At(13)) << "the third pass jumps";
}

TEST_F(NpcAct, FlagsAndCountersTakeTheirOperandsAsStored) {
    // SetFlg skips its first byte; FlgJump compares with a 16-bit value.
    Script s({kSetFlg, 77, 1, 7, kSetCntRand, 1, 0x34, 0x12, 0, 0, kFlgJump, 0, 0, 0, 1, Script::Lo(20),
              Script::Hi(20), kWait, 255, kNop, kSetFlg, 0, 2, 1, kWait, 255});
    Start();
    Step();
    EXPECT_EQ(act_.flg[1], 7);
    EXPECT_EQ(act_.flg[0], 0);
    EXPECT_EQ(act_.cnt[1], 0x34) << "range 0: the low byte of the base";
    EXPECT_EQ(act_.flg[2], 0) << "flag 0 (0) never equals 256";
    EXPECT_EQ(Offset(), Script::At(17));
}

TEST_F(NpcAct, TheChanceJumpsAtTheirLimits) {
    struct Case {
        uint8_t op, percent;
        bool jumps;
    } cases[] = {
        {kRandJump, 0, false}, {kRandJump, 99, true}, {kRandJump2, 1, true}, {kRandJump2, 100, false},
    };
    for (const Case& c : cases) {
        for (uint32_t r : {0u, 0x7FFFFFFFu, 0x40000000u}) {
            Script s({c.op, c.percent, Script::Lo(6), Script::Hi(6), kWait, 255, kSetFlg, 0, 0, 1, kWait, 255});
            Vantor_RandScript(&r, 1);
            Start();
            Step();
            EXPECT_EQ(act_.flg[0], c.jumps ? 1 : 0) << int(c.op) << " " << int(c.percent) << " " << r;
        }
    }
}

TEST_F(NpcAct, AYieldTargetSurvivesASaveAndLoad) {
    Script s({kYieldJump, Script::Lo(5), Script::Hi(5), kWait, 255, kSetFlg, 0, 0, 3, kWait, 255});
    Start();
    Step();
    EXPECT_EQ(act_.yield_target, Script::At(5));
    PlyrCameraActPcSave(&act_);
    PLYR_CAMERA_ACT saved = act_;
    saved.base = 0;  // positions in the saved bytes are taken from the offset
    saved.pc = 0;
    PlyrCameraActPcLoad(&saved);
    EXPECT_EQ(saved.pc, act_.pc);
    EXPECT_EQ(saved.base, NPC_ACT_ADDRESS);
    PlyrCameraActStep(&saved);
    EXPECT_EQ(saved.flg[0], 3) << "the first step after loading takes the jump";
}

TEST_F(NpcAct, WhatTheFileOrTheStateDoesNotHoldHaltsTheScript) {
    struct Case {
        const char* what;
        Bytes code;
    } cases[] = {
        {"jump outside the file", {kJump, 0xF0, 0xFF, kSetFlg, 0, 0, 1}},
        {"counter index 2", {kSetCnt, 2, 1, 0, kSetFlg, 0, 0, 1}},
        {"flag index 3", {kSetFlg, 0, 3, 1, kSetFlg, 0, 0, 1}},
        {"unknown opcode", {9, kSetFlg, 0, 0, 1}},
        {"empty table entry", {49, kSetFlg, 0, 0, 1}},
        {"operand past the end", {kSetFlg, 0}},
        {"no wait within a frame", {kNop, kJump, Script::Lo(0), Script::Hi(0)}},
    };
    for (const Case& c : cases) {
        Script s(c.code);
        Start();
        Step();
        EXPECT_EQ(act_.wait, 0) << c.what;
        EXPECT_EQ(act_.phase, 0) << c.what;
        EXPECT_EQ(act_.flg[0], 0) << c.what;
        Step(3);
        EXPECT_EQ(act_.wait, 0) << c.what;
    }
    // A script table pointing outside the file starts nothing.
    Script s({kWait, 255});
    PlyrCameraActSetFileSize(6);
    Start();
    EXPECT_EQ(act_.wait, 0);
    // A saved program counter is kept only through its offset.
    PlyrCameraActClear(&act_);
    act_.pc = 0x1234;
    PlyrCameraActPcLoad(&act_);
    EXPECT_EQ(act_.pc, 0x1234u) << "no saved position: left as it was";
}

}  // namespace NpcActCases
