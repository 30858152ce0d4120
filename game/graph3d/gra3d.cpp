// The 3D layer's state and start-up: transforms, the work records and their
// move into and out of the scratchpad, draw parameters, monochrome mode, the
// clip rectangle with its view-volume test, the default GS registers and
// gra3dInit.
#include "game/graph3d/gra3d.h"

#include <cstring>
#include <initializer_list>

#include "game/graph3d/g3dLight.h"
#include "game/graph3d/g3dRenderTarget.h"
#include "game/graph3d/g3dVif1.h"
#include "game/graph3d/gra3dBoundingBox.h"
#include "game/graph3d/gra3dSGD.h"
#include "game/graph3d/gra3dShadow.h"
#include "game/graph3d/gra3dVu0.h"
#include "game/graph3d/gs_reg.h"
#include "vantor/vantor_memory.h"

// Order is xMin, xMax, yMin, yMax. Exactly these four values select the shorter test in
// gra3dIsBBInViewvolume; others add the rectangle checks.
float clip_value[4] = {-1.0f, 1.0f, -1.0f, 1.0f};

namespace {

// PRIM starts at bit 47 of the tag and FGE is bit 5 of PRIM, hence 47 + 5 = 52.
constexpr uint64_t kFogBit = uint64_t{1} << 52;  // FGE of the GIF tags' PRIM

const float clip_volume[4] = {1920.0f, 1792.0f, 256.0f, 16777000.0f};
const float clip_volumev[4] = {320.0f, 224.0f, 0.1f, 16777000.0f};

// A PACKED GIF tag for strips: PRE set, PRIM, NREG registers REGS.
constexpr uint64_t StripTag(uint64_t prim, uint64_t nreg, bool eop) {
    // NLOOP, the low 15 bits, stays 0. Of the PRIM values passed in, 0x4C is a shaded, blended
    // triangle strip and 0x5C adds texturing (0x10). REGS is read from the lowest nibble up, so
    // 0x412 gives 2, 1, 4: ST, RGBAQ, XYZF2.
    return (eop ? 1ull << 15 : 0) | 1ull << 46 | prim << 47 | nreg << 60;
}

constexpr GRA3DSCRATCHPADLAYOUT MakeDefaultLayout() {
    GRA3DSCRATCHPADLAYOUT l{};
    l.vifCodes[1] = 0x11000000;
    l.vifCodes[2] = 0x01000404;
    l.vifCodes[3] = 0xFEEF0000;
    l.constVector[0] = l.constVector[1] = l.constVector[2] = 1.0f;
    l.constVector[3] = -1.0f;
    l.constVF2[0] = 1.0f;
    l.vuAddresses[0] = 0x60;
    l.vuAddresses[1] = 0x230;
    l.gifUntextured[0] = StripTag(0x4C, 2, false);  // RGBAQ, XYZF2
    l.gifUntextured[1] = 0x41;
    l.gifTextured[0] = StripTag(0x5C, 3, false);  // ST, RGBAQ, XYZF2
    l.gifTextured[1] = 0x412;
    l.gifUntexturedEnd[0] = StripTag(0x4C, 2, true);
    l.gifUntexturedEnd[1] = 0x41;
    l.gifTexturedEnd[0] = StripTag(0x5C, 3, true);
    l.gifTexturedEnd[1] = 0x412;
    return l;
}

constexpr GRA3DSCRATCHPADLAYOUT s_aScratchpadLayoutDefault = MakeDefaultLayout();

int s_bUseScratchpad = 1;
// Null until the first SwitchWorkRecords, which is why the accessors test it; afterwards it points
// at the live copy of the layout.
GRA3DSCRATCHPADLAYOUT* s_pScratchpadLayout = nullptr;
alignas(16) GRA3DSCRATCHPADLAYOUT s_ScratchpadLayout = s_aScratchpadLayoutDefault;
alignas(16) GRA3DSCRATCHPADLAYOUT_MAPSHADOW s_ScratchpadLayoutMapShadow;
alignas(16) G3DCOREOBJECT s_G3DCoreObject;

int s_iFogEnable = 0;
int s_bEnableMonotoneDraw = 0;
int s_iDrawParam = 0;
float s_fDrawParam = 1.3f;

template <typename T>
T* Scratchpad(uint32_t address) {
    return reinterpret_cast<T*>(Vantor_GetHostPointer(address));
}

void SetFogBit(GRA3DSCRATCHPADLAYOUT* l, bool on) {
    for (uint64_t* tag : {&l->gifUntextured[0], &l->gifTextured[0], &l->gifUntexturedEnd[0], &l->gifTexturedEnd[0]}) {
        *tag = on ? (*tag | kFogBit) : (*tag & ~kFogBit);
    }
}

// Moves the three work records into the scratchpad or back into main
// memory. The core object and the shadow record are carried over and then
// initialised; the layout is reset on the way in.
void SwitchWorkRecords(bool into) {
    // The layout's 1088 bytes (0x440) end exactly where the shadow record begins, and that has
    // 0x1A0 bytes before the core object. A record that grows needs these addresses moved.
    auto* core = Scratchpad<G3DCOREOBJECT>(GRA3D_SCRATCHPAD_CORE);
    if (into) std::memcpy(core, &s_G3DCoreObject, sizeof s_G3DCoreObject);
    else std::memcpy(&s_G3DCoreObject, core, sizeof s_G3DCoreObject);
    const G3DCREATIONDATA core_data = {into ? core : &s_G3DCoreObject};
    g3dInitialize(&core_data);

    auto* layout = Scratchpad<GRA3DSCRATCHPADLAYOUT>(GRA3D_SCRATCHPAD_LAYOUT);
    // Going in discards what the layout held in main memory: transforms 4 and 5, constVF2 and the
    // fog coefficients must be set again. Going out keeps them.
    if (into) {
        *layout = s_aScratchpadLayoutDefault;
        // The default tags have fog off, so the current state is put back here; a later
        // gra3dEnableFog with the same value returns early and would not do it.
        SetFogBit(layout, s_iFogEnable != 0);
        s_pScratchpadLayout = layout;
    } else {
        s_ScratchpadLayout = *layout;
        s_pScratchpadLayout = &s_ScratchpadLayout;
    }

    auto* shadow = Scratchpad<GRA3DSCRATCHPADLAYOUT_MAPSHADOW>(GRA3D_SCRATCHPAD_MAPSHADOW);
    if (into) std::memcpy(shadow, &s_ScratchpadLayoutMapShadow, sizeof s_ScratchpadLayoutMapShadow);
    else std::memcpy(&s_ScratchpadLayoutMapShadow, shadow, sizeof s_ScratchpadLayoutMapShadow);
    GRA3DSHADOWCREATIONDATA shadow_data = {into ? shadow : &s_ScratchpadLayoutMapShadow};
    gra3dshadowInit(&shadow_data);
}

bool AllAtOrBeyond(const float (*p)[4], int axis, float limit, bool above) {
    for (int i = 0; i < 8; ++i) {
        if (above ? p[i][axis] < limit : p[i][axis] > limit) return false;
    }
    return true;
}

}  // namespace

int gra3dSetTransform(int slot, const float (*m)[4]) {
    if (slot == 5) {
        if (s_pScratchpadLayout) std::memcpy(s_pScratchpadLayout->worldScreen, m, 64);
        return 1;
    }
    // Slot 4 is stored twice, and gra3dGetTransformRef hands out g3d's copy, so a write through
    // that pointer does not reach the layout's worldClip.
    if (slot == 4 && s_pScratchpadLayout) std::memcpy(s_pScratchpadLayout->worldClip, m, 64);
    return g3dSetTransform(slot, m);
}

float (*gra3dGetTransformRef(int slot))[4] {
    if (slot == 5) return s_pScratchpadLayout ? s_pScratchpadLayout->worldScreen : nullptr;
    return g3dGetTransformRef(slot);
}

GRA3DSCRATCHPADLAYOUT* gra3dGetScratchpadLayout() { return s_pScratchpadLayout; }

void gra3dUseScratchpad(int on) {
    const int mode = on ? 1 : 0;
    // A repeated call must not switch again: a second switch in would copy the old main-memory
    // records over the live ones and reset the layout.
    if (mode == s_bUseScratchpad) return;
    s_bUseScratchpad = mode;
    SwitchWorkRecords(mode != 0);
}

void gra3dSetVu1ConstVF2(const float* v) {
    if (s_pScratchpadLayout) std::memcpy(s_pScratchpadLayout->constVF2, v, 16);
}

void gra3dGetVu1ConstVF2(float* v) {
    if (s_pScratchpadLayout) std::memcpy(v, s_pScratchpadLayout->constVF2, 16);
}

void gra3dSetDrawParam(int i, float f) {
    s_iDrawParam = i;
    s_fDrawParam = f;
}

int gra3dGetDrawParamI() { return s_iDrawParam; }
float gra3dGetDrawParamF() { return s_fDrawParam; }

void gra3dMonotoneDrawEnable(int on) { s_bEnableMonotoneDraw = on; }
int gra3dIsMonotoneDrawEnable() { return s_bEnableMonotoneDraw; }

void gra3dEnableFog(int on) {
    if (on == s_iFogEnable) return;
    s_iFogEnable = on;
    if (s_pScratchpadLayout) SetFogBit(s_pScratchpadLayout, on != 0);
}

int gra3dIsFogEnable() { return s_iFogEnable; }

void _SetClipValue(float xMin, float xMax, float yMin, float yMax) {
    clip_value[0] = xMin;
    clip_value[1] = xMax;
    clip_value[2] = yMin;
    clip_value[3] = yMax;
}

const float* _GetClipVolume() { return clip_volume; }
const float* _GetClipVolumeV() { return clip_volumev; }

int gra3dIsBBInViewvolume(float (*out1)[4], float (*out2)[4], const float (*corners)[4], const float (*clip)[4],
                          const float (*screen)[4]) {
    if (clip_value[0] == -1.0f && clip_value[1] == 1.0f && clip_value[2] == -1.0f && clip_value[3] == 1.0f) {
        return gra3dbbIsInViewvolume(out1, corners, clip, screen);
    }
    float projected[8][4];
    // Each corner's outcode is ANDed in, so a bit survives only when all 8 corners lie outside the
    // same plane. Seven corners beyond x > |w| and one inside leave 0, and the box is not rejected
    // here.
    int mask = 0x3F;
    for (int i = 7; i >= 0; --i) {
        const float p[4] = {corners[i][0], corners[i][1], corners[i][2], 1.0f};
        float c[4];
        sceVu0ApplyMatrix(c, clip, p);
        projected[i][0] = c[0] / c[3];
        projected[i][1] = c[1] / c[3];
        projected[i][2] = c[2] / c[3];
        projected[i][3] = 1.0f;
        if (screen && out1) sceVu0ApplyMatrix(out1[i], screen, p);
        mask &= gra3dbbCalcClipCode(c);
    }
    if (out2) std::memcpy(out2, projected, sizeof projected);
    if (mask != 0) return 0;
    // Rejects a box that lies wholly on one side of the rectangle. With xMin at 0, corners
    // projected to x between -0.8 and -0.1 pass the mask but are dropped here; a corner exactly on
    // the limit counts as outside. A result of 1 can still mean a box that only passes near a
    // rectangle corner.
    if (AllAtOrBeyond(projected, 0, clip_value[0], false) || AllAtOrBeyond(projected, 0, clip_value[1], true) ||
        AllAtOrBeyond(projected, 1, clip_value[2], false) || AllAtOrBeyond(projected, 1, clip_value[3], true)) {
        return 0;
    }
    return 1;
}

int CheckModelBoundingBox(const float (*corners)[4]) {
    static float s_out1[8][4], s_out2[8][4];
    // Tests against the matrix of the last applied camera. The two static arrays only take results
    // that nobody reads, and the null screen matrix leaves s_out1 unwritten.
    return gra3dIsBBInViewvolume(s_out1, s_out2, corners, gra3dGetCamera()->worldClip, nullptr);
}

int gra3dSetGsRegisterDefault() {
    // ALPHA 0x44 blends by source alpha, (Cs - Cd) * As + Cd. TEST 0x5001B passes alpha >= 1, so
    // fully transparent pixels are dropped, and depth greater or equal, which fits the camera's
    // depthMax at the near plane.
    static const GS_REG_SET kRegs[5] = {
        {0x44, GS_REG_ALPHA_1}, {0x60, GS_REG_TEX1_1}, {0, GS_REG_CLAMP_1},
        {0x5001B, GS_REG_TEST_1}, {0xA000118, GS_REG_ZBUF_1},
    };
    return g3dSetGsRegisters(kRegs, 5, 1);
}

void gra3dInit(void* buffer, int bytes) {
    // Called directly because s_bUseScratchpad starts at 1: gra3dUseScratchpad(1) would see no
    // change and leave the layout pointer null. It comes first since the camera and fog calls
    // below write into these records.
    SwitchWorkRecords(s_bUseScratchpad != 0);
    g3dVif1Init();
    g3dVif1SetRegister(s_aVif1CmdData, 6);
    _gra3dSetCameraForce(&s_CameraDefault);
    gra3dApplyCamera(nullptr, 1, 1);
    for (int i = 0; i < 39; ++i) {
        *gra3dGetLightStatusRef(i) = GRA3DLIGHTSTATUS{};
        g3dutilSetLightDefault(gra3dGetLightRef(i), i < 3 ? G3D_LIGHT_DIRECTIONAL : i < 30 ? G3D_LIGHT_POINT
                                                                                           : G3D_LIGHT_SPOT);
    }
    gra3dSetFog(0.0f, 0.0f, 0.0f, 10000000.0f);
    gra3dEnableFog(1);
    _SetClipValue(-1.0f, 1.0f, -1.0f, 1.0f);
    // Does nothing when the records went into the scratchpad above; it moves them only if the mode
    // was off when gra3dInit was called.
    gra3dUseScratchpad(1);
    gra3dSetDrawParam(0, 1.3f);
    GRA3DSGDCREATIONDATA sgd = {buffer, bytes / 16};
    gra3dsgdInit(&sgd);
    Vu0InitConstRegisters();
    IG3DCompatible::s_pFuncSetGsRegister = g3dSetGsRegister;
    IG3DCompatible::s_pFuncSetGsRegisters = g3dSetGsRegisters;
    IG3DCompatible::s_pFuncGetGsRegisterRef = g3dGetGsRegisterRef;
    // The transform hooks go to the gra3d versions, not g3d's, so that slots 4 and 5 set through
    // the interface also reach the work layout.
    IG3DCompatible::s_pFuncSetTransform = gra3dSetTransform;
    IG3DCompatible::s_pFuncGetTransformRef = gra3dGetTransformRef;
    CVu0Matrix::s_pFuncLoadMatrix = CVu0Matrix::LoadMatrix;
    CVu0Matrix::s_pFuncApplyMatrixWithoutTrans = CVu0Matrix::ApplyMatrixWithoutTrans;
}
