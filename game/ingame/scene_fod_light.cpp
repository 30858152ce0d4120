// The track player's light selection, the lights changed for scene effects
// and the PAL cut times.
#include <cmath>
#include <cstdio>
#include <cstring>

#include "game/graph3d/g3dLight.h"
#include "game/graph3d/gra3dLight.h"
#include "game/ingame/scene_fod.h"
#include "game/ingame/scene_fod_internal.h"
#include "ps2/libvu0.h"

// The one light set that this code builds and hands to the 3D layer. FodSetMyLight rebuilds it
// whole from the player's lights, and FodSetSpotLights then overwrites spot slots in place, so
// that call has to come after the selection or its spots are lost. The parameter changes for scene
// effects go into the player's own lights and reach this set at the next selection, because
// PutLight stores copies.
GRA3DLIGHTDATA FodLight;

namespace {

// Slots are split by kind: 0 to 2 parallel, 3 to 29 point, 30 to 38 spot. PutLight tells a spot by
// its slot number alone, so these bounds must agree with ResetSet and the selection.
constexpr int kParallelSlot = 0;
constexpr int kPointSlot = 3;
constexpr int kSpotSlot = 30;
constexpr int kSlotNum = 39;
constexpr int kKeepEach = 3;

// Frame numbers rise within a list, and -1 ends it, since callers get a bare pointer without a
// length.
const int kCut0020[] = {255, 555, 655, 705, 775, -1};
const int kCut0030[] = {50, 220, 390, 450, 1090, 1140, 1160, 1249, 1250, -1};
const int kCut0060[] = {250, -1};
const int kCut0062[] = {280, 460, -1};
const int kCut0070[] = {130,  265,  465,  501,  555,  690,  850,  960,  1130, 1250, 1400,
                        1485, 1575, 1660, 1750, 1840, 2080, 2160, 2237, 2280, -1};
const int kCut0080[] = {90, 230, 305, 430, 447, -1};
const int kCut0090[] = {260,  370,  610,  790,  820,  940,  1180, 1480, 1575,
                        1680, 2610, 2690, 3200, 3380, 3530, 3650, 3785, -1};
const int kCut0110[] = {120, 350, 550, -1};
const int kCut0111[] = {100, 160, 250, 370, -1};
const int kCut0112[] = {150, 350, 430, 544, 751, 880, 970, 1050, 1200, 1290, -1};
const int kCut0113[] = {150, 240, 330, 570, 620, 890, 1030, 1380, 1640, -1};
const int kCut9020[] = {90,   220,  530,  700,  870,  990,  1380, 1470, 1560,
                        1820, 1850, 1875, 1955, 2005, 2055, 2115, 2345, 2525, -1};
const int kCut9070[] = {100, 160, 280, 400, 551, -1};

// The lookup key is the scene number in the first member, not the digits in the array's name:
// scene 8 uses kCut0062.
constexpr struct {
    int scene;
    const int* cuts;
} kCuts[] = {{2, kCut0020},  {3, kCut0030},  {6, kCut0060},  {8, kCut0062},  {9, kCut0070},
             {10, kCut0080}, {12, kCut0090}, {15, kCut0110}, {16, kCut0111}, {17, kCut0112},
             {18, kCut0113}, {33, kCut9020}, {35, kCut9070}};

// Ambient group of a selector's first letter: 1 "c" .. 5 "o", 0 none.
int AmbientGroup(char c) {
    const char* groups = "crfdo";
    // Stops before the string's terminator, so an empty selector gives 0 and adds no group
    // ambient.
    for (int i = 0; i < 5; ++i)
        if (groups[i] == c) return i + 1;
    return 0;
}

// Gives each slot the defaults of its kind and a fresh status, so no light of an earlier selection
// stays on in a slot the new one leaves unfilled.
void ResetSet(GRA3DLIGHTDATA* set) {
    for (int i = 0; i < kSlotNum; ++i) {
        const int type = i < kPointSlot ? G3D_LIGHT_DIRECTIONAL : i < kSpotSlot ? G3D_LIGHT_POINT : G3D_LIGHT_SPOT;
        g3dutilSetLightDefault(&set->lights[i], type);
        set->status[i] = GRA3DLIGHTSTATUS{};
    }
}

void PutLight(GRA3DLIGHTDATA* set, int slot, const G3DLIGHT& light) {
    G3DLIGHT& g = set->lights[slot];
    g = light;
    set->status[slot].enabled = 1;
    set->status[slot].forCharacters = 1;
    g.position[3] = 1.0f;
    // A track spot keeps its target point in the direction field. The set wants a unit vector,
    // taken from target to light: position (0, 10, 0) with target (0, 0, 0) becomes (0, 1, 0).
    // Doing this on the copy keeps the target in the source light for the next selection.
    if (slot >= kSpotSlot) {
        float d[4];
        sceVu0SubVector(d, g.position, g.direction);
        d[3] = 0.0f;
        sceVu0Normalize(g.direction, d);
    }
}

// Sets three colour floats for diffuse and specular alike, leaving what follows them alone. The
// near distance follows the range at half of it, so a range of 300 gives 150; the angle counts for
// spots only.
void ChangeLight(G3DLIGHT* g, int type, float r, float gr, float b, float range, float angle) {
    const float c[3] = {r, gr, b};
    std::memcpy(g->diffuse, c, sizeof c);
    std::memcpy(g->specular, c, sizeof c);
    g->range = range;
    g->nearDistance = range / 2.0f;
    if (type == FOD_LIGHT_SPOT) FodSetCone(g, angle);
}

}  // namespace

const int* SceneCutTimingGet(int scene) {
    for (const auto& c : kCuts)
        if (c.scene == scene) return c.cuts;
    return nullptr;
}

void FodChangeFodLightToGra3dLight(GRA3DLIGHTDATA* set, FOD_CTRL* f, const char* selector) {
    if (selector == nullptr) selector = "";
    int parallel[kKeepEach], point[kKeepEach], spot[kKeepEach];
    int np = 0, npt = 0, ns = 0;
    for (int i = 0; i < f->light_num; ++i) {
        const FOD_LIGHT& l = f->light[i];
        int type = l.type;
        // The hand spot skips the name test and is treated as a spot whatever type the track
        // lists.
        if (i == f->hand_spot) {
            type = FOD_LIGHT_SPOT;
        } else {
            // An empty selector names no light, which leaves the "room" lights and the hand spot.
            // With a "c" selector, a "room" light passes only if its name also contains the
            // selector.
            const bool named = selector[0] != '\0' && FodNameHas(l.name, selector);
            const bool room = selector[0] != 'c' && std::strncmp(l.name, "room", 4) == 0;
            if (!named && !room) continue;
        }
        if (type == FOD_LIGHT_SPOT) {
            // The first three of a kind in track order win and later ones are dropped; the hand
            // spot counts as one of the three.
            if (ns < kKeepEach) spot[ns++] = i;
        } else if (type == FOD_LIGHT_POINT) {
            if (npt < kKeepEach) {
                // This clears the direction in the player's own light, not in the copy, which is
                // why the player is not const here.
                std::memset(f->g3dlight[i].direction, 0, sizeof f->g3dlight[i].direction);
                point[npt++] = i;
            }
        } else if (type == FOD_LIGHT_PARALLEL) {
            if (np < kKeepEach) parallel[np++] = i;
        }
    }
    ResetSet(set);
    std::memcpy(set->ambient, f->ambient[0], sizeof set->ambient);
    // Row 0 is the base, so a selector starting with "d" adds row 4 to it, component by component.
    if (const int g = AmbientGroup(selector[0]); g != 0)
        for (int k = 0; k < 4; ++k) set->ambient[k] += f->ambient[g][k];
    for (int k = 0; k < np; ++k) PutLight(set, kParallelSlot + k, f->g3dlight[parallel[k]]);
    for (int k = 0; k < npt; ++k) PutLight(set, kPointSlot + k, f->g3dlight[point[k]]);
    for (int k = 0; k < ns; ++k) PutLight(set, kSpotSlot + k, f->g3dlight[spot[k]]);
}

void FodSetMyLight(FOD_CTRL* f, const char* selector) {
    FodChangeFodLightToGra3dLight(&FodLight, f, selector);
    gra3dSetAmbient(FodLight.ambient);
    gra3dSetLightData(&FodLight, nullptr);
}

void FodSetSpotLights(const G3DLIGHT* lights, int count) {
    if (lights == nullptr) return;
    // At most nine spots fit from slot 30 on. Slots past the count keep their lights, and each
    // given light must hold a target point as its direction, since PutLight converts it.
    if (count > kSlotNum - kSpotSlot) count = kSlotNum - kSpotSlot;
    for (int k = 0; k < count; ++k) PutLight(&FodLight, kSpotSlot + k, lights[k]);
}

GRA3DLIGHTDATA* FodGetGra3DLight() { return &FodLight; }

void FodGetDropSpotPos(const FOD_CTRL* f, const char* prefix, float* pos, float* target) {
    // A prefix shorter than four characters could never fill the compared part, so it matches
    // nothing.
    if (prefix == nullptr || strnlen(prefix, 4) < 4) return;
    const FOD_LIGHT* found = nullptr;
    int at = -1;
    for (int i = 0; i < f->light_num; ++i) {
        const FOD_LIGHT& l = f->light[i];
        if (std::strncmp(l.name, prefix, 4) != 0) continue;
        // The name may lack a terminator, so its length is bounded first: four prefix characters,
        // one of any value and the nine of "drop_spot" make 14.
        if (strnlen(l.name, sizeof l.name) < 5 + 9 || std::strncmp(l.name + 5, "drop_spot", 9) != 0) continue;
        found = &l;
        at = i;
    }
    if (found == nullptr) return;
    // Copies four floats each; the direction field still holds the target point here.
    std::memcpy(pos, f->g3dlight[at].position, 16);
    std::memcpy(target, f->g3dlight[at].direction, 16);
}

void FodChangeLightParameter(FOD_CTRL* f, float r, float g, float b, float range, float angle, int type,
                             int number, int kind, int model) {
    if (type < 0 || type > 3 || kind < 0 || kind > 3) return;
    static const char* const kKinds[] = {"ch", "f", "d", "o"};
    const char* word = type == FOD_LIGHT_SPOT ? "spot" : type == FOD_LIGHT_POINT ? "point" : "";
    char light[32];
    char owner[32];
    // Type 2, number 1, kind 0 and model 7 give "spot1" and "ch007". A light must contain both
    // words, and every light that does is changed.
    std::snprintf(light, sizeof light, "%s%d", word, number);
    std::snprintf(owner, sizeof owner, "%s%03d", kKinds[kind], model);
    for (int i = 0; i < f->light_num; ++i) {
        const FOD_LIGHT& l = f->light[i];
        if (l.type != type || !FodNameHas(l.name, light) || !FodNameHas(l.name, owner)) continue;
        ChangeLight(&f->g3dlight[i], type, r, g, b, range, angle);
    }
}

void FodChangeHandSpotLightParameter(FOD_CTRL* f, float r, float g, float b, float range, float angle) {
    if (f->hand_spot >= 0) ChangeLight(&f->g3dlight[f->hand_spot], FOD_LIGHT_SPOT, r, g, b, range, angle);
}
