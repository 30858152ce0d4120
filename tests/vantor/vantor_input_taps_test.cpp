// Presses between two reads of the pad, through the real host: events are
// queued in SDL as the window system queues them (keys) or as SDL's own
// gamepad code does (a virtual gamepad), the game takes them through the
// host's event pump, on its own thread or single-threaded, and reads its pad
// as it does once a frame.
#include "vantor/vantor_input.h"

#include "support/menu_host.h"
#include "support/virtual_pad.h"
#include "vantor/vantor_host.h"
#include "vantor/vantor_host_input.h"

#include <SDL3/SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace {

constexpr int kCrossButton = 5, kL2Button = 9, kStartButton = 12;
constexpr int kLeftY = 1;

std::vector<std::string> g_tap_failures;
SDL_JoystickID g_tap_pad = 0;
const char* g_tap_case = "";

void Expect(bool ok, const std::string& what) {
    if (!ok) {
        g_tap_failures.push_back(std::string(VantorHost::Threaded() ? "on its own thread: " : "single-threaded: ") +
                                 g_tap_case + ": " + what);
    }
}

void PushToSdl(SDL_Event event) { SDL_PushEvent(&event); }

// The renderer's event pump, until it has taken an event `done` holds for.
// On its own thread the game waits for the main thread to forward them.
bool TakeEventsUntil(const std::function<bool(const SDL_Event&)>& done) {
    const Uint64 deadline = SDL_GetTicks() + 10000;
    SDL_Event e;
    while (SDL_GetTicks() < deadline) {
        if (!Vantor_HostPollEvent(&e)) {
            SDL_Delay(1);
            continue;
        }
        if (e.type == SDL_EVENT_GAMEPAD_ADDED || e.type == SDL_EVENT_GAMEPAD_REMOVED) Vantor_InputRefreshDevices();
        if (done(e)) return true;
    }
    return false;
}

std::function<bool(const SDL_Event&)> Key(Uint32 type, SDL_Keycode key) {
    return [type, key](const SDL_Event& e) { return e.type == type && e.key.key == key; };
}

std::function<bool(const SDL_Event&)> PadButton(Uint32 type, SDL_GamepadButton button) {
    return [type, button](const SDL_Event& e) {
        return e.type == type && e.gbutton.which == g_tap_pad && e.gbutton.button == button;
    };
}

void Take(const std::function<bool(const SDL_Event&)>& done, const char* what) {
    Expect(TakeEventsUntil(done), std::string("the game never took ") + what);
}

// One read of the pad as the game makes it once a frame: `button` held, and
// its pressure.
struct PadRead {
    bool held;
    int pressure;
};
PadRead ReadPad(int button) {
    Vantor_InputUpdate();
    return {Vantor_InputButtonHeld(button) != 0, Vantor_InputButtonPressure(button)};
}

// Reads of `button`, one per frame, each held or not as `held` says.
void ExpectReads(int button, const std::vector<bool>& held, const char* what) {
    for (size_t i = 0; i < held.size(); ++i) {
        const PadRead read = ReadPad(button);
        Expect(read.held == held[i], std::string(what) + ": read " + std::to_string(i + 1) + (read.held ? " held" : " up"));
        Expect(read.held || read.pressure == 0, std::string(what) + ": pressure without the button");
    }
}

void KeyTapped() {
    PushToSdl(TestMenuHost::KeyEvent(SDLK_SPACE, true));
    PushToSdl(TestMenuHost::KeyEvent(SDLK_SPACE, false));
    Take(Key(SDL_EVENT_KEY_UP, SDLK_SPACE), "the let-go");
    const PadRead first = ReadPad(kCrossButton);
    Expect(first.held && first.pressure == 255, "the read after the tap shows it in full");
    ExpectReads(kCrossButton, {false, false}, "the reads after");
}

void PadButtonTapped() {
    TestPad::Button(g_tap_pad, SDL_GAMEPAD_BUTTON_SOUTH, true);
    TestPad::Button(g_tap_pad, SDL_GAMEPAD_BUTTON_SOUTH, false);
    Take(PadButton(SDL_EVENT_GAMEPAD_BUTTON_UP, SDL_GAMEPAD_BUTTON_SOUTH), "the let-go");
    const PadRead first = ReadPad(kCrossButton);
    Expect(first.held && first.pressure == 255, "the read after the tap shows it in full");
    ExpectReads(kCrossButton, {false, false}, "the reads after");
}

// L2 is bound to the left trigger past 8000: a pull and let-go shows as
// far as the trigger went.
void TriggerPulledAndLetGo() {
    TestPad::Trigger(g_tap_pad, SDL_GAMEPAD_AXIS_LEFT_TRIGGER, 24000);
    TestPad::Trigger(g_tap_pad, SDL_GAMEPAD_AXIS_LEFT_TRIGGER, 0);
    int travel = 0;
    Take(
        [&travel](const SDL_Event& e) {
            if (e.type != SDL_EVENT_GAMEPAD_AXIS_MOTION || e.gaxis.which != g_tap_pad ||
                e.gaxis.axis != SDL_GAMEPAD_AXIS_LEFT_TRIGGER)
                return false;
            travel = std::max<int>(travel, e.gaxis.value);
            return e.gaxis.value == 0 && travel > 0;
        },
        "the trigger back at rest");
    Expect(travel > 8000, "the trigger went past its threshold (" + std::to_string(travel) + ")");
    const PadRead first = ReadPad(kL2Button);
    Expect(first.held && first.pressure == travel * 255 / 32767,
           "the read after shows the pull as far as it went (pressure " + std::to_string(first.pressure) + ")");
    ExpectReads(kL2Button, {false}, "the read after");
}

// W pushes the left stick up; a tap of it moves the stick for one read.
void StickKeyTapped() {
    PushToSdl(TestMenuHost::KeyEvent(SDLK_W, true));
    PushToSdl(TestMenuHost::KeyEvent(SDLK_W, false));
    Take(Key(SDL_EVENT_KEY_UP, SDLK_W), "the let-go");
    Vantor_InputUpdate();
    Expect(Vantor_InputStickValue(kLeftY) == 0, "the read after the tap has the stick up");
    Vantor_InputUpdate();
    Expect(Vantor_InputStickValue(kLeftY) == 127, "the next read has it centred");
}

void PadButtonHeld() {
    TestPad::Button(g_tap_pad, SDL_GAMEPAD_BUTTON_SOUTH, true);
    Take(PadButton(SDL_EVENT_GAMEPAD_BUTTON_DOWN, SDL_GAMEPAD_BUTTON_SOUTH), "the press");
    ExpectReads(kCrossButton, {true, true, true}, "held");
    TestPad::Button(g_tap_pad, SDL_GAMEPAD_BUTTON_SOUTH, false);
    Take(PadButton(SDL_EVENT_GAMEPAD_BUTTON_UP, SDL_GAMEPAD_BUTTON_SOUTH), "the let-go");
    ExpectReads(kCrossButton, {false, false}, "let go");
}

// The key repeats while held; let go in the same frame as a repeat, it is
// up at the next read. Single-threaded the keyboard state is SDL's, which
// only the window system's own keys change: this one runs on the game's own
// thread.
void KeyHeld() {
    PushToSdl(TestMenuHost::KeyEvent(SDLK_SPACE, true));
    Take(Key(SDL_EVENT_KEY_DOWN, SDLK_SPACE), "the press");
    ExpectReads(kCrossButton, {true, true, true}, "held");
    PushToSdl(TestMenuHost::KeyEvent(SDLK_SPACE, true, true));
    PushToSdl(TestMenuHost::KeyEvent(SDLK_SPACE, false));
    Take(Key(SDL_EVENT_KEY_UP, SDLK_SPACE), "the let-go");
    ExpectReads(kCrossButton, {false, false}, "let go");
}

// The port menu that an Escape tap closes took that press, and lets the pad
// go once it has taken the tap, before the game's next read: the game never
// sees it.
void TapTakenByAClosingMenu() {
    Vantor_InputSetMenuSuppressed(1);
    PushToSdl(TestMenuHost::KeyEvent(SDLK_ESCAPE, true));
    PushToSdl(TestMenuHost::KeyEvent(SDLK_ESCAPE, false));
    Take(Key(SDL_EVENT_KEY_UP, SDLK_ESCAPE), "the let-go");
    Vantor_InputSetMenuSuppressed(0);
    ExpectReads(kStartButton, {false, false}, "after the menu");
    // The next tap is the game's.
    PushToSdl(TestMenuHost::KeyEvent(SDLK_ESCAPE, true));
    PushToSdl(TestMenuHost::KeyEvent(SDLK_ESCAPE, false));
    Take(Key(SDL_EVENT_KEY_UP, SDLK_ESCAPE), "the second let-go");
    ExpectReads(kStartButton, {true, false}, "a tap in play");
}

// The game closes its pad (scePadEnd) with a button held, which is let go
// while the pad is closed: no event tells of it, yet it is up once the pad
// is open again.
void PadClosedWithAButtonHeld() {
    TestPad::Button(g_tap_pad, SDL_GAMEPAD_BUTTON_SOUTH, true);
    Take(PadButton(SDL_EVENT_GAMEPAD_BUTTON_DOWN, SDL_GAMEPAD_BUTTON_SOUTH), "the press");
    ExpectReads(kCrossButton, {true}, "before the close");
    Vantor_InputShutdown();
    TestPad::Button(g_tap_pad, SDL_GAMEPAD_BUTTON_SOUTH, false);
    ExpectReads(kCrossButton, {false, false}, "the pad open again");
    char name[64];
    Expect(Vantor_InputGetActiveGamepad(name, sizeof name, nullptr, 0) == 1, "the pad is open again");
}

struct TapCase {
    const char* name;
    void (*run)();
    bool threaded_only;
};

const TapCase kTapCases[] = {
    {"a key tapped between two reads", KeyTapped, false},
    {"a pad button tapped between two reads", PadButtonTapped, false},
    {"a trigger pulled and let go between two reads", TriggerPulledAndLetGo, false},
    {"a stick key tapped between two reads", StickKeyTapped, false},
    {"a pad button held across reads", PadButtonHeld, false},
    {"a key held across reads", KeyHeld, true},
    {"a tap taken by a closing menu", TapTakenByAClosingMenu, false},
    {"a pad closed with a button held", PadClosedWithAButtonHeld, false},
};

int GameTapping() {
    // Nothing left from before: keys and pads at rest, no press to show.
    VantorHost::ResetInput();
    Vantor_InputShutdown();
    g_tap_case = "start";
    Expect(Vantor_InputInit() == 1, "the input layer starts");
    g_tap_pad = TestPad::Attach({}, nullptr);
    if (g_tap_pad == 0) {
        Expect(false, std::string("no virtual pad: ") + SDL_GetError());
        return 1;
    }
    Vantor_InputRefreshDevices();
    Expect(Vantor_InputOpenGamepad() == 1, "the virtual pad opens");
    SDL_Event sentinel;
    SDL_zero(sentinel);
    sentinel.type = SDL_EVENT_USER + 1;
    PushToSdl(sentinel);
    Take([](const SDL_Event& e) { return e.type == SDL_EVENT_USER + 1; }, "what came before");
    ExpectReads(kCrossButton, {false, false}, "at rest");
    for (const TapCase& c : kTapCases) {
        if (c.threaded_only && !VantorHost::Threaded()) continue;
        g_tap_case = c.name;
        c.run();
    }
    Vantor_InputShutdown();
    TestPad::Detach(g_tap_pad);
    return 0;
}

void RunTapping(const char* single_thread) {
    g_tap_failures.clear();
    setenv("VANTOR_SINGLE_THREAD", single_thread, 1);
    EXPECT_EQ(Vantor_HostMain(GameTapping), 0);
    unsetenv("VANTOR_SINGLE_THREAD");
    for (const std::string& f : g_tap_failures) ADD_FAILURE() << f;
}

TEST(InputTaps, OnTheGamesOwnThread) { RunTapping("0"); }

TEST(InputTaps, SingleThreaded) { RunTapping("1"); }

}  // namespace
