// The per-draw light block: the 3D layer's light images and the strongest
// spot and point lights around the draw, for lighting per fragment.
#include <cstring>

#include "game/graph3d/gra3dVu1Light.h"
#include "port/port_graph3d_internal.h"
#include "vantor/vantor_renderer.h"

namespace VantorGraph3d {

using namespace VantorRenderer::LightBlock;
using VantorRenderer::SetLightVector;

namespace {

// A lane's fifth vector: strength, then the cone terms of a spot.
struct Terms {
    float v[4];
};
// Packs four scalars in the order the light block expects; spot cones and point powers share this
// layout.
Terms LaneTerms(const GRA3DVU1LANE& lane) { return {{lane.powerRange, lane.intensity, lane.cutoffScale, lane.zero}}; }

}  // namespace

// Returns the mode flags for the draw. Every return of 0 comes before the first write to state, so
// the caller must not read the block or hand it on when the result is 0.
uint32_t BuildFragmentLightState(VantorRenderer::VantorLightState* state, const float (*world)[4]) {
    if (!state || NoLightingView() || FlatColourView()) return 0;
    const int mode = Vantor_RendererGetLightingMode();
    if (mode != 1 && mode != 2) return 0;
    GRA3DVU1LIGHTSNAPSHOT snap;
    std::memset(&snap, 0, sizeof snap);
    gra3dSnapshotVu1Lighting(&snap);
    uint32_t flags = kModeAll;
    // Mode 1 does only the spots per fragment, and only when bit 0 of the snapshot's flags is set.
    // Mode 2 keeps all lights.
    if (mode == 1) {
        if ((snap.flags & 1) == 0) return 0;
        flags = kModeSpots;
    }

    std::memset(state, 0, sizeof *state);
    state->words[kKindsWord] = static_cast<uint32_t>(snap.flags);
    state->words[kLitWord] = static_cast<uint32_t>(snap.valid);
    // Starting counts for the snapshot's three lights of each kind. The spot count is always
    // replaced below; the point count stays 3 when only spots are done per fragment.
    state->words[kSpotCountWord] = 3;
    state->words[kPointCountWord] = 3;
    SetLightVector(*state, kAmbient, snap.ambientTerm);
    for (int i = 0; i < 3; ++i) {
        SetLightVector(*state, kDirDirection + i, snap.dirDirection[i]);
        SetLightVector(*state, kDirHalf + i, snap.dirHalf[i]);
        SetLightVector(*state, kDirDiffuse + i, snap.dirDiffuse[i]);
        SetLightVector(*state, kDirSpecular + i, snap.dirSpecular[i]);
        SetLightVector(*state, kPointPosition + i, snap.pointPosition[i]);
        SetLightVector(*state, kPointDiffuse + i, snap.pointDiffuse[i]);
        SetLightVector(*state, kPointSpecular + i, snap.pointSpecular[i]);
        const float power[4] = {snap.pointPower[i], 0, 0, 0};
        SetLightVector(*state, kPointPower + i, power);
    }
    state->words[kModeWord] = flags;

    static const float kOrigin[4] = {0, 0, 0, 1};
    // With row vectors the matrix's fourth row is its translation, so lights are chosen around the
    // draw's world position, or around the origin without a matrix.
    const float* at = world ? world[3] : kOrigin;
    GRA3DVU1LANE lanes[kLanes];
    std::memset(lanes, 0, sizeof lanes);
    const int spots = gra3dCalcVu1WideLanes(lanes, kLanes, 2, at);
    state->words[kSpotCountWord] = static_cast<uint32_t>(spots);
    for (int k = 0; k < spots; ++k) {
        SetLightVector(*state, kSpotPosition + k, lanes[k].position);
        SetLightVector(*state, kSpotDirection + k, lanes[k].direction);
        SetLightVector(*state, kSpotDiffuse + k, lanes[k].color);
        SetLightVector(*state, kSpotSpecular + k, lanes[k].specular);
        SetLightVector(*state, kSpotCone + k, LaneTerms(lanes[k]).v);
    }
    // The spots-only mode stops here and keeps the three point lights copied from the snapshot.
    if (flags != kModeAll) return flags;

    // The array still holds the spots, so it is cleared before it is reused for points.
    std::memset(lanes, 0, sizeof lanes);
    const int points = gra3dCalcVu1WideLanes(lanes, kLanes, 1, at);
    state->words[kPointCountWord] = static_cast<uint32_t>(points);
    static const float kZero[4] = {0, 0, 0, 0};
    // Runs over all lanes, not just the lights found, to overwrite the snapshot's points. If one
    // light is found, slot 1 must become zero or it would still hold the snapshot's second point.
    for (int k = 0; k < kLanes; ++k) {
        const bool on = k < points;
        SetLightVector(*state, kPointPosition + k, on ? lanes[k].position : kZero);
        SetLightVector(*state, kPointDiffuse + k, on ? lanes[k].color : kZero);
        SetLightVector(*state, kPointSpecular + k, on ? lanes[k].specular : kZero);
        SetLightVector(*state, kPointPower + k, on ? LaneTerms(lanes[k]).v : kZero);
    }
    return flags;
}

}  // namespace VantorGraph3d
