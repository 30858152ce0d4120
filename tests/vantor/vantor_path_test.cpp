// Console paths and the user folder. The user folder is the one the test
// entry sets up for this process.
#include "vantor/vantor_path.h"

#include "vantor/vantor_path_internal.h"

#include "support/gamedata.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

using namespace TestData;

// Each pair holds an input and the expected result. Text up to the first colon goes, so "a:b:c"
// keeps "b:c". Backslashes turn into slashes, leading slashes are dropped, and everything from the
// first semicolon on is cut, folders after it included: "host0:\\/\\a\\b;junk\\c" gives "a/b". Dot
// segments stay as they are.
TEST(ConsolePath, Normalize) {
    const std::pair<const char*, const char*> cases[] = {
        {"cdrom0:\\MURA3.FHD;1", "MURA3.FHD"},
        {"host0:bin/data/x", "bin/data/x"},
        {"host0:\\/\\a\\b;junk\\c", "a/b"},
        {"\\IMG_BD.BIN;1", "IMG_BD.BIN"},
        {"../bin/./x", "../bin/./x"},
        {"a:b:c", "b:c"},
        {"cdrom0:", ""},
        {"cdrom0:\\;1", ""},
        {";1", ""},
        {"", ""},
    };
    for (const auto& [in, out] : cases) EXPECT_EQ(VantorPath::NormalizePs2Path(in), out) << in;
    EXPECT_EQ(VantorPath::NormalizePs2Path(nullptr), "");

    // The buffer starts non-empty, so the first pass shows that a refused path clears it instead
    // of leaving old text behind.
    char out[8] = "x";
    for (const char* empty : {"cdrom0:", "cdrom0:\\;1", ";1", ""}) {
        EXPECT_EQ(Vantor_PathResolveData(empty, out, sizeof out), 0) << empty;
        EXPECT_STREQ(out, "");
    }
    EXPECT_EQ(Vantor_PathResolveData(nullptr, out, sizeof out), 0);
}

TEST(UserPath, StaysInsideTheUserFolder) {
    // The expected paths below are built by plain appending, so this string has to end in a slash.
    const std::string user = Vantor_PathUserDir();
    ASSERT_EQ(user, std::string(std::getenv("VANTOR_USER_DIR")));
    // Dot segments are dropped, not followed: "memcard/./mc0-0/../x" keeps mc0-0, where following
    // the ".." would give "memcard/x". A leading run of ".." therefore cannot climb out of the
    // folder.
    const std::pair<const char*, std::string> cases[] = {
        {"memcard/./mc0-0/../x", user + "memcard/mc0-0/x"},
        {"../../etc/x", user + "etc/x"},
        {"host0:\\..\\..\\passwd", user + "passwd"},
        {"/abs/olute", user + "abs/olute"},
        {"vantor.ini", user + "vantor.ini"},
    };
    char out[1024];
    for (const auto& [in, expected] : cases) {
        ASSERT_EQ(Vantor_PathResolveUser(in, out, sizeof out), 1) << in;
        EXPECT_EQ(std::string(out), expected) << in;
    }
    // With the dots dropped nothing remains to name a file, and such a path is refused rather than
    // resolved to the user folder itself.
    for (const char* empty : {".", "..", "./../", ""}) EXPECT_EQ(Vantor_PathResolveUser(empty, out, sizeof out), 0);

    // Exactly fitting, including the NUL, fits; one byte more does not.
    const std::string fits = user + "ab";
    // Filled with 'x' and holding no NUL, so reading it back as a string relies on the call
    // writing the terminator.
    std::vector<char> buf(fits.size() + 1, 'x');
    EXPECT_EQ(Vantor_PathResolveUser("ab", buf.data(), buf.size()), 1);
    EXPECT_EQ(std::string(buf.data()), fits);
    LogCapture log;
    EXPECT_EQ(Vantor_PathResolveUser("abc", buf.data(), buf.size()), 0);
    EXPECT_STREQ(buf.data(), "");
    EXPECT_TRUE(log.Contains("Vantor paths: path does not fit " + std::to_string(buf.size()) + " bytes: " + user +
                             "abc"));
    EXPECT_EQ(Vantor_PathResolveUser("abc", nullptr, 0), 0);
}

TEST(UserPath, PrepareCreatesOnlyTheFoldersAbove) {
    const fs::path user = Vantor_PathUserDir();
    char out[1024];
    ASSERT_EQ(Vantor_PathPrepareUser("memcard/mc0-0", out, sizeof out), 1);
    EXPECT_TRUE(fs::is_directory(user / "memcard"));
    // The last component is left to the caller. The user folder is shared by the whole process, so
    // this holds only while no earlier test has created mc0-0 there.
    EXPECT_FALSE(fs::exists(user / "memcard/mc0-0"));
    // Folders are created even when there is no buffer to write to.
    EXPECT_EQ(Vantor_PathPrepareUser("deep/er/file", nullptr, 0), 0);
    EXPECT_TRUE(fs::is_directory(user / "deep/er"));
    // A file in the way is reported.
    WriteText(user / "blocker", "x");
    LogCapture log;
    // The buffer still holds the memcard path from the first call, so the empty string below shows
    // that a failure to create folders clears it too.
    EXPECT_EQ(Vantor_PathPrepareUser("blocker/file", out, sizeof out), 0);
    EXPECT_STREQ(out, "");
    EXPECT_TRUE(log.Contains("Vantor paths: could not create " + (user / "blocker").string()));
}

TEST(UserPath, NewUserFolderReceivesSettingsAndCards) {
    // `base` stands for the folder beside the executable, `fresh` for a user folder with nothing
    // in it and `existing` for one that already has settings.
    TempDir base, fresh, existing;
    WriteText(base.path() / "vantor.ini", "[paths]\ndata_folder = /beside/\n");
    WriteText(base.path() / "memcard/mc0-0/BESLES-71942MURA-BD/Mura3System", "save");
    WriteText(existing.path() / "vantor.ini", "mine");

    LogCapture log;
    VantorPath::MigrateLegacyUserData(fresh.folder(), base.folder().c_str());
    EXPECT_EQ(ReadText(fresh.path() / "vantor.ini"), "[paths]\ndata_folder = /beside/\n");
    EXPECT_EQ(ReadText(fresh.path() / "memcard/mc0-0/BESLES-71942MURA-BD/Mura3System"), "save");
    EXPECT_TRUE(log.Contains("Vantor paths: carried vantor.ini over from " + base.folder()));
    EXPECT_TRUE(log.Contains("Vantor paths: carried memcard over from " + base.folder()));

    // What the user folder already holds is kept.
    VantorPath::MigrateLegacyUserData(existing.folder(), base.folder().c_str());
    EXPECT_EQ(ReadText(existing.path() / "vantor.ini"), "mine");
    // Settings and cards are decided separately: keeping the old vantor.ini does not stop memcard
    // from being carried over.
    EXPECT_TRUE(fs::exists(existing.path() / "memcard/mc0-0"));

    // No executable folder, or a packaged one: nothing to carry.
    TempDir none;
    VantorPath::MigrateLegacyUserData(none.folder(), nullptr);
    VantorPath::MigrateLegacyUserData(none.folder(), "");
    VantorPath::MigrateLegacyUserData(none.folder(), "assets://x/");
    EXPECT_TRUE(fs::is_empty(none.path()));
    // The capture spans all the calls above, so neither the kept settings nor the three calls with
    // nothing to carry may be logged as a failure.
    EXPECT_FALSE(log.Contains("could not carry"));
}

}  // namespace
