// The story menu's item and film pages (once per language), the film page's
// sort menu, the pictures of the starting items and the layout message
// windows those pages and the photograph's hint open.
#include "tools/synthdisc/synthdisc_pages.h"
#include "tools/synthdisc/synthdisc_play.h"

#include "game/ingame/item.h"

#include <string>
#include <vector>

namespace SynthDisc {

namespace {

constexpr uint32_t kItemPage = 4579;   // + language
constexpr uint32_t kFilmPage = 4590;   // + language
constexpr uint32_t kSortMenu = 4595;   // + language
// Layout message windows: the questions and notices of the pages (3), the
// photograph's hint message and the save point's yes/no (5 and 6).
constexpr uint32_t kMessageWindows[] = {4828, 4834};
constexpr int kPictureBlock = 0x2CC4;

// The item page is paper (its rows print dark, the cursor's row light on the
// cursor bar); the film page is dark, its hooks print light.
constexpr uint32_t kPaper = Rgb(206, 196, 168), kInk = Rgb(52, 42, 34), kBar = Rgb(74, 58, 42);
constexpr uint32_t kPanel = Rgb(22, 26, 40), kTitle = Rgb(236, 206, 140), kPlain = Rgb(200, 196, 186);
constexpr uint32_t kDim = Rgb(70, 76, 104), kBright = Rgb(236, 206, 140);

// Rows of the item page: 30 pixels apart from the names' hook.
constexpr int kRowsX = 100, kRowsY = 112;

std::vector<PagePiece> ItemPage() {
    using P = PagePiece;
    return {
        {2000, "", P::kPanel, 48, 36, 544, 256, kPaper, nullptr, 120},
        {2001, "", P::kWord, 64, 44, 0, 0, kInk, "ITEMS"},
        {2002, "R wasi", P::kMark, 64, 66, 256, 2, kBar},
        {2003, "tabA", P::kWord, 72, 76, 0, 0, kInk, "USE"},
        {2004, "tabB", P::kWord, 210, 76, 0, 0, kInk, "KEY ITEMS"},
        {2005, "csl", P::kMark, kRowsX - 12, kRowsY - 4, 272, 26, kBar},
        {1030, "", P::kHook, kRowsX, kRowsY, 220, 24},
        {1037, "", P::kHook, kRowsX + 220, kRowsY, 40, 24},
        {1049, "", P::kHook, 392, 104, 64, 64},
        {2006, "slider", P::kMark, 372, 108, 4, 156, kBar},
        {2007, "R sld_U", P::kMark, 370, 108, 8, 4, kInk},
        {2008, "R sld_M", P::kMark, 370, 112, 8, 4, kInk},
        {2009, "R sld_B", P::kMark, 370, 116, 8, 4, kInk},
        {1022, "", P::kArrow, 366, 90, 16, 16, kBar},
        {1023, "", P::kArrow, 366, 90, 16, 16, kInk},
        {1006, "", P::kArrow, 366, 268, 16, 16, kBar},
        {1007, "", P::kArrow, 366, 268, 16, 16, kInk},
        {1027, "", P::kHook, 0, 0, 4, 4},
    };
}

// The film page: the photograph under the cursor large at the upper left,
// its details beside it, and the sixteen slots in two rows below.
constexpr int kPhotoX = 24, kPhotoY = 44;
constexpr int kThumbX = 24, kThumbY = 302, kThumbStepX = 76, kThumbStepY = 48;

std::vector<PagePiece> FilmPage() {
    using P = PagePiece;
    std::vector<PagePiece> page = {
        {2000, "", P::kPanel, 16, 16, 608, 416, kPanel, nullptr, 110},
        {2001, "", P::kWord, 384, 28, 0, 0, kTitle, "PHOTOGRAPHS"},
        {2002, "", P::kPanel, 14, 34, 366, 250, Rgb(8, 8, 12)},
        {1103, "", P::kHook, kPhotoX, kPhotoY, 346, 230},
        {1138, "", P::kHook, 384, 64, 240, 24},
        {1082, "", P::kHook, 384, 100, 240, 24},
        {1137, "", P::kHook, 384, 136, 240, 24},
        {1139, "", P::kHook, 384, 180, 240, 24},
        {1141, "", P::kHook, 384, 208, 240, 24},
        {1084, "", P::kFrame, kThumbX - 4, kThumbY - 4, 67, 45, kBright},
        {1120, "", P::kHook, kThumbX, kThumbY, 59, 37},
        {1091, "", P::kWord, 384, 252, 0, 0, kPlain, "CAMERA"},
        {1101, "", P::kWord, 384, 252, 0, 0, kPlain, "FINDER"},
        {1085, "", P::kWord, 540, 252, 0, 0, kBright, "KEPT"},
        {1083, "", P::kHook, 0, 0, 4, 4},
    };
    // The used and protected marks of each slot, under its thumbnail.
    const int used[16] = {1031, 1105, 1106, 1107, 1108, 1109, 1110, 1111,
                          1112, 1113, 1114, 1115, 1116, 1117, 1118, 1119};
    const int kept[16] = {1203, 1205, 1207, 1209, 1210, 1211, 1212, 1213,
                          1204, 1206, 1208, 1214, 1215, 1216, 1217, 1218};
    for (int slot = 0; slot < 16; ++slot) {
        const int x = kThumbX + kThumbStepX * (slot % 8), y = kThumbY + kThumbStepY * (slot / 8) + 39;
        page.push_back({used[slot], "", P::kMark, x, y, 40, 3, kPlain});
        page.push_back({kept[slot], "", P::kMark, x + 44, y, 15, 3, kBright});
    }
    return page;
}

// The sort menu stays hidden: the road does not sort.
std::vector<PagePiece> SortMenu() { return {{1034, "", PagePiece::kHook, 440, 300, 120, 24, kPlain, nullptr, 0}}; }

// An item's two menu pictures (files p and p + 1): a plain emblem and its
// caption, in the upper left of the 256 x 256 texels the page draws.
void AddItemPictures(TestData::DataSet& set, int item, const char* caption, uint32_t colour) {
    const uint32_t p = uint32_t(item_dat[item].pic);
    Canvas emblem(256, 256);
    emblem.Rect(0, 0, 64, 64, Rgb(40, 40, 48));
    emblem.Rect(4, 4, 56, 56, colour);
    emblem.Circle(32, 32, 14, Rgb(20, 20, 24));
    set.Add(p, PictureFile(emblem, kPictureBlock)).name = "item_" + std::to_string(p) + ".tm2";
    Canvas words(256, 256);
    words.Text(0, 26, caption, 2, Rgb(230, 220, 200));
    set.Add(p + 1, PictureFile(words, kPictureBlock)).name = "item_" + std::to_string(p + 1) + ".tm2";
}

}  // namespace

void AddMenuPages(TestData::DataSet& set) {
    const Bytes items = PageLayout(ItemPage(), {"in", "out", "tabA", "tabB", "tabA_in", "tabB_in", "in_item0",
                                                "tabA_out", "tabB_out", "out_item0"});
    const Bytes film = PageLayout(FilmPage(), {"in", "out"});
    const Bytes sort = PageLayout(SortMenu(), {"menu_in", "menu_out"});
    for (int language = 0; language < kLanguages; ++language) {
        const std::string l = std::to_string(language);
        set.Add(kItemPage + uint32_t(language), items).name = "menu_item_" + l + ".phf";
        set.Add(kFilmPage + uint32_t(language), film).name = "menu_film_" + l + ".phf";
        set.Add(kSortMenu + uint32_t(language), sort).name = "menu_film_sort_" + l + ".phf";
    }
    AddItemPictures(set, kSlowFilmItem, "SLOW", Rgb(60, 140, 120));
    AddItemPictures(set, 1, "PLAIN", Rgb(64, 64, 200));
    AddItemPictures(set, 8, "CAMERA", Rgb(150, 120, 80));
    const Bytes window = MessageWindowLayout();
    for (uint32_t file : kMessageWindows) set.Add(file, window).name = "window_" + std::to_string(file) + ".phf";
}

}  // namespace SynthDisc
