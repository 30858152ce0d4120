// Stand-ins for what the 2D map's records, marks and floor layers ask of the
// map screen until it is built: which floor and layer it draws, its door
// items, an item's map state, the two label prefixes it keeps out of
// measuring and the story map's scale. Each keeps the name and signature of
// the real call and answers from MapScreenStandin, which tests set. The unit
// that owns them replaces this file (both together fail the link).
#pragma once

#include <cstdint>

struct B2D_ITEM;

// Tells the draw hooks which floor and layer is being drawn.
void MapSnapSetDrawLayer(int floor, int layer);
// The door index of a door item of the map screen, negative for other items.
// Here: an item whose name begins with "door" followed by digits is door
// number that value.
int MapScreenItemGetDoor(B2D_ITEM* item);
// The map state of an item of a layout; states above 2 are not measured.
// Here: MapScreenStandin's state for that item, else 0.
int MapSnapItemGetState(int handle, B2D_ITEM* item);
// True when the name begins with "Rsa" or "Rex".
bool MapSnapNameIsRsaRex(const char* name);
// The story map's scale, 1024 = 1.0.
int StoryMapGetScale();

namespace MapScreenStandin {

struct State {
    int drawFloor = -1;
    int drawLayer = -1;
    int drawLayerCalls = 0;
    const B2D_ITEM* stateItem = nullptr;  // the item that has stateValue
    int stateValue = 0;
    int storyScale = 1024;
};
State& Get();

}  // namespace MapScreenStandin
