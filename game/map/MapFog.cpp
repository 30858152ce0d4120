// Room fog.
#include "game/map/MapFog.h"

#include <cmath>
#include <cstring>

#include "game/player/player.h"
#include "game/player/plyr_mdl.h"
#include "game/graph3d/gra3d.h"
#include "game/ingame/ingame_wrk.h"
#include "game/ingame/map_area.h"
#include "game/map/MapLBuff.h"
#include "game/map/RegDat.h"
#include "game/map/map_hit.h"

namespace {

// Chooses the room fog from the camera position and hands it to the 3D graphics code. MapFogProc
// looks for a fog region around the camera and falls back to the area's default, then either
// writes the current fog directly or fades to a target. The three entries of MapFogDat hold the
// fade's start, its target and the fog shown, while MapFogFlg and MapFogRect carry the decision
// from one call to the next. An event fog set by MapFogStartFogEv overrides the region search
// until MapFogEndFogEv.
constexpr MAP_FOG_DAT kInitial = {{2000.0f, 18550.0f}, {50, 200}, {40, 40, 40}, 0};
// The rows whose values are not known take the initial fog in both views.
#define kInitialPair {kInitial, kInitial}

// The camera movement on the ground plane, between two processed calls, above which the fog is set
// without a fade. The distance is cut to a whole number first, so 50.9 still fades and 51 does
// not.
constexpr int kForceDistance = 50;
// Searched in this order, so a kind-13 rectangle wins over a kind-5 one that holds the same point.
constexpr int kRegionKinds[2] = {13, 5};

}  // namespace

// Rows are not sorted by id, so lookups scan from the top. Two regions whose rows both hold the
// initial fog look the same, and a fade between them changes nothing visible.
const MAP_FOG_ROW MapFogTbl[MAP_FOG_TBL_NUM] = {
    {10006, {{{35.0f, 320.0f}, {60, 250}, {18, 19, 21}, 0}, {{20.0f, 420.0f}, {45, 255}, {18, 19, 21}, 0}}},
    {10007, kInitialPair},
    {10008, kInitialPair},
    {10009, kInitialPair},
    {22003, {{{130.0f, 700.0f}, {50, 240}, {21, 22, 24}, 0}, {{95.0f, 650.0f}, {50, 250}, {25, 26, 28}, 0}}},
    {23004, kInitialPair},
    {24004, kInitialPair},
    {80009, kInitialPair},
    {80010, kInitialPair},
    {80011, kInitialPair},
    {80012, kInitialPair},
    {80013, kInitialPair},
    {4010, kInitialPair},
    {4011, kInitialPair},
    {4012, kInitialPair},
    {4013, kInitialPair},
    {4014, kInitialPair},
    {8002, kInitialPair},
    {9002, kInitialPair},
    {7003, kInitialPair},
    {61002, kInitialPair},
    {11011, kInitialPair},
    {11012, kInitialPair},
    {11013, kInitialPair},
    {11014, kInitialPair},
    {11015, kInitialPair},
    {11016, kInitialPair},
    {11017, kInitialPair},
    {11018, kInitialPair},
    {12003, kInitialPair},
    {12004, kInitialPair},
    {14002, kInitialPair},
    {16002, kInitialPair},
    {17009, kInitialPair},
    {19008, kInitialPair},
    {19009, kInitialPair},
    {19010, kInitialPair},
    {20006, kInitialPair},
    {20007, kInitialPair},
    {20008, kInitialPair},
    {20009, kInitialPair},
    {20010, kInitialPair},
    {20011, kInitialPair},
    {20012, kInitialPair},
    {20013, kInitialPair},
    {20014, kInitialPair},
    {21003, kInitialPair},
    {13003, kInitialPair},
    {13004, kInitialPair},
    {15002, kInitialPair},
    {18002, kInitialPair},
    {90003, kInitialPair},
    {90004, kInitialPair},
    {91002, kInitialPair},
    {92002, kInitialPair},
    {3, kInitialPair},
    {89003, kInitialPair},
    {94003, kInitialPair},
    {108001, kInitialPair},
    {95003, kInitialPair},
    {96001, kInitialPair},
    {109002, kInitialPair},
    {112002, kInitialPair},
    {100003, kInitialPair},
    {101005, kInitialPair},
    {101006, kInitialPair},
    {82010, kInitialPair},
    {81002, kInitialPair},
    {2005, kInitialPair},
    {111002, kInitialPair},
    {1024, kInitialPair},
    {3010, kInitialPair},
    {3011, kInitialPair},
    {110002, kInitialPair},
    {119003, kInitialPair},
    {5010, kInitialPair},
    {114002, kInitialPair},
    {6002, kInitialPair},
    {113002, kInitialPair},
    {117006, kInitialPair},
    {83003, kInitialPair},
    {118003, kInitialPair},
    {84002, kInitialPair},
    {85002, kInitialPair},
    {86005, kInitialPair},
    {86006, kInitialPair},
    {87002, kInitialPair},
    {88005, kInitialPair},
    {88006, kInitialPair},
    {60003, kInitialPair},
    {60004, kInitialPair},
    {62002, kInitialPair},
    {63002, kInitialPair},
    {65007, kInitialPair},
    {65008, kInitialPair},
    {65009, kInitialPair},
    {65010, kInitialPair},
    {65011, kInitialPair},
    {66003, kInitialPair},
    {66004, kInitialPair},
    {67014, kInitialPair},
    {68005, kInitialPair},
    {107007, kInitialPair},
    {121003, kInitialPair},
    {120002, kInitialPair},
    {102005, kInitialPair},
    {103004, kInitialPair},
    {104003, kInitialPair},
    {105002, kInitialPair},
    {106003, kInitialPair},
    {72006, kInitialPair},
    {72007, kInitialPair},
    {72008, kInitialPair},
    {72009, kInitialPair},
    {71002, kInitialPair},
    {70002, kInitialPair},
    {69004, kInitialPair},
    {69005, kInitialPair},
    {69006, kInitialPair},
    {69007, kInitialPair},
    {69008, kInitialPair},
    {75003, kInitialPair},
    {73002, kInitialPair},
    {74002, kInitialPair},
    {64002, kInitialPair},
    {30005, kInitialPair},
    {30006, kInitialPair},
    {30007, kInitialPair},
    {30008, kInitialPair},
    {38006, kInitialPair},
    {38007, kInitialPair},
    {38008, kInitialPair},
    {37004, kInitialPair},
    {37005, kInitialPair},
    {37006, kInitialPair},
    {32004, kInitialPair},
    {32005, kInitialPair},
    {32006, kInitialPair},
    {34005, kInitialPair},
    {34006, kInitialPair},
    {33002, kInitialPair},
    {31005, kInitialPair},
    {31006, kInitialPair},
    {45002, kInitialPair},
    {54003, kInitialPair},
    {53006, kInitialPair},
    {53007, kInitialPair},
    {55002, kInitialPair},
    {46002, kInitialPair},
    {44004, kInitialPair},
    {47004, kInitialPair},
    {47005, kInitialPair},
    {47006, kInitialPair},
    {49005, kInitialPair},
    {41009, kInitialPair},
    {41010, kInitialPair},
    {41011, kInitialPair},
    {41012, kInitialPair},
    {41013, kInitialPair},
    {42003, kInitialPair},
    {51002, kInitialPair},
    {52003, kInitialPair},
    {50003, kInitialPair},
    {57004, kInitialPair},
    {39003, kInitialPair},
    {40003, kInitialPair},
    {48003, kInitialPair},
    {35002, kInitialPair},
    {36002, kInitialPair},
    {56002, kInitialPair},
    {115002, {{{60.0f, 500.0f}, {0, 190}, {21, 21, 22}, 0}, {{40.0f, 600.0f}, {36, 190}, {21, 21, 22}, 0}}},
    {116003, kInitialPair},
};

#undef kInitialPair

MAP_FOG_DAT MapFogDat[3] = {kInitial, kInitial, kInitial};
uint32_t MapFogFlg = 0;
// The rectangle that last supplied a region fog. While the camera stays inside it MapFogProc skips
// the region search; null forces a new search.
REG_DAT_VEC* MapFogRect = nullptr;
int32_t MapFogNowFrame = 0;
int32_t MapFogFrame = 0;
float MapFogBfoCam[4] = {};
int32_t MapFogLastArea = -1;
int32_t MapFogLastFloor = -1;

namespace {

MAP_FOG_DAT& From() { return MapFogDat[0]; }
MAP_FOG_DAT& To() { return MapFogDat[1]; }
MAP_FOG_DAT& Cur() { return MapFogDat[2]; }

// Column of the table and of the area record: 0 for the normal view, 1 for the alternative one.
// MapFogProc updates the flag before anything reads it.
int Column() { return (MapFogFlg & MAP_FOG_ALT) != 0 ? 1 : 0; }

// MapFogProc calls this on each path past its first return, so the next distance is measured from
// the last processed call.
void Remember(const float* pos) { std::memcpy(MapFogBfoCam, pos, sizeof MapFogBfoCam); }

void Apply() {
    const MAP_FOG_DAT& c = Cur();
    gra3dSetFog(c.value[0], c.value[1], c.dist[0], c.dist[1]);
    gra3dSetFogColor(c.rgb[0], c.rgb[1], c.rgb[2]);
    gra3dApplyFog();
}

// Restarts only the counters; the caller fills the start and target entries and sets MAP_FOG_FADE.
void StartFade() {
    MapFogNowFrame = 0;
    MapFogFrame = MAP_FOG_FADE_FRAMES;
}

// Does one step of the fade. With 16 frames, the first 15 calls use t = 0/16 to 14/16 and the 16th
// copies the target.
void Anim() {
    // Ending with a copy makes the last values exact in spite of the rounding below. A frame count
    // of 0 also ends here, before the division.
    if (MapFogNowFrame + 1 >= MapFogFrame) {
        MapFogFlg &= ~MAP_FOG_FADE;
        Cur() = To();
        return;
    }
    const float t = float(MapFogNowFrame) / float(MapFogFrame);
    ++MapFogNowFrame;
    const MAP_FOG_DAT& a = From();
    const MAP_FOG_DAT& b = To();
    MAP_FOG_DAT& c = Cur();
    for (int i = 0; i < 2; ++i) {
        c.dist[i] = a.dist[i] + (b.dist[i] - a.dist[i]) * t;
        // The scaled difference is cut toward zero: going from 200 to 190 at t = 0.25 gives -2.5,
        // then -2, so 198.
        c.value[i] = int16_t(a.value[i] + int((b.value[i] - a.value[i]) * t));
    }
    // The bytes are widened to int before subtracting, so a falling colour works too: from 40 to
    // 18 at t = 0.5 gives 29.
    for (int i = 0; i < 3; ++i) c.rgb[i] = uint8_t(a.rgb[i] + int((b.rgb[i] - a.rgb[i]) * t));
}

void AnimIfFading() {
    if ((MapFogFlg & MAP_FOG_FADE) != 0) Anim();
}

// Copies the row of the id (view column) into `out`; a missing id leaves it.
void TakeRow(MAP_FOG_DAT& out, int id) {
    if (const MAP_FOG_ROW* row = MapFogGetRow(id)) out = row->fog[Column()];
}

// The area default of the view column; false without an area record.
bool TakeArea(MAP_FOG_DAT& out, int area) {
    const MAP_AREA_DAT* rec = MapAreaDataGet(area);
    if (rec == nullptr) return false;
    // A raw copy of 16 bytes, so the area record must have exactly the layout of MAP_FOG_DAT; the
    // header's size assertion guards only the size.
    std::memcpy(&out, rec->fog[Column()], sizeof out);
    out.spare = 0;
    return true;
}

// The fog section of a region slot's kind-13, then kind-5 rectangle holding
// the position.
REG_DAT_ST* Update(int slot, const float* pos) {
    // The first rectangle that holds the position decides. If its section is not found the result
    // is null, with no further rectangles tried and MapFogRect left as it was.
    for (int kind : kRegionKinds) {
        REG_DAT_VEC* v = RegDatGetVecPtr(slot, kind);
        for (int n = RegDatGetVecNum(slot, kind); n > 0 && v != nullptr; --n, v = RegDatNextVec(v)) {
            if (HcBaseIsInRectXZ(pos, v->v) == 0) continue;
            REG_DAT_ST* st = RegDatGetStPtr(slot, v->st);
            // A successful search changes MapFogRect, and MapFogProc counts on this for its next
            // call.
            if (st != nullptr) MapFogRect = v;
            return st;
        }
    }
    return nullptr;
}

// A slot of 0 or more names the one region file to search and -1 means none. Any other negative
// value means several candidates, which are tried in hit-list order until one gives a section.
REG_DAT_ST* Lookup(int floor, const float* pos) {
    const int slot = RegDatGetBuffIDG(floor, pos);
    if (slot == -1) return nullptr;
    if (slot >= 0) return Update(slot, pos);
    const int* list = RegDatGetHitList();
    for (int i = 0; i < RegDatGetHitNum(); ++i)
        if (REG_DAT_ST* st = Update(list[i], pos)) return st;
    return nullptr;
}


}  // namespace

const MAP_FOG_ROW* MapFogGetRow(int id) {
    for (const MAP_FOG_ROW& row : MapFogTbl)
        if (row.id == id) return &row;
    return nullptr;
}

// Clears the flags, event fog included, but leaves MapFogDat alone, so the last fog remains
// current until MapFogProc sets another.
void MapFogReset() {
    MapFogFlg = 0;
    MapFogLastArea = MapFogLastFloor = -1;
    MapFogNowFrame = MapFogFrame = 0;
    MapFogRect = nullptr;
}

void MapFogProc(int area, int floor) {
    // While the player's light test holds, nothing is updated, not even the remembered camera
    // position. The first call afterwards therefore measures the whole movement made meanwhile and
    // may set the fog at once.
    if (MapHitRegistCallback(0, 0, nullptr) != 0 || PlyrMdlLightIsOn() != 0) return;
    const float* pos = gra3dcamGetPosition();
    const bool alt = PlyrIsFirstPersonView(ingame_wrk.plyr);
    // The changed flag lasts for one call. It forces an immediate set below, since the other view
    // reads a different column.
    if (alt != ((MapFogFlg & MAP_FOG_ALT) != 0)) {
        MapFogFlg ^= MAP_FOG_ALT;
        MapFogFlg |= MAP_FOG_VIEW_CHANGED;
    } else {
        MapFogFlg &= ~MAP_FOG_VIEW_CHANGED;
    }
    // The area default belongs to one area and floor, so a change of either makes it due again.
    if (area != MapFogLastArea || floor != MapFogLastFloor) {
        MapFogLastArea = area;
        MapFogLastFloor = floor;
        MapFogFlg &= ~MAP_FOG_AREA;
    }
    // An event fog skips the region search and only runs its fade. Remembering the camera here
    // keeps the end of the event from looking like a jump.
    if ((MapFogFlg & MAP_FOG_EVENT) != 0) {
        Remember(pos);
        AnimIfFading();
        Apply();
        return;
    }
    // Height is left out, so purely vertical camera movement never counts as a jump.
    const float dx = pos[0] - MapFogBfoCam[0], dz = pos[2] - MapFogBfoCam[2];
    const int d = int(std::sqrt(dx * dx + dz * dz));
    // Jump or view change: the new values go straight into the current fog.
    if (d > kForceDistance || (MapFogFlg & MAP_FOG_VIEW_CHANGED) != 0) {
        if (const REG_DAT_ST* st = Lookup(floor, pos)) {
            TakeRow(Cur(), int(st->label));
            MapFogFlg &= ~MAP_FOG_AREA;
        } else {
            MapFogRect = nullptr;
            TakeArea(Cur(), area);
        }
        // Without this a fade still running would overwrite the fog just set on the next call.
        MapFogFlg &= ~MAP_FOG_FADE;
        Remember(pos);
        Apply();
        return;
    }
    // Still inside the known rectangle: any fade goes on, and an overlapping rectangle is not
    // considered until the camera leaves this one.
    if (MapFogRect != nullptr && HcBaseIsInRectXZ(pos, MapFogRect->v) != 0) {
        Remember(pos);
        AnimIfFading();
        Apply();
        return;
    }
    if (const REG_DAT_ST* st = Lookup(floor, pos)) {
        // Starting from the fog shown, not from the old target, avoids a jump when this interrupts
        // another fade.
        From() = Cur();
        TakeRow(To(), int(st->label));
        StartFade();
        MapFogFlg = (MapFogFlg & ~MAP_FOG_AREA) | MAP_FOG_FADE;
        Remember(pos);
        Anim();
        Apply();
        return;
    }
    // Outside all regions with the area default already chosen, so only its fade has to be
    // finished.
    if ((MapFogFlg & MAP_FOG_AREA) != 0) {
        Remember(pos);
        AnimIfFading();
        Apply();
        return;
    }
    From() = Cur();
    MapFogRect = nullptr;
    MapFogFlg |= MAP_FOG_FADE;
    StartFade();
    // Without an area record the area flag stays clear, so the following calls come back here.
    // Each restarts the fade at t = 0, which leaves the shown fog unchanged.
    if (TakeArea(To(), area)) MapFogFlg |= MAP_FOG_FADE | MAP_FOG_AREA;
    Remember(pos);
    Anim();
    Apply();
}

// Fades from the fog shown to the given one; MapFogProc does the steps. Colours are cut to 8 bits,
// so 300 becomes 44, and callers should keep them within 0 to 255.
void MapFogStartFogEv(float distance1, float distance2, int red, int green, int blue, int value1, int value2) {
    From() = Cur();
    MAP_FOG_DAT& t = To();
    t.dist[0] = distance1;
    t.dist[1] = distance2;
    t.value[0] = int16_t(value1);
    t.value[1] = int16_t(value2);
    t.rgb[0] = uint8_t(red);
    t.rgb[1] = uint8_t(green);
    t.rgb[2] = uint8_t(blue);
    MapFogFlg |= MAP_FOG_FADE | MAP_FOG_EVENT;
    StartFade();
}

// Forgetting the rectangle matters inside a region: MapFogProc then searches again and fades from
// the event fog to the region's row, where it would otherwise take the still-inside path.
void MapFogEndFogEv(int) {
    MapFogFlg &= ~MAP_FOG_EVENT;
    MapFogRect = nullptr;
}
