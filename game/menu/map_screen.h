// The map screen of the story menu: the map frame and label layouts around
// two floor layers (one shown, one loading the next floor), the door and
// event marks, the room picture and names of the room at the centre of the
// view, and the draw hooks that colour the floor plans' rooms by what the
// player knows of them. Also the answers the 2D map's records ask of it:
// which floor and layer is drawn, an item's door number and draw state, the
// two label prefixes left out of measuring. Game thread only.
#pragma once

#include <cstdint>

#include "game/2d/B2dCtl.h"
#include "game/map/MapLayer.h"
#include "game/map/MapSnap.h"
#include "game/map/MarkDat.h"
#include "game/map/MarkEvent.h"

struct MENU_PIC;

constexpr int MAP_SCREEN_FRAME_FILE = 4861;
constexpr int MAP_SCREEN_LABEL_FILE = 4856;  // + the language index
constexpr int MAP_SCREEN_VIEW_ITEM = 1004;
constexpr int MAP_SCREEN_BG_ITEM = 1003;
constexpr int MAP_SCREEN_ROOM_PIC = 4927;  // + the row's picture number
constexpr int MAP_SCREEN_SPR_MAX = 16;
constexpr int MAP_SCREEN_NOT_DOOR = CMarkDoor::kNotDoor;

// Room draw states of MapSnapItemGetState.
enum : int {
    MAP_ROOM_VISITED = 0,
    MAP_ROOM_KNOWN = 1,
    MAP_ROOM_SELECTED = 2,
    MAP_ROOM_HIDDEN = 3,
    MAP_ROOM_NO_ROW = 4,
};

// What the screen reads of a room row: the area name (message of group 0),
// the room name (message of group 122) and the room picture (file 4927 + it,
// negative: none); the row is shown at all only with flag 0x10.
inline int MapRowAreaMsg(const MAP_SNAP_ROW* row) { return row->room; }
inline int MapRowRoomMsg(const MAP_SNAP_ROW* row) { return row->place; }
inline int MapRowPicture(const MAP_SNAP_ROW* row) { return int16_t(row->map_no); }
inline bool MapRowVisible(const MAP_SNAP_ROW* row) { return row != nullptr && (row->flags & 0x10) != 0; }

class CMapScreen {
public:
    CMapScreen();
    virtual ~CMapScreen();

    void LoadReq();
    // The layer that is not shown loads the floor; the flag is not used.
    void LoadFloor(int floor, int flag);
    // Both layers ready and both layouts loaded; each is drawn once while
    // loading.
    int IsReady();
    void Open(const char* label);
    // The other layer becomes the shown one; no room is selected.
    void SwapLayer();
    // The point between the four scroll arrows.
    void GetCentre(int* x, int* y);
    void ArrowUpdate(int moved);
    void SetHelp(int on);
    void PlayLabel(const char* label);
    // One frame of the whole screen with the shown layer scrolled to (x, y)
    // over the backdrop layout (none: a dark rectangle). Nothing when the
    // layouts were already stepped this frame.
    void Draw(int x, int y, int backdrop);
    int IsClosed();
    void Release();

    CMapLayer* Cur() { return &layer[cur]; }
    CMapLayer* Back() { return &layer[cur ^ 1]; }

    int32_t frame = -1;  // the map frame layout
    int32_t label = -1;  // texts and arrows
    CMapLayer layer[2];
    int32_t cur = 1;
    B2D_ITEM* view_item = nullptr;
    B2D_ITEM* bg_item = nullptr;
    int32_t help = 0;
    CMarkDoor doors;
    CMarkEvent events;
};

extern CMapScreen story_map_screen;

// One saved sprite of the selected room, drawn after the floor.
struct MAP_SCREEN_SPR {
    int32_t handle;
    int64_t slot[12];  // the sprite record as the hook had it
};

// Draw-time state.
extern CMapScreen* map_screen_drawn;
extern int32_t map_screen_floor;
extern int32_t map_screen_layer;
extern MAP_SNAP_ROW* map_screen_row;
extern MENU_PIC* map_screen_pic;
extern int32_t map_screen_pic_asked;  // the picture asked for last, -1 none
extern MAP_SCREEN_SPR map_screen_spr[MAP_SCREEN_SPR_MAX];
extern int32_t map_screen_spr_num;

// The three colour tables: rooms visited, rooms known from a map, the
// selected room.
struct MAP_SCREEN_CLUT {
    int32_t file;
    void* buf;
    int32_t load;
};
extern MAP_SCREEN_CLUT map_screen_clut[3];
void MapScreenClutLoad();
int MapScreenClutIsLoaded();
void MapScreenClutFree();
// Binds colour table `index` to a texture of the layout being drawn.
void MapScreenSetClut(int texture, int clut, int index);

// The four scroll arrows of the label layout and their pad buttons.
struct MAP_SCREEN_ARROW {
    int32_t item;
    uint16_t button;
};
extern const MAP_SCREEN_ARROW map_screen_arrow[4];

// Tells the draw hooks which floor and layer is being drawn.
void MapSnapSetDrawLayer(int floor, int layer);
// The door number of a map item: the number written after "door" in its
// name; -1 for other items.
int MapScreenItemGetDoor(B2D_ITEM* item);
// 1 when no door mark of that door exists yet, else whether it lies on the
// layer being drawn.
int MapScreenDoorCanAdd(int door);
// The room draw state of an item (the first argument is not read).
int MapSnapItemGetState(int handle, B2D_ITEM* item);
// True when the name begins with "R sa" or "R ex".
bool MapSnapNameIsRsaRex(const char* name);
// The measured bounds {left, top, right, bottom} of the map on screen.
const int32_t* MapRecGetRect();

int MapScreenSpriteHook(const B2D_HOOK_ARGS* args);
int MapScreenQuadHook(const B2D_HOOK_ARGS* args);
int MapScreenAreaNameHook(const B2D_HOOK_ARGS* args);
int MapScreenRoomNameHook(const B2D_HOOK_ARGS* args);
int MapScreenRoomPicHook(const B2D_HOOK_ARGS* args);
