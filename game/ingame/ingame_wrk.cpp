#include "game/ingame/ingame_wrk.h"

INGAME_WRK ingame_wrk;
TITLE_START_FLG title_start_flg;
int32_t title_item_open[4];

namespace {

int32_t title_item_open_bak[4];

}  // namespace

int IngameWrkSaveGet(void** out) {
    *out = &ingame_wrk;
    return sizeof ingame_wrk;
}

int IngameWrkGetDifficulty(int mode) { return mode == 2 ? 1 : ingame_wrk.difficulty; }

int TitleMenuItemOpenSaveGet(void** out) {
    *out = title_item_open;
    return sizeof title_item_open;
}

void TitleMenuItemOpenBackup(void) {
    for (int i = 0; i < 4; ++i) title_item_open_bak[i] = title_item_open[i];
}

void TitleMenuItemOpenMerge(void) {
    for (int i = 0; i < 4; ++i) title_item_open[i] |= title_item_open_bak[i];
}
