// Shared by the collision files' preparation and their queries.
#pragma once

#include <cstdint>

#include "game/map/MapRcb.h"
#include "vantor/vantor_memory.h"

template <class T>
T* RcbAt(uint32_t address) {
    return reinterpret_cast<T*>(Vantor_GetHostPointer(address));
}

// The file's header when RcbInit accepted it and it is prepared, else null.
RCB_HEAD* RcbUsable(void* file);

// Whether the object takes part in a query for (kind, value, parameter
// index): kind -1 any; a parameter index of 0 or more also asks for that
// parameter to equal value as 16-bit numbers (indices past the last: none).
inline bool RcbMatches(const RCB_OBJ& obj, int kind, int value, int prmIdx) {
    if (kind != -1 && obj.kind != kind) return false;
    if (prmIdx < 0) return true;
    return prmIdx < RCB_PRM_MAX && obj.prm[prmIdx] == static_cast<int16_t>(value);
}

// Visits the matching objects group by group in table order until fn
// (group, object) answers true; returns whether it did.
template <class Fn>
bool RcbVisitObjs(RCB_HEAD* h, int kind, int value, int prmIdx, Fn fn) {
    auto* groups = RcbAt<RCB_GROUP>(h->groupTop);
    for (int32_t g = 0; g < h->groupNum; ++g) {
        auto* objs = RcbAt<RCB_OBJ>(groups[g].objTop);
        for (int32_t o = 0; o < groups[g].objNum; ++o)
            if (RcbMatches(objs[o], kind, value, prmIdx) && fn(groups[g], objs[o])) return true;
    }
    return false;
}

// Visits each quad of the matching objects, as its four vertices, until fn
// (object, vertices) answers true; returns whether it did.
template <class Fn>
bool RcbVisitQuads(RCB_HEAD* h, int kind, int value, int prmIdx, Fn fn) {
    return RcbVisitObjs(h, kind, value, prmIdx, [&](RCB_GROUP& group, RCB_OBJ& obj) {
        auto* v = RcbAt<float[4]>(group.vertexTop);
        const auto* quads = RcbAt<const int32_t[4]>(obj.quadTop);
        for (int32_t q = 0; q < obj.quadNum; ++q) {
            float* const quad[4] = {v[quads[q][0]], v[quads[q][1]], v[quads[q][2]], v[quads[q][3]]};
            if (fn(obj, quad)) return true;
        }
        return false;
    });
}
