/*
 * Checks the queries on the game's file table: size, sector count, compressed size, start sector,
 * label, name and path by file number, and the search by bare name. The fixture builds an
 * eight-entry table in memory and hands it to the reader, which holds the current table as shared
 * state between calls, so the queries take no table argument. Later cases swap in altered, reduced
 * or damaged tables through cddatSetHeader and ask the same queries again. A number without an
 * entry has fixed answers: size -1, other numbers 0, name "error" and an empty path.
 */
#include "game/file/filetable.h"

#include "support/gamedata.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

using namespace TestData;

class FileTable : public ::testing::Test {
protected:
    void SetUp() override {
        TableSpec spec;
        spec.count = 8;
        // The second field packs two values: bit 0 marks a compressed file and the bits above it
        // hold the compressed size. Here (100 << 1) | 1 is 201, which reads back as size 100 and
        // flag 1.
        spec.files[0] = {1, (100u << 1) | 1, 7, 3, "movie/", "op.pss"};
        spec.files[1] = {16, 16u << 1, 9, 0, "a/", "same.bin"};
        spec.files[2] = {2049, 2049u << 1, 11, 255, "b/", "same.bin"};
        spec.files[3] = {0xFFFFFFF0u, 0, 0, 0, "", "huge"};
        spec.files[5] = {0x7FFFFFF0u, 0, 0, 0, "", "largest"};
        // Rounding up to 16 leaves 0x7FFFFFF0 unchanged but turns 0x7FFFFFF1 into 0x80000000, one
        // more than an int can hold.
        spec.files[6] = {0x7FFFFFF1u, 0, 0, 0, "", "rounds past"};
        spec.files[7] = {0x80000000u, 0, 0, 0, "", "2 GiB"};
        table_ = BuildTable(spec);
        // The prefix set here outlives a change of table: names still start with it after a test
        // calls cddatSetHeader.
        cddatInit("host0:", table_.data(), table_.size());
    }
    // Runs before table_ is destroyed, so the reader's shared state does not carry this table into
    // the next test.
    void TearDown() override { cddatSetHeader(nullptr, 0); }

    std::vector<uint8_t> table_;
};

TEST_F(FileTable, SizesSectorsAndFlags) {
    EXPECT_EQ(GetFileNum(), 8);
    // Sizes round up to 16 bytes and sectors hold 2048: 2049 becomes 2064 bytes and so takes 2
    // sectors.
    struct Case {
        int n, size, sectors, cmp_size, cmp, start, label;
    } cases[] = {
        {0, 16, 1, 100, 1, 7, 3},
        {1, 16, 1, 16, 0, 9, 0},
        {2, 2064, 2, 2049, 0, 11, 255},
        {4, -1, 0, 0, 0, 0, 0},  // size 0xFFFFFFFF: no such file
        // Sizes are never negative: one whose rounded form does not fit an
        // int counts as absent.
        {5, 0x7FFFFFF0, 0x100000, 0, 0, 0, 0},
        {6, -1, 0, 0, 0, 0, 0},
        {3, -1, 0, 0, 0, 0, 0},
        {7, -1, 0, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GetFileSize(c.n), c.size) << c.n;
        EXPECT_EQ(GetFileSectorSize(c.n), c.sectors) << c.n;
        EXPECT_EQ(GetFileCmpSize(c.n), c.cmp_size) << c.n;
        EXPECT_EQ(cddatIsCmpFile(c.n), c.cmp) << c.n;
        EXPECT_EQ(GetFileStartSector(c.n), c.start) << c.n;
        EXPECT_EQ(GetFileExtLabel(c.n), c.label) << c.n;
    }
}

TEST_F(FileTable, NamesAndPaths) {
    EXPECT_STREQ(GetFileName(0), "host0:movie/op.pss");
    char buffer[256];
    GetFileNameBuffer(2, buffer);
    EXPECT_STREQ(buffer, "host0:b/same.bin");
    // Files 1 and 2 share this name and the lower number wins. The match is case-sensitive and
    // leaves out the directory.
    EXPECT_EQ(cddatSearchFileName("same.bin"), 1);
    EXPECT_EQ(cddatSearchFileName("SAME.BIN"), -1);
    EXPECT_EQ(cddatSearchFileName("movie/op.pss"), -1);

    char path[64] = "x";
    // Unlike GetFileName, this gives the path without the device prefix.
    Vantor_CdFilePath(0, path, sizeof path);
    EXPECT_STREQ(path, "movie/op.pss");
    char four[4];
    // The text is cut to fit with its terminator: four bytes hold "mov" and a NUL.
    Vantor_CdFilePath(0, four, sizeof four);
    EXPECT_STREQ(four, "mov");
    // 8 equals the count, so it is the first number past the end.
    for (int n : {8, -1}) {
        std::strcpy(path, "x");
        Vantor_CdFilePath(n, path, sizeof path);
        EXPECT_STREQ(path, "") << n;
    }
    std::strcpy(path, "keep");
    // With a size of 0 there is no room even for a NUL, so the buffer must stay untouched.
    Vantor_CdFilePath(0, path, 0);
    EXPECT_STREQ(path, "keep");
}

TEST_F(FileTable, NumbersOutsideTheCountAreAbsent) {
    // The tables hold elements for 8 files, but the count says 2.
    std::vector<uint8_t> t = table_;
    // Byte 12 holds the file count. The entries from 2 up are still intact, so only the count can
    // make them absent.
    PutU32(t, 12, 2);
    cddatSetHeader(t.data(), t.size());
    EXPECT_EQ(GetFileSize(1), 16);
    char buffer[256];
    for (int n : {2, 7, -1}) {
        EXPECT_EQ(GetFileSize(n), -1) << n;
        EXPECT_EQ(GetFileSectorSize(n), 0) << n;
        EXPECT_EQ(GetFileCmpSize(n), 0) << n;
        EXPECT_EQ(cddatIsCmpFile(n), 0) << n;
        EXPECT_EQ(GetFileStartSector(n), 0) << n;
        EXPECT_EQ(GetFileExtLabel(n), 0) << n;
        EXPECT_STREQ(GetFileName(n), "error") << n;
        GetFileNameBuffer(n, buffer);
        EXPECT_STREQ(buffer, "error") << n;
        Vantor_CdFilePath(n, buffer, sizeof buffer);
        EXPECT_STREQ(buffer, "") << n;
    }
    EXPECT_EQ(cddatSearchFileName("same.bin"), 1);
    // This name belongs to entry 5, so the search must stop at the count too.
    EXPECT_EQ(cddatSearchFileName("largest"), -1);
}

TEST_F(FileTable, MissingTablesAndImageFlag) {
    TableSpec spec;
    spec.count = 2;
    spec.files[0] = {100, (50u << 1) | 1, 5, 9, "d/", "f"};
    spec.labels = spec.cmp_sizes = spec.names = spec.sectors = false;
    const std::vector<uint8_t> bare = BuildTable(spec);
    cddatSetHeader(bare.data(), bare.size());
    EXPECT_EQ(GetFileSize(0), 112);
    EXPECT_EQ(GetFileCmpSize(0), 0);
    EXPECT_EQ(cddatIsCmpFile(0), 0);
    EXPECT_EQ(GetFileStartSector(0), 0);
    EXPECT_EQ(GetFileExtLabel(0), 0);
    EXPECT_STREQ(GetFileName(0), "error");
    EXPECT_EQ(cddatSearchFileName("f"), -1);

    // Without the image flag, sizes would come from the sound side, which
    // answers nothing: with a name table the file counts as absent.
    spec.names = spec.cmp_sizes = spec.sectors = true;
    // Labels stay switched off from the first half; names, compressed sizes and sectors are back.
    spec.image_flag = 0;
    const std::vector<uint8_t> unflagged = BuildTable(spec);
    cddatSetHeader(unflagged.data(), unflagged.size());
    EXPECT_EQ(GetFileSize(0), -1);
    EXPECT_EQ(GetFileSectorSize(0), 0);
    EXPECT_EQ(GetFileCmpSize(0), 0);
    // The compressed flag still comes from the table's own word, although the compressed size
    // beside it now reads as 0.
    EXPECT_EQ(cddatIsCmpFile(0), 1);
    EXPECT_EQ(GetFileStartSector(0), 0);
    EXPECT_STREQ(GetFileName(0), "host0:d/f");
}

TEST_F(FileTable, NoTableAnswersAbsent) {
    // A null table and one of 47 bytes must answer alike. In the second pass the pointer is good
    // and only the stated size is too short.
    for (size_t size : {size_t{0}, size_t{47}}) {
        cddatSetHeader(size ? table_.data() : nullptr, size);
        EXPECT_EQ(GetFileNum(), 0);
        EXPECT_EQ(GetFileSize(0), -1);
        EXPECT_EQ(GetFileSectorSize(0), 0);
        EXPECT_EQ(GetFileCmpSize(0), 0);
        EXPECT_EQ(cddatIsCmpFile(0), 0);
        EXPECT_EQ(GetFileStartSector(0), 0);
        EXPECT_EQ(GetFileExtLabel(0), 0);
        EXPECT_EQ(cddatSearchFileName("op.pss"), -1);
        EXPECT_STREQ(GetFileName(0), "error");
        char path[8] = "x";
        Vantor_CdFilePath(0, path, sizeof path);
        EXPECT_STREQ(path, "");
    }
}

TEST_F(FileTable, HostileOffsetsStayInsideTheTable) {
    std::vector<uint8_t> t = table_;
    const TableLayout layout = LayoutOf(t);
    // A count far beyond the elements present, tables and strings pointing
    // past the end, a name without its NUL inside the file.
    PutU32(t, 12, 0x7FFFFFFF);
    // Name records are 8 bytes, two string offsets each. This breaks the second offset of file 1;
    // the next line points the first offset of file 2 at the last byte, which then becomes a 'z'
    // with no NUL after it.
    PutU32(t, layout.names + 8 * 1 + 4, 0xFFFFFFF0u);
    PutU32(t, layout.names + 8 * 2, static_cast<uint32_t>(t.size() - 1));
    t.back() = 'z';
    // Moves the start-sector table to 6 bytes before the end: element 0 fits in 4 of them, while
    // element 1 would need 2 bytes beyond the table.
    PutU32(t, 32, static_cast<uint32_t>(t.size() - 6));
    PutU32(t, 20, 0xFFFFFFFFu);
    // Under ASan, reading one byte past this copy is caught.
    std::vector<uint8_t> exact(t.begin(), t.end());
    cddatSetHeader(exact.data(), exact.size());
    EXPECT_EQ(GetFileNum(), 0x7FFFFFFF);
    EXPECT_EQ(GetFileStartSector(0), static_cast<int>(t[t.size() - 6] | t[t.size() - 5] << 8 |
                                                     t[t.size() - 4] << 16 | t[t.size() - 3] << 24));
    EXPECT_EQ(GetFileStartSector(1), 0);
    EXPECT_EQ(GetFileExtLabel(0), 0);
    EXPECT_STREQ(GetFileName(1), "error");
    EXPECT_STREQ(GetFileName(2), "error");
    // 100000 is below the false count, so the element's position has to be checked against the
    // table size as well.
    EXPECT_EQ(GetFileSize(100000), -1);
    EXPECT_EQ(GetFileSize(-5), -1);
    EXPECT_EQ(cddatSearchFileName("nothing"), -1);
    EXPECT_EQ(cddatSearchFileName("op.pss"), 0);
    char path[32];
    Vantor_CdFilePath(100000, path, sizeof path);
    EXPECT_STREQ(path, "");
}

}  // namespace
