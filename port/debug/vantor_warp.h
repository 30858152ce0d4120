// The warp engine: moves a running game to a chosen start point (a chapter,
// an area and a spot in it, a world, a side, a character) by driving the
// game's own start path: it leaves play for the title, starts a New Game,
// sets area, world, chapter and character while Story_NowLoading loads and
// places the player once loading is over. The same job also loads a play
// snapshot and moves the player into the other world; within one world a
// teleport loads another area in place. Outcomes go to one status text,
// each change of which is logged as "[warp] ...". Game thread only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// A place to jump to.
struct VantorWarpSpot {
    int32_t area;        // 1-46 the manor, 47-52 the house
    int32_t rect_label;  // region rectangle to stand on; negative: x and z
    int32_t floor;       // index in the area's floor list; -1 keeps the floor
    int32_t x;           // room x: world x less the room buffer's offset
    int32_t z;
    int32_t facing;      // whole degrees; -1000 keeps the facing
    int32_t face_point;  // not 0: turn toward the look point
    int32_t look_x;
    int32_t look_z;
};

// Requests a warp to a chapter's start (area and world of row clamp(chapter));
// the chapter byte takes the argument as given.
void Vantor_WarpChapter(int chapter);
// A warp to a spot, fading in after placement; nothing when spot is null,
// a job runs or a teleport is pending.
void Vantor_WarpJump(int chapter, const VantorWarpSpot* spot, int night, void (*callback)());
// Moves the player in play to a spot: a teleport within the world, or a
// snapshot of the game re-entered in the other world.
void Vantor_WarpGoTo(const VantorWarpSpot* spot);
int Vantor_WarpIdle();
int Vantor_WarpInGame();
int Vantor_WarpAtTitle();
int Vantor_WarpInPlay();
const char* Vantor_WarpStatus();
int Vantor_WarpWorldOf(int area);

namespace VantorWarp {

// Phases of the game's phase tree that the engine watches.
enum : int {
    kPhaseTitleRoom = 5,
    kPhaseStoryMain = 9,
    kPhaseTitleTop = 15,
    kPhaseTitleMenu = 17,
    kPhaseStoryStart = 29,
    kPhaseNowLoading = 30,
    kPhaseStoryNormal = 32,
    kPhaseStoryPuzzle = 49,
    kPhaseTitleNewGame = 51,
};

// One warp's full description; the defaults are a plain record's.
struct WarpParams {
    int area = 48;
    int side = 0;
    int world = 1;
    int chapter = 0;
    int player = 0;
    int db = 0;
    int stop = 0;
    int spawn_mode = 2;  // 0 the game's, 1 room x/z, 2 beside a cat label, 3 on a rectangle
    int x = 39;          // -32768: the middle of the room
    int z = 39;
    int rot = 0;
    int floor = -1;
    int rect_label = -1;
    int face_point = 0;
    int look_x = 0;
    int look_z = 0;
    void (*callback)() = nullptr;
    int fade_in = 0;
    int cat_label = 0;
    int tp = -1;
    int snap = 0;
    int puzzle = -1;
    int pidx = 0;
    int item = -1;
    int fill = 0;
    int phase = -1;
    int clear = -1;
    int sky = 0;
};

struct ChapterStart {
    int16_t event;
    int16_t area;
    int16_t world;
    const char* text;
};
extern const ChapterStart kChapterStart[15];

struct CatLabelSpot {
    int area;
    float x, y, z;
    float facing;
};
extern const CatLabelSpot kCatLabel[6];

// A job request replaces any job under way.
void RequestWarp(const WarpParams& params);
// One step of the job; once a frame.
void RunJob();
// Places the player in the current area by the spawn mode; false when the
// wanted spot was not found (the status says why).
bool PlacePlayer(const WarpParams& params);
// Sets the current area again at a floor index and selects its camera set.
void EnterArea(int floor);
void SetStatus(const std::string& text);
void LogCat(const char* what);
void KeepCleared();
void MarkCleared();
// The teleport step; once a frame after RunJob.
void RunTeleport();

const char* StatusText();
// The event commands the engine runs outside any script.
constexpr int kCmdGameClearId = 118;
constexpr int kCmdEventRebootId = 153;

// The cleared marking: difficulty 0-3 kept cleared, -1 off.
int Cleared();
void SetCleared(int difficulty);

// Geometry of the placement, for the rectangles of kind 6.
// |shoelace sum| of the four corners (x, z).
float RectArea(const float corners[4][4]);
// ((x0+x1+x2+x3)/4 + (x0+x1+x2)/3) / 2, and the same for z.
void RectCentre(const float corners[4][4], float* x, float* z);

// Frees the job and the teleport and puts the status, the cleared marking
// and every follow-up back to their start (tests).
void Reset();

}  // namespace VantorWarp
