/*
 * Exercises reading, clamping, writing and pasting of the title settings, all of which act on the
 * one global vantor_config. The fixture copies that record before each case, appends the default
 * scenes and restores the copy afterwards, so no case sees another's changes. Settings go in as
 * ini text, either through ParseIni and ReadTitle or through Vantor_ConfigTitlePaste. Results are
 * read back from vantor_config.title or from the text writers. The scene list holds at most 64
 * entries, and several cases depend on how many are already in it.
 */
#include "vantor/vantor_config.h"

#include "vantor/vantor_config_internal.h"

#include "support/gamedata.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using TestData::LogCapture;
using VantorConfig::ParseIni;

// Every case starts from the default record with the 50 default scenes.
class ConfigTitle : public testing::Test {
protected:
    void SetUp() override {
        // The copy is taken before the scenes are appended, so TearDown puts back the record
        // without them.
        saved_ = vantor_config;
        VantorConfig::AppendDefaultTitleScenes();
    }
    void TearDown() override { vantor_config = saved_; }

    static void Read(const std::string& text) { VantorConfig::ReadTitle(ParseIni(text), true); }
    static const Vantor_ConfigTitle& T() { return vantor_config.title; }

private:
    Vantor_Config saved_;
};

// Sections are joined by plain concatenation, so keys must end with its own newline.
std::string Scene(int n, const std::string& keys) { return "[title.scene" + std::to_string(n) + "]\n" + keys; }

TEST_F(ConfigTitle, DefaultScenesAndTheirText) {
    EXPECT_EQ(T().scene_count, 50);
    int enabled = 0;
    for (int i = 0; i < 50; ++i) enabled += T().scenes[i].enabled;
    EXPECT_EQ(enabled, 50);
    // Rooms do not simply follow the index: index 12 has room 13, but the last scene, index 49,
    // has room 52.
    EXPECT_EQ(T().scenes[12].room, 13);

    // A null buffer of size 0 only measures. The length excludes the terminator, which is why the
    // later call passes size + 1.
    std::string text(Vantor_ConfigTitleText(nullptr, 0), '\0');
    char small[8];
    // Eight bytes hold seven characters and the terminator, exactly "[title]", yet the result is
    // still the full length, as with snprintf.
    EXPECT_EQ(Vantor_ConfigTitleText(small, sizeof small), static_cast<int>(text.size()));
    EXPECT_STREQ(small, "[title]");
    Vantor_ConfigTitleText(text.data(), static_cast<int>(text.size()) + 1);
    // The leading newline ties each pattern to the start of a line, so a key cannot match in the
    // middle of another.
    for (const char* line : {"\nbackdrop = room\n", "\nchange = pass\n", "\npasses = 1\n", "\ndim = 0.200\n",
                             "\nmusic = 0\n", "\nmusic_volume = 1.000\n", "\nattract_movie = 0\n",
                             "\n[title.scene1]\nname = Opening room\n", "\nname = Room 509\n", "\n[title.scene50]\n"}) {
        EXPECT_NE(text.find(line), std::string::npos) << line;
    }

    // The buffer starts non-empty so that the empty string below proves the call wrote a
    // terminator for index 50, one past the last scene.
    char scene[1024] = "x";
    EXPECT_EQ(Vantor_ConfigTitleSceneText(50, scene, sizeof scene), 0);
    EXPECT_STREQ(scene, "");
    EXPECT_EQ(Vantor_ConfigTitleSceneText(-1, nullptr, 0), 0);
    const int n = Vantor_ConfigTitleSceneText(49, scene, sizeof scene);
    EXPECT_EQ(std::string(scene, n),
              "[title.scene50]\nname = House 6\nenabled = 1\nroom = 52\nnight = 0\ncamera_set = 0\n"
              "a_eye = 0.00 0.00 0.00\na_target = 0.00 0.00 1.00\na_fov = 50.00\n"
              "b_eye = 0.00 0.00 0.00\nb_target = 0.00 0.00 1.00\nb_fov = 50.00\n"
              "travel_seconds = 30.00\nhold_seconds = 4.00\nmotion = pingpong\neasing = smooth\n\n");
}

TEST_F(ConfigTitle, SceneSectionsReplaceTheListAndAreRenumbered) {
    // Text without scene sections keeps the list. The word is matched whatever its case, and
    // classic is stored as 0.
    Read("[title]\nbackdrop = Classic\n");
    EXPECT_EQ(T().scene_count, 50);
    EXPECT_EQ(T().backdrop, 0);

    // The gaps in 2, 5, 9 vanish: scenes take indexes 0, 1, 2 in text order. The unnamed one is
    // called "Scene 2" after its new place, not its header number, and the quotes around nine are
    // dropped.
    Read(Scene(2, "name = two\n") + Scene(5, "room = 3\n") + Scene(9, "name = \"nine\"\n"));
    ASSERT_EQ(T().scene_count, 3);
    EXPECT_STREQ(T().scenes[0].name, "two");
    EXPECT_STREQ(T().scenes[1].name, "Scene 2");
    EXPECT_EQ(T().scenes[1].room, 3);
    EXPECT_STREQ(T().scenes[2].name, "nine");
    const std::string text = VantorConfig::TitleText();
    EXPECT_NE(text.find("[title.scene1]\nname = two\n"), std::string::npos);
    EXPECT_NE(text.find("[title.scene3]\nname = nine\n"), std::string::npos);
    EXPECT_EQ(text.find("[title.scene4]"), std::string::npos);
}

TEST_F(ConfigTitle, WhichSectionsAreScenes) {
    // Keys before any header make a scene here because they include a room. The two scene3 headers
    // differ only in case and merge: the first name wins and room 7 is added. "title.scen" is
    // ignored, "title.scenery" counts, and the empty scene4 adds nothing.
    Read("room = 5\n"
         "[title.scene3]\nname = first\n"
         "[title.scen]\nroom = 9\n"
         "[Title.Scene3]\nname = second\nroom = 7\n"
         "[title.scenery]\nroom = 8\n"
         "[title.scene4]\n");
    ASSERT_EQ(T().scene_count, 3);
    EXPECT_EQ(T().scenes[0].room, 5);
    EXPECT_STREQ(T().scenes[0].name, "Scene 1");
    EXPECT_STREQ(T().scenes[1].name, "first");
    EXPECT_EQ(T().scenes[1].room, 7);
    EXPECT_EQ(T().scenes[2].room, 8);

    // Keys before any header without a room are no scene.
    Read("name = bare\n" + Scene(1, "room = 2\n"));
    ASSERT_EQ(T().scene_count, 1);
    EXPECT_EQ(T().scenes[0].room, 2);

    // The first 64 count.
    std::string many;
    // Section 64 has room 64 % 52 + 1 = 13. Had the last 64 been kept instead, index 63 would come
    // from section 70 and have room 19.
    for (int i = 1; i <= 70; ++i) many += Scene(i, "room = " + std::to_string(i % 52 + 1) + "\n");
    Read(many);
    EXPECT_EQ(T().scene_count, 64);
    EXPECT_EQ(T().scenes[63].room, 13);
}

TEST_F(ConfigTitle, ClampsAndBadValues) {
    LogCapture log;
    // Numbers on a scale move to the nearest limit, such as passes 500 to 100 and dim -1 to 0,
    // while backdrop, motion and easing numbers out of range become 0. Room 0 turns into room 6
    // and its camera_set comes out as 0, whereas scene 2, with the valid room 52, has its
    // camera_set of 3 stored as 1.
    Read("[title]\nbackdrop = 5\nchange = visit\npasses = 500\ndim = -1\nmusic = -4\nmusic_volume = 3\n"
         "attract_movie = 9\n" +
         Scene(1, "room = 0\ncamera_set = 1\na_fov = 5\nb_fov = 500\ntravel_seconds = 0\nhold_seconds = 9999\n"
                  "motion = 3\neasing = 7\nnight = 4\nenabled = -2\n") +
         Scene(2, "room = 52\ncamera_set = 3\nmotion = Once\neasing = LINEAR\na_eye = 1 2\nb_eye = 4,5,6\n"
                  "a_fov = wide\nname = [a]\\nb\n"));
    EXPECT_EQ(T().backdrop, 0);
    EXPECT_EQ(T().change, 1);
    EXPECT_EQ(T().passes, 100);
    EXPECT_EQ(T().dim, 0.0f);
    EXPECT_EQ(T().music, 0);
    EXPECT_EQ(T().music_volume, 1.0f);
    EXPECT_EQ(T().attract_movie, 1);
    const Vantor_ConfigTitleScene& a = T().scenes[0];
    EXPECT_EQ(a.room, 6);
    EXPECT_EQ(a.camera_set, 0);
    EXPECT_EQ(a.a_fov, 10.0f);
    EXPECT_EQ(a.b_fov, 120.0f);
    EXPECT_EQ(a.travel_seconds, 0.5f);
    EXPECT_EQ(a.hold_seconds, 600.0f);
    EXPECT_EQ(a.motion, 0);
    EXPECT_EQ(a.easing, 0);
    EXPECT_EQ(a.night, 1);
    EXPECT_EQ(a.enabled, 1);
    const Vantor_ConfigTitleScene& b = T().scenes[1];
    EXPECT_EQ(b.camera_set, 1);
    EXPECT_EQ(b.motion, 2);
    EXPECT_EQ(b.easing, 1);
    // Two numbers are too few for a point, so the whole value is refused and the 1 is not stored.
    // Commas separate as well as spaces do.
    EXPECT_EQ(b.a_eye[0], 0.0f);
    EXPECT_EQ(b.b_eye[2], 6.0f);
    EXPECT_EQ(b.a_fov, 50.0f);
    EXPECT_TRUE(log.Contains("Vantor: [title.scene2] a_fov = \"wide\" is not understood; keeping the default"));
    EXPECT_TRUE(log.Contains("Vantor: [title.scene2] a_eye = \"1 2\" is not understood"));

    // A name is written on one line, without brackets.
    std::string text = VantorConfig::TitleSceneText(b, 2);
    // Brackets become spaces and the ends are trimmed. The backslash and n are two ordinary
    // characters here and stay.
    EXPECT_NE(text.find("\nname = a \\nb\n"), std::string::npos) << text;
    // Real line breaks are replaced too: the newline becomes the space in "x y", and the trailing
    // bracket, carriage return and space are trimmed.
    std::snprintf(vantor_config.title.scenes[1].name, 32, " x\ny]\r ");
    text = VantorConfig::TitleSceneText(T().scenes[1], 2);
    EXPECT_NE(text.find("\nname = x y\n"), std::string::npos) << text;
}

TEST_F(ConfigTitle, Paste) {
    EXPECT_EQ(Vantor_ConfigTitlePaste(nullptr, 1), 0);
    // Text without a scene is refused as a whole, so even its backdrop is not applied and stays 1.
    EXPECT_EQ(Vantor_ConfigTitlePaste("[title]\nbackdrop = classic\n", 1), 0);
    EXPECT_EQ(T().backdrop, 1);
    EXPECT_EQ(T().scene_count, 50);

    // With 0 as the second argument scenes are appended, and the result is the number taken.
    EXPECT_EQ(Vantor_ConfigTitlePaste("room = 9\nname = bare\n", 0), 1);
    EXPECT_EQ(T().scene_count, 51);
    EXPECT_STREQ(T().scenes[50].name, "bare");

    std::string twenty;
    for (int i = 1; i <= 20; ++i) twenty += Scene(i, "room = " + std::to_string(i) + "\n");
    // With 51 scenes held, 64 - 51 = 13 of the twenty fit, so the last one stored has room 13.
    EXPECT_EQ(Vantor_ConfigTitlePaste(twenty.c_str(), 0), 13);
    EXPECT_EQ(T().scene_count, 64);
    EXPECT_EQ(T().scenes[63].room, 13);
    EXPECT_EQ(Vantor_ConfigTitlePaste(twenty.c_str(), 0), 0);
    EXPECT_EQ(T().scene_count, 64);

    // Taken while the list is full, so the round trip below covers all 64 scenes.
    const std::string copied = VantorConfig::TitleText();
    EXPECT_EQ(Vantor_ConfigTitlePaste(
                  ("[title]\nbackdrop = classic\nchange = visit\npasses = 3\ndim = 0.5\nmusic = 4009\n"
                   "music_volume = 0.25\nattract_movie = 1\n" +
                   Scene(4, "name = only\n"))
                      .c_str(),
                  1),
              1);
    EXPECT_EQ(T().backdrop, 0);
    EXPECT_EQ(T().change, 1);
    EXPECT_EQ(T().passes, 3);
    EXPECT_EQ(T().dim, 0.5f);
    EXPECT_EQ(T().music, 4009);
    EXPECT_EQ(T().music_volume, 0.25f);
    EXPECT_EQ(T().attract_movie, 1);
    ASSERT_EQ(T().scene_count, 1);
    EXPECT_STREQ(T().scenes[0].name, "only");

    // What was copied out pastes back as it was.
    EXPECT_EQ(Vantor_ConfigTitlePaste(copied.c_str(), 1), 64);
    EXPECT_EQ(VantorConfig::TitleText(), copied);
}

TEST_F(ConfigTitle, PastingTwentyIntoFiftyTakesFourteen) {
    std::string twenty;
    for (int i = 1; i <= 20; ++i) twenty += Scene(i, "room = 2\n");
    // From the untouched default list, 64 - 50 = 14 fit.
    EXPECT_EQ(Vantor_ConfigTitlePaste(twenty.c_str(), 0), 14);
    EXPECT_EQ(T().scene_count, 64);
}

}  // namespace
