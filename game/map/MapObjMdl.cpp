// MAP_OBJ_MDL, the model holder of room objects and room models.
#include <cstring>

#include "game/graph3d/gra3dSGDData.h"
#include "game/graph3d/gs_reg.h"
#include "game/graph3d/mmanage.h"
#include "game/graph3d/model_builder.h"
#include "game/graph3d/model_object.h"
#include "game/map/MapObjWrk.h"
#include "game/map/map_put_internal.h"
#include "game/photo/photo_mode.h"
#include "vantor/vantor_memory.h"

namespace {

// Builds a drawable model from a pack in memory and forwards placement, alpha, motion and drawing
// to the resulting manager, doing nothing while there is none. Build keeps the builder together
// with the pack pointers and sizes. Release deletes the builder but leaves those pointers and
// sizes, which is what lets Rebuild repeat the build. The packs are borrowed and must stay in
// memory for that.
constexpr uint64_t kZbufNoWrite = 0x10A000118ull;
constexpr uint64_t kZbufWrite = 0xA000118ull;
constexpr int kZbuf1 = 0x4E;

// The room memory: the door animation area and the two room buffers.
constexpr uint32_t kAreaEnds[][2] = {{0x8F0000, 0x8F8000}, {0x8F8000, 0xC3D000}, {0xC3D000, 0xF82000}};

}  // namespace

uint32_t MapObjBytesFrom(const void* p) {
    const uint64_t at = Vantor_GetPs2Address(p);
    // The ranges are half open: 0xC3C000 leaves 0x1000 bytes in the first buffer, and 0xC3D000
    // already belongs to the second.
    for (const auto& area : kAreaEnds)
        if (at >= area[0] && at < area[1]) return static_cast<uint32_t>(area[1] - at);
    return MdlBytesFrom(p);
}

int MAP_OBJ_MDL::Build(void* model, void* motion) {
    return Build(model, MapObjBytesFrom(model), motion, motion != nullptr ? MapObjBytesFrom(motion) : 0);
}

int MAP_OBJ_MDL::Build(void* model, uint32_t size, void* motion, uint32_t motionSize) {
    // The holder must be zeroed before its first Build, because a stray builder pointer would be
    // deleted here.
    if (builder != nullptr) Release();
    model_pack = model;
    motion_pack = motion;
    model_size = size;
    motion_size = motionSize;
    if (model == nullptr) return -1;
    const void* cell = model;
    uint32_t partSize;
    const bool cloth = MdlPk4GetPart(&cell, MDL_PART_CLS, size, &partSize) != nullptr;
    const bool chain = MdlPk4GetPart(&cell, MDL_PART_CCS, size, &partSize) != nullptr;
    int kind;
    // A motion pack decides the kind even when the model has cloth or chain parts, so the caller
    // then sees MAP_OBJ_MDL_MOTION; the cloth is still started below.
    if (motion != nullptr) {
        uint32_t entrySize = 0;
        void* entry = MdlPk4Entry(motion, 0, motionSize, &entrySize);
        builder = new MotionModelBuilder(&cell, size, entry, entrySize, nullptr, 0);
        kind = MAP_OBJ_MDL_MOTION;
    } else if (cloth || chain) {
        builder = new MotionModelBuilder(&cell, size, nullptr, 0, nullptr, 0);
        kind = cloth ? MAP_OBJ_MDL_CLOTH : MAP_OBJ_MDL_CHAIN;
    } else {
        builder = new NormalModelBuilder(&cell, size);
        kind = MAP_OBJ_MDL_PLAIN;
    }
    ModelDirector(builder).Construct();
    manager = builder->GetResult();
    if (manager != nullptr) {
        if (cloth) manager->PlayCloth(-1, 0, 0.0f, 1.0f);
        // The model stands still until PlayMotion or SetSpeed gives it a speed.
        manager->SetSpeed(0.0f);
    }
    return kind;
}

void MAP_OBJ_MDL::Release() {
    delete builder;
    builder = nullptr;
    manager = nullptr;
}

// The new manager starts at speed 0 and without the old matrix or alpha, and manager pointers kept
// from before are stale.
void MAP_OBJ_MDL::Rebuild() {
    Release();
    Build(model_pack, model_size, motion_pack, motion_size);
}

void MAP_OBJ_MDL::SetPosRot(const float* pos, const float* rot) {
    if (manager == nullptr) return;
    Vu0Matrix m;
    // No scale is passed, so a put's scale does not reach the model's matrix this way.
    MapPutBuildMatrix(m, pos, rot, nullptr);
    manager->SetMatrix(&m[0][0]);
}

void MAP_OBJ_MDL::SetMatrix(float* m) {
    if (manager != nullptr) manager->SetMatrix(m);
}

void MAP_OBJ_MDL::SetAlpha(uint8_t alpha) {
    if (manager != nullptr && manager->GetObject() != nullptr) manager->GetObject()->SetAlphaAll(alpha);
}

void MAP_OBJ_MDL::Draw(uint32_t, uint32_t no_depth_write) {
    if (manager == nullptr) return;
    if (no_depth_write != 0) SetGsRegCached(kZbufNoWrite, kZbuf1, 1);
    manager->ReqDraw();
    manager->Draw();
    // Depth writes are switched back on here, so that later draws are not affected.
    if (no_depth_write != 0) SetGsRegCached(kZbufWrite, kZbuf1, 1);
}

void MAP_OBJ_MDL::PlayMotion(int motion, float speed) {
    if (manager == nullptr) return;
    manager->PlayMotion(motion, 0, 0.0f, speed * PlyrGaugeTimeStep(GetAlbumSaveDisp()));
}

void MAP_OBJ_MDL::SetSpeed(float speed) {
    if (manager != nullptr) manager->SetSpeed(speed);
}

void MAP_OBJ_MDL::SetPose(int motion) {
    if (manager == nullptr) return;
    manager->SetSpeed(0.0f);
    manager->PlayMotion(motion, 0, 0.0f, 0.0f);
    ModelObject* object = manager->GetObject();
    SGDCOORDINATE* coord = object != nullptr ? object->GetCoord(0) : nullptr;
    // The matrix handed over is the one coordinate 0 already holds, so choosing a pose brings no
    // new placement.
    if (coord != nullptr) manager->SetMatrix(&coord->world[0][0]);
}
