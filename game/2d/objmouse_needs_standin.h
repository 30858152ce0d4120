// Stand-ins for what the menu background, the menu utilities, the menu mouse
// and the HUD call of the hook lists and common windows, which are not built yet:
// the hook-list binder, the default GS draw state of custom hooks, the
// default item drawing and the packed text colour. Each keeps the name and
// signature of the real call, does the least its callers need and is weak,
// so that the unit that owns it takes its place.
#pragma once

#include <cstdint>

#include "game/2d/B2dCtl.h"

// One row of a hook list; a row without a hook function ends the list.
struct B2D_HOOK_REC {
    B2D_HOOK_FUNC func;
    uint32_t slot;     // 0 the item's own sprite hook, else its own quad hook
    int32_t id;        // the item, when no name is given
    const char* name;  // the item by name, or none
};

// Binds every row's hook to its item (by name when the row has one, else by
// id); an item not found is passed on as none.
void B2dSetHookList(int handle, const B2D_HOOK_REC* list);
// Forgets the engine's current texture and writes the layout defaults of
// TEST_1 and ZBUF_1.
void SetDefaultGsDrawState();
// The installed sprite hook with the record, so a custom hook can draw its
// item normally.
int B2dDrawItemDefault(const B2D_HOOK_ARGS* args);
// The text colour from a packed 0xBBGGRR value.
void SetCurColorPacked(uint32_t colour);
