// The first mission: its event script, the heroine's mission costume, the
// squares of its room, and the mission screens (the list with its sub-menu,
// its backdrop, the loading screen's texts, the start screen, the notice,
// clear and failed screens), each once per language but the backdrop, with
// their words. The mission's room itself is one of the disc's rooms
// (synthdisc_rooms.cpp).
#include "tools/synthdisc/synthdisc_missions.h"

#include "tools/synthdisc/synthdisc_characters.h"
#include "tools/synthdisc/synthdisc_pages.h"
#include "tools/synthdisc/synthdisc_rooms.h"

#include "support/event_script.h"
#include "support/map_files.h"

#include <string>
#include <vector>

namespace SynthDisc {

namespace {

// The mission costume: play in mission mode dresses her in her first
// costume's first variant (entry 2), whose body is this file.
constexpr uint32_t kMissionCostumeBody = 6522;

// The mission screens' layouts (+ language but the backdrop).
constexpr uint32_t kListFile = 4729, kListBackdrop = 4734, kLoadingTexts = 4735, kNoticeFile = 4740,
                   kClearFile = 4745, kFailedFile = 4750, kStartFile = 4755;

// Event commands and conditions.
constexpr int kItemGet = 35, kPlyrPosSet = 2, kPlyrRotSet = 4, kMissionStart = 143, kMissionClear = 144,
              kGameOverRequest = 135, kItemReset = 151, kMissionSetUp = 225;
constexpr int kAreaIn = 0, kFinderMode = 31;
// The missions of the ten groups (4, 3, 1, 3, 1, 4, 1, 4, 2 and 1).
constexpr int kMissionCount = 24;
constexpr int kCameraItem = 8;
constexpr int kInFinder = 1;
// A region section of the kind the save point's square uses.
constexpr uint16_t kSquareKind = 2;

constexpr uint32_t kPanel = Rgb(22, 26, 40), kGold = Rgb(236, 206, 140), kLight = Rgb(230, 220, 200);
constexpr uint32_t kDim = Rgb(60, 64, 86), kRed = Rgb(170, 50, 50);

int Label(int section) { return (kMissionRoom + 10) * 1000 + section; }

TestData::EventBytes InSquare(int section) {
    TestData::EventBytes in = TestEvent::Cond(kAreaIn, {1});
    TestData::EventPut32(in, 4, Label(section));
    return in;
}

// The root event arms the mission as its script does: the camera handed
// over, the mission's items and health set, the heroine placed where the
// story's first room places her, and the start screen asked for. It stays
// open so that its two sub-events keep watching her: raising the camera in
// the target square clears the mission, stepping into the dark corner ends
// it with a game over.
std::map<int, TestData::EventStreams> MissionEvents() {
    TestData::EventBytes place = TestEvent::Cmd(kPlyrPosSet);
    TestData::EventPut16(place, 2, kPlayerStartX);
    TestData::EventPut16(place, 4, kPlayerStartZ);
    TestData::EventBytes face = TestEvent::Cmd(kPlyrRotSet);
    TestData::EventPut16(face, 2, 0);
    TestData::EventStreams root;
    root.exec = TestData::EventJoin({TestEvent::Cmd(kItemGet, {kCameraItem, 1}), TestEvent::Cmd(kItemReset),
                                     TestEvent::Cmd(kMissionSetUp), place, face, TestEvent::Cmd(kMissionStart)});
    root.close = TestEvent::False();
    root.subs = {kMissionClearEvent, kMissionFailEvent};
    TestData::EventStreams clear;
    clear.open = TestData::EventJoin({InSquare(kMissionTargetSection), TestEvent::Cond(kFinderMode, {0, kInFinder})});
    clear.exec = TestEvent::Cmd(kMissionClear);
    clear.parents = {0};
    TestData::EventStreams fail;
    fail.open = InSquare(kMissionDarkSection);
    fail.exec = TestEvent::Cmd(kGameOverRequest);
    fail.parents = {0};
    return {{0, root}, {kMissionClearEvent, clear}, {kMissionFailEvent, fail}};
}

using P = PagePiece;

// The list: a panel with the first group's tab, name, mark and title, the
// three character icons, the row cursor, the row marks and texts the
// screen's hooks draw per row, the description's place, and the sub-menu
// box with its cursor and labels.
std::vector<PagePiece> ListPage() {
    std::vector<PagePiece> page = {
        {2000, "", P::kPanel, 30, 40, 580, 300, kPanel, nullptr, 112},
        {1008, "", P::kMark, 40, 48, 90, 22, kDim},
        {1030, "", P::kWord, 46, 52, 0, 0, kGold, "GROUP 1"},
        {1033, "", P::kMark, 120, 54, 8, 8, kGold},
        {1013, "", P::kWord, 160, 52, 0, 0, kLight, "FIRST STEPS"},
        {1038, "", P::kMark, 520, 48, 24, 24, Rgb(200, 120, 140)},
        {1039, "", P::kMark, 520, 48, 24, 24, Rgb(120, 160, 200)},
        {1040, "", P::kMark, 520, 48, 24, 24, Rgb(140, 200, 120)},
        {1058, "", P::kMark, 44, 86, 552, 28, kDim},
        {1022, "", P::kMark, 50, 94, 10, 10, kGold},
        {1023, "", P::kMark, 50, 94, 10, 10, kGold},
        {1024, "", P::kMark, 50, 94, 10, 10, kLight},
        {1025, "", P::kMark, 50, 94, 10, 10, kLight},
        {1143, "", P::kMark, 50, 94, 10, 10, kDim},
        {1144, "", P::kMark, 50, 94, 10, 10, kDim},
        {1064, "", P::kHook, 70, 92, 250, 20, kLight},
        {1069, "", P::kHook, 70, 92, 4, 4, kLight},
        {1074, "", P::kHook, 340, 92, 60, 20, kLight},
        {1079, "", P::kHook, 563, 92, 60, 20, kLight},
        {1049, "", P::kHook, 60, 300, 520, 30, kLight},
        {1093, "", P::kPanel, 380, 120, 200, 70, Rgb(34, 38, 56)},
        {1112, "", P::kFrame, 380, 120, 200, 70, kGold},
        {1111, "", P::kMark, 388, 128, 184, 24, kDim},
        {1090, "", P::kHook, 400, 132, 160, 20, kLight},
        // Two pieces the sub-menu hides as it is placed.
        {1108, "", P::kMark, 382, 122, 2, 2, kDim},
        {1109, "", P::kMark, 382, 122, 2, 2, kDim},
    };
    // The other nine groups: a numbered tab with its mark right of the
    // title, and their title (the disc holds none of their missions).
    static const char* const kNumbers[] = {"2", "3", "4", "5", "6", "7", "8", "9", "10"};
    static const int kTabs[] = {1009, 1010, 1011, 1012, 1048, 1050, 1051, 1052, 1053};
    static const int kNames[] = {1031, 1032, 1097, 1098, 1099, 1100, 1101, 1102, 1103};
    static const int kMarks[] = {1034, 1035, 1041, 1042, 1043, 1044, 1045, 1046, 1047};
    static const int kTitles[] = {1014, 1015, 1016, 1017, 1062, 1063, 1094, 1095, 1096};
    for (int g = 0; g < 9; ++g) {
        const int x = 304 + 22 * g;
        page.push_back({kTabs[g], "", P::kMark, x, 48, 20, 22, kDim});
        page.push_back({kNames[g], "", P::kWord, x + 2, 52, 0, 0, kGold, kNumbers[g]});
        page.push_back({kMarks[g], "", P::kMark, x + 8, 66, 4, 4, kGold});
        page.push_back({kTitles[g], "", P::kWord, 160, 52, 0, 0, kLight, "NOT ON DISC"});
    }
    return page;
}

std::vector<PagePiece> Backdrop() { return {{2000, "", P::kPanel, 0, 0, 640, 448, Rgb(10, 10, 16), nullptr, 128}}; }

// The loading screen: the group's and the number's digits (moved into place
// by its hooks) and the item the mission's lines hang from.
std::vector<PagePiece> LoadingTexts() {
    static const char* const kDigits[10] = {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10"};
    std::vector<PagePiece> page = {
        {2000, "", P::kPanel, 40, 40, 560, 300, kPanel, nullptr, 112},
        {2001, "", P::kWord, 60, 52, 0, 0, kGold, "MISSION"},
    };
    for (int d = 0; d < 10; ++d) page.push_back({1024 + d, "", P::kWord, 0, 0, 0, 0, kGold, kDigits[d]});
    page.push_back({1051, "", P::kHook, 80, 90, 480, 20, kLight});
    return page;
}

std::vector<PagePiece> StartPage() {
    return {{2000, "", P::kPanel, 170, 190, 300, 60, kPanel, nullptr, 96},
            {2001, "", P::kWord, 200, 206, 0, 0, kGold, "MISSION START"}};
}

std::vector<PagePiece> NoticePage() {
    return {
        {2000, "", P::kPanel, 120, 150, 400, 120, kPanel, nullptr, 112},
        {1018, "", P::kWord, 140, 160, 0, 0, kGold, "ALL PLAYED"},
        {1019, "", P::kWord, 140, 160, 0, 0, kGold, "ALL AT THE BEST RANK"},
        {1020, "", P::kHook, 140, 200, 360, 20, kLight},
        {1015, "", P::kHook, 0, 0, 4, 4},
    };
}

// The clear screen: its title, the run's numbers (hooks), the result
// type's items, the rank letters and the group items the screen shows or
// hides.
std::vector<PagePiece> ClearPage() {
    std::vector<PagePiece> page = {
        {2000, "", P::kPanel, 60, 40, 520, 330, kPanel, nullptr, 112},
        {2001, "", P::kWord, 80, 52, 0, 0, kGold, "MISSION CLEAR"},
        {1041, "", P::kHook, 300, 100, 200, 20, kLight},
        {1042, "", P::kHook, 300, 130, 200, 20, kLight},
        {1043, "", P::kHook, 300, 160, 200, 20, kLight},
        {1044, "", P::kHook, 100, 130, 180, 20, kLight},
        {1045, "", P::kHook, 100, 160, 180, 20, kLight},
        {1053, "", P::kHook, 100, 190, 180, 20, kLight},
        {1054, "", P::kHook, 300, 190, 200, 20, kLight},
        {1055, "", P::kHook, 300, 220, 200, 20, kLight},
        {1034, "", P::kHook, 0, 0, 4, 4},
        {1035, "", P::kWord, 100, 300, 0, 0, kGold, "A NEW GROUP OPENS"},
    };
    static const char* const kRanks[6] = {"E", "D", "C", "B", "A", "S"};
    const int rank_items[6] = {1023, 1022, 1027, 1026, 1025, 1024};
    for (int r = 0; r < 6; ++r) page.push_back({rank_items[r], "", P::kWord, 480, 260, 0, 0, kGold, kRanks[r]});
    for (int id : {1048, 1049, 1050, 1051, 1056, 1057}) page.push_back({id, "", P::kMark, 84, 194, 10, 10, kLight});
    for (int g = 0; g < 10; ++g) page.push_back({1005 + g, "", P::kMark, 84, 304, 10, 10, kGold});
    return page;
}

std::vector<PagePiece> FailedPage() {
    return {
        {2000, "", P::kPanel, 60, 40, 520, 330, kPanel, nullptr, 112},
        {2001, "", P::kWord, 80, 52, 0, 0, kRed, "MISSION FAILED"},
        {1016, "", P::kHook, 300, 100, 200, 20, kLight},
        {1017, "", P::kHook, 300, 130, 200, 20, kLight},
        {1018, "", P::kHook, 300, 160, 200, 20, kLight},
        {1019, "", P::kHook, 100, 130, 180, 20, kLight},
        {1020, "", P::kHook, 100, 160, 180, 20, kLight},
        {1014, "", P::kHook, 0, 0, 4, 4},
    };
}

void AddSquare(TestData::RegionSpec& region, int section, const float square[4]) {
    const uint32_t label = uint32_t(region.fileNo * 1000 + section);
    if (region.sections.size() <= size_t(section)) region.sections.resize(size_t(section) + 1);
    region.sections[size_t(section)] = {kSquareKind, label, {}};
    // The rectangles of a file lie in ascending order of their sections' kinds.
    const TestData::RegionRect rect = TestData::RegionSquare(section, square[0], square[1], square[2], square[3]);
    auto at = region.rects.begin();
    while (at != region.rects.end() && region.sections[size_t(at->section)].kind <= kSquareKind) ++at;
    region.rects.insert(at, rect);
}

}  // namespace

void AddMissionRects(int room, TestData::RegionSpec& region) {
    if (room != kMissionRoom) return;
    AddSquare(region, kMissionTargetSection, kMissionTarget);
    AddSquare(region, kMissionDarkSection, kMissionDarkCorner);
}

void AddMissions(TestData::DataSet& set) {
    const Bytes body = set.File(kPlayerModel).bytes;
    set.Add(kMissionCostumeBody, body).name = "plyr_body_mission.mdl";
    const Bytes scripts = TestData::EventScriptFile(MissionEvents());
    set.Add(kMissionScript, scripts).name = "event_mission.bin";
    set.Add(kMissionScript + 1, scripts).name = "event_mission_pal.bin";
    set.Add(kListBackdrop, PageLayout(Backdrop(), {"in", "out"})).name = "mission_back.phf";
    const struct {
        uint32_t file;
        const char* name;
        Bytes layout;
    } pages[] = {
        {kListFile, "mission_list", PageLayout(ListPage(), {"in", "out", "menu_in", "menu_out"})},
        {kLoadingTexts, "mission_loading", PageLayout(LoadingTexts(), {"in", "out"})},
        {kStartFile, "mission_start", PageLayout(StartPage(), {"mission_start"})},
        {kNoticeFile, "mission_notice", PageLayout(NoticePage(), {"in", "out"})},
        {kClearFile, "mission_clear", PageLayout(ClearPage(), {"in", "out"})},
        {kFailedFile, "mission_failed", PageLayout(FailedPage(), {"in", "out"})},
    };
    for (const auto& page : pages)
        for (int language = 0; language < kLanguages; ++language)
            set.Add(page.file + uint32_t(language), page.layout).name =
                std::string(page.name) + "_" + std::to_string(language) + ".phf";
}

const std::map<std::pair<int, int>, std::string>& MissionTexts() {
    static const std::map<std::pair<int, int>, std::string> texts = {
        // The first mission's texts (group 111, 6 x its ordinal + kind):
        // names, the description, the loading screen's three lines.
        {{111, 0}, "THE EMPTY ROOM"},
        {{111, 1}, "THE EMPTY ROOM"},
        {{111, 2}, "RAISE THE CAMERA IN THE EAST OF THE ROOM."},
        {{111, 3}, "THE ROOM IS EMPTY."},
        {{111, 4}, "KEEP AWAY FROM THE DARK CORNER."},
        {{111, 5}, "GOOD LUCK."},
        // The mission screens' words (group 100).
        {{100, 0}, "SAVE"},
        {{100, 1}, "ALBUM"},
        {{100, 2}, "SAVE BEFORE LEAVING?"},
        {{100, 4}, "TOTAL SCORE"},
        {{100, 15}, "RANK E"},
        {{100, 16}, "RANK D"},
        {{100, 17}, "RANK C"},
        {{100, 18}, "RANK B"},
        {{100, 19}, "RANK A"},
        {{100, 20}, "RANK S"},
        {{100, 21}, "PTS"},
        {{100, 22}, "YSA"},
        {{100, 35}, "EVERY MISSION PLAYED."},
        {{100, 36}, "EVERY MISSION AT THE BEST RANK."},
        {{100, 40}, "NO TIME LIMIT"},
    };
    // The other missions of every group have names and a description on
    // the list, so that each row shows its own (the disc holds no more of
    // them).
    static const std::map<std::pair<int, int>, std::string> all = [] {
        std::map<std::pair<int, int>, std::string> t = texts;
        for (int ordinal = 1; ordinal < kMissionCount; ++ordinal) {
            const std::string name = "MISSION " + std::to_string(ordinal + 1);
            t[{111, 6 * ordinal}] = name;
            t[{111, 6 * ordinal + 1}] = name;
            t[{111, 6 * ordinal + 2}] = "NOT ON THIS DISC.";
        }
        return t;
    }();
    return all;
}

}  // namespace SynthDisc
