// Sight geometry on the floor plane (x and z of the world, as x and y):
// segment crossings, the side of a point and the view triangle of a ghost.
#pragma once

#include "game/enemy/enemy.h"

struct POINT_T {
    float x, y;
};

struct LINE_T {
    float x0, y0, x1, y1;
};

// 1 when the two segments meet, touching included.
int LineIntersect(const LINE_T* a, const LINE_T* b);
// 1 unless p and q lie strictly on the same side of the line.
int EneLineStraddle(const LINE_T* line, const POINT_T* p, const POINT_T* q);
// 1, -1 or 0: the side of p.
int LineSide(const POINT_T* p, const LINE_T* line);
// Whether the target's x, z lie strictly inside the view triangle with its
// apex at pos, turned by yaw, reaching range with the given half angle.
bool CheckEneView(const float* pos, const float* target, float yaw, float range, float half_angle);
// Whether the ghost sees the player's head.
bool EneViewPlyrCheck(float range, float half_angle, ENE_WRK* wrk);
