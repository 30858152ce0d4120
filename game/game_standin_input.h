// Stand-ins for what the pad layer, the menu cursors and the mouse actions
// call of game units that are not built yet: the current character's work.
// Each keeps the name and signature of the real call and does the least its
// callers need; the units that own them replace this file.
#pragma once

#include <cstdint>

#include "game/outgame/option.h"
#include "ps2/libvu0.h"

class CharPlayerModel;

// The current character's work: only the fields the mouse actions, the
// radios, the captions, the character models, the room scene and the cameras
// read. state_flags also carries 0x20 (alternate camera zones) and 0x18000000
// (crawling).
struct PLYR_WRK {
    uint64_t state_flags;  // 0x400000 Spirit Glass being raised, 0x800000 raised, 0x1000000 being lowered
    uint8_t busy;          // 0 when the character is free to act
    Vu0Vector pos;         // x, y, z, 1
    Vu0Vector rot;         // radians; rot[1] is the facing angle
    uint32_t status_flags;  // 0x80: no captions
    uint8_t state;          // 0 in normal play (the idle caption may show)
    uint32_t flags;         // none of 0x1CA0 in normal play
    float look_pitch;       // radians
    float aim_pitch;        // the held light's aim
    float aim_yaw;
    int32_t floor_type;     // footstep floor
    uint8_t dmg_status;     // the action mode: 0 normal, 1-4 hurt, 5 on a ladder, 6 door, 7 death, 8-11 others
    uint8_t camera_view;    // not 0: the camera view
    CharPlayerModel* model;
    uint8_t finder_on;      // the finder runs
    uint8_t mdl_choice[2];  // the two model-choice bytes
    Vu0Vector listen_pos;   // where the character hears
    Vu0Vector pos2;         // the second position vector
    uint8_t view_state;     // 0x80 view flag A (the other view), 0x20 light-region walls block sight
    uint8_t light_state;    // 0x80 the light is forced on
    uint32_t view_status;   // bit 0 view flag B
    int32_t room_stage;     // the special-room stage (the map marks of room 42 read 2-9)
    uint8_t peep;           // bit 0 peeping, bit 1 the peeping view's second bit
    int16_t floor;          // the floor number, as the room collision numbers them
    int8_t hold_kind;       // the kind of ghost hold on the character, 0-14
    int32_t stance_timer;   // 40 at the stance's start, counting down
    float move_vec[2];      // the movement of this frame, x and z
    uint32_t act_flags;     // action flags; 0x3F8 busy with an action
    int32_t mh_no;          // the room-height number under the character
    float radius;           // collision radius
};
// ingame_wrk.plyr, or null when no character is current.
PLYR_WRK* PlyrGetCurWrk();

