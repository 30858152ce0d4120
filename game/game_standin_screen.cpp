#include "game/game_standin_screen.h"

#include "game/game_standin_input.h"

#include <cstring>

namespace {

constexpr int kKindPlayer = 6;

}  // namespace

int EvChapterDispIsActive(void) { return 0; }

int GetObjectPos(float* out, int kind, int) {
    std::memset(out, 0, 4 * sizeof(float));
    const PLYR_WRK* plyr = PlyrGetCurWrk();
    if (kind != kKindPlayer || !plyr) return 0;
    std::memcpy(out, plyr->pos, 4 * sizeof(float));
    return 1;
}

void MovieTitleDispMain(int, int, int, int, int, int, int) {}
