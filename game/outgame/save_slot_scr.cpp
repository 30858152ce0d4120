/*
 * Shows a card machine's work record as a layout with a cursor, arrows, plates, a message window
 * and five fading slots. The owner calls Create, polls IsLoaded, calls In, then Main each frame,
 * polls OutWait and calls Release. Main copies the machine's step, selection and message into the
 * layout and moves the slot alphas. The details, thumbnails and clear marks are drawn by hooks
 * bound to layout items; these receive only their draw arguments, so they find the screen through
 * hook_scr and read the game data through the memory card getters.
 */
#include "game/outgame/save_slot_scr.h"

#include <algorithm>
#include <cstring>
#include <iterator>

#include "game/2d/B2dCtl.h"
#include "game/2d/B2dSpr.h"
#include "game/2d/bp_obj.h"
#include "game/2d/layout_anim.h"
#include "game/2d/layout_hook.h"
#include "game/2d/layout_wdw.h"
#include "game/common/cap_ctl.h"
#include "game/file/fileload.h"
#include "game/outgame/save_info_disp.h"
#include "game/system/mc_save.h"
#include "game/system/sys_wrk.h"
#include "vantor/vantor_log.h"
#include "vantor/vantor_menu_mouse.h"

namespace {

// Layout items.
constexpr int kItemLoadTitle = 1004, kItemSaveTitle = 1005;
constexpr const char* kNameLoadTitle = "R ttl_load2";
constexpr const char* kNameSaveTitle = "R ttl_save2";
constexpr int kArrowItems[4] = {1007, 1024, 1006, 1023};
constexpr int kItemClearMark = 1008;
constexpr int kItemCursor = 1009;
// Each is the first of five ids in a row, one per slot: 1010 to 1014 plain and 1015 to 1019
// chosen.
constexpr int kItemPlate = 1010, kItemPlateChosen = 1015;
constexpr int kItemHighlight = 1020;
constexpr int kItemFade = 1027;
constexpr int kItemThumb = 1029;
constexpr int kItemCardSlot = 1035;

constexpr int kWindowType = 11;
constexpr int kWindowFlag = 4;
constexpr int kWindowOpen = 2, kWindowClosed = 4;
constexpr int kNoChoice = 2;
constexpr int kMachineRunning = 2;
constexpr int kStepChoose = 6;
constexpr int kStepPicturesLoading = 5;
constexpr int kSaveStepOverwrite = 9;
constexpr int kSaveStepWriting = 17;
// A full fade takes 128 / 16 = 8 frames.
constexpr int kAlphaMax = 128, kAlphaStep = 16;
constexpr int kTimePitch = 14;
constexpr int kInfoOffset = 16;
constexpr int kMsgDamaged = 43;

// The screen whose hooks are bound; one screen runs at a time.
SAVE_SLOT_SCR* hook_scr = nullptr;

// Without a layout the handle is -1, Item then gives null and Show does nothing, so callers of
// Show need no check of their own.
int Handle(const SAVE_SLOT_SCR& s) { return s.obj ? s.obj->GetHandle() : -1; }

B2D_ITEM* Item(const SAVE_SLOT_SCR& s, int id) {
    const int handle = Handle(s);
    return handle < 0 ? nullptr : B2dCtlFindItem(handle, id);
}

void Show(const SAVE_SLOT_SCR& s, int id, bool on) {
    if (B2D_ITEM* item = Item(s, id)) B2dSprSetDisp(item, on ? 1 : 0);
}

// Holds the selection inside the per-slot arrays: a value of 7 is treated as slot 4, the last one.
int Chosen(const SAVE_SLOT_SCR& s) { return std::min<int>(s.wrk->selected, MC_PLAY_SLOT_NUM - 1); }

bool Choosing(const SAVE_SLOT_SCR& s) { return s.wrk->state == kMachineRunning && s.wrk->step == kStepChoose; }

bool IsQuestionStep(const SAVE_SLOT_SCR& s) {
    // The two machines number their steps differently, so each screen has its own set of yes-or-no
    // steps.
    static constexpr int kSave[] = {7, 19, 20, 23, 24, 29, 30};
    const int step = s.wrk->step;
    if (!s.save) return step == 7;
    return std::find(std::begin(kSave), std::end(kSave), step) != std::end(kSave);
}

// Sub-steps that hide every slot's details (the save screen's writing step
// hides only the chosen slot: see HidesSlot).
bool HidesAll(const SAVE_SLOT_SCR& s) {
    const int step = s.wrk->step;
    if (s.save) return step == kStepPicturesLoading || step == 14 || step == 15;
    return step == kStepPicturesLoading || step == 12 || step == 13;
}

// While the save is being written the chosen slot's data is changing, so only that slot disappears
// and the other four stay visible.
bool HidesSlot(const SAVE_SLOT_SCR& s, int slot) {
    if (HidesAll(s)) return true;
    return s.save && s.wrk->step == kSaveStepWriting && slot == Chosen(s);
}

void UpdateCursor(SAVE_SLOT_SCR& s) {
    if (!s.obj) return;
    const int slot = Chosen(s);
    const bool choosing = Choosing(s);
    Show(s, kItemHighlight, choosing);
    s.obj->SetCsrDisp(kItemHighlight, choosing ? 1 : 0);
    // Positions are given in slots, not pixels; with the pitch of 110 registered in SaveSlotScrIn,
    // slot 3 lies 330 to the right of slot 0.
    s.obj->SetCsrPos(kItemCursor, slot, 0);
    s.obj->SetCsrPos(kItemHighlight, slot, 0);
}

void UpdateArrowsAndPlates(SAVE_SLOT_SCR& s) {
    if (!s.obj) return;
    const int slot = Chosen(s);
    // The load screen shows arrows whenever a slot can be chosen; the save screen also needs more
    // than one row to move between.
    const bool arrows = Choosing(s) && (!s.save || s.wrk->rows > 1);
    for (int id : kArrowItems) {
        Show(s, id, arrows);
        s.obj->SetCsrDisp(id, arrows ? 1 : 0);
        s.obj->SetCsrPos(id, slot, 0);
    }
    // Exactly one slot gets the chosen plate, and its plain plate is hidden so the two never
    // overlap.
    for (int i = 0; i < MC_PLAY_SLOT_NUM; ++i) {
        Show(s, kItemPlateChosen + i, i == slot);
        Show(s, kItemPlate + i, i != slot);
    }
}

// False when no window could be started this frame.
bool UpdateMessage(SAVE_SLOT_SCR& s) {
    // A window that has finished closing is given back first, so that a new one can start in the
    // same frame.
    if (s.window >= 0 && LayoutAnimGetState(s.window) == kWindowClosed) {
        LayoutAnimReset(s.window);
        s.window = -1;
    }
    if (s.window < 0) {
        s.window = LayoutAnimStart(kWindowType, 0);
        // The window stays negative, so the next frame tries again; message and question are left
        // as they were.
        if (s.window < 0) return false;
        LayoutAnimSetFlag(s.window, kWindowFlag);
        LayoutAnimSetAlpha(s.window, 0);
        // Create gets here before the layout is loaded, so this is skipped and SaveSlotScrIsLoaded
        // makes the link. A window started later is linked here.
        if (s.obj && s.obj->state >= BP_OBJ_READY) LayoutAnimSetAlphaItemById(s.window, Handle(s), kItemFade);
    }
    const int message = static_cast<int>(s.wrk->message);
    // Only the log depends on a change; the window is given its message every frame.
    if (message != s.message_shown) {
        s.message_shown = message;
        Vantor_LogPrintf("card screen: message %d\n", message);
    }
    YesNoSetMsg(SAVE_SLOT_SCR_MSG_GROUP, message);
    if (IsQuestionStep(s)) {
        YesNoSetSel(s.wrk->choice);
        s.question = 1;
    } else {
        // Outside a question the selection is set to 2, so neither answer is marked.
        YesNoSetSel(kNoChoice);
        s.question = 0;
    }
    return true;
}

void UpdateAlphas(SAVE_SLOT_SCR& s) {
    if (HidesAll(s) || (s.save && s.wrk->step == kSaveStepWriting)) {
        // The load screen clears its alphas and fades the slots in afresh later. The save screen
        // keeps them: after an overwrite fade the chosen slot is still at 0 and the others hold
        // their value.
        if (!s.save) std::fill(std::begin(s.alpha), std::end(s.alpha), 0);
        return;
    }
    if (s.save && s.wrk->step == kSaveStepOverwrite) {
        uint8_t& a = s.alpha[Chosen(s)];
        // The subtraction is done in int, so a value under 16 goes negative and is clamped to 0
        // instead of wrapping round in the byte.
        a = static_cast<uint8_t>(std::max(0, a - kAlphaStep));
        return;
    }
    // Each slot fades in by itself once both its pictures are loaded, and falls straight back to 0
    // if they no longer are.
    for (int i = 0; i < MC_PLAY_SLOT_NUM; ++i)
        s.alpha[i] = SaveSlotScrPicturesLoaded(*s.wrk, i) ? static_cast<uint8_t>(std::min(kAlphaMax, s.alpha[i] + kAlphaStep))
                                                         : 0;
}

// Combines the slot's fade with the item's own alpha, 128 counting as full: 64 and 96 give 48.
int Scaled(int alpha, int item_alpha) { return alpha * item_alpha / kAlphaMax; }

// The text position of a hook: its item's first corner.
bool Corner(const B2D_HOOK_ARGS* args, int* x, int* y) {
    const auto q = HookArgQuad(args);
    if (!q) return false;
    *x = q[0][0], *y = q[0][1];
    return true;
}

// The chosen slot for a detail hook, or -1 when nothing is to be drawn.
int DetailSlot(bool need_details) {
    // Hooks run from the layout's drawing, so they must cope with no screen being bound.
    if (!hook_scr || !hook_scr->wrk) return -1;
    const SAVE_SLOT_SCR& s = *hook_scr;
    const int slot = Chosen(s);
    if (HidesSlot(s, slot)) return -1;
    if (need_details) return SaveSlotScrHasDetails(*s.wrk, slot) ? slot : -1;
    // The slot's flag is not tested here, which lets HookChapter report a slot whose write failed;
    // the stricter test above would hide it.
    return GetMemoryCardPlayDataFlg(slot) && SaveSlotScrPicturesLoaded(*s.wrk, slot) ? slot : -1;
}

// Colour and alpha of a detail hook; false when there is nothing to draw.
bool DetailBegin(const B2D_HOOK_ARGS* args, bool need_details, int* slot, int* alpha, int* x, int* y) {
    *slot = DetailSlot(need_details);
    // On false the alpha, and possibly x and y, are left unset, so callers may read them only
    // after true.
    if (*slot < 0 || !Corner(args, x, y)) return false;
    *alpha = Scaled(hook_scr->alpha[*slot], HookArgAlpha(args));
    // The printers draw in the current text colour, so it must be set before any of them is
    // called.
    SetCurColorPacked(HookArgColour(args));
    return true;
}

int HookPlayTime(const B2D_HOOK_ARGS* args) {
    int slot, alpha, x, y;
    if (DetailBegin(args, true, &slot, &alpha, &x, &y))
        SaveInfoPrintPlayTime(GetMemoryCardPlayDataPlayTime(slot), x, y, kTimePitch, alpha, HookTextPriority());
    // The draw state is put back even when nothing was printed, and the hook returns 1 either way;
    // the other text hooks below do the same.
    SetDefaultGsDrawState();
    return 1;
}

int HookDifficulty(const B2D_HOOK_ARGS* args) {
    int slot, alpha, x, y;
    if (DetailBegin(args, true, &slot, &alpha, &x, &y))
        SaveInfoPrintDifficulty(GetMemoryCardPlayDataDifficulty(slot), x, y, alpha, HookTextPriority());
    SetDefaultGsDrawState();
    return 1;
}

int HookChapter(const B2D_HOOK_ARGS* args) {
    int slot, alpha, x, y;
    if (DetailBegin(args, false, &slot, &alpha, &x, &y)) {
        // A failed write shows the damaged message in place of the title; a flag other than these
        // two prints nothing.
        const uint8_t flag = hook_scr->wrk->slot_flag[slot];
        if (flag == MC_SLOT_WRITE_FAILED)
            MsgPrintAt(SAVE_INFO_GROUP, kMsgDamaged, x, y, alpha, HookTextPriority(), 0, 0, 0);
        else if (flag == MC_SLOT_USED)
            SaveInfoPrintChapter(GetMemoryCardPlayDataChapter(slot), x, y, alpha, HookTextPriority(),
                                 GetMemoryCardPlayDataFinderFlg(slot));
    }
    SetDefaultGsDrawState();
    return 1;
}

int HookPlayer(const B2D_HOOK_ARGS* args) {
    int slot, alpha, x, y;
    if (DetailBegin(args, true, &slot, &alpha, &x, &y))
        SaveInfoPrintPlayer(GetMemoryCardPlayDataPlayer(slot), x, y, alpha, HookTextPriority());
    SetDefaultGsDrawState();
    return 1;
}

int HookNumber(const B2D_HOOK_ARGS* args) {
    int slot, alpha, x, y;
    if (DetailBegin(args, true, &slot, &alpha, &x, &y)) {
        const int n = GetMemoryCardPlayDataB04(slot);
        const char* name = HookArgName(args);
        // This hook serves two items and tells them apart by name. With n of 4, an item named
        // NUM... shows 5 and the other shows the placeholder; a negative n leaves both blank.
        if (n >= 0) {
            if (name && std::strncmp(name, "NUM", 3) == 0)
                SaveInfoPrintNumber(n, x, y, alpha, HookTextPriority());
            else
                SaveInfoPrintNumber(-1, x, y, alpha, HookTextPriority());
        }
    }
    SetDefaultGsDrawState();
    return 1;
}

int HookInfo(const B2D_HOOK_ARGS* args) {
    int slot, alpha, x, y;
    if (DetailBegin(args, true, &slot, &alpha, &x, &y)) {
        const int value = GetMemoryCardPlayDataB02(slot);
        // Zero or less means no line at all, even for mission data.
        if (value > 0)
            SaveInfoPrintInfo1D(value, x + kInfoOffset, y, alpha, HookTextPriority(),
                                GetMemoryCardPlayDataFinderFlg(slot));
    }
    SetDefaultGsDrawState();
    return 1;
}

int HookCardSlot(const B2D_HOOK_ARGS* args) {
    const auto q = HookArgQuad(args);
    if (hook_scr && hook_scr->wrk && q) {
        int alpha = HookArgAlpha(args);
        // On the load screen the label fades along with the chosen slot; on the save screen it
        // keeps the item's own alpha.
        if (!hook_scr->save) alpha = Scaled(hook_scr->alpha[Chosen(*hook_scr)], alpha);
        SetCurColorPacked(HookArgColour(args));
        // Slot 0 prints as the digit 1, since the printer adds one.
        SaveInfoPrintCardSlot(0, LabelAlignGetX(2, q), q[0][1], alpha, HookTextPriority());
    }
    SetDefaultGsDrawState();
    return 1;
}

int HookEmpty(const B2D_HOOK_ARGS*) {
    SetDefaultGsDrawState();
    return 1;
}

// The slot of a thumbnail item: the eighth character of its name, 1 to 5.
int ThumbSlot(const char* name) {
    // The length is checked before the eighth character is read. A name with 3 there gives slot 2;
    // other characters give -1 and no thumbnail is drawn.
    if (!name || std::strlen(name) < 8) return -1;
    const char c = name[7];
    return c >= '1' && c <= '5' ? c - '1' : -1;
}

int HookThumb(const B2D_HOOK_ARGS* args) {
    const int slot = ThumbSlot(HookArgName(args));
    int x, y;
    // Tests this thumbnail's own slot, not the chosen one, so all five can show at once. Corner
    // comes last because it fills the x and y used by the draw.
    if (slot >= 0 && hook_scr && hook_scr->wrk && !HidesSlot(*hook_scr, slot) &&
        SaveSlotScrHasDetails(*hook_scr->wrk, slot) && Corner(args, &x, &y))
        SaveInfoDrawThumb(hook_scr->wrk->picture[0][slot], x, y, Scaled(hook_scr->alpha[slot], HookArgAlpha(args)),
                          HookTextPriority());
    SetDefaultGsDrawState();
    return 1;
}

int HookClearMark(const B2D_HOOK_ARGS* args) {
    if (!hook_scr || !hook_scr->wrk || !HookIsSprite()) return 1;
    // The layout has one clear mark item, drawn here once for each slot whose game has a clear
    // count above zero.
    for (int i = 0; i < MC_PLAY_SLOT_NUM; ++i) {
        if (HidesSlot(*hook_scr, i) || !SaveSlotScrHasDetails(*hook_scr->wrk, i)) continue;
        if (GetMemoryCardPlayDataClearNum(i) <= 0) continue;
        // Every slot starts from a fresh copy of the arguments, so shifts do not add up: slot 2
        // moves by 220 from the item's place, whatever was drawn before it.
        B2D_HOOK_ARGS a = *args;
        a.slot[5] += SAVE_SLOT_SCR_PITCH * i;
        a.slot[9] = Scaled(hook_scr->alpha[i], int(args->slot[9]));  // the sprite form's alpha
        B2dDrawItemDefault(&a);
    }
    return 1;
}

// The ids only bind the hook; the slot comes from the item's name in ThumbSlot. A record with a
// null function ends each list.
const B2D_HOOK_REC kThumbHooks[] = {
    {HookThumb, 0, kItemThumb, nullptr},     {HookThumb, 0, kItemThumb + 1, nullptr},
    {HookThumb, 0, kItemThumb + 2, nullptr}, {HookThumb, 0, kItemThumb + 3, nullptr},
    {HookThumb, 0, kItemThumb + 4, nullptr}, {nullptr, 0, 0, nullptr},
};

const B2D_HOOK_REC kDetailHooks[] = {
    {HookCardSlot, 0, kItemCardSlot, nullptr}, {HookPlayTime, 0, 1037, nullptr},
    {HookDifficulty, 0, 1043, nullptr},        {HookChapter, 0, 1038, nullptr},
    {HookPlayer, 0, 1042, nullptr},            {HookNumber, 0, 1041, nullptr},
    {HookNumber, 0, 1036, nullptr},            {HookEmpty, 0, 1048, nullptr},
    {HookInfo, 0, 1044, nullptr},              {nullptr, 0, 0, nullptr},
};

const B2D_HOOK_REC kClearMarkHook[] = {
    {HookClearMark, 0, kItemClearMark, nullptr},
    {nullptr, 0, 0, nullptr},
};

}  // namespace

bool SaveSlotScrPicturesLoaded(const MC_GAME_WRK& w, int slot) {
    // This range check also protects callers that index by slot afterwards.
    if (slot < 0 || slot >= MC_PLAY_SLOT_NUM) return false;
    for (int k = 0; k < 2; ++k) {
        // A slot with no file number or no buffer counts as not loaded, and the loader is asked
        // only when both are present.
        if (w.picture_file[k][slot] < 0 || w.picture[k][slot] == nullptr) return false;
        if (!FileLoadIsEnd2(w.picture_file[k][slot], w.picture[k][slot])) return false;
    }
    return true;
}

bool SaveSlotScrHasDetails(const MC_GAME_WRK& w, int slot) {
    // The order matters: SaveSlotScrPicturesLoaded rejects a slot out of range before slot_flag is
    // indexed.
    return SaveSlotScrPicturesLoaded(w, slot) && GetMemoryCardPlayDataFlg(slot) && w.slot_flag[slot] == MC_SLOT_USED;
}

void SaveSlotScrCreate(SAVE_SLOT_SCR& s) {
    // Frees a layout left from an earlier create; on the first call the pointer is null and delete
    // does nothing.
    delete s.obj;
    // There is one layout file per language, so language 2 loads file 4609.
    s.obj = new BP_OBJ(SAVE_SLOT_SCR_FILE + GetSysWrk()->GetLanguage());
    s.window = -1;
    s.message_shown = -1;
    s.question = IsQuestionStep(s) ? 1 : 0;
    std::fill(std::begin(s.alpha), std::end(s.alpha), 0);
    // Starts the message window now, so that it loads alongside the layout; SaveSlotScrIsLoaded
    // waits for both.
    UpdateMessage(s);
}

int SaveSlotScrIsLoaded(SAVE_SLOT_SCR& s) {
    // Each call drives the load as well as testing it, so this has to be polled until it returns
    // 1.
    if (!s.obj || s.obj->Load() != 1) return 0;
    if (LayoutAnimIsLoading(s.window)) return 0;
    const int handle = Handle(s);
    // The layout's items exist only from here on, so the window from Create can now be tied to the
    // fade item.
    if (s.window >= 0) LayoutAnimSetAlphaItemById(s.window, handle, kItemFade);
    capCtl* fade = GetCmnFadeLayer();
    fade->SetItem(handle, kItemFade);
    fade->Show(0);
    return 1;
}

void SaveSlotScrIn(SAVE_SLOT_SCR& s) {
    if (!s.obj) return;
    hook_scr = &s;
    s.obj->In("in");
    const int handle = Handle(s);
    // The layout carries both titles; the one of the other screen is hidden, by id here and by
    // name below.
    Show(s, s.save ? kItemLoadTitle : kItemSaveTitle, false);
    if (B2D_ITEM* named = B2dCtlFindItemByName(handle, s.save ? kNameLoadTitle : kNameSaveTitle))
        B2dSprSetDisp(named, 0);
    B2dSetHookList(handle, kThumbHooks);
    B2dSetHookList(handle, kDetailHooks);
    const int slot = Chosen(s);
    // The cursor, highlight and arrows are registered with the slot pitch before they are first
    // placed; FreeCsr in SaveSlotScrRelease undoes it.
    s.obj->AddCsr(kItemCursor, SAVE_SLOT_SCR_PITCH, 0, 0);
    s.obj->AddCsr(kItemHighlight, SAVE_SLOT_SCR_PITCH, 0, 0);
    for (int id : kArrowItems) s.obj->AddCsr(id, SAVE_SLOT_SCR_PITCH, 0, 0);
    s.obj->SetCsrPos(kItemCursor, slot, 0);
    s.obj->SetCsrPos(kItemHighlight, slot, 0);
    for (int id : kArrowItems) s.obj->SetCsrPos(id, slot, 0);
    // Looks at the step alone for the first picture; from the next Main on, UpdateCursor decides
    // with Choosing, which also needs the machine to be running.
    const bool highlight = s.wrk->step == kStepChoose;
    Show(s, kItemHighlight, highlight);
    s.obj->SetCsrDisp(kItemHighlight, highlight ? 1 : 0);
    UpdateArrowsAndPlates(s);
    B2dSetHookList(handle, kClearMarkHook);
    // All slots start invisible and fade in through UpdateAlphas.
    std::fill(std::begin(s.alpha), std::end(s.alpha), 0);
}

// A missing layout counts as finished, so a caller waiting on it does not hang; SaveSlotScrOutWait
// follows the same rule.
int SaveSlotScrIsInEnd(const SAVE_SLOT_SCR& s) { return s.obj == nullptr || s.obj->IsInEnd() ? 1 : 0; }

void SaveSlotScrMain(SAVE_SLOT_SCR& s) {
    hook_scr = &s;
    UpdateCursor(s);
    UpdateArrowsAndPlates(s);
    // With no window this frame, the fades pause too and carry on once one has started.
    if (!UpdateMessage(s)) return;
    UpdateAlphas(s);
}

// The call that asks for the out animation is also the test for its end, so it is repeated each
// frame until it returns 1.
int SaveSlotScrOutWait(SAVE_SLOT_SCR& s) { return s.obj == nullptr || s.obj->Out("out") != 0 ? 1 : 0; }

void SaveSlotScrRelease(SAVE_SLOT_SCR& s) {
    capCtl* fade = GetCmnFadeLayer();
    // The common fade layer was given an item of this layout, so it must let go of it before the
    // layout is deleted.
    fade->SetItemHandle(nullptr);
    fade->Term();
    if (s.obj) s.obj->FreeCsr();
    if (s.window >= 0) LayoutAnimReset(s.window);
    // Marks the slot as given back, so a second release does not reset a window that may belong to
    // someone else by then.
    s.window = -1;
    if (s.obj) s.obj->Release();
    delete s.obj;
    s.obj = nullptr;
    // Unbinds the hooks only if they still point here; if the other screen has taken over, its
    // binding is kept.
    if (hook_scr == &s) hook_scr = nullptr;
}

bool SaveSlotScrMsgIsOpen(const SAVE_SLOT_SCR& s) {
    // No window counts as open, otherwise a window that failed to start would block the machine's
    // input.
    return s.window < 0 || LayoutAnimGetState(s.window) == kWindowOpen;
}

int SaveSlotScrMouseBox(const SAVE_SLOT_SCR& s, float* x, float* y, float* w, float* h) {
    const int handle = Handle(s);
    Vantor_MenuBox box{};
    // The box is read into a local first, so the caller's four values stay untouched when 0 is
    // returned.
    if (handle < 0 || !Vantor_MenuMouseItemBox(handle, kItemCursor, &box)) return 0;
    *x = box.x, *y = box.y, *w = box.width, *h = box.height;
    return 1;
}
