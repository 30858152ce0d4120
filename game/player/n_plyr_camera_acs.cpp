// The companions' accessory models (things in the hand or lying in the room,
// shown and hidden by their motions, and the costume's accessory) and the
// one looping sound that belongs to a companion motion.
#include <cstring>

#include "game/graph3d/char_model.h"
#include "game/graph3d/gra3dSGDData.h"
#include "game/player/acs_model.h"
#include "game/player/n_plyr_camera.h"
#include "game/player/plyr_costume.h"
#include "game/player/plyr_mdl.h"
#include "game/sound/snd_ctrl.h"
#include "game/sound/sound3d.h"

namespace {

// Each companion's work owns up to four attached models: slots 0 to 2 come from constant tables,
// slot 3 from the character's costume. Creation fills empty slots, readiness is polled until
// loading ends, and hanging gives each model a coordinate of the body or a fixed one. A motion
// change turns the table's lists into a state per slot, and the frame update turns that state into
// a fade direction. The sound code follows the same motion numbers but keeps its handles in a
// file-level array, outside the work.
constexpr int kCostume = 3;  // the fourth slot
constexpr int kCostumeJoint = 2;

// Accessory state bits.
constexpr uint8_t kHideAtEvent = 1, kShowAtEvent = 2, kShown = 4, kDrawAfter = 8;

const int8_t acs0_show_at_event[] = {6, 9, 35, -1};
const int8_t acs0_shown[] = {0, 2, 3, 28, 30, 31, 8, -1};
const int8_t* const npc0_acs0_lists[3] = {nullptr, acs0_show_at_event, acs0_shown};
// The same motions as acs0_show_at_event, so one animation event swaps the two models: in motion
// 6, slot 0 goes from 2 to 4 (appears) while slot 1 goes from 1 to 0 (disappears).
const int8_t acs1_hide_at_event[] = {6, 9, 35, -1};
const int8_t acs1_shown[] = {34, -1};
const int8_t* const npc0_acs1_lists[3] = {acs1_hide_at_event, nullptr, acs1_shown};
const int8_t npc1_acs_shown[] = {3, 12, -1};
const int8_t* const npc1_acs_lists[3] = {nullptr, nullptr, npc1_acs_shown};

const NPC_ACS_DAT npc0_acs_dat[3] = {{3, 7, npc0_acs0_lists}, {8, 7, npc0_acs1_lists}, {-1, -1, nullptr}};
const NPC_ACS_DAT npc1_acs_dat[3] = {{4, -2, nullptr}, {5, 7, npc1_acs_lists}, {7, 19, npc1_acs_lists}};
const NPC_ACS_DAT* const npc_acs_tbl[NPC_NUM] = {npc0_acs_dat, npc1_acs_dat};

// The place in the room of an accessory that hangs on no joint: turned by
// -pi about y, then pi about x.
SGDCOORDINATE plyr_camera_acs_coord;
bool acs_coord_set = false;

SGDCOORDINATE* FixedCoord() {
    if (!acs_coord_set) {
        std::memset(&plyr_camera_acs_coord, 0, sizeof plyr_camera_acs_coord);
        // Translation sits in the fourth row: the model point (1, 2, 3) lands at (155.717,
        // -9.6133, 260.107).
        const float m[4][4] = {{-1, 0, 0, 0}, {0, -1, 0, 0}, {0, 0, 1, 0}, {156.717f, -7.6133f, 257.107f, 1}};
        std::memcpy(plyr_camera_acs_coord.local, m, sizeof m);
        std::memcpy(plyr_camera_acs_coord.world, m, sizeof m);
        acs_coord_set = true;
    }
    return &plyr_camera_acs_coord;
}

struct NPC_MOT_SE {
    uint32_t id;
    int32_t motion;
    int32_t joint;
    int32_t fade;
};
const NPC_MOT_SE npc0_mot_se = {7159u << 16 | 5u, 11, 7, 8};
const NPC_MOT_SE* const npc_mot_se[NPC_NUM] = {&npc0_mot_se, nullptr};
int plyr_camera_se[NPC_NUM] = {-1, -1};
// Static storage, because SndSePlay receives a pointer to this position rather than the values.
float plyr_camera_se_pos[NPC_NUM][4];

PLYR_CAMERA_WRK* Wrk(int n) { return GetPlyrCameraWrk(n); }

// A null list counts as empty. Since -1 is the terminator, motion -1 never matches.
bool InList(const int8_t* list, int motion) {
    for (; list != nullptr && *list != -1; ++list)
        if (*list == motion) return true;
    return false;
}

void Hang(CharModel* body, AcsModel* acs, int joint) {
    if (acs == nullptr) return;
    if (joint == -2) {
        acs->SetCoord(FixedCoord());
        return;
    }
    // The result points into the body's own coordinate array, so the accessories must be hung
    // again whenever that array is replaced.
    const int bone = body->GetJointBone(joint);
    auto* coords = static_cast<SGDCOORDINATE*>(body->GetCoord());
    acs->SetCoord(bone >= 0 && coords != nullptr ? coords + bone : nullptr);
}

void DrawAcs(AcsModel* acs) {
    if (acs == nullptr) return;
    acs->UpdateMatrix();
    acs->DrawMdl();
}

}  // namespace

const NPC_ACS_DAT* PlyrCameraGetAcsDat(int n, int i) {
    if (n < 0 || n >= NPC_NUM || i < 0 || i >= 3) return nullptr;
    return &npc_acs_tbl[n][i];
}

// Clears the costume slot too, and only creating that model sets its state again. Call this before
// PlyrCameraAcsCreate, or the costume accessory fades out and stays hidden.
void PlyrCameraAcsReset(PLYR_CAMERA_WRK* work) { std::memset(work->acs_state, 0, sizeof work->acs_state); }

void PlyrCameraAcsCreate(int n) {
    PLYR_CAMERA_WRK* w = Wrk(n);
    if (w == nullptr) return;
    // A cat model gets no hand or room accessories, but the costume slot below is still filled.
    if (!PlyrCameraIsCatMdl(w)) {
        for (int i = 0; i < 3; ++i) {
            const NPC_ACS_DAT* d = PlyrCameraGetAcsDat(n, i);
            if (w->acs[i] == nullptr && d->no >= 0) w->acs[i] = AcsModelNew(d->no);
        }
    }
    const int chr = npc_chr[n];
    const int costume = PlyrGetAcsModelNo(chr);
    if (w->acs[kCostume] == nullptr && costume >= 0) {
        w->acs[kCostume] = AcsModelNew(costume);
        w->acs_state[kCostume] = kShown;
        if (PlyrAcsIsNot2(chr, PlyrGetAcs(chr)) != 0) w->acs_state[kCostume] |= kDrawAfter;
    }
}

int PlyrCameraAcsIsReady(PLYR_CAMERA_WRK* work) {
    for (AcsModel* a : work->acs)
        if (a != nullptr && a->IsLoaded() == 0) return 0;
    // Reached only once every existing model has loaded. The large step of 128, against 8 and -16
    // in the frame update, brings the first fade step to its end at once instead of gradually.
    for (int i = 0; i < 4; ++i)
        if (work->acs[i] != nullptr)
            work->acs[i]->fade_step = (work->acs_state[i] & (kHideAtEvent | kShown)) != 0 ? 128.0f : -128.0f;
    return 1;
}

void PlyrCameraAcsSetCoord(int n) {
    PLYR_CAMERA_WRK* w = Wrk(n);
    if (w == nullptr || w->model == nullptr) return;
    for (int i = 0; i < 3; ++i) {
        const NPC_ACS_DAT* d = PlyrCameraGetAcsDat(n, i);
        if (d->no >= 0 && d->joint != -1) Hang(w->model, w->acs[i], d->joint);
    }
    Hang(w->model, w->acs[kCostume], kCostumeJoint);
}

void PlyrCameraAcsMotSet(int n, int motion) {
    PLYR_CAMERA_WRK* w = Wrk(n);
    if (w == nullptr) return;
    for (int i = 0; i < 3; ++i) {
        const NPC_ACS_DAT* d = PlyrCameraGetAcsDat(n, i);
        if (d->no < 0) continue;
        if (d->lists == nullptr) {
            w->acs_state[i] = kShown;
            continue;
        }
        uint8_t state = 0;
        // List index k becomes bit 1 << k, which must match the order of the kHideAtEvent,
        // kShowAtEvent and kShown constants. A later list wins over an earlier one, and a motion
        // found in no list leaves 0, hidden.
        for (int k = 0; k < 3; ++k)
            if (InList(d->lists[k], motion)) state = uint8_t(1 << k);
        w->acs_state[i] = state;
    }
}

void PlyrCameraAcsUpdate(PLYR_CAMERA_WRK* work) {
    // Animation flag 3 marks the moment within a motion when a pending show or hide takes effect.
    // The pending bit is consumed, so further flags change nothing until PlyrCameraAcsMotSet sets
    // it again.
    if (work->model != nullptr && work->model->GetAnimeFlag(3) != 0) {
        for (int i = 0; i < 3; ++i) {
            uint8_t& s = work->acs_state[i];
            if ((s & kShowAtEvent) != 0) s = uint8_t((s & ~(kShowAtEvent | kShown)) | kShown);
            else if ((s & kHideAtEvent) != 0) s = uint8_t(s & ~(kHideAtEvent | kShown));
        }
    }
    for (int i = 0; i < 4; ++i) {
        AcsModel* a = work->acs[i];
        if (a == nullptr) continue;
        a->FadeStep();
        // Chosen after FadeStep, so a state change seen in this frame starts to fade in the next
        // one. A model waiting for its hide event still counts as visible.
        a->fade_step = (work->acs_state[i] & (kHideAtEvent | kShown)) != 0 ? 8.0f : -16.0f;
    }
}

// Complements PlyrCameraAcsDrawPost: kDrawAfter decides which of the two draws the costume
// accessory, so it is drawn once per pair of calls.
void PlyrCameraAcsDrawPre(PLYR_CAMERA_WRK* work) {
    if ((work->acs_state[kCostume] & kDrawAfter) == 0) DrawAcs(work->acs[kCostume]);
}

void PlyrCameraAcsDrawPost(PLYR_CAMERA_WRK* work) {
    for (int i = 0; i < 3; ++i) DrawAcs(work->acs[i]);
    if ((work->acs_state[kCostume] & kDrawAfter) != 0) DrawAcs(work->acs[kCostume]);
}

void PlyrCameraAcsRelease(PLYR_CAMERA_WRK* work) {
    for (AcsModel*& a : work->acs) {
        delete a;
        a = nullptr;
    }
}

// Pointers read back with a save block do not refer to live objects, so they are dropped without
// delete. Models still owned must be released before the block is overwritten.
void PlyrCameraAcsLoadRestore(PLYR_CAMERA_WRK* work) {
    for (AcsModel*& a : work->acs) a = nullptr;
}

// Only forgets the handle. A sound still playing would go on with nothing left here to stop it;
// PlyrCameraSeStop is the one that ends it.
void PlyrCameraSeReset(int n) {
    if (n >= 0 && n < NPC_NUM) plyr_camera_se[n] = -1;
}

int PlyrCameraSeHandle(int n) { return n >= 0 && n < NPC_NUM ? plyr_camera_se[n] : -1; }

void PlyrCameraMotSe(int n, int motion) {
    if (n < 0 || n >= NPC_NUM || npc_mot_se[n] == nullptr) return;
    const NPC_MOT_SE& se = *npc_mot_se[n];
    int& handle = plyr_camera_se[n];
    if (motion == se.motion) {
        // Repeated calls with the same motion keep the running sound. After a failed start the
        // handle is -1, so the next call tries again.
        if (handle >= 0) return;
        float* pos = plyr_camera_se_pos[n];
        const float origin[4] = {0.0f, 0.0f, 0.0f, 1.0f};
        // Gives the position a defined value before the joint lookup, whose result is not checked.
        std::memcpy(pos, origin, sizeof origin);
        PlyrCameraGetJointPos(n, se.joint, pos, nullptr);
        SND_3D_SET set{pos, nullptr, nullptr};
        const int h = SndSePlay(se.id, 100, 4096, se.fade, &set, 0);
        handle = h >= 0 ? h : -1;
    } else if (handle >= 0) {
        SndSeFadeStop(handle, se.fade);
        handle = -1;
    }
}

void PlyrCameraSeStop(int n) {
    if (n < 0 || n >= NPC_NUM || plyr_camera_se[n] < 0) return;
    SndSeFadeStop(plyr_camera_se[n], 0);
    plyr_camera_se[n] = -1;
}

void PlyrCameraSeVolUpdate(int n) {
    if (n < 0 || n >= NPC_NUM || npc_mot_se[n] == nullptr || plyr_camera_se[n] < 0) return;
    // An undrawn companion is muted, not stopped, so the handle stays valid and the volume can
    // fade back up to 100.
    const int volume = PlyrCameraIsDrawn(Wrk(n), 0) != 0 ? 100 : 0;
    SndSeVolFade(plyr_camera_se[n], volume, npc_mot_se[n]->fade);
}
