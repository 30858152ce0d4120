// The path player: one frame of the event camera's path.
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "game/graph3d/gra3d.h"
#include "game/map/camVci.h"
#include "game/map/map_camera.h"

namespace {

// Places the event camera for one frame on a path of keyed points. EventCameraVCIPlay copies the
// header and points out of vci_cam_ctrl.path, clamps the frame counter and calls Place. Place
// turns the frame into a share of the whole path, easing in and out, and applies that one share to
// the position, target, roll and field of view, so that they run in step. The header's type picks
// the curve that gives the points before the camera is applied.
float Dist(const float* a, const float* b) {
    const float x = b[0] - a[0], y = b[1] - a[1], z = b[2] - a[2];
    return std::sqrt(x * x + y * y + z * z);
}

// One channel (positions or targets): its points, segment lengths and total.
struct Channel {
    // Borrowed pointers into the caller's points, which must outlive the channel and not be
    // resized; len has one entry fewer, len[i] running from p[i] to p[i + 1].
    std::vector<const float*> p;
    std::vector<float> len;
    float total = 0.0f;

    float Before(int seg) const {
        float sum = 0.0f;
        for (int i = 0; i < seg; ++i) sum += len[i];
        return sum;
    }
};

Channel MakeChannel(const std::vector<VCI_CAMERA_POINT>& pts, bool target) {
    Channel c;
    for (const VCI_CAMERA_POINT& q : pts) c.p.push_back(target ? q.tgt : q.pos);
    for (size_t i = 0; i + 1 < pts.size(); ++i) {
        c.len.push_back(Dist(c.p[i], c.p[i + 1]));
        c.total += c.len.back();
    }
    return c;
}

// The first segment whose accumulated length reaches `travelled`; n - 2 past the end.
int Segment(const Channel& c, float travelled) {
    // A distance exactly on a joint stays in the earlier segment: with lengths 3 and 5, 3 gives 0,
    // 4 gives 1, and 9 falls through to the last, 1.
    float acc = 0.0f;
    for (size_t i = 0; i < c.len.size(); ++i) {
        acc += c.len[i];
        if (acc >= travelled) return static_cast<int>(i);
    }
    return static_cast<int>(c.len.size()) - 1;
}

void Straight(float* out, const Channel& c, int seg, float travelled) {
    const float* a = c.p[seg];
    const float* b = c.p[seg + 1];
    const float l = c.len[seg];
    const float f = l != 0.0f ? (travelled - c.Before(seg)) / l : 0.0f;
    for (int k = 0; k < 3; ++k) out[k] = a[k] + (b[k] - a[k]) * f;
}

void Bezier(float* out, const Channel& c, float travelled) {
    const float t = c.total != 0.0f ? travelled / c.total : 0.0f;
    // Works on a copy, since each round overwrites it: neighbours are blended by t until one point
    // is left, so x values 0, 10, 20 at t = 0.5 become 5, 15 and then 10.
    std::vector<float> w(c.p.size() * 3);
    for (size_t i = 0; i < c.p.size(); ++i) std::memcpy(&w[i * 3], c.p[i], 3 * sizeof(float));
    for (size_t m = c.p.size(); m > 1; --m)
        for (size_t i = 0; i + 1 < m; ++i)
            for (int k = 0; k < 3; ++k) w[i * 3 + k] += (w[(i + 1) * 3 + k] - w[i * 3 + k]) * t;
    std::memcpy(out, w.data(), 3 * sizeof(float));
}

void Hermite(float* out, const Channel& c, int seg, float travelled) {
    const int n = static_cast<int>(c.p.size());
    const float* p0 = c.p[seg];
    const float* p1 = c.p[seg + 1];
    const float l = c.len[seg];
    const float t = l != 0.0f ? (travelled - c.Before(seg)) / l : 0.0f;
    const float t2 = t * t, t3 = t2 * t;
    for (int k = 0; k < 3; ++k) {
        // Inner points take half the span between their neighbours as tangent, so adjoining
        // segments meet in one direction; the path's first and last points lack a neighbour and
        // take the segment itself.
        const float m0 = seg == 0 ? p1[k] - p0[k] : (p1[k] - c.p[seg - 1][k]) * 0.5f;
        const float m1 = seg + 2 == n ? p1[k] - p0[k] : (c.p[seg + 2][k] - p0[k]) * 0.5f;
        out[k] = (2 * t3 - 3 * t2 + 1) * p0[k] + (3 * t2 - 2 * t3) * p1[k] + (t3 - 2 * t2 + t) * m0 + (t3 - t2) * m1;
    }
}

// Roll or field of view: the value at the segment's start turned by what is
// travelled beyond the changes of the segments before it.
float Scalar(const std::vector<VCI_CAMERA_POINT>& pts, float VCI_CAMERA_POINT::*field, int seg, float travelled) {
    const float a = pts[seg].*field, b = pts[seg + 1].*field;
    if (b == a) return a;
    float before = 0.0f;
    for (int i = 0; i < seg; ++i) before += std::fabs(pts[i + 1].*field - pts[i].*field);
    // Falls count by their size, like rises: for 1.0, 1.4, 1.2 a travel of 0.5 in segment 1 is 0.1
    // past the first 0.4, giving 1.4 - 0.1 = 1.3.
    return a + (travelled - before) * (b > a ? 1.0f : -1.0f);
}

float ScalarLength(const std::vector<VCI_CAMERA_POINT>& pts, float VCI_CAMERA_POINT::*field) {
    float sum = 0.0f;
    for (size_t i = 0; i + 1 < pts.size(); ++i) sum += std::fabs(pts[i + 1].*field - pts[i].*field);
    return sum;
}

// Progress in hundredths of a frame at full speed.
float Progress(int u, int f, int a, int d) {
    if (u <= a) return a == 0 ? 0.0f : static_cast<float>(u) * 100.0f * u / a * 0.5f;
    if (u <= f - d) return a * 100.0f * 0.5f + (u - a) * 100.0f;
    // Counts back from the full area by the part still to come; d is above 0 here, because u stays
    // below f.
    return a * 50.0f + (f - a - d) * 100.0f + d * 100.0f * 0.5f - static_cast<float>(f - u) * 100.0f * (f - u) / d * 0.5f;
}

void Place(const VCI_CAMERA_HEADER& h, const std::vector<VCI_CAMERA_POINT>& pts, int u) {
    const int f = h.frames;
    const int64_t v = int64_t{h.in} + h.steady + h.out;
    if (v == 0) return;
    // Each share of F is at most F: the products alone need 64 bits.
    const int a = static_cast<int>(h.in * int64_t{f} / v);
    const int d = static_cast<int>(h.out * int64_t{f} / v);
    // Twice the area under the speed curve, in frames: weights 1, 3, 1 over 100 frames give a =
    // 20, d = 20 and 100 + 60 = 160.
    const int area2 = f + static_cast<int>(h.steady * int64_t{f} / v);
    if (area2 == 0) return;
    const float b = Progress(u, f, a, d);
    const Channel pos = MakeChannel(pts, false);
    const Channel tgt = MakeChannel(pts, true);
    // In that example frame 50 has b = 1000 + 3000 = 4000, a share of 2 / 160 * 4000 / 100 = 0.5.
    const float share = 2.0f / static_cast<float>(area2) * b / 100.0f;
    const float dp = pos.total * share, dt = tgt.total * share;
    const float cr = ScalarLength(pts, &VCI_CAMERA_POINT::roll) * share;
    const float cf = ScalarLength(pts, &VCI_CAMERA_POINT::fov) * share;
    // One segment index serves every channel, taken from whichever of the two has travelled
    // further.
    const int seg = dt > dp ? Segment(tgt, dt) : Segment(pos, dp);
    float outPos[4] = {0, 0, 0, 1}, outTgt[4] = {0, 0, 0, 1};
    bool set = true;
    if (h.type == 1) {
        if (static_cast<int>(pts.size()) > kVciBezierMax) set = false;
        else Bezier(outPos, pos, dp), Bezier(outTgt, tgt, dt);
    } else if (h.type == 2) {
        Hermite(outPos, pos, seg, dp);
        Hermite(outTgt, tgt, seg, dt);
    } else {
        Straight(outPos, pos, seg, dp);
        Straight(outTgt, tgt, seg, dt);
    }
    if (set) {
        MapCamGra3dcamSetPositionAddOffset(outPos, 0);
        MapCamGra3dcamSetTargetAddOffset(outTgt, 0);
    }
    gra3dcamSetRoll(Scalar(pts, &VCI_CAMERA_POINT::roll, seg, cr));
    gra3dcamSetFov(Scalar(pts, &VCI_CAMERA_POINT::fov, seg, cf));
    gra3dApplyCamera(nullptr, 1, 1);
}

}  // namespace

int EventCameraVCIPlay() {
    const VCI_CAMERA_HEADER* path = vci_cam_ctrl.path;
    if (path == nullptr) return 1;
    VCI_CAMERA_HEADER h;
    std::memcpy(&h, path, sizeof h);
    int u = vci_cam_ctrl.frame;
    // Past the end the last frame is held: with 100 frames the counter is left at 100 and comes
    // back to 99 on the next call.
    if (u > h.frames - 1) u = h.frames - 1;
    // Paths come checked: at least two points, all inside their entry.
    if (h.num >= 2) {
        std::vector<VCI_CAMERA_POINT> pts(h.num);
        std::memcpy(pts.data(), path + 1, pts.size() * sizeof(VCI_CAMERA_POINT));
        Place(h, pts, u);
    }
    vci_cam_ctrl.frame = u + 1;
    return 0;
}
