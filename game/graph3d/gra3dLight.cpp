// The game light table, its status entries, light sets, the preparation of
// the table for drawing, light-set emulation, character light sets and the
// blended light.
#include "game/graph3d/gra3dLight.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "game/graph3d/g3dGeom.h"
#include "game/graph3d/g3dLight.h"
#include "game/photo/cine_film.h"
#include "game/map/MapDraw.h"
#include "game/player/player.h"
#include "game/player/plyr_mdl.h"

namespace {

G3DLIGHT s_aLight[39];
GRA3DLIGHTSTATUS s_aLightStatus[39];
G3DLIGHT s_WorkaLight[39];
GRA3DLIGHTSTATUS s_aWorkLightStatus[39];
// Rebuilt from nothing by each gra3dApplyLight, so changes to the light table show up here only
// after that call.
GRA3DPREPAREDLIGHTS s_Prepared;

int TypeOfSlot(int i) { return i < 3 ? G3D_LIGHT_DIRECTIONAL : i < 30 ? G3D_LIGHT_POINT : G3D_LIGHT_SPOT; }

// All four components scaled by 1 / |xyz| (0 for length 0).
void Normalize4(float* out, const float* in) {
    // The length is taken before anything is written, so in and out may be the same vector, as
    // gra3dApplyLight does with H.
    const float len = g3dvec::Length3(in);
    const float k = len == 0.0f ? 0.0f : 1.0f / len;
    for (int i = 0; i < 4; ++i) out[i] = in[i] * k;
}

// Replaces the lights marked for emulation with at most three directional ones in slots 0-2. Each
// candidate is turned into a directional light with a weight at pos, and the heaviest win. Apart
// from the generated lights, out->lights is not filled from in, so the caller must have the
// remaining lights there already.
void EmulateSub(GRA3DLIGHTDATA* out, const GRA3DLIGHTDATA* in, const float* pos, float scale, bool forCharacter) {
    GRA3DLIGHTSTATUS status[39];
    // The original flags are needed to the end: the last loop reads them while out->status is
    // being rewritten.
    std::memcpy(status, in->status, sizeof status);
    std::memcpy(out->ambient, in->ambient, sizeof out->ambient);
    G3D_EMULATE_DIRECTIONALLIGHT_DATA kept[39];
    int count = 0;
    for (int j = 0; j < 39; ++j) {
        const GRA3DLIGHTSTATUS& s = status[j];
        if (!s.enabled || !s.emulate || (forCharacter && !s.forCharacters)) continue;
        G3DLIGHT light = in->lights[j];
        G3D_EMULATE_DIRECTIONALLIGHT_DATA e;
        g3dEmulateDirectionalLight(&e, &light, pos);
        // For objects slot 38 gets a fixed weight, so it is kept whatever its computed weight and
        // sorts ahead of every light below 1.01.
        if (!forCharacter && j == 38) e.weight = 1.01f;
        else if (!(e.weight > 0.0f)) continue;
        kept[count++] = e;
    }
    // The stable sort keeps equal weights in slot order, so the choice of three does not flicker
    // between equal lights.
    std::stable_sort(kept, kept + count, [](const auto& a, const auto& b) { return a.weight > b.weight; });
    std::memcpy(out->status, status, sizeof status);
    std::memcpy(out->initialCount, in->initialCount, sizeof out->initialCount);
    g3dGenerateDirectionalLightByEmulatedData(out->lights, kept, count);
    const int n = std::min(count, 3);
    for (int i = 0; i < n; ++i)
        for (float& c : out->lights[i].diffuse) c *= scale;
    // Slots below n hold the generated lights. Above them a light stays on only if it was not
    // marked for emulation: with five candidates n is 3, slots 0-2 are on, an emulated slot 27
    // goes off and an enabled plain slot 12 stays on.
    for (int k = 0; k < 39; ++k) out->status[k].enabled = k < n || (status[k].enabled && !status[k].emulate);
}

}  // namespace

G3DLIGHT* gra3dGetLightRef(int i) { return &s_aLight[i]; }
GRA3DLIGHTSTATUS* gra3dGetLightStatusRef(int i) { return &s_aLightStatus[i]; }
GRA3DPREPAREDLIGHTS* gra3dGetPreparedLights() { return &s_Prepared; }

void gra3dSetLight(int i, const G3DLIGHT* l) { s_aLight[i] = *l; }
void gra3dLightEnable(int i, int on) { s_aLightStatus[i].enabled = on; }
int gra3dIsLightEnable(int i) { return s_aLightStatus[i].enabled; }
int gra3dIsLightEnableToPrelight(int i) { return s_aLightStatus[i].prelight; }
void gra3dSetLightStatus(int i, const GRA3DLIGHTSTATUS* s) { s_aLightStatus[i] = *s; }

void gra3dLightEnableAll(int on) {
    for (GRA3DLIGHTSTATUS& s : s_aLightStatus) s.enabled = on;
}

void gra3dSetAmbient(const float* rgba) { g3dSetAmbient(rgba); }
float* gra3dGetAmbientRef() { return g3dGetAmbientRef(); }

// One level deep: a second push overwrites the first. Lights of disabled slots and the ambient
// colour are not saved.
void gra3dLightPushData() {
    std::memcpy(s_aWorkLightStatus, s_aLightStatus, sizeof s_aLightStatus);
    for (int i = 0; i < 39; ++i)
        if (s_aLightStatus[i].enabled) s_WorkaLight[i] = s_aLight[i];
}

void gra3dLightPopData() {
    // The status goes first, because the restored enabled flags tell which lights the push saved.
    // Slots that were off at the push keep their present light.
    std::memcpy(s_aLightStatus, s_aWorkLightStatus, sizeof s_aLightStatus);
    for (int i = 0; i < 39; ++i)
        if (s_aLightStatus[i].enabled) s_aLight[i] = s_WorkaLight[i];
}

// Prepares the table for drawing. It also edits the table itself: specular becomes a copy of
// diffuse, and spot directions are normalised in place. The half vectors use the camera direction,
// so a turned camera needs another call.
void gra3dApplyLight() {
    std::memset(&s_Prepared, 0, sizeof s_Prepared);
    const float* view = gra3dcamGetDirection();
    for (int i = 0; i < 3; ++i) {
        if (!s_aLightStatus[i].enabled) continue;
        G3DLIGHT& l = s_aLight[i];
        std::memcpy(l.specular, l.diffuse, sizeof l.specular);
        std::memcpy(s_Prepared.diffuseColor[i], l.diffuse, 16);
        std::memcpy(s_Prepared.specularColor[i], l.diffuse, 16);
        float L[4], H[4];
        Normalize4(L, l.direction);
        // Stored by component, not by light: row a holds component a of all three lights, so the y
        // of light 1 is direction[1][1]. Disabled lights stay 0 from the memset.
        for (int a = 0; a < 3; ++a) s_Prepared.direction[a][i] = L[a];
        // view points away from the eye, so L - view is L plus the direction to the viewer;
        // normalised, that is the half vector.
        for (int a = 0; a < 4; ++a) H[a] = L[a] - view[a];
        Normalize4(H, H);
        for (int a = 0; a < 3; ++a) s_Prepared.half[a][i] = H[a];
    }
    s_Prepared.diffuseColor[0][3] = 1.0f;
    for (int i = 3; i < 39; ++i) {
        if (!s_aLightStatus[i].enabled) continue;
        G3DLIGHT& l = s_aLight[i];
        std::memcpy(l.specular, l.diffuse, sizeof l.specular);
        l.specular[3] = 0.0f;
        l.diffuse[3] = 0.0f;
        if (i >= 30) Normalize4(l.direction, l.direction);
    }
}

// Disabled slots take over only their status and keep their old light. The offset is added to all
// four components, so offset[3] must be 0 to leave the position's w alone.
void gra3dSetLightData(const GRA3DLIGHTDATA* set, const float* offset) {
    for (int i = 0; i < 39; ++i) {
        s_aLightStatus[i] = set->status[i];
        if (!s_aLightStatus[i].enabled) continue;
        s_aLight[i] = set->lights[i];
        if (offset && s_aLight[i].type != G3D_LIGHT_DIRECTIONAL)
            for (int a = 0; a < 4; ++a) s_aLight[i].position[a] += offset[a];
    }
    g3dSetAmbient(set->ambient);
    gra3dApplyLight();
}

// Lights of disabled slots and initialCount are not written and keep what the set held before.
void gra3dGetLightData(GRA3DLIGHTDATA* set) {
    std::memcpy(set->status, s_aLightStatus, sizeof s_aLightStatus);
    for (int i = 0; i < 39; ++i)
        if (s_aLightStatus[i].enabled) set->lights[i] = s_aLight[i];
    std::memcpy(set->ambient, g3dGetAmbientRef(), sizeof set->ambient);
}

void gra3dLightDataAddOffsetPosition(GRA3DLIGHTDATA* out, const GRA3DLIGHTDATA* in, const float* offset) {
    if (out != in) std::memcpy(out, in, sizeof *out);
    // Moves disabled lights as well, unlike gra3dSetLightData, so a light enabled later in the set
    // is already in place.
    for (G3DLIGHT& l : out->lights)
        if (l.type != G3D_LIGHT_DIRECTIONAL)
            for (int a = 0; a < 4; ++a) l.position[a] += offset[a];
}

void utilSetGRA3DLIGHTDATADefault(GRA3DLIGHTDATA* set) {
    std::memset(set, 0, sizeof *set);
    for (int i = 0; i < 39; ++i) g3dutilSetLightDefault(&set->lights[i], TypeOfSlot(i));
}

int gra3dGetNumEnableLight(int type) {
    if (type < 0 || type > 2) return 0;
    int n = 0;
    // The type comes from the slot number, not from the light's own type field.
    for (int i = 0; i < 39; ++i) n += TypeOfSlot(i) == type && s_aLightStatus[i].enabled;
    return n;
}

int gra3dGetNumLightEnable(const GRA3DLIGHTDATA* set, int type) {
    // Type 3 answers 1 before the set is looked at, even when it is null.
    if (type == 3) return 1;
    if (!set || type < 0 || type > 2) return 0;
    int n = 0;
    for (int i = 0; i < 39; ++i) n += TypeOfSlot(i) == type && set->status[i].enabled;
    return n;
}

int gra3dGetNumLightInitial(const GRA3DLIGHTDATA* set, int type) {
    if (type == 3) return 1;
    if (!set) return 0;
    return set->initialCount[type];
}

int gra3dIsLightTypeEnable(int type) {
    if (type < 0 || type > 2) return 0;
    for (int k = 0; k < 3; ++k)
        if (g3dIsLightEnable(3 * type + k)) return 1;
    return 0;
}

void gra3dEnableLightType(int, int) {}

// Puts a light of the game table into one of the renderer's three slots for its type. k picks the
// slot and id counts within the type: point light k = 1, id = 4 takes table entry 7 into slot 4.
// G3D_LIGHT_NONE switches the slot off, and directional lights are ignored.
void gra3dSetValidLightId(int type, int k, int id) {
    int slot, light;
    if (type == G3D_LIGHT_POINT) slot = 3 + k, light = 3 + id;
    else if (type == G3D_LIGHT_SPOT) slot = 6 + k, light = 30 + id;
    else return;
    if (id == G3D_LIGHT_NONE) {
        g3dLightEnable(slot, 0);
        return;
    }
    g3dSetLight(slot, &s_aLight[light]);
    g3dLightEnable(slot, 1);
}

void gra3dEmulateLightData(GRA3DLIGHTDATA* out, const GRA3DLIGHTDATA* in, const float* pos, float scale) {
    EmulateSub(out, in, pos, scale, true);
}

void gra3dEmulateLightDataObj(GRA3DLIGHTDATA* out, const GRA3DLIGHTDATA* in, const float* pos, float scale) {
    EmulateSub(out, in, pos, scale, false);
}

// Adds the player's lights to a copy of the room's set: own light in slot 27 (point) or 38, lamp
// in 29, second light in 28. Whatever the room had enabled in those slots is overruled by cd or
// switched off.
void gra3dGenerateLightDataToChar(GRA3DLIGHTDATA* out, const GRA3DLIGHTDATA* room,
                                  const GRA3DEMULATIONLIGHTDATACREATIONDATA* cd) {
    if (out != room) std::memcpy(out, room, sizeof *out);
    const GRA3DCHARLIGHTS* block = GetPlyrCharLights();
    // A null block makes both flags true, which forces the statuses below to 0 and so keeps block
    // from being dereferenced. The second light does not depend on PlyrMdlLightIsOn.
    const bool ownAbsent = block == nullptr || PlyrMdlLightIsOn() == 0;
    const bool secondAbsent = !block || block->second.type == G3D_LIGHT_NONE;
    const int own = block && block->own.type == G3D_LIGHT_POINT ? 27 : 38;

    out->status[own].enabled = ownAbsent ? 0 : cd->ownEnable;
    out->status[own].emulate = ownAbsent ? 0 : cd->ownEmulate;
    if (out->status[own].enabled) {
        out->lights[own] = block->own;
        // The scales start from the fresh copy and block->own each time, so they do not build up
        // over repeated calls.
        gra3dSetLightIntens(&out->lights[own], block->own.intensity * cd->ownIntensityScale);
        for (float& c : out->lights[own].diffuse) c *= cd->ownColorScale;
    }
    out->status[29].enabled = ownAbsent ? 0 : cd->lampEnable;
    out->status[29].emulate = ownAbsent ? 0 : cd->lampEmulate;
    if (out->status[29].enabled) out->lights[29] = block->lamp;
    out->status[28].enabled = secondAbsent ? 0 : cd->secondEnable;
    out->status[28].emulate = secondAbsent ? 0 : cd->secondEmulate;
    if (block && cd->secondEnable && block->second.type == G3D_LIGHT_POINT) out->lights[28] = block->second;
    for (int slot : {own, 29, 28}) {
        out->status[slot].forCharacters = 1;
        out->status[slot].forBlend = 1;
        out->status[slot].prelight = 0;
    }
}

// Loads the room's lights plus the player's into the game table. Without room lights it returns
// early and the table stays as it was.
void _SetLightToShadow(const GRA3DEMULATIONLIGHTDATACREATIONDATA* cd) {
    const GRA3DLIGHTDATA* room = MapDrawGetLightPtr(GetPlyrAreaNo(), 0);
    if (!room) return;
    static GRA3DLIGHTDATA set;
    gra3dGenerateLightDataToChar(&set, room, cd);
    const int id = CineGetProjectorSpotId();
    if (gra3dIsSpecialLightActive() && id != G3D_LIGHT_NONE) {
        // Written after the player's lights, so the projector spot wins if both use the same slot.
        set.lights[id] = *gra3dGetProjectorSpot();
        set.status[id].enabled = 1;
    }
    gra3dSetLightData(&set, nullptr);
}

// Blends the four strongest lights at pos, plus a fixed white one, into a single light. Only
// lights that are enabled and marked forBlend compete.
void gra3dGenerateBlendedLight(G3DLIGHT* out, const float* pos, float scale) {
    static LIGHTCOMPAREDATA sorted[39];
    for (int i = 0; i < 39; ++i) {
        // Entries left out keep power 0 and a null light, so with fewer than four candidates some
        // of the first four pointers below are null.
        sorted[i] = {0.0f, nullptr, i};
        if (s_aLightStatus[i].enabled && s_aLightStatus[i].forBlend) {
            sorted[i].light = &s_aLight[i];
            sorted[i].power = g3dCalcLightPower(&s_aLight[i], pos);
        }
    }
    std::stable_sort(sorted, sorted + 39, [](const auto& a, const auto& b) { return a.power > b.power; });
    static G3DLIGHT white;
    std::memset(&white, 0, sizeof white);
    const float d[4] = {1, 1, 1, 1}, dir[4] = {0, -1, 0.0001f, 0};
    std::memcpy(white.diffuse, d, 16);
    std::memcpy(white.direction, dir, 16);
    white.position[3] = 1.0f;
    white.scale = 1.0f;
    // The white light is always the fifth entry and takes no part in the sorting.
    G3DLIGHT* lights[5] = {sorted[0].light, sorted[1].light, sorted[2].light, sorted[3].light, &white};
    g3dBlendLight(out, lights, 5, pos);
    for (int a = 0; a < 3; ++a) out->diffuse[a] *= scale;
}
