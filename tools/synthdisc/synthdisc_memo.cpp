// The least the memo menu needs to show something: its page (once per
// language) with the textures of its tabs, memo titles and new marks, the
// pictures of its four categories, the window its first visit shows its
// note in, the first memo's picture and the texts of the first memo and of
// that note. Plain panels, marks and words, placed once.
#include "tools/synthdisc/synthdisc.h"
#include "tools/synthdisc/synthdisc_pages.h"

#include <string>

namespace SynthDisc {

namespace {

constexpr uint32_t kMemoPage = 4584;         // + language
constexpr uint32_t kCategoryTex = 2023;      // + language: the tabs' names
constexpr uint32_t kTitleTex = 1973;         // + 10 x language + j: eight titles each
constexpr int kTitleTexNum = 7;
constexpr uint32_t kNoteTex = 2033;          // + language: the new marks
constexpr uint32_t kCategoryPic = 2028;      // + category
constexpr int kCategories = 4;
constexpr uint32_t kNoteWindow = 4826;       // layout window type 1 (the message view's second form)
constexpr uint32_t kFirstMemoPicture = 1927;
constexpr int kPictureBlock = 0x2CC4;
// Memo 0's first stage is title 0 and text 0 of the memos' texts (87); the
// menu's first visit shows message 0 of group 99 in the message view (its
// title, and its body two after it).
constexpr int kMemoTextGroup = 87, kFirstVisitGroup = 99;

constexpr uint32_t kPaper = Rgb(206, 196, 168), kInk = Rgb(52, 42, 34), kBar = Rgb(120, 96, 70);
constexpr uint32_t kDim = Rgb(150, 140, 120);

// The page: the tabs' column (a cursor and a frame on it), the memos' rows
// (a cursor), the selected memo's title, text, picture and page number, the
// category picture, the scroll arrows and the four new marks.
std::vector<PagePiece> MemoPage() {
    using P = PagePiece;
    return {
        {2000, "", P::kPanel, 32, 32, 576, 360, kPaper, nullptr, 124},
        {2001, "", P::kWord, 48, 40, 0, 0, kInk, "MEMOS"},
        {1019, "", P::kMark, 44, 76, 136, 28, kBar},
        {1020, "", P::kFrame, 44, 76, 136, 28, kInk},
        {1018, "", P::kMark, 196, 76, 264, 28, kBar},
        {1028, "", P::kHook, 48, 80, 128, 25},
        {1029, "", P::kHook, 200, 80, 256, 32},
        {1030, "", P::kHook, 470, 80, 96, 28},
        {1059, "", P::kHook, 200, 300, 256, 32},
        {1024, "", P::kHook, 48, 200, 128, 128},
        {1057, "", P::kHook, 200, 80, 380, 200},
        {1058, "", P::kHook, 420, 200, 160, 120},
        {1009, "", P::kHook, 420, 200, 160, 120},
        {1061, "", P::kHook, 500, 360, 80, 24},
        {1039, "", P::kMark, 0, 0, 4, 4, kDim},
        {1002, "", P::kHook, 0, 0, 4, 4},
        {1000, "", P::kArrow, 320, 60, 16, 16, kInk},
        {1021, "", P::kArrow, 320, 60, 16, 16, kDim},
        {1008, "", P::kArrow, 320, 340, 16, 16, kInk},
        {1003, "", P::kArrow, 320, 340, 16, 16, kDim},
        {2002, "R fsn1", P::kMark, 180, 84, 8, 8, kBar},
        {2003, "R fsn2", P::kMark, 180, 112, 8, 8, kBar},
        {2004, "R fsn3", P::kMark, 180, 140, 8, 8, kBar},
        {2005, "R fsn4", P::kMark, 180, 168, 8, 8, kBar},
    };
}

// The note window: the title, the page's text and number, the picture and
// its arrows, and the fade layer's item.
std::vector<PagePiece> NoteWindow() {
    using P = PagePiece;
    return {
        {2000, "", P::kPanel, 80, 120, 480, 200, kPaper, nullptr, 124},
        {1002, "", P::kHook, 100, 132, 440, 24},
        {1006, "", P::kHook, 100, 164, 440, 120},
        {1003, "", P::kHook, 460, 292, 80, 24},
        {1036, "", P::kHook, 130, 164, 380, 120},
        {1035, "", P::kArrow, 88, 292, 16, 16, kInk},
        {1034, "", P::kArrow, 88, 292, 16, 16, kDim},
        {1008, "", P::kArrow, 536, 292, 16, 16, kInk},
        {1009, "", P::kArrow, 536, 292, 16, 16, kDim},
        {1037, "", P::kHook, 0, 0, 4, 4},
        {1038, "", P::kHook, 0, 0, 4, 4},
        {1039, "", P::kHook, 0, 0, 4, 4},
        {1040, "", P::kHook, 0, 0, 4, 4},
        {1010, "", P::kHook, 0, 0, 4, 4},
        {1011, "", P::kHook, 0, 0, 4, 4},
    };
}

Bytes Texture(int width, int height, int rows, int row_height, const char* word) {
    Canvas c(width, height);
    for (int r = 0; r < rows; ++r) c.Text(4, r * row_height + (row_height - 14) / 2, word, 2, Rgb(255, 255, 255));
    return PictureFile(c, kPictureBlock);
}

}  // namespace

const std::map<std::pair<int, int>, std::string>& MemoTexts() {
    static const std::map<std::pair<int, int>, std::string> texts = {
        {{kMemoTextGroup, 0}, "A FIRST MEMO OF THE HOUSE.\f"},
        {{kFirstVisitGroup, 0}, "MEMOS"},
        {{kFirstVisitGroup, 2}, "THE MEMOS FOUND ARE KEPT HERE.\f"},
    };
    return texts;
}

void AddMemoMenu(TestData::DataSet& set) {
    const Bytes page = PageLayout(MemoPage(), {"in", "out", "koumoku_in", "koumoku_next", "koumoku_back",
                                               "syousai_next", "syousai_back"});
    const Bytes tabs = Texture(256, 128, 4, 25, "MEMOS");
    const Bytes titles = Texture(256, 256, 8, 32, "MEMO");
    const Bytes notes = Texture(128, 128, 4, 28, "NEW");
    for (int language = 0; language < kLanguages; ++language) {
        const std::string l = std::to_string(language);
        const uint32_t lang = uint32_t(language);
        set.Add(kMemoPage + lang, page).name = "memo_menu_" + l + ".phf";
        set.Add(kCategoryTex + lang, tabs).name = "memo_tabs_" + l + ".tm2";
        set.Add(kNoteTex + lang, notes).name = "memo_new_" + l + ".tm2";
        for (int j = 0; j < kTitleTexNum; ++j)
            set.Add(kTitleTex + 10 * lang + uint32_t(j), titles).name =
                "memo_titles_" + l + "_" + std::to_string(j) + ".tm2";
    }
    for (int cat = 0; cat < kCategories; ++cat)
        set.Add(kCategoryPic + uint32_t(cat), WordsPicture("MEMOS", 256, 256, Rgb(170, 150, 120))).name =
            "memo_category_" + std::to_string(cat) + ".tm2";
    set.Add(kNoteWindow, PageLayout(NoteWindow(), {"in", "out", "txt", "txt_out", "gazou", "gazou_out"})).name =
        "note_window.phf";
    set.Add(kFirstMemoPicture, WordsPicture("FIRST MEMO", 256, 256, kPaper)).name = "memo_0.tm2";
}

}  // namespace SynthDisc
