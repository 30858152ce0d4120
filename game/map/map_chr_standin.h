// Stand-ins for what the character models call of the map until the room
// buffers, the room scene's light sets and the footsteps are built:
// footsteps are counted, floor heights and light sets come from a record
// tests fill.
#pragma once

#include <cstdint>

struct GRA3DLIGHTDATA;

// Footsteps: the step of the floor under a position, or a step by sound
// file number.
void FootSePlayFloor(const float* pos, int floor, int volume, int pitch);
void FootSePlayId(int file, const float* pos, int volume, int pitch);

// The floor under pos in a resident room into out (x, floor y, z, w); -1
// when the room is not resident.
int MapAreaGetHeight(float* out, const float* pos, int room, int mh);

// The light set of a room, or of the room behind the door while a door is
// open.
GRA3DLIGHTDATA* MapDrawGetLightPtrDoor(int room, int bank);

namespace MapChrStandin {

struct Step {
    int file;  // -1: by floor
    int floor;
    float pos[4];
    int volume;
    int pitch;
};

struct World {
    int steps = 0;
    Step last{};
    int resident = 1;          // MapAreaGetHeight answers -1 when 0
    float floorY = 0.0f;       // the floor height everywhere
    GRA3DLIGHTDATA* lights = nullptr;
};
World& Get();

}  // namespace MapChrStandin
