/*
 * Hands out map puts from a fixed array in which id -1 marks a free slot; both registrations share
 * one search that takes the first free one. The array starts zeroed, so its ids read 0, which
 * counts as in use, until a reset writes -1. The ready flag makes the first registration or count
 * run that reset.
 */
#include "game/map/map_put_standin.h"

namespace {

MAP_PUT g_puts[MapPutStandin::kPuts] = {};
bool g_ready = false;

MAP_PUT* Take(int id, MAP_PUT_FUNC func, float* pos, uint32_t flags) {
    if (!g_ready) MapPutStandin::Reset();
    for (MAP_PUT& p : g_puts) {
        if (p.id != -1) continue;
        p = MAP_PUT{id, flags, func, pos, nullptr, nullptr};
        return &p;
    }
    return nullptr;
}

}  // namespace

// Caller flags of 0x100 are kept as 0x111 here, and as 0x2111 by the positioned form.
MAP_PUT* MapPutSetFunc(int id, MAP_PUT_FUNC func, uint32_t flags) { return Take(id, func, nullptr, flags | 0x11); }

MAP_PUT* MapPutSetFuncObj(int id, MAP_PUT_FUNC func, float* pos, uint32_t flags) {
    return Take(id, func, pos, flags | 0x2011);
}

void MapPutSetMatrixPtr(MAP_PUT* put, float* matrix) {
    if (put != nullptr) put->matrix = matrix;
}

void MapPutSetWork(MAP_PUT* put, void* work) {
    if (put != nullptr) put->work = work;
}

void* MapPutGetWork(MAP_PUT* put) { return put != nullptr ? put->work : nullptr; }

void MpaPutDeleteOneObj(MAP_PUT* put) {
    if (put != nullptr) *put = MAP_PUT{-1, 0, nullptr, nullptr, nullptr, nullptr};
}

namespace MapPutStandin {

void Reset() {
    for (MAP_PUT& p : g_puts) p = MAP_PUT{-1, 0, nullptr, nullptr, nullptr, nullptr};
    g_ready = true;
}

int Used() {
    if (!g_ready) Reset();
    int n = 0;
    for (const MAP_PUT& p : g_puts) n += p.id != -1 ? 1 : 0;
    return n;
}

}  // namespace MapPutStandin
