// The first hour of play on the synthetic disc, played on from the first
// room with keys typed into the program's window (the keyboard's default
// bindings): a photograph taken with the camera raised (the film count
// drops by one, the photo slot is written) and the camera lowered; the story
// menu with its item page (the starting items listed, the slow film loaded
// into the camera), its map page (the first room with the heroine's mark) and
// its photographs (the photograph just taken, unpacked from its slot); the
// camera raised again on the slow film; a save at the room's save point onto
// the memory card (the card folder holds the save directory and its files);
// the pause menu's Quit to the title, whose Load lists the slot with its
// details and loads it back into the saved room with the films as saved.
// Each stage waits for the log line that shows it within a time-out of its
// own, and the test names the stage not reached; a screenshot of each stage
// is kept ("tests/synthetic-disc/first-hour/shots" of the build).
#include "support/gamedata.h"
#include "support/key_road.h"
#include "support/program.h"
#include "support/synthdisc.h"
#include "support/x_display.h"

#include "vantor/vantor_png.h"

#include <SDL3/SDL.h>
#include <gtest/gtest.h>

#include <signal.h>

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

namespace FirstHourCases {

using namespace TestData;
using namespace std::chrono_literals;
using TestKeyRoad::PixelsWhere;
using TestKeyRoad::Road;

// A key that moves a menu's cursor is typed again only after this, so that a
// press taken late is not followed by a second one.
constexpr auto kCursorAgain = 3s;

// Screenshots of a stage until at least `least` pixels of the rectangle
// (window pixels, the window showing the 640 x 448 picture) hold `is`; the
// last one, empty when that never happened.
template <class Is>
fs::path ShotUntil(Road& road, const std::string& name, int x, int y, int w, int h, int least, Is is) {
    return road.ShotUntil(name, [&](const fs::path& shot) { return PixelsWhere(shot, x, y, w, h, is) >= least; });
}

// The pixels of a rectangle of two screenshots for which `is` holds in one
// and not in the other.
template <class Is>
int PixelsChanged(const fs::path& a, const fs::path& b, int x0, int y0, int w, int h, Is is) {
    SDL_Surface* one = Vantor_LoadPNG(a.c_str());
    SDL_Surface* two = Vantor_LoadPNG(b.c_str());
    int n = 0;
    if (one && two && one->w == two->w && one->h == two->h)
        for (int y = y0; y < y0 + h && y < one->h; ++y) {
            const auto* r1 = static_cast<const uint8_t*>(one->pixels) + size_t(y) * size_t(one->pitch);
            const auto* r2 = static_cast<const uint8_t*>(two->pixels) + size_t(y) * size_t(two->pitch);
            for (int x = x0; x < x0 + w && x < one->w; ++x) n += is(r1 + 4 * x) != is(r2 + 4 * x);
        }
    SDL_DestroySurface(one);
    SDL_DestroySurface(two);
    return n;
}

// Clearly lighter than black.
bool Lit(const uint8_t* p) { return p[0] + p[1] + p[2] > 120; }
// Clearly darker than a lit room or photograph.
bool Dark(const uint8_t* p) { return p[0] + p[1] + p[2] < 300; }
// The finder HUD's film count: its two digits (warm white once the HUD has
// faded in) in the box at the bottom right.
constexpr int kCountX = 556, kCountY = 398, kCountW = 30, kCountH = 20;
bool CountDigit(const uint8_t* p) { return p[0] > 200 && p[1] > 190 && p[2] > 150 && p[2] < p[0]; }
fs::path ShotCount(Road& road, const std::string& name) {
    return ShotUntil(road, name, kCountX, kCountY, kCountW, kCountH, 30, CountDigit);
}
int CountChanged(const fs::path& a, const fs::path& b) {
    return PixelsChanged(a, b, kCountX, kCountY, kCountW, kCountH, CountDigit);
}

// The story menu's dark blue window at the bottom, which no room shows.
fs::path ShotMenuWindow(Road& road, const std::string& name) {
    constexpr int x = 130, y = 340, w = 380, h = 70;
    return ShotUntil(road, name, x, y, w, h, w * h * 9 / 10,
                     [](const uint8_t* p) { return p[2] > p[0] + 15 && p[0] + p[1] + p[2] < 150; });
}
// The item page's picture of the item under the cursor (the slow film's:
// green around a black roll), which no room shows.
fs::path ShotItemPicture(Road& road, const std::string& name) {
    return ShotUntil(road, name, 396, 106, 56, 56, 2000, [](const uint8_t* p) { return p[1] > p[0] + 30 && p[1] > p[2]; });
}

// Mostly lit.
bool ShotLit(Road& road, const std::string& name, int x, int y, int w, int h) {
    return !ShotUntil(road, name, x, y, w, h, w * h / 2, Lit).empty();
}

// A 16-bit count of the play file's item block (character 0's counts first).
int ItemCount(const std::vector<uint8_t>& play, int item) {
    const size_t at = 2 * size_t(item);
    return play.size() < at + 2 ? -1 : int16_t(play[at] | play[at + 1] << 8);
}

TEST(SyntheticDiscFirstHour, APhotographTheStoryMenusPagesASaveAndItsLoadPlayedWithKeys) {
    if (const std::string missing = TestKeyRoad::ToolsMissing(); !missing.empty()) GTEST_SKIP() << missing;
    const auto start = std::chrono::steady_clock::now();
    const fs::path work = fs::current_path() / "synthetic-disc" / "first-hour";
    RecordProperty("screenshots", (work / "shots").string());
    TestKeyRoad::Session session(work);
    ASSERT_EQ(session.Error(), "");
    Road& road = session.road;

    // The boot's choices, the title and a new game on normal, as the keys
    // road takes them.
    ASSERT_TRUE(session.ReachFirstScreen()) << road.failure;
    ASSERT_TRUE(road.PressUntil("space", {"the language chosen", "gphase: 2 -> 3"})) << road.failure;
    ASSERT_TRUE(road.Reach({"the card's questions", "gphase: 13 -> 14"})) << road.failure;
    ASSERT_TRUE(road.TypeUntil({"space", "Left"}, {"the logos", "gphase: 14 -> 4"})) << road.failure;
    ASSERT_TRUE(road.PressUntil("space", {"the title", "gphase: 4 -> 15"})) << road.failure;
    ASSERT_TRUE(road.Reach({"the title's top screen", "title: top screen up"})) << road.failure;
    ASSERT_TRUE(road.PressUntil("Escape", {"the title menu", "gphase: 15 -> 17"})) << road.failure;
    ASSERT_TRUE(road.Reach({"the title menu up", "title: menu up on item 0"})) << road.failure;
    ASSERT_TRUE(road.PressUntil("space", {"a new game", "gphase: 17 -> 51"})) << road.failure;
    ASSERT_TRUE(road.Reach({"the difficulty", "title: difficulty up on 1"})) << road.failure;
    ASSERT_TRUE(road.PressUntil("space", {"the difficulty chosen", "gphase: 51 -> 9"})) << road.failure;
    ASSERT_TRUE(road.Reach({"the first room", "gphase: 30 -> 32"})) << road.failure;
    // The room fades in.
    EXPECT_TRUE(ShotLit(road, "first-room", 0, 0, 640, 448)) << "the room does not show";

    // A photograph of the room's wall: the shutter (Space) with the camera
    // raised (E) files it into photo slot 0 with one shot of the plain film
    // (30 to begin with) gone, the develop screen shows it, and play comes
    // back to the raised camera, whose HUD counts 29. E lowers the camera.
    ASSERT_TRUE(road.PressUntil("e", {"the camera raised", "finder: camera up with 30 shots of film 1"}))
        << road.failure;
    // The finder's view fades in over a few frames after the camera is up;
    // the photograph is taken once it shows.
    const fs::path thirty = ShotCount(road, "finder");
    ASSERT_FALSE(thirty.empty()) << "the finder's HUD never showed its count";
    ASSERT_TRUE(road.TypeUntil({"space"}, {"the photograph filed, one shot less",
                                           "finder: photograph filed in slot 0, 29 shots of film 1 left"}))
        << road.failure;
    ASSERT_TRUE(road.Reach({"the photograph's develop screen", "gphase: 32 -> 33"})) << road.failure;
    // The develop screen: the photograph (the room's wall and floor, lit)
    // large in the middle of a dark screen, for a second or two after the
    // flash and until the photograph is captured into its slot.
    EXPECT_FALSE(road.ShotUntil("develop", [](const fs::path& shot) {
                     return PixelsWhere(shot, 128, 96, 384, 256, Lit) >= 384 * 256 * 9 / 10 &&
                            PixelsWhere(shot, 40, 120, 60, 200, Dark) >= 60 * 200 * 9 / 10;
                 }).empty())
        << "the develop screen shows no photograph";
    ASSERT_TRUE(road.Reach({"the photograph captured into its slot", "photo: slot 0 captured"})) << road.failure;
    ASSERT_TRUE(road.Reach({"the camera again after the photograph", "gphase: 33 -> 32"})) << road.failure;
    const fs::path twenty_nine = ShotCount(road, "photograph-taken");
    ASSERT_FALSE(twenty_nine.empty()) << "the finder's HUD never showed its count again";
    EXPECT_GE(CountChanged(thirty, twenty_nine), 20) << "the HUD's film count did not change";
    ASSERT_TRUE(road.PressUntil("e", {"the camera lowered", "finder: camera down"})) << road.failure;

    // The story menu (START, Escape). Its item page (the second row) lists
    // the starting items: the slow and the plain film on the first tab, the
    // camera on the second. Decide on the slow film asks to load it, Left
    // picks Yes, and decide loads it; asked again, the page answers that it
    // is loaded already. Cancel (E) goes back to the menu's list.
    ASSERT_TRUE(road.PressUntil("Escape", {"the story menu", "gphase: 32 -> 37"})) << road.failure;
    ASSERT_TRUE(road.Reach({"the story menu's list", "story menu: top page up on row 0"})) << road.failure;
    EXPECT_FALSE(ShotMenuWindow(road, "story-menu").empty()) << "the story menu's window does not show";
    ASSERT_TRUE(road.TypeUntil({"Down"}, {"the items' row", "story menu: on row 1"}, kCursorAgain)) << road.failure;
    ASSERT_TRUE(road.PressUntil("space", {"the item page", "gphase: 57 -> 59"})) << road.failure;
    ASSERT_TRUE(road.Reach({"the starting items listed", "item page: up on tab A, 2 and 1 items"})) << road.failure;
    EXPECT_FALSE(ShotItemPicture(road, "item-page").empty()) << "the item page does not show the slow film's picture";
    ASSERT_TRUE(road.PressUntil("space", {"the slow film asked about", "item page: asks about item 0"})) << road.failure;
    ASSERT_TRUE(road.Reach({"the question", "layout window: type 3 open"})) << road.failure;
    ASSERT_TRUE(road.PressUntil("Left", {"Yes", "layout message: choice yes"})) << road.failure;
    road.Shot("load-the-slow-film");
    ASSERT_TRUE(road.PressUntil("space", {"the slow film loaded", "item: item 0 used, 10 held"})) << road.failure;
    ASSERT_TRUE(road.PressUntil("space", {"the loaded film's notice", "layout window: type 3 open"})) << road.failure;
    road.Shot("slow-film-loaded-already");
    ASSERT_TRUE(road.PressUntil("e", {"back to the list from the items", "gphase: 59 -> 57"})) << road.failure;

    // The map page (the first row) shows the first room's floor with the
    // heroine's mark, the room at the centre named with its picture.
    ASSERT_TRUE(road.Reach({"the list again", "story menu: top page up on row 1"})) << road.failure;
    ASSERT_TRUE(road.TypeUntil({"Up"}, {"the map's row", "story menu: on row 0"}, kCursorAgain)) << road.failure;
    ASSERT_TRUE(road.PressUntil("space", {"the map page", "gphase: 57 -> 58"})) << road.failure;
    ASSERT_TRUE(road.Reach({"the map with the heroine's mark", "map page: up on floor 0, the heroine's mark placed"}))
        << road.failure;
    ASSERT_TRUE(road.Reach({"the first room at the map's centre", "map page: place 0 at the centre"})) << road.failure;
    road.Shot("map");
    ASSERT_TRUE(road.PressUntil("e", {"back to the list from the map", "gphase: 58 -> 57"})) << road.failure;

    // The photographs (the fourth row, the camera's upgrades before it):
    // the one just taken, unpacked from its slot, large beside its details
    // and small in the first of the sixteen places.
    ASSERT_TRUE(road.Reach({"the list a third time", "story menu: top page up on row 0"})) << road.failure;
    for (const char* row : {"story menu: on row 1", "story menu: on row 2", "story menu: on row 3"})
        ASSERT_TRUE(road.TypeUntil({"Down"}, {"down the list", row}, kCursorAgain)) << road.failure;
    ASSERT_TRUE(road.PressUntil("space", {"the photographs", "gphase: 57 -> 60"})) << road.failure;
    ASSERT_TRUE(road.Reach({"the photograph unpacked from its slot", "photo: slot 0 unpacked"})) << road.failure;
    // The large photograph fills the page's dark frame within a few frames
    // of its unpacking.
    EXPECT_FALSE(ShotUntil(road, "photographs", 28, 48, 336, 220, 336 * 220 * 9 / 10, Lit).empty())
        << "the photograph does not show";
    ASSERT_TRUE(road.PressUntil("e", {"back to the list from the photographs", "gphase: 60 -> 57"})) << road.failure;
    ASSERT_TRUE(road.Reach({"the list a fourth time", "story menu: top page up on row 3"})) << road.failure;
    ASSERT_TRUE(road.PressUntil("Escape", {"play again after the menu", "gphase: 57 -> 32"})) << road.failure;
    road.Shot("play-after-the-menu");

    // The camera raised once more: its HUD now counts the slow film's ten.
    ASSERT_TRUE(road.PressUntil("e", {"the camera raised on the slow film", "finder: camera up with 10 shots of film 0"}))
        << road.failure;
    const fs::path ten = ShotCount(road, "finder-slow-film");
    EXPECT_FALSE(ten.empty()) << "the finder's HUD never showed its count";
    if (!ten.empty()) {
        EXPECT_GE(CountChanged(twenty_nine, ten), 20) << "the HUD's film count did not change";
    }
    ASSERT_TRUE(road.PressUntil("e", {"the camera lowered again", "finder: camera down"})) << road.failure;

    // The save point in the room's south-west corner: S walks her back
    // towards the room camera there a little at a time, and decide, typed
    // while she stands, opens the save point menu once she stands in it (the
    // stick is let go first: the menu would take it for the down key). Its
    // first row saves: the card holds no save data, so the slot screen asks
    // to make it (Left: Yes), and the game is saved into the first slot.
    const TestProgram::Stage save_point = {"the save point", "gphase: 32 -> 41"};
    bool at_save_point = false;
    for (const auto until = std::chrono::steady_clock::now() + TestKeyRoad::kStage;
         !at_save_point && std::chrono::steady_clock::now() < until;) {
        ASSERT_TRUE(road.Hold("s", true)) << road.failure;
        road.Wait(save_point, TestKeyRoad::kTypeAgain);
        ASSERT_TRUE(road.Hold("s", false)) << road.failure;
        ASSERT_TRUE(road.Type({"space"})) << road.failure;
        at_save_point = road.Wait(save_point, TestKeyRoad::kTypeAgain);
    }
    ASSERT_TRUE(at_save_point || road.Reach(save_point, 0ms)) << road.failure;
    ASSERT_TRUE(road.Reach({"the save point menu", "save point: menu up on row 0"})) << road.failure;
    road.Shot("save-point");
    ASSERT_TRUE(road.PressUntil("space", {"the card's save screen", "gphase: 41 -> 69"})) << road.failure;
    ASSERT_TRUE(road.Reach({"the question to make save data", "card screen: message 21"})) << road.failure;
    road.Shot("save-screen");
    // The card's questions turn their choice again while the key is held:
    // the key is only typed.
    ASSERT_TRUE(road.TypeUntil({"Left"}, {"Yes to make save data", "card: choice yes"}, kCursorAgain)) << road.failure;
    ASSERT_TRUE(road.PressUntil("space", {"the save data made", "card screen: message 18"})) << road.failure;
    ASSERT_TRUE(road.Reach({"the game saved", "card screen: message 20"})) << road.failure;
    // The slot's picture (its room) fades in once the slot is read back.
    EXPECT_TRUE(ShotLit(road, "saved", 45, 84, 100, 60)) << "the saved slot shows no picture";
    const fs::path dir = work / "memcard" / "mc0-0" / "BESLES-71942MURA-BD";
    for (const char* file : {"Mura3System", "BESLES-71942MURA-BD", "Mura3Play0", "Mura3Play1", "Mura3Play2",
                             "Mura3Play3", "Mura3Play4", "icon.sys", "mura-b-game.ico"})
        EXPECT_TRUE(fs::is_regular_file(dir / file)) << "the save directory holds no " << file;
    const std::vector<uint8_t> play = ReadFile(dir / "Mura3Play0");
    EXPECT_EQ(play.size(), 69034u) << "a play file in the native layout";
    EXPECT_EQ(ItemCount(play, 0), 10) << "the slow film";
    EXPECT_EQ(ItemCount(play, 1), 29) << "the plain film";
    ASSERT_TRUE(road.PressUntil("space", {"back to the save point", "gphase: 69 -> 41"})) << road.failure;
    ASSERT_TRUE(road.Reach({"the save point menu again", "save point: menu up on row 0"})) << road.failure;
    ASSERT_TRUE(road.PressUntil("e", {"play after the save", "gphase: 41 -> 32"})) << road.failure;
    road.Shot("play-after-the-save");

    // The pause menu's Quit (SELECT, Tab; Up wraps to Quit, Right picks
    // "Yes") to the title, whose second item loads: the load screen lists
    // the slot with its details; decide on it, Yes (Left) and decide load it.
    ASSERT_TRUE(road.PressUntil("Tab", {"the pause menu", "gphase: 32 -> 44"})) << road.failure;
    // The menu takes keys once it shows, as on the keys road.
    road.Shot("pause");
    ASSERT_TRUE(road.Type({"Up", "Return", "Right", "Return"})) << road.failure;
    ASSERT_TRUE(road.Reach({"quit to the title", "gphase: 44 -> 5"})) << road.failure;
    ASSERT_TRUE(road.Reach({"the title again", "title: top screen up"})) << road.failure;
    ASSERT_TRUE(road.PressUntil("Escape", {"the title menu again", "gphase: 15 -> 17"})) << road.failure;
    ASSERT_TRUE(road.Reach({"the title menu up again", "title: menu up on item 0"})) << road.failure;
    ASSERT_TRUE(road.TypeUntil({"Right"}, {"Load", "title: menu on item 1"}, kCursorAgain)) << road.failure;
    road.Shot("title-load");
    ASSERT_TRUE(road.PressUntil("space", {"a saved game", "gphase: 17 -> 9"})) << road.failure;
    ASSERT_TRUE(road.Reach({"the card's load screen", "gphase: 29 -> 68"})) << road.failure;
    ASSERT_TRUE(road.Reach({"the slot listed", "card screen: message 34"})) << road.failure;
    // The slot's picture, and under the slots its details: the room, the
    // difficulty, the time played.
    EXPECT_FALSE(road.ShotUntil("load-screen", [](const fs::path& shot) {
                         return PixelsWhere(shot, 45, 84, 100, 60, Lit) >= 100 * 60 / 2 &&
                                PixelsWhere(shot, 40, 225, 540, 45, Lit) >= 200;
                     }).empty())
        << "the slot shows no picture or no details";
    ASSERT_TRUE(road.PressUntil("space", {"the question to load", "card screen: message 14"})) << road.failure;
    ASSERT_TRUE(road.TypeUntil({"Left"}, {"Yes to load", "card: choice yes"}, kCursorAgain)) << road.failure;
    ASSERT_TRUE(road.PressUntil("space", {"the game loaded", "card screen: message 16"})) << road.failure;
    road.Shot("loaded");
    ASSERT_TRUE(road.PressUntil("space", {"the load screen left", "gphase: 68 -> 29"})) << road.failure;
    ASSERT_TRUE(road.Reach({"play restored in the saved room with the films as saved",
                            "play: saved game restored in room 1, film 0 loaded, films held 10 29 0 0 0"}))
        << road.failure;
    ASSERT_TRUE(road.Reach({"play after the load", "gphase: 30 -> 32"})) << road.failure;
    EXPECT_TRUE(ShotLit(road, "play-after-the-load", 0, 0, 640, 448)) << "the room does not show";
    ASSERT_TRUE(road.PressUntil("Escape", {"the story menu after the load", "gphase: 32 -> 37"})) << road.failure;
    ASSERT_TRUE(road.Reach({"its list", "story menu: top page up on row 0"})) << road.failure;
    ASSERT_TRUE(road.TypeUntil({"Down"}, {"its items' row", "story menu: on row 1"}, kCursorAgain)) << road.failure;
    ASSERT_TRUE(road.PressUntil("space", {"the item page after the load", "gphase: 57 -> 59"})) << road.failure;
    ASSERT_TRUE(road.Reach({"the items as saved", "item page: up on tab A, 2 and 1 items"})) << road.failure;
    EXPECT_FALSE(ShotItemPicture(road, "items-after-the-load").empty()) << "the item page does not show the slow film's picture";

    const int status = TestProgram::Stop(session.pid, SIGTERM);
    session.running.pid = -1;
    EXPECT_EQ(status, 0);
    const std::string log = ReadText(work / "vantor.log");
    for (const char* level : {"] [error", "] [critical"}) EXPECT_EQ(log.find(level), std::string::npos) << log;
    RecordProperty("seconds", int(std::chrono::duration_cast<std::chrono::seconds>(
                                      std::chrono::steady_clock::now() - start).count()));
}

}  // namespace FirstHourCases
