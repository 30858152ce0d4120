// The game-files screen on the menu host without a GPU device: skipped when
// the game is there, asking with the real document when it is not, one
// dialog at a time, refusing picks that are not the game (the settings file
// untouched) and fading out after one that is.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "support/child.h"
#include "support/gamedata.h"
#include "support/menu_host.h"
#include "vantor/renderer/renderer_internal.h"
#include "vantor/vantor_config.h"
#include "vantor/vantor_renderer.h"
#include "vantor/vantor_rml_gamefiles.h"
#include "vantor/vantor_rmlui.h"

// The file's own names, apart from those of the other tests compiled with it.
namespace VantorRmlGamefilesCases {

namespace {

using namespace TestData;

// The pause and options menus load their documents when the host starts.
constexpr int kMenuDocuments = 2;

// The screen's clock in nanoseconds. Sleeping moves it forward instead of waiting, so the cases
// take no real time for frame pacing or for the closing fade.
uint64_t g_ns = 10'000'000'000;
uint64_t FakeNow() { return g_ns; }
void FakeSleep(uint64_t ns) { g_ns += ns; }

// Counts the dialogs asked for, without opening a real one. The fixture does not set it back, so
// the exact counts below need a case that starts with it at 0.
int g_dialogs = 0;
void CountDialog() { ++g_dialogs; }

// Joins the text of the direct children only; text inside nested elements is left out. It gives
// the characters as shown, not their markup entities.
std::string Text(Rml::Element* e) {
    std::string out;
    for (int i = 0; i < e->GetNumChildren(); ++i) {
        if (auto* t = dynamic_cast<Rml::ElementText*>(e->GetChild(i))) out += t->GetText();
    }
    return out;
}

// Gives each case its own user folder and work folder, the fake clock and a counted dialog. The
// host is left to the cases, because some have to write the settings file or set the data folder
// before it starts.
class GameFiles : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("VANTOR_USER_DIR", user.folder().c_str(), 1);
        // A value inherited from the shell could lead to a real copy of the game, and the screen
        // would never ask.
        unsetenv("VANTOR_DATA_DIR");
        ASSERT_TRUE(SDL_Init(SDL_INIT_EVENTS)) << SDL_GetError();
        VantorRendererTest::StartWithoutDevice();
        VantorRmlGameFilesTest::SetClock(FakeNow, FakeSleep);
        VantorRmlGameFilesTest::SetDialogOpener(CountDialog);
    }
    void TearDown() override {
        // The screen is reset while the host, whose context holds its document, is still running.
        VantorRmlGameFilesTest::Reset();
        TestMenuHost::Stop();
    }

    // Returns null when the screen is not open: with only the two menu documents loaded there is
    // nothing past kMenuDocuments to look in.
    Rml::Element* Get(const char* id) {
        Rml::Context* context = VantorRml::GetContext();
        // The game-files screen is the document loaded after the menus'.
        const int count = context ? context->GetNumDocuments() : 0;
        Rml::ElementDocument* document = count > kMenuDocuments ? context->GetDocument(count - 1) : nullptr;
        return document ? document->GetElementById(id) : nullptr;
    }
    void Key(SDL_Keycode key) { TestMenuHost::Send(TestMenuHost::KeyEvent(key, true)); }
    // A key press that comes the player's way: through the event queue that
    // the next frame pumps.
    static void QueueKey(SDL_Keycode key) {
        // SDL copies the event into its queue, so the local may go out of scope before the next
        // frame reads it.
        SDL_Event e = TestMenuHost::KeyEvent(key, true);
        SDL_PushEvent(&e);
    }
    int Tick() {
        // Moves the clock on by 20 ms and runs one frame; the result is 1 while the screen still
        // has the player.
        g_ns += 20'000'000;
        return Vantor_RmlGameFilesTick();
    }
    // Picks `path` on the screen: Return, the dialog's answer, a frame.
    void Pick(const std::string& path) {
        Key(SDLK_RETURN);
        // The list ends with a null, in the form in which SDL hands over chosen files. The answer
        // is only delivered here; the frame after it shows the outcome.
        const char* files[] = {path.c_str(), nullptr};
        VantorRmlGameFilesTest::DialogResult(files);
        Tick();
    }

    TempDir user;
    TempDir work;
};

TEST_F(GameFiles, WithTheGameThereTheScreenNeverOpens) {
    MakeDataFolder(work.path() / "data");
    setenv("VANTOR_DATA_DIR", (work.path() / "data").c_str(), 1);
    ASSERT_TRUE(TestMenuHost::Start());
    LogCapture log;
    // The game is found on the first call, so it returns before any frame is presented, which the
    // index of 0 confirms.
    EXPECT_EQ(Vantor_RmlGameFilesTick(), 0);
    EXPECT_EQ(Vantor_RmlGameFilesAsking(), 0);
    EXPECT_EQ(Vantor_RendererGetFrameIndex(), 0u);
    EXPECT_EQ(VantorRml::GetContext()->GetNumDocuments(), kMenuDocuments);
    EXPECT_FALSE(log.Contains("asking"));
    EXPECT_EQ(Vantor_RmlGameFilesTick(), 0);
}

TEST_F(GameFiles, AsksAndOpensOneDialogForTwoReturns) {
    TEST_CASE_APART();
    ASSERT_TRUE(TestMenuHost::Start());
    LogCapture log;
    EXPECT_EQ(Tick(), 1);
    EXPECT_TRUE(log.Contains("Vantor: no game files found; asking the player for them"));
    EXPECT_EQ(Vantor_RendererGetFrameIndex(), 1u);
    EXPECT_TRUE(VantorRml::WantsInput());
    ASSERT_NE(Get("choose"), nullptr);
    EXPECT_EQ(Text(Get("choose")), "Choose Game File");
    EXPECT_TRUE(Get("choose")->IsClassSet("selected"));
    EXPECT_EQ(Get("prompts")->GetInnerRML(),
              "<span class=\"prompt\"><span class=\"key\">Enter</span>Select</span>"
              "<span class=\"prompt\" id=\"prompt-back\"><span class=\"key\">Esc</span>Back</span>");
    EXPECT_EQ(Text(Get("status-text")), "");

    // Both presses wait in the queue for the same frame. The first one starts the choice and the
    // second finds the screen already waiting, so only one dialog is counted.
    QueueKey(SDLK_RETURN);
    QueueKey(SDLK_RETURN);
    EXPECT_EQ(Tick(), 1);
    EXPECT_EQ(g_dialogs, 1);
    EXPECT_EQ(Text(Get("choose")), "Choosing...");
    EXPECT_TRUE(Get("frame")->IsClassSet("choosing"));
    EXPECT_EQ(Get("prompts")->GetNumChildren(), 0);
    Key(SDLK_RIGHT);  // the screen waits for the dialog
    EXPECT_TRUE(Get("choose")->IsClassSet("selected"));

    // A list with no entries means that the player cancelled: the screen goes back to asking
    // without a message. A null list, used in a later case, means that the dialog failed.
    const char* cancelled[] = {nullptr};
    VantorRmlGameFilesTest::DialogResult(cancelled);
    EXPECT_EQ(Tick(), 1);
    EXPECT_EQ(Text(Get("choose")), "Choose Game File");
    EXPECT_FALSE(Get("frame")->IsClassSet("choosing"));
    EXPECT_GT(Get("prompts")->GetNumChildren(), 0);
    EXPECT_EQ(Text(Get("status-text")), "");
    // Space works like Return, and the count of 2 shows that the screen takes keys again after the
    // cancel.
    Key(SDLK_SPACE);
    EXPECT_EQ(g_dialogs, 2);
}

TEST_F(GameFiles, RefusesWhatIsNotTheGameAndLeavesTheSettingsAlone) {
    TEST_CASE_APART();
    ASSERT_TRUE(TestMenuHost::Start());
    EXPECT_EQ(Tick(), 1);
    const fs::path ini = user.path() / "vantor.ini";
    // The file may or may not exist by now; either way the refusals must leave it as it is here.
    const bool had_ini = fs::exists(ini);
    const std::string before = had_ini ? ReadText(ini) : "";
    WriteFile(work.path() / "notgame.iso", std::vector<uint8_t>(64 * 1024, 0x5A));
    // The archive's name is recognised in lower case too; what is missing is the file table beside
    // it.
    WriteFile(work.path() / "bare" / "img_bd.bin", std::vector<uint8_t>(4096, 1));
    // The game itself, where the settings file cannot keep its path.
    MakeDataFolder(work.path() / "src");
    // The settings file holds one entry to a line, so a path with a line break could not be read
    // back whole.
    const fs::path broken = work.path() / "line\nbreak" / "game.iso";
    // Grows by folder names of 200 characters until the path has at least 1024 bytes, one more
    // than the settings can keep. Many short names are needed because file systems limit the
    // length of a single one.
    fs::path deep = work.path();
    while (deep.string().size() < 1024) deep /= std::string(200, 'd');
    deep /= "game.iso";
    fs::create_directories(broken.parent_path());
    fs::create_directories(deep.parent_path());
    ASSERT_TRUE(MakeIso(work.path() / "src", broken));
    // The same good image as above, so only the path can be the reason for the refusal.
    fs::copy_file(broken, deep);
    struct Case {
        fs::path path;
        const char* text;
        const char* file;
    } cases[] = {
        {work.path() / "notgame.iso",
         "That file is not one Vantor can read. Choose an .iso (a .chd or .cso has to be turned back into an .iso "
         "first) or IMG_BD.BIN.",
         "notgame.iso"},
        {work.path() / "bare" / "img_bd.bin",
         "IMG_BD.BIN needs MURA3.FHD in the same folder. Copy that from your disc too, then choose IMG_BD.BIN again.",
         "img_bd.bin"},
        {work.path() / "gone.iso",
         "That file could not be read. Check that it is still there and not in use, then choose it again.",
         "gone.iso"},
        {broken,
         "That is the game, but its path has a line break, which the settings file cannot keep. Rename the folder or "
         "file, then choose it again.",
         "game.iso"},
        {deep,
         "That is the game, but its path is longer than the settings file can keep (1,023 bytes). Move it to a "
         "shorter path, then choose it again.",
         "game.iso"},
    };
    // The cases run one after another on the same screen, so each refusal also has to leave it
    // ready for the next pick.
    for (const Case& c : cases) {
        Pick(c.path.string());
        EXPECT_TRUE(Get("status")->IsClassSet("problem")) << c.file;
        EXPECT_FALSE(Get("status")->IsClassSet("found")) << c.file;
        EXPECT_EQ(Text(Get("status-text")), c.text);
        EXPECT_EQ(Text(Get("status-file")), c.file);
        EXPECT_EQ(Vantor_RmlGameFilesAsking(), 1);
    }
    EXPECT_EQ(fs::exists(ini), had_ini);
    if (had_ini) {
        EXPECT_EQ(ReadText(ini), before);
    }
    // The setting in memory has to stay empty as well, not only the file.
    EXPECT_STREQ(vantor_config.paths_data_folder, "");

    // Without a dialog the player is told where to write the path instead.
    LogCapture log;
    Key(SDLK_RETURN);
    // The log line takes its reason from SDL's error text, so that has to be set before the null
    // list arrives.
    SDL_SetError("no dialog here");
    VantorRmlGameFilesTest::DialogResult(nullptr);
    Tick();
    EXPECT_TRUE(log.Contains("Vantor: the file dialog failed: no dialog here"));
    EXPECT_EQ(Text(Get("status-text")),
              "The file dialog could not be opened. Add the path as data_folder under [paths] in this file, then start "
              "Vantor again:");
    EXPECT_EQ(Text(Get("status-file")), Vantor_ConfigPath());
}

TEST_F(GameFiles, AcceptsTheGameThenFadesOutAndLetsItStart) {
    TEST_CASE_APART();
    MakeDataFolder(work.path() / "src");
    // The ampersand shows that the name appears as text and is not taken for markup.
    const fs::path iso = work.path() / "Nocturne & Co.iso";
    ASSERT_TRUE(MakeIso(work.path() / "src", iso));
    ASSERT_TRUE(TestMenuHost::Start());
    EXPECT_EQ(Tick(), 1);
    // Fixes the moment of acceptance at 50 s. From here the case calls the tick function directly,
    // as Tick() would move the clock by 20 ms.
    g_ns = 50'000'000'000;
    Key(SDLK_RETURN);
    const std::string path = iso.string();
    const char* files[] = {path.c_str(), nullptr};
    VantorRmlGameFilesTest::DialogResult(files);
    EXPECT_EQ(Vantor_RmlGameFilesTick(), 1);
    EXPECT_TRUE(Get("frame")->IsClassSet("found"));
    EXPECT_TRUE(Get("status")->IsClassSet("found"));
    EXPECT_EQ(Text(Get("status-text")), "Found it. Starting the game...");
    EXPECT_EQ(Text(Get("status-file")), "Nocturne & Co.iso");
    EXPECT_EQ(Get("prompts")->GetNumChildren(), 0);
    EXPECT_STREQ(vantor_config.paths_data_folder, path.c_str());
    EXPECT_NE(ReadText(user.path() / "vantor.ini").find("data_folder = " + path), std::string::npos);

    // Checks both limits one millisecond before and right at them: the veil starts to close 1100
    // ms after the pick, and the screen is gone 450 ms later, at 1550 ms.
    const struct {
        uint64_t ms;
        bool veil, open;
    } steps[] = {{1099, false, true}, {1100, true, true}, {1549, true, true}, {1550, false, false}};
    for (const auto& s : steps) {
        g_ns = 50'000'000'000 + s.ms * 1'000'000;
        EXPECT_EQ(Vantor_RmlGameFilesTick(), s.open ? 1 : 0) << s.ms;
        // Once the screen has closed Get returns null, so the veil can be looked at only while it
        // is open.
        if (s.open) {
            EXPECT_EQ(Get("veil")->IsClassSet("closing"), s.veil) << s.ms;
        }
    }
    EXPECT_EQ(VantorRml::GetContext()->GetNumDocuments(), kMenuDocuments);
    EXPECT_EQ(Vantor_RmlGameFilesAsking(), 0);
    // A finished screen presents no more frames of its own, however often it is ticked.
    const uint64_t frames = Vantor_RendererGetFrameIndex();
    EXPECT_EQ(Vantor_RmlGameFilesTick(), 0);
    EXPECT_EQ(Vantor_RendererGetFrameIndex(), frames);
}

TEST_F(GameFiles, SaysWhenTheSettingsPointWhereTheGameNoLongerIs) {
    TEST_CASE_APART();
    // A path that does not exist: the screen opens with a plain notice naming it, styled neither
    // as a problem nor as a find.
    WriteText(user.path() / "vantor.ini", "[paths]\ndata_folder = /nowhere/game.iso\n");
    ASSERT_TRUE(TestMenuHost::Start());
    EXPECT_EQ(Tick(), 1);
    EXPECT_EQ(Text(Get("status-text")), "The game is no longer where the settings say it was:");
    EXPECT_EQ(Text(Get("status-file")), "/nowhere/game.iso");
    EXPECT_FALSE(Get("status")->IsClassSet("problem"));
    EXPECT_FALSE(Get("status")->IsClassSet("found"));
}

TEST_F(GameFiles, BackSelectsQuitWhichEndsTheProgram) {
    TEST_CASE_APART();
    ASSERT_TRUE(TestMenuHost::Start());
    EXPECT_EQ(Tick(), 1);
    // Escape only moves the selection to Quit; it takes a further Return to leave.
    Key(SDLK_ESCAPE);
    EXPECT_TRUE(Get("quit")->IsClassSet("selected"));
    EXPECT_FALSE(Get("choose")->IsClassSet("selected"));
    Key(SDLK_UP);
    EXPECT_TRUE(Get("choose")->IsClassSet("selected"));

    // A click on the Back prompt selects Quit too.
    Rml::Element* back = Get("prompt-back");
    ASSERT_NE(back, nullptr);
    // The middle of the prompt's border box: its corner plus half its size.
    const Rml::Vector2f at = back->GetAbsoluteOffset(Rml::BoxArea::Border) +
                             back->GetBox().GetSize(Rml::BoxArea::Border) / 2.0f;
    for (bool down : {true, false}) TestMenuHost::Send(TestMenuHost::MouseButtonEvent(SDL_BUTTON_LEFT, down, at.x, at.y));
    EXPECT_TRUE(Get("quit")->IsClassSet("selected"));

    // Clears the queue so that a quit event found below can only come from the Return that
    // follows.
    SDL_FlushEvents(SDL_EVENT_FIRST, SDL_EVENT_LAST);
    Key(SDLK_RETURN);
    SDL_Event quit;
    ASSERT_EQ(SDL_PeepEvents(&quit, 1, SDL_GETEVENT, SDL_EVENT_QUIT, SDL_EVENT_QUIT), 1);
    EXPECT_EQ(g_dialogs, 0);
    // Quitting posts an event and leaves the screen open; the program ends when that event is
    // handled.
    EXPECT_EQ(Vantor_RmlGameFilesAsking(), 1);
}

TEST_F(GameFiles, WithoutItsElementsOrTheHostTheGameStartsWithoutTheScreen) {
    ASSERT_TRUE(TestMenuHost::Start());
    // Has the frame and the veil but not the buttons or the status. The screen must drop this
    // document again and let the game start rather than show a page that cannot be used.
    VantorRmlGameFilesTest::SetDocumentText("<rml><body><div id=\"frame\"></div><div id=\"veil\"></div></body></rml>");
    LogCapture log;
    EXPECT_EQ(Tick(), 0);
    EXPECT_TRUE(log.Contains("Vantor RmlUi: resources/rml/gamefiles.rml is missing its elements"));
    EXPECT_TRUE(log.Contains("Vantor: the game-files screen is unavailable; starting without game files"));
    EXPECT_EQ(VantorRml::GetContext()->GetNumDocuments(), kMenuDocuments);
    EXPECT_EQ(Vantor_RmlGameFilesAsking(), 0);
    VantorRmlGameFilesTest::SetDocumentText(nullptr);

    // The host off (VANTOR_RMLUI=0 or no device): no context to show it in.
    VantorRmlGameFilesTest::Reset();
    TestMenuHost::Stop();
    EXPECT_EQ(Tick(), 0);
    EXPECT_TRUE(log.Contains("Vantor RmlUi: could not load resources/rml/gamefiles.rml"));
}

}  // namespace

}  // namespace VantorRmlGamefilesCases
