/*
 * Points the GS drawing registers at an area of GS memory described by a TEX0 value, and restores
 * them afterwards. Begin derives FRAME_1, XYOFFSET_1 and SCISSOR_1 from tex0 and saves the old
 * values in registers; End, or the destruction of the target, writes them back.
 */
#include "game/graph3d/g3dRenderTarget.h"

#include "game/common/utility.h"
#include "game/graph3d/g3dCore.h"
#include "game/graph3d/g3dSprite.h"

float (*(*IG3DCompatible::s_pFuncGetTransformRef)(int))[4] = g3dGetTransformRef;
int (*IG3DCompatible::s_pFuncSetTransform)(int, const float (*)[4]) = g3dSetTransform;
uint64_t* (*IG3DCompatible::s_pFuncGetGsRegisterRef)(int) = g3dGetGsRegisterRef;
int (*IG3DCompatible::s_pFuncSetGsRegisters)(const GS_REG_SET*, int, int) = g3dSetGsRegisters;
int (*IG3DCompatible::s_pFuncSetGsRegister)(uint64_t, int, int) = g3dSetGsRegister;

namespace {

constexpr int kTwShift = 26;
constexpr int kThShift = 30;

}  // namespace

int CRenderTarget::Create(const RENDERTARGETCREATIONDATA* data) {
    tex0 = data->tex0;
    clearColor = data->clearColor;
    clearDepth = data->clearDepth;
    return 1;
}

void CRenderTarget::Begin() {
    s_pFuncSetGsRegister(0, GS_REG_TEXFLUSH, 1);
    const uint64_t width = static_cast<uint64_t>(GetWidth());
    const uint64_t height = static_cast<uint64_t>(GetHeight());
    const uint64_t psm = (tex0 >> 20) & 0x3F;
    // TBP0 counts 64-word blocks and the frame base 2048-word pages, hence the shift by 5. A width
    // of 256 gives a buffer width of 4, an X offset of (2048 - 128) * 16 = 30720 and a right
    // scissor edge of 255.
    const GS_REG_SET values[3] = {
        {((tex0 >> 5) & 0x1FF) | ((width / 64) & 0x3F) << 16 | psm << 24, GS_REG_FRAME_1},
        {(((2048 - width / 2) * 16) & 0xFFFF) | (((2048 - height / 2) * 16) & 0xFFFF) << 32, GS_REG_XYOFFSET_1},
        {((width - 1) & 0x7FF) << 16 | ((height - 1) & 0x7FF) << 48, GS_REG_SCISSOR_1},
    };
    // A second save would overwrite the caller's values with the target's own.
    if (registers.depth > 0) return;
    registers.depth = 1;
    for (int i = 0; i < 3; ++i) {
        registers.saved[i].reg = values[i].reg;
        registers.saved[i].value = *s_pFuncGetGsRegisterRef(static_cast<int>(values[i].reg));
    }
    s_pFuncSetGsRegisters(values, 3, 1);
}

void CRenderTarget::End() { registers.Pop(); }

// The sprite lands wherever the drawing registers point, so this belongs between Begin and End.
void CRenderTarget::Clear(unsigned int color) {
    G3DSPRITEDATA data = {};
    data.x1 = static_cast<float>(GetWidth());
    data.y1 = static_cast<float>(GetHeight());
    data.color = color;
    data.z = clearDepth;
    CSprite sprite;
    sprite.Create(&data, nullptr);
    sprite.Draw();
}

void CRenderTarget::Clear() { Clear(clearColor); }

// Registers set by an open Begin keep the old size until the next bracket.
void CRenderTarget::SetWidth(int width) {
    const uint64_t tw = static_cast<uint64_t>(IntLogBase(2, width)) & 0xF;
    tex0 = (tex0 & ~(uint64_t{0xF} << kTwShift)) | tw << kTwShift;
}

void CRenderTarget::SetHeight(int height) {
    const uint64_t th = static_cast<uint64_t>(IntLogBase(2, height)) & 0xF;
    // TH spans bits 30 to 33, so the mask must be 64 bits wide before the shift.
    tex0 = (tex0 & ~(uint64_t{0xF} << kThShift)) | th << kThShift;
}

int CRenderTarget::GetWidth() const { return 1 << ((tex0 >> kTwShift) & 0xF); }
int CRenderTarget::GetHeight() const { return 1 << ((tex0 >> kThShift) & 0xF); }
