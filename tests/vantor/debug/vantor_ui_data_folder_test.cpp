// The game data folder window on a headless ImGui: the file URLs folders
// open through, what the buttons store and open, and picks of the folder
// dialog arriving while the window is open, after it closed, or too long.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/imgui_harness.h"
#include "vantor/debug/vantor_ui.h"
#include "vantor/debug/vantor_ui_state.h"
#include "vantor/vantor_config.h"
#include "vantor/vantor_path.h"

namespace VantorUiDataFolderCases {

// Collects what the window tried to open. It outlives a single test, so SetUp empties it before
// the tests count its entries.
std::vector<std::string> g_opened;
// Stands in for the real URL opener, so no file manager starts. Returning true reports success to
// the window.
bool RecordUrl(const char* url) {
    g_opened.emplace_back(url);
    return true;
}

// The harness needs the drawing code for every frame it runs, including those behind a click, so
// the same callable goes to Frame and Click.
const auto kWindow = [] { VantorUi::DrawDataFolderWindow(); };

TEST(DataFolderUrl, EncodesPathsAsFileUrls) {
    struct Case {
        std::string path, url;
    };
    // Backslashes become slashes, runs of separators shrink to one and a drive path gains a
    // leading slash. What may not stand in a URL path is escaped byte by byte: the two UTF-8 bytes
    // of an accented letter give %C3%A9, and the control byte 0x01 gives %01 with both digits. The
    // last row lists punctuation that must stay as it is.
    const Case cases[] = {
        {"/home/a b/games", "file:///home/a%20b/games"},
        {"C:\\Games\\x", "file:///C:/Games/x"},
        {"//srv\\\\share//d", "file:///srv/share/d"},
        {"/\"#%<>?[]^`{|}", "file:///%22%23%25%3C%3E%3F%5B%5D%5E%60%7B%7C%7D"},
        {"/caf\xC3\xA9\x7F\x01", "file:///caf%C3%A9%7F%01"},
        {"/a!~z-_.()&+,;=@$'*:", "file:///a!~z-_.()&+,;=@$'*:"},
    };
    for (const Case& c : cases) EXPECT_EQ(VantorUi::FolderUrl(c.path.c_str()), c.url) << c.path;
}

// The setting, the window flag, the edit text and the URL opener all outlive a test, so the
// fixture saves or resets each of them around every case.
class DataFolderWindow : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(Vantor_ConfigPath(), nullptr);
        // Copied into a std::string because the tests overwrite the buffer in vantor_config
        // itself; a kept pointer would show the new value.
        saved_ = vantor_config.paths_data_folder;
        g_opened.clear();
        VantorUiTest::SetUrlOpener(RecordUrl);
        // mkdtemp writes the final name over the X characters, so the template has to be a
        // writable array and not a pointer to a literal.
        char tmpl[] = "/tmp/vantor-data-folder-XXXXXX";
        dir_ = mkdtemp(tmpl);
        // Clearing the flag is not enough: the window drops its edit text when it is drawn while
        // closed. Without this draw, text from an earlier test could stand in place of the setting
        // under test.
        VantorUi::g_show_data_folder = false;
        VantorUi::DrawDataFolderWindow();
    }
    void TearDown() override {
        VantorUi::g_show_data_folder = false;
        VantorUi::DrawDataFolderWindow();
        Vantor_ConfigSetDataFolder(saved_.c_str());
        VantorUiTest::SetUrlOpener(nullptr);
        std::filesystem::remove_all(dir_);
    }
    // Calls the dialog's callback the way SDL does, with a null-terminated list of paths. The last
    // argument is the index of the chosen filter, which a folder dialog has no use for.
    static void Pick(const char* folder) {
        const char* list[] = {folder, nullptr};
        VantorUi::DataFolderPicked(nullptr, list, 0);
    }
    std::string saved_;
    std::string dir_;
};

TEST_F(DataFolderWindow, OpenThisFolderOpensTheFolderOfADiscImage) {
    // The setting may name a disc image instead of a folder. The button must then open the folder
    // that holds it, here dir_ without the file name.
    const std::string image = dir_ + "/game disc.iso";
    std::ofstream(image) << "x";
    ASSERT_TRUE(Vantor_ConfigSetDataFolder(image.c_str()));
    TestImGui::Harness ui;
    VantorUi::g_show_data_folder = true;
    ui.Frame(kWindow);
    ASSERT_TRUE(ui.Click("Open this folder", kWindow));
    ASSERT_EQ(g_opened.size(), 1u);
    EXPECT_EQ(g_opened[0], VantorUi::FolderUrl(dir_.c_str()));
    // Changing the setting does not alter text already being edited, so the window has to close
    // for a frame and open again before it shows the new folder.
    ASSERT_TRUE(Vantor_ConfigSetDataFolder(dir_.c_str()));
    VantorUi::g_show_data_folder = false;
    ui.Frame(kWindow);  // closing forgets the edit text
    VantorUi::g_show_data_folder = true;
    ASSERT_TRUE(ui.Click("Open this folder", kWindow));
    ASSERT_EQ(g_opened.size(), 2u);
    EXPECT_EQ(g_opened[1], VantorUi::FolderUrl(dir_.c_str()));
}

TEST_F(DataFolderWindow, APickWhileOpenReplacesTheTextAndOneAfterClosingIsDropped) {
    ASSERT_TRUE(Vantor_ConfigSetDataFolder("/first"));
    TestImGui::Harness ui;
    VantorUi::g_show_data_folder = true;
    ui.Frame(kWindow);
    ASSERT_TRUE(ui.Click("Save", kWindow));
    EXPECT_TRUE(ui.Shows("Saved. Vantor reads it the next time it starts."));
    // The pick is only handed over here; the frame after it puts the path into the edit text and
    // removes the old note. Saving is still a separate step by the player.
    Pick("/picked");
    EXPECT_FALSE(VantorUi::DataFolderDialogOpen());
    ui.Frame(kWindow);
    EXPECT_FALSE(ui.Shows("Saved. Vantor reads it the next time it starts.")) << "a pick clears the note";
    ASSERT_TRUE(ui.Click("Save", kWindow));
    EXPECT_STREQ(vantor_config.paths_data_folder, "/picked");

    VantorUi::g_show_data_folder = false;
    // The window has to see itself closed in a drawn frame before the late pick arrives; clearing
    // the flag alone would not have closed it yet.
    ui.Frame(kWindow);
    Pick("/late");
    VantorUi::g_show_data_folder = true;
    ui.Frame(kWindow);
    ASSERT_TRUE(ui.Click("Save", kWindow));
    EXPECT_STREQ(vantor_config.paths_data_folder, "/picked") << "the late pick was dropped";

    VantorUi::DataFolderPicked(nullptr, nullptr, 0);  // cancelled: nothing changes
    ui.Frame(kWindow);
    ASSERT_TRUE(ui.Click("Save", kWindow));
    EXPECT_STREQ(vantor_config.paths_data_folder, "/picked");
}

TEST_F(DataFolderWindow, APickTooLongForTheSettingIsRefusedKeepingTheText) {
    ASSERT_TRUE(Vantor_ConfigSetDataFolder("/kept"));
    TestImGui::Harness ui;
    VantorUi::g_show_data_folder = true;
    ui.Frame(kWindow);
    // The slash makes this VANTOR_DATA_FOLDER_SIZE + 1 characters, too long for the setting. The
    // path further down has 1 + (SIZE - 2) = SIZE - 1 characters, the longest that still leaves
    // room for the terminating null.
    const std::string long_path = "/" + std::string(VANTOR_DATA_FOLDER_SIZE, 'p');
    Pick(long_path.c_str());
    ui.Frame(kWindow);
    EXPECT_TRUE(ui.Shows("Selected path is too long."));
    // The refused pick left "/kept" in the edit text, so Save stores that again and takes the
    // error message away.
    ASSERT_TRUE(ui.Click("Save", kWindow));
    EXPECT_STREQ(vantor_config.paths_data_folder, "/kept");
    EXPECT_FALSE(ui.Shows("Selected path is too long."));
    const std::string fits = "/" + std::string(VANTOR_DATA_FOLDER_SIZE - 2, 'f');
    Pick(fits.c_str());
    ui.Frame(kWindow);
    ASSERT_TRUE(ui.Click("Save", kWindow));
    EXPECT_EQ(vantor_config.paths_data_folder, fits);
}

TEST_F(DataFolderWindow, UseAutomaticStoresAnEmptyFolder) {
    ASSERT_TRUE(Vantor_ConfigSetDataFolder("/somewhere"));
    // The file is removed after the setting is prepared, so its presence later proves that the
    // button itself saved and did not only change the record in memory.
    std::filesystem::remove(Vantor_ConfigPath());
    TestImGui::Harness ui;
    VantorUi::g_show_data_folder = true;
    ui.Frame(kWindow);
    ASSERT_TRUE(ui.Click("Use automatic", kWindow));
    EXPECT_STREQ(vantor_config.paths_data_folder, "");
    EXPECT_TRUE(std::filesystem::exists(Vantor_ConfigPath()));
    EXPECT_TRUE(ui.Shows("Empty: look for the game beside Vantor and above it, and save whatever is found here."));
    EXPECT_TRUE(ui.Shows("Saved. Vantor reads it the next time it starts."));
}

TEST_F(DataFolderWindow, TheSettingsMenuOpensTheWindowAndTheFolders) {
    TestImGui::Harness ui;
    const auto bar = [] { VantorUi::DrawMainMenuBar(); };
    ui.Frame(bar);
    ASSERT_TRUE(ui.Click("Settings", bar));
    ASSERT_TRUE(ui.Click("Open user data folder", bar));
    ASSERT_EQ(g_opened.size(), 1u);
    EXPECT_EQ(g_opened[0], VantorUi::FolderUrl(Vantor_PathUserDir()));
    // Choosing an item closes the menu, so Settings has to be opened again for the second item.
    ASSERT_TRUE(ui.Click("Settings", bar));
    ASSERT_TRUE(ui.Click("Game data folder...", bar));
    EXPECT_TRUE(VantorUi::g_show_data_folder);
}

}  // namespace VantorUiDataFolderCases
