/*
 * Keeps the pointer to the current state object and passes reads and writes of lights, transforms,
 * textures and state words through to it. g3dInitialize must run first, because the other calls
 * use that pointer untested. Light setters only store their input, whereas g3dSetTransform also
 * refreshes copies and a combined matrix, and texture and fog changes go on to GS registers. The
 * coordinate conversions read the drawing offset back from the register cache.
 */
#include "game/graph3d/g3dCore.h"

#include <climits>
#include <cmath>
#include <cstring>

#include "game/graph3d/g3dLight.h"
#include "game/graph3d/gs_reg.h"
#include "ps2/libvu0.h"
#include "vantor/vantor_memory.h"

namespace {

G3DOBJECT* s_pObject = nullptr;

// Truncation toward zero; values beyond the int range saturate.
int32_t Trunc(float v) {
    if (std::isnan(v)) return 0;
    // A float cannot hold INT_MAX exactly, so the limit is 2^31 itself. Casting a value outside
    // the int range would be undefined, hence the tests before the cast.
    if (v >= 2147483648.0f) return INT_MAX;
    if (v <= -2147483648.0f) return INT_MIN;
    return static_cast<int32_t>(v);
}

}  // namespace

int g3dInitialize(const G3DCREATIONDATA* data) {
    G3DOBJECT* o = static_cast<G3DOBJECT*>(data->memory);
    const uint32_t states[7] = {1, 1, 1, 0, 0, 0, 0};
    std::memcpy(o->renderState, states, sizeof states);
    o->globalState[0] = 0;
    o->globalState[1] = G3D_MATERIAL_LAMBERT;
    o->material = G3DMATERIAL{};
    o->material.power = 1.0f;
    o->light[0].enabled = 0;
    const float ambient[4] = {0, 0, 0, 1};
    sceVu0CopyVector(o->ambient, ambient);
    s_pObject = o;
    for (int slot = 0; slot < 9; ++slot) {
        // slot / 3 gives 0, 1 or 2, which matches the directional, point and spot type values;
        // slot 4, for example, gets 1.
        g3dutilSetLightDefault(&o->light[slot].light, slot / 3);
        o->light[slot].enabled = 0;
    }
    for (int i = 0; i < 5; ++i) sceVu0UnitMatrix(o->transform[i]);
    return 1;
}

G3DOBJECT* g3dGetObject() { return s_pObject; }

int g3dSetRenderState(int index, uint32_t value) {
    s_pObject->renderState[index] = value;
    // Only this setter writes the register. A store through g3dGetRenderStateRef(7) changes the
    // state word alone.
    if (index == 7) g3dSetGsRegister(value & 0xFFFFFF, GS_REG_FOGCOL, 1);
    return 1;
}

uint32_t* g3dGetRenderStateRef(int index) { return &s_pObject->renderState[index]; }

int g3dSetGlobalState(int index, int32_t value) {
    s_pObject->globalState[index] = value;
    return 1;
}

int32_t* g3dGetGlobalStateRef(int index) { return &s_pObject->globalState[index]; }

float* g3dGetAmbientRef() { return s_pObject->ambient; }

G3DMATERIAL* g3dGetMaterialRef() { return &s_pObject->material; }

int g3dSetLight(int slot, const G3DLIGHT* light) {
    // The slot's enabled flag is kept, and vertex lighting sees the new light only after the next
    // g3dApplyLight.
    s_pObject->light[slot].light = *light;
    return 1;
}

G3DLIGHT* g3dGetLightRef(int slot) { return &s_pObject->light[slot].light; }

int g3dLightEnable(int slot, int enabled) {
    s_pObject->light[slot].enabled = enabled;
    return 1;
}

int g3dIsLightEnable(int slot) { return s_pObject->light[slot].enabled; }

int g3dSetTransform(int index, const float (*m)[4]) {
    G3DOBJECT* o = s_pObject;
    sceVu0CopyMatrix(o->transform[index], m);
    switch (index) {
        case 0:
            sceVu0CopyMatrix(o->transformCopy[0], m);
            // The product depends on both factors, so setting either transform 0 or 1 rebuilds it.
            // The right operand applies first: world to view, then view to screen.
            sceVu0MulMatrix(o->worldScreen, o->transform[1], o->transform[0]);
            break;
        case 1: sceVu0MulMatrix(o->worldScreen, o->transform[1], o->transform[0]); break;
        case 2: sceVu0CopyMatrix(o->transformCopy[1], m); break;
        case 3: sceVu0CopyMatrix(o->transformCopy[2], m); break;
        case 4: sceVu0CopyMatrix(o->transformCopy[3], m); break;
        default: break;
    }
    return 1;
}

float (*g3dGetTransformRef(int index))[4] { return s_pObject->transform[index]; }

int g3dSetTexture(int slot, CTexture* texture) {
    // The slot only selects this entry. The registers written below are the same for every slot,
    // so the last object set determines them, and null leaves them unchanged.
    s_pObject->texture[slot] = static_cast<uint32_t>(Vantor_GetPs2Address(texture));
    if (!texture) return 1;
    // Update has to come before the reads of tex0 and tex1 below, or stale values would be
    // written.
    texture->Update();
    const GS_REG_SET regs[2] = {{texture->tex0, GS_REG_TEX0_1}, {texture->tex1, GS_REG_TEX1_1}};
    g3dSetGsRegisters(regs, 2, 1);
    return 1;
}

int g3dCalcGsPrimitiveCoord(G3DGSXYZ* out, const float* screen) {
    const uint64_t offset = gs_reg_cache[GS_REG_XYOFFSET_1];
    const uint32_t ofx = static_cast<uint32_t>(offset & 0xFFFF);
    const uint32_t ofy = static_cast<uint32_t>((offset >> 32) & 0xFFFF);
    // The sum is unsigned so that a negative or saturated coordinate wraps instead of overflowing,
    // and the low 16 bits are kept. With an offset of 28672, x = 100.5 gives 1608 + 28672 = 30280.
    out->x = static_cast<uint16_t>(static_cast<uint32_t>(Trunc(screen[0] * 16.0f)) + ofx);
    out->y = static_cast<uint16_t>(static_cast<uint32_t>(Trunc(screen[1] * 16.0f)) + ofy);
    // Depth runs backwards here: 0 gives 65535 and 1 gives 0.
    out->z = static_cast<uint32_t>(Trunc(65535.0f - 65535.0f * screen[2]));
    return 1;
}

int g3dCalcScreenCoord(float* out, const G3DGSXYZ* xyz) {
    const uint64_t offset = gs_reg_cache[GS_REG_XYOFFSET_1];
    const int ofx = static_cast<int>(offset & 0xFFFF);
    const int ofy = static_cast<int>((offset >> 32) & 0xFFFF);
    // The subtraction is done in int, so a point left of the offset comes out negative. 30280 with
    // offset 28672 gives 100.5 again; x and y survive the round trip to 1/16 pixel, z does not.
    out[0] = static_cast<float>(xyz->x - ofx) / 16.0f;
    out[1] = static_cast<float>(xyz->y - ofy) / 16.0f;
    out[2] = static_cast<float>(xyz->z) / 16.0f;
    out[3] = 0.0f;
    return 1;
}
