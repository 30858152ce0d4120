/*
 * Tests the memory card calls against host folders named memcard/mc<port>-<slot>. A card call
 * returns a code at once, and its outcome is then collected through sceMcSync, which the Result
 * helper does for nearly every step; refusals such as -201 come back directly and leave nothing to
 * collect. The fixture initialises the library and formats card 0-0 before each test, so its tests
 * start from an empty card. Many checks look at the host folder as well, because a save becomes
 * visible under its name only when its descriptor is closed.
 */
#include "ps2/libmc.h"

#include "ps2/libmc_internal.h"
#include "support/gamedata.h"
#include "vantor/vantor_path.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr const char* kSaveDir = "BESLES-71942MURA-BD";

// Runs one card call and collects its result through sceMcSync.
int Result(int registered) {
    // The card call has already run as this function's argument. A 0 means that it was accepted,
    // and its real outcome, such as a descriptor, a byte count or a negative error, is what
    // sceMcSync hands over.
    EXPECT_EQ(registered, 0);
    // The start value is not one that a test expects, so a result that was not written cannot pass
    // for a real one.
    int cmd = -1, result = -12345;
    EXPECT_EQ(sceMcSync(0, &cmd, &result), 1);
    EXPECT_EQ(cmd, 0);
    return result;
}

// Gives the host folder behind a card, so that tests can look past the library at the files
// themselves.
fs::path Card(int port = 0, int slot = 0) {
    char host[1024];
    const std::string rel = "memcard/mc" + std::to_string(port) + "-" + std::to_string(slot);
    EXPECT_EQ(Vantor_PathResolveUser(rel.c_str(), host, sizeof host), 1);
    return host;
}

// Writes a save through the card calls. The closing step is essential, since the bytes take the
// save's name only then. A failed assertion leaves just this helper, and the calling test goes on.
void WriteSave(const std::string& name, const std::string& bytes) {
    const int fd = Result(sceMcOpen(0, 0, name.c_str(), SCE_MC_RDWR | SCE_MC_CREAT));
    ASSERT_GE(fd, 0);
    ASSERT_EQ(Result(sceMcWrite(fd, bytes.data(), static_cast<int>(bytes.size()))), static_cast<int>(bytes.size()));
    ASSERT_EQ(Result(sceMcClose(fd)), 0);
}

class MemoryCard : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(sceMcInit(), 0);
        // Formatting empties the card, which the tests that count free space or listed entries
        // depend on.
        ASSERT_EQ(Result(sceMcFormat(0, 0)), 0);
    }
};

TEST(MemoryCardSync, NothingRunsBeforeInitAndSyncReportsOnlyOnce) {
    int result = 0;
    // This suite avoids the fixture because -100 is the answer before initialisation. It holds
    // only while nothing earlier in the process has called sceMcInit.
    EXPECT_EQ(sceMcMkdir(0, 0, "x"), -100);
    EXPECT_EQ(sceMcSync(0, nullptr, &result), -1);
    ASSERT_EQ(sceMcInit(), 0);
    EXPECT_EQ(sceMcSync(0, nullptr, &result), -1);
    // Two calls without a sync: only the second result is reported.
    EXPECT_EQ(sceMcMkdir(0, 0, "/dir"), 0);
    EXPECT_EQ(sceMcDelete(0, 0, "/no-such-thing"), 0);
    EXPECT_EQ(sceMcSync(0, nullptr, &result), 1);
    // The result is the failed delete's -4; the directory call's 0 was overwritten without being
    // reported.
    EXPECT_EQ(result, -4);
    EXPECT_EQ(sceMcSync(0, nullptr, &result), -1);
}

TEST_F(MemoryCard, DirectoriesAreMadeListedAndDeletedLikeTheConsole) {
    EXPECT_EQ(Result(sceMcMkdir(0, 0, "/BESLES-71942MURA-BD")), 0);
    // Making a directory that already exists succeeds.
    EXPECT_EQ(Result(sceMcMkdir(0, 0, "/BESLES-71942MURA-BD")), 0);
    WriteSave("/BESLES-71942MURA-BD/Mura3System", std::string(3000, 's'));
    EXPECT_EQ(Result(sceMcMkdir(0, 0, "/BESLES-71942MURA-BD/sub")), 0);
    // Placed through the host. A 32-character name is left out of the listing, so four entries are
    // expected below although the folder holds three items besides the two dot entries.
    TestData::WriteText(Card() / kSaveDir / std::string(32, 'n'), "too long a name");

    McDirEntry table[8];
    EXPECT_EQ(Result(sceMcGetDir(0, 0, "/BESLES-71942MURA-BD/*", 0, 8, table)), 4);
    EXPECT_STREQ(table[0].entryName, ".");
    EXPECT_EQ(table[0].attrFile, 0x27);
    EXPECT_STREQ(table[1].entryName, "..");
    bool saw_file = false, saw_dir = false;
    // The order after the two dot entries is not fixed, so the others are looked up by name.
    for (int i = 2; i < 4; ++i) {
        if (std::string(table[i].entryName) == "Mura3System") {
            saw_file = true;
            EXPECT_EQ(table[i].attrFile, 0x93);
            EXPECT_EQ(table[i].fileSizeByte, 3000u);
        } else if (std::string(table[i].entryName) == "sub") {
            saw_dir = true;
            EXPECT_EQ(table[i].attrFile, 0x23);
        }
    }
    EXPECT_TRUE(saw_file && saw_dir);
    EXPECT_EQ(Result(sceMcGetDir(0, 0, "/BESLES-71942MURA-BD", 0, 8, table)), 4);
    EXPECT_EQ(Result(sceMcGetDir(0, 0, "/BESLES-71942MURA-BD/*", 0, 1, table)), 1);
    EXPECT_EQ(Result(sceMcGetDir(0, 0, "/NOPE/*", 0, 8, table)), -4);
    // A pattern inside an absent directory is an error, but a plain absent name is just a search
    // with no match.
    EXPECT_EQ(Result(sceMcGetDir(0, 0, "/NOPE", 0, 8, table)), 0);
    // A table without room, or none at all, is refused at once; the code is the call's own return
    // value, so Result is not used.
    EXPECT_EQ(sceMcGetDir(0, 0, "/*", 0, 0, table), -210);
    EXPECT_EQ(sceMcGetDir(0, 0, "/*", 0, 8, nullptr), -210);

    EXPECT_EQ(Result(sceMcDelete(0, 0, "/BESLES-71942MURA-BD")), -6);
    EXPECT_EQ(Result(sceMcDelete(0, 0, "/BESLES-71942MURA-BD/sub")), 0);
    EXPECT_EQ(Result(sceMcDelete(0, 0, "/BESLES-71942MURA-BD/Mura3System")), 0);
    // The library did not list this file, so it is removed through the host to leave the directory
    // empty for the delete.
    fs::remove(Card() / kSaveDir / std::string(32, 'n'));
    EXPECT_EQ(Result(sceMcDelete(0, 0, "/BESLES-71942MURA-BD")), 0);
    EXPECT_EQ(Result(sceMcDelete(0, 0, "/BESLES-71942MURA-BD")), -4);
}

TEST_F(MemoryCard, FreeSpaceCountsDirectoriesAndStartedKilobytes) {
    int type = 0, free = 0, format = 0;
    EXPECT_EQ(Result(sceMcGetInfo(0, 0, &type, &free, &format)), 0);
    EXPECT_EQ(type, 2);
    EXPECT_EQ(format, 1);
    EXPECT_EQ(free, 8135);
    Result(sceMcMkdir(0, 0, "/BESLES-71942MURA-BD"));
    WriteSave("/BESLES-71942MURA-BD/Mura3Play0", std::string(69034, 'p'));
    EXPECT_EQ(Result(sceMcGetInfo(0, 0, &type, &free, &format)), 0);
    // The directory costs 1 and the save 68, since 69034 / 1024 is 67.4 and a started kilobyte
    // counts whole. That leaves 8066.
    EXPECT_EQ(free, 8135 - (1 + 68));
    EXPECT_EQ(sceMcGetInfo(2, 0, &type, &free, &format), -201);
    EXPECT_EQ(sceMcGetInfo(0, 2, &type, &free, &format), -201);
}

TEST_F(MemoryCard, FilesOpenReadWriteAndCloseByDescriptor) {
    Result(sceMcMkdir(0, 0, "/BESLES-71942MURA-BD"));
    WriteSave("/BESLES-71942MURA-BD/Mura3System", "hello card");
    const int fd = Result(sceMcOpen(0, 0, "/BESLES-71942MURA-BD/Mura3System", SCE_MC_RDONLY));
    ASSERT_GE(fd, 0);
    char buf[32] = {};
    // Asking for more than the file holds gives the bytes that exist, here 10 of 32.
    EXPECT_EQ(Result(sceMcRead(fd, buf, 32)), 10);
    EXPECT_STREQ(buf, "hello card");
    EXPECT_EQ(Result(sceMcRead(fd, nullptr, 1)), -4);
    EXPECT_EQ(Result(sceMcWrite(fd, nullptr, 1)), -4);
    EXPECT_EQ(Result(sceMcClose(fd)), 0);
    EXPECT_EQ(Result(sceMcClose(fd)), -4);
    // Eight descriptors exist, numbered 0 to 7, so 9 can never be open.
    EXPECT_EQ(Result(sceMcClose(9)), -4);
    EXPECT_EQ(Result(sceMcOpen(0, 0, "/BESLES-71942MURA-BD/absent", SCE_MC_RDONLY)), -4);

    // Write mode changes an existing file in place.
    const int w = Result(sceMcOpen(0, 0, "/BESLES-71942MURA-BD/Mura3System", SCE_MC_WRONLY));
    ASSERT_GE(w, 0);
    EXPECT_EQ(Result(sceMcWrite(w, "J", 1)), 1);
    EXPECT_EQ(Result(sceMcClose(w)), 0);
    EXPECT_EQ(TestData::ReadText(Card() / kSaveDir / "Mura3System"), "Jello card");

    // Create starts the file afresh once it is closed.
    const int c = Result(sceMcOpen(0, 0, "/BESLES-71942MURA-BD/Mura3System", SCE_MC_RDWR | SCE_MC_CREAT));
    ASSERT_GE(c, 0);
    EXPECT_EQ(Result(sceMcClose(c)), 0);
    // Nothing was written between open and close, so the save that replaces the old one is empty.
    EXPECT_EQ(fs::file_size(Card() / kSaveDir / "Mura3System"), 0u);
}

TEST_F(MemoryCard, ANinthOpenIsRefusedAndLeavesNothingOpen) {
    Result(sceMcMkdir(0, 0, "/d"));
    WriteSave("/d/f", "x");
    std::vector<int> fds;
    for (int i = 0; i < 8; ++i) fds.push_back(Result(sceMcOpen(0, 0, "/d/f", SCE_MC_RDONLY)));
    EXPECT_EQ(fds.front(), 0);
    EXPECT_EQ(fds.back(), 7);
    EXPECT_EQ(Result(sceMcOpen(0, 0, "/d/f", SCE_MC_RDONLY)), -7);
    // A refused create must leave no trace: the listing below would show four entries if "g" had
    // been made.
    EXPECT_EQ(Result(sceMcOpen(0, 0, "/d/g", SCE_MC_RDWR | SCE_MC_CREAT)), -7);
    for (int fd : fds) EXPECT_EQ(Result(sceMcClose(fd)), 0);
    McDirEntry table[8];
    EXPECT_EQ(Result(sceMcGetDir(0, 0, "/d/*", 0, 8, table)), 3);  // ".", "..", "f"
}

TEST_F(MemoryCard, NamesThatLeaveTheCardAreRefused) {
    Result(sceMcMkdir(0, 0, "/d"));
    TestData::WriteText(Card().parent_path() / "outside.bin", "not a card file");
    // The names climb out of the card in different ways: directly, through an existing directory,
    // with backslashes as separators, and across to the neighbouring slot's folder.
    struct Case {
        const char* name;
    } cases[] = {{"../outside.bin"}, {"/d/../../outside.bin"}, {"d\\..\\..\\outside.bin"}, {"/../mc0-1/x"}};
    McDirEntry table[4];
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Result(sceMcOpen(0, 0, c.name, SCE_MC_RDONLY)), -4);
        EXPECT_EQ(Result(sceMcOpen(0, 0, c.name, SCE_MC_RDWR | SCE_MC_CREAT)), -4);
        EXPECT_EQ(Result(sceMcDelete(0, 0, c.name)), -4);
        EXPECT_EQ(Result(sceMcMkdir(0, 0, c.name)), -3);
        EXPECT_EQ(Result(sceMcGetDir(0, 0, c.name, 0, 4, table)), -4);
    }
    EXPECT_EQ(TestData::ReadText(Card().parent_path() / "outside.bin"), "not a card file");
    EXPECT_FALSE(fs::exists(Card(0, 1) / "x"));
}

// Every call that names a card refuses a port or slot other than 0 and 1 at
// once, touching no folder.
TEST_F(MemoryCard, CardsOutsideTheTwoPortsAndSlotsAreRefused) {
    Result(sceMcMkdir(0, 0, "/d"));
    // Each number is tried just outside the range on either side, and once far beyond it.
    const struct {
        int port, slot;
    } cards[] = {{2, 0}, {0, 2}, {-1, 0}, {0, -1}, {1000, 1000}};
    McDirEntry table[4];
    int type = 0, free = 0, format = 0, result = 0;
    for (const auto& c : cards) {
        SCOPED_TRACE(testing::Message() << c.port << "-" << c.slot);
        EXPECT_EQ(sceMcGetInfo(c.port, c.slot, &type, &free, &format), -201);
        EXPECT_EQ(sceMcFormat(c.port, c.slot), -201);
        EXPECT_EQ(sceMcMkdir(c.port, c.slot, "/d"), -201);
        EXPECT_EQ(sceMcDelete(c.port, c.slot, "/d"), -201);
        EXPECT_EQ(sceMcOpen(c.port, c.slot, "/d/f", SCE_MC_RDWR | SCE_MC_CREAT), -201);
        EXPECT_EQ(sceMcGetDir(c.port, c.slot, "/d/*", 0, 4, table), -201);
        EXPECT_EQ(sceMcSync(0, nullptr, &result), -1);  // nothing was registered
        const std::string folder = "mc" + std::to_string(c.port) + "-" + std::to_string(c.slot);
        EXPECT_FALSE(fs::exists(Card().parent_path() / folder));
    }
    // The refused deletes named "/d" too; finding it here shows that a bad card number was not
    // redirected to card 0-0.
    EXPECT_TRUE(fs::is_directory(Card() / "d"));
}

// Names of the card folder itself: listing it is fine, but nothing deletes,
// opens or makes it.
TEST_F(MemoryCard, TheCardFolderItselfIsNeverDeletedOpenedOrMade) {
    // These names come down to the card folder once separators, single dots and a trailing
    // wildcard are taken away.
    const char* const names[] = {"", "/", "/*", "*", "\\", "//", "./", "/./*", "./."};
    for (const char* name : names) {
        SCOPED_TRACE(testing::Message() << "'" << name << "'");
        EXPECT_EQ(Result(sceMcDelete(0, 0, name)), -5);
        EXPECT_EQ(Result(sceMcOpen(0, 0, name, SCE_MC_RDONLY)), -4);
        EXPECT_EQ(Result(sceMcOpen(0, 0, name, SCE_MC_RDWR | SCE_MC_CREAT)), -4);
        EXPECT_EQ(Result(sceMcMkdir(0, 0, name)), -3);
        ASSERT_TRUE(fs::is_directory(Card()));
    }
    EXPECT_EQ(Result(sceMcDelete(0, 0, nullptr)), -5);
    EXPECT_TRUE(fs::is_empty(Card()));

    // A save directory is still made, listed and deleted by its name, and the
    // card folder still lists.
    EXPECT_EQ(Result(sceMcMkdir(0, 0, "/BESLES-71942MURA-BD/")), 0);
    McDirEntry table[4];
    EXPECT_EQ(Result(sceMcGetDir(0, 0, "/*", 0, 4, table)), 3);
    EXPECT_STREQ(table[2].entryName, kSaveDir);
    EXPECT_EQ(Result(sceMcGetDir(0, 0, "/BESLES-71942MURA-BD/*", 0, 4, table)), 2);
    EXPECT_EQ(Result(sceMcDelete(0, 0, "/BESLES-71942MURA-BD")), 0);
    EXPECT_TRUE(fs::is_directory(Card()));
    EXPECT_FALSE(fs::exists(Card() / kSaveDir));
}

TEST_F(MemoryCard, AnUnclosedSaveLeavesTheOldOneWholeAndHidden) {
    Result(sceMcMkdir(0, 0, "/BESLES-71942MURA-BD"));
    WriteSave("/BESLES-71942MURA-BD/Mura3Play0", std::string(5000, 'o'));
    const int fd = Result(sceMcOpen(0, 0, "/BESLES-71942MURA-BD/Mura3Play0", SCE_MC_RDWR | SCE_MC_CREAT));
    ASSERT_GE(fd, 0);
    EXPECT_EQ(Result(sceMcWrite(fd, "new", 3)), 3);
    EXPECT_EQ(TestData::ReadText(Card() / kSaveDir / "Mura3Play0"), std::string(5000, 'o'));
    // The bytes in flight are neither listed nor counted.
    McDirEntry table[8];
    // The two dot entries and the old save. A listed temporary file would make it four.
    EXPECT_EQ(Result(sceMcGetDir(0, 0, "/BESLES-71942MURA-BD/*", 0, 8, table)), 3);
    int free = 0;
    Result(sceMcGetInfo(0, 0, nullptr, &free, nullptr));
    // The directory counts 1 and the old 5000 bytes count 5; the three new bytes add nothing until
    // the close.
    EXPECT_EQ(free, 8135 - (1 + 5));
    EXPECT_EQ(Result(sceMcClose(fd)), 0);
    EXPECT_EQ(TestData::ReadText(Card() / kSaveDir / "Mura3Play0"), "new");
}

TEST_F(MemoryCard, AProcessKilledInTheMiddleOfASaveKeepsTheEarlierSave) {
    Result(sceMcMkdir(0, 0, "/BESLES-71942MURA-BD"));
    const std::string old_save(63470, 'A');
    WriteSave("/BESLES-71942MURA-BD/Mura3Play1", old_save);

    // The child inherits copies of the output buffers, so they are emptied first to keep pending
    // text from appearing twice.
    std::fflush(nullptr);
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        // The exit code tells which step failed; a child that got through
        // both dies by the signal.
        sceMcInit();
        int fd = -1, written = -1;
        // The child checks with plain conditions and exit codes, because a test failure recorded
        // in its memory would never reach the parent. _exit leaves without running the exit
        // handlers copied from the parent.
        if (sceMcOpen(0, 0, "/BESLES-71942MURA-BD/Mura3Play1", SCE_MC_RDWR | SCE_MC_CREAT) != 0 ||
            sceMcSync(0, nullptr, &fd) != 1 || fd < 0)
            _exit(2);
        const std::string half(30000, 'B');
        if (sceMcWrite(fd, half.data(), static_cast<int>(half.size())) != 0 || sceMcSync(0, nullptr, &written) != 1 ||
            written != static_cast<int>(half.size()))
            _exit(3);
        // SIGKILL cannot be caught, so no destructor or exit handler gets a chance to finish the
        // save.
        raise(SIGKILL);  // dies before closing
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the child exited with " << WEXITSTATUS(status)
                                     << " (2: the open failed, 3: the write failed)";

    // The killed save's bytes went to the hidden file, the save kept its own.
    const fs::path save = Card() / kSaveDir / "Mura3Play1";
    // The 30000 bytes are on disk although the file was never closed, so each write goes to the
    // hidden file at once and does not wait in memory.
    EXPECT_EQ(TestData::ReadText(VantorMc::TempPathFor(save.string())), std::string(30000, 'B'));
    EXPECT_EQ(TestData::ReadText(save), old_save);
    const int fd = Result(sceMcOpen(0, 0, "/BESLES-71942MURA-BD/Mura3Play1", SCE_MC_RDONLY));
    ASSERT_GE(fd, 0);
    std::string back(70000, '\0');
    EXPECT_EQ(Result(sceMcRead(fd, back.data(), 70000)), 63470);
    Result(sceMcClose(fd));
    // The folder can still be removed once its save is gone.
    EXPECT_EQ(Result(sceMcDelete(0, 0, "/BESLES-71942MURA-BD/Mura3Play1")), 0);
    // A directory with content answers -6, so the leftovers of the killed save must not count as
    // content here.
    EXPECT_EQ(Result(sceMcDelete(0, 0, "/BESLES-71942MURA-BD")), 0);
}

}  // namespace
