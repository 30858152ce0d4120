// Stand-in for the map put list until the room scene is built: a pool of
// 150 puts that remembers what each registration asked for, so that the
// character draw registry can hand puts out and take them back.
#pragma once

#include <cstdint>

struct MAP_PUT;
using MAP_PUT_FUNC = void (*)(MAP_PUT* put, int flags);

struct MAP_PUT {
    int32_t id;  // -1 free
    uint32_t flags;
    MAP_PUT_FUNC func;
    float* pos;
    float* matrix;
    void* work;
};

// A callback put under an id; none when the 150 puts are full.
MAP_PUT* MapPutSetFunc(int id, MAP_PUT_FUNC func, uint32_t flags);
// The same positioned by `pos`.
MAP_PUT* MapPutSetFuncObj(int id, MAP_PUT_FUNC func, float* pos, uint32_t flags);
void MapPutSetMatrixPtr(MAP_PUT* put, float* matrix);
void MapPutSetWork(MAP_PUT* put, void* work);
void* MapPutGetWork(MAP_PUT* put);
// Frees the put (id -1); a missing put is ignored.
void MpaPutDeleteOneObj(MAP_PUT* put);

namespace MapPutStandin {

constexpr int kPuts = 150;
// Frees every put.
void Reset();
// The number of puts in use.
int Used();

}  // namespace MapPutStandin
