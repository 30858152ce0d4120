// The game's own pause window and option screens, once per language: the
// pause window's three choices with their cursor, and the options' top
// screen, system, controls, brightness and button-layout screens with the
// hook items their rows, values, sliders and button names are drawn on. The
// items the screens move (cursors, row markers, slider knobs) are placed
// by the screens; a marker that the screen places by its offset from the
// first row hangs on a group at that row.
#include "tools/synthdisc/synthdisc.h"
#include "tools/synthdisc/synthdisc_pages.h"

#include <string>
#include <vector>

namespace SynthDisc {

namespace {

constexpr uint32_t kPauseWindow = 4829;  // + language
constexpr uint32_t kOptionTop = 4693, kOptionSystem = 4698, kOptionButtons = 4703, kOptionControls = 4708,
                   kOptionBrightness = 4713;  // each + language

constexpr uint32_t kPanel = Rgb(22, 26, 40), kTitle = Rgb(236, 206, 140), kLight = Rgb(230, 220, 200);
constexpr uint32_t kDim = Rgb(70, 76, 104), kGold = Rgb(236, 206, 140);

using P = PagePiece;

// The pause window: a panel in the middle of the screen, the choices
// (continue 1051, options 1008, quit 1009) 40 pixels apart and the cursor
// (1006) on a group at the first choice's row; 1003 carries the alpha the
// common fade layer dims the paused picture by.
std::vector<PagePiece> PauseWindow() {
    return {
        {2000, "", P::kPanel, 200, 116, 240, 196, kPanel, nullptr, 120},
        {2001, "", P::kWord, 220, 128, 0, 0, kTitle, "PAUSE"},
        {1003, "", P::kHook, 0, 0, 4, 4},
        {1051, "", P::kHook, 256, 176, 160, 24},
        {1008, "", P::kHook, 256, 216, 160, 24},
        {1009, "", P::kHook, 256, 256, 160, 24},
        {2002, "", P::kGroup, 228, 178, 0, 0},
        {1006, "", P::kArrow, 0, 0, 16, 16, kGold, nullptr, 128, 2002},
    };
}

// The panel and title every option screen shares, with the item that
// carries the screen's alpha. The panel ends above the help window (the
// layout message window, from y 276), which the screens open under it.
std::vector<PagePiece> OptionFrame(const char* title, int alpha_item) {
    return {
        {2000, "", P::kPanel, 60, 56, 520, 216, kPanel, nullptr, 120},
        {2001, "", P::kWord, 80, 68, 0, 0, kTitle, title},
        {alpha_item, "", P::kHook, 0, 0, 4, 4},
    };
}

// Rows start at y 114, the first row's marker hangs on a group there.
constexpr int kRowY = 114;

std::vector<PagePiece> Add(std::vector<PagePiece> a, const std::vector<PagePiece>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The top screen: six rows 39 pixels apart printed from hook 1020, the row
// marker 1026.
std::vector<PagePiece> OptionTop() {
    return Add(OptionFrame("OPTIONS", 1012), {
                                                 {1020, "", P::kHook, 120, kRowY, 300, 24},
                                                 {2002, "", P::kGroup, 96, kRowY, 0, 0},
                                                 {1026, "", P::kArrow, 0, -2, 16, 16, kGold, nullptr, 128, 2002},
                                             });
}

// The system screen: names (1024) and values (1029) of five rows, the two
// level sliders with their knobs (1009, 1017: placed by the screen) and the
// row marker (1018).
std::vector<PagePiece> OptionSystem() {
    return Add(OptionFrame("SYSTEM", 1023), {
                                                {1024, "", P::kHook, 108, kRowY, 220, 24},
                                                {1029, "", P::kHook, 360, kRowY, 160, 24},
                                                {2003, "", P::kMark, 357, 261, 164, 4, kDim},
                                                {2004, "", P::kMark, 357, 294, 164, 4, kDim},
                                                {1009, "", P::kMark, 357, 255, 8, 16, kLight},
                                                {1017, "", P::kMark, 357, 288, 8, 16, kLight},
                                                {2005, "", P::kGroup, 88, kRowY, 0, 0},
                                                {1018, "", P::kArrow, 0, 0, 16, 16, kGold, nullptr, 128, 2005},
                                            });
}

// The controls screen: names (1020) and values (1024) of four rows and the
// row marker (1017).
std::vector<PagePiece> OptionControls() {
    return Add(OptionFrame("CONTROLS", 1019), {
                                                  {1020, "", P::kHook, 108, kRowY, 220, 24},
                                                  {1024, "", P::kHook, 360, kRowY, 160, 24},
                                                  {2005, "", P::kGroup, 88, kRowY, 0, 0},
                                                  {1017, "", P::kArrow, 0, 0, 16, 16, kGold, nullptr, 128, 2005},
                                              });
}

// The brightness screen: the filter drawn over hook 1017's rectangle, a
// grey scale under it to judge by, and the knob (1007, placed by the
// screen) on its slider.
std::vector<PagePiece> OptionBrightness() {
    std::vector<PagePiece> page = Add(OptionFrame("BRIGHTNESS", 1016), {
                                                                           {2003, "", P::kMark, 107, 299, 404, 4, kDim},
                                                                           {1007, "", P::kMark, 107, 293, 8, 16, kLight},
                                                                       });
    for (int k = 0; k < 8; ++k) {
        const int level = 16 + 32 * k;
        page.push_back({2010 + k, "", P::kMark, 112 + 52 * k, 140, 48, 120, Rgb(level, level, level)});
    }
    page.push_back({1017, "", P::kHook, 112, 140, 412, 120});
    return page;
}

// The button screen: the three button layouts' pictures (1004-1006; the
// screen shows the current one), and the places where the buttons' names
// print: L1, L2, R1, R2, triangle, circle, cross, square, the direction
// keys and the stick in the normal view (1016-1024, 1020, 1036; the first
// draws them all), and the same places in the viewfinder view (1027, 1030,
// 1029, 1037, 1032-1035, 1031, 1025).
std::vector<PagePiece> OptionButtons() {
    std::vector<PagePiece> page = Add(OptionFrame("BUTTONS", 1012), {
                                                                        {1004, "", P::kWord, 260, 100, 0, 0, kLight, "TYPE A"},
                                                                        {1005, "", P::kWord, 260, 100, 0, 0, kLight, "TYPE B"},
                                                                        {1006, "", P::kWord, 260, 100, 0, 0, kLight, "TYPE C"},
                                                                    });
    struct Place {
        int normal, finder, x, y;
    };
    static const Place kPlaces[] = {
        {1016, 1027, 96, 140},  {1017, 1030, 96, 172},  {1018, 1029, 360, 140}, {1019, 1037, 360, 172},
        {1021, 1032, 360, 220}, {1022, 1033, 360, 252}, {1023, 1034, 360, 284}, {1024, 1035, 360, 316},
        {1020, 1031, 96, 236},  {1036, 1025, 96, 316},
    };
    for (const Place& p : kPlaces) {
        page.push_back({p.normal, "", P::kHook, p.x, p.y, 200, 24});
        page.push_back({p.finder, "", P::kHook, p.x, p.y, 200, 24});
    }
    return page;
}

}  // namespace

const std::map<std::pair<int, int>, std::string>& PauseOptionTexts() {
    static const std::map<std::pair<int, int>, std::string> texts = {
        // The pause window's choices (102); its quit question is message 3,
        // the save point's question too, and in a mission 4 and 5.
        {{102, 0}, "CONTINUE"},
        {{102, 1}, "OPTIONS"},
        {{102, 2}, "QUIT"},
        {{102, 4}, "END THE MISSION"},
        {{102, 5}, "END THE MISSION?"},
        // The options (101): the top screen's rows, their help and its two
        // questions; the system screen's rows, values and help; the
        // controls' rows, values and help; the brightness help; the button
        // names.
        {{101, 0}, "SYSTEM"},
        {{101, 1}, "CONTROLS"},
        {{101, 2}, "BRIGHTNESS"},
        {{101, 3}, "BUTTONS"},
        {{101, 4}, "DEFAULTS"},
        {{101, 5}, "BACK"},
        {{101, 6}, "VIBRATION, SUBTITLES AND SOUND."},
        {{101, 7}, "HOW YSA AND THE CAMERA MOVE."},
        {{101, 8}, "THE SCREEN'S BRIGHTNESS."},
        {{101, 9}, "WHAT EACH BUTTON DOES."},
        {{101, 10}, "EVERY OPTION AS IT WAS AT FIRST."},
        {{101, 11}, "BACK WITH THE CHANGES."},
        {{101, 12}, "SET EVERY OPTION AS IT WAS AT FIRST?"},
        {{101, 13}, "FORGET THE CHANGES?"},
        {{101, 15}, "THE CONTROLLER'S VIBRATION."},
        {{101, 16}, "SUBTITLES UNDER THE SCENES."},
        {{101, 17}, "STEREO OR MONO SOUND."},
        {{101, 18}, "HOW LOUD THE SOUNDS ARE."},
        {{101, 19}, "HOW LOUD THE MUSIC IS."},
        {{101, 20}, "VIBRATION"},
        {{101, 21}, "SUBTITLES"},
        {{101, 22}, "SOUND"},
        {{101, 23}, "EFFECTS"},
        {{101, 24}, "MUSIC"},
        {{101, 25}, "ON"},
        {{101, 26}, "OFF"},
        {{101, 27}, "STEREO"},
        {{101, 28}, "MONO"},
        {{101, 30}, "MOVING"},
        {{101, 31}, "FILM"},
        {{101, 32}, "VIEW"},
        {{101, 33}, "STICK"},
        {{101, 34}, "BY THE SCREEN"},
        {{101, 35}, "BY YSA"},
        {{101, 36}, "AUTOMATIC"},
        {{101, 37}, "BY HAND"},
        {{101, 38}, "FIRST PERSON"},
        {{101, 39}, "THIRD PERSON"},
        {{101, 40}, "NORMAL"},
        {{101, 41}, "REVERSED"},
        {{101, 42}, "HOW THE STICK MOVES YSA."},
        {{101, 43}, "HOW THE FILM IS CHANGED."},
        {{101, 44}, "THE CAMERA'S VIEW."},
        {{101, 45}, "THE STICK'S UP AND DOWN."},
        {{101, 50}, "THE SCREEN IS DARK."},
        {{101, 51}, "THE SCREEN IS A LITTLE DARK."},
        {{101, 52}, "THE SCREEN IS AS MEANT."},
        {{101, 53}, "THE SCREEN IS A LITTLE BRIGHT."},
        {{101, 54}, "THE SCREEN IS BRIGHT."},
        {{101, 60}, "ZOOM"},
        {{101, 61}, "SHUTTER"},
        {{101, 62}, "SPECIAL"},
        {{101, 63}, "CAMERA"},
        {{101, 64}, "LIGHT"},
        {{101, 65}, "TURN"},
        {{101, 69}, "RUN"},
        {{101, 70}, "TURN ROUND"},
        {{101, 71}, "MAP"},
        {{101, 73}, "LOOK"},
        {{101, 75}, "SIDE STEP"},
        {{101, 77}, "WALK"},
        {{101, 78}, "-"},
        {{101, 79}, "AIM"},
        {{101, 80}, "MOVE"},
    };
    return texts;
}

void AddPauseAndOptions(TestData::DataSet& set) {
    struct Screen {
        uint32_t file;
        const char* name;
        Bytes layout;
    };
    const Screen screens[] = {
        {kPauseWindow, "pause_window", PageLayout(PauseWindow(), {"in", "out"})},
        // The top screen stays loaded under the others: it fades out as it
        // leaves ("next", "out") and in as it comes back.
        {kOptionTop, "option_top", PageLayout(OptionTop(), {"outgame_in", "in", "back"}, {"out", "next"})},
        {kOptionSystem, "option_system", PageLayout(OptionSystem(), {"in", "out"})},
        {kOptionControls, "option_controls", PageLayout(OptionControls(), {"in", "out"})},
        {kOptionBrightness, "option_brightness", PageLayout(OptionBrightness(), {"in", "out"})},
        {kOptionButtons, "option_buttons",
         PageLayout(OptionButtons(), {"in", "finder", "normal", "findaer_out", "nomal_out"})},
    };
    for (const Screen& s : screens)
        for (int language = 0; language < kLanguages; ++language)
            set.Add(s.file + uint32_t(language), s.layout).name =
                std::string(s.name) + "_" + std::to_string(language) + ".phf";
}

}  // namespace SynthDisc
