/*
 * Decides segment crossings and visibility from one signed value, the side of a line on which a
 * point lies. CheckEneView builds a triangle in front of the ghost and applies that sign to its
 * three edges; EneViewPlyrCheck feeds it the player's and the ghost's joints.
 */
#include "game/enemy/ene_sight.h"

#include <algorithm>
#include <cmath>

#include "game/common/utility.h"
#include "game/enemy/ene_route.h"
#include "game/player/plyr_mdl.h"

namespace {

constexpr float kRightAngle = 1.5707964f;

// Twice the signed area of the triangle formed by the line and the point. For the line (0,0) to
// (1,0) the point (0,1) gives 1; swapping the line's ends gives -1.
float SideValue(float px, float py, const LINE_T& l) {
    return (py - l.y0) * l.x1 + (l.y1 - py) * l.x0 + (l.y0 - l.y1) * px;
}

int Sign(float s) { return s > 0.0f ? 1 : (s < 0.0f ? -1 : 0); }

// 1 when both points lie strictly on one side of the line.
bool OneSide(const LINE_T& l, float ax, float ay, float bx, float by) {
    const int a = Sign(SideValue(ax, ay, l)), b = Sign(SideValue(bx, by, l));
    // A point exactly on the line has sign 0 and so never counts as being on one side.
    return a != 0 && a == b;
}

}  // namespace

int LineSide(const POINT_T* p, const LINE_T* line) { return Sign(SideValue(p->x, p->y, *line)); }

int EneLineStraddle(const LINE_T* line, const POINT_T* p, const POINT_T* q) {
    return OneSide(*line, p->x, p->y, q->x, q->y) ? 0 : 1;
}

int LineIntersect(const LINE_T* a, const LINE_T* b) {
    // The box test is needed for segments on one common line: (0,0)-(1,0) and (2,0)-(3,0) give
    // only zero signs below and would count as meeting.
    if (std::max(a->x0, a->x1) < std::min(b->x0, b->x1) || std::max(b->x0, b->x1) < std::min(a->x0, a->x1) ||
        std::max(a->y0, a->y1) < std::min(b->y0, b->y1) || std::max(b->y0, b->y1) < std::min(a->y0, a->y1)) {
        return 0;
    }
    if (OneSide(*a, b->x0, b->y0, b->x1, b->y1)) return 0;
    if (OneSide(*b, a->x0, a->y0, a->x1, a->y1)) return 0;
    return 1;
}

bool CheckEneView(const float* pos, const float* target, float yaw, float range, float half_angle) {
    // The tangent grows without bound toward 90 degrees, so no triangle can be built from there
    // on.
    if (half_angle >= kRightAngle) return false;
    const float w = range * std::tan(half_angle);
    // The far edge is flat: a range of 100 and a half angle of 45 degrees put the corners at x
    // -100 and 100, z 100.
    const float left[4] = {-w, 0.0f, range, 1.0f}, right[4] = {w, 0.0f, range, 1.0f};
    float l[4], r[4];
    RotVectorY(yaw, l, left);
    RotVectorY(yaw, r, right);
    const POINT_T apex{pos[0], pos[2]};
    const POINT_T c1{pos[0] + l[0], pos[2] + l[2]}, c2{pos[0] + r[0], pos[2] + r[2]};
    const float tx = target[0], tz = target[2];
    // Strictly inside: the target lies on the inner side of all three edges.
    const LINE_T edges[3] = {{apex.x, apex.y, c1.x, c1.y}, {c1.x, c1.y, c2.x, c2.y}, {c2.x, c2.y, apex.x, apex.y}};
    // Each edge is paired with the opposite corner, so comparing signs works whichever way round
    // the corners run.
    const POINT_T inner[3] = {c2, apex, c1};
    for (const LINE_T& e : edges) {
        const POINT_T& in = inner[&e - edges];
        const int t = Sign(SideValue(tx, tz, e));
        if (t == 0 || t != Sign(SideValue(in.x, in.y, e))) return false;
    }
    return true;
}

bool EneViewPlyrCheck(float range, float half_angle, ENE_WRK* wrk) {
    if (wrk == nullptr) return false;
    float head[4] = {};
    PlyrGetJointPos(2, head, nullptr);
    // The direction comes from the ghost's joint 2, not from wrk->rot; without a model that angle
    // is 0.
    return CheckEneView(wrk->pos, head, EneGetJointRot(wrk, 2, 1), range, half_angle);
}
