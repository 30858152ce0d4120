/*
 * Draws the map page in passes and sorts the map's pieces on the way. CMapScreen::Draw sets the
 * view rectangle and the globals, then draws the current layer with the sprite and quad hooks
 * installed. The hooks draw visited and known rooms at once, but put the selected room's sprites
 * in a list and doors and other pieces in the screen's door collection, so that these land on top
 * of the rooms. The label layout with names and picture comes last. The order of use is LoadReq
 * and LoadFloor, IsReady until it returns nonzero, Open, Draw each frame, IsClosed and then
 * Release.
 */
#include "game/menu/map_screen.h"

#include <algorithm>
#include <cstring>

#include "game/2d/B2dHit.h"
#include "game/2d/B2dSpr.h"
#include "game/2d/BpCtl.h"
#include "game/2d/BpDraw.h"
#include "game/2d/BpTex.h"
#include "game/2d/g2d_draw.h"
#include "game/2d/layout_hook.h"
#include "game/2d/menu_draw_tex.h"
#include "game/2d/menu_util.h"
#include "game/common/cap_ctl.h"
#include "game/file/fileload.h"
#include "game/file/filetable.h"
#include "game/graph3d/gs_reg.h"
#include "game/map/MapRec.h"
#include "game/menu/menu_page_util.h"
#include "game/system/heap.h"
#include "game/system/pad_wrk.h"
#include "game/system/sys_wrk.h"

CMapScreen story_map_screen;

// Set only while Draw runs. The hooks use story_map_screen when it is null, and MapAlpha then
// scales by full alpha.
CMapScreen* map_screen_drawn = nullptr;
// Floor and layer whose pieces are being drawn, set through MapSnapSetDrawLayer and read by the
// hooks.
int32_t map_screen_floor = 0;
int32_t map_screen_layer = 0;
// The row under the cursor, compared by address to find the selected room. Draw refreshes it from
// the current layer; SwapLayer and Release clear it.
MAP_SNAP_ROW* map_screen_row = nullptr;
MENU_PIC* map_screen_pic = nullptr;
// Sprites of the selected room gathered during one Draw; the count returns to 0 at the start of
// the next.
MAP_SCREEN_SPR map_screen_spr[MAP_SCREEN_SPR_MAX];
int32_t map_screen_spr_num = 0;
// The picture file last requested. Open sets it to -1, which matches neither a file nor the -2 for
// no picture, so the first Draw always requests.
int32_t map_screen_pic_asked = -1;

// Colour tables by index: 0 for visited rooms, 1 for known ones, 2 for the selected room. A null
// buffer means the table is not there and the texture keeps its own.
MAP_SCREEN_CLUT map_screen_clut[3] = {{4864, nullptr, -1}, {4865, nullptr, -1}, {4866, nullptr, -1}};

const MAP_SCREEN_ARROW map_screen_arrow[4] = {
    {1031, PAD_UP}, {1017, PAD_LEFT}, {1016, PAD_DOWN}, {1032, PAD_RIGHT}};

namespace map_screen_local {

constexpr uint64_t kTex1Linear = 0x100000021;
constexpr uint64_t kTex1Point = 0x100000000;
constexpr uint64_t kTestCurRoom = 0x7000D;
// Differs from kZbufDefault only in bit 32, the GS's depth write mask: depth is written while the
// selected room is drawn and left alone otherwise.
constexpr uint64_t kZbufCurRoom = 0xA000118;
constexpr uint64_t kTestDefault = 0x30003;
constexpr uint64_t kZbufDefault = 0x10A000118;
constexpr int kPicW = 108;
constexpr int kPicH = 60;
constexpr int kAreaGroup = 0;
constexpr int kRoomGroup = 122;

// The scissor register value of the rectangle x0..x1, y0..y1.
uint64_t Scissor(int x0, int y0, int x1, int y1) {
    // Each field of the register has 11 bits, so a coordinate is held to 0..0x7FF; a view starting
    // at x = -5 gives 0 instead of spilling into the other fields.
    auto c = [](int v) { return uint64_t(v < 0 ? 0 : v > 0x7FF ? 0x7FF : v); };
    return c(x0) | c(x1) << 16 | c(y0) << 32 | c(y1) << 48;
}

// A missing item counts as alpha 128, which leaves a value scaled by it unchanged.
int ItemAlpha(const B2D_ITEM* item) { return item != nullptr ? B2dSprGetPartData(item, B2D_PART_ALPHA) : 128; }

// The hook record's alpha scaled by the backdrop item's alpha.
int64_t MapAlpha(int64_t alpha) {
    const CMapScreen* s = map_screen_drawn;
    // Makes the map fade together with the backdrop item: a piece of alpha 64 under a backdrop
    // alpha of 64 is drawn with 64 * 64 / 128 = 32.
    return alpha * ItemAlpha(s != nullptr ? s->bg_item : nullptr) / 128;
}

// Whether a screen box lies wholly outside the map view.
bool OutsideView(int64_t left, int64_t top, int64_t right, int64_t bottom) {
    const int32_t* v = map_rec.view;
    // A box that only touches an edge of the view still counts as inside.
    return right < v[0] || left > v[2] || bottom < v[1] || top > v[3];
}

bool IsDoorItem(B2D_ITEM* item, int* door) {
    *door = item != nullptr ? MapScreenItemGetDoor(item) : -1;
    return *door >= 0;
}

// Whether the item lies over a visited room of the floor drawn.
bool OnVisitedRoom(B2D_ITEM* item) {
    return MapSnapCheckItemRect(item, 0, map_screen_floor, map_screen_layer) != 0;
}

bool LayoutLoaded(int handle) { return handle >= 0 && BpCtlIsDataReady(handle) == 1; }

void DrawCurRoom() {
    // Runs after the layer has been drawn, so the selected room covers its neighbours.
    if (map_screen_spr_num <= 0) return;
    // With this test and depth writes on, a pixel passes only if its depth is greater than the
    // stored one. Where two pieces of equal depth overlap, the second is not blended over the
    // first.
    SetGsRegCached(kTestCurRoom, GS_REG_TEST_1, 0);
    SetGsRegCached(kZbufCurRoom, GS_REG_ZBUF_1, 0);
    for (int i = 0; i < map_screen_spr_num; ++i) {
        const MAP_SCREEN_SPR& s = map_screen_spr[i];
        // Zeroed first, because the saved slots need not fill the whole record.
        B2D_HOOK_ARGS a{};
        std::memcpy(a.slot, s.slot, sizeof s.slot);
        if (map_screen_clut[2].buf != nullptr) BpTexSetClut(s.handle, int(s.slot[0]), map_screen_clut[2].buf);
        B2dDrawSpriteDirect(&a);
    }
    // Later drawing expects the usual test and masked depth writes, so both are put back.
    SetGsRegCached(kTestDefault, GS_REG_TEST_1, 0);
    SetGsRegCached(kZbufDefault, GS_REG_ZBUF_1, 0);
}

const B2D_HOOK_REC map_screen_menu_hooks[] = {
    {MapScreenAreaNameHook, 0, 1024, nullptr},
    {MapScreenRoomNameHook, 0, 1026, nullptr},
    {MapScreenRoomPicHook, 0, 1021, nullptr},
    {nullptr, 0, -1, nullptr},
};

}  // namespace map_screen_local

// ---- The screen ---------------------------------------------------------------------

CMapScreen::CMapScreen() = default;

// Releases no layout and no picture; Release does that and has to be called before the screen
// goes.
CMapScreen::~CMapScreen() {}

void CMapScreen::LoadReq() {
    using namespace map_screen_local;
    frame = BpCtlLoadReq(MAP_SCREEN_FRAME_FILE, nullptr);
    // Only the label layout depends on the language; the frame is the same file for all of them.
    label = BpCtlLoadReq(MAP_SCREEN_LABEL_FILE + GetSysWrk()->GetLanguage(), nullptr);
}

// Loads into the layer not shown, so the current floor stays in use until SwapLayer.
void CMapScreen::LoadFloor(int floor, int) { Back()->Load(floor); }

int CMapScreen::IsReady() {
    using namespace map_screen_local;
    // The result is only ever cleared, never returned early, so both layouts get their
    // BpCtlDrawOne call on each poll while they are loading.
    int ready = layer[0].IsReady() && layer[1].IsReady();
    for (int h : {frame, label}) {
        if (BpCtlGetState(h) == BP_STATE_LOADING) BpCtlDrawOne(h);
        if (BpCtlIsLoading(h)) ready = 0;
    }
    return ready;
}

void CMapScreen::Open(const char* name) {
    using namespace map_screen_local;
    help = 0;
    PlayLabel(name);
    // The items are looked up in the loaded frame layout, so IsReady must have returned nonzero
    // before Open.
    view_item = B2dCtlFindItem(frame, MAP_SCREEN_VIEW_ITEM);
    bg_item = B2dCtlFindItem(frame, MAP_SCREEN_BG_ITEM);
    delete map_screen_pic;
    map_screen_pic = new MENU_PIC(0);
    map_screen_pic->w = kPicW;
    map_screen_pic->h = kPicH;
    map_screen_pic->auto_run = 1;  // the room's picture fades in, and over the last one
    map_screen_pic_asked = -1;
}

void CMapScreen::SwapLayer() {
    using namespace map_screen_local;
    cur ^= 1;
    // Both copies of the picked row are cleared, so a row from the floor just left cannot name or
    // highlight a room on the new one.
    Cur()->picked_row = nullptr;
    map_screen_row = nullptr;
}

// Takes one point from each of the four arrows' screen rectangles and returns their mean, so the
// centre follows the label layout and not a fixed position.
void CMapScreen::GetCentre(int* x, int* y) {
    using namespace map_screen_local;
    int64_t sx = 0, sy = 0;
    for (const MAP_SCREEN_ARROW& a : map_screen_arrow) {
        B2D_RECT r{};
        B2dItemGetScreenRect(&r, B2dCtlFindItem(label, a.item), label);
        sx += r.x + r.w / 4;
        sy += r.y + r.h / 4;
    }
    *x = int(sx / 4);
    *y = int(sy / 4);
}

void CMapScreen::ArrowUpdate(int moved) {
    using namespace map_screen_local;
    for (const MAP_SCREEN_ARROW& a : map_screen_arrow) {
        B2D_ITEM* item = B2dCtlFindItem(label, a.item);
        if (item == nullptr) continue;
        // The arrow of a held direction is frozen and its alpha is not set here. The others are
        // unfrozen and set to 32 while the map moves; when it does not move, all four get 0.
        if (moved && (pad_wrk[0].held & a.button) != 0) {
            B2dSprFreezePart(label, a.item, B2D_PART_ALPHA, 1);
        } else {
            B2dSprFreezePart(label, a.item, B2D_PART_ALPHA, 0);
            B2dSprSetAlpha(item, moved ? 32 : 0);
        }
    }
}

void CMapScreen::SetHelp(int on) {
    using namespace map_screen_local;
    // Without this test a call on every frame would start the animation again each time. The
    // values are compared as they are, so pass 0 or 1.
    if (help == on) return;
    help = on;
    BpPlayLabel(label, on ? "help_on" : "help_off");
}

void CMapScreen::PlayLabel(const char* name) {
    using namespace map_screen_local;
    BpPlayLabel(label, name);
    BpPlayLabel(frame, name);
}

void CMapScreen::Draw(int x, int y, int backdrop) {
    using namespace map_screen_local;
    // The frame has already been drawn, so nothing below may run twice, the picture's step
    // included.
    if (BpCtlIsFrameDone()) return;
    BpCtlFrameSkip();

    // What the hooks collect belongs to one frame, so both collections are emptied before the
    // layer is drawn.
    doors.Clear();
    Cur()->SetScroll(x, y);
    map_screen_spr_num = 0;
    if (map_screen_pic != nullptr) map_screen_pic->Step();
    // Must be set before any drawing of the map, because the hooks and MapAlpha find their screen
    // through it.
    map_screen_drawn = this;
    BpCtlDrawBegin();

    if (backdrop >= 0) {
        BpCtlDrawOne(backdrop);
    } else {
        // Without a backdrop layout the whole screen is covered with 4/10 of the backdrop item's
        // alpha: 128 gives 51.
        const int alpha = ItemAlpha(bg_item) * 4 / 10;
        DispSqrRect(0, 0, 640, 448, 0, 0, 0, 0, uint8_t(alpha));
    }
    BpCtlDrawOne(frame);

    B2D_RECT view{};
    // Stored as left, top, right and bottom for OutsideView. Without the view item the rectangle
    // stays all zero.
    if (view_item != nullptr) B2dItemGetScreenRect(&view, view_item, frame);
    map_rec.view[0] = view.x;
    map_rec.view[1] = view.y;
    map_rec.view[2] = view.x + view.w;
    map_rec.view[3] = view.y + view.h;
    SetGsRegCached(Scissor(view.x, view.y, view.x + view.w, view.y + view.h), GS_REG_SCISSOR_1, 0);

    // From here to BpCtlSetHooks the sprites and quads of the layer pass through the map's own
    // hooks.
    B2dSetSpriteFunc(MapScreenSpriteHook);
    B2dSetQuadFunc(MapScreenQuadHook);
    SetGsRegCached(0, GS_REG_CLAMP_1, 0);
    // Read before the layer is drawn, so if drawing it changes the pick, the highlight and names
    // follow on the next Draw.
    map_screen_row = Cur()->picked_row;
    const int want = MapRowVisible(map_screen_row) && MapRowPicture(map_screen_row) >= 0
                         ? MAP_SCREEN_ROOM_PIC + MapRowPicture(map_screen_row)
                         : -2;
    // Step has already run in this call, so a request made here is seen by it on the next Draw at
    // the earliest.
    if (map_screen_pic != nullptr && want != map_screen_pic_asked) {
        map_screen_pic->request = want;
        map_screen_pic_asked = want;
    }

    // Linear filtering is for the map only; the label layout below is drawn with point sampling.
    SetGsRegCached(kTex1Linear, GS_REG_TEX1_1, 0);
    Cur()->Draw();
    DrawCurRoom();
    doors.Draw();

    // The clip to the view has to end here, or the names and arrows outside it would be cut off.
    SetGsRegCached(Scissor(0, 0, 639, 447), GS_REG_SCISSOR_1, 0);
    // Ends the map's hooks before the label layout is drawn, so its sprites are not sorted as
    // rooms and doors.
    BpCtlSetHooks();
    SetGsRegCached(kTex1Point, GS_REG_TEX1_1, 0);
    B2dSetHookList(label, map_screen_menu_hooks);
    BpCtlDrawOne(label);
    if (CmnFadeLayerIsReady()) GetCmnFadeLayer()->Draw();
    BpCtlDrawEnd();
    map_screen_drawn = nullptr;
}

int CMapScreen::IsClosed() {
    using namespace map_screen_local;
    // Closed only when both layers are still and both layouts have finished the animation they
    // were given.
    return layer[0].IsStill() && layer[1].IsStill() && MenuLayoutStopped(frame) && MenuLayoutStopped(label) ? 1 : 0;
}

void CMapScreen::Release() {
    using namespace map_screen_local;
    layer[0].Release();
    layer[1].Release();
    for (int32_t* h : {&frame, &label}) {
        // The handle becomes -1 afterwards, so a second call does not release the layout again.
        if (*h >= 0) BpCtlRelease(*h);
        *h = -1;
    }
    // These point into the frame layout just released and must not be kept.
    view_item = bg_item = nullptr;
    delete map_screen_pic;
    map_screen_pic = nullptr;
    map_screen_row = nullptr;
}

// ---- Colour tables ------------------------------------------------------------------

void MapScreenClutLoad() {
    using namespace map_screen_local;
    for (MAP_SCREEN_CLUT& c : map_screen_clut) {
        // A table that already has its buffer is kept, so calling this again only retries the ones
        // that are absent.
        if (c.buf != nullptr) continue;
        const int size = GetFileSize(c.file);
        c.load = -1;
        // A file without a size, or a failed allocation, leaves load at -1: the rooms are then
        // drawn with the texture's own colours.
        if (size <= 0) continue;
        c.buf = heapCtrlMalloc(GetSystemHeapWrkP(), size);
        if (c.buf != nullptr) c.load = LoadReq(c.file, c.buf);
    }
}

int MapScreenClutIsLoaded() {
    using namespace map_screen_local;
    for (const MAP_SCREEN_CLUT& c : map_screen_clut)
        if (c.load >= 0 && !IsLoadEnd(c.load)) return 0;
    return 1;
}

void MapScreenClutFree() {
    using namespace map_screen_local;
    for (MAP_SCREEN_CLUT& c : map_screen_clut) {
        // An unfinished load still writes to the buffer, so it is cancelled and waited for before
        // the buffer is freed.
        if (c.load >= 0 && !IsLoadEnd(c.load)) FileLoadCancelWait(c.load);
        if (c.buf != nullptr) heapCtrlFree(GetSystemHeapWrkP(), c.buf);
        c.buf = nullptr;
        c.load = -1;
    }
}

void MapScreenSetClut(int texture, int clut, int index) {
    using namespace map_screen_local;
    if (index < 0 || index > 2 || map_screen_clut[index].buf == nullptr) return;
    (void)clut;
    BpTexSetClut(BpGetDrawHandle(), texture, map_screen_clut[index].buf);
}

// ---- Questions of the 2D map ------------------------------------------------------------

void MapSnapSetDrawLayer(int floor, int layer) {
    using namespace map_screen_local;
    map_screen_floor = floor;
    map_screen_layer = layer;
}

int MapScreenDoorCanAdd(int door) {
    using namespace map_screen_local;
    // A door already collected may get more pieces only from the layer that brought it in, so a
    // door present on both layers is not drawn twice.
    const CMarkDoor::Mark* mark = story_map_screen.doors.Find(door);
    return mark == nullptr || mark->layer == map_screen_layer ? 1 : 0;
}

int MapSnapItemGetState(int, B2D_ITEM* item) {
    using namespace map_screen_local;
    const MAP_SNAP_ROW* row = MapSnapItemGetRow(item);
    if (row == nullptr) return MAP_ROOM_NO_ROW;
    // Bit 0x10 decides first: without it a room is hidden whatever else is set. With it, 0x11 and
    // 0x13 give visited, or selected if this is the picked row, and 0x12 gives known.
    if ((row->flags & 0x10) == 0) return MAP_ROOM_HIDDEN;
    if (row->flags & 0x01) return row == map_screen_row ? MAP_ROOM_SELECTED : MAP_ROOM_VISITED;
    if (row->flags & 0x02) return MAP_ROOM_KNOWN;
    return MAP_ROOM_HIDDEN;
}

const int32_t* MapRecGetRect() { return map_rec.box; }

// ---- Draw hooks ---------------------------------------------------------------------

int MapScreenSpriteHook(const B2D_HOOK_ARGS* args) {
    using namespace map_screen_local;
    CMapScreen* screen = map_screen_drawn != nullptr ? map_screen_drawn : &story_map_screen;
    B2D_ITEM* item = B2dGetDrawItem();
    const int handle = BpGetDrawHandle();
    B2D_HOOK_ARGS a = *args;
    int64_t* s = a.slot;
    // Slots 3 and 4 are the size and slots 7 and 8 its scale, with 1024 as 1: a width of 64 at
    // scale 512 covers 32 pixels.
    if (OutsideView(s[5], s[6], s[5] + s[3] * s[7] / 1024, s[6] + s[4] * s[8] / 1024)) return 0;
    if (item != nullptr && !MarkEventIsDrawn(map_screen_floor, map_screen_layer, item->id)) return 0;

    int door = -1;
    if (IsDoorItem(item, &door)) {
        // Doors are collected here and drawn after all rooms; one that lies over no visited room
        // is dropped.
        if (OnVisitedRoom(item) && MapScreenDoorCanAdd(door))
            screen->doors.AddSprite(map_screen_layer, door, handle, int(s[0]), &s[1], MapAlpha(s[9]),
                                    uint32_t(s[10]), s[11]);
        return 0;
    }
    if (item != nullptr && MapSnapNameIsRsaRex(item->name) && !OnVisitedRoom(item)) return 0;

    if (item != nullptr) {
        int x = int(s[5]), u = int(s[1]), v = int(s[2]), w = int(s[3]), h = int(s[4]);
        // The call may replace the x position and the texture rectangle, so it works on copies
        // that are written back only when it reports a change; y is not touched.
        if (MarkEventSpecialSprite(map_screen_layer, map_screen_floor, item->id, nullptr, &x, &u, &v, &w, &h)) {
            s[5] = x;
            s[1] = u;
            s[2] = v;
            s[3] = w;
            s[4] = h;
        }
    }

    switch (MapSnapItemGetState(handle, item)) {
        case MAP_ROOM_SELECTED:
            // Sprites beyond the list's size are left out. The alpha is scaled here, so
            // DrawCurRoom uses it as it is.
            if (map_screen_spr_num < MAP_SCREEN_SPR_MAX) {
                MAP_SCREEN_SPR& spr = map_screen_spr[map_screen_spr_num++];
                spr.handle = handle;
                std::memcpy(spr.slot, s, sizeof spr.slot);
                spr.slot[9] = MapAlpha(s[9]);
            }
            break;
        case MAP_ROOM_VISITED:
        case MAP_ROOM_KNOWN: {
            const int clut = MapSnapItemGetState(handle, item) == MAP_ROOM_VISITED ? 0 : 1;
            MapScreenSetClut(int(s[0]), 0, clut);
            s[9] = MapAlpha(s[9]);
            B2dDrawSpriteDirect(&a);
            break;
        }
        case MAP_ROOM_NO_ROW:
            // A piece that belongs to no room is kept with the doors under MAP_SCREEN_NOT_DOOR and
            // so is drawn above the rooms.
            screen->doors.AddSprite(map_screen_layer, MAP_SCREEN_NOT_DOOR, handle, int(s[0]), &s[1], MapAlpha(s[9]),
                                    uint32_t(s[10]), s[11]);
            break;
        default:
            break;
    }
    return 0;
}

int MapScreenQuadHook(const B2D_HOOK_ARGS* args) {
    using namespace map_screen_local;
    CMapScreen* screen = map_screen_drawn != nullptr ? map_screen_drawn : &story_map_screen;
    B2D_ITEM* item = B2dGetDrawItem();
    const int32_t(*c)[2] = B2dArgPtr<const int32_t[2]>(args, 1);
    const int32_t(*uv)[2] = B2dArgPtr<const int32_t[2]>(args, 2);
    if (c == nullptr) return 0;
    int32_t none[4][2] = {};
    if (uv == nullptr) uv = none;
    // The corners can come in any order, so the box for the view test is built from the minimum
    // and maximum of all four.
    int64_t left = c[0][0], top = c[0][1], right = c[0][0], bottom = c[0][1];
    for (int i = 1; i < 4; ++i) {
        left = std::min<int64_t>(left, c[i][0]);
        right = std::max<int64_t>(right, c[i][0]);
        top = std::min<int64_t>(top, c[i][1]);
        bottom = std::max<int64_t>(bottom, c[i][1]);
    }
    if (OutsideView(left, top, right, bottom)) return 0;
    if (item != nullptr && !MarkEventIsDrawn(map_screen_floor, map_screen_layer, item->id)) return 0;
    const int handle = BpGetDrawHandle();
    const int tex = int(args->slot[0]);
    const int64_t alpha = MapAlpha(args->slot[3]);
    int door = -1;
    if (IsDoorItem(item, &door)) {
        if (OnVisitedRoom(item) && MapScreenDoorCanAdd(door))
            screen->doors.AddQuad(map_screen_layer, door, handle, tex, c, uv, alpha, uint32_t(args->slot[4]),
                                  args->slot[5]);
        return 0;
    }
    // Unlike sprites, quads are not sorted by room state: each one that is not a door goes into
    // the collection.
    screen->doors.AddQuad(map_screen_layer, MAP_SCREEN_NOT_DOOR, handle, tex, c, uv, alpha, uint32_t(args->slot[4]),
                          args->slot[5]);
    return 0;
}

int MapScreenAreaNameHook(const B2D_HOOK_ARGS* args) {
    using namespace map_screen_local;
    int x, y;
    // Without a visible picked row no name is printed, so an unknown room does not give itself
    // away.
    if (!MapRowVisible(map_screen_row) || !MenuHookXY(args, &x, &y)) return 0;
    B2dHookPrintMsgLine(kAreaGroup, MapRowAreaMsg(map_screen_row), 0, x, y, HookArgColour(args), MenuHookAlpha(args),
                        MenuHookFlags(args));
    SetDefaultGsDrawState();
    return 0;
}

int MapScreenRoomNameHook(const B2D_HOOK_ARGS* args) {
    using namespace map_screen_local;
    int x, y;
    if (!MapRowVisible(map_screen_row) || !MenuHookXY(args, &x, &y)) return 0;
    B2dHookPrintMsgLine(kRoomGroup, MapRowRoomMsg(map_screen_row), 0, x, y, HookArgColour(args), MenuHookAlpha(args),
                        MenuHookFlags(args));
    SetDefaultGsDrawState();
    return 0;
}

int MapScreenRoomPicHook(const B2D_HOOK_ARGS* args) {
    using namespace map_screen_local;
    int x, y;
    // Does not ask for a visible row, unlike the names, so the last room's picture can still fade
    // out after the cursor has left it.
    if (map_screen_pic == nullptr || !MenuHookXY(args, &x, &y)) return 0;
    MenuPicDrawAt(map_screen_pic, x, y, float(MenuHookAlpha(args)) / 128.0f);
    SetDefaultGsDrawState();
    return 0;
}
