// The save point menu: three rows over the play screen's capture (save the
// game, open the album, leave), a cursor that remembers its row between
// visits, and a yes/no confirmation. Phase 41 drives it. Game thread only.
#pragma once

#include <cstdint>

struct B2D_HOOK_ARGS;

struct SAVEPOINT_MENU_ROW {
    int32_t item;     // layout item id
    int32_t text;     // message number in group 105
    int32_t confirm;  // confirmation message number in group 105
    int32_t phase;    // -1: leave
};
static_assert(sizeof(SAVEPOINT_MENU_ROW) == 16);
// The rows, ended by a row of -1.
extern const SAVEPOINT_MENU_ROW savepoint_menu_row[4];

constexpr int SAVEPOINT_MENU_CSR = 41;

void SavePointMenuCreate();
int SavePointMenuIsLoaded();
int SavePointMenuDrawRow(const B2D_HOOK_ARGS* args);
int SavePointMenuIsInEnd();
// One frame of the choice; 1 when a row was chosen.
int SavePointMenuSelect();
// One frame of the confirmation: 1 yes, -1 no or cancel, 0 undecided.
int SavePointMenuConfirm();
int SavePointMenuGetPhase();
int SavePointMenuOutWait();
// Keeps the cursor row, releases the cursor, clears the pad's
// stick-as-direction-pad word, and frees the sprites, the fade layer's
// binding, the yes/no window and the layout object.
void SavePointMenuRelease();
// The cursor row, and the row kept between visits (-1 none).
int SavePointMenuGetRow();
int SavePointMenuGetKeptRow();
