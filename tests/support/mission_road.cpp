/*
 * Drives the running game through the mission mode, the start menu, the shop and the card screens
 * by tapping keys and watching the phase chain. A step checks that the game stands where it
 * expects, presses through PressOnce, Answer or the phase walk's helpers, and waits a bounded
 * number of frames for the phase that should follow. The shared state is the game itself, so steps
 * must be called in an order where one ends where the next begins: StartMission, ClearMission,
 * ResultToList. When a wait runs out, Fail records the place and the step returns false.
 */
#include "support/mission_road.h"

#include "support/event_script.h"
#include "support/phase_walk.h"
#include "support/synthdisc_game.h"

#include "game/2d/layout_msg.h"
#include "game/2d/menu_csr.h"
#include "game/ingame/ev_exe.h"
#include "game/ingame/ingame_wrk.h"
#include "game/outgame/finder.h"
#include "game/outgame/mission.h"
#include "game/outgame/mission_list.h"
#include "game/outgame/sel_menu.h"
#include "game/outgame/start_menu.h"
#include "game/photo/finder_view.h"
#include "game/system/gphase.h"
#include "game/system/mc_game.h"

#include <cstdio>
#include <functional>

namespace TestMissionRoad {

namespace {

using namespace TestSynthGame;
using PhaseWalk::CursorTo;
using PhaseWalk::Hold;
using PhaseWalk::Ready;
using PhaseWalk::Tap;

// Cancel and camera are the same key, E: it cancels in the menus and raises the camera in play, so
// the phase at the time of the tap decides what it does.
constexpr SDL_Scancode kDecide = SDL_SCANCODE_SPACE, kCancel = SDL_SCANCODE_E, kSquare = SDL_SCANCODE_Q,
                       kCamera = SDL_SCANCODE_E, kForward = SDL_SCANCODE_W, kBack = SDL_SCANCODE_S;
// Frames a step may take to reach its screen.
constexpr int kStepFrames = 900;

// The result is false in every case, so a step can end in `return Ready(x) || Fail(...)`. A null
// `why` only drops the text.
bool Fail(std::string* why, const std::string& what) {
    if (why) *why = what + ": " + Chain();
    return false;
}

// `phase` is on the chain or the last change was taken from it: a phase
// that hands over in the frame it starts (11) is never on the chain
// between frames.
bool Through(int phase) { return OnChain(phase) || PhasesRan().count(phase) != 0; }

// Presses `key` once the screen takes input, until `done`.
bool PressOnce(SDL_Scancode key, const std::function<bool()>& done, int frames = kStepFrames) {
    // The wait also ends when `done` already holds; the key is then not sent, as it would land in
    // the screen that follows. There is one tap and no second try.
    if (!Until([&] { return TakesInput() || done(); }, frames)) return false;
    if (!done()) Tap(key);
    return Until(done, frames);
}

// A yes/no question of the game's own window (12) answered once it takes
// input: left moves its cursor (which opens where the question puts it) to
// yes, right to no, decide takes it.
bool Answer(bool yes, const std::function<bool()>& done) {
    if (!Ready(kMessage)) return false;
    // One key per pass. With the cursor on no and yes wanted, the first pass taps left and the
    // second, finding `csr` at 0, taps decide. Further passes take any message that follows, until
    // `done` holds or 20 passes are used up.
    for (int n = 0; n < 20 && !done(); ++n) {
        if (!Until([&] { return TakesInput() || done(); }, kStepFrames) || done()) break;
        if ((layout_msg.csr == 0) != yes) Tap(yes ? SDL_SCANCODE_LEFT : SDL_SCANCODE_RIGHT);
        else Tap(kDecide);
    }
    return Until(done, kStepFrames);
}

}  // namespace

bool StartMenuRow(int row, int phase, std::string* why) {
    if (!Ready(kStartMenuTop) || !CursorTo(START_MENU_CSR_TOP, row, SDL_SCANCODE_DOWN))
        return Fail(why, "the start menu's cursor did not reach row " + std::to_string(row));
    // PressOnce is content once the phase is on the chain, which can be before its screen is
    // usable; Ready covers the rest.
    if (!PressOnce(kDecide, [phase] { return OnChain(phase); }) || !Ready(phase))
        return Fail(why, "row " + std::to_string(row) + " did not open phase " + std::to_string(phase));
    return true;
}

bool MissionList(std::string* why) { return StartMenuRow(2, kMissionList, why); }

bool SubMenu(std::string* why) {
    if (!Ready(kMissionList)) return Fail(why, "no mission list");
    if (!PressOnce(kSquare, [] { return OnChain(kMissionSub); }) || !Ready(kMissionSub))
        return Fail(why, "square did not open the sub-menu");
    return true;
}

bool SavePage(int entry, std::string* why) {
    // Entry 1 leads to the album; any other value is taken to lead to the card save.
    const int linked = entry == 1 ? kAlbum : kCardSave;
    // A sub-menu that already runs is used as it is, since square is the key that opens it from
    // the list. SubMenu has filled `why` itself when it fails.
    if (!Running(kMissionSub) && !SubMenu(why)) return false;
    if (!Ready(kMissionSub)) return Fail(why, "no sub-menu");
    // The entry is read back after each tap instead of counting taps, so the cursor may start
    // anywhere. Ten taps are the limit, and the check after the loop reports a miss.
    for (int n = 0; n < 10 && MissionListSubEntry() != entry; ++n) {
        Until(TakesInput, kStepFrames);
        Tap(SDL_SCANCODE_DOWN);
    }
    if (MissionListSubEntry() != entry) return Fail(why, "the sub-menu's cursor did not reach " + std::to_string(entry));
    if (!PressOnce(kDecide, [linked] { return OnChain(linked); }) ||
        !Until([] { return PhaseState() == GPHASE_STATE_RUN; }, kStepFrames))
        return Fail(why, "the save page did not open " + std::to_string(linked));
    return true;
}

bool MissionStartScreen(std::string* why) {
    if (!Ready(kMissionList)) return Fail(why, "no mission list");
    // Only the list's leaving the chain is awaited here; the start screen gets its own, longer
    // wait of 3000 frames below.
    if (!PressOnce(kDecide, [] { return !OnChain(kMissionList); }))
        return Fail(why, "decide did not start the mission");
    if (!Until([] { return Running(kMissionStart); }, 3000)) return Fail(why, "the mission's start screen did not run");
    return true;
}

bool StartMission(std::string* why) {
    // Can be called from the mission list or with the start screen already running.
    if (!Running(kMissionStart) && !MissionStartScreen(why)) return false;
    // The phase alone is not enough: play counts as started when the finder's `stop` is 0 as well,
    // in the same frame. No key is pressed for this.
    if (!Until([] { return Running(kNormal) && GetFinderModeWrk()->stop == 0; }, 3000))
        return Fail(why, "play did not start after the start screen");
    return true;
}

bool ClearMission(std::string* why) {
    if (!Running(kNormal)) return Fail(why, "not in play");
    // The walk is meant to last its full 600 frames. The condition only cuts it short when play
    // ends on the way, which the next line reports as a failure.
    Hold(kForward, 600, [] { return !Running(kNormal); });
    if (!Running(kNormal)) return Fail(why, "play left on the way");
    if (!PressUntil(kCamera, [] { return OnChain(kMissionEnd); }, kStepFrames))
        return Fail(why, "raising the camera in the target square did not end the mission");
    return Ready(kMissionResult) || Fail(why, "no result screen");
}

bool FailMission(std::string* why) {
    if (!Running(kNormal)) return Fail(why, "not in play");
    const auto ended = [] { return OnChain(kMissionEnd); };
    // Walks in short bursts, 8 frames held and up to 4 waited, so at most 60 * 12 = 720 frames.
    // Both halves stop as soon as the mission's end is on the chain.
    for (int n = 0; n < 60 && !ended(); ++n) {
        Hold(kBack, 8, ended);
        Until(ended, 4);
    }
    if (!ended()) return Fail(why, "walking back into the dark corner did not end the mission");
    return Ready(kMissionResult) || Fail(why, "no result screen");
}

bool QuitMission(std::string* why) {
    if (!Running(kNormal)) return Fail(why, "not in play");
    if (!PhaseWalk::PauseFromPlay()) return Fail(why, "select did not pause");
    if (!PhaseWalk::PauseQuit() || !Until([] { return Through(kBackFromMission); }, kStepFrames))
        return Fail(why, "the pause's quit did not leave the mission");
    return true;
}

bool ResultToList(std::string* why) {
    // With no result screen on the chain nothing is pressed and the step just waits for the list,
    // so it can also follow a step that has already left the mission.
    if (OnChain(kMissionResult) && !PressOnce(kDecide, [] { return Through(kBackFromMission); }))
        return Fail(why, "decide did not leave the result screen");
    if (!Until([] { return Running(kMissionList); }, 3000) || !Ready(kMissionList))
        return Fail(why, "the mission list did not come back");
    return true;
}

bool AskToLeave(std::string* why) {
    if (!Ready(kMissionList)) return Fail(why, "no mission list");
    if (!PressOnce(kCancel, [] { return OnChain(kMessage); })) return Fail(why, "cancel on the list did not ask to save");
    return true;
}

bool AnswerToLeave(bool yes, std::string* why) {
    // The two answers end in different places, so the condition that stops Answer's key presses
    // has to depend on `yes`.
    const auto done = [yes] { return yes ? OnChain(kCardSave) : Running(kStartMenuTop); };
    if (!Answer(yes, done)) return Fail(why, yes ? "yes did not open the card save" : "no did not go to the top page");
    return Until([] { return PhaseState() == GPHASE_STATE_RUN; }, kStepFrames) ||
           Fail(why, "the screen after the question did not run");
}

bool TopPageToTitle(std::string* why) {
    if (!Ready(kStartMenuTop)) return Fail(why, "not on the top page");
    if (!PressOnce(kCancel, [] { return OnChain(kMessage); })) return Fail(why, "cancel on the top page did not ask");
    // Either of the two title phases counts as having arrived.
    if (!Answer(true, [] { return Running(kTitleTop) || Running(kTitleMenu); })) return Fail(why, "yes did not go to the title");
    return true;
}

bool ClearTheStory(std::string* why) {
    if (!Running(kNormal)) return Fail(why, "not in play");
    // GAME_CLEAR_ on the normal difficulty, run by the event interpreter.
    constexpr int kGameClear = 118, kEvent = 1700;
    // Static because EvExeRunTemp is handed a bare pointer: the bytes stay in place after this
    // function returns, until the next call replaces them.
    static TestEvent::Bytes script;
    script = TestEvent::Cmd(kGameClear, {0});
    script.push_back(0xFF);
    EvExeRunTemp(kEvent, script.data());
    if (!Until([] { return OnChain(42); }, kStepFrames)) return Fail(why, "the clear did not begin");
    // The ending and the results, each taken with decide; the clear menu
    // opens on its first row, the save.
    for (int n = 0; n < 3000 && !OnChain(kClearMenu); ++n) {
        // Each pass either taps or runs one frame, so the game moves on while a screen takes no
        // input.
        if (TakesInput()) Tap(kDecide);
        else Frame();
    }
    if (!Ready(kClearMenu)) return Fail(why, "the clear menu did not come");
    if (!PressOnce(kDecide, [] { return OnChain(kCardSave); }) ||
        !Until([] { return Running(kCardSave); }, kStepFrames))
        return Fail(why, "the clear menu's save did not open the card save");
    return true;
}

bool CardSave(std::string* why) {
    // The direction is read from the chain on entry: with the card load on it this is a load,
    // otherwise a save. The work record, the end condition and the messages follow from that.
    const bool loading = OnChain(kCardLoad);
    const int screen = loading ? kCardLoad : kCardSave;
    const auto done = [loading] { return loading ? OnChain(kStartMenuTop) : title_start_flg.start_menu != 0; };
    // The save-done flag of an earlier save is cleared as the screen starts.
    const MC_GAME_WRK& w = loading ? mc_load_wrk : mc_save_wrk;
    // Without this wait a `start_menu` flag left set by an earlier save would satisfy `done` at
    // once, and the loop would end with no key pressed.
    if (!Until([&w] { return w.state != 0; }, kStepFrames)) return Fail(why, "the card's screen did not start");
    for (int n = 0; n < 60 && !done(); ++n) {
        if (!Until([&] { return TakesInput() || done(); }, kStepFrames)) break;
        // Even passes decide, odd passes press left: decide takes the slot, left puts a question's
        // cursor on yes, the next decide takes it.
        if (!done()) Tap(n % 2 ? SDL_SCANCODE_LEFT : kDecide);
    }
    if (!done()) return Fail(why, loading ? "the load did not open the start menu" : "no save was made");
    // Only a save still has its screen open at this point; a load has already moved on to the
    // start menu.
    if (!loading && !PressUntil(kDecide, [screen] { return !OnChain(screen); }, kStepFrames))
        return Fail(why, "the card save was not left");
    return true;
}

bool ClearMenuToTitle(std::string* why) {
    // The clear menu's last row, the title; the menu's own question opens
    // on no: left, then decide.
    if (!Ready(kClearMenu) || !CursorTo(SEL_MENU_CSR, 2, SDL_SCANCODE_DOWN))
        return Fail(why, "the clear menu's title row was not reached");
    // Decide on the title row raises the question and left moves it to yes. The last decide is
    // left to PressOnce below, because only that one leads to a phase that can be waited for.
    for (SDL_Scancode key : {kDecide, SDL_SCANCODE_LEFT}) {
        if (!Until(TakesInput, kStepFrames)) return Fail(why, "the clear menu did not take input");
        Tap(key);
    }
    if (!PressOnce(kDecide, [] { return Running(kTitleTop); }) || !Ready(kTitleTop))
        return Fail(why, "yes did not go to the title");
    return true;
}

bool LoadToStartMenu(std::string* why) {
    if (!PressOnce(kDecide, [] { return Running(kTitleMenu); }) || !Ready(kTitleMenu))
        return Fail(why, "no title menu");
    // The 17 is a cursor number for CursorTo, not the phase kTitleMenu, which has the same value.
    constexpr int kTitleMenuCsr = 17, kLoadItem = 1;
    if (!CursorTo(kTitleMenuCsr, kLoadItem, SDL_SCANCODE_RIGHT)) return Fail(why, "the title menu's load not reached");
    if (!PressOnce(kDecide, [] { return OnChain(kCardLoad); }) || !Ready(kCardLoad))
        return Fail(why, "the card's load did not open");
    // The card load is on the chain here, so CardSave takes its loading branch.
    if (!CardSave(why)) return false;
    return Ready(kStartMenuTop) || Fail(why, "the loaded save did not open the start menu");
}

bool BuyInShop(int slot, std::string* why) {
    if (!StartMenuRow(4, kShop, why)) return false;
    if (!CursorTo(START_MENU_CSR_SHOP, slot, SDL_SCANCODE_DOWN)) return Fail(why, "the shop's cursor did not reach");
    if (!PressOnce(kDecide, [] { return OnChain(kMessage); })) return Fail(why, "decide in the shop asked nothing");
    // Both parts are needed: the slot's state shows the purchase, and the shop running again shows
    // that no message is left over it. Answer goes on pressing until both hold.
    const auto bought = [slot] { return GetFinderSlotWrk()->Get(slot) == FINDER_SLOT_BOUGHT && Running(kShop); };
    if (!Answer(true, bought)) return Fail(why, "yes did not buy");
    return Ready(kShop) || Fail(why, "the shop did not come back");
}

bool AskShopSave(std::string* why) {
    if (!Ready(kShop)) return Fail(why, "not in the shop");
    if (!PressOnce(kCancel, [] { return OnChain(kMessage); }))
        return Fail(why, "cancel after a purchase did not ask to save");
    if (!Answer(true, [] { return OnChain(kCardSave); })) return Fail(why, "yes did not open the save");
    // Having the card save on the chain does not show who opened it; the shop's save on the same
    // chain does.
    if (!OnChain(kShopSave)) return Fail(why, "the card save is not linked under the shop's save");
    return Until([] { return Running(kCardSave); }, kStepFrames) || Fail(why, "the card save did not run");
}

// Takes a plain function pointer, so it fits steps whose only parameter is `why`; BuyInShop, for
// one, needs a wrapper that supplies its slot.
bool Said(bool (*step)(std::string*)) {
    std::string why;
    if (step(&why)) return true;
    std::printf("[ road     ] stopped: %s\n", why.c_str());
    return false;
}

}  // namespace TestMissionRoad
