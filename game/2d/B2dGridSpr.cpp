/*
 * Places a layout item on a grid by turning a column and row into a position measured from where
 * the item stood at construction. The constructors find the item, read its position as the base,
 * then freeze its x and y parts.
 */
#include "game/2d/B2dGridSpr.h"

#include "game/2d/B2dCtl_internal.h"
#include "game/2d/B2dSpr.h"
#include "game/2d/BpCtl.h"

B2D_GRID_SPR::B2D_GRID_SPR(int file_no, const char* name, int step_x, int step_y)
    : item(B2dCtlFindItemByName(BpCtlGetHandleByFileNo(file_no), name)) {
    Init(step_x, step_y);
    if (item) B2dInternal::FreezeParts(item, B2D_PART_X, B2D_PART_Y, true);
}

B2D_GRID_SPR::B2D_GRID_SPR(int file_no, int id, int step_x, int step_y)
    : item(B2dCtlFindItem(BpCtlGetHandleByFileNo(file_no), id)) {
    Init(step_x, step_y);
    if (item) B2dInternal::FreezeParts(item, B2D_PART_X, B2D_PART_Y, true);
}

// Reads through `item`, so the constructors set that first. Steps and base are cut to 16 bits.
void B2D_GRID_SPR::Init(int sx, int sy) {
    step_x = static_cast<int16_t>(sx);
    step_y = static_cast<int16_t>(sy);
    base_x = static_cast<int16_t>(B2dSprGetPartData(item, B2D_PART_X));
    base_y = static_cast<int16_t>(B2dSprGetPartData(item, B2D_PART_Y));
}

// With step x 20 and base x 100, column 3 gives 160; column 0 gives the base itself.
void B2D_GRID_SPR::SetPos(int column, int row) {
    B2dSprSetPos(item, step_x * column + base_x, step_y * row + base_y);
}

void B2D_GRID_SPR::SetDisp(int on) { B2dSprSetDisp(item, on != 0 ? 1 : 0); }
