#include "support/mission_road.h"

#include "support/menu_documents.h"
#include "support/menu_host.h"
#include "support/synthdisc_game.h"

#include "game/2d/layout_msg.h"
#include "game/2d/menu_csr.h"
#include "game/ingame/ev_exe.h"
#include "game/outgame/finder.h"
#include "game/outgame/mission.h"
#include "game/outgame/mission_list.h"
#include "game/outgame/start_menu.h"
#include "game/photo/finder_view.h"
#include "game/system/gphase.h"
#include "game/system/mc_game.h"
#include "game/ingame/ingame_wrk.h"
#include "support/event_script.h"
#include "vantor/vantor_rml_pause.h"

namespace TestMissionRoad {

namespace {

constexpr SDL_Scancode kDecide = SDL_SCANCODE_SPACE, kCancel = SDL_SCANCODE_E, kSquare = SDL_SCANCODE_Q,
                       kSelect = SDL_SCANCODE_TAB, kCamera = SDL_SCANCODE_E, kForward = SDL_SCANCODE_W,
                       kBack = SDL_SCANCODE_S;
// Frames a step may take to reach its screen.
constexpr int kStepFrames = 900;
// Frames a screen is given, once it runs, for its opening label.
constexpr int kSettle = 20;

std::set<int> g_ran;

// The phases that run now, and the phase the last change was taken from:
// a phase that hands over in the frame it starts (11) is never on the
// chain between frames.
void Record() {
    for (const GPHASE_NODE* n = GetGPhaseCtrl()->root; n; n = n->child)
        if (n->state == GPHASE_STATE_RUN) g_ran.insert(n->phase);
    if (GetGPhaseCtrl()->current >= 0) g_ran.insert(GetGPhaseCtrl()->current);
}

// `phase` is on the chain or the last change was taken from it.
bool Through(int phase) { return TestSynthGame::OnChain(phase) || GetGPhaseCtrl()->current == phase; }

bool Fail(std::string* why, const std::string& what) {
    if (why) *why = what + ": " + TestSynthGame::Chain();
    return false;
}

// `phase` runs, then a few frames for its opening.
bool Settled(int phase) {
    if (!Until([phase] { return Running(phase); }, kStepFrames)) return false;
    Until([] { return false; }, kSettle);
    return Running(phase);
}

// Presses `key` until the pooled menu cursor `csr` is on `pos`.
bool CursorTo(int csr, int pos, SDL_Scancode key) {
    for (int n = 0; n < 20 && MenuCsrGetPos(csr) != pos; ++n) PressUntil(key, [] { return false; }, 4);
    return MenuCsrGetPos(csr) == pos;
}

// Holds `key` down for at most `frames`, until `done`.
bool Hold(SDL_Scancode key, int frames, const std::function<bool()>& done) {
    TestSynthGame::Key(key, true);
    const bool reached = Until(done, frames);
    TestSynthGame::Key(key, false);
    return reached;
}

// A yes/no question of the game's own window answered: right moves its
// cursor (which stays where the last question left it) to `yes` or no,
// decide takes it.
bool Answer(bool yes, const std::function<bool()>& done) {
    if (!Settled(kMessage)) return false;
    for (int n = 0; n < 20 && !done(); ++n) {
        if ((layout_msg.csr == 0) != yes) PressUntil(SDL_SCANCODE_RIGHT, done, 4);
        if ((layout_msg.csr == 0) == yes) PressUntil(kDecide, done, 8);
        Until(done, 10);
    }
    return Until(done, kStepFrames);
}

// The end phase over, its result screen running.
bool ResultScreen() { return Until([] { return Running(kMissionResult); }, kStepFrames) && Settled(kMissionResult); }

}  // namespace

void Frame() {
    TestSynthGame::Frame();
    Record();
}

// Each check of `done` comes once a frame: what ran is recorded with it.
bool Until(const std::function<bool()>& done, int frames) {
    return TestSynthGame::Until([&done] {
        Record();
        return done();
    }, frames);
}

bool PressUntil(SDL_Scancode key, const std::function<bool()>& done, int frames) {
    return TestSynthGame::PressUntil(key, [&done] {
        Record();
        return done();
    }, frames);
}

const std::set<int>& Ran() { return g_ran; }
void Forget() {
    g_ran.clear();
    Record();
}

bool Running(int phase) {
    return TestSynthGame::Phase() == phase && TestSynthGame::PhaseState() == GPHASE_STATE_RUN;
}

bool StartMenuHost() {
    static const bool started = TestMenuHost::Start();
    return started;
}

bool StartMenuFromTitle(std::string* why) {
    if (!PressUntil(kDecide, [] { return Running(kTitleMenu); }, kStepFrames)) return Fail(why, "no title menu");
    if (!PressUntil(kDecide, [] { return TestSynthGame::OnChain(51); }, kStepFrames))
        return Fail(why, "no difficulty");
    if (!PressUntil(kDecide, [] { return TestSynthGame::OnChain(kStartMenuTop); }, kStepFrames) ||
        !Settled(kStartMenuTop))
        return Fail(why, "no start menu");
    return true;
}

bool StartMenuRow(int row, int phase, std::string* why) {
    if (!Settled(kStartMenuTop) || !CursorTo(START_MENU_CSR_TOP, row, SDL_SCANCODE_DOWN))
        return Fail(why, "the start menu's cursor did not reach row " + std::to_string(row));
    if (!PressUntil(kDecide, [phase] { return TestSynthGame::OnChain(phase); }, kStepFrames) || !Settled(phase))
        return Fail(why, "row " + std::to_string(row) + " did not open phase " + std::to_string(phase));
    return true;
}

bool MissionList(std::string* why) { return StartMenuRow(2, kMissionList, why); }

bool SubMenuAndBack(std::string* why) {
    if (!Settled(kMissionList)) return Fail(why, "no mission list");
    if (!PressUntil(kSquare, [] { return TestSynthGame::OnChain(kMissionSub); }, kStepFrames) ||
        !Settled(kMissionSub))
        return Fail(why, "square did not open the sub-menu");
    if (!PressUntil(kCancel, [] { return Running(kMissionList); }, kStepFrames))
        return Fail(why, "cancel did not close the sub-menu");
    return Settled(kMissionList) || Fail(why, "the list did not come back");
}

bool SavePage(int entry, std::string* why) {
    const int linked = entry == 1 ? kAlbum : kCardSave;
    if (!Running(kMissionSub)) {
        if (!Settled(kMissionList) ||
            !PressUntil(kSquare, [] { return TestSynthGame::OnChain(kMissionSub); }, kStepFrames))
            return Fail(why, "no sub-menu");
    }
    if (!Settled(kMissionSub)) return Fail(why, "no sub-menu");
    for (int n = 0; n < 10 && MissionListSubEntry() != entry; ++n)
        PressUntil(SDL_SCANCODE_DOWN, [] { return false; }, 4);
    if (MissionListSubEntry() != entry)
        return Fail(why, "the sub-menu's cursor did not reach " + std::to_string(entry));
    if (!PressUntil(kDecide, [linked] { return TestSynthGame::OnChain(linked); }, kStepFrames) ||
        !Until([] { return TestSynthGame::PhaseState() == GPHASE_STATE_RUN; }, kStepFrames))
        return Fail(why, "the save page did not open " + std::to_string(linked));
    Until([] { return false; }, kSettle);
    return true;
}

bool LeaveSavePage(std::string* why) {
    const auto left = [] { return !TestSynthGame::OnChain(kCardSave) && !TestSynthGame::OnChain(kAlbum); };
    if (!PressUntil(kCancel, left, 3000)) return Fail(why, "cancel did not leave the card save or the album");
    if (!Until([] { return Running(kMissionSub); }, kStepFrames)) return Fail(why, "the sub-menu did not come back");
    return true;
}

bool StartMission(std::string* why) {
    if (!Settled(kMissionList)) return Fail(why, "no mission list");
    if (!PressUntil(kDecide, [] { return !TestSynthGame::OnChain(kMissionList); }, kStepFrames))
        return Fail(why, "decide did not start the mission");
    if (!Until([] { return TestSynthGame::OnChain(kMissionStart); }, 3000))
        return Fail(why, "the mission's start screen did not come");
    if (!Until([] { return Running(kNormal) && GetFinderModeWrk()->stop == 0; }, 3000))
        return Fail(why, "play did not start after the start screen");
    return true;
}

bool ClearMission(std::string* why) {
    if (!Running(kNormal)) return Fail(why, "not in play");
    if (!Hold(kForward, 600, [] { return false; }) && !Running(kNormal)) return Fail(why, "play left on the way");
    if (!PressUntil(kCamera, [] { return TestSynthGame::OnChain(kMissionEnd); }, kStepFrames))
        return Fail(why, "raising the camera in the target square did not end the mission");
    return ResultScreen() || Fail(why, "no result screen");
}

bool FailMission(std::string* why) {
    if (!Running(kNormal)) return Fail(why, "not in play");
    bool ended = false;
    for (int n = 0; n < 60 && !ended; ++n) {
        Hold(kBack, 8, [] { return TestSynthGame::OnChain(kMissionEnd); });
        ended = Until([] { return TestSynthGame::OnChain(kMissionEnd); }, 4);
    }
    if (!ended) return Fail(why, "walking back into the dark corner did not end the mission");
    return ResultScreen() || Fail(why, "no result screen");
}

bool QuitMission(std::string* why) {
    if (!Running(kNormal)) return Fail(why, "not in play");
    if (!PressUntil(kSelect, [] { return TestSynthGame::OnChain(kPause); }, kStepFrames) || !Settled(kPause))
        return Fail(why, "select did not pause");
    if (!Vantor_RmlPauseIsOpen()) return Fail(why, "the pause menu is not open");
    TestMenuDocuments::Press(SDLK_UP);  // from continue up to quit
    TestMenuDocuments::Press(SDLK_RETURN);
    TestMenuDocuments::Press(SDLK_LEFT);  // its confirmation, from no to yes
    TestMenuDocuments::Press(SDLK_RETURN);
    if (!Until([] { return Through(kBackFromMission); }, kStepFrames))
        return Fail(why, "the pause's quit did not leave the mission");
    return true;
}

bool ResultToList(std::string* why) {
    if (TestSynthGame::OnChain(kMissionResult) &&
        !PressUntil(kDecide, [] { return Through(kBackFromMission); }, kStepFrames))
        return Fail(why, "decide did not leave the result screen");
    if (!Until([] { return Running(kMissionList); }, 3000) || !Settled(kMissionList))
        return Fail(why, "the mission list did not come back");
    return true;
}

bool ListToTitle(std::string* why) {
    if (!Settled(kMissionList)) return Fail(why, "no mission list");
    if (!PressUntil(kCancel, [] { return TestSynthGame::OnChain(kMessage); }, kStepFrames))
        return Fail(why, "cancel on the list did not ask to save");
    if (!Answer(false, [] { return Running(kStartMenuTop); }))
        return Fail(why, "no to the question did not go to the top page");
    if (!PressUntil(kCancel, [] { return TestSynthGame::OnChain(kMessage); }, kStepFrames))
        return Fail(why, "cancel on the top page did not ask");
    if (!Answer(true, [] { return Running(kTitleTop) || Running(kTitleMenu); }))
        return Fail(why, "yes did not go to the title");
    return true;
}

bool ClearTheStory(std::string* why) {
    if (!Running(kNormal)) return Fail(why, "not in play");
    // GAME_CLEAR_ on the normal difficulty, run by the event interpreter.
    constexpr int kGameClear = 118, kEvent = 1700;
    static TestEvent::Bytes script;
    script = TestEvent::Cmd(kGameClear, {0});
    script.push_back(0xFF);
    EvExeRunTemp(kEvent, script.data());
    if (!Until([] { return TestSynthGame::OnChain(42); }, kStepFrames)) return Fail(why, "the clear did not begin");
    // The ending, the results and the rewards, each passed with decide; the
    // clear menu's first row is the save.
    if (!PressUntil(kDecide, [] { return TestSynthGame::OnChain(kCardSave); }, 6000))
        return Fail(why, "the clear menu's save did not come");
    return true;
}

bool CardSave(std::string* why) {
    MC_GAME_WRK& w = TestSynthGame::OnChain(kCardLoad) ? mc_load_wrk : mc_save_wrk;
    const int screen = TestSynthGame::OnChain(kCardLoad) ? kCardLoad : kCardSave;
    const auto left = [screen] { return !TestSynthGame::OnChain(screen); };
    constexpr uint8_t kSelectStep = 6;
    for (int n = 0; n < 300 && !left(); ++n) {
        // A question asks with no chosen: left picks yes.
        if (w.step != kSelectStep && w.choice == 1) PressUntil(SDL_SCANCODE_LEFT, left, 4);
        PressUntil(kDecide, left, 4);
        Until(left, 6);
    }
    if (!left()) return Fail(why, "the card's screen was not left");
    if (screen == kCardSave && title_start_flg.start_menu != 1) return Fail(why, "no save was made");
    return true;
}

bool LoadToStartMenu(std::string* why) {
    if (!PressUntil(kDecide, [] { return Running(kTitleMenu); }, kStepFrames) || !Settled(kTitleMenu))
        return Fail(why, "no title menu");
    constexpr int kTitleMenuCsr = 17, kLoadItem = 1;
    if (!CursorTo(kTitleMenuCsr, kLoadItem, SDL_SCANCODE_RIGHT)) return Fail(why, "the title menu's load not reached");
    if (!PressUntil(kDecide, [] { return TestSynthGame::OnChain(kCardLoad); }, kStepFrames) ||
        !Until([] { return TestSynthGame::PhaseState() == GPHASE_STATE_RUN; }, kStepFrames))
        return Fail(why, "the card's load did not open");
    std::string card;
    if (!CardSave(&card)) return Fail(why, "the load: " + card);
    if (!Settled(kStartMenuTop)) return Fail(why, "the loaded save did not open the start menu");
    return true;
}

bool BuyInShop(int slot, std::string* why) {
    if (!StartMenuRow(4, kShop, why)) return false;
    if (!CursorTo(START_MENU_CSR_SHOP, slot, SDL_SCANCODE_DOWN)) return Fail(why, "the shop's cursor did not reach");
    const auto bought = [slot] { return GetFinderSlotWrk()->slot[slot] == 2; };
    if (!PressUntil(kDecide, [] { return TestSynthGame::OnChain(kMessage); }, kStepFrames))
        return Fail(why, "decide in the shop asked nothing");
    if (!Answer(true, [bought] { return bought() && Running(kShop); })) return Fail(why, "yes did not buy");
    return true;
}

bool ShopSave(std::string* why) {
    if (!Settled(kShop)) return Fail(why, "not in the shop");
    if (!PressUntil(kCancel, [] { return TestSynthGame::OnChain(kMessage); }, kStepFrames))
        return Fail(why, "cancel after a purchase did not ask to save");
    if (!Answer(true, [] { return TestSynthGame::OnChain(kCardSave); })) return Fail(why, "yes did not open the save");
    if (!TestSynthGame::OnChain(kShopSave)) return Fail(why, "the card save is not linked under the shop's save");
    if (!Until([] { return TestSynthGame::PhaseState() == GPHASE_STATE_RUN; }, kStepFrames))
        return Fail(why, "the card save did not run");
    if (!CardSave(why)) return false;
    if (!Settled(kStartMenuTop)) return Fail(why, "the top page did not follow the save");
    return true;
}

}  // namespace TestMissionRoad
