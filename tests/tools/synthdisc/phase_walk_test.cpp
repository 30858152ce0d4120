// A walk over the game's phases on the synthetic disc: every screen a player
// can be in is entered the way the game enters it (the key, the menu row or
// the event command that asks for it, with the state its caller sets up),
// played in-process from the game's own boot and title; then the keys a
// player tries (decide, cancel, start, select, the four directions, in a
// cycle) are typed through the input layer until the game is back in play
// or at the title, within a bound of frames named for the screen. A screen
// that ends by itself (a photograph, a door) must end without keys. Each row
// is walked with the disc's files and, where the disc holds files of its
// screen, once more with those files marked absent in the file table: the
// game must then cope as with a damaged disc, with a log line naming a file,
// never a crash or a hang. A screen entered from play and left back to it
// leaves the lock table as it found it (once the story's scripts are idle),
// so that nothing stays locked after it.
//
// A group of rows is one case; its rows are walked one after another in a
// process of their own (a row that leaves the game elsewhere ends that
// process, and the rest of the group goes on in a new one), and each row's
// walk with its files absent in a process of its own.
#include "support/child.h"
#include "support/event_script.h"
#include "support/gamedata.h"
#include "support/synthdisc.h"
#include "support/synthdisc_game.h"

#include "game/common/lock_tbl.h"
#include "game/ingame/ev_exe.h"
#include "game/ingame/ingame_wrk.h"
#include "game/2d/menu_csr.h"
#include "game/menu/doc_flag.h"
#include "game/menu/menu_cassette.h"
#include "game/menu/story_menu_doc.h"
#include "game/menu/story_menu.h"
#include "game/outgame/album_edit.h"
#include "game/outgame/start_menu.h"
#include "game/photo/finder_view.h"
#include "tools/synthdisc/synthdisc_rooms.h"
#include "game/system/gphase.h"
#include "vantor/vantor_assists.h"
#include "vantor/vantor_log.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace PhaseWalkCases {

namespace fs = std::filesystem;
using namespace TestSynthGame;

constexpr int kNormal = 32, kTitleTop = 15, kTitleMenu = 17, kTitle = 5;
// Frames a row's way in may take before its screen runs.
constexpr int kEnterFrames = 600;

enum class From { kPlay, kTitle };
// How a screen is left: by the player's keys, by itself, or (a door) by
// walking on through it.
enum class Leave { kKeys, kItself, kWalkOn };

struct Row {
    const char* name;
    int phase;
    const char* entered_by;
    std::function<bool()> enter;  // asks for the screen; true once it is on the chain
    int bound;                    // frames from its entry back to play or the title
    Leave leave;
    std::vector<uint32_t> files;    // the screen's own files on the disc, read through the load queue
    std::vector<uint32_t> streams = {};  // and those it streams (a movie, music)
    // For a screen that runs inside an event command rather than as its
    // phase (the tape scene): true once that command has ended.
    std::function<bool()> ended = nullptr;
};

struct Group {
    const char* name;
    From start;
    std::vector<Row> rows;
    bool unlock_all = false;  // the unlock-everything assist on (a clear's extras and the start menu)
    const char* settings = "";  // the settings file the walks start with
};

// ---------------------------------------------------------------------------
// Ways in

bool Running(int phase) { return Phase() == phase && PhaseState() == GPHASE_STATE_RUN; }

bool InPlay() { return Running(kNormal); }

bool AtTitle() { return OnChain(kTitle) && (Running(kTitleTop) || Running(kTitleMenu)); }

// Presses `key` until `phase` is on the chain.
bool PressInto(SDL_Scancode key, int phase) {
    return PressUntil(key, [phase] { return OnChain(phase); }, kEnterFrames);
}

// The story menu opened with start, its cursor moved down to the row whose
// page is `page` and decide pressed on it.
bool MenuRow(int page) {
    if (!PressUntil(SDL_SCANCODE_ESCAPE, [] { return Running(57); }, kEnterFrames)) return false;
    int row = -1;
    for (int r = 0; r < StoryMenuGetRowNum(); ++r)
        if (StoryMenuGetRowPhase(r) == page) row = r;
    if (row < 0) return false;
    for (int n = 0; StoryMenuGetCsrRow() != row && n < 40; ++n) {
        Key(SDL_SCANCODE_DOWN, true);
        Until([] { return false; }, 1);
        Key(SDL_SCANCODE_DOWN, false);
        Until([] { return false; }, 3);
    }
    return StoryMenuGetCsrRow() == row && PressInto(SDL_SCANCODE_SPACE, page);
}

// Frames with `key` held, or until `done`.
bool Hold(SDL_Scancode key, int frames, const std::function<bool()>& done = [] { return false; }) {
    Key(key, true);
    const bool reached = Until(done, frames);
    Key(key, false);
    return reached;
}

// The opening camera move of the first room plays out before she walks.
void AfterOpening() { Until([] { return false; }, 4 * SynthDisc::kOpeningFrames); }

// The camera raised (E) and the shutter (decide) pressed once it is up.
bool Photograph() {
    if (!PressUntil(SDL_SCANCODE_E, [] { return PlyrGetFinderState() == 1; }, kEnterFrames)) return false;
    return PressInto(SDL_SCANCODE_SPACE, 33);
}

// Forward (the stick, W) held towards the first room's door in the east
// wall with decide pressed now and then, as the door test walks her.
bool ToTheDoor() {
    AfterOpening();
    Key(SDL_SCANCODE_W, true);
    const bool opened = PressUntil(SDL_SCANCODE_SPACE, [] { return OnChain(34); }, 900);
    Key(SDL_SCANCODE_W, false);
    return opened;
}

// Back (S) towards the room camera in the south-west corner, a little at a
// time, with decide typed while she stands, until the save point's menu
// opens (as the first hour's road finds the save point).
bool ToTheSavePoint() {
    AfterOpening();
    for (int n = 0; n < 60 && !OnChain(41); ++n) {
        Hold(SDL_SCANCODE_S, 8, [] { return OnChain(41); });
        Until([] { return OnChain(41); }, 4);
        PressUntil(SDL_SCANCODE_SPACE, [] { return OnChain(41); }, 8);
    }
    return OnChain(41);
}

// The save point's first row, save, decided.
bool SaveRow() { return ToTheSavePoint() && PressInto(SDL_SCANCODE_SPACE, 69); }

// The event command `record` run by the event interpreter as the story's
// scripts run it: the script of that one command, of an event that is idle.
constexpr int kWalkEvent = 1700;
void EventCommand(const TestEvent::Bytes& record) {
    static TestEvent::Bytes script;
    script = record;
    script.push_back(0xFF);
    EvExeRunTemp(kWalkEvent, script.data());
}

// The script of the one command `record` given a free event slot, so that
// the interpreter runs it frame by frame as it runs the story's events (a
// command that spans frames, the tape scene, needs a slot of its own).
bool EventSlot(const TestEvent::Bytes& record) {
    static TestEvent::Bytes script;
    script = record;
    script.push_back(0xFF);
    for (EV_EXE_CTRL& c : ev_exe_ctrl) {
        if (c.event != -1) continue;
        c = EV_EXE_CTRL{};
        c.event = kWalkEvent;
        c.pos = reinterpret_cast<uint64_t>(script.data());
        return true;
    }
    return false;
}
bool EventSlotEnded() { return EvExeGetCtrl(kWalkEvent) == nullptr; }

// A command record with a 16-bit argument at byte 2 after its byte 1.
TestEvent::Bytes Cmd16(int op, int byte1, int value) {
    TestEvent::Bytes r = TestEvent::Cmd(op, {byte1});
    TestData::EventPut16(r, 2, value);
    return r;
}

// The command, then frames until `phase` is on the chain.
bool ByCommand(const TestEvent::Bytes& record, int phase) {
    EventCommand(record);
    return Until([phase] { return OnChain(phase); }, kEnterFrames);
}

constexpr int kCmdItemGet = 35, kCmdMemoOpen = 48, kCmdPuzzleStart = 50, kCmdMoviePlay = 96,
              kCmdGameClear = 118, kCmdGameOver = 135, kCmdDevelop = 165, kCmdPeeping = 171, kCmdCineMenu = 181,
              kCmdShootFilm = 167, kCmdGetFilm = 168, kCmdSetHaichi = 186, kCmdMemoFlag = 222, kCmdMemoMenu = 228,
              kCmdTapeStart = 180;
constexpr int kFirstTapeItem = 53;
constexpr int kFirstCineFilmItem = 60;

// A 16-bit argument at byte 2 alone.
TestEvent::Bytes Cmd16At2(int op, int value) {
    TestEvent::Bytes r = TestEvent::Cmd(op);
    TestData::EventPut16(r, 2, value);
    return r;
}

// The memos switched on and the first memo handed over, as the story does
// before it opens the memo menu; then the memo menu asked for by the story,
// until `phase` (the menu, or the note of its first visit) is on the chain.
bool MemoMenu(int phase) {
    EventCommand(Cmd16At2(kCmdMemoFlag, 1));
    EventCommand(Cmd16(kCmdMemoOpen, 0, 0));
    return ByCommand(Cmd16At2(kCmdMemoMenu, -1), phase);
}

// A document handed over as the story hands it (FILE_GET), the story menu's
// documents page, right until its tab shows, decide on its row (the first).
constexpr int kCmdFileGet = 38, kFirstBook = 0, kFirstMap = 107;
bool Document(int doc, int phase) {
    EventCommand(Cmd16(kCmdFileGet, 0, doc));
    if (!MenuRow(61) || !Until([] { return Running(61) && DocMenuGetStep() == 1; }, kEnterFrames)) return false;
    const int tab = msg_pic_key_dat[doc].kind;
    for (int n = 0; n < DOC_MENU_TABS && DocMenuGetTab() != tab; ++n) {
        Key(SDL_SCANCODE_RIGHT, true);
        Until([] { return false; }, 2);
        Key(SDL_SCANCODE_RIGHT, false);
        Until([] { return false; }, 4);
    }
    return DocMenuGetTab() == tab && PressInto(SDL_SCANCODE_SPACE, phase);
}

// The game over's menu and decide on its first row, the album.
bool GameOverAlbum() {
    return ByCommand(TestEvent::Cmd(kCmdGameOver), 40) && Until([] { return Running(40); }, kEnterFrames) &&
           PressInto(SDL_SCANCODE_SPACE, 8);
}

// The puzzle of `type` and `instance` started, after the item it asks for
// (none: 0) has been handed over as the story hands it.
bool Puzzle(int type, int instance, int item, int phase) {
    if (item > 0) EventCommand(TestEvent::Cmd(kCmdItemGet, {item, 1}));
    return ByCommand(Cmd16(kCmdPuzzleStart, type, instance), phase);
}

// The tape scene started by TAPE_START in an event slot (after the first
// tape handed over, when `tape`): true once its list is up.
bool TapeScene(bool tape) {
    if (tape) EventCommand(TestEvent::Cmd(kCmdItemGet, {kFirstTapeItem, 1}));
    return EventSlot(TestEvent::Cmd(kCmdTapeStart)) &&
           Until([] { return cassette_wrk.step == 4 && cassette_wrk.state >= CASSETTE_LIST_CHOOSE; }, kEnterFrames);
}

// Presses `key` until the pooled menu cursor `csr` is on `pos`.
bool CursorTo(int csr, int pos, SDL_Scancode key) {
    for (int n = 0; n < 20 && MenuCsrGetPos(csr) != pos; ++n) {
        Key(key, true);
        Until([] { return false; }, 2);
        Key(key, false);
        Until([] { return false; }, 4);
    }
    return MenuCsrGetPos(csr) == pos;
}

constexpr int kTitleMenuCsr = 17, kOptionTopCsr = 19;

// Back to the title's top screen (cancel), then thirty seconds without a key.
bool AttractMovie() {
    return PressUntil(SDL_SCANCODE_E, [] { return Running(kTitleTop); }, kEnterFrames) &&
           Until([] { return OnChain(16); }, 1200);
}

// The title menu: decide at the title's top screen.
bool TitleMenu() { return PressUntil(SDL_SCANCODE_SPACE, [] { return Running(kTitleMenu); }, kEnterFrames); }

// The title menu's item `item` (right moves along the row) decided.
bool TitleItem(int item, int phase) {
    return TitleMenu() && CursorTo(kTitleMenuCsr, item, SDL_SCANCODE_RIGHT) && PressInto(SDL_SCANCODE_SPACE, phase);
}

// The game's options from the title menu (without the port's menu host the
// item opens them), down to row `row`, decided.
bool OptionRow(int row, int phase) {
    return TitleItem(3, 7) && Until([] { return Running(19); }, kEnterFrames) &&
           CursorTo(kOptionTopCsr, row, SDL_SCANCODE_DOWN) && PressInto(SDL_SCANCODE_SPACE, phase);
}

// A new game with a clear behind it: the start menu's top page; then its row
// `row` decided.
bool StartMenu() { return TitleItem(0, 51) && PressInto(SDL_SCANCODE_SPACE, 80); }
bool StartMenuRow(int row, int phase) {
    return StartMenu() && Until([] { return Running(80); }, kEnterFrames) &&
           CursorTo(START_MENU_CSR_TOP, row, SDL_SCANCODE_DOWN) && PressInto(SDL_SCANCODE_SPACE, phase);
}

// A photograph taken, the camera lowered, then a game over's album (which
// holds the run's photographs) past its opening message: its pages.
bool GameOverAlbumPages() {
    if (!Photograph() || !Until(InPlay, kEnterFrames)) return false;
    if (!PressUntil(SDL_SCANCODE_E, [] { return PlyrGetFinderState() == 0; }, kEnterFrames)) return false;
    bool opened = false;
    const auto pages = [&opened] {
        opened = opened || OnChain(24);
        return opened && Running(8);
    };
    return GameOverAlbum() && PressUntil(SDL_SCANCODE_SPACE, pages, kEnterFrames);
}
// Then square (Q) on the pages: the album's menu; its row `row` decided.
bool GameOverAlbumMenu() { return GameOverAlbumPages() && PressInto(SDL_SCANCODE_Q, 26); }
bool GameOverAlbumRow(int row, int phase) {
    return GameOverAlbumMenu() && Until([] { return Running(26); }, kEnterFrames) &&
           CursorTo(ALBUM_CSR_MENU, row, SDL_SCANCODE_DOWN) && PressInto(SDL_SCANCODE_SPACE, phase);
}

// The start menu's gallery on its row `row`, decided.
bool GalleryRow(int row, int phase) {
    return StartMenuRow(5, 82) && Until([] { return Running(111); }, kEnterFrames) &&
           CursorTo(START_MENU_CSR_GALLERY, row, SDL_SCANCODE_DOWN) && PressInto(SDL_SCANCODE_SPACE, phase);
}

// ---------------------------------------------------------------------------
// The rows

const std::vector<Group>& Groups() {
    static const std::vector<Group> groups = {
        {"StoryMenu",
         From::kPlay,
         {
             {"story menu", 57, "start in play", [] { return PressInto(SDL_SCANCODE_ESCAPE, 57); }, 600,
              Leave::kKeys, {4546, 4547, 4548, 4550, 4840}},
             {"map page", 58, "the story menu's map row", [] { return MenuRow(58); }, 600, Leave::kKeys,
              {4856, 4861, 4864, 4865, 4866, 4872, 4928}},
             {"map page from the map button", 58, "L2 in play", [] { return PressInto(SDL_SCANCODE_Z, 58); }, 600,
              Leave::kKeys, {4856, 4861, 4864, 4865, 4866, 4872, 4928}},
             {"item page", 59, "the story menu's item row", [] { return MenuRow(59); }, 600, Leave::kKeys,
              {82, 83, 4579, 4828}},
             {"camera page", 64, "the story menu's camera row", [] { return MenuRow(64); }, 600, Leave::kKeys,
              {}},
             {"film page", 60, "the story menu's film row", [] { return MenuRow(60); }, 600, Leave::kKeys,
              {4590, 4595, 4828}},
             {"ghost list", 63, "the story menu's ghost list row", [] { return MenuRow(63); }, 600, Leave::kKeys,
              {}},
         }},
        {"Documents",
         From::kPlay,
         {
             {"documents page", 61, "the story menu's documents row", [] { return MenuRow(61); }, 600,
              Leave::kKeys, {4828, 4844}},
             {"documents page with a book", 61, "FILE_GET of the first old book, the story menu's documents row",
              [] {
                  EventCommand(Cmd16(kCmdFileGet, 0, kFirstBook));
                  return MenuRow(61);
              },
              900, Leave::kKeys, {4844, 284}},
             {"document's text", 84, "FILE_GET of the first old book, its row on the story menu's documents page",
              [] { return Document(kFirstBook, 84); }, 900, Leave::kKeys, {4849}},
             {"document's map", 85, "FILE_GET of the first map, its row on the story menu's documents page",
              [] { return Document(kFirstMap, 85); }, 900, Leave::kKeys, {4850, 1346}},
         }},
        {"Memos",
         From::kPlay,
         {
             {"memo menu's first visit", 87, "MEMO_MENU_OPEN after the first memo is handed over, the first time",
              [] { return MemoMenu(87); }, 600, Leave::kKeys, {4826}},
             {"memo menu", 62, "MEMO_MENU_OPEN after the first memo is handed over", [] { return MemoMenu(62); }, 600,
              Leave::kKeys, {4584, 2023, 1973, 2033, 2028}},
             {"memo's pages", 86, "MEMO_MENU_OPEN, decide on the tab and on the first memo's row",
              [] {
                  return MemoMenu(62) && Until([] { return Running(62); }, kEnterFrames) &&
                         PressInto(SDL_SCANCODE_SPACE, 86);
              },
              600, Leave::kKeys, {1927}},
         }},
        {"Door",
         From::kPlay,
         {
             {"door", 34, "forward and decide at the first room's door", ToTheDoor, 900, Leave::kWalkOn, {5521, 7267, 7268}},
         }},
        {"Photograph",
         From::kPlay,
         {
             {"photograph", 33, "the shutter with the camera raised", Photograph, 600, Leave::kItself, {}},
         }},
        {"SavePoint",
         From::kPlay,
         {
             {"save point", 41, "decide at the first room's save point", ToTheSavePoint, 600, Leave::kKeys,
              {4613}},
             {"card save screen", 69, "the save point's save row", SaveRow, 600, Leave::kKeys, {4607, 4648, 4834, 4842}},
         }},
        {"Story",
         From::kPlay,
         {
             {"room reload", 36, "SET_HAICHI_ID of the room she is in",
              [] { return ByCommand(Cmd16(kCmdSetHaichi, SynthDisc::kFirstRoom, 0), 36); }, 300, Leave::kItself,
              {}},
             {"peeping", 45, "PEEPING_REQUEST of view 0", [] { return ByCommand(Cmd16(kCmdPeeping, 0, 0), 45); }, 600,
              Leave::kKeys, {}},
             {"film projector menu", 47, "CINE_MENU_START", [] { return ByCommand(TestEvent::Cmd(kCmdCineMenu), 47); },
              600, Leave::kKeys, {4606}},
             {"film projector menu with a film", 47, "ITEM_GET of the first cine film, CINE_MENU_START",
              [] {
                  EventCommand(TestEvent::Cmd(kCmdItemGet, {kFirstCineFilmItem, 1}));
                  return ByCommand(TestEvent::Cmd(kCmdCineMenu), 47);
              },
              900, Leave::kKeys, {4606}, {2550}},
             {"story movie", 90, "MOVIE_PLAY of scene 0, a movie",
              [] { return ByCommand(TestEvent::Cmd(kCmdMoviePlay, {0}), 39); }, 600, Leave::kItself, {}, {2427}},
             {"story scene", 89, "MOVIE_PLAY of scene 12, a real-time scene",
              [] { return ByCommand(TestEvent::Cmd(kCmdMoviePlay, {12}), 39); }, 600, Leave::kItself, {2463}},
             {"develop screen", 38, "DEVELOP_REQUEST", [] { return ByCommand(TestEvent::Cmd(kCmdDevelop), 38); }, 600,
              Leave::kKeys, {4589, 4841}},
             {"develop screen with a film", 38,
              "SHOOT_DEVELOP_FILM of the first special film, GET_DEVELOP_FILM, DEVELOP_REQUEST",
              [] {
                  EventCommand(Cmd16(kCmdShootFilm, 0, 0));
                  EventCommand(TestEvent::Cmd(kCmdGetFilm));
                  return ByCommand(TestEvent::Cmd(kCmdDevelop), 38);
              },
              // The film's picture and thumbnail show; the player's keys
              // leave before developing it (the development screen's own
              // tests develop films with the keys).
              900, Leave::kKeys, {4589, 4841, 1822, 1824}},
             {"tape scene", 46, "TAPE_START in an event slot", [] { return TapeScene(false); }, 600, Leave::kKeys,
              {4605}, {}, EventSlotEnded},
             {"tape scene with a tape", 46, "ITEM_GET of the first tape, TAPE_START in an event slot",
              [] { return TapeScene(true); }, 900, Leave::kKeys, {4605}, {}, EventSlotEnded},
         }},
        {"Puzzles",
         From::kPlay,
         {
             {"puzzle without its item", 71, "PUZZLE_START of the ring puzzle without its ring",
              [] { return Puzzle(0, 0, 0, 71); }, 600, Leave::kKeys, {}},
             {"ring puzzle", 73, "ITEM_GET of its ring, PUZZLE_START", [] { return Puzzle(0, 0, 47, 73); }, 600,
              Leave::kKeys, {}},
             {"crest puzzle", 74, "ITEM_GET of its crest, PUZZLE_START", [] { return Puzzle(1, 0, 46, 74); }, 600,
              Leave::kKeys, {}},
             {"sliding puzzle", 72, "ITEM_GET of its piece, PUZZLE_START", [] { return Puzzle(2, 0, 43, 72); }, 1200,
              Leave::kKeys, {}},
             {"stone puzzle", 75, "PUZZLE_START", [] { return Puzzle(3, 0, 0, 75); }, 600, Leave::kKeys, {}},
             {"candle puzzle", 76, "PUZZLE_START", [] { return Puzzle(4, 0, 0, 76); }, 600, Leave::kKeys, {4815}},
         }},
        {"GameOver",
         From::kPlay,
         {
             {"game over", 10, "GAMEOVER_REQUEST", [] { return ByCommand(TestEvent::Cmd(kCmdGameOver), 10); }, 1800,
              Leave::kKeys, {4648}, {2634}},
         }},
        {"GameOverAlbum",
         From::kPlay,
         {
             {"album after a game over", 8, "GAMEOVER_REQUEST and its menu's album row", GameOverAlbum, 1800,
              Leave::kKeys, {}},
             {"album: copy", 25, "decide on the photograph on the album's pages",
              [] { return GameOverAlbumPages() && PressInto(SDL_SCANCODE_SPACE, 25); }, 1200, Leave::kKeys, {}},
         }},
        {"AlbumMenu",
         From::kPlay,
         {
             {"album menu", 26, "a photograph, the game over's album and square on its pages", GameOverAlbumMenu, 1200,
              Leave::kKeys, {}},
             {"album: zoom", 53, "the album menu's first row, with the photograph",
              [] { return GameOverAlbumRow(0, 53); }, 1200, Leave::kKeys, {}},
             {"album: sort", 52, "the album menu's second row, with the photograph",
              [] { return GameOverAlbumRow(1, 52); }, 1200, Leave::kKeys, {}},
             {"album: help", 54, "the album menu's third row, with the photograph",
              [] { return GameOverAlbumRow(2, 54); }, 1200, Leave::kKeys, {4826}},
         }},
        {"GameClear",
         From::kPlay,
         {
             {"game clear", 42, "GAME_CLEAR_", [] { return ByCommand(TestEvent::Cmd(kCmdGameClear, {0}), 42); }, 1800,
              Leave::kKeys, {4648}, {2634}},
         }},
        {"Title",
         From::kTitle,
         {
             {"title menu", 17, "decide at the title's top", TitleMenu, 600, Leave::kKeys, {}},
             {"new game's difficulty", 51, "the title menu's new game", [] { return TitleItem(0, 51); }, 1800,
              Leave::kKeys, {}},
             {"load game from the title", 68, "the title menu's load game", [] { return TitleItem(1, 68); }, 1800,
              Leave::kKeys, {4607, 4842, 4016}},
             {"video mode", 18, "the title menu's video mode", [] { return TitleItem(4, 18); }, 900, Leave::kKeys, {}},
             {"attract movie", 16, "thirty idle seconds at the title's top", AttractMovie, 1200, Leave::kItself, {}},
         },
         false,
         // The room backdrop holds the attract movie back unless asked.
         "[title]\nattract_movie = 1\n"},
        {"Options",
         From::kTitle,
         {
             {"options", 19, "the title menu's options", [] { return TitleItem(3, 19); }, 900, Leave::kKeys, {}},
             {"options: system", 20, "the options' first row", [] { return OptionRow(0, 20); }, 900, Leave::kKeys, {}},
             {"options: controls", 22, "the options' second row", [] { return OptionRow(1, 22); }, 900, Leave::kKeys,
              {}},
             {"options: brightness", 21, "the options' third row", [] { return OptionRow(2, 21); }, 900, Leave::kKeys,
              {}},
             {"options: buttons", 23, "the options' fourth row", [] { return OptionRow(3, 23); }, 900, Leave::kKeys,
              {}},
         }},
        {"Album",
         From::kTitle,
         {
             {"album", 8, "the title menu's album", [] { return TitleItem(2, 8); }, 1800, Leave::kKeys, {4016},
              {4015}},
         }},
        {"StartMenu",
         From::kTitle,
         {
             {"start menu", 80, "a new game with a clear behind it", StartMenu, 1800, Leave::kKeys, {}},
             {"start menu: difficulty", 107, "the start menu's first row", [] { return StartMenuRow(0, 107); }, 1800,
              Leave::kKeys, {}},
             {"start menu: missions", 83, "the start menu's mission row", [] { return StartMenuRow(2, 83); }, 1800,
              Leave::kKeys, {2670}},
             {"start menu: costumes", 108, "the start menu's costume row", [] { return StartMenuRow(3, 108); }, 1800,
              Leave::kKeys, {}},
             {"start menu: points shop", 109, "the start menu's shop row", [] { return StartMenuRow(4, 109); }, 1800,
              Leave::kKeys, {}},
             {"start menu: gallery", 82, "the start menu's gallery row", [] { return StartMenuRow(5, 82); }, 1800,
              Leave::kKeys, {}},
             {"gallery: an ending replayed", 56, "the gallery's first ending row", [] { return GalleryRow(2, 56); },
              1800, Leave::kKeys, {}, {2490}},
         },
         true},
        {"Pause",
         From::kPlay,
         {
             {"pause", 44, "select in play", [] { return PressInto(SDL_SCANCODE_TAB, 44); }, 300, Leave::kKeys,
              {}},
         }},
    };
    return groups;
}

// ---------------------------------------------------------------------------
// Phases without a row of their own, and why

struct NoRow {
    std::vector<int> phases;
    const char* why;
};

const std::vector<NoRow> kPhasesWithoutRows = {
    {{0}, "the root: every frame's own work around the screens, not a screen"},
    {{1, 2, 3, 13, 14, 4},
     "the boot, walked at the start of every walk: the language taken, the automatic load's question answered "
     "and the logos ended with the player's keys (a boot that stands still fails every case)"},
    {{5, 15}, "the title's root and top screen, where every out-of-game walk starts and comes back to"},
    {{6}, "the video mode's root, walked with its row (18)"},
    {{7}, "the options' root, walked with their rows (19 to 23)"},
    {{9, 29, 30}, "the steps of every new game into play, walked at the start of every in-game walk"},
    {{32}, "ordinary play, where every in-game walk starts and comes back to"},
    {{12},
     "the message phase linked under a screen that asks, walked as a step of the puzzles, the options, the start "
     "menu and the album"},
    {{37}, "the story menu's root, walked with its pages"},
    {{39, 66, 67}, "the scene and movie phases' chooser and roots, steps of the story scene and movie rows (89, 90)"},
    {{40}, "the game-over menu, walked after phase 10 in the game over rows"},
    {{43, 70}, "the clear menu, walked after phase 42 in the game clear row"},
    {{49, 91, 92, 93, 95, 96, 97, 98, 100, 101, 102, 103, 104, 105, 117},
     "the puzzles' root and their pages, walked as steps of the puzzle rows"},
    {{94, 99},
     "the sliding and crest puzzles' retry, asked for by circle once a move was made: a key outside the player's "
     "moves"},
    {{116}, "the stone puzzle solved: asks for the stones placed right"},
    {{24, 78}, "the album's opening and its questions, walked as steps of the album rows"},
    {{27},
     "the album's save to a card: offered for a card's album with photographs, and the album with photographs is "
     "the camera's after a game over"},
    {{28},
     "the album's load from a card: from the title the card holds no album, and the album only lets the player "
     "leave"},
    {{79, 106}, "the album zoom's sort and question, asked for by keys outside the player's moves"},
    {{55, 81}, "the start menu's roots, walked with its rows"},
    {{110}, "the points shop's save after a purchase, a step the points shop row takes when it buys"},
    {{111, 112, 113}, "the gallery's pages, walked as steps of the gallery row"},
    {{118}, "the costume's variants, a step of the costumes row"},
    {{114, 115, 119, 31, 50, 77, 11},
     "mission play and the mission selection's pages: the synthetic disc holds no mission, so the list is empty "
     "and none can be started"},
    {{35},
     "the night change, asked for only in the heroine's house (areas from 47): the synthetic disc's rooms are 1 "
     "and 2, where SET_NIGHT_FLG is refused"},
    {{48}, "the dream world's candle: the synthetic disc has no dream world"},
    {{65},
     "a film's development, entered from the develop screen by yes to its question: the player's moves leave the "
     "develop screen first, and the develop screen's own tests develop films through the phase controller and the "
     "pad"},
    {{88},
     "the ghost list's bonus page: the ghost list asks for it once 50 ghosts have been photographed "
     "(SoulListGetNewBonus), and the synthetic disc has one ghost"},
};

// ---------------------------------------------------------------------------
// The walk

const Group* FindGroup(const std::string& name) {
    for (const Group& g : Groups())
        if (name == g.name) return &g;
    return nullptr;
}

std::string LogText() {
    Vantor_LogFlush();
    const char* path = Vantor_LogPath();
    return path ? TestData::ReadText(path) : std::string();
}

// Back: the screen's phase is not the deepest, and play or the title's top
// screen or menu runs.
bool IsBack(const Row& row) {
    if (row.ended) return row.ended() && InPlay();
    if (Phase() == row.phase) return false;
    return InPlay() || AtTitle();
}

// The files read since `from` of the log: "[load] 0abc ..." lines.
std::set<uint32_t> FilesRead(const std::string& log) {
    std::set<uint32_t> files;
    for (size_t at = log.find("[load] "); at != std::string::npos; at = log.find("[load] ", at + 1))
        files.insert(uint32_t(std::strtoul(log.c_str() + at + 7, nullptr, 16)));
    return files;
}

// A line of the log that names one of `files` by number and says it is
// missing.
bool NamesAbsentFile(const std::string& log, const std::vector<uint32_t>& files) {
    std::istringstream lines(log);
    for (std::string line; std::getline(lines, line);) {
        bool says = false;
        for (const char* word : {"absent", "missing", "not found", "cannot", "could not", "empty"})
            says = says || line.find(word) != std::string::npos;
        if (!says) continue;
        for (uint32_t f : files) {
            const std::string n = std::to_string(f);
            for (size_t at = line.find(n); at != std::string::npos; at = line.find(n, at + 1)) {
                const bool left = at == 0 || !std::isdigit(static_cast<unsigned char>(line[at - 1]));
                const bool right = at + n.size() >= line.size() || !std::isdigit(static_cast<unsigned char>(line[at + n.size()]));
                if (left && right) return true;
            }
        }
    }
    return false;
}

// The files a row's walk without its files marks absent.
std::vector<uint32_t> AbsentFiles(const Row& row) {
    std::vector<uint32_t> files = row.files;
    files.insert(files.end(), row.streams.begin(), row.streams.end());
    return files;
}

std::string Files(const std::vector<uint32_t>& files) {
    std::string s;
    for (uint32_t f : files) s += (s.empty() ? "" : " ") + std::to_string(f);
    return s;
}

// The lock table of play, once no script of the story runs (an event's
// own locks come and go with it).
using LockTable = std::vector<uint8_t>;
LockTable SettledLocks() {
    Until([] {
        for (const EV_EXE_CTRL& c : ev_exe_ctrl)
            if (c.event != -1) return false;
        return true;
    }, kEnterFrames);
    return LockTable(std::begin(ingame_wrk.lock_tbl), std::end(ingame_wrk.lock_tbl));
}

std::string LockChanges(const LockTable& from, const LockTable& to) {
    std::string s;
    for (size_t l = 0; l < from.size(); ++l)
        if (from[l] != to[l])
            s += " lock " + std::to_string(l) + ": " + std::to_string(from[l]) + " -> " + std::to_string(to[l]) + ";";
    return s;
}

// One row walked; false when the game was left elsewhere than play or the
// title (the walk cannot go on from there).
bool WalkRow(const Row& row, bool absent) {
    SCOPED_TRACE(std::string(row.name) + " (phase " + std::to_string(row.phase) + (absent ? ", files absent" : "") + ")");
    const bool from_play = InPlay();
    const LockTable locks = from_play ? SettledLocks() : LockTable();
    const auto locks_as_found = [&] {
        if (!from_play || !InPlay()) return;
        const LockTable after = SettledLocks();
        EXPECT_EQ(after, locks) << row.name << " left the lock table changed:" << LockChanges(locks, after);
    };
    const size_t log_from = LogText().size();
    if (!row.enter()) {
        // Without its files a screen may refuse to open: play or the title
        // goes on, and the log says why.
        if (absent && (InPlay() || AtTitle())) {
            std::printf("[ walk     ] %-36s phase %3d by %s: not opened (files absent)\n", row.name, row.phase,
                        row.entered_by);
            EXPECT_TRUE(NamesAbsentFile(LogText().substr(log_from), AbsentFiles(row)))
                << row.name << " left no line about its absent files " << Files(AbsentFiles(row));
            locks_as_found();
            return true;
        }
        ADD_FAILURE() << row.name << " was not entered by " << row.entered_by << ": " << Chain();
        return InPlay() || AtTitle();
    }
    int used = 0;
    bool back = false;
    if (row.leave == Leave::kKeys) {
        back = CycleUntil([&] { return IsBack(row); }, row.bound, &used);
    } else {
        Key(SDL_SCANCODE_W, row.leave == Leave::kWalkOn);
        for (; used < row.bound && !(back = IsBack(row)); ++used) Frame();
        ReleaseKeys();
    }
    const std::string log = LogText().substr(log_from);
    const std::set<uint32_t> read = FilesRead(log);
    if (std::getenv("VANTOR_TEST_WALK_TRACE")) {
        std::string r;
        for (uint32_t f : read) r += " " + std::to_string(f);
        std::printf("[ walk     ] %s read:%s\n", row.name, r.c_str());
    }
    std::printf("[ walk     ] %-36s phase %3d by %s: %s in %d of %d frames%s\n", row.name, row.phase, row.entered_by,
                back ? "back" : "NOT BACK", used, row.bound, absent ? " (files absent)" : "");
    EXPECT_TRUE(back) << row.name << " was not left within " << row.bound << " frames "
                      << (row.leave == Leave::kKeys     ? "of the player's keys"
                          : row.leave == Leave::kWalkOn ? "of walking on"
                                                        : "without keys")
                      << ": " << Chain();
    if (back) locks_as_found();
    if (!absent) {
        for (uint32_t f : row.files) EXPECT_TRUE(read.count(f)) << row.name << " did not read its file " << f;
    } else {
        EXPECT_TRUE(NamesAbsentFile(log, AbsentFiles(row)))
            << row.name << " left no line about its absent files " << Files(AbsentFiles(row)) << ":\n" << log;
    }
    return back;
}

// The base disc of this process, written once and removed when it ends.
struct BaseDiscFolder {
    fs::path folder = fs::current_path() / "phase-walk" / ("disc-" + std::to_string(getpid()));
    bool written = TestSynthDisc::Generate(folder);
    ~BaseDiscFolder() {
        std::error_code ec;
        fs::remove_all(folder, ec);
    }
};
fs::path BaseDisc() {
    static const BaseDiscFolder base;
    return base.written ? base.folder : fs::path();
}

// The folder of a case's walks, made afresh: the user folders and the
// copies of the disc of its walks.
fs::path CaseFolder(const char* name) {
    const fs::path folder = fs::current_path() / "phase-walk" / name;
    std::error_code ec;
    fs::remove_all(folder, ec);
    fs::create_directories(folder, ec);
    return folder;
}

// A copy of the disc in `folder` whose file table marks `files` absent (the
// data image is the base disc's own).
bool DiscWithout(const fs::path& base, const fs::path& folder, const std::vector<uint32_t>& files) {
    std::vector<uint8_t> table = TestData::ReadFile(base / "MURA3.FHD");
    if (table.empty()) return false;
    const TestData::TableLayout l = TestData::LayoutOf(table);
    for (uint32_t f : files) TestData::PutU32(table, l.sizes + 4 * f, 0xFFFFFFFFu);
    std::error_code ec;
    fs::create_directories(folder, ec);
    fs::remove(folder / "IMG_BD.BIN", ec);
    fs::create_symlink(base / "IMG_BD.BIN", folder / "IMG_BD.BIN", ec);
    return !ec && TestData::WriteFile(folder / "MURA3.FHD", table);
}

// The child: "group first only absent disc", walks the group's rows from
// `first` (only that row when `only` is 1) over the disc folder (a copy
// without the row's files when `absent` is 1). Exit status: 0 all walked, 1
// a row failed, kStoppedAfter + 2 k (+ 1 when a row failed) the walk stopped
// after row k.
constexpr int kStoppedAfter = 4;
TEST_CHILD_ACTION("phase-walk", WalkChild) {
    std::istringstream in(argument);
    std::string name, disc;
    int first = 0, only = 0, absent = 0;
    in >> name >> first >> only >> absent >> disc;
    const Group* group = FindGroup(name);
    if (group == nullptr) return 3;
    if (group->unlock_all) Vantor_AssistsSetUnlockAll(1);
    std::string why;
    if (!TestSynthGame::Start(disc, &why) || !BootToTitle(3000, &why) ||
        (group->start == From::kPlay && !NewGameFromTitle(3000, &why))) {
        ADD_FAILURE() << "the walk did not reach its start: " << why;
        return 1;
    }
    // The walk goes on in this process while each row ends where the group
    // starts; a row that ends elsewhere (a new game from the title, the
    // title from play, or nowhere) ends it, and the rest of the group goes on
    // in a new process.
    const int end = only ? first + 1 : int(group->rows.size());
    for (int k = first; k < end; ++k) {
        const bool back = WalkRow(group->rows[size_t(k)], absent != 0);
        const bool at_start = group->start == From::kPlay ? InPlay() : AtTitle();
        if (k + 1 < end && (!back || !at_start)) return kStoppedAfter + 2 * k + TestChild::ChecksStatus();
    }
    return TestChild::ChecksStatus();
}

// Runs the child in a user folder of its own; its exit status, or -1.
int RunChild(const Group& group, int first, bool only, bool absent, const fs::path& disc, const fs::path& user) {
    std::error_code ec;
    fs::remove_all(user, ec);
    fs::create_directories(user, ec);
    if (*group.settings) TestData::WriteText(user / "vantor.ini", group.settings);
    const char* old = std::getenv("VANTOR_USER_DIR");
    const std::string kept = old ? old : "";
    setenv("VANTOR_USER_DIR", (user.string() + "/").c_str(), 1);
    const int status = TestChild::Run("phase-walk", std::string(group.name) + " " + std::to_string(first) + " " +
                                                       (only ? "1" : "0") + " " + (absent ? "1" : "0") + " " +
                                                       disc.string());
    if (old) setenv("VANTOR_USER_DIR", kept.c_str(), 1);
    else unsetenv("VANTOR_USER_DIR");
    if (status == -1 || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

void WalkGroup(const char* name) {
    const Group* group = FindGroup(name);
    ASSERT_NE(group, nullptr);
    const fs::path base = BaseDisc();
    ASSERT_FALSE(base.empty()) << "the synthetic disc was not written";
    const fs::path folder = CaseFolder(name);
    for (int first = 0; first < int(group->rows.size());) {
        const int status = RunChild(*group, first, false, false, base, folder / ("user-from-" + std::to_string(first)));
        if (status == 0) break;
        if (status == 1) {
            ADD_FAILURE() << "rows of " << name << " failed (above)";
            break;
        }
        if (status < kStoppedAfter) {
            ADD_FAILURE() << "the walk of " << name << " from row " << first << " crashed or did not start (above)";
            break;
        }
        if ((status - kStoppedAfter) % 2 == 1) ADD_FAILURE() << "rows of " << name << " failed (above)";
        first = (status - kStoppedAfter) / 2 + 1;
    }
}

void WalkGroupWithout(const char* name) {
    const Group* group = FindGroup(name);
    ASSERT_NE(group, nullptr);
    const fs::path base = BaseDisc();
    ASSERT_FALSE(base.empty()) << "the synthetic disc was not written";
    const fs::path folder = CaseFolder((std::string(name) + "-absent").c_str());
    for (int k = 0; k < int(group->rows.size()); ++k) {
        const Row& row = group->rows[size_t(k)];
        if (row.files.empty() && row.streams.empty()) continue;
        const fs::path disc = folder / ("disc-" + std::to_string(k));
        const std::vector<uint32_t> absent = AbsentFiles(row);
        ASSERT_TRUE(DiscWithout(base, disc, absent));
        const int status = RunChild(*group, k, true, true, disc, folder / ("user-" + std::to_string(k)));
        EXPECT_EQ(status, 0) << row.name << " with its files " << Files(absent)
                             << " absent: the walk failed, crashed or did not start (above)";
    }
}

// Every phase of the tree has its row or is named above with the reason it
// has none, once.
TEST(PhaseWalk, EveryPhaseHasARowOrAReason) {
    std::map<int, std::string> seen;
    for (const Group& g : Groups())
        for (const Row& r : g.rows) seen.emplace(r.phase, r.name);
    for (const NoRow& n : kPhasesWithoutRows)
        for (int phase : n.phases) {
            EXPECT_FALSE(seen.count(phase)) << "phase " << phase << " has a row (" << seen[phase]
                                            << ") and a reason to have none";
            seen.emplace(phase, n.why);
        }
    for (int phase = 0; phase < GPHASE_MAX; ++phase)
        EXPECT_TRUE(seen.count(phase)) << "phase " << phase << " has no row and no reason";
}

TEST(PhaseWalk, StoryMenu) { WalkGroup("StoryMenu"); }
TEST(PhaseWalk, StoryMenuFilesAbsent) { WalkGroupWithout("StoryMenu"); }
TEST(PhaseWalk, Documents) { WalkGroup("Documents"); }
TEST(PhaseWalk, DocumentsFilesAbsent) { WalkGroupWithout("Documents"); }
TEST(PhaseWalk, Memos) { WalkGroup("Memos"); }
TEST(PhaseWalk, MemosFilesAbsent) { WalkGroupWithout("Memos"); }
TEST(PhaseWalk, Door) { WalkGroup("Door"); }
TEST(PhaseWalk, DoorFilesAbsent) { WalkGroupWithout("Door"); }
TEST(PhaseWalk, Photograph) { WalkGroup("Photograph"); }
TEST(PhaseWalk, SavePoint) { WalkGroup("SavePoint"); }
TEST(PhaseWalk, SavePointFilesAbsent) { WalkGroupWithout("SavePoint"); }
TEST(PhaseWalk, Story) { WalkGroup("Story"); }
TEST(PhaseWalk, StoryFilesAbsent) { WalkGroupWithout("Story"); }
TEST(PhaseWalk, Puzzles) { WalkGroup("Puzzles"); }
TEST(PhaseWalk, PuzzlesFilesAbsent) { WalkGroupWithout("Puzzles"); }
TEST(PhaseWalk, GameOver) { WalkGroup("GameOver"); }
TEST(PhaseWalk, GameOverFilesAbsent) { WalkGroupWithout("GameOver"); }
TEST(PhaseWalk, GameOverAlbum) { WalkGroup("GameOverAlbum"); }
TEST(PhaseWalk, AlbumMenu) { WalkGroup("AlbumMenu"); }
TEST(PhaseWalk, AlbumMenuFilesAbsent) { WalkGroupWithout("AlbumMenu"); }
TEST(PhaseWalk, GameClear) { WalkGroup("GameClear"); }
TEST(PhaseWalk, GameClearFilesAbsent) { WalkGroupWithout("GameClear"); }
TEST(PhaseWalk, Title) { WalkGroup("Title"); }
TEST(PhaseWalk, TitleFilesAbsent) { WalkGroupWithout("Title"); }
TEST(PhaseWalk, Options) { WalkGroup("Options"); }
TEST(PhaseWalk, Album) { WalkGroup("Album"); }
TEST(PhaseWalk, AlbumFilesAbsent) { WalkGroupWithout("Album"); }
TEST(PhaseWalk, StartMenu) { WalkGroup("StartMenu"); }
TEST(PhaseWalk, StartMenuFilesAbsent) { WalkGroupWithout("StartMenu"); }
TEST(PhaseWalk, Pause) { WalkGroup("Pause"); }
TEST(PhaseWalk, PauseFilesAbsent) { WalkGroupWithout("Pause"); }

}  // namespace PhaseWalkCases
