// The effect slots: two sets of 24 screen slots (one per screen type) and 64
// world slots (taken first-free), the requests that fill them, the timed
// fade-in/hold/fade-out control, the global effect state, effect memory on
// the system heap, and the start and release of every effect module.
#pragma once

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <initializer_list>

// One effect slot; eff_type 0 means free.
struct EFFECT_CONT {
    union {
        uint8_t dat_b[8];
        struct {
            uint8_t eff_type;
            uint8_t req_flags;
            uint8_t dat_b_low[2];
            union {
                uint32_t dat_w;
                float dat_w_f;  // type 30
            };
        };
    };
    union {
        float dat_f[2];
        uint32_t dat_f_u[2];  // the types that store unsigned values there
    };
    float set_pos[4];
    void* pnt[6];
    float fval[4];
    uint32_t zdepth;
    uint32_t phase;
    uint32_t phase_cnt;
    uint32_t in_time;
    uint32_t keep_time;
    uint32_t out_time;
    uint32_t dat_l;
    uint8_t tail_b[4];
};
static_assert(offsetof(EFFECT_CONT, dat_w) == 4);

// Request flags.
enum : uint8_t {
    EFF_REQ_ONE_FRAME = 1,
    EFF_REQ_PERSIST = 2,
    EFF_REQ_TIMED = 4,
    EFF_REQ_WORLD = 128,
};

constexpr int EFF_SCREEN_SLOTS = 24;
constexpr int EFF_WORLD_SLOTS = 64;

// The global effect state.
struct EFF_WRK {
    uint32_t effects_on;
    uint32_t monochrome;
    uint32_t photo_seq;
    uint32_t slot_set;  // 0 selects set 0, anything else set 1
    uint32_t blur_off;
    uint32_t dither_off;
    uint32_t story_scr_on;
};
extern EFF_WRK eff_wrk;

// Set 0 (screen, world) and set 1 (screen, world).
extern EFFECT_CONT efcnt_cnt[EFF_SCREEN_SLOTS];
extern EFFECT_CONT efcntm_cnt[EFF_WORLD_SLOTS];
extern EFFECT_CONT efcnt[EFF_SCREEN_SLOTS];
extern EFFECT_CONT efcntm[EFF_WORLD_SLOTS];

// The active set's slot arrays.
EFFECT_CONT* EffectScreenSlots();
EFFECT_CONT* EffectWorldSlots();

// One argument of a request: an int (a byte field takes its low byte), a
// pointer, or a real number (stored as a 32-bit float). Other argument types
// do not compile.
struct EffArg {
    enum Kind : uint8_t { Int, Ptr, Real };
    Kind kind;
    int64_t i = 0;
    const void* p = nullptr;
    double d = 0.0;

    template <std::integral T>
    EffArg(T v) : kind(Int), i(static_cast<int64_t>(v)) {}
    template <std::floating_point T>
    EffArg(T v) : kind(Real), d(static_cast<double>(v)) {}
    EffArg(const void* v) : kind(Ptr), p(v) {}
    EffArg(std::nullptr_t) : kind(Ptr) {}
};

// Requests an effect of `type` with its arguments in the order of its type
// (see SetEffects); the filled slot, or none. A request whose arguments do
// not fit its type (too few, a pointer for a number or the reverse, a real
// for an int, or no position where one is copied) is refused like a refused
// type; an int is taken where a real is expected.
EFFECT_CONT* SetEffectsArgs(int type, int flags, std::initializer_list<EffArg> args);

// The effect request. Refused (none, nothing stored) while effects are off,
// while the in-game draw skips the effect group, and for types 14, 15, 21,
// above 30 and negative. Screen types 0-13 and 16-18 take the slot of their
// number, world types the first free world slot (flags OR 128). Only the
// fields of the type are written; type 0 writes nothing.
template <class... A>
EFFECT_CONT* SetEffects(int type, int flags, A... args) {
    return SetEffectsArgs(type, flags, {EffArg(args)...});
}

// Clears the screen slot of a screen type; other types change nothing.
void CutEffects(int type);
// Frees a slot: many candles (28) are left to their owner, Kind1D (29) goes
// to EffKind1DRelease, any other slot is cleared. None: nothing.
void EffectRelease(EFFECT_CONT* slot);
// Clears the whole slot (none: nothing).
void ResetEffects(EFFECT_CONT* slot);
// Advances a timed slot by one frame: 0 fade-in, 1 hold, 2 fade-out, 3 ended,
// 4 after the end. The count stands still while the photo sequence runs.
void EffInKeepOutFlowCtrl(EFFECT_CONT* slot);

// True when screen slot n (0-23) holds type n; false outside.
int EffectIsSlotNo(int n);
// True when `slot` is a world slot of the active set holding `type`.
int EffectExecCheck(const EFFECT_CONT* slot, int type);
// True when any world slot holds `type`.
int EffectModelKindIsSet(int type);
// Screen slot n (0-23) and world slot n (0-63); none outside.
EFFECT_CONT* EffectGetScreenCont(int n);
EFFECT_CONT* EffectGetModelCont(int n);
// Effects on and the in-game draw not skipping the effect group.
int EffectIsDrawOn();
// True once the butterfly or the lantern model is loaded or no file load is
// pending.
int CheckSetEffectsOK();
// The largest haze level over the world slots of type 27; 0 without any.
float EffectHazeLevelMax();

// None for size 0 or less or when the system heap is short.
void* EFFECT_MALLOC(int size);
// None is ignored.
void EFFECT_FREE(void* block);

// Clears both slot sets, sets the initial effect state and starts every
// effect module in its order.
void InitEffects();
// Releases every effect module, then both slot sets (many candles are kept,
// Kind1D slots handed on); leaves set 1 selected.
void EffectsReleaseAll();

