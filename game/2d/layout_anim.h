// Layout-animation windows: the game's common pop-up windows (message views,
// item get, layout messages, the pause menu, yes/no questions, the save-slot
// choice, the menu window) are layout files run by this small manager. A
// caller opens a window by type number; the window takes one of 8 slots,
// loads the type's layout, and is stepped once a frame through loading (1),
// open (2: hooks installed, opening label played, the type's input step),
// closing (3: closing animation, then the type's close step) and closed (4)
// back to free (0). A closed window reports state 4 for one step.
//
// A window that cannot open answers as closed. One asked for when no slot
// is free is not started (-1), and slot -1 reads as just closed (state 4,
// changed). One without its layout (its request refused, or its file no
// layout) shows nothing: if it waits for the player (messages, message
// views, the pause menu, the menu window) it opens and closes at once
// (open, closing and closed on three steps), unless its caller keeps it open
// and closes it itself; the windows their
// caller drives (yes/no, save-slot choice, item get) go on unseen as the
// caller asks. Either way, a window that waits for the player and could not
// open counts as answered with its cancel answer: what its caller reads of
// its record through its own slot (the layout message's result and cursor,
// the menu window's result and input, the pause menu's choice) is that
// answer. The mark is the window's, not the record's: another window of the
// same record, shown, is answered by the player. Every window that opens
// switches the stick-as-d-pad setting on (a push) and every window that
// finishes restores it (a pop). The same module loads the language texture
// pack. Game thread only.
#pragma once

#include "game/2d/B2dCtl.h"

#include <cstdint>

constexpr int LAYOUT_ANIM_SLOTS = 8;
constexpr int LAYOUT_ANIM_TYPES = 13;

// Window flags.
enum : uint32_t {
    LAYOUT_ANIM_PAUSE = 1,       // the type's input step is not run
    LAYOUT_ANIM_HOLD = 2,        // not opened even when the layout is ready
    LAYOUT_ANIM_OPEN_LAYOUT = 4, // opening label "layout" instead of "in"
    LAYOUT_ANIM_OPEN_NEW = 8,    // opening label "NewLabel_0" (wins over 4)
};

struct LAYOUT_ANIM {
    int32_t slot;        // the slot's own number
    int32_t type;        // 0-12
    int32_t offset_y;    // the layout is placed at (0, offset_y) on opening
    int32_t prev_state;  // the state at the start of the last step
    int32_t state;       // 0 free, 1 loading, 2 open, 3 closing, 4 closed
    int32_t handle;      // layout handle, -1 none
    uint32_t flags;
    B2D_ITEM* alpha_item;  // its animated alpha replaces `alpha` when set
    int32_t alpha;         // 0-128
    int32_t alpha_scale;   // 128 = 1.0
};

// A text item of a window layout: the item prints message {group, number}.
struct LAYOUT_ANIM_ITEM {
    int32_t id;  // below 0 ends a list
    int32_t group;
    int32_t number;
};

// Window callbacks take the layout handle. Update returns non-zero when the
// window starts closing, close non-zero when it is finished; the results of
// load and open are ignored.
typedef int (*LAYOUT_ANIM_FUNC)(int handle);

struct LAYOUT_ANIM_TBL {
    int32_t type;
    int32_t file_no;  // types 4 and 7 add the language index
    LAYOUT_ANIM_FUNC load, open, update, close;
    const LAYOUT_ANIM_ITEM* items;  // none for no text items
};

extern LAYOUT_ANIM layout_anim[LAYOUT_ANIM_SLOTS];
extern const LAYOUT_ANIM_TBL layout_anim_tbl[LAYOUT_ANIM_TYPES];

// The slot of the new window; -1 for a type outside 0-12 or when all slots
// are active. An active window of the same type is closed first at once (no
// closing animation).
int LayoutAnimStart(int type, int offset_y);
// Closes a window at once, without its closing animation: its close step
// runs (a layout message's keep-open is cleared there), the stick-as-d-pad
// setting is restored and its layout released. For the windows a screen
// keeps open until it leaves; nothing for a free slot.
void LayoutAnimCloseNow(int slot);
// Per-frame step of all slots.
void LayoutAnimMain();
// How many steps LayoutAnimMain has run (wrapping), so that a screen (and
// the phase controller, which steps the windows of a frame that no phase
// stepped) can tell whether the windows were already stepped since it last
// looked.
uint32_t LayoutAnimGetStepCount();
// 1 when the window LayoutAnimStart gave this slot could not open: it got no
// slot (-1), or it waits for the player and opened without its layout. It
// counts as answered with its cancel answer. The mark holds after the
// window has closed, until the slot is given to another window.
int LayoutAnimIsUnseen(int slot);

// Slot operations; slots outside 0-7 (a window that got no slot) read as
// just closed and ignore writes.
int LayoutAnimGetState(int slot);
int LayoutAnimIsStateChanged(int slot);  // 1 when the last step changed the state
int LayoutAnimIsDataReady(int slot);     // BpCtlIsDataReady of the slot's layout
// 1 while the window waits for its layout (BpCtlIsLoading); 0 once it is set
// up, and for a window without one.
int LayoutAnimIsLoading(int slot);
void LayoutAnimSetFlag(int slot, int bits);
void LayoutAnimClearFlag(int slot, int bits);
void LayoutAnimSetAlpha(int slot, int alpha);
int LayoutAnimGetAlpha(int slot);
void LayoutAnimSetAlphaScale(int slot, int scale);
// A layout item whose animated alpha drives the window's alpha.
void LayoutAnimSetAlphaItem(int slot, B2D_ITEM* item);
void LayoutAnimSetAlphaItemById(int slot, int handle, int id);
void LayoutAnimSetAlphaItemByName(int slot, int handle, const char* name);

LAYOUT_ANIM* LayoutAnimGetSlot(int slot);
// State not 0, and a layout held or (a window without one) not yet closed.
int LayoutAnimIsActive(const LAYOUT_ANIM* anim);
LAYOUT_ANIM* LayoutAnimFindType(int type);        // the first active slot of the type
int LayoutAnimIsAnyActive();
// 1 while some slot is not free (state not 0): a step still moves it on,
// a closed window's last step included.
int LayoutAnimNeedsStep();
// 1 when some active window's alpha times its alpha scale reaches 128.
int LayoutAnimIsAnyVisible();

const LAYOUT_ANIM_TBL* LayoutAnimGetTypeTbl(int type);
const LAYOUT_ANIM_TBL* LayoutAnimGetTypeTblByHandle(int handle);
const LAYOUT_ANIM_ITEM* LayoutAnimFindItemAttr(int handle, int id);
// Installs LayoutAnimItemHook on every item of the row's list.
void LayoutAnimSetItemHooks(int handle, const LAYOUT_ANIM_TBL* row);
int LayoutAnimItemHook(const B2D_HOOK_ARGS* args);
// 1 when the layout's longest animation is not playing.
int LayoutAnimIsPlayEnd(int handle);

// Reset: pops the stick-as-d-pad stack once, then releases the slot's layout
// (every slot's for -1) and frees the slot(s). ResetOne does not pop;
// ResetAll pops once and resets all. Clear only frees, releasing nothing.
void LayoutAnimReset(int slot);
void LayoutAnimResetOne(int slot);
void LayoutAnimResetAll();
void LayoutAnimClear(int slot);
void LayoutAnimClearAll();

// In-game start: the stick-as-d-pad stack emptied and every slot cleared.
void Anim2dInit();

// The language texture pack (file 2761 plus the language) into its fixed
// buffer: the load request, or -1. LangTexSend uploads one of its pictures.
int LangTexLoadReq();
void LangTexSend(int index);
// The TEX0 value of picture `index` of the pack, 0 for a picture it lacks.
uint64_t LangTexGetTex0(int index);
