// Stand-ins for what the room buffers and the room scene call of the effects
// until those are built: the water flows and light shafts on room objects.
// Each keeps the name and signature of the real call and does the least its
// callers need; calls are counted in EffMapStandin for tests, until the
// units that own them replace this file (both together fail the link).
#pragma once

#include <cstdint>

struct MAP_PUT;
struct SGDFILEHEADER;

void EffectWaterFlowRegist(SGDFILEHEADER* model, int buffer, int index);
void EffectLightComeInRegist(SGDFILEHEADER* model, int buffer, int index);
void EffectWaterFlowDelete(int buffer);
void EffectLightComeInDeleteMapBuffId(int buffer);

// The map effects' requests, counted by slot.
void EffMapPart0Req(const float* pos, int slot, int room);
void EffMapPart1Req(const float* pos, int slot, int room);
void EffMapPart0Cut(int slot);
void EffMapPart1Cut(int slot);
void EffLanternReq(int slot, int room);
void EffLanternCut(int slot);

namespace EffMapStandin {

struct State {
    int waterFlows = 0;
    int lightShafts = 0;
    int waterDeletes[2] = {0, 0};
    int shaftDeletes[2] = {0, 0};
    int requests = 0;   // every effect request
    int releases = 0;   // every release and cut
    int lastSlot = -1;
};
State& Get();

}  // namespace EffMapStandin
