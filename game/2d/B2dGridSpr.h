// Moves one layout item on a grid of fixed steps from the position it was
// created at. Game thread only.
#pragma once

#include "game/2d/B2dCtl.h"

#include <cstdint>

struct B2D_GRID_SPR {
    // The item of the layout holding the file, by name or id; its current
    // position becomes the base and its position is frozen.
    B2D_GRID_SPR(int file_no, const char* name, int step_x, int step_y);
    B2D_GRID_SPR(int file_no, int id, int step_x, int step_y);

    // Takes the base from the item's current position again.
    void Init(int step_x, int step_y);
    // position := (step x * column + base x, step y * row + base y)
    void SetPos(int column, int row);
    void SetDisp(int on);

    B2D_ITEM* item;
    int16_t base_x, base_y;
    int16_t step_x, step_y;
};
