#include "game/photo/finder_hud_flat.h"

#include <algorithm>
#include <cmath>

#include "game/2d/g2d_draw.h"
#include "game/common/utility.h"
#include "game/photo/hud_sprt.h"

// The helpers sit in a namespace of their own: the build compiles this file
// together with its neighbours.
namespace {
namespace hud_flat {

constexpr float kCx = 320.0f, kCy = 224.0f;
constexpr float kPi = 3.14159265358979f;
// Quad corners are handed over in eighths of a pixel about the screen
// centre and scaled back by the quad's own scaling, so that thin rings and
// turned marks keep their sub-pixel places.
constexpr float kSub = 8.0f;

struct Pt {
    float x, y;
};
struct Col {
    uint8_t r, g, b;
};

// One sprite's rectangle on the screen: maps a point of the rectangle
// (pixels from its top left, before flips) as the sprite draw would.
class Place {
public:
    Place(const DISP_SPRT& s, const HUD_LOOK& look)
        : s_(s), w_(float(s.w)), h_(float(s.h)) {
        const float a = s.rot * kPi / 180.0f;
        sn_ = s.rot != 0.0f ? Vu0Sinf(a) : 0.0f;
        cs_ = s.rot != 0.0f ? Vu0Cosf(a) : 1.0f;
        colour_ = {Scale(look.r, s.r), Scale(look.g, s.g), Scale(look.b, s.b)};
    }
    float w() const { return w_; }
    float h() const { return h_; }
    Col colour() const { return colour_; }

    Pt At(Pt p) const {
        if (s_.flip & 2) p.x = w_ - p.x;
        if (s_.flip & 1) p.y = h_ - p.y;
        float x = s_.x + p.x, y = s_.y + p.y;
        if (s_.scale_x != 1.0f) x = (x - s_.scale_cx) * s_.scale_x + s_.scale_cx;
        if (s_.scale_y != 1.0f) y = (y - s_.scale_cy) * s_.scale_y + s_.scale_cy;
        if (s_.rot != 0.0f) {
            const float dx = x - s_.rot_cx, dy = y - s_.rot_cy;
            x = s_.rot_cx + cs_ * dx - sn_ * dy;
            y = s_.rot_cy + sn_ * dx + cs_ * dy;
        }
        return {x, y};
    }

    // A quad of four points of the rectangle (top left, top right, bottom
    // left, bottom right), each corner in its own colour.
    void Quad(const Pt (&p)[4], const Col (&c)[4]) const {
        SQR4_DAT d{};
        for (int i = 0; i < 4; ++i) {
            const Pt q = At(p[i]);
            d.x[i] = Sub(q.x, kCx);
            d.y[i] = Sub(q.y, kCy);
        }
        d.pri = s_.pri;
        d.alpha = s_.alpha;
        DISP_SQAR quad;
        CopySq4DToSqr(&quad, &d);
        quad.scale_x = quad.scale_y = 1.0f / kSub;
        quad.scale_cx = kCx;
        quad.scale_cy = kCy;
        quad.z = s_.z;
        quad.alpha_reg = s_.alpha_reg;
        for (int i = 0; i < 4; ++i) {
            quad.r[i] = c[i].r;
            quad.g[i] = c[i].g;
            quad.b[i] = c[i].b;
        }
        DispSqrD(&quad);
    }
    void Quad(const Pt (&p)[4]) const { Quad(p, {colour_, colour_, colour_, colour_}); }
    void Box(float x0, float y0, float x1, float y1) const { Quad({{x0, y0}, {x1, y0}, {x0, y1}, {x1, y1}}); }

private:
    static uint8_t Scale(uint8_t base, uint8_t tint) {
        return static_cast<uint8_t>(std::min(int(base) * int(tint) / 128, 255));
    }
    static int32_t Sub(float v, float centre) {
        const float e = std::clamp((v - centre) * kSub, -1.0e6f, 1.0e6f);
        return static_cast<int32_t>(std::lround(e + centre));
    }

    const DISP_SPRT& s_;
    float w_, h_;
    float sn_ = 0.0f, cs_ = 1.0f;
    Col colour_{};
};

// Segments of a full circle for a rectangle of this size: a multiple of 4.
int Segments(const Place& p) { return std::clamp(int(std::max(p.w(), p.h()) / 8.0f), 3, 12) * 4; }

// A point of the ellipse inscribed in the rectangle, `inset` pixels in.
Pt OnEllipse(const Place& p, float t, float inset) {
    return {p.w() / 2.0f + (p.w() / 2.0f - inset) * std::cos(t), p.h() / 2.0f + (p.h() / 2.0f - inset) * std::sin(t)};
}

// The ring between the rim and `thick` pixels in; with `gaps` every
// quarter leaves out its last 30 %.
void Ring(const Place& p, float thick, bool gaps) {
    const int n = Segments(p), quarter = n / 4;
    for (int i = 0; i < n; ++i) {
        if (gaps && float(i % quarter) >= 0.7f * float(quarter)) continue;
        const float t0 = 2.0f * kPi * float(i) / float(n), t1 = 2.0f * kPi * float(i + 1) / float(n);
        p.Quad({OnEllipse(p, t0, 0.0f), OnEllipse(p, t1, 0.0f), OnEllipse(p, t0, thick), OnEllipse(p, t1, thick)});
    }
}

// A fan from `centre` to the arc between angles a0 and a1 of the ellipse
// of radii rx, ry about it: filled, or fading from the colour at the centre
// to black at the rim (drawn added, black adds nothing).
void Fan(const Place& p, Pt centre, float rx, float ry, float a0, float a1, int n, bool fade) {
    const Col c = p.colour(), rim = fade ? Col{0, 0, 0} : c;
    for (int i = 0; i < n; ++i) {
        const float t0 = a0 + (a1 - a0) * float(i) / float(n), t1 = a0 + (a1 - a0) * float(i + 1) / float(n);
        const Pt e0{centre.x + rx * std::cos(t0), centre.y + ry * std::sin(t0)};
        const Pt e1{centre.x + rx * std::cos(t1), centre.y + ry * std::sin(t1)};
        p.Quad({centre, centre, e0, e1}, {c, c, rim, rim});
    }
}

void Disc(const Place& p, bool fade) {
    Fan(p, {p.w() / 2.0f, p.h() / 2.0f}, p.w() / 2.0f, p.h() / 2.0f, 0.0f, 2.0f * kPi, Segments(p), fade);
}

void Frame(const Place& p, float t) {
    const float w = p.w(), h = p.h();
    p.Box(0.0f, 0.0f, w, t);
    p.Box(0.0f, h - t, w, h);
    p.Box(0.0f, t, t, h - t);
    p.Box(w - t, t, w, h - t);
}

void Cross(const Place& p, float t) {
    const float w = p.w(), h = p.h(), mx = w / 2.0f, my = h / 2.0f;
    p.Box(0.0f, my - t / 2.0f, w, my + t / 2.0f);
    p.Box(mx - t / 2.0f, 0.0f, mx + t / 2.0f, my - t / 2.0f);
    p.Box(mx - t / 2.0f, my + t / 2.0f, mx + t / 2.0f, h);
}

// A ring with four ticks from its inner edge towards the centre.
void Marker(const Place& p, float t) {
    Ring(p, t, false);
    const float w = p.w(), h = p.h(), mx = w / 2.0f, my = h / 2.0f;
    const float tx = 0.3f * w, ty = 0.3f * h;
    p.Box(mx - t / 2.0f, t, mx + t / 2.0f, ty);
    p.Box(mx - t / 2.0f, h - ty, mx + t / 2.0f, h - t);
    p.Box(t, my - t / 2.0f, tx, my + t / 2.0f);
    p.Box(w - tx, my - t / 2.0f, w - t, my + t / 2.0f);
}

// Seven segments a-g (top, upper right, lower right, bottom, lower left,
// upper left, middle) by digit. The segments meet without overlapping, so
// a dimmed digit stays even.
constexpr uint8_t kSegments[10] = {0x3F, 0x06, 0x5B, 0x4F, 0x66, 0x6D, 0x7D, 0x07, 0x7F, 0x6F};

void Digit(const Place& p, int d) {
    const float h = p.h(), t = 2.0f, l = 1.0f, r = p.w() - 1.0f, m = h / 2.0f;
    const uint8_t on = kSegments[std::clamp(d, 0, 9)];
    if (on & 0x01) p.Box(l, 0.0f, r, t);
    if (on & 0x02) p.Box(r - t, t, r, m);
    if (on & 0x04) p.Box(r - t, m, r, h - t);
    if (on & 0x08) p.Box(l, h - t, r, h);
    if (on & 0x10) p.Box(l, m, l + t, h - t);
    if (on & 0x20) p.Box(l, t, l + t, m);
    if (on & 0x40) p.Box(l + t, m - t / 2.0f, r - t, m + t / 2.0f);
}

void Times(const Place& p) {
    const float w = p.w(), h = p.h(), t = 2.0f;
    p.Quad({{0.0f, t}, {t, 0.0f}, {w - t, h}, {w, h - t}});
    p.Quad({{w - t, 0.0f}, {w, t}, {0.0f, h - t}, {t, h}});
}

void Bolt(const Place& p) {
    const float w = p.w(), h = p.h();
    p.Quad({{0.45f * w, 0.0f}, {0.95f * w, 0.0f}, {0.1f * w, 0.58f * h}, {0.55f * w, 0.45f * h}});
    p.Quad({{0.45f * w, 0.45f * h}, {0.9f * w, 0.45f * h}, {0.2f * w, h}, {0.2f * w, h}});
}

// A strip of film: the body in the colour, sprocket holes along both edges
// in black.
void Film(const Place& p) {
    const float w = p.w(), h = p.h();
    p.Box(0.0f, 0.0f, w, h);
    const Col k{0, 0, 0};
    for (float x = 2.0f; x + 2.0f <= w - 1.0f; x += 5.0f) {
        p.Quad({{x, 1.0f}, {x + 2.0f, 1.0f}, {x, 3.0f}, {x + 2.0f, 3.0f}}, {k, k, k, k});
        p.Quad({{x, h - 3.0f}, {x + 2.0f, h - 3.0f}, {x, h - 1.0f}, {x + 2.0f, h - 1.0f}}, {k, k, k, k});
    }
}

}  // namespace hud_flat
}  // namespace

void HudFlatDraw(const DISP_SPRT& s, const HUD_LOOK& look) {
    using namespace hud_flat;
    const Place p(s, look);
    const float t = float(std::max<int>(look.param, 1));
    switch (look.shape) {
    case HUD_SHAPE_BOX: p.Box(0.0f, 0.0f, p.w(), p.h()); break;
    case HUD_SHAPE_FRAME: Frame(p, t); break;
    case HUD_SHAPE_RING: Ring(p, t, false); break;
    case HUD_SHAPE_ARCS: Ring(p, t, true); break;
    case HUD_SHAPE_DISC: Disc(p, false); break;
    case HUD_SHAPE_GLOW: Disc(p, true); break;
    case HUD_SHAPE_GLOW_QUARTER:
        Fan(p, {p.w(), p.h()}, p.w(), p.h(), kPi, 1.5f * kPi, Segments(p) / 2, true);
        break;
    case HUD_SHAPE_DIAMOND: {
        const float w = p.w(), h = p.h();
        p.Quad({{w / 2.0f, 0.0f}, {w, h / 2.0f}, {0.0f, h / 2.0f}, {w / 2.0f, h}});
        break;
    }
    case HUD_SHAPE_CROSS: Cross(p, t); break;
    case HUD_SHAPE_MARKER: Marker(p, t); break;
    case HUD_SHAPE_DIGIT: Digit(p, look.param); break;
    case HUD_SHAPE_TIMES: Times(p); break;
    case HUD_SHAPE_BOLT: Bolt(p); break;
    case HUD_SHAPE_FILM: Film(p); break;
    default: break;
    }
}
