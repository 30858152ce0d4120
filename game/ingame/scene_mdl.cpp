/*
 * Turns scene model numbers into model files and joint table rows, and lets scene effects reach
 * the character models of a scene slot. A model gets its number in SceneModel::Load, which asks
 * GetFileNo for the file; the joint lookup later uses that stored number. Playback calls pass
 * through to the model's manager and do nothing while there is none. The effect look-ups all go
 * through SceneManModelFind and quietly leave their output alone when no model fits.
 */
#include "game/ingame/scene_mdl.h"

#include <cstring>

#include "game/common/utility.h"
#include "game/graph3d/char_model.h"
#include "game/graph3d/gra3d.h"
#include "game/graph3d/mmanage.h"
#include "game/ingame/scene.h"
#include "game/player/acs_model.h"
#include "game/graph3d/game_model.h"
#include "game/player/cat_ctrl.h"
#include "game/player/n_plyr_camera.h"
#include "game/player/player.h"
#include "game/player/player_anime.h"
#include "game/player/unit_ctl.h"
#include "game/player/photo.h"
#include "game/player/plyr_costume.h"
#include "ps2/libvu0.h"

// Searched from the top up to the -1 row, so that row must stay last. Scene numbers need no order,
// and several may share a joint table row: 0 and 3 both use row 0 with different files.
const SCENE_MAN_MDL scene_man_mdl_tbl[] = {
    {0, 0, 6522},   {1, 1, 6528},   {2, 2, 6534},   {6, 3, 6544},   {7, 4, 6546},   {8, 5, 6548},
    {9, 6, 6554},   {10, 7, 6558},  {11, 8, 6562},  {12, 9, 6564},  {13, 10, 6575}, {14, 11, 6579},
    {15, 12, 6583}, {17, 13, 6586}, {18, 14, 6591}, {19, 15, 6593}, {20, 16, 6595}, {21, 17, 6600},
    {22, 18, 6609}, {23, 19, 6615}, {24, 20, 6622}, {27, 21, 6635}, {28, 22, 6643}, {29, 23, 6660},
    {30, 24, 6669}, {31, 25, 6674}, {32, 26, 6678}, {33, 27, 6687}, {34, 28, 6701}, {35, 29, 6707},
    {36, 30, 6710}, {37, 31, 6712}, {38, 32, 6717}, {39, 33, 6720}, {40, 34, 6725}, {41, 35, 6729},
    {43, 36, 6739}, {44, 37, 6741}, {45, 38, 6744}, {46, 39, 6746}, {47, 40, 6748}, {48, 41, 6750},
    {49, 42, 6754}, {50, 43, 6756}, {51, 44, 6757}, {52, 45, 6759}, {55, 46, 6764}, {3, 0, 6539},
    {4, 1, 6540},   {5, 2, 6542},   {66, 1, 6776},  {67, 14, 6778}, {-1, -1, -1},
};

namespace {

// A number with this bit set has no model file, for example 0x8001; -1 has it set too.
constexpr uint32_t kNoFileBit = 0x8000;

const SCENE_MAN_MDL* ManRow(int number) {
    // The end row is tested before the comparison, so looking up -1 finds nothing rather than the
    // end row.
    for (const SCENE_MAN_MDL* r = scene_man_mdl_tbl; r->number != -1; ++r)
        if (r->number == number) return r;
    return nullptr;
}

// Pointers are cleared after the delete, so clearing a slot twice or clearing an empty one does no
// harm. Without the flag the accessory pointers are left as they are.
void DeleteModel(SCN_MDL& m, bool accessories) {
    delete m.mdl;
    m.mdl = nullptr;
    if (accessories)
        for (AcsModel*& a : m.acs) {
            delete a;
            a = nullptr;
        }
}

}  // namespace

int SceneManMdlFileNoGet(int number) { return SceneManMdlTblFileGet(number); }
int SceneManMdlTblChrGet(int number) {
    const SCENE_MAN_MDL* r = ManRow(number);
    return r != nullptr ? r->chr : -1;
}
int SceneManMdlTblFileGet(int number) {
    const SCENE_MAN_MDL* r = ManRow(number);
    return r != nullptr ? r->file : -1;
}
// Furniture, doors and items have no table: the number is an offset from the first file of the
// kind, so furniture 10 is file 2793. No range is checked here.
int SceneFurnMdlFileNoGet(int number) { return 2783 + number; }
int SceneDoorMdlFileNoGet(int number) { return 5520 + number; }
int SceneItemMdlFileNoGet(int number) { return 3785 + number; }

// ---------------------------------------------------------------------------

SceneModel::~SceneModel() {
    // The motion and shape data lie in the scene package, not in the cache.
    motion_ = nullptr;
    shape_ = nullptr;
}

// Passes the matrix to the base class and leaves world_ alone. GetWorldMatrix returns world_,
// which SetMatrix and ResetCloth write.
void SceneModel::SetWorldMatrix(float (*m)[4]) { GameMotionModel::SetWorldMatrix(m); }

void SceneModel::GetWorldMatrix(float (*out)[4]) { std::memcpy(out, world_, sizeof world_); }

int SceneModel::GetJointCoord(int index) {
    const int row = SceneManMdlTblChrGet(number);
    // Both indices are checked before the table is read, as a number without a table row gives -1.
    if (row < 0 || row >= CHAR_KIND_NUM || index < 0 || index >= CHAR_JOINT_NUM) return -1;
    return char_joint_tbl[row][index];
}

int SceneModel::GetFileNo(int number, int kind, int variant) {
    if ((uint32_t(number) & kNoFileBit) != 0) return -1;
    switch (kind) {
        case SCN_MDL_CHR: {
            const int file = SceneManMdlFileNoGet(number);
            // A missing file must be caught before the variant is added, or -1 with variant 1
            // would become file 0. The costume conversion works on the base file, and the variant
            // counts on from its result.
            return file < 0 ? -1 : variant + PlyrCostumeMdlConv(file);
        }
        case SCN_MDL_FURN: return SceneFurnMdlFileNoGet(number);
        case SCN_MDL_DOOR: return SceneDoorMdlFileNoGet(number);
        case SCN_MDL_ITEM: return SceneItemMdlFileNoGet(number);
        default: return -1;
    }
}

int SceneModel::Load(int n, int kind, void* motion, void* shape, int variant, uint32_t motionBytes,
                     uint32_t shapeBytes) {
    // The package keeps ownership of motion and shape data, so it must outlive this model's use of
    // them. They are stored before the file is requested.
    motion_ = motion;
    shape_ = shape;
    motionBytes_ = motionBytes;
    shapeBytes_ = shapeBytes;
    number = int16_t(n);
    return GameModel::Load(short(GetFileNo(n, kind, variant)));
}

void SceneModel::PlayMotion(float start, float speed) {
    if (manager_ != nullptr) manager_->PlayMotion(0, 0, start, speed);
}

void SceneModel::PlayShapeAll(float start, float speed) {
    if (manager_ == nullptr) return;
    // Every shape starts at the same frame and speed, which keeps them in step.
    for (int i = 0; i < manager_->GetShapeNum(); ++i) manager_->PlayShape(i, 0, 0, 0, start, speed);
}

void SceneModel::ResetCloth() {
    if (manager_ == nullptr) return;
    // After the cloth reset the world matrix goes back to identity, so a caller that needs a
    // placement has to set it again afterwards.
    manager_->ResetCloth(-1, 1);
    Vu0Matrix unit;
    sceVu0UnitMatrix(unit);
    SetMatrix(unit);
}

void SceneModel::SetMatrix(const float (*m)[4]) { std::memcpy(world_, m, sizeof world_); }

void SceneModel::SetFrame(float frame) {
    if (manager_ != nullptr) manager_->SetFrame(frame);
}

// ---------------------------------------------------------------------------

void SceneManModelClear(SCENE_CTRL* slot) {
    if (slot == nullptr) return;
    for (int i = 0; i < SCENE_MDL_GROUP; ++i) {
        SCN_MDL& m = slot->mdl[i];
        // Walks the whole character group rather than man_num, so models beyond the current count
        // are freed as well. Accessories go only with rows 0 to 2.
        DeleteModel(m, m.chr >= 0 && m.chr <= 2);
    }
}

void SceneObjModelClear(SCENE_CTRL* slot) {
    if (slot == nullptr) return;
    for (int i = SCENE_MDL_GROUP; i < SCENE_MDL_NUM; ++i) DeleteModel(slot->mdl[i], false);
}

void SceneDoorModelDBFree(SCENE_CTRL*) {}

// Counts only models with the wanted number: with numbers 3, 7, 3, asking for number 3 and index 1
// gives the third entry. The entry may have no model object yet, so callers that need one check
// mdl themselves.
SCN_MDL* SceneManModelFind(SCENE_CTRL* slot, int number, int index) {
    if (slot == nullptr) return nullptr;
    if (index < 0) index = 0;
    int count = 0;
    for (int i = 0; i < slot->man_num && i < SCENE_MDL_GROUP; ++i) {
        SCN_MDL& m = slot->mdl[i];
        if (m.number != number) continue;
        if (count == index) return &m;
        ++count;
    }
    return nullptr;
}

void SceneManModelPosGet(SCENE_CTRL* slot, float* out, int number, int index) {
    SCN_MDL* m = SceneManModelFind(slot, number, index);
    if (m != nullptr && m->mdl != nullptr) std::memcpy(out, m->body_pos, sizeof m->body_pos);
}

// Gives a point at the given distance from the head, along the line whose angles come from the
// head and camera positions. The offset starts on the z axis and is turned about z, x and y in
// that order; with all angles 0, a distance of 20 adds 20 to z.
void SceneGetModelPDeformPos(SCENE_CTRL* slot, float distance, float* out, int number, int index) {
    SCN_MDL* m = SceneManModelFind(slot, number, index);
    if (m == nullptr || m->mdl == nullptr) return;
    std::memcpy(out, m->head_pos, sizeof m->head_pos);
    float rot[4] = {};
    GetTrgtRot(m->head_pos, gra3dcamGetPosition(), rot, 3);
    Vu0Matrix unit, rz, rx, ry;
    sceVu0UnitMatrix(unit);
    sceVu0RotMatrixZ(rz, unit, rot[2]);
    sceVu0RotMatrixX(rx, rz, rot[0]);
    sceVu0RotMatrixY(ry, rx, rot[1]);
    const float v[4] = {0.0f, 0.0f, distance, 0.0f};
    float moved[4];
    sceVu0ApplyMatrix(moved, ry, v);
    // Only x, y and z move; the fourth value stays as copied from the head.
    for (int i = 0; i < 3; ++i) out[i] += moved[i];
}

void SceneManModelTexFrameSet(SCENE_CTRL* slot, int number, int index, int frame) {
    // Frame 128 is still accepted; anything above is dropped before the search.
    if (frame > 128) return;
    SCN_MDL* m = SceneManModelFind(slot, number, index);
    if (m == nullptr || m->mdl == nullptr) return;
    // The entry records the frame only when a model object is there to receive it.
    m->tex_frame = int16_t(frame);
    m->mdl->SetTexFrame(uint8_t(frame));
}

void SceneManModelAuraSet(SCENE_CTRL* slot, int number, int index, int type, int base, int amplitude,
                          float speed1, float speed2) {
    SCN_MDL* m = SceneManModelFind(slot, number, index);
    // The aura belongs to the entry, so it can be set before a model object exists. Type, base and
    // amplitude are cut to a byte, and the phases are kept, so a running aura goes on from where
    // it was.
    if (m == nullptr) return;
    m->aura_type = uint8_t(type);
    m->aura_base = uint8_t(base);
    m->aura_amp = uint8_t(amplitude);
    m->aura_speed1 = speed1;
    m->aura_speed2 = speed2;
}
