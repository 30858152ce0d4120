// The companions' label positions: where each may stand, with its room,
// facing, motions, the rectangles in which the player triggers it and the
// places the player is put during a talk; the choice of a label and the
// placing of a companion there.
#include <cstring>
#include <initializer_list>

#include "game/common/utility.h"
#include "game/ingame/ev_queue.h"
#include "game/ingame/map_area.h"
#include "game/map/MapLoad.h"
#include "game/map/map_rectangle.h"
#include "game/player/cat_ctrl.h"
#include "game/player/n_plyr_camera.h"
#include "game/player/player.h"
#include "game/player/plyr_wrk.h"
#include "vantor/vantor_log.h"

namespace {

constexpr float kPi = 3.14159265358979f;

struct Place {
    // x, y, z and the facing in degrees.
    float v[4];
};
// Only a filler for places a label does not use. PlyrCameraLabelMove does not test for it, so a
// label with move mode 0 or 1 needs a real second place.
constexpr Place kNone = {{-1.0f, -1.0f, -1.0f, -1.0f}};

// Turns one table row into a label. A -1 in a rectangle, motion or list column means none. The
// numbers are narrowed to 8 bits, apart from the room and the two rectangles, so motions and lists
// must stay below 128.
constexpr NPC_LABEL L(int side, int room, Place pos, int list, int greet, int report, int m64, int m65, int mode,
                      int m128, int m129, int door, int sp, int kind, int cat, Place p0 = kNone, Place pos2 = kNone,
                      Place p1 = kNone) {
    NPC_LABEL l{};
    l.side = int8_t(side);
    l.room = room;
    for (int i = 0; i < 4; ++i) {
        l.pos[i] = pos.v[i];
        l.plyr_pos0[i] = p0.v[i];
        l.pos2[i] = pos2.v[i];
        l.plyr_pos1[i] = p1.v[i];
    }
    l.mot_list = int8_t(list);
    l.greet_rect = greet;
    l.report_rect = report;
    l.mot_greet = int8_t(m64);
    l.mot_report = int8_t(m65);
    l.move_mode = int8_t(mode);
    l.mot_door = int8_t(m128);
    l.mot_return = int8_t(m129);
    l.door_list = int8_t(door);
    l.mot_special = int8_t(sp);
    l.kind = int8_t(kind);
    l.cat_pos = int8_t(cat);
    return l;
}

constexpr Place P(float x, float y, float z, float yaw) { return {{x, y, z, yaw}}; }

// Player places shared by several labels.
constexpr Place kHall = P(170, 0, 256, 246);
constexpr Place kStudy0 = P(82, -49, 137, 180), kStudy1 = P(84, -49, 130, 192);
constexpr Place kAttic = P(46, -49, 132, 245);
constexpr Place kDesk0 = P(87.37f, 0, 279.2f, 90), kDesk2 = P(148.77f, -0.9f, 285.77f, 0), kDesk1 = P(130, 0, 284, 90);

// A label's number is its index here and is also the index of its lock, so inserting a row shifts
// the labels after it. Rows 0 to 11 belong to side 0 and 12 to 19 to side 1.
const NPC_LABEL npc_label0[20] = {
    L(0, 48, P(141.27f, -0.3f, 253.03f, 90), 0, 1005, 1009, -1, -1, -1, 2, 3, 0, 6, 0, -1, kHall, kNone, kHall),
    L(0, 48, P(133.82f, -0.3f, 259.94f, 90), 0, 3005, 1007, 8, 9, 0, 2, 3, 0, -1, 0, -1, P(93, 0, 279.2f, 90),
      P(143.65f, -0.3f, 271.18f, 180), P(148, 0, 275, 222)),
    L(0, 48, P(152.56f, -0.3f, 243.62f, 0), 1, 1005, 1009, -1, -1, -1, 4, 5, 0, -1, 0, 0, kHall, kNone, kHall),
    L(0, 48, P(132.56f, -0.3f, 263.7f, 0), 2, -1, -1, -1, -1, -1, -1, -1, -1, -1, 1, -1),
    L(0, 48, P(92.88f, -0.6f, 174.12f, 180), 3, 1006, 1010, 14, 15, 0, 12, 11, 1, -1, 0, -1, P(175, 0, 193, 270),
      P(112.61f, 0, 177.73f, 180), P(107, 0, 178, 253)),
    L(0, 48, P(107.58f, 0, 212.75f, 180), 4, 1001, 1016, -1, -1, -1, 19, -1, 2, 22, 0, -1, P(160, 0, 197, 0), kNone,
      P(160, 0, 197, 0)),
    L(0, 48, P(115.5f, -0.6f, 241.8f, -90), 4, 2001, 1011, -1, -1, -1, 19, -1, 3, -1, 0, -1, P(98, 0, 242, 90), kNone,
      P(98, 0, 242, 90)),
    L(0, 48, P(148.77f, -0.9f, 286.77f, 0), 5, 2001, 1007, 25, 17, 0, 20, -1, 4, -1, 0, -1, kDesk0, kDesk2, kDesk1),
    L(0, 48, P(108.45f, 0, 211.17f, 0), 6, 2001, 1012, -1, -1, -1, 21, -1, 5, -1, 0, -1, P(107, 0, 238, 180), kNone,
      P(107, 0, 238, 180)),
    L(0, 50, P(81.94f, -51.01f, 113.31f, 0), 7, 5001, 5002, 34, 35, -1, 30, 31, 6, -1, 0, -1, kStudy0, kNone, kStudy1),
    L(0, 50, P(81.94f, -51.01f, 113.31f, 0), 8, 5001, 5002, -1, -1, -1, 32, 33, 6, -1, 0, 1, kStudy0, kNone, kStudy1),
    L(0, 50, P(24.3f, -50.11f, 136.59f, 270), 10, 5001, 5003, -1, -1, -1, 38, -1, 7, -1, 0, -1, kAttic, kNone, kAttic),
    L(1, 48, P(152.56f, -0.3f, 243.62f, 0), 1, 1005, 1009, -1, -1, -1, 4, 5, 0, -1, 0, 0, kHall, kNone, kHall),
    L(1, 48, P(132.56f, -0.3f, 263.7f, 0), 2, -1, -1, -1, -1, -1, -1, -1, -1, -1, 1, -1),
    L(1, 48, P(148.77f, -0.9f, 286.77f, 0), 5, 2001, 1007, 25, 17, 0, 20, -1, 4, -1, 0, -1, kDesk0, kDesk2, kDesk1),
    L(1, 50, P(81.94f, -51.01f, 113.31f, 0), 7, 5001, 5002, 34, 35, -1, 30, 31, 6, -1, 0, -1, kStudy0, kNone, kStudy1),
    L(1, 50, P(81.94f, -51.01f, 113.31f, 0), 8, 5001, 5002, -1, -1, -1, 32, 33, 6, -1, 0, 1, kStudy0, kNone, kStudy1),
    L(1, 50, P(81.74f, -49.9f, 108.58f, 0), 9, -1, -1, -1, -1, -1, -1, -1, -1, -1, 2, -1),
    L(1, 50, P(24.3f, -50.11f, 136.59f, 270), 10, 5001, 5003, -1, -1, -1, 38, -1, 7, -1, 0, -1, kAttic, kNone, kAttic),
    L(1, 50, P(23.77f, -50.11f, 136.6f, 270), 11, -1, -1, -1, -1, -1, -1, -1, -1, -1, 1, -1),
};

const NPC_LABEL npc_label1[2] = {
    L(0, 48, P(155.25f, 0, 244.65f, 0), 0, 1005, 1009, -1, -1, -1, 4, -1, 0, -1, 0, -1, kHall, kNone, kHall),
    L(1, 48, P(148.05f, -0.2f, 242.55f, 176), 2, -1, -1, -1, -1, -1, -1, -1, -1, -1, 1, -1),
};

const NPC_LABEL* const npc_label_tbl[NPC_NUM] = {npc_label0, npc_label1};
// Must match the rows of the tables above, as Label and PlyrCameraPickLabel trust these counts.
// They must not exceed NPC_LABEL_LOCK_NUM, the size of the candidate list.
const int8_t npc_label_num[NPC_NUM] = {20, 2};

// Motion lists: the first motion is the label's base motion, the others
// its idle variants.
const int8_t npc0_mot[12][1] = {{0}, {1}, {10}, {11}, {16}, {17}, {18}, {28}, {29}, {0}, {37}, {40}};
const int8_t npc1_mot0[] = {0, 1, 2, 3}, npc1_mot1[] = {11, 12, 13}, npc1_mot2[] = {16};
const int8_t* const npc1_mot[3] = {npc1_mot0, npc1_mot1, npc1_mot2};
// The lists are reached through bare pointers, so these lengths are the only bound on a draw from
// them.
const int8_t npc1_mot_num[3] = {4, 3, 1};

// Facial expressions by motion (-1 none).
struct FaceTable {
    int8_t face[48];
};

constexpr FaceTable Faces0() {
    FaceTable t{};
    // Zero is itself an expression, so the motions without one have to be filled with -1 first.
    for (int8_t& f : t.face) f = -1;
    for (int m : {1, 29, 37, 43, 44, 45, 46, 47}) t.face[m] = 0;
    for (int m : {10, 40, 41, 42}) t.face[m] = 24;
    return t;
}
constexpr FaceTable Faces1() {
    FaceTable t{};
    for (int m = 0; m < 40; ++m) t.face[m] = 23;
    // Must follow the loop above, which has already given motion 10 the value 23.
    for (int m : {10, 40, 41, 42}) t.face[m] = 24;
    for (int m = 43; m < 48; ++m) t.face[m] = 0;
    return t;
}
constexpr FaceTable FacesCat() {
    FaceTable t{};
    t.face[0] = 24;
    return t;
}
constexpr FaceTable FacesNpc1() {
    FaceTable t{};
    for (int m = 0; m < 16; ++m) t.face[m] = 24;
    t.face[16] = 25;
    return t;
}
constexpr FaceTable npc_face0_0 = Faces0(), npc_face0_1 = Faces1(), npc_face_cat = FacesCat(),
                    npc_face1 = FacesNpc1();
// Entries 0 and 1 are for companion 0's two tables, 2 and 3 for the cat model under either table,
// and 4 for companion 1. Motions at or past the count have no expression.
const int npc_face_num[6] = {48, 48, 8, 8, 24, 0};

// Door lists: event-rectangle labels (-1: an entry without rectangle).
const int32_t npc0_door0[] = {1004}, npc0_door1[] = {1000, 1018}, npc0_door_none[] = {-1, -1},
              npc0_door6[] = {5001, 5002, 5004};
const int32_t* const npc0_door[8] = {npc0_door0, npc0_door1, npc0_door_none, npc0_door_none,
                                     npc0_door_none, npc0_door_none, npc0_door6, npc0_door_none};
// A list may count entries of -1, as list 7 does with two; the door check passes over them.
const int8_t npc0_door_num[8] = {1, 2, 1, 1, 1, 1, 3, 2};
const int32_t npc1_door0[] = {1004}, npc1_door1[] = {1041, 1043};
const int32_t* const npc1_door[2] = {npc1_door0, npc1_door1};
const int8_t npc1_door_num[2] = {1, 2};

// {player room, room of the current label, room to move to}.
const int32_t npc_area0[10][3] = {
    {47, 48, 50}, {47, 50, 48}, {47, 49, 48}, {52, 48, 49}, {52, 50, 48},
    {52, 49, 48}, {49, 48, 50}, {49, 50, 48}, {50, 48, 49}, {50, 49, 48},
};

// Indexed by 2 * companion + side: companion 0 gets room 48 on side 0 and 50 on side 1, companion
// 1 gets 48 on both.
const int kind0_arg[4] = {48, 50, 48, 48};

PLYR_CAMERA_WRK* Wrk(int n) { return GetPlyrCameraWrk(n); }

// Gives null for an unknown companion and for a label that is negative or past the table; the
// readers below turn that into their "none" value.
const NPC_LABEL* Label(int n, int label) {
    if (n < 0 || n >= NPC_NUM || label < 0 || label >= npc_label_num[n]) return nullptr;
    return &npc_label_tbl[n][label];
}

// A draw of 0..n-1.
int Draw(int n) {
    if (n <= 0) return 0;
    const int r = GetRandValIByF(n);
    // Keeps the result a valid index for the candidate and motion lists even if the generator
    // returns n itself.
    return r < 0 ? 0 : r >= n ? n - 1 : r;
}

bool QueueHas(int q) { return EvQueueGetNext(q) >= 0; }

int8_t SpecialMark() {
    const int room = GetPlyrAreaNo();
    // Any value but -1 makes PlyrCameraPickLabel leave out labels whose special motion is 22, so
    // those can be chosen only while the player is in room 49 or 51.
    return room == 49 || room == 51 ? int8_t(-1) : int8_t(22);
}

}  // namespace

const NPC_LABEL* PlyrCameraGetLabel(int n, int label, int8_t* count) {
    // The count is filled in even when the label itself is not valid.
    if (count != nullptr) *count = n >= 0 && n < NPC_NUM ? npc_label_num[n] : 0;
    return Label(n, label);
}

int PlyrCameraGetLabel84(int n, int label) {
    const NPC_LABEL* l = Label(n, label);
    return l != nullptr ? l->kind : 0;
}

int PlyrCameraGetLabel60(int n, int label) {
    const NPC_LABEL* l = Label(n, label);
    return l != nullptr ? l->move_mode : -1;
}

int PlyrCameraGetLabelMot2(int n, int label) {
    const NPC_LABEL* l = Label(n, label);
    return l != nullptr ? l->mot_greet : -1;
}

int PlyrCameraLabelIsPlyrArea(int n, int label) {
    const NPC_LABEL* l = Label(n, label);
    // The test for -1 keeps a label without a room from matching a player area of -1.
    return l != nullptr && l->room != -1 && l->room == GetPlyrAreaNo();
}

const int8_t* PlyrCameraGetMotList(int n, int list, int8_t* count) {
    if (count != nullptr) *count = 0;
    if (n == 0 && list >= 0 && list < 12) {
        if (count != nullptr) *count = 1;
        return npc0_mot[list];
    }
    if (n == 1 && list >= 0 && list < 3) {
        if (count != nullptr) *count = npc1_mot_num[list];
        return npc1_mot[list];
    }
    return nullptr;
}

int PlyrCameraGetMotFace(int n, int motion) {
    if (motion < 0) return -1;
    const FaceTable* t = nullptr;
    int count = 0;
    if (n == 0) {
        const int table = PlyrCameraGetFacialTbl();
        // Only tables 0 and 1 carry expressions for companion 0.
        if (table > 1) return -1;
        if (PlyrCameraIsCatMdl(Wrk(0))) {
            t = &npc_face_cat;
            // The cat model has one table of expressions for both settings, with its counts two
            // places further on.
            count = npc_face_num[2 + table];
        } else {
            t = table == 0 ? &npc_face0_0 : &npc_face0_1;
            count = npc_face_num[table];
        }
    } else if (n == 1) {
        t = &npc_face1;
        count = npc_face_num[4];
    }
    if (t == nullptr || motion >= count) return -1;
    return t->face[motion];
}

int PlyrCameraLabelMotPlay(int8_t n, int kind, int label, int8_t blend) {
    const NPC_LABEL* l = Label(n, label);
    if (l == nullptr) return -1;
    int motion = -1;
    if (kind == 0 || kind == 1) {
        int8_t count = 0;
        const int8_t* list = PlyrCameraGetMotList(n, l->mot_list, &count);
        if (list != nullptr && kind == 0 && count > 0) motion = list[0];
        // Skips the base motion at index 0. Companion 1's list 0 has four motions, so Draw(3)
        // gives 0 to 2 and picks index 1, 2 or 3.
        if (list != nullptr && kind == 1 && count > 1) motion = list[1 + Draw(count - 1)];
    } else {
        switch (kind) {
        case 2: motion = l->mot_greet; break;
        case 3: motion = l->mot_report; break;
        case 4: motion = l->mot_door; break;
        case 5: motion = l->mot_return; break;
        case 6: motion = l->mot_special; break;
        default: break;
        }
    }
    // The current motion and face go on untouched, and callers read the -1 as nothing to wait for.
    if (motion < 0) return -1;
    PlyrCameraMotPlay(n, int8_t(motion), blend);
    PlyrCameraFacialCall(n, int8_t(PlyrCameraGetMotFace(n, motion)));
    return motion;
}

void PlyrCameraSetLabelPos(int8_t n, int room, const float* p) {
    const float pos[4] = {p[0], p[1], p[2], 1.0f};
    // Degrees become radians: 270 gives about 4.71, more than half a turn, and goes through
    // RotLimitChk before it is used.
    float yaw = kPi * p[3] / 180.0f;
    RotLimitChk(&yaw);
    PlyrCameraSetPos(n, uint8_t(room), pos, yaw);
}

void PlyrCameraLabelMove(int8_t n, int label) {
    // Moves the companion to the label's second place but keeps its label number, motion and gaze.
    if (const NPC_LABEL* l = Label(n, label)) PlyrCameraSetLabelPos(n, l->room, l->pos2);
}

int PlyrCameraSetPosLabel(int8_t n, int label) {
    // A negative label is handed back with nothing changed, so the companion stays where it is.
    if (label < 0) return label;
    const NPC_LABEL* l = Label(n, label);
    PLYR_CAMERA_WRK* w = Wrk(n);
    if (l == nullptr || w == nullptr) {
        Vantor_LogPrintf("***ERR!! companion %d: label %d ignored\n", n, label);
        return -1;
    }
    int8_t count = 0;
    const int8_t* list = PlyrCameraGetMotList(n, l->mot_list, &count);
    // A label with a special motion gets no base motion here; PlyrCameraGreetMotStep plays the
    // special one and then the base.
    const int motion = l->mot_list >= 0 && l->mot_special < 0 && list != nullptr && count > 0 ? list[0] : -1;
    if (n == 0) {
        // Kind 2 needs the cat model and the other kinds the normal one. The change is made only
        // when the model differs, and before the motion is called on it.
        if (l->kind == 2) {
            if (!PlyrCameraIsCatMdl(w)) PlyrCameraMdlChange(0, 3, 0);
        } else if (PlyrCameraIsCatMdl(w)) {
            PlyrCameraMdlChange(0, -1, 0);
        }
        PLYR_CAMERA* head = PlyrCameraGetHead();
        if (l->cat_pos >= 0) {
            head->cat_pos = l->cat_pos;
            // The cat is tied to a place only by labels that name one; the next label without one
            // releases it, once.
            CatSetFixPos(0, l->cat_pos);
        } else if (head->cat_pos != -1) {
            head->cat_pos = -1;
            CatSetFixPos(0, -1);
        }
    }
    // Tested before the companion is placed, while the work's room can still be compared with the
    // new one; a new room allows chat 3 again.
    if (l->room != w->room) w->act.chat3_done = 0;
    PlyrCameraSetLabelPos(n, l->room, l->pos);
    if (motion >= 0) PlyrCameraMotCall(n, int8_t(motion), 0);
    PlyrCameraSetEyeTarget(n, 0);
    PlyrCameraSetEyePos(n, nullptr, 0);
    w->act.label = int8_t(label);
    return label;
}

// Collects the labels that are unlocked, on the wanted side and past each filter, then draws one
// with equal weight. Room -1 accepts any room. Returns -1 when none is left, and moves nobody.
int PlyrCameraPickLabel(int n, int side, int room, int allow_kind, int allow_cat, int need_report, int8_t mark) {
    PLYR_CAMERA_WRK* w = Wrk(n);
    if (w == nullptr) return -1;
    int candidates[NPC_LABEL_LOCK_NUM];
    int count = 0;
    for (int i = 0; i < npc_label_num[n]; ++i) {
        const NPC_LABEL& l = npc_label_tbl[n][i];
        if (w->lock[i] != 0 || l.side != side) continue;
        if (room != -1 && l.room != room) continue;
        if (allow_kind == 0 && l.kind != 0) continue;
        if (allow_cat == 0 && l.cat_pos >= 0) continue;
        if (need_report != 0 && l.report_rect == -1) continue;
        if (mark != -1 && l.mot_special == 22) continue;
        candidates[count++] = i;
    }
    return count == 0 ? -1 : candidates[Draw(count)];
}

int PlyrCameraSetRandLabel(int8_t n, int room, int plain) {
    PLYR_CAMERA_WRK* w = Wrk(n);
    if (w == nullptr) return -1;
    int label;
    const int side = MapAreaSideGet();
    if (n == 0) {
        // A waiting reward allows only labels of kind 0, and with queue 0 filled the label must
        // also have a report rectangle, or the report could not be triggered.
        const int allow_kind = !QueueHas(0) && !QueueHas(1) && plain == 0;
        label = PlyrCameraPickLabel(0, side, room, allow_kind, CatIsHeld(0) == 0, QueueHas(0), SpecialMark());
    } else {
        label = PlyrCameraPickLabel(n, side, room, 1, 1, 0, -1);
    }
    w->act.greeted = 0;
    w->ec = 0;
    // With no candidate the companion keeps its place, but the caller still receives -1.
    if (label >= 0) PlyrCameraSetPosLabel(n, label);
    return label;
}

int PlyrCameraAreaLabel(int8_t n, int label, int player_room) {
    PLYR_CAMERA_WRK* w = Wrk(n);
    if (w == nullptr) return label;
    // The area table is for companion 0; the other one keeps its label.
    if (n != 0) {
        w->ec = 0;
        return label;
    }
    const NPC_LABEL* cur = Label(0, label);
    if (cur == nullptr) return label;
    const CAT_WRK* cat = CatGetWrk(0);
    // Labels that place the cat are offered only while it is in the companion's present room and
    // not held.
    const int allow_cat = cat != nullptr && cat->room == cur->room && CatIsHeld(0) == 0;
    const int allow_kind = !QueueHas(0) && !QueueHas(1);
    for (const auto& row : npc_area0) {
        // With the player in room 47 and the companion's label in room 48, the first row matches
        // and a label in room 50 is looked for.
        if (row[0] != player_room || row[1] != cur->room) continue;
        const int picked =
            PlyrCameraPickLabel(0, MapAreaSideGet(), row[2], allow_kind, allow_cat, QueueHas(0), SpecialMark());
        // If the target room has no free label and no other row fits, the present label is
        // returned at the end.
        if (picked < 0) continue;
        w->act.greeted = 0;
        w->ec = 0;
        return picked;
    }
    return label;
}

// Kind 0 places the companion in its starting room for the present side, kind 2 lets it follow the
// player's area, and any other kind draws a label in any room.
int PlyrCameraActSetLabel(PLYR_CAMERA_ACT* act, int8_t kind) {
    const int8_t n = act->npc;
    if (kind == 0) {
        const int side = MapAreaSideGet() == 1 ? 1 : 0;
        const int room = n >= 0 && n < NPC_NUM ? kind0_arg[2 * n + side] : 48;
        act->label = int8_t(PlyrCameraSetRandLabel(n, room, 1));
    } else if (kind == 2) {
        if (act->label >= 0) {
            const int next = PlyrCameraAreaLabel(n, act->label, GetPlyrAreaNo());
            // Before the greeting is over the companion keeps its label, but it is still placed on
            // it again below.
            if (act->greet_state == 2 && next != act->label) act->label = int8_t(next);
            PlyrCameraSetPosLabel(n, act->label);
        }
    } else if (act->greet_state == 2) {
        act->label = int8_t(PlyrCameraSetRandLabel(n, -1, 0));
    }
    return 1;
}

int PlyrCameraLabelDoorCheck(int n, int which, int label) {
    const NPC_LABEL* l = Label(n, label);
    const PLYR_WRK* p = PlyrGetCurWrk();
    if (l == nullptr || p == nullptr) return 0;
    // A negative rectangle is never entered, which covers labels without one and the -1 entries in
    // the door lists.
    auto in = [&](int32_t rect) { return rect >= 0 && MrecIsInEvent(p->pos, rect, p->floor) != 0; };
    if (which == 0) return in(l->greet_rect);
    if (which == 1) return in(l->report_rect);
    // 0 asks for the greet rectangle, 1 for the report rectangle and 3 for the door list; any
    // other number gives 0.
    if (which != 3 || l->door_list < 0) return 0;
    const int32_t* list = nullptr;
    int count = 0;
    if (n == 0 && l->door_list < 8) {
        list = npc0_door[l->door_list];
        count = npc0_door_num[l->door_list];
    } else if (n == 1 && l->door_list < 2) {
        list = npc1_door[l->door_list];
        count = npc1_door_num[l->door_list];
    }
    for (int i = 0; i < count; ++i)
        if (in(list[i])) return 1;
    return 0;
}

int PlyrCameraAreaIsDrawn(int room) {
    // A room may sit in either of the two map buffers, and it counts only if that buffer is also
    // being drawn.
    for (int b = 0; b < 2; ++b)
        if (MapLoadGetRoomArea(b) == room && MapLoadCheckDrawFlg(b) != 0) return 1;
    return 0;
}

int EvNowSynchroMode() { return MapAreaSideGet() == 1; }
