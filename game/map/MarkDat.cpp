/*
 * Loads the map's mark layouts into one fixed memory range, then finds, places, scales and
 * measures them by floor and layer, and draws a list of door marks. MarkDatLoadAll has to run
 * before a CMarkDat is built, because the constructor turns the file numbers left in mark_dat_file
 * into package handles. Later calls reach a layer through GetHandle, which withholds it until its
 * data is ready. CMarkDoor keeps its own list, but its Draw culls against the view in map_rec, the
 * record Measure also gathers its box in.
 */
#include "game/map/MarkDat.h"

#include <algorithm>
#include <cstring>

#include "game/2d/B2dCtl.h"
#include "game/2d/BpCtl.h"
#include "game/2d/BpDraw.h"
#include "game/2d/BpTex.h"
#include "game/file/filetable.h"
#include "game/ingame/ingame_wrk.h"
#include "game/ingame/DoorStat.h"
#include "game/map/MapRec.h"
#include "game/map/MapSnap.h"
#include "vantor/vantor_log.h"
#include "vantor/vantor_memory.h"

// The row is the floor as GetFloor returns it, not as callers pass it; the column is the layer.
int32_t mark_dat_file[MARK_FLOOR_NUM][MARK_LAYER_NUM] = {
    {-1, 4871, -1, -1, 4877},       {-1, 4881, 4883, 4885, 4887}, {4889, 4891, 4893, 4895, 4897},
    {4899, 4901, 4903, 4905, 4907}, {4909, 4911, 4913, -1, 4917}, {4919, -1, -1, -1, -1},
    {4921, -1, -1, -1, -1},         {4923, -1, -1, -1, -1},
};

namespace {

constexpr uint32_t kMarkDatStart = 0xFCF000;
constexpr uint32_t kMarkDatEnd = 0xFED000;  // the game text follows
constexpr uint32_t kMarkNoDraw = 16;
constexpr uint32_t kMarkGrey = 0x80808080u;
constexpr uint32_t kMarkOpen = 0x50E69680u;

bool MarkIsRealWorld() { return ingame_wrk.world == 1; }

}  // namespace

void MarkDatLoadAll() {
    uint32_t address = kMarkDatStart;
    for (auto& floor : mark_dat_file) {
        for (int32_t& file : floor) {
            if (file == -1) continue;
            const int size = GetFileSize(file);
            if (size <= 0) {
                file = -1;
                continue;
            }
            // Rounded up to 16 bytes so the next layout starts aligned: a size of 100 takes 112.
            const uint32_t next = address + ((static_cast<uint32_t>(size) + 15u) & ~15u);
            // Ending exactly at kMarkDatEnd still fits. A layout left out does not advance the
            // address, so a smaller one later in the table can take the space.
            if (next > kMarkDatEnd) {
                Vantor_LogPrintf("MarkDatLoadAll: mark layout %d (%d bytes) would pass 0x%X, left out\n", file, size,
                                 kMarkDatEnd);
                file = -1;
                continue;
            }
            const int handle = BpCtlLoadReq(file, Vantor_GetHostPointer(address));
            if (handle < 0) {
                file = -1;
                continue;
            }
            BpCtlSetFlag(handle, kMarkNoDraw);
            address = next;
        }
    }
}

void MarkDatGetFloorRange(int* first, int* end) {
    *first = MarkIsRealWorld() ? 2 : 0;
    *end = 5;
}

CMarkDat::CMarkDat() {
    Clear();
    // Entries that failed at boot are already -1 here and keep the handle -1, which GetHandle and
    // SetupLayers skip.
    for (int f = 0; f < MARK_FLOOR_NUM; ++f)
        for (int l = 0; l < MARK_LAYER_NUM; ++l)
            layers_[f][l].handle = mark_dat_file[f][l] == -1 ? -1 : BpCtlGetHandleByFileNo(mark_dat_file[f][l]);
}

CMarkDat::~CMarkDat() { Clear(); }

// Forgets the handles without releasing the packages. Only the constructor looks handles up, so a
// cleared object has no layers afterwards.
void CMarkDat::Clear() {
    for (auto& floor : layers_)
        for (Layer& l : floor) l = Layer{1, 0, -1, {0, 0, 0, 0}};
    ready_ = 0;
}

// The answer latches at 1 until Clear. It only means that nothing is loading any more; GetHandle
// still tests each layer's data.
int CMarkDat::IsReady() {
    if (ready_) return 1;
    for (auto& floor : layers_)
        for (Layer& l : floor)
            if (BpCtlIsLoading(l.handle)) return 0;
    ready_ = 1;
    return 1;
}

int CMarkDat::GetFloor(int floor) const {
    if (MarkIsRealWorld() && !raw_floor) floor += 3;
    if (floor < 0) return 0;
    // Folds high floors back: 8 becomes 3, and real-world floor 5 becomes 8, then 3. Floor 13
    // still gives 8, so callers check the upper bound before indexing.
    if (floor > 7) return floor - 5;
    return floor;
}

// Unlike GetFloor, ignores raw_floor and does no clamping or folding.
int CMarkDat::GetWorldFloor(int floor) const { return MarkIsRealWorld() ? floor + 3 : floor; }

const CMarkDat::Layer* CMarkDat::Get(int floor, int layer) const {
    const int f = GetFloor(floor);
    if (f < 0 || f >= MARK_FLOOR_NUM || layer < 0 || layer >= MARK_LAYER_NUM) return nullptr;
    return &layers_[f][layer];
}

int CMarkDat::GetPhfNo(int floor, int layer) const {
    const int f = GetFloor(floor);
    if (f < 0 || f >= MARK_FLOOR_NUM || layer < 0 || layer >= MARK_LAYER_NUM) return -1;
    return mark_dat_file[f][layer] < 0 ? -1 : mark_dat_file[f][layer] + 1;
}

int CMarkDat::GetHandle(int floor, int layer) const {
    const Layer* l = Get(floor, layer);
    if (l == nullptr || l->handle < 0 || BpCtlIsDataReady(l->handle) != 1) return -1;
    return l->handle;
}

const float* CMarkDat::GetLayerRect(int floor, int layer) const {
    const Layer* l = Get(floor, layer);
    return l != nullptr ? l->rect : nullptr;
}

void CMarkDat::SetupLayers() {
    for (int f = 0; f < MARK_FLOOR_NUM; ++f) {
        for (int l = 0; l < MARK_LAYER_NUM; ++l) {
            Layer& layer = layers_[f][l];
            // Layers that are not ready yet are passed over and picked up by a later call; the
            // setup mark keeps the label from being restarted.
            if (layer.setup || layer.handle < 0 || BpCtlIsDataReady(layer.handle) != 1) continue;
            BpPlayLabel(layer.handle, "NewLabel_0");
            MapSnapLayerGetRect(f, l, layer.rect);
            layer.setup = 1;
        }
    }
}

void CMarkDat::SetPos(int floor, int x, int y) {
    const int first = MapSnapGetFirstLayer(floor);
    if (first < 0 || !IsReady()) return;
    const int handle = GetHandle(floor, first);
    const MAP_SNAP_STAT* ref = MapSnapGetStat(2, 0);
    if (handle < 0 || ref == nullptr) return;
    // The world origin in the layout of floor 2, layer 0 is the common reference. Shifting each
    // layer by the difference between its own origin and this one makes the layers line up.
    const int64_t bx = MapSnapTrunc(MapSnapWorldToMapX(0, ref));
    const int64_t by = MapSnapTrunc(MapSnapWorldToMapY(0, ref));
    int sx = 1024, sy = 1024;
    // The scale of the floor's first layer serves all its layers, 1024 being 1.0.
    B2dCtlGetScale(handle, &sx, &sy);
    for (int l = 0; l < MARK_LAYER_NUM; ++l) {
        const int h = GetHandle(floor, l);
        const MAP_SNAP_STAT* st = MapSnapGetStat(floor, l);
        if (h < 0 || st == nullptr) continue;
        const int64_t ox = MapSnapTrunc(MapSnapWorldToMapX(0, st));
        const int64_t oy = MapSnapTrunc(MapSnapWorldToMapY(0, st));
        // With bx 100, x 10, ox 40 and sx 512 the layer goes to (100 + 10 - 40) * 512 / 1024 = 35.
        // The 64-bit operands keep the product from overflowing.
        B2dCtlSetPos(h, static_cast<int>((bx + x - ox) * sx / 1024), static_cast<int>((by + y - oy) * sy / 1024));
    }
}

void CMarkDat::SetScale(int floor, int sx, int sy) {
    for (int l = 0; l < MARK_LAYER_NUM; ++l) {
        const int h = GetHandle(floor, l);
        if (h >= 0) B2dCtlSetScale(h, sx, sy);
    }
}

void CMarkDat::Measure(int32_t* out, int x, int y, int sx, int sy) {
    map_rec.Reset();
    int first = 0, end = 0;
    MarkDatGetFloorRange(&first, &end);
    for (int floor = first; floor < end; ++floor) {
        SetPos(floor, x, y);
        SetScale(floor, sx, sy);
        for (int l = 0; l < MARK_LAYER_NUM; ++l) {
            const int h = GetHandle(floor, l);
            if (h < 0) continue;
            // The flag is lifted only while this layer is measured and put back at once, so the
            // package stays out of the frame pass.
            BpCtlClearFlag(h, kMarkNoDraw);
            map_rec.Measure(h);
            BpCtlSetFlag(h, kMarkNoDraw);
        }
    }
    std::memcpy(out, map_rec.box, sizeof map_rec.box);
}

uint32_t MarkDoorGetRgb(int mark) {
    int ids[256];
    const int n = DoorGetMarkDoors(mark, ids);
    if (n <= 0) return kMarkGrey;
    bool known = false;
    // n may exceed the array, so the loop stops at 256 ids as well.
    for (int i = 0; i < n && i < 256; ++i) {
        // One locked door settles the colour, even when an earlier door of the mark was known.
        if (DoorStatGetLock(ids[i]) != 0) return kMarkGrey;
        if (DoorStatIsKnown(ids[i]) != 0) known = true;
    }
    return known ? kMarkOpen : kMarkGrey;
}

const CMarkDoor::Mark* CMarkDoor::Find(int mark) const {
    for (int i = 0; i < count; ++i)
        if (marks[i].mark == mark) return &marks[i];
    return nullptr;
}

void CMarkDoor::AddQuad(int layer, int mark, int handle, int tex, const int32_t (*corners)[2], const int32_t (*uv)[2],
                        int64_t alpha, uint32_t colour, int64_t flags) {
    // A full list drops the mark silently. The points are copied, so the caller's arrays may be
    // temporary.
    if (count >= kMax) return;
    Mark& m = marks[count++];
    m = Mark{layer, mark, 0, handle, tex, alpha, colour, flags, {}, {}, {}};
    std::memcpy(m.corners, corners, sizeof m.corners);
    std::memcpy(m.uv, uv, sizeof m.uv);
}

void CMarkDoor::AddSprite(int layer, int mark, int handle, int tex, const int64_t* values, int64_t alpha,
                          uint32_t colour, int64_t flags) {
    if (count >= kMax) return;
    Mark& m = marks[count++];
    m = Mark{layer, mark, 1, handle, tex, alpha, colour, flags, {}, {}, {}};
    std::memcpy(m.values, values, sizeof m.values);
}

void CMarkDoor::Draw() {
    const int32_t* view = map_rec.view;
    for (int i = 0; i < count; ++i) {
        Mark& m = marks[i];
        // Door marks are coloured afresh on each draw, so a lock change shows without rebuilding
        // the list; their stored colour is not used.
        const uint32_t colour = m.mark == kNotDoor ? m.colour : MarkDoorGetRgb(m.mark);
        // The texture is set only when it differs from the previous mark's. This comes before the
        // culling below, so a culled mark still leaves the right texture for its successor.
        if (i == 0 || m.handle != marks[i - 1].handle || m.tex != marks[i - 1].tex) {
            B2D_HOOK_ARGS t{};
            t.slot[0] = m.handle;
            t.slot[1] = m.tex;
            BpTexSetFunc(&t);
        }
        B2D_HOOK_ARGS a{};
        a.slot[0] = m.tex;
        if (m.sprite) {
            const int64_t* v = m.values;  // u, v, w, h, x, y, sx, sy
            const int64_t x1 = v[4] + v[2] * v[6] / 1024, y1 = v[5] + v[3] * v[7] / 1024;
            // Sprites wholly outside the view are skipped, while one touching its edge is drawn.
            // Quads are not culled.
            if (x1 < view[0] || v[4] > view[2] || y1 < view[1] || v[5] > view[3]) continue;
            for (int s = 0; s < 8; ++s) a.slot[1 + s] = v[s];
            a.slot[9] = m.alpha;
            a.slot[10] = colour;
            a.slot[11] = m.flags;
            B2dDrawSpriteDirect(&a);
        } else {
            a.slot[1] = static_cast<int64_t>(reinterpret_cast<intptr_t>(m.corners));
            a.slot[2] = static_cast<int64_t>(reinterpret_cast<intptr_t>(m.uv));
            a.slot[3] = m.alpha;
            a.slot[4] = colour;
            a.slot[5] = m.flags;
            B2dDrawQuadDirect(&a);
        }
    }
}
