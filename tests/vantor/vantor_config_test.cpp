/*
 * Checks the settings from the bottom up: built-in defaults and name tables, the parser, the typed
 * readers, the atomic writer, and then whole loads and saves. The parser's table feeds the
 * readers, which fill the global vantor_config, and saving turns that record back into text. Tests
 * that change the record do so through RunIsolated, so the defaults stay intact for the others.
 * The golden file links two tests: a first run must produce it, and loading it must give back the
 * same record and bytes.
 */
#include "vantor/vantor_config.h"

#include "vantor/vantor_config_internal.h"
#include "vantor/vantor_input.h"

#include "support/gamedata.h"
#include "support/source_tree.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <cstring>

// The file's own names, apart from those of the other tests compiled with it.
namespace VantorConfigCases {

namespace {

using namespace TestData;
using VantorConfig::Lookup;
using VantorConfig::ParseIni;

// Both the expected output of a first run and the input of the read-back test, so a change to the
// written format shows up in both.
const fs::path kGolden = TestSource::Path("tests/vantor/golden/vantor.ini");

// Looks at the record before any load, which is why it holds one scene here and 50 after a first
// run.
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

    // Starts at a value none of the checks expect, so a lookup that reports success without
    // storing anything is noticed.
    int v = -1;
    EXPECT_TRUE(Vantor_ConfigNameToValue(kWindowModes, "FullScreen", &v));
    EXPECT_EQ(v, 1);
    EXPECT_STREQ(Vantor_ConfigValueToName(kWindowModes, 1), "borderless");
    // A number without a name still gets a usable one. The fallback belongs to the table and need
    // not be the name of 0: for the backdrops 0 is "classic", but 9 gives "room".
    EXPECT_STREQ(Vantor_ConfigValueToName(kWindowModes, 7), "windowed");
    EXPECT_TRUE(Vantor_ConfigNameToValue(kBackends, "DX12", &v));
    // Several spellings can share one value. Reading accepts each of them in any case, and writing
    // uses one, so DX12 comes back as direct3d12.
    EXPECT_STREQ(Vantor_ConfigValueToName(kBackends, v), "direct3d12");
    EXPECT_STREQ(Vantor_ConfigValueToName(kHdrModes, 3), "hdr10");
    EXPECT_STREQ(Vantor_ConfigValueToName(kTitleBackdrops, 0), "classic");
    EXPECT_STREQ(Vantor_ConfigValueToName(kTitleBackdrops, 9), "room");
    EXPECT_FALSE(Vantor_ConfigNameToValue(kFilmGrain, "grainy", &v));
}

TEST(Config, ParsingRules) {
    // Far longer than a usual line buffer. The value must arrive uncut, and the line after it must
    // still be read as a line of its own.
    const std::string long_line = "junk = " + std::string(300000, 'x');
    const auto table = ParseIni(
        "width = 800\r\n"
        "; comment = no\n"
        "# also = no\n"
        "[ Window ]trailing\n"
        "MODE = Borderless ; remark\n"
        "width = 1\n"
        "width = 2\n"
        "no equals sign\n"
        "[broken\n"
        "height= 7 \n" +
        long_line +
        "\n"
        "after = long\n"
        "[]\n"
        "empty = \n"
        "[paths]\n"
        "data_folder = a=b\n"
        "last = no newline");
    // Keys above the first header belong to the section with the empty name, and "[]" returns to
    // it, which is where "empty" is found below. The carriage return is not part of the value.
    EXPECT_STREQ(Lookup(table, "", "width"), "800");
    // A semicolon or hash marks a comment only at the start of a line; after a value it stays in
    // the value. Text behind the closing bracket of a header is dropped, as are the spaces inside
    // it.
    EXPECT_STREQ(Lookup(table, "window", "mode"), "Borderless ; remark");
    // With a duplicate key the first one wins, here 1 over 2, and the case of section and key does
    // not matter.
    EXPECT_STREQ(Lookup(table, "WINDOW", "Width"), "1");
    EXPECT_STREQ(Lookup(table, "window", "height"), "7");
    EXPECT_EQ(std::strlen(Lookup(table, "window", "junk")), 300000u);
    // "[broken" has no closing bracket and so opens no section: height, junk and this key still
    // belong to window.
    EXPECT_STREQ(Lookup(table, "window", "after"), "long");
    EXPECT_STREQ(Lookup(table, "", "empty"), "");
    EXPECT_STREQ(Lookup(table, "paths", "data_folder"), "a=b");
    EXPECT_STREQ(Lookup(table, "paths", "last"), "no newline");
    EXPECT_EQ(Lookup(table, "window", "comment"), nullptr);
    EXPECT_EQ(Lookup(table, "", "also"), nullptr);
    // Duplicates are stored too, so both window widths count towards the ten; it is Lookup that
    // settles on the first.
    ASSERT_EQ(table.entries.size(), 10u);
    // The full key is section, dot and key, which leaves a bare leading dot for the nameless
    // section. Section names are stored in lower case.
    EXPECT_EQ(table.entries[0].full_key, ".width");
    EXPECT_EQ(table.entries[1].section, "window");
}

// Each reader on one value: what the field holds after, and whether the
// value was reported as not understood.
TEST(Config, ValueReaders) {
    // 55 is what the field holds beforehand, so 55 afterwards means it was left alone. Digits are
    // read up to the first character that does not fit: "12abc" is 12, and "1e39" is 1 as an
    // integer. As a float 1e39 is beyond the range of about 3.4e38 and is refused, while integers
    // that are too large are clamped to INT_MAX or INT_MIN. An empty value keeps the default
    // without a report.
    struct Case {
        const char* value;
        int as_int;
        float as_real;
        bool logged_int, logged_real;
    } cases[] = {
        {"12", 12, 12.0f, false, false},
        {"12abc", 12, 12.0f, false, false},
        {"-3.75", -3, -3.75f, false, false},
        {"+2", 2, 2.0f, false, false},
        {"abc", 55, 55.0f, true, true},
        {"nan", 55, 55.0f, true, true},
        {"inf", 55, 55.0f, true, true},
        {"1e39", 1, 55.0f, false, true},
        {"99999999999", INT_MAX, 99999999999.0f, false, false},
        {"-99999999999", INT_MIN, -99999999999.0f, false, false},
        {"", 55, 55.0f, false, false},
    };
    for (const Case& c : cases) {
        const auto table = ParseIni(std::string("[s]\nk = ") + c.value + "\n");
        LogCapture log;
        int i = 55;
        float f = 55.0f;
        VantorConfig::ReadInt(table, "s", "k", &i);
        EXPECT_EQ(i, c.as_int) << c.value;
        EXPECT_EQ(log.Contains("is not understood; keeping the default"), c.logged_int) << c.value;
        // A second capture, so that a report from ReadInt cannot stand in for one from ReadReal.
        LogCapture log2;
        VantorConfig::ReadReal(table, "s", "k", &f);
        EXPECT_FLOAT_EQ(f, c.as_real) << c.value;
        EXPECT_EQ(log2.Contains("Vantor: [s] k = \"" + std::string(c.value) + "\" is not understood"), c.logged_real)
            << c.value;
    }

    const auto table = ParseIni(
        "[s]\nname = DX12\nnum = 7\nword = grainy\n"
        "v1 = 1, 2 ,3 tail\nv2 = 1,,2\t\t3\nv3 = 1 2\nv4 = 1 x 3\nv5 = 1 nan 3\n"
        "q1 = \"/g/data\"\nq2 = \"/g/data\nq3 = \"\"\nq4 = \"\n");
    int e = 9;
    EXPECT_TRUE(VantorConfig::ReadEnum(table, "s", "name", kBackends, &e));
    EXPECT_EQ(e, 1);
    // A plain number is taken as it stands. The refused word after it leaves that 7 in place.
    EXPECT_TRUE(VantorConfig::ReadEnum(table, "s", "num", kBackends, &e));
    EXPECT_EQ(e, 7);
    EXPECT_FALSE(VantorConfig::ReadEnum(table, "s", "word", kFilmGrain, &e));
    EXPECT_EQ(e, 7);

    const std::pair<const char*, bool> vectors[] = {{"v1", true}, {"v2", true}, {"v3", false},
                                                    {"v4", false}, {"v5", false}};
    // Commas, spaces and tabs separate the numbers in any mixture, and text after the third is
    // ignored. Fewer than three numbers, or something that is not a finite number among them,
    // fails the whole value.
    for (const auto& [key, ok] : vectors) {
        float v[3] = {9, 9, 9};
        EXPECT_EQ(VantorConfig::ReadVec3(table, "s", key, v), ok) << key;
        // A failed read must not store a part: v4 begins with a good 1, yet the first element is
        // still 9.
        EXPECT_EQ(v[0], ok ? 1.0f : 9.0f) << key;
        EXPECT_EQ(v[2], ok ? 3.0f : 9.0f) << key;
    }

    // Quotes come off only as a pair. A lone opening quote is kept, even when it is the whole
    // value, as in q4.
    const std::pair<const char*, const char*> strings[] = {
        {"q1", "/g/data"}, {"q2", "\"/g/data"}, {"q3", ""}, {"q4", "\""}};
    for (const auto& [key, out] : strings) {
        char field[16] = "xxxxxxxxxxxxxxx";
        VantorConfig::ReadStringKey(table, "s", key, field, sizeof field);
        EXPECT_STREQ(field, out) << key;
        EXPECT_EQ(field[sizeof field - 1], '\0');
    }
    char small[4];
    // Four bytes hold three characters and the terminator, so the text is cut to fit.
    VantorConfig::ReadString("abcdef", small, sizeof small);
    EXPECT_STREQ(small, "abc");
}

TEST(Config, AtomicWriteKeepsPermissionsAndLeavesNoTemporary) {
    TempDir d;
    const fs::path file = d.path() / "vantor.ini";
    ASSERT_TRUE(VantorConfig::WriteFileAtomically(file.string(), "one\n"));
    EXPECT_EQ(ReadText(file), "one\n");
    chmod(file.c_str(), 0640);
    // Replacing a file by renaming a new one over it would bring in the new file's mode. 0640
    // differs from the usual 0644, so the check below fails unless the old mode is carried over.
    ASSERT_TRUE(VantorConfig::WriteFileAtomically(file.string(), "two\n"));
    EXPECT_EQ(ReadText(file), "two\n");
    struct stat st;
    ASSERT_EQ(stat(file.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    // Counts the folder's entries: a temporary left behind would make it two.
    EXPECT_EQ(std::distance(fs::directory_iterator(d.path()), fs::directory_iterator()), 1);
    LogCapture log;
    // A missing parent folder is not created; the write fails and names the path in the log.
    EXPECT_FALSE(VantorConfig::WriteFileAtomically((d.path() / "missing/vantor.ini").string(), "x"));
    EXPECT_TRUE(log.Contains("Vantor: could not open " + (d.path() / "missing/vantor.ini").string() + " for writing"));
}

// A settings file linked from elsewhere stays a link, and the file it names
// gets the new text; a read-only file is left alone.
TEST(Config, AtomicWriteFollowsLinksAndRespectsReadOnlyFiles) {
    TempDir d;
    const fs::path kept = d.path() / "dotfiles" / "vantor.ini";
    fs::create_directories(kept.parent_path());
    WriteText(kept, "old\n");
    const fs::path link = d.path() / "vantor.ini";
    fs::create_symlink(kept, link);
    ASSERT_TRUE(VantorConfig::WriteFileAtomically(link.string(), "new\n"));
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(ReadText(kept), "new\n");
    // A rename works only within one file system, so a temporary would belong beside the real
    // file; that is the folder to count.
    EXPECT_EQ(std::distance(fs::directory_iterator(kept.parent_path()), fs::directory_iterator()), 1);

    // Refused for every user, root included.
    chmod(kept.c_str(), 0444);
    LogCapture log;
    // Mode bits do not stop root from opening a file, and a rename needs write permission on the
    // folder only. The refusal therefore has to come from the file's mode itself.
    EXPECT_FALSE(VantorConfig::WriteFileAtomically(link.string(), "newer\n"));
    EXPECT_EQ(ReadText(kept), "new\n");
    // The message names the file behind the link, not the link.
    EXPECT_TRUE(log.Contains("Vantor: could not open " + kept.string() + " for writing"));
}

// Loading happens once per process: each case runs in a child of its own.
void WithSettingsFile(const std::string& text, const std::function<void(const TempDir&)>& body) {
    TempDir user;
    // Empty text means no file at all, which makes it a first run. A test that needs an existing
    // but empty file has to write it itself, as SizeLimitsAndEmptyFiles does.
    if (!text.empty()) WriteText(user.path() / "vantor.ini", text);
    RunIsolated([&] {
        setenv("VANTOR_USER_DIR", user.folder().c_str(), 1);
        body(user);
    });
}

TEST(Config, FirstRunWritesTheCommentedDefaults) {
    WithSettingsFile("", [](const TempDir& user) {
        LogCapture log;
        Vantor_ConfigLoad();
        const std::string written = ReadText(user.path() / "vantor.ini");
        // With this variable set, the golden is replaced before it is compared, so the comparison
        // proves nothing in that run. Use it only to accept an intended change of format, and read
        // the difference afterwards.
        if (std::getenv("VANTOR_WRITE_GOLDEN")) WriteText(kGolden, written);
        EXPECT_EQ(written, ReadText(kGolden));
        EXPECT_FALSE(log.Contains("Vantor: loaded settings"));
        EXPECT_EQ(vantor_config.title.scene_count, 50);
        EXPECT_STREQ(vantor_config.title.scenes[1].name, "Room 101");
        // The default scenes skip some room numbers: 205 is followed directly by 207.
        EXPECT_STREQ(vantor_config.title.scenes[11].name, "Room 205");
        EXPECT_STREQ(vantor_config.title.scenes[12].name, "Room 207");
        EXPECT_STREQ(vantor_config.title.scenes[43].name, "Room 509");
        EXPECT_STREQ(vantor_config.title.scenes[49].name, "House 6");
        EXPECT_EQ(vantor_config.title.scenes[49].room, 52);
        EXPECT_EQ(std::string(Vantor_ConfigPath()), user.folder() + "vantor.ini");
    });

    // Lines a fresh installation's file is known to hold, section by section.
    const std::string golden = ReadText(kGolden);
    const char* const lines[] = {
        "[paths]", "data_folder = ", "[window]", "mode = windowed", "width = 1280", "height = 896", "[render]",
        "backend = auto", "mode = match_window", "scale = 1.0000", "upscale_filter = linear", "msaa = 1",
        "aspect = auto", "aspect_ratio = 1.7778", "alpha_sharpen = 0.000", "[lighting]", "spotlights = vertex",
        "extra_presents = 0", "filter = soft", "[hdr]", "mode = off", "paper_white = 200.0", "peak = 0.0",
        "highlight_expansion = 0.350", "highlight_knee = 0.750", "brightness = 1.000", "film_grain = native",
        "surround_blur = 0.750", "surround_darken = 0.450", "surround_tint = 0.550", "[over_shoulder_camera]",
        "enabled = 0", "scare_camera = guided", "distance = 25.00", "fov = 60.0", "smoothing = 0.30", "[mouse]",
        "camera_button = hold", "raise_camera = right", "shutter = left", "lens_shot = middle",
        "film_previous = wheel_up", "film_next = wheel_down", "[gyro]", "sensitivity = 1.500", "turn = yaw",
        "[rumble]", "strength = 1.000", "[overlay]", "menu_bar = 1", "[profiler]", "summary = 0", "[input]",
        "gamepad = auto", "cross = key:Space, pad:a", "l2 = key:Z, axis+:lefttrigger", "leftx.keys = key:A, key:D",
        "rightx.ramp_frames = 6", "[title]", "backdrop = room", "change = pass", "passes = 1", "dim = 0.200",
        "music = 0", "music_volume = 1.000", "attract_movie = 0", "[title.scene1]", "name = Opening room",
        "camera_set = 1", "a_eye = -69.60 -113.70 526.30", "a_fov = 46.10", "travel_seconds = 30.00",
        "hold_seconds = 4.00", "motion = pingpong", "easing = smooth", "[title.scene50]", "name = House 6"};
    // The newlines on both sides make this a match of whole lines. It does not show which section
    // a line is in, so for keys that occur in several sections, such as mode, the order rests on
    // the comparison with the golden.
    for (const char* line : lines) EXPECT_NE(golden.find(std::string("\n") + line + "\n"), std::string::npos) << line;
    EXPECT_EQ(golden.find("; in use now"), std::string::npos);
    EXPECT_EQ(golden.find("[title.scene51]"), std::string::npos);
    // The last 17 characters: 15 of text and two newlines, so the last section also ends with a
    // blank line.
    EXPECT_EQ(golden.substr(golden.size() - 17), "easing = smooth\n\n");
}

TEST(Config, TheFirstRunFileReadsBackToTheSameRecordAndText) {
    const std::string golden = ReadText(kGolden);
    WithSettingsFile(golden, [&](const TempDir& user) {
        // What the first run held: the defaults and the default scenes.
        Vantor_Config expected = vantor_config;
        // AppendDefaultTitleScenes works on the global record, so the copy has to take its place
        // for the call. The second swap moves the result with its 50 scenes into expected and puts
        // the plain defaults back before the load.
        std::swap(expected, vantor_config);
        VantorConfig::AppendDefaultTitleScenes();
        std::swap(expected, vantor_config);

        LogCapture log;
        Vantor_ConfigLoad();
        EXPECT_TRUE(log.Contains("Vantor: loaded settings from " + user.folder() + "vantor.ini"));
        EXPECT_FALSE(log.Contains("not understood"));
        // The file holds the ratio to four places, 1.7778 for 1.77777..., so it comes back about
        // 0.00002 off. Once checked, the loaded value is copied over so that the rest can be
        // compared byte for byte.
        EXPECT_NEAR(vantor_config.render_aspect_ratio, expected.render_aspect_ratio, 0.0001f);
        expected.render_aspect_ratio = vantor_config.render_aspect_ratio;
        EXPECT_EQ(std::memcmp(&expected, &vantor_config, sizeof expected), 0);
        EXPECT_TRUE(Vantor_InputBindingsAreDefault());
        // Loading did not rewrite it; saving writes the same bytes.
        EXPECT_EQ(ReadText(user.path() / "vantor.ini"), golden);
        ASSERT_TRUE(Vantor_ConfigSave());
        EXPECT_EQ(ReadText(user.path() / "vantor.ini"), golden);
        // Loading twice changes nothing.
        vantor_config.window_width = 1000;
        Vantor_ConfigLoad();
        // The file says 1280; a second load that read it again would have undone the 1000.
        EXPECT_EQ(vantor_config.window_width, 1000);
    });
}

TEST(Config, SizeLimitsAndEmptyFiles) {
    // 0xFFFFF is 1048575 bytes, the largest size that is read; one byte more and the file is
    // passed over. The newlines used as padding add no settings, so both files say the same.
    for (size_t size : {size_t{0xFFFFF}, size_t{0x100000}}) {
        std::string text = "[paths]\ndata_folder = /g/\n";
        text.resize(size, '\n');
        WithSettingsFile(text, [&](const TempDir& user) {
            Vantor_ConfigLoad();
            EXPECT_STREQ(vantor_config.paths_data_folder, size == 0xFFFFF ? "/g/" : "") << size;
            // A file that is too large is not replaced by the defaults either, so the user's text
            // stays.
            EXPECT_EQ(fs::file_size(user.path() / "vantor.ini"), size);
        });
    }
    TempDir user;
    WriteText(user.path() / "vantor.ini", "");
    RunIsolated([&] {
        setenv("VANTOR_USER_DIR", user.folder().c_str(), 1);
        Vantor_ConfigLoad();
        // An empty file counts as present, so no defaults are written to it, but the record still
        // gets the default scenes.
        EXPECT_EQ(fs::file_size(user.path() / "vantor.ini"), 0u);
        EXPECT_EQ(vantor_config.title.scene_count, 50);
    });
}

TEST(Config, NamesKeysAndSpecialValues) {
    WithSettingsFile(
        "width = 800\n"
        "[Window]\nMODE = FullScreen\nwidth = 100\nwidth = 2000\nheight = 0\n"
        "[render]\nbackend = DX12\naspect_ratio = 1.5\naspect = 21:9\nscale = 2.5\n"
        "[lighting]\nspotlights = 7\n"
        "[effects]\nfilm_grain = grainy\n"
        "[paths]\ndata_folder = \"/games/nl3 data\"\n"
        "[over_shoulder_camera]\nevent_cameras = 0\ndistance = 100\n"
        "[mouse]\ncamera_button = Toggle\nshutter = X2\nlens_shot = thumb\n"
        "[gyro]\nturn = ROLL\n"
        "[mystery]\nkey = value\n",
        [](const TempDir&) {
            LogCapture log;
            Vantor_ConfigLoad();
            const Vantor_Config& c = vantor_config;
            EXPECT_EQ(c.window_mode, 1);
            // The 800 stands outside any section, and 100 comes before 2000 in [Window], so 100 is
            // used and raised to the minimum of 320. The height of 0 becomes 240 in the same way.
            EXPECT_EQ(c.window_width, 320);
            EXPECT_EQ(c.window_height, 240);
            EXPECT_EQ(c.render_backend, 1);
            EXPECT_EQ(c.render_aspect, 5);
            // A ratio given in aspect replaces the 1.5 from aspect_ratio, although that line also
            // has a valid value.
            EXPECT_FLOAT_EQ(c.render_aspect_ratio, 21.0f / 9.0f);
            EXPECT_FLOAT_EQ(c.render_scale, 2.5f);
            // The number is kept in the record although it has no name; the save below writes the
            // fallback, vertex.
            EXPECT_EQ(c.lighting_spotlights, 7);
            EXPECT_EQ(c.effects_film_grain, 2);
            EXPECT_TRUE(log.Contains("Vantor: [effects] film_grain = \"grainy\" is not understood; keeping the default"));
            EXPECT_STREQ(c.paths_data_folder, "/games/nl3 data");
            // event_cameras is an older switch that is still read: 0 selects the value saved as
            // "original". The save writes scare_camera only.
            EXPECT_EQ(c.over_shoulder_camera.scare_camera, 1);
            EXPECT_FLOAT_EQ(c.over_shoulder_camera.distance, 100.0f);
            EXPECT_EQ(c.mouse.camera_button, 1);
            EXPECT_EQ(c.mouse.shutter, 5);
            EXPECT_EQ(c.mouse.lens_shot, 3);
            EXPECT_TRUE(log.Contains("Vantor: [mouse] lens_shot = \"thumb\" is not understood"));
            EXPECT_EQ(c.gyro.turn, 1);

            // Saved back by the names' first spellings; what was not
            // understood or not known is gone.
            ASSERT_TRUE(Vantor_ConfigSave());
            const std::string saved = ReadText(Vantor_ConfigPath());
            // 21:9 is saved as two lines: "custom" and the number 2.3333. Reading needs both,
            // since custom takes its ratio from aspect_ratio.
            for (const char* line : {"\nmode = borderless\n", "\nbackend = direct3d12\n", "\naspect = custom\n",
                                     "\naspect_ratio = 2.3333\n", "\nspotlights = vertex\n", "\nfilm_grain = native\n",
                                     "\nscare_camera = original\n", "\ndata_folder = /games/nl3 data\n",
                                     "\ncamera_button = toggle\n", "\nshutter = x2\n", "\nturn = roll\n"}) {
                EXPECT_NE(saved.find(line), std::string::npos) << line;
            }
            EXPECT_EQ(saved.find("mystery"), std::string::npos);
            EXPECT_EQ(saved.find("event_cameras"), std::string::npos);
        });

    // The aspect's forms, read after aspect_ratio.
    struct Aspect {
        const char* value;
        int mode;
        float ratio;
    } aspects[] = {{"4:3", 2, 1.5f},   {"2.35", 5, 2.35f}, {"16:0", 5, 16.0f}, {"0:9", 0, 1.5f},
                   {"0", 0, 1.5f},     {"Custom", 5, 1.5f}, {"wide", 0, 1.5f}};
    // A named shape such as 4:3 sets the mode and leaves the ratio at 1.5, while a bare number
    // sets mode 5 and the ratio. "16:0" is not divided and gives 16. Values that come to zero, and
    // unknown words, change neither field.
    for (const Aspect& a : aspects) {
        const auto table = ParseIni(std::string("[render]\naspect_ratio = 1.5\naspect = ") + a.value + "\n");
        RunIsolated([&] {
            // Goes straight to the global record, without a file or the load-once rule. Each case
            // needs its own child, or it would start from the previous one's values.
            VantorConfig::ReadSettings(table);
            EXPECT_EQ(vantor_config.render_aspect, a.mode) << a.value;
            EXPECT_FLOAT_EQ(vantor_config.render_aspect_ratio, a.ratio) << a.value;
        });
    }

    // An explicit scare_camera wins over the older switch; a value that is
    // not understood keeps what was there.
    for (const auto& [text, expected] : std::vector<std::pair<std::string, int>>{
             {"event_cameras = 0\nscare_camera = OFF\n", 2},
             {"event_cameras = 0\nscare_camera = guided\n", 0},
             {"event_cameras = 1\n", 0},
             {"event_cameras = 0\nscare_camera = sideways\n", 1}}) {
        RunIsolated([&, expected = expected] {
            // 0 is guided, 1 original and 2 off. The last case gives 1 because the older switch is
            // applied first and the unknown word leaves its result.
            VantorConfig::ReadSettings(ParseIni("[over_shoulder_camera]\n" + text));
            EXPECT_EQ(vantor_config.over_shoulder_camera.scare_camera, expected) << text;
        });
    }
}

TEST(Config, OverridesRefuseEverySaveAndSayItOnce) {
    WithSettingsFile("", [](const TempDir& user) {
        setenv("VANTOR_ASPECT", "16:9", 1);
        LogCapture log;
        Vantor_ConfigLoad();
        // The override also holds back the file that a first run would otherwise write.
        EXPECT_FALSE(fs::exists(user.path() / "vantor.ini"));
        EXPECT_FALSE(Vantor_ConfigSave());
        EXPECT_FALSE(Vantor_ConfigSetDataFolder("/x/"));
        EXPECT_TRUE(log.Contains("Vantor: VANTOR_* override in effect; settings will not be saved this session"));
        // The first and last place of the word are the same, so three refused saves gave one
        // message.
        EXPECT_EQ(log.All().find("override"), log.All().rfind("override"));
        EXPECT_FALSE(fs::exists(user.path() / "vantor.ini"));
        // Other variables do not stop saving.
        unsetenv("VANTOR_ASPECT");
        setenv("VANTOR_DATA_DIR", "/d/", 1);
        setenv("VANTOR_RENDER_RES", "", 1);
        // The environment is looked at again for each save: with VANTOR_ASPECT gone, saving works
        // in the same process. A data folder variable does not count as an override, nor does one
        // that is set but empty.
        EXPECT_TRUE(Vantor_ConfigSave());
    });
}

TEST(Config, SettingTheDataFolderSavesTheWholeFile) {
    WithSettingsFile("; mine\n[window]\nwidth = 800\n[paths]\ndata_folder = /old/\n", [](const TempDir& user) {
        Vantor_ConfigLoad();
        const fs::path file = user.path() / "vantor.ini";
        const auto mtime = fs::last_write_time(file);
        EXPECT_TRUE(Vantor_ConfigSetDataFolder("/old/"));
        // Setting the folder it already has succeeds without a write, so the user's own comments
        // survive until something really changes.
        EXPECT_EQ(fs::last_write_time(file), mtime);
        EXPECT_TRUE(Vantor_ConfigSetDataFolder("/new/"));
        std::string text = ReadText(file);
        EXPECT_NE(text.find("\ndata_folder = /new/\n"), std::string::npos);
        EXPECT_NE(text.find("\nwidth = 800\n"), std::string::npos);
        // A save builds the whole text from the record, so comments added by hand are lost.
        EXPECT_EQ(text.find("; mine"), std::string::npos);
        // A line break would end the setting and turn the rest of the path into a line of its own,
        // here a width. The path is refused and the record keeps /new/.
        EXPECT_FALSE(Vantor_ConfigSetDataFolder("/a\nwidth = 1/"));
        EXPECT_STREQ(vantor_config.paths_data_folder, "/new/");
        // Null clears the setting.
        EXPECT_TRUE(Vantor_ConfigSetDataFolder(nullptr));
        EXPECT_NE(ReadText(file).find("\ndata_folder = \n"), std::string::npos);
        // A path the setting cannot hold whole is refused, not cut.
        const std::string longest(1023, 'p');
        // 1023 characters and the terminator fill the field. 0 means the path fits, 2 that it is
        // too long, and 1 that it holds a line break.
        EXPECT_EQ(Vantor_ConfigDataFolderProblem(longest.c_str()), 0);
        EXPECT_EQ(Vantor_ConfigDataFolderProblem((longest + "p").c_str()), 2);
        EXPECT_EQ(Vantor_ConfigDataFolderProblem("/a\rb/"), 1);
        EXPECT_FALSE(Vantor_ConfigSetDataFolder((longest + "p").c_str()));
        EXPECT_STREQ(vantor_config.paths_data_folder, "");
        EXPECT_NE(ReadText(file).find("\ndata_folder = \n"), std::string::npos);
        EXPECT_TRUE(Vantor_ConfigSetDataFolder(longest.c_str()));
        EXPECT_EQ(vantor_config.paths_data_folder, longest);
    });
    // A save before anything was loaded reads the file first rather than
    // replacing it with the defaults.
    WithSettingsFile("[window]\nwidth = 800\n", [](const TempDir& user) {
        // No load comes before this call, unlike in the case above.
        EXPECT_TRUE(Vantor_ConfigSetDataFolder("/g/"));
        const std::string text = ReadText(user.path() / "vantor.ini");
        EXPECT_NE(text.find("\nwidth = 800\n"), std::string::npos);
        EXPECT_NE(text.find("\ndata_folder = /g/\n"), std::string::npos);
    });
}

}  // namespace

}  // namespace VantorConfigCases
