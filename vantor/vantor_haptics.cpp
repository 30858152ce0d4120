/*
 * Mixes levels for two grip and two trigger motors and sends them to the pad. The game's motor
 * values go into g_game and raised cues into g_voice, one voice per cue; Mix combines them with
 * the settings, and Send passes the result to SDL. A change is mixed at once, and the timer then
 * repeats the step through TickLocked until Busy finds nothing left to play. Helpers that touch
 * this shared state expect g_lock to be held already, except TimerCallback and Closing, which take
 * it themselves.
 */
#include "vantor/vantor_haptics.h"

#include <SDL3/SDL.h>

#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <mutex>

#include "vantor/vantor_config.h"
#include "vantor/vantor_haptics_internal.h"

static_assert(sizeof(Vantor_HapticsSettings) == sizeof(Vantor_ConfigRumble));
static_assert(offsetof(Vantor_HapticsSettings, camera) == offsetof(Vantor_ConfigRumble, camera));

namespace {

constexpr Uint64 kGameHoldMs = 120;
constexpr Uint32 kTickMs = 16;
constexpr Uint64 kSustainMs = 100;
constexpr Uint64 kFadeMs = 80;
constexpr Uint64 kTestStepMs = 450;
constexpr Uint64 kTestOnMs = 300;

struct Shape {
    float left, right;
};

// Full level until hold, then a straight line down to zero at end. Falling(72, 54, 90, 0.65) is
// 18/36 of 0.65, or 0.325.
float Falling(float t, float hold, float end, float level) {
    if (t < hold) return level;
    if (t < end) return (end - t) / (end - hold) * level;
    return 0.0f;
}

// Two beats: the first is over at 90 ms, the weaker second runs from 190 to 290 ms, which is the
// cue's length in kCues.
Shape PlayHeartbeat(float t, float s) {
    float v = Falling(t, 54.0f, 90.0f, 0.65f);
    const float u = t - 190.0f;
    if (u >= 0.0f) v = Falling(u, 60.0f, 100.0f, 0.45f);
    return {v * s, v * s};
}

// Holds for 70 ms, then decays with a 130 ms time constant. When the cue is cut at 520 ms about 3%
// of the level is left, so the end is not felt as a step.
Shape PlayHit(float t, float s) {
    float v = 0.95f * s;
    if (t >= 70.0f) v *= std::exp((70.0f - t) / 130.0f);
    return {v, v};
}

// A sine with a period of about 143 ms moves the two sides in opposite directions: at its peak
// left is 0.55 and right 0.15, and their sum stays at 0.7 (all times s).
Shape PlayHeld(float t, float s) {
    const float w = std::sin(t * 0.04393836f);
    return {(0.35f + 0.2f * w) * s, (0.35f - 0.2f * w) * s};
}

// Both sides swing together between 0.25 and 0.55 of s, once every 90 ms.
Shape PlayStricken(float t, float s) {
    const float v = (std::sin(t * 0.06981317f) * 0.15f + 0.4f) * s;
    return {v, v};
}

Shape PlayShot(float t, float s) {
    float v = s;
    if (t >= 90.0f) v *= std::exp((90.0f - t) / 150.0f);
    return {0.55f * v, v};
}

// Wang's 32-bit integer hash, low 16 bits as 0..1.
float Noise(uint32_t a) {
    uint32_t x = (a ^ 61u) ^ (a >> 16);
    x *= 9u;
    x ^= x >> 4;
    x *= 0x27D4EB2Du;
    x ^= x >> 15;
    return static_cast<float>(x & 0xFFFFu) / 65535.0f;
}

// Smooth noise: a new pseudo-random level every 70 ms with a linear blend between. At t = 105, k
// is 1 and f is 0.5, so left is midway between Noise(18) and Noise(19). A segment ends on the
// value the next one starts with, so there are no jumps. The distant offsets give the right side
// its own sequence, and levels stay within 0.15 and 0.5 of s.
Shape PlayThunder(float t, float s) {
    const float segment = t / 70.0f;
    const uint32_t k = static_cast<uint32_t>(std::trunc(segment));
    const float f = segment - static_cast<float>(k);
    const float l = (1.0f - f) * Noise(k + 17) + f * Noise(k + 18);
    const float r = (1.0f - f) * Noise(k + 4211) + f * Noise(k + 4212);
    return {(l * 0.35f + 0.15f) * s, (r * 0.35f + 0.15f) * s};
}

Shape PlayScene(float, float s) { return {0.5f * s, 0.5f * s}; }

// Right trigger only. Strength adds to a base level, so the click plays at 0.35 even for strength
// 0 and at 0.8 for strength 1.
Shape PlayShutter(float t, float s) { return {0.0f, Falling(t, 33.0f, 55.0f, 0.45f * s + 0.35f)}; }

Shape PlayCharge(float t, float s) { return {0.0f, Falling(t, 27.0f, 45.0f, 0.15f * s + 0.2f)}; }

float Pulse(float tau) {
    if (tau < 0.0f) return 0.0f;
    if (tau < 33.0f) return 1.0f;
    if (tau < 55.0f) return (55.0f - tau) / 22.0f;
    return 0.0f;
}

// Two 55 ms pulses 105 ms apart, ending at 160 ms. Pulse gives 0 for negative time, which keeps
// the second silent until its turn. The left side joins only at full strength.
Shape PlayChance(float t, float s) {
    const float r = 0.8f * s * (Pulse(t) + Pulse(t - 105.0f));
    return {s >= 1.0f ? r : 0.0f, r};
}

// A sustained cue ignores length_ms: it lasts as long as it is raised again or held.
struct Cue {
    const char* name;
    bool sustained;
    Uint64 length_ms;
    Shape (*shape)(float t, float s);
};

// Indexed by the VANTOR_CUE_ values, so the order of the rows must match the enum.
const Cue kCues[VANTOR_CUE_COUNT] = {
    {"Heartbeat", false, 290, PlayHeartbeat},
    {"Hit", false, 520, PlayHit},
    {"In a ghost's grip", true, 0, PlayHeld},
    {"Shaking it off", true, 0, PlayStricken},
    {"Heavy hit on a ghost", false, 620, PlayShot},
    {"Thunder", true, 0, PlayThunder},
    {"Cutscene", true, 0, PlayScene},
    {"Shutter", false, 55, PlayShutter},
    {"Charge step", false, 45, PlayCharge},
    {"Shutter chance", false, 160, PlayChance},
};

struct Voice {
    bool active;
    float strength;
    Uint64 start;
    Uint64 last_raise;
    Uint64 hold_until;
};

const Vantor_HapticsSettings kDefaults = {1.0f, 1, 1.0f, 0};

std::mutex g_lock;
Vantor_HapticsSettings g_set = kDefaults;
SDL_Gamepad* g_pad = nullptr;
unsigned g_pad_serial = 0;
int g_triggers = 0;
void* g_xbox = nullptr;
Uint64 g_search_next = 0;
float g_game[2] = {};
Uint64 g_game_until = 0;
// The levels last sent. Send compares against them to know when a stop command is due.
float g_out[4] = {};
Uint64 g_test_start = 0;
SDL_TimerID g_timer = 0;
Uint32 g_timer_ms = 0;
bool g_closed = false;
bool g_exit_registered = false;
Voice g_voice[VANTOR_CUE_COUNT] = {};
const Uint64* g_manual_now = nullptr;

Uint64 Now() { return g_manual_now ? *g_manual_now : SDL_GetTicks(); }

bool TriggerRumble() { return g_triggers == 2 || g_triggers == 3; }

void StopAll() {
    for (Voice& v : g_voice) v = Voice{};
    g_test_start = 0;
}

// The negated test also sends NaN to 0. The result is rounded: 0.5 becomes 32768.
Uint16 Level16(float level) {
    if (!(level > 0.0f)) return 0;
    return static_cast<Uint16>(std::trunc(std::fmin(level, 1.0f) * 65535.0f + 0.5f));
}

void Send(const float levels[4]) {
    if (!g_pad) {
        for (float& o : g_out) o = 0.0f;
        return;
    }
    // Each command runs for 120 ms, so a 16 ms tick renews it well in time, and the motors run
    // down by themselves if the updates cease. A stop is sent only on the change from running to
    // silent.
    if (levels[0] > 0.0f || levels[1] > 0.0f)
        SDL_RumbleGamepad(g_pad, Level16(levels[0]), Level16(levels[1]), 120);
    else if (g_out[0] > 0.0f || g_out[1] > 0.0f)
        SDL_RumbleGamepad(g_pad, 0, 0, 0);
    if (g_triggers == 2) {
        if (levels[2] > 0.0f || levels[3] > 0.0f)
            SDL_RumbleGamepadTriggers(g_pad, Level16(levels[2]), Level16(levels[3]), 120);
        else if (g_out[2] > 0.0f || g_out[3] > 0.0f)
            SDL_RumbleGamepadTriggers(g_pad, 0, 0, 0);
    }
    g_out[0] = levels[0];
    g_out[1] = levels[1];
    g_out[2] = g_triggers == 2 ? levels[2] : 0.0f;
    g_out[3] = g_triggers == 2 ? levels[3] : 0.0f;
}

void SendAllOff() {
    const float off[4] = {};
    Send(off);
}

// Besides computing levels, this retires voices and a motor test that have run out, so it changes
// state and needs the lock.
void Mix(Uint64 now, float out[4]) {
    const bool game_live = now < g_game_until;
    out[0] = game_live ? g_game[0] : 0.0f;
    out[1] = game_live ? g_game[1] : 0.0f;
    out[2] = out[3] = 0.0f;
    for (int c = 0; c < VANTOR_CUE_COUNT; ++c) {
        Voice& v = g_voice[c];
        if (!v.active) continue;
        const Cue& cue = kCues[c];
        // The subtraction is unsigned; a start later than now would wrap to a huge age and end the
        // voice.
        const Uint64 t = now > v.start ? now - v.start : 0;
        float gain = 1.0f;
        if (!cue.sustained) {
            if (t >= cue.length_ms) {
                v.active = false;
                continue;
            }
        } else {
            // A sustained voice plays until 100 ms after its last raise, or until hold_until if
            // that is later, and then fades over 80 ms: 40 ms past the end the gain is 0.5.
            const Uint64 end = SDL_max(v.last_raise + kSustainMs, v.hold_until);
            if (now >= end) {
                const Uint64 elapsed = now - end;
                if (elapsed >= kFadeMs) {
                    v.active = false;
                    continue;
                }
                gain = 1.0f - static_cast<float>(elapsed) / static_cast<float>(kFadeMs);
            }
        }
        const Shape s = cue.shape(static_cast<float>(t), v.strength);
        // The strongest cue wins on each side; overlapping cues do not add up.
        out[2] = std::fmax(out[2], gain * s.left);
        out[3] = std::fmax(out[3], gain * s.right);
    }
    if (g_test_start != 0) {
        const Uint64 t = now > g_test_start ? now - g_test_start : 0;
        // Each motor gets 450 ms, the first 300 of them on. At t = 500, step is 1 and 50 ms have
        // passed, so the high grip motor runs. The test ends after 900 ms, or 1800 ms with trigger
        // rumble.
        const Uint64 step = t / kTestStepMs;
        const Uint64 steps = TriggerRumble() ? 4 : 2;
        if (step >= steps) g_test_start = 0;
        else if (t % kTestStepMs < kTestOnMs) out[step] = std::fmax(out[step], 0.8f);
    }
    out[0] *= g_set.strength;
    out[1] *= g_set.strength;
    for (int i = 2; i < 4; ++i) {
        if (!TriggerRumble()) {
            out[i] = 0.0f;
            continue;
        }
        // Triggers take both strength factors and are rounded to hundredths.
        float v = out[i] * g_set.strength * g_set.trigger_strength;
        if (v > 1.0f) v = 1.0f;
        out[i] = v > 0.0f ? std::round(v * 100.0f) / 100.0f : 0.0f;
    }
}

bool Busy(Uint64 now) {
    for (float o : g_out) {
        if (o > 0.0f) return true;
    }
    if (g_test_start != 0) return true;
    if ((g_game[0] > 0.0f || g_game[1] > 0.0f) && now < g_game_until) return true;
    for (const Voice& v : g_voice) {
        if (v.active) return true;
    }
    return false;
}

void MixAndSend() {
    float levels[4];
    Mix(Now(), levels);
    Send(levels);
}

Uint32 TickLocked() {
    if (g_closed) return 0;
    const Uint64 now = Now();
    float levels[4];
    Mix(now, levels);
    Send(levels);
    if (Busy(now)) return kTickMs;
    if (g_triggers == 1) return 250;
    return 0;
}

Uint32 SDLCALL TimerCallback(void*, SDL_TimerID id, Uint32) {
    std::lock_guard<std::mutex> lock(g_lock);
    // A callback may have been waiting for the lock while its timer was removed or replaced; the
    // id then no longer matches and it must not act.
    if (id != g_timer || g_closed) return 0;
    const Uint32 next = TickLocked();
    if (next == 0) {
        // Returning 0 makes SDL drop the timer. Forgetting it under the same lock lets the next
        // EnsureTimer start a new one.
        g_timer = 0;
        g_timer_ms = 0;
    } else {
        g_timer_ms = next;
    }
    return next;
}

void EnsureTimer() {
    if (g_closed || g_manual_now) return;
    if (g_timer != 0 && g_timer_ms <= kTickMs) return;
    if (g_timer != 0) SDL_RemoveTimer(g_timer);
    // The caller holds g_lock, so even an immediate callback waits until g_timer has its id and
    // passes the check there.
    g_timer = SDL_AddTimer(kTickMs, TimerCallback, nullptr);
    g_timer_ms = g_timer ? kTickMs : 0;
}

void SyncTriggers() {
    int mode = 0;
    if (g_pad && g_set.triggers) {
        const SDL_PropertiesID props = SDL_GetGamepadProperties(g_pad);
        if (SDL_GetBooleanProperty(props, SDL_PROP_GAMEPAD_CAP_TRIGGER_RUMBLE_BOOLEAN, false)) {
            mode = 2;
        } else if (SDL_GetRealGamepadType(g_pad) == SDL_GAMEPAD_TYPE_XBOXONE && !SDL_GetGamepadSteamHandle(g_pad) &&
                   Vantor_XboxMotorsSupported()) {
            mode = 1;
        }
    }
    if (mode == g_triggers) return;
    // Must come before g_triggers changes: Send reaches the trigger motors only in mode 2, so
    // leaving that mode first would lose their stop command.
    SendAllOff();
    if (g_xbox) {
        Vantor_XboxMotorsRelease(g_xbox);
        g_xbox = nullptr;
    }
    g_triggers = mode;
    g_search_next = 0;
    StopAll();
}

void Closing() {
    std::lock_guard<std::mutex> lock(g_lock);
    bool any = false;
    // Read before SendAllOff zeroes g_out; the wait below happens only if something was running.
    for (float o : g_out) any = any || o > 0.0f;
    StopAll();
    SendAllOff();
    g_closed = true;
    if (any) SDL_Delay(30);
}

void Raise(int cue, float strength, Uint64 now, Uint64 hold_until) {
    strength = strength < 0.0f ? 0.0f : (strength > 1.0f ? 1.0f : strength);
    // NaN passes through the clamp above unchanged, so it is caught here.
    if (std::isnan(strength)) strength = 0.0f;
    Voice& v = g_voice[cue];
    const bool sustained = kCues[cue].sustained;
    // A one-shot cue restarts from its beginning. A sustained one that is still active keeps its
    // start time, so its waveform runs on without a break.
    if (!v.active || !sustained) {
        v.start = now;
        v.strength = strength;
    } else {
        // Raises within 9 ms of each other keep the stronger value: 0.8 followed 5 ms later by 0.3
        // stays 0.8, while 16 ms later it becomes 0.3.
        v.strength = now - v.last_raise <= 9 ? std::fmax(v.strength, strength) : strength;
    }
    v.last_raise = now;
    v.hold_until = hold_until;
    v.active = true;
    MixAndSend();
    EnsureTimer();
}

float Clamp01(float v) {
    if (std::isnan(v)) return 0.0f;
    return v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v);
}

}  // namespace

namespace VantorHaptics {

void UseManualClock(const Uint64* now) {
    std::lock_guard<std::mutex> lock(g_lock);
    g_manual_now = now;
    if (now && g_timer != 0) {
        SDL_RemoveTimer(g_timer);
        g_timer = 0;
        g_timer_ms = 0;
    }
}

Uint32 Tick(void) {
    std::lock_guard<std::mutex> lock(g_lock);
    return TickLocked();
}

}  // namespace VantorHaptics

extern "C" {

void Vantor_HapticsCue(int cue, float strength) {
    if (cue < 0 || cue >= VANTOR_CUE_COUNT) return;
    std::lock_guard<std::mutex> lock(g_lock);
    if (!TriggerRumble()) return;
    if (cue >= VANTOR_CUE_SHUTTER && !g_set.camera) return;
    Raise(cue, strength, Now(), 0);
}

int Vantor_HapticsMotors(int small_motor, int large_motor) {
    std::lock_guard<std::mutex> lock(g_lock);
    const int large = large_motor < 0 ? 0 : (large_motor > 255 ? 255 : large_motor);
    // The large motor drives the low grip level in proportion (51 gives 0.2); the small one is
    // either off or full.
    g_game[0] = static_cast<float>(large) / 255.0f;
    g_game[1] = small_motor != 0 ? 1.0f : 0.0f;
    const Uint64 now = Now();
    g_game_until = now + kGameHoldMs;
    MixAndSend();
    // Without trigger rumble no timer is started here, and the command just sent ends through its
    // own 120 ms duration.
    if (TriggerRumble() && Busy(now)) EnsureTimer();
    return g_pad != nullptr;
}

void Vantor_HapticsSetGamepad(SDL_Gamepad* pad) {
    std::lock_guard<std::mutex> lock(g_lock);
    StopAll();
    g_game[0] = g_game[1] = 0.0f;
    g_game_until = 0;
    // Sent while g_pad still points to the old pad, so that one is silenced before the new one
    // takes its place.
    SendAllOff();
    if (g_xbox) {
        Vantor_XboxMotorsRelease(g_xbox);
        g_xbox = nullptr;
    }
    ++g_pad_serial;
    g_pad = pad;
    g_triggers = 0;
    for (float& o : g_out) o = 0.0f;
    SyncTriggers();
    if (g_triggers == 2) SDL_Log("Vantor: trigger rumble on, the pad's own");
    if (pad && !g_exit_registered) {
        g_exit_registered = true;
        std::atexit(Closing);
    }
}

void Vantor_HapticsDefaults(Vantor_HapticsSettings* settings) {
    if (settings) *settings = kDefaults;
}

void Vantor_HapticsGetSettings(Vantor_HapticsSettings* settings) {
    if (!settings) return;
    std::lock_guard<std::mutex> lock(g_lock);
    *settings = g_set;
}

void Vantor_HapticsSetSettings(const Vantor_HapticsSettings* settings) {
    if (!settings) return;
    std::lock_guard<std::mutex> lock(g_lock);
    g_set.strength = Clamp01(settings->strength);
    g_set.trigger_strength = Clamp01(settings->trigger_strength);
    g_set.triggers = settings->triggers != 0;
    g_set.camera = settings->camera != 0;
    // Comes before the mix because a changed trigger mode stops all voices; the mix then applies
    // the new strengths at once.
    SyncTriggers();
    MixAndSend();
}

int Vantor_HapticsSettingsAreDefault(void) {
    std::lock_guard<std::mutex> lock(g_lock);
    return g_set.strength == 1.0f && g_set.triggers == 1 && g_set.trigger_strength == 1.0f && g_set.camera == 0;
}

const char* Vantor_HapticsCueName(int cue) { return cue >= 0 && cue < VANTOR_CUE_COUNT ? kCues[cue].name : ""; }

void Vantor_HapticsPreview(int cue) {
    if (cue < 0 || cue >= VANTOR_CUE_COUNT) return;
    std::lock_guard<std::mutex> lock(g_lock);
    if (!TriggerRumble()) return;
    StopAll();
    const Uint64 now = Now();
    // The camera setting is not consulted here. A sustained cue gets 1200 ms of hold and then its
    // usual 80 ms fade.
    Raise(cue, 1.0f, now, kCues[cue].sustained ? now + 1200 : 0);
}

void Vantor_HapticsTest(void) {
    std::lock_guard<std::mutex> lock(g_lock);
    if (!g_pad) return;
    StopAll();
    g_test_start = Now();
    if (g_test_start == 0) g_test_start = 1;  // 0 means no test
    MixAndSend();
    EnsureTimer();
}

void Vantor_HapticsGetStatus(Vantor_HapticsStatus* status) {
    if (!status) return;
    std::lock_guard<std::mutex> lock(g_lock);
    status->pad_present = g_pad != nullptr;
    status->rumble_capable =
        g_pad && SDL_GetBooleanProperty(SDL_GetGamepadProperties(g_pad), SDL_PROP_GAMEPAD_CAP_RUMBLE_BOOLEAN, false);
    status->trigger_mode = g_triggers;
    for (int i = 0; i < 4; ++i) status->levels[i] = g_out[i];
}

// With 0 here SyncTriggers does not choose mode 1, which leaves g_triggers at 0 or 2.
int Vantor_XboxMotorsSupported(void) { return 0; }
void* Vantor_XboxMotorsFind(int) { return nullptr; }
int Vantor_XboxMotorsSet(void*, float, float) { return 0; }
void Vantor_XboxMotorsRelease(void*) {}

}  // extern "C"
