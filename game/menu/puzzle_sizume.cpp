/*
 * Keeps the state of the stone board, draws it through hooks on the puzzle's layout, and creates
 * and deletes it. SizumePzlOpen builds sizume_board for the current puzzle index and then
 * registers the hooks, which read the cursor, stones and solved flag through that shared pointer
 * as their items are drawn. The arrays pedestal and used describe one placement from two sides, so
 * Put and Take change them together. Asking whether the board is solved also latches the solved
 * flag, and drawing, playback and stopping all branch on it.
 */
#include "game/menu/puzzle_sizume.h"

#include "game/2d/B2dHit.h"
#include "game/2d/B2dSpr.h"
#include "game/2d/BpDraw.h"
#include "game/2d/layout_hook.h"
#include "game/2d/menu_csr.h"
#include "game/2d/menu_util.h"
#include "game/common/window_msg.h"
#include "game/file/filetable.h"
#include "game/map/map_bgm.h"
#include "game/menu/puzzle.h"
#include "game/menu/puzzle_util.h"
#include "game/sound/snd_buffer.h"
#include "game/sound/snd_ctrl.h"
#include "game/sound/stream_auto.h"
#include "game/sound/subtitle.h"

#include <algorithm>

namespace {

constexpr int kSizumeGroup = 120;
constexpr int kSizumeStep = 120;  // pixels between pedestals

// The answer is indexed by pedestal: pedestal 0 needs stone 3, pedestal 1 stone 0, pedestal 2
// stone 2 and pedestal 3 stone 1. The closing entry has -1 for its line, so GetLine gives nothing
// to print once the board is solved.
const SIZUME_BOARD_DEF sizume_board_def[1] = {{
    {-1, -1, -1, -1},
    {3, 0, 2, 1},
    {{0, 4, 4515}, {1, 5, 4519}, {2, 6, 4517}, {3, 7, 4513}},
    {-1, -1, 4521},
}};
const char* const sizume_sphere_name[4] = {"R sphere_A", "R sphere_B", "R sphere_C", "R sphere_D"};
const int sizume_button_item[4] = {1027, 1028, 1029, 1043};

// Only a sprite item's arguments carry a position to move.
int SizumeDrawMoved(const B2D_HOOK_ARGS* args, int dx) {
    if (!HookIsSprite()) return 0;
    // The shift goes into a copy, so calls for k = 0 to 3 move the item by 0, 120, 240 and 360
    // from its own place and do not add up.
    B2D_HOOK_ARGS a = *args;
    a.slot[5] += dx;
    return B2dDrawItemDefault(&a);
}

// A stone's sprite at (x, y) with the hook's alpha.
void SizumeSphereAt(const B2D_HOOK_ARGS* args, int s, int x, int y) {
    // The -1 of an empty pedestal or of no chosen stone ends here, which lets callers pass those
    // fields unchecked.
    if (s < 0 || s > 3) return;
    B2dDrawSpriteByName(PuzzleLayout(), sizume_sphere_name[s], x, y, 128, 128, 128,
                        float(HookArgAlpha(args)) / 128.0f, 0.0f, 1.0f, 1.0f, 0.0f, 0.0f);
}

// Marks all four pedestals once the board is solved. Before that it marks the cursor pedestal
// alone, and only if a stone stands there; SizumeDrawFleaBase takes the empty case, so an unsolved
// board shows one of the two marks.
int SizumeDrawFleaSphere(const B2D_HOOK_ARGS* args) {
    const SIZUME_BOARD* b = sizume_board;
    if (b == nullptr) return 0;
    if (b->solved) {
        for (int k = 0; k < 4; ++k) SizumeDrawMoved(args, kSizumeStep * k);
    } else if (b->cursor >= 0 && b->cursor < 4 && b->pedestal[b->cursor] >= 0) {
        SizumeDrawMoved(args, kSizumeStep * b->cursor);
    }
    SetDefaultGsDrawState();
    return 0;
}

int SizumeDrawFleaBase(const B2D_HOOK_ARGS* args) {
    const SIZUME_BOARD* b = sizume_board;
    if (b != nullptr && !b->solved && b->cursor >= 0 && b->cursor < 4 && b->pedestal[b->cursor] < 0)
        SizumeDrawMoved(args, kSizumeStep * b->cursor);
    SetDefaultGsDrawState();
    return 0;
}

// The item's first corner is the place of pedestal 0 and the others follow at fixed steps: with
// the corner at x = 100, pedestal 2 is drawn at 340.
int SizumeDrawSpheres(const B2D_HOOK_ARGS* args) {
    const SIZUME_BOARD* b = sizume_board;
    const auto q = HookArgQuad(args);
    if (b == nullptr || q == nullptr) return 0;
    for (int k = 0; k < 4; ++k) SizumeSphereAt(args, b->pedestal[k], q[0][0] + kSizumeStep * k, q[0][1]);
    SetDefaultGsDrawState();
    return 0;
}

int SizumeDrawSphere2D(const B2D_HOOK_ARGS* args) {
    const SIZUME_BOARD* b = sizume_board;
    const auto q = HookArgQuad(args);
    if (b != nullptr && q != nullptr) SizumeSphereAt(args, b->stone, q[0][0], q[0][1]);
    SetDefaultGsDrawState();
    return 0;
}

void SizumePrintLine(const B2D_HOOK_ARGS* args, int number) {
    const auto q = HookArgQuad(args);
    if (q == nullptr || number < 0) return;
    // The x passed is the midpoint of corners 0 and 3, so edges at 100 and 300 give 200. The
    // colour is cut to its low 24 bits because alpha travels as its own argument.
    B2dHookPrintMsgLine(kSizumeGroup, number, 2, (q[0][0] + q[3][0]) / 2, q[0][1], HookArgColour(args) & 0xFFFFFF,
                        HookArgAlpha(args), uint32_t(args->slot[11]));
}

int SizumeDrawSphereName(const B2D_HOOK_ARGS* args) {
    if (sizume_board != nullptr) SizumePrintLine(args, sizume_board->GetStoneName(sizume_board->stone));
    SetDefaultGsDrawState();
    return 0;
}

// The board pointer is not const here because GetLine goes through IsSolved and can set the solved
// flag. After solving, the subtitle system draws the text, until StopVoice puts voice back to -1.
int SizumeDrawJimaku(const B2D_HOOK_ARGS* args) {
    SIZUME_BOARD* b = sizume_board;
    if (b == nullptr) return 0;
    if (!b->solved) SizumePrintLine(args, b->GetLine());
    else if (b->voice >= 0) SubTitleMain(1, 0);
    SetDefaultGsDrawState();
    return 0;
}

int SizumeDrawJimakuItem(const B2D_HOOK_ARGS* args) {
    const SIZUME_BOARD* b = sizume_board;
    if (b != nullptr && !b->solved && b->cursor >= 0 && b->cursor < 4 && b->pedestal[b->cursor] >= 0)
        B2dDrawItemDefault(args);
    SetDefaultGsDrawState();
    return 0;
}

}  // namespace

SIZUME_BOARD* sizume_board = nullptr;
CWindowMsg* sizume_win = nullptr;

SIZUME_BOARD::SIZUME_BOARD(const SIZUME_BOARD_DEF& def_)
    : pedestal{-1, -1, -1, -1}, used{}, def(&def_), cursor(0), stone(-1), voice(-1), solved(0), buttons_on(0) {
    if (SubTitleIsExec()) SubTitleStop();
    for (int p = 0; p < 4; ++p) {
        const int s = def->initial[p];
        // A starting stone that is out of range or already placed leaves its pedestal empty: {2,
        // 2, -1, -1} would fill pedestal 0 only. This keeps each stone on one pedestal at most.
        if (s >= 0 && s < 4 && !used[s]) {
            pedestal[p] = s;
            used[s] = 1;
        }
    }
}

bool SIZUME_BOARD::AllRight() const {
    for (int p = 0; p < 4; ++p)
        if (pedestal[p] != def->answer[p]) return false;
    return true;
}

int SIZUME_BOARD::OnCursor() const { return cursor >= 0 && cursor < 4 ? pedestal[cursor] : -1; }

// No method clears solved again. GetVoice and GetLine call this too, so they can latch the flag as
// a side effect.
bool SIZUME_BOARD::IsSolved() {
    if (!AllRight()) return false;
    solved = 1;
    return true;
}

// Returns 0 and changes nothing when the pedestal is occupied or the stone already stands
// somewhere. An occupied pedestal has to go through Take first, or the old stone would stay marked
// as used.
int SIZUME_BOARD::Put(int p, int s) {
    if (p < 0 || p > 3 || s < 0 || s > 3 || pedestal[p] >= 0 || used[s]) return 0;
    pedestal[p] = s;
    used[s] = 1;
    return 1;
}

int SIZUME_BOARD::Take(int p) {
    if (p < 0 || p > 3 || pedestal[p] < 0) return 0;
    // The flag is cleared first because the pedestal still holds the index needed to find it.
    used[pedestal[p]] = 0;
    pedestal[p] = -1;
    return 1;
}

int SIZUME_BOARD::CountFree() const { return 4 - int(std::count(used, used + 4, 1)); }

// The solved test comes first, so the closing voice takes precedence over the stone under the
// cursor. An empty pedestal gives null.
const SIZUME_VOICE* SIZUME_BOARD::GetVoice() {
    if (IsSolved()) return &def->closing;
    const int s = OnCursor();
    return s >= 0 ? &def->stone[s] : nullptr;
}

// GetVoice must run before the branch on solved, since it may set that flag. With no stone, no
// file number or an empty file it returns before touching the music, and voice keeps its value.
void SIZUME_BOARD::PlayVoice() {
    const SIZUME_VOICE* v = GetVoice();
    if (v == nullptr || v->stream_file < 0) return;
    const int size = GetFileSize(v->stream_file);
    if (size == -1 || size == 0) return;
    map_bgmFadeOut(3, 0);
    SndBufAllPauseLoopSnd();
    if (solved) {
        SubTitleReq(4, 107);
        voice = 1;
    } else {
        voice = StreamAutoPlay(v->stream_file, v->stream_file + 1, 13, 0, 1, SndConvVolume(100), 3, nullptr);
    }
}

bool SIZUME_BOARD::IsPlaying() const {
    if (voice < 0) return false;
    return solved ? SubTitleIsExec() != 0 : StreamAutoIsPlaying(voice) != 0;
}

// Branches the same way as PlayVoice: in the solved case voice is only a marker, not a stream
// handle, and must not reach StreamAutoFadeOut. The last two calls bring back the music and the
// loop sounds that PlayVoice held down.
void SIZUME_BOARD::StopVoice() {
    if (solved) SubTitleStop();
    else StreamAutoFadeOut(voice, 10);
    voice = -1;
    map_bgmFadeIn(10);
    SndBufAllRestartLoopSnd();
}

int SIZUME_BOARD::GetLine() {
    if (IsSolved()) return def->closing.line_msg;
    const int s = OnCursor();
    return s >= 0 ? def->stone[s].line_msg : -1;
}

int SIZUME_BOARD::GetStoneName(int s) const { return s >= 0 && s < 4 ? def->stone[s].name_msg : -1; }

const SIZUME_BOARD_DEF* SizumeGetBoardDef(int i) { return i == 0 ? &sizume_board_def[0] : nullptr; }

// A free stone's cell holds its own index and a placed one holds 0xFFFF. With only stone 1 placed
// the grid is 0, 0xFFFF, 2, 3.
void SizumeStoneCsrFilter(uint16_t* grid, int columns, int rows) {
    for (int i = 0; i < columns * rows && i < 4; ++i)
        grid[i] = sizume_board != nullptr && sizume_board->used[i] ? uint16_t(0xFFFF) : uint16_t(i);
}

// Callback of the take-off and quit questions. Both run in sizume_win, so any answer but 1 starts
// the pedestal guide there again.
void SizumeGuideMsg(int result) {
    if (result != 1 && sizume_win != nullptr) sizume_win->StartMsg(kSizumeGroup, 10, 0);
}

void SizumeDrawButtons(int on) {
    const SIZUME_BOARD* b = sizume_board;
    const int layout = PuzzleLayout();
    if (layout < 0) return;
    const bool shown = on && !PuzzleInMessage();
    for (int id : sizume_button_item) B2dSprSetDisp(B2dCtlFindItem(layout, id), shown);
    if (!shown || b == nullptr) return;
    const bool empty = b->cursor < 0 || b->cursor > 3 || b->pedestal[b->cursor] < 0;
    // All four buttons were switched on just above, and this hides the one that does not fit: 1029
    // over an empty pedestal, 1043 over a stone.
    B2dSprSetDisp(B2dCtlFindItem(layout, empty ? 1029 : 1043), 0);
}

void SizumeDrawInit() {
    const int layout = PuzzleLayout();
    if (layout < 0) return;
    static const B2D_HOOK_REC sizume_hooks[] = {
        {SizumeDrawFleaSphere, 0, 0, "R flea_sphere"}, {SizumeDrawFleaBase, 0, 0, "R flea_base"},
        {SizumeDrawSpheres, 0, 0, "sphere"},           {SizumeDrawSphere2D, 0, 0, "sphere2D"},
        {SizumeDrawSphereName, 0, 0, "spherename_M"},  {SizumeDrawJimaku, 0, 0, "jimaku_M"},
        {SizumeDrawJimakuItem, 0, 1035, nullptr},      {SizumeDrawJimakuItem, 0, 1024, nullptr},
        {SizumeDrawJimakuItem, 0, 1036, nullptr},      {nullptr, 0, 0, nullptr},
    };
    B2dSetHookList(layout, sizume_hooks);
}

void SizumeDraw() {
    const SIZUME_BOARD* b = sizume_board;
    const int layout = PuzzleLayout();
    if (b == nullptr) return;
    if (layout >= 0) {
        // With three stones placed one is free, and the stone cursor has nowhere else to go, so
        // the arrows are hidden.
        const int arrows = b->CountFree() > 1 ? 1 : 0;
        B2dCtlSetItemDispByName(layout, "R arw_L", arrows);
        B2dCtlSetItemDispByName(layout, "R arw_R", arrows);
    }
    SizumeDrawButtons(b->buttons_on);
}

// An index without a definition leaves sizume_board null, which the hooks and phases test for. The
// board is set before the stone cursor is made because that cursor's filter reads it.
void SizumeBoardCreate() {
    delete sizume_board;
    const SIZUME_BOARD_DEF* def = SizumeGetBoardDef(PuzzleGetIdx());
    sizume_board = def != nullptr ? new SIZUME_BOARD(*def) : nullptr;
    MenuCsrInit(SIZUME_CSR_PEDESTAL, 4, 1, 0);
    MenuCsrInitWithFilter(SIZUME_CSR_STONE, SizumeStoneCsrFilter, 4, 1, 0);
}

void SizumeBoardDelete() {
    delete sizume_board;
    sizume_board = nullptr;
    MenuCsrRelease(SIZUME_CSR_PEDESTAL);
    MenuCsrRelease(SIZUME_CSR_STONE);
}

void SizumePzlOpen() {
    SizumeBoardCreate();
    SizumeDrawInit();
}
