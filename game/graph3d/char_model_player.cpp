// The playable character's held light, the light set it is drawn with, its
// idle pose and its foot and arm IK.
#include <cmath>
#include <cstring>

#include "game/common/utility.h"
#include "game/effect/effect_thunder.h"
#include "game/effect/effect_geom.h"
#include "game/graph3d/char_model.h"
#include "game/graph3d/g3dLight.h"
#include "game/graph3d/gra3d.h"
#include "game/graph3d/gra3dPrelight.h"
#include "game/graph3d/gra3dSGDData.h"
#include "game/graph3d/mmanage.h"
#include "game/graph3d/model_object.h"
#include "game/graph3d/motion.h"
#include "game/ingame/ingame_wrk.h"
#include "game/map/MapCtrl.h"
#include "game/map/MapDraw.h"
#include "game/map/foot_se.h"
#include "game/player/cat_ctrl.h"
#include "game/player/n_plyr_camera.h"
#include "game/player/player.h"
#include "game/player/player_anime.h"

namespace {

constexpr float kPi = 3.14159265f;
constexpr float kIdleLimit = 1.0471976f;  // 60 degrees
constexpr uint64_t kLightOn = 1ull << 15;
constexpr uint64_t kFinder = 1ull << 23;

float Wrap(float a) {
    RotLimitChk(&a);
    return a;
}

// Copies the bits of the float into an integer word without converting the value. The spare words
// of the light-creation record are integers but carry a colour as floats; GetWord reads them back
// the same way in SetLightData.
void SetWord(uint32_t* word, float v) { std::memcpy(word, &v, sizeof(v)); }

float GetWord(const uint32_t* word) {
    float v;
    std::memcpy(&v, word, sizeof(v));
    return v;
}

// The unit matrix rotated about X by p and then about Y by y.
void PitchYaw(float (*m)[4], float p, float y) {
    // The order matters: the pitch goes in first and the yaw then turns the pitched result about
    // the fixed Y axis, so turning sideways never changes the slope of the beam.
    sceVu0UnitMatrix(m);
    sceVu0RotMatrixX(m, m, p);
    sceVu0RotMatrixY(m, m, y);
}

// The point (0, 0, distance) turned by pitch about X and yaw about Y, raised
// by height.
void TurnedPoint(float height, float distance, float pitch, float yaw, float* out) {
    Vu0Matrix r;
    PitchYaw(r, pitch, yaw);
    const float v[4] = {0.0f, 0.0f, distance, 1.0f};
    sceVu0ApplyMatrix(out, r, v);
    out[1] += height;
}

// Animes during which the feet are left as the motion poses them.
bool FootIkOff(int anime) {
    if ((anime >= 38 && anime <= 61) || (anime >= 93 && anime <= 100)) return true;
    static const int kOthers[] = {111, 117, 120, 127, 143, 156, 157, 161, 162, 163, 166};
    for (int a : kOthers)
        if (anime == a) return true;
    return false;
}

}  // namespace

bool CharPlayerModel::IsLookAnime() {
    const int anime = GetAnimeNo();
    return anime == 161 || anime == 162;
}

CHAR_LIGHT_CREATION* CharPlayerModel::GetLightCreationData() {
    // One record serves every instance. The initialiser runs on the first call only, so
    // emulationScale keeps the emulation_ of the model that made that call; the code below
    // rewrites the colour words and the camera-light switch on each call.
    static CHAR_LIGHT_CREATION record = [this] {
        CHAR_LIGHT_CREATION r{};
        r.data.ownIntensityScale = 1.0f;
        r.data.ownColorScale = 1.0f;
        r.data.emulationScale = emulation_;
        r.data.lampEnable = 1;
        r.data.lampEmulate = 1;
        // The held spot lights the character too.
        r.data.ownEnable = 1;
        r.data.ownEmulate = 1;
        return r;
    }();
    const bool look = IsLookAnime();
    const float a = look ? 0.18f : 0.06f;
    // The first three words are the camera light's red, green and blue as float bits, 0.18 in the
    // look animes and 0.06 otherwise. SetLightData unpacks them.
    for (int i = 0; i < 3; ++i) SetWord(&record.data.unused[i], a);
    record.data.unused[3] = 0;
    const PLYR_WRK* cur = ingame_wrk.plyr;
    const bool lightOn = cur != nullptr && (cur->flags & kLightOn) != 0;
    // With the held light off the camera light is on, so the character still gets some light; with
    // it on, only the look animes add the camera light.
    record.cameraLight = lightOn ? (look ? 1 : 0) : 1;
    return &record;
}

// Builds the light set from the room's lights and makes it current. The order counts: the
// emulation rewrites the set in place, so the ambient boost, the lightning and the camera light
// are added after it and keep their own values. The result points to a static set that the next
// call overwrites; without a room set nothing is changed and null comes back.
GRA3DLIGHTDATA* CharPlayerModel::SetLightData(const float* pos, CHAR_LIGHT_CREATION* record) {
    const int room = GetPlyrAreaNo();
    const GRA3DLIGHTDATA* roomSet = MapDrawGetLightPtrDoor(room, room == 18 ? 1 : 0);
    if (roomSet == nullptr) return nullptr;
    static GRA3DLIGHTDATA set;
    gra3dGenerateLightDataToChar(&set, roomSet, &record->data);
    const int spot = gra3dGetProjectorSpotId();
    // The index is checked against the 39 lights before the projector's spot replaces that light,
    // and the replacement is done before the emulation so that it is taken into account there.
    if (gra3dIsSpecialLightActive() && spot != 0x7FFFFFFF && spot >= 0 && spot < 39 &&
        gra3dGetProjectorSpot() != nullptr) {
        set.lights[spot] = *gra3dGetProjectorSpot();
        set.status[spot].enabled = 1;
    }
    gra3dEmulateLightData(&set, &set, pos, record->data.emulationScale);
    for (int i = 0; i < 3; ++i) set.ambient[i] += 0.9f;
    if (EffThunderIsLightning()) {
        EffThunderSetLight(&set.lights[1]);
        set.status[1].enabled = 1;
    }
    if (record->cameraLight != 0) {
        float colour[4];
        for (int i = 0; i < 4; ++i) colour[i] = GetWord(&record->data.unused[i]);
        CharSetCameraLight(&set, colour);
    }
    gra3dSetLightData(&set, nullptr);
    return &set;
}

void CharPlayerModel::CalcLightPos(float height, float distance, float pitch, float yaw, float* out) {
    TurnedPoint(height, distance, pitch, yaw, out);
    // Without a reference joint GetJointPos leaves base alone, so the point is then relative to
    // the world origin.
    float base[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    GetJointPos(CHAR_JOINT_REF, base);
    for (int i = 0; i < 3; ++i) out[i] += base[i];
    out[3] = 1.0f;
}

void CharPlayerModel::CalcLightDir(float height, float distance, float pitch, float yaw, float* out) {
    TurnedPoint(height, distance, pitch, yaw, out);
    // w is cleared so that only x, y and z can count in the length, and is set back to 1 for the
    // caller.
    out[3] = 0.0f;
    sceVu0Normalize(out, out);
    out[3] = 1.0f;
}

// Rebuilds the held spot and the small point light for this frame. The pose is picked in a fixed
// order: dream light, camera view, finder, then the normal aim. Each case sets the pitch and yaw
// of the beam, the lift and reach that tilt it, and the height and depth of its origin. The dream
// light also works while the held light is off.
void CharPlayerModel::UpdateLight(int flag) {
    float spotFar = 80.8f * rangeScale_;
    const float pointFar = 5.0f * rangeScale_;
    const PLYR_WRK* cur = ingame_wrk.plyr;
    const uint64_t flags = cur != nullptr ? cur->flags : 0;
    G3DLIGHT& spot = lights_.own;
    G3DLIGHT& point = lights_.lamp;
    if ((flags & kLightOn) == 0 && dreamLight_ == 0) {
        spot.type = G3D_LIGHT_NONE;
        lights_.second.type = G3D_LIGHT_NONE;
        return;
    }
    float intensity = IsLookAnime() ? 1.0f : (gra3dIsMonotoneDrawEnable() ? 0.2f : 0.74f);
    // This call comes before the owner's look and aim angles are read below; the dream light does
    // not use them and skips it.
    if (flag != 0 && dreamLight_ == 0) PlyrLookCtrl();

    const int body = GetJointBone(CHAR_JOINT_BODY);
    const float facing = owner_ != nullptr ? owner_->rot[1] : 0.0f;
    // The facing follows the animated body joint; the owner's own yaw stands in when the kind has
    // no such joint.
    const float f = body >= 0 ? GetCoordRot(body, 1) : facing;
    float p, y, lift, reach, height, depth;
    bool cameraView = false;
    if (dreamLight_ != 0) {
        p = 0.0f, y = Wrap(f), lift = 5.6f, reach = 0.64f, height = -9.64f, depth = -1.8f;
        spotFar = 120.4f * rangeScale_;
        intensity = 0.39f;
    } else if (cur != nullptr && cur->camera_view != 0) {
        float cp = 0.0f, cy = 0.0f;
        const float* dir = gra3dcamGetDirection();
        if (dir != nullptr) Vector2Rot(dir, &cp, &cy);
        p = Wrap(cp - kPi), y = Wrap(cy), lift = 1.8f, reach = 8.0f, height = -5.16f, depth = -4.0f;
        cameraView = true;
    } else if ((flags & kFinder) != 0) {
        p = owner_ != nullptr ? owner_->look_pitch : 0.0f;
        y = facing, lift = 1.8f, reach = 8.0f, height = -0.92f, depth = -5.2f;
    } else {
        p = owner_ != nullptr ? owner_->aim_pitch : 0.0f;
        y = Wrap(f + (owner_ != nullptr ? owner_->aim_yaw : 0.0f));
        lift = 5.2f, reach = 11.44f, height = -5.16f, depth = -4.0f;
    }

    // The copy supplies the spot's type, which nothing further down sets, so it must come before
    // the direction, position and colour are written over it.
    if (const G3DLIGHT* ref = gra3dGetLightRef(38)) spot = *ref;
    Vu0Matrix r;
    PitchYaw(r, p, y);
    // The direction runs to a point reach ahead, turned and then shifted by lift in y. For the
    // normal aim with zero pitch and yaw, (0, 5.2, 11.44) has length 12.57 and gives about (0,
    // 0.41, 0.91).
    const float ahead[4] = {0.0f, 0.0f, reach, 1.0f};
    float v[4];
    sceVu0ApplyMatrix(v, r, ahead);
    v[1] += lift;
    v[3] = 0.0f;
    sceVu0Normalize(spot.direction, v);
    spot.direction[3] = 1.0f;

    if (cameraView) {
        const float offset[4] = {2.3f, 7.0f, -5.2f, 1.0f};
        float o[4];
        sceVu0ApplyMatrix(o, r, offset);
        const float* cam = gra3dcamGetPosition();
        for (int i = 0; i < 3; ++i) spot.position[i] = (cam != nullptr ? cam[i] : 0.0f) + o[i];
        spot.position[3] = 1.0f;
    } else {
        // The origin turns with the facing f and not with y, so in the normal case the aim yaw
        // swings the beam while its origin stays in line with the body.
        CalcLightPos(height, depth, p, f, spot.position);
    }

    // With dimming off, full intensity replaces every value chosen above, the dream light's 0.39
    // included.
    if (dimming_ == 0) intensity = 1.0f;
    for (int i = 0; i < 4; ++i) spot.diffuse[i] = spot.specular[i] = 1.0f;
    gra3dSetLightIntens(&spot, intensity);
    lights_.second.type = G3D_LIGHT_NONE;
    // Its power is its far distance; full light up to an eighth of it.
    G3dLightPower(spot) = spotFar;
    // With the range scale of 0.9 the normal far distance is 72.72 and this radius 9.09; the dream
    // light gets 108.36 and 13.545.
    G3dLightRadius(spot) = spotFar / 8.0f;

    float base[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    GetJointPos(CHAR_JOINT_REF, base);
    Vu0Matrix rt;
    sceVu0CopyMatrix(rt, r);
    // The same rotation placed at the reference joint puts the point light a little ahead along
    // the pose's pitch and yaw. Its colour is copied from the spot after the intensity has been
    // applied there.
    rt[3][0] = base[0], rt[3][1] = base[1], rt[3][2] = base[2], rt[3][3] = 1.0f;
    const float lamp[4] = {0.0f, 1.58f, 3.12f, 1.0f};
    sceVu0ApplyMatrix(point.position, rt, lamp);
    point.type = G3D_LIGHT_POINT;
    for (int i = 0; i < 4; ++i) point.diffuse[i] = spot.diffuse[i];
    G3dLightPower(point) = pointFar;
    G3dLightRadius(point) = pointFar / 2.0f;
}

// Maps the look pitch to a frame from 0 to 9. The pitch is tripled and negated, then limited to 60
// degrees either way: pitch 0 gives 4.5, +10 degrees gives x = -30 degrees and frame 6.75, +20
// degrees gives 9 and -20 degrees gives 0.
float CharPlayerModel::GetIdleFrame() {
    const float x = -3.0f * (owner_ != nullptr ? owner_->look_pitch : 0.0f);
    if (x < -kIdleLimit) return 9.0f;
    const float f = (1.0f - (x < kIdleLimit ? x : kIdleLimit) / kIdleLimit) * 9.0f * 0.5f;
    return f > 0.0f ? f : 0.0f;
}

void CharPlayerModel::SetIdleFrame() {
    BmdMotion* bones = manager_ != nullptr ? manager_->GetBoneMotion() : nullptr;
    // During a blend the frame is left alone. Afterwards speed 0 stops the motion from advancing,
    // so the look pitch alone picks the frame.
    if (bones == nullptr || bones->IsBlending()) return;
    bones->SetFrame(GetIdleFrame());
    bones->SetSpeed(0.0f);
}

void CharPlayerModel::SetDreamLight() {
    // This flag makes UpdateLight choose the dream pose even when the held light is off.
    dreamLight_ = 1;
    gra3dClearPrelight();
    gra3dSetFogColor(0, 0, 0);
    gra3dApplyFog();
}

void CharPlayerModel::ClearDreamLight() {
    dreamLight_ = 0;
    gra3dPrelight(0);
}

// Bends the legs so that the feet meet the floor. The state in footStarted_ and footHeight_
// carries over between calls; an anime that rules foot IK out drops it, so that the next start
// takes fresh heights instead of easing from old ones.
void CharPlayerModel::FootIk() {
    if (footIk_ == 0 || FootIkOff(GetAnimeNo())) {
        footStarted_ = 0;
        return;
    }
    const int upper[2] = {GetJointBone(CHAR_JOINT_HIP_A), GetJointBone(CHAR_JOINT_HIP_B)};
    const int middle[2] = {GetJointBone(CHAR_JOINT_KNEE_A), GetJointBone(CHAR_JOINT_KNEE_B)};
    const int end[2] = {GetJointBone(CHAR_JOINT_FOOT_A), GetJointBone(CHAR_JOINT_FOOT_B)};
    float foot[2][4];
    if (owner_ == nullptr || !GetJointPos(CHAR_JOINT_FOOT_A, foot[0]) || !GetJointPos(CHAR_JOINT_FOOT_B, foot[1]))
        return;

    const int room = GetPlyrAreaNo();
    float floor[2];
    for (int i = 0; i < 2; ++i) {
        float out[4];
        // Starting from the foot's own position keeps floor[i] defined even if the height query
        // writes nothing.
        std::memcpy(out, foot[i], sizeof(out));
        MapAreaGetHeight(out, foot[i], room, 1);
        floor[i] = out[1];
    }
    const float y = owner_->pos[1];
    float target[2] = {floor[0], floor[1]};
    // If either floor lies more than 5 from the owner's y, both feet use the owner's y. With y 0
    // and floors 1 and 6, both targets become -2.07 after the offset below.
    if (std::fabs(y - floor[0]) > 5.0f || std::fabs(y - floor[1]) > 5.0f || CharIsHeadPhase(34))
        target[0] = target[1] = y;
    target[0] -= 2.07f;
    target[1] -= 2.07f;

    if (footStarted_ == 0) {
        footStarted_ = 1;
        footHeight_[0] = target[0];
        footHeight_[1] = target[1];
    } else {
        // A jump of more than 5 in either target is not smoothed: this call leaves the pose alone
        // and the next one starts directly at the new targets.
        if (std::fabs(target[0] - footHeight_[0]) > 5.0f || std::fabs(target[1] - footHeight_[1]) > 5.0f) {
            footStarted_ = 0;
            return;
        }
        // Each call closes 30% of the gap: from 0 towards 2 the height goes to 0.6, then 1.02.
        for (int i = 0; i < 2; ++i) footHeight_[i] += (target[i] - footHeight_[i]) * 0.3f;
    }

    ModelObject* object = manager_->GetObject();
    for (int i = 0; i < 2; ++i) {
        // Only a foot whose smoothed height has a smaller y than the motion gave it is moved; x
        // and z stay as posed. The end bone needs no test, since both foot positions were found
        // above.
        if (!(footHeight_[i] < foot[i][1]) || upper[i] < 0 || middle[i] < 0) continue;
        float to[4] = {foot[i][0], footHeight_[i], foot[i][2], 1.0f};
        object->IkLimb(to, upper[i], middle[i], end[i]);
    }
}

void CharPlayerModel::ArmIk() {
    const int arm = GetJointBone(CHAR_JOINT_ARM);
    const int root = GetJointBone(CHAR_JOINT_ARM_ROOT);
    float target[4];
    if (owner_ == nullptr || arm < 0 || root < 0 || !GetJointPos(CHAR_JOINT_ARM, target)) return;
    // The arm is pulled to its own animated position shifted in y by the aim pitch: a pitch of 0.4
    // moves the target by -1.
    target[1] -= 2.5f * owner_->aim_pitch;
    ModelObject* object = manager_->GetObject();
    object->IkChain(target, arm, root, 2);
    SGDCOORDINATE* table = object->GetCoord();
    Vu0Matrix rx;
    sceVu0UnitMatrix(rx);
    sceVu0RotMatrixX(rx, rx, 0.4f * owner_->aim_yaw);
    // The extra turn is multiplied onto the root joint after IkChain, so it comes on top of the
    // solved pose. The local matrix alone has changed, hence the recalculation of the bones that
    // follows.
    sceVu0MulMatrix(table[root].local, table[root].local, rx);
    object->CalcBoneCoordinate();
}
