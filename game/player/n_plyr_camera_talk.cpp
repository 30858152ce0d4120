// What a companion's talk needs: whether it and the player see each other,
// which line it says and how (a subtitled voice at its head or a message
// window), the event camera that frames the pair, and the operations that
// place, turn and push the player.
#include <cmath>
#include <cstring>

#include "game/2d/layout_anim.h"
#include "game/2d/layout_msg.h"
#include "game/common/utility.h"
#include "game/enemy/ene_sight.h"
#include "game/graph3d/char_model_sub.h"
#include "game/ingame/ev_queue.h"
#include "game/ingame/map_area.h"
#include "game/map/MapCtrl.h"
#include "game/map/event_camera.h"
#include "game/player/n_plyr_camera.h"
#include "game/player/player.h"
#include "game/player/player_anime.h"
#include "game/player/plyr_look.h"
#include "game/player/plyr_mdl.h"
#include "game/player/plyr_mdl_life.h"
#include "game/player/plyr_sight.h"
#include "game/player/plyr_wrk.h"
#include "game/sound/subtitle.h"

namespace {

constexpr float kPi = 3.14159265358979f;
constexpr int kSerifKinds = 6;
// Indexed by companion. This is the face requested while a line plays, and PlyrCameraSerifIsEnd
// requests -1 once the line is over.
const int8_t npc_serif_face[NPC_NUM] = {5, 7};

// ---------------------------------------------------------------------------
// Dialogue: per companion and kind a list of variants, per variant its lines.

struct SerifVariant {
    const NPC_SERIF* lines;
    int8_t count;
};
struct SerifKind {
    const SerifVariant* variants;
    int8_t count;
};

// Type 0 is a voice. A negative third value tells PlyrCameraSerifStart2 that no second voice
// follows, while VOICE2 supplies one. A first value of -1 is a silent line: PlyrCameraSerifStart
// picks it and plays nothing.
#define VOICE(v) {0, v, -2}
#define VOICE2(v, w) {0, v, w}

const NPC_SERIF s0_0_0[] = {VOICE(4), VOICE(5)}, s0_0_1[] = {VOICE(7), VOICE(8)}, s0_0_2[] = {VOICE(9)},
                s0_0_3[] = {VOICE(10), VOICE(12)}, s0_0_4[] = {VOICE(11)}, s0_0_5[] = {VOICE(-1)};
const NPC_SERIF s0_1_0[] = {VOICE2(13, 15), VOICE2(13, 16)}, s0_1_1[] = {VOICE2(14, 16), VOICE2(14, 15)},
                s0_1_2[] = {VOICE2(14, 17), VOICE2(14, 23)};
const NPC_SERIF s0_2_0[] = {VOICE2(19, 21)}, s0_2_1[] = {VOICE2(18, 21)}, s0_2_2[] = {VOICE2(20, 22), VOICE2(12, 22)};
const NPC_SERIF s0_3_0[] = {VOICE(24), VOICE(26)}, s0_3_1[] = {VOICE(24), VOICE(25)}, s0_3_2[] = {VOICE(25), VOICE(28)};
const NPC_SERIF s0_4_0[] = {VOICE(25)}, s0_4_1[] = {VOICE(23), VOICE(25), VOICE(27)}, s0_4_2[] = {VOICE(23), VOICE(27)};
const NPC_SERIF s0_5_0[] = {VOICE(30), VOICE(31)};

const NPC_SERIF s1_0[] = {VOICE(32), VOICE(33)}, s1_none[] = {VOICE2(-1, -1)}, s1_3[] = {VOICE(34), VOICE(35)},
                s1_4[] = {VOICE(36), VOICE(37)}, s1_5[] = {VOICE2(38, -1), VOICE2(39, -1)};

// Counts the array's elements at compile time, so it must be given the array itself. On a pointer,
// sizeof would yield a wrong count.
#define VARIANT(a) {a, int8_t(sizeof(a) / sizeof((a)[0]))}
const SerifVariant v0_0[] = {VARIANT(s0_0_0), VARIANT(s0_0_1), VARIANT(s0_0_2),
                             VARIANT(s0_0_3), VARIANT(s0_0_4), VARIANT(s0_0_5)};
const SerifVariant v0_1[] = {VARIANT(s0_1_0), VARIANT(s0_1_1), VARIANT(s0_1_2)};
const SerifVariant v0_2[] = {VARIANT(s0_2_0), VARIANT(s0_2_1), VARIANT(s0_2_2)};
const SerifVariant v0_3[] = {VARIANT(s0_3_0), VARIANT(s0_3_1), VARIANT(s0_3_2)};
const SerifVariant v0_4[] = {VARIANT(s0_4_0), VARIANT(s0_4_1), VARIANT(s0_4_2)};
const SerifVariant v0_5[] = {VARIANT(s0_5_0)};
const SerifVariant v1_0[] = {VARIANT(s1_0)}, v1_1[] = {VARIANT(s1_none)}, v1_3[] = {VARIANT(s1_3)},
                   v1_4[] = {VARIANT(s1_4)}, v1_5[] = {VARIANT(s1_5)};
// Indexed by companion, then kind. The order of the variants matters, because VariantOf computes
// their index. Companion 1's kinds 1 and 2 share v1_1, whose only line is silent, so a lookup
// there succeeds without a voice.
const SerifKind npc_serif_tbl[NPC_NUM][kSerifKinds] = {
    {VARIANT(v0_0), VARIANT(v0_1), VARIANT(v0_2), VARIANT(v0_3), VARIANT(v0_4), VARIANT(v0_5)},
    {VARIANT(v1_0), VARIANT(v1_1), VARIANT(v1_1), VARIANT(v1_3), VARIANT(v1_4), VARIANT(v1_5)},
};
#undef VARIANT
#undef VOICE
#undef VOICE2

// ---------------------------------------------------------------------------
// Event cameras. A record whose label is -1 is one the game's data holds
// and this table does not: it is never chosen, and the talk runs without
// camera.

constexpr NPC_CAM kNoCam = {-1, {}, {}, {}, 0.0f, 0.0f};
// Number of records per kind that may be looked at. No entry may exceed 16, the length of both
// record arrays and of the candidate list in PlyrCameraEvCamStart.
constexpr int kNpc0Cams[kSerifKinds] = {16, 16, 16, 16, 16, 4};
// Only record 0 carries a label of 0 or more, so a draw for companion 0 and kind 0 ends there or
// finds nothing.
const NPC_CAM npc0_cam0[16] = {
    {0, {}, {52.51f, -44.37f, 288.67f}, {137.84f, -11.58f, 256.04f}, 0.47f, 0.0f},
    kNoCam, kNoCam, kNoCam, kNoCam, kNoCam, kNoCam, kNoCam,
    kNoCam, kNoCam, kNoCam, kNoCam, kNoCam, kNoCam, kNoCam, kNoCam,
};
const NPC_CAM npc_cam_none[16] = {kNoCam, kNoCam, kNoCam, kNoCam, kNoCam, kNoCam, kNoCam, kNoCam,
                                  kNoCam, kNoCam, kNoCam, kNoCam, kNoCam, kNoCam, kNoCam, kNoCam};

struct CamTable {
    const NPC_CAM* cams;
    int count;
};
// A null table means a companion or kind out of range. A table made only of kNoCam records is
// valid but yields no camera, and PlyrCameraEvCamStart returns 0 for both.
CamTable CamsOf(int n, int kind) {
    if (kind < 0 || kind >= kSerifKinds) return {nullptr, 0};
    if (n == 0) return {kind == 0 ? npc0_cam0 : npc_cam_none, kNpc0Cams[kind]};
    if (n == 1) return {npc_cam_none, 1};
    return {nullptr, 0};
}

PLYR_CAMERA_WRK* Wrk(int n) { return GetPlyrCameraWrk(n); }

// Yields an index from 0 to n - 1. The clamp keeps a draw that lands on n or beyond inside the
// array it will index, and a count of zero or less gives 0.
int Draw(int n) {
    if (n <= 0) return 0;
    const int r = GetRandValIByF(n);
    return r < 0 ? 0 : r >= n ? n - 1 : r;
}

// Companion 1 has a single variant per kind, so its index is 0. Companion 0's index follows the
// game state and may change between two calls, so a line number belongs to the variant that was
// current when it was picked.
int VariantOf(int n, int kind) {
    if (n != 0) return 0;
    return PlyrCameraGetSerifTbl(kind);
}

// The computed index is checked against the kind's count, because it comes from game state. With
// serif_tbl at 3, kind 0 gives index 6 or 7, past its six variants, and the result is null.
const SerifVariant* Variant(int n, int kind) {
    if (n < 0 || n >= NPC_NUM || kind < 0 || kind >= kSerifKinds) return nullptr;
    const SerifKind& k = npc_serif_tbl[n][kind];
    const int v = VariantOf(n, kind);
    return v >= 0 && v < k.count ? &k.variants[v] : nullptr;
}

const NPC_SERIF* Line(int n, int kind, int line) {
    const SerifVariant* v = Variant(n, kind);
    return v != nullptr && line >= 0 && line < v->count ? &v->lines[line] : nullptr;
}

// Places the voice at the companion's head when that position can be had, and otherwise plays it
// without a position, so the line is still heard.
void Voice(int n, int voice) {
    float head[4];
    if (PlyrCameraGetHeadPos(n, head, nullptr) != 0) SubTitleReq3D(1, voice, head);
    else SubTitleReq(1, voice);
}

// Stores the slot in msg_slot, where any value but -1 makes PlyrCameraSerifIsEnd wait for the
// window instead of the voice. Callers have already checked that the companion's work exists.
void Window(int n, int line) {
    PLYR_CAMERA_WRK* w = Wrk(n);
    w->act.msg_slot = LayoutAnimStart(5, 0);
    Anim2dMsgSetType(2);
    Anim2dMsgSet(113, line);
}

// The player's directed look at a companion's head.
CHAR_WATCH_PRM npc_look_prm;

// Ignores height, so two points one above the other are at distance 0. Callers that care about
// height must compare it themselves, as PlyrCameraPlyrPush does.
float HorizontalDistance(const float* a, const float* b) {
    const float dx = a[0] - b[0], dz = a[2] - b[2];
    return std::sqrt(dx * dx + dz * dz);
}

}  // namespace

// ---------------------------------------------------------------------------
// Tests

int PlyrCameraSightCheck(int n, float range, float angle) {
    PLYR_CAMERA_WRK* w = Wrk(n);
    if (w == nullptr || AllPlyrIsReady() == 0 || PlyrCameraIsDrawn(w, 0) == 0) return 0;
    float head[4], head_rot[4];
    if (PlyrCameraGetHeadPos(n, head, head_rot) == 0) return 0;
    // Both line tests must come back clear before any view angle is looked at, since something in
    // between blocks the sight in both directions.
    if (PlyrLineHitCheck(head) != 0) return 0;
    float eye[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    PlyrGetJointPos(2, eye, nullptr);
    if (MapAreaHitLineCheck(head, eye, GetPlyrAreaNo()) != 0) return 0;
    // The angle arrives in degrees and the view checks get radians: 60 becomes about 1.047.
    const float half = angle * kPi / 180.0f;
    // Bit 1 means the companion sees the player, bit 2 that the player sees the companion, so 3 is
    // mutual sight. A result of 0 also covers a companion or player that is not ready or not
    // drawn.
    int bits = 0;
    if (CheckEneView(head, eye, head_rot[1], range, half)) bits |= 1;
    if (CheckEneView(eye, head, PlyrGetJointRotY(2), range, half)) bits |= 2;
    return bits;
}

// Compares the horizontal distance between joint 27 of both characters with dist. A result of 0
// means either that the comparison failed or that a joint could not be read, so it does not prove
// the opposite relation.
int PlyrCameraDistCheck(int n, int8_t mode, float dist) {
    float a[4] = {0.0f, 0.0f, 0.0f, 1.0f}, b[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    if (PlyrCameraGetJointPos(n, 27, a, nullptr) == 0 || AllPlyrIsReady() == 0) return 0;
    const PLYR_WRK* p = PlyrGetCurWrk();
    if (p == nullptr || p->mdl == nullptr) return 0;
    PlyrGetJointPos(27, b, nullptr);
    const float d = HorizontalDistance(a, b);
    switch (mode) {
    // Modes 0 and 2 both include the limit: at a distance of exactly 50 with dist 50, each returns
    // 1.
    case 0: return d >= dist;
    case 1: return d == dist;
    case 2: return d <= dist;
    default: return 0;
    }
}

void PlyrCameraTalkFlgSet(int n, uint8_t bits) {
    if (PLYR_CAMERA_WRK* w = Wrk(n)) w->talk |= bits;
}

void PlyrCameraTalkFlgClr(int n, uint8_t bits) {
    if (PLYR_CAMERA_WRK* w = Wrk(n)) w->talk &= uint8_t(~bits);
}

// An index of NPC_NUM or more asks whether either companion has the bit. The parameter is
// unsigned, so a caller passing -1 arrives as 255 and gets that combined answer.
static int TalkBit(uint8_t n, uint8_t bit) {
    if (n >= NPC_NUM) return ((Wrk(0)->talk | Wrk(1)->talk) & bit) != 0;
    return (Wrk(n)->talk & bit) != 0;
}
int PlyrCameraIsTalking(uint8_t n) { return TalkBit(n, 1); }
int PlyrCameraIsSpeaking(uint8_t n) { return TalkBit(n, 2); }

// ---------------------------------------------------------------------------
// Dialogue

int PlyrCameraGetSerifTbl(int kind) {
    const int table = PlyrCameraGetHead()->serif_tbl;
    // Kind 0 holds its variants in pairs, the second of each pair for synchro mode: serif_tbl 1
    // gives index 2 normally and 3 in synchro mode.
    if (kind == 0) return 2 * table + (EvNowSynchroMode() ? 1 : 0);
    // Kind 5 has one variant, so the current table must not select another.
    if (kind == 5) return 0;
    return table;
}

// Returns -1 when there is no variant for the current state. Passing that on is harmless to the
// lookup, as Line rejects negative indices.
int PlyrCameraPickSerif(int n, int kind) {
    const SerifVariant* v = Variant(n, kind);
    return v != nullptr ? Draw(v->count) : -1;
}

// Returns the record's third value, which PlyrCameraSerifStart2 uses as a voice number. -1 stands
// for a missing line but is also stored in some records, while lines built with VOICE give -2.
int PlyrCameraGetSerifCam(int n, int kind, int line) {
    const NPC_SERIF* r = Line(n, kind, line);
    return r != nullptr ? r->extra : -1;
}

// Returns the line actually used, so that a caller who passed -1 for a random pick can hand the
// same index to PlyrCameraSerifStart2. The index comes back even if nothing was played.
int PlyrCameraSerifStart(int n, int kind, int line, int talking) {
    PLYR_CAMERA_WRK* w = Wrk(n);
    if (w == nullptr) return -1;
    if (line < 0) line = PlyrCameraPickSerif(n, kind);
    // Cleared before any early return, so that a line which does not start leaves no old window or
    // pending face for PlyrCameraSerifIsEnd to act on.
    w->act.msg_slot = -1;
    w->act.talk_pending = 0;
    const NPC_SERIF* r = Line(n, kind, line);
    if (r == nullptr) return line;
    if (r->type == 0) {
        int voice = r->line;
        if (voice < 0) return line;
        const SerifVariant* v = Variant(n, kind);
        // Extra voice for companion 0 in room 48 while the event queue has an entry. It acts as
        // one more line: the variant has two, so Draw(3) yields 0, 1 or 2, and 0 replaces the
        // picked voice by 6. The returned index remains that of the picked line.
        if (n == 0 && kind == 0 && VariantOf(n, kind) == 0 && w->room == 48 && EvQueueGetNext(0) >= 0 &&
            Draw(v->count + 1) == 0)
            voice = 6;
        Voice(n, voice);
        // The talking face is not requested here, because the voice may start later.
        // PlyrCameraSerifIsEnd requests it once the subtitle is running. A window opens at once,
        // so its face is requested directly.
        if (talking != 0) w->act.talk_pending = 1;
    } else if (r->type == 1) {
        Window(n, r->line);
        if (talking != 0) PlyrCameraFaceReq(int8_t(n), npc_serif_face[n], 1);
    }
    return line;
}

// Plays the second half of a line begun by PlyrCameraSerifStart. Call it after
// PlyrCameraSerifIsEnd has returned 1: msg_slot is not reset here, so a window still held there
// would be waited for in place of the new voice.
void PlyrCameraSerifStart2(int n, int kind, int line) {
    PLYR_CAMERA_WRK* w = Wrk(n);
    const NPC_SERIF* r = Line(n, kind, line);
    if (w == nullptr || r == nullptr) return;
    if (r->type == 0) {
        if (r->extra < 0) return;
        Voice(n, r->extra);
        w->act.talk_pending = 1;
    } else if (r->type == 1) {
        Window(n, r->line);
        PlyrCameraFaceReq(int8_t(n), npc_serif_face[n], 1);
    }
}

// Meant to be polled until it returns 1. It also does work on the way: it starts the talking face,
// releases a finished window and finally requests face -1, so a caller that stops polling early
// leaves these undone.
int PlyrCameraSerifIsEnd(int n) {
    PLYR_CAMERA_WRK* w = Wrk(n);
    if (w == nullptr) return 1;
    PLYR_CAMERA_ACT& a = w->act;
    if (a.msg_slot == -1) {
        if (a.talk_pending != 0) {
            // A voice that never plays (refused, or dropped before it
            // started) leaves nothing to wait for.
            if (SubTitleIsExec() == 0 && SubTitleIsEnd() == 0) return 0;
            if (SubTitleIsExec() != 0) PlyrCameraFaceReq(int8_t(n), npc_serif_face[n], 1);
            a.talk_pending = 0;
        }
        if (SubTitleIsEnd() == 0) return 0;
    } else {
        // The slot is reset only once the layout reaches state 4, and then forgotten, so a later
        // poll does not touch a slot that may by then belong to something else.
        if (LayoutAnimGetState(a.msg_slot) != 4) return 0;
        LayoutAnimReset(a.msg_slot);
        a.msg_slot = -1;
    }
    PlyrCameraFaceReq(int8_t(n), -1, 1);
    return 1;
}

// ---------------------------------------------------------------------------
// Cameras and the player

int PlyrCameraEvCamStart(int n, int kind, int8_t camera, int8_t label) {
    // A negative camera draws among the records with the wanted label, where label -1 accepts
    // every usable one. Otherwise camera is a direct index and label is ignored. On 0 no event
    // camera was requested, so the caller can go on without one.
    const CamTable t = CamsOf(n, kind);
    if (t.cams == nullptr) return 0;
    const NPC_CAM* cam = nullptr;
    if (camera < 0) {
        // Collects indices first, so that the draw is spread over matching records only. The size
        // of 16 must cover the largest count CamsOf returns.
        int candidates[16];
        int count = 0;
        for (int i = 0; i < t.count; ++i)
            if (t.cams[i].label >= 0 && (label == -1 || t.cams[i].label == label)) candidates[count++] = i;
        if (count == 0) return 0;
        cam = &t.cams[candidates[Draw(count)]];
    } else {
        if (camera >= t.count || t.cams[camera].label < 0) return 0;
        cam = &t.cams[camera];
    }
    const float pos[4] = {cam->pos[0], cam->pos[1], cam->pos[2], 1.0f};
    const float target[4] = {cam->target[0], cam->target[1], cam->target[2], 1.0f};
    PlyrCameraEvCamSet(cam->fov, cam->roll, pos, target);
    return 1;
}

// Makes the request before setting any value, and marks position and target as world coordinates.
// PlyrCameraEvCamEnd is the counterpart that cuts the camera and clears that flag.
void PlyrCameraEvCamSet(float fov, float roll, const float* pos, const float* target) {
    EventCameraReq();
    EventCameraSetWorldFlg(1);
    EventCameraSetPosition(pos);
    EventCameraSetTarget(target);
    EventCameraSetFov(fov);
    EventCameraSetRoll(roll);
}

void PlyrCameraEvCamEnd() {
    EventCameraCut();
    EventCameraSetWorldFlg(0);
}

// The fourth element of p is a yaw in degrees, not a w component: 90 becomes about 1.571 radians,
// and the position gets its own w of 1. An anim of -1 leaves the current animation running.
void PlyrCameraPlyrPlace(const float* p, int16_t anim) {
    const float pos[4] = {p[0], p[1], p[2], 1.0f};
    float yaw = kPi * p[3] / 180.0f;
    RotLimitChk(&yaw);
    const float rot[4] = {0.0f, yaw, 0.0f, 0.0f};
    PlyrSetPos(pos);
    PlyrSetRot(rot);
    if (anim != -1) SetPlyrAnime(anim, 0, 255, 255, 1, 0.0f);
}

void PlyrCameraPlyrToLabel(int n, int which, int label) {
    const NPC_LABEL* l = PlyrCameraGetLabel(n, label, nullptr);
    if (l == nullptr || (which != 0 && which != 1)) return;
    // Passes -1 so that placing starts no animation, as the next call starts animation 0 with its
    // own arguments.
    PlyrCameraPlyrPlace(which == 0 ? l->plyr_pos0 : l->plyr_pos1, -1);
    SetPlyrAnime(0, 255, 255, 255, 1, 0.0f);
}

// Directs the player's look at the companion's head, and with turn set also rotates the body. The
// look is left out if the head position cannot be read, but the turn still happens because it uses
// the work's position.
void PlyrCameraPlyrTurn(int n, int turn) {
    PLYR_CAMERA_WRK* w = Wrk(n);
    if (w == nullptr) return;
    float head[4];
    if (PlyrCameraGetHeadPos(n, head, nullptr) != 0) {
        // Starts from the shared look settings and replaces only the target in a copy, so
        // plyr_look_watch keeps its values. The copy has static storage, so the pointer passed on
        // outlives this call.
        npc_look_prm = plyr_look_watch;
        std::memcpy(npc_look_prm.target, head, sizeof head);
        PlyrLookPosSet(&npc_look_prm);
    }
    if (turn == 0) return;
    PLYR_WRK* p = PlyrGetCurWrk();
    if (p == nullptr) return;
    float rot[4] = {};
    GetTrgtRot(p->pos, w->pos, rot, 2);
    float yaw = rot[1];
    RotLimitChk(&yaw);
    // Only the yaw comes from the direction to the companion. The player's other rotation
    // components are carried over.
    const float r[4] = {p->rot[0], yaw, p->rot[2], p->rot[3]};
    PlyrSetRot(r);
    SetPlyrAnime(0, 0, 255, 255, 1, 0.0f);
}

void PlyrCameraPlyrLookEnd() { PlyrLookPosClear(); }

// Corrects pos in place so that it does not overlap a companion. Companions are handled in turn,
// so the second is tested against a pos the first may already have moved.
void PlyrCameraPlyrPush(float radius, int room, float* pos, const float* next) {
    for (int n = 0; n < NPC_NUM; ++n) {
        PLYR_CAMERA_WRK* w = Wrk(n);
        if (w->ready == 0 || w->active == 0 || w->drawn == 0 || w->room != room) continue;
        float joint[4] = {0.0f, 0.0f, 0.0f, 1.0f};
        if (PlyrCameraGetJointPos(n, 27, joint, nullptr) == 0) continue;
        // A companion more than 35 units above or below is on another level and does not push,
        // although the horizontal distance might be small.
        if (std::fabs(joint[1] - pos[1]) > 35.0f) continue;
        const float r = radius + 4.5f;
        if (HorizontalDistance(joint, pos) >= r) continue;
        // If next is also too close, pos goes onto the circle of radius r around the companion, in
        // the direction of next. With radius 5.5, r is 10 and pos ends 10 units from the joint. If
        // next is clear of the circle, pos simply takes it over.
        if (HorizontalDistance(joint, next) < r) {
            // Levels the joint with next, so that pos takes its height from next and not from the
            // companion's joint.
            joint[1] = next[1];
            float rot[4] = {};
            GetTrgtRot(joint, next, rot, 2);
            const float out[4] = {0.0f, 0.0f, r, 1.0f};
            float turned[4];
            RotVectorY(rot[1], turned, out);
            for (int i = 0; i < 3; ++i) pos[i] = joint[i] + turned[i];
        } else {
            for (int i = 0; i < 3; ++i) pos[i] = next[i];
        }
    }
}
