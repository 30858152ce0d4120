// Stand-ins for what the room buffers and the room scene call of the effects
// until those are built: the thunder light and the lamps.
// Each keeps the name and signature of the real call and does the least its
// callers need; calls are counted in EffMapStandin for tests, until the
// units that own them replace this file (both together fail the link).
#pragma once

#include <cstdint>

struct MAP_PUT;

// Adds the thunder light to the installed lights (nothing here).
void EffThunderApplyLight();

// The map effects' requests, counted by slot.
void EffLampReq(const float* pos, int slot, int on);
void EffLampCut(int slot);
void EffLampDraw(int slot);

namespace EffMapStandin {

struct State {
    int thunderApplies = 0;
    int effectDraws = 0;
    int requests = 0;   // every effect request
    int releases = 0;   // every release and cut
    int lastSlot = -1;
};
State& Get();

}  // namespace EffMapStandin
