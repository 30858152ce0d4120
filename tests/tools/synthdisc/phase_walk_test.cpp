// The phase walk's rows (support/phase_walk.h): every screen a player can be
// in, the way the game enters it, on the synthetic disc; and every phase of
// the tree with its row or the reason it has none.
#include "support/event_script.h"
#include "support/gamedata.h"
#include "support/mission_road.h"
#include "support/phase_walk.h"
#include "support/synthdisc_game.h"

#include "game/ingame/ev_exe.h"
#include "game/ingame/ingame_wrk.h"
#include "game/2d/layout_anim.h"
#include "game/2d/layout_msg.h"
#include "game/2d/menu_csr.h"
#include "game/2d/pause_menu.h"
#include "game/graph3d/gra3d.h"
#include "game/menu/doc_flag.h"
#include "game/menu/puzzle.h"
#include "game/menu/puzzle_kusi.h"
#include "game/menu/puzzle_sizume.h"
#include "game/menu/menu_cassette.h"
#include "game/menu/story_menu_doc.h"
#include "game/menu/story_menu.h"
#include "game/outgame/album.h"
#include "game/outgame/album_edit.h"
#include "game/outgame/finder.h"
#include "game/outgame/sel_menu.h"
#include "game/outgame/start_menu.h"
#include "game/photo/cine_film.h"
#include "game/photo/cine_menu.h"
#include "game/photo/finder_view.h"
#include "game/photo/photo_obj.h"
#include "game/player/candle_ctrl.h"
#include "game/player/player.h"
#include "game/player/plyr_sight.h"
#include "game/player/plyr_wrk.h"
#include "tools/synthdisc/synthdisc_rooms.h"
#include "game/system/gphase.h"
#include "vantor/vantor_rml_options.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace PhaseWalkCases {

using namespace PhaseWalk;
using namespace TestSynthGame;

constexpr int kTitleTop = 15, kTitleMenu = 17;
// The message window's layout: the puzzles' introductions, notices and
// questions (the stone puzzle's guide in a window of its own), the
// options' help and the pause window's quit question are shown in it.
constexpr uint32_t kMessageWindow = 4834;

// ---------------------------------------------------------------------------
// Ways in

// The story menu opened with start, its cursor moved down to the row whose
// page is `page` and decide pressed on it.
bool MenuRow(int page) {
    if (!PressUntil(SDL_SCANCODE_ESCAPE, [] { return OnChain(57); }, kEnterFrames) || !Ready(57)) return false;
    int row = -1;
    for (int r = 0; r < StoryMenuGetRowNum(); ++r)
        if (StoryMenuGetRowPhase(r) == page) row = r;
    if (row < 0) return false;
    for (int n = 0; StoryMenuGetCsrRow() != row && n < 40; ++n) {
        Until(TakesInput, kEnterFrames);
        Tap(SDL_SCANCODE_DOWN);
    }
    return StoryMenuGetCsrRow() == row && Until(TakesInput, kEnterFrames) && PressInto(SDL_SCANCODE_SPACE, page);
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
bool SaveRow() { return ToTheSavePoint() && Ready(41) && PressInto(SDL_SCANCODE_SPACE, 69); }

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
    Ask();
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

// How far the finder's centre is from a point, on the screen (the finder's
// own measure); a large number while the point is out of the frame.
float FinderOffset(const float* pos) {
    float screen = 0.0f;
    return PlyrFinderTargetCheck(180.0f, 100000.0f, pos, &screen) ? screen : 1e9f;
}

// The raised camera turned as a player turns it onto a subject: the stick
// held right until the subject is in the frame, then nudged along each axis
// (D, A, W, S) while that brings it nearer the centre, until the finder
// takes it as its target.
bool AimAt(int subject) {
    const float* pos = photo_obj_dat[subject].pos;
    if (!Hold(SDL_SCANCODE_D, 900, [&] { return FinderOffset(pos) < 1e8f; })) return false;
    const auto aimed = [subject] { return PhotoObjGetTarget() == subject; };
    for (int round = 0; round < 30 && !aimed(); ++round) {
        for (SDL_Scancode key : {SDL_SCANCODE_D, SDL_SCANCODE_A, SDL_SCANCODE_W, SDL_SCANCODE_S}) {
            for (float before = FinderOffset(pos); !aimed();) {
                Hold(key, 2);
                Until(aimed, 2);
                const float now = FinderOffset(pos);
                if (now >= before) break;
                before = now;
            }
        }
    }
    return aimed();
}

// A subject of the room made photographable as the story does
// (SET_PHOTOABLE_), the camera raised and turned onto it, the shutter.
constexpr int kCmdSetPhotoable = 166;
bool PhotographSubject(int subject) {
    EventCommand(Cmd16(kCmdSetPhotoable, 1, subject));
    if (!PressUntil(SDL_SCANCODE_E, [] { return PlyrGetFinderState() == 1; }, kEnterFrames)) return false;
    return AimAt(subject) && PressInto(SDL_SCANCODE_SPACE, 33);
}

// The command (an ask), then frames until `phase` is on the chain.
bool ByCommand(const TestEvent::Bytes& record, int phase) {
    Ask();
    EventCommand(record);
    return Until([phase] { return OnChain(phase); }, kEnterFrames);
}

constexpr int kCmdItemGet = 35, kCmdMemoOpen = 48, kCmdPuzzleStart = 50, kCmdMoviePlay = 96,
              kCmdGameClear = 118, kCmdGameOver = 135, kCmdDevelop = 165, kCmdPeeping = 171, kCmdCineMenu = 181,
              kCmdShootFilm = 167, kCmdGetFilm = 168, kCmdSetHaichi = 186, kCmdMemoFlag = 222, kCmdMemoMenu = 228,
              kCmdTapeStart = 180;
constexpr int kFirstTapeItem = 53;
constexpr int kFirstCineFilmItem = 60;
// Frames the first film takes to start in a projector.
constexpr int kFilmFrames = 900;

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

// The note of the memo menu's first visit takes input once its window (a
// layout window of type 1) is open: it waits a second before it opens it.
bool FirstVisitNoteReady() {
    const LAYOUT_ANIM* window = LayoutAnimFindType(1);
    return Running(87) && window && window->state == 2 && TakesInput();
}

// The memo menu past the note of its first visit (decide, when it shows:
// in a walk of its own), and decide on the first memo's row.
bool MemoPages() {
    if (!MemoMenu(62) || !Until([] { return (Running(62) && TakesInput()) || FirstVisitNoteReady(); }, kEnterFrames))
        return false;
    if (Running(87)) Tap(SDL_SCANCODE_SPACE);
    return Ready(62) && PressInto(SDL_SCANCODE_SPACE, 86);
}

// A document handed over as the story hands it (FILE_GET), the story menu's
// documents page, right until its tab shows, decide on its row (the first).
constexpr int kCmdFileGet = 38, kFirstBook = 0, kFirstMap = 107;
bool Document(int doc, int phase) {
    EventCommand(Cmd16(kCmdFileGet, 0, doc));
    if (!MenuRow(61) ||
        !Until([] { return Running(61) && DocMenuGetStep() == 1 && TakesInput(); }, kEnterFrames))
        return false;
    const int tab = msg_pic_key_dat[doc].kind;
    for (int n = 0; n < DOC_MENU_TABS && DocMenuGetTab() != tab; ++n) {
        Until(TakesInput, kEnterFrames);
        Tap(SDL_SCANCODE_RIGHT);
    }
    return DocMenuGetTab() == tab && Until(TakesInput, kEnterFrames) && PressInto(SDL_SCANCODE_SPACE, phase);
}

// The game over's menu and decide on its first row, the album.
bool GameOverAlbum() {
    return ByCommand(TestEvent::Cmd(kCmdGameOver), 40) && Ready(40) && PressInto(SDL_SCANCODE_SPACE, 8);
}

// The puzzle of `type` and `instance` started, after the item it asks for
// (none: 0) has been handed over as the story hands it.
bool Puzzle(int type, int instance, int item, int phase) {
    if (item > 0) EventCommand(TestEvent::Cmd(kCmdItemGet, {item, 1}));
    return ByCommand(Cmd16(kCmdPuzzleStart, type, instance), phase);
}

// The crest and sliding puzzles started again (circle, a key of their own)
// once a move was made: the crest puzzle past its opening message, decide
// (the crest by the gap moves), circle once the board takes input again;
// the sliding puzzle's cursor onto the piece in cell 8 (right, down, down),
// decide to take it, left to slide it a cell, circle once it is down.
constexpr SDL_Scancode kCircle = SDL_SCANCODE_C;
bool CrestRetry() {
    if (!Puzzle(1, 0, 46, 74) || !Ready(12)) return false;
    Tap(SDL_SCANCODE_SPACE);
    if (!Ready(97)) return false;
    Tap(SDL_SCANCODE_SPACE);
    if (!Until([] { return PhasesRan().count(98) && Running(97) && TakesInput(); }, kEnterFrames)) return false;
    return PressInto(kCircle, 99);
}
bool SlidingRetry() {
    if (!Puzzle(2, 0, 43, 72) || !Ready(12)) return false;
    Tap(SDL_SCANCODE_SPACE);
    if (!Ready(91)) return false;
    for (SDL_Scancode key : {SDL_SCANCODE_RIGHT, SDL_SCANCODE_DOWN, SDL_SCANCODE_DOWN}) {
        Until(TakesInput, kEnterFrames);
        Tap(key);
    }
    if (MenuCsrGetPos(KUSI_CSR) != 8 || !Until(TakesInput, kEnterFrames)) return false;
    Tap(SDL_SCANCODE_SPACE);
    if (!Ready(92)) return false;
    Tap(SDL_SCANCODE_LEFT);
    if (!Until([] { return PhasesRan().count(93) && Running(92) && TakesInput(); }, kEnterFrames)) return false;
    return PressInto(kCircle, 94);
}

// The stone puzzle past its opening message, each stone onto its own
// pedestal (3, 0, 2, 1 on pedestals 0 to 3: right moves the cursors) with
// decide: the last one right plays the closing voice (an ask).
bool StoneSolved() {
    if (!Puzzle(3, 0, 0, 75) || !Ready(12)) return false;
    Tap(SDL_SCANCODE_SPACE);
    const int answer[4] = {3, 0, 2, 1};
    for (int pedestal = 0; pedestal < 4; ++pedestal) {
        if (!Ready(100) || !CursorTo(SIZUME_CSR_PEDESTAL, pedestal, SDL_SCANCODE_RIGHT) ||
            !Until(TakesInput, kEnterFrames))
            return false;
        Tap(SDL_SCANCODE_SPACE);
        if (!Ready(101)) return false;
        for (int n = 0; n < 4 && sizume_board->stone != answer[pedestal]; ++n) {
            Until(TakesInput, kEnterFrames);
            Tap(SDL_SCANCODE_RIGHT);
        }
        if (sizume_board->stone != answer[pedestal] || !Until(TakesInput, kEnterFrames)) return false;
        if (pedestal == 3) Ask();
        Tap(SDL_SCANCODE_SPACE);
    }
    return Until([] { return PhasesRan().count(116) != 0; }, kEnterFrames);
}

// The stone puzzle past its opening message: decide on the first pedestal,
// decide on a stone (placed there, its voice played), decide on that
// pedestal again and yes (the first answer, preselected) to its question.
bool StoneTakenOff() {
    if (!Puzzle(3, 0, 0, 75) || !Ready(12)) return false;
    Tap(SDL_SCANCODE_SPACE);
    if (!Ready(100)) return false;
    Tap(SDL_SCANCODE_SPACE);
    if (!Ready(101)) return false;
    Tap(SDL_SCANCODE_SPACE);
    if (!Until([] { return PhasesRan().count(117) && Running(100) && TakesInput(); }, kEnterFrames)) return false;
    Tap(SDL_SCANCODE_SPACE);
    // The take-off runs for a frame and hands back to the pedestals.
    if (!Ready(12)) return false;
    Ask();
    return PressUntil(SDL_SCANCODE_SPACE, [] { return PhasesRan().count(102) != 0; }, kEnterFrames);
}

// The tape scene started by TAPE_START in an event slot (after the first
// tape handed over, when `tape`): true once its list is up.
bool TapeScene(bool tape) {
    if (tape) EventCommand(TestEvent::Cmd(kCmdItemGet, {kFirstTapeItem, 1}));
    return EventSlot(TestEvent::Cmd(kCmdTapeStart)) &&
           Until([] { return cassette_wrk.step == 4 && cassette_wrk.state >= CASSETTE_LIST_CHOOSE; }, kEnterFrames);
}

// Frames until a list screen (its state read by `state`) stands in `at`
// and takes input.
bool ListTakesInput(int (*state)(), int at) {
    return Until([state, at] { return state() == at && TakesInput(); }, kEnterFrames);
}
// Decide on the first row of a list screen once it takes input (its list
// state `list`), then yes (the first answer) to the question it asks (its
// state `question`).
bool FirstRowYes(int (*state)(), int list, int question) {
    if (!ListTakesInput(state, list)) return false;
    Tap(SDL_SCANCODE_SPACE);
    return ListTakesInput(state, question) && AnswerYes();
}

// The line the subtitles write when the first tape's voice has played to
// its end.
std::string FirstTapeEnded() {
    return "subtitle: the voice stream " + std::to_string(SynthDisc::kTapeVoice) + " of category " +
           std::to_string(SynthDisc::kTapeCategory) + " has ended";
}
int TapeListState() { return cassette_wrk.state; }
// The first tape chosen and yes to the question: its voice plays to its
// end and the list comes back; cancel leaves.
bool PlayFirstTape() {
    if (!FirstRowYes(TapeListState, CASSETTE_LIST_CHOOSE, CASSETTE_LIST_ASKING) || !UntilLogged(FirstTapeEnded()) ||
        !ListTakesInput(TapeListState, CASSETTE_LIST_CHOOSE))
        return false;
    Tap(SDL_SCANCODE_E);
    return true;
}
// What playing it left: the tape heard, its voice played to its end.
void FirstTapeHeard() {
    EXPECT_EQ(CassetteGetState(0), 1) << "the first tape was not heard";
    EXPECT_TRUE(LoggedSinceAsk(FirstTapeEnded())) << "the first tape's voice did not play to its end";
}

// The candle oil handed over and used as the story does (ITEM_GET and
// ITEM_USE of item 17): the candle is lit at full power.
constexpr int kCmdItemUse = 36, kCmdSetCandlePower = 157, kCmdSetCandleEnable = 162, kCandleOil = 17;
void CandleOil() {
    EventCommand(TestEvent::Cmd(kCmdItemGet, {kCandleOil, 1}));
    EventCommand(TestEvent::Cmd(kCmdItemUse, {kCandleOil, 1}));
}
// The lit candle switched on (SET_CANDLE_ENABLE), burnt out first
// (SET_CANDLE_POWER 0) when `burnt_out`: it asks for the monochrome switch,
// to colour while it burns, to monochrome once it is out.
bool CandleOn(bool burnt_out) {
    CandleOil();
    if (burnt_out) EventCommand(Cmd16(kCmdSetCandlePower, 0, 0));
    return ByCommand(Cmd16(kCmdSetCandleEnable, 0, 1), 48);
}
// Burnt out and play back in monochrome, then the candle oil used again:
// the candle lights up and, once it burns, asks for colour again.
bool CandleRelit() {
    if (!CandleOn(true) || !Until([] { return InPlay() && GetCandleControl()->mono != 0; }, kEnterFrames))
        return false;
    Ask();
    CandleOil();
    return Until([] { return OnChain(48); }, kEnterFrames);
}
// What the switch left: the candle burning in its corner, and the game in
// colour or in monochrome.
void CandleShows(bool monochrome) {
    EXPECT_TRUE(GetCandleControl()->IsActive()) << "the candle is not lit and switched on";
    EXPECT_EQ(GetCandleControl()->mono != 0, monochrome) << "the candle's record of the switch";
    EXPECT_EQ(gra3dIsMonotoneDrawEnable() != 0, monochrome) << "the monochrome drawing";
}
// A row of the switch, which returns to play by itself: the game in colour
// or in monochrome after it; `resident`, the candle's pictures play reads
// as it starts.
Row CandleRow(const char* name, const char* entered_by, std::function<bool()> enter, bool monochrome,
              std::vector<uint32_t> resident = {}) {
    Row row{name, 48, entered_by, std::move(enter), 300, Leave::kItself, {}, {}};
    row.check = [monochrome] { CandleShows(monochrome); };
    row.resident = std::move(resident);
    return row;
}

// A special film shot and handed over to be developed, as the story does,
// then the develop screen asked for.
bool DevelopScreenWithFilm() {
    EventCommand(Cmd16(kCmdShootFilm, 0, 0));
    EventCommand(TestEvent::Cmd(kCmdGetFilm));
    return ByCommand(TestEvent::Cmd(kCmdDevelop), 38);
}
// Then decide on the film (its question, yes preselected) and decide again:
// the film develops.
bool DevelopFilm() {
    if (!DevelopScreenWithFilm() || !Ready(38)) return false;
    Tap(SDL_SCANCODE_SPACE);
    return Until(TakesInput, kEnterFrames) && PressInto(SDL_SCANCODE_SPACE, 65);
}

constexpr int kTitleMenuCsr = 17, kOptionTopCsr = 19;

// Back to the title's top screen (cancel), then thirty seconds without a key.
bool AttractMovie() {
    if (!PressUntil(SDL_SCANCODE_E, [] { return Running(kTitleTop); }, kEnterFrames)) return false;
    Ask();
    return Until([] { return OnChain(16); }, 1200);
}

// The title menu: decide at the title's top screen.
bool TitleMenu() { return PressInto(SDL_SCANCODE_SPACE, kTitleMenu) && Ready(kTitleMenu); }

// The title menu's item `item` (right moves along the row) decided.
bool TitleItem(int item, int phase) {
    return TitleMenu() && CursorTo(kTitleMenuCsr, item, SDL_SCANCODE_RIGHT) && Until(TakesInput, kEnterFrames) &&
           PressInto(SDL_SCANCODE_SPACE, phase);
}

// The game's options from the title menu (without the port's menu host the
// item opens them), down to row `row`, decided.
bool OptionRow(int row, int phase) {
    return TitleItem(3, 7) && Ready(19) && CursorTo(kOptionTopCsr, row, SDL_SCANCODE_DOWN) &&
           Until(TakesInput, kEnterFrames) && PressInto(SDL_SCANCODE_SPACE, phase);
}

// The port's options menu from the title menu's options item (with the menu
// host it opens there, over the title menu): once it says it takes input.
bool TitleOptionsMenu() {
    if (!TitleMenu() || !CursorTo(kTitleMenuCsr, 3, SDL_SCANCODE_RIGHT) || !Until(TakesInput, kEnterFrames))
        return false;
    Ask();
    Tap(SDL_SCANCODE_SPACE);
    return UntilLogged("Vantor RmlUi: the options menu takes input");
}
bool PortOptionsClosed() { return Vantor_RmlOptionsIsOpen() == 0; }

// A new game with a clear behind it: the start menu's top page; then its row
// `row` decided.
bool StartMenu() { return TitleItem(0, 51) && Ready(51) && PressInto(SDL_SCANCODE_SPACE, 80); }
bool StartMenuRow(int row, int phase) {
    return StartMenu() && Ready(80) && CursorTo(START_MENU_CSR_TOP, row, SDL_SCANCODE_DOWN) &&
           Until(TakesInput, kEnterFrames) && PressInto(SDL_SCANCODE_SPACE, phase);
}

// A photograph taken, the camera lowered, then a game over's album (which
// holds the run's photographs) past its opening question (yes: a new album
// beside the camera's) and its cover (decide): its pages.
bool GameOverAlbumPages() {
    if (!Photograph() || !Until(InPlay, kEnterFrames)) return false;
    if (!PressUntil(SDL_SCANCODE_E, [] { return PlyrGetFinderState() == 0; }, kEnterFrames)) return false;
    if (!GameOverAlbum() || !Ready(78)) return false;
    Tap(SDL_SCANCODE_SPACE);
    return Until([] { return Running(24) && TakesInput(); }, kEnterFrames) &&
           PressUntil(SDL_SCANCODE_SPACE, [] { return Running(8); }, kEnterFrames) && Ready(8);
}
// Then square (Q) on the pages: the album's menu; its row `row` decided.
bool GameOverAlbumMenu() { return GameOverAlbumPages() && PressInto(SDL_SCANCODE_Q, 26); }
bool GameOverAlbumRow(int row, int phase) {
    return GameOverAlbumMenu() && Ready(26) && CursorTo(ALBUM_CSR_MENU, row, SDL_SCANCODE_DOWN) &&
           Until(TakesInput, kEnterFrames) && PressInto(SDL_SCANCODE_SPACE, phase);
}
// The photograph copied into the new album (decide on it, decide on the
// new album's first free place), the cursor over to the new album's page
// (up, off the top row) and its menu's save row (the third of its five)
// decided.
bool GameOverAlbumSave() {
    if (!GameOverAlbumPages() || !PressInto(SDL_SCANCODE_SPACE, 25) || !Ready(25)) return false;
    Tap(SDL_SCANCODE_SPACE);
    if (!Ready(8) || album_sel.edit_side != 0) return false;
    Tap(SDL_SCANCODE_UP);
    return album_sel.edit_side == 1 && Ready(8) && PressInto(SDL_SCANCODE_Q, 26) && Ready(26) &&
           CursorTo(ALBUM_CSR_MENU, 2, SDL_SCANCODE_DOWN) && Until(TakesInput, kEnterFrames) &&
           PressInto(SDL_SCANCODE_SPACE, 27);
}

// The title menu's album, no (load) to its opening question.
bool AlbumLoad() {
    return TitleItem(2, 8) && Ready(78) && CursorTo(ALBUM_CSR_CONF, 1, SDL_SCANCODE_RIGHT) &&
           Until(TakesInput, kEnterFrames) && PressInto(SDL_SCANCODE_SPACE, 28);
}

// The start menu's gallery on its row `row`, decided.
bool GalleryRow(int row, int phase) {
    return StartMenuRow(5, 82) && Ready(111) && CursorTo(START_MENU_CSR_GALLERY, row, SDL_SCANCODE_DOWN) &&
           Until(TakesInput, kEnterFrames) && PressInto(SDL_SCANCODE_SPACE, phase);
}

// The game's own options: the top screen and the four screens of its rows
// (each layout + language: 0 in the walk), and from the title the cover
// over the title's movie.
constexpr uint32_t kOptionTop = 4693, kOptionSystem = 4698, kOptionButtons = 4703, kOptionControls = 4708,
                   kOptionBrightness = 4713, kCover = 4648, kTitleMovie = 2634;

// The game's own pause window (without the menu host) open, its cursor
// down to its options and decide; then the options' row `row` decided.
bool PauseWindowOptions() {
    if (!PauseFromPlay()) return false;
    for (int n = 0; n < 3 && pause_menu.sel != 1; ++n) {
        Until(TakesInput, kEnterFrames);
        Tap(SDL_SCANCODE_DOWN);
    }
    return pause_menu.sel == 1 && Until(TakesInput, kEnterFrames) && PressInto(SDL_SCANCODE_SPACE, 19);
}
bool PauseOptionRow(int row, int phase) {
    return PauseWindowOptions() && Ready(19) && CursorTo(kOptionTopCsr, row, SDL_SCANCODE_DOWN) &&
           Until(TakesInput, kEnterFrames) && PressInto(SDL_SCANCODE_SPACE, phase);
}

// The port's pause menu: select in play, until the pause runs.
bool PauseMenu() { return PressInto(SDL_SCANCODE_TAB, 44); }
bool PauseMenuReady() { return LoggedSinceAsk("Vantor RmlUi: the pause menu takes input"); }
// Its options (down, decide): the port's options menu over the pause, until
// it takes input; then cancel (escape) back to the pause menu, and escape
// again, which resumes.
bool PauseOptionsAndBack() {
    size_t mark = LogMark();
    Tap(SDL_SCANCODE_DOWN);
    Tap(SDL_SCANCODE_SPACE);
    if (!UntilLoggedSince(mark, "Vantor RmlUi: the options menu takes input") || !Running(44)) return false;
    mark = LogMark();
    Tap(SDL_SCANCODE_ESCAPE);
    if (!UntilLoggedSince(mark, "Vantor RmlUi: the pause menu takes input") || !Running(44)) return false;
    Tap(SDL_SCANCODE_ESCAPE);
    return true;
}

// ---------------------------------------------------------------------------
// The points shop's save after a purchase, without the unlock-everything
// assist: a game whose photographs earn the points of an extra and whose
// clear opens it, saved at the clear and loaded from the title.

// She is placed where the story places her (PLYR_POS_SET, room-relative x
// and z) and turned (PLYR_ROT_SET, degrees).
constexpr int kCmdPlyrPosSet = 2, kCmdPlyrRotSet = 4;
void PlaceAt(int x, int z) {
    TestEvent::Bytes r = TestEvent::Cmd(kCmdPlyrPosSet);
    TestData::EventPut16(r, 2, x);
    TestData::EventPut16(r, 4, z);
    EventCommand(r);
}
void TurnTo(int degrees) { EventCommand(Cmd16At2(kCmdPlyrRotSet, degrees)); }

// A subject photographed and play back with the camera lowered: the
// photograph's message (a layout window of type 5), when its subject has
// one, taken with decide once it is open.
bool HintMessageOpen() {
    const LAYOUT_ANIM* window = LayoutAnimFindType(5);
    return window && window->state == 2 && TakesInput();
}
bool SubjectPhotographed(int subject) {
    if (!PhotographSubject(subject)) return false;
    for (int n = 0; n < 1200 && !InPlay(); ++n) {
        if (HintMessageOpen()) Tap(SDL_SCANCODE_SPACE);
        else Frame();
    }
    return InPlay() && PressUntil(SDL_SCANCODE_E, [] { return PlyrGetFinderState() == 0; }, kEnterFrames);
}

// Points from three subjects of the synthetic rooms (a thousand each): the
// two of the first room, the far one from where a new game starts and the
// near one from the room's north-east corner; then from where a new game
// starts (as it faces) through the door, and the one of the second room
// from its north-west corner.
constexpr int kSubjectNear = 3, kSubjectFar = 4, kSubjectNextRoom = 30;
bool PointsFromPhotographs() {
    AfterOpening();
    const float start_rot = PlyrGetCurWrk()->rot[1];
    if (!SubjectPhotographed(kSubjectFar)) return false;
    PlaceAt(50, 50);
    if (!SubjectPhotographed(kSubjectNear)) return false;
    PlaceAt(SynthDisc::kPlayerStartX, SynthDisc::kPlayerStartZ);
    TurnTo(int(std::lround(start_rot * 180.0f / 3.14159265f)));
    if (!ToTheDoor() || !Hold(SDL_SCANCODE_W, 900, [] { return InPlay() && GetPlyrAreaNo() == SynthDisc::kNeighbourRoom; }))
        return false;
    PlaceAt(-58, 58);
    return SubjectPhotographed(kSubjectNextRoom);
}

// A clear saved and loaded: the story's clear, its clear menu's save to the
// card, its title row, and the title menu's load of that save.
bool ClearSavedAndLoaded() {
    using namespace TestMissionRoad;
    return Said(ClearTheStory) && Said(TestMissionRoad::CardSave) && Said(ClearMenuToTitle) && Said(LoadToStartMenu);
}

bool ClearWithPoints() { return PointsFromPhotographs() && ClearSavedAndLoaded(); }

// On the start menu's top page: its points shop, the first extra a clear
// opens that the points pay (accessory 1 of character 0, the shop's
// eleventh row), decide and yes (preselected); cancel, and yes to saving.
constexpr int kFirstClearAccessory = 10;
bool PurchaseSaved() {
    using namespace TestMissionRoad;
    return Said([](std::string* why) { return BuyInShop(kFirstClearAccessory, why); }) && Said(AskShopSave);
}
bool CardSave() { return TestMissionRoad::Said(TestMissionRoad::CardSave); }

// ---------------------------------------------------------------------------
// The film projector's room: a film chosen on its menu goes into the room's
// projector and plays.

// The story's area change into the projector's room (AREA_CHANGE, in an
// event slot: it spans frames), and she is placed in its middle.
constexpr int kCmdAreaChange = 90;
bool IntoProjectorRoom() {
    TestEvent::Bytes change = TestEvent::Cmd(kCmdAreaChange);
    TestData::EventPut16(change, 2, SynthDisc::kProjectorRoom);
    TestData::EventPut16(change, 4, PlyrGetCurWrk()->mh_no);
    if (!EventSlot(change) || !Until(EventSlotEnded, kEnterFrames)) return false;
    PlaceAt(0, 0);
    return Until([] { return InPlay() && GetPlyrAreaNo() == SynthDisc::kProjectorRoom; }, kEnterFrames);
}

// In the projector's room, the first cine film handed over, the film menu.
bool ProjectorMenuWithAFilm() {
    if (!IntoProjectorRoom()) return false;
    EventCommand(TestEvent::Cmd(kCmdItemGet, {kFirstCineFilmItem, 1}));
    return ByCommand(TestEvent::Cmd(kCmdCineMenu), 47);
}

// The first film chosen and yes to the question.
int CineMenuState() { return cine_menu.state; }
bool ChooseFirstFilm() { return FirstRowYes(CineMenuState, CINE_MENU_LIST, CINE_MENU_QUESTION); }
// The film of the first cine film (film table row 0) plays in the room's
// projector: its movie opened, its first picture ready (the projector set up
// and playing; behind the screens a movie's pictures pass in the host's
// time, which the walk does not wait out).
void FirstFilmPlayed() {
    EXPECT_EQ(CineGetFilm(), int(SynthDisc::kFirstCineFilm)) << "the projector of the room does not hold the first film";
    EXPECT_TRUE(Until([] { return CineFlagCheck(0, CINE_FLG_PLAYING | CINE_FLG_WATCHED) != 0; }, kFilmFrames))
        << "the first film did not play in the room's projector";
}

// ---------------------------------------------------------------------------
// The rows

const std::vector<Group>& Groups() {
    static const std::vector<Group> groups = {
        {"StoryMenu",
         From::kPlay,
         {
             {"story menu", 57, "start in play", [] { return PressInto(SDL_SCANCODE_ESCAPE, 57); }, 600,
              Leave::kKeys, {37, 58}, {4546, 4547, 4548, 4550, 4840}},
             {"map page", 58, "the story menu's map row", [] { return MenuRow(58); }, 600, Leave::kKeys, {37, 57},
              {4856, 4861, 4864, 4865, 4866, 4872, 4928}},
             {"map page from the map button", 58, "L2 in play", [] { return PressInto(SDL_SCANCODE_Z, 58); }, 600,
              Leave::kKeys, {37}, {4856, 4861, 4864, 4865, 4866, 4872, 4928}},
             {"item page", 59, "the story menu's item row", [] { return MenuRow(59); }, 600, Leave::kKeys, {37, 57},
              {82, 83, 4579, 4828}},
             {"camera page", 64, "the story menu's camera row", [] { return MenuRow(64); }, 600, Leave::kKeys,
              {37, 57}, {}},
             {"film page", 60, "the story menu's film row", [] { return MenuRow(60); }, 600, Leave::kKeys, {37, 57},
              {4590, 4595, 4828}},
             {"ghost list", 63, "the story menu's ghost list row", [] { return MenuRow(63); }, 600, Leave::kKeys,
              {37, 57}, {}},
         }},
        {"Documents",
         From::kPlay,
         {
             {"documents page", 61, "the story menu's documents row", [] { return MenuRow(61); }, 600,
              Leave::kKeys, {37, 57}, {4828, 4844}},
             {"documents page with a book", 61, "FILE_GET of the first old book, the story menu's documents row",
              [] {
                  EventCommand(Cmd16(kCmdFileGet, 0, kFirstBook));
                  return MenuRow(61);
              },
              900, Leave::kKeys, {37, 57, 84}, {4844, 284}},
             {"document's text", 84, "FILE_GET of the first old book, its row on the story menu's documents page",
              [] { return Document(kFirstBook, 84); }, 900, Leave::kKeys, {37, 57, 61}, {4849}},
             {"document's map", 85, "FILE_GET of the first map, its row on the story menu's documents page",
              [] { return Document(kFirstMap, 85); }, 900, Leave::kKeys, {37, 57, 61, 84}, {4850, 1346}},
         }},
        {"Memos",
         From::kPlay,
         {
             {"memo menu's first visit", 87, "MEMO_MENU_OPEN after the first memo is handed over, the first time",
              [] { return MemoMenu(87); }, 600, Leave::kKeys, {37, 62, 86}, {4826}, {}, FirstVisitNoteReady},
             {"memo menu", 62, "MEMO_MENU_OPEN after the first memo is handed over", [] { return MemoMenu(62); }, 600,
              Leave::kKeys, {37, 86}, {4584, 2023, 1973, 2033, 2028}},
             {"memo's pages", 86, "MEMO_MENU_OPEN, decide on the tab and on the first memo's row", MemoPages, 600,
              Leave::kKeys, {37, 62}, {1927}},
         }},
        {"Door",
         From::kPlay,
         {
             {"door", 34, "forward and decide at the first room's door", ToTheDoor, 900, Leave::kWalkOn, {},
              {5521, 7267, 7268}},
         }},
        {"Photograph",
         From::kPlay,
         {
             {"photograph", 33, "the shutter with the camera raised", Photograph, 600, Leave::kItself, {}, {}},
             // The near subject's hint picture shows, then its message waits
             // for the player.
             {"photograph of a subject", 33,
              "PLYR_POS_SET to the first room's north-east corner, SET_PHOTOABLE_ of its near subject, the camera "
              "raised and turned onto it, the shutter",
              [] {
                  PlaceAt(50, 50);
                  return PhotographSubject(kSubjectNear);
              },
              900, Leave::kKeys, {}, {1822}, {}, HintMessageOpen},
         }},
        {"SavePoint",
         From::kPlay,
         {
             {"save point", 41, "decide at the first room's save point", ToTheSavePoint, 600, Leave::kKeys, {69},
              {4613}},
             {"card save screen", 69, "the save point's save row", SaveRow, 600, Leave::kKeys, {41},
              {4607, 4648, 4834, 4842}},
         }},
        {"Story",
         From::kPlay,
         {
             {"room reload", 36, "SET_HAICHI_ID of the room she is in",
              [] { return ByCommand(Cmd16(kCmdSetHaichi, SynthDisc::kFirstRoom, 0), 36); }, 300, Leave::kItself, {},
              {}},
             {"peeping", 45, "PEEPING_REQUEST of view 0", [] { return ByCommand(Cmd16(kCmdPeeping, 0, 0), 45); }, 600,
              Leave::kKeys, {}, {}},
             {"film projector menu", 47, "CINE_MENU_START", [] { return ByCommand(TestEvent::Cmd(kCmdCineMenu), 47); },
              600, Leave::kKeys, {}, {4606}},
             {"story movie", 90, "MOVIE_PLAY of scene 0, a movie",
              [] { return ByCommand(TestEvent::Cmd(kCmdMoviePlay, {0}), 39); }, 600, Leave::kItself, {39, 67}, {},
              {2427}},
             {"story scene", 89, "MOVIE_PLAY of scene 12, a real-time scene",
              [] { return ByCommand(TestEvent::Cmd(kCmdMoviePlay, {12}), 39); }, 600, Leave::kItself, {39, 66},
              {2463}},
             {"develop screen", 38, "DEVELOP_REQUEST", [] { return ByCommand(TestEvent::Cmd(kCmdDevelop), 38); }, 600,
              Leave::kKeys, {}, {4589, 4841}},
             {"develop screen with a film", 38,
              "SHOOT_DEVELOP_FILM of the first special film, GET_DEVELOP_FILM, DEVELOP_REQUEST", DevelopScreenWithFilm,
              // The player's first key, decide, asks whether to develop the
              // film, and the second (yes) develops it.
              900, Leave::kKeys, {65}, {4589, 4841, 1822, 1824}},
             {"tape scene", kNoPhase, "TAPE_START in an event slot", [] { return TapeScene(false); }, 600,
              Leave::kKeys, {}, {4605}, {}, nullptr, nullptr, EventSlotEnded},
             // Its keys choose the tape and play it to the end of its voice;
             // its walk without files goes without the voice (the list's
             // layout is the row above's).
             {"tape scene with a tape", kNoPhase, "ITEM_GET of the first tape, TAPE_START in an event slot",
              [] { return TapeScene(true); }, 900, Leave::kKeys, {}, {}, {SynthDisc::kTapeVoice}, nullptr,
              PlayFirstTape, EventSlotEnded, FirstTapeHeard},
         }},
        // A film chosen in the projector's room, which the walk enters by
        // the story's area change: a game of its own. Its keys choose the
        // film, which plays once the menu has closed; its walk without files
        // goes without the film (the menu's layout is the story's row's).
        {"Projector",
         From::kPlay,
         {
             {"film projector menu with a film", 47,
              "AREA_CHANGE to the projector's room, ITEM_GET of the first cine film, CINE_MENU_START",
              ProjectorMenuWithAFilm, 900, Leave::kKeys, {}, {}, {SynthDisc::kFirstCineFilm}, nullptr,
              ChooseFirstFilm, nullptr, FirstFilmPlayed},
         }},
        // The film of the story's rows is developed there by the player's
        // keys: this one is walked in a game of its own.
        {"Develop",
         From::kPlay,
         {
             {"film developed", 65,
              "the develop screen with the first special film, decide on it and decide on yes to its question",
              DevelopFilm, 900, Leave::kKeys, {38}, {1823, 1825}},
         }},
        {"Puzzles",
         From::kPlay,
         {
             {"puzzle without its item", 71, "PUZZLE_START of the ring puzzle without its ring",
              [] { return Puzzle(0, 0, 0, 71); }, 600, Leave::kKeys, {12, 49}, {kMessageWindow}},
             {"ring puzzle", 73, "ITEM_GET of its ring, PUZZLE_START", [] { return Puzzle(0, 0, 47, 73); }, 600,
              Leave::kKeys, {12, 49, 95, 96}, {4780, kMessageWindow}},
             {"crest puzzle", 74, "ITEM_GET of its crest, PUZZLE_START", [] { return Puzzle(1, 0, 46, 74); }, 600,
              Leave::kKeys, {12, 49, 97, 98}, {4790, kMessageWindow}},
             {"sliding puzzle", 72, "ITEM_GET of its piece, PUZZLE_START", [] { return Puzzle(2, 0, 43, 72); }, 1200,
              Leave::kKeys, {12, 49, 91, 92, 93}, {4795, kMessageWindow}},
             {"crest puzzle: retry", 99, "ITEM_GET of its crest, PUZZLE_START, a crest moved and circle",
              CrestRetry, 600, Leave::kKeys, {12, 49, 74, 97, 98}, {}},
             {"sliding puzzle: retry", 94, "ITEM_GET of its piece, PUZZLE_START, a piece slid and circle",
              SlidingRetry, 1200, Leave::kKeys, {12, 49, 72, 91, 92, 93}, {}},
             {"stone puzzle", 75, "PUZZLE_START", [] { return Puzzle(3, 0, 0, 75); }, 600, Leave::kKeys,
              {12, 49, 100, 101, 103, 117}, {4810, kMessageWindow}},
             {"stone puzzle: a stone taken off", 102,
              "PUZZLE_START, decide on a pedestal and on a stone, decide on that pedestal again and yes",
              StoneTakenOff, 600, Leave::kKeys, {12, 49, 75, 100, 101, 103, 117}, {}},
             {"stone puzzle solved", 116, "PUZZLE_START, each stone onto its own pedestal", StoneSolved, 600,
              Leave::kKeys, {12, 49, 75, 100, 101, 103, 117}, {}, {}, nullptr, nullptr, nullptr,
              [] { EXPECT_EQ(GetPuzzleClearInfo(3, 0), 1) << "the stone puzzle was not marked solved"; }},
             {"candle puzzle", 76, "PUZZLE_START", [] { return Puzzle(4, 0, 0, 76); }, 600, Leave::kKeys,
              {12, 49, 104, 105}, {4815, kMessageWindow}},
         }},
        // The candle's monochrome switch (48) runs between a fade out and a
        // fade in and returns to play by itself.
        {"Candle",
         From::kPlay,
         {
             CandleRow("candle lit: colour", "ITEM_GET and ITEM_USE of the candle oil, SET_CANDLE_ENABLE",
                       [] { return CandleOn(false); }, false, {SynthDisc::kCandlePictures}),
             CandleRow("candle burnt out: monochrome",
                       "ITEM_GET and ITEM_USE of the candle oil, SET_CANDLE_POWER 0, SET_CANDLE_ENABLE",
                       [] { return CandleOn(true); }, true),
             CandleRow("candle relit: colour again", "the candle burnt out, then ITEM_GET and ITEM_USE of the candle oil",
                       CandleRelit, false),
         }},
        {"GameOver",
         From::kPlay,
         {
             {"game over", 10, "GAMEOVER_REQUEST", [] { return ByCommand(TestEvent::Cmd(kCmdGameOver), 10); }, 1800,
              Leave::kKeys, {5, 8, 15, 24, 40, 78}, {4648}, {2634}},
         }},
        {"GameOverAlbum",
         From::kPlay,
         {
             {"album after a game over", 8, "GAMEOVER_REQUEST and its menu's album row", GameOverAlbum, 1800,
              Leave::kKeys, {5, 10, 15, 24, 40, 78}, {4016}, {4015}},
             {"album: copy", 25, "decide on the photograph on the album's pages",
              [] { return GameOverAlbumPages() && PressInto(SDL_SCANCODE_SPACE, 25); }, 1200, Leave::kKeys,
              {5, 8, 10, 15, 24, 33, 40, 78}, {}},
             {"album: save", 27,
              "a photograph copied into a new album after a game over, its menu's save row",
              GameOverAlbumSave, 1800, Leave::kKeys, {5, 8, 10, 15, 24, 25, 26, 33, 40, 78}, {}},
         }},
        {"AlbumMenu",
         From::kPlay,
         {
             {"album menu", 26, "a photograph, the game over's album and square on its pages", GameOverAlbumMenu, 1200,
              Leave::kKeys, {5, 8, 10, 15, 24, 25, 33, 40, 53, 78}, {}},
             {"album: zoom", 53, "the album menu's first row, with the photograph",
              [] { return GameOverAlbumRow(0, 53); }, 1200, Leave::kKeys, {5, 8, 10, 15, 24, 25, 26, 33, 40, 78}, {}},
             {"album zoom: sort", 79, "the album menu's first row, with the photograph, square in the zoom",
              [] { return GameOverAlbumRow(0, 53) && Ready(53) && PressInto(SDL_SCANCODE_Q, 79); }, 1200,
              Leave::kKeys, {5, 8, 10, 15, 24, 25, 26, 33, 40, 53, 78}, {}},
             {"album zoom: erase question", 106, "the album menu's first row, with the photograph, circle in the zoom",
              [] { return GameOverAlbumRow(0, 53) && Ready(53) && PressInto(kCircle, 106); }, 1200, Leave::kKeys,
              {5, 8, 10, 15, 24, 25, 26, 33, 40, 53, 78}, {}},
             {"album: sort", 52, "the album menu's second row, with the photograph",
              [] { return GameOverAlbumRow(1, 52); }, 1200, Leave::kKeys, {5, 8, 10, 15, 24, 25, 26, 33, 40, 78}, {}},
             {"album: help", 54, "the album menu's third row, with the photograph",
              [] { return GameOverAlbumRow(2, 54); }, 1200, Leave::kKeys, {5, 8, 10, 15, 24, 25, 26, 33, 40, 78},
              {4826}},
         }},
        {"GameClear",
         From::kPlay,
         {
             {"game clear", 42, "GAME_CLEAR_", [] { return ByCommand(TestEvent::Cmd(kCmdGameClear, {0}), 42); }, 1800,
              Leave::kKeys, {5, 15, 43, 67, 69, 90}, {4648}, {2634}},
         }},
        {"Title",
         From::kTitle,
         {
             {"title menu", 17, "decide at the title's top", TitleMenu, 600, Leave::kKeys, {9, 29, 30, 32, 51}, {}},
             {"new game's difficulty", 51, "the title menu's new game", [] { return TitleItem(0, 51); }, 1800,
              Leave::kKeys, {9, 17, 29, 30, 32}, {}},
             {"load game from the title", 68, "the title menu's load game", [] { return TitleItem(1, 68); }, 1800,
              Leave::kKeys, {9, 17, 29}, {4607, 4842, 4016}},
             {"video mode", 18, "the title menu's video mode", [] { return TitleItem(4, 18); }, 900, Leave::kKeys,
              {6, 15, 17}, {}},
             {"attract movie", 16, "thirty idle seconds at the title's top", AttractMovie, 1200, Leave::kItself,
              {67, 90}, {}},
         },
         false,
         // The room backdrop holds the attract movie back unless asked.
         "[title]\nattract_movie = 1\n"},
        {"Options",
         From::kTitle,
         {
             // From the title the options stand over the title's movie
             // under its cover; their help window under the rows.
             {"options", 19, "the title menu's options", [] { return TitleItem(3, 19); }, 900, Leave::kKeys,
              {7, 17, 20}, {kOptionTop, kMessageWindow, kCover}, {kTitleMovie}},
             {"options: system", 20, "the options' first row", [] { return OptionRow(0, 20); }, 900, Leave::kKeys,
              {7, 17, 19}, {kOptionSystem}},
             {"options: controls", 22, "the options' second row", [] { return OptionRow(1, 22); }, 900, Leave::kKeys,
              {7, 17, 19}, {kOptionControls}},
             {"options: brightness", 21, "the options' third row", [] { return OptionRow(2, 21); }, 900,
              Leave::kKeys, {7, 17, 19}, {kOptionBrightness}},
             {"options: buttons", 23, "the options' fourth row", [] { return OptionRow(3, 23); }, 900, Leave::kKeys,
              {7, 17, 19}, {kOptionButtons}},
         }},
        {"Album",
         From::kTitle,
         {
             {"album", 8, "the title menu's album", [] { return TitleItem(2, 8); }, 1800, Leave::kKeys, {17, 24, 78},
              {4016}, {4015}},
             {"album: load", 28, "the title menu's album, no (load) to its opening question", AlbumLoad, 1800,
              Leave::kKeys, {8, 17, 24, 78}, {}},
         }},
        {"StartMenu",
         From::kTitle,
         {
             {"start menu", 80, "a new game with a clear behind it", StartMenu, 1800, Leave::kKeys,
              {9, 17, 29, 30, 32, 51, 55, 107}, {}},
             {"start menu: difficulty", 107, "the start menu's first row", [] { return StartMenuRow(0, 107); }, 1800,
              Leave::kKeys, {9, 17, 29, 30, 32, 51, 55, 80}, {}},
             {"start menu: missions", 83, "the start menu's mission row", [] { return StartMenuRow(2, 83); }, 1800,
              Leave::kKeys, {9, 17, 29, 30, 31, 32, 51, 55, 80, 114}, {2670}},
             {"start menu: costumes", 108, "the start menu's costume row", [] { return StartMenuRow(3, 108); }, 1800,
              Leave::kKeys, {9, 12, 17, 29, 51, 55, 80, 118}, {}},
             {"start menu: points shop", 109, "the start menu's shop row", [] { return StartMenuRow(4, 109); }, 1800,
              Leave::kKeys, {9, 12, 17, 29, 51, 55, 80, 81}, {}},
             {"start menu: gallery", 82, "the start menu's gallery row", [] { return StartMenuRow(5, 82); }, 1800,
              Leave::kKeys, {9, 12, 17, 29, 51, 55, 80, 111, 112}, {}},
             {"gallery: an ending replayed", 56, "the gallery's first ending row", [] { return GalleryRow(2, 56); },
              1800, Leave::kKeys, {9, 12, 17, 29, 51, 55, 67, 80, 82, 90, 111}, {}, {2490}},
             {"gallery: an information page", 113, "the gallery's first information row",
              [] { return GalleryRow(4, 113); }, 1800, Leave::kKeys, {9, 12, 17, 29, 51, 55, 80, 82, 111}, {}},
         },
         true},
        {"Pause",
         From::kPlay,
         {
             // The game's own pause window, as it runs without the port's
             // menu host: it waits for the player. Without its layout it
             // opens and closes by itself, and play goes on.
             {"pause window", 44, "select in play", [] { return PressInto(SDL_SCANCODE_TAB, 44); }, 300,
              Leave::kKeys, {}, {4829}},
             // Its options stand over the paused picture, on the menu
             // backdrop with its pictures and the cover.
             {"pause window: options", 19, "select in play, the pause window's options", PauseWindowOptions, 900,
              Leave::kKeys, {7, 20, 44}, {kOptionTop, kMessageWindow, 4546, 4547, 4548, kCover}},
             {"pause window: options' system", 20, "select in play, the pause window's options, their first row",
              [] { return PauseOptionRow(0, 20); }, 900, Leave::kKeys, {7, 19, 44}, {kOptionSystem}},
             {"pause window: options' controls", 22, "select in play, the pause window's options, their second row",
              [] { return PauseOptionRow(1, 22); }, 900, Leave::kKeys, {7, 19, 44}, {kOptionControls}},
             {"pause window: options' brightness", 21,
              "select in play, the pause window's options, their third row", [] { return PauseOptionRow(2, 21); },
              900, Leave::kKeys, {7, 19, 44}, {kOptionBrightness}},
             {"pause window: options' buttons", 23, "select in play, the pause window's options, their fourth row",
              [] { return PauseOptionRow(3, 23); }, 900, Leave::kKeys, {7, 19, 44}, {kOptionButtons}},
             // Its quit asks in the message window.
             {"pause window: quit to the title", 44, "select in play", [] { return PressInto(SDL_SCANCODE_TAB, 44); },
              900, Leave::kKeys, {5, 15}, {kMessageWindow}, {}, nullptr, PauseQuit},
         }},
        {"PointsShopSave",
         From::kStartMenu,
         {
             {"points shop: save after a purchase", 110,
              "photographs for points, a clear saved and loaded, the shop's first affordable extra bought, cancel "
              "and yes",
              PurchaseSaved, 900, Leave::kKeys, {12, 69, 81, 109}, {}, {}, nullptr, CardSave},
         },
         false,
         "",
         false,
         ClearWithPoints},
        {"PauseMenu",
         From::kPlay,
         {
             {"pause menu", 44, "select in play, the port's pause menu", PauseMenu, 600, Leave::kKeys, {}, {}, {},
              PauseMenuReady},
             // Behind the port's options menu the pause shows the options'
             // background: the menu backdrop's layout and pictures, and the
             // cover.
             {"pause menu: options and back", 44, "select in play, the port's pause menu", PauseMenu, 600,
              Leave::kKeys, {}, {4546, 4547, 4548, 4648}, {}, PauseMenuReady, PauseOptionsAndBack},
             {"pause menu: quit to the title", 44, "select in play, the port's pause menu", PauseMenu, 900,
              Leave::kKeys, {5, 15}, {}, {}, PauseMenuReady, PauseQuit},
         },
         false,
         kSmallWindow,
         true},
        {"OptionsMenu",
         From::kTitle,
         {
             {"options menu from the title", 17, "the title menu's options, the port's options menu",
              TitleOptionsMenu, 900, Leave::kKeys, {}, {}, {}, [] { return !PortOptionsClosed(); }, nullptr,
              PortOptionsClosed},
         },
         false,
         kSmallWindow,
         true},
    };
    return groups;
}
const bool kRegistered = Register(Groups);

// ---------------------------------------------------------------------------
// Phases without a row of their own, and why

struct NoRow {
    std::vector<int> phases;
    const char* why;
    // Walked as steps of rows: each phase is named as a step of some row
    // (and the walk checks that it runs there).
    bool a_step = false;
    // Phases of the boot chain, which the boot case checks.
    bool booted = false;
};

// The boot chain after the game system starts: the root, the controller
// check, the language choice, the boot with its shared-data load and its
// automatic load, the logos, and the title's top screen.
const std::vector<int> kBootChain = {0, 1, 2, 3, 13, 14, 4, 5, 15};

const std::vector<NoRow> kPhasesWithoutRows = {
    {{0}, "the root: every frame's own work around the screens, not a screen"},
    {{1, 2, 3, 13, 14, 4},
     "the boot chain, which the boot case walks to the title and checks ran in its order: the language taken, "
     "the automatic load's question answered and the logos ended with the player's keys",
     false,
     true},
    {{5, 15}, "the title's root and top screen, where every out-of-game walk starts and comes back to", true},
    {{6}, "the video mode's root, a step of its row (18)", true},
    {{7}, "the options' root, a step of their rows (19 to 23)", true},
    {{9, 29, 30}, "the steps of every new game into play, walked at the start of every in-game walk", true},
    {{32}, "ordinary play, where every in-game walk starts and comes back to", true},
    {{12},
     "the message phase linked under a screen that asks: a step of the puzzle rows, of the start menu's rows "
     "(its question on the way back to the title) and of the mission list's rows after a mission (its question to "
     "save before leaving)",
     true},
    {{37}, "the story menu's root, a step of its pages' rows", true},
    {{39, 66, 67}, "the scene and movie phases' chooser and roots, steps of the story scene and movie rows (89, 90)",
     true},
    {{40}, "the game-over menu, a step of the game over rows after phase 10", true},
    {{43}, "the clear menu, a step of the game clear row after phase 42", true},
    {{70}, "the clear menu's child, which does nothing: the clear menu (43) runs in its own phase, and nothing asks "
           "for 70"},
    {{49, 91, 92, 93, 95, 96, 97, 98, 100, 101, 103, 104, 105, 117},
     "the puzzles' root and their pages, steps of the puzzle rows", true},
    {{24, 78}, "the album's opening and its questions, steps of the album rows", true},
    {{55, 81}, "the start menu's roots, steps of its rows", true},
    {{111, 112}, "the gallery's list and picture view, steps of the gallery rows", true},
    {{118}, "the costume's variants, a step of the costumes row", true},
    {{35},
     "the night change, asked for only in the heroine's house (areas from 47): the synthetic disc's rooms are 1 "
     "and 2, the first mission's 5 and the film projector's 28, where SET_NIGHT_FLG is refused"},
    {{46},
     "the tape scene's phase: TAPE_START runs its handlers inside the event command, and nothing asks for the "
     "phase (CassetteMenuReq has no caller); the tape scene rows walk the screen inside the command"},
    {{88},
     "the ghost list's bonus page: the ghost list asks for it once 50 ghosts have been photographed "
     "(SoulListGetNewBonus), and the synthetic disc has one ghost"},
};

// Every phase of the tree has its row or is named above with the reason it
// has none, once; a phase said to be a step is named as a step of a row.
TEST(PhaseWalk, EveryPhaseHasARowOrAReason) {
    std::map<int, std::string> seen;
    std::set<int> steps;
    for (const Group* g : AllGroups())
        for (const Row& r : g->rows) {
            if (r.phase != kNoPhase) seen.emplace(r.phase, r.name);
            steps.insert(r.steps.begin(), r.steps.end());
        }
    for (const NoRow& n : kPhasesWithoutRows)
        for (int phase : n.phases) {
            EXPECT_FALSE(seen.count(phase)) << "phase " << phase << " has a row (" << seen[phase]
                                            << ") and a reason to have none";
            seen.emplace(phase, n.why);
            if (n.a_step) {
                EXPECT_TRUE(steps.count(phase)) << "phase " << phase << " is a step of no row: " << n.why;
            }
            if (n.booted) {
                EXPECT_TRUE(std::find(kBootChain.begin(), kBootChain.end(), phase) != kBootChain.end())
                    << "phase " << phase << " is not in the boot chain: " << n.why;
            }
        }
    for (int phase = 0; phase < GPHASE_MAX; ++phase)
        EXPECT_TRUE(seen.count(phase)) << "phase " << phase << " has no row and no reason";
}

TEST(PhaseWalk, Boot) { WalkBoot(kBootChain); }
TEST(PhaseWalk, StoryMenu) { WalkGroup("StoryMenu"); }
TEST(PhaseWalk, StoryMenuFilesAbsent) { WalkGroupWithout("StoryMenu"); }
TEST(PhaseWalk, Documents) { WalkGroup("Documents"); }
TEST(PhaseWalk, DocumentsFilesAbsent) { WalkGroupWithout("Documents"); }
TEST(PhaseWalk, Memos) { WalkGroup("Memos"); }
TEST(PhaseWalk, MemosFilesAbsent) { WalkGroupWithout("Memos"); }
TEST(PhaseWalk, Door) { WalkGroup("Door"); }
TEST(PhaseWalk, DoorFilesAbsent) { WalkGroupWithout("Door"); }
TEST(PhaseWalk, Photograph) { WalkGroup("Photograph"); }
TEST(PhaseWalk, PhotographFilesAbsent) { WalkGroupWithout("Photograph"); }
TEST(PhaseWalk, SavePoint) { WalkGroup("SavePoint"); }
TEST(PhaseWalk, SavePointFilesAbsent) { WalkGroupWithout("SavePoint"); }
TEST(PhaseWalk, Story) { WalkGroup("Story"); }
TEST(PhaseWalk, StoryFilesAbsent) { WalkGroupWithout("Story"); }
TEST(PhaseWalk, Projector) { WalkGroup("Projector"); }
TEST(PhaseWalk, ProjectorFilesAbsent) { WalkGroupWithout("Projector"); }
TEST(PhaseWalk, Develop) { WalkGroup("Develop"); }
TEST(PhaseWalk, DevelopFilesAbsent) { WalkGroupWithout("Develop"); }
TEST(PhaseWalk, Puzzles) { WalkGroup("Puzzles"); }
TEST(PhaseWalk, PuzzlesFilesAbsent) { WalkGroupWithout("Puzzles"); }
TEST(PhaseWalk, Candle) { WalkGroup("Candle"); }
TEST(PhaseWalk, CandleFilesAbsent) { WalkGroupWithout("Candle"); }
TEST(PhaseWalk, GameOver) { WalkGroup("GameOver"); }
TEST(PhaseWalk, GameOverFilesAbsent) { WalkGroupWithout("GameOver"); }
TEST(PhaseWalk, GameOverAlbum) { WalkGroup("GameOverAlbum"); }
TEST(PhaseWalk, GameOverAlbumFilesAbsent) { WalkGroupWithout("GameOverAlbum"); }
TEST(PhaseWalk, AlbumMenu) { WalkGroup("AlbumMenu"); }
TEST(PhaseWalk, AlbumMenuFilesAbsent) { WalkGroupWithout("AlbumMenu"); }
TEST(PhaseWalk, GameClear) { WalkGroup("GameClear"); }
TEST(PhaseWalk, GameClearFilesAbsent) { WalkGroupWithout("GameClear"); }
TEST(PhaseWalk, Title) { WalkGroup("Title"); }
TEST(PhaseWalk, TitleFilesAbsent) { WalkGroupWithout("Title"); }
TEST(PhaseWalk, Options) { WalkGroup("Options"); }
TEST(PhaseWalk, OptionsFilesAbsent) { WalkGroupWithout("Options"); }
TEST(PhaseWalk, Album) { WalkGroup("Album"); }
TEST(PhaseWalk, AlbumFilesAbsent) { WalkGroupWithout("Album"); }
TEST(PhaseWalk, StartMenu) { WalkGroup("StartMenu"); }
TEST(PhaseWalk, StartMenuFilesAbsent) { WalkGroupWithout("StartMenu"); }
TEST(PhaseWalk, Pause) { WalkGroup("Pause"); }
TEST(PhaseWalk, PauseFilesAbsent) { WalkGroupWithout("Pause"); }
TEST(PhaseWalk, PointsShopSave) { WalkGroup("PointsShopSave"); }
TEST(PhaseWalk, PauseMenu) { WalkGroup("PauseMenu"); }
TEST(PhaseWalk, PauseMenuFilesAbsent) { WalkGroupWithout("PauseMenu"); }
TEST(PhaseWalk, OptionsMenu) { WalkGroup("OptionsMenu"); }

}  // namespace PhaseWalkCases
