// The companions' action script: a byte-code in file 2756 that places them at
// labels, makes them wait, idle, watch, greet, report and chat, and branches
// on chance and on the game's state. Every read stays inside the loaded
// file; a position, index or opcode outside what the file and the state
// hold halts the script as an opcode without handler does, with a log line.
#include <cstring>

#include "game/file/filetable.h"
#include "game/ingame/map_area.h"
#include "game/player/n_plyr_camera.h"
#include "vantor/vantor_log.h"
#include "vantor/vantor_memory.h"
#include "vantor/vantor_rand.h"

namespace {

// The space the file is loaded to, up to the next resident record.
constexpr uint32_t kNpcActSpace = 0x137C100 - NPC_ACT_ADDRESS;
// More opcodes than this in one frame means a script that never sets a wait.
constexpr int kNpcActOpsPerStep = 256;

// A negative value means that GetFileSize decides. Zero counts as a real override and makes every
// read fault.
int npc_act_size_override = -1;

// Why the running opcode failed; null while it reads well.
const char* npc_act_fault = nullptr;

// The result can be null, which FileByte checks before using it.
const uint8_t* NpcActFile() { return reinterpret_cast<const uint8_t*>(Vantor_GetHostPointer(NPC_ACT_ADDRESS)); }

// Keeps the first reason only. Reads after a failed one return 0 and may fail in turn, and those
// later faults would hide the cause in the log.
void Fault(const char* why) {
    if (npc_act_fault == nullptr) npc_act_fault = why;
}

// The byte at a file offset; 0 and a fault outside the file.
uint8_t FileByte(uint32_t offset) {
    const uint8_t* file = NpcActFile();
    if (file == nullptr || offset >= PlyrCameraActFileSize()) {
        Fault("read outside the file");
        return 0;
    }
    return file[offset];
}

// Low byte first: the bytes 0x34 0x12 give 0x1234.
uint16_t FileU16(uint32_t offset) { return uint16_t(FileByte(offset) | FileByte(offset + 1) << 8); }

// pc is an address in the game's memory, so the file base is subtracted to get an offset. A pc
// below the base wraps to a huge offset and faults. pc advances even then, which does no harm
// because PlyrCameraActStep halts after the opcode.
uint8_t Read8(PLYR_CAMERA_ACT* a) {
    const uint8_t v = FileByte(a->pc - NPC_ACT_ADDRESS);
    a->pc += 1;
    return v;
}

// The low byte is read in its own statement because C++ does not fix the order of two calls within
// one expression, and each call moves pc.
uint16_t Read16(PLYR_CAMERA_ACT* a) {
    const uint8_t lo = Read8(a);
    return uint16_t(lo | Read8(a) << 8);
}

// Phase 0 makes PlyrCameraActStep fetch the next opcode, and wait 0 makes it do so within the same
// frame. An opcode that wants to be called again must leave both nonzero.
void Finish(PLYR_CAMERA_ACT* a) {
    a->phase = 0;
    a->wait = 0;
}

// Targets count from the start of the file, not from the current opcode. A bad target is still
// written to pc, but the fault halts the script before anything is read there.
void JumpTo(PLYR_CAMERA_ACT* a, uint16_t target) {
    if (target >= PlyrCameraActFileSize()) Fault("jump outside the file");
    a->jump_mark = 0;
    a->pc = a->base + target;
}

// Reads the target even when the jump is not taken, since pc must move past the operand to reach
// the next opcode.
void CondJump(PLYR_CAMERA_ACT* a, bool taken) {
    const uint16_t target = Read16(a);
    if (taken) JumpTo(a, target);
    Finish(a);
}

// Scripts may use counters 0 and 1. Callers must test for null, because the fault takes effect
// only after the handler returns.
uint8_t* Counter(PLYR_CAMERA_ACT* a, uint8_t index) {
    if (index < 2) return &a->cnt[index];
    Fault("counter index out of range");
    return nullptr;
}

uint8_t* Flag(PLYR_CAMERA_ACT* a, uint8_t index) {
    if (index < 3) return &a->flg[index];
    Fault("flag index out of range");
    return nullptr;
}

// random / 2147483520 in single precision, as the percentage draws take it.
float RandUnit() { return float(Vantor_Rand()) / 2147483520.0f; }
// Maps 0 to 1, 0.5 to 50 and 1.0 to 99. A draw that is not negative therefore starts at 1, and a
// percent of 0 does not jump in PlyrCameraOpRandJump.
int RandPercent() { return int(RandUnit() * 98.0f + 1.0f); }

// Valid only for an act that is the first member of its PLYR_CAMERA_WRK. A standalone act, or
// moving the member within the struct, would make this point at foreign memory.
PLYR_CAMERA_WRK* Work(PLYR_CAMERA_ACT* a) { return reinterpret_cast<PLYR_CAMERA_WRK*>(a); }

// Operands 1 to 254 sleep that many frames: with 3, the third later call of PlyrCameraActStep
// comes back here in phase 1, finishes, and runs the next opcode in that same frame.
void PlyrCameraOpWait(PLYR_CAMERA_ACT* a) {
    if (a->phase == 2) {
        // Wait 0: sleeps one frame at a time and never finishes.
        a->wait = 1;
        return;
    }
    if (a->phase != 0) {
        Finish(a);
        return;
    }
    const uint8_t n = Read8(a);
    // 255 is the end of the script, not a duration. PlyrCameraActStep recognises the value and
    // halts without a log line.
    if (n == 255) {
        a->wait = 255;
        return;
    }
    a->phase = n == 0 ? 2 : 1;
    a->wait = n == 0 ? 1 : n;
}

void PlyrCameraOpJump(PLYR_CAMERA_ACT* a) {
    JumpTo(a, Read16(a));
    Finish(a);
}

void PlyrCameraOpYieldJump(PLYR_CAMERA_ACT* a) {
    if (a->phase == 0) {
        // The target is read before the pause and kept in yield_target, as the local value would
        // be lost by the time the next frame resumes in phase 1.
        a->yield_target = Read16(a);
        a->phase = 1;
        a->wait = 1;
        return;
    }
    JumpTo(a, a->yield_target);
    Finish(a);
}

void PlyrCameraOpSetCnt(PLYR_CAMERA_ACT* a) {
    const uint8_t index = Read8(a);
    const uint16_t value = Read16(a);
    // Only the low byte is kept, so an operand of 0x0102 stores 2.
    if (uint8_t* c = Counter(a, index)) *c = uint8_t(value);
    Finish(a);
}

void PlyrCameraOpSetCntRand(PLYR_CAMERA_ACT* a) {
    const uint8_t index = Read8(a);
    const uint16_t base = Read16(a);
    const uint16_t range = Read16(a);
    // Adds a random part to the base: base 10 and range 20 with a draw of 0.5 store 20. A range of
    // 0 takes no random number, and a sum above 255 wraps to a byte.
    const int r = range == 0 ? 0 : int(RandUnit() * float(range));
    if (uint8_t* c = Counter(a, index)) *c = uint8_t(base + r);
    Finish(a);
}

void PlyrCameraOpSetFlg(PLYR_CAMERA_ACT* a) {
    // This operand byte has no effect but must be consumed, or index and value would be read one
    // byte too early.
    Read8(a);
    const uint8_t index = Read8(a);
    const uint8_t value = Read8(a);
    if (uint8_t* f = Flag(a, index)) *f = value;
    Finish(a);
}

// Differs from PlyrCameraOpYieldJump in reading its target after the pause, so pc stays on the
// operand during the waiting frame.
void PlyrCameraOpYieldJump2(PLYR_CAMERA_ACT* a) {
    if (a->phase == 0) {
        a->phase = 1;
        a->wait = 1;
        return;
    }
    JumpTo(a, Read16(a));
    Finish(a);
}

// Jumps when the counter is already 0, and otherwise lowers it and falls through. A counter of 2
// passes twice, as 2 and 1, and jumps on the third visit, where it stays 0.
void PlyrCameraOpLoop(PLYR_CAMERA_ACT* a) {
    const uint8_t index = Read8(a);
    const uint16_t target = Read16(a);
    uint8_t* c = Counter(a, index);
    if (c != nullptr && *c == 0) JumpTo(a, target);
    else if (c != nullptr) --*c;
    Finish(a);
}

void PlyrCameraOpFlgJump(PLYR_CAMERA_ACT* a) {
    Read8(a);
    const uint8_t index = Read8(a);
    const uint16_t value = Read16(a);
    const uint8_t* f = Flag(a, index);
    // The flag is a byte and the operand 16 bits wide, so an operand above 255 cannot match. With
    // a bad index the jump is not taken and the fault then halts the script.
    CondJump(a, f != nullptr && *f == value);
}

void PlyrCameraOpRandJump(PLYR_CAMERA_ACT* a) {
    const uint8_t percent = Read8(a);
    CondJump(a, RandPercent() <= percent);
}

// Not the exact opposite of PlyrCameraOpRandJump: both include equality, so with percent 50 a draw
// of 50 jumps in either one.
void PlyrCameraOpRandJump2(PLYR_CAMERA_ACT* a) {
    const uint8_t percent = Read8(a);
    CondJump(a, RandPercent() >= percent);
}

void PlyrCameraOpDreamJump(PLYR_CAMERA_ACT* a) { CondJump(a, MapAreaSideGet() == 1); }
void PlyrCameraOpLabelAreaJump(PLYR_CAMERA_ACT* a) { CondJump(a, PlyrCameraLabelIsPlyrArea(a->npc, a->label) != 0); }
// Needs a label of 0 or more, so the jump is not taken in a freshly reset script, whose label is
// -2.
void PlyrCameraOpFreeJump(PLYR_CAMERA_ACT* a) { CondJump(a, Work(a)->free > 0 && a->label >= 0); }
void PlyrCameraOpGreetJump(PLYR_CAMERA_ACT* a) { CondJump(a, PlyrCameraGreetCond(a) != 0); }
void PlyrCameraOpQueue0Jump(PLYR_CAMERA_ACT* a) { CondJump(a, PlyrCameraQueue0Ready(a->npc) != 0); }
void PlyrCameraOpReportJump(PLYR_CAMERA_ACT* a) { CondJump(a, PlyrCameraReportCheck(a) != 0); }
void PlyrCameraOpChat3Jump(PLYR_CAMERA_ACT* a) { CondJump(a, PlyrCameraChat3Check(a) != 0); }
void PlyrCameraOpReport1Jump(PLYR_CAMERA_ACT* a) { CondJump(a, PlyrCameraReport1Check(a) != 0); }
void PlyrCameraOpChat4Jump(PLYR_CAMERA_ACT* a) { CondJump(a, PlyrCameraChat4Check(a) != 0); }
void PlyrCameraOpDrawnJump(PLYR_CAMERA_ACT* a) { CondJump(a, PlyrCameraIsDrawn(Work(a), 0) != 0); }
void PlyrCameraOp34Jump(PLYR_CAMERA_ACT* a) { CondJump(a, a->greeted != 0); }
void PlyrCameraOpEcJump(PLYR_CAMERA_ACT* a) { CondJump(a, Work(a)->ec != 0); }
void PlyrCameraOpLabel84Jump(PLYR_CAMERA_ACT* a) { CondJump(a, PlyrCameraGetLabel84(a->npc, a->label) != 0); }

void PlyrCameraOpSetLabel(PLYR_CAMERA_ACT* a) {
    if (a->phase == 0) {
        a->label_kind = Read8(a);
        a->phase = 1;
        a->wait = 1;
        return;
    }
    // The label is set one frame after its operand was read. The operand is signed, so a byte of
    // 255 arrives as -1.
    PlyrCameraActSetLabel(a, int8_t(a->label_kind));
    Finish(a);
}

void PlyrCameraOpNop(PLYR_CAMERA_ACT* a) { Finish(a); }

// The multi-frame behaviours: Init, then Step every frame until it reports
// the end, then a jump to the operand.
void Behaviour(PLYR_CAMERA_ACT* a, void (*init)(PLYR_CAMERA_ACT*), int (*step)(PLYR_CAMERA_ACT*)) {
    if (a->phase == 0) {
        init(a);
        a->phase = 1;
        a->wait = 1;
        return;
    }
    if (a->phase != 1) {
        Finish(a);
        return;
    }
    // The jump operand stays unread until the behaviour ends, with pc resting on it. The first
    // step runs the frame after init, and each unfinished step asks for one more frame.
    if (step(a) == 0) {
        a->wait = 1;
        return;
    }
    JumpTo(a, Read16(a));
    Finish(a);
}

void PlyrCameraOpGreet(PLYR_CAMERA_ACT* a) { Behaviour(a, PlyrCameraGreetInit, PlyrCameraGreetStep); }
void PlyrCameraOpReport(PLYR_CAMERA_ACT* a) { Behaviour(a, PlyrCameraReportInit, PlyrCameraReportStep); }
void PlyrCameraOpChat3(PLYR_CAMERA_ACT* a) { Behaviour(a, PlyrCameraChat3Init, PlyrCameraChat3Step); }
void PlyrCameraOpReport1(PLYR_CAMERA_ACT* a) { Behaviour(a, PlyrCameraReport1Init, PlyrCameraReport1Step); }
void PlyrCameraOpChat4(PLYR_CAMERA_ACT* a) { Behaviour(a, PlyrCameraChat4Init, PlyrCameraChat4Step); }
void PlyrCameraOpGreetMot(PLYR_CAMERA_ACT* a) { Behaviour(a, PlyrCameraGreetMotInit, PlyrCameraGreetMotStep); }

// Unlike the behaviours above, idle and watch finish at once in both init and step. The script
// itself has to loop over the step opcode and put a wait in the loop, or it runs into the limit of
// 256 opcodes.
void PlyrCameraOpIdleInit(PLYR_CAMERA_ACT* a) {
    PlyrCameraIdleInit(a);
    Finish(a);
}
void PlyrCameraOpIdleStep(PLYR_CAMERA_ACT* a) {
    PlyrCameraIdleStep(a);
    Finish(a);
}
void PlyrCameraOpWatchInit(PLYR_CAMERA_ACT* a) {
    PlyrCameraWatchInit(a);
    Finish(a);
}
void PlyrCameraOpWatchStep(PLYR_CAMERA_ACT* a) {
    PlyrCameraWatchStep(a);
    Finish(a);
}
void PlyrCameraOpSetEc(PLYR_CAMERA_ACT* a) {
    Work(a)->ec = 1;
    Finish(a);
}

using NpcOp = void (*)(PLYR_CAMERA_ACT*);

// The position in each table is the opcode number, less 32 or 64 for the second and third.
// Inserting an entry would renumber those after it and break existing scripts.
const NpcOp plyr_camera_op0[8] = {
    PlyrCameraOpWait, PlyrCameraOpJump, PlyrCameraOpYieldJump, PlyrCameraOpSetCnt,
    PlyrCameraOpSetCntRand, PlyrCameraOpSetFlg, PlyrCameraOpYieldJump2, nullptr,
};
const NpcOp plyr_camera_op1[18] = {
    PlyrCameraOpLoop, PlyrCameraOpFlgJump, PlyrCameraOpRandJump, PlyrCameraOpRandJump2,
    PlyrCameraOpDreamJump, PlyrCameraOpLabelAreaJump, PlyrCameraOpFreeJump, PlyrCameraOpGreetJump,
    PlyrCameraOpQueue0Jump, PlyrCameraOpReportJump, PlyrCameraOpChat3Jump, PlyrCameraOpReport1Jump,
    PlyrCameraOpChat4Jump, PlyrCameraOpDrawnJump, PlyrCameraOp34Jump, PlyrCameraOpEcJump,
    PlyrCameraOpLabel84Jump, nullptr,
};
const NpcOp plyr_camera_op2[14] = {
    PlyrCameraOpSetLabel, PlyrCameraOpNop, PlyrCameraOpGreet, PlyrCameraOpReport,
    PlyrCameraOpChat3, PlyrCameraOpReport1, PlyrCameraOpChat4, PlyrCameraOpIdleInit,
    PlyrCameraOpIdleStep, PlyrCameraOpWatchInit, PlyrCameraOpWatchStep, PlyrCameraOpGreetMot,
    PlyrCameraOpSetEc, nullptr,
};

// Opcode 33, for example, is entry 1 of the second table, PlyrCameraOpFlgJump. Numbers in the gaps
// between the tables give null, which halts the script like the null entries at their ends.
NpcOp Handler(uint8_t op) {
    if (op < 8) return plyr_camera_op0[op];
    if (op >= 32 && op < 50) return plyr_camera_op1[op - 32];
    if (op >= 64 && op < 78) return plyr_camera_op2[op - 64];
    return nullptr;
}

// A null reason stops the script without logging. The offset logged is that of the opcode's first
// byte, since pc may already be past its operands. Wait stays 0 afterwards, so PlyrCameraActStep
// ignores the act until something sets it again.
void Halt(PLYR_CAMERA_ACT* a, const char* why) {
    if (why != nullptr)
        Vantor_LogPrintf("***ERR!! companion %d script halted at offset 0x%x (opcode %d): %s\n", a->npc,
                         unsigned(a->op_addr - a->base), a->op, why);
    Finish(a);
}

}  // namespace

void PlyrCameraActSetFileSize(int size) { npc_act_size_override = size; }

uint32_t PlyrCameraActFileSize() {
    int size = npc_act_size_override >= 0 ? npc_act_size_override : GetFileSize(NPC_ACT_FILE);
    if (size < 0) size = 0;
    // Caps the size at the space reserved for the file, so that no read reaches the record behind
    // it, whatever size is reported.
    return uint32_t(size) < kNpcActSpace ? uint32_t(size) : kNpcActSpace;
}

void PlyrCameraActClear(PLYR_CAMERA_ACT* act) { std::memset(act, 0, sizeof *act); }

// The file begins with 16-bit table offsets, one per row, and each table holds 16-bit script
// starts. For row 2 and script 3, the word at 4 gives the table, say 0x40, and the word at 0x46
// gives the start.
void PlyrCameraActReset(PLYR_CAMERA_ACT* act, int8_t npc, int8_t row, int8_t script) {
    PlyrCameraActClear(act);
    act->base = NPC_ACT_ADDRESS;
    act->npc = npc;
    act->label = -2;
    npc_act_fault = nullptr;
    const uint16_t table = row >= 0 ? FileU16(uint32_t(2 * row)) : 0;
    const uint16_t start = script >= 0 ? FileU16(table + uint32_t(2 * script)) : 0;
    if (row < 0 || script < 0) Fault("row or script out of range");
    if (npc_act_fault == nullptr && start >= PlyrCameraActFileSize()) Fault("script start outside the file");
    // Set even if the start failed, but then wait keeps the 0 from the clear and the script does
    // not run.
    act->pc = act->base + start;
    act->op_addr = act->pc;
    if (npc_act_fault != nullptr) {
        Vantor_LogPrintf("***ERR!! companion %d script %d of row %d not started: %s\n", npc, script, row,
                         npc_act_fault);
        npc_act_fault = nullptr;
        return;
    }
    // One frame of wait makes the next PlyrCameraActStep run the first opcode.
    act->wait = 1;
}

// Call once per frame. A wait of 0 means halted or not started. Otherwise the wait counts down,
// and on reaching 0 opcodes run until one asks for a wait again.
void PlyrCameraActStep(PLYR_CAMERA_ACT* act) {
    if (act->wait == 0) return;
    if (--act->wait != 0) return;
    if (act->base != NPC_ACT_ADDRESS) {
        Halt(act, "script base is not the file");
        return;
    }
    for (int count = 0;; ++count) {
        if (count >= kNpcActOpsPerStep) {
            Halt(act, "no wait within 256 opcodes");
            return;
        }
        npc_act_fault = nullptr;
        // In a later phase the same opcode is resumed, so neither op nor op_addr may be fetched
        // anew.
        if (act->phase == 0) {
            act->op_addr = act->pc;
            act->op = Read8(act);
            if (npc_act_fault != nullptr) {
                Halt(act, npc_act_fault);
                return;
            }
        }
        const NpcOp handler = Handler(act->op);
        if (handler == nullptr) {
            Halt(act, nullptr);
            return;
        }
        handler(act);
        if (npc_act_fault != nullptr) {
            Halt(act, npc_act_fault);
            return;
        }
        // Must be tested before the general wait check below, which would otherwise treat the end
        // mark as a pause of 255 frames.
        if (act->wait == 255) {
            Halt(act, nullptr);
            return;
        }
        if (act->wait != 0) return;
    }
}

// Only a script started on the file has a position to keep; the bytes of
// one that never was (or that a load filled) stay as they are.
void PlyrCameraActPcSave(PLYR_CAMERA_ACT* act) {
    if (act->base == NPC_ACT_ADDRESS) act->saved_pc = act->pc - act->base;
}

void PlyrCameraActPcLoad(PLYR_CAMERA_ACT* act) {
    // 0 means that no position was saved. Only pc, base and jump_mark are restored: wait and phase
    // keep what the act holds, and they decide whether and how the script goes on.
    if (act->saved_pc == 0) return;
    act->jump_mark = 0;
    act->pc = NPC_ACT_ADDRESS + act->saved_pc;
    act->base = NPC_ACT_ADDRESS;
}
