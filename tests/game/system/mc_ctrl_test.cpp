/*
 * Runs the card operations against a folder that serves as the card, and checks both the code each
 * one returns and the files it leaves on the host. An operation is armed by its Init call and then
 * stepped through its Main, where 0 means still busy, 1 success and a negative number a failure.
 * Listing a directory fills a table that the size, name and completeness queries read, so the
 * files must be listed again after each change. The queries named Broken return true when the data
 * is whole.
 */
#include "game/system/mc_ctrl.h"

#include "game/system/mc_path.h"
#include "game/system/mc_save.h"
#include "game/system/sys_wrk.h"
#include "support/card.h"
#include "support/gamedata.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using TestCard::RunMachine;

// The directory also holds a file of 184 bytes under this same name, so the constant serves for
// both.
constexpr const char* kDir = "BESLES-71942MURA-BD";

// Each case starts from an empty card, so the results and cluster counts do not depend on the
// order of the cases.
class CardOps : public ::testing::Test {
protected:
    void SetUp() override {
        TestCard::SetUpGame();
        card_ = TestCard::EmptyCard();
    }
    // A game directory of files with the given sizes, written straight to the host.
    void MakeDir(const std::vector<std::pair<std::string, size_t>>& files) {
        fs::create_directories(card_ / kDir);
        // Writes over a file of the same name and leaves the others alone, so a later call can
        // change the size of a single file.
        for (const auto& [name, size] : files) TestData::WriteFile(card_ / kDir / name, std::vector<uint8_t>(size, 1));
    }
    void MakeGameDir() {
        MakeDir({{"Mura3System", 20},
                 {kDir, 184},
                 {"Mura3Play0", 69034},
                 {"Mura3Play1", 69034},
                 {"Mura3Play2", 69034},
                 {"Mura3Play3", 69034},
                 {"Mura3Play4", 69034},
                 {"icon.sys", 964},
                 {"mura-b-game.ico", 2048}});
    }
    // Takes the table from slot 0 of port 0. It must run again before a query is to notice a
    // change on the host.
    int List() {
        MemoryCardGetDirInfoInit(0, 0, "BESLES-71942MURA-BD/*");
        return RunMachine(MemoryCardGetDirInfoMain);
    }
    fs::path card_;
};

TEST_F(CardOps, AListedGameDirectoryIsMeasuredAndChecked) {
    MakeGameDir();
    ASSERT_EQ(List(), 1);
    // The nine files plus the entries "." and "..".
    EXPECT_EQ(GetMemoryCardCheckDirFileNum(), 11);
    // Files are counted in whole clusters of 1024 bytes: 20 bytes take 1, 69034 take 68 and 2048
    // take exactly 2. That makes 345 for the nine files, and the last two terms bring it to 352.
    EXPECT_EQ(GetMemoryCardCheckDirSize(), 1 + 1 + 68 * 5 + 1 + 2 + 5 + 2);
    EXPECT_EQ(GetMemoryCardCheckDirEntrySize("Mura3Play3"), 69034u);
    EXPECT_EQ(GetMemoryCardCheckDirEntryClosed("Mura3Play3"), 0x80);
    EXPECT_EQ(GetMemoryCardCheckDirEntrySize("Mura3Play9"), 0u);
    EXPECT_EQ(GetMemoryCardCheckDirEntrySize(nullptr), 0u);
    char name[48];
    GetMemoryCardCheckDirEntryName(name, 0);
    EXPECT_STREQ(name, ".");
    // Entries run from 0 to 10, so 11 is the first past the end and gives an empty name.
    GetMemoryCardCheckDirEntryName(name, 11);
    EXPECT_STREQ(name, "");
    EXPECT_TRUE(MemoryCardCheckDirBroken(0));

    // Play files may be in the console's layout, but of no other size.
    MakeDir({{"Mura3Play2", 63470}});
    ASSERT_EQ(List(), 1);
    EXPECT_TRUE(MemoryCardCheckDirBroken(0));
    MakeDir({{"Mura3Play2", 63000}});
    ASSERT_EQ(List(), 1);
    EXPECT_FALSE(MemoryCardCheckDirBroken(0));
    // Restored to its full size first, so that the missing icon.sys is the only reason left for
    // the refusal.
    MakeDir({{"Mura3Play2", 69034}});
    fs::remove(card_ / kDir / "icon.sys");
    ASSERT_EQ(List(), 1);
    EXPECT_FALSE(MemoryCardCheckDirBroken(0));
}

TEST_F(CardOps, CardAccessLocksSoftResetAndForgetsTheCard) {
    MemoryCardExeInit();
    EXPECT_TRUE(MemoryCardIsInUse());
    EXPECT_EQ(GetSysWrk()->soft_reset_lock, 1);
    // Starting card access resets the port and slot to -1; they hold real values again only after
    // a card query has succeeded.
    EXPECT_EQ(GetAccessMemoryCardPort(), -1);
    EXPECT_EQ(GetAccessMemoryCardSlot(), -1);
    MemoryCardGetCardInfoInit(0, 0);
    EXPECT_EQ(RunMachine(MemoryCardGetCardInfoMain), 1);
    EXPECT_EQ(GetAccessMemoryCardPort(), 0);
    EXPECT_EQ(GetAccessMemoryCardType(), 2);
    EXPECT_EQ(GetAccessMemoryCardFormat(), 1);
    EXPECT_EQ(GetAccessMemoryCardFreeCluster(), 8135);
    // Two clusters fewer than the free count above.
    EXPECT_EQ(GetMemoryCardFreeSizeForBrowser(), 8133);
    EXPECT_TRUE(MemoryCardCheckEmpty(0));
    MemoryCardEnd();
    EXPECT_FALSE(MemoryCardIsInUse());
    EXPECT_EQ(GetSysWrk()->soft_reset_lock, 0);
}

TEST_F(CardOps, ACallTheLibraryNeverTakesEndsAfterTheRetries) {
    MemoryCardGetCardInfoInit(2, 0);  // no such port: refused at once every time
    // Four refused attempts still answer 0, and the fifth step gives up with -10, so a call that
    // is never accepted can't keep the machine busy forever.
    for (int frame = 0; frame < 4; ++frame) EXPECT_EQ(MemoryCardGetCardInfoMain(), 0) << frame;
    EXPECT_EQ(MemoryCardGetCardInfoMain(), -10);
}

TEST_F(CardOps, TheWatcherAnswersEveryFrame) {
    MemoryCardCheckEveryFrameInit(0, 0);
    // Unlike the other operations it is armed once and gives a result on every step, without a new
    // Init call.
    for (int frame = 0; frame < 3; ++frame) EXPECT_EQ(MemoryCardCheckEveryFrameMain(), 1) << frame;
}

TEST_F(CardOps, SimpleAndCompoundResults) {
    MemoryCardCheckInit(0, 0, "BESLES-71942MURA-BD/*");
    EXPECT_EQ(RunMachine(MemoryCardCheckMain), -4);

    MemoryCardMakeNewDirInit(0, 0, kDir);
    EXPECT_EQ(RunMachine(MemoryCardMakeNewDirMain), 1);
    // Making a directory that already exists counts as success, and so does deleting an absent
    // file further down; callers need not check first.
    MemoryCardMakeNewDirInit(0, 0, kDir);
    EXPECT_EQ(RunMachine(MemoryCardMakeNewDirMain), 1);
    MemoryCardCheckInit(0, 0, "BESLES-71942MURA-BD/*");
    EXPECT_EQ(RunMachine(MemoryCardCheckMain), 1);
    EXPECT_EQ(GetMemoryCardCheckDirFileNum(), 2);

    MemoryCardFileDelInit(0, 0, "/BESLES-71942MURA-BD/absent");
    EXPECT_EQ(RunMachine(MemoryCardFileDelMain), 1);

    // Only "." and "..": done at the first step after the listing.
    MemoryCardAllFileDelInit(0, 0, 0);
    EXPECT_EQ(MemoryCardAllFileDelMain(), 0);
    EXPECT_EQ(MemoryCardAllFileDelMain(), 1);

    // Starts at a value that is neither a descriptor nor the expected -1, so the check shows that
    // the failed open wrote to it.
    int open_fd = -5;
    MemoryCardFileOpenInit(0, 0, "/BESLES-71942MURA-BD/absent", SCE_MC_RDONLY);
    EXPECT_EQ(MemoryCardFileOpenMain(&open_fd), -4);
    EXPECT_EQ(open_fd, -1);
}

TEST_F(CardOps, AShortLoadReportsMinus3AndLeavesNoFileOpen) {
    MakeDir({{"Mura3System", 10}});
    std::vector<uint8_t> buffer(20);
    for (int round = 0; round < 9; ++round) {  // more rounds than the library has descriptors
        MemoryCardFileLoadInit(0, 0, "/BESLES-71942MURA-BD/Mura3System", buffer.data(), 20);
        ASSERT_EQ(RunMachine(MemoryCardFileLoadMain), -3) << round;
    }
    // The same file asked for by its true length loads, so the failures above came from the length
    // alone.
    MemoryCardFileLoadInit(0, 0, "/BESLES-71942MURA-BD/Mura3System", buffer.data(), 10);
    EXPECT_EQ(RunMachine(MemoryCardFileLoadMain), 1);
    EXPECT_EQ(buffer[9], 1);
}

TEST_F(CardOps, ASaveReplacesTheFileWhole) {
    MakeDir({{"Mura3Play0", 69034}});
    const std::vector<uint8_t> data(300, 7);
    MemoryCardFileSaveInit(0, 0, "/BESLES-71942MURA-BD/Mura3Play0", data.data(), 300);
    EXPECT_EQ(RunMachine(MemoryCardFileSaveMain), 1);
    // The new data is far shorter than the old file. Comparing the whole file shows that nothing
    // of the 69034 bytes is left behind it.
    EXPECT_EQ(TestData::ReadFile(card_ / kDir / "Mura3Play0"), data);
}

// Album paths are longer than 31 characters: the whole name must reach the
// card, not a cut one.
TEST_F(CardOps, PathsLongerThan31CharactersSaveAndLoadWhole) {
    const std::string dir = "BESLES-71942MURA-BA1";
    const std::string path = "/" + dir + "/Mura3Album0";
    // One slash, 20 characters of directory, another slash and 11 of file name make 33, so a limit
    // of 31 would cut the name.
    ASSERT_GT(path.size(), 31u);
    fs::create_directories(card_ / dir);
    std::vector<uint8_t> data(300);
    for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<uint8_t>(i * 5);
    MemoryCardFileSaveInit(0, 0, path.c_str(), data.data(), 300);
    ASSERT_EQ(RunMachine(MemoryCardFileSaveMain), 1);
    EXPECT_EQ(TestData::ReadFile(card_ / dir / "Mura3Album0"), data);

    std::vector<uint8_t> back(300);
    MemoryCardFileLoadInit(0, 0, path.c_str(), back.data(), 300);
    ASSERT_EQ(RunMachine(MemoryCardFileLoadMain), 1);
    EXPECT_EQ(back, data);
}

TEST_F(CardOps, ANewDirectoryIsMadeWholeAndDeletedWhole) {
    const int size = GetMemoryCardDirSize(0);
    // The caller supplies the work buffer, sized by the same query that gives the machine its
    // length.
    std::vector<uint8_t> buffer(static_cast<size_t>(size));
    MemoryCardNewMakeInit(0, 0, 0, buffer.data(), size);
    ASSERT_EQ(RunMachine(MemoryCardNewMakeMain), 1);

    EXPECT_EQ(fs::file_size(card_ / kDir / "Mura3System"), 20u);
    EXPECT_EQ(fs::file_size(card_ / kDir / kDir), 184u);
    for (int slot = 0; slot < 5; ++slot) {
        const auto play = TestData::ReadFile(card_ / kDir / ("Mura3Play" + std::to_string(slot)));
        ASSERT_EQ(play.size(), 69034u);
        // A fresh play file passes both tests: it is recognised as new and its data is whole.
        EXPECT_TRUE(MemoryCardCheckNewFileLoad(play.data(), 69034));
        EXPECT_TRUE(MemoryCardCheckFileBroken(play.data(), 69034));
    }
    EXPECT_EQ(fs::file_size(card_ / kDir / "mura-b-game.ico"), static_cast<uintmax_t>(TestCard::kIconGameSize));
    const auto icon_sys = TestData::ReadFile(card_ / kDir / "icon.sys");
    ASSERT_EQ(icon_sys.size(), 964u);
    EXPECT_EQ(std::string(icon_sys.begin(), icon_sys.begin() + 4), "PS2D");
    // The pointer to the icon data must be null again once the directory has been made.
    EXPECT_EQ(icon_data_addr, nullptr);

    ASSERT_EQ(List(), 1);
    EXPECT_TRUE(MemoryCardCheckDirBroken(0));
    MemoryCardGetCardInfoInit(0, 0);
    ASSERT_EQ(RunMachine(MemoryCardGetCardInfoMain), 1);
    // The directory may not use more clusters than the size query promised, as the check for free
    // room depends on that number.
    EXPECT_GE(GetAccessMemoryCardFreeCluster(), 8135 - GetMemoryCardDirSizeCluster(0));
    EXPECT_TRUE(MemoryCardCheckEmptyBroken(0));

    MemoryCardDirDelInit(0, 0, 0);
    EXPECT_EQ(RunMachine(MemoryCardDirDelMain), 1);
    EXPECT_FALSE(fs::exists(card_ / kDir));
    // Deleting the directory must leave the card's root in place.
    EXPECT_TRUE(fs::is_directory(card_));
}

TEST_F(CardOps, OnlyTheGamesOwnDirectoriesAreEverEmptied) {
    MakeDir({{"Mura3System", 20}});
    TestData::WriteFile(card_ / "loose", {1});
    // Index 6 stands for none of the game's directories, so the deletion is refused with -20 and
    // both the loose file and the game directory stay.
    MemoryCardDirDelInit(0, 0, 6);
    EXPECT_EQ(RunMachine(MemoryCardDirDelMain), -20);
    EXPECT_TRUE(fs::exists(card_ / "loose"));
    EXPECT_TRUE(fs::exists(card_ / kDir / "Mura3System"));
}

}  // namespace
