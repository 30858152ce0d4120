/*
 * Chooses the blink, face and hand shape motions of a player model and switches them as the game
 * state changes. The model owns three controllers. UpdateShapes steps them, and the face and hand
 * controllers ask their current state object for the next kind, judged from the player work, the
 * anime number, the camera and the world. A new kind swaps the state, and the Leave and Enter
 * hooks end and begin motions in the model's manager. State objects hold no data, so kind and
 * state live in the controller. UpdateShapes has nothing to step until CreateShapes has run.
 */
#include "game/graph3d/char_shape.h"

#include "game/graph3d/char_model.h"
#include "game/graph3d/mmanage.h"
#include "game/ingame/ingame_wrk.h"
#include "game/player/cat_ctrl.h"
#include "game/player/n_plyr_camera.h"
#include "game/player/player.h"
#include "game/player/player_anime.h"
#include "vantor/vantor_rand.h"

// clang-format off
const int16_t char_shape_no[13 * 3] = {
     1,  1,  0,  // blink
    24,  0, -1,  // default face, real world
     7,  6, -1,  // default face, dream world
     3,  2,  4,  // special face: hurt
     4,  3,  5,  // special face: anime 4
    25, 25, 26,  // special face: anime 37
     6, -1, -1,  // special face: speaking
    -1, -1, -1,  // default hand
     8,  7,  8,  // light hand
    22, 21, 22,  // damage hand (this shape and the next)
    -1, -1, -1,  // ladder hand
    -1, -1, -1,  // door hand
    21, 20, 21,  // camera hand
};
// clang-format on

namespace {

// The status byte of the current character's work (0 without one).
int CurStatus() {
    const PLYR_WRK* w = PlyrGetCurWrk();
    return w != nullptr ? w->mode : 0;
}

bool Hurt(int status) { return status >= 1 && status <= 4; }

// Compares addresses, which works because both default faces are single instances. A null state
// counts as not default.
bool IsDefaultFace(const CharPlayerShapeStatus* s) {
    return s == CharPlayerShapeDefaultRealFace::Instance() || s == CharPlayerShapeDefaultDreamFace::Instance();
}

}  // namespace

// ---------------------------------------------------------------------------
// Controllers

int CharPlayerShape::GetShapeNo(int kind) const {
    // CHAR_SHAPE_NONE (14) fails this range test, so a controller that has not entered a state yet
    // gets -1.
    if (model_ == nullptr || kind < 0 || kind > 12) return -1;
    const int chr = model_->GetShapeChr();
    if (chr < 0 || chr > 2) return -1;
    // Three columns per kind: kind 5 with character 2 reads index 17, which is shape 26.
    return char_shape_no[kind * 3 + chr];
}

void CharPlayerShape::Start(int offset) {
    const int s = GetShapeNo(kind_);
    // A shape number of 0 or more also proves that model_ is not null, since GetShapeNo returns -1
    // without a model. The test comes before the offset is added, so -1 plus 1 can't turn into
    // shape 0.
    if (s >= 0 && model_->GetManager() != nullptr) model_->GetManager()->PlayShape(s + offset, 0, 0, 0, 0.0f, 1.0f);
}

void CharPlayerShape::Reverse(int offset) {
    const int s = GetShapeNo(kind_);
    if (s >= 0 && model_->GetManager() != nullptr) model_->GetManager()->PlayShape(s + offset, 0, 1, 1, 0.0f, 1.0f);
}

void CharPlayerShape::Stop(int offset) {
    const int s = GetShapeNo(kind_);
    if (s >= 0 && model_->GetManager() != nullptr) model_->GetManager()->StopShape(s + offset);
}

void CharPlayerShape::SetStatus(CharPlayerShapeStatus* state, int kind) {
    // Compares kinds, not states: the special face serves four kinds, so going from hurt to
    // speaking must still leave and enter the same object.
    if (kind == kind_) return;
    CharPlayerShapeStatus* old = state_;
    // Leave must run before kind_ changes, because Stop and Reverse look up the shape through
    // kind_. Enter runs after it, so that Start finds the new shape.
    if (old != nullptr) old->Leave(this, state);
    kind_ = kind;
    state_ = state;
    if (state != nullptr) state->Enter(this, old);
}

void CharPlayerShape::Update() {
    if (state_ != nullptr) state_->Update(this);
}

void CharPlayerShapeMepati::Update() {
    ++counter_;
    // SetCounter can store a negative value; counting then restarts from 0.
    if (counter_ < 0) {
        counter_ = 0;
        return;
    }
    if (counter_ < 90) return;
    // Holding the counter at 90 keeps the 16-bit value from overflowing while the random test goes
    // on failing.
    counter_ = 90;
    if (Vantor_Rand() % 100 != 0) return;
    // Returning here leaves the counter at 90, so a blink held back while hurt can come as soon as
    // a later roll succeeds.
    if (Hurt(CurStatus())) return;
    const int s = GetShapeNo(CHAR_SHAPE_BLINK);
    if (s >= 0 && model_->GetManager() != nullptr) model_->GetManager()->PlayShape(s, 0, 0, 0, 0.0f, 1.0f);
    counter_ = 0;
}

// ---------------------------------------------------------------------------
// States

void CharPlayerShapeStatus::Update(CharPlayerShape* shape) {
    CharPlayerModel* model = shape->GetModel();
    const int kind = GetNextKind(model->GetShapeChr(), model->GetAnimeNo());
    if (kind == shape->GetKind()) return;
    shape->SetStatus(GetStatus(kind), kind);
}

// The order of the tests is the priority: anime 4 wins even over the hurt face, and the world's
// default face comes last.
int CharPlayerShapeStatusFace::GetNextKind(int chr, int anime) {
    if (anime == 4) return CHAR_SHAPE_FACE_ANIME4;
    if (Hurt(CurStatus())) return CHAR_SHAPE_FACE_STATUS;
    if (anime == 37) return CHAR_SHAPE_FACE_ANIME37;
    // Only character 0 has a speaking shape in the table; the other two columns are -1.
    if (chr == 0 && PlyrCameraIsSpeaking(255)) return CHAR_SHAPE_FACE_SPEAK;
    return ingame_wrk.world == 1 ? CHAR_SHAPE_FACE_REAL : CHAR_SHAPE_FACE_DREAM;
}

CharPlayerShapeStatus* CharPlayerShapeStatusFace::GetStatus(int kind) {
    if (kind == CHAR_SHAPE_FACE_REAL) return CharPlayerShapeDefaultRealFace::Instance();
    if (kind == CHAR_SHAPE_FACE_DREAM) return CharPlayerShapeDefaultDreamFace::Instance();
    return CharPlayerShapeSpecialFace::Instance();
}

// The hand depends on the player work alone, so both arguments are ignored. Earlier tests win:
// with the door and light flags both set, the result is the door hand. Without a work, mode and
// flags count as 0, which gives the default hand.
int CharPlayerShapeStatusHand::GetNextKind(int, int) {
    const PLYR_WRK* w = PlyrGetCurWrk();
    const int status = w != nullptr ? w->mode : 0;
    const uint64_t flags = w != nullptr ? w->flags : 0;
    if (Hurt(status)) return CHAR_SHAPE_HAND_DAMAGE;
    if (status == 5) return CHAR_SHAPE_HAND_LADDER;
    if (flags & (1ull << 3)) return CHAR_SHAPE_HAND_DOOR;
    // Either of bits 22 and 23 is enough.
    if (flags & (3ull << 22)) return CHAR_SHAPE_HAND_CAMERA;
    if (flags & (1ull << 15)) return CHAR_SHAPE_HAND_LIGHT;
    return CHAR_SHAPE_HAND_DEFAULT;
}

CharPlayerShapeStatus* CharPlayerShapeStatusHand::GetStatus(int kind) {
    switch (kind) {
    case CHAR_SHAPE_HAND_LIGHT: return CharPlayerShapeLightHand::Instance();
    case CHAR_SHAPE_HAND_DAMAGE: return CharPlayerShapeDamageHand::Instance();
    case CHAR_SHAPE_HAND_LADDER: return CharPlayerShapeLadderHand::Instance();
    case CHAR_SHAPE_HAND_DOOR: return CharPlayerShapeDoorHand::Instance();
    case CHAR_SHAPE_HAND_CAMERA: return CharPlayerShapeCameraHand::Instance();
    default: return CharPlayerShapeDefaultHand::Instance();
    }
}

void CharPlayerShapeDefaultFace::Enter(CharPlayerShape* shape, CharPlayerShapeStatus*) { shape->Start(); }
void CharPlayerShapeDefaultFace::Leave(CharPlayerShape* shape, CharPlayerShapeStatus*) { shape->Stop(); }

void CharPlayerShapeSpecialFace::Enter(CharPlayerShape* shape, CharPlayerShapeStatus*) { shape->Start(); }

void CharPlayerShapeSpecialFace::Leave(CharPlayerShape* shape, CharPlayerShapeStatus* next) {
    // GetKind still gives the kind being left. The hurt face is cut off even on the way to a
    // default face, while the other special faces play back.
    if (IsDefaultFace(next) && shape->GetKind() != CHAR_SHAPE_FACE_STATUS) shape->Reverse();
    else shape->Stop();
}

void CharPlayerShapeLightHand::Enter(CharPlayerShape* shape, CharPlayerShapeStatus*) { shape->Start(); }

void CharPlayerShapeLightHand::Leave(CharPlayerShape* shape, CharPlayerShapeStatus* next) {
    // The door hand has no shape of its own, and the camera hand starts its own on Enter; the
    // light shape plays back in both cases.
    if (next == CharPlayerShapeDoorHand::Instance() || next == CharPlayerShapeCameraHand::Instance()) shape->Reverse();
    else shape->Stop();
}

// Starts two neighbouring shapes, for example 21 and 22 for character 1. Leave has to end both.
void CharPlayerShapeDamageHand::Enter(CharPlayerShape* shape, CharPlayerShapeStatus*) {
    shape->Start(0);
    shape->Start(1);
}

void CharPlayerShapeDamageHand::Leave(CharPlayerShape* shape, CharPlayerShapeStatus* next) {
    const bool back = next == CharPlayerShapeDefaultHand::Instance() || next == CharPlayerShapeLightHand::Instance();
    for (int i = 0; i < 2; ++i) {
        if (back) shape->Reverse(i);
        else shape->Stop(i);
    }
}

void CharPlayerShapeCameraHand::Enter(CharPlayerShape* shape, CharPlayerShapeStatus*) { shape->Start(); }
void CharPlayerShapeCameraHand::Leave(CharPlayerShape* shape, CharPlayerShapeStatus*) { shape->Reverse(); }

// The local static is built on the first call and keeps one address, which the state comparisons
// above rely on.
#define CHAR_SHAPE_INSTANCE(Class) \
    Class* Class::Instance() {     \
        static Class instance;     \
        return &instance;          \
    }
CHAR_SHAPE_INSTANCE(CharPlayerShapeDefaultRealFace)
CHAR_SHAPE_INSTANCE(CharPlayerShapeDefaultDreamFace)
CHAR_SHAPE_INSTANCE(CharPlayerShapeSpecialFace)
CHAR_SHAPE_INSTANCE(CharPlayerShapeDefaultHand)
CHAR_SHAPE_INSTANCE(CharPlayerShapeLightHand)
CHAR_SHAPE_INSTANCE(CharPlayerShapeDamageHand)
CHAR_SHAPE_INSTANCE(CharPlayerShapeLadderHand)
CHAR_SHAPE_INSTANCE(CharPlayerShapeDoorHand)
CHAR_SHAPE_INSTANCE(CharPlayerShapeCameraHand)
#undef CHAR_SHAPE_INSTANCE

// ---------------------------------------------------------------------------
// The player model's shape controllers

int CharPlayerModel::GetShapeChr() const {
    // Model kinds 3 and 4 share the table columns of 0 and 1. Other values pass through, and
    // GetShapeNo rejects those outside 0 to 2.
    if (kind_ == 3) return 0;
    if (kind_ == 4) return 1;
    return kind_;
}

void CharPlayerModel::CreateShapes() {
    // Frees earlier controllers first, so a repeated call doesn't leak them.
    ReleaseShapes();
    shapes_[0] = new CharPlayerShapeMepati(this);
    shapes_[1] = new CharPlayerShape(this);
    shapes_[2] = new CharPlayerShape(this);
    // Fresh controllers hold CHAR_SHAPE_NONE, so this SetStatus does enter the state. The model's
    // manager should exist by now: without it Start does nothing, and it isn't retried until the
    // kind changes.
    if (ingame_wrk.world == 1) shapes_[1]->SetStatus(CharPlayerShapeDefaultRealFace::Instance(), CHAR_SHAPE_FACE_REAL);
    else shapes_[1]->SetStatus(CharPlayerShapeDefaultDreamFace::Instance(), CHAR_SHAPE_FACE_DREAM);
    // The light hand is only the starting point; the next update replaces it if the work calls for
    // another kind.
    shapes_[2]->SetStatus(CharPlayerShapeLightHand::Instance(), CHAR_SHAPE_HAND_LIGHT);
}

// Meant to run once a frame, since the blink delay counts calls.
void CharPlayerModel::UpdateShapes() {
    for (CharPlayerShape* s : shapes_)
        if (s != nullptr) s->Update();
}

void CharPlayerModel::ReleaseShapes() {
    // Iterates by reference so that the member pointers themselves become null. Deleting a
    // controller doesn't call Leave, so no motion is stopped here.
    for (CharPlayerShape*& s : shapes_) {
        delete s;
        s = nullptr;
    }
}
