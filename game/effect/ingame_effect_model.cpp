// Room objects drawn with special blending: water flows blend by their row,
// light shafts add unlit through a distance fog, the stone lanterns' flare
// adds over the scene. Each steps its animation just before its draw.
#include <cstdint>

#include "game/effect/effect_obj.h"
#include "game/effect/ingame_effect.h"
#include "game/graph3d/gra3d.h"
#include "game/graph3d/gra3dLight.h"
#include "game/graph3d/gs_reg.h"
#include "game/ingame/ingame_wrk.h"
#include "game/map/MapObjWrk.h"
#include "game/map/MapPut.h"
#include "game/player/plyr_wrk.h"

namespace {

// A draw call with this bit set returns before anything else, so in the draws that step an
// animation, the animation stands still too.
constexpr uint32_t kModelDrawSkip = 0x8;
constexpr uint64_t kModelZbufNoWrite = 0xA000118;

// Saves a GS register on construction and writes it back on destruction.
class SavedGsReg {
public:
    // The value is copied here, so construct the object before the first set of its register. The
    // destructor writes it back when the scope ends, which is after the model draw.
    explicit SavedGsReg(int reg) : reg_(reg), value_(*GetGsRegCached(reg)) {}
    ~SavedGsReg() { SetGsRegCached(value_, reg_, 1); }
    SavedGsReg(const SavedGsReg&) = delete;
    SavedGsReg& operator=(const SavedGsReg&) = delete;

private:
    int reg_;
    uint64_t value_;
};

}  // namespace

void IgEffectWaterFlowModelDraw(MAP_PUT* put, uint32_t flags) {
    if ((flags & kModelDrawSkip) != 0) return;
    MAP_OBJ_MDL* model = MapPutGetMdl(put);
    if (model == nullptr) return;
    // The work pointer is never followed here: its bits are the row number itself, so a null work
    // means row 0 and is not an error.
    const int row = static_cast<int>(reinterpret_cast<intptr_t>(MapPutGetWork(put)));
    const int blend = EffectWaterFlowGetMoveDat(row)[9];
    SavedGsReg alpha(GS_REG_ALPHA_1), zbuf(GS_REG_ZBUF_1);
    // Multiplying by 4 puts the blend number in bits 2 and 3. Blend 1 gives 0x44 and blend 2 gives
    // 0x48, the additive value that the shaft and flare draws set.
    SetGsRegCached(static_cast<uint64_t>(0x40 + 4 * blend), GS_REG_ALPHA_1, 1);
    SetGsRegCached(kModelZbufNoWrite, GS_REG_ZBUF_1, 1);
    model->Draw(flags, 0);
}

void IgEffectLightComeInModelDraw(MAP_PUT* put, uint32_t flags) {
    if ((flags & kModelDrawSkip) != 0) return;
    void* work = MapPutGetWork(put);
    MAP_OBJ_MDL* model = MapPutGetMdl(put);
    // Both pointers are tested before any register or fog is touched, so this return leaves
    // nothing to put back.
    if (work == nullptr || model == nullptr) return;
    SavedGsReg alpha(GS_REG_ALPHA_1), clamp(GS_REG_CLAMP_1);
    // A copy, not a reference, so the values restored after the draw are those from before the
    // shaft's own fog was set.
    const G3DFOG fog = *gra3dGetFogRef();
    const PLYR_WRK* p = ingame_wrk.plyr;
    // Without a player the fade is 0; otherwise either of the two flags is enough to make it 1.
    const int near_fade = p != nullptr && (p->flags & (PLYR_FLG_ROOT_HOLD | PLYR_FLG_FINDER)) != 0 ? 1 : 0;
    EffectLightComeInExecOne(EffectLightComeInGetDataPtr(static_cast<SGDFILEHEADER*>(work)), near_fade);
    SetGsRegCached(0x48, GS_REG_ALPHA_1, 1);
    SetGsRegCached(0, GS_REG_CLAMP_1, 1);
    gra3dSetFog(255.0f, 255.0f, 1000.0f, 2000.0f);
    gra3dApplyFog();
    // With the lights off and a black ambient, neither adds light to the shaft. The apply call
    // must follow both settings to take them in.
    gra3dLightEnableAll(0);
    const float dark[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    gra3dSetAmbient(dark);
    gra3dApplyLight();
    model->Draw(flags, 0);
    // SavedGsReg covers registers only, so the fog is put back and applied by hand. The two
    // registers follow when the function returns.
    gra3dSetFog(&fog);
    gra3dApplyFog();
}

void IgEffectTourouFreaModelDraw(MAP_PUT* put, uint32_t flags) {
    if ((flags & kModelDrawSkip) != 0) return;
    MAP_OBJ_MDL* model = MapPutGetMdl(put);
    if (model == nullptr) return;
    // A missing flare record only skips the animation step; the model is still drawn.
    if (TOUROU_FREA_DATA* flare = EffectTourouFreaGetDataPtr(static_cast<SGDFILEHEADER*>(MapPutGetWork(put))))
        EffectTourouFreaExecOne(flare);
    SavedGsReg alpha(GS_REG_ALPHA_1), zbuf(GS_REG_ZBUF_1);
    SetGsRegCached(0x48, GS_REG_ALPHA_1, 1);
    SetGsRegCached(kModelZbufNoWrite, GS_REG_ZBUF_1, 1);
    model->Draw(flags, 0);
}

// Sets no blending or depth register, so the lantern base is drawn with whatever state is current.
void IgEffectTourouBaseModelDraw(MAP_PUT* put, uint32_t flags) {
    if ((flags & kModelDrawSkip) != 0) return;
    MAP_OBJ_MDL* model = MapPutGetMdl(put);
    if (model == nullptr) return;
    if (TOUROU_BASE_DATA* base = EffectTourouBaseGetDataPtr(static_cast<SGDFILEHEADER*>(MapPutGetWork(put))))
        EffectTourouBaseExecOne(base);
    model->Draw(flags, 0);
}
