// The pause menu on the menu host without a GPU device: the three items,
// the quit confirmation, the ways back to the game, the options menu opened
// over it and the choice handed to the game exactly once.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/gamedata.h"
#include "support/menu_documents.h"
#include "support/menu_host.h"
#include "vantor/vantor_rml_common.h"
#include "vantor/vantor_rml_options.h"
#include "vantor/vantor_rml_pause.h"
#include "vantor/vantor_rmlui.h"

// The file's own names, apart from those of the other tests compiled with it.
namespace VantorRmlPauseCases {

namespace {

using namespace TestMenuDocuments;

constexpr uint32_t kCursor = 0x1A9B0000, kCancel = 0x1A9B0001, kDecide = 0x1A9B0003;

std::vector<uint32_t> g_sounds;
void RecordSound(uint32_t id) { g_sounds.push_back(id); }

class PauseMenu : public ::testing::Test {
protected:
    void SetUp() override {
        VantorRmlCommonTest::SetSoundSink(RecordSound);
        ASSERT_TRUE(TestMenuHost::Start());
        Open(0);
    }
    void TearDown() override {
        TestMenuHost::Stop();
        VantorRmlCommonTest::SetSoundSink(nullptr);
    }

    static void Open(unsigned item) {
        ASSERT_EQ(Vantor_RmlPauseOpen(item), 1);
        VantorRml::Frame();
        g_sounds.clear();
    }
    static int SelectedItem() {
        const char* ids[] = {"item-continue", "item-options", "item-quit"};
        int found = -1;
        for (int i = 0; i < 3; ++i) {
            if (Get(ids[i])->IsClassSet("selected")) {
                EXPECT_EQ(found, -1) << "two items selected";
                found = i;
            }
        }
        return found;
    }
};

TEST_F(PauseMenu, OpensOnTheAskedItemAndWrapsUpAndDown) {
    EXPECT_TRUE(Vantor_RmlPauseIsOpen());
    EXPECT_TRUE(Shown(Get("item-continue")));
    EXPECT_EQ(Text(Get("prompts")), "EnterSelectEscResume");
    Open(5);
    EXPECT_EQ(SelectedItem(), 0);
    Open(1);
    EXPECT_EQ(SelectedItem(), 1);
    Open(0);
    Press(SDLK_UP);
    EXPECT_EQ(SelectedItem(), 2);
    Press(SDLK_DOWN);
    EXPECT_EQ(SelectedItem(), 0);
    PressPad(SDL_GAMEPAD_BUTTON_DPAD_DOWN);
    EXPECT_EQ(SelectedItem(), 1);
    EXPECT_EQ(g_sounds, std::vector<uint32_t>(3, kCursor));
    EXPECT_EQ(Vantor_RmlPauseConsumeResult(), -1);
}

TEST_F(PauseMenu, ContinueIsHandedOverOnce) {
    Press(SDLK_RETURN);
    EXPECT_EQ(g_sounds, (std::vector<uint32_t>{kDecide}));
    EXPECT_EQ(Vantor_RmlPauseConsumeResult(), 0);
    EXPECT_EQ(Vantor_RmlPauseConsumeResult(), -1);
    EXPECT_TRUE(Vantor_RmlPauseIsOpen());  // until the game closes it
    Vantor_RmlPauseClose();
    EXPECT_FALSE(Vantor_RmlPauseIsOpen());
    EXPECT_FALSE(Shown(Get("item-continue")));
}

TEST_F(PauseMenu, QuitAsksFirst) {
    Press(SDLK_UP);
    Press(SDLK_RETURN);
    ASSERT_TRUE(Shown(Get("confirm")));
    EXPECT_EQ(Text(Get("confirm")).find("Quit the game?Anything since your last save will be lost."), 0u);
    EXPECT_TRUE(Get("confirm-no")->IsClassSet("selected"));
    // Clicks on the items do nothing meanwhile; Enter answers "No".
    Click(Get("item-continue"));
    EXPECT_EQ(Vantor_RmlPauseConsumeResult(), -1);
    g_sounds.clear();
    Press(SDLK_RETURN);
    EXPECT_FALSE(Shown(Get("confirm")));
    EXPECT_EQ(g_sounds, (std::vector<uint32_t>{kCancel}));
    EXPECT_EQ(Vantor_RmlPauseConsumeResult(), -1);
    EXPECT_EQ(SelectedItem(), 2);

    // Escape answers "No" too and leaves the menu up.
    Press(SDLK_RETURN);
    Press(SDLK_ESCAPE);
    EXPECT_FALSE(Shown(Get("confirm")));
    EXPECT_EQ(Vantor_RmlPauseConsumeResult(), -1);

    Press(SDLK_RETURN);
    Press(SDLK_RIGHT);
    Press(SDLK_RETURN);
    // With the choice waiting, keys, clicks and hovers are ignored.
    g_sounds.clear();
    Press(SDLK_DOWN);
    Press(SDLK_ESCAPE);
    Hover(Get("item-options"));
    Click(Get("item-continue"));
    EXPECT_TRUE(g_sounds.empty());
    EXPECT_EQ(SelectedItem(), 2);
    EXPECT_EQ(Vantor_RmlPauseConsumeResult(), 2);
    EXPECT_EQ(Vantor_RmlPauseConsumeResult(), -1);
}

TEST_F(PauseMenu, EveryWayBackContinuesWithTheCancelSound) {
    const SDL_GamepadButton buttons[] = {SDL_GAMEPAD_BUTTON_EAST, SDL_GAMEPAD_BUTTON_NORTH, SDL_GAMEPAD_BUTTON_START,
                                         SDL_GAMEPAD_BUTTON_BACK};
    for (SDL_GamepadButton button : buttons) {
        Open(1);
        PressPad(button);
        EXPECT_EQ(Vantor_RmlPauseConsumeResult(), 0) << button;
        EXPECT_EQ(g_sounds, (std::vector<uint32_t>{kCancel})) << button;
    }
    for (SDL_Keycode key : {SDLK_ESCAPE, SDLK_TAB}) {
        Open(2);
        Press(key);
        EXPECT_EQ(Vantor_RmlPauseConsumeResult(), 0) << key;
        EXPECT_EQ(g_sounds, (std::vector<uint32_t>{kCancel})) << key;
    }
    Open(2);
    Click(Get("item-quit"), SDL_BUTTON_RIGHT);
    EXPECT_EQ(Vantor_RmlPauseConsumeResult(), 0);
    Open(2);
    Click(Get("prompt-resume"));
    EXPECT_EQ(Vantor_RmlPauseConsumeResult(), 0);
    EXPECT_EQ(g_sounds, (std::vector<uint32_t>{kCancel}));
}

TEST_F(PauseMenu, ThePointerSelectsOnlyAfterItMovesAndClicksChoose) {
    // The last input was a key: a hover after it selects once the mouse moves.
    Press(SDLK_DOWN);
    Hover(Get("item-quit"));
    EXPECT_EQ(SelectedItem(), 2);
    Press(SDLK_UP);  // keyboard again; the pointer rests on Quit
    EXPECT_EQ(SelectedItem(), 1);
    g_sounds.clear();
    Click(Get("item-continue"));
    EXPECT_EQ(Vantor_RmlPauseConsumeResult(), 0);
    EXPECT_EQ(g_sounds, (std::vector<uint32_t>{kDecide}));
}

// Another window opened or closed over the game's: SDL says where the
// pointer rests as the window comes under it again. The player has not
// moved it, so the keys' selection stands, in the menu and its question.
TEST_F(PauseMenu, ThePointerAtRestAsTheWindowComesUnderItSelectsNothing) {
    Press(SDLK_UP);
    RestOver(Get("item-options"));
    EXPECT_EQ(SelectedItem(), 2);
    Press(SDLK_RETURN);  // the quit's question, on No
    ASSERT_TRUE(Shown(Get("confirm")));
    RestOver(Get("confirm-yes"));
    Press(SDLK_RETURN);
    EXPECT_EQ(Vantor_RmlPauseConsumeResult(), -1) << "the question took Yes";
    EXPECT_FALSE(Shown(Get("confirm")));
    Hover(Get("item-continue"));  // moved, it leads again
    EXPECT_EQ(SelectedItem(), 0);
}

// SELECT's key (Tab) goes down in play and opens the menu; held a little
// longer, its repeats arrive while the menu is up and must not resume play.
TEST_F(PauseMenu, TheKeyThatOpenedItHeldDownDoesNotCloseIt) {
    for (int n = 0; n < 5; ++n) TestMenuHost::Send(TestMenuHost::KeyEvent(SDLK_TAB, true, true));
    TestMenuHost::Send(TestMenuHost::KeyEvent(SDLK_TAB, false));
    VantorRml::Frame();
    EXPECT_TRUE(Vantor_RmlPauseIsOpen());
    EXPECT_EQ(Vantor_RmlPauseConsumeResult(), -1);
    EXPECT_EQ(g_sounds, (std::vector<uint32_t>{}));
    Press(SDLK_TAB);  // pressed again, it resumes
    EXPECT_EQ(Vantor_RmlPauseConsumeResult(), 0);
}

// Each menu says once, as it is shown, that it takes the player's keys: the
// line after which keys typed reach it.
int Count(const std::string& text, const std::string& line) {
    int n = 0;
    for (size_t at = text.find(line); at != std::string::npos; at = text.find(line, at + 1)) ++n;
    return n;
}

TEST_F(PauseMenu, EachOpeningSaysOnceThatItTakesInput) {
    TestData::LogCapture log;
    Vantor_RmlPauseClose();
    Open(0);
    Press(SDLK_DOWN);
    EXPECT_EQ(Count(log.All(), "Vantor RmlUi: the pause menu takes input"), 1) << log.All();
    Press(SDLK_RETURN);
    EXPECT_EQ(Count(log.All(), "Vantor RmlUi: the options menu takes input"), 1) << log.All();
    Press(SDLK_ESCAPE);
    VantorRml::Frame();
    EXPECT_EQ(Count(log.All(), "Vantor RmlUi: the pause menu takes input"), 2) << "shown again over the options";
    EXPECT_EQ(Count(log.All(), "Vantor RmlUi: the options menu takes input"), 1) << log.All();
}

TEST_F(PauseMenu, OptionsOpensThePortMenuOverIt) {
    Press(SDLK_DOWN);
    Press(SDLK_RETURN);
    EXPECT_EQ(Vantor_RmlOptionsIsOpen(), 1);
    EXPECT_FALSE(Shown(Get("item-options")));
    EXPECT_EQ(g_sounds, (std::vector<uint32_t>{kCursor, kDecide}));  // the decide is the options menu's
    Press(SDLK_ESCAPE);  // backs out of the options menu only
    EXPECT_EQ(Vantor_RmlOptionsIsOpen(), 0);
    EXPECT_TRUE(Shown(Get("item-options")));
    EXPECT_EQ(SelectedItem(), 1);
    EXPECT_EQ(Vantor_RmlPauseConsumeResult(), -1);

    // Closing the pause menu closes an options menu opened from it.
    Press(SDLK_RETURN);
    Vantor_RmlPauseClose();
    EXPECT_EQ(Vantor_RmlOptionsIsOpen(), 0);
    EXPECT_FALSE(Vantor_RmlPauseIsOpen());

    // Without the port's options menu, the game runs its own screen.
    VantorRmlOptions::Shutdown();
    Open(1);
    Press(SDLK_RETURN);
    EXPECT_EQ(g_sounds, (std::vector<uint32_t>{kDecide}));
    EXPECT_EQ(Vantor_RmlPauseConsumeResult(), 1);
}

TEST(PauseMenuOff, WithoutTheHostItDoesNotOpen) {
    EXPECT_EQ(Vantor_RmlPauseOpen(0), 0);
    EXPECT_EQ(Vantor_RmlOptionsOpen(1), 0);
    EXPECT_EQ(Vantor_RmlPauseConsumeResult(), -1);
    Vantor_RmlPauseClose();
    EXPECT_FALSE(Vantor_RmlPauseIsOpen());
}

}  // namespace

}  // namespace VantorRmlPauseCases
