// The event tools' own view of the script file: the copy, the walks over its
// records (condition blocks and programs), places and summaries of condition
// groups, the catalogue's build and its helpers for the jumps. Everything
// reads the copy only. Game thread only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "port/debug/vantor_events.h"
#include "port/debug/vantor_warp.h"

namespace VantorEvents {

constexpr int kEventCount = 1781;
constexpr size_t kPakSize = 265008;
constexpr uint32_t kRecordStart = 49896;   // header and the seven tables lie before
constexpr uint32_t kScriptAddress = 0x00F82000;
constexpr int kSetupRoot = 88;   // holds the chapter roots
constexpr int kRoomRoot = 1060;  // the room events
inline bool ValidId(int event) { return event >= 0 && event < kEventCount; }
extern const uint32_t kTableOffsets[7];

// Record kinds.
enum : int { kOpen = 0, kInit = 1, kMain = 2, kClose = 3, kEnd = 4, kParents = 5, kSubs = 6 };

// Condition codes and opcodes the tools read.
enum : int {
    kCondAreaIn = 0, kCondAreaInDef = 1, kCondAreaOut = 2, kCondAreaOutDef = 3,
    kCondRoomIn = 4, kCondRoomOut = 5, kCondRot = 6, kCondIntoSight = 7,
    kCondEvState = 26, kCondEvNotState = 27, kCondOr = 48,
    kCondNowChapter = 40, kCondNotNowChapter = 41, kCondGameWorld = 49, kCondDayFlag = 64,
    kCondCount = 72,
};
enum : int {
    kOpPosSet = 2, kOpRotSet = 4, kOpFloorChange = 8, kOpAreaChange = 90, kOpSetState = 112,
    kOpIf = 147, kOpElse = 148, kOpElseIf = 149, kOpEndIf = 150, kOpCount = 235,
};

// The copy of the script file (exactly kPakSize bytes once filled).
extern std::vector<uint8_t> g_pak;

struct Cond {
    int code;
    const uint8_t* data;
};
struct Op {
    int opcode;
    const uint8_t* data;
};
using Group = std::vector<Cond>;

// A record of the copy or null.
const uint8_t* Stream(int kind, int event);
std::vector<Group> ParseConds(const uint8_t* data);
std::vector<Op> ParseProgram(const uint8_t* data);
// Appends the program's commands to `ops`; their count.
size_t AppendProgram(const uint8_t* data, std::vector<Op>& ops);
// Arguments into values[8] (cleared first); their count.
int CondArgs(const Cond& cond, int32_t values[8]);
int OpArgs(const Op& op, int32_t values[8]);
const char* CondName(int code);
// The condition an IF_ or ELSEIF_ carries at its byte 4; false for none.
bool InlineCond(const Op& op, Cond* cond);
const char* OpName(int opcode);

Place PlaceOfGroup(const Group& group);
std::string PlaceText(const Place& place);
std::string Summarise(const Group& group);
void Append(std::string& list, const std::string& text);
std::string Format(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Format's text appended to `out`.
void AppendFormat(std::string& out, const char* format, ...) __attribute__((format(printf, 2, 3)));
// "area %d" or "area %d (house)".
std::string AreaText(int area);

extern const char* const kChapterNames[15];
extern const int8_t kLabelArea[122];
// The area of a rect's group, -1 for none or a rect outside 0..121999.
int RectGroupArea(int rect);

struct Tag {
    const char* command;
    const char* tag;
};
extern const Tag kTags[44];

// The catalogue and the maps built beside it.
extern Catalogue g_catalogue;
extern bool g_catalogue_valid;
extern std::map<int, VantorWarpSpot> g_spawn;  // area -> first scripted spot
extern std::map<int, int> g_area_label;        // area -> rect of its lowest event

// Builds the catalogue from g_pak.
void Build();
// Forgets the catalogue and the copy (tests).
void ResetCatalogue();

std::vector<std::pair<int, int>> OpenRefs(int event);
std::vector<int> AncestorsAndSelf(int event);
std::vector<int> PathBelowChapter(int event);
Place InheritedPlace(int event);

std::string CondText(const Cond& cond);

// Settling what a jump skips.
extern const char* const kReplayed[26];
struct WorldCommand {
    const char* command;
    int32_t a0, a1;
};
extern const WorldCommand kWorldState[2][3];
// The lowest opcode of a command name, -1 none.
int OpcodeOf(const char* name);
bool Force(int event, unsigned char state);
std::vector<std::pair<int, unsigned char>> FastForward(int target, int chapter);
// Returns the number of the event's own commands replayed.
int Replay(int event, int world);
// 1 once the handler said done (at most 4 calls), else 0.
int RunCommand(int event, int opcode, const uint8_t* data, const int32_t* args);

// The jump job.
enum : int { kKindChapter = 0, kKindJump = 1, kKindTeleport = 2 };
struct Job {
    int kind = 0;
    int stage = 0;
    int chapter = -1;
    int target = -1;
    bool warpIssued = false;
    std::vector<std::pair<int, unsigned char>> held;
    bool heldForced = false;
    bool targetPlaced = false;
    int lastHop = -1;
    Place place;
    bool proceed = false;
    bool holding = false;
    int quietFrames = 0;
    int judgeLogs = 0;
    int stageFrames = 0;
};
extern Job g_job;
void Step();
void SettleJump();
VantorWarpSpot SpotOf(const Place& place);
bool Here(const Place& place);
bool HeldByEvents();
// Idle job, first status, empty queues, the environment read again (tests).
void ResetJumps();

}  // namespace VantorEvents
