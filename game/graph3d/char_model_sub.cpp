/*
 * Turns a model's body, head and eyes towards a target point, a little more each frame. Update
 * measures the angles from a joint to the target, limits them, eases stored angles towards them
 * and multiplies the turns into the joints' local matrices. It works from the reference joint out
 * to the eyes and recomputes world matrices between stages, so each stage measures only what the
 * earlier ones left over. In the relax state the targets are zero and the stored angles ease back.
 * The turns are multiplied onto the local matrices, so these must be posed afresh before each
 * Update or the turns pile up.
 */
#include "game/graph3d/char_model_sub.h"

#include <cmath>
#include <cstring>

#include "game/common/utility.h"
#include "game/graph3d/char_model.h"
#include "game/graph3d/gra3dSGDData.h"
#include "game/graph3d/model_object.h"
#include "ps2/libvu0.h"
#include "vantor/vantor_memory.h"

namespace {

constexpr float kInRange = 1.2566371f;  // 72 degrees

// Rounding can push the dot product of two unit vectors just past 1, outside the range of the arc
// cosine.
float Acos(float x) { return Vu0Acosf(x > 1.0f ? 1.0f : (x < -1.0f ? -1.0f : x)); }

// Normalises the x, y, z of v in place; false for a null vector.
bool Unit(float* v) {
    const float l = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    // Written as a negation so that a NaN length is refused as well as zero.
    if (!(l > 0.0f)) return false;
    for (int i = 0; i < 3; ++i) v[i] /= l;
    return true;
}

// The rate is a divisor and must not be 0: 1 jumps to the target, larger values are slower. With
// rate 4, going from 0 to 0.8 gives 0.2, then 0.35.
void Smooth(float& v, float target, float rate) { v = v + (target - v) / rate; }

void MulRot(float (*m)[4], void (*rot)(float (*)[4], const float (*)[4], float), float angle) {
    Vu0Matrix r;
    sceVu0UnitMatrix(r);
    rot(r, r, angle);
    // Multiplying on the right makes the turn act about the joint's own axes.
    sceVu0MulMatrix(m, m, r);
}

const Vu0Matrix kIdentity = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};

}  // namespace

float CharClampf(float x, float lo, float hi) {
    if (x < lo) return lo;
    return x < hi ? x : hi;
}

SGDCOORDINATE* CharWatchControl::Joint(int slot) {
    const int bone = model_ != nullptr ? model_->GetJointBone(slot) : -1;
    if (bone < 0) return nullptr;
    auto* table = static_cast<SGDCOORDINATE*>(model_->GetCoord(0));
    return table != nullptr ? &table[bone] : nullptr;
}

const float (*CharWatchControl::ParentWorld(const SGDCOORDINATE* joint))[4] {
    auto* parent = reinterpret_cast<const SGDCOORDINATE*>(Vantor_GetHostPointer(joint->parent));
    // A joint without a parent gets the identity, so its local matrix counts as its world matrix.
    return joint->parent != 0 && parent != nullptr ? parent->world : kIdentity;
}

void CharWatchControl::Recalc(SGDCOORDINATE* joint) {
    if (joint == nullptr) return;
    // Every coordinate up the chain is computed again; the walk stops at a
    // parent that is no console address and after as many steps as a
    // coordinate table can hold.
    SGDCOORDINATE* c = joint;
    for (int n = 0; c != nullptr && n < 256; ++n) {
        c->calculated = 0;
        c = c->parent != 0 ? reinterpret_cast<SGDCOORDINATE*>(Vantor_GetHostPointer(c->parent)) : nullptr;
    }
    sgdCalcCoordinateMatrix(joint);
}

// Writes the yaw to out[1] and the pitch to out[2]. The yaw is the angle in the horizontal plane
// between the joint's axis picked by row and the target; the pitch is measured from that plane and
// not from the joint's tilt. An offset of (0, 3, 4) has pitch acos(0.8), about 0.64.
void CharWatchControl::CalcAngle(float* out, const SGDCOORDINATE* joint, const CHAR_WATCH_PRM* prm, int row) {
    float d[4];
    for (int i = 0; i < 3; ++i) d[i] = prm->target[i] - joint->world[3][i];
    d[3] = 0.0f;

    float axis[4] = {joint->world[row][0], 0.0f, joint->world[row][2], 0.0f};
    float flat[4] = {d[0], 0.0f, d[2], 0.0f};
    float yaw = 0.0f;
    if (Unit(axis) && Unit(flat)) {
        yaw = Acos(sceVu0InnerProduct(axis, flat));
        float cross[4];
        // The arc cosine has no sign, so the cross product's y supplies it: with the axis along +z
        // and the target towards +x it is -1, and the yaw is negative.
        sceVu0OuterProduct(cross, flat, axis);
        if (cross[1] < 0.0f) yaw = -yaw;
    }
    out[1] = yaw;

    float dn[4] = {d[0], d[1], d[2], 0.0f};
    float hn[4] = {d[0], 0.0f, d[2], 0.0f};
    float pitch = 0.0f;
    if (Unit(dn) && Unit(hn)) {
        const float dot = sceVu0InnerProduct(dn, hn);
        pitch = dot > 1.0f ? 0.0f : Acos(dot);
        if (d[1] < 0.0f) pitch = -pitch;
    } else if (Unit(dn)) {
        // Straight above or below: a quarter turn.
        pitch = d[1] < 0.0f ? -1.5707964f : 1.5707964f;
    }
    out[2] = pitch;
}

// With w the joint's world rotation, the product is inverse(w) * ry * w * rz. Applied after local,
// it leaves the world rotation as ry * w * rz: yaw about the world's Y axis, roll about the
// joint's own Z. The transpose serves as the inverse, which holds only for a pure rotation; that
// is why the translation is cleared first.
void CharWatchControl::TurnJoint(SGDCOORDINATE* joint, const float (*parentWorld)[4], float yaw, float roll) {
    Vu0Matrix w, wt, ry, rz, q;
    sceVu0MulMatrix(w, parentWorld, joint->local);
    w[3][0] = w[3][1] = w[3][2] = 0.0f;
    sceVu0TransposeMatrix(wt, w);
    sceVu0UnitMatrix(ry);
    sceVu0RotMatrixY(ry, ry, yaw);
    sceVu0UnitMatrix(rz);
    sceVu0RotMatrixZ(rz, rz, roll);
    sceVu0MulMatrix(q, w, rz);
    sceVu0MulMatrix(q, ry, q);
    sceVu0MulMatrix(q, wt, q);
    sceVu0MulMatrix(joint->local, joint->local, q);
}

int CharWatchControl::IsInRange(const CHAR_WATCH_PRM*, float angle) {
    if (state == STATE_RELAX) return 1;
    if (model_ == nullptr || model_->GetJointBone(CHAR_JOINT_BODY) < 0) return 0;
    return std::fabs(angle) < kInRange ? 1 : 0;
}

void CharWatchControl::Update(const CHAR_WATCH_PRM* prm) {
    SGDCOORDINATE* ref = Joint(CHAR_JOINT_REF);
    if (ref == nullptr || prm == nullptr) return;
    SGDCOORDINATE* neck = Joint(CHAR_JOINT_NECK);
    SGDCOORDINATE* head = Joint(CHAR_JOINT_HEAD);
    SGDCOORDINATE* eyeA = Joint(CHAR_JOINT_EYE_A);
    SGDCOORDINATE* eyeB = Joint(CHAR_JOINT_EYE_B);
    const bool relax = state == STATE_RELAX;
    float a[4] = {};

    float t = 0.0f;
    if (!relax) {
        CalcAngle(a, ref, prm, 1);
        // The body takes only yaw, with the same limit to both sides.
        t = CharClampf(a[1], -prm->bodyLimit, prm->bodyLimit);
    }
    Smooth(body, t, prm->bodyRate);
    MulRot(ref->local, sceVu0RotMatrixX, body);
    if (neck == nullptr || head == nullptr) {
        Recalc(ref);
        return;
    }

    // The head's world matrix must include the body turn just made, otherwise the head would add
    // that angle a second time.
    Recalc(head);
    float yawT = 0.0f, pitchT = 0.0f;
    if (!relax) {
        CalcAngle(a, head, prm, 1);
        yawT = -CharClampf(a[1], -prm->headYaw, prm->headYaw);
        pitchT = CharClampf(a[2], -prm->headPitchDown, prm->headPitchUp);
    }
    Smooth(headYaw, yawT, prm->headRate);
    Smooth(headPitch, pitchT, prm->headRate);
    // Neck and head share the turn equally: a head yaw of 0.8 puts 0.4 on each.
    TurnJoint(neck, ParentWorld(neck), headYaw * 0.5f, headPitch * 0.5f);
    TurnJoint(head, ParentWorld(head), headYaw * 0.5f, headPitch * 0.5f);
    if (eyeA == nullptr || eyeB == nullptr) {
        Recalc(head);
        return;
    }

    Recalc(eyeA);
    Recalc(eyeB);
    float yawE[2] = {}, pitchE[2] = {};
    if (!relax) {
        CalcAngle(a, eyeA, prm, 0);
        // The two eyes have mirrored yaw limits, so A and B change places for the second eye.
        yawE[0] = CharClampf(a[1], -prm->eyeYawA, prm->eyeYawB);
        pitchE[0] = CharClampf(a[2], -prm->eyePitchDown, prm->eyePitchUp);
        CalcAngle(a, eyeB, prm, 0);
        yawE[1] = CharClampf(a[1], -prm->eyeYawB, prm->eyeYawA);
        pitchE[1] = CharClampf(a[2], -prm->eyePitchDown, prm->eyePitchUp);
        // Eyes that would look apart look parallel.
        if (yawE[0] * yawE[1] < 0.0f) yawE[0] = yawE[1] = (yawE[0] + yawE[1]) * 0.5f;
    }
    SGDCOORDINATE* eyes[2] = {eyeA, eyeB};
    for (int i = 0; i < 2; ++i) {
        Smooth(eyeYaw[i], yawE[i], prm->eyeRate);
        MulRot(eyes[i]->local, sceVu0RotMatrixY, eyeYaw[i]);
        Smooth(eyePitch[i], pitchE[i], prm->eyeRate);
        // The pitch follows the yaw on the same matrix, so it acts about the Z axis of the eye as
        // already yawed.
        MulRot(eyes[i]->local, sceVu0RotMatrixZ, -eyePitch[i]);
    }
    Recalc(eyeA);
    Recalc(eyeB);
}

void CharCatWatchControl::Update(const CHAR_WATCH_PRM* prm) {
    SGDCOORDINATE* head = Joint(CHAR_JOINT_HEAD);
    if (head == nullptr || prm == nullptr) return;
    Recalc(head);
    float yawT = 0.0f, pitchT = 0.0f;
    if (state != STATE_RELAX) {
        float a[4] = {};
        CalcAngle(a, head, prm, 0);
        yawT = -CharClampf(a[1], -prm->headYaw, prm->headYaw);
        // The up and down limits are on opposite sides here compared with the head in
        // CharWatchControl::Update.
        pitchT = CharClampf(a[2], -prm->headPitchUp, prm->headPitchDown);
    }
    Smooth(headYaw, yawT, prm->headRate);
    Smooth(headPitch, pitchT, prm->headRate);
    // No neck shares the turn, so the head takes the whole angle.
    TurnJoint(head, ParentWorld(head), headYaw, headPitch);
    // The eyes get no turn of their own but must follow the head; Recalc ignores a missing joint.
    Recalc(Joint(CHAR_JOINT_EYE_A));
    Recalc(Joint(CHAR_JOINT_EYE_B));
}
