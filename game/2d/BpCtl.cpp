/*
 * Runs a fixed table of layout slots from load request to release. A request claims a free slot,
 * chooses a buffer by file number and queues the read. BpCtlMain then steps the slots once per
 * frame through a table indexed by state: set-up when the read has ended, then drawing while a
 * label plays and after it ends. Playing a label needs a slot that has finished set-up.
 * B2dSystemInit has to run first, since it prepares the layout engine and installs the drawing and
 * texture hooks.
 */
#include "game/2d/BpCtl.h"

#include "game/2d/B2dFile.h"
#include "game/2d/B2dInp.h"
#include "game/2d/BpDraw.h"
#include "game/2d/BpTex.h"
#include "game/file/fileload.h"
#include "game/file/filetable.h"
#include "game/file/phf.h"
#include "game/common/cap_ctl.h"
#include "game/system/heap.h"
#include "game/system/packet_buf_mgr.h"
#include "vantor/vantor_log.h"
#include "vantor/vantor_memory.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

BP_CTL_ENT bp_ctl[B2D_LAYOUT_NUM];
uint32_t bp_arena_cur, bp_arena_end;

namespace {

// A file number of -1 marks a free slot; a zeroed entry alone would look like it held file 0.
// Buffers are forgotten here, not freed.
void ClearSlots() {
    for (int i = 0; i < B2D_LAYOUT_NUM; ++i) {
        bp_ctl[i] = BP_CTL_ENT{};
        bp_ctl[i].handle = i;
        bp_ctl[i].file_no = -1;
        bp_ctl[i].load_req = -1;
    }
}

// Every slot is free before the layout system starts.
[[maybe_unused]] const int g_slots_cleared = (ClearSlots(), 0);

constexpr int kTexBase = 0x2bc0;
constexpr const char* kRegistLabel = "_RegistSprite_";

int g_frame_done;
// The slot whose step is running, for hooks that ask through BpGetDrawHandle; -1 between steps.
int g_draw_handle = -1;
// Set just while a package is being set up, so that the texture hook can find the file its
// textures come from.
void* g_load_pack;
uint32_t g_load_pack_size;

HEAP_WRK* Heap() { return GetSystemHeapWrkP(); }

bool InRange(int handle) { return handle >= 0 && handle < B2D_LAYOUT_NUM; }
bool Used(int handle) { return InRange(handle) && bp_ctl[handle].file_no != -1; }
uint32_t State(const BP_CTL_ENT& e) { return e.flags & BP_STATE_MASK; }
// State and option flags share one word; this replaces the state bits and keeps the rest.
void SetState(BP_CTL_ENT& e, uint32_t s) { e.flags = (e.flags & ~BP_STATE_MASK) | s; }

// 1 becomes 256, 256 stays and 257 becomes 512. The 64-bit type keeps sizes near the 32-bit limit
// from wrapping to 0.
uint64_t Round256(uint64_t n) { return (n + 255) & ~uint64_t{255}; }
bool InArena(int f) { return (f >= 4623 && f <= 4647) || (f >= 4835 && f <= 4839); }
bool InPacketTail(int f) { return f >= 4677 && f <= 4686; }

// A host pointer to [address, address + size) when all of it is console
// memory.
void* ConsoleRange(uint64_t address, uint64_t size) {
    // Address 0 is how BpArenaAlloc reports that it has no room.
    if (address == 0 || size == 0) return nullptr;
    char* first = Vantor_GetHostPointer(address);
    char* last = Vantor_GetHostPointer(address + size - 1);
    // Both ends must map, and lie as far apart on the host as on the console; otherwise the range
    // is not one continuous block.
    if (!first || !last || last - first != static_cast<int64_t>(size - 1)) return nullptr;
    return first;
}

// Where the file's bytes go, by its number; none when they do not fit.
void* AllocBuf(int file_no, uint32_t size) {
    if (InArena(file_no)) return ConsoleRange(BpArenaAlloc(size), Round256(size));
    if (InPacketTail(file_no)) {
        const PACKET_BUF_MGR* mgr = GetPacketBufMgr();
        const uint64_t rounded = Round256(size);
        if (rounded > mgr->size) return nullptr;
        // Files up to 4681 use the first packet buffer and the later ones the second.
        const uint32_t base = mgr->base[file_no <= 4681 ? 0 : 1];
        // Placed against the end of the buffer: 300 bytes take 512, which in a buffer of 0x1000
        // begin at offset 0xE00. Files sharing a buffer therefore end at the same address.
        return ConsoleRange(base + mgr->size - rounded, rounded);
    }
    return heapCtrlMalloc(Heap(), static_cast<int>(size));
}

// True for heap buffers alone. The caller's, the arena's and the packet buffer's memory must not
// go to heapCtrlFree. The answer depends on file_no, so ask before clearing it.
bool OwnsBuffer(const BP_CTL_ENT& e) {
    return !(e.flags & BP_FLAG_CALLER_BUFFER) && !InArena(e.file_no) && !InPacketTail(e.file_no);
}

// Frees what a set-up took and takes the engine's entry and file state out
// of use, so that nothing keeps pointing into the freed blocks.
void FreeSetup(BP_CTL_ENT& e) {
    if (e.work || e.tex) {
        if (B2D_ENTRY* entry = B2dCtlGetEntry(e.handle)) entry->layout = -1;
        B2dFileReset(e.handle);
    }
    if (e.work) heapCtrlFree(Heap(), e.work);
    if (e.tex) {
        // The texture state was set up on this block, so it is released before the block is freed.
        BpTexRelease(e.handle);
        heapCtrlFree(Heap(), e.tex);
    }
    // Cleared so that a second call does nothing; StepLoad calls this before each attempt as well
    // as after a failed one.
    e.work = nullptr;
    e.tex = nullptr;
}

// Returns the handle, or -1. A failure before the file number is stored leaves the slot free, and
// a failed queue request gives the slot back.
int LoadReqAt(int handle, int file_no, void* buffer) {
    if (handle < 0) {
        Vantor_LogPrintf("BpCtlLoadReq: no free layout slot for file %d\n", file_no);
        return -1;
    }
    const int size = GetFileSize(file_no);
    if (size <= 0) {
        FileLoadNoteAbsent(file_no);
        return -1;
    }
    BP_CTL_ENT& e = bp_ctl[handle];
    // Drops everything left from the slot's last file, including its refused and failed marks.
    e = BP_CTL_ENT{};
    e.handle = handle;
    e.file_no = -1;
    e.load_req = -1;
    e.field20 = 1;
    if (buffer) {
        e.flags |= BP_FLAG_CALLER_BUFFER;
    } else {
        buffer = AllocBuf(file_no, static_cast<uint32_t>(size));
        if (!buffer) {
            Vantor_LogPrintf("BpCtlLoadReq: no room for file %d (%d bytes)\n", file_no, size);
            return -1;
        }
    }
    e.buffer = buffer;
    e.size = static_cast<uint32_t>(size);
    e.file_no = file_no;
    e.load_req = LoadReq(file_no, buffer);
    if (e.load_req < 0) {
        Vantor_LogPrintf("BpCtlLoadReq: file %d could not be queued\n", file_no);
        // Ownership is judged before file_no is reset below, since the file number decides it.
        if (OwnsBuffer(e)) heapCtrlFree(Heap(), buffer);
        e.buffer = nullptr;
        e.file_no = -1;
        return -1;
    }
    SetState(e, BP_STATE_LOADING);
    return handle;
}

// Set-up results: 0, or one of these.
constexpr int kNotLayout = -1;  // the bytes are no layout: refused for good
constexpr int kNoRoom = -2;     // the system heap is full: tried again

// The engine's set-up of a layout file: work area, entry, file state, then
// the registration label. Textures load through whichever hook is set.
int SetupLayout(BP_CTL_ENT& e) {
    int items = 0, keys = 0;
    const int work_size = B2dFileGetWorkSize(e.layout, e.layout_size, &items, &keys, nullptr);
    if (work_size < 0) return kNotLayout;
    // At least 16 bytes are asked for, so a layout that needs no work area is not mistaken for a
    // full heap.
    e.work = heapCtrlMalloc(Heap(), work_size > 0 ? work_size : 16);
    if (!e.work) return kNoRoom;
    std::memset(e.work, 0, static_cast<size_t>(work_size));
    if (B2dCtlSetup(e.handle, e.work, items, keys) < 0) return kNotLayout;
    return 0;
}

// The engine entry must exist before the file is attached, and the file before its label plays. On
// failure the blocks already taken stay in the slot for FreeSetup.
int RunSetup(BP_CTL_ENT& e) {
    if (const int r = SetupLayout(e); r < 0) return r;
    if (B2dFileSetup(e.handle, e.layout, e.layout_size) < 0) return kNotLayout;
    B2dFilePlayLabel(e.handle, kRegistLabel);
    return 0;
}

int SetupPackage(BP_CTL_ENT& e) {
    const int count = PhfGetFileNum(e.buffer, e.size);
    int member = -1;
    for (int i = 0; i < count && member < 0; ++i) {
        const char* name = PhfGetFileHead(e.buffer, e.size, i);
        const size_t n = name ? std::strlen(name) : 0;
        // The first member whose name ends in .b2d is the layout; the length test keeps the
        // pointer from starting before the name.
        if (n >= 4 && std::strcmp(name + n - 4, ".b2d") == 0) member = i;
    }
    e.layout = PhfGetFileData(e.buffer, e.size, member);
    e.layout_size = static_cast<uint32_t>(PhfGetFileSize(e.buffer, e.size, member));
    if (!e.layout) return kNotLayout;
    int items = 0, keys = 0;
    // Tested before any heap is taken, so a damaged layout is refused at once and not retried as
    // if the heap were full.
    if (B2dFileGetWorkSize(e.layout, e.layout_size, &items, &keys, nullptr) < 0) return kNotLayout;
    e.tex = heapCtrlMalloc(Heap(), BpTexGetWorkSize(count));
    if (!e.tex) return kNoRoom;
    BpTexSetup(e.handle, kTexBase, e.tex, count);
    // Has to be set before RunSetup, because textures load during it, and is cleared afterwards
    // whatever the result.
    g_load_pack = e.buffer;
    g_load_pack_size = e.size;
    const int r = RunSetup(e);
    g_load_pack = nullptr;
    g_load_pack_size = 0;
    return r;
}

int SetupBare(BP_CTL_ENT& e) {
    e.layout = e.buffer;
    e.layout_size = e.size;
    // A bare layout has no package to take textures from, so the null loader stands in during
    // set-up. The normal one is put back on failure too.
    B2dFileSetTexLoadFunc(BpTexLoadNull);
    const int r = RunSetup(e);
    B2dFileSetTexLoadFunc(BpTexLoadFunc);
    return r;
}

// A file that arrived but holds no layout (damaged, or delivered as nothing
// because the disc lacks it) is refused for good: the slot keeps its file
// number for its owner's release but holds no layout, so that nobody waits
// for it and the frame pass goes on to the later slots.
void Refuse(BP_CTL_ENT& e) {
    Vantor_LogPrintf("BpCtl: layout file %d is no layout; refused\n", e.file_no);
    FreeSetup(e);
    if (e.buffer && OwnsBuffer(e)) heapCtrlFree(Heap(), e.buffer);
    e.buffer = nullptr;
    e.layout = nullptr;
    e.refused = 1;
}

// Returns 0 on each path, so a loading problem in one slot never ends the frame pass in BpCtlMain.
int StepLoad(BP_CTL_ENT& e) {
    if (e.refused || !IsLoadEnd(e.load_req)) return 0;
    // A failed attempt is tried again next frame: start it from nothing.
    FreeSetup(e);
    const int r = PhfCheck(e.buffer, e.size) ? SetupPackage(e) : SetupBare(e);
    if (r == kNotLayout) {
        Refuse(e);
        return 0;
    }
    // Short of heap room the slot stays loading and is tried again next
    // frame; it holds up neither the later slots nor the fade layer.
    if (r < 0) {
        // Logged on the first failed attempt only, as the retry comes round every frame.
        if (!e.failed) Vantor_LogPrintf("BpCtl: no room to set up layout file %d\n", e.file_no);
        e.failed = 1;
        FreeSetup(e);
        return 0;
    }
    SetState(e, BP_STATE_READY);
    return 0;
}

// A draw result of 0 moves the slot to the ended state. With drawing switched off the slot stays
// in the playing state and does not advance.
int StepPlay(BP_CTL_ENT& e) {
    if (e.flags & BP_FLAG_NO_DRAW) return 0;
    const int r = B2dCtlDraw(e.handle, 0);
    if (r < 0) return -1;
    if (r == 0) SetState(e, BP_STATE_ENDED);
    return 0;
}

// Goes on drawing after the animation has ended, so the layout stays on screen until it is
// released or drawing is switched off.
int StepEnd(BP_CTL_ENT& e) {
    if (!(e.flags & BP_FLAG_NO_DRAW) && B2dCtlDraw(e.handle, 0) < 0) return -1;
    return 0;
}

struct BP_CTL_STEP {
    int32_t state;
    int (*step)(BP_CTL_ENT&);
};

// A state listed without a step does nothing and succeeds, while a state not listed makes RunStep
// return -2. The entry with -1 ends the search.
const BP_CTL_STEP bp_ctl_step[] = {
    {1, StepLoad}, {2, nullptr}, {3, StepPlay}, {4, StepEnd}, {-1, nullptr},
};

// The slot's step: 0, -1 failed, -2 no step for its state.
int RunStep(BP_CTL_ENT& e) {
    const int state = static_cast<int>(State(e));
    for (const BP_CTL_STEP* s = bp_ctl_step; s->state >= 0; ++s) {
        if (s->state != state) continue;
        // Set before the step runs, so that hooks called from it see the right slot. The callers
        // put it back to -1.
        g_draw_handle = e.handle;
        return s->step ? s->step(e) : 0;
    }
    return -2;
}

// Returns -1 for a free slot, -2 before set-up is done and -3 for an unknown label. These tests
// come before any change, so a failed call leaves the present animation running.
int Play(int handle, const char* label, int rewind) {
    if (!Used(handle)) return -1;
    BP_CTL_ENT& e = bp_ctl[handle];
    const uint32_t s = State(e);
    if (s < BP_STATE_READY || s > BP_STATE_ENDED) return -2;
    if (!B2dFileFindLabel(handle, label)) return -3;
    B2dFilePlayLabel(handle, label);
    // Rewinding acts on the keys the parts hold at that moment, so it follows the label call.
    if (rewind) B2dCtlRewind(handle);
    B2dSetPlayModeStep();
    SetState(e, BP_STATE_PLAYING);
    return 0;
}

// Adds key lengths up to the end or the loop-back key: 10, 20 and 0 give 30. The guard ends the
// walk on a chain that closes without a loop-back mark.
int PartFrames(const B2D_PART& part, bool* loops) {
    int sum = 0;
    int guard = 0;
    for (const B2D_KEY* k = part.keys; k && guard < 0x10000; k = k->next, ++guard) {
        sum += k->frames > 0 ? k->frames : 0;
        if (k->kind & B2D_KEY_LOOP_BACK) {
            *loops = true;
            break;
        }
    }
    return sum;
}

}  // namespace

int BpCtlLoadReq(int file_no, void* buffer) {
    int h = -1;
    for (int i = 0; i < B2D_LAYOUT_NUM && h < 0; ++i)
        if (bp_ctl[i].file_no == -1) h = i;
    return LoadReqAt(h, file_no, buffer);
}

// Takes the highest free slot where BpCtlLoadReq takes the lowest. Slots are stepped in rising
// order, so this layout is drawn after those below it.
int BpCtlLoadReqLast(int file_no, void* buffer) {
    int h = -1;
    for (int i = B2D_LAYOUT_NUM - 1; i >= 0 && h < 0; --i)
        if (bp_ctl[i].file_no == -1) h = i;
    return LoadReqAt(h, file_no, buffer);
}

int BpCtlGetHandleByFileNo(int file_no) {
    // Free slots hold -1 and would otherwise match.
    if (file_no == -1) return -1;
    for (int i = 0; i < B2D_LAYOUT_NUM; ++i)
        if (bp_ctl[i].file_no == file_no) return i;
    return -1;
}

int BpCtlGetState(int handle) { return Used(handle) ? static_cast<int>(State(bp_ctl[handle])) : -1; }

// -1 for a free or refused slot, 0 while loading and 1 from ready to ended.
int BpCtlIsDataReady(int handle) {
    if (!Used(handle) || bp_ctl[handle].refused) return -1;
    const uint32_t s = State(bp_ctl[handle]);
    return s >= BP_STATE_READY && s <= BP_STATE_ENDED ? 1 : 0;
}

// Free and refused slots do not hold this up.
int BpCtlIsDataReadyAll() {
    for (int i = 0; i < B2D_LAYOUT_NUM; ++i)
        if (BpCtlIsLoading(i)) return 0;
    return 1;
}

int BpCtlIsLoading(int handle) { return BpCtlIsDataReady(handle) == 0 ? 1 : 0; }

int BpPlayLabel(int handle, const char* label) { return Play(handle, label, 1); }
int BpPlayLabelEx(int handle, const char* label, int rewind) { return Play(handle, label, rewind); }

// Returns how many plays failed; a slot still loading or without the label counts.
int BpPlayLabelAll(const char* label) {
    int failed = 0;
    for (int i = 0; i < B2D_LAYOUT_NUM; ++i)
        if (Used(i) && BpPlayLabel(BpCtlGetHandleByFileNo(bp_ctl[i].file_no), label) != 0) ++failed;
    return failed;
}

int BpCtlRelease(int handle) {
    if (!Used(handle)) return -1;
    BP_CTL_ENT& e = bp_ctl[handle];
    // A read in progress must be stopped before its buffer is freed, or it would write into memory
    // that may have a new owner.
    if (e.load_req >= 0 && !IsLoadEnd(e.load_req)) FileLoadCancelWait(e.load_req);
    if (e.buffer && OwnsBuffer(e)) heapCtrlFree(Heap(), e.buffer);
    FreeSetup(e);
    e.buffer = nullptr;
    e.layout = nullptr;
    e.load_req = -1;
    // Frees the slot, so it comes last: OwnsBuffer above still needs the file number.
    e.file_no = -1;
    return 0;
}

void BpCtlReleaseAll() {
    for (int i = 0; i < B2D_LAYOUT_NUM; ++i)
        if (Used(i)) BpCtlRelease(i);
}

// The state sits in the same word, so the bits passed must stay outside BP_STATE_MASK.
void BpCtlSetFlag(int handle, uint32_t bits) {
    if (Used(handle)) bp_ctl[handle].flags |= bits;
}
void BpCtlClearFlag(int handle, uint32_t bits) {
    if (Used(handle)) bp_ctl[handle].flags &= ~bits;
}
uint32_t BpCtlGetFlag(int handle) { return Used(handle) ? bp_ctl[handle].flags : 0; }
// 0 makes BpCtlMain pass over the slot, even while it loads. BpCtlDrawOne ignores this value, and
// a new load request sets it to 1.
void BpCtlSetField20(int handle, int on) {
    if (InRange(handle)) bp_ctl[handle].field20 = on;
}

// Needed before each frame's BpCtlMain, which otherwise returns at once.
void BpCtlFrameReset() { g_frame_done = 0; }
void BpCtlFrameSkip() { g_frame_done = 1; }
int BpCtlIsFrameDone() { return g_frame_done; }

int BpCtlMain() {
    if (g_frame_done) return 0;
    g_frame_done = 1;
    g_draw_handle = -1;
    BpSetDrawGsRegs();
    int count = 0;
    for (int i = 0; i < B2D_LAYOUT_NUM; ++i) {
        BP_CTL_ENT& e = bp_ctl[i];
        // A failed step ends the pass: later slots and the fade layer are not drawn in this frame.
        if (e.field20 && e.file_no != -1 && RunStep(e) < 0) {
            g_draw_handle = -1;
            return -1;
        }
        // Free slots are counted too unless their state bits still say ended.
        if (State(e) != BP_STATE_ENDED) ++count;
    }
    BpSetDrawGsRegs();
    GetCmnFadeLayer()->Draw();
    g_draw_handle = -1;
    return count;
}

// Steps one slot outside the frame pass, without touching the frame mark or setting the GS
// registers. -2 means a bad handle or a state without an entry.
int BpCtlDrawOne(int handle) {
    if (!InRange(handle)) return -2;
    BP_CTL_ENT& e = bp_ctl[handle];
    if (e.file_no == -1) return 0;
    const int r = RunStep(e);
    g_draw_handle = -1;
    return r == -2 ? -2 : r < 0 ? -1 : 0;
}

int BpCtlDrawBegin() {
    BpSetDrawGsRegs();
    return 0;
}
int BpCtlDrawEnd() {
    BpSetDrawGsRegs();
    return 0;
}

int BpGetDrawHandle() { return g_draw_handle; }
void* BpGetLoadPack() { return g_load_pack; }
uint32_t BpGetLoadPackSize() { return g_load_pack_size; }

// Starts the arena afresh, so memory handed out earlier can be handed out again. The end is capped
// so that it cannot wrap past 32 bits.
void BpArenaSet(uint32_t address, uint32_t size) {
    bp_arena_cur = address;
    bp_arena_end = static_cast<uint32_t>(std::min<uint64_t>(uint64_t{address} + size, UINT32_MAX));
}

uint32_t BpArenaAlloc(uint32_t size) {
    const uint32_t at = bp_arena_cur;
    const uint64_t next = uint64_t{at} + Round256(size);
    // The cursor moves even when the request fails. In an arena of 0x300 bytes at 0x1000, a
    // 300-byte request gets 0x1000 and moves the cursor to 0x1200; a second would reach 0x1400,
    // past 0x1300, and gets 0.
    bp_arena_cur = static_cast<uint32_t>(std::min<uint64_t>(next, UINT32_MAX));
    return next > bp_arena_end ? 0 : at;
}

int BpCtlIsLoadEnd(int file_no) {
    const int handle = BpCtlGetHandleByFileNo(file_no);
    const int ready = BpCtlIsDataReady(handle);
    // A file that has no slot or was refused counts as ended, so a caller waiting on it is not
    // held for good.
    if (ready != 1) return ready == 0 ? 0 : 1;
    const B2D_PART* part = B2dCtlGetLongestPart(handle);
    return part && !B2dPartIsPlaying(part) ? 1 : 0;
}

// Finds the part that ends last. Frozen parts are not stepped and looping ones have no end, so
// both are left out. Null when no part has a key length to play; on a tie the first part wins.
B2D_PART* B2dCtlGetLongestPart(int handle) {
    if (!B2dCtlIsEntryUsed(handle)) return nullptr;
    B2D_PART* best = nullptr;
    int best_sum = 0;
    int guard = 0;
    for (B2D_ITEM* item = B2dCtlGetItemList(handle); item && guard < 0x10000; item = item->next, ++guard) {
        for (B2D_PART& part : item->parts) {
            if (part.flags & B2D_PART_FROZEN) continue;
            bool loops = false;
            const int sum = PartFrames(part, &loops);
            if (loops || sum <= best_sum) continue;
            best = &part;
            best_sum = sum;
        }
    }
    return best;
}

int B2dPartIsPlaying(const B2D_PART* part) { return part && part->cur ? 1 : 0; }

int B2dItemIsPlaying(const B2D_ITEM* item) {
    if (!item) return 0;
    for (const B2D_PART& part : item->parts)
        if (part.cur) return 1;
    return 0;
}

void BpCtlSetHooks() {
    B2dSetSpriteFunc(B2dDrawSpriteDirect);
    B2dSetRectFunc(B2dDrawRectDirect);
    B2dSetQuadFunc(B2dDrawQuadDirect);
    B2dSetQuadFlatFunc(B2dDrawQuadFlatDirect);
    B2dSetDrawFunc5(B2dDrawNull0);
    B2dSetDrawFunc6(B2dDrawNull1);
    B2dInpSetDirFunc(BpPadGetDir8);
    // SetupBare puts this same loader back after a bare layout, so the two must be changed
    // together.
    B2dFileSetTexLoadFunc(BpTexLoadFunc);
    B2dSetTexSetFunc(BpTexSetFunc);
}

int B2dSystemInit() {
    B2dCtlInit();
    B2dFileInit();
    B2dTrigInit();
    B2dInpInit();
    g_frame_done = 0;
    BpTexInit();
    // Forgets the slots without freeing what they hold, so layouts still loaded have to go through
    // B2dSystemEnd first.
    ClearSlots();
    g_draw_handle = -1;
    BpCtlSetHooks();
    B2dSetErrPrintFunc(BpErrPrintNull);
    return 0;
}

void B2dSystemEnd() {
    for (int i = 0; i < B2D_LAYOUT_NUM; ++i) {
        if (!Used(i)) continue;
        // Engine state is reset while the slots' memory still exists; BpCtlReleaseAll frees it at
        // the end.
        if (B2dCtlIsEntryUsed(i)) B2dCtlReset(i);
        B2dFileReset(i);
        BpTexRelease(i);
    }
    B2dInpInit();
    BpCtlReleaseAll();
}
