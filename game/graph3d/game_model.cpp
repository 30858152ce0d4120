/*
 * Loads a model pack and optional motion and shape files through the file cache, builds a drawable
 * model from them and forwards drawing, queries and animation to it. Load requests the files;
 * IsLoaded must then be polled, as the call that finds them in memory runs Build and sets
 * manager_. Until then manager_ is null and the calls that need it do nothing or return a neutral
 * value. GameMotionModel adds motion and shape, and GameAnimeModel an animation script that moves
 * on with SetWorldMatrix.
 */
#include "game/graph3d/game_model.h"

#include <cfloat>
#include <cmath>
#include <cstring>

#include "game/common/utility.h"
#include "game/enemy/random_ghost.h"
#include "game/file/file_cache.h"
#include "game/graph3d/gra3d.h"
#include "game/graph3d/mmanage.h"
#include "game/graph3d/model_builder.h"
#include "game/graph3d/model_object.h"
#include "game/graph3d/motion.h"
#include "game/ingame/anime_code_game.h"

GameModel::GameModel() : hooks_{RandGhostReleaseAll, RandGhostCandleRelease} {}

GameModel::~GameModel() {
    // The builder goes before the package is released, since it was given a pointer to that data.
    // manager_ came from the builder and is only cleared.
    delete builder_;
    builder_ = nullptr;
    manager_ = nullptr;
    if (package_ != nullptr) file_cache.Release(file_);
}

void* GameModel::FileReq(short file) {
    if (file == -1) return nullptr;
    void* buffer = file_cache.Req(file);
    for (Hook hook : hooks_) {
        // Each hook gets one chance to free memory before the request is repeated. A null hook
        // ends the attempts, so clearing hook 0 also disables hook 1.
        if (buffer != nullptr || hook == nullptr) break;
        hook();
        buffer = file_cache.Req(file);
    }
    return buffer;
}

void GameModel::FileRelease(short file) {
    if (file != -1) file_cache.Release(file);
}

void GameModel::SetFreeHook(int hook, Hook fn) {
    if (hook == 0 || hook == 1) hooks_[hook] = fn;
}

int GameModel::Load(short file) {
    file_ = file;
    if (file == -1) return 0;
    package_ = FileReq(file);
    // 1 means that the cache gave a buffer, not that the file has arrived; IsLoaded tells that.
    return package_ != nullptr ? 1 : 0;
}

bool GameModel::HasCloth() const {
    uint32_t size;
    return MdlPk4GetPart(const_cast<void* const*>(&package_), MDL_PART_CLS, MdlBytesFrom(package_), &size) != nullptr;
}

void GameModel::StartCloth() {
    if (manager_ != nullptr && HasCloth()) manager_->PlayCloth(-1, 0, 0.0f, 1.0f);
}

void GameModel::Build() {
    const void* cell = package_;
    // A pack with a cloth part goes through the motion builder even without motion or shape data.
    if (HasCloth()) builder_ = new MotionModelBuilder(&cell, nullptr, nullptr);
    else builder_ = new NormalModelBuilder(&cell);
    ModelDirector(builder_).Construct();
    manager_ = builder_->GetResult();
    StartCloth();
}

int GameModel::IsLoaded() {
    if (package_ == nullptr || file_cache.IsLoaded(file_) == 0) return 0;
    // builder_ doubles as the mark that Build has run, so later calls do not build again.
    if (builder_ == nullptr) Build();
    return 1;
}

void GameModel::SetWorldMatrix(float (*m)[4]) {
    if (manager_ != nullptr) manager_->SetMatrix(&m[0][0]);
}

void GameModel::GetWorldMatrix(float (*out)[4]) { sceVu0UnitMatrix(out); }

void GameModel::GetCoordPos(float* out, int coord, float* point) {
    if (manager_ != nullptr) manager_->GetObject()->GetCoordPos(out, coord, point);
}

void GameModel::GetCoordAxis(float* out, int coord, int row) {
    if (manager_ != nullptr) manager_->GetObject()->GetCoordAxis(out, coord, row);
}

void GameModel::UpdateMatrix() {
    Vu0Matrix m;
    GetWorldMatrix(m);
    SetWorldMatrix(m);
}

void GameModel::DrawMdl() {
    if (manager_ == nullptr || IsDrawn() == 0) return;
    // The defaults are set before DrawMdlPre, so register changes made there are not overwritten.
    gra3dSetGsRegisterDefault();
    DrawMdlPre();
    manager_->Draw();
}

void GameModel::Draw() {
    if (IsDrawn() == 0) return;
    DrawFirst();
    DrawSecond();
}

void* GameModel::GetCoord(int) { return manager_ != nullptr ? manager_->GetObject()->GetCoord() : nullptr; }

float GameModel::GetCoordRot(int coord, int axis) {
    if (coord < 0 || manager_ == nullptr || axis < 0 || axis > 3) return 0.0f;
    float v[4] = {};
    GetCoordAxis(v, coord, axis);
    // Dropping the component along the axis projects the row onto the plane across it; row 3 is
    // used whole.
    if (axis < 3) v[axis] = 0.0f;
    const float l = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    const float k = l == 0.0f ? FLT_MAX : 1.0f / l;
    for (int i = 0; i < 3; ++i) v[i] *= k;
    const float r[3] = {0.0f, axis == 1 ? 0.0f : 1.0f, axis == 1 ? 1.0f : 0.0f};
    // For axis 1 the reference is +z and the sign follows x: a row of (0.5, 0.7, 0.5) becomes
    // (0.707, 0, 0.707) and gives +45 degrees, while x = -0.5 gives -45.
    const float sign = v[2] * r[0] - r[2] * v[0] >= 0.0f ? -1.0f : 1.0f;
    float a = sign * Vu0Acosf(v[0] * r[0] + v[1] * r[1] + v[2] * r[2]);
    RotLimitChk(&a);
    return a;
}

void GameModel::SetAlpha(uint8_t alpha) {
    if (manager_ != nullptr) manager_->GetObject()->SetAlphaAll(alpha);
}

void GameModel::SetMeshAlpha(int part, uint8_t alpha) {
    if (manager_ != nullptr) manager_->GetObject()->SetAlpha(part, alpha);
}

void GameModel::SetTexFrame(uint8_t frame) {
    if (manager_ != nullptr) manager_->GetObject()->SetTexFrame(frame);
}

void GameModel::SetTexFrameOne(int part, uint8_t frame) {
    if (manager_ != nullptr) manager_->GetObject()->SetTexFrameOne(part, frame);
}

// ---------------------------------------------------------------------------

GameMotionModel::~GameMotionModel() {
    if (shape_ != nullptr) file_cache.Release(shapeFile_);
    if (motion_ != nullptr) file_cache.Release(motionFile_);
}

// All or nothing: a failed request releases the files already held and clears their pointers, so
// the destructors do not release them again. -1 for motion or shape means none and is not a
// failure.
int GameMotionModel::Load(short model, short motion, short shape) {
    if (GameModel::Load(model) == 0) return 0;
    motionFile_ = motion;
    shapeFile_ = shape;
    if (motion != -1) {
        motion_ = FileReq(motion);
        if (motion_ == nullptr) {
            FileRelease(model);
            package_ = nullptr;
            return 0;
        }
    }
    if (shape != -1) {
        shape_ = FileReq(shape);
        if (shape_ == nullptr) {
            FileRelease(model);
            package_ = nullptr;
            if (motion_ != nullptr) FileRelease(motion);
            motion_ = nullptr;
            return 0;
        }
    }
    return 1;
}

int GameMotionModel::IsLoaded() {
    if (package_ == nullptr || file_cache.IsLoaded(file_) == 0) return 0;
    // A file number of 0 or more must have its buffer and be loaded; -1 is skipped.
    if (motionFile_ >= 0 && (motion_ == nullptr || file_cache.IsLoaded(motionFile_) == 0)) return 0;
    if (shapeFile_ >= 0 && (shape_ == nullptr || file_cache.IsLoaded(shapeFile_) == 0)) return 0;
    if (builder_ == nullptr) {
        BuildPre();
        Build();
    }
    return 1;
}

void GameMotionModel::Build() {
    const void* cell = package_;
    void* motionPack = nullptr;
    uint32_t motionSize = 0;
    // A size set beforehand wins; 0 means that MdlBytesFrom supplies it.
    const uint32_t motionBytes = motionBytes_ != 0 ? motionBytes_ : MdlBytesFrom(motion_);
    const uint32_t shapeBytes = shapeBytes_ != 0 ? shapeBytes_ : MdlBytesFrom(shape_);
    if (motion_ != nullptr) motionPack = MdlPk4Entry(motion_, 0, motionBytes, &motionSize);
    auto* builder = new MotionModelBuilder(&cell, MdlBytesFrom(package_), motionPack, motionSize, shape_, shapeBytes);
    builder_ = builder;
    ModelDirector(builder_).Construct();
    manager_ = builder_->GetResult();
    StartCloth();
}

// 0 stands both for motion 0 and for no bone motion.
int GameMotionModel::GetMotNo() {
    BmdMotion* b = manager_ != nullptr ? manager_->GetBoneMotion() : nullptr;
    return b != nullptr ? b->GetMotionNo() : 0;
}

float GameMotionModel::GetMotFrame() {
    BmdMotion* b = manager_ != nullptr ? manager_->GetBoneMotion() : nullptr;
    return b != nullptr ? b->GetFrame() : 0.0f;
}

// ---------------------------------------------------------------------------

GameAnimeModel::~GameAnimeModel() {
    // These go before the base destructor deletes the builder whose manager interp_ was given.
    delete anime_;
    delete interp_;
}

void GameAnimeModel::CreateAnimeManager() { anime_ = new AnimeCodeManagerGame(); }

void GameAnimeModel::CreateAnimeHandler() {
    // The link runs both ways, so manager_ and anime_ must both exist before this call; Build
    // keeps that order.
    interp_ = new AnimeCodeInterpretorGame(manager_, anime_);
    anime_->interp = interp_;
}

void GameAnimeModel::Build() {
    GameMotionModel::Build();
    CreateAnimeManager();
    CreateAnimeHandler();
}

void GameAnimeModel::SetWorldMatrix(float (*m)[4]) {
    if (manager_ == nullptr || anime_ == nullptr) return;
    BmdMotion* bones = manager_->GetBoneMotion();
    // While the bones blend, Advance is left out but Step still runs; without bone motion the
    // script advances as usual. Each call moves the script, so two calls in one frame move it
    // twice.
    if (bones == nullptr || !bones->IsBlending()) anime_->Advance();
    anime_->Step();
    GameModel::SetWorldMatrix(m);
}

void GameAnimeModel::StartAnime(int script, int blendFrames, int skipWaits, int flag, float clock, float speed) {
    if (anime_ != nullptr) anime_->Start(script, blendFrames, skipWaits, flag, clock, speed);
}

int GameAnimeModel::GetAnimeLength(int script) { return anime_ != nullptr ? anime_->GetLength(script) : 0; }
float GameAnimeModel::GetAnimeTime() { return anime_ != nullptr ? anime_->clock : 0.0f; }
int GameAnimeModel::IsAnimeEnd() { return anime_ != nullptr ? anime_->cur.ended : 0; }
int GameAnimeModel::IsAnimeHeld() { return anime_ != nullptr && anime_->IsHeld() ? 1 : 0; }

void GameAnimeModel::KeepAnimeLooping() {
    if (anime_ != nullptr) anime_->KeepLooping();
}
int GameAnimeModel::GetAnimeNo() { return anime_ != nullptr ? anime_->current : 0; }

uint32_t GameAnimeModel::GetAnimeFlag(int n) {
    return anime_ != nullptr && n >= 0 && n < 4 ? static_cast<uint32_t>(anime_->flags[n]) : 0;
}

void GameAnimeModel::SetAnimeSpeed(float speed) {
    // Both get the speed so that motion and script keep pace.
    if (manager_ != nullptr) manager_->SetSpeed(speed);
    if (anime_ != nullptr) anime_->speed = speed;
}
