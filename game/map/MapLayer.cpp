/*
 * Loads one floor's plan as up to five layouts and drives them as one picture. Load requests the
 * packages, and IsReady, which Draw also calls, holds everything back until none is still loading.
 * The layout handles are the shared state: -1 marks an absent layer, and the loops skip it. Scroll
 * and player position are worked out in the map coordinates of one reference plan, then converted
 * to those of the separate layers, so that layers with different origins line up.
 */
#include "game/map/MapLayer.h"

#include <cmath>

#include "game/2d/B2dCtl.h"
#include "game/2d/B2dHit.h"
#include "game/2d/B2dSpr.h"
#include "game/2d/BpCtl.h"
#include "game/file/filetable.h"
#include "game/player/player.h"
#include "game/map/MapSnap.h"
#include "game/map/MarkDat.h"
#include "game/menu/map_screen.h"

// The handles must start at -1, because the first Load calls Release, which would otherwise
// release handles that were not requested.
CMapLayer::CMapLayer()
    : fade_start(128), fade_target(128), fade_length(0), fade_count(0), ready(0), floor(0), picked_row(nullptr),
      picked_layer(-1), player_scroll_x(0), player_scroll_y(0) {
    for (int32_t& l : layouts) l = -1;
}

void CMapLayer::Load(int new_floor) {
    Release();
    floor = new_floor;
    const CMarkDat* md = MapSnapGetMarkDat();
    for (int i = 0; i < kLayers; ++i) {
        const int file = md != nullptr ? md->GetPhfNo(new_floor, i) : -1;
        if (file < 0 || GetFileSize(file) <= 0) continue;
        layouts[i] = BpCtlLoadReq(file, nullptr);
    }
}

// A plan that arrives but holds no layout is refused by its slot: the layer
// goes on without it, as without a plan on the disc.
int CMapLayer::IsReady() {
    if (ready) return 1;
    for (int h : layouts) {
        if (h < 0) continue;
        BpCtlDrawOne(h);
        // Leaves at the first layout still loading, so the later ones are neither drawn nor asked
        // until a following call.
        if (BpCtlIsLoading(h)) return 0;
    }
    for (int32_t& h : layouts) {
        if (h < 0 || BpCtlIsDataReady(h) == 1) continue;
        BpCtlRelease(h);
        h = -1;
    }
    // Layouts that have just arrived take the fade's start value, so a Fade called during loading
    // still begins correctly.
    SetAlphaAll(fade_start);
    ready = 1;
    return 1;
}

void CMapLayer::Fade(int start, int target, int frames) {
    fade_start = start;
    fade_target = target;
    fade_length = frames;
    fade_count = 0;
    SetAlphaAll(start);
}

void CMapLayer::Draw() {
    if (!ready && !IsReady()) return;
    int alpha = fade_target;
    // Integer steps from start to target: 0 to 128 over 8 frames draws 0, 16, 32 up to 112, then
    // 128 on the ninth call. A length of 0 goes straight to the target and avoids the division.
    if (fade_count < fade_length) {
        alpha = fade_start + fade_count * (fade_target - fade_start) / fade_length;
        ++fade_count;
    }
    SetAlphaAll(alpha);
    for (int i = 0; i < kLayers; ++i) {
        // The floor and layer are announced before the layout is drawn, also for an absent layer.
        MapSnapSetDrawLayer(floor, i);
        if (layouts[i] >= 0) BpCtlDrawOne(layouts[i]);
    }
}

// Plays the label on the layouts present and returns the result of the last one, or 0 when not
// ready.
int CMapLayer::PlayLabel(const char* label) {
    if (!ready) return 0;
    int result = 0;
    for (int h : layouts)
        if (h >= 0) result = BpPlayLabel(h, label);
    return result;
}

int CMapLayer::PlayDefault() { return PlayLabel("NewLabel_0"); }

// The pick is dropped together with the layouts it came from. The fade values stay and apply to
// the next floor loaded.
void CMapLayer::Release() {
    for (int32_t& h : layouts) {
        if (h >= 0) BpCtlRelease(h);
        h = -1;
    }
    ready = 0;
    picked_row = nullptr;
    picked_layer = -1;
}

// A plan that is not ready counts as still, so a caller waiting for the end of an animation is not
// held up by loading.
int CMapLayer::IsStill() {
    if (!ready) return 1;
    for (int h : layouts) {
        if (h < 0) continue;
        const B2D_PART* part = B2dCtlGetLongestPart(h);
        if (part != nullptr && B2dPartIsPlaying(part)) return 0;
    }
    return 1;
}

void CMapLayer::SetScroll(int x, int y) {
    if (!ready) return;
    const MAP_SNAP_STAT* ref = MapSnapGetStat(2, 0);
    if (ref == nullptr) return;
    // World origin on the reference plan; its distance from the same point on a layer's own plan
    // is the shift that aligns that layer.
    const int64_t rx = MapSnapTrunc(MapSnapWorldToMapX(0, ref));
    const int64_t ry = MapSnapTrunc(MapSnapWorldToMapY(0, ref));
    int sx = 1024, sy = 1024;
    const int first = MapSnapGetFirstLayer(floor);
    // The scale of the floor's first layer serves for the others too; 1024 means full size.
    if (first >= 0 && layouts[first] >= 0) B2dCtlGetScale(layouts[first], &sx, &sy);
    for (int i = 0; i < kLayers; ++i) {
        if (layouts[i] < 0) continue;
        const MAP_SNAP_STAT* st = MapSnapGetStat(floor, i);
        if (st == nullptr) continue;
        const int64_t ox = MapSnapTrunc(MapSnapWorldToMapX(0, st));
        const int64_t oy = MapSnapTrunc(MapSnapWorldToMapY(0, st));
        // With x 100, rx 300, ox 250 and scale 2048, the layer goes to (100 + 300 - 250) * 2048 /
        // 1024 = 300. The 64-bit terms keep the product from overflowing.
        B2dCtlSetPos(layouts[i], static_cast<int>((x + rx - ox) * sx / 1024),
                     static_cast<int>((y + ry - oy) * sy / 1024));
    }
}

void CMapLayer::SetScale(int x, int y) {
    for (int h : layouts)
        if (h >= 0) B2dCtlSetScale(h, x, y);
}

void CMapLayer::SetAlphaAll(int alpha) {
    for (int h : layouts)
        if (h >= 0) B2dCtlSetAlpha(h, alpha);
}

void CMapLayer::SetRun(int run) {
    for (int h : layouts) {
        if (h < 0) continue;
        if (run) BpCtlClearFlag(h, BP_FLAG_NO_DRAW);
        else BpCtlSetFlag(h, BP_FLAG_NO_DRAW);
    }
}

// The lowest layer index with an item at the point wins; a miss leaves the layer at -1.
B2D_ITEM* CMapLayer::FindAt(int x, int y, int* layer) {
    *layer = -1;
    if (!ready) return nullptr;
    for (int i = 0; i < kLayers; ++i) {
        if (layouts[i] < 0) continue;
        B2D_ITEM* item = B2dCtlFindItemAt(layouts[i], nullptr, x, y);
        if (item != nullptr) {
            *layer = i;
            return item;
        }
    }
    return nullptr;
}

// A miss also replaces the previous pick, as FindAt writes -1 into picked_layer.
B2D_ITEM* CMapLayer::Pick(int x, int y) {
    B2D_ITEM* item = FindAt(x, y, &picked_layer);
    picked_row = MapSnapItemGetRow(item);
    return item;
}

// Shows the marker on the first layer that has one and hides the others. Returns null when the
// player is on another floor than the one MapSnapGetFloor reports, or when no layer has a marker.
B2D_ITEM* CMapLayer::SetPlayer(int player_floor, int x, int y) {
    const PLYR_WRK* plyr = PlyrGetCurWrk();
    if (plyr == nullptr) return nullptr;
    float degrees = plyr->rot[1] * 180.0f / static_cast<float>(M_PI);
    // Brings a negative heading into range before the half turn is added: -90 becomes 270, then
    // 450.
    if (degrees < 0) degrees += 360.0f;
    const int angle = MapSnapTrunc(degrees) + 180;
    const MAP_SNAP_STAT* ref = MapSnapGetStat(2, 0);
    B2D_ITEM* placed = nullptr;
    for (int i = 0; i < kLayers; ++i) {
        const int h = layouts[i];
        if (h < 0) continue;
        B2D_ITEM* item = B2dCtlFindItemByName(h, "R player");
        if (item == nullptr) continue;
        if (player_floor != MapSnapGetFloor() || placed != nullptr) {
            B2dSprSetDisp(item, 0);
            continue;
        }
        B2dSprSetDisp(item, 1);
        B2dSprSetRot(item, angle);
        if (ref != nullptr)
            B2dSprSetPos(item, MapSnapTrunc(MapSnapWorldToMapX(plyr->pos[0], ref)),
                         MapSnapTrunc(MapSnapWorldToMapY(plyr->pos[2], ref)));
        B2D_RECT r;
        B2dItemGetRect(&r, item, nullptr);
        // The marker stands in reference coordinates at this point, so the scroll derived from its
        // rectangle does not depend on the layer's own origin.
        const int64_t cx = r.x + int64_t{r.w} * item->parts[B2D_PART_SCALE_X].current / 1024;
        const int64_t cy = r.y + int64_t{r.h} * item->parts[B2D_PART_SCALE_Y].current / 1024;
        int sx = 1024, sy = 1024;
        B2dCtlGetScale(h, &sx, &sy);
        // A layout scaled to nothing gives no scroll (no division by 0).
        if (sx != 0) player_scroll_x = static_cast<int>((MapSnapTrunc(cx * sx / 1024.0f) - x) * 1024LL / sx);
        // The scroll is the marker's distance from the wanted screen point, taken back to unscaled
        // units. With cy 600, sy 2048 and y 320 it is (1200 - 320) * 1024 / 2048 = 440.
        if (sy != 0) player_scroll_y = static_cast<int>((MapSnapTrunc(cy * sy / 1024.0f) - y) * 1024LL / sy);
        const MAP_SNAP_STAT* st = MapSnapGetStat(player_floor, i);
        // The scroll is now known, so the marker moves to its real place on this layer's own plan.
        if (st != nullptr)
            B2dSprSetPos(item, MapSnapTrunc(MapSnapWorldToMapX(plyr->pos[0], st)),
                         MapSnapTrunc(MapSnapWorldToMapY(plyr->pos[2], st)));
        placed = item;
    }
    return placed;
}
