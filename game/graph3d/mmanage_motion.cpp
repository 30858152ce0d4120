/*
 * Drives the bones, shape morphs, cloth and point chains of one model. The play, stop, speed and
 * frame calls set up the individual motions, and SetMatrix then advances them all by one step.
 * Bones go first, because the chains read the bone matrices and write their own over some of them.
 * Parts that are absent are skipped, so a model may have any mix of them.
 */
#include <cstring>

#include "game/graph3d/mmanage.h"
#include "game/graph3d/model_object.h"
#include "game/graph3d/motion.h"
#include "game/graph3d/motion_vertex.h"

// A null array forces its count to 0, so the loops below need no array test. The arrays are kept
// by pointer, not copied, and must outlive the manager.
MotionModelManager::MotionModelManager(ModelObject* object, ModelCcs* chains, ModelCollision* collision,
                                       BmdMotion* bones, ShpMotion** shapes, short shapeCount, ClothMotion** cloths,
                                       short clothCount)
    : ModelManager(object, collision),
      chains_(chains),
      bones_(bones),
      shapes_(shapes),
      shapeCount_(shapes != nullptr ? shapeCount : 0),
      cloths_(cloths),
      clothCount_(cloths != nullptr ? clothCount : 0) {}

namespace {

constexpr int kMeshMarks = 256;

// A shape the pose step may use: valid, on a mesh the per-mesh marks cover.
bool Poseable(ShpMotion* s) {
    // The mesh number indexes the marks in SetMatrix, so a shape on mesh 256 or above is neither
    // restored nor updated there.
    if (s == nullptr || !s->Valid()) return false;
    const int mesh = s->GetMeshNo();
    return mesh >= 0 && mesh < kMeshMarks;
}

}  // namespace

void MotionModelManager::SetMatrix(float* world) {
    if (bones_ != nullptr) {
        Vu0Matrix m;
        sceVu0MulMatrix(m, reinterpret_cast<const float(*)[4]>(world), mdl_flip_yz);
        // The result is kept for IsMotionEnd, which therefore answers for the last pose step.
        motionEnd_ = bones_->Update(&m[0][0]);
        object_->CalcBoneCoordinate();
    } else {
        ModelManager::SetMatrix(world);
    }
    // Each mesh's rest vertices come back once, written by the first of its
    // shapes that manages to, then every shape adds its deltas.
    if (shapeCount_ > 0) {
        bool restored[kMeshMarks] = {};
        // Restoring needs its own pass: with shapes 0 and 1 both on mesh 3, restoring for shape 1
        // after shape 0's update would wipe out shape 0's deltas.
        for (int i = 0; i < shapeCount_; ++i) {
            ShpMotion* s = shapes_[i];
            if (!Poseable(s) || restored[s->GetMeshNo()]) continue;
            if (s->WriteVertex(0) != 0) restored[s->GetMeshNo()] = true;
        }
        for (int i = 0; i < shapeCount_; ++i)
            if (Poseable(shapes_[i])) shapes_[i]->Update();
    }
    for (int i = 0; i < clothCount_; ++i)
        if (cloths_[i] != nullptr) cloths_[i]->Update();
    // Must follow the bone calculation, since the chain places its matrices from the translation
    // in record 0.
    if (chains_ != nullptr) chains_->Update();
}

// A motion number out of range leaves the current motion running. Clearing motionEnd_ keeps the
// old motion's end from being reported before the next pose step.
void MotionModelManager::PlayMotion(int motion, int blendFrames, float startFrame, float speed) {
    if (bones_ == nullptr || motion < 0 || motion >= bones_->GetNum()) return;
    bones_->SetBlend(blendFrames);
    bones_->SetFrame(startFrame);
    bones_->SetMotionNo(motion);
    bones_->SetMotion(motion);
    bones_->SetSpeed(speed);
    bones_->ResetPose();
    motionEnd_ = 0;
}

void MotionModelManager::PlayShape(int shape, int wrap, int autoStop, int reverse, float start, float speed) {
    if (shape >= 0 && shape < shapeCount_ && shapes_[shape] != nullptr && shapes_[shape]->Valid())
        shapes_[shape]->Play(wrap, autoStop, reverse, start, speed);
}

void MotionModelManager::PlayCloth(int cloth, int, float startFrame, float speed) {
    for (int i = 0; i < clothCount_; ++i) {
        // A negative number selects all cloths. With three cloths, -1 plays all, 1 plays the
        // second, and 5 matches none, so no range check is needed.
        if ((cloth >= 0 && i != cloth) || cloths_[i] == nullptr) continue;
        cloths_[i]->Play(0, 0, 0, startFrame, speed);
    }
}

void MotionModelManager::ResetCloth(int cloth, int later) {
    for (int i = 0; i < clothCount_; ++i) {
        if ((cloth >= 0 && i != cloth) || cloths_[i] == nullptr) continue;
        if (later != 0) cloths_[i]->RequestReset();
        else cloths_[i]->Reset();
    }
}

void MotionModelManager::SetClothWind(int cloth, const float* dir, int period, float strength) {
    for (int i = 0; i < clothCount_; ++i)
        if ((cloth < 0 || i == cloth) && cloths_[i] != nullptr) cloths_[i]->SetWind(dir, period, strength);
}

void MotionModelManager::StopClothWind(int cloth) {
    for (int i = 0; i < clothCount_; ++i)
        if ((cloth < 0 || i == cloth) && cloths_[i] != nullptr) cloths_[i]->StopWind();
}

void MotionModelManager::SetSpeed(float speed) {
    if (bones_ != nullptr) bones_->SetSpeed(speed);
    for (int i = 0; i < shapeCount_; ++i)
        if (shapes_[i] != nullptr) shapes_[i]->SetSpeed(speed);
    for (int i = 0; i < clothCount_; ++i)
        if (cloths_[i] != nullptr) cloths_[i]->SetSpeed(speed);
}

void MotionModelManager::SetFrame(float frame) {
    if (bones_ != nullptr) bones_->SetFrame(frame);
    for (int i = 0; i < shapeCount_; ++i)
        if (shapes_[i] != nullptr) shapes_[i]->SetFrame(frame);
    for (int i = 0; i < clothCount_; ++i)
        if (cloths_[i] != nullptr) cloths_[i]->SetFrame(frame);
}

void MotionModelManager::StopShape(int shape) {
    if (shape >= 0 && shape < shapeCount_ && shapes_[shape] != nullptr && shapes_[shape]->Valid())
        shapes_[shape]->StopVirtual();
}

// Goes through StopShape, which skips null and invalid shapes.
void MotionModelManager::StopShapeAll() {
    for (int i = 0; i < shapeCount_; ++i) StopShape(i);
}

// Unlike the pose step, this writes each valid shape, even when several share a mesh, and has no
// mesh limit.
void MotionModelManager::WriteShapeAll() {
    for (int i = 0; i < shapeCount_; ++i)
        if (shapes_[i] != nullptr && shapes_[i]->Valid()) shapes_[i]->WriteVertex(1);
}

int MotionModelManager::IsMotionEnd() { return motionEnd_; }

int MotionModelManager::IsShapeEnd(int shape) {
    // A shape that does not exist counts as ended, so a caller waiting for it is not held up.
    if (shape < 0 || shape >= shapeCount_ || shapes_[shape] == nullptr) return 1;
    return shapes_[shape]->IsPlaying() ? 0 : 1;
}

void MotionModelManager::SetShapeLoop(int shape, int loop) {
    if (shape >= 0 && shape < shapeCount_ && shapes_[shape] != nullptr) shapes_[shape]->SetHold(loop);
}
