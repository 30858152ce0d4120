/*
 * Exercises the disc calls against a synthetic data folder: searching, reading by sector number or
 * byte offset, streaming, host file access and the clock. The suite setup builds the folder and
 * points VANTOR_DATA_DIR at it before the first library call; the tests then search a name and
 * read by the sector number in the answer. Library state outlives a single test, so the read
 * callback, open descriptors and the clock hook have to be put back by the test that changes them.
 */
#include "ps2/libcdvd.h"

#include "ps2/iop_host.h"
#include "ps2/sifdev.h"
#include "support/gamedata.h"
#include "vantor/vantor_path.h"
#include "vantor/vantor_prim.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <ctime>
#include <memory>
#include <vector>

namespace {

using TestData::Pattern;

// The data folder is computed once per process, so one synthetic folder
// serves the whole file.
class LibCdvd : public ::testing::Test {
protected:
    // The environment variable must be set here, ahead of any library call: a folder computed
    // earlier would stay in force for the rest of the process.
    static void SetUpTestSuite() {
        data_ = new TestData::TempDir();
        TestData::MakeDataFolder(data_->path());
        std::vector<uint8_t> loose(5000);
        // Byte i is (i * 7 + 3) mod 256, so byte 10 is 73 and reads can be checked by formula. The
        // 5000 bytes make two whole sectors and 904 bytes, a file that ends inside a sector.
        for (size_t i = 0; i < loose.size(); ++i) loose[i] = static_cast<uint8_t>(i * 7 + 3);
        TestData::WriteFile(data_->path() / "SOUND" / "LOOSE.BIN", loose);
        TestData::WriteText(data_->path() / "README.TXT", "data folder text");
        setenv("VANTOR_DATA_DIR", data_->folder().c_str(), 1);
    }
    static void TearDownTestSuite() {
        delete data_;
        data_ = nullptr;
    }
    static uint64_t ImageSize() { return std::filesystem::file_size(data_->path() / "IMG_BD.BIN"); }
    static TestData::TempDir* data_;
};
TestData::TempDir* LibCdvd::data_;

std::vector<int> g_callbacks;
// Appends without clearing, so the exact comparison in the sector test needs this callback to be
// registered nowhere else.
void Callback(int reason) { g_callbacks.push_back(reason); }

TEST_F(LibCdvd, SearchListsLooseFilesUnderPseudoSectorsAndReadsThem) {
    sceCdlFILE image{};
    ASSERT_EQ(sceCdSearchFile(&image, "\\IMG_BD.BIN;1"), 1);
    EXPECT_EQ(image.lsn, 0u);
    EXPECT_EQ(image.size, ImageSize());
    EXPECT_STREQ(image.name, "\\IMG_BD.BIN;1");

    sceCdlFILE loose{};
    ASSERT_EQ(sceCdSearchFile(&loose, "\\SOUND\\LOOSE.BIN;1"), 1);
    // The first loose file found gets the first pseudo-sector. A search for another loose file
    // earlier in the same process would shift this number.
    EXPECT_EQ(loose.lsn, kSceCdLooseFileFirstLsn);
    EXPECT_EQ(loose.size, 5000u);
    ASSERT_EQ(sceCdSearchFile(&image, "\\IMG_BD.BIN;1"), 1);
    EXPECT_EQ(image.lsn, 0u);

    // A repeated search hands out the number the file can be read under.
    sceCdlFILE again{};
    ASSERT_EQ(sceCdSearchFile(&again, "\\SOUND\\LOOSE.BIN;1"), 1);
    EXPECT_EQ(again.lsn, loose.lsn);
    sceCdlFILE text{};
    ASSERT_EQ(sceCdSearchFile(&text, "\\README.TXT;1"), 1);
    // Numbers count files, not sectors: LOOSE.BIN covers three sectors, yet the next file found
    // gets the number right after it. The repeated search above used up none.
    EXPECT_EQ(text.lsn, kSceCdLooseFileFirstLsn + 1);

    std::vector<uint8_t> buf(4096);
    ASSERT_EQ(sceCdRead(loose.lsn, 2, buf.data(), nullptr), 1);
    for (size_t i = 0; i < buf.size(); ++i) ASSERT_EQ(buf[i], static_cast<uint8_t>(i * 7 + 3)) << i;
    EXPECT_EQ(sceCdGetError(), 0);

    // Three sectors reach past the 5000-byte file.
    std::vector<uint8_t> big(3 * 2048);
    EXPECT_EQ(sceCdRead(loose.lsn, 3, big.data(), nullptr), 0);
    EXPECT_EQ(sceCdGetError(), 1);

    EXPECT_EQ(sceCdSearchFile(&loose, "\\MISSING.BIN;1"), 0);
    EXPECT_EQ(sceCdSearchFile(nullptr, "\\README.TXT;1"), 0);
    EXPECT_EQ(sceCdSearchFile(&loose, nullptr), 0);
}

// However many files are searched, every number handed out reads its file.
TEST_F(LibCdvd, EveryFileFoundByASearchCanBeReadByItsNumber) {
    // The fill byte is the file's index, and 150 fits in a byte, so no two files look alike and a
    // mixed-up number shows in the data.
    constexpr int kFiles = 150;
    for (int i = 0; i < kFiles; ++i)
        TestData::WriteFile(data_->path() / "MANY" / ("F" + std::to_string(i) + ".BIN"),
                            std::vector<uint8_t>(2048, static_cast<uint8_t>(i)));
    std::vector<uint32_t> lsns;
    for (int i = 0; i < kFiles; ++i) {
        sceCdlFILE file{};
        const std::string name = "\\MANY\\F" + std::to_string(i) + ".BIN;1";
        ASSERT_EQ(sceCdSearchFile(&file, name.c_str()), 1) << name;
        EXPECT_EQ(file.size, 2048u);
        lsns.push_back(file.lsn);
    }
    std::vector<uint8_t> buf(2048);
    // Reading starts after the last search, so the earliest numbers must have survived 149 later
    // ones.
    for (int i = 0; i < kFiles; ++i) {
        SCOPED_TRACE(i);
        ASSERT_EQ(sceCdRead(lsns[i], 1, buf.data(), nullptr), 1);
        EXPECT_EQ(buf[0], static_cast<uint8_t>(i));
        EXPECT_EQ(buf[2047], static_cast<uint8_t>(i));
        sceCdlFILE again{};
        ASSERT_EQ(sceCdSearchFile(&again, ("\\MANY\\F" + std::to_string(i) + ".BIN;1").c_str()), 1);
        EXPECT_EQ(again.lsn, lsns[i]);
    }
    ASSERT_EQ(sceCdStStart(lsns.back(), nullptr), 1);
    EXPECT_EQ(sceCdStRead(1, buf.data(), 0, nullptr), 1);
    EXPECT_EQ(buf[0], static_cast<uint8_t>(kFiles - 1));
    sceCdStStop();
}

TEST_F(LibCdvd, ImageSectorsReadByNumberAndFailPastTheEnd) {
    const uint32_t sectors = static_cast<uint32_t>(ImageSize() / 2048);
    std::vector<uint8_t> buf(2 * 2048);
    ASSERT_EQ(sceCdRead(5, 2, buf.data(), nullptr), 1);
    for (size_t i = 0; i < buf.size(); ++i) ASSERT_EQ(buf[i], Pattern(5 * 2048 + i)) << i;
    ASSERT_EQ(sceCdRead(sectors - 1, 1, buf.data(), nullptr), 1);
    // The last sector alone can be read, but a request that starts there and runs one sector over
    // fails as a whole.
    EXPECT_EQ(sceCdRead(sectors - 1, 2, buf.data(), nullptr), 0);
    EXPECT_EQ(sceCdGetError(), 1);
    EXPECT_EQ(sceCdRead(sectors + 10, 1, buf.data(), nullptr), 0);
    EXPECT_EQ(sceCdRead(0, 1, nullptr, nullptr), 0);
    ASSERT_EQ(sceCdRead(0, 1, buf.data(), nullptr), 1);
    EXPECT_EQ(sceCdGetError(), 0);

    EXPECT_EQ(sceCdCallback(Callback), nullptr);
    sceCdRead(0, 1, buf.data(), nullptr);
    sceCdRead(sectors + 10, 1, buf.data(), nullptr);
    // Both reads report reason 1, the failed one included, and both reports have arrived by the
    // time the calls return.
    EXPECT_EQ(g_callbacks, (std::vector<int>{1, 1}));
    // Setting a callback returns the previous one. Clearing it here keeps later tests from adding
    // to g_callbacks.
    EXPECT_EQ(sceCdCallback(nullptr), Callback);
}

TEST_F(LibCdvd, AReadOnAnIopThreadGivesUpTheRunLockAndGetsItBack) {
    Vantor_IopBklInit();
    Vantor_IopBklEnter();
    // The lock is entered twice because a read that took back a single level would pass with a
    // depth of one. The two leaves below balance these.
    Vantor_IopBklEnter();
    std::vector<uint8_t> buf(2048);
    EXPECT_EQ(sceCdRead(1, 1, buf.data(), nullptr), 1);
    EXPECT_EQ(VantorIop::RunLockDepth(), 2);
    Vantor_IopBklLeave();
    Vantor_IopBklLeave();
}

TEST_F(LibCdvd, ReadFileReadsAtAByteOffset) {
    std::vector<uint8_t> buf(100);
    ASSERT_EQ(sceCdReadFile("\\IMG_BD.BIN;1", 3000, buf.data(), buf.size()), 1);
    for (size_t i = 0; i < buf.size(); ++i) ASSERT_EQ(buf[i], Pattern(3000 + i));
    // 4950 + 100 is 5050, past the 5000 bytes; the read fails instead of returning the 50 bytes
    // that exist.
    EXPECT_EQ(sceCdReadFile("\\SOUND\\LOOSE.BIN;1", 4950, buf.data(), 100), 0);
    EXPECT_EQ(sceCdGetError(), 1);
    EXPECT_EQ(sceCdReadFile(nullptr, 0, buf.data(), 1), 0);
}

TEST_F(LibCdvd, StreamsReadWholeSectorsOfListedFiles) {
    sceCdlFILE loose{};
    ASSERT_EQ(sceCdSearchFile(&loose, "\\SOUND\\LOOSE.BIN;1"), 1);
    EXPECT_EQ(sceCdStStart(0x7FFFFFFF, nullptr), 0);
    ASSERT_EQ(sceCdStStart(loose.lsn, nullptr), 1);
    std::vector<uint8_t> buf(4 * 2048);
    // Starts at a value that is not a result, so the 0 below proves that the call wrote it.
    uint32_t err = 99;
    EXPECT_EQ(sceCdStRead(1, buf.data(), 0, &err), 1);
    EXPECT_EQ(err, 0u);
    EXPECT_EQ(buf[10], static_cast<uint8_t>(10 * 7 + 3));
    EXPECT_EQ(sceCdStRead(4, buf.data(), 0, nullptr), 1);  // 2952 bytes were left
    EXPECT_EQ(sceCdStRead(0, buf.data(), 0, nullptr), 0);
    EXPECT_EQ(sceCdStStop(), 1);
    EXPECT_EQ(sceCdStRead(1, buf.data(), 0, nullptr), 0);
}

TEST_F(LibCdvd, ConstantCallsAnswerAsAReadyDvd) {
    EXPECT_EQ(sceCdInit(0), 1);
    EXPECT_EQ(sceCdDiskReady(0), 2);
    EXPECT_EQ(sceCdGetDiskType(), 20);
    EXPECT_EQ(sceCdSync(0), 0);
    EXPECT_EQ(sceCdBreak(), 1);
}

TEST_F(LibCdvd, HostFilesReadFromDataAndWriteUnderTheUserFolder) {
    char buf[64] = {};
    const int fd = sceOpen("host0:README.TXT", SCE_RDONLY);
    ASSERT_GE(fd, 1);
    EXPECT_EQ(sceLseek(fd, 0, SCE_SEEK_END), 16);
    EXPECT_EQ(sceLseek(fd, 5, SCE_SEEK_SET), 5);
    EXPECT_EQ(sceRead(fd, buf, 6), 6);
    EXPECT_STREQ(buf, "folder");
    EXPECT_EQ(sceRead(fd, nullptr, 1), -1);
    EXPECT_EQ(sceRead(fd, buf, -1), -1);
    EXPECT_EQ(sceClose(fd), 0);
    EXPECT_EQ(sceClose(fd), -1);
    // Descriptors run from 1 to 64, so 65 is the first number past the table.
    EXPECT_EQ(sceClose(65), -1);

    const int w = sceOpen("host0:saves/out.bin", SCE_WRONLY | SCE_CREAT | SCE_TRUNC);
    ASSERT_GE(w, 1);
    EXPECT_EQ(sceWrite(w, "abc", 3), 3);
    EXPECT_EQ(sceClose(w), 0);
    char user[1024];
    ASSERT_EQ(Vantor_PathResolveUser("saves/out.bin", user, sizeof user), 1);
    EXPECT_EQ(TestData::ReadText(user), "abc");

    // Read-write with create on a missing file creates it.
    const int rw = sceOpen("host0:saves/new.bin", SCE_RDWR | SCE_CREAT);
    ASSERT_GE(rw, 1);
    EXPECT_EQ(sceWrite(rw, "xy", 2), 2);
    EXPECT_EQ(sceLseek(rw, 0, SCE_SEEK_SET), 0);
    EXPECT_EQ(sceRead(rw, buf, 2), 2);
    EXPECT_EQ(sceClose(rw), 0);
    EXPECT_EQ(sceOpen("host0:", SCE_WRONLY), -1);  // nothing to prepare
    // Read-write without create needs the file.
    EXPECT_EQ(sceOpen("host0:saves/absent.bin", SCE_RDWR), -1);
    EXPECT_EQ(sceOpen("host0:nothing-here.bin", SCE_RDONLY), -1);
    // A user file is found when the data folder lacks it.
    const int back = sceOpen("host0:saves/out.bin", SCE_RDONLY);
    EXPECT_GE(back, 1);
    sceClose(back);
}

TEST_F(LibCdvd, SixtyFourDescriptorsAtMost) {
    std::vector<int> fds;
    for (int i = 0; i < 64; ++i) fds.push_back(sceOpen("host0:README.TXT", SCE_RDONLY));
    // Numbering from 1 to 64 without a gap relies on the earlier tests having closed their
    // descriptors.
    EXPECT_EQ(fds.front(), 1);
    EXPECT_EQ(fds.back(), 64);
    EXPECT_EQ(sceOpen("host0:README.TXT", SCE_RDONLY), -1);
    for (int fd : fds) EXPECT_EQ(sceClose(fd), 0);
}

// Gives two seconds before the year 2100 in UTC, in nanoseconds. The product is about 4.1e18 and
// still fits a signed 64-bit integer.
bool Dec31_2099(int64_t* now_ns) {
    *now_ns = int64_t{4102444798} * 1000000000;
    return true;
}
bool NoClock(int64_t*) { return false; }

TEST_F(LibCdvd, TheClockIsBcdLocalTime) {
    // The clock answers in local time, so the zone is fixed to UTC; otherwise the expected bytes
    // would depend on the machine.
    setenv("TZ", "UTC0", 1);
    tzset();
    VantorPrimTest::SetClock(Dec31_2099);
    sceCdCLOCK c{};
    ASSERT_EQ(sceCdReadClock(&c), 1);
    // Binary-coded decimal puts one decimal digit in each nibble, so second 58 is 0x58. After the
    // status byte come second, minute, hour, a zero byte, day, month and the year's last two
    // digits.
    const uint8_t expected[8] = {0x00, 0x58, 0x59, 0x23, 0x00, 0x31, 0x12, 0x99};
    EXPECT_EQ(std::memcmp(&c, expected, 8), 0);
    VantorPrimTest::SetClock(NoClock);
    EXPECT_EQ(sceCdReadClock(&c), 0);
    EXPECT_EQ(c.stat, 0x80);
    // The year was 0x99 after the first call, so a failed clock must clear the record, not leave
    // the old time in it.
    EXPECT_EQ(c.year, 0);
    VantorPrimTest::SetClock(nullptr);
    EXPECT_EQ(sceCdReadClock(nullptr), 0);
}

}  // namespace
