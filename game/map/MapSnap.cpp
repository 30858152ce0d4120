/*
 * Keeps the table of map pieces the player has visited and converts between world and map
 * positions. MapSnapInit requests the table and the statistics, MapSnapSetFloor picks the floor,
 * and MapSnapUpdate then finds the layout item under a position, marks its row and publishes its
 * place. Items are tied to rows by the digits in their names, and to world units by the statistics
 * record of their floor and layer. map_snap_wrk holds the current row, record, floor and stamp
 * that these functions share.
 */
#include "game/map/MapSnap.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>

#include "game/2d/B2dCtl.h"
#include "game/file/fileload.h"
#include "game/file/filetable.h"
#include "game/file/pack.h"
#include "game/ingame/ingame_wrk.h"
#include "game/map/MapLoad.h"
#include "game/map/MarkDat.h"
#include "game/map/MarkEvent.h"
#include "game/map/map_hit.h"
#include "game/menu/map_screen.h"
#include "game/system/heap.h"
#include "vantor/vantor_log.h"

namespace {

// Rows start 32 bytes into the table; the header before them holds the row count at byte 8 and the
// row size at byte 12.
constexpr int kSnapHeader = 32;
// MapSnapUpdate sets all three bits on the piece it finds, while MapSnapRemapWorld sets only 0x10,
// the bit that the visited checks read.
constexpr uint8_t kSnapVisitedHere = 0x01, kSnapEver = 0x02, kSnapVisitedWorld = 0x10;

MAP_SNAP_WRK map_snap_wrk = {nullptr, -1, nullptr, 1, 0};
CMarkDat* snap_mark_dat = nullptr;
uint8_t* snap_table = nullptr;
void* snap_stat = nullptr;
uint32_t snap_stat_size = 0;
int snap_table_req = -1, snap_stat_req = -1;
bool snap_bad_logged = false;

// The block handed to the save registry before the table exists.
alignas(16) uint8_t snap_idle_table[MAP_SNAP_TABLE_SIZE];

void SnapFree(void*& block, int& request) {
    if (block == nullptr) return;
    // A load still under way would go on writing into the block, so it is cancelled and waited for
    // before the memory goes back to the heap.
    if (request >= 0 && IsLoadEnd(request) == 0) FileLoadCancelWait(request);
    heapCtrlFree(GetSystemHeapWrkP(), block);
    block = nullptr;
    request = -1;
}

int32_t SnapWord(const uint8_t* p) {
    int32_t v;
    // Copying the bytes reads the word without relying on the alignment or type of the table
    // memory.
    std::memcpy(&v, p, 4);
    return v;
}

int SnapRecordSize() { return snap_table != nullptr ? SnapWord(snap_table + 12) : 0; }

bool SnapIsGroup(const B2D_ITEM* item) { return (item->flags & B2D_ITEM_KIND_MASK) == B2D_KIND_GROUP; }

// Three-digit ("Rs") or two-digit ("rre") number after the match, -1 when
// not all are digits.
int SnapDigits(const char* p, int count) {
    // "042" gives 42 and "04x" gives -1. The end of the string is not a digit either, so a short
    // name also stops with -1.
    int v = 0;
    for (int i = 0; i < count; ++i) {
        if (p[i] < '0' || p[i] > '9') return -1;
        v = v * 10 + (p[i] - '0');
    }
    return v;
}

// The item's rectangle in world units (x, y, width, height) under a
// statistics record; door items of the map screen are measured at a reduced
// scale.
void SnapItemWorldRect(B2D_ITEM* item, const MAP_SNAP_STAT* st, float* rect) {
    int32_t c[4][2];
    if (MapScreenItemGetDoor(item) >= 0) {
        B2D_PART& px = item->parts[B2D_PART_SCALE_X];
        B2D_PART& py = item->parts[B2D_PART_SCALE_Y];
        // The item belongs to the live layout, so its scales are changed only for the measurement
        // and then put back. The 512 rounds to nearest: a scale of 1024 becomes 500 across and 950
        // down. The 64-bit product keeps large scales from overflowing.
        const int32_t keep_x = px.current, keep_y = py.current;
        px.current = static_cast<int32_t>((int64_t{keep_x} * 500 + 512) / 1024);
        py.current = static_cast<int32_t>((int64_t{keep_y} * 950 + 512) / 1024);
        B2dItemGetQuad(c, item, nullptr);
        px.current = keep_x;
        py.current = keep_y;
    } else {
        B2dItemGetQuad(c, item, nullptr);
    }
    // Takes the smallest and largest corner after scaling, so a turned item gets its bounding box
    // and a negative scale still gives a positive width. The first corner replaces the zeros.
    float x0 = 0, z0 = 0, x1 = 0, z1 = 0;
    for (int i = 0; i < 4; ++i) {
        const float x = (static_cast<float>(c[i][0]) + st->ox) * st->sx;
        const float z = (static_cast<float>(c[i][1]) + st->oy) * st->sy;
        if (i == 0 || x < x0) x0 = x;
        if (i == 0 || x > x1) x1 = x;
        if (i == 0 || z < z0) z0 = z;
        if (i == 0 || z > z1) z1 = z;
    }
    rect[0] = x0;
    rect[1] = z0;
    rect[2] = x1 - x0;
    rect[3] = z1 - z0;
}

// Both axes: the sum of the extents at least the extent of the union.
bool SnapRectsMeet(const float* a, const float* b) {
    // Touching counts as meeting: 0 to 10 and 10 to 15 have extents 10 + 5 = 15 and a union of 15.
    // If the second starts at 11, the union is 16 and they are apart. Extents must not be
    // negative, hence SnapPositive before it.
    for (int axis = 0; axis < 2; ++axis) {
        const float lo = std::min(a[axis], b[axis]);
        const float hi = std::max(a[axis] + a[axis + 2], b[axis] + b[axis + 2]);
        if (!(a[axis + 2] + b[axis + 2] >= hi - lo)) return false;
    }
    return true;
}

// Turns a negative extent around without moving the rectangle: start 10 with width -4 becomes
// start 6 with width 4.
void SnapPositive(float* r) {
    for (int axis = 0; axis < 2; ++axis) {
        if (r[axis + 2] < 0) {
            r[axis] += r[axis + 2];
            r[axis + 2] = -r[axis + 2];
        }
    }
}

// Walks a layout's draw list, at most its pool's size of items.
template <class F>
B2D_ITEM* SnapEachItem(int handle, F&& f) {
    // The callback returns true to stop, and that item is the result; null means the walk ran to
    // its end. The limit also ends a list that is linked in a circle.
    const int limit = B2dCtlGetItemNum(handle);
    int n = 0;
    for (B2D_ITEM* i = B2dCtlGetItemList(handle); i != nullptr && n < limit; i = i->next, ++n)
        if (f(i)) return i;
    return nullptr;
}

void SnapPublish(const MAP_SNAP_ROW* row) { ingame_wrk.map_place = row->place; }

bool SnapIsSpecialPiece(const MAP_SNAP_ROW* row) { return row->room == 42 && (row->sub == 1 || row->sub == 2); }

}  // namespace

// Converting a float outside the int range is undefined, so NaN gives 0 and large values are
// clamped first. 2147483520 is the largest float below 2 to the 31st. Others lose their fraction
// toward zero: -3.7 gives -3.
int MapSnapTrunc(float v) {
    if (std::isnan(v)) return 0;
    if (v >= 2147483520.0f) return INT_MAX;
    if (v <= -2147483648.0f) return INT_MIN;
    return static_cast<int>(v);
}

int MapSnapRowCount() {
    if (snap_table == nullptr) return 0;
    // The header comes from loaded data, so it is checked on each call, in 64 bits so that the
    // product cannot overflow. For example, 100 rows of 20 bytes need 32 + 2000 = 2032 bytes of
    // the block.
    const int64_t count = SnapWord(snap_table + 8);
    const int64_t size = SnapWord(snap_table + 12);
    // A table still zeroed, before its file arrives, counts as empty without a log line.
    if (count == 0) return 0;
    if (count < 0 || size < 12 || kSnapHeader + count * size > MAP_SNAP_TABLE_SIZE) {
        if (!snap_bad_logged)
            Vantor_LogPrintf("MapSnap: room table of %lld records of %lld bytes does not fit, read as empty\n",
                             static_cast<long long>(count), static_cast<long long>(size));
        snap_bad_logged = true;
        return 0;
    }
    return static_cast<int>(count);
}

// Returns null outside the checked count, so loops that run up to MapSnapRowCount use the result
// directly. The pointer lasts until MapSnapEnd frees the table.
MAP_SNAP_ROW* MapSnapRow(int i) {
    if (i < 0 || i >= MapSnapRowCount()) return nullptr;
    return reinterpret_cast<MAP_SNAP_ROW*>(snap_table + kSnapHeader + i * SnapRecordSize());
}

int MapSnapInit() {
    // Releases what an earlier start left, so this may be called repeatedly.
    MapSnapEnd();
    map_snap_wrk = MAP_SNAP_WRK{nullptr, -1, nullptr, 1, 0};
    snap_bad_logged = false;
    snap_mark_dat = new CMarkDat();
    HEAP_WRK* heap = GetSystemHeapWrkP();
    snap_table = static_cast<uint8_t*>(heapCtrlMalloc(heap, MAP_SNAP_TABLE_SIZE));
    if (snap_table != nullptr) {
        // Zeros make the row count 0, so the other functions find no rows while the load is
        // pending.
        std::memset(snap_table, 0, MAP_SNAP_TABLE_SIZE);
        const int size = GetFileSize(MAP_SNAP_TABLE_FILE);
        if (size > MAP_SNAP_TABLE_SIZE)
            Vantor_LogPrintf("MapSnap: room table file %d of %d bytes does not fit its %d-byte block\n",
                             MAP_SNAP_TABLE_FILE, size, MAP_SNAP_TABLE_SIZE);
        else if (size > 0)
            snap_table_req = LoadReq(MAP_SNAP_TABLE_FILE, snap_table);
    }
    const int stat_size = GetFileSize(MAP_SNAP_STAT_FILE);
    if (stat_size > 0) {
        snap_stat = heapCtrlMalloc(heap, stat_size);
        if (snap_stat != nullptr) {
            // Returns 0 even when an allocation fails or a file is absent; the functions that need
            // the block test its pointer.
            std::memset(snap_stat, 0, static_cast<size_t>(stat_size));
            snap_stat_size = static_cast<uint32_t>(stat_size);
            snap_stat_req = LoadReq(MAP_SNAP_STAT_FILE, snap_stat);
        }
    }
    return 0;
}

int MapSnapEnd() {
    delete snap_mark_dat;
    snap_mark_dat = nullptr;
    // SnapFree needs a void pointer it can clear, so it works on a copy and snap_table is cleared
    // by hand.
    void* table = snap_table;
    SnapFree(table, snap_table_req);
    snap_table = nullptr;
    SnapFree(snap_stat, snap_stat_req);
    snap_stat_size = 0;
    // Both may point into the blocks just freed.
    map_snap_wrk.row = nullptr;
    map_snap_wrk.stat = nullptr;
    return 0;
}

// Without the mark data (before the start) there is nothing to wait for.
int MapSnapIsLoaded() { return snap_mark_dat == nullptr || snap_mark_dat->IsReady() ? 1 : 0; }

int MapSnapSaveGet(void** out) {
    *out = snap_table != nullptr ? snap_table : snap_idle_table;
    // The size is the same for both blocks, but a pointer fetched before MapSnapInit stays on the
    // idle one.
    return MAP_SNAP_TABLE_SIZE;
}

// Two floor steps make one map floor: 13 gives 3, 9 gives 1, and 7 or less gives 0. The division
// drops toward zero, so 10, 11 and 12 all give 2.
void MapSnapSetFloor(int16_t floor) { map_snap_wrk.floor = std::max(0, (floor - 11) / 2 + 2); }
int MapSnapGetFloor() { return map_snap_wrk.floor; }
void MapSnapSetUpdate(int on) { map_snap_wrk.update = on; }
MAP_SNAP_WRK* MapSnapGetWrk() { return &map_snap_wrk; }
CMarkDat* MapSnapGetMarkDat() { return snap_mark_dat; }

void MapSnapMarkDatDraw(int32_t* out, int x, int y, int sx, int sy) {
    if (snap_mark_dat != nullptr) snap_mark_dat->Measure(out, x, y, sx, sy);
}

// Picks the lowest stamp that no row carries: with 0, 1 and 3 in use it is 2. When all 256 are
// taken it stays at 255. MapSnapUpdate gives this stamp to the pieces it visits.
void MapSnapStateUpdate() {
    bool used[256] = {};
    const int n = MapSnapRowCount();
    for (int i = 0; i < n; ++i) used[MapSnapRow(i)->stamp] = true;
    int stamp = 255;
    for (int v = 0; v < 256; ++v) {
        if (!used[v]) {
            stamp = v;
            break;
        }
    }
    map_snap_wrk.stamp = stamp;
}

void MapSnapUpdateWorld() { MapSnapStateUpdate(); }

void MapSnapClearFlagAll(uint8_t bits) {
    for (int i = 0, n = MapSnapRowCount(); i < n; ++i) MapSnapRow(i)->flags &= static_cast<uint8_t>(~bits);
}

void MapSnapSetFlagAll(uint8_t bits) {
    for (int i = 0, n = MapSnapRowCount(); i < n; ++i) MapSnapRow(i)->flags |= bits;
}

// Joins one stamp group to another. Each row of the old group also becomes visited, not only the
// piece that led here.
void MapSnapRemapWorld(int old_stamp, int new_stamp) {
    for (int i = 0, n = MapSnapRowCount(); i < n; ++i) {
        MAP_SNAP_ROW* r = MapSnapRow(i);
        if (r->stamp != old_stamp) continue;
        r->flags |= kSnapVisitedWorld;
        r->stamp = static_cast<uint8_t>(new_stamp);
    }
}

int MapSnapIsGroupVisited(int group) {
    for (int i = 0, n = MapSnapRowCount(); i < n; ++i) {
        const MAP_SNAP_ROW* r = MapSnapRow(i);
        if (r->group == group && (r->flags & kSnapVisitedWorld)) return 1;
    }
    return 0;
}

// The arguments are cut to the width of the row fields before comparing, so a room of 255 matches
// a stored -1. The first match wins, and -1 means none.
int MapSnapGetNo(int room, int place) {
    for (int i = 0, n = MapSnapRowCount(); i < n; ++i) {
        const MAP_SNAP_ROW* r = MapSnapRow(i);
        if (r->room == static_cast<int8_t>(room) && r->place == static_cast<int16_t>(place)) return r->map_no;
    }
    return -1;
}

int MapSnapGetCurPlace() { return map_snap_wrk.row != nullptr ? map_snap_wrk.row->place : 0; }

int MapSnapGetFirstLayer(int floor) {
    if (snap_mark_dat == nullptr) return -1;
    for (int layer = 0; layer < MARK_LAYER_NUM; ++layer)
        if (snap_mark_dat->GetPhfNo(floor, layer) >= 0) return layer;
    return -1;
}

const MAP_SNAP_STAT* MapSnapGetStat(int floor, int layer) {
    if (snap_mark_dat == nullptr || snap_stat == nullptr || snap_mark_dat->GetPhfNo(floor, layer) < 0) return nullptr;
    // Records smaller than the struct are refused before the cast, so no field is read past a
    // record's end.
    if (EcbGetSize(snap_stat, snap_stat_size) < static_cast<int>(sizeof(MAP_SNAP_STAT))) return nullptr;
    // Records are matched by the floor value the mark data gives for this index, not by the index
    // itself.
    const int want = snap_mark_dat->GetFloor(floor);
    for (int i = 0, n = EcbGetNum(snap_stat, snap_stat_size); i < n; ++i) {
        const auto* s = static_cast<const MAP_SNAP_STAT*>(EcbGetData(snap_stat, i, snap_stat_size));
        if (s != nullptr && s->floor == want && s->layer == layer) return s;
    }
    return nullptr;
}

const MAP_SNAP_STAT* MapSnapGetFirstStat(int floor) {
    const int layer = MapSnapGetFirstLayer(floor);
    return layer < 0 ? nullptr : MapSnapGetStat(floor, layer);
}

// Undoes the step in SnapItemWorldRect, which adds the offset and then scales. With offset 10 and
// scale 2, map 40 is world 100, and 100 / 2 - 10 is 40 again. The scale must not be 0.
float MapSnapWorldToMapX(float value, const MAP_SNAP_STAT* stat) { return value / stat->sx - stat->ox; }
float MapSnapWorldToMapY(float value, const MAP_SNAP_STAT* stat) { return value / stat->sy - stat->oy; }

void MapSnapWorldToMapPos(float* out, const float* pos, int layer) {
    const MAP_SNAP_STAT* st = MapSnapGetStat(map_snap_wrk.floor, layer);
    // Without a record the output keeps its old contents, and the caller is not told.
    if (st == nullptr) return;
    out[0] = MapSnapWorldToMapX(pos[0], st);
    out[1] = pos[1];
    out[2] = MapSnapWorldToMapY(pos[2], st);
    out[3] = 1.0f;
}

// Reads the piece and sub-number from the item's name: "Rs012r3" is piece 12, sub 3, and
// "rre07_r2" is piece 7, sub 2. Both forms take five characters up to the end of the piece number,
// which is why the length tests and the search for the next "r" use 5. Without that "r" the
// sub-number is 0.
MAP_SNAP_ROW* MapSnapItemGetRow(const B2D_ITEM* item) {
    if (item == nullptr || item->name == nullptr) return nullptr;
    const char* name = item->name;
    const char* end = name + std::strlen(name);
    int piece;
    const char* at = std::strstr(name, "Rs");
    if (at != nullptr) {
        piece = end - at >= 5 ? SnapDigits(at + 2, 3) : -1;
    } else {
        at = std::strstr(name, "rre");
        if (at == nullptr) return nullptr;
        piece = end - at >= 5 ? SnapDigits(at + 3, 2) : -1;
    }
    // The sub-number follows the next "r" from the fifth character of the
    // match on, within the name.
    int sub = 0;
    const char* r = end - at > 5 ? std::strchr(at + 5, 'r') : nullptr;
    if (r != nullptr) {
        // Stops once the value reaches 1000, so a long run of digits cannot overflow: 12345 is
        // read as 1234.
        for (const char* d = r + 1; *d >= '0' && *d <= '9' && sub < 1000; ++d) sub = sub * 10 + (*d - '0');
    }
    for (int i = 0, n = MapSnapRowCount(); i < n; ++i) {
        MAP_SNAP_ROW* row = MapSnapRow(i);
        if (row->piece == piece && row->sub == sub) return row;
    }
    return nullptr;
}

int MapSnapLayerGetRect(int floor, int layer, float* rect) {
    if (snap_mark_dat == nullptr) return 0;
    // Stays set while the layer is looked up and measured, and is cleared before the single return
    // below, so it does not leak into later lookups.
    snap_mark_dat->raw_floor = 1;
    const int handle = snap_mark_dat->GetHandle(floor, layer);
    const MAP_SNAP_STAT* st = MapSnapGetStat(floor, layer);
    int result = 0;
    if (handle >= 0 && st != nullptr) {
        map_snap_wrk.stat = st;
        bool first = true;
        float lo[2] = {0, 0}, hi[2] = {0, 0};
        SnapEachItem(handle, [&](B2D_ITEM* item) {
            // Only items that have a table row count. The callback returns false throughout, so
            // the walk covers the whole list.
            if (SnapIsGroup(item) || MapSnapItemGetRow(item) == nullptr) return false;
            float r[4];
            SnapItemWorldRect(item, st, r);
            for (int axis = 0; axis < 2; ++axis) {
                if (first || r[axis] < lo[axis]) lo[axis] = r[axis];
                if (first || r[axis] + r[axis + 2] > hi[axis]) hi[axis] = r[axis] + r[axis + 2];
            }
            first = false;
            return false;
        });
        if (!first) {
            rect[0] = lo[0];
            rect[1] = lo[1];
            rect[2] = hi[0] - lo[0];
            rect[3] = hi[1] - lo[1];
        }
        // Reports that the layer was found, even when no item counted; rect then keeps what the
        // caller put in it.
        result = 1;
    }
    snap_mark_dat->raw_floor = 0;
    return result;
}

// Returns 1 when a visited piece in any layer of the floor touches the item. The item itself is
// not excluded, so one that is listed there and already visited gives 1 as well.
int MapSnapCheckItemRect(B2D_ITEM* item, int, int floor, int layer) {
    if (item == nullptr || snap_mark_dat == nullptr) return 0;
    const MAP_SNAP_STAT* own = MapSnapGetStat(floor, layer);
    if (own == nullptr) return 0;
    float rect[4];
    SnapItemWorldRect(item, own, rect);
    SnapPositive(rect);
    for (int l = 0; l < MARK_LAYER_NUM; ++l) {
        const int handle = snap_mark_dat->GetHandle(floor, l);
        const float* layer_rect = snap_mark_dat->GetLayerRect(floor, l);
        // The rectangle of the whole layer is tested first, which saves measuring each item of a
        // layer that lies elsewhere.
        if (handle < 0 || layer_rect == nullptr || !SnapRectsMeet(rect, layer_rect)) continue;
        const MAP_SNAP_STAT* st = MapSnapGetStat(floor, l);
        if (st == nullptr) continue;
        map_snap_wrk.stat = st;
        const B2D_ITEM* hit = SnapEachItem(handle, [&](B2D_ITEM* other) {
            if (SnapIsGroup(other)) return false;
            float r[4];
            SnapItemWorldRect(other, st, r);
            SnapPositive(r);
            if (!SnapRectsMeet(rect, r)) return false;
            const MAP_SNAP_ROW* row = MapSnapItemGetRow(other);
            if (row == nullptr || !(row->flags & kSnapVisitedWorld)) return false;
            // The two special pieces count as visited only while MarkEventIsSpecialRoom returns 0.
            return !SnapIsSpecialPiece(row) || MarkEventIsSpecialRoom() == 0;
        });
        if (hit != nullptr) return 1;
    }
    return 0;
}

int MapSnapUpdate(const float* pos) {
    // The floor is -1 until MapSnapSetFloor is called, which yields 0 or more, so nothing is
    // marked before that.
    if (map_snap_wrk.floor == -1 || snap_mark_dat == nullptr) return 0;
    snap_mark_dat->SetupLayers();
    map_snap_wrk.row = nullptr;
    // The fraction is dropped, so the test against the items works on whole world units.
    const float p[4] = {static_cast<float>(MapSnapTrunc(pos[0])), 0.0f, static_cast<float>(MapSnapTrunc(pos[2])), 1.0f};
    const int room = MapLoadGetRoomNoNow();
    MAP_SNAP_ROW* answer = nullptr;
    for (int l = 0; l < MARK_LAYER_NUM && answer == nullptr; ++l) {
        const int handle = snap_mark_dat->GetHandle(map_snap_wrk.floor, l);
        if (handle < 0) continue;
        const MAP_SNAP_STAT* st = MapSnapGetStat(map_snap_wrk.floor, l);
        if (st == nullptr) continue;
        map_snap_wrk.stat = st;
        SnapEachItem(handle, [&](B2D_ITEM* item) {
            float r[4];
            SnapItemWorldRect(item, st, r);
            const float quad[4][4] = {{r[0], 0, r[1], 1},
                                      {r[0] + r[2], 0, r[1], 1},
                                      {r[0] + r[2], 0, r[1] + r[3], 1},
                                      {r[0], 0, r[1] + r[3], 1}};
            if (!HcBaseIsInRectXZ(p, quad)) return false;
            MAP_SNAP_ROW* row = MapSnapItemGetRow(item);
            // Remembers the last item under the position even when its room is not the current
            // one; it is the fallback if no layer has a match. An item without a row sets it back
            // to null.
            map_snap_wrk.row = row;
            if (row == nullptr || row->room != room) return false;
            answer = row;
            return true;
        });
    }
    if (answer == nullptr) {
        // A piece of another room only has its place published. It is not marked as visited.
        if (map_snap_wrk.row != nullptr) SnapPublish(map_snap_wrk.row);
        return 0;
    }
    // With updating off the place is still published below, but flags and stamps stay as they are.
    if (map_snap_wrk.update) {
        answer->flags |= kSnapVisitedHere | kSnapEver | kSnapVisitedWorld;
        const int stamp = map_snap_wrk.stamp;
        // Stamp 0 means the piece has no group yet, so it takes the current stamp alone. Any other
        // stamp brings its whole group along: if the piece has 2 and the current stamp is 4, all
        // rows with 2 become 4 and visited.
        if (answer->stamp == 0) answer->stamp = static_cast<uint8_t>(stamp);
        else if (answer->stamp != stamp) MapSnapRemapWorld(answer->stamp, stamp);
    }
    SnapPublish(answer);
    return 0;
}
