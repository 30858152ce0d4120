// Saving and loading: the save point menu (once per language), the cover the
// out-of-game background puts over the play picture, the card's slot screen
// shared by saving and loading (once per language) with its message window,
// the pictures a used slot shows (its room's picture, its chapter's), the
// icon written into the save directory and the music of the slot screens.
#include "tools/synthdisc/synthdisc_pages.h"
#include "tools/synthdisc/synthdisc_play.h"

#include "game/outgame/save_slot_scr.h"
#include "tools/gamedata/sound_data.h"

#include <string>
#include <vector>

namespace SynthDisc {

namespace {

constexpr uint32_t kSavePointMenu = 4613;  // + language
constexpr uint32_t kOutgameCover = 4648;
constexpr uint32_t kSlotWindow = 4842;       // the slot screens' message window
// A slot's second picture: 2112 + the chapter whose title showed last, which
// is 255 until a title has shown (the synthetic disc shows none).
constexpr uint32_t kChapterPicture = 2112 + 255;
constexpr uint32_t kGameIcon = 3851;         // the save directory's icon, copied to the card as it is
constexpr uint32_t kSlotMusic = 4015;        // body; + 1 its header

constexpr uint32_t kPanel = Rgb(22, 26, 40), kGold = Rgb(236, 206, 140), kLight = Rgb(230, 220, 200);
constexpr uint32_t kDim = Rgb(60, 64, 86);

// Three rows (hooks "menu1" to "menu3": the fifth letter is the row) over a
// panel, the cursor bar that moves 30 pixels a row, the alpha item 1004.
std::vector<PagePiece> SavePointMenu() {
    using P = PagePiece;
    return {
        {2000, "", P::kPanel, 180, 96, 280, 150, kPanel, nullptr, 112},
        {2001, "", P::kWord, 196, 104, 0, 0, kGold, "SAVE POINT"},
        {1006, "", P::kMark, 196, 140, 248, 26, kDim},
        {1051, "menu1", P::kHook, 212, 144, 220, 22},
        {1008, "menu2", P::kHook, 212, 174, 220, 22},
        {1009, "menu3", P::kHook, 212, 204, 220, 22},
        {1004, "", P::kHook, 0, 0, 4, 4},
    };
}

// The cover: a veil over the play picture behind the card's screens.
std::vector<PagePiece> Cover() { return {{2000, "", PagePiece::kPanel, 0, 0, 640, 448, Rgb(8, 8, 12), nullptr, 64}}; }

// The slot screen: five plates 110 pixels apart with their thumbnails, the
// chosen slot's frame, highlight and arrows (moved along by the screen),
// and below them the chosen slot's details; the message window lies lower.
constexpr int kSlotX = 45, kSlotY = 78, kPlateW = 100, kPlateH = 112, kPitch = SAVE_SLOT_SCR_PITCH;

std::vector<PagePiece> SlotScreen() {
    using P = PagePiece;
    std::vector<PagePiece> page = {
        {2000, "", P::kPanel, 20, 24, 600, 246, kPanel, nullptr, 112},
        {1004, "R ttl_load2", P::kWord, 40, 36, 0, 0, kGold, "LOAD"},
        {1005, "R ttl_save2", P::kWord, 40, 36, 0, 0, kGold, "SAVE"},
    };
    for (int i = 0; i < 5; ++i) {
        const int x = kSlotX + kPitch * i;
        page.push_back({1010 + i, "", P::kPanel, x, kSlotY, kPlateW, kPlateH, Rgb(40, 44, 60)});
        page.push_back({1015 + i, "", P::kPanel, x, kSlotY, kPlateW, kPlateH, Rgb(70, 66, 58)});
        static const char* const kThumbs[5] = {"R_thumb1", "R_thumb2", "R_thumb3", "R_thumb4", "R_thumb5"};
        page.push_back({1029 + i, kThumbs[i], P::kHook, x, kSlotY + 6, kPlateW, 60});
    }
    const std::vector<PagePiece> rest = {
        {1009, "", P::kFrame, kSlotX - 3, kSlotY - 3, kPlateW + 6, kPlateH + 6, kGold},
        {1020, "", P::kMark, kSlotX, kSlotY + kPlateH + 4, kPlateW, 4, kGold},
        {1006, "", P::kArrow, kSlotX - 16, kSlotY + 48, 12, 16, kLight},
        {1023, "", P::kArrow, kSlotX - 16, kSlotY + 48, 12, 16, kGold},
        {1007, "", P::kArrow, kSlotX + kPlateW + 4, kSlotY + 48, 12, 16, kLight},
        {1024, "", P::kArrow, kSlotX + kPlateW + 4, kSlotY + 48, 12, 16, kGold},
        {1008, "", P::kWord, kSlotX + 4, kSlotY + 90, 0, 0, kGold, "CLEAR"},
        {1035, "", P::kHook, 40, 200, 560, 20, kLight},
        {1038, "", P::kHook, 48, 224, 200, 20, kLight},
        {1037, "", P::kHook, 440, 224, 160, 20, kLight},
        {1043, "", P::kHook, 240, 224, 180, 20, kLight},
        {1041, "no", P::kHook, 48, 246, 40, 20, kLight},
        {1036, "NUM_no", P::kHook, 48, 246, 40, 20, kLight},
        {1042, "", P::kHook, 240, 246, 180, 20, kLight},
        {1044, "", P::kHook, 440, 246, 160, 20, kLight},
        {1048, "", P::kHook, 0, 0, 4, 4},
        {1027, "", P::kHook, 0, 0, 4, 4},
    };
    page.insert(page.end(), rest.begin(), rest.end());
    return page;
}

// The picture of a save made before any chapter title: a band of dusk over
// the house.
Bytes ChapterPicture() {
    Canvas c(128, 64);
    c.Rect(0, 0, 108, 60, Rgb(40, 36, 60));
    c.Rect(0, 40, 108, 20, Rgb(24, 20, 28));
    c.Text(8, 8, "PROLOGUE", 1, kGold);
    return PictureFile(c, 0);
}

// The icon, as the console's save browser would show it: the card layer
// stores it as it is.
Bytes GameIcon() {
    Bytes icon(1024, 0);
    const char kName[] = "SYNTHETIC DISC SAVE";
    for (size_t i = 0; i < sizeof kName - 1; ++i) icon[16 + i] = uint8_t(kName[i]);
    return icon;
}

}  // namespace

void AddSaveScreens(TestData::DataSet& set) {
    const Bytes menu = PageLayout(SavePointMenu(), {"in", "out"});
    const Bytes slots = PageLayout(SlotScreen(), {"in", "out"});
    for (int language = 0; language < kLanguages; ++language) {
        const std::string l = std::to_string(language);
        set.Add(kSavePointMenu + uint32_t(language), menu).name = "savepoint_" + l + ".phf";
        set.Add(SAVE_SLOT_SCR_FILE + uint32_t(language), slots).name = "card_slots_" + l + ".phf";
    }
    set.Add(kOutgameCover, PageLayout(Cover(), {"in", "out"})).name = "outgame_cover.phf";
    set.Add(kSlotWindow, MessageWindowLayout()).name = "card_window.phf";
    set.Add(kChapterPicture, ChapterPicture()).name = "chapter_pic_none.tm2";
    set.Add(kGameIcon, GameIcon()).name = "game.ico";
    constexpr uint32_t kPacket = 0x800;
    constexpr size_t kPacketSamples = kPacket / 16 * 28;
    set.Add(kSlotMusic, TestSound::StreamBody({TestSound::Sine(48 * kPacketSamples, 330.0, 2000.0)}, kPacket)).name =
        "bgm_card.str";
    set.Add(kSlotMusic + 1, TestSound::HxdHeader({TestSound::Record(0, 0, 0, 0)}, kPacket)).name = "bgm_card.hd";
}

}  // namespace SynthDisc
