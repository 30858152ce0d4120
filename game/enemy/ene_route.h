// Ghost routes, turning and joints: the fixed routes a ghost walks node by
// node, the turn toward the player or a point, and the world positions and
// angles of its model's joints. Game thread only.
#pragma once

#include <cstdint>

#include "game/enemy/enemy.h"

constexpr int ENE_ALG_ROUTE_NUM = 25;
constexpr uint32_t ENE_ALG_NODE_END = 0x8000;

// The first node of each route; routes without data are null.
extern const ENE_ALG_NODE* const ene_alg_tbl[ENE_ALG_ROUTE_NUM];

// The record of the action table a job reads.
struct ENE_ALG_ACT {
    float angle;
    int32_t a;
    int32_t b;
    int32_t se;
};
const ENE_ALG_ACT* EneAlgActGet(int index);

// Step to the next node, wrapping to the first at the end node.
void EneAlgNext(ENE_WRK* wrk);
// Make the node nearest to the ghost current.
void EneAlgNearest(ENE_WRK* wrk);
// The current node's code, 0 without a ghost or a route.
uint32_t EneAlgGetCur(ENE_WRK* wrk);

// The yaw that turns from one point toward another.
float EneYawTo(const float* from, const float* to);

// how: 0 face the player at once, 254 face turn_pt at once, 255 stop, else a
// turn of 40 degrees spread over `how` frames.
void EneTurnReq(ENE_WRK* wrk, uint8_t how);
// One frame of a timed turn: re-aims at the player while tracking and moves
// the yaw toward the target by turn_spd x frame_step.
void EneYawTurnStep(ENE_WRK* wrk);

// World position of a joint, with an offset in the joint's frame (null: the
// joint itself); out is unchanged when the model lacks the joint.
void EneGetJointPos(ENE_WRK* wrk, int joint, float* out, const float* ofs);
// The signed angle of one axis of a joint.
float EneGetJointRot(ENE_WRK* wrk, int joint, int axis);
