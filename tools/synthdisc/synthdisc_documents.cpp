// The least the story menu's documents need to show something: the
// documents page (once per language), the message view a paper, book or
// letter opens in, the map view a map opens in, the menu pictures of the
// first old book and of the first map, and their texts (a title, a help
// line and a body of one page). Plain panels, marks and words, placed once.
#include "tools/synthdisc/synthdisc.h"
#include "tools/synthdisc/synthdisc_pages.h"

#include <string>

namespace SynthDisc {

namespace {

constexpr uint32_t kDocumentsPage = 4844;  // + language
constexpr uint32_t kMessageView = 4849;    // layout window type 0
constexpr uint32_t kMapView = 4850;
// The menu pictures of document 0 (an old book) and of document 107 (the
// first map; the map view shows the map's picture two after it).
constexpr uint32_t kFirstBookPicture = 284, kFirstMapPicture = 1344 + 2;
// The texts of a kind's documents are in its group: old books 30, maps 31;
// a document's message is its title, + 1 its help line, + 2 its body.
constexpr int kBookGroup = 30, kFirstBookMsg = 3, kMapGroup = 31, kFirstMapMsg = 0;

constexpr uint32_t kPanel = Rgb(30, 26, 22), kPaper = Rgb(206, 196, 168), kInk = Rgb(52, 42, 34);
constexpr uint32_t kGold = Rgb(236, 206, 140), kDim = Rgb(90, 80, 64);

// The page: the four tabs, the list's rows (30 pixels apart from the names'
// hook), its cursor and scroll bar, the picture of the document under the
// cursor, and the window's alpha item.
std::vector<PagePiece> DocumentsPage() {
    using P = PagePiece;
    return {
        {2000, "", P::kPanel, 32, 32, 576, 320, kPanel, nullptr, 120},
        {2001, "", P::kWord, 48, 40, 0, 0, kGold, "DOCUMENTS"},
        {2002, "tab_siryou_on", P::kWord, 48, 70, 0, 0, kGold, "PAPERS"},
        {2003, "tab_siryou_off", P::kWord, 48, 70, 0, 0, kDim, "PAPERS"},
        {2004, "tab_kosyo_on", P::kWord, 160, 70, 0, 0, kGold, "BOOKS"},
        {2005, "tab_kosyo_off", P::kWord, 160, 70, 0, 0, kDim, "BOOKS"},
        {2006, "tab_tegami_on", P::kWord, 260, 70, 0, 0, kGold, "LETTERS"},
        {2007, "tab_tegami_off", P::kWord, 260, 70, 0, 0, kDim, "LETTERS"},
        {2008, "tab_map_on", P::kWord, 384, 70, 0, 0, kGold, "MAPS"},
        {2009, "tab_map_off", P::kWord, 384, 70, 0, 0, kDim, "MAPS"},
        {2010, "wasi", P::kMark, 48, 92, 280, 2, kDim},
        {2011, "csl", P::kMark, 52, 100, 272, 26, kDim},
        {1085, "", P::kHook, 64, 104, 220, 24},
        {1095, "", P::kHook, 290, 104, 24, 24},
        {1117, "", P::kHook, 290, 104, 24, 24},
        {2012, "R ttlL", P::kHook, 48, 40, 4, 4},
        {2013, "R ttlR", P::kHook, 600, 40, 4, 4},
        {1077, "", P::kHook, 352, 100, 240, 200},
        {1072, "", P::kHook, 0, 0, 4, 4},
        {2014, "slider", P::kMark, 332, 104, 4, 200, kDim},
        {2015, "R sld_U", P::kMark, 330, 104, 8, 4, kGold},
        {2016, "R sld_M", P::kMark, 330, 108, 8, 4, kGold},
        {2017, "R sld_B", P::kMark, 330, 112, 8, 4, kGold},
        {1067, "", P::kArrow, 326, 86, 16, 16, kGold},
        {1016, "", P::kArrow, 326, 86, 16, 16, kDim},
        {1068, "", P::kArrow, 326, 308, 16, 16, kGold},
        {1015, "", P::kArrow, 326, 308, 16, 16, kDim},
    };
}

// The message view: the title, the page's text, the page number and the
// attached picture, the page arrows, and the fade layer's item.
std::vector<PagePiece> MessageView() {
    using P = PagePiece;
    return {
        {2000, "", P::kPanel, 40, 40, 560, 360, kPaper, nullptr, 124},
        {1026, "", P::kHook, 64, 56, 480, 24},
        {1023, "", P::kHook, 64, 100, 512, 240},
        {1027, "", P::kHook, 480, 364, 80, 24},
        {1024, "", P::kHook, 130, 100, 380, 254},
        {1019, "", P::kArrow, 48, 364, 16, 16, kInk},
        {1020, "", P::kArrow, 48, 364, 16, 16, kDim},
        {1018, "", P::kArrow, 576, 364, 16, 16, kInk},
        {1014, "", P::kArrow, 576, 364, 16, 16, kDim},
        {1012, "", P::kHook, 0, 0, 4, 4},
        {1029, "", P::kHook, 0, 0, 4, 4},
    };
}

// The map view: the map's picture, its name, the arrows to the next map,
// and the window's alpha item.
std::vector<PagePiece> MapView() {
    using P = PagePiece;
    return {
        {2000, "", P::kPanel, 32, 32, 576, 340, kPanel, nullptr, 124},
        {2001, "FILE_PHOTO", P::kHook, 64, 48, 512, 256},
        {2002, "photoname_M", P::kHook, 64, 320, 512, 24},
        {2003, "arw", P::kArrow, 304, 344, 32, 16, kGold},
        {2004, "wasi", P::kMark, 64, 312, 512, 2, kDim},
    };
}

}  // namespace

const std::map<std::pair<int, int>, std::string>& DocumentTexts() {
    static const std::map<std::pair<int, int>, std::string> texts = {
        {{kBookGroup, kFirstBookMsg}, "AN OLD BOOK"},
        {{kBookGroup, kFirstBookMsg + 1}, "A BOOK FOUND IN THE HOUSE."},
        {{kBookGroup, kFirstBookMsg + 2}, "ITS FIRST PAGE IS ALL\nTHAT CAN BE READ.\f"},
        {{kMapGroup, kFirstMapMsg}, "THE FIRST MAP"},
        {{kMapGroup, kFirstMapMsg + 1}, "A MAP OF THE HOUSE."},
        {{kMapGroup, kFirstMapMsg + 2}, "THE ROOMS OF THE HOUSE.\f"},
    };
    return texts;
}

void AddDocuments(TestData::DataSet& set) {
    const Bytes page = PageLayout(DocumentsPage(), {"in", "out", "next", "back"});
    for (int language = 0; language < kLanguages; ++language)
        set.Add(kDocumentsPage + uint32_t(language), page).name = "documents_" + std::to_string(language) + ".phf";
    set.Add(kMessageView, PageLayout(MessageView(), {"in", "out", "txt", "txt_out", "gazou", "gazou_out"})).name =
        "message_view.phf";
    set.Add(kMapView, PageLayout(MapView(), {"in", "out"})).name = "map_view.phf";
    set.Add(kFirstBookPicture, WordsPicture("OLD BOOK", 256, 256, kPaper)).name = "document_0.tm2";
    set.Add(kFirstMapPicture, WordsPicture("MAP", 256, 256, Rgb(170, 190, 150))).name = "document_107.tm2";
}

}  // namespace SynthDisc
