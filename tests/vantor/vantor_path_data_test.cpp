// The data folder in each of its forms, as the game entry asks for it at
// start: whether the data is there, where it lies, and console paths
// resolving to the right bytes. The folder is computed once per process, so
// every case runs in a child process of its own.
#include "vantor/vantor_config.h"
#include "vantor/vantor_file.h"
#include "vantor/vantor_path.h"
#include "vantor/vantor_path_internal.h"

#include "support/child.h"
#include "support/gamedata.h"

#include <SDL3/SDL.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

namespace {

using namespace TestData;

std::string Resolve(const char* console_path) {
    char out[1024];
    return Vantor_PathResolveData(console_path, out, sizeof out) ? std::string(out) : std::string("(none)");
}

std::vector<uint8_t> ReadWhole(const std::string& name) {
    const int64_t size = Vantor_FileSize(name.c_str());
    std::vector<uint8_t> bytes(size > 0 ? static_cast<size_t>(size) : 0);
    if (size <= 0 || !Vantor_FileReadAt(name.c_str(), 0, bytes.data(), bytes.size())) bytes.clear();
    return bytes;
}

// What the game entry does with the data before anything else.
int GameEntryStart() {
    const int has = Vantor_PathHasGameFiles();
    Vantor_PathLogDataRoot();
    return has;
}

void UseEnvironment(const TempDir& user, const char* data_dir) {
    setenv("VANTOR_USER_DIR", user.folder().c_str(), 1);
    if (data_dir) {
        setenv("VANTOR_DATA_DIR", data_dir, 1);
    } else {
        unsetenv("VANTOR_DATA_DIR");
    }
}

TEST(DataFolder, EnvironmentFolderWithDataImage) {
    TEST_CASE_APART();
    TempDir data, user;
    const std::vector<uint8_t> table = MakeDataFolder(data.path());
    RunIsolated([&] {
        UseEnvironment(user, data.path().c_str());
        LogCapture log;
        EXPECT_EQ(GameEntryStart(), 1);
        EXPECT_EQ(std::string(Vantor_PathDataDir()), data.folder());
        EXPECT_STREQ(Vantor_PathDataDirSource(), "VANTOR_DATA_DIR");
        EXPECT_TRUE(log.Contains("Vantor paths: data   = " + data.folder() + "  (from VANTOR_DATA_DIR)")) << log.All();
        EXPECT_TRUE(log.Contains("Vantor paths: archive = " + data.folder() + "IMG_BD.BIN")) << log.All();
        EXPECT_FALSE(log.Contains("warning"));
        const std::string fhd = Resolve("cdrom0:\\MURA3.FHD;1");
        EXPECT_EQ(fhd, data.folder() + "MURA3.FHD");
        EXPECT_EQ(ReadWhole(fhd), table);
        // The environment never reaches the settings file.
        EXPECT_EQ(StoredDataFolder(user.path()), "");
    });
}

TEST(DataFolder, EnvironmentExtractedTreeWithDiscSpellings) {
    TempDir data, user;
    const std::vector<uint8_t> table = BuildTable(TableSpec{});
    WriteFile(data.path() / "MURA3.FHD;1", table);
    WriteText(data.path() / "bin2/data/movie/op.pss", "movie bytes");
    WriteText(data.path() / "x/bin/y", "not a bin2 candidate");
    RunIsolated([&] {
        UseEnvironment(user, data.folder().c_str());
        LogCapture log;
        EXPECT_EQ(GameEntryStart(), 1);
        EXPECT_TRUE(log.Contains("Vantor paths: no IMG_BD.BIN (or IMG_BD.BIN;1) in the data root")) << log.All();
        EXPECT_EQ(Resolve("cdrom0:\\MURA3.FHD;1"), data.folder() + "MURA3.FHD;1");
        EXPECT_EQ(ReadWhole(Resolve("cdrom0:\\MURA3.FHD;1")), table);
        const std::string movie = data.folder() + "bin2/data/movie/op.pss";
        EXPECT_EQ(Resolve("host0:bin/data/movie/op.pss"), movie);
        EXPECT_EQ(Resolve("host0:../bin/data/movie/op.pss"), movie);
        EXPECT_EQ(Resolve("host0:x/bin/y"), data.folder() + "x/bin/y");
        EXPECT_EQ(Resolve("host0:bin/data/missing"), "(none)");
    });
}

TEST(DataFolder, EnvironmentNamingADiscImageIsTakenAsAFolder) {
    TEST_CASE_APART();
    TempDir work, user;
    MakeDataFolder(work.path() / "src");
    const fs::path iso = work.path() / "game.iso";
    ASSERT_TRUE(MakeIso(work.path() / "src", iso));
    RunIsolated([&] {
        UseEnvironment(user, iso.c_str());
        LogCapture log;
        EXPECT_EQ(GameEntryStart(), 1);  // the variable is not examined there
        EXPECT_EQ(std::string(Vantor_PathDataDir()), iso.string() + "/");
        EXPECT_STREQ(Vantor_PathDataDirSource(), "VANTOR_DATA_DIR");
        EXPECT_TRUE(log.Contains("Vantor paths: warning -- no MURA3.FHD with IMG_BD.BIN or bin/data under "
                                 "VANTOR_DATA_DIR"));
        EXPECT_EQ(Resolve("cdrom0:\\MURA3.FHD;1"), "(none)");
        EXPECT_EQ(Vantor_FileSize("disc:/MURA3.FHD"), -1);  // no region registered
        EXPECT_EQ(StoredDataFolder(user.path()), "");
    });
}

// The game-files screen is not asked: whatever the player picked there, the
// variable would win. The folder is used and the warning logged.
TEST(DataFolder, EnvironmentWithoutTheGameIsUsedAndWarnedAbout) {
    TEST_CASE_APART();
    TempDir data, user;
    RunIsolated([&] {
        UseEnvironment(user, data.path().c_str());
        LogCapture log;
        EXPECT_EQ(GameEntryStart(), 1);
        EXPECT_TRUE(log.Contains("Vantor paths: warning -- no MURA3.FHD with IMG_BD.BIN or bin/data under "
                                 "VANTOR_DATA_DIR"));
        EXPECT_EQ(std::string(Vantor_PathDataDir()), data.folder());
        EXPECT_STREQ(Vantor_PathDataDirSource(), "VANTOR_DATA_DIR");
        EXPECT_EQ(Resolve("cdrom0:\\MURA3.FHD;1"), "(none)");
        EXPECT_EQ(StoredDataFolder(user.path()), "");
    });
}

TEST(DataFolder, SettingNamingADiscImageRegistersItsFiles) {
    TEST_CASE_APART();
    TempDir work, user;
    MakeDataFolder(work.path() / "src");
    const fs::path iso = work.path() / "game.iso";
    ASSERT_TRUE(MakeIso(work.path() / "src", iso));
    const std::string ini = "; mine\n[window]\nwidth = 800\n[paths]\ndata_folder = \"" + iso.string() + "\"\n";
    WriteText(user.path() / "vantor.ini", ini);
    RunIsolated([&] {
        UseEnvironment(user, nullptr);
        LogCapture log;
        EXPECT_EQ(GameEntryStart(), 1);
        EXPECT_STREQ(Vantor_PathDataDirSource(), "disc image");
        EXPECT_EQ(std::string(Vantor_PathDataDir()), work.folder());
        EXPECT_TRUE(log.Contains("Vantor paths: data   = " + iso.string() + "  (disc image)")) << log.All();
        EXPECT_EQ(Resolve("cdrom0:\\IMG_BD.BIN;1"), "disc:/IMG_BD.BIN");
        // The stored value did not change, so the file is left alone.
        EXPECT_EQ(ReadText(user.path() / "vantor.ini"), ini);
    });
}

TEST(DataFolder, SettingFolderIsRewrittenInFolderForm) {
    TEST_CASE_APART();
    TempDir data, user;
    MakeDataFolder(data.path());
    const std::string before = "; keep me\r\n[Paths]\r\nDATA_FOLDER = " + data.path().string() +
                               "\r\nother = 1\r\n[window]\r\nwidth = 800\r\n";
    WriteText(user.path() / "vantor.ini", before);
    RunIsolated([&] {
        UseEnvironment(user, nullptr);
        EXPECT_EQ(GameEntryStart(), 1);
        EXPECT_STREQ(Vantor_PathDataDirSource(), "vantor.ini");
        EXPECT_EQ(StoredDataFolder(user.path()), data.folder());
        EXPECT_NE(ReadText(user.path() / "vantor.ini").find("\nwidth = 800\n"), std::string::npos);
    });
}

TEST(DataFolder, SearchFindsTheDataAndStoresIt) {
    TEST_CASE_APART();
    TempDir work, user;
    // Candidates are tried roots first: the working directory's parent wins
    // over the working directory's "data" folder.
    MakeDataFolder(work.path());
    const fs::path cwd = work.path() / "run";
    WriteText(cwd / "data/MURA3.FHD", "table");
    fs::create_directories(cwd / "data/bin/data");
    RunIsolated([&] {
        UseEnvironment(user, nullptr);
        ASSERT_EQ(chdir(cwd.c_str()), 0);
        LogCapture log;
        EXPECT_EQ(GameEntryStart(), 1);
        EXPECT_EQ(std::string(Vantor_PathDataDir()), "./../");
        EXPECT_STREQ(Vantor_PathDataDirSource(), "found automatically");
        EXPECT_TRUE(log.Contains("Vantor paths: data   = ./../  (discovered)")) << log.All();
        EXPECT_EQ(StoredDataFolder(user.path()), "./../");
    });
    // The next start takes it from the settings.
    RunIsolated([&] {
        UseEnvironment(user, nullptr);
        ASSERT_EQ(chdir(cwd.c_str()), 0);
        EXPECT_EQ(GameEntryStart(), 1);
        EXPECT_STREQ(Vantor_PathDataDirSource(), "vantor.ini");
    });
    // Without the parent's data, the working directory's "data" folder.
    fs::remove(work.path() / "MURA3.FHD");
    TempDir user2;
    RunIsolated([&] {
        UseEnvironment(user2, nullptr);
        ASSERT_EQ(chdir(cwd.c_str()), 0);
        EXPECT_EQ(GameEntryStart(), 1);
        EXPECT_EQ(std::string(Vantor_PathDataDir()), "./data/");
    });
}

TEST(DataFolder, NothingFoundFallsBackAndAdvises) {
    TEST_CASE_APART();
    TempDir cwd, user;
    RunIsolated([&] {
        UseEnvironment(user, nullptr);
        ASSERT_EQ(chdir(cwd.path().c_str()), 0);
        LogCapture log;
        EXPECT_EQ(GameEntryStart(), 0);
        EXPECT_STREQ(Vantor_PathDataDirSource(), "not found");
        EXPECT_EQ(std::string(Vantor_PathDataDir()), std::string(SDL_GetBasePath()));
        EXPECT_TRUE(log.Contains("Set [paths] data_folder in " + user.folder() + "vantor.ini to the folder"))
            << log.All();
        EXPECT_TRUE(log.Contains("(fallback)"));
        EXPECT_TRUE(log.Contains("Vantor paths: no IMG_BD.BIN"));
        EXPECT_EQ(StoredDataFolder(user.path()), "");
    });
}

TEST(DataFolder, SettingNamingAFailingImageIsKeptAsAFolder) {
    TEST_CASE_APART();
    TempDir cwd, user;
    const fs::path bogus = cwd.path() / "not-a-disc.iso";
    WriteText(bogus, "short");
    WriteText(user.path() / "vantor.ini", "[paths]\ndata_folder = " + bogus.string() + "\n");
    RunIsolated([&] {
        UseEnvironment(user, nullptr);
        ASSERT_EQ(chdir(cwd.path().c_str()), 0);
        LogCapture log;
        EXPECT_EQ(Vantor_PathHasGameFiles(), 0);
        EXPECT_EQ(std::string(Vantor_PathDataDir()), bogus.string() + "/");
        EXPECT_STREQ(Vantor_PathDataDirSource(), "vantor.ini");
        EXPECT_TRUE(log.Contains("and none found near the executable either")) << log.All();
    });
}

TEST(DataFolder, ResourcesFolderAndAssets) {
    RunIsolated([&] {
        LogCapture log;
        // The tests run one folder below the build folder, which holds resources/.
        const std::string expected = fs::path(SDL_GetBasePath()).parent_path().parent_path().string() + "/";
        EXPECT_EQ(std::string(Vantor_PathAssetsDir()), expected);
        char out[1024];
        EXPECT_EQ(Vantor_PathResolveAsset("resources/fonts/OFL.txt", out, sizeof out), 1);
        EXPECT_EQ(std::string(out), expected + "resources/fonts/OFL.txt");
        char small[10] = "x";
        EXPECT_EQ(Vantor_PathResolveAsset("resources/fonts/OFL.txt", small, sizeof small), 0);
        EXPECT_STREQ(small, "");
        EXPECT_TRUE(log.Contains("Vantor paths: path does not fit 10 bytes"));
        EXPECT_EQ(Vantor_PathResolveAsset("resources/none.txt", out, sizeof out), 0);
        EXPECT_EQ(Vantor_PathResolveAsset("", out, sizeof out), 0);
    });
}

// The game thread ends the process with exit() while the loader may be asking
// about a folder: nothing the question reads may be destroyed under it (the
// sanitized build reports a use after free when it is). The exit handler,
// registered before the folder cache exists, runs after anything the cache
// registers and lets the loader ask a hundred more questions.
std::atomic<int> g_asked{0};

void LetTheLoaderAskMore() {
    const int until = g_asked.load() + 100;
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (g_asked.load() < until && std::chrono::steady_clock::now() < give_up) std::this_thread::yield();
}

TEST(DataFolder, FolderQuestionsSurviveTheProcessExiting) {
    TempDir data, user;
    WriteFile(data.path() / "MURA3.FHD;1", BuildTable(TableSpec{}));
    RunIsolated([&] {
        UseEnvironment(user, data.folder().c_str());
        std::atexit(LetTheLoaderAskMore);
        std::thread loader([] {
            for (int i = 0;; ++i) {
                VantorPath::DataFolderMayHold(("bin/d" + std::to_string(i) + "/file").c_str());
                g_asked.fetch_add(1);
            }
        });
        loader.detach();
        const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (g_asked.load() < 200 && std::chrono::steady_clock::now() < give_up) std::this_thread::yield();
        std::exit(0);
    });
}

}  // namespace
