#include "support/synthdisc_game.h"

#include <SDL3/SDL.h>
#include <SDL3/SDL_timer.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <list>
#include <map>
#include <set>
#include <vector>

#include "game/2d/BpCtl.h"
#include "game/2d/fade.h"
#include "game/2d/layout_anim.h"
#include "game/common/cap_ctl.h"
#include "game/file/fileload.h"
#include "game/ingame/ev_exe.h"
#include "game/ingame/story_movie.h"
#include "game/iop/iop.h"
#include "game/sound/snd_stream.h"
#include "game/system/gamemain.h"
#include "game/system/gphase.h"
#include "game/system/mc_ctrl.h"
#include "game/system/packet_buf_mgr.h"
#include "game/system/pad_wrk.h"
#include "port/port_start.h"
#include "ps2/gs_vblank.h"
#include "ps2/iop_host.h"
#include "ps2/libmpeg.h"
#include "ps2/iop_voice.h"
#include "support/synthdisc_play.h"
#include "support/test_keys.h"
#include "vantor/renderer/renderer_internal.h"
#include "vantor/vantor_rmlui.h"

namespace TestSynthGame {

namespace {

constexpr int kTitleTop = 15, kTitleMenu = 17, kDifficulty = 51, kNormal = 32;
// A frame's sound at 48 kHz and 30 frames a second.
constexpr int kFrameSamples = 1600;
constexpr int kTickSamples = 24;  // half a millisecond
// The player's keys: each is pressed (two frames down) and let go for a few
// frames before the next.
constexpr int kKeyGap = 6;

// The vertical blank's counter: a field ahead at every reading, so that the
// frame's wait for its fields ends at once.
std::atomic<uint64_t> g_ticks{0};
uint64_t FieldAhead() { return g_ticks += 1000000; }
uint64_t TicksPerSecond() { return 60000000; }
void NoSleep(uint64_t) {}

// The movies' clock: while a movie phase plays, the game's own time, a frame
// period a frame, so that a movie plays its pictures over as many frames as
// in the program; behind the screens (the looping backdrops, the sky) the
// host's time, as their streams are read in it.
constexpr uint64_t kFramePeriodNs = 33366667;
std::atomic<uint64_t> g_movie_ns{1000000000};
uint64_t g_host_ns = 0;
uint64_t MovieTime() { return g_movie_ns; }

void AdvanceMovieTime() {
    const uint64_t host = SDL_GetTicksNS();
    const uint64_t elapsed = g_host_ns != 0 ? host - g_host_ns : 0;
    g_host_ns = host;
    g_movie_ns += IsMoviePhase() ? kFramePeriodNs : elapsed;
}

// Without a device the renderer makes no textures, and would decode every
// texture again at each draw: each is given a handle of its own, never
// looked into.
SDL_GPUTexture* TextureHandle(uint32_t, uint32_t) {
    static uintptr_t made = 0;
    return reinterpret_cast<SDL_GPUTexture*>(++made * 64);
}

// The longest a frame waits for the threads that work in real time.
constexpr uint64_t kFrameWaitMs = 2000;

// Waits while `busy` holds, until `give_up` (SDL ticks) at the latest.
template <typename Busy>
void WaitWhile(Busy busy, uint64_t give_up) {
    while (busy() && SDL_GetTicks() < give_up) SDL_Delay(1);
}

// Waits for the file thread as long as a frame would.
void WaitForLoads() { WaitWhile([] { return !IsLoadEndAll(); }, SDL_GetTicks() + kFrameWaitMs); }

// A stream's start is answered once the sound side has read its first
// blocks, in real time: while the sound side works on a start the game waits
// for, the frame waits for it as long as for a load, so that the frames the
// game waits do not run out on a busy machine.
bool StartingOnTheSoundSide() {
    Vantor_IopBklEnter();  // the sound side writes its answers under the run lock
    bool starting = false;
    for (int s = 0; s < IOP_STREAMS; ++s)
        starting = starting || (snd_stream_wrk[s].state == SND_STREAM_STARTED && IopRetBuffer()->stream[s][0] == 2);
    Vantor_IopBklLeave();
    return starting;
}

void WaitForStarts() { WaitWhile(StartingOnTheSoundSide, SDL_GetTicks() + kFrameWaitMs); }

// While a music stream is stopping, each frame gives the sound side a
// millisecond of real time (its voice timer ticking and its sound mixed
// meanwhile): its threads wait in real time for the voices to reach their
// stop, and the game aborts a stop 600 frames after it asked for it, frames
// that run here far faster than that.
void WaitForStops() {
    bool stopping = false;
    for (const SND_STREAM_WRK& w : snd_stream_wrk) stopping = stopping || w.state == SND_STREAM_STOPPING;
    if (!stopping) return;
    static int16_t out[2 * kTickSamples];
    for (int tick = 0; tick < 2; ++tick) {
        VantorIopSndTest::Tick();
        VantorVoice::Render(out, kTickSamples);
        SDL_DelayNS(500000);
    }
}

// The sound side's time of a frame: its voice timer ticks every half
// millisecond, and the frame's sound is mixed (and dropped) beside it, so
// that voices and streams play, fade and end in the game's time. A stream's
// voice thread answers each interrupt of its voices in real time (taking the
// next slot, read from the disc meanwhile): the mixing waits for the answer,
// a frame's time of loads at most, as the voices would play on over halves
// not yet filled on a busy machine.
void MixFrame() {
    static int16_t out[2 * kFrameSamples];
    const uint64_t give_up = SDL_GetTicks() + kFrameWaitMs;
    for (int mixed = 0; mixed < kFrameSamples; mixed += kTickSamples) {
        VantorIopSndTest::Tick();
        VantorVoice::Render(out, kTickSamples);
        WaitWhile(VantorIopStreamTest::InterruptUnanswered, give_up);
    }
}

// The phases seen running, in the order first seen, and the controller's
// last change as last seen.
std::set<int> g_ran;
std::vector<int> g_ran_order;
int16_t g_seen_current = -1, g_seen_target = -1;

void NoteRan(int phase) {
    if (g_ran.insert(phase).second) g_ran_order.push_back(phase);
}

// The nodes of the chain when the record was cleared that are on it still:
// a phase that stood on the chain then has run since only once its own
// frame ran, not while it merely stands above the deepest one.
std::set<const GPHASE_NODE*> g_standing;

// Forgets the standing nodes that have left the chain (a node built later
// at the same address is a new one).
void ForgetLeft() {
    std::set<const GPHASE_NODE*> still;
    for (const GPHASE_NODE* n = GetGPhaseCtrl()->root; n; n = n->child)
        if (g_standing.count(n)) still.insert(n);
    g_standing.swap(still);
}

void RecordPhasesRan() {
    const GPHASE_CTRL* ctrl = GetGPhaseCtrl();
    ForgetLeft();
    // A node built since, once it runs.
    for (const GPHASE_NODE* n = ctrl->root; n; n = n->child)
        if (n->state == GPHASE_STATE_RUN && !g_standing.count(n)) NoteRan(n->phase);
    // The deepest phase, running with nothing to build below it: its own
    // frame ran.
    const GPHASE_NODE* leaf = ctrl->leaf;
    if (leaf && leaf->state == GPHASE_STATE_RUN && !GetGPhaseTree()->IsAncestor(leaf->phase, ctrl->target))
        NoteRan(leaf->phase);
    // The phase a change was taken from: its own frame asked for it.
    if (ctrl->current != g_seen_current || ctrl->target != g_seen_target) {
        if (ctrl->current >= 0) NoteRan(ctrl->current);
        g_seen_current = ctrl->current;
        g_seen_target = ctrl->target;
    }
}

// What moves on a screen while it opens, as it stood before and after the
// last frame: the screen fade, the common fade layer and the layouts'
// longest parts. A fade or a label counts as running only while it moves: a
// fade layer left half-way by a screen that no longer steps it (the pause
// over the port's menu) holds no screen back.
struct Motion {
    uint8_t fade_mode = 0, fade_alpha = 0;
    int32_t layer_flags = 0, layer_alpha = 0;
    const void* key[B2D_LAYOUT_NUM] = {};
    int32_t counter[B2D_LAYOUT_NUM] = {};
    bool operator==(const Motion&) const = default;
};
Motion g_before, g_after;

Motion SnapshotMotion() {
    Motion m;
    m.fade_mode = fade_ctrl.mode;
    m.fade_alpha = fade_ctrl.alpha;
    m.layer_flags = GetCmnFadeLayer()->flags;
    m.layer_alpha = GetCmnFadeLayer()->alpha;
    for (int h = 0; h < B2D_LAYOUT_NUM; ++h) {
        if (BpCtlIsDataReady(h) != 1) continue;
        const B2D_PART* part = B2dCtlGetLongestPart(h);
        if (!B2dPartIsPlaying(part)) continue;
        m.key[h] = part->cur;
        m.counter[h] = part->counter;
    }
    return m;
}

// With the menu host the keys are the window's too: each reaches the host
// as a key event at the next frame's event pump, which comes before the
// game reads its pad, as a key the window takes does in the program.
bool g_menu_host = false;

// Frames run, and the frame count at each key's last release.
uint64_t g_frames = 0;
uint64_t g_released_at[SDL_SCANCODE_COUNT] = {};

void SendKeyEvent(SDL_Scancode key, bool down) {
    SDL_Event e;
    SDL_zero(e);
    e.type = down ? SDL_EVENT_KEY_DOWN : SDL_EVENT_KEY_UP;
    e.key.scancode = key;
    e.key.key = SDL_GetKeyFromScancode(key, SDL_KMOD_NONE, false);
    e.key.down = down;
    e.key.windowID = SDL_GetWindowID(VantorRml::GetWindow());
    SDL_PushEvent(&e);
}

}  // namespace

bool Start(const std::filesystem::path& folder, std::string* why, bool menu_host) {
    // The port's glue as the program's entry installs it (the mesh bridge,
    // the menus' sounds and pages, the assists, the developer hooks).
    Vantor_PortStart();
    if (!TestSynthDisc::StartSoundSide(folder)) {
        if (why) *why = "the game's side did not start over " + folder.string();
        return false;
    }
    g_menu_host = menu_host;
    if (!menu_host) {
        VantorRendererTest::StartWithoutDevice();
        VantorRendererTest::SetTextureFactory(TextureHandle);
    }
    VantorGsVblankTest::SetClock(FieldAhead, TicksPerSecond, NoSleep);
    VantorMpegTest::SetClock(MovieTime);
    TestKeys::Install();
    // The game entry's system start, but the vertical blank's semaphore and
    // thread: the root's frame close then waits on the counter above.
    InitSystemHeap();
    InitPacketBuffers();
    MemoryCardInit();
    InitGraphics();
    SetVBlankWaitNum(2);
    PadInitAll();
    GameSystemStart();
    Frame();
    if (Phase() != 0) {
        if (why) *why = "the root phase did not start";
        return false;
    }
    if (menu_host && VantorRml::GetContext() == nullptr) {
        if (why) *why = "the port's menu host did not start on the renderer's device";
        return false;
    }
    return true;
}

void Frame() {
    WaitForLoads();
    WaitForStarts();
    WaitForStops();
    MixFrame();
    AdvanceMovieTime();
    g_before = SnapshotMotion();
    GameSystemFrame();
    g_after = SnapshotMotion();
    ++g_frames;
    RecordPhasesRan();
}

int Phase() {
    const GPHASE_NODE* leaf = GetGPhaseCtrl()->leaf;
    return leaf ? leaf->phase : -1;
}

int PhaseState() {
    const GPHASE_NODE* leaf = GetGPhaseCtrl()->leaf;
    return leaf ? leaf->state : -1;
}

bool OnChain(int phase) {
    for (const GPHASE_NODE* n = GetGPhaseCtrl()->root; n; n = n->child)
        if (n->phase == phase) return true;
    return false;
}

std::string Chain() {
    std::string s;
    for (const GPHASE_NODE* n = GetGPhaseCtrl()->root; n; n = n->child) {
        if (!s.empty()) s += " > ";
        s += std::to_string(n->phase);
        if (n->state != GPHASE_STATE_RUN) s += "(state " + std::to_string(n->state) + ")";
    }
    return s.empty() ? "no phase" : s;
}

bool Running(int phase) { return Phase() == phase && PhaseState() == GPHASE_STATE_RUN; }

const std::set<int>& PhasesRan() { return g_ran; }

const std::vector<int>& PhasesRanInOrder() { return g_ran_order; }

void ClearPhasesRan() {
    g_ran.clear();
    g_ran_order.clear();
    g_standing.clear();
    for (const GPHASE_NODE* n = GetGPhaseCtrl()->root; n; n = n->child) g_standing.insert(n);
    g_seen_current = GetGPhaseCtrl()->current;
    g_seen_target = GetGPhaseCtrl()->target;
}

std::string OpeningBusy() {
    const GPHASE_CTRL* ctrl = GetGPhaseCtrl();
    if (!ctrl->leaf || ctrl->leaf->state != GPHASE_STATE_RUN) return "the deepest phase does not run";
    if (GetGPhaseTree()->IsAncestor(ctrl->leaf->phase, ctrl->target)) return "a phase is built below the deepest";
    const Motion now = SnapshotMotion();
    if (now.fade_mode != 0 && (g_before.fade_alpha != g_after.fade_alpha || g_after.fade_alpha != now.fade_alpha))
        return "the screen fade runs";
    if ((now.layer_flags & 3) != 0 &&
        (g_before.layer_alpha != g_after.layer_alpha || g_after.layer_alpha != now.layer_alpha))
        return "the common fade layer fades";
    for (int slot = 0; slot < LAYOUT_ANIM_SLOTS; ++slot) {
        // A window held shut (its caller opens it when it wants) waits in
        // state 1 once its layout is in.
        const int state = LayoutAnimGetState(slot);
        const LAYOUT_ANIM* anim = LayoutAnimGetSlot(slot);
        const bool held = anim && (anim->flags & LAYOUT_ANIM_HOLD) != 0 && !LayoutAnimIsLoading(slot);
        if ((state == 1 && !held) || state == 3)
            return "layout window " + std::to_string(slot) + " in state " + std::to_string(state);
    }
    for (const BP_CTL_ENT& e : bp_ctl) {
        if (e.file_no < 0 || e.refused || (e.flags & BP_FLAG_NO_DRAW) != 0) continue;
        if ((e.flags & BP_STATE_MASK) == BP_STATE_LOADING) return "layout " + std::to_string(e.file_no) + " loads";
        const int h = e.handle;
        if (h < 0 || h >= B2D_LAYOUT_NUM || now.key[h] == nullptr) continue;
        if (g_before.key[h] != g_after.key[h] || g_before.counter[h] != g_after.counter[h] ||
            g_after.key[h] != now.key[h] || g_after.counter[h] != now.counter[h])
            return "layout " + std::to_string(e.file_no) + " plays";
    }
    return {};
}

bool TakesInput() { return OpeningBusy().empty(); }

void Key(SDL_Scancode key, bool down) {
    // A key let go and pressed again before any frame read it up would
    // read as held all along, never as pressed: a frame runs between.
    if (down && !TestKeys::IsDown(key) && g_released_at[key] == g_frames) Frame();
    if (!down && TestKeys::IsDown(key)) g_released_at[key] = g_frames;
    TestKeys::Set(key, down);
    if (g_menu_host) SendKeyEvent(key, down);
}

void ReleaseKeys() {
    for (int k = 0; k < SDL_SCANCODE_COUNT; ++k)
        if (TestKeys::IsDown(SDL_Scancode(k))) Key(SDL_Scancode(k), false);
}

bool Until(const std::function<bool()>& done, int frames) {
    for (int n = 0; n < frames; ++n) {
        if (done()) return true;
        Frame();
    }
    return done();
}

bool PressUntil(SDL_Scancode key, const std::function<bool()>& done, int frames) {
    for (int n = 0; n < frames; n += 4) {
        if (done()) return true;
        Key(key, true);
        bool reached = Until(done, 2);
        Key(key, false);
        if (reached) return true;
        if (Until(done, 2)) return true;
    }
    return done();
}

const std::vector<PlayerMove>& PlayerMoves() {
    constexpr SDL_Scancode kDecide = SDL_SCANCODE_SPACE, kCancel = SDL_SCANCODE_E;  // cross, triangle
    static const std::vector<PlayerMove> moves = {
        {{kDecide}, 3},
        {{kCancel}, 3},
        {{SDL_SCANCODE_RIGHT, kDecide}, 1},
        {{SDL_SCANCODE_LEFT, kDecide}, 1},
        {{SDL_SCANCODE_DOWN, kDecide}, 1},
        {{SDL_SCANCODE_UP, kDecide}, 1},
        {{SDL_SCANCODE_ESCAPE}, 3},  // start
        {{SDL_SCANCODE_TAB}, 3},     // select
    };
    return moves;
}

// The phases on the chain, without their states.
std::vector<int> ChainPhases() {
    std::vector<int> phases;
    for (const GPHASE_NODE* n = GetGPhaseCtrl()->root; n; n = n->child) phases.push_back(n->phase);
    return phases;
}

bool CycleUntil(const std::function<bool()>& done, int frames, int* used, const std::function<bool()>& ready) {
    const std::vector<PlayerMove>& moves = PlayerMoves();
    int n = 0;
    bool reached = done();
    auto run = [&](int count) {
        for (int i = 0; i < count && !reached && n < frames; ++i, ++n) {
            Frame();
            reached = done();
        }
    };
    // Each screen (chain of phases) goes on with its own next move when the
    // game comes back to it. A move whose press took the game back up to
    // the screen the last one was opened from goes on there with its
    // remaining presses (cancel again closes what the first closed back to).
    std::map<std::vector<int>, size_t> next;
    while (!reached && n < frames) {
        std::vector<int> screen = ChainPhases();
        const PlayerMove& move = moves[next[screen]++ % moves.size()];
        auto stays = [&] {
            const std::vector<int> now = ChainPhases();
            if (now == screen) return true;
            if (now.size() >= screen.size() || !std::equal(now.begin(), now.end(), screen.begin())) return false;
            screen = now;
            return true;
        };
        for (int press = 0; press < move.presses && !reached && stays(); ++press) {
            for (size_t k = 0; k < move.keys.size() && !reached && n < frames && ChainPhases() == screen; ++k) {
                if (ready) {
                    while (!reached && n < frames && !ready()) {
                        if (std::getenv("VANTOR_TEST_WALK_TRACE"))
                            std::fprintf(stderr, "wait at %s: %s\n", Chain().c_str(), OpeningBusy().c_str());
                        run(1);
                    }
                    if (reached || n >= frames || ChainPhases() != screen) break;
                }
                if (std::getenv("VANTOR_TEST_WALK_TRACE"))
                    std::fprintf(stderr, "key %s at %s\n", SDL_GetScancodeName(move.keys[k]), Chain().c_str());
                Key(move.keys[k], true);
                run(2);
                Key(move.keys[k], false);
                run(kKeyGap);
            }
        }
    }
    if (used) *used = n;
    ReleaseKeys();
    return reached;
}

bool RunScript(const std::vector<uint8_t>& script, int event) {
    // Kept for the process: a slot reads its script frame by frame.
    static std::list<std::vector<uint8_t>> kept;
    kept.push_back(script);
    kept.back().push_back(0xFF);
    for (EV_EXE_CTRL& c : ev_exe_ctrl) {
        if (c.event != -1) continue;
        c = EV_EXE_CTRL{};
        c.event = event;
        c.pos = reinterpret_cast<uint64_t>(kept.back().data());
        return true;
    }
    return false;
}

bool ScriptRuns(int event) { return EvExeGetCtrl(event) != nullptr; }

bool AnyScriptRuns() {
    for (const EV_EXE_CTRL& c : ev_exe_ctrl)
        if (c.event != -1) return true;
    return false;
}

bool BootToTitle(int frames, std::string* why) {
    auto at = [](int phase) { return [phase] { return Phase() == phase && PhaseState() == GPHASE_STATE_RUN; }; };
    // The language choice takes a decide once it shows its flags.
    if (!PressUntil(SDL_SCANCODE_SPACE, [] { return OnChain(3) || OnChain(13) || OnChain(14); }, frames)) {
        if (why) *why = "the language choice was not left: " + Chain();
        return false;
    }
    // The automatic load finds no system data: decide opens the question,
    // left picks going on without loading, decide takes it.
    const SDL_Scancode answer[] = {SDL_SCANCODE_SPACE, SDL_SCANCODE_LEFT};
    int n = 0;
    auto past_load = [] { return OnChain(4) || OnChain(5); };
    for (int i = 0; !past_load() && n < frames; ++i) {
        Key(answer[i % 2], true);
        Until(past_load, 2);
        Key(answer[i % 2], false);
        Until(past_load, 4);
        n += 6;
    }
    if (!past_load()) {
        if (why) *why = "the automatic load was not left: " + Chain();
        return false;
    }
    // Any key ends the logos.
    if (!PressUntil(SDL_SCANCODE_SPACE, [] { return OnChain(5); }, frames) || !Until(at(kTitleTop), frames)) {
        if (why) *why = "the title's top screen did not come up: " + Chain();
        return false;
    }
    return true;
}

bool NewGameFromTitle(int frames, std::string* why) {
    auto at = [](int phase) { return [phase] { return Phase() == phase && PhaseState() == GPHASE_STATE_RUN; }; };
    if (!PressUntil(SDL_SCANCODE_SPACE, at(kTitleMenu), frames)) {
        if (why) *why = "the title menu did not come up: " + Chain();
        return false;
    }
    // The menu opens on its first item, new game.
    if (!PressUntil(SDL_SCANCODE_SPACE, at(kDifficulty), frames)) {
        if (why) *why = "the difficulty did not come up: " + Chain();
        return false;
    }
    if (!PressUntil(SDL_SCANCODE_SPACE, [] { return OnChain(9); }, frames) || !Until(at(kNormal), frames)) {
        if (why) *why = "play did not start: " + Chain();
        return false;
    }
    return true;
}

}  // namespace TestSynthGame
