/*
 * Adds to the animated models what characters need: joint lookup, bounds, root movement,
 * placement, light and shadow. Build attaches the animation scripts, the watch control, the shapes
 * and the root movement data. World matrices come from the owner's position and rotation, except
 * that an attached cat model can hang from a bone of the first one. DrawMdlPre sets the light
 * before the model is drawn, and for the player and the companions DrawSecond adds a shadow
 * through CharDrawShadow.
 */
#include "game/graph3d/char_model.h"

#include <cmath>
#include <cstring>

#include "game/2d/tim2.h"
#include "game/common/utility.h"
#include "game/effect/effect_thunder.h"
#include "game/enemy/enemy.h"
#include "game/file/fileload.h"
#include "game/file/filetable.h"
#include "game/graph3d/char_model_sub.h"
#include "game/graph3d/char_shape.h"
#include "game/graph3d/g3dLight.h"
#include "game/graph3d/gra3d.h"
#include "game/graph3d/gra3dBoundingBox.h"
#include "game/graph3d/gra3dSGDData.h"
#include "game/graph3d/mmanage.h"
#include "game/graph3d/model_object.h"
#include "game/graph3d/motion.h"
#include "game/ingame/ingame.h"
#include "game/ingame/ingame_wrk.h"
#include "game/map/MapDraw.h"
#include "game/map/foot_se.h"
#include "game/player/cat_ctrl.h"
#include "game/player/n_plyr_camera.h"
#include "game/player/player.h"
#include "game/player/player_anime.h"
#include "game/sound/snd_ctrl.h"
#include "game/system/gphase.h"
#include "game/system/heap.h"
#include "vantor/vantor_log.h"
#include "vantor/vantor_memory.h"

namespace {

constexpr float kPi = 3.14159265f;

bool IsKind(int kind) { return kind >= 0 && kind < CHAR_KIND_NUM; }

// The ghost and cat light record: own and second lights taken and emulated.
GRA3DEMULATIONLIGHTDATACREATIONDATA OtherLightRecord() {
    GRA3DEMULATIONLIGHTDATACREATIONDATA r{};
    r.ownIntensityScale = 1.0f;
    r.ownColorScale = 0.5f;
    r.emulationScale = 1.0f;
    r.ownEnable = r.ownEmulate = r.secondEnable = r.secondEmulate = 1;
    return r;
}

// A room's light set made for a character at a position and installed.
void InstallOtherLight(int room, const float* pos, const float* colour, bool brighten) {
    const GRA3DLIGHTDATA* roomSet = MapDrawGetLightPtr(room, 0);
    if (roomSet == nullptr) return;
    static GRA3DLIGHTDATA copy, set;
    copy = *roomSet;
    const GRA3DEMULATIONLIGHTDATACREATIONDATA record = OtherLightRecord();
    gra3dGenerateLightDataToChar(&set, &copy, &record);
    gra3dEmulateLightData(&set, &set, pos, record.emulationScale);
    // Brightening and the camera light come after the emulation, so it doesn't work on them.
    // Brightening lifts an ambient of 0.1 to 1.0.
    if (brighten)
        for (int i = 0; i < 3; ++i) set.ambient[i] += 0.9f;
    CharSetCameraLight(&set, colour);
    gra3dSetLightData(&set, nullptr);
}

}  // namespace

// ---------------------------------------------------------------------------
// The character command

void AnimeCodeInterpretorChar::Command3(short value) {
    // Values 0 and 1 play the floor's footstep at foot A or B, 2 and 3 play sound 7167 there, and
    // 4 and 5 play a sound chosen by the character number. A foot that can't be found stays
    // silent.
    if (value < 0 || value > 5 || model_ == nullptr) return;
    PLYR_WRK* plyr = ingame_wrk.plyr;
    if (plyr == nullptr) return;
    float pos[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    switch (value) {
    case 0:
    case 1:
        if (model_->GetJointPos(value == 0 ? CHAR_JOINT_FOOT_A : CHAR_JOINT_FOOT_B, pos))
            FootSePlayFloor(pos, plyr->floor_type, 12800, 4096);
        break;
    case 2:
    case 3:
        if (model_->GetJointPos(value == 2 ? CHAR_JOINT_FOOT_A : CHAR_JOINT_FOOT_B, pos))
            FootSePlayId(7167, pos, 12800, 4096);
        break;
    case 4: {
        const int chr = PlyrGetCurNo();
        if (chr == 0) SndSePlay(0x1A9F0000, 100, 4096, 0, nullptr, 0);
        else if (chr == 1) SndSePlay(0x1B7F0000, 100, 4096, 0, nullptr, 0);
        break;
    }
    case 5: {
        static const uint32_t kIds[3] = {0x1A9F0001, 0x1B7F0001, 0x1B810001};
        const int chr = PlyrGetCurNo();
        if (chr >= 0 && chr < 3) SndSePlay(kIds[chr], 100, 4096, 0, nullptr, 0);
        break;
    }
    }
}

// ---------------------------------------------------------------------------
// CharModel

CharModel::~CharModel() {
    delete rmd_;
    rmd_ = nullptr;
    delete watch_;
    watch_ = nullptr;
}

int CharModel::Load(int kind, int scriptTable, short model, short motion, short third) {
    kind_ = static_cast<int16_t>(kind);
    scrTbl_ = static_cast<int16_t>(scriptTable);
    return GameMotionModel::Load(model, motion, third);
}

void CharModel::Build() {
    GameAnimeModel::Build();
    if (anime_ != nullptr) {
        // Script numbers out of range are clamped to the table's ends: -1 uses row 0, and
        // CHAR_SCR_TBL_NUM uses the last row.
        int n = scrTbl_ > CHAR_SCR_TBL_NUM - 1 ? CHAR_SCR_TBL_NUM - 1 : scrTbl_;
        if (n < 0) n = 0;
        anime_->table = char_scr_tbl[n].scripts;
        anime_->table_size = char_scr_tbl[n].count;
    }
    CreateWatchControl();
    CreateShapes();
    uint32_t size = 0;
    void* rmd = motion_ != nullptr ? MdlPk4Entry(motion_, 1, MdlBytesFrom(motion_), &size) : nullptr;
    CreateRmdData(rmd, size);
}

void CharModel::CreateAnimeHandler() {
    interp_ = new AnimeCodeInterpretorChar(manager_, anime_, this);
    anime_->interp = interp_;
}

// Shapes are stopped before the base call; stopping them afterwards would also end any that the
// new animation had started.
void CharModel::StartAnime(int anime, int frameOffset, int skip, int blendFrames, float time, float speed) {
    StopShapes();
    GameAnimeModel::StartAnime(anime, frameOffset, skip, blendFrames, time, speed);
}

void CharModel::CreateWatchControl() {
    delete watch_;
    watch_ = new CharWatchControl(this);
}

void CharModel::CreateRmdData(void* file, uint32_t size) {
    delete rmd_;
    rmd_ = new CharRmdData(file, size);
}

void CharModel::StopShapes() {
    if (manager_ != nullptr) manager_->StopShapeAll();
}

void CharModel::GetBounds(const CHAR_BOUNDS* in, CHAR_BOUNDS* out) { *out = *in; }
void CharModel::GetBoundsDraw(const CHAR_BOUNDS* in, CHAR_BOUNDS* out) { *out = *in; }

int CharModel::GetJointCoord(int slot) {
    if (!IsKind(kind_) || slot < 0 || slot >= CHAR_JOINT_NUM) return -1;
    return char_joint_tbl[kind_][slot];
}

// Gives a bone index that lies inside the object's coordinate table, or -1, so callers can index
// the table without another range check.
int CharModel::GetJointBone(int slot) {
    const int bone = GetJointCoord(slot);
    if (bone < 0 || manager_ == nullptr || manager_->GetObject() == nullptr) return -1;
    const ModelObject* object = manager_->GetObject();
    return object->GetCoord() != nullptr && bone < object->GetCoordNum() ? bone : -1;
}

// On failure `out` is left untouched, which lets callers fill in a fallback position first and
// ignore the result.
bool CharModel::GetJointPos(int slot, float* out) {
    const int bone = GetJointBone(slot);
    if (bone < 0) return false;
    const float origin[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    manager_->GetObject()->GetCoordPos(out, bone, origin);
    return true;
}

// Kinds can share bounds through link, where -1 ends the chain. The limit of CHAR_KIND_NUM steps
// stops the walk even if links form a ring. A kind out of range starts at row 0.
const CHAR_BOUNDS* CharModel::GetCharBounds() const {
    const CHAR_BOUNDS* row = &char_bounds_tbl[IsKind(kind_) ? kind_ : 0];
    for (int n = 0; n < CHAR_KIND_NUM && row->link != -1 && IsKind(row->link); ++n) row = &char_bounds_tbl[row->link];
    return row;
}

bool CharModel::HasBounds(const CHAR_BOUNDS* b) {
    for (int i = 0; i < 4; ++i)
        if (b->min[i] != 0.0f || b->max[i] != 0.0f) return true;
    return false;
}

void CharModel::CalcBBoxDefault(float (*out)[4]) {
    CHAR_BOUNDS b;
    GetBoundsDraw(&char_bounds_default, &b);
    const SGDCOORDINATE* root = static_cast<const SGDCOORDINATE*>(GetCoord(0));
    Vu0Matrix unit;
    sceVu0UnitMatrix(unit);
    gra3dbbApplyFromBounds(out, b.min, b.max, root != nullptr ? root[0].world : unit);
}

// False means that the kind's bounds row is all zero. A missing body joint is no failure: the
// default box at the root is used instead.
bool CharModel::CalcBBox(float (*out)[4]) {
    const int bone = GetJointBone(CHAR_JOINT_BODY);
    if (bone < 0) {
        CalcBBoxDefault(out);
        return true;
    }
    const CHAR_BOUNDS* row = GetCharBounds();
    if (!HasBounds(row)) return false;
    CHAR_BOUNDS b;
    GetBounds(row, &b);
    const SGDCOORDINATE* table = static_cast<const SGDCOORDINATE*>(GetCoord(0));
    gra3dbbApplyFromBounds(out, b.min, b.max, table[bone].world);
    return true;
}

// A model without bounds counts as visible, since there is no box to test against the view. The
// four kinds listed skip that test as well.
int CharModel::IsDrawn() {
    if (manager_ == nullptr) return 0;
    float box[8][4];
    if (!CalcBBox(box)) return 1;
    if (kind_ == 29 || kind_ == 36 || kind_ == 39 || kind_ == 40) return 1;
    return CheckModelBoundingBox(box) != 0 ? 1 : 0;
}

void CharModel::SetYawFunc(void (*fn)(float, void*), void* arg) {
    BmdMotion* bones = manager_ != nullptr ? manager_->GetBoneMotion() : nullptr;
    if (bones != nullptr) bones->SetYawCallback(fn, arg);
}

float CharModel::GetMotionYaw() {
    BmdMotion* bones = manager_ != nullptr ? manager_->GetBoneMotion() : nullptr;
    return bones != nullptr ? bones->GetMotionYaw() : 0.0f;
}

// Outside a blend the movement is read from the current motion at the current frame, and mode is
// ignored. During a blend, mode 0 takes the blend's own movement, mode 1 reads the current motion
// from frame 0, and other modes give 0. Animations refused by CanRootMove give 0 too.
float CharModel::GetRootMove(int axis, uint16_t mode) {
    if (rmd_ == nullptr || !CanRootMove()) return 0.0f;
    BmdMotion* bones = manager_ != nullptr ? manager_->GetBoneMotion() : nullptr;
    if (bones == nullptr) return 0.0f;
    const float frame = GetMotFrame();
    const float step = bones->GetStep();
    if (bones->IsBlending()) {
        if (mode == 0) return rmd_->GetBlendMove(axis, step);
        if (mode == 1) return rmd_->GetMove(GetMotNo(), axis, 0.0f, step);
        return 0.0f;
    }
    return rmd_->GetMove(GetMotNo(), axis, frame, step);
}

// The angle is shifted by half a turn, so a yaw of pi gives no rotation. The position is written
// last, because rotating a matrix that already held it would swing it about the origin.
void CharModel::YawMatrix(float (*out)[4], const float* pos, float yaw) {
    float a = yaw - kPi;
    RotLimitChk(&a);
    sceVu0UnitMatrix(out);
    sceVu0RotMatrixY(out, out, a);
    out[3][0] = pos[0];
    out[3][1] = pos[1];
    out[3][2] = pos[2];
    out[3][3] = 1.0f;
}

// ---------------------------------------------------------------------------
// The shadow of the playable characters and the companions

void CharSetCameraLight(GRA3DLIGHTDATA* set, const float* colour) {
    G3DLIGHT* l = &set->lights[2];
    g3dutilSetLightDefault(l, G3D_LIGHT_DIRECTIONAL);
    const float* dir = gra3dcamGetDirection();
    for (int i = 0; i < 4; ++i) {
        l->direction[i] = dir != nullptr ? -dir[i] : 0.0f;
        l->diffuse[i] = colour[i];
    }
    set->status[2].enabled = 1;
}

bool CharIsHeadPhase(int phase) {
    const GPHASE_CTRL* c = GetGPhaseCtrl();
    return c != nullptr && c->current == phase;
}

int CharPlayerTexLoadReq() {
    const int size = GetFileSize(CHAR_PLAYER_TEX_FILE);
    // The target area has a fixed size, so a larger file would overwrite what follows it; exactly
    // CHAR_PLAYER_TEX_SIZE bytes still fits.
    if (size > int(CHAR_PLAYER_TEX_SIZE)) {
        Vantor_LogPrintf("<<<Warning player texture pack %d (%d bytes) would pass its %u-byte area, not loaded\n",
                         CHAR_PLAYER_TEX_FILE, size, CHAR_PLAYER_TEX_SIZE);
        return -1;
    }
    return LoadReq(CHAR_PLAYER_TEX_FILE, Vantor_GetHostPointer(CHAR_PLAYER_TEX_ADDR));
}

// The record tells the users apart: the player passes one, companions pass null and use
// PlyrCameraGetLightWrk. A lightning flash lights the player's shadow alone; otherwise the light
// is blended for the centre of the default box.
void CharDrawShadow(CharModel* model, CHAR_LIGHT_CREATION* record) {
    const bool player = record != nullptr;
    ModelManager* manager = model->GetManager();
    if (manager == nullptr || manager->GetObject() == nullptr) return;
    float box[8][4];
    model->CalcBBoxDefault(box);
    float centre[4];
    gra3dbbCalcCenterBase(centre, box);
    if (player) {
        const char* pack = Vantor_GetHostPointer(CHAR_PLAYER_TEX_ADDR);
        if (pack != nullptr) PK4SendVramSized(pack, CHAR_PLAYER_TEX_SIZE, 0, -1, -1);
        _SetLightToShadow(&record->data);
    } else {
        _SetLightToShadow(PlyrCameraGetLightWrk());
    }
    G3DLIGHT light{};
    if (player && EffThunderIsLightning()) EffThunderSetLight(&light);
    else gra3dGenerateBlendedLight(&light, centre, ingame_wrk.world == 1 ? 0.25f : 0.4f);
    // The current lights are saved and switched off while the shadow is drawn with its own light,
    // then restored. Push and pop must stay paired, so nothing may return between them.
    gra3dLightPushData();
    gra3dLightEnableAll(0);
    manager->GetObject()->DrawShadowBox(&light, box);
    gra3dLightPopData();
}

// ---------------------------------------------------------------------------
// CharPlayerModel (the light, idle pose and IK are in char_model_player.cpp)

CharPlayerModel::CharPlayerModel(PLYR_WRK* owner) : owner_(owner) {
    G3DLIGHT& spot = lights_.own;
    spot.type = G3D_LIGHT_SPOT;
    spot.position[3] = 1.0f;
    spot.direction[2] = 1.0f;
    G3dLightPower(spot) = 1.0f;
    G3DLIGHT& off = lights_.second;
    off.type = G3D_LIGHT_NONE;
    off.position[3] = 1.0f;
    G3dLightPower(off) = 1.0f;
    G3DLIGHT& point = lights_.lamp;
    point.type = G3D_LIGHT_POINT;
    point.position[3] = 1.0f;
    G3dLightPower(point) = 1.0f;
}

CharPlayerModel::~CharPlayerModel() { ReleaseShapes(); }

void CharPlayerModel::GetWorldMatrix(float (*out)[4]) {
    if (owner_ == nullptr) {
        sceVu0UnitMatrix(out);
        return;
    }
    YawMatrix(out, owner_->pos, owner_->rot[1]);
}

void CharPlayerModel::DrawMdlPre() {
    float pos[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    // The light is worked out at the reference joint, else at the owner's position, else at the
    // world origin.
    if (!GetJointPos(CHAR_JOINT_REF, pos) && owner_ != nullptr) std::memcpy(pos, owner_->pos, sizeof(pos));
    SetLightData(pos, GetLightCreationData());
}

void CharPlayerModel::DrawSecond() { CharDrawShadow(this, GetLightCreationData()); }

void CharPlayerModel::CreateRmdData(void* file, uint32_t size) {
    delete rmd_;
    rmd_ = new CharPlayerRmdData(file, size);
}

// Stops chosen shape ranges instead of all shapes, so the others keep running across an animation
// change. Kinds 0 and 3 stop 13 shapes, 1 and 4 stop 12, and 2 stops 15; other kinds stop none.
void CharPlayerModel::StopShapes() {
    if (manager_ == nullptr) return;
    auto range = [this](int first, int last) {
        for (int s = first; s <= last; ++s) manager_->StopShape(s);
    };
    switch (kind_) {
    case 0:
    case 3:
        manager_->StopShape(2);
        range(9, 20);
        break;
    case 1:
    case 4:
        range(8, 19);
        break;
    case 2:
        range(1, 3);
        range(9, 20);
        break;
    default:
        break;
    }
}

void CharPlayerModel::GetBoundsDraw(const CHAR_BOUNDS* in, CHAR_BOUNDS* out) {
    *out = *in;
    float p[4], q[4];
    if (GetJointPos(CHAR_JOINT_BODY, p) && GetJointPos(CHAR_JOINT_HEAD, q)) {
        // A body leaning forward can reach past the normal box, so depth grows with the horizontal
        // distance from body to head. With a max z of 10 and a distance of 12 it becomes 14, and
        // phase 34 then makes it 24.
        const float d = std::sqrt((p[0] - q[0]) * (p[0] - q[0]) + (p[2] - q[2]) * (p[2] - q[2]));
        if (out->max[2] < d) out->max[2] = d + 2.0f;
    }
    if (CharIsHeadPhase(34)) {
        out->max[2] += 10.0f;
        out->min[0] -= 5.0f;
        out->max[0] += 5.0f;
    }
}

bool CharPlayerModel::CanRootMove() {
    const int anime = GetAnimeNo();
    return anime != 173 && anime != 174;
}

// A group is four consecutive motions, so first + 2 gives step 2. A motion in no group gives 0,
// the same as a group's first motion.
int CharPlayerModel::GetWalkStep() {
    const int motion = GetMotNo();
    for (int first : char_walk_group)
        if (motion >= first && motion <= first + 3) return motion - first;
    return 0;
}

// ---------------------------------------------------------------------------
// CharEnemyModel

CharEnemyModel::~CharEnemyModel() {
    if (saved_ != nullptr) heapCtrlFree(GetSystemHeapWrkP(), saved_);
    saved_ = nullptr;
}

void CharEnemyModel::BuildPre() { IngameEffSlotMdlReset(file_, 0); }

// The bones are copied after the base call, so the copy holds them as that call leaves them.
void CharEnemyModel::SetWorldMatrix(float (*m)[4]) {
    GameAnimeModel::SetWorldMatrix(m);
    SaveBones();
}

void CharEnemyModel::GetWorldMatrix(float (*out)[4]) {
    if (owner_ == nullptr) {
        sceVu0UnitMatrix(out);
        return;
    }
    // Pitch is negated and yaw gets the same half turn as in YawMatrix. The order Z, X, Y must be
    // kept, since rotations in another order give another pose.
    float x = -owner_->rot[0], y = owner_->rot[1] - kPi, z = owner_->rot[2];
    RotLimitChk(&x);
    RotLimitChk(&y);
    RotLimitChk(&z);
    sceVu0UnitMatrix(out);
    sceVu0RotMatrixZ(out, out, z);
    sceVu0RotMatrixX(out, out, x);
    sceVu0RotMatrixY(out, out, y);
    out[3][0] = owner_->pos[0];
    out[3][1] = owner_->pos[1];
    out[3][2] = owner_->pos[2];
    out[3][3] = 1.0f;
}

// The buffer is allocated on first use and keeps its size: 20 bones take 21 matrices of 64 bytes,
// 1344 in all. If the object later has more bones than savedCount_, the extra ones aren't copied.
void CharEnemyModel::SaveBones() {
    if (manager_ == nullptr || manager_->GetObject() == nullptr) return;
    const ModelObject* object = manager_->GetObject();
    const SGDCOORDINATE* table = object->GetCoord();
    const int count = object->GetCoordNum();
    if (table == nullptr || count <= 0) return;
    if (saved_ == nullptr) {
        saved_ = static_cast<float(*)[4][4]>(heapCtrlMalloc(GetSystemHeapWrkP(), (count + 1) * 64));
        if (saved_ == nullptr) return;
        savedCount_ = count;
    }
    const int n = count < savedCount_ ? count : savedCount_;
    for (int i = 0; i < n; ++i) std::memcpy(saved_[i], table[i].world, 64);
}

// Answers from the pose of the last SaveBones. A negative bone means bone 0; with nothing saved,
// or a bone past the copy, `out` is left alone.
void CharEnemyModel::GetCoordPos(float* out, int bone, float* point) {
    if (saved_ == nullptr) return;
    if (bone < 0) bone = 0;
    if (bone >= savedCount_) return;
    sceVu0ApplyMatrix(out, saved_[bone], point);
}

// Axes 0 to 2 are the bone's direction rows, and 3 is its position.
void CharEnemyModel::GetCoordAxis(float* out, int bone, int axis) {
    if (saved_ == nullptr || axis < 0 || axis > 3) return;
    if (bone < 0) bone = 0;
    if (bone >= savedCount_) return;
    sceVu0CopyVector(out, saved_[bone][axis]);
}

// The light set is that of the player's area, and the owner's mahi_color colours light 2.
void CharEnemyModel::DrawMdlPre() {
    if (owner_ == nullptr) return;
    InstallOtherLight(GetPlyrAreaNo(), owner_->pos, owner_->mahi_color, false);
}

// ---------------------------------------------------------------------------
// CharNpcModel

void CharNpcModel::GetWorldMatrix(float (*out)[4]) {
    if (owner_ == nullptr) {
        sceVu0UnitMatrix(out);
        return;
    }
    YawMatrix(out, owner_->pos, owner_->rot[1]);
}

void CharNpcModel::DrawMdlPre() {
    if (owner_ == nullptr) return;
    const int room = owner_->room == -1 ? GetPlyrAreaNo() : owner_->room;
    float pos[4];
    std::memcpy(pos, owner_->pos, sizeof(pos));
    // If the joint isn't found, the owner's position copied above stays in use.
    GetJointPos(CHAR_JOINT_REF, pos);
    PlyrCameraSetLight(owner_->act.npc, room, pos);
}

void CharNpcModel::DrawSecond() { CharDrawShadow(this, nullptr); }

void CharNpcModel::CreateRmdData(void* file, uint32_t size) {
    delete rmd_;
    rmd_ = new CharPlayerRmdData(file, size);
}

// ---------------------------------------------------------------------------
// CharCatModel

void CharCatModel::GetWorldMatrix(float (*out)[4]) {
    if (owner_ == nullptr) {
        sceVu0UnitMatrix(out);
        return;
    }
    // An attached model other than the first follows the first one's hang joint and ignores the
    // owner's yaw. That bone is read as it stands, so the first model has to be posed earlier.
    // Without the joint, the owner's position is used.
    CharCatModel* first = owner_->model[0];
    if (attached_ != 0 && first != nullptr && first != this) {
        const int bone = first->GetJointBone(CHAR_JOINT_CAT_HANG);
        const SGDCOORDINATE* table = static_cast<const SGDCOORDINATE*>(first->GetCoord(0));
        if (bone >= 0 && table != nullptr) {
            sceVu0MulMatrix(out, table[bone].world, mdl_flip_yz);
            return;
        }
    }
    YawMatrix(out, owner_->pos, owner_->rot[1]);
}

void CharCatModel::DrawMdlPre() {
    if (owner_ == nullptr) return;
    const int room = owner_->room == -1 ? GetPlyrAreaNo() : owner_->room;
    float pos[4];
    std::memcpy(pos, owner_->pos, sizeof(pos));
    // Each of the cat's models is lit at the first one's joint, so an attached model shares the
    // light position of the one it hangs from.
    CharCatModel* first = owner_->model[0] != nullptr ? owner_->model[0] : this;
    first->GetJointPos(CHAR_JOINT_REF, pos);
    static const float kGrey[4] = {0.25f, 0.25f, 0.25f, 0.0f};
    InstallOtherLight(room, pos, kGrey, true);
}

void CharCatModel::CreateWatchControl() {
    delete watch_;
    watch_ = new CharCatWatchControl(this);
}
