// The photo file: which slot the next photo takes, filing at the front,
// deleting, protecting and the sorts.
#include "game/photo/photo_file.h"

#include <gtest/gtest.h>

#include <cstring>

namespace PhotoFileCases {

// The photo file is one global work area, so it is reset before and after each test; a fresh one
// hands out slot 0 first.
class PhotoFile : public testing::Test {
protected:
    void SetUp() override { InitPhotoWrk(); }
    void TearDown() override { InitPhotoWrk(); }
    // A photo with this score and clock {year, month, day, hour, minute,
    // second} (decimal, stored in BCD).
    static void Add(int score, std::initializer_list<int> when = {1, 1, 1, 0, 0, 0}) {
        const int* t = when.begin();
        auto bcd = [](int v) { return uint8_t((v / 10) << 4 | v % 10); };
        // The clock runs from the second up to the year, with bytes 0 and 4 left 0; in BCD 59
        // becomes 0x59.
        const uint8_t clock[8] = {0, bcd(t[5]), bcd(t[4]), bcd(t[3]), 0, bcd(t[2]), bcd(t[1]), bcd(t[0])};
        // Two groups of four values: the third value of a group ends up first in the record and
        // the second after it, so 0, 12, 84, 0 is read back as 84, 12.
        const int16_t subject[8] = {0, 12, 84, 0, 0, 7, 84, 0};
        AddPhotoData(GetSavePhotoNo(), score, 0x1234, 3, 1, clock, subject, 2);
    }
    static uint32_t Score(int r) { return GetPhotoData(r)->score; }
};

TEST_F(PhotoFile, ANewPhotoIsFiledFirstWithItsRecord) {
    EXPECT_EQ(GetSavePhotoNo(), 0);
    Add(500);
    EXPECT_EQ(GetFilePhotoNum(), 1);
    const PHOTO_REC* r = GetPhotoData(0);
    EXPECT_EQ(r->slot, 0);
    EXPECT_EQ(r->flags, PFILE_USED);
    EXPECT_EQ(r->chapter, 3);
    EXPECT_EQ(r->mode, 1);
    EXPECT_EQ(r->place, 0x1234);
    EXPECT_EQ(r->subject[0][0], 84);
    EXPECT_EQ(r->subject[0][1], 12);
    EXPECT_EQ(r->subject[1][1], 7);
    EXPECT_EQ(r->subject[2][0], -1) << "empty";
    EXPECT_EQ(r->subject[2][1], 0);
    Add(600);
    EXPECT_EQ(Score(0), 600u);
    EXPECT_EQ(Score(1), 500u);
    // Filing moves records, not pictures: the newest record is number 0 yet its picture is in slot
    // 1.
    EXPECT_EQ(GetFilePhotoAdrNo(0), 1);
    EXPECT_EQ(GetFilePhotoAdrNo(99), 1) << "numbers above 15 read record 0";
}

TEST_F(PhotoFile, AFullFileReusesTheLastUnprotectedSlot) {
    for (int i = 0; i < 16; ++i) Add(i);
    EXPECT_EQ(GetFilePhotoNum(), 16);
    // Record 15 is the oldest: photo 0 in slot 0.
    EXPECT_EQ(GetSavePhotoNo(), 0);
    Add(100);
    EXPECT_EQ(GetFilePhotoNum(), 16);
    EXPECT_EQ(Score(0), 100u);
    EXPECT_EQ(GetFilePhotoAdrNo(0), 0);
    EXPECT_EQ(Score(1), 15u) << "the others moved down by one";
    EXPECT_EQ(Score(15), 1u);

    // With 15 protected the one left is taken.
    for (int r = 0; r < 16; ++r) {
        if (r == 4) continue;
        EXPECT_EQ(SetFilePhotoProtect(r), 1) << r;
    }
    EXPECT_EQ(SetFilePhotoProtect(4), 0) << "at most 15";
    // The limit leaves one record open to replacement, so a full file can still take a photo;
    // protected records 5 to 15 are passed over and 4 is chosen.
    EXPECT_EQ(GetSavePhotoNo(), GetFilePhotoAdrNo(4));

    // The slots stay a permutation of 0..15.
    bool seen[16] = {};
    for (int r = 0; r < 16; ++r) seen[GetFilePhotoAdrNo(r)] = true;
    for (bool s : seen) EXPECT_TRUE(s);
}

TEST_F(PhotoFile, ADeleteLeavesAHoleUntilThePacking) {
    for (int i = 0; i < 3; ++i) Add(i);
    DeletePhotoData(1);
    EXPECT_EQ(GetFilePhotoNum(), 2);
    EXPECT_EQ(GetFilePhotoState(1), 0);
    EXPECT_EQ(Score(1), 1u) << "still in place";
    EXPECT_EQ(GetSavePhotoNo(), GetFilePhotoAdrNo(1)) << "the hole is reused first";
    DeletePhotoData(1);
    EXPECT_EQ(GetFilePhotoNum(), 2) << "once";
    // Packing closes the hole and keeps the order, so scores 2, 1, 0 without the 1 become 2, 0.
    SortPhotoData_Before(&pfile_wrk);
    EXPECT_EQ(Score(0), 2u);
    EXPECT_EQ(Score(1), 0u);
    EXPECT_EQ(GetFilePhotoState(2), 0);

    // Protection: only used records; removing it leaves the record used.
    EXPECT_EQ(SetFilePhotoProtect(5), 0);
    EXPECT_EQ(SetFilePhotoProtect(1), 1);
    EXPECT_EQ(pfile_wrk.protect, 1);
    // The protected photo goes to the front here and to the back in the next sort, which is why
    // number 1 names it again when its protection is removed.
    SortPhotoData_Protect(&pfile_wrk);
    EXPECT_EQ(Score(0), 0u);
    SortPhotoData_NonProtect(&pfile_wrk);
    EXPECT_EQ(Score(0), 2u);
    DelFilePhotoProtect(1);
    EXPECT_EQ(GetFilePhotoState(1), PFILE_USED);
    EXPECT_EQ(pfile_wrk.protect, 0);

    uint8_t copy[520];
    // The call takes no size, so the buffer must be large enough for all it writes.
    CopyPFileWrk(copy);
    EXPECT_EQ(std::memcmp(copy, GetCamPhotoFile(), sizeof copy), 0);
}

TEST_F(PhotoFile, TimeSortsOrderEqualYearsByMonthToSecond) {
    Add(1, {5, 3, 1, 10, 0, 0});
    Add(2, {5, 3, 1, 10, 0, 30});
    Add(3, {5, 12, 1, 0, 0, 0});
    Add(4, {4, 12, 31, 23, 59, 59});
    Add(5, {5, 3, 2, 0, 0, 0});
    SortPhotoData_NewTime(&pfile_wrk);
    // Photo 4 has the latest month and day but the earliest year, so it comes last; 3 wins on the
    // month, 5 on the day, and 2 beats 1 by thirty seconds.
    const uint32_t newest[5] = {3, 5, 2, 1, 4};
    for (int r = 0; r < 5; ++r) EXPECT_EQ(Score(r), newest[r]) << r;
    SortPhotoData_OldTime(&pfile_wrk);
    for (int r = 0; r < 5; ++r) EXPECT_EQ(Score(r), newest[4 - r]) << r;
}

TEST_F(PhotoFile, ScoreSortsCompareUnsigned) {
    Add(100);
    // Compared as a signed number this would sort below 7; unsigned it is the largest score.
    Add(-1);  // 0xFFFFFFFF
    Add(7);
    SortPhotoData_BigScore(&pfile_wrk);
    EXPECT_EQ(Score(0), 0xFFFFFFFFu);
    EXPECT_EQ(Score(1), 100u);
    EXPECT_EQ(Score(2), 7u);
    SortPhotoData_SmallScore(&pfile_wrk);
    EXPECT_EQ(Score(0), 7u);
    EXPECT_EQ(Score(2), 0xFFFFFFFFu);
}

}  // namespace PhotoFileCases
