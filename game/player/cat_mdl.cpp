// The cat's body: its two models and accessory, motion calls with their
// sounds and paired motions, the motion sets, idles and reactions, head
// tracking and blinking, the tests against the player, petting and the view
// the finder uses while the cat is petted.
#include <cmath>
#include <cstring>

#include "game/common/lock_tbl.h"
#include "game/common/utility.h"
#include "game/effect/effect.h"
#include "game/graph3d/gra3dSGDData.h"
#include "game/graph3d/char_draw.h"
#include "game/graph3d/char_model.h"
#include "game/graph3d/char_model_sub.h"
#include "game/graph3d/gra3d.h"
#include "game/graph3d/mmanage.h"
#include "game/map/MapCtrl.h"
#include "game/map/event_camera.h"
#include "game/photo/photo_mode.h"
#include "game/player/acs_model.h"
#include "game/player/cat_ctrl.h"
#include "game/player/n_plyr_camera.h"
#include "game/player/player.h"
#include "game/player/player_anime.h"
#include "game/player/plyr_anime_no.h"
#include "game/player/player_internal.h"
#include "game/player/plyr_finder_move.h"
#include "game/player/plyr_mdl.h"
#include "game/player/plyr_mdl_life.h"
#include "game/player/plyr_sight.h"
#include "game/player/plyr_wrk.h"
#include "game/player/unit_ctl.h"
#include "game/sound/snd_ctrl.h"
#include "game/sound/sound3d.h"
#include "game/system/gphase.h"
#include "game/system/pad_wrk.h"
#include "vantor/vantor_log.h"

namespace {

// Motions 0 to 28 are called on the main model. The numbers 29 to 32 are variants for the second
// model only, so sounds and shape periods are looked up below this bound.
constexpr int kMotNum = 29;
constexpr int kCross = 0x0040, kCircle = 0x0020;
constexpr int kJointHead = 2, kJointBody = 27;

// Model files by type: kind, script table, model, motion, shape.
struct CatMdlFile {
    int16_t kind, script, model, motion, shape;
};
// Indexed by type, then by model slot. A negative kind makes CatMdlCreate give up on the whole
// type, so a row of -1 marks a type that cannot be built.
const CatMdlFile cat_mdl_file[2][2] = {
    {{12, 5, 6583, 6585, 6584}, {15, 7, 6593, 6594, -1}},
    {{-1, -1, -1, -1, -1}, {-1, -1, -1, -1, -1}},
};

struct CatAcs {
    int model;
    int joint;
};
// Accessory numbers start at 1, so the lookup subtracts one. The joints here must agree with those
// BecomeReady chooses.
const CatAcs cat_acs_dat0[2] = {{21, 2}, {22, 15}};

struct CatMotSe {
    int32_t se;
    int32_t period[2];  // shapes 1 and 2, seconds
};
CatMotSe MotSe(int m) {
    if (m == 10 || m == 21) return {int32_t(7159u << 16 | 1u), {10, 10}};
    if (m == 19) return {-1, {1, 1}};
    return {-1, {10, 10}};
}

// While the main model plays motion 0 or 19, the second model draws one of three partners for it.
// For other motions both models play the same number.
const int8_t cat_mot_var0[3] = {0, 29, 30};
const int8_t cat_mot_var1[3] = {19, 31, 32};

// A phase of -1 is absent and gets skipped. The loop is held for one of the three waits, drawn
// evenly.
struct CatMotSet {
    int8_t start, loop, end;
    int8_t wait[3];  // seconds
};
const CatMotSet cat_mot_set[4] = {
    {-1, 0, -1, {0, 1, 3}},
    {-1, 20, -1, {0, 1, 3}},
    {21, -1, -1, {0, 1, 3}},
    {13, 14, -1, {1, 5, 10}},
};

// After the start motion the loop plays loop_min to loop_max times, then the end. The weight is
// the entry's share of its table's sum.
struct CatMotEntry {
    int8_t start, loop, end;
    uint8_t loop_min, loop_max, spare;
    uint16_t weight;
};
const CatMotEntry cat_idle_mot0[4] = {
    {1, -1, -1, 0, 0, 0, 25}, {2, 3, 4, 1, 3, 0, 25}, {5, -1, -1, 0, 0, 0, 25}, {6, -1, -1, 0, 0, 0, 25}};
const CatMotEntry cat_idle_mot1[2] = {{16, 17, 18, 1, 3, 0, 20}, {19, -1, -1, 0, 0, 0, 80}};
const CatMotEntry* const cat_idle_mot_tbl[2] = {cat_idle_mot0, cat_idle_mot1};
const int cat_idle_mot_num[2] = {4, 2};
const CatMotEntry cat_react_mot0[2] = {{7, 8, 9, 1, 3, 0, 50}, {10, 11, 12, 1, 3, 0, 50}};
// Choice 1 has no reactions. Its null table goes with a count of 0, which CatPetReact checks
// before it touches the pointer.
const CatMotEntry* const cat_react_mot_tbl[2] = {cat_react_mot0, nullptr};
const int cat_react_mot_num[2] = {2, 0};

const float cat_watch_prm[12] = {5.0f,      15.0f,     50.0f,     0.349066f, 0.448799f, 0.1848f,
                                 0.12083f,  1.0472f,   0.314159f, 0.628319f, 0.349066f, 0.0f};

struct CatViewCam {
    float plyr[4];  // position, yaw in degrees
    float pos[3];
    float target[3];
    float fov;
    float roll;
    int32_t label;
};
const CatViewCam cat_view_cam[3] = {
    {{178.1f, 0.0f, 242.6f, 270.0f}, {180.0f, -22.0f, 273.0f}, {155.0f, -6.0f, 209.0f}, 0.77f, 0.0f, 0},
    {{88.1f, -49.0f, 131.0f, 174.0f}, {61.0f, -78.0f, 135.5f}, {268.0f, 34.0f, 1.4f}, 0.86f, 0.0f, 2},
    {{83.3f, 0.0f, 77.5f, 36.0f}, {65.28f, -29.0f, 85.52f}, {104.0f, -7.0f, 88.0f}, 0.74f, 0.0f, 3},
};

// The motion-set, idle and reaction players.
int cat_motset_step;
int cat_motset_wait;
// step is 0 while the start motion plays, 1 during the loops and 2 during the end. sel is the
// drawn entry and loop the passes still to play. These players are not part of CAT_WRK, so neither
// a save nor ActRestart touches them.
struct EntryPlayer {
    int step, sel, loop;
};
EntryPlayer cat_idle;
EntryPlayer cat_react;
int cat_shape_play[2];
int cat_shape_wait[2];
float cat_se_pos[4];
float cat_view_eye[4];
float cat_view_rot[4];
float cat_view_yaw;
float cat_view_pitch;

CAT_WRK& CatMdlW() { return cat_wrk; }

int Draw(int n) {
    int r = GetRandValIByF(n);
    if (r >= n || r < 0) {
        Vantor_LogPrintf("[cat] random draw %d out of 0..%d, clamped\n", r, n - 1);
        r = r < 0 ? 0 : n - 1;
    }
    return r;
}

bool Looping(int m) { return m == 0 || m == 14 || m == 20; }

bool Visible(const CAT_WRK& w) { return w.ready != 0 && w.active != 0 && w.drawn != 0; }

const CatMotSet* SetOf(int label, int choice) {
    const int s = CatLabelMotSet(label, choice);
    if (s < 0) return nullptr;
    if (s >= 4) {
        Vantor_LogPrintf("[cat] motion set %d out of the table, ignored\n", s);
        return nullptr;
    }
    return &cat_mot_set[s];
}

// Motion set 3 at 30 frames per second waits 30, 150 or 300 frames.
int DrawWait(const CatMotSet& s) { return s.wait[Draw(3)] * (CatIsPal() ? 25 : 30); }

bool Ended() { return CatMotionIsEnd(0) != 0; }

void ChoiceDraw(CAT_WRK& w) {
    if (Draw(100) < 80) {
        w.choice = 0;
        w.idle_left = 0;
    } else {
        w.choice = 1;
        w.idle_left = int8_t(4 + Draw(7));
    }
}

// Plays an idle or reaction entry: start, loops, end; 1 when over.
int EntryStep(EntryPlayer& p, const CatMotEntry& e) {
    // Each phase waits for the motion before it. With entry {2, 3, 4} and two loops drawn, the
    // calls are 2, 3, 3, 4, and 1 is returned once motion 4 has ended.
    if (!Ended()) return 0;
    switch (p.step) {
    case 0:
        if (e.loop >= 0 && p.loop > 0) {
            CatMotionCall(0, e.loop, 5);
            p.step = 1;
            return 0;
        }
        p.step = 2;
        if (e.end >= 0) {
            CatMotionCall(0, e.end, 5);
            return 0;
        }
        // An entry with neither loop nor end is over as soon as its start motion is, so no extra
        // frame passes.
        return 1;
    case 1:
        if (--p.loop > 0) {
            CatMotionCall(0, e.loop, 5);
            return 0;
        }
        p.step = 2;
        if (e.end >= 0) {
            CatMotionCall(0, e.end, 5);
            return 0;
        }
        return 1;
    default:
        return 1;
    }
}

// Draws an entry by weight and plays its start.
int EntryStart(EntryPlayer& p, const CatMotEntry* tbl, int num, int mode) {
    int sum = 0;
    for (int i = 0; i < num; ++i) sum += tbl[i].weight;
    if (num <= 0 || sum <= 0) return 0;
    // With the choice 1 idles the sum is 100: draws 0 to 19 take motion 16 and draws 20 to 99 take
    // motion 19.
    const int r = Draw(sum);
    int run = 0, sel = num - 1;
    for (int i = 0; i < num; ++i) {
        run += tbl[i].weight;
        if (run > r) {
            sel = i;
            break;
        }
    }
    const CatMotEntry& e = tbl[sel];
    p.sel = sel;
    p.step = 0;
    // Both bounds are included: 1 and 3 give one to three loops, while 0 and 0 draw from a single
    // value and give none.
    p.loop = e.loop_min + Draw(e.loop_max - e.loop_min + 1);
    if (e.start >= 0) CatMotionCall(0, e.start, mode);
    return 1;
}

int ChoiceIndex(const CAT_WRK& w) { return w.choice == 1 ? 1 : 0; }

int PetCamera(int label) {
    for (int i = 0; i < 3; ++i)
        if (cat_view_cam[i].label == label) return i;
    return -1;
}

bool NewPress(int mask) { return CheckPadTrgPlaySe(mask, -1, 0) != 0; }

void Anime(int n) { SetPlyrAnime(n, 255, 255, 255, 1, 0.0f); }

// Petting starts with both locks on. They come off while the player is crouched and go on again
// for standing up, and PetStep7 releases them. Each path through the steps must keep sets and
// resets paired.
void PetLocks(bool on) {
    if (on) {
        LockTblSet(3);
        LockTblSet(12);
    } else {
        LockTblReset(3);
        LockTblReset(12);
    }
}

void SetCatBit(bool on) {
    if (PLYR_WRK* p = PlyrGetCurWrk()) {
        if (on) p->view_bits |= CAT_VIEW_BIT;
        else p->view_bits &= ~CAT_VIEW_BIT;
    }
}

bool CameraRaised() {
    const PLYR_WRK* p = PlyrGetCurWrk();
    return p != nullptr && (p->flags & PLYR_FLG_FINDER_ANY) != 0;
}

bool Turning() {
    const PLYR_WRK* p = PlyrGetCurWrk();
    return p != nullptr && p->turn_time > 0.0f;
}

// ---- pet steps

int PetStep0(CAT_WRK& w) {
    // Passing 0 for chain keeps the cat in its motion set instead of starting a new idle, so it
    // can be interrupted for a reaction.
    CatIdleMain(0, 0);
    // A label without a camera record skips the placing and the event camera, and the rest of the
    // step still runs.
    const int cam = PetCamera(w.label);
    if (cam >= 0) {
        const CatViewCam& c = cat_view_cam[cam];
        PlyrCameraPlyrPlace(c.plyr, -1);
        EventCameraReq();
        EventCameraSetWorldFlg(1);
        EventCameraSetPosition(c.pos);
        EventCameraSetTarget(c.target);
        EventCameraSetFov(c.fov);
        EventCameraSetRoll(c.roll);
    }
    SetEffects(6, 1, 16);
    SetPlyrAnime(PLYR_ANIME_PET_DOWN, 0, 255, 255, 1, 0.0f);
    w.pet_next = 1;
    return 1;
}

int PetStep1(CAT_WRK& w) {
    CatIdleMain(0, 0);
    // The press is remembered, because the crouching animation must finish before the player can
    // stand up. The locks are still on in that case and PetStep7 takes them off.
    if (NewPress(kCross)) w.pet_leave = 1;
    if (CheckPlyrAnimeEnd(PLYR_ANIME_PET_DOWN) == 0) return 0;
    if (w.pet_leave != 0) {
        Anime(PLYR_ANIME_PET_UP);
        w.pet_next = 6;
    } else {
        PetLocks(false);
        Anime(PLYR_ANIME_PET_CROUCHED);
        w.pet_next = 2;
    }
    return 1;
}

// The resting step of the crouch, to which the other steps return. Cross is tested before circle,
// so leaving wins when both are pressed.
int PetStep2(CAT_WRK& w) {
    CatIdleMain(0, 0);
    if (NewPress(kCross)) {
        PetLocks(true);
        Anime(PLYR_ANIME_PET_UP);
        w.pet_next = 6;
        return 1;
    }
    if (NewPress(kCircle)) {
        Anime(PLYR_ANIME_PET_REACH);
        w.pet_next = 3;
        return 1;
    }
    return 0;
}

int PetStep3(CAT_WRK& w) {
    CatIdleMain(0, 0);
    if (NewPress(kCross)) w.pet_leave = 1;
    if (CheckPlyrAnimeEnd(PLYR_ANIME_PET_REACH) == 0) return 0;
    if (w.pet_leave != 0) {
        Anime(PLYR_ANIME_PET_BACK);
        w.pet_next = 5;
    } else {
        Anime(PLYR_ANIME_PET_STROKE);
        // Tells CatPetReact to begin a new reaction on the first stroke step.
        w.react = 0;
        w.pet_next = 4;
    }
    return 1;
}

int PetStep4(CAT_WRK& w) {
    const int r = CatPetReact(0);
    // Code 1 is a reaction that has finished. Code 2 means the cat has none to give, and then
    // stroking goes on until circle is pressed.
    if (r == 1 || (r == 2 && NewPress(kCircle))) {
        Anime(PLYR_ANIME_PET_BACK);
        w.pet_next = 5;
        return 1;
    }
    return 0;
}

int PetStep5(CAT_WRK& w) {
    if (NewPress(kCross)) w.pet_leave = 1;
    if (CheckPlyrAnimeEnd(PLYR_ANIME_PET_BACK) == 0) return 0;
    if (w.pet_leave != 0) {
        // The locks were released on reaching the crouch, so leaving from here takes them again
        // for the standing-up animation.
        PetLocks(true);
        Anime(PLYR_ANIME_PET_UP);
        w.pet_next = 6;
    } else {
        Anime(PLYR_ANIME_PET_CROUCHED);
        w.pet_next = 2;
    }
    return 1;
}

int PetStep6(CAT_WRK& w) {
    if (CheckPlyrAnimeEnd(PLYR_ANIME_PET_UP) == 0) return 0;
    Anime(0);
    w.pet_next = 7;
    return 1;
}

int PetStep7(CAT_WRK& w) {
    PetLocks(false);
    SetCatBit(false);
    EventCameraCut();
    EventCameraSetWorldFlg(0);
    SetEffects(6, 1, 16);
    // CatStayMain reads the negative step on the next frame and goes back to waiting for a new
    // pet.
    w.pet_next = -1;
    return 1;
}

// Indexed by pet_step. A step that returns 1 has set pet_next, and CatStayMain then copies it into
// pet_step.
int (*const cat_pet_step[8])(CAT_WRK&) = {PetStep0, PetStep1, PetStep2, PetStep3,
                                          PetStep4, PetStep5, PetStep6, PetStep7};

bool PetCanStart(const CAT_WRK& w) {
    if (CameraRaised() || Turning() || IsLockTblCnt(3) != 0) return false;
    if (GetGPhaseCtrl()->current != 32) return false;
    if (CatPlyrDistCheck(0, 2, 30.0f) == 0) return false;
    // Bit 2 asks that the player's head is turned towards the cat; the cat itself need not be
    // looking back.
    if ((CatPlyrSightCheck(0, 30.0f) & 2) == 0) return false;
    if (PlyrCameraIsTalking(255) != 0) return false;
    if (w.room == 50 && PlyrCameraIsFixed(0) != 0) {
        const PLYR_CAMERA_WRK* c = GetPlyrCameraWrk(0);
        if (c != nullptr && c->room == 50) return false;
    }
    // The button is read last, so it is looked at only when petting is otherwise possible.
    return NewPress(int(pad_key[0]));
}

// Model 0 must exist; callers check readiness, visibility or the pointer first.
void HeadPoint(float* out) {
    const float origin[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    std::memcpy(out, origin, sizeof origin);
    CatMdlW().model[0]->GetJointPos(kJointHead, out);
}

float Horizontal(const float* a, const float* b) {
    const float dx = a[0] - b[0], dz = a[2] - b[2];
    return std::sqrt(dx * dx + dz * dz);
}

}  // namespace

// ---------------------------------------------------------------------------
// Models

int CatIsShown(int) { return Visible(CatMdlW()) ? 1 : 0; }

int CatMdlCreate(int, int type, int restart) {
    CAT_WRK& w = CatMdlW();
    // Both slots must be empty, so existing models have to be deleted before new ones are created.
    if (w.active == 0 || w.model[0] != nullptr || w.model[1] != nullptr) return 0;
    if (type < 0 || type == 255) type = w.type;
    if (type > 1) {
        Vantor_LogPrintf("[cat] model type %d unknown, ignored\n", type);
        return 0;
    }
    CharCatModel* m[2] = {};
    bool ok = true;
    // Both objects are built even if the first fails to load, which lets one failure branch delete
    // the pair. The record is untouched until both have succeeded.
    for (int i = 0; i < 2; ++i) {
        const CatMdlFile& f = cat_mdl_file[type][i];
        m[i] = new CharCatModel(&w, uint32_t(i));
        if (f.kind < 0 || m[i]->Load(f.kind, f.script, f.model, f.motion, f.shape) == 0) ok = false;
    }
    if (!ok) {
        delete m[0];
        delete m[1];
        return 0;
    }
    w.model[0] = m[0];
    w.model[1] = m[1];
    // Remembers the type being replaced, so that CatMdlChange can be asked to go back to it with a
    // negative type.
    if (type != w.type) w.type_prev = w.type;
    w.type = uint8_t(type);
    if (w.acs > 0 && w.acs <= 2) {
        w.acs_model = AcsModelNew(cat_acs_dat0[w.acs - 1].model);
    } else if (w.acs > 2) {
        Vantor_LogPrintf("[cat] accessory %d unknown, none\n", w.acs);
    }
    SetCatBit(false);
    if (restart != 0) CatActReset();
    return 1;
}

int CatMdlDelete(int) {
    CAT_WRK& w = CatMdlW();
    if (w.model[0] == nullptr || w.model[1] == nullptr) return 0;
    // The draw entry goes before the models it refers to, and the accessory goes before model 0,
    // since its coordinate may point into that model's array.
    CharDrawDelete(&w);
    delete w.acs_model;
    w.acs_model = nullptr;
    SetCatBit(false);
    delete w.model[0];
    delete w.model[1];
    w.model[0] = w.model[1] = nullptr;
    w.ready = 0;
    return 1;
}

int CatMdlChange(int cat, int type, int restart) {
    CAT_WRK& w = CatMdlW();
    const bool have = w.model[0] != nullptr && w.model[1] != nullptr;
    int result = 0;
    if (type < 0 || type == 255) {
        // If the creation succeeds it stores the type being left in type_prev, so repeated calls
        // with a negative type switch between two types. Nothing is rebuilt when the two are
        // equal.
        if (have && w.type_prev != w.type) {
            const int prev = w.type_prev;
            CatMdlDelete(cat);
            result = CatMdlCreate(cat, prev, 0);
        } else if (!have) {
            result = CatMdlCreate(cat, w.type_prev, 0);
        }
    } else if (have && type != w.type) {
        CatMdlDelete(cat);
        result = CatMdlCreate(cat, type, 0);
    } else if (!have) {
        result = CatMdlCreate(cat, type, 0);
    }
    // Creation is called without a restart because CatActReset would act even on a held cat; this
    // call leaves a held or inactive cat alone.
    if (restart != 0) CatActRestart(cat);
    return result;
}

// Only the record changes. The models keep their old type until CatMdlCreate next runs with a
// negative type.
void CatSetMdlType(int, int type) { CatMdlW().type = uint8_t(type); }
int CatGetMdlType(int) { return CatMdlW().type; }
void CatSetAcsNum(int, int acs) { CatMdlW().acs = uint8_t(acs); }
int CatGetAcsNum(int) { return CatMdlW().acs; }

// ---------------------------------------------------------------------------
// Motions

void CatMotionCall(int, int m, int mode) {
    CAT_WRK& w = CatMdlW();
    // Stored even before the models are ready, so the action machine can run on and BecomeReady
    // can start the right motion later.
    w.motion[0] = int8_t(m);
    if (w.ready != 0 && m >= 0) w.model[0]->StartAnime(m, mode, 0, 1, 0.0f, 1.0f);
    int m1 = m;
    if (m == 0) m1 = cat_mot_var0[Draw(3)];
    else if (m == 19) m1 = cat_mot_var1[Draw(3)];
    w.motion[1] = int8_t(m1);
    if (w.ready != 0 && m1 >= 0) w.model[1]->StartAnime(m1, mode, 0, 1, 0.0f, 1.0f);
    // Sound needs a visible cat, while the motions above run regardless. Lock 25 silences the cat
    // as well as hiding it in CatDraw.
    if (IsLockTblOn(25) != 0 || !Visible(w) || m < 0 || m >= kMotNum) return;
    const CatMotSe se = MotSe(m);
    if (se.se < 0) return;
    const int coord = w.model[0]->GetJointCoord(kJointHead);
    float origin[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    w.model[0]->GetCoordPos(cat_se_pos, coord, origin);
    SND_3D_SET set{cat_se_pos, nullptr, nullptr};
    SndSePlay(uint32_t(se.se), 100, 4096, 0, &set, 0);
}

int CatMotionIsEnd(int) {
    CAT_WRK& w = CatMdlW();
    // Without models a motion counts as ended, so waiting steps do not hang. Motions 0, 14 and 20
    // also count as ended from the start, which lets another motion replace them at any moment.
    if (w.ready == 0 || Looping(w.motion[0])) return 1;
    return w.model[0]->IsAnimeEnd() != 0 ? 1 : 0;
}

void CatSetEyeOn(int, int on) {
    CAT_WRK& w = CatMdlW();
    if (w.ready == 0) return;
    if (CharWatchControl* watch = w.model[0]->GetWatchControl())
        watch->state = on != 0 ? CharWatchControl::STATE_TRACK : CharWatchControl::STATE_RELAX;
    w.eye_on = on;
}

// Needs four floats. Null does not stop the tracking; it hands the target back to the player's
// head.
void CatSetEyePos(int, const float* pos) {
    CAT_WRK& w = CatMdlW();
    if (pos == nullptr) {
        std::memset(w.eye_pos, 0, sizeof w.eye_pos);
        w.eye_set = 0;
        return;
    }
    std::memcpy(w.eye_pos, pos, sizeof w.eye_pos);
    w.eye_set = 1;
}

void CatDraw(CAT_WRK* work) {
    CAT_WRK& w = work != nullptr ? *work : CatMdlW();
    if (IsLockTblOn(25) != 0 || !Visible(w)) return;
    w.model[0]->DrawMdl();
    w.model[1]->DrawMdl();
    if (w.acs_model != nullptr) {
        // The accessory hangs on a bone of model 0 and is not updated in CatCtrlMain, so its
        // matrix is brought up to date here before drawing.
        w.acs_model->UpdateMatrix();
        w.acs_model->DrawMdl();
    }
}

// ---------------------------------------------------------------------------
// Motion sets, idles and reactions

void CatMotSetStart(int, int label, int choice, int mode, int step) {
    if (choice < 0) choice = Draw(6);
    const CatMotSet* s = SetOf(label, choice);
    if (s == nullptr) return;
    // A nonzero step enters the set later: CatPetReact passes 1 to go straight into the loop.
    cat_motset_step = step;
    cat_motset_wait = 0;
    if (cat_motset_step == 0) {
        // The first phase present from the entry step onwards is played. Set 1 has no start, so
        // step 0 moves on to 1, plays motion 20 and draws a wait of 0, 30 or 90 frames at 30 per
        // second.
        if (s->start >= 0) {
            CatMotionCall(0, s->start, mode);
            return;
        }
        cat_motset_step = 1;
    }
    if (cat_motset_step == 1) {
        if (s->loop >= 0) {
            CatMotionCall(0, s->loop, mode);
            cat_motset_wait = DrawWait(*s);
            return;
        }
        cat_motset_step = 2;
    }
    if (s->end >= 0) CatMotionCall(0, s->end, mode);
    else cat_motset_step = 3;
}

namespace {

// Codes of one cycle step.
constexpr int kCycleRun = 0, kCycleWait = 1, kCycleDone = 2, kCycleNoLoop = 3;

int Cycle(const CAT_WRK& w, int choice) {
    const CatMotSet* s = SetOf(w.label, choice);
    if (s == nullptr) return kCycleRun;
    switch (cat_motset_step) {
    case 0:
        if (!Ended()) return kCycleRun;
        // The step stays at 0, so this code comes back on each call until another set is started.
        // Motion set 2, which has only a start, ends up here.
        if (s->loop < 0) return kCycleNoLoop;
        cat_motset_step = 1;
        CatMotionCall(0, s->loop, 5);
        cat_motset_wait = DrawWait(*s);
        return kCycleRun;
    case 1:
        // A wait of 30 returns kCycleWait for 30 calls, and the call after those moves on. The
        // loop motion keeps playing meanwhile.
        if (cat_motset_wait > 0) {
            --cat_motset_wait;
            return kCycleWait;
        }
        if (s->end >= 0) {
            CatMotionCall(0, s->end, 5);
            cat_motset_step = 2;
            return kCycleRun;
        }
        // Without an end motion the loop's wait running out ends the cycle.
        cat_motset_wait = DrawWait(*s);
        return kCycleDone;
    case 2:
        if (!Ended()) return kCycleRun;
        cat_motset_step = 0;
        if (s->start >= 0) CatMotionCall(0, s->start, 5);
        return kCycleDone;
    default:
        return kCycleRun;
    }
}

}  // namespace

int CatMotSetCycle(int) { return Cycle(CatMdlW(), 0) == kCycleDone ? 1 : 0; }

// Alternates between the label's motion set and single idle entries: idle_step 0 runs the set, 1
// draws an entry, 2 plays it and 3 decides what follows. With chain at 0, a result of 1 tells the
// caller that the cat can be interrupted.
int CatIdleMain(int, int chain) {
    CAT_WRK& w = CatMdlW();
    const int c = ChoiceIndex(w);
    switch (w.idle_step) {
    case 0: {
        const int r = Cycle(w, w.choice);
        if (r == kCycleWait) return chain != 0 ? 0 : 1;
        if (r == kCycleDone) {
            const int was = w.choice;
            // The choice is drawn again after each whole cycle. A change starts the other motion
            // set, and no idle is played in that round; if it stays the same, an idle entry may
            // follow.
            ChoiceDraw(w);
            if (w.choice != was) CatMotSetStart(0, w.label, w.choice, 5, 0);
            else if (chain != 0) w.idle_step = 1;
            return 0;
        }
        if (r == kCycleNoLoop) {
            if (chain == 0) return 1;
            w.idle_step = 1;
        }
        return 0;
    }
    case 1:
        if (EntryStart(cat_idle, cat_idle_mot_tbl[c], cat_idle_mot_num[c], 5) == 0) w.idle_step = 3;
        else w.idle_step = 2;
        return 0;
    case 2:
        // The entry was drawn from the table for c, so choice must not change while idle_step is
        // 2. It changes only in steps 0 and 3.
        if (EntryStep(cat_idle, cat_idle_mot_tbl[c][cat_idle.sel]) != 0) w.idle_step = 3;
        return 0;
    default:
        if (chain == 0) return 1;
        if (w.idle_left > 0) --w.idle_left;
        // Draws that give choice 0 also set idle_left to 0, so a single idle entry is enough to
        // move the cat on to choice 1.
        if (w.idle_left <= 0 && w.choice != 1) {
            w.choice = 1;
            CatMotSetStart(0, w.label, 1, 5, 0);
        }
        w.idle_step = 0;
        return 0;
    }
}

// Returns 0 while busy, 1 when a reaction has just ended and 2 when there is none. The caller
// repeats the call each frame, and react tells a new reaction from a running one.
int CatPetReact(int) {
    CAT_WRK& w = CatMdlW();
    const int c = ChoiceIndex(w);
    if (w.react == 0) {
        // Under choice 1 the motion set must first reach its loop, so its start motion is not cut
        // off. After that the count of 0 leads to code 2.
        if (w.choice == 1 && CatIdleMain(0, 0) == 0) return 0;
        if (cat_react_mot_num[c] <= 0) return 2;
        if (EntryStart(cat_react, cat_react_mot_tbl[c], cat_react_mot_num[c], 10) == 0) return 2;
        w.react = 1;
        return 0;
    }
    if (EntryStep(cat_react, cat_react_mot_tbl[c][cat_react.sel]) == 0) return 0;
    // Returns to the loop phase directly, because the start motion would replay the cat's way into
    // a pose it already holds.
    CatMotSetStart(0, w.label, w.choice, 5, 1);
    w.react = 0;
    return 1;
}

void CatStayMain(int) {
    CAT_WRK& w = CatMdlW();
    if (w.pet < 0) return;
    if (w.pet == 0) {
        CatIdleMain(0, 1);
        if (!PetCanStart(w)) return;
        // Clears offsets 32 to 39, which are pet_leave and react_pend with their padding, and
        // stops short of look_set at 40.
        std::memset(&w.pet_leave, 0, 8);
        w.pet_step = 0;
        w.pet_next = -1;
        PetLocks(true);
        SetCatBit(true);
        // PetStep0 runs on the next frame; this one only takes the locks and sets the player's
        // view bit.
        w.pet = 1;
        return;
    }
    if (w.pet_step < 0 || w.pet_step > 7) {
        w.pet = 0;
        // The idles begin again with a motion-set cycle instead of resuming an entry that petting
        // interrupted.
        w.idle_step = 0;
        return;
    }
    // Raising the camera returns petting to the crouched step. A reaction in progress is not cut
    // short: react_pend marks it so that it can finish first.
    if (CameraRaised()) {
        if (w.pet_step == 4 && CatPetReact(0) == 0) {
            w.react_pend = 1;
            return;
        }
        w.pet_step = 2;
        return;
    }
    if (w.react_pend != 0) {
        if (CatPetReact(0) == 0) return;
        w.react_pend = 0;
        w.pet_step = 2;
        return;
    }
    if (cat_pet_step[w.pet_step](w) == 1) w.pet_step = w.pet_next;
}

// ---------------------------------------------------------------------------
// Head tracking and shapes

void CatHeadTrack(CAT_WRK* wp) {
    CAT_WRK& w = *wp;
    CharWatchControl* watch = w.model[0]->GetWatchControl();
    if (watch == nullptr) return;
    CHAR_WATCH_PRM prm;
    const float origin[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    std::memcpy(prm.target, w.eye_set != 0 ? w.eye_pos : origin, sizeof prm.target);
    // The origin remains the target only when no eye point is set and the player is not ready.
    if (w.eye_set == 0 && AllPlyrIsReady() != 0) PlyrGetJointPos(kJointHead, prm.target, nullptr);
    // The record holds eleven of the twelve constants: the trailing 0 has no
    // field.
    static_assert(sizeof prm - sizeof prm.target == 11 * sizeof(float));
    std::memcpy(&prm.eyeRate, cat_watch_prm, sizeof prm - sizeof prm.target);
    float rot[4] = {};
    GetTrgtRot(w.pos, prm.target, rot, 2);
    // The turn is measured from the body's yaw and wrapped, so a target just across the seam of
    // the circle does not look like almost a full turn away.
    float d = rot[1] - w.rot[1];
    RotLimitChk(&d);
    if (watch->IsInRange(&prm, d) == 0) {
        const int32_t was = watch->state;
        // Out of range, the head relaxes for this one update. The old state is put back so that
        // tracking resumes by itself when the target returns to range.
        watch->state = CharWatchControl::STATE_RELAX;
        watch->Update(&prm);
        watch->state = was;
        return;
    }
    watch->Update(&prm);
}

// With both arrays at zero each shape is due at once, which suits freshly loaded models that are
// playing none.
void CatShapeReset() {
    std::memset(cat_shape_play, 0, sizeof cat_shape_play);
    std::memset(cat_shape_wait, 0, sizeof cat_shape_wait);
}

void CatShapeStep(CAT_WRK* wp) {
    ModelManager* mm = wp->model[0]->GetManager();
    if (mm == nullptr) return;
    static const int kShape[2] = {2, 1};
    const int m = wp->motion[0];
    // A motion of -1 or one past the table borrows the periods of motion 0.
    const CatMotSe se = MotSe(m >= 0 && m < kMotNum ? m : 0);
    for (int i = 0; i < 2; ++i) {
        // The wait is set when a shape starts but counted down only after it has ended. A period
        // of 10 at 30 frames per second thus leaves 300 frames between the end of one blink and
        // the next.
        if (cat_shape_play[i] != 0) {
            if (mm->IsShapeEnd(kShape[i]) != 0) cat_shape_play[i] = 0;
            continue;
        }
        if (cat_shape_wait[i] > 0) {
            --cat_shape_wait[i];
            continue;
        }
        const int period = se.period[i];
        if (period == 0) continue;
        cat_shape_wait[i] = period * (CatIsPal() ? 25 : 30);
        mm->PlayShape(kShape[i], 0, 1, 0, 0.0f, 1.0f);
        cat_shape_play[i] = 1;
    }
}

// ---------------------------------------------------------------------------
// Distance, sight and contact

int CatPlyrDistCheck(int, int mode, float dist) {
    CAT_WRK& w = CatMdlW();
    // Zero is returned in either mode when a side is not ready, so a zero does not prove the
    // opposite relation.
    if (AllPlyrIsReady() == 0 || w.ready == 0) return 0;
    float cat[4] = {0.0f, 0.0f, 0.0f, 1.0f}, plyr[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    w.model[0]->GetJointPos(kJointBody, cat);
    PlyrGetJointPos(kJointBody, plyr, nullptr);
    const float d = Horizontal(cat, plyr);
    return mode != 0 ? (d <= dist ? 1 : 0) : (d >= dist ? 1 : 0);
}

// Bit 1 is set when the cat's head faces the target and bit 2 when the target faces the cat, so 3
// means both. Beyond dist the result is 0 whatever the angles, and without target_rot bit 2 stays
// clear.
int CatSightCheck(int, const float* target, const float* target_rot, float dist, float half_angle) {
    CAT_WRK& w = CatMdlW();
    if (w.ready == 0) return 0;
    float head[4];
    HeadPoint(head);
    const float dx = target[0] - head[0], dy = target[1] - head[1], dz = target[2] - head[2];
    if (std::sqrt(dx * dx + dy * dy + dz * dz) > dist) return 0;
    const int bone = w.model[0]->GetJointBone(kJointHead);
    const auto* coords = static_cast<const SGDCOORDINATE*>(w.model[0]->GetCoord());
    // The body's yaw stands in when the head bone is not available; otherwise the yaw comes from
    // the forward axis of the bone's world matrix.
    float head_yaw = w.rot[1];
    if (bone >= 0 && coords != nullptr) {
        const float(*m)[4] = coords[bone].world;
        head_yaw = std::atan2(m[2][0], m[2][2]);
    }
    int bits = 0;
    float rot[4] = {};
    GetTrgtRot(head, target, rot, 2);
    float a = rot[1] - head_yaw;
    RotLimitChk(&a);
    if (std::fabs(a) <= half_angle) bits |= 1;
    if (target_rot != nullptr) {
        GetTrgtRot(target, head, rot, 2);
        float b = rot[1] - target_rot[1];
        RotLimitChk(&b);
        if (std::fabs(b) <= half_angle) bits |= 2;
    }
    return bits;
}

int CatPlyrSightCheck(int cat, float dist) {
    CAT_WRK& w = CatMdlW();
    if (AllPlyrIsReady() == 0 || IsLockTblOn(25) != 0 || !Visible(w)) return 0;
    float head[4];
    HeadPoint(head);
    // An obstructed line to the cat's head ends the test before any angle is measured.
    if (PlyrLineHitCheck(head) != 0) return 0;
    float plyr[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    PlyrGetJointPos(kJointHead, plyr, nullptr);
    const float rot[4] = {PlyrGetJointRot(kJointHead, 0), PlyrGetJointRot(kJointHead, 1), 0.0f, 0.0f};
    return CatSightCheck(cat, plyr, rot, dist, 0.6981317f);
}

void CatPlyrHitCheck(int room, float* pos, const float* prev, float radius) {
    CAT_WRK& w = CatMdlW();
    if (!Visible(w) || w.room != room) return;
    float cat[4] = {w.pos[0], w.pos[1], w.pos[2], 1.0f};
    // Heights are compared with the record's position, and the distances below are horizontal, so
    // this test alone keeps a player on another level from colliding.
    if (std::fabs(pos[1] - w.pos[1]) > 35.0f) return;
    w.model[0]->GetJointPos(kJointBody, cat);
    const float r = 3.5f + radius;
    if (Horizontal(pos, cat) >= r) return;
    // The step led from outside into the circle, so it is undone by returning to prev.
    if (Horizontal(prev, cat) >= r) {
        std::memcpy(pos, prev, 4 * sizeof(float));
        return;
    }
    // Both points are inside, so the player is pushed to the edge on the side of prev. With r at
    // 10 and prev offset by (3, 4), the length is 5 and the new offset is (6, 8).
    float dx = prev[0] - cat[0], dz = prev[2] - cat[2];
    const float len = std::sqrt(dx * dx + dz * dz);
    if (len > 0.0f) {
        dx /= len;
        dz /= len;
    } else {
        // Standing exactly on the cat gives no direction, so the push goes along z and the
        // division by zero is avoided.
        dx = 0.0f;
        dz = 1.0f;
    }
    pos[0] = cat[0] + dx * r;
    pos[1] = prev[1];
    pos[2] = cat[2] + dz * r;
}

// ---------------------------------------------------------------------------
// The view while petting

int CatViewCamOfLabel(int label) { return PetCamera(label); }

void CatViewInit() {
    cat_view_yaw = cat_view_pitch = 0.0f;
    const PLYR_WRK* p = PlyrGetCurWrk();
    if (p == nullptr) return;
    const float up[4] = {0.0f, p->eye_ofs, 0.0f, 1.0f};
    // The eye height is turned with the player's rotation before the position is added, so the eye
    // follows a tilted body too.
    RotVectorZXY(cat_view_eye, up, p->rot);
    for (int i = 0; i < 3; ++i) cat_view_eye[i] += p->pos[i];
    cat_view_eye[3] = 1.0f;
    // Without a model the view keeps this zero rotation; otherwise it starts out aimed at the
    // cat's head. CatViewCtrl later changes only the offsets from it.
    std::memset(cat_view_rot, 0, sizeof cat_view_rot);
    if (CatMdlW().model[0] == nullptr) return;
    float head[4];
    HeadPoint(head);
    GetTrgtRot(cat_view_eye, head, cat_view_rot, 3);
}

void CatViewCtrl() {
    // PetLocks holds lock 3 through the crouching and standing animations, so the view turns only
    // in the steps between them.
    if (IsLockTblOn(3) != 0) return;
    uint8_t x = 128, y = 128;
    GetStickRaw(5, &x, &y);
    auto frac = [](int v) {
        const int d = v - 128;
        // The dead zone is 50 either way and is subtracted, so movement begins smoothly from zero.
        // A reading of 206 gives 28 / 78, about 0.36, and 0 gives -1.
        if (d > 50) return float(d - 50) / 78.0f;
        if (d < -50) return float(d + 50) / 78.0f;
        return 0.0f;
    };
    const bool fast = CheckPadNowPlaySe(int(pad_key[5]), -1, 0) != 0;
    const float lim_yaw = 0.6981317f, lim_pitch = 0.52359873f;
    cat_view_yaw += (fast ? 0.06981317f : 0.03839724f) * frac(x);
    // The view stays within 40 degrees to each side of its starting direction and, below, within
    // 30 degrees up and down.
    cat_view_yaw = std::fmax(-lim_yaw, std::fmin(lim_yaw, cat_view_yaw));
    cat_view_pitch -= (fast ? 0.055850536f : 0.031415924f) * frac(y) * PlayerInternal::Step();
    cat_view_pitch = std::fmax(-lim_pitch, std::fmin(lim_pitch, cat_view_pitch));
    PlyrFinderPointMove(float(x) - 128.0f, float(y) - 128.0f);
}

void CatViewCameraSet() {
    float rot[4] = {cat_view_rot[0] + cat_view_pitch, cat_view_rot[1] + cat_view_yaw, cat_view_rot[2], 0.0f};
    RotLimitChk(&rot[1]);
    // Only the direction to the target matters; a point 50 units ahead is turned by the view
    // angles and then moved to the eye.
    const float ahead[4] = {0.0f, 0.0f, 50.0f, 1.0f};
    float target[4];
    RotVectorZXY(target, ahead, rot);
    for (int i = 0; i < 3; ++i) target[i] += cat_view_eye[i];
    target[3] = 1.0f;
    gra3dcamSetPosition(cat_view_eye);
    gra3dcamSetTarget(target, 0);
    // A higher display rate narrows the view: with zoom 1, a rate of 0 gives 0.835 * 1.85, about
    // 1.54, and a rate of 1 gives 0.835 * 0.85, about 0.71.
    gra3dcamSetFov(GetPhotoModeWrk()->GetZoom() * 0.835f * (1.85f - GetPhotoModeWrk1e8()->GetDispRate()));
    gra3dApplyCamera(nullptr, 1, 1);
}
