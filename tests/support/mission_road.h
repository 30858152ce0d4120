// The mission mode played in-process on the synthetic disc, as a player
// plays it with keys (over TestSynthGame): each step is a plain function
// that makes its way in with the player's keys from where the step before
// left the game, waits for its screen to run and says, in `why`, where it
// stopped when it did not get there. Every frame these steps run is
// recorded: the phases that ran (in the running state) are kept, so that a
// road can check what it passed through.
#pragma once

#include <SDL3/SDL_scancode.h>

#include <functional>
#include <set>
#include <string>

namespace TestMissionRoad {

// Phases of the mission mode.
enum : int {
    kTitleTop = 15, kTitleMenu = 17, kNormal = 32, kMissionStart = 31, kMissionEnd = 50, kMissionResult = 77,
    kBackFromMission = 11, kStartMenuTop = 80, kShop = 109, kClearMenu = 43, kCardLoad = 68, kShopSave = 110, kMissionPage = 83, kMissionList = 114,
    kMissionSub = 119, kMissionSave = 115, kPause = 44, kAlbum = 8, kCardSave = 69, kMessage = 12
};

// A frame of the game, recorded.
void Frame();
// Frames until `done` holds (true) or `frames` have run (false).
bool Until(const std::function<bool()>& done, int frames);
// Presses `key` (two frames down, two up) until `done` holds.
bool PressUntil(SDL_Scancode key, const std::function<bool()>& done, int frames);
// The phases that ran since the last Forget (and the phases of the chain
// as it runs now).
const std::set<int>& Ran();
void Forget();
bool Running(int phase);

// The menu host started, so that the pause opens the port's pause menu as
// in the program (once per process).
bool StartMenuHost();

// From the title's top screen: the title menu's new game and its
// difficulty into the start menu's top page (a game with a clear behind
// it: the unlock-everything assist, or a loaded save with a clear).
bool StartMenuFromTitle(std::string* why);
// The start menu's row `row` decided: its phase runs.
bool StartMenuRow(int row, int phase, std::string* why);
// The top page's mission row: the mission list runs.
bool MissionList(std::string* why);
// Square on the list opens its sub-menu; cancel closes it back to the list.
bool SubMenuAndBack(std::string* why);
// The sub-menu's entry `entry` (0 save, 1 album) decided: the save page
// links the card save (69) or the album (8) below it.
bool SavePage(int entry, std::string* why);
// Out of the card save or the album below the save page with cancels: back
// on the sub-menu.
bool LeaveSavePage(std::string* why);
// Decide on the list's first mission: its start screen (31), then play
// (32) in mission mode, the start screen gone.
bool StartMission(std::string* why);
// Forward (east) into the target square, then the camera raised: the
// mission ends (50) with its clear screen (77).
bool ClearMission(std::string* why);
// Back (west) into the dark corner: a game over ends the mission (50) with
// its failed screen (77).
bool FailMission(std::string* why);
// Select in play: the pause, whose menu's quit ends the mission (11).
bool QuitMission(std::string* why);
// Decide on the result screen: through 11 and the start menu back on the
// mission list.
bool ResultToList(std::string* why);
// From the mission list after a mission: cancel, the question to save
// answered no, back on the top page; cancel there and yes: the title.
bool ListToTitle(std::string* why);

// Without the unlock-everything assist a clear comes from the story: the
// story's clear (its event command, as the story's last event gives it)
// from play, its results passed with decide, and its clear menu's save
// taken: the card save (69) runs. True once it runs.
bool ClearTheStory(std::string* why);
// In the card save (69) or load (68): decide on the first slot and yes to
// each of its questions until the screen is left; true when a save was
// made (the save-done flag) or, loading, the start menu came up.
bool CardSave(std::string* why);
// From the title's top screen, the title menu's load and the card's first
// slot loaded: a save with a clear opens the start menu's top page.
bool LoadToStartMenu(std::string* why);
// The points shop's row `slot` bought from the top page: the shop, decide on
// the row and yes to its question. True once the slot is bought.
bool BuyInShop(int slot, std::string* why);
// Cancel in the shop after a purchase, yes to its question to save: the
// shop's save links the card save (110 -> 69), which saves; back on the
// top page.
bool ShopSave(std::string* why);

}  // namespace TestMissionRoad
