// Room collision: checking and preparing "rcb" files, and their object and
// quad walks.
#include "game/map/MapRcb.h"

#include <cstdlib>
#include <cstring>
#include <unordered_map>

#include "game/map/map_file_check.h"
#include "game/map/map_rcb_internal.h"
#include "vantor/vantor_log.h"
#include "vantor/vantor_memory.h"

namespace {

struct RcbKindEntry {
    const char* prefix;
    int kind;
};

// Tried in this order; the first prefix that begins the name wins.
constexpr RcbKindEntry rcb_kind_tbl[] = {
    {"hit_", RCB_HIT}, {"se_", RCB_SE},   {"pos_", RCB_POS},       {"change_", RCB_CHANGE},
    {"kai_", RCB_KAI}, {"mot_", RCB_MOT}, {"tourou_", RCB_TOUROU},
};

// Files RcbInit accepted, by console address, with their checked size.
std::unordered_map<uint32_t, uint32_t>& Accepted() {
    // Built on the first call, so it does not depend on the order in which globals are
    // constructed.
    static std::unordered_map<uint32_t, uint32_t> files;
    return files;
}

// Case matters in the prefix. RCB_HIT is 0, so callers must test for a negative result, not for
// zero.
int KindOf(const char* name) {
    for (const RcbKindEntry& e : rcb_kind_tbl)
        if (std::strncmp(name, e.prefix, std::strlen(e.prefix)) == 0) return e.kind;
    return -1;
}

// The file's tables, with table words less `base`: named objects of known
// kinds, quads whose vertex numbers lie in their group, all inside the file
// and the rewritten parts (header, groups, vertices, objects) apart.
bool Check(MapFileCheck& c, const RCB_HEAD* h) {
    uint32_t groupsAt = 0;
    // The header's extent is checked before its counts are read; the short-circuit order matters.
    // The parts that Prepare writes to pass true, while the quads, which it only reads past, pass
    // false.
    if (!c.Part(0, 1, sizeof(RCB_HEAD), true) ||
        !c.Table(h->groupTop, h->groupNum, sizeof(RCB_GROUP), true, &groupsAt))
        return false;
    const auto* groups = reinterpret_cast<const RCB_GROUP*>(c.At(groupsAt));
    for (int32_t g = 0; g < h->groupNum; ++g) {
        uint32_t objsAt = 0;
        if (!c.Table(groups[g].vertexTop, groups[g].vertexNum, 16, true) ||
            !c.Table(groups[g].objTop, groups[g].objNum, sizeof(RCB_OBJ), true, &objsAt))
            return false;
        const auto* objs = reinterpret_cast<const RCB_OBJ*>(c.At(objsAt));
        for (int32_t o = 0; o < groups[g].objNum; ++o) {
            const RCB_OBJ& obj = objs[o];
            uint32_t quadsAt = 0;
            // The terminator is looked for before KindOf reads the name as a string. One object of
            // unknown kind rejects the whole file.
            if (std::memchr(obj.name, 0, sizeof obj.name) == nullptr || KindOf(obj.name) < 0 ||
                !c.Table(obj.quadTop, int64_t(obj.quadNum) * 4, 4, false, &quadsAt))
                return false;
            const auto* quads = reinterpret_cast<const int32_t*>(c.At(quadsAt));
            // Counted in 64 bits, because a quadNum of 0x40000000 times 4 would overflow 32 bits.
            for (int64_t i = 0; i < int64_t(obj.quadNum) * 4; ++i)
                if (quads[i] < 0 || quads[i] >= groups[g].vertexNum) return false;
        }
    }
    // If rewritten parts overlapped, Prepare would add the base or the room position to bytes that
    // another table also uses.
    return c.Apart();
}

// Must run once per loaded file, as each run adds the base and the room position again. With x 500
// and z -100, a vertex (20, 7, 30) becomes (520, 0, -70) with w 1. Moving groupTop also leaves the
// mark by which RcbInit and RcbUsable know a prepared file.
void Prepare(RCB_HEAD* h, uint32_t base, float x, float z) {
    h->groupTop += base;
    auto* groups = RcbAt<RCB_GROUP>(h->groupTop);
    for (int32_t g = 0; g < h->groupNum; ++g) {
        RCB_GROUP& group = groups[g];
        group.vertexTop += base;
        group.objTop += base;
        auto* objs = RcbAt<RCB_OBJ>(group.objTop);
        for (int32_t o = 0; o < group.objNum; ++o) {
            RcbSetObjKind(&objs[o]);
            objs[o].quadTop += base;
        }
        auto* v = RcbAt<float[4]>(group.vertexTop);
        for (int32_t i = 0; i < group.vertexNum; ++i) {
            v[i][0] += x;
            v[i][1] = 0.0f;
            v[i][2] += z;
            v[i][3] = 1.0f;
        }
    }
}

}  // namespace

RCB_HEAD* RcbUsable(void* file) {
    // Only a file RcbInit accepted is read at all.
    const uint32_t base = static_cast<uint32_t>(Vantor_GetPs2Address(file));
    // An accepted address may have been loaded with something else since, so the magic and the
    // prepared mark are tested again.
    if (base == 0 || Accepted().count(base) == 0 || !RcbIsRcb(file)) return nullptr;
    auto* h = static_cast<RCB_HEAD*>(file);
    return base < h->groupTop ? h : nullptr;
}

int RcbInit(float x, float z, void* file, uint32_t size) {
    if (file == nullptr || size < sizeof(RCB_HEAD) || !RcbIsRcb(file)) {
        Vantor_LogPrintf("RcbInit: %p is not a collision file\n", file);
        return -1;
    }
    auto* h = static_cast<RCB_HEAD*>(file);
    MapFileCheck outside(file, size);
    const uint32_t base = outside.address();
    // Forgotten before the checks, so a file that fails below is refused by the queries even if it
    // was accepted earlier.
    Accepted().erase(base);
    if (!outside.InMemory()) {
        Vantor_LogPrintf("RcbInit: collision file %p is not in EE memory\n", file);
        return -1;
    }
    // A file prepared before has console addresses in its table words.
    const bool prepared = base < h->groupTop;
    // For a prepared file the base is taken off the table words, so the same offset checks serve
    // both states.
    MapFileCheck c(file, size, prepared ? base : 0);
    if (!Check(c, h)) {
        Vantor_LogPrintf("RcbInit: collision file %p (%u bytes) is damaged\n", file, size);
        return -1;
    }
    // A file prepared before keeps its vertices where they are; the x and z of this call are then
    // not used.
    if (!prepared) Prepare(h, base, x, z);
    Accepted()[base] = size;
    return 0;
}

// Compares four bytes, so the zero after "rcb" must match too.
int RcbIsRcb(const void* data) { return data != nullptr && std::memcmp(data, "rcb", 4) == 0 ? 1 : 0; }

// Reads a number after each underscore that is followed by a digit or a minus sign: "se_2_11_0"
// gives 2, 11, 0 and returns 3. Other underscores are passed over, so "hit_wall_4" gives just 4.
// Numbers past the tenth are counted but not stored, and a count of ten or more returns -1.
int RcbGetNamePrm(int16_t* out, const char* name) {
    int count = 0;
    for (const char* p = name; *p != '\0'; ++p) {
        if (p[0] != '_' || !((p[1] >= '0' && p[1] <= '9') || p[1] == '-')) continue;
        char* end = nullptr;
        const long v = std::strtol(p + 1, &end, 10);
        // A minus sign without digits converts nothing and is not counted as a parameter.
        if (end == p + 1) continue;
        if (count < RCB_PRM_MAX) out[count] = static_cast<int16_t>(v);
        ++count;
    }
    return count >= RCB_PRM_MAX ? -1 : count;
}

int RcbSetObjKind(RCB_OBJ* obj) {
    if (obj == nullptr) return -2;
    if (std::memchr(obj->name, 0, sizeof obj->name) == nullptr) return -1;
    const int kind = KindOf(obj->name);
    if (kind < 0) return -1;
    obj->kind = kind;
    // Parameters the name does not give read as 0: "mot_1" leaves 1 followed by nine zeros.
    std::memset(obj->prm, 0, sizeof obj->prm);
    RcbGetNamePrm(obj->prm, obj->name);
    return kind;
}

// The group must belong to a prepared file, since vertexTop is used as an address.
float* RcbGetVertex(RCB_GROUP* group, int n) {
    if (group == nullptr || n < 0 || n >= group->vertexNum) return nullptr;
    return RcbAt<float[4]>(group->vertexTop)[n];
}
