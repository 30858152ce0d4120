// The companions' record, their models, their frame and their drawing.
#include "game/player/n_plyr_camera.h"

#include <cstring>

#include "game/common/lock_tbl.h"
#include "game/common/utility.h"
#include "game/graph3d/char_draw.h"
#include "game/graph3d/char_model.h"
#include "game/graph3d/char_model_sub.h"
#include "game/graph3d/mmanage.h"
#include "game/ingame/map_area.h"
#include "game/map/MapDraw.h"
#include "game/map/MapObjWrk.h"
#include "game/map/MapPut.h"
#include "game/player/acs_model.h"
#include "game/player/cat_ctrl.h"
#include "game/player/player.h"
#include "game/player/plyr_costume.h"
#include "game/player/plyr_mdl.h"
#include "game/player/plyr_mdl_life.h"
#include "game/player/unit_ctl.h"
#include "game/system/sys_wrk.h"
#include "vantor/vantor_log.h"
#include "vantor/vantor_rand.h"

// Keeps the saved record of two companion characters and drives their models through it.
// PlyrCameraMdlCreate starts a load, and PlyrCameraMain polls it each frame until BecomeReady
// applies the motion, face and gaze requested in the meantime. From then on the same loop advances
// expressions, moves the companion by its animation, aims its head and runs its script unless an
// event holds it. Requests made before the model is ready therefore stay in the record instead of
// failing. The drawing functions read that state, and the save functions hand out the whole record
// as raw bytes.
PLYR_CAMERA plyr_camera;
// Indexed by companion; gives the character number that PlyrCameraGetMdlFile passes to the costume
// lookup for models 0 and 1.
const uint8_t npc_chr[NPC_NUM] = {1, 2};

GRA3DEMULATIONLIGHTDATACREATIONDATA plyr_camera_light = {
    {0, 0, 0, 0}, 1.0f, 0.5f, 1.0f, 0, 0, 1, 1, 1, 1,
};

int16_t plyr_camera_blink_cnt[NPC_NUM];
// Set when a motion starts with blend 0 and consumed by the next PlyrCameraMotTurnCB call, which
// then discards its yaw. One flag serves both companions.
int plyr_camera_turn_skip;

namespace {

constexpr float kPi = 3.14159265358979f;
constexpr int kBlinkCap = 90;
constexpr uint8_t kFaceNone = 255;
// First state per channel once a shape starts. Channel 0 gets 255 and holds its last frame,
// channel 1 gets 0 and replays at the end, channel 2 gets 2 and stops after one pass.
constexpr uint8_t kFaceStart[3] = {255, 0, 2};
constexpr int kNeutral[NPC_NUM] = {5, 7};
// Requesting this expression turns random blinking off in PlyrCameraFacialCall; other channel 0
// expressions turn it back on.
constexpr int kBlinkOff[NPC_NUM] = {24, 25};
constexpr int kBlinkFace[NPC_NUM] = {1, 0};

// One row per model number. The columns go to CharNpcModel::Load as its first, second and fourth
// arguments.
const int16_t npc0_mdl_dat[5][3] = {
    {1, 3, 6541}, {4, 3, 6541}, {1, 3, 6541}, {14, 6, 6592}, {14, 6, 6592},
};
const int16_t npc1_mdl_dat[2][3] = {{2, 4, 6543}, {2, 4, 6543}};
// Model and facial file for companion 0's models 2 to 4, so the row is the model number minus 2. A
// facial file of -1 means the model has no expressions.
const int16_t npc0_mdl_file[3][2] = {{6776, 6530}, {6591, -1}, {6778, -1}};
// Bounds the model number for both lookup functions, so it has to match the row counts of the
// tables above.
constexpr int kMdlNum[NPC_NUM] = {5, 2};

// Motions treated as loops. PlyrCameraMotIsLoop takes the entry count straight from sizeof, which
// works because the elements are one byte wide.
const int8_t npc0_loop_mot[] = {0, 1, 10, 11, 16, 17, 18, 28, 29, 36, 37, 40, 41};
const int8_t npc1_loop_mot[] = {0, 6, 11, 16};

// The look-at parameters after the target.
const float kWatchPrm[11] = {
    5.0f, 13.0f, 16.0f, 20.0f * kPi / 180.0f, kPi / 7.0f, 0.18479957f, 0.12083048f,
    kPi / 5.0f, kPi / 10.0f, kPi / 5.0f, 0.07306029f,
};

// Rows 0 and 1 are for the ordinary models, rows 2 and 3 for the cat models; within each pair the
// map side picks the row. A cat model on side 1 uses row 3.
const float col0[4][3] = {{0.21f, 0.21f, 0.21f}, {0.05f, 0.05f, 0.05f}, {0.21f, 0.21f, 0.21f}, {0.21f, 0.21f, 0.21f}};
const float col1[2][3] = {{0.25f, 0.25f, 0.25f}, {0.25f, 0.25f, 0.25f}};

// Yields null for any index but 0 and 1, which is why callers taking an outside index test the
// result before using it.
PLYR_CAMERA_WRK* Wrk(int n) { return n == 0 || n == 1 ? &plyr_camera.wrk[n] : nullptr; }

bool CatModelNo(int model) { return model == 3 || model == 4; }

// With keep_req0 set, the channel 0 request survives the wipe, so a rebuilt model can resume the
// expression PlyrCameraMdlRelease stored there.
void FacialReset(PLYR_CAMERA_COLOR* c, bool keep_req0) {
    const uint8_t req0 = c->req[0];
    PlyrCameraColorReset(c);
    if (keep_req0) c->req[0] = req0;
}

void ScriptRestart(int n) {
    PLYR_CAMERA_WRK* w = Wrk(n);
    PlyrCameraTalkAbort(&w->act);
    PlyrCameraActReset(&w->act, int8_t(n), 0, int8_t(n));
}

void CatLabelsLock(int on) {
    CatSetLabelLock(0, 2, on);
    CatSetLabelLock(0, 4, on);
}

// Asks a channel for an expression; a channel showing another one closes
// it (hold) or stops at its end (loop).
void ChannelReq(PLYR_CAMERA_COLOR* c, int channel, uint8_t expression) {
    // The request is stored without comparing it to the current shape, so asking for the
    // expression already showing closes and restarts it. A request of 255 closes the channel and
    // leaves it empty. While a channel is already closing, a later request just replaces the
    // waiting one.
    c->req[channel] = expression;
    if (c->cur[channel] == kFaceNone) return;
    if (c->state[channel] == 255) c->state[channel] = 1;
    else if (c->state[channel] == 0) c->state[channel] = 2;
}

// Advances the three expression channels. An empty channel starts its waiting request; a busy one
// acts when its shape has ended. Changing a held expression thus takes several frames: state 1
// replays the shape as its closing pass, state 2 stops it and empties the channel, and the
// following call starts the new one.
void FacialStep(PLYR_CAMERA_WRK* w) {
    ModelManager* mm = w->model->GetManager();
    if (mm == nullptr) return;
    PLYR_CAMERA_COLOR& c = w->color;
    for (int ch = 0; ch < 3; ++ch) {
        if (c.cur[ch] == kFaceNone) {
            if (c.req[ch] == kFaceNone) continue;
            mm->PlayShape(c.req[ch], 0, 0, 0, 0.0f, 1.0f);
            c.cur[ch] = c.req[ch];
            c.req[ch] = kFaceNone;
            c.state[ch] = kFaceStart[ch];
            continue;
        }
        if (mm->IsShapeEnd(c.cur[ch]) == 0) continue;
        switch (c.state[ch]) {
        case 1:
            mm->PlayShape(c.cur[ch], 0, 0, 1, 0.0f, 1.0f);
            c.state[ch] = 2;
            break;
        case 2:
            mm->StopShape(c.cur[ch]);
            c.cur[ch] = kFaceNone;
            c.state[ch] = 255;
            break;
        case 0:
            mm->PlayShape(c.cur[ch], 0, 0, 0, 0.0f, 1.0f);
            break;
        // State 255 lands here: the finished shape stays on the face until ChannelReq moves the
        // state to 1.
        default:
            break;
        }
    }
}

void BecomeReady(int n, PLYR_CAMERA_WRK* w) {
    // Must be set before the motion calls below, because PlyrCameraMotPlay merely records the
    // number while ready is 0.
    w->ready = 1;
    // No motion was requested yet, so motion 0 is started together with its own expression.
    if (w->mot < 0) {
        PlyrCameraMotCall(int8_t(n), 0, 0);
    } else if (w->color.req[0] == kFaceNone) {
        PlyrCameraMotCall(int8_t(n), w->mot, 0);
    } else {
        // An expression was carried over or asked for during loading. The motion is played without
        // its default face so that this one is not overwritten, and passing it through
        // PlyrCameraFacialCall also restores the blink flag that the reset cleared.
        const uint8_t face = w->color.req[0];
        PlyrCameraMotPlay(int8_t(n), w->mot, 0);
        PlyrCameraFacialCall(int8_t(n), int8_t(face));
    }
    w->model->SetYawFunc(PlyrCameraMotTurnCB, w);
    PlyrCameraAcsSetCoord(n);
    w->model->SetTexFrame(0);
    if (CharWatchControl* watch = w->model->GetWatchControl())
        watch->state = w->eye_on != 0 ? CharWatchControl::STATE_TRACK : CharWatchControl::STATE_RELAX;
    CharDrawSetPlyrCamera(w);
}

// Turns the animation's own root movement into world movement. Raw movement is negated on X and Y
// and scaled by frame time: (1, 0, 4) at scale 0.5 becomes (-0.5, 0, 2), which is then rotated by
// the companion's rotation and added to its position.
void RootMotion(PLYR_CAMERA_WRK* w) {
    CharModel* m = w->model;
    // Runs before the end check, so the matrices are refreshed even when a finished animation
    // contributes no more movement.
    m->UpdateMatrix();
    if (m->IsAnimeEnd() != 0) return;
    const float scale = GetFrameTimeScale();
    w->root[0] = -m->GetRootMove(0, 0) * scale;
    w->root[1] = -m->GetRootMove(1, 0) * scale;
    w->root[2] = m->GetRootMove(2, 0) * scale;
    w->root[3] *= scale;
    // The turn stored by PlyrCameraMotTurnCB is applied before the movement is rotated, so the
    // step follows the new heading.
    if (w->turn[1] != 0.0f) {
        for (int i = 0; i < 4; ++i) w->rot[i] += w->turn[i];
        RotLimitChk(&w->rot[1]);
    }
    float moved[4];
    RotVectorZXY(moved, w->root, w->rot);
    for (int i = 0; i < 3; ++i) w->pos[i] += moved[i];
    // Both are consumed here; left in place, the same turn would be added again next frame.
    std::memset(w->root, 0, sizeof w->root);
    std::memset(w->turn, 0, sizeof w->turn);
}

void Blink(int n, PLYR_CAMERA_WRK* w) {
    if (w->color.blink == 0) return;
    if (plyr_camera_blink_cnt[n] < kBlinkCap) ++plyr_camera_blink_cnt[n];
    // Blinks cannot start until the count reaches 89 (89 + 1 is above 89). After that each frame
    // has a 1 in 100 chance, provided the model has expressions.
    if (plyr_camera_blink_cnt[n] + 1 <= 89) return;
    if (Vantor_Rand() % 100 != 0 || w->color.facial == 0) return;
    ChannelReq(&w->color, 2, uint8_t(kBlinkFace[n]));
}

// Aims the head at the position set through PlyrCameraSetEyePos, or otherwise at the player's
// joint 15. If the player is not ready the target stays at the world origin.
void Gaze(PLYR_CAMERA_WRK* w) {
    CharWatchControl* watch = w->model->GetWatchControl();
    if (watch == nullptr) return;
    CHAR_WATCH_PRM prm;
    if (w->eye_set != 0) {
        std::memcpy(prm.target, w->eye_pos, sizeof prm.target);
    } else {
        const float origin[4] = {0.0f, 0.0f, 0.0f, 1.0f};
        std::memcpy(prm.target, origin, sizeof prm.target);
        if (AllPlyrIsReady() != 0) PlyrGetJointPos(15, prm.target, nullptr);
    }
    // Copies eleven floats starting at eyeRate, so the order of kWatchPrm must match the members
    // of CHAR_WATCH_PRM from there on.
    std::memcpy(&prm.eyeRate, kWatchPrm, sizeof kWatchPrm);
    if (w->eye_range != 0) {
        float rot[4] = {};
        UnitGetTrgtRot(w->pos, prm.target, rot, 2);
        // Target direction relative to the body: a target at yaw 1.0 seen from a body yaw of 0.2
        // gives 0.8.
        float d = rot[1] - w->rot[1];
        RotLimitChk(&d);
        if (watch->IsInRange(&prm, d) == 0) {
            // Out of range, the head relaxes for this update, but the requested state is put back
            // afterwards so tracking resumes by itself once the target returns to range.
            const int32_t was = watch->state;
            watch->state = CharWatchControl::STATE_RELAX;
            watch->Update(&prm);
            watch->state = was;
            return;
        }
    }
    watch->Update(&prm);
}

}  // namespace

// ---------------------------------------------------------------------------
// Access and flags

PLYR_CAMERA_WRK* GetPlyrCameraWrk(int n) { return Wrk(n); }
PLYR_CAMERA* PlyrCameraGetHead() { return &plyr_camera; }

int PlyrCameraIsReady(int n) {
    const PLYR_CAMERA_WRK* w = Wrk(n);
    return w != nullptr && w->ready != 0;
}

int PlyrCameraIsActive(int n) {
    const PLYR_CAMERA_WRK* w = Wrk(n);
    return w != nullptr && w->active != 0;
}

void PlyrCameraSetActive(int n, int active) {
    if (PLYR_CAMERA_WRK* w = Wrk(n)) w->active = active != 0;
}

int PlyrCameraIsCatMdl(const PLYR_CAMERA_WRK* work) { return work != nullptr && CatModelNo(work->mdl_no); }

int PlyrCameraIsFixed(int n) {
    // A negative index asks whether either companion is held by an event. The free field is 0
    // while held, 1 after release and -1 when unassigned, so both nonzero values count as not
    // fixed.
    if (n < 0) return plyr_camera.wrk[0].free == 0 || plyr_camera.wrk[1].free == 0;
    const PLYR_CAMERA_WRK* w = Wrk(n);
    return w != nullptr && w->free == 0;
}

int PlyrCameraIsFixCatModel(int n) {
    const PLYR_CAMERA_WRK* w = Wrk(n);
    return w != nullptr && w->free == 0 && PlyrCameraIsCatMdl(w);
}

void PlyrCameraSetEc(int n) {
    if (PLYR_CAMERA_WRK* w = Wrk(n)) w->ec = 1;
}
void PlyrCameraSetEcSub(int n) { PlyrCameraSetEc(n); }

void PlyrCameraSetSerifTbl(uint8_t table) { plyr_camera.serif_tbl = table; }
void PlyrCameraSetFacialTbl(uint8_t table) { plyr_camera.facial_tbl = table; }
uint8_t PlyrCameraGetFacialTbl() { return plyr_camera.facial_tbl; }

void PlyrCameraSetLockPos(int n, int label, int value) {
    PLYR_CAMERA_WRK* w = Wrk(n);
    if (w == nullptr) return;
    // The label indexes the lock array directly, so a value outside it is logged and dropped
    // rather than written past the end.
    if (label < 0 || label >= NPC_LABEL_LOCK_NUM) {
        Vantor_LogPrintf("***ERR!! companion %d: label lock %d ignored\n", n, label);
        return;
    }
    w->lock[label] = uint32_t(value);
}

CharNpcModel* PlyrCameraGetMdl(int n) {
    PLYR_CAMERA_WRK* w = Wrk(n);
    return w != nullptr && w->ready != 0 ? w->model : nullptr;
}

void PlyrCameraColorReset(PLYR_CAMERA_COLOR* color) {
    color->facial = 0;
    color->blink = 0;
    // Writes 255 over nine bytes starting at cur. The channels index just the first three, so the
    // rest reaches the fields that follow, and their order in the structure matters.
    std::memset(color->cur, kFaceNone, 9);
}

const int16_t* PlyrCameraGetMdlDat(int n, int model) {
    if (n < 0 || n >= NPC_NUM || model < 0 || model >= kMdlNum[n]) return nullptr;
    return n == 0 ? npc0_mdl_dat[model] : npc1_mdl_dat[model];
}

// Returns 0 and leaves both outputs untouched when the model number is outside the table or the
// costume lookup finds nothing.
int PlyrCameraGetMdlFile(int n, int model, int* model_file, int* facial_file) {
    if (n < 0 || n >= NPC_NUM || model < 0 || model >= kMdlNum[n]) return 0;
    // Models 0 and 1 come from the costume table, where 0xFFFF marks a missing facial file and is
    // turned into -1. Higher numbers exist only for companion 0: model 3 reads row 1 and gives
    // file 6591 with no facial file.
    if (model <= 1) {
        const PLYR_COSTUME_ENT* e = PlyrGetCostumeMdlDat(npc_chr[n], model);
        if (e == nullptr) return 0;
        *model_file = e->mdl;
        *facial_file = e->sub == 0xFFFF ? -1 : e->sub;
        return 1;
    }
    *model_file = npc0_mdl_file[model - 2][0];
    *facial_file = npc0_mdl_file[model - 2][1];
    return 1;
}

// ---------------------------------------------------------------------------
// Lifecycle

void PlyrCameraWrkReset(int n) {
    PLYR_CAMERA_WRK* w = Wrk(n);
    if (w == nullptr) return;
    w->mdl_no = 0;
    w->mdl_prev = 0;
    w->room = -1;
    w->mot = -1;
    const float origin[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    std::memcpy(w->pos, origin, sizeof w->pos);
    std::memset(w->rot, 0, sizeof w->rot);
    std::memset(w->eye_pos, 0, sizeof w->eye_pos);
    w->free = -1;
    w->ret_label = -1;
    w->eye_set = w->eye_on = w->eye_range = 0;
    w->active = 0;
    w->ec = 0;
    PlyrCameraColorReset(&w->color);
    PlyrCameraAcsReset(w);
    ScriptRestart(n);
    std::memset(w->lock, 0, sizeof w->lock);
}

static void HeadReset() {
    plyr_camera.serif_tbl = 0;
    plyr_camera.facial_tbl = 0;
    plyr_camera.cat_pos = -1;
}

void PlyrCameraInit() {
    HeadReset();
    for (int n = 0; n < NPC_NUM; ++n) {
        PLYR_CAMERA_WRK* w = Wrk(n);
        PlyrCameraActClear(&w->act);
        w->talk = 0;
        // The pointer is dropped without deleting the model, so live models must be released
        // first, as PlyrCameraEnd does.
        w->model = nullptr;
        w->ready = w->drawn = 0;
        PlyrCameraAcsLoadRestore(w);
        PlyrCameraActPcLoad(&w->act);
        PlyrCameraWrkReset(n);
    }
}

void PlyrCameraReset() {
    HeadReset();
    for (int n = 0; n < NPC_NUM; ++n) PlyrCameraWrkReset(n);
}

void PlyrCameraEnd() {
    PlyrCameraMdlRelease(1);
    PlyrCameraMdlRelease(0);
    PlyrCameraInit();
}

void PlyrCameraLoadRestore() {
    // A saved model number outside the companion's table builds model 0.
    for (int n = 0; n < NPC_NUM; ++n) {
        PLYR_CAMERA_WRK* w = Wrk(n);
        w->talk = 0;
        // The restored bytes contain a pointer from the session that saved them. It is cleared,
        // not deleted, and the model has to be created again.
        w->model = nullptr;
        w->ready = w->drawn = 0;
        PlyrCameraAcsLoadRestore(w);
        if (PlyrCameraGetMdlDat(n, w->mdl_no) == nullptr) w->mdl_no = 0;
        if (PlyrCameraGetMdlDat(n, w->mdl_prev) == nullptr) w->mdl_prev = 0;
        // Labels at or beyond the companion's label count become -1. With a count of 3, label 2 is
        // kept and label 3 is cleared.
        int8_t count = 0;
        PlyrCameraGetLabel(n, 0, &count);
        if (w->act.label >= count) w->act.label = -1;
        if (w->ret_label >= count) w->ret_label = -1;
        PlyrCameraActPcLoad(&w->act);
    }
}

int PlyrCameraSaveGet(void** out) {
    // The script state is converted for saving before the record is exposed; PlyrCameraActPcLoad
    // is the counterpart after loading. The caller receives the address of the live record, not a
    // copy.
    for (PLYR_CAMERA_WRK& w : plyr_camera.wrk) PlyrCameraActPcSave(&w.act);
    *out = &plyr_camera;
    return int(sizeof plyr_camera);
}

// ---------------------------------------------------------------------------
// Models

int PlyrCameraMdlCreate(int8_t n, int8_t model, int reset) {
    PLYR_CAMERA_WRK* w = Wrk(n);
    // A companion must be active and have no model yet; replacing one goes through
    // PlyrCameraMdlChange, which releases the old model first.
    if (w == nullptr || w->active == 0 || w->model != nullptr) return 0;
    // A negative number means the model last recorded, and a number outside the table falls back
    // to 0.
    if (model < 0) model = w->mdl_no;
    if (PlyrCameraGetMdlDat(n, model) == nullptr) model = 0;
    const int16_t* dat = PlyrCameraGetMdlDat(n, model);
    int file = -1, facial = -1;
    if (PlyrCameraGetMdlFile(n, model, &file, &facial) == 0) return 0;
    auto* m = new CharNpcModel(w);
    // Success here does not mean the model is usable; PlyrCameraMain keeps checking IsLoaded. On
    // failure the record is still unchanged, because the model numbers are updated further down.
    if (m->Load(dat[0], dat[1], short(file), dat[2], short(facial)) == 0) {
        delete m;
        return 0;
    }
    w->model = m;
    // Remembers the replaced number so that a change to -1 can go back. Going from 0 to 3 stores 0
    // as previous; changing to -1 then rebuilds 0 and stores 3.
    if (model != w->mdl_no) {
        w->mdl_prev = w->mdl_no;
        w->mdl_no = model;
    }
    FacialReset(&w->color, true);
    w->color.facial = facial != -1;
    PlyrCameraAcsCreate(n);
    PlyrCameraSeReset(n);
    w->talk = 0;
    if (reset != 0) ScriptRestart(n);
    if (n == 0 && PlyrCameraIsCatMdl(w)) {
        // While companion 0 wears a cat model, labels 2 and 4 are locked for cat 0, and a cat
        // already at one of them is restarted.
        CatLabelsLock(1);
        const CAT_WRK* cat = CatGetWrk(0);
        if (cat != nullptr && (cat->label == 2 || cat->label == 4)) CatActRestart(0);
    }
    return 1;
}

int PlyrCameraMdlRelease(int8_t n) {
    PLYR_CAMERA_WRK* w = Wrk(n);
    if (w == nullptr || w->model == nullptr) return 0;
    // The draw entry was registered in BecomeReady, so it is removed only if the model got that
    // far, and before the model is deleted.
    if (w->ready != 0) {
        CharDrawDelete(w);
        w->ready = 0;
    }
    // Saves the visible expression as a request, which PlyrCameraMdlCreate preserves and
    // BecomeReady plays on the next model.
    w->color.req[0] = w->color.cur[0];
    PlyrCameraAcsRelease(w);
    PlyrCameraSeStop(n);
    w->talk = 0;
    delete w->model;
    w->model = nullptr;
    // Still works after the delete because mdl_no keeps the number of the released model; the next
    // create is what changes it.
    if (n == 0 && PlyrCameraIsCatMdl(w)) CatLabelsLock(0);
    return 1;
}

// Returns 1 only when a new model was started, so 0 also covers the case where the requested model
// is already in use. An inactive companion loses its old model without getting another.
int PlyrCameraMdlChange(int8_t n, int8_t model, int reset) {
    PLYR_CAMERA_WRK* w = Wrk(n);
    if (w == nullptr) return 0;
    if (model < 0) model = w->mdl_prev;
    int built = 0;
    if (w->model != nullptr) {
        if (model != -1 && model != w->mdl_no) {
            PlyrCameraMdlRelease(n);
            if (w->active != 0) built = PlyrCameraMdlCreate(n, model, 0);
        }
    } else if (w->active != 0) {
        built = PlyrCameraMdlCreate(n, model >= 0 ? model : w->mdl_no, 0);
    }
    if (reset != 0) ScriptRestart(n);
    return built;
}

// ---------------------------------------------------------------------------
// Placement and motion

void PlyrCameraSetPos(int8_t n, uint8_t room, const float* pos, float yaw) {
    PLYR_CAMERA_WRK* w = Wrk(n);
    if (w == nullptr) return;
    w->room = room;
    std::memcpy(w->pos, pos, sizeof w->pos);
    w->rot[1] = yaw;
}

void PlyrCameraMotPlay(int8_t n, int8_t motion, int8_t blend) {
    PLYR_CAMERA_WRK* w = Wrk(n);
    if (w == nullptr) return;
    if (w->ready != 0 && w->model != nullptr) {
        w->model->StartAnime(motion, blend, 0, 1, 0.0f, 1.0f);
        plyr_camera_turn_skip = blend == 0;
        std::memset(w->root, 0, sizeof w->root);
        std::memset(w->turn, 0, sizeof w->turn);
        PlyrCameraMotSe(n, motion);
        PlyrCameraAcsMotSet(n, motion);
    }
    // Recorded even without a ready model, so BecomeReady can start the motion later.
    w->mot = motion;
}

void PlyrCameraMotCall(int8_t n, int8_t motion, int8_t blend) {
    PlyrCameraMotPlay(n, motion, blend);
    PlyrCameraFacialCall(n, int8_t(PlyrCameraGetMotFace(n, motion)));
}

int PlyrCameraMotIsLoop(int n) {
    const PLYR_CAMERA_WRK* w = Wrk(n);
    if (w == nullptr) return 0;
    const int8_t* list = n == 0 ? npc0_loop_mot : npc1_loop_mot;
    const int count = n == 0 ? int(sizeof npc0_loop_mot) : int(sizeof npc1_loop_mot);
    for (int i = 0; i < count; ++i)
        if (list[i] == w->mot) return 1;
    return 0;
}

// A companion without a model (none created, or its files refused) plays
// nothing, so its motion counts as ended; while its model loads it does not.
int PlyrCameraMotIsEnd(int n) {
    // A looping motion never reaches an end, so it is reported as ended at once; a caller waiting
    // for the end would otherwise be stuck.
    if (PlyrCameraMotIsLoop(n)) return 1;
    const PLYR_CAMERA_WRK* w = Wrk(n);
    if (w == nullptr || w->model == nullptr) return 1;
    return w->ready != 0 && w->model->IsAnimeEnd() != 0;
}

int PlyrCameraMotGetCtrl2(int n) {
    const PLYR_CAMERA_WRK* w = Wrk(n);
    return w != nullptr && w->ready != 0 && w->model != nullptr && w->model->GetAnimeFlag(2) != 0;
}

int PlyrCameraFaceReq(int8_t n, int8_t expression, int8_t channel) {
    PLYR_CAMERA_WRK* w = Wrk(n);
    if (w == nullptr || w->color.facial == 0 || channel < 0 || channel > 2) return 0;
    ChannelReq(&w->color, channel, uint8_t(expression));
    return 1;
}

// Routes an expression to a channel: -1 closes channel 1, the neutral number goes to the looping
// channel 1, and the rest go to the held channel 0. For companion 0, expression 24 also stops
// blinking and closes channel 2, while 3 would switch blinking on.
void PlyrCameraFacialCall(int8_t n, int8_t expression) {
    PLYR_CAMERA_WRK* w = Wrk(n);
    if (w == nullptr) return;
    PLYR_CAMERA_COLOR& c = w->color;
    if (expression == -1) {
        if (c.cur[1] != kFaceNone) PlyrCameraFaceReq(n, -1, 1);
        return;
    }
    if (expression == kNeutral[n]) {
        PlyrCameraFaceReq(n, expression, 1);
        return;
    }
    if (expression == kBlinkOff[n]) {
        if (c.blink != 0) {
            c.blink = 0;
            PlyrCameraFaceReq(n, -1, 2);
        }
        PlyrCameraFaceReq(n, expression, 0);
        return;
    }
    c.blink = 1;
    PlyrCameraFaceReq(n, expression, 0);
}

void PlyrCameraSetEyeTarget(int n, int on) {
    PLYR_CAMERA_WRK* w = Wrk(n);
    if (w == nullptr) return;
    // Kept in the record as well as applied to the model, since BecomeReady reads it when the
    // model arrives later.
    w->eye_on = on != 0;
    if (w->ready != 0 && w->model != nullptr)
        if (CharWatchControl* watch = w->model->GetWatchControl())
            watch->state = on != 0 ? CharWatchControl::STATE_TRACK : CharWatchControl::STATE_RELAX;
}

// A null position drops the fixed target, and Gaze goes back to following the player. Otherwise
// pos must supply as many floats as eye_pos holds.
void PlyrCameraSetEyePos(int n, const float* pos, int range) {
    PLYR_CAMERA_WRK* w = Wrk(n);
    if (w == nullptr) return;
    if (pos != nullptr) {
        std::memcpy(w->eye_pos, pos, sizeof w->eye_pos);
        w->eye_set = 1;
    } else {
        std::memset(w->eye_pos, 0, sizeof w->eye_pos);
        w->eye_set = 0;
    }
    w->eye_range = range != 0;
}

// Writes four floats to pos. On a return of 0 neither output is touched; rot may be null, and a
// joint without a bone gives zero rotation.
int PlyrCameraGetJointPos(int n, int joint, float* pos, float* rot) {
    PLYR_CAMERA_WRK* w = Wrk(n);
    if (w == nullptr || w->ready == 0 || w->model == nullptr) return 0;
    const float origin[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    std::memcpy(pos, origin, sizeof origin);
    w->model->GetJointPos(joint, pos);
    if (rot != nullptr) {
        const int bone = w->model->GetJointBone(joint);
        rot[0] = bone >= 0 ? w->model->GetCoordRot(bone, 0) : 0.0f;
        rot[1] = bone >= 0 ? w->model->GetCoordRot(bone, 1) : 0.0f;
        rot[2] = rot[3] = 0.0f;
    }
    return 1;
}

int PlyrCameraGetHeadPos(int n, float* pos, float* rot) { return PlyrCameraGetJointPos(n, 2, pos, rot); }

// ---------------------------------------------------------------------------
// Frame

void PlyrCameraMain() {
    for (int n = 0; n < NPC_NUM; ++n) {
        PLYR_CAMERA_WRK* w = Wrk(n);
        if (w->ready == 0) {
            // The accessories have to be ready along with the model; until then the companion
            // skips the rest of the frame.
            if (w->model == nullptr || w->model->IsLoaded() == 0 || PlyrCameraAcsIsReady(w) == 0) continue;
            BecomeReady(n, w);
        }
        if (w->color.facial != 0) FacialStep(w);
        // Comes before the accessory, sound and gaze updates so that they work from this frame's
        // position.
        RootMotion(w);
        Blink(n, w);
        PlyrCameraAcsUpdate(w);
        PlyrCameraSeVolUpdate(n);
        Gaze(w);
        // While an event holds the companion its script is paused, but animation, expressions and
        // gaze continue.
        if (w->free != 0) PlyrCameraActStep(&w->act);
        w->drawn = w->room != 49 && PlyrCameraAreaIsDrawn(w->room) != 0;
    }
}

void PlyrCameraMotTurnCB(float yaw, void* work) {
    auto* w = static_cast<PLYR_CAMERA_WRK*>(work);
    if (w == nullptr) return;
    if (plyr_camera_turn_skip != 0) {
        plyr_camera_turn_skip = 0;
        yaw = 0.0f;
    } else if (yaw > -0.5235988f && yaw < 0.5235988f) {
        // Turns under 30 degrees (0.5235988 radians) either way are ignored: 0.4 becomes 0, while
        // 0.6 passes unchanged.
        yaw = 0.0f;
    }
    // A companion held by an event keeps its heading whatever its animation asks for.
    w->turn[1] = w->free == 0 ? 0.0f : yaw;
}

// ---------------------------------------------------------------------------
// Drawing and light

int PlyrCameraIsDrawn(PLYR_CAMERA_WRK* work, int no_cat) {
    if (IsLockTblOn(25) != 0 || work == nullptr) return 0;
    if (work->active == 0 || work->ready == 0 || work->drawn == 0) return 0;
    return !(no_cat != 0 && PlyrCameraIsCatMdl(work));
}

void PlyrCameraDraw(PLYR_CAMERA_WRK* work) {
    if (PlyrCameraIsDrawn(work, 0) == 0 || work->model == nullptr) return;
    PlyrCameraAcsDrawPre(work);
    work->model->DrawMdl();
    PlyrCameraAcsDrawPost(work);
}

void PlyrCameraSetLight(int n, int room, const float* pos) {
    const GRA3DLIGHTDATA* roomSet = MapDrawGetLightPtr(room, 0);
    if (roomSet == nullptr) return;
    static GRA3DLIGHTDATA copy, set;
    // The room's light data is copied first, so the character adjustments are made on the copy and
    // not on the map's own set.
    copy = *roomSet;
    gra3dGenerateLightDataToChar(&set, &copy, &plyr_camera_light);
    gra3dEmulateLightData(&set, &set, pos, plyr_camera_light.emulationScale);
    for (int i = 0; i < 3; ++i) set.ambient[i] += 0.9f;
    const int side = MapAreaSideGet() == 1 ? 1 : 0;
    float colour[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    const float* c = nullptr;
    if (n == 0) c = col0[PlyrCameraIsCatMdl(Wrk(0)) ? side + 2 : side];
    else if (n == 1) c = col1[side];
    if (c != nullptr) std::memcpy(colour, c, 3 * sizeof(float));
    CharSetCameraLight(&set, colour);
    gra3dSetLightData(&set, nullptr);
}

GRA3DEMULATIONLIGHTDATACREATIONDATA* PlyrCameraGetLightWrk() { return &plyr_camera_light; }

void PlyrCameraMapObjDraw(MAP_PUT* put, uint32_t) {
    PLYR_CAMERA_WRK* w = Wrk(0);
    // The map object is skipped while companion 0 is itself drawn as a cat, so the two do not
    // appear together.
    if (PlyrCameraIsDrawn(w, 0) != 0 && PlyrCameraIsCatMdl(w)) return;
    if (put == nullptr || put->model == nullptr || put->model->manager == nullptr) return;
    const float pos[4] = {80.45f, -49.9f, 109.2f, 1.0f};
    // Uses a fixed room and position for the lighting, and has to run before the draw call that
    // depends on it.
    PlyrCameraSetLight(0, 50, pos);
    put->model->manager->Draw();
}

// ---------------------------------------------------------------------------
// Events

void PlyrCameraFixEvent(int8_t n, int fix, int8_t label) {
    PLYR_CAMERA_WRK* w = Wrk(n);
    if (w == nullptr) return;
    if (fix != 0) {
        w->ret_label = label;
        w->free = 0;
        // A companion in cat form is switched to its previous model for the event. The script
        // restart is left to the shared call below, hence the 0 arguments.
        if (PlyrCameraIsCatMdl(w)) {
            if (w->model == nullptr) {
                PlyrCameraMdlCreate(n, w->mdl_prev, 0);
            } else if (PlyrCameraGetMdlDat(n, w->mdl_prev) != nullptr && w->mdl_prev != w->mdl_no) {
                const int8_t prev = w->mdl_prev;
                PlyrCameraMdlRelease(n);
                PlyrCameraMdlCreate(n, prev, 0);
            }
        }
        ScriptRestart(n);
    } else {
        w->ec = 0;
        w->free = 1;
        w->act.greeted = 0;
        if (label == -1) {
            if (w->ret_label >= 0) {
                PlyrCameraSetPosLabel(n, w->ret_label);
                w->act.label = w->ret_label;
            } else {
                w->free = -1;
                w->ec = 1;
            }
        } else {
            // An explicit label replaces the remembered one; the companion is not moved here, and
            // it counts as having greeted already.
            w->act.label = label;
            w->act.greeted = 1;
        }
        w->ret_label = -1;
    }
    // Both paths end with gaze cleared, so a target set during an event does not outlive it.
    w->eye_on = 0;
    if (w->ready != 0 && w->model != nullptr)
        if (CharWatchControl* watch = w->model->GetWatchControl()) watch->state = CharWatchControl::STATE_RELAX;
    std::memset(w->eye_pos, 0, sizeof w->eye_pos);
    w->eye_set = 0;
    w->eye_range = 0;
}
