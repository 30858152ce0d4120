// The least a few screens of play need to show something, beyond what a new
// game hands over: the candle puzzle's board (two rows of nine candle places
// with their plates, the cursor's light, the shadow and the two flames), the
// film projector's menu (the first cine film's movie is made with the other
// movies), the cassette player's list of tapes, and the develop screen with
// the first special film's pictures and its message window. Plain panels,
// marks and words, placed once.
#include "tools/synthdisc/synthdisc.h"
#include "tools/synthdisc/synthdisc_characters.h"
#include "tools/synthdisc/synthdisc_pages.h"

#include <string>

namespace SynthDisc {

namespace {

constexpr uint32_t kCandleBoard = 4815;  // + language
constexpr uint32_t kCineMenu = 4606;
constexpr uint32_t kTapeList = 4605;
constexpr uint32_t kDevelopPage = 4589;
constexpr uint32_t kDevelopWindow = 4841;  // layout window type 9
constexpr uint32_t kFirstFilmPictures = 1822;  // film 0: picture, developed, thumbnail, developed thumbnail

constexpr uint32_t kPanel = Rgb(22, 26, 40), kGold = Rgb(236, 206, 140), kLight = Rgb(230, 220, 200);
constexpr uint32_t kDim = Rgb(60, 64, 86), kWax = Rgb(228, 222, 196), kFlame = Rgb(250, 190, 80);

// The candle places' hook items and plate names, in place order.
constexpr int kCandleItems[18] = {1046, 1045, 1032, 1038, 1037, 1036, 1030, 1044, 1031,
                                  1049, 1047, 1033, 1039, 1040, 1041, 1035, 1048, 1034};

std::vector<PagePiece> CandleBoard() {
    using P = PagePiece;
    std::vector<PagePiece> page = {
        {2000, "", P::kPanel, 40, 40, 560, 360, kPanel, nullptr, 120},
        {2001, "", P::kWord, 60, 52, 0, 0, kGold, "CANDLES"},
        {2002, "R_light", P::kMark, 0, 0, 24, 24, kFlame},
        {2003, "R_kuikage00", P::kMark, 306, 300, 28, 96, kDim},
        {2004, "R_rousokuhi_00", P::kMark, 0, 0, 12, 20, kFlame},
        {2005, "R_rousokuhi_01", P::kMark, 0, 0, 12, 20, kLight},
        {1015, "R_cap", P::kWord, 60, 372, 0, 0, kLight, "LIGHT OR PUT OUT"},
    };
    // Two groups of nine places, three by three, side by side.
    static const char* const kPlates[18] = {"R_sara_00", "R_sara_05", "R_sara_07", "R_sara_08", "R_sara_04",
                                            "R_sara_03", "R_sara_02", "R_sara_01", "R_sara_06", "R_sara_09",
                                            "R_sara_10", "R_sara_11", "R_sara_12", "R_sara_13", "R_sara_17",
                                            "R_sara_16", "R_sara_14", "R_sara_15"};
    for (int place = 0; place < 18; ++place) {
        const int group = place / 9, cell = place % 9;
        const int x = 100 + group * 260 + (cell % 3) * 60, y = 120 + (cell / 3) * 60;
        page.push_back({2100 + place, kPlates[place], P::kMark, x, y + 20, 40, 8, kWax});
        page.push_back({kCandleItems[place], "", P::kHook, x + 14, y, 12, 20});
    }
    return page;
}

// A list of the film projector's films or the cassette player's tapes (the
// two share their items): its row hook, the cursor bar that moves 35 pixels
// a row, the scroll bar and its arrows.
std::vector<PagePiece> ListPage(const char* title) {
    using P = PagePiece;
    return {
        {2000, "", P::kPanel, 120, 80, 400, 300, kPanel, nullptr, 120},
        {2001, "", P::kWord, 140, 92, 0, 0, kGold, title},
        {1051, "", P::kMark, 140, 128, 340, 30, kDim},
        {1057, "", P::kHook, 150, 132, 320, 26},
        {1065, "", P::kMark, 490, 128, 8, 8, kDim},
        {1068, "", P::kMark, 490, 128, 8, 240, kDim},
        {1071, "", P::kMark, 490, 128, 8, 8, kLight},
        {1072, "", P::kMark, 490, 136, 8, 8, kLight},
        {1073, "", P::kMark, 490, 144, 8, 8, kLight},
        {1064, "", P::kArrow, 486, 110, 16, 16, kGold},
        {1076, "", P::kArrow, 486, 110, 16, 16, kDim},
        {1066, "", P::kArrow, 486, 372, 16, 16, kGold},
        {1077, "", P::kArrow, 486, 372, 16, 16, kDim},
    };
}

// The develop screen: the picture, the film strip's frame and thumbnails,
// the title, the fade and window items and the strip's arrows.
std::vector<PagePiece> DevelopPage() {
    using P = PagePiece;
    return {
        {2000, "", P::kPanel, 0, 0, 640, 448, Rgb(12, 12, 16), nullptr, 128},
        {1022, "", P::kWord, 40, 30, 0, 0, kGold, "DEVELOP"},
        {1055, "", P::kHook, 192, 64, 256, 192},
        {1011, "", P::kFrame, 60, 290, 96, 72, kLight},
        {1023, "", P::kHook, 64, 294, 88, 64},
        {1026, "", P::kHook, 64, 294, 88, 64},
        {1014, "", P::kHook, 0, 0, 4, 4},
        {1057, "", P::kHook, 0, 0, 4, 4},
        {1024, "", P::kArrow, 30, 316, 16, 16, kGold},
        {1019, "", P::kArrow, 30, 316, 16, 16, kDim},
        {1025, "", P::kArrow, 594, 316, 16, 16, kGold},
        {1020, "", P::kArrow, 594, 316, 16, 16, kDim},
    };
}

}  // namespace

const std::map<std::pair<int, int>, std::string>& ScreenTexts() {
    // The first tape is item 53, whose name is message 40 of the item names
    // (86) and help lines (85); the cassette player's question and notice
    // are group 109. '\f' ends a page.
    static const std::map<std::pair<int, int>, std::string> texts = {
        {{86, 40}, "FIRST TAPE"},
        {{85, 40}, "A TAPE FOUND IN THE HOUSE."},
        {{109, 0}, "PLAY THIS TAPE?"},
        {{109, 1}, "NO TAPE IS HELD."},
        // The first tape's caption (the tapes' captions are group 128).
        {{128, kTapeCaption}, "A VOICE ON THE TAPE."},
        // The album's help (the album's guides, 89): the help of its pages,
        // of its menu and of its zoom, each a title and, two after it, a
        // body of one page (the message view waits for a page's end).
        {{89, 45}, "THE ALBUM"},
        {{89, 47}, "TURN THE PAGES WITH LEFT AND RIGHT.\f"},
        {{89, 48}, "THE PHOTOGRAPH"},
        {{89, 50}, "LOOK AT A PHOTOGRAPH UP CLOSE.\f"},
        {{89, 51}, "THE ALBUM'S MENU"},
        {{89, 53}, "ZOOM, SORT OR READ THIS HELP.\f"},
    };
    return texts;
}

void AddScreens(TestData::DataSet& set) {
    const Bytes candles = PageLayout(CandleBoard(), {"in", "layout", "out"});
    for (int language = 0; language < kLanguages; ++language)
        set.Add(kCandleBoard + uint32_t(language), candles).name = "puzzle_candles_" + std::to_string(language) + ".phf";
    set.Add(kCineMenu, PageLayout(ListPage("FILMS"), {"in", "out"})).name = "cine_menu.phf";
    set.Add(kTapeList, PageLayout(ListPage("TAPES"), {"in", "out"})).name = "tape_list.phf";
    set.Add(kDevelopPage, PageLayout(DevelopPage(), {"in", "out"})).name = "develop.phf";
    set.Add(kDevelopWindow, MessageWindowLayout()).name = "develop_window.phf";
    set.Add(kFirstFilmPictures, WordsPicture("FILM", 256, 128, Rgb(120, 120, 112))).name = "film_0.tm2";
    set.Add(kFirstFilmPictures + 1, WordsPicture("DEVELOPED", 256, 128, Rgb(200, 180, 150))).name = "film_0_done.tm2";
    set.Add(kFirstFilmPictures + 2, WordsPicture("1", 64, 64, Rgb(120, 120, 112))).name = "film_0_thumb.tm2";
    set.Add(kFirstFilmPictures + 3, WordsPicture("1", 64, 64, Rgb(200, 180, 150))).name = "film_0_thumb_done.tm2";
}

}  // namespace SynthDisc
