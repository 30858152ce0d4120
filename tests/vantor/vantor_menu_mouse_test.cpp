// The menu mouse: pointer mapping, clicks and wheel steps turned into paced
// pad presses, seeking a cursor, targets, drawn items and the scripted mode.
#include "vantor/vantor_menu_mouse.h"

#include <SDL3/SDL.h>
#include <gtest/gtest.h>

#include "support/child.h"
#include "support/device_skip.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

enum { UP = 0, DOWN = 1, LEFT = 2, RIGHT = 3, TRIANGLE = 4, CROSS = 5, L1 = 8, R1 = 10 };

// The pressed button of the current poll, or -1.
int HeldButton() {
    // The lowest index wins, so two buttons held in the same poll would show up as one. Tests that
    // expect an exact sequence rely on presses coming one at a time.
    for (int b = 0; b < 16; ++b) {
        if (Vantor_MenuMouseHeld(b)) return b;
    }
    return -1;
}

// Hands made-up SDL events straight to the menu mouse instead of going through SDL's queue, so a
// test decides exactly which events fall between two polls. The hidden window is there to supply a
// valid window id for the events.
class MenuMouse : public testing::Test {
protected:
    void SetUp() override {
        if (!SDL_InitSubSystem(SDL_INIT_VIDEO)) VANTOR_SKIP_WITHOUT_DEVICE() << "no video: " << SDL_GetError();
        window_ = SDL_CreateWindow("menu mouse", 640, 448, SDL_WINDOW_HIDDEN);
        ASSERT_NE(window_, nullptr) << SDL_GetError();
        id_ = SDL_GetWindowID(window_);
    }
    // gtest runs this even when SetUp skipped or failed, so the window may never have been
    // created.
    void TearDown() override {
        if (window_) SDL_DestroyWindow(window_);
    }
    void Send(SDL_Event e) { Vantor_MenuMouseEvent(&e, true, true); }
    void Move(float x, float y) {
        SDL_Event e{};
        e.type = SDL_EVENT_MOUSE_MOTION;
        e.motion.windowID = id_;
        e.motion.x = x;
        e.motion.y = y;
        // The relative step is a fixed 1, so the event reports motion even when x and y repeat the
        // last position.
        e.motion.xrel = 1.0f;
        Send(e);
    }
    // Button down and up arrive with no poll between them, so a click has to be remembered until
    // the next poll. The click position is the one given to PointAt; a later Move does not change
    // it.
    void Press(Uint8 button) {
        SDL_Event e{};
        e.type = SDL_EVENT_MOUSE_BUTTON_DOWN;
        e.button.windowID = id_;
        e.button.button = button;
        e.button.x = last_x_;
        e.button.y = last_y_;
        Send(e);
        e.type = SDL_EVENT_MOUSE_BUTTON_UP;
        Send(e);
    }
    void Wheel(float y) {
        SDL_Event e{};
        e.type = SDL_EVENT_MOUSE_WHEEL;
        e.wheel.windowID = id_;
        e.wheel.y = y;
        Send(e);
    }
    void Key(SDL_Scancode code) {
        SDL_Event e{};
        e.type = SDL_EVENT_KEY_DOWN;
        e.key.scancode = code;
        Send(e);
    }
    // Pointer at (x, y), with a menu claiming the mouse so clicks count.
    void PointAt(float x, float y, int flags = 0) {
        last_x_ = x;
        last_y_ = y;
        // The claim made here belongs to the current read, and the poll below starts the next one.
        // A test therefore calls Vantor_MenuMouseBegin again before it sends clicks that need a
        // claim or seeks a cursor.
        Vantor_MenuMouseBegin(flags, nullptr);
        Move(x, y);
        Vantor_MenuMousePoll();
    }
    SDL_Window* window_ = nullptr;
    SDL_WindowID id_ = 0;
    float last_x_ = 0, last_y_ = 0;
};

TEST(MenuMouseMap, LetterboxedPicture) {
    const int rect[4] = {320, 92, 1280, 896};
    const float bounds[4] = {0, 0, 640, 448};
    float x, y;
    // The rect holds x, y, width and height, so the pointer is (960 - 320) / 1280 = 0.5 across and
    // (540 - 92) / 896 = 0.5 down, which is 320 of 640 and 224 of 448.
    EXPECT_TRUE(VantorMenuMouse::MapPointer(960, 540, 1.0f, rect, bounds, &x, &y));
    EXPECT_FLOAT_EQ(x, 320.0f);
    EXPECT_FLOAT_EQ(y, 224.0f);
    EXPECT_FALSE(VantorMenuMouse::MapPointer(100, 540, 1.0f, rect, bounds, &x, &y));  // left bar
    EXPECT_FALSE(VantorMenuMouse::MapPointer(1600, 540, 1.0f, rect, bounds, &x, &y));  // right edge itself
    // A high-density window, and a view that shows more than the frame.
    const float wide[4] = {-160, 0, 800, 448};
    // The density of 2 turns (480, 270) into pixel (960, 540), again the middle of the picture.
    // The bounds are edges rather than a size: -160 + 0.5 * (800 + 160) = 320.
    EXPECT_TRUE(VantorMenuMouse::MapPointer(480, 270, 2.0f, rect, wide, &x, &y));
    EXPECT_FLOAT_EQ(x, 320.0f);
    EXPECT_FLOAT_EQ(y, 224.0f);
}

TEST_F(MenuMouse, ClickOnTheFourthEntrySeeksThenConfirms) {
    PointAt(100, 10 + 3 * 40 + 5);  // entry 3 of rows 40 apart starting at y 10
    Press(SDL_BUTTON_LEFT);
    Vantor_MenuMousePoll();
    Vantor_MenuMouseState state;
    ASSERT_EQ(Vantor_MenuMouseBegin(0, &state), 1);
    EXPECT_EQ(state.clicked, 1);
    EXPECT_FLOAT_EQ(state.x, 100.0f);
    // The pointer's y of 135 gives (135 - 10) / 40 = 3 whole rows, and x 100 lies within 50 to
    // 250. With the cursor on 0, that takes three DOWNs, and the click adds CROSS after them.
    EXPECT_EQ(Vantor_MenuMouseSeekList(0, 5, UP, DOWN, CROSS, 50, 10, 200, 40, 0, 40), 3);
    std::vector<int> presses;
    for (int i = 0; i < 8; ++i) {
        Vantor_MenuMousePoll();
        presses.push_back(HeldButton());
    }
    // Each press lasts one poll and is followed by an empty one, so a menu sees separate presses
    // instead of one long hold. Four presses thus fill the eight polls.
    EXPECT_EQ(presses, (std::vector<int>{DOWN, -1, DOWN, -1, DOWN, -1, CROSS, -1}));
}

TEST_F(MenuMouse, MovingOnRetargetsPressesInFlight) {
    PointAt(100, 10 + 4 * 40 + 5);  // pointer on entry 4, cursor on 2
    Vantor_MenuMouseBegin(0, nullptr);
    Vantor_MenuMouseSeekList(2, 8, UP, DOWN, CROSS, 50, 10, 200, 40, 0, 40);  // two DOWNs queued
    // Before the first is taken the pointer moves onto entry 5.
    Move(100, 10 + 5 * 40 + 5);
    Vantor_MenuMousePoll();  // holds the first DOWN; the cursor will reach 3
    ASSERT_EQ(HeldButton(), DOWN);
    Vantor_MenuMouseBegin(0, nullptr);
    // The menu still shows 2: held DOWN plus one queued leads to 4, not 5.
    EXPECT_EQ(Vantor_MenuMouseSeekList(2, 8, UP, DOWN, CROSS, 50, 10, 200, 40, 0, 40), 5);
    // Starts at 1 because the DOWN held above is already one of the three that take the cursor
    // from 2 to 5. Ten more polls leave room for the other two and would reveal a surplus one.
    int downs = 1;
    for (int i = 0; i < 10; ++i) {
        Vantor_MenuMousePoll();
        if (HeldButton() == DOWN) ++downs;
    }
    EXPECT_EQ(downs, 3);

    // With the presses in flight already leading there, nothing changes.
    Move(100, 10 + 6 * 40 + 5);
    Vantor_MenuMousePoll();
    Vantor_MenuMouseBegin(0, nullptr);
    Vantor_MenuMousePress(DOWN);  // stands for a press still queued
    // Cursor 5 plus the queued DOWN already gives entry 6, so the seek must add nothing. If it
    // ignored the queue, a second DOWN would appear two polls after the first.
    EXPECT_EQ(Vantor_MenuMouseSeekList(5, 8, UP, DOWN, CROSS, 50, 10, 200, 40, 0, 40), 6);
    Vantor_MenuMousePoll();
    EXPECT_EQ(HeldButton(), DOWN);
    Vantor_MenuMousePoll();
    Vantor_MenuMousePoll();
    EXPECT_EQ(HeldButton(), -1);
}

TEST_F(MenuMouse, WheelRightClickAndKeysByMenuFlags) {
    struct Case {
        int flags;
        float wheel;
        int expected;
    } cases[] = {{1, -3, DOWN}, {1, 3, UP}, {4, -3, R1}, {2, 3, LEFT}, {0, -3, -1}};
    for (const Case& c : cases) {
        PointAt(10, 10, c.flags);
        // The poll inside PointAt ended the read that it had claimed, so the menu claims again
        // with its flags before the wheel turns.
        Vantor_MenuMouseBegin(c.flags, nullptr);
        Wheel(c.wheel);
        Vantor_MenuMousePoll();
        int count = 0, other = 0;
        // The first pass looks at the poll made just above; the others poll for themselves. Three
        // presses with their gaps take six polls, and the last two would expose a fourth press.
        for (int i = 0; i < 8; ++i) {
            if (i > 0) Vantor_MenuMousePoll();
            const int b = HeldButton();
            if (b == c.expected && b >= 0) ++count;
            else if (b >= 0) ++other;
        }
        EXPECT_EQ(count, c.expected >= 0 ? 3 : 0) << "flags " << c.flags;
        EXPECT_EQ(other, 0) << "flags " << c.flags;
    }

    // With this flag a right click is still reported in the state, but it makes no TRIANGLE,
    // neither in the poll that delivers it nor in the next one.
    PointAt(10, 10, VANTOR_MENU_NO_BACK);
    Vantor_MenuMouseBegin(VANTOR_MENU_NO_BACK, nullptr);
    Press(SDL_BUTTON_RIGHT);
    Vantor_MenuMousePoll();
    Vantor_MenuMouseState state;
    Vantor_MenuMouseBegin(0, &state);
    EXPECT_EQ(state.right_click, 1);
    EXPECT_EQ(HeldButton(), -1);
    Vantor_MenuMousePoll();
    EXPECT_EQ(HeldButton(), -1);

    Vantor_MenuMouseBegin(0, nullptr);
    Press(SDL_BUTTON_RIGHT);
    // Both inputs arrive before the same poll and keep their order: TRIANGLE first, then an empty
    // poll, then CROSS for the Return key.
    Key(SDL_SCANCODE_RETURN);
    Vantor_MenuMousePoll();
    EXPECT_EQ(HeldButton(), TRIANGLE);
    Vantor_MenuMousePoll();
    Vantor_MenuMousePoll();
    EXPECT_EQ(HeldButton(), CROSS);
}

TEST_F(MenuMouse, TargetsItemsAndTheFrameDump) {
    PointAt(100, 100);
    Vantor_MenuMouseBegin(0, nullptr);
    EXPECT_FALSE(Vantor_MenuMouseHasTargets());
    EXPECT_TRUE(Vantor_MenuMouseIn(90, 90, 20, 20));
    EXPECT_TRUE(Vantor_MenuMouseIn(90, 90, 20, 20));  // same box: one target
    EXPECT_FALSE(Vantor_MenuMouseIn(0, 0, 100, 100));  // right and bottom edges are outside
    // These boxes differ in x, so each counts as a new target. Together with the two above they
    // exceed the 128 the dump below lists; the surplus is dropped without disturbing the earlier
    // ones.
    for (int i = 0; i < 200; ++i) Vantor_MenuMouseIn(static_cast<float>(i), 300, 1, 1);
    EXPECT_TRUE(Vantor_MenuMouseHasTargets());
    Vantor_MenuMouseNoteItem(3, 1000, -1, "yes_on", 9, 10, 20, 30, 40);
    Vantor_MenuMouseNoteItem(3, 1001, -1, "group", 9, 0, 0, 0, 0);
    Vantor_MenuMouseNoteItem(3, 1002, 1001, "a", 9, 100, 100, 10, 10);
    Vantor_MenuMouseNoteItem(3, 1003, 1001, "b", 9, 120, 90, 10, 30);
    Vantor_MenuMouseNoteItem(3, 1004, 1001, "c", 5, 0, 0, 500, 500);  // kind too low to count

    // The file name is appended directly, so VANTOR_USER_DIR must be set and end with a separator.
    const std::string path = std::string(std::getenv("VANTOR_USER_DIR")) + "frame.txt";
    ASSERT_EQ(Vantor_MenuMouseDumpFrame(path.c_str()), 1);
    std::ifstream in(path);
    std::string line;
    int targets = 0;
    std::getline(in, line);
    EXPECT_EQ(line.rfind("read 0 claimed 1 flags 0x0 pointer 100.0 100.0 inside 1", 0), 0u) << line;
    while (std::getline(in, line)) targets += line.rfind("target ", 0) == 0;
    EXPECT_EQ(targets, 128);
    EXPECT_EQ(Vantor_MenuMouseDumpFrame("/nonexistent/dir/x.txt"), 0);

    // Items are found in the frame after they were drawn.
    Vantor_MenuBox box;
    EXPECT_FALSE(Vantor_MenuMouseNameBox(3, "yes_on", &box));
    Vantor_MenuMousePoll();
    EXPECT_TRUE(Vantor_MenuMouseHasTargets());
    ASSERT_TRUE(Vantor_MenuMouseNameBox(3, "yes_on", &box));
    EXPECT_FLOAT_EQ(box.width, 30.0f);
    // The group was drawn without a size. Its children cover x 100 to 110 and 120 to 130, y 100 to
    // 110 and 90 to 120, so the union starts at (100, 90) and is 30 by 30. Counting "c" would have
    // stretched it to 500.
    ASSERT_TRUE(Vantor_MenuMouseItemBox(3, 1001, &box));  // union of its children
    EXPECT_FLOAT_EQ(box.x, 100.0f);
    EXPECT_FLOAT_EQ(box.y, 90.0f);
    EXPECT_FLOAT_EQ(box.width, 30.0f);
    EXPECT_FLOAT_EQ(box.height, 30.0f);
    EXPECT_FALSE(Vantor_MenuMouseItemBox(4, 1001, &box));
    EXPECT_FALSE(Vantor_MenuMouseItemBox(3, 1004, &box));
    const char* name = nullptr;
    int kind = 0;
    // Items are numbered in the order they were noted, so index 2 is "a" after "yes_on" and
    // "group". Outputs the caller doesn't need may be null.
    EXPECT_TRUE(Vantor_MenuMouseDrawnItem(2, nullptr, nullptr, &name, nullptr, &kind));
    EXPECT_STREQ(name, "a");
    EXPECT_FALSE(Vantor_MenuMouseDrawnItem(5, nullptr, nullptr, nullptr, nullptr, nullptr));
    Vantor_MenuMousePoll();
    // Nothing was noted since the previous poll, so the list is empty: drawn items last for one
    // frame only.
    EXPECT_FALSE(Vantor_MenuMouseDrawnItem(0, nullptr, nullptr, nullptr, nullptr, nullptr));
}

TEST_F(MenuMouse, GridSeeksRowsThenColumnsAndFocusLossDropsPresses) {
    PointAt(2 * 50 + 5, 1 * 30 + 5);  // cell (2, 1) of 50 x 30 cells
    Press(SDL_BUTTON_LEFT);
    Vantor_MenuMousePoll();
    Vantor_MenuMouseBegin(0, nullptr);
    // The pointer at (105, 35) is in column 105 / 50 = 2 and row 35 / 30 = 1. Cells are numbered
    // row by row, so with four columns the result is 6.
    EXPECT_EQ(Vantor_MenuMouseSeekGrid(0, 0, 4, 3, CROSS, 0, 0, 50, 30, 50, 30), 2 + 4 * 1);
    std::vector<int> presses;
    for (int i = 0; i < 8; ++i) {
        Vantor_MenuMousePoll();
        if (HeldButton() >= 0) presses.push_back(HeldButton());
    }
    EXPECT_EQ(presses, (std::vector<int>{DOWN, RIGHT, RIGHT, CROSS}));

    Vantor_MenuMousePress(UP);
    Vantor_MenuMousePress(UP);
    SDL_Event e{};
    e.type = SDL_EVENT_WINDOW_FOCUS_LOST;
    Send(e);
    Vantor_MenuMousePoll();
    EXPECT_EQ(HeldButton(), -1);
}

TEST(MenuMouseScript, DrivesThePointer) {
    TEST_CASE_APART();
    setenv("VANTOR_AUTOMOUSE", "30:200,100 40:L 60:U;80:B", 1);
    std::vector<int> held(100, -1);
    bool clicked_at_40 = false;
    // The script's numbers count polls, the first one being read 1, so entry 0 of held stays
    // unused.
    for (int read = 1; read <= 90; ++read) {
        Vantor_MenuMousePoll();
        held[read] = HeldButton();
        Vantor_MenuMouseState state;
        if (Vantor_MenuMouseBegin(VANTOR_MENU_WHEEL_UP_DOWN, &state)) {
            if (read == 30) {
                EXPECT_FLOAT_EQ(state.x, 200.0f);
                EXPECT_FLOAT_EQ(state.y, 100.0f);
                EXPECT_EQ(state.moved, 1);
            }
            if (read == 40) clicked_at_40 = state.clicked == 1;
        }
    }
    EXPECT_TRUE(clicked_at_40);
    for (int read = 1; read <= 90; ++read) {
        // The click at read 40 makes no pad press by itself, because no list or grid is sought
        // here; it shows only in the state. The wheel step becomes UP through the flag given to
        // Vantor_MenuMouseBegin.
        const int expected = read == 60 ? UP : (read == 80 ? TRIANGLE : -1);
        EXPECT_EQ(held[read], expected) << read;
    }
    // Real events are ignored while the script runs.
    SDL_Event e{};
    e.type = SDL_EVENT_KEY_DOWN;
    e.key.scancode = SDL_SCANCODE_RETURN;
    EXPECT_EQ(Vantor_MenuMouseEvent(&e, true, true), 0);
    unsetenv("VANTOR_AUTOMOUSE");
}

TEST(MenuMouseScript, GarbageIsIgnored) {
    setenv("VANTOR_AUTOMOUSE", "x1:L ;;; :::", 1);
    Vantor_MenuMousePoll();
    Vantor_MenuMouseState state;
    EXPECT_EQ(Vantor_MenuMouseBegin(0, &state), 0);  // no script: no pointer seen yet
    unsetenv("VANTOR_AUTOMOUSE");
}

TEST(MenuMouseScript, MalformedPartsAreSkipped) {
    TEST_CASE_APART();
    setenv("VANTOR_AUTOMOUSE", "2:12,:L 3:99999999999999999999,1e40:zz 4:-5,7:R", 1);
    // Five polls go past read 4, the last one the script names. Among its parts are a number too
    // large for 64 bits and 1e40, which is beyond the range of a float.
    for (int i = 0; i < 5; ++i) Vantor_MenuMousePoll();
    Vantor_MenuMouseState state;
    Vantor_MenuMouseBegin(0, &state);
    EXPECT_EQ(state.inside, 1);
    unsetenv("VANTOR_AUTOMOUSE");
}

}  // namespace
