// The title backdrop editor on a headless ImGui, over the real title room:
// scenes are added, copied, removed and pasted in the settings record, a new
// room puts the camera back to placing itself, and the preview buttons
// steer the title camera.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "game/file/filetable.h"
#include "game/outgame/title_room.h"
#include "port/debug/vantor_ui_title.h"
#include "support/imgui_harness.h"
#include "vantor/vantor_config.h"

namespace VantorUiTitleCases {

// Passed to every frame and click, so that the harness can draw the editor again as often as it
// needs.
const auto kDraw = [] { VantorUiTitle::Draw(); };

// Keeps the title settings and the title room's scene, preview and hold,
// and puts them back; starts with `count` scenes named S0, S1 ... in the
// opening room, scene `shown` shown.
class TitleEditor : public ::testing::Test {
protected:
    // The settings are loaded before they are saved, so TearDown puts back real values. Backdrop 1
    // is the room backdrop; with 0 the scene buttons are disabled.
    void SetUp() override {
        Vantor_ConfigLoad();
        saved_ = vantor_config.title;
        VantorUiTitle::SetOpen(false);
        VantorUiTitle::Draw();  // closed: forgets the selection
        vantor_config.title.backdrop = 1;
    }
    // Runs after a failed check too. The closed window is drawn once, because that is when it lets
    // go of its selection, and this happens before the saved settings return. The last call drops
    // the file table that one test installs from a local vector.
    void TearDown() override {
        VantorUiTitle::SetOpen(false);
        VantorUiTitle::Draw();
        VantorUiTitle::SetRotateWhileOpen(false);
        TitleRoomSetPreview(-1);
        vantor_config.title = saved_;
        cddatSetHeader(nullptr, 0);
    }
    // A failed ASSERT in here leaves this helper but not the test that called it. The count must
    // be at least 1 and at most the scene limit, and shown must lie below it.
    static void Scenes(int count, int shown) {
        Vantor_ConfigTitle& title = vantor_config.title;
        title.scene_count = count;
        for (int i = 0; i < count; ++i) {
            Vantor_ConfigTitleSceneDefault(&title.scenes[i]);
            std::snprintf(title.scenes[i].name, sizeof title.scenes[i].name, "S%d", i);
        }
        // the title room ignores a scene already shown: go through another
        TitleRoomShowScene(shown == 0 && count > 1 ? 1 : 0);
        // For 5 scenes with 4 shown the calls are 0, then 4; with 0 shown they are 1, then 0. With
        // a single scene there is no other to go through.
        TitleRoomShowScene(shown);
        ASSERT_EQ(TitleRoomCurrentScene(), shown);
    }
    // Needs two frames. The window must exist before it can be moved and sized by name, so the
    // first frame creates it and the second makes it tall enough that no button is clipped away.
    static void Open(TestImGui::Harness& ui) {
        VantorUiTitle::SetOpen(true);
        ui.Frame(kDraw);
        // room for every section
        ui.Frame([] {
            ImGui::SetWindowPos("Vantor Title Screen", ImVec2(0, 0));
            ImGui::SetWindowSize("Vantor Title Screen", ImVec2(700, 1600));
            VantorUiTitle::Draw();
        });
    }
    Vantor_ConfigTitle saved_;
};

TEST_F(TitleEditor, DeletingKeepsTheIndexOrTakesTheNewLastScene) {
    TestImGui::Harness ui;
    // The display must be larger than the window of 700 by 1600 that Open sets up.
    ImGui::GetIO().DisplaySize = ImVec2(800, 1700);
    Scenes(5, 4);
    Open(ui);
    EXPECT_EQ(VantorUiTitle::Selected(), 4) << "the window opens on the scene shown";
    ASSERT_TRUE(ui.Click("Delete", kDraw));
    EXPECT_EQ(vantor_config.title.scene_count, 4);
    // Index 4 no longer exists, so the selection moves to the new last scene, and the title room
    // follows it.
    EXPECT_EQ(VantorUiTitle::Selected(), 3);
    EXPECT_EQ(TitleRoomCurrentScene(), 3);

    // Closing takes a drawn frame to forget the old selection; after that Open picks up scene 1,
    // the one shown.
    VantorUiTitle::SetOpen(false);
    ui.Frame(kDraw);
    Scenes(5, 1);
    Open(ui);
    ASSERT_TRUE(ui.Click("Delete", kDraw));
    EXPECT_EQ(VantorUiTitle::Selected(), 1);
    // The later scenes move down one place: S2 from 2 to 1 and S4 from 4 to 3, while the selected
    // index stays 1.
    EXPECT_STREQ(vantor_config.title.scenes[1].name, "S2");
    EXPECT_STREQ(vantor_config.title.scenes[3].name, "S4");
}

TEST_F(TitleEditor, NewDuplicateAndDeleteKeepToTheSceneLimits) {
    TestImGui::Harness ui;
    ImGui::GetIO().DisplaySize = ImVec2(800, 1700);
    Scenes(1, 0);
    std::snprintf(vantor_config.title.scenes[0].name, 32, "%s", "abcdefghijklmnopqrstuvwxyz0123");  // 30
    Open(ui);
    EXPECT_TRUE(ui.Find("Delete")->Disabled());
    EXPECT_FALSE(ui.Find("New")->Disabled());
    ASSERT_TRUE(ui.Click("Duplicate", kDraw));
    ASSERT_EQ(vantor_config.title.scene_count, 2);
    // The 30 characters are cut to 24 before " copy" is added, which makes 29, so the ending is
    // never lost to the size of the name.
    EXPECT_STREQ(vantor_config.title.scenes[1].name, "abcdefghijklmnopqrstuvwx copy");
    EXPECT_EQ(VantorUiTitle::Selected(), 1);
    ASSERT_TRUE(ui.Click("New", kDraw));
    ASSERT_EQ(vantor_config.title.scene_count, 3);
    EXPECT_STREQ(vantor_config.title.scenes[2].name, "Scene 3");
    EXPECT_EQ(vantor_config.title.scenes[2].room, 6);
    EXPECT_EQ(VantorUiTitle::Selected(), 2);

    // Sets the count alone, without filling the scenes, since just the state of the buttons is
    // checked.
    vantor_config.title.scene_count = VANTOR_TITLE_SCENES_MAX;
    ui.Frame(kDraw);
    EXPECT_TRUE(ui.Find("New")->Disabled());
    EXPECT_TRUE(ui.Find("Duplicate")->Disabled());
    EXPECT_FALSE(ui.Find("Delete")->Disabled());
}

std::string SceneSections(int count) {
    // Starts with a comment line, which the paste must skip. Sections count from 1 and names from
    // 0, so [title.scene1] is P0.
    std::string text = "; scenes from elsewhere\n";
    for (int i = 0; i < count; ++i) {
        text += "[title.scene" + std::to_string(i + 1) + "]\nname = P" + std::to_string(i) + "\nroom = 6\n\n";
    }
    return text;
}

TEST_F(TitleEditor, PastingAppendsUpToTheLimitAndSelectsTheFirstPasted) {
    TestImGui::Harness ui;
    ImGui::GetIO().DisplaySize = ImVec2(800, 1700);
    Scenes(60, 0);
    Open(ui);
    ImGui::SetClipboardText(SceneSections(10).c_str());
    ASSERT_TRUE(ui.Click("Paste as new scenes", kDraw));
    // With 60 scenes there is room for 4 of the 10, and the rest are left out. P0 lands at index
    // 60, whatever its section number says.
    EXPECT_EQ(vantor_config.title.scene_count, 64);
    EXPECT_EQ(VantorUiTitle::ClipNote(), "Pasted 4 scenes.");
    EXPECT_TRUE(ui.Shows("Pasted 4 scenes."));
    EXPECT_EQ(VantorUiTitle::Selected(), 60);
    EXPECT_STREQ(vantor_config.title.scenes[60].name, "P0");

    ImGui::SetClipboardText(SceneSections(1).c_str());
    // Puts 3 scenes in place while the window stays open, so that the replacement is seen to
    // shrink the list to 1.
    Scenes(3, 0);
    ASSERT_TRUE(ui.Click("Paste, replacing all", kDraw));
    EXPECT_EQ(vantor_config.title.scene_count, 1);
    EXPECT_EQ(VantorUiTitle::ClipNote(), "Pasted 1 scene.");
    EXPECT_EQ(VantorUiTitle::Selected(), 0);
}

TEST_F(TitleEditor, APasteWithoutScenesChangesNothingAndSaysSoForSixSeconds) {
    TestImGui::Harness ui;
    ImGui::GetIO().DisplaySize = ImVec2(800, 1700);
    Scenes(3, 0);
    Open(ui);
    // A valid [title] section without scenes: its backdrop = 0 must not reach the settings either,
    // so the whole record is compared.
    ImGui::SetClipboardText("[title]\nbackdrop = 0\n");
    const Vantor_ConfigTitle before = vantor_config.title;
    ASSERT_TRUE(ui.Click("Paste, replacing all", kDraw));
    EXPECT_EQ(std::memcmp(&before, &vantor_config.title, sizeof before), 0);
    const char* note = "Nothing to paste: the clipboard holds no [title.scene] section.";
    EXPECT_TRUE(ui.Shows(note));
    // Moves ImGui's clock instead of waiting. The note is still there after 5.5 seconds and gone
    // after 6.5, which leaves room for the time that the frames themselves add.
    ui.Context()->Time += 5.5;
    ui.Frame(kDraw);
    EXPECT_TRUE(ui.Shows(note));
    ui.Context()->Time += 1.0;
    ui.Frame(kDraw);
    EXPECT_FALSE(ui.Shows(note));
}

TEST_F(TitleEditor, CopiesASceneOrEverythingAsSettingsText) {
    TestImGui::Harness ui;
    ImGui::GetIO().DisplaySize = ImVec2(800, 1700);
    Scenes(2, 1);
    Open(ui);
    ASSERT_TRUE(ui.Click("Copy scene", kDraw));
    const std::string scene = ImGui::GetClipboardText();
    // Searching backwards from position 0 tests for a prefix. The scene at index 1 is written as
    // section 2, because sections count from 1.
    EXPECT_EQ(scene.rfind("[title.scene2]\nname = S1\n", 0), 0u) << scene;
    EXPECT_EQ(VantorUiTitle::ClipNote(), "Copied the scene (" + std::to_string(scene.size()) + " characters).");
    ASSERT_TRUE(ui.Click("Copy all", kDraw));
    const std::string all = ImGui::GetClipboardText();
    EXPECT_EQ(all.rfind("[title]\n", 0), 0u);
    EXPECT_NE(all.find("[title.scene2]"), std::string::npos);
    EXPECT_EQ(VantorUiTitle::ClipNote(),
              "Copied the title's settings and every scene (" + std::to_string(all.size()) + " characters).");
}

// A file table in which only area 1's two room files have a size.
std::vector<uint8_t> AreaOneTable() {
    constexpr uint32_t kFiles = 7724;
    // A header, then 4 bytes for each file. Entries left at 0 are files without a size, which
    // count as not on the disc.
    std::vector<uint8_t> table(CDDAT_HEADER_BYTES + 4 * kFiles, 0);
    auto put = [&](size_t at, uint32_t value) {
        // Lowest byte first, whatever the machine's own order.
        for (int i = 0; i < 4; ++i) table[at + i] = uint8_t(value >> (8 * i));
    };
    put(0, CDDAT_MAGIC);
    put(12, kFiles);
    // Tells the reader where the sizes begin, here right behind the header.
    put(16, CDDAT_HEADER_BYTES);
    // The two entries are files 7310 and 7312.
    put(CDDAT_HEADER_BYTES + 4 * (7303 + 7), 64);
    put(CDDAT_HEADER_BYTES + 4 * (7305 + 7), 64);
    return table;
}

TEST_F(TitleEditor, PickingAnotherRoomLetsTheRoomPlaceTheCamera) {
    const std::vector<uint8_t> table = AreaOneTable();
    // The table must stay alive while rooms are checked against it, so it is held in a local for
    // the whole test.
    cddatSetHeader(table.data(), table.size());
    ASSERT_TRUE(TitleRoomIsOnDisc(1));
    ASSERT_FALSE(TitleRoomIsOnDisc(2));
    TestImGui::Harness ui;
    ImGui::GetIO().DisplaySize = ImVec2(800, 1700);
    Scenes(2, 0);
    // Set by hand, so that the refused picks can be seen to leave it alone and the accepted one to
    // clear it.
    vantor_config.title.scenes[0].camera_set = 1;
    Open(ui);
    EXPECT_FALSE(VantorUiTitle::PickRoom(2)) << "not on this disc";
    // The count is one past the last room.
    EXPECT_FALSE(VantorUiTitle::PickRoom(TitleRoomCount()));
    EXPECT_EQ(vantor_config.title.scenes[0].camera_set, 1);
    ASSERT_TRUE(VantorUiTitle::PickRoom(1));
    EXPECT_EQ(vantor_config.title.scenes[0].room, 1);
    EXPECT_EQ(vantor_config.title.scenes[0].camera_set, 0);
}

TEST_F(TitleEditor, LookFromHereTwiceEndsThePreviewAndTimesAreKeptInRange) {
    TestImGui::Harness ui;
    ImGui::GetIO().DisplaySize = ImVec2(800, 1700);
    Scenes(1, 0);
    Open(ui);
    ASSERT_TRUE(ui.Click("Look from here", kDraw));  // point A's
    EXPECT_EQ(TitleRoomGetPreview(), 0);
    // The same button is a switch: pressed while its own preview runs, it gives -1, no preview.
    ASSERT_TRUE(ui.Click("Look from here", kDraw));
    EXPECT_EQ(TitleRoomGetPreview(), -1);

    // Values below the range, as an edited settings file could hold. Drawing the window is enough
    // to correct them in the record, to 0.5 and 0.
    vantor_config.title.scenes[0].travel_seconds = 0.2f;
    vantor_config.title.scenes[0].hold_seconds = -3.0f;
    ui.Frame(kDraw);
    EXPECT_EQ(vantor_config.title.scenes[0].travel_seconds, 0.5f);
    EXPECT_EQ(vantor_config.title.scenes[0].hold_seconds, 0.0f);

    vantor_config.title.music = 0;
    ui.Frame(kDraw);
    EXPECT_TRUE(ui.Find("Volume")->Disabled()) << "the original theme has no volume of its own";
}

TEST_F(TitleEditor, AClosedWindowReleasesTheHoldAndTheSelection) {
    TestImGui::Harness ui;
    ImGui::GetIO().DisplaySize = ImVec2(800, 1700);
    Scenes(3, 2);
    Open(ui);
    EXPECT_EQ(VantorUiTitle::Selected(), 2);
    EXPECT_TRUE(ui.Shows("Not on the title screen. Changes show the next time it comes up."));
    // Changed behind the open window's back; the next frame must already disable the button.
    vantor_config.title.backdrop = 0;
    ui.Frame(kDraw);
    EXPECT_TRUE(ui.Find("New")->Disabled()) << "scenes are for the room backdrop only";
    VantorUiTitle::SetOpen(false);
    // The window is drawn once more while closed, since that frame is the one that clears the
    // selection.
    ui.Frame(kDraw);
    EXPECT_EQ(VantorUiTitle::Selected(), -1);
    EXPECT_FALSE(ui.Shows("Vantor Title Screen"));
}

}  // namespace VantorUiTitleCases
