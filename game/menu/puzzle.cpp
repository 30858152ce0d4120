/*
 * Carries a chosen puzzle from selection to release. PuzzleSet() stores type and instance, and the
 * steps of phase 49 look up their puzzle_def row through them: init_Story_Puzzle() loads the
 * layout and sound bank, one_Story_Puzzle() opens the board, fades out the frozen picture and
 * requests the next phase, and end_Story_Puzzle() fades back, releases and clears the selection.
 * The solved flags in puzzle_clear are separate and outlast it.
 */
#include "game/menu/puzzle.h"

#include <algorithm>
#include <iterator>

#include "game/2d/BpCtl.h"
#include "game/common/cap_ctl.h"
#include "game/file/filetable.h"
#include "game/graph3d/gs_reg.h"
#include "game/ingame/ingame.h"
#include "game/ingame/item.h"
#include "game/menu/puzzle_kamon.h"
#include "game/menu/puzzle_kaza.h"
#include "game/menu/puzzle_kusi.h"
#include "game/menu/puzzle_rousoku.h"
#include "game/menu/puzzle_sizume.h"
#include "game/menu/puzzle_util.h"
#include "game/sound/snd_ctrl.h"
#include "game/system/gphase.h"
#include "game/system/pad_wrk.h"
#include "game/system/sys_wrk.h"
#include "vantor/vantor_log.h"

#include <algorithm>
#include <iterator>

namespace {

constexpr int16_t kPuzzleNoItemPhase = 71;
// Running sum of the instance counts in puzzle_def: 2, 1, 3, 1 and 4 give 0, 2, 3, 6 and 7, with
// 11 flags in all. Changing a count shifts the later entries, PUZZLE_CLEAR_FLAGS and the save
// block.
constexpr int kPuzzleFirstFlag[PUZZLE_TYPES] = {0, 2, 3, 6, 7};

int PuzzleHeld(int item) {
    const int16_t* n = ItemGetCnt(item);
    return n != nullptr && *n > 0 ? 1 : 0;
}
int PuzzleAlwaysHeld() { return 1; }

int32_t puzzle_type = PUZZLE_NONE;
int32_t puzzle_idx = 0;
int16_t puzzle_cap_alpha = 0;
int16_t puzzle_ret_phase = 0;

const PUZZLE_DEF* PuzzleRow() { return puzzle_type >= 0 && puzzle_type < PUZZLE_TYPES ? &puzzle_def[puzzle_type] : nullptr; }

bool PuzzleValidInstance(int type, int idx) {
    return type >= 0 && type < PUZZLE_TYPES && idx >= 0 && idx < puzzle_def[type].instances;
}

}  // namespace

int KamonPzlHasItem() { return PuzzleHeld(46); }
int RousokuPzlHasItem() { return PuzzleAlwaysHeld(); }
int SizumePzlHasItem() { return PuzzleAlwaysHeld(); }
int KazaPzlHasItem() { return PuzzleHeld(PuzzleGetIdx() != 0 ? 48 : 47); }
int KusiPzlHasItem() {
    static const int kusi_item[3] = {43, 44, 45};
    const int idx = PuzzleGetIdx();
    return idx >= 0 && idx < 3 ? PuzzleHeld(kusi_item[idx]) : 0;
}

// Row order must follow the PUZZLE_ type values, because puzzle_type is the index.
const PUZZLE_DEF puzzle_def[PUZZLE_TYPES] = {
    {73, 2, 4780, 4820, 119, 7115, KazaPzlOpen, KazaPzlClose, KazaPzlHasItem},
    {74, 1, 4790, 4822, 118, 7115, KamonPzlOpen, KamonPzlClose, KamonPzlHasItem},
    {72, 3, 4795, 4823, 117, 7115, KusiPzlOpen, KusiPzlClose, KusiPzlHasItem},
    {75, 1, 4810, 4820, 120, 7121, SizumePzlOpen, nullptr, SizumePzlHasItem},
    {76, 4, 4815, 4820, 116, 7119, RousokuPzlOpen, nullptr, RousokuPzlHasItem},
};

int32_t puzzle_clear[PUZZLE_CLEAR_FLAGS] = {};

void PuzzleSet(int type, int idx) {
    if (!PuzzleValidInstance(type, idx)) return;
    puzzle_type = type;
    puzzle_idx = idx;
}

int PuzzleGetType() { return puzzle_type; }
int PuzzleGetIdx() { return puzzle_idx; }

int PuzzleHasItem() {
    const PUZZLE_DEF* r = PuzzleRow();
    return r != nullptr && r->has_item != nullptr ? r->has_item() : 0;
}

int PuzzleGetLayoutFile() {
    const PUZZLE_DEF* r = PuzzleRow();
    if (r == nullptr) return -1;
    const bool per_instance = puzzle_type == PUZZLE_KAZA || puzzle_type == PUZZLE_KUSI;
    // PUZZLE_KUSI instance 1 in language 2 gives 4795 + 2 + 5 = 4802; the step of 5 leaves room
    // for languages 0 to 4. Without the item the same instance gives 4823 + 1 = 4824.
    if (r->has_item != nullptr && r->has_item() != 0)
        return r->layout_file_item + GetSysWrk()->GetLanguage() + (per_instance ? 5 * puzzle_idx : 0);
    return r->layout_file_no_item + (per_instance ? puzzle_idx : 0);
}

void PuzzleClear() {
    if (!PuzzleValidInstance(puzzle_type, puzzle_idx)) return;
    puzzle_clear[kPuzzleFirstFlag[puzzle_type] + puzzle_idx] = 1;
}

int GetPuzzleClearInfo(int type, int idx) {
    if (!PuzzleValidInstance(type, idx)) return 0;
    return puzzle_clear[kPuzzleFirstFlag[type] + idx];
}

void PuzzleClearInfoReset() { std::fill(std::begin(puzzle_clear), std::end(puzzle_clear), 0); }

// Hands out the live array, not a copy, so writing through the pointer changes the flags at once.
int PuzzleGetSaveWrk(void** out) {
    *out = puzzle_clear;
    return int(sizeof(puzzle_clear));
}

int PuzzleGetRetPhase() { return puzzle_ret_phase; }
void PuzzleSetCapAlpha(short a) { puzzle_cap_alpha = int16_t(std::clamp<int>(a, 0, 128)); }
short PuzzleGetCapAlpha() { return puzzle_cap_alpha; }

// ---------------------------------------------------------------------------
// Phase 49

int init_Story_Puzzle() {
    GPHASE_NODE* node = GPhaseLeaf();
    const PUZZLE_DEF* r = PuzzleRow();
    if (r == nullptr) return 1;
    // The requests go out once; later calls only poll until both loads are done.
    if (node->step == 0) {
        pad_wrk[0].stick_as_dpad = 1;
        puzzle_cap_alpha = 128;
        BpCtlLoadReq(PuzzleGetLayoutFile(), nullptr);
        SndSeBankLoad(r->se_bank);
        ScreenCaptureSave(2, 1);
        node->step = 1;
    }
    if (BpCtlIsLoading(BpCtlGetHandleByFileNo(PuzzleGetLayoutFile()))) return 0;
    // A bank file with no size is not waited for.
    const int size = GetFileSize(r->se_bank);
    if (size == -1 || size == 0) return 1;
    return SndSeBankIsLoaded(r->se_bank) ? 1 : 0;
}

void pre_Story_Puzzle() {}

int one_Story_Puzzle() {
    GPHASE_NODE* node = GPhaseLeaf();
    const PUZZLE_DEF* r = PuzzleRow();
    if (r == nullptr) {
        // Entered with no puzzle selected (the selection refused its type or
        // board, or the phase was asked for by number): there is nothing to
        // show, so it goes back where it came from.
        puzzle_ret_phase = GetGPhaseCtrl()->current;
        Vantor_LogPrintf("puzzle: phase 49 entered with no puzzle selected; back to phase %d\n", puzzle_ret_phase);
        return PuzzleRequest(puzzle_ret_phase);
    }
    if (node->step == 0) {
        const bool has = PuzzleHasItem() != 0;
        PuzzlePlayLabel(has ? "in" : "layout");
        if (has && r->open != nullptr) r->open();
        node->step = 1;
    }
    // Fades by 25 a call: 128 goes 103, 78, 53, 28, 3 and then, as -22 is below zero, 0. The sixth
    // call therefore requests the next phase.
    const int a = puzzle_cap_alpha - 25;
    if (a < 0) {
        puzzle_cap_alpha = 0;
    } else {
        puzzle_cap_alpha = int16_t(std::min(a, 128));
        if (a != 0) return 0;
    }
    // Kept for the no-item notice, which hands it to PuzzleMsg().
    puzzle_ret_phase = GetGPhaseCtrl()->current;
    return PuzzleRequest(PuzzleHasItem() != 0 ? r->phase : kPuzzleNoItemPhase);
}

void after_Story_Puzzle() {
    BpCtlMain();
    if (CmnFadeLayerIsReady()) GetCmnFadeLayer()->Update();
    if (puzzle_cap_alpha > 0) ScreenCaptureDisp(128, 128, 128, puzzle_cap_alpha);
}

int end_Story_Puzzle() {
    GPHASE_NODE* node = GPhaseLeaf();
    // The timer holds the fade position in steps of 16. Starting from 0, the captured picture is
    // drawn over the room with alpha 112 on the first call and 0 on the eighth, which goes on to
    // the release.
    const int f = int(node->timer);
    if (f == 0) ScreenCaptureSave(2, 1);
    IngameDrawSub(0);
    const int g = std::clamp(f + 16, 0, 128);
    ScreenCaptureDisp(128, 128, 128, 128 - g);
    node->timer = uint32_t(g);
    puzzle_cap_alpha = 0;
    if (f < 112) return 0;
    if (const PUZZLE_DEF* r = PuzzleRow()) {
        const int file = PuzzleGetLayoutFile();
        // Mirrors the opening: without the item open() was not run, so there is no board to close.
        if (PuzzleHasItem() != 0 && r->close != nullptr) r->close();
        const int layout = BpCtlGetHandleByFileNo(file);
        if (layout >= 0) BpCtlRelease(layout);
        SndSeBankRelease(r->se_bank, 0);
    }
    pad_wrk[0].stick_as_dpad = 0;
    // Cleared last, since the row, the item check and the layout file above all read it. From here
    // PuzzleClear() marks nothing until the next PuzzleSet().
    puzzle_type = PUZZLE_NONE;
    puzzle_idx = 0;
    return 1;
}

// ---------------------------------------------------------------------------
// Phase 71

int init_Story_PuzzleNoItem() { return 1; }

int one_Story_PuzzleNoItem() {
    const PUZZLE_DEF* r = PuzzleRow();
    PuzzleMsg(r != nullptr ? r->no_item_msg : 0, 0, 2, puzzle_ret_phase, -1, -1);
    return 1;
}

int end_Story_PuzzleNoItem() { return 1; }
