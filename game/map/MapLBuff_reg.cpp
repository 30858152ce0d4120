// Light registrations: region labels switched on by story code, whose
// rectangles become walls whenever a room holding the label is shown.
#include <cstring>

#include "game/map/MapLBuff.h"
#include "game/map/MapLoad.h"
#include "game/map/MapRoomFile.h"
#include "game/map/RegDat.h"

MAP_LIGHT_REG map_light_reg[MAP_LIGHT_REG_NUM];

namespace {

// A value read back from a save can be anything: only these count.
bool Registered(const MAP_LIGHT_REG& r) { return r.label >= 0; }
// A label is on once a room buffer, 0 or 1, is noted in it, even if no rectangle was found for it.
bool On(const MAP_LIGHT_REG& r) { return Registered(r) && (r.buffer == 0 || r.buffer == 1); }

void SwitchOff(MAP_LIGHT_REG& r) {
    if (On(r)) MapLBuffDeleteId(r.label, MAP_LBUFF_LIGHT);
    r.buffer = -1;
}

// The buffer is noted before the lookups, so a label without region data still counts as on and is
// not searched again until it is switched off.
void SwitchOn(int buffer, MAP_LIGHT_REG& r) {
    if (On(r)) return;
    r.buffer = buffer;
    const int slot = RegDatBuffID4Label(r.label);
    if (slot < 0) return;
    const REG_DAT_HEAD* top = RegDatGetTopAddr(slot);
    if (top == nullptr || RegDatVecFind4Label(slot, r.label) != 0) return;
    // The two low registration bits move up to wall flags 0x8 and 0x10: flags 3 gives 3 * 8 + 2 =
    // 0x1A.
    const uint32_t flags = uint32_t(r.flags & 3) * 8 + MAP_LBUFF_LIGHT;
    while (const REG_DAT_VEC* v = RegDatVecNextFind(slot))
        MapLBuffLoadVec(buffer, r.label, r.label, nullptr, int(top->label), v->v, flags);
}

}  // namespace

// A label already registered keeps its first flags, and a full table drops the request silently.
void MapLightRegAdd(int label, uint8_t flags) {
    if (label < 0) return;
    for (const MAP_LIGHT_REG& r : map_light_reg)
        if (r.label == label) return;
    for (MAP_LIGHT_REG& r : map_light_reg) {
        if (Registered(r)) continue;
        r.label = label;
        r.flags = flags;
        r.buffer = -1;
        const int b = MapLoadGetBuffID4Label(label);
        if (b == 0 || b == 1) SwitchOn(b, r);
        return;
    }
}

void MapLightRegDel(int label) {
    for (MAP_LIGHT_REG& r : map_light_reg) {
        if (r.label != label || !Registered(r)) continue;
        SwitchOff(r);
        r.label = -1;
    }
}

void MapLightRegOffBuff(int buffer) {
    for (MAP_LIGHT_REG& r : map_light_reg)
        if (On(r) && r.buffer == buffer) SwitchOff(r);
}

void MapLightRegOnBuff(int buffer) {
    if (buffer != 0 && buffer != 1) return;
    // Without this, SwitchOn would skip labels still marked on for this buffer and their walls
    // would not be loaded anew.
    MapLightRegOffBuff(buffer);
    for (MAP_LIGHT_REG& r : map_light_reg)
        if (Registered(r) && RegListCheck(MapLoadBuff[buffer].reg_list, r.label) != 0) SwitchOn(buffer, r);
}

// Forgets the buffers but keeps the labels and leaves the walls in place, unlike MapLightRegReset.
void MapLightRegClear() {
    for (MAP_LIGHT_REG& r : map_light_reg) r.buffer = -1;
}

void MapLightRegReset() {
    for (MAP_LIGHT_REG& r : map_light_reg) {
        // The walls are found by label, so they go before the label is wiped.
        SwitchOff(r);
        std::memset(&r, 0, sizeof r);
        r.buffer = -1;
        r.label = -1;
    }
}

int MapLightRegSaveGet(void** out) {
    *out = map_light_reg;
    return sizeof map_light_reg;
}
