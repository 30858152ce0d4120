#include "game/menu/map_screen_standin.h"

#include "game/2d/B2dCtl.h"

#include <cstring>

namespace MapScreenStandin {

State& Get() {
    static State state;
    return state;
}

}  // namespace MapScreenStandin

void MapSnapSetDrawLayer(int floor, int layer) {
    MapScreenStandin::State& s = MapScreenStandin::Get();
    s.drawFloor = floor;
    s.drawLayer = layer;
    ++s.drawLayerCalls;
}

int MapScreenItemGetDoor(B2D_ITEM* item) {
    if (item == nullptr || item->name == nullptr || std::strncmp(item->name, "door", 4) != 0) return -1;
    const char* p = item->name + 4;
    if (*p < '0' || *p > '9') return -1;
    int n = 0;
    for (; *p >= '0' && *p <= '9' && n < 100000; ++p) n = n * 10 + (*p - '0');
    return n;
}

int MapSnapItemGetState(int, B2D_ITEM* item) {
    const MapScreenStandin::State& s = MapScreenStandin::Get();
    return item != nullptr && item == s.stateItem ? s.stateValue : 0;
}

bool MapSnapNameIsRsaRex(const char* name) {
    return name != nullptr && (std::strncmp(name, "Rsa", 3) == 0 || std::strncmp(name, "Rex", 3) == 0);
}

int StoryMapGetScale() { return MapScreenStandin::Get().storyScale; }
