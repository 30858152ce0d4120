// The first room's save point, the starting items beyond the camera and the
// plain film, and the words of the screens play opens.
#include "tools/synthdisc/synthdisc_play.h"

#include "support/event_script.h"
#include "support/map_files.h"
#include "tools/synthdisc/synthdisc_rooms.h"

namespace SynthDisc {

namespace {

constexpr int kItemGet = 35;      // ITEM_GET item, count
constexpr int kAreaIn = 0;        // PLYR_AREAIN priority, label
constexpr int kPushPad = 23;      // PUSH_PAD action
constexpr int kGameDataSave = 117;
constexpr int kEndedState = 5;
// A region section of a kind the room's other sections do not use.
constexpr uint16_t kSavePointKind = 2;

}  // namespace

void AddPlayScreens(TestData::DataSet& set) {
    AddMenuPages(set);
    AddMapScreen(set);
    AddSaveScreens(set);
}

Bytes StartingItems() { return TestEvent::Cmd(kItemGet, {kSlowFilmItem, kSlowFilmRolls}); }

// Decide in the save point's square opens the save point menu (while no
// ghost is active); once it has run, the event is armed again. The root
// event stays open (its close never holds), so that its sub-events keep
// their conditions once its own script has run.
void AddSavePointEvent(std::map<int, TestData::EventStreams>& events) {
    TestData::EventStreams& root = events[0];
    root.close = TestEvent::False();
    root.subs.push_back(kSavePointEvent);
    TestData::EventStreams save;
    TestData::EventBytes in_square = TestEvent::Cond(kAreaIn, {1});
    // Label: the room's region file number x 1000 + the section's index.
    TestData::EventPut32(in_square, 4, (kFirstRoom + 10) * 1000 + kSavePointSection);
    save.open = TestData::EventJoin({in_square, TestEvent::Cond(kPushPad)});
    save.exec = TestEvent::Cmd(kGameDataSave);
    save.end = TestEvent::Reboot(kEndedState);
    save.parents = {0};
    events[kSavePointEvent] = save;
}

TestData::RegionSection SavePointSection(int file_no) {
    return {kSavePointKind, uint32_t(file_no * 1000 + kSavePointSection), {}};
}

void AddSavePointRect(int room, TestData::RegionSpec& region) {
    if (room != kFirstRoom) return;
    // The rectangles of a file lie in ascending order of their sections' kinds.
    const TestData::RegionRect square =
        TestData::RegionSquare(kSavePointSection, kSavePoint[0], kSavePoint[1], kSavePoint[2], kSavePoint[3]);
    auto at = region.rects.begin();
    while (at != region.rects.end() && region.sections[size_t(at->section)].kind <= kSavePointKind) ++at;
    region.rects.insert(at, square);
}

const std::map<std::pair<int, int>, std::string>& PlayTexts() {
    static const std::map<std::pair<int, int>, std::string> texts = {
        // The story menu's help lines (group 110, by page).
        {{110, 0}, "THE MAP OF THE HOUSE."},
        {{110, 1}, "WHAT YSA CARRIES."},
        {{110, 2}, "THE CAMERA'S UPGRADES."},
        {{110, 3}, "THE PHOTOGRAPHS TAKEN."},
        {{110, 4}, "THE DOCUMENTS FOUND."},
        {{110, 5}, "THE MEMOS."},
        {{110, 6}, "THE GHOSTS MET."},
        // Item names (86) and their help lines (85), by the items' name
        // numbers: the slow film, the plain film and the camera.
        {{86, 0}, "SLOW FILM"},
        {{86, 1}, "PLAIN FILM"},
        {{86, 11}, "CAMERA"},
        {{85, 0}, "A SLOW FILM: WEAK BUT PLENTIFUL."},
        {{85, 1}, "THE PLAIN FILM THE CAMERA CAME WITH."},
        {{85, 11}, "THE SPIRIT GLASS."},
        // The item page's questions and notices (97).
        {{97, 0}, "THIS CANNOT BE USED."},
        {{97, 1}, "LOAD THIS FILM?"},
        {{97, 2}, "USE THIS ITEM?"},
        {{97, 3}, "NOT NOW."},
        {{97, 4}, "THIS FILM IS ALREADY LOADED."},
        {{97, 5}, "NOTHING IS HELD."},
        // The film page (103, 130): notices, separators, the subjects' title.
        {{103, 0}, "NO PHOTOGRAPH IS KEPT."},
        {{103, 1}, "DELETE THIS PHOTOGRAPH?"},
        {{103, 2}, "A KEPT PHOTOGRAPH CANNOT BE DELETED."},
        {{103, 3}, ":"},
        {{103, 4}, "SUBJECTS"},
        {{130, 6}, "/"},
        // The rooms' names (122, by place; the card's slot screens name a
        // save's place by its chapter, 0 at first) and their area's (0, by
        // room).
        {{122, kFirstRoomPlace}, "FIRST ROOM"},
        {{122, kFirstRoomPlace + 1}, "NEIGHBOUR ROOM"},
        {{0, kFirstRoom}, "SYNTHETIC HOUSE"},
        // The save point menu's rows and questions (105, 102) and the slot
        // screens' words (105).
        {{105, 0}, "SAVE THE GAME"},
        {{105, 1}, "OPEN THE ALBUM"},
        {{105, 3}, "LEAVE"},
        {{105, 4}, "SAVE THE GAME HERE?"},
        {{105, 5}, "OPEN THE ALBUM?"},
        {{105, 7}, "LEAVE THE SAVE POINT?"},
        // The save point's question on every row, which is also the pause
        // window's question before quitting.
        {{102, 3}, "ARE YOU SURE?"},
        {{105, 8}, "MEMORY CARD SLOT"},
        {{105, 9}, "-"},
        {{105, 10}, "DIFFICULTY"},
        {{105, 11}, ":"},
        {{105, 12}, "EASY"},
        {{105, 13}, "NORMAL"},
        {{105, 14}, "HARD"},
        {{105, 15}, "NIGHTMARE"},
        {{105, 16}, "YSA"},
        {{105, 41}, "MISSION"},
        {{105, 42}, "MISSION DATA"},
        {{105, 43}, "DAMAGED DATA"},
        // The card machines' messages (131) beyond those the boot's
        // automatic load shows.
        {{131, 1}, "MEMORY CARD 1 WAS TAKEN OUT."},
        {{131, 3}, "MEMORY CARD 1 IS NOT FORMATTED.\nFORMAT IT?"},
        {{131, 4}, "FORMATTING MEMORY CARD 1."},
        {{131, 5}, "MEMORY CARD 1 COULD NOT BE FORMATTED."},
        {{131, 7}, "THE GAME COULD NOT BE SAVED."},
        {{131, 8}, "THE GAME WAS SAVED."},
        {{131, 10}, "CHOOSE WHERE TO SAVE."},
        {{131, 11}, "OVERWRITE THIS SAVE?"},
        {{131, 13}, "MEMORY CARD 1 IS NOT FORMATTED."},
        {{131, 14}, "LOAD THIS GAME?"},
        {{131, 16}, "THE GAME WAS LOADED."},
        {{131, 18}, "MAKING THE SAVE DATA."},
        {{131, 19}, "THE SAVE DATA COULD NOT BE MADE."},
        {{131, 20}, "THE GAME WAS SAVED."},
        {{131, 21}, "MAKE SAVE DATA ON MEMORY CARD 1?"},
        {{131, 22}, "THE SAVE DATA IS DAMAGED.\nREPLACE IT?"},
        {{131, 23}, "MEMORY CARD 1 HAS NO ROOM\nFOR THE SAVE DATA."},
        {{131, 24}, "NO SAVE DATA ON MEMORY CARD 1."},
        {{131, 30}, "SAVING. DO NOT TAKE OUT\nMEMORY CARD 1."},
        {{131, 31}, "SAVE IN THIS EMPTY SLOT?"},
        {{131, 32}, "LOADING THE GAME."},
        {{131, 33}, "NO GAME IS SAVED ON MEMORY CARD 1."},
        {{131, 34}, "CHOOSE A GAME TO LOAD."},
        {{131, 52}, "THIS GAME CANNOT BE LOADED."},
        {{131, 57}, "MEMORY CARD 1 WAS FORMATTED."},
    };
    return texts;
}

}  // namespace SynthDisc
