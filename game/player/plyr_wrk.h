// One playable character's work record, 880 bytes, saved byte for byte with
// the other two as one block: the offsets, widths and the reserved bytes are
// part of the saved format. Pointer fields hold host addresses and are
// cleared when a saved block is restored.
#pragma once

#include <cstddef>
#include <cstdint>

#include "ps2/libvu0.h"

class CharPlayerModel;
class AcsModel;
struct PLYR_MDL_FX;


// A fade record of an accessory model.
struct PLYR_ACS_FADE {
    int32_t state;
    float timer;
    float start;
    float wait;
    float end;
    float len;
};

struct PLYR_WRK {
    float turn_time;  // frames left of the running turn
    float turn_len;   // total frames of an animated turn
    uint8_t rsv8[8];
    Vu0Vector pos;          // w 1.0
    Vu0Vector pos_prev;     // the previous frame's position
    Vu0Vector motion;       // the last frame's world motion
    Vu0Vector motion_prev;  // the motion before that
    Vu0Vector rot;          // rot[1] the facing angle
    float aim_pitch;        // the held light's aim
    float aim_yaw;
    uint8_t rsv104[24];
    float finder_turn_rate[2];
    uint8_t rsv136[8];
    Vu0Vector finder_turn_from;
    Vu0Vector turn_rot;  // rotation at the start of an animated turn
    uint8_t rsv176[4];
    float turn_rest;
    uint8_t rsv184[8];
    Vu0Vector goal_rot;  // goal yaw at [1]
    uint64_t flags;      // PLYR_FLG_*
    uint64_t flags_prev;
    uint32_t view_bits;  // bit 0 peeping view, 1 cat view, 2 cassette, 0x80 no captions
    uint32_t view_bits_prev;
    uint64_t move_flags;  // PLYR_MV_*
    uint64_t move_flags_prev;
    int32_t hp;
    int32_t hp_prev;
    int32_t hp_max;
    int32_t hit_damage;
    int32_t hp_aux;
    uint8_t rsv268[8];
    int16_t attack_kind;
    int16_t status;  // 0 none, 1 shaking off, 2 fog, 3 held, 4 held by a ghost, 5 hand print
    int16_t status_prev;
    uint8_t rsv282[2];
    float status_time;
    uint8_t rsv288[4];
    uint16_t ene_wait;
    uint8_t rsv294[2];
    uint64_t battle_cnt;
    uint64_t battle_aux;
    int32_t room_stage;  // the special-room stage the map marks of room 42 read
    uint8_t rsv316[4];
    int32_t mh_no;
    uint8_t mode;  // PLYR_MODE_*
    uint8_t mode_prev;
    uint8_t hold_ene;
    uint8_t hold_kind;
    uint8_t world_side;  // the house side; 2 in the dream
    uint8_t dream;       // 1 in the dream world
    uint8_t rsv330[2];
    float dmg_time;
    float near_dist;
    float near_dist_prev;
    int8_t near_ene;
    uint8_t rsv345[3];
    float near2_dist;
    float near2_dist_prev;
    int8_t near2_ene;
    uint8_t rsv357;
    int16_t floor;
    int32_t floor_type;  // the footstep floor
    int32_t danger_se;
    Vu0Vector joint2_pos;  // the head: where the character listens
    Vu0Vector joint1_pos;
    uint8_t anime;  // 255 none
    uint8_t anime_end_cnt;
    uint8_t walk_step;  // 255 when the model reports none
    uint8_t anime_hold;
    uint16_t blend_mode;
    int16_t idle_time;
    float escape_time;
    int16_t escape_cnt;
    uint16_t escape_start;
    uint16_t escape_len;
    uint8_t rsv418[2];
    float escape_time2;
    int16_t escape_cnt2;
    uint16_t escape_start2;
    uint16_t escape_len2;
    uint8_t rsv430[2];
    float ref_yaw;
    uint8_t rsv436[12];
    Vu0Vector root_motion;
    Vu0Vector extra_rot;  // [1] the last large yaw jump
    Vu0Vector rot_speed;
    Vu0Vector walk_dir;  // [1] 10.0 none
    float dir_hold;
    float dir_hold_goal;
    uint8_t rsv520[4];
    float cut_settle;
    float cam_chg_time;
    float cam_chg_angle;
    uint8_t rsv536[8];
    Vu0Vector move_delta;
    uint8_t cam_lv_charge;
    uint8_t cam_lv_range;
    uint8_t cam_lv_finder;
    uint8_t death_step;
    uint8_t shot_taken;
    uint8_t rsv565[3];
    float view_pitch;
    float finder_cx;
    float finder_cy;
    float held_ref_yaw;
    float held_ref_pitch;
    float eye_ofs;
    uint16_t shot_wait;
    uint8_t rsv594[2];
    float shot_time;
    int32_t chance_prev;
    int32_t chance_lv;
    int8_t finder_settle;
    uint8_t view_state;   // 0x20 light-region walls block sight
    uint8_t light_state;  // 0x80 the light is forced on
    uint8_t camera_view;  // not 0: the camera view
    float radius;
    int32_t flash_num;
    uint8_t rsv620[4];
    CharPlayerModel* mdl;
    AcsModel* acs[3];
    AcsModel* acs_costume;
    PLYR_ACS_FADE acs_fade[3];
    uint8_t rsv736[24];
    PLYR_MDL_FX* mdl_fx;
    uint32_t mdl_ready;
    uint8_t costume_kind;
    uint8_t costume;
    uint8_t costume_sub;
    uint8_t acs_on;
    uint8_t motion_type;
    uint8_t rsv777;
    uint16_t mdl_files[3];
    uint8_t look_reset;
    uint8_t rsv785[27];
    uint16_t vib_small;
    uint16_t vib_big;
    uint8_t rsv816[12];
    float look_pitch;
    float look_yaw;
    uint8_t rsv836[8];
    int32_t cam_flags;
    float dir_obj_yaw;
    float status_timer2;
    float stance_time;
    uint8_t ladder_rung;
    uint8_t ladder_top;
    uint8_t rsv862[2];
    const uint8_t* ladder;  // the ladder record
    uint8_t battle_val;
    uint8_t rsv873[3];
    int32_t crawl_se;
};
static_assert(sizeof(PLYR_WRK) == 880);
static_assert(offsetof(PLYR_WRK, pos) == 16 && offsetof(PLYR_WRK, rot) == 80);
static_assert(offsetof(PLYR_WRK, finder_turn_rate) == 128 && offsetof(PLYR_WRK, turn_rest) == 180);
static_assert(offsetof(PLYR_WRK, flags) == 208 && offsetof(PLYR_WRK, move_flags) == 232);
static_assert(offsetof(PLYR_WRK, hp) == 248 && offsetof(PLYR_WRK, attack_kind) == 276);
static_assert(offsetof(PLYR_WRK, status_time) == 284 && offsetof(PLYR_WRK, battle_cnt) == 296);
static_assert(offsetof(PLYR_WRK, mh_no) == 320 && offsetof(PLYR_WRK, mode) == 324);
static_assert(offsetof(PLYR_WRK, near_ene) == 344 && offsetof(PLYR_WRK, near2_ene) == 356);
static_assert(offsetof(PLYR_WRK, floor) == 358 && offsetof(PLYR_WRK, danger_se) == 364);
static_assert(offsetof(PLYR_WRK, joint2_pos) == 368 && offsetof(PLYR_WRK, anime) == 400);
static_assert(offsetof(PLYR_WRK, escape_time2) == 420 && offsetof(PLYR_WRK, ref_yaw) == 432);
static_assert(offsetof(PLYR_WRK, root_motion) == 448 && offsetof(PLYR_WRK, dir_hold) == 512);
static_assert(offsetof(PLYR_WRK, cut_settle) == 524 && offsetof(PLYR_WRK, move_delta) == 544);
static_assert(offsetof(PLYR_WRK, cam_lv_charge) == 560 && offsetof(PLYR_WRK, view_pitch) == 568);
static_assert(offsetof(PLYR_WRK, shot_wait) == 592 && offsetof(PLYR_WRK, finder_settle) == 608);
static_assert(offsetof(PLYR_WRK, radius) == 612 && offsetof(PLYR_WRK, mdl) == 624);
static_assert(offsetof(PLYR_WRK, acs_fade) == 664 && offsetof(PLYR_WRK, mdl_fx) == 760);
static_assert(offsetof(PLYR_WRK, mdl_ready) == 768 && offsetof(PLYR_WRK, mdl_files) == 778);
static_assert(offsetof(PLYR_WRK, vib_small) == 812 && offsetof(PLYR_WRK, look_pitch) == 828);
static_assert(offsetof(PLYR_WRK, cam_flags) == 844 && offsetof(PLYR_WRK, ladder_rung) == 860);
static_assert(offsetof(PLYR_WRK, ladder) == 864 && offsetof(PLYR_WRK, crawl_se) == 876);

// Modes.
enum : uint8_t {
    PLYR_MODE_NORMAL = 0,
    PLYR_MODE_DMG_START = 1,
    PLYR_MODE_DMG_HIT = 2,
    PLYR_MODE_DMG_HELD = 3,
    PLYR_MODE_DMG_RECOVER = 4,
    PLYR_MODE_LADDER = 5,
    PLYR_MODE_DOOR = 6,
    PLYR_MODE_DEATH = 7,
    PLYR_MODE_RECOIL = 8,
    PLYR_MODE_SCRIPTED = 9,
    PLYR_MODE_STANCE = 10,
    PLYR_MODE_IDLE_ANIME = 11,
};

// flags bits.
constexpr uint64_t PLYR_FLG_ROOT_HOLD = 1ull << 0;
constexpr uint64_t PLYR_FLG_SLOW_STEP = 1ull << 2;
constexpr uint64_t PLYR_FLG_BATTLE = 1ull << 5;
constexpr uint64_t PLYR_FLG_BATTLE2 = 1ull << 6;
constexpr uint64_t PLYR_FLG_ANIME_END = 1ull << 13;
constexpr uint64_t PLYR_FLG_MOTION1 = 1ull << 15;
constexpr uint64_t PLYR_FLG_IDLE = 1ull << 19;
constexpr uint64_t PLYR_FLG_SLOW = 1ull << 20;
constexpr uint64_t PLYR_FLG_STANCE = 1ull << 21;
constexpr uint64_t PLYR_FLG_FINDER_START = 1ull << 22;
constexpr uint64_t PLYR_FLG_FINDER = 1ull << 23;
constexpr uint64_t PLYR_FLG_FINDER_END = 1ull << 24;
constexpr uint64_t PLYR_FLG_FINDER_ANY = 7ull << 22;
constexpr uint64_t PLYR_FLG_REVIVED = 1ull << 25;
constexpr uint64_t PLYR_FLG_CRAWL_START = 1ull << 26;
constexpr uint64_t PLYR_FLG_CRAWL = 1ull << 27;
constexpr uint64_t PLYR_FLG_CRAWL_END = 1ull << 28;
constexpr uint64_t PLYR_FLG_CRAWL_ANY = 7ull << 26;
constexpr uint64_t PLYR_FLG_LOOK = 1ull << 29;

// Whether the character looks through the finder (finder mode running): the
// one reading of the finder view for the rooms, the furniture, the ghosts
// and the effects.
inline bool PlyrIsFinderView(const PLYR_WRK* p) { return p != nullptr && (p->flags & PLYR_FLG_FINDER) != 0; }
// Whether the character sees with its own eyes: through the finder or
// peeping (view bit 0). The fog, the lights, the room glow and the map draw
// change with it.
inline bool PlyrIsFirstPersonView(const PLYR_WRK* p) {
    return PlyrIsFinderView(p) || (p != nullptr && (p->view_bits & 1) != 0);
}

// move_flags bits.
constexpr uint64_t PLYR_MV_RUN = 1ull << 0;
constexpr uint64_t PLYR_MV_WALK = 1ull << 1;
constexpr uint64_t PLYR_MV_SPEED = 0xF;
constexpr uint64_t PLYR_MV_ALONG = 1ull << 4;
constexpr uint64_t PLYR_MV_AGAINST = 1ull << 5;
constexpr uint64_t PLYR_MV_ENTER = 1ull << 6;
constexpr uint64_t PLYR_MV_ON = 1ull << 7;
constexpr uint64_t PLYR_MV_LEAVE = 1ull << 8;
constexpr uint64_t PLYR_MV_SIDEWAYS = 1ull << 9;
constexpr uint64_t PLYR_MV_DIR_OBJ = 0x3F0;  // bits 4-9
constexpr uint64_t PLYR_MV_QUICK_TURN = 1ull << 10;
constexpr uint64_t PLYR_MV_TURN_STAND = 1ull << 11;
constexpr uint64_t PLYR_MV_TURN_WALK = 1ull << 12;
constexpr uint64_t PLYR_MV_TURN_RUN = 1ull << 13;
constexpr uint64_t PLYR_MV_TURN_60 = 1ull << 14;
constexpr uint64_t PLYR_MV_TURN_135 = 1ull << 15;
constexpr uint64_t PLYR_MV_TURN_SIDE0 = 1ull << 16;
constexpr uint64_t PLYR_MV_TURN_SIDE1 = 1ull << 17;
constexpr uint64_t PLYR_MV_TURN = 0x3F800;  // bits 11-17
constexpr uint64_t PLYR_MV_CAM_CUT = 1ull << 19;
constexpr uint64_t PLYR_MV_ZONE4 = 1ull << 22;
constexpr uint64_t PLYR_MV_ZONE2 = 1ull << 23;
constexpr uint64_t PLYR_MV_STAND4 = 1ull << 24;
constexpr uint64_t PLYR_MV_ZONE3 = 1ull << 25;
constexpr uint64_t PLYR_MV_ZONES = 0x3C00000;  // bits 22-25
constexpr uint64_t PLYR_MV_SIDE_TURN = 1ull << 26;
constexpr uint64_t PLYR_MV_CONTROL = 0x3FFFF | PLYR_MV_SIDE_TURN;  // bits 0-17 and 26
