// The effect request: each type's arguments, in order, and the fields they
// fill. The arguments are checked against the type's list before anything is
// stored.
#include <cstring>

#include "game/effect/effect.h"
#include "game/ingame/ingame.h"

namespace {

// Where an argument goes.
enum Field : uint8_t {
    // Store turns a field into an array index by subtracting the first of its group, for example
    // B4 - B2 + 2 = 4, so the names in each numbered group have to stay together and in order.
    B2, B3, B4, B5, B6, B7,  // dat_b[2..7], from an int
    DatW,                    // dat_w, from an int
    DatWReal,                // dat_w as a float
    F0, F1,                  // dat_f[0..1], from a real
    F0U, F1U,                // dat_f[0..1] as unsigned, from an int
    V0, V1, V2, V3,          // fval[0..3]
    P0, P1, P2, P3, P4, P5,  // pnt[0..5]
    In, Keep, Out,           // the timed counts
    Phase,                   // phase, from an int
    PhaseCntAndL,            // phase_cnt and dat_l, one int
    DatL,
    T0, T1, T2, T3,          // tail_b[0..3]
    SetPos,                  // a position copied into set_pos
    Floats3,                 // three floats copied into fval[0..2]
    HazePhase,               // phase = 1 for 0, else 0
    ArgA, ArgB,              // the two positions of Kind1D
};

// Which requests carry an argument.
enum When : uint8_t { Always, TimedOnly, UntimedOnly };

struct Arg {
    Field field;
    When when = Always;
};

constexpr When T = TimedOnly;

// The row index is the type number and each row is in the order of the caller's arguments. Type 10
// shows both conditions: a timed request passes B2, B3 and the three counts, an untimed one passes
// B2, B3 and P0.
const std::initializer_list<Arg> kArgs[31] = {
    /* 0 */ {},
    /* 1 */ {},
    /* 2 */ {{B2}, {F0}, {F1}, {B3}, {B4}, {In, T}, {Keep, T}, {Out, T}},
    /* 3 */ {{B2}, {B3}, {F0U}, {F1U}, {V0}, {V1}},
    /* 4 */ {{B2}, {B3}, {In, T}, {Keep, T}, {Out, T}},
    /* 5 */ {{B2}},
    /* 6 */ {{B2}},
    /* 7 */ {{B2}, {DatW}},
    /* 8 */ {{B2}, {P0}, {P1}, {V0}, {V1}},
    /* 9 */ {{B2}},
    /* 10 */ {{B2}, {B3}, {In, T}, {Keep, T}, {Out, T}, {P0, UntimedOnly}},
    /* 11 */ {{B2}, {B3}},
    /* 12 */ {{B2}, {B3}},
    /* 13 */ {{B2}, {B3}},
    /* 14 */ {},
    /* 15 */ {},
    /* 16 */ {},
    /* 17 */ {{B2}, {V0}, {B3}, {V1}, {V2}},
    /* 18 */ {{P0}},
    /* 19 */ {{B2}, {P0}, {B3}, {B4}, {B5}, {F0}, {B6}},
    /* 20 */ {{Phase}, {P0}, {B2}, {B3}, {B4}, {V0}, {V1}, {B5}, {B6}, {B7}, {V2}, {V3}, {DatL}},
    /* 21 */ {},
    /* 22 */ {{B2}, {DatL}, {F0}, {F1}, {P0}, {In}, {Keep}, {Out}, {P1}, {P2}, {P4}, {P5}, {T0}, {T1}, {T2}},
    /* 23 */ {{P0}, {B5}, {F0}, {PhaseCntAndL}, {B2}, {B3}, {B4}},
    /* 24 */ {{B2}, {P0}, {B4}},
    /* 25 */ {{SetPos}, {B2}, {V0}, {V1}},
    /* 26 */ {{SetPos}, {T0}, {T1}, {T2}, {V0}, {V1}, {T3}},
    /* 27 */ {{SetPos}, {Floats3}, {HazePhase}},
    /* 28 */ {{SetPos}, {P2}, {DatW}, {F0U}},
    /* 29 */ {{ArgA}, {ArgB}, {DatW}, {F0U}, {P3}},
    /* 30 */ {{SetPos}, {DatWReal}},
};

// Screen types have a slot of their own and world types share a pool. Types 14, 15 and 21 are in
// neither group, so SetEffectsArgs refuses them. The two tests also keep the index into kArgs
// within 0 to 30.
bool IsScreenType(int type) { return (type >= 0 && type <= 13) || (type >= 16 && type <= 18); }
bool IsWorldType(int type) { return type == 19 || type == 20 || (type >= 22 && type <= 30); }

// A new field that takes a real or a pointer has to be added here, otherwise the default makes
// Fits expect an int. F0U and F1U are ints although they go to dat_f_u.
EffArg::Kind KindOf(Field f) {
    switch (f) {
        case DatWReal: case F0: case F1: case V0: case V1: case V2: case V3: return EffArg::Real;
        case P0: case P1: case P2: case P3: case P4: case P5:
        case SetPos: case Floats3: case ArgA: case ArgB: return EffArg::Ptr;
        default: return EffArg::Int;
    }
}

bool Carried(const Arg& a, bool timed) {
    // For TimedOnly the inner comparison is true and so matches a timed request; for UntimedOnly
    // it is false and matches an untimed one.
    return a.when == Always || (a.when == TimedOnly) == timed;
}

// Whether the arguments fit the type's list.
bool Fits(int type, bool timed, std::initializer_list<EffArg> args) {
    const EffArg* in = args.begin();
    for (const Arg& a : kArgs[type]) {
        if (!Carried(a, timed)) continue;
        if (in == args.end()) return false;
        const EffArg::Kind want = KindOf(a.field);
        // An int may stand in for a real, since Store converts it; a real is not accepted for an
        // int.
        const bool ok = in->kind == want || (want == EffArg::Real && in->kind == EffArg::Int);
        if (!ok) return false;
        // These two are read through the pointer by Store, so null is refused. Other pointers may
        // be null because they are only kept.
        if ((a.field == SetPos || a.field == Floats3) && in->p == nullptr) return false;
        ++in;
    }
    // Arguments beyond the end of the list don't cause a refusal; they are never read.
    return true;
}

// Writes one argument that Fits has already checked. The two type 29 positions only go to pa and
// pb, because what happens to them depends on an argument that comes later in the list.
void Store(EFFECT_CONT* s, Field f, const EffArg& a, const void** pa, const void** pb) {
    const float real = a.kind == EffArg::Real ? static_cast<float>(a.d) : static_cast<float>(a.i);
    const auto u32 = static_cast<uint32_t>(a.i);
    void* ptr = const_cast<void*>(a.p);
    switch (f) {
        case B2: case B3: case B4: case B5: case B6: case B7:
            // Only the low 8 bits are kept, so 256 is stored as 0.
            s->dat_b[2 + (f - B2)] = static_cast<uint8_t>(a.i);
            break;
        case DatW: s->dat_w = u32; break;
        case DatWReal: s->dat_w_f = real; break;
        case F0: case F1: s->dat_f[f - F0] = real; break;
        case F0U: case F1U: s->dat_f_u[f - F0U] = u32; break;
        case V0: case V1: case V2: case V3: s->fval[f - V0] = real; break;
        // Keeps the caller's pointer and not a copy, so the data has to stay valid for as long as
        // the slot uses it.
        case P0: case P1: case P2: case P3: case P4: case P5: s->pnt[f - P0] = ptr; break;
        case In: s->in_time = u32; break;
        case Keep: s->keep_time = u32; break;
        case Out: s->out_time = u32; break;
        case Phase: s->phase = u32; break;
        case PhaseCntAndL: s->phase_cnt = s->dat_l = u32; break;
        case DatL: s->dat_l = u32; break;
        case T0: case T1: case T2: case T3: s->tail_b[f - T0] = static_cast<uint8_t>(a.i); break;
        case SetPos: std::memcpy(s->set_pos, a.p, sizeof s->set_pos); break;
        case Floats3: std::memcpy(s->fval, a.p, 3 * sizeof(float)); break;
        case HazePhase: s->phase = a.i == 0 ? 1 : 0; break;
        case ArgA: *pa = a.p; break;
        case ArgB: *pb = a.p; break;
    }
}

// The first phase whose count is above 0.
uint32_t FirstPhase(const EFFECT_CONT* s) {
    // With counts 0, 5 and 10 the effect starts in phase 1; with all three at 0 it starts in phase
    // 3.
    if (s->in_time > 0) return 0;
    if (s->keep_time > 0) return 1;
    if (s->out_time > 0) return 2;
    return 3;
}

// The fixed stores of each type.
void Also(EFFECT_CONT* s, int type, bool timed, const void* a, const void* b) {
    // Has to run after the arguments are stored: it reads the three counts and dat_f_u[0], and its
    // fixed values replace what was in the slot.
    if (timed && (type == 2 || type == 4 || type == 10 || type == 22)) {
        s->phase_cnt = 0;
        s->phase = FirstPhase(s);
    }
    switch (type) {
        case 4: s->dat_b[4] = 0; break;
        case 20:
            s->phase_cnt = s->in_time = s->keep_time = 0;
            std::memset(s->tail_b, 0, sizeof s->tail_b);
            break;
        case 22:
            s->dat_b[4] = 255;
            s->dat_b[5] = 0;
            s->phase_cnt = 0;
            s->fval[0] = 0.0f;
            s->fval[1] = 1.0f;
            break;
        case 23:
            s->dat_f[1] = 0.0f;
            s->dat_b[6] = 0;
            break;
        case 24:
            s->dat_b[3] = 0;
            s->pnt[1] = nullptr;
            break;
        case 25:
            // Points into the slot itself, so the caller's position may go away after the request.
            // A slot copied byte by byte would still point at the old one.
            s->pnt[0] = s->set_pos;
            s->dat_b[3] = 0;
            s->pnt[1] = nullptr;
            break;
        case 26: s->pnt[0] = s->set_pos; break;
        case 27:
            s->pnt[0] = s->set_pos;
            s->phase_cnt = 0;
            break;
        case 28:
            s->pnt[0] = s->set_pos;
            s->pnt[1] = nullptr;
            break;
        case 29:
            // With 0 the first position is copied and the second is not used; if the first is
            // null, set_pos keeps its old content. With any other value the slot keeps both of the
            // caller's pointers, so later changes to those positions are visible through it.
            if (s->dat_f_u[0] == 0) {
                if (a != nullptr) std::memcpy(s->set_pos, a, sizeof s->set_pos);
                s->pnt[0] = s->set_pos;
                s->pnt[2] = nullptr;
            } else {
                s->pnt[0] = const_cast<void*>(a);
                s->pnt[2] = const_cast<void*>(b);
            }
            s->pnt[1] = nullptr;
            s->fval[0] = 1.0f;
            break;
        case 30:
            s->pnt[0] = s->set_pos;
            s->pnt[1] = nullptr;
            for (float& v : s->fval) v = 0.0f;
            break;
        default: break;
    }
}

// A screen type returns its own slot even when it is in use, so a new request replaces the running
// one. A world type gets the first slot with eff_type 0, or null when all are taken.
EFFECT_CONT* PickSlot(int type) {
    if (IsScreenType(type)) return &EffectScreenSlots()[type];
    EFFECT_CONT* world = EffectWorldSlots();
    for (int i = 0; i < EFF_WORLD_SLOTS; ++i)
        if (world[i].eff_type == 0) return &world[i];
    return nullptr;
}

}  // namespace

// All checks come before the first write, so a refused request returns null and leaves the slots
// as they were.
EFFECT_CONT* SetEffectsArgs(int type, int flags, std::initializer_list<EffArg> args) {
    if (eff_wrk.effects_on == 0 || (IngameGetDrawFlags() & 0x10) != 0) return nullptr;
    if (!IsScreenType(type) && !IsWorldType(type)) return nullptr;
    const bool timed = (flags & EFF_REQ_TIMED) != 0;
    if (!Fits(type, timed, args)) return nullptr;
    EFFECT_CONT* s = PickSlot(type);
    // Type 0 returns its slot without writing to it.
    if (s == nullptr || type == 0) return s;
    // Claims the slot. Nothing here clears it, so a field that is neither in the type's list nor
    // set by Also keeps the value of the slot's last use.
    s->eff_type = static_cast<uint8_t>(type);
    s->req_flags = static_cast<uint8_t>(IsWorldType(type) ? (flags | EFF_REQ_WORLD) : flags);
    const void* a = nullptr;
    const void* b = nullptr;
    const EffArg* in = args.begin();
    for (const Arg& arg : kArgs[type]) {
        if (!Carried(arg, timed)) continue;
        // Must skip the same arguments as Fits; that match is what keeps the read inside the
        // caller's list.
        Store(s, arg.field, *in++, &a, &b);
    }
    Also(s, type, timed, a, b);
    return s;
}
