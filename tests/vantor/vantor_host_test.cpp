#include "vantor/vantor_host.h"

#include "support/child.h"
#include "support/gamedata.h"
#include "support/menu_host.h"
#include "vantor/vantor_config.h"
#include "vantor/vantor_host_input.h"
#include "vantor/vantor_input.h"
#include "vantor/vantor_log.h"

#include <SDL3/SDL.h>
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

TEST(Host, SingleThreadSwitch) {
    struct Case {
        const char* value;
        bool single;
    } cases[] = {{nullptr, false}, {"", false}, {"0", false}, {"00", false}, {"1", true}, {"yes", true}};
    for (const Case& c : cases) EXPECT_EQ(VantorHost::SingleThreadRequested(c.value), c.single) << c.value;
}

SDL_ThreadID g_main_thread;
SDL_ThreadID g_game_thread;
std::vector<std::string> g_failures;

void Check(bool ok, const char* what) {
    if (!ok) g_failures.push_back(what);
}

const Uint32 kSentinel = SDL_EVENT_USER + 1;

// The next event this test sent; device and window events that SDL raises on
// its own are skipped.
bool PollFor(SDL_Event* out) {
    // The main thread forwards within one 50 ms wait; allow far more.
    const Uint64 deadline = SDL_GetTicks() + 10000;
    while (SDL_GetTicks() < deadline) {
        if (!Vantor_HostPollEvent(out)) {
            SDL_Delay(1);
            continue;
        }
        if (out->type == SDL_EVENT_USER || out->type == kSentinel || out->type == SDL_EVENT_TEXT_INPUT ||
            out->type == SDL_EVENT_TEXT_EDITING)
            return true;
    }
    return false;
}

void PushText(Uint32 type, const char* text) {
    SDL_Event e;
    SDL_zero(e);
    e.type = type;
    if (type == SDL_EVENT_TEXT_INPUT) e.text.text = text;
    else e.edit.text = text;
    SDL_PushEvent(&e);
}

void NoteThread(void* user) { *static_cast<SDL_ThreadID*>(user) = SDL_GetCurrentThreadID(); }

int ThreadedGame() {
    g_game_thread = SDL_GetCurrentThreadID();
    Check(VantorHost::Threaded(), "threaded mode");
    // Drain what SDL queued while starting up.
    SDL_Event out;
    SDL_zero(out);
    out.type = kSentinel;
    SDL_PushEvent(&out);
    Check(PollFor(&out) && out.type == kSentinel, "sentinel arrives");
    // SDL may still raise device or window events of its own: whenever the
    // poll says there is nothing, it must not have touched the event.
    bool seen_empty = false;
    for (int i = 0; i < 1000 && !seen_empty; ++i) {
        std::memset(&out, 0xAB, sizeof out);
        if (!Vantor_HostPollEvent(&out)) {
            seen_empty = true;
            Check(reinterpret_cast<unsigned char*>(&out)[0] == 0xAB, "empty queue leaves the event untouched");
        }
    }
    Check(seen_empty, "queue drains");

    // A text event's text belongs to the queue: the sender's buffer may change.
    char buffer[16];
    std::strcpy(buffer, "hello");
    PushText(SDL_EVENT_TEXT_INPUT, buffer);
    SDL_Event user;
    SDL_zero(user);
    user.type = SDL_EVENT_USER;  // the host's own wake-up: never queued for the game
    SDL_PushEvent(&user);
    PushText(SDL_EVENT_TEXT_EDITING, nullptr);
    Check(PollFor(&out) && out.type == SDL_EVENT_TEXT_INPUT, "text input arrives");
    std::strcpy(buffer, "XXXXX");
    Check(out.text.text && std::string(out.text.text) == "hello", "text copied");
    Check(PollFor(&out) && out.type == SDL_EVENT_TEXT_EDITING, "wake-up event skipped, editing event next");
    Check(out.edit.text != nullptr && out.edit.text[0] == '\0', "null text becomes empty text");

    SDL_ThreadID ran_on = 0;
    Vantor_HostRunOnMainThread(NoteThread, &ran_on);
    Check(ran_on == g_main_thread, "work posted to the main thread runs there");
    return 7;
}

int SingleThreadedGame() {
    g_game_thread = SDL_GetCurrentThreadID();
    return 3;
}

TEST(Host, RunsTheGameOnItsOwnThreadAndForwardsEvents) {
    g_main_thread = SDL_GetCurrentThreadID();

    setenv("VANTOR_SINGLE_THREAD", "yes", 1);
    EXPECT_EQ(Vantor_HostMain(SingleThreadedGame), 3);
    EXPECT_EQ(g_game_thread, g_main_thread);

    setenv("VANTOR_SINGLE_THREAD", "0", 1);
    EXPECT_EQ(Vantor_HostMain(ThreadedGame), 7);
    unsetenv("VANTOR_SINGLE_THREAD");
    EXPECT_NE(g_game_thread, g_main_thread);
    for (const std::string& f : g_failures) ADD_FAILURE() << f;
}

// Takes events until one of `type` (what SDL raises on its own is skipped).
bool TakeUntil(Uint32 type) {
    const Uint64 deadline = SDL_GetTicks() + 10000;
    SDL_Event out;
    while (SDL_GetTicks() < deadline) {
        if (!Vantor_HostPollEvent(&out)) {
            SDL_Delay(1);
            continue;
        }
        if (out.type == type) return true;
    }
    return false;
}

// Queues the event with the host, as the window system does.
void Push(SDL_Event event) { SDL_PushEvent(&event); }

// The event, from the pad `pad`.
SDL_Event FromPad(SDL_Event event, SDL_JoystickID pad) {
    if (event.type == SDL_EVENT_GAMEPAD_AXIS_MOTION) event.gaxis.which = pad;
    else event.gbutton.which = pad;
    return event;
}

// The game's keys and pads change as it takes their events, never before:
// the main thread has already queued a press the game does not see yet (so
// the port's menus always get a press before the game can act on it).
int GameReadingItsInput() {
    constexpr int kSelect = 13;  // Tab and the gamepad's BACK
    constexpr SDL_JoystickID kPad = 4242;
    VantorHost::ResetInput();
    Push(TestMenuHost::KeyEvent(SDLK_TAB, true));
    Check(!Vantor_InputButtonHeld(kSelect), "a press not yet taken is not seen");
    Check(TakeUntil(SDL_EVENT_KEY_DOWN), "the key press arrives");
    Check(Vantor_InputButtonHeld(kSelect) != 0, "a press taken is held");

    Push(FromPad(TestMenuHost::PadButtonEvent(SDL_GAMEPAD_BUTTON_SOUTH, true), kPad));
    Push(FromPad(TestMenuHost::PadAxisEvent(SDL_GAMEPAD_AXIS_LEFT_TRIGGER, 30000), kPad));
    Check(!VantorHost::PadButtonDown(kPad, SDL_GAMEPAD_BUTTON_SOUTH), "a pad press not yet taken is not seen");
    Check(TakeUntil(SDL_EVENT_GAMEPAD_BUTTON_DOWN), "the pad press arrives");
    Check(VantorHost::PadButtonDown(kPad, SDL_GAMEPAD_BUTTON_SOUTH), "a pad press taken is held");
    Check(VantorHost::PadAxis(kPad, SDL_GAMEPAD_AXIS_LEFT_TRIGGER) == 0, "an axis not yet taken is at rest");
    Check(TakeUntil(SDL_EVENT_GAMEPAD_AXIS_MOTION), "the axis arrives");
    Check(VantorHost::PadAxis(kPad, SDL_GAMEPAD_AXIS_LEFT_TRIGGER) == 30000, "an axis taken has its value");
    Check(!VantorHost::PadButtonDown(kPad + 1, SDL_GAMEPAD_BUTTON_SOUTH), "another pad is at rest");

    SDL_Event removed;
    SDL_zero(removed);
    removed.type = SDL_EVENT_GAMEPAD_REMOVED;
    removed.gdevice.which = kPad;
    Push(removed);
    Push(TestMenuHost::KeyEvent(SDLK_TAB, false));
    Check(TakeUntil(SDL_EVENT_GAMEPAD_REMOVED), "the pad's removal arrives");
    Check(!VantorHost::PadButtonDown(kPad, SDL_GAMEPAD_BUTTON_SOUTH) &&
              VantorHost::PadAxis(kPad, SDL_GAMEPAD_AXIS_LEFT_TRIGGER) == 0,
          "a pad removed is at rest");
    Check(Vantor_InputButtonHeld(kSelect) != 0, "a let-go not yet taken is not seen");
    Check(TakeUntil(SDL_EVENT_KEY_UP), "the let-go arrives");
    Check(!Vantor_InputButtonHeld(kSelect), "a let-go taken is seen");
    return 0;
}

TEST(Host, TheGamesKeysAndPadsFollowTheEventsItHasTaken) {
    g_failures.clear();
    setenv("VANTOR_SINGLE_THREAD", "0", 1);
    EXPECT_EQ(Vantor_HostMain(GameReadingItsInput), 0);
    unsetenv("VANTOR_SINGLE_THREAD");
    for (const std::string& f : g_failures) ADD_FAILURE() << f;
}

// The fallback's clock starts at the first quit: a second one, later,
// leaves it, and other events start nothing.
TEST(Host, TheQuitFallbackCountsFromTheFirstQuit) {
    VantorHost::QuitFallback quit;
    quit.Note(SDL_EVENT_KEY_DOWN, 500);
    EXPECT_FALSE(quit.Due(10000)) << "no quit yet";
    quit.Note(SDL_EVENT_QUIT, 1000);
    quit.Note(SDL_EVENT_QUIT, 2500);
    EXPECT_FALSE(quit.Due(4000));
    EXPECT_TRUE(quit.Due(4001)) << "more than 3000 ms after the first quit";
}

// A game thread that asks to quit and is then held away from its event pump,
// rewriting the settings file all the while (as the options do).
int GameHeldAwayFromItsPump() {
    SDL_Event quit;
    SDL_zero(quit);
    quit.type = SDL_EVENT_QUIT;
    SDL_PushEvent(&quit);
    for (int i = 0;; ++i) {
        Vantor_ConfigSetDataFolder(i % 2 ? "/games/one/" : "/games/two/");
        SDL_Delay(1);
    }
}

TEST_CHILD_ACTION("host-quit-held", QuitWhileTheGameIsHeld) {
    setenv("VANTOR_USER_DIR", argument.c_str(), 1);
    unsetenv("VANTOR_SINGLE_THREAD");
    Vantor_LogInit();
    // Nothing may run at exit while the game thread goes on: a handler that
    // ran would end the process with status 3.
    std::atexit([] { std::_Exit(3); });
    return Vantor_HostMain(GameHeldAwayFromItsPump);
}

// The main thread ends the process a little over 3 seconds after the quit,
// with status 0 and without exit handlers or static destructors, its log
// line written and the settings file whole.
TEST(Host, AQuitTheGameNeverTakesEndsTheProcessWithoutItsTeardown) {
    TestData::TempDir user;
    const auto begun = std::chrono::steady_clock::now();
    const int status = TestChild::Run("host-quit-held", user.folder());
    const auto took = std::chrono::steady_clock::now() - begun;
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    EXPECT_GE(took, std::chrono::milliseconds(3000));
    const std::string log = TestData::ReadText(user.path() / "vantor.log");
    const std::string line = "Vantor host: the game did not exit after quit; exiting";
    EXPECT_NE(log.find(line), std::string::npos) << log;
    const std::string stored = TestData::StoredDataFolder(user.path());
    EXPECT_TRUE(stored == "/games/one/" || stored == "/games/two/") << stored;
}

}  // namespace
