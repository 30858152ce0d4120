// The damage camera's shots: the table, the shuffle and the cut to the next
// shot not blocked by a wall.
#include "game/map/dmg_cam_shot.h"

#include <cstring>

#include "game/common/utility.h"
#include "game/enemy/ene_route.h"
#include "game/player/player.h"
#include "game/player/unit_ctl.h"
#include "game/graph3d/gra3d.h"
#include "game/map/map_camera_approach.h"
#include "game/photo/photo_mode.h"
#include "game/player/plyr_sight.h"
#include "game/player/plyr_mdl.h"
#include "vantor/vantor_rand.h"

// The first row of hold kind 0: the camera behind and above the player's
// left, looking past her, both turned by her facing. Rows whose values are
// not known take these.
#define kFirstPos {-18.33f, -21.12f, -20.31f, 1.0f}
#define kFirstTgt {-10.85f, -22.15f, -13.19f, 1.0f}

// Picks and runs the camera shots for one kind of hold. DmgCamShotInit gathers the table rows of
// the kind, shuffles an order over them and cuts to the first usable one; DmgCamShotMain then
// counts the shot's time down each frame and updates the parts that follow their base, and
// DmgCamShotNext moves on when the time is up. Shots are worked out in dmg_cam_shot and copied to
// the approach camera's shot_pos and shot_tgt. Init must run first, since the other two read the
// count, order and timer it sets.
const DMG_CAM_SHOT_DAT dmg_cam_shot_dat[kDmgCamShotRows] = {
    {0, 0, 0, kFirstPos, 0, 0, kFirstTgt},
    {0, 0, 0, kFirstPos, 0, 0, kFirstTgt},
    {0, 0, 0, kFirstPos, 0, 0, kFirstTgt},
    {0, 0, 0, kFirstPos, 0, 0, kFirstTgt},
    {0, 0, 0, kFirstPos, 0, 0, kFirstTgt},
    {0, 0, 0, kFirstPos, 0, 0, kFirstTgt},
    {0, 0, 0, kFirstPos, 0, 0, kFirstTgt},
    {1, 0, 0, kFirstPos, 0, 0, kFirstTgt},
    {1, 0, 0, kFirstPos, 0, 0, kFirstTgt},
    {1, 0, 0, kFirstPos, 0, 0, kFirstTgt},
    {1, 0, 0, kFirstPos, 0, 0, kFirstTgt},
    {1, 0, 0, kFirstPos, 0, 0, kFirstTgt},
    {1, 0, 0, kFirstPos, 0, 0, kFirstTgt},
    {1, 0, 0, kFirstPos, 0, 0, kFirstTgt},
    {1, 0, 0, kFirstPos, 0, 0, kFirstTgt},
    {2, 1, 3, {0.0f, 0.0f, 3.0f, 1.0f}, 1, 1, {0.0f, 0.0f, 0.0f, 1.0f}},
    {2, 0, 0, kFirstPos, 0, 0, kFirstTgt},
    {2, 0, 0, kFirstPos, 0, 0, kFirstTgt},
    {2, 0, 0, kFirstPos, 0, 0, kFirstTgt},
    {2, 0, 0, kFirstPos, 0, 0, kFirstTgt},
    {2, 0, 0, kFirstPos, 0, 0, kFirstTgt},
    {2, 0, 0, kFirstPos, 0, 0, kFirstTgt},
    {2, 0, 0, kFirstPos, 0, 0, kFirstTgt},
    {3, 0, 0, kFirstPos, 0, 0, kFirstTgt},
    {3, 0, 0, kFirstPos, 0, 0, kFirstTgt},
    {3, 0, 0, kFirstPos, 0, 0, kFirstTgt},
    {3, 0, 0, kFirstPos, 0, 0, kFirstTgt},
    {3, 0, 0, kFirstPos, 0, 0, kFirstTgt},
    {3, 0, 0, kFirstPos, 0, 0, kFirstTgt},
    {3, 0, 0, kFirstPos, 0, 0, kFirstTgt},
    {4, 0, 0, kFirstPos, 0, 0, kFirstTgt},
    {4, 0, 0, kFirstPos, 0, 0, kFirstTgt},
    {4, 0, 0, kFirstPos, 0, 0, kFirstTgt},
    {4, 0, 0, kFirstPos, 0, 0, kFirstTgt},
    {4, 0, 0, kFirstPos, 0, 0, kFirstTgt},
    {4, 0, 0, kFirstPos, 0, 0, kFirstTgt},
    {4, 0, 0, kFirstPos, 0, 0, kFirstTgt},
    {4, 0, 0, kFirstPos, 0, 0, kFirstTgt},
    {4, 0, 0, kFirstPos, 0, 0, kFirstTgt},
    {5, 0, 0, kFirstPos, 0, 0, kFirstTgt},
    {5, 0, 0, kFirstPos, 0, 0, kFirstTgt},
    {5, 0, 0, kFirstPos, 0, 0, kFirstTgt},
    {5, 0, 0, kFirstPos, 0, 0, kFirstTgt},
    {5, 0, 0, kFirstPos, 0, 0, kFirstTgt},
    {6, 0, 0, kFirstPos, 0, 0, kFirstTgt},
    {6, 0, 0, kFirstPos, 0, 0, kFirstTgt},
    {6, 0, 0, kFirstPos, 0, 0, kFirstTgt},
    {6, 0, 0, kFirstPos, 0, 0, kFirstTgt},
    {6, 0, 0, kFirstPos, 0, 0, kFirstTgt},
    {6, 0, 0, kFirstPos, 0, 0, kFirstTgt},
    {6, 0, 0, kFirstPos, 0, 0, kFirstTgt},
    {7, 0, 0, kFirstPos, 0, 0, kFirstTgt},
    {7, 0, 0, kFirstPos, 0, 0, kFirstTgt},
    {7, 0, 0, kFirstPos, 0, 0, kFirstTgt},
    {7, 0, 0, kFirstPos, 0, 0, kFirstTgt},
    {7, 0, 0, kFirstPos, 0, 0, kFirstTgt},
    {7, 0, 0, kFirstPos, 0, 0, kFirstTgt},
    {8, 0, 0, kFirstPos, 0, 0, kFirstTgt},
    {8, 0, 0, kFirstPos, 0, 0, kFirstTgt},
    {8, 0, 0, kFirstPos, 0, 0, kFirstTgt},
    {8, 0, 0, kFirstPos, 0, 0, kFirstTgt},
    {8, 0, 0, kFirstPos, 0, 0, kFirstTgt},
    {8, 0, 0, kFirstPos, 0, 0, kFirstTgt},
    {9, 0, 0, kFirstPos, 0, 0, kFirstTgt},
    {9, 0, 0, kFirstPos, 0, 0, kFirstTgt},
    {9, 0, 0, kFirstPos, 0, 0, kFirstTgt},
    {9, 0, 0, kFirstPos, 0, 0, kFirstTgt},
    {9, 0, 0, kFirstPos, 0, 0, kFirstTgt},
    {9, 0, 0, kFirstPos, 0, 0, kFirstTgt},
    {9, 0, 0, kFirstPos, 0, 0, kFirstTgt},
    {10, 0, 0, kFirstPos, 0, 0, kFirstTgt},
    {10, 0, 0, kFirstPos, 0, 0, kFirstTgt},
    {10, 0, 0, kFirstPos, 0, 0, kFirstTgt},
    {10, 0, 0, kFirstPos, 0, 0, kFirstTgt},
    {11, 0, 0, kFirstPos, 0, 0, kFirstTgt},
    {11, 0, 0, kFirstPos, 0, 0, kFirstTgt},
    {11, 0, 0, kFirstPos, 0, 0, kFirstTgt},
    {11, 0, 0, kFirstPos, 0, 0, kFirstTgt},
    {11, 0, 0, kFirstPos, 0, 0, kFirstTgt},
    {11, 0, 0, kFirstPos, 0, 0, kFirstTgt},
    {13, 1, 0, kFirstPos, 1, 0, {-305.05f, -46.44f, -337.69f, 1.0f}},
    {14, 0, 0, kFirstPos, 0, 0, kFirstTgt},
    {14, 0, 0, kFirstPos, 0, 0, kFirstTgt},
    {14, 0, 0, kFirstPos, 0, 0, kFirstTgt},
    {14, 0, 0, kFirstPos, 0, 0, kFirstTgt},
    {14, 0, 0, kFirstPos, 0, 0, kFirstTgt},
    {14, 0, 0, kFirstPos, 0, 0, kFirstTgt},
};

#undef kFirstPos
#undef kFirstTgt

DMG_CAM_SHOT dmg_cam_shot[kDmgCamShotMax];
int dmg_cam_shot_num;
// Indices into dmg_cam_shot in shuffled order. dmg_cam_cur is a place in this order, not an index
// of a shot; ShotAt goes from one to the other.
int dmg_cam_order[kDmgCamShotMax];
int dmg_cam_cur;
float dmg_cam_time;

namespace {

constexpr float kTwo31 = 2147483648.0f;
// Shots of this kind do not run down their time in DmgCamShotMain, so the view stays on the one
// shot.
constexpr int kFrozenKind = 13;

signed char s_kind = 0;

float RandUnit() { return static_cast<float>(Vantor_Rand()) / kTwo31; }

// From 90 to 150, counted down by the step of PlyrGaugeTimeStep.
void NewShotTime() { dmg_cam_time = 90.0f + 60.0f * RandUnit(); }

// The base point and its facing.
void Base(int base, const APPROACH_CAMERA* ac, const PLYR_WRK* pl, float* point, float* facing) {
    // May be null: the bases that need the enemy then break out of the switch to the camera's
    // present position with the player's facing.
    ENE_WRK* ene = ac->ene;
    float a[4], b[4];
    switch (base) {
        case 0:
            std::memcpy(point, pl->pos, 4 * sizeof(float));
            *facing = pl->rot[1];
            return;
        case 1:
            std::memcpy(point, pl->pos, 4 * sizeof(float));  // kept when there is no model
            PlyrGetJointPos(2, point, nullptr);
            *facing = pl->rot[1];
            return;
        case 2:
            if (ene == nullptr) break;
            std::memcpy(point, ene->body_pos, 4 * sizeof(float));
            *facing = ene->rot[1];
            return;
        case 3:
            if (ene == nullptr) break;
            std::memcpy(point, ene->head_pos, 4 * sizeof(float));  // kept when the model lacks the joint
            EneGetJointPos(ene, 2, point, nullptr);
            *facing = ene->rot[1];
            return;
        case 4:
        case 5: {
            if (ene == nullptr) break;
            // Base 4 lies midway between the player's position and the enemy's body; base 5 uses
            // joint 2 of both, each preset with a fallback position first.
            if (base == 4) {
                std::memcpy(a, pl->pos, sizeof a);
                std::memcpy(b, ene->body_pos, sizeof b);
            } else {
                std::memcpy(a, pl->pos, sizeof a);
                PlyrGetJointPos(2, a, nullptr);
                std::memcpy(b, ene->head_pos, sizeof b);
                EneGetJointPos(ene, 2, b, nullptr);
            }
            GetMidPos(point, a, b);
            float rot[4] = {0, 0, 0, 0};
            // The facing runs from the player's end towards the midpoint, so offsets turn with the
            // line between the two rather than with either one's own facing.
            GetTrgtRot(a, point, rot, 2);
            *facing = rot[1];
            return;
        }
        default:
            break;
    }
    std::memcpy(point, gra3dcamGetPosition(), 4 * sizeof(float));
    *facing = pl->rot[1];
}

void ShotPoint(float* out, int base, const float* ofs, const APPROACH_CAMERA* ac, const PLYR_WRK* pl) {
    float point[4], facing = 0.0f;
    Base(base, ac, pl, point, &facing);
    float turned[4];
    // Offsets are authored for a base facing 0 and turned about y only, so their height is added
    // as it stands.
    RotVectorY(RotLimitChk2(facing), turned, ofs);
    for (int k = 0; k < 3; ++k) out[k] = point[k] + turned[k];
    out[3] = 1.0f;
}

// Position and target can hang on different bases. Only the shot is written here; the callers
// decide what reaches the approach camera.
void ShotCompute(DMG_CAM_SHOT& s, const APPROACH_CAMERA* ac, const PLYR_WRK* pl) {
    ShotPoint(s.pos, s.dat->pos_base, s.dat->pos_ofs, ac, pl);
    ShotPoint(s.tgt, s.dat->tgt_base, s.dat->tgt_ofs, ac, pl);
}

DMG_CAM_SHOT& ShotAt(int place) { return dmg_cam_shot[dmg_cam_order[place]]; }

}  // namespace

void DmgCamShotInit(signed char kind, APPROACH_CAMERA* ac) {
    s_kind = kind;
    dmg_cam_shot_num = 0;
    for (const DMG_CAM_SHOT_DAT& row : dmg_cam_shot_dat) {
        // Rows beyond the capacity of dmg_cam_shot are left out, in table order.
        if (row.kind != kind || dmg_cam_shot_num == kDmgCamShotMax) continue;
        dmg_cam_shot[dmg_cam_shot_num++].dat = &row;
    }
    const int n = dmg_cam_shot_num;
    for (int i = 0; i < n; ++i) dmg_cam_order[i] = i;
    // Swaps every place with a random one, ten times over. Since entries are only exchanged, each
    // shot stays in the order exactly once.
    for (int pass = 0; pass < 10; ++pass) {
        for (int i = 0; i < n; ++i) {
            int j = static_cast<int>(RandUnit() * static_cast<float>(n));
            // A random value of exactly 1.0 would give n, one past the last place.
            if (j >= n) j = n - 1;
            const int t = dmg_cam_order[i];
            dmg_cam_order[i] = dmg_cam_order[j];
            dmg_cam_order[j] = t;
        }
    }
    dmg_cam_cur = 0;
    NewShotTime();
    // The search begins at place 1 and tries place 0 last. If place 0 is the one found,
    // DmgCamShotNext copies nothing because it is already current, so the copies below are needed.
    // With no rows or no clear shot, the approach camera's own position and target are used.
    if (n > 0 && DmgCamShotNext(ac)) {
        std::memcpy(ac->shot_pos, ShotAt(dmg_cam_cur).pos, sizeof ac->shot_pos);
        std::memcpy(ac->shot_tgt, ShotAt(dmg_cam_cur).tgt, sizeof ac->shot_tgt);
    } else {
        std::memcpy(ac->shot_pos, ac->pos, sizeof ac->shot_pos);
        std::memcpy(ac->shot_tgt, ac->tgt, sizeof ac->shot_tgt);
    }
}

int DmgCamShotNext(APPROACH_CAMERA* ac) {
    // Renewed before the search, so when all shots are blocked the next attempt waits a full
    // period instead of running every frame.
    NewShotTime();
    const PLYR_WRK* pl = PlyrGetCurWrk();
    const int n = dmg_cam_shot_num;
    if (pl == nullptr) return 0;
    for (int i = 1; i <= n; ++i) {
        // Starts after the current shot and wraps round to it last: with n = 4 and place 2
        // current, the places tried are 3, 0, 1, 2. With n = 0 the loop does not run, so there is
        // no division by zero.
        const int k = (i + dmg_cam_cur) % n;
        DMG_CAM_SHOT& s = ShotAt(k);
        // Worked out before the wall test, since the bases may have moved since the shot was last
        // used.
        ShotCompute(s, ac, pl);
        // The camera needs a clear line both to its target and to the player's pos_prev; either
        // one blocked rules the shot out.
        if (PlyrAreaLineHitCheck(s.pos, s.tgt) || PlyrAreaLineHitCheck(s.pos, pl->pos_prev)) continue;
        // If only the current shot is clear it carries on with fresh time, and its parts that do
        // not follow keep the place they had.
        if (k != dmg_cam_cur) {
            std::memcpy(ac->shot_pos, s.pos, sizeof ac->shot_pos);
            std::memcpy(ac->shot_tgt, s.tgt, sizeof ac->shot_tgt);
            dmg_cam_cur = k;
        }
        return 1;
    }
    return 0;
}

int DmgCamShotMain(APPROACH_CAMERA* ac) {
    const PLYR_WRK* pl = PlyrGetCurWrk();
    // Returns 0, leaving the shot untouched, unless there are shots, a player and an enemy in
    // state 3.
    if (dmg_cam_shot_num <= 0 || ac->ene == nullptr || ac->ene->state != 3 || pl == nullptr) return 0;
    const float dt = PlyrGaugeTimeStep(GetAlbumSaveDisp());
    // On the frame the time runs out the result is that of the search, and the follow step below
    // is skipped.
    if (dmg_cam_time - dt <= 0.0f) return DmgCamShotNext(ac);
    if (s_kind != kFrozenKind) dmg_cam_time -= dt;
    DMG_CAM_SHOT& s = ShotAt(dmg_cam_cur);
    ShotCompute(s, ac, pl);
    // A part that does not follow stays where the cut put it, so the camera can stand still while
    // its target moves, or the reverse.
    if (s.dat->pos_follow) std::memcpy(ac->shot_pos, s.pos, sizeof ac->shot_pos);
    if (s.dat->tgt_follow) std::memcpy(ac->shot_tgt, s.tgt, sizeof ac->shot_tgt);
    return 1;
}
