// The boards of the ring, crest, sliding and stone puzzles, once per
// language (and per board for the ring and sliding puzzles, whose boards
// share one layout here): plain panels, frames, marks and words, with the
// items each puzzle turns, moves, shows or hides, the hook items it draws
// on and the labels it plays.
#include "tools/synthdisc/synthdisc.h"
#include "tools/synthdisc/synthdisc_pages.h"

#include <string>
#include <vector>

namespace SynthDisc {

namespace {

constexpr uint32_t kRingBoard = 4780, kCrestBoard = 4790, kSlidingBoard = 4795, kStoneBoard = 4810;
constexpr int kRingBoards = 2, kSlidingBoards = 3;

constexpr uint32_t kPanel = Rgb(22, 26, 40), kTitle = Rgb(236, 206, 140), kLight = Rgb(230, 220, 200);
constexpr uint32_t kDim = Rgb(70, 76, 104), kGold = Rgb(236, 206, 140), kStone = Rgb(150, 144, 132);

using P = PagePiece;

std::vector<PagePiece> Frame(const char* title) {
    return {
        {2000, "", P::kPanel, 40, 30, 560, 390, kPanel, nullptr, 120},
        {2001, "", P::kWord, 56, 40, 0, 0, kTitle, title},
    };
}

// The turns or moves left: the digit items first + 1 to first + 9, one shown.
void AddDigits(std::vector<PagePiece>& page, int first) {
    static const char* const kDigits[9] = {"1", "2", "3", "4", "5", "6", "7", "8", "9"};
    page.push_back({2002, "", P::kWord, 440, 40, 0, 0, kLight, "LEFT:"});
    for (int n = 1; n <= 9; ++n) page.push_back({first + n, "", P::kWord, 520, 40, 0, 0, kGold, kDigits[n - 1]});
}

// The ring puzzle: the centre ring (1016) and the four outer rings at its
// left (1020), top (1017), bottom (1019) and right (1018), turned about
// their centres; the outer rings' cursor frames (1012, 1029, 1023, 1026),
// the turns left (1002-1010) and the caption (1013, "R caption").
std::vector<PagePiece> RingBoard() {
    std::vector<PagePiece> page = Frame("RINGS");
    struct Ring {
        int ring, cursor, x, y;
    };
    static const Ring kRings[] = {
        {1020, 1012, 224, 200}, {1017, 1029, 320, 112}, {1019, 1023, 320, 288}, {1018, 1026, 416, 200},
    };
    page.push_back({1016, "", P::kFrame, 320, 200, 72, 72, kLight, nullptr, 128, -1, 0, true});
    page.push_back({2003, "", P::kMark, 320, 166, 8, 8, kGold, nullptr, 128, -1, 0, true});
    for (const Ring& r : kRings) {
        page.push_back({r.cursor, "", P::kFrame, r.x, r.y, 84, 84, kGold, nullptr, 128, -1, 0, true});
        page.push_back({r.ring, "", P::kFrame, r.x, r.y, 72, 72, kStone, nullptr, 128, -1, 0, true});
    }
    AddDigits(page, 1001);
    page.push_back({1013, "R caption", P::kWord, 56, 384, 0, 0, kLight, "DECIDE: TURN"});
    page.push_back({2004, "", P::kWord, 260, 384, 0, 0, kLight, "CANCEL: QUIT"});
    return page;
}

// The crest puzzle: five slots (frames on the slot groups 1060, 1059, 1058,
// 1057, 1010), the crests (1026-1030) with their cursor frames (1039,
// 1061-1064) on the crests' position groups (1066, 1078, 1079, 1084, 1085,
// placed by the puzzle), a plain and a lit mark half way along each of the
// ten links, the moves left (1001-1009) and the button captions
// (1080-1083).
std::vector<PagePiece> CrestBoard() {
    std::vector<PagePiece> page = Frame("CRESTS");
    static const int kSlotX[5] = {367, 418, 288, 156, 206}, kSlotY[5] = {62, 215, 311, 215, 62};
    static const int kSlotGroup[5] = {1060, 1059, 1058, 1057, 1010};
    for (int s = 0; s < 5; ++s) {
        page.push_back({kSlotGroup[s], "", P::kGroup, kSlotX[s], kSlotY[s], 0, 0});
        page.push_back({2100 + s, "", P::kFrame, -2, -2, 68, 66, kDim, nullptr, 128, kSlotGroup[s]});
    }
    static const int kLinks[10][2] = {{0, 1}, {1, 2}, {2, 3}, {3, 4}, {4, 0}, {4, 1}, {0, 2}, {3, 1}, {4, 2}, {0, 3}};
    static const int kLinkItems[10][2] = {{1055, 1056}, {1037, 1038}, {1040, 1046}, {1035, 1036}, {1019, 1016},
                                          {1033, 1034}, {1051, 1052}, {1018, 1017}, {1032, 1031}, {1053, 1054}};
    for (int k = 0; k < 10; ++k) {
        const int a = kLinks[k][0], b = kLinks[k][1];
        const int x = (kSlotX[a] + kSlotX[b]) / 2 + 27, y = (kSlotY[a] + kSlotY[b]) / 2 + 26;
        page.push_back({kLinkItems[k][0], "", P::kMark, x, y, 10, 10, kDim});
        page.push_back({kLinkItems[k][1], "", P::kMark, x, y, 10, 10, kGold});
    }
    static const int kGroup[5] = {1066, 1078, 1079, 1084, 1085}, kHighlight[5] = {1039, 1061, 1062, 1063, 1064};
    static const uint32_t kColours[5] = {Rgb(200, 80, 64), Rgb(80, 168, 96), Rgb(210, 190, 90), Rgb(90, 120, 210),
                                         Rgb(170, 96, 190)};
    for (int c = 0; c < 5; ++c) {
        page.push_back({kGroup[c], "", P::kGroup, 0, 0, 0, 0});
        page.push_back({kHighlight[c], "", P::kFrame, -4, -4, 72, 70, kGold, nullptr, 128, kGroup[c]});
        page.push_back({1026 + c, "", P::kMark, 0, 0, 64, 62, kColours[c], nullptr, 128, kGroup[c]});
    }
    AddDigits(page, 1000);
    page.push_back({1083, "", P::kMark, 56, 372, 256, 2, kDim});
    page.push_back({1080, "R caption_in", P::kWord, 56, 380, 0, 0, kLight, "DECIDE: MOVE"});
    page.push_back({1081, "R caption_next", P::kWord, 56, 398, 0, 0, kLight, "CIRCLE: START AGAIN"});
    page.push_back({1082, "", P::kWord, 330, 380, 0, 0, kLight, "CANCEL: TAKE BACK"});
    return page;
}

// The sliding puzzle: a 3 x 3 grid of cells 98 by 86 pixels from the
// board's origin; the pieces' items (1021 the body, 1030, 1022, 1023, 1020
// the steps left, 1016 the piece under the cursor), the cursors (1024, 1027)
// and the arrows (forward 1035, 1019, 1026, 1029, back 1018, 1017, 1036,
// 1008; the right and left forward arrows turned) all at the first cell,
// where the puzzle's hooks move them to their cells; the three captions.
constexpr int kGridX = 176, kGridY = 104, kCellW = 98, kCellH = 86;

std::vector<PagePiece> SlidingBoard() {
    std::vector<PagePiece> page = Frame("PATHS");
    for (int c = 0; c < 9; ++c)
        page.push_back({2100 + c, "", P::kFrame, kGridX + kCellW * (c % 3), kGridY + kCellH * (c / 3), 88, 76, kDim});
    const int x = kGridX, y = kGridY;
    const std::vector<PagePiece> cell = {
        {1027, "", P::kFrame, x, y, 88, 76, kDim},
        {1021, "", P::kMark, x + 8, y + 8, 72, 60, kStone},
        {1030, "", P::kWord, x + 36, y + 28, 0, 0, kLight, "0"},
        {1022, "", P::kWord, x + 36, y + 28, 0, 0, kLight, "1"},
        {1023, "", P::kWord, x + 36, y + 28, 0, 0, kLight, "2"},
        {1020, "", P::kWord, x + 36, y + 28, 0, 0, kLight, "3"},
        {1016, "", P::kFrame, x + 6, y + 6, 76, 64, kGold},
        {1024, "", P::kFrame, x, y, 88, 76, kLight},
        {1035, "", P::kArrow, x + 36, y - 14, 16, 16, kGold},
        {1026, "", P::kArrow, x + 36, y + 74, 16, 16, kGold},
        {1019, "", P::kArrow, x + 92, y + 38, 16, 16, kGold, nullptr, 128, -1, 90, true},
        {1029, "", P::kArrow, x - 4, y + 38, 16, 16, kGold, nullptr, 128, -1, 270, true},
        {1018, "", P::kArrow, x + 36, y - 14, 16, 16, kDim},
        {1036, "", P::kArrow, x + 36, y + 74, 16, 16, kDim},
        {1017, "", P::kArrow, x + 84, y + 30, 16, 16, kDim},
        {1008, "", P::kArrow, x - 12, y + 30, 16, 16, kDim},
        {2200, "R cap_A", P::kWord, 56, 384, 0, 0, kLight, "CANCEL: TAKE BACK"},
        {2201, "R cap_B", P::kWord, 56, 384, 0, 0, kLight, "DECIDE: PICK UP"},
        {2202, "R cap_C", P::kWord, 56, 384, 0, 0, kLight, "DECIDE: PUT DOWN"},
    };
    page.insert(page.end(), cell.begin(), cell.end());
    return page;
}

// The stone puzzle: four pedestals 120 pixels apart (1013-1016), the
// frames that mark the cursor's pedestal ("R flea_base") or its stone ("R
// flea_sphere"), the stones' pictures ("R sphere_A" to "R sphere_D", drawn
// only by the puzzle's hooks), the hooks that draw the placed stones
// ("sphere"), the stone being chosen ("sphere2D") with its name
// ("spherename_M") and arrows, the stone's line ("jimaku_M") with the items
// shown beside it (1035, 1024, 1036), the buttons (1027, 1028, 1029, 1043),
// the captions ("R cap_1" to "R cap_4") and "BG", whose alpha the window
// takes at the end.
constexpr int kPedestalX = 148, kPedestalY = 166, kStep = 120;

// All above the guide window (the layout message window, from y 276).
std::vector<PagePiece> StoneBoard() {
    std::vector<PagePiece> page = Frame("STONES");
    page.push_back({2099, "BG", P::kHook, 0, 0, 640, 448});
    for (int k = 0; k < 4; ++k)
        page.push_back({1013 + k, "", P::kMark, kPedestalX + kStep * k, kPedestalY, 72, 16, kStone});
    static const char* const kSpheres[4] = {"R sphere_A", "R sphere_B", "R sphere_C", "R sphere_D"};
    static const uint32_t kColours[4] = {Rgb(200, 80, 64), Rgb(80, 168, 96), Rgb(210, 190, 90), Rgb(90, 120, 210)};
    for (int s = 0; s < 4; ++s) page.push_back({2110 + s, kSpheres[s], P::kMark, 0, 0, 48, 48, kColours[s], nullptr, 0});
    const std::vector<PagePiece> rest = {
        {2120, "R flea_base", P::kFrame, kPedestalX - 6, kPedestalY - 6, 84, 28, kGold},
        {2121, "R flea_sphere", P::kFrame, kPedestalX + 6, kPedestalY - 60, 60, 60, kGold},
        {2122, "sphere", P::kHook, kPedestalX + 12, kPedestalY - 54, 48, 48},
        {1024, "", P::kMark, 80, 62, 480, 2, kDim},
        {2127, "jimaku_M", P::kHook, 80, 68, 480, 20},
        {1036, "", P::kMark, 80, 90, 480, 2, kDim},
        {1035, "", P::kWord, 200, 90, 0, 0, kLight, "SQUARE: LISTEN AGAIN"},
        {2123, "sphere2D", P::kHook, 296, 194, 48, 48},
        {2124, "R arw_L", P::kArrow, 264, 210, 16, 16, kGold},
        {2125, "R arw_R", P::kArrow, 360, 210, 16, 16, kGold},
        {2126, "spherename_M", P::kHook, 240, 246, 160, 20},
        {1027, "", P::kWord, 56, 194, 0, 0, kLight, "DIRECTIONS: CHOOSE"},
        {1028, "", P::kWord, 56, 212, 0, 0, kLight, "CANCEL: QUIT"},
        {1029, "", P::kWord, 400, 194, 0, 0, kLight, "SQUARE: LISTEN"},
        {1043, "", P::kWord, 400, 212, 0, 0, kLight, "DECIDE: PLACE"},
        {2130, "R cap_1", P::kHook, 56, 194, 528, 36},
        {2131, "R cap_2", P::kHook, 56, 194, 528, 36},
        {2132, "R cap_3", P::kHook, 56, 194, 528, 36},
        {2133, "R cap_4", P::kHook, 56, 194, 528, 36},
    };
    page.insert(page.end(), rest.begin(), rest.end());
    return page;
}

}  // namespace

const std::map<std::pair<int, int>, std::string>& PuzzleTexts() {
    static const std::map<std::pair<int, int>, std::string> texts = {
        // The ring puzzle (119) and the crest puzzle (118): the notice
        // without the item, the introduction, the quit question, failed and
        // solved.
        {{119, 0}, "A RING IS MISSING."},
        {{119, 1}, "TURN THE RINGS UNTIL THE MARKS MEET."},
        {{119, 2}, "STOP TURNING THE RINGS?"},
        {{119, 3}, "THE RINGS WILL TURN NO MORE."},
        {{119, 4}, "THE RINGS ARE IN PLACE."},
        {{118, 0}, "A CREST IS MISSING."},
        {{118, 1}, "MOVE EACH CREST TO ITS OWN PLACE."},
        {{118, 2}, "STOP MOVING THE CRESTS?"},
        {{118, 3}, "THE CRESTS WILL MOVE NO MORE."},
        {{118, 4}, "THE LAST CREST FITS."},
        // The sliding puzzle (117): no piece, introduction, quit, solved.
        {{117, 0}, "A PIECE IS MISSING."},
        {{117, 1}, "MOVE EACH PIECE AS MANY STEPS AS IT SHOWS."},
        {{117, 2}, "STOP MOVING THE PIECES?"},
        {{117, 3}, "EVERY PIECE HAS GONE ITS WAY."},
        // The stone puzzle (120): the stones' names and lines, the
        // introduction, the guides and questions, solved.
        {{120, 0}, "RED STONE"},
        {{120, 1}, "GREEN STONE"},
        {{120, 2}, "YELLOW STONE"},
        {{120, 3}, "BLUE STONE"},
        {{120, 4}, "THE FIRST VOICE."},
        {{120, 5}, "THE SECOND VOICE."},
        {{120, 6}, "THE THIRD VOICE."},
        {{120, 7}, "THE FOURTH VOICE."},
        {{120, 9}, "PUT EACH STONE ON ITS PEDESTAL."},
        {{120, 10}, "CHOOSE A PEDESTAL."},
        {{120, 11}, "TAKE THE STONE OFF?"},
        {{120, 12}, "LEAVE THE STONES?"},
        {{120, 13}, "CHOOSE A STONE."},
        {{120, 14}, "THE STONES ARE IN PLACE."},
    };
    return texts;
}

void AddPuzzles(TestData::DataSet& set) {
    const Bytes ring = PageLayout(RingBoard(), {"in", "out"});
    const Bytes crest = PageLayout(CrestBoard(), {"in", "back", "next", "out"});
    const Bytes sliding = PageLayout(SlidingBoard(), {"in", "out"});
    const Bytes stone = PageLayout(StoneBoard(), {"in", "out", "daiza_isi", "daiza_saisei", "isi_daiza", "isi_saisei",
                                                  "seikai", "seikai_next", "saisei_daiza"});
    for (int language = 0; language < kLanguages; ++language) {
        const std::string l = std::to_string(language);
        for (int board = 0; board < kRingBoards; ++board)
            set.Add(kRingBoard + uint32_t(language + 5 * board), ring).name =
                "puzzle_rings_" + std::to_string(board) + "_" + l + ".phf";
        set.Add(kCrestBoard + uint32_t(language), crest).name = "puzzle_crests_" + l + ".phf";
        for (int board = 0; board < kSlidingBoards; ++board)
            set.Add(kSlidingBoard + uint32_t(language + 5 * board), sliding).name =
                "puzzle_paths_" + std::to_string(board) + "_" + l + ".phf";
        set.Add(kStoneBoard + uint32_t(language), stone).name = "puzzle_stones_" + l + ".phf";
    }
}

}  // namespace SynthDisc
