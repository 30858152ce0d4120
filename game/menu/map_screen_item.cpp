// The map screen's name tests of layout items, kept apart from the screen so
// that the 2D map's records can use them on their own.
#include "game/menu/map_screen.h"

#include <cstring>

int MapScreenItemGetDoor(B2D_ITEM* item) {
    if (item == nullptr || item->name == nullptr) return -1;
    const char* at = std::strstr(item->name, "door");
    if (at == nullptr) return -1;
    const char* p = at + 4;
    if (*p < '0' || *p > '9') return -1;
    int n = 0;
    for (; *p >= '0' && *p <= '9' && n < 100000; ++p) n = n * 10 + (*p - '0');
    return n;
}

bool MapSnapNameIsRsaRex(const char* name) {
    return name != nullptr && (std::strncmp(name, "R sa", 4) == 0 || std::strncmp(name, "R ex", 4) == 0);
}
