// The ghost slots: the 16 works of the ghosts on the map, each filled from a
// record of one of the three ghost data tables (kind 0 story ghosts, kind 1
// random ghosts, kind 2 the third table) and named by its kind and id (the
// record number). Game thread only.
#pragma once

#include <cstdint>

#include "game/effect/effect_geom.h"
#include "game/enemy/random_ghost.h"
#include "game/photo/fndr_parts.h"
#include "game/photo/photo_gauge.h"

struct PLYR_WRK;
struct FLY_MDL_WRK;
struct EFFECT_CONT;
class CharModel;
struct PLYR_MDL_FX;

constexpr int ENE_WRK_MAX = 16;

// A node of a ghost route: its code (0x8000 ends the route) and its point.
struct ENE_ALG_NODE {
    uint32_t code;
    uint8_t unused[12];
    float pos[4];
};

// The action- and blink-script state of a slot.
struct ENEALG_WRK {
    const uint8_t* alg_top;     // the algorithm file: base of action jumps
    const uint8_t* stack[16];   // return cursors of the call job
    const uint8_t** sp;         // next free entry of stack
    const uint8_t* blink_top;   // base of blink jumps
    const uint8_t* blink_pc;
    const uint8_t* pc;          // the next action byte
    float wait;                 // 255.0 halts the script
    float cnt[3];               // job timers
    float blink_wait;
    uint8_t reg[2];
    uint8_t slot_no;  // the slot's own index
    uint8_t job_no;
    uint8_t job_step;
    uint8_t mail[10];
    uint8_t act_req;
    uint8_t blink_job_no;
    uint8_t blink_step;
    uint8_t track;  // 1: keep aiming at the player
    float rot_save;
};

// Bits of ENE_WRK::flags.
enum : uint64_t {
    ENE_FLG_MAHI0 = 1ull << 0,
    ENE_FLG_MAHI1 = 1ull << 1,
    ENE_FLG_MAHI2 = 1ull << 2,
    ENE_FLG_IN_RANGE = 1ull << 7,
    ENE_FLG_IN_VIEW = 1ull << 8,
    ENE_FLG_FINDER_CIRCLE = 1ull << 10,
    ENE_FLG_CHANCE1 = 1ull << 11,
    ENE_FLG_CHANCE2 = 1ull << 12,
    ENE_FLG_HOLD = 1ull << 14,
    ENE_FLG_NO_DAMAGE = 1ull << 16,
    ENE_FLG_HIT = 1ull << 17,
    ENE_FLG_ACT_END = 1ull << 19,
    ENE_FLG_WARP = 1ull << 20,
    ENE_FLG_HIDE = 1ull << 21,
    ENE_FLG_ALPHA_HELD = 1ull << 22,
    ENE_FLG_HIDE_MARK = 1ull << 26,
    ENE_FLG_ANIME_END = 1ull << 29,
    ENE_FLG_ANIME_FLAG1 = 1ull << 30,
    ENE_FLG_DAMAGED = 1ull << 35,
    ENE_FLG_BIG_REACT = 1ull << 37,
    ENE_FLG_REACT_CAP = 1ull << 39,
    ENE_FLG_NEXT_BIG = 1ull << 40,
    ENE_FLG_DEFEAT_NEXT = 1ull << 42,
};

struct ENE_WRK {
    float head_pos[4];     // joint 2
    float body_pos[4];     // joint 1
    float joint19_pos[4];
    float joint7_pos[4];
    ENEALG_WRK alg;
    uint64_t flags;
    uint64_t flags_prev;  // flags at the start of this frame's update
    int32_t hp;
    int32_t hp_max;
    int32_t dmg_pending;
    int32_t dmg_last;
    uint16_t dmg_react;
    float dmg_divisor;
    const uint8_t* dat;   // 168-byte record (kinds 0, 1)
    const uint8_t* dat2;  // 96-byte record (kind 2)
    PLYR_WRK* target;
    const uint8_t* cmn;   // whichever of dat and dat2 is set
    FLY_MDL_WRK* fly[15];
    EFFECT_CONT* pdeform_eff[2];
    float pdeform_rate[2];
    float eff_alpha_in[2];
    float eff_alpha_mul[2];
    float pdeform_prm[2];
    float eff_pos[4];
    EFFECT_CONT* kind1d_eff[2];
    const uint8_t* eff_prm;
    RAND_GHOST_INFO rg_info;  // kind 1: the random choice it came by
    float ofs[4];
    float pos[4];
    float pos_prev[4];
    float move_cur[4];
    float move_prev[4];
    float rot[4];  // pitch, yaw, roll
    float circle_vec[4];
    float rot_spd[4];
    float turn_tgt[3];
    float turn_spd;
    float root_move[4];
    float yaw_add[4];
    PP_JUDGE judge;
    uint8_t judge_req;
    float dist;
    float dist_prev;
    float finder_dist;
    int32_t regen_cnt;
    float regen_acc;
    uint8_t kind;
    int32_t state;  // 0 free, 1 loading, 2 loaded, 3 active, 4 release requested
    uint32_t dat_flags;
    float hold_time;
    int16_t atk_type;
    uint16_t id;
    uint8_t act_no;
    uint8_t start_req;
    float mahi_color[4];  // the light colour the model adds
    float scr_pos[2];
    int8_t area_no;
    float* view_pos;
    int32_t atk_dmg;
    int16_t mahi_time[3];
    uint32_t mahi_stamp[3];
    int16_t show_time;
    float mahi1_rate;
    float ev_stream_wait;
    int32_t ev_stream;
    int32_t keep_se;
    uint32_t keep_se_anime;
    float start_rate;
    float aura_phase;
    uint8_t anime_no;
    uint8_t anime_var;
    uint8_t anime_loops;
    uint8_t yaw_lock;
    int16_t root_mode;
    int16_t step_time;
    float frame_step;
    float step_rate;
    float step_rate2;
    float mahi_rate;
    float alpha_rate;
    float vis_rate;
    uint8_t alpha;
    uint8_t alpha_finder;
    uint8_t alpha_plain;
    uint8_t alpha_fac;
    uint8_t blink_prm[4];
    int16_t blink_phase;
    uint8_t react_level;
    uint8_t mark_byte;
    uint16_t recover;  // set to 1000 by the player's flash on a ghost with the touch flag
    const uint8_t* mot_scr;
    DAMAGE_DISP disp;
    int16_t mark_pos[2];  // the finder marker's screen position
    ENE_GAUGE gauge;
    float mscr_spd;
    float mscr_ang;
    uint8_t mdl_ctrl;
    float mdl_ctrl_ang[2];
    const uint8_t* watch;
    CharModel* model;
    PLYR_MDL_FX* mdl_fx;
    const ENE_ALG_NODE* route;
    const ENE_ALG_NODE* route_cur;
    const ENE_ALG_NODE* route_prev;
    float turn_pt[4];
    float wait_time;
    // Locks this ghost's scene requests (job 0x10) hold: ENE_SCENE_LOCK3
    // raised by mode 3, ENE_SCENE_LOCK6 by mode 4; mode 5 gives back these.
    uint8_t scene_locks;
};

enum : uint8_t { ENE_SCENE_LOCK3 = 1, ENE_SCENE_LOCK6 = 2 };

extern ENE_WRK ene_wrk[ENE_WRK_MAX];
