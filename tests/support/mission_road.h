// The mission mode, and the start menu's way there without the
// unlock-everything assist, played in-process on the synthetic disc as a
// player plays them with keys (over TestSynthGame and the phase walk's
// presses): each step is a plain function that makes its way in with the
// player's keys from where the step before left the game, types each key
// once the screen it is meant for takes input, waits for where the step
// leads and says, in `why`, where it stopped when it did not get there. The
// phases a step goes through are recorded by TestSynthGame (PhasesRan). No
// step marks the phase walk's ask: a row that uses them marks it itself.
#pragma once

#include <string>

namespace TestMissionRoad {

// Phases of the mission mode and of the start menu.
enum : int {
    kTitleTop = 15, kTitleMenu = 17, kNormal = 32, kMissionStart = 31, kMissionEnd = 50, kMissionResult = 77,
    kBackFromMission = 11, kStartMenuTop = 80, kShop = 109, kShopSave = 110, kClearMenu = 43, kCardLoad = 68,
    kMissionPage = 83, kMissionList = 114, kMissionSub = 119, kMissionSave = 115, kPause = 44, kAlbum = 8,
    kCardSave = 69, kMessage = 12
};

// The start menu's top page: its row `row` decided, its phase runs.
bool StartMenuRow(int row, int phase, std::string* why);
// The top page's mission row: the mission list runs and takes input.
bool MissionList(std::string* why);
// Square on the list: its sub-menu runs.
bool SubMenu(std::string* why);
// The sub-menu's entry `entry` (0 save, 1 album) decided, from the list or
// the sub-menu: the save page links the card save (69) or the album (8)
// below it, and that screen runs.
bool SavePage(int entry, std::string* why);
// Decide on the list's first mission: its start screen runs (31).
bool MissionStartScreen(std::string* why);
// Then play (32) in mission mode, the start screen gone.
bool StartMission(std::string* why);
// In play, forward (east) into the target square, then the camera raised:
// the mission ends (50) with its clear screen (77), which takes input.
bool ClearMission(std::string* why);
// In play, back (west) into the dark corner: a game over ends the mission
// (50) with its failed screen (77), which takes input.
bool FailMission(std::string* why);
// In play, select: the pause, with the port's pause menu (the menu host
// runs) or the game's own pause window, up to its quit, decide and yes:
// the mission is left (11).
bool QuitMission(std::string* why);
// Decide on the result screen: through 11 and the start menu back on the
// mission list, which takes input.
bool ResultToList(std::string* why);
// Cancel on the list after a mission: its question to save before leaving.
bool AskToLeave(std::string* why);
// Its answer, yes (true) or no: yes opens the save page, which links the
// card save (69); no goes to the top page.
bool AnswerToLeave(bool yes, std::string* why);
// From the top page, cancel and yes to its question: the title.
bool TopPageToTitle(std::string* why);

// Without the assist a clear comes from the story: GAME_CLEAR_ (its event
// command, as the story's last event gives it) from play, its ending and
// results passed with decide, and its clear menu's save row decided: the
// card save (69) runs.
bool ClearTheStory(std::string* why);
// In the card save (69) or load (68): decide on the first slot and yes to
// each question (decide on each message) until a save is made (the
// save-done flag) or the load opened the start menu; then, saving, decide
// until the screen is left.
bool CardSave(std::string* why);
// From the clear menu, its title row and yes: the title's top screen.
bool ClearMenuToTitle(std::string* why);
// From the title's top screen, the title menu's load game and the card's
// first slot loaded: a save with a clear opens the start menu's top page.
bool LoadToStartMenu(std::string* why);
// From the top page, the points shop's row `slot` bought: the shop, decide
// on the row and yes (preselected) to its question. True once bought.
bool BuyInShop(int slot, std::string* why);
// Cancel in the shop after a purchase, yes to its question to save: the
// shop's save (110) runs and links the card save (69).
bool AskShopSave(std::string* why);

// `step` run; false, with where it stopped printed, when it did not get
// there (for the phase walk's ways in, which return only whether).
bool Said(bool (*step)(std::string*));

}  // namespace TestMissionRoad
