#include "vantor/vantor_config.h"

#include "vantor/vantor_config_internal.h"

#include "support/gamedata.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <cstring>

namespace {

using namespace TestData;
using VantorConfig::Lookup;
using VantorConfig::ParseIni;
using VantorConfig::WithDataFolder;

TEST(Config, DefaultsAndNameTables) {
    EXPECT_EQ(vantor_config.window_width, 1280);
    EXPECT_EQ(vantor_config.window_height, 896);
    EXPECT_EQ(vantor_config.render_upscale_filter, 1);
    EXPECT_FLOAT_EQ(vantor_config.render_aspect_ratio, 16.0f / 9.0f);
    EXPECT_EQ(vantor_config.effects_film_grain, 2);
    EXPECT_FLOAT_EQ(vantor_config.hdr_paper_white, 200.0f);
    EXPECT_STREQ(vantor_config.paths_data_folder, "");
    EXPECT_EQ(vantor_config.title.scene_count, 1);
    EXPECT_STREQ(vantor_config.title.scenes[0].name, "Opening room");
    EXPECT_FLOAT_EQ(vantor_config.title.scenes[0].a_eye[2], 526.3f);
    EXPECT_EQ(vantor_config.over_shoulder_camera.collision, 1);
    EXPECT_FLOAT_EQ(vantor_config.over_shoulder_camera.smoothing, 0.3f);
    EXPECT_EQ(vantor_config.mouse.film_next, 7);
    EXPECT_FLOAT_EQ(vantor_config.gyro.sensitivity, 1.5f);
    EXPECT_EQ(vantor_config.overlay_menu_bar, 1);

    int v = -1;
    EXPECT_TRUE(Vantor_ConfigNameToValue(kWindowModes, "FullScreen", &v));
    EXPECT_EQ(v, 1);
    EXPECT_STREQ(Vantor_ConfigValueToName(kWindowModes, 1), "borderless");
    EXPECT_STREQ(Vantor_ConfigValueToName(kWindowModes, 7), "windowed");
    EXPECT_TRUE(Vantor_ConfigNameToValue(kBackends, "DX12", &v));
    EXPECT_STREQ(Vantor_ConfigValueToName(kBackends, v), "direct3d12");
    EXPECT_STREQ(Vantor_ConfigValueToName(kHdrModes, 3), "hdr10");
    EXPECT_STREQ(Vantor_ConfigValueToName(kTitleBackdrops, 0), "classic");
    EXPECT_STREQ(Vantor_ConfigValueToName(kTitleBackdrops, 9), "room");
    EXPECT_FALSE(Vantor_ConfigNameToValue(kFilmGrain, "grainy", &v));
}

TEST(Config, ParsingRules) {
    const auto entries = ParseIni(
        "width = 800\r\n"
        "; comment = no\n"
        "# also = no\n"
        "[ Window ]trailing\n"
        "MODE = Borderless ; remark\n"
        "width = 1\n"
        "width = 2\n"
        "no equals sign\n"
        "[broken\n"
        "height= 7 \n"
        "[]\n"
        "empty = \n"
        "[paths]\n"
        "data_folder = a=b\n");
    EXPECT_STREQ(Lookup(entries, "", "width"), "800");
    EXPECT_STREQ(Lookup(entries, "window", "mode"), "Borderless ; remark");
    EXPECT_STREQ(Lookup(entries, "WINDOW", "Width"), "1");
    EXPECT_STREQ(Lookup(entries, "window", "height"), "7");
    EXPECT_STREQ(Lookup(entries, "", "empty"), "");
    EXPECT_STREQ(Lookup(entries, "paths", "data_folder"), "a=b");
    EXPECT_EQ(Lookup(entries, "window", "comment"), nullptr);
    EXPECT_EQ(Lookup(entries, "", "also"), nullptr);

    const std::pair<const char*, const char*> strings[] = {
        {"\"/g/data\"", "/g/data"}, {"\"/g/data", "\"/g/data"}, {"\"\"", ""}, {"\"", "\""}};
    for (const auto& [in, out] : strings) {
        char field[16] = "xxxxxxxxxxxxxxx";
        VantorConfig::ReadString(in, field, sizeof field);
        EXPECT_STREQ(field, out) << in;
    }
    char small[4];
    VantorConfig::ReadString("abcdef", small, sizeof small);
    EXPECT_STREQ(small, "abc");
}

TEST(Config, DataFolderLineIsTheOnlyChange) {
    struct Case {
        const char* before;
        const char* after;
    } cases[] = {
        {"", "[paths]\ndata_folder = /new/\n"},
        {"[window]\r\nwidth = 1", "[window]\r\nwidth = 1\n\n[paths]\ndata_folder = /new/\n"},
        {"; top\r\n[PATHS]\r\n  Data_Folder = /old/ \r\nx = 1\r\n[paths]\r\ndata_folder = /second/\r\n",
         "; top\r\n[PATHS]\r\ndata_folder = /new/\r\nx = 1\r\n[paths]\r\ndata_folder = /second/\r\n"},
        {"[paths]\nx = 1\n[other]\ndata_folder = /not/this/\n",
         "[paths]\ndata_folder = /new/\nx = 1\n[other]\ndata_folder = /not/this/\n"},
        {"[paths]", "[paths]\ndata_folder = /new/\n"},
        {"[paths]\n; data_folder = /commented/\ndata_folder = /old/",
         "[paths]\n; data_folder = /commented/\ndata_folder = /new/"},
    };
    for (const Case& c : cases) EXPECT_EQ(WithDataFolder(c.before, "/new/"), c.after) << c.before;
}

TEST(Config, AtomicWriteKeepsPermissionsAndLeavesNoTemporary) {
    TempDir d;
    const fs::path file = d.path() / "vantor.ini";
    ASSERT_TRUE(VantorConfig::WriteFileAtomically(file.string(), "one\n"));
    EXPECT_EQ(ReadText(file), "one\n");
    chmod(file.c_str(), 0640);
    ASSERT_TRUE(VantorConfig::WriteFileAtomically(file.string(), "two\n"));
    EXPECT_EQ(ReadText(file), "two\n");
    struct stat st;
    ASSERT_EQ(stat(file.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    EXPECT_EQ(std::distance(fs::directory_iterator(d.path()), fs::directory_iterator()), 1);
    EXPECT_FALSE(VantorConfig::WriteFileAtomically((d.path() / "missing/vantor.ini").string(), "x"));
}

// Loading happens once per process: each case runs in a child of its own.
void WithSettingsFile(const std::string& text, const std::function<void(const TempDir&)>& body) {
    TempDir user;
    if (!text.empty()) WriteText(user.path() / "vantor.ini", text);
    RunIsolated([&] {
        setenv("VANTOR_USER_DIR", user.folder().c_str(), 1);
        body(user);
    });
}

TEST(Config, LoadReadsThePathsSection) {
    WithSettingsFile("[Paths]\nDATA_FOLDER = \"/g/data\"\n", [](const TempDir& user) {
        LogCapture log;
        Vantor_ConfigLoad();
        EXPECT_STREQ(vantor_config.paths_data_folder, "/g/data");
        EXPECT_EQ(vantor_config.title.scene_count, 50);
        EXPECT_STREQ(vantor_config.title.scenes[1].name, "Room 101");
        EXPECT_STREQ(vantor_config.title.scenes[11].name, "Room 205");
        EXPECT_STREQ(vantor_config.title.scenes[12].name, "Room 207");
        EXPECT_STREQ(vantor_config.title.scenes[43].name, "Room 509");
        EXPECT_STREQ(vantor_config.title.scenes[49].name, "House 6");
        EXPECT_EQ(vantor_config.title.scenes[49].room, 52);
        EXPECT_TRUE(log.Contains("Vantor: loaded settings from " + user.folder() + "vantor.ini"));
        EXPECT_EQ(std::string(Vantor_ConfigPath()), user.folder() + "vantor.ini");
        // Loading twice changes nothing.
        Vantor_ConfigLoad();
        EXPECT_EQ(vantor_config.title.scene_count, 50);
    });
    const std::string long_value(2000, 'a');
    WithSettingsFile("[paths]\ndata_folder = " + long_value + "\n", [&](const TempDir&) {
        Vantor_ConfigLoad();
        EXPECT_EQ(std::strlen(vantor_config.paths_data_folder), 1023u);
    });
}

TEST(Config, SizeLimitOfTheSettingsFile) {
    for (size_t size : {size_t{0xFFFFF}, size_t{0x100000}}) {
        std::string text = "[paths]\ndata_folder = /g/\n";
        text.resize(size, '\n');
        WithSettingsFile(text, [&](const TempDir&) {
            Vantor_ConfigLoad();
            EXPECT_STREQ(vantor_config.paths_data_folder, size == 0xFFFFF ? "/g/" : "") << size;
        });
    }
}

TEST(Config, SettingTheDataFolder) {
    const std::string before = "; mine\n[window]\nwidth = 800\n[paths]\ndata_folder = /old/\n";
    WithSettingsFile(before, [&](const TempDir& user) {
        Vantor_ConfigLoad();
        const fs::path file = user.path() / "vantor.ini";
        EXPECT_TRUE(Vantor_ConfigSetDataFolder("/old/"));
        EXPECT_TRUE(Vantor_ConfigSetDataFolder("/new/"));
        EXPECT_EQ(ReadText(file), "; mine\n[window]\nwidth = 800\n[paths]\ndata_folder = /new/\n");
        EXPECT_FALSE(Vantor_ConfigSetDataFolder("/a\nwidth = 1/"));
        EXPECT_STREQ(vantor_config.paths_data_folder, "/new/");
        EXPECT_TRUE(Vantor_ConfigSetDataFolder(nullptr));
        EXPECT_EQ(ReadText(file), "; mine\n[window]\nwidth = 800\n[paths]\ndata_folder = \n");

        // A render override stops every write and is reported once.
        setenv("VANTOR_ASPECT", "16:9", 1);
        LogCapture log;
        EXPECT_FALSE(Vantor_ConfigSetDataFolder("/x/"));
        EXPECT_FALSE(Vantor_ConfigSetDataFolder("/y/"));
        EXPECT_TRUE(log.Contains("Vantor: VANTOR_* override in effect; settings will not be saved this session"));
        EXPECT_EQ(log.All().find("override"), log.All().rfind("override"));
        EXPECT_EQ(ReadText(file), "; mine\n[window]\nwidth = 800\n[paths]\ndata_folder = \n");
    });
    WithSettingsFile("", [](const TempDir& user) {
        Vantor_ConfigLoad();
        // A missing file is not created by loading the [paths] section alone.
        EXPECT_FALSE(fs::exists(user.path() / "vantor.ini"));
        EXPECT_TRUE(Vantor_ConfigSetDataFolder("/g/"));
        EXPECT_EQ(ReadText(user.path() / "vantor.ini"), "[paths]\ndata_folder = /g/\n");
    });
}

}  // namespace
