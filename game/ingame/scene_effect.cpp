// Scene and movie effect scripts: the data reader, the handler table and the
// lists of running requests.
#include "game/ingame/scene_effect.h"
#include "game/effect/effect_kind1d.h"

#include <cmath>
#include <cstring>
#include <list>
#include <numbers>

#include "game/effect/effect.h"
#include "game/effect/effect_flash.h"
#include "game/effect/effect_geom.h"
#include "game/effect/effect_room_glow.h"
#include "game/effect/effect_light.h"
#include "game/effect/ingame_effect.h"
#include "game/file/pack.h"
#include "game/graph3d/gra3dPrelight.h"
#include "game/ingame/scene.h"
#include "game/outgame/option.h"
#include "game/player/acs_model.h"
#include "game/system/haptic_cue.h"
#include "game/system/pad_wrk.h"
#include "game/system/sys_wrk.h"
#include "vantor/vantor_haptics.h"
#include "vantor/vantor_log.h"

namespace {

// Bytes of each request by handler number.
constexpr int kReqBytes[SCENE_EFFECT_FUNC_NUM] = {2, 4, 4, 20, 20, 12, 8, 16, 16, 8, 4, 16, 36, 4, 20,
                                                  12, 16, 20, 12, 8, 8, 4, 4, 4, 8, 12, 4, 12, 12, 16};
// The longest request, that of handler 12, has 36 bytes, which is 18 words. RunList copies by
// kReqBytes, so a longer request needs a larger value here.
constexpr int kMaxWords = 18;
constexpr int kVibWords = 7;
constexpr int kVibRecord = 2 * kVibWords;
constexpr int kVibMark = 15;
constexpr float kHazeRise = 18.0f;
constexpr int kScreenFilterOn = 16;

struct Req {
    int16_t w[kMaxWords];  // w[0] the handler number
};

// One running screen effect. type is the number handed to SetEffects, not the handler number:
// handler 8 makes type 10. An entry does not expire at end; it holds its end values until a
// request or Clear removes it.
struct Timed {
    EFFECT_CONT* slot;  // none: requested again every frame
    int type;
    int start, end;
    Req req;
    uint8_t alpha;  // the negative's strength, handed by address
};

// Fades the models of one kind and number; a negative index takes all of them. The entry stays in
// the list after end and keeps the alpha at to.
struct ModelFade {
    int kind, number, index, from, to, start, end;
};

// pos, x, y and z live in the entry because RefreshPDeforms hands out their addresses. A std::list
// does not move its entries, so the addresses hold until the entry is erased.
struct PDeform {
    Req req;
    int start, end;
    float pos[4];
    float x, y, z;
};

// Runs from start up to but not including end, with pulse frames of rumble and pause frames of
// rest by turns. The two fields ending in _left count down the current turn.
struct Vibration {
    int start, end, pause, pulse, strength, mode;
    int pause_left, pulse_left;
};

struct Aura {
    int number, index;
    float pos[4];
    float phase, speed;
};

struct Haze {
    int number;
    EFFECT_CONT* handle;
    float pos[4];
    float prev[4];
    float rot[4];
};

struct TexFrame {
    int number, index, from, to, start, end;
};

// State shared by scenes and movies. Handlers append to the lists, the Refresh and Step functions
// work through them, and last is the newest frame already run.
struct Ctrl {
    std::list<Timed> timed;
    std::list<ModelFade> fades;
    std::list<PDeform> pdeforms;
    std::list<Vibration> vibrations;
    std::list<Aura> auras;
    std::list<Haze> hazes;
    std::list<TexFrame> tex_frames;
    int flare;
    float flare_pos[4];
    float flare_rot[4];
    int last;
    const void* bad_data;  // the last data whose index was refused (logged once)
};
Ctrl ctrl;

// The checked view of one effect data file.
struct Data {
    const uint8_t* p = nullptr;
    uint32_t size = 0;
    int32_t count = 0;  // frame entries lying inside
    uint32_t index = 0;
    uint32_t vib = 0;
    bool vib_ok = false;

    // Checks what RunList and AddVibrations rely on. Null data leaves count at 0 and vib_ok false,
    // so both do nothing.
    Data(const void* data, uint32_t bytes) {
        if (data == nullptr) return;
        p = static_cast<const uint8_t*>(data);
        size = bytes;
        if (size < 12) {
            Refuse("shorter than its header");
            return;
        }
        const int32_t n = int32_t(Get4Byte(p));
        index = Get4Byte(p + 4);
        vib = Get4Byte(p + 8);
        // Decided before the frame index is checked, so a file with a bad index can still give its
        // vibrations. An offset equal to the size passes and simply yields no records.
        vib_ok = vib <= size;
        // index is compared first so that size - index cannot wrap, and the product is formed in
        // 64 bits so that a huge count cannot wrap either.
        if (n < 0 || index > size || uint64_t(n) * 8 > size - index) {
            Refuse("frame index outside the file");
            return;
        }
        count = n;
    }
    void Refuse(const char* why) {
        count = 0;
        // The view is built anew for each frame, so without this test a bad file would be logged
        // over and over.
        if (ctrl.bad_data == p) return;
        ctrl.bad_data = p;
        Vantor_LogPrintf("***ERR!! scene effect data (%u bytes): %s; no effects\n", size, why);
    }
    int16_t Word(uint32_t at) const { return int16_t(Get2Byte(p + at)); }
};

// The share of the way from start to end: frame 15 of a span from 10 to 30 gives 0.25, and Lerp
// from 100 to 200 then gives 125. A span without length, or a frame past its end, gives 1, so the
// end value holds.
float Rate(int i, int start, int end) {
    const int duration = end - start;
    if (duration < 1 || i > end) return 1.0f;
    return float(i - start) / float(duration);
}

float Lerp(int a, int b, float t) { return float(a) + float(b - a) * t; }
int LerpI(int a, int b, float t) { return int(Lerp(a, b, t)); }

void ResetSlot(EFFECT_CONT* slot) {
    if (slot != nullptr) ResetEffects(slot);
}

// Removes every timed entry of the type, or only the first.
void RemoveTimed(int type, bool first_only) {
    for (auto it = ctrl.timed.begin(); it != ctrl.timed.end();) {
        if (it->type != type) {
            ++it;
            continue;
        }
        // The entry holds the pointer to its persistent effect, so the effect is reset before the
        // entry goes.
        ResetSlot(it->slot);
        it = ctrl.timed.erase(it);
        if (first_only) return;
    }
}

void AddTimed(int type, int i, int duration, const Req& r, EFFECT_CONT* slot = nullptr) {
    Timed t{};
    t.slot = slot;
    t.type = type;
    t.start = i;
    t.end = i + duration;
    t.req = r;
    ctrl.timed.push_back(t);
}

// ---------------------------------------------------------------------------
// Handlers

struct Ctx {
    SCENE_CTRL* slot;
    int frame;  // the frame whose list runs
};

using Handler = void (*)(Ctx&, const Req&);

void ReqDataEnd(Ctx&, const Req&) {}

// Word 1 is the handler number of the request to end: 8 ends what ReqNega (handler 8) began, which
// is type 10. Numbers without a case are ignored.
void ReqOff(Ctx&, const Req& r) {
    switch (r.w[1]) {
        case 2: RemoveTimed(1, true); break;
        case 3: RemoveTimed(2, true); break;
        case 4: RemoveTimed(3, true); break;
        case 5: RemoveTimed(4, true); break;
        case 6: RemoveTimed(5, true); break;
        case 7:
            // ReqTimed lets at most one of these three run, so there is no need to know which.
            for (int type : {11, 12, 13}) RemoveTimed(type, true);
            break;
        case 8: RemoveTimed(10, true); break;
        case 9: RemoveTimed(7, true); break;
        case 10: RemoveTimed(6, true); break;
        case 13: ctrl.flare = 0; break;
        default: break;
    }
}

// A new request replaces the running one, and word 1 of 0 only ends it. The effect is persistent
// and has a slot, so RefreshTimed leaves it alone.
void ReqFocusDepth(Ctx& c, const Req& r) {
    RemoveTimed(1, false);
    if (r.w[1] != 0) AddTimed(1, c.frame, 0, r, SetEffects(1, EFF_REQ_PERSIST));
}

// Handlers 3-9: a timed screen filter. Which screen type, where the duration
// lies and whether the request adds an entry.
void ReqTimed(Ctx& c, const Req& r, int type, int duration_word, bool add) {
    if (type >= 11 && type <= 13) {
        // The three types share one handler and exclude each other, so any of them makes way for
        // the new one.
        for (int t : {11, 12, 13}) RemoveTimed(t, false);
    } else {
        RemoveTimed(type, false);
    }
    if (add) AddTimed(type, c.frame, r.w[duration_word], r);
}

// Word 8 is the duration; word 1 of 0 ends the running filter and adds none. The next two handlers
// work alike.
void ReqDither(Ctx& c, const Req& r) { ReqTimed(c, r, 2, 8, r.w[1] != 0); }
void ReqBlur(Ctx& c, const Req& r) { ReqTimed(c, r, 3, 8, r.w[1] != 0); }
void ReqDeform(Ctx& c, const Req& r) { ReqTimed(c, r, 4, 4, r.w[1] != 0); }
void ReqFocus(Ctx& c, const Req& r) { ReqTimed(c, r, 5, 3, true); }
void ReqContrast(Ctx& c, const Req& r) {
    const int kind = r.w[1];
    ReqTimed(c, r, 11, 6, kind >= 2 && kind <= 4);
    // The entry went in as type 11 and gets its own type here: kind 2, 3 or 4 becomes 11, 12 or
    // 13. The condition must equal the one for adding, or back() would not be the new entry.
    if (kind >= 2 && kind <= 4) ctrl.timed.back().type = kind + 9;
}
void ReqNega(Ctx& c, const Req& r) { ReqTimed(c, r, 10, 7, true); }
void ReqFadeFrame(Ctx& c, const Req& r) { ReqTimed(c, r, 7, 3, true); }

void ReqOverlap(Ctx& c, const Req& r) {
    RemoveTimed(6, false);
    AddTimed(6, c.frame, 0, r, SetEffects(6, EFF_REQ_PERSIST, int(r.w[1])));
}

// An earlier fade of the same model stays in the list. RefreshFades goes in list order, so the
// later request wins.
void ReqModelFade(Ctx& c, const Req& r) {
    ctrl.fades.push_back({r.w[1], r.w[2], r.w[3], r.w[4], r.w[5], c.frame, c.frame + r.w[6]});
}

void ReqPDeform(Ctx& c, const Req& r) {
    PDeform d{};
    d.req = r;
    d.start = c.frame;
    d.end = c.frame + r.w[17];
    d.pos[3] = 1.0f;
    ctrl.pdeforms.push_back(d);
}

void ReqLenzFlare(Ctx&, const Req&) { ctrl.flare = 1; }

// Word 3 is in hundredths: 250 adds 2.5 to the phase each frame.
void ReqEneAura(Ctx&, const Req& r) {
    Aura a{};
    a.number = r.w[1];
    a.index = r.w[2];
    a.pos[3] = 1.0f;
    a.speed = float(r.w[3]) / 100.0f;
    ctrl.auras.push_back(a);
}

void ReqNone(Ctx&, const Req&) {}

// Words are 16-bit integers, so fractions come scaled: 500 in word 4 becomes 0.5. A movie has no
// slot and so no lights to change.
void ReqPointLight(Ctx& c, const Req& r) {
    if (c.slot == nullptr) return;
    FodChangeLightParameter(&c.slot->fod, r.w[4] / 1000.0f, r.w[5] / 1000.0f, r.w[6] / 1000.0f, float(r.w[7]), 0.0f,
                            3, r.w[3], r.w[1], r.w[2]);
}

void ReqSpotLight(Ctx& c, const Req& r) {
    if (c.slot == nullptr) return;
    // Word 8 is in tenths: 255 becomes 25.5. The point light passes 0 in its place.
    FodChangeLightParameter(&c.slot->fod, r.w[4] / 1000.0f, r.w[5] / 1000.0f, r.w[6] / 1000.0f, float(r.w[7]),
                            r.w[8] / 10.0f, 2, r.w[3], r.w[1], r.w[2]);
}

void ReqHandSpotLight(Ctx& c, const Req& r) {
    if (c.slot == nullptr) return;
    FodChangeHandSpotLightParameter(&c.slot->fod, r.w[1] / 1000.0f, r.w[2] / 1000.0f, r.w[3] / 1000.0f,
                                    float(r.w[4]), r.w[5] / 10.0f);
}

void ReqPDeformOff(Ctx&, const Req& r) {
    // Words 1 and 2 are the model's number and index; every deformation of that pair goes,
    // whatever its other words say.
    ctrl.pdeforms.remove_if([&](const PDeform& d) { return d.req.w[1] == r.w[1] && d.req.w[2] == r.w[2]; });
}

void MonochroModeOnOff(Ctx& c, const Req& r) {
    EffectMonochromeSet(r.w[1] != 0 ? 1 : 0, 0);
    if (c.slot == nullptr) return;
    // The rooms are prelit again after the mode has been switched. A room of -1 is unknown and
    // passed over.
    if (c.slot->room >= 0) gra3dPrelightScene(c.slot->room);
    if (c.slot->sub_room >= 0) gra3dPrelightScene(c.slot->sub_room);
}

// The haze's place: the character's body position raised by 18 (kept when
// the character is missing).
void HazePos(SCENE_CTRL* slot, int number, float* pos) {
    // Begins with the raise taken off, so when no position is written, adding 18 again restores
    // the old place.
    float body[4] = {pos[0], pos[1] - kHazeRise, pos[2], pos[3]};
    SceneManModelPosGet(slot, body, number, -1);
    std::memcpy(pos, body, sizeof body);
    pos[1] += kHazeRise;
}

void ReqHaze(Ctx& c, const Req& r) {
    // The entry enters the list before it is filled, so the addresses given to EffKind1DReq4 lie
    // in the list and not in a local that ends with this call.
    ctrl.hazes.push_back({});
    Haze& h = ctrl.hazes.back();
    h.number = r.w[1];
    h.pos[1] = kHazeRise;
    h.pos[3] = 1.0f;
    HazePos(c.slot, h.number, h.pos);
    std::memcpy(h.prev, h.pos, sizeof h.pos);
    h.handle = EffKind1DReq4(h.pos, h.rot, nullptr);
}

void HazeOff(Ctx&, const Req& r) {
    // Ends only the first haze of that character; a second one needs a request of its own.
    for (auto it = ctrl.hazes.begin(); it != ctrl.hazes.end(); ++it) {
        if (it->number != r.w[1]) continue;
        EffKind1DRelease(it->handle);
        ctrl.hazes.erase(it);
        return;
    }
}

// Word 1 chooses a flash (nonzero) or a fade (0), word 2 white (1) or black (other values), and
// word 3 gives the frames.
void FadeInOut(Ctx&, const Req& r) {
    const bool white = r.w[2] == 1;
    const int frames = r.w[3];
    if (r.w[1] != 0) {
        if (white) ScreenFlashWhite(frames);
        else ScreenFlashBlack(frames);
    } else {
        if (white) ScreenFadeToWhite(frames);
        else ScreenFadeToBlack(frames);
    }
}

void ReqFadeScreen(Ctx&, const Req& r) {
    ScreenFlashReq(uint8_t(r.w[4]), 0, uint8_t(r.w[1]), uint8_t(r.w[2]), uint8_t(r.w[3]), 0);
}

void ReqFadeScreenOff(Ctx&, const Req&) { ScreenFlashReq(0, 0, 0, 0, 0, 0); }

void SetTexFrame(SCENE_CTRL* slot, int number, int index, int frame) {
    // A frame outside 0 to 128 is dropped, not clamped.
    if (frame >= 0 && frame <= 128) SceneManModelTexFrameSet(slot, number, index, frame);
}

void ReqTexFrame(Ctx& c, const Req& r) {
    // Without a duration the target frame in word 4 is set at once and no entry is made.
    if (r.w[5] < 1) {
        SetTexFrame(c.slot, r.w[1], r.w[2], r.w[4]);
        return;
    }
    ctrl.tex_frames.push_back({r.w[1], r.w[2], r.w[3], r.w[4], c.frame, c.frame + r.w[5]});
}

void ReqRoomGlow(Ctx&, const Req& r) {
    EffRoomGlowSet(r.w[1] & 0xFF, r.w[2] & 0xFF, r.w[3] & 0xFF, r.w[4] & 0xFF, r.w[5] & 0xFF);
}

void ReqModelAura(Ctx& c, const Req& r) {
    SceneManModelAuraSet(c.slot, r.w[1], r.w[2], r.w[3], r.w[5], r.w[6], r.w[4] / 100.0f, r.w[7] / 100.0f);
}

// Indexed by handler number like kReqBytes. Both must keep the same order, since RunList takes the
// length from one and the function from the other.
const Handler kHandlers[SCENE_EFFECT_FUNC_NUM] = {
    ReqDataEnd,    ReqOff,         ReqFocusDepth,    ReqDither,      ReqBlur,          ReqDeform,
    ReqFocus,      ReqContrast,    ReqNega,          ReqFadeFrame,   ReqOverlap,       ReqModelFade,
    ReqPDeform,    ReqLenzFlare,   ReqEneAura,       ReqNone,        ReqPointLight,    ReqSpotLight,
    ReqHandSpotLight, ReqNone,     ReqPDeformOff,    MonochroModeOnOff, ReqHaze,       HazeOff,
    FadeInOut,     ReqFadeScreen,  ReqFadeScreenOff, ReqTexFrame,    ReqRoomGlow,      ReqModelAura,
};

// Runs the request list of the first frame entry equal to `frame`.
void RunList(const Data& d, Ctx& c) {
    for (int32_t k = 0; k < d.count; ++k) {
        const uint32_t entry = d.index + uint32_t(k) * 8;
        if (int32_t(Get4Byte(d.p + entry)) != c.frame) continue;
        uint32_t at = Get4Byte(d.p + entry + 4);
        for (;;) {
            // at is compared with the size before the subtraction, which would otherwise wrap. Two
            // bytes are the least that can hold a handler number.
            if (at > d.size || d.size - at < 2) {
                Vantor_LogPrintf("***ERR!! scene effect: frame %d's list runs past the data; ended\n", c.frame);
                return;
            }
            const int h = d.Word(at);
            // A request's length is known only through its handler number, so behind an unknown
            // one the next request cannot be found.
            if (h < 0 || h >= SCENE_EFFECT_FUNC_NUM) {
                Vantor_LogPrintf("***ERR!! scene effect: frame %d has handler %d; list ended\n", c.frame, h);
                return;
            }
            const uint32_t bytes = uint32_t(kReqBytes[h]);
            if (d.size - at < bytes) {
                Vantor_LogPrintf("***ERR!! scene effect: frame %d's request %d runs past the data; ended\n", c.frame,
                                 h);
                return;
            }
            // Handler 0 closes the list. Returning here also means that a later entry for the same
            // frame is not run.
            if (h == 0) return;
            Req r{};
            // Handler 5 has 12 bytes and so fills w[0] to w[5]; the other words stay 0, and the
            // next request begins 12 bytes on.
            for (uint32_t n = 0; n < bytes / 2; ++n) r.w[n] = d.Word(at + 2 * n);
            kHandlers[h](c, r);
            at += bytes;
        }
    }
}

void AddVibrations(const Data& d, int frame) {
    if (d.p == nullptr || !d.vib_ok) return;
    // at moves on only past a record that fitted, so it stays within the size and the subtraction
    // cannot wrap.
    for (uint32_t at = d.vib; d.size - at >= uint32_t(kVibRecord); at += kVibRecord) {
        int16_t w[kVibWords];
        for (int n = 0; n < kVibWords; ++n) w[n] = d.Word(at + 2 * uint32_t(n));
        // The first record without the mark ends the table. One for another frame is only skipped,
        // so the records need no order.
        if (w[0] != kVibMark) return;
        if (w[1] != frame) continue;
        Vibration v{};
        v.start = w[1];
        v.end = w[2];
        v.pause = w[3];
        v.pulse = w[4];
        v.strength = w[5];
        v.mode = w[6];
        v.pause_left = v.pause;
        v.pulse_left = v.pulse;
        ctrl.vibrations.push_back(v);
    }
}

// ---------------------------------------------------------------------------
// The lists, frame by frame

void RefreshTimed(int i) {
    for (Timed& t : ctrl.timed) {
        // Persistent effects were requested once by their handler; those below are requested for
        // one frame at a time and vanish when this stops.
        if (t.slot != nullptr) continue;
        const int16_t* w = t.req.w;
        const float k = Rate(i, t.start, t.end);
        switch (t.type) {
            case 2:  // dither: kind, strength and step (floats), the two levels
                SetEffects(2, EFF_REQ_ONE_FRAME, int(w[1]), Lerp(w[4], w[5], k), Lerp(w[2], w[3], k), int(w[6]),
                           int(w[7]));
                break;
            case 3:
                SetEffects(3, EFF_REQ_ONE_FRAME, 1, 188, LerpI(w[4], w[5], k), LerpI(w[6], w[7], k), 320.0f, 224.0f);
                break;
            case 4: SetEffects(4, EFF_REQ_ONE_FRAME, int(w[1]), LerpI(w[2], w[3], k)); break;
            case 5: SetEffects(5, EFF_REQ_ONE_FRAME, LerpI(w[1], w[2], k)); break;
            case 7: SetEffects(7, EFF_REQ_ONE_FRAME, LerpI(w[1], w[2], k), 0); break;
            case 10:
                // Kept in the entry because its address is passed on; a local would be gone after
                // this pass.
                t.alpha = uint8_t(LerpI(w[5], w[6], k));
                SetEffects(10, EFF_REQ_ONE_FRAME, LerpI(w[1], w[2], k), LerpI(w[3], w[4], k),
                           static_cast<const void*>(&t.alpha));
                break;
            case 11:
            case 12:
            case 13: SetEffects(t.type, EFF_REQ_ONE_FRAME, LerpI(w[2], w[3], k), LerpI(w[4], w[5], k)); break;
            default: break;
        }
    }
}

void RefreshFades(SCENE_CTRL* slot) {
    if (slot == nullptr) return;
    // Uses the scene's own frame, not the one being caught up, so all passes of one
    // SceneEffectMain call work from the same frame.
    const int frame = slot->fod.frame;
    for (const ModelFade& f : ctrl.fades) {
        int alpha = f.to;
        // From 128 to 0 over frames 10 to 20, frame 15 gives 128 + 5 * -128 / 10 = 64. The length
        // test keeps the division from dividing by 0.
        if (frame < f.end && f.end - f.start > 0) alpha = f.from + (frame - f.start) * (f.to - f.from) / (f.end - f.start);
        int match = 0;
        for (SCN_MDL& m : slot->mdl) {
            if (m.mdl == nullptr || m.kind != f.kind || m.number != f.number) continue;
            // index counts only the models that match in kind and number: 1 means the second
            // match, not slot 1.
            if (f.index < 0 || match == f.index) m.alpha = uint32_t(alpha & 0xFF) | 0x80000000u;
            ++match;
        }
    }
}

void RefreshAuras(SCENE_CTRL* slot) {
    for (Aura& a : ctrl.auras) {
        SceneGetModelPDeformPos(slot, 0.0f, a.pos, a.number, a.index);
        a.phase += a.speed;
    }
}

void RefreshTexFrames(SCENE_CTRL* slot, int i) {
    for (const TexFrame& t : ctrl.tex_frames) {
        // An entry acts only within its span, both ends included. One without length is skipped,
        // which also keeps the division below from dividing by 0.
        if (t.start >= t.end || i < t.start || i > t.end) continue;
        // A quarter sine starts fast and settles at the end: from 0 to 128, halfway through gives
        // 90 where a straight line would give 64.
        const double s = std::sin(double(i - t.start) / double(t.end - t.start) * (std::numbers::pi / 2.0));
        SetTexFrame(slot, t.number, t.index, int(t.from + (t.to - t.from) * s));
    }
}

// Drives the motors for a single frame, so it must be called again for each frame of a pulse. A
// mode other than 0 uses the large motor at the record's strength, and mode 0 the small one,
// unless that is set to -1 frames.
void Rumble(const Vibration& v) {
    if (GetOptionWrk()->vibration != 0) {
        if (v.mode != 0) {
            pad_wrk[0].large_motor_level = v.strength;
            pad_wrk[0].large_motor_frames = 1;
        } else if (pad_wrk[0].small_motor_frames != -1) {
            pad_wrk[0].small_motor_frames = 1;
        }
    }
    // The strength comes from the file, so it is clamped to 0 to 1: 128 gives about 0.5 and 300
    // gives 1. Mode 0 takes a fixed 0.6.
    float strength = v.mode != 0 ? float(v.strength) / 255.0f : 0.6f;
    if (strength < 0.0f) strength = 0.0f;
    if (strength > 1.0f) strength = 1.0f;
    Vantor_HapticCue(VANTOR_CUE_SCENE, strength);
}

bool Active(const Vibration& v, int i) { return v.start <= i && i < v.end; }

// With pulse 2 and pause 3 the first two frames rumble, the next three rest, and the sixth rumbles
// again. The last frame of rest reloads both counters, so even a pause of 0 costs one frame of
// rest.
void StepVibrations(int i, bool rumble) {
    for (auto it = ctrl.vibrations.begin(); it != ctrl.vibrations.end();) {
        Vibration& v = *it;
        if (i >= v.end) {
            it = ctrl.vibrations.erase(it);
            continue;
        }
        // Moves on before the tests below, so none of them can leave the loop on the same entry; v
        // still names the current one.
        ++it;
        if (!Active(v, i)) continue;
        if (v.pulse_left > 0) {
            if (rumble) Rumble(v);
            --v.pulse_left;
        } else if (--v.pause_left <= 0) {
            v.pause_left = v.pause;
            v.pulse_left = v.pulse;
        }
    }
}

void RefreshHazes(SCENE_CTRL* slot) {
    for (Haze& h : ctrl.hazes) {
        std::memcpy(h.prev, h.pos, sizeof h.pos);
        HazePos(slot, h.number, h.pos);
        // The heading changes only when the character has moved more than 0.01, so one that stands
        // still keeps its last heading. Only the yaw is kept; the pitch is thrown away.
        if (Get2PDist3D(h.prev, h.pos) > 0.01f) {
            float pitch = 0.0f;
            Get2PosRot(h.prev, h.pos, &pitch, &h.rot[1]);
        }
    }
}

// Runs once for each new scene frame, after the catching up, because only the state at the newest
// frame is requested.
void RefreshPDeforms(SCENE_CTRL* slot, int last) {
    for (PDeform& d : ctrl.pdeforms) {
        const int16_t* w = d.req.w;
        const float k = Rate(last, d.start, d.end);
        const float a = Lerp(w[4], w[5], k) / 100.0f;
        const float b = Lerp(w[6], w[7], k) / 100.0f;
        const int c = LerpI(w[8], w[9], k);
        d.y = Lerp(w[10], w[11], k) / 100.0f;
        d.z = Lerp(w[12], w[13], k) / 100.0f;
        d.x = Lerp(w[14], w[15], k) / 100.0f;
        SceneGetModelPDeformPos(slot, float(w[16]), d.pos, w[1], w[2]);
        SetEffects(22, EFF_REQ_ONE_FRAME, int(w[3] & 0xFF), c, a, b, static_cast<const void*>(d.pos), 0, 0, 0,
                   nullptr, static_cast<const void*>(&d.x), static_cast<const void*>(&d.y),
                   static_cast<const void*>(&d.z), 128, 128, 128);
    }
}

void Clear() {
    // Persistent effects and hazes are released through the pointers in their entries, so this
    // must come before the lists are emptied. bad_data is left, so refused data at the same
    // address is not logged again.
    for (Timed& t : ctrl.timed) ResetSlot(t.slot);
    for (Haze& h : ctrl.hazes) EffKind1DRelease(h.handle);
    ctrl.timed.clear();
    ctrl.fades.clear();
    ctrl.pdeforms.clear();
    ctrl.vibrations.clear();
    ctrl.auras.clear();
    ctrl.hazes.clear();
    ctrl.tex_frames.clear();
    ctrl.flare = 0;
    const float origin[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    std::memcpy(ctrl.flare_pos, origin, sizeof origin);
    std::memset(ctrl.flare_rot, 0, sizeof ctrl.flare_rot);
    ctrl.last = 0;
}

}  // namespace

// Begins with Clear, so effects left from an earlier scene or movie end here, and the frame count
// starts from 0. SceneEffectEnd takes back the fixed glow and the persistent filter set below.
void SceneEffectInit(int clear_glow) {
    Clear();
    if (clear_glow != 0) EffRoomGlowClear();
    EffRoomGlowSetFixed(1);
    SetEffects(kScreenFilterOn, EFF_REQ_PERSIST);
}

void SceneEffectEnd() {
    Clear();
    ScreenFlashReq(0, 0, 0, 0, 0, 0);
    EffRoomGlowSetFixed(0);
    CutEffects(kScreenFilterOn);
}

void SceneEffectMain(SCENE_CTRL* slot, const void* data, uint32_t size) {
    if (data == nullptr || slot == nullptr) return;
    const Data d(data, size);
    const int last = slot->fod.frame;
    // Nothing is done twice for the same frame. After Clear the first list to run is that of frame
    // 1.
    if (last == ctrl.last) return;
    if (last > ctrl.last) {
        // Frames that were skipped are caught up one by one, so no request is lost: from 10 to 13
        // the lists of 11, 12 and 13 run. When the scene's frame goes back, no list runs and only
        // last follows.
        for (int i = ctrl.last + 1; i <= last; ++i) {
            Ctx c{slot, i};
            // The list runs before the refreshes, so a new request already shows in its own frame;
            // vibrations are likewise added before they are stepped.
            RunList(d, c);
            RefreshTimed(i);
            AddVibrations(d, i);
            RefreshFades(slot);
            RefreshAuras(slot);
            RefreshTexFrames(slot, i);
            StepVibrations(i, true);
            RefreshHazes(slot);
        }
    }
    RefreshPDeforms(slot, last);
    ctrl.last = last;
}

void SceneMovieEffectMain(int frame, const void* data, uint32_t size) {
    if (data == nullptr) return;
    const Data d(data, size);
    // With GetPALMode on, the movie's frame is scaled to the count the scripts use: frame 50
    // becomes 60.
    const int last = GetPALMode() ? int(float(frame) * 1.2f) : frame;
    if (last == ctrl.last) return;
    for (int i = ctrl.last + 1; i <= last; ++i) {
        // Without a slot the light requests do nothing. The timed filters, fades and texture
        // frames are not refreshed here either, so a movie shows only what its handlers do
        // directly.
        Ctx c{nullptr, i};
        RunList(d, c);
        AddVibrations(d, i);
        // Stepped without rumble while catching up; the loop below then rumbles at most once for
        // each vibration, however many frames were skipped.
        StepVibrations(i, false);
    }
    for (const Vibration& v : ctrl.vibrations)
        if (Active(v, last) && v.pulse_left > 0) Rumble(v);
    ctrl.last = last;
}

// Only adds the records that start at this frame; the two main functions step them and make them
// rumble.
void SceneEffectVibrationReq(const void* data, uint32_t size, int frame) { AddVibrations(Data(data, size), frame); }

int SceneEffectLenzFlareFlgGet() { return ctrl.flare; }

void SceneEffectLenzFlareExec(SCN_MDL* m) {
    // The flare is placed by accessory 0, which CreateCharacters gives only to the current player
    // character, so other models draw none.
    if (m == nullptr || m->acs[0] == nullptr) return;
    float pitch = 0.0f, yaw = 0.0f;
    IgEffectHandLightFlarePosRot(m->acs[0], ctrl.flare_pos, &pitch, &yaw);
    ctrl.flare_rot[0] = -pitch;
    ctrl.flare_rot[1] = yaw;
    ctrl.flare_rot[2] = 0.0f;
    // The model's alpha byte sets the flare's scale: 128 gives 1 and 64 gives 0.5, so the flare
    // fades with the model.
    const float s = float(m->alpha & 0xFF) / 128.0f;
    EffRenzFlareDraw(s, s, ctrl.flare_pos, ctrl.flare_rot, 4);
}

SCENE_EFFECT_STAT SceneEffectStatGet() {
    SCENE_EFFECT_STAT s{};
    s.timed = int(ctrl.timed.size());
    int k = 0;
    // Only the first eight types are listed, while timed holds the full count.
    for (const Timed& t : ctrl.timed)
        if (k < 8) s.timed_types[k++] = t.type;
    s.fades = int(ctrl.fades.size());
    s.pdeforms = int(ctrl.pdeforms.size());
    s.vibrations = int(ctrl.vibrations.size());
    s.auras = int(ctrl.auras.size());
    s.hazes = int(ctrl.hazes.size());
    s.tex_frames = int(ctrl.tex_frames.size());
    s.last_frame = ctrl.last;
    return s;
}
