// The story event catalogue: a read-only picture of the event script file
// that the game holds in console memory. One entry per event with its place,
// chapter, summary and tags, the tree of events with the root of each
// chapter, and the texts of an event's conditions and programs, judged live
// while a game runs. The catalogue copies the file and rebuilds itself when
// the copy's offset tables no longer match the game's. It never writes to
// the game. Game thread only.
#pragma once

#include <string>
#include <vector>

namespace VantorEvents {

// Where an event happens.
struct Place {
    int rect = -1;        // event rectangle number (rect / 1000 is its group)
    int area = -1;        // area (room) number
    int facing = -1000;   // whole degrees; -1000 none
    bool hasSightPoint = false;
    int sightX = 0;       // the point to look at, relative to the room
    int sightZ = 0;
};

struct Event {
    int parent = -1;
    std::vector<int> children;  // in file order
    int chapter = -1;           // 0-14, -1 outside every chapter's tree
    bool isChapterStart = false;
    bool isChapterSetup = false;
    bool hasPrograms = false;   // init or main has a command
    int world = -1;             // first group asks for: -1 any, 0 dream, 1 real world
    int side = -1;              // -1 any, 0 day, 1 night
    Place place;                // from the open condition
    Place goPlace;              // where a jump takes the player
    int inheritedArea = -1;
    std::string summary;
    std::string tags;
    std::string searchText;     // lower case: "ev<id> <summary> <tags>"
};

struct Catalogue {
    std::vector<Event> events;  // 1781, by id
    int chapterRoot[15] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
    int setupRoot = 88;
    int roomRoot = 1060;
    std::vector<int> topLevel;  // children of event 0 but the two roots above
    bool live = false;          // a game runs: states are live
};

// One judged condition: 1 holds, 0 does not, -1 not judged.
struct LiveCond {
    std::string text;
    int verdict = -1;
};

// The catalogue, refreshed first when the game's script file changed; null
// while none was ever built.
const Catalogue* GetCatalogue();

// Live state while a game runs (else -1 / false).
int StateOf(int event);
int RunCount(int event);
bool IsArmed(int event);
int CurrentChapter();
int CurrentWorld();
Place PlayerPlace();

std::string DescribePlace(const Place& place);
const char* StateName(int state);
const char* ChapterLabel(int chapter);

// kind 0 the open condition, 3 the close condition.
std::string DescribeConditions(int event, int kind);
std::string DescribePrograms(int event, bool detailed);
std::vector<std::vector<LiveCond>> JudgeConditions(int event, int kind);

// Jumps. One job at a time, stepped once a frame; requests that cannot start
// now do nothing (the reasons come from the two Can... questions).
void StartChapter(int chapter);
void JumpToEvent(int event);
void TeleportToEvent(int event);
bool CanStartChapter(const char** reason);
bool CanTeleport(const char** reason);
bool Busy();
const std::string& Status();
bool CanProceed();
void Proceed();
void Cancel();
// Forced states, carried out at the start of the next frame.
void ForceStart(int event);
void Rearm(int event);
void ForceEnd(int event);

}  // namespace VantorEvents

// The frame step of the jumps; the game frame calls it after the warp
// engine's and before the phase controller.
void Vantor_EventsFrame();
