// The class layer of the 3D library: the hooks through which its objects
// reach the core's transforms and the GS register cache, automatic state
// objects that put saved registers or a saved transform back, and the
// off-screen render target of the shadow code. On the host a target owns no
// image: Begin points the GS drawing registers at its area of GS memory
// through the register cache (only SCISSOR_1 reaches the renderer) and End
// puts the previous values back. Game thread only.
#pragma once

#include <cstdint>

#include "game/graph3d/gs_reg.h"

class IG3DCompatible {
public:
    static float (*(*s_pFuncGetTransformRef)(int index))[4];
    static int (*s_pFuncSetTransform)(int index, const float (*m)[4]);
    static uint64_t* (*s_pFuncGetGsRegisterRef)(int reg);
    static int (*s_pFuncSetGsRegisters)(const GS_REG_SET* regs, int count, int mode);
    static int (*s_pFuncSetGsRegister)(uint64_t value, int reg, int mode);
};

class IAutoState : public IG3DCompatible {
public:
    virtual ~IAutoState() = default;
    virtual void Pop() = 0;
};

// Up to one level of saved GS registers, written back by Pop or on
// destruction.
template <int N>
class CAutoGsRegisters : public IAutoState {
public:
    ~CAutoGsRegisters() override { Pop(); }
    void Pop() override {
        if (depth <= 0) return;
        depth -= 1;
        s_pFuncSetGsRegisters(saved, N, 1);
    }

    int32_t depth = 0;
    GS_REG_SET saved[N] = {};
};

// Up to one level of a saved transform, put back by Pop or on destruction.
template <int Index>
class CAutoTransform : public IAutoState {
public:
    ~CAutoTransform() override { Pop(); }
    void Pop() override {
        if (depth <= 0) return;
        depth -= 1;
        s_pFuncSetTransform(Index, saved);
    }

    int32_t depth = 0;
    float saved[4][4] = {};
};

struct RENDERTARGETCREATIONDATA {
    uint64_t tex0;         // TBP0, PSM, TW and TH describe the target
    uint32_t clearColor;   // RGBA bytes, red lowest
    float clearDepth;      // 0..1 as g3dCalcGsPrimitiveCoord takes it
};

class CRenderTarget : public IG3DCompatible {
public:
    virtual ~CRenderTarget() = default;

    int Create(const RENDERTARGETCREATIONDATA* data);
    // Draws into the target from now on: FRAME_1, XYOFFSET_1 and SCISSOR_1
    // are saved and pointed at it. Brackets do not nest: a second Begin
    // only flushes the texture cache.
    void Begin();
    void End();
    // Fills the target with a colour at the clear depth.
    void Clear(unsigned int color);
    void Clear();
    // Power-of-two sizes, stored as log2 in TEX0.
    void SetWidth(int width);
    void SetHeight(int height);
    int GetWidth() const;
    int GetHeight() const;

    uint64_t tex0 = 0;
    CAutoGsRegisters<3> registers;
    CAutoTransform<0> transform;
    uint32_t clearColor = 0;
    float clearDepth = 0.0f;
};
