// What screens share to customise a layout: hook lists that bind draw hooks
// to items by name or id, the GS state every custom hook restores, text
// helpers (alignment from an item name's suffix, printing a message at an
// item's quad), the stick-as-d-pad stack the windows push and pop, and the
// menu input reader. Game thread only.
#pragma once

#include "game/2d/B2dCtl.h"

#include <cstdint>

// One row of a hook list; a row without a hook ends the list. Slot 0 binds
// the item's own sprite hook, any other slot its own quad hook. The item is
// found by name when the row has one, else by id.
struct B2D_HOOK_REC {
    B2D_HOOK_FUNC func;
    uint32_t slot;
    int32_t id;
    const char* name;
};

void B2dSetHookList(int handle, const B2D_HOOK_REC* list);

// Forgets the current layout texture and writes the layout TEST_1 and
// ZBUF_1; every hook that prints or draws with its own state ends with it.
void SetDefaultGsDrawState();
// Call the installed sprite or quad hook (a custom hook drawing the item
// normally).
int B2dDrawItemDefault(const B2D_HOOK_ARGS* args);
int B2dDrawQuadDefault(const B2D_HOOK_ARGS* args);

// Alignment from an item name: longer than 2 characters and ending in "_M"
// 2 (centred), in "_R" 1 (right), else 0 (left).
int GetLabelSuffixType(const char* name);
// Anchor x of a quad (corners top-left, bottom-left, bottom-right,
// top-right): the first corner's x for 0 and 1, the middle of the first and
// last corners for 2, -1 otherwise.
int LabelAlignGetX(int align, const int32_t (*quad)[2]);

// The text colour from 0xBBGGRR.
void SetCurColorPacked(uint32_t colour);
// The first line of message {group, number} in the current colour; nothing
// for a message the text file does not hold.
void MsgPrintAt(int group, int number, int x, int y, int alpha, int pri, int x_gap, int y_gap, int align);
// The picture key of the document whose title message is {group, number}:
// its document number (the letters 81-85 carry the tutorial picture sets of
// the same numbers), or -1 when no document has that message.
int MsgGetPicKey(int group, int number);

// The stick-as-d-pad setting of pad port 0, saved on a stack of 16: push
// saves it and sets the value, pop restores the saved one (an empty stack
// restores entry 0). Pushes past 16 are counted and set the value; their
// pops leave the setting as it is.
void PadStickDpadStackReset();
void PadStickDpadPush(int value);
int PadStickDpadPop();
int PadStickDpadDepth();

// The first new press: confirm 1, cancel 2, left 3, right 4, up 5, down 6;
// 0 for none. No sound.
int PadTrgGetMenuInput();

// Hook-item form of a hook record (slots: 0 name, 5 corners, 7 colour,
// 10 alpha). Text hooks are bound to items by the layout file's ids and
// names; HookIsText tells whether the item being drawn really is a hook item
// whose record has this form (the other forms hold no corners there).
bool HookIsText();
// The same for a sprite item, whose record has the sprite form; the cursor
// hooks that redraw a record with the sprite hook draw only such items.
bool HookIsSprite();
// The item's name and its quad's four corners; null unless HookIsText, so
// that a layout binding a text hook to an item of another form, whose
// record holds other values there, draws nothing with it.
const char* HookArgName(const B2D_HOOK_ARGS* a);
const int32_t (*HookArgQuad(const B2D_HOOK_ARGS* a))[2];
inline uint32_t HookArgColour(const B2D_HOOK_ARGS* a) { return static_cast<uint32_t>(a->slot[7]); }
inline int HookArgAlpha(const B2D_HOOK_ARGS* a) { return static_cast<int>(a->slot[10]); }

struct MENU_PIC;
// Draws a picture player's shown and incoming pictures at (x, y), depth 0
// and priority 160, with alpha 0.0-1.0.
void MenuPicDrawAt(MENU_PIC* pic, int x, int y, float alpha);
// Moves the item being drawn to (x, y) and draws its sprite record there
// with the installed sprite hook at once.
int B2dDrawItemMovedTo(const B2D_HOOK_ARGS* args, int x, int y);

// Text hooks of the windows; each sets the text colour, prints and restores
// the default GS draw state. Centred: the first line of a message centred
// between the quad's first and third corners. Aligned: aligned by the item
// name's suffix, with a depth priority. Page: the shown page of a message
// at the quad's first corner in the record's colour.
constexpr uint32_t HOOK_TEXT_UNSELECTED = 0xABF4D6;  // (214, 244, 171)
// A list of choices: the selected row and the others.
constexpr uint32_t HOOK_TEXT_CHOICE_ON = 0xCDD380;   // (128, 211, 205)
constexpr uint32_t HOOK_TEXT_CHOICE_OFF = 0x797480;  // (128, 116, 121)
void HookPrintCentred(const B2D_HOOK_ARGS* args, uint32_t colour, int group, int number);
void HookPrintAligned(const B2D_HOOK_ARGS* args, uint32_t colour, int group, int number, int pri);
void HookPrintPage(const B2D_HOOK_ARGS* args, int group, int number);
// The text value (part 11) of the item being drawn.
int HookTextPriority();
// Draws a sprite record with its texel origin replaced: (u_own, v_own) when
// `own`, else the other. The two cursor images of a two-way choice swap so.
void HookDrawSwappedCursor(const B2D_HOOK_ARGS* args, bool own, int u_own, int v_own, int u_other, int v_other);
