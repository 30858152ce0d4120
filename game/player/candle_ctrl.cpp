// The dream-world candle: power, grades, the picture's animation states, the
// candle furniture and the monochrome phase.
#include "game/player/candle_ctrl.h"

#include <algorithm>
#include <cstring>

#include "game/2d/fade.h"
#include "game/2d/g2d_draw.h"
#include "game/2d/tim2.h"
#include "game/common/lock_tbl.h"
#include "game/effect/effect.h"
#include "game/effect/effect_flash.h"
#include "game/enemy/enemy_calls.h"
#include "game/file/fileload.h"
#include "game/file/filetable.h"
#include "game/graph3d/gra3dPrelight.h"
#include "game/graph3d/gs_reg.h"
#include "game/ingame/FurnSave.h"
#include "game/ingame/ev_change.h"
#include "game/ingame/ingame.h"
#include "game/map/MapObjWrk.h"
#include "game/menu/menu_gate.h"
#include "game/player/player.h"
#include "game/player/plyr_wrk.h"
#include "game/system/gphase.h"
#include "game/system/heap.h"
#include "game/system/sys_wrk.h"
#include "vantor/vantor_log.h"
#include "vantor/vantor_rand.h"

namespace {

constexpr int kCandleFile = 2129;
constexpr int kMonoPhase = 48;
// Taken once per call of Main, not scaled by frame time: a full candle of 100 lasts about 9,090
// calls.
constexpr float kDrain = 0.011f;
constexpr uint32_t kCandleSe = 0x1A9B000B;  // bank 6811, sound 11

// The state objects hold no data of their own, so this one block carries the timeline, alphas and
// flicker of whichever state is running. Only one state may run at a time.
CANDLE_ANIME_STATE candle;

// Sprites: screen x, y; texture u, v; width, height.
struct CandleSpr {
    int x, y, u, v, w, h;
};
const CandleSpr candle_spr[4] = {
    {14, 327, 1, 1, 62, 108}, {30, 363, 65, 1, 31, 64}, {46, 384, 65, 67, 31, 46}, {46, 370, 98, 1, 22, 31},
};
// Rows drawn in order: sprite, attribute (the mirroring of a quarter of
// sprite 2), dx, dy.
struct CandleRow {
    int spr, attr, dx, dy;
};
// Sprite 2 is drawn four times, offset by its own width 31 and height 46, so its quarters meet at
// (46, 384). Later rows are drawn over earlier ones.
const CandleRow candle_row[7] = {
    {2, 0, -31, -46}, {2, 2, 0, -46}, {2, 1, -31, 0}, {2, 3, 0, 0}, {1, 0, 0, 0}, {3, 0, -12, -28}, {0, 0, 0, 0},
};
// Indexed by grade, as is the scale table below: the flame sits lower and gets smaller as the
// candle burns down, and has scale 0 at grade 4.
const int candle_flame_dy[5] = {0, 15, 30, 45, 45};
const float candle_flame_scale[5][2] = {{0.9f, 1.0f}, {0.8f, 0.9f}, {0.7f, 0.8f}, {0.5f, 0.7f}, {0.0f, 0.0f}};

// The candle furniture rows: furniture 43 at label 2 with event 1779; the
// room and the eighth byte are not known and stay at their defaults (any
// room, 0).
struct CandleFurnRow {
    int area, furn, label, event, word8;
};
const CandleFurnRow candle_furn_tbl[1] = {{-1, 43, 2, 1779, 0}};

float Tick() { return GetFrameTimeScale(); }
float Rand01() { return float(Vantor_Rand()) / 2147483648.0f; }
// Progress through a time window, held at 0 before it and 1 after it: Ratio(11, 7, 8) is 0.5. A
// late frame therefore cannot overshoot a fade.
float Ratio(float t, float from, float span) { return std::clamp((t - from) / span, 0.0f, 1.0f); }
// 1 falling to the base alpha as progress runs from 0 to 1.
float ToBase(float progress) { return 1.0f - (1.0f - candle.base_alpha) * progress; }
// The base alpha rising to 1.
float FromBase(float progress) { return candle.base_alpha + (1.0f - candle.base_alpha) * progress; }

void ClearSets() { std::memset(candle.alpha, 0, sizeof candle.alpha); }

void FlameReset() {
    candle.flame_r = candle.flame_g = candle.flame_b = 128.0f;
    candle.flame_sx = candle.flame_sy = 1.0f;
}

void SeOnce(float t) {
    // The time moves in fractional steps and may never equal 80, so the test is a threshold with a
    // latch. The base Begin clears the latch for the next state.
    if (candle.se_done != 0 || t < 80.0f) return;
    SndSePlayStd(kCandleSe);
    candle.se_done = 1;
}

// The running phase: the deepest node, else the last one changed to.
int Phase() {
    // Gives -1 when there is no phase control.
    const GPHASE_CTRL* g = GetGPhaseCtrl();
    if (g == nullptr) return -1;
    return g->leaf != nullptr ? g->leaf->phase : g->current;
}

// In these phases the candle neither burns nor draws, and its animation stands still, because Draw
// is also what advances it.
bool QuietPhase() {
    const int p = Phase();
    return p == 33 || p == 34 || p == 47;
}

// Asks phase 48 to switch the monochrome mode: off (colour 1) or on (0).
void MonoRequest(int colour) {
    // Both values wait here until one_Story_CandleMono reads them. The running phase is noted
    // before the request, so that phase 48 returns to the one it interrupted.
    candle.mono_color = colour;
    candle.mono_ret = Phase();
    GPhaseCtrlRequest(kMonoPhase, 0);
}

class CandleControlOwned : public CandleControl {
public:
    // The base destructor does not release the picture data, so the single static instance does it
    // here.
    ~CandleControlOwned() override { DataFree(); }
};

}  // namespace

// ---------------------------------------------------------------------------
// IEventGraph2D

IEventGraph2D::~IEventGraph2D() = default;

int IEventGraph2D::TexSend(int picture) {
    // Both tests are needed: during loading there is a buffer but no finished picture, and with an
    // absent file data_ready is 1 but there is no buffer.
    if (data == nullptr || data_ready == 0) return 0;
    if (picture < 0) {
        PK4SendVram(data, 0, -1, -1);
        return 1;
    }
    return Tim2PackSend(data, picture, 0, -1, -1);
}

void IEventGraph2D::DataFree() {
    if (data == nullptr) return;
    heapCtrlFree(GetSystemHeapWrkP(), data);
    // Clearing the pointer makes a second call harmless and makes TexSend answer 0. data_ready is
    // left as it was; Term resets it through Init.
    data = nullptr;
}

// ---------------------------------------------------------------------------
// CandleControl

CandleControl* GetCandleControl() {
    static CandleControlOwned control;
    return &control;
}

int CandleControlSaveGet(void** out) {
    CandleControl* c = GetCandleControl();
    static_assert(sizeof(int32_t) == sizeof(float));
    *out = &c->enabled;
    // Four fields of 4 bytes from enabled on: enabled, lit, mono and power. Their order in the
    // class is the save layout. The grade and state are outside it and are rebuilt by LoadRestore.
    return 16;
}

// The bounds belong to the lower grade: exactly 70 gives grade 1, exactly 10 gives grade 3, and 0
// gives 4.
int CandleGradeOf(float power) {
    if (power > 70.0f) return 0;
    if (power > 30.0f) return 1;
    if (power > 10.0f) return 2;
    if (power > 0.0f) return 3;
    return 4;
}

CANDLE_ANIME_STATE* CandleAnimeGetState() { return &candle; }

// Drops the data pointer without freeing it, so a loaded picture must go through Term instead.
void CandleControl::Init() {
    data_ready = 0;
    state = nullptr;
    enabled = lit = mono = 0;
    power = 0.0f;
    grade = 4;
    data = nullptr;
}

// Meant to be called repeatedly until it returns 1. The first call takes the memory and queues the
// read; later calls wait until every queued load has ended, not just this one.
int CandleControl::DataLoad() {
    if (data_ready != 0) return 1;
    if (data == nullptr) {
        const int size = GetFileSize(kCandleFile);
        // Without its file the candle has no picture, and nothing to wait
        // for: play starts all the same (TexSend finds no data).
        if (size <= 0) {
            Vantor_LogPrintf("***ERR!! candle picture file %d absent: the candle has no picture\n", kCandleFile);
            data_ready = 1;
            return 1;
        }
        data = heapCtrlMalloc(GetSystemHeapWrkP(), size);
        // The pointer stays null, so the next call tries the allocation again.
        if (data == nullptr) return 0;
        LoadReq(kCandleFile, data);
        return 0;
    }
    if (IsLoadEndAll() != 0) data_ready = 1;
    return data_ready;
}

void CandleControl::Term() {
    // Must come before Init, which would otherwise lose the pointer to the heap block.
    DataFree();
    Init();
}

void CandleControl::Reset() {
    // With no current state, SetState skips the old state's End and starts DreamIn even if DreamIn
    // was already running.
    state = nullptr;
    lit = 1;
    mono = 0;
    power = 100.0f;
    grade = 0;
    FurnReset();
    // Last, because SetState runs the first step at once and that step reads the power set above.
    SetState(GetCandleAnimeDreamIn());
}

void CandleControl::SetEnable(int on) {
    enabled = on != 0;
    if (enabled == 0 || lit == 0) return;
    if (power > 0.0f) {
        // Brings the shown grade level with the power first, so that the normal state does not
        // start a grade change for a difference that built up earlier.
        UpdateGrade();
        SetState(GetCandleAnimeNormal());
        MonoRequest(1);
    } else {
        grade = 4;
        SetState(GetCandleAnimeFade());
        // Set after SetState, whose Begin zeroes the time. Being past 255, it makes the next step
        // leave the burn-out animation at once for the waiting state, so the burn-out is not
        // played again.
        candle.time = 999.0f;
        MonoRequest(0);
    }
}

void CandleControl::SetLit(int on) { lit = on != 0; }

int CandleControl::SetPower(float p) {
    // The result tells whether the limit was hit: with 0.005 left, a drain of 0.011 asks for
    // -0.006, stores 0 and returns 1.
    const float c = std::clamp(p, 0.0f, 100.0f);
    power = c;
    return c != p;
}

int CandleControl::AddPower(float d) { return SetPower(power + d); }
int CandleControl::SubPower(float d) { return SetPower(power - d); }

int CandleControl::GetGrade() const { return CandleGradeOf(power); }
void CandleControl::UpdateGrade() { grade = GetGrade(); }
int CandleControl::IsActive() const { return enabled != 0 && lit != 0; }
int CandleControl::IsOut() const { return IsActive() && !(power > 0.0f); }

void CandleControl::Main() {
    if (!IsActive() || IsLockTblOn(3) != 0 || QuietPhase()) return;
    // Power burns only in the normal state, so it stands still while a grade change, burn-out or
    // relighting is being played.
    if (state == GetCandleAnimeNormal()) SubPower(kDrain);
}

void CandleControl::SetState(CandleAnimeStatus* next) {
    // Asking for the running state again does not restart its timeline.
    if (next == state) return;
    if (state != nullptr) state->End(this);
    state = next;
    if (state == nullptr) return;
    state->Begin(this);
    // The first step runs immediately, so the alphas are valid for a draw in the same frame. That
    // step may itself call SetState, so an Update must return right after changing state, or it
    // would go on writing over the new state's values.
    state->Work(this);
}

void CandleControl::LoadRestore() {
    if (!IsActive()) return;
    if (power > 0.0f) {
        // The grade is not in the save, so it is worked out from the loaded power before the
        // normal state compares the two.
        UpdateGrade();
        SetState(GetCandleAnimeNormal());
        return;
    }
    grade = 4;
    // The effect is switched on directly, without phase 48 and its fades. The flag has to be set
    // before SetState, because the waiting state's first step would request phase 48 on finding it
    // 0.
    mono = 1;
    EffectMonochromeSet(1, 0);
    SetState(GetCandleAnimeFadeWait());
}

void CandleControl::FurnReset() { CandleFurn::HideCur(); }

static void DrawPass(CandleControl* c, int set, int picture) {
    // The picture number is the grade. Nothing is drawn while the upload fails. The caller must
    // have checked that a state is set.
    if (c->TexSend(picture) == 0) return;
    const uint64_t tex0 = GetTex0RegPK(c->data, picture, 0);
    const int g = std::clamp(picture, 0, 4);
    for (const CandleRow& row : candle_row) {
        const CandleSpr& s = candle_spr[row.spr];
        // Rows share the alpha of their sprite, so the four quarters of sprite 2 fade together.
        const float a = c->state->GetAlpha(set, row.spr);
        if (!(a > 0.0f)) continue;
        DISP_SPRT d{};
        d.tex0 = tex0;
        d.u = uint32_t(s.u);
        d.v = uint32_t(s.v);
        d.w = uint32_t(s.w);
        d.h = uint32_t(s.h);
        d.x = float(s.x + row.dx);
        d.y = float(s.y + row.dy);
        d.scale_x = d.scale_y = 1.0f;
        d.flip = uint32_t(row.attr);
        d.alpha = uint8_t(std::clamp(a, 0.0f, 1.0f) * 128.0f);
        d.r = d.g = d.b = 128;
        if (row.spr == 3) {
            // The flame's position and its scaling centre move down by the same amount, so it
            // shrinks about the same point of itself at each grade. At grade 2 its y is 370 - 28 +
            // 30 = 372 and the centre is at 400.
            d.y += float(candle_flame_dy[g]);
            d.scale_x = candle_flame_scale[g][0] * candle.flame_sx * candle.flicker_sx;
            d.scale_y = candle_flame_scale[g][1] * candle.flame_sy * candle.flicker_sy;
            d.scale_cx = 46.0f;
            d.scale_cy = float(370 + candle_flame_dy[g]);
            d.r = uint8_t(std::clamp(candle.flame_r, 0.0f, 128.0f));
            d.g = uint8_t(std::clamp(candle.flame_g, 0.0f, 128.0f));
            d.b = uint8_t(std::clamp(candle.flame_b, 0.0f, 128.0f));
        }
        DispSprD(&d);
    }
}

void CandleControl::Draw() {
    if (!IsActive() || state == nullptr || QuietPhase()) return;
    // The animation advances here, before the finder test, so it keeps time while the finder hides
    // the picture. The step may change the state, so the test for a second pass below sees the new
    // one.
    state->Work(this);
    const PLYR_WRK* p = PlyrGetCurWrk();
    if (p != nullptr && (p->flags & PLYR_FLG_FINDER) != 0) return;
    DrawPass(this, 0, grade);
    // During these two transitions both pictures are on screen: set 0 with the grade shown so far,
    // set 1 with the grade the power now gives.
    if (state == GetCandleAnimeChange() || state == GetCandleAnimeFade()) DrawPass(this, 1, GetGrade());
}

// ---------------------------------------------------------------------------
// Animation states

void CandleAnimeStatus::Flicker(CandleControl*, int) {
    // Every 7 units the old target becomes the start and a new target is drawn. As the fraction
    // then restarts at 0, the value carries on from where it was. Halfway from 0.9 to 1.1, at 3.5,
    // it is 1.0.
    candle.flicker_time += Tick();
    if (candle.flicker_time >= 7.0f) {
        std::memcpy(candle.flicker_from, candle.flicker_to, sizeof candle.flicker_from);
        FlickerNext();
        candle.flicker_time = 0.0f;
    }
    const float k = candle.flicker_time / 7.0f;
    float* out[3] = {&candle.flicker_sx, &candle.flicker_sy, &candle.flicker_a};
    for (int i = 0; i < 3; ++i) *out[i] = candle.flicker_from[i] + (candle.flicker_to[i] - candle.flicker_from[i]) * k;
}

void CandleAnimeStatus::FlickerNext() {
    candle.flicker_to[0] = 0.9f + Rand01() * 0.2f;
    candle.flicker_to[1] = 0.9f + Rand01() * 0.2f;
    // Only up to 1.0, unlike the two scales, which reach 1.1: flicker may dim the flame but not
    // brighten it beyond its alpha.
    candle.flicker_to[2] = 0.9f + Rand01() * 0.1f;
}

void CandleAnimeStatus::Begin(CandleControl*) {
    // The alphas are not touched, so a transition starts from what is on screen; states that must
    // start from nothing clear them themselves. Start and target of the flicker are both 1, so the
    // flame is steady for the first 7 units.
    candle.time = candle.fire = 0.0f;
    candle.se_done = 0;
    candle.flicker_time = 0.0f;
    for (int i = 0; i < 3; ++i) candle.flicker_from[i] = candle.flicker_to[i] = 1.0f;
    candle.flicker_sx = candle.flicker_sy = candle.flicker_a = 1.0f;
}

void CandleAnimeStatus::End(CandleControl*) {
    // Removes what only the transitions use, slot 0 and the whole second set. The other slots of
    // set 0 stay for the next state to continue from.
    candle.alpha[0][0] = 0.0f;
    std::memset(candle.alpha[1], 0, sizeof candle.alpha[1]);
}

void CandleAnimeStatus::Work(CandleControl* control) {
    // The resting alpha: above 10 power the idle candle fades away completely, and from 10 down it
    // stays half visible. Set before Update, which eases or fades toward it.
    candle.base_alpha = control->power > 10.0f ? 0.0f : 0.5f;
    Update(control);
    // Tested after Update, so if the step changed the state, the new state's fire value is the one
    // used.
    if (candle.fire > 0.0f && EffectIsSlotNo(2) == 0) FireEffectSet(candle.fire);
}

float CandleAnimeStatus::GetAlpha(int set, int slot) const {
    const float a = candle.alpha[set & 1][std::clamp(slot, 0, 4)];
    // Slot 3 is the flame sprite, the only one whose alpha flickers.
    return slot == 3 ? a * candle.flicker_a : a;
}

void CandleAnimeStatus::FireEffectSet(float intensity) {
    SetEffects(2, 1, 8, 54, 18, int(uint8_t(intensity * 60.0f)), 8.0f);
}

// Normal: the flame eases back to its colour and size, slots 1-3 toward the
// base alpha; the grade is watched.
void CandleAnimeNormal::Update(CandleControl* control) {
    // Each call closes a tenth of the remaining gap, whatever the frame time: with base alpha 0,
    // slot 3 goes from 1.0 to 0.9, then 0.81. Slots 1 and 2 copy slot 3.
    float* a = candle.alpha[0];
    candle.flame_r += (128.0f - candle.flame_r) / 10.0f;
    candle.flame_g += (128.0f - candle.flame_g) / 10.0f;
    candle.flame_b += (128.0f - candle.flame_b) / 10.0f;
    candle.flame_sx += (1.0f - candle.flame_sx) / 10.0f;
    candle.flame_sy += (1.0f - candle.flame_sy) / 10.0f;
    a[3] += (candle.base_alpha - a[3]) / 10.0f;
    a[1] = a[2] = a[3];
    Flicker(control, 0);
    candle.time += Tick();
    // Kept last because it may switch the state, after which nothing here may touch the shared
    // values.
    CheckGrade(control);
}

void CandleAnimeNormal::CheckGrade(CandleControl* c) {
    const int g = c->GetGrade();
    if (g == c->grade || (!(c->power > 0.0f) && c->grade == 4)) {
        // This is how a relit candle ends the monochrome mode: once the grade matches again, phase
        // 48 is requested as soon as the menu gate allows, and that phase clears mono.
        if (IsMenuEnable() != 0 && c->mono != 0 && c->power > 0.0f) MonoRequest(1);
        return;
    }
    // From grade 4 the candle is lit anew; between the other grades the two pictures are
    // cross-faded. Falling from just above 70 to just below it takes this second path.
    if (c->power > 0.0f) c->SetState(c->grade == 4 ? GetCandleAnimeLighting() : GetCandleAnimeChange());
    else if (c->grade < 4) c->SetState(GetCandleAnimeFade());
}

void CandleAnimeChange::Begin(CandleControl* control) {
    CandleAnimeStatus::Begin(control);
    FlameReset();
}

void CandleAnimeChange::Update(CandleControl* c) {
    const float t = candle.time;
    float* a0 = candle.alpha[0];
    float* a1 = candle.alpha[1];
    // Read anew on each step, so a power change during the transition changes the picture being
    // faded in.
    const int next = c->GetGrade();
    const bool brighter = next < c->grade;
    // The old picture rises from its resting alpha to full, is held until 75, and is then
    // exchanged for the new one.
    if (t >= 7.0f && t < 15.0f) a0[1] = a0[2] = a0[3] = FromBase(Ratio(t, 7.0f, 8.0f));
    if (t >= 15.0f && t < 75.0f) {
        a0[1] = a0[2] = a0[3] = 1.0f;
        Flicker(c, 0);
    }
    if (t >= 45.0f && t < 75.0f) a0[0] = a1[0] = Ratio(t, 45.0f, 30.0f);
    if (t >= 75.0f && t < 105.0f) {
        const float h = Ratio(t, 75.0f, 30.0f);
        // Slot 2 is left out: set 1 never raises its own, so set 0 keeps drawing it at full alpha
        // through the exchange and it does not dip. It fades at 225 together with the new picture.
        a0[0] = a0[1] = a0[3] = 1.0f - h;
        a1[0] = 1.0f - h;
        a1[1] = h;
    }
    if (t >= 75.0f && t < 225.0f) {
        a1[3] = 1.0f;
        Flicker(c, 1);
    }
    if (t >= 225.0f && t < 255.0f) {
        const float v = ToBase(Ratio(t, 225.0f, 30.0f));
        a0[2] = v;
        a1[1] = a1[3] = v;
    }
    if (brighter || next == 3) {
        candle.fire = std::min(t / 30.0f, 1.0f);
        // Toward grade 3 the fire dies away over 30 units, so at 150 it is 0.5; for other
        // brightening it stops at once. Dimming to grades 1 and 2 has none.
        if (t >= 135.0f) candle.fire = next == 3 ? std::max(0.0f, 1.0f - (t - 135.0f) / 30.0f) : 0.0f;
    } else {
        candle.fire = 0.0f;
    }
    if (brighter) SeOnce(t);
    if (t >= 255.0f) {
        // Must precede SetState: the normal state checks the grade in its first step and would
        // start this transition again if it still saw the old one.
        c->grade = next;
        c->SetState(GetCandleAnimeNormal());
        return;
    }
    candle.time += Tick();
}

void CandleAnimeDreamIn::Begin(CandleControl* control) {
    CandleAnimeStatus::Begin(control);
    // The candle appears out of nothing, whatever alphas the previous state left behind.
    ClearSets();
    candle.base_alpha = 0.0f;
}

void CandleAnimeDreamIn::Update(CandleControl* c) {
    const float t = candle.time;
    float* a0 = candle.alpha[0];
    // Slot 2 leads and slots 1 and 3 follow from 7, all full at 15. The picture is held until 165
    // and then sinks to the resting alpha: with full power that is 0, so at 180 it is at 0.5 and
    // at 195 gone.
    if (t < 15.0f) {
        a0[2] = Ratio(t, 0.0f, 15.0f);
        if (t >= 7.0f) a0[1] = a0[3] = Ratio(t, 7.0f, 8.0f);
    } else if (t < 165.0f) {
        a0[1] = a0[2] = a0[3] = 1.0f;
        Flicker(c, 0);
    } else if (t < 195.0f) {
        a0[1] = a0[2] = a0[3] = ToBase(Ratio(t, 165.0f, 30.0f));
        Flicker(c, 0);
    } else {
        c->SetState(GetCandleAnimeNormal());
        return;
    }
    candle.time += Tick();
}

void CandleAnimeFade::Begin(CandleControl* control) {
    CandleAnimeStatus::Begin(control);
    // Colour and size are restored to full in one step, as only the normal state eases them.
    FlameReset();
    RandGhostTimeReset();
}

void CandleAnimeFade::Update(CandleControl* c) {
    const float t = candle.time;
    float* a0 = candle.alpha[0];
    float* a1 = candle.alpha[1];
    if (t >= 7.0f && t < 15.0f) a0[1] = a0[2] = a0[3] = FromBase(Ratio(t, 7.0f, 8.0f));
    if (t >= 15.0f && t < 165.0f) {
        a0[1] = a0[2] = a0[3] = 1.0f;
        Flicker(c, 0);
    }
    if (t >= 45.0f && t < 75.0f) a0[0] = a1[0] = Ratio(t, 45.0f, 30.0f);
    // This block has to follow the one above, which sets slots 1 to 3 to full until 165; it then
    // lowers slots 1 and 3 again. At 120 the dying picture and the burnt-out one are both at 0.5.
    if (t >= 75.0f && t < 165.0f) {
        const float b = 1.0f - Ratio(t, 75.0f, 90.0f);
        a0[0] = a0[1] = a0[3] = b;
        a1[0] = 1.0f;
        a1[1] = a1[2] = 1.0f - b;
        a1[3] = 0.0f;
    }
    // Rises from 120 to 150, so at 135 it is 0.5, and then stays at 1 into the waiting state.
    if (t >= 120.0f) candle.fire = std::min((t - 120.0f) / 30.0f, 1.0f);
    if (t >= 165.0f && t < 255.0f) candle.fire = 1.0f;
    if (t >= 195.0f && t < 225.0f) {
        const float v = 1.0f - Ratio(t, 195.0f, 30.0f);
        a0[2] = v;
        a1[1] = a1[3] = v;
    }
    if (t >= 255.0f) {
        c->grade = 4;
        c->SetState(GetCandleAnimeFadeWait());
        return;
    }
    candle.time += Tick();
}

void CandleAnimeFadeWait::Begin(CandleControl*) {
    // Does not call the base Begin, which would put the fire out. The fire is held at full until
    // the monochrome mode is on, while the cleared sets leave no picture to draw.
    candle.fire = 1.0f;
    ClearSets();
}

void CandleAnimeFadeWait::Update(CandleControl* c) {
    // Once phase 48 has set mono the fire is no longer wanted.
    if (c->mono != 0) candle.fire = 0.0f;
    if (c->power > 0.0f) {
        c->SetState(GetCandleAnimeLighting());
        return;
    }
    // Asked again on each step until the phase has run and set mono; the menu gate can delay it.
    if (IsMenuEnable() != 0 && c->mono == 0) MonoRequest(0);
}

void CandleAnimeLighting::Begin(CandleControl* control) {
    CandleAnimeStatus::Begin(control);
    FlameReset();
    // Relighting starts with an empty picture, and the flame grows in later than the other slots.
    ClearSets();
}

void CandleAnimeLighting::Update(CandleControl* c) {
    // The shown grade follows the power throughout, so the right picture is drawn from the start
    // and the normal state finds no difference to animate.
    c->UpdateGrade();
    const float t = candle.time;
    float* a0 = candle.alpha[0];
    if (t < 15.0f) {
        a0[2] = Ratio(t, 0.0f, 15.0f);
        if (t >= 7.0f) a0[1] = FromBase(Ratio(t, 7.0f, 8.0f));
    }
    if (t >= 15.0f && t < 90.0f) {
        // The flame gains alpha and size together: at 52.5 its alpha is 0.5 and its scale 0.75.
        const float k = Ratio(t, 15.0f, 75.0f);
        a0[1] = a0[2] = 1.0f;
        a0[3] = k;
        candle.flame_sx = candle.flame_sy = 0.5f + 0.5f * k;
        Flicker(c, 0);
    }
    if (t >= 90.0f && t < 150.0f) {
        a0[1] = a0[2] = a0[3] = 1.0f;
        Flicker(c, 0);
    }
    // Slot 0 swells and fades again around the moment of lighting, with its peak at 90; the sound
    // falls inside the rise, at 80.
    if (t >= 60.0f && t < 90.0f) a0[0] = Ratio(t, 60.0f, 30.0f);
    if (t >= 90.0f && t < 120.0f) a0[0] = 1.0f - Ratio(t, 90.0f, 30.0f);
    SeOnce(t);
    if (t >= 150.0f && t < 180.0f) a0[1] = a0[2] = a0[3] = ToBase(Ratio(t, 150.0f, 30.0f));
    if (t >= 180.0f) {
        c->SetState(GetCandleAnimeNormal());
        return;
    }
    candle.time += Tick();
}

// One object for each state, made on first use and kept. Their addresses identify the state, which
// is what the comparisons in Main, Draw and SetState rely on.
CandleAnimeStatus* GetCandleAnimeNormal() {
    static CandleAnimeNormal s;
    return &s;
}
CandleAnimeStatus* GetCandleAnimeChange() {
    static CandleAnimeChange s;
    return &s;
}
CandleAnimeStatus* GetCandleAnimeDreamIn() {
    static CandleAnimeDreamIn s;
    return &s;
}
CandleAnimeStatus* GetCandleAnimeFade() {
    static CandleAnimeFade s;
    return &s;
}
CandleAnimeStatus* GetCandleAnimeFadeWait() {
    static CandleAnimeFadeWait s;
    return &s;
}
CandleAnimeStatus* GetCandleAnimeLighting() {
    static CandleAnimeLighting s;
    return &s;
}

// ---------------------------------------------------------------------------
// The candle furniture

namespace CandleFurn {

// Row 0 is the only one; any other number gives null, which the callers test.
static const CandleFurnRow* Row(int row) { return row == 0 ? &candle_furn_tbl[0] : nullptr; }

void SetVisible(int which, int on) {
    const CandleFurnRow* r = Row(which);
    if (r == nullptr) return;
    FURN_SAVE_ROW* f = FurnSaveFind(r->area, 1, r->furn, -1);
    if (f != nullptr) FurnSaveSetVisible(f, 1, on != 0);
    // Runs even when no saved furniture row was found.
    MapObjUpdate(-1);
}

void SetEvent(int event, int on) { Req_CompulsionSetEventState(0, event, on != 0 ? 0 : 6); }

void ShowCur() {
    SetEvent(GetEvent(), 1);
    SetVisible(0, 1);
}

void HideCur() {
    SetEvent(GetEvent(), 0);
    SetVisible(0, 0);
}

// The argument is ignored.
void Reset(int) { HideCur(); }

void SetCur(int on) {
    if (on != 0) ShowCur();
    else HideCur();
}

int GetEvent() { return candle_furn_tbl[0].event; }
// A nonzero flag gives -1, which is no row, so the getters below answer -1, -1 and 0 for it.
int FindRow(int flag) { return flag != 0 ? -1 : 0; }
int GetArea(int row) { return Row(row) != nullptr ? Row(row)->area : -1; }
int GetLabel(int row) { return Row(row) != nullptr ? Row(row)->label : -1; }
int GetWord8(int row) { return Row(row) != nullptr ? Row(row)->word8 : 0; }

}  // namespace CandleFurn

// ---------------------------------------------------------------------------
// Phase 48

static uint32_t MonoFadeFrames() { return GetPALMode() ? 25 : 30; }

int init_Story_CandleMono() {
    GPHASE_NODE* node = GPhaseLeaf();
    // The step keeps the fade and the capture to the first call. The captured picture is then
    // shown each frame until the fade out has finished; the fade's 25 or 30 frames last equally
    // long at 50 and 60 Hz.
    if (node != nullptr && node->step == 0) {
        FadeOutReq(0, 0, 0, MonoFadeFrames());
        ScreenCaptureSave(2, 0);
        node->step = 1;
    }
    ScreenCaptureDisp(128, 128, 128, 128);
    FadeMain();
    return GetFadeState() == 1;
}

int one_Story_CandleMono() {
    CandleControl* c = GetCandleControl();
    const int on = candle.mono_color == 0;
    // Done while the screen is faded out, so the switch itself is not seen.
    EffectMonochromeSet(on, 0);
    // The states read this flag to stop requesting phase 48, so it has to change together with the
    // effect.
    c->mono = on;
    gra3dPrelight(0);
    GetGPhaseCtrl()->SetNext(int16_t(candle.mono_ret), 0);
    return 1;
}

int end_Story_CandleMono() {
    GPHASE_NODE* node = GPhaseLeaf();
    if (node != nullptr && node->step == 0) {
        FadeInReq(0, 0, 0, MonoFadeFrames());
        node->step = 1;
    }
    // The live scene is drawn here, already in the new mode, where the fade out showed a still
    // capture.
    IngameDrawSub(0);
    return GetFadeState() == 1;
}
