/*
 * Keeps the saved event flags that show or hide certain map items, and swaps the sprite of two
 * items while the player is in a special room.
 */
#include "game/map/MarkEvent.h"

#include <cstring>

#include "game/player/player.h"
#include "game/ingame/ingame_save.h"
#include "game/ingame/ingame_wrk.h"
#include "game/menu/map_screen.h"
#include "game/menu/story_menu_map.h"

int8_t mark_event_flag[16];

void MarkEventFlagClear() { std::memset(mark_event_flag, 0, sizeof mark_event_flag); }

void MarkEventFlagSet(int flag, int value) {
    // Other flag numbers are ignored; the save block still carries all 16 bytes.
    if (flag >= 0 && flag <= 5) mark_event_flag[flag] = static_cast<int8_t>(value);
}

int MarkEventFlagSaveGet(void** out) {
    *out = mark_event_flag;
    return sizeof mark_event_flag;
}

int MarkEventIsDrawn(int floor, int layer, int item) {
    if (ingame_wrk.world == 1) floor += 3;
    struct Row {
        int floor, layer, item, flag;
    };
    static constexpr Row rows[] = {
        {3, 1, 1010, 0}, {4, 0, 1002, 1}, {2, 0, 1030, 2}, {2, 0, 1025, 3}, {2, 0, 1034, 4}, {2, 0, 1031, 5},
    };
    // A listed item follows its flag and is hidden while that is 0; an unlisted one is drawn.
    for (const Row& r : rows)
        if (r.floor == floor && r.layer == layer && r.item == item) return mark_event_flag[r.flag];
    return 1;
}

int MarkEventIsSpecialRoom() {
    const PLYR_WRK* plyr = PlyrGetCurWrk();
    return MapAreaNoGet() == 42 && plyr != nullptr && plyr->room_stage >= 2 && plyr->room_stage <= 9 ? 1 : 0;
}

// Outputs change only when 1 is returned. x is shifted in place by the map scale: at 512 it moves
// 10 * 512 / 1024 = 5.
int MarkEventSpecialSprite(int layer, int floor, int item, void*, int* x, int* u, int* v, int* w, int* h) {
    if (floor != 4 || !MarkEventIsSpecialRoom()) return 0;
    if (layer == 0 && item == 1010) {
        *u = 185;
        *v = 206;
        *w = 46;
        *h = 47;
        *x += 10 * StoryMapGetScale() / 1024;
        return 1;
    }
    if (layer == 1 && item == 1006) {
        *u = 164;
        *v = 59;
        *w = 46;
        *h = 47;
        return 1;
    }
    return 0;
}
