/*
 * Checks named regions, which present a byte range of a host file as a file of its own, and the
 * handles used for both regions and plain files. A region is registered first, then read by name
 * or through a handle that must be closed. Each case gets a fresh host file whose byte at position
 * i has the value i, so a value read back tells which host byte it came from.
 */
#include "vantor/vantor_file.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

namespace {

// A host file of 100 bytes 0..99 with a region "disc:/R" over bytes 40..59.
class FileRegions : public testing::Test {
protected:
    void SetUp() override {
        // mkdtemp replaces the X characters in place, so the template has to be a writable array.
        char tmpl[] = "/tmp/vantor-file-XXXXXX";
        dir = mkdtemp(tmpl);
        image = dir + "/image.iso";
        std::ofstream out(image, std::ios::binary);
        for (int i = 0; i < 100; ++i) out.put(static_cast<char>(i));
        // Closing flushes the bytes to disk before anything reads them through the region.
        out.close();
        Vantor_FileMapRegion("disc:/R", image.c_str(), 40, 20);
    }
    void TearDown() override {
        // The file goes first, since a directory must be empty to be removed.
        std::remove(image.c_str());
        std::remove(dir.c_str());
    }
    std::string dir, image;
};

TEST_F(FileRegions, ReadsAtOffsetsStayInsideTheRegion) {
    unsigned char buf[32] = {};
    // Offset 2 in the region is host byte 40 + 2 = 42. The result is 1 when all the bytes asked
    // for were read.
    EXPECT_EQ(Vantor_FileReadAt("disc:/R", 2, buf, 4), 1);
    EXPECT_EQ(buf[0], 42);
    EXPECT_EQ(buf[3], 45);

    std::fill(std::begin(buf), std::end(buf), 0xEE);
    // Only five bytes are left from offset 15. They are delivered, host bytes 55 to 59, but the
    // result is still 0. The 0xEE fill would be overwritten by 60 if the read ran on.
    EXPECT_EQ(Vantor_FileReadAt("disc:/R", 15, buf, 10), 0);  // runs past the end
    EXPECT_EQ(buf[0], 55);
    EXPECT_EQ(buf[4], 59);
    EXPECT_EQ(buf[5], 0xEE);  // nothing beyond the region

    std::fill(std::begin(buf), std::end(buf), 0xEE);
    EXPECT_EQ(Vantor_FileReadAt("disc:/R", 20, buf, 1), 0);  // starts past the end
    EXPECT_EQ(buf[0], 0xEE);

    EXPECT_EQ(Vantor_FileReadAt(image.c_str(), 98, buf, 2), 1);  // plain host path
    EXPECT_EQ(Vantor_FileReadAt(image.c_str(), 99, buf, 2), 0);  // short read
    EXPECT_EQ(Vantor_FileReadAt(nullptr, 0, buf, 1), 0);
    EXPECT_EQ(Vantor_FileReadAt("disc:/R", 0, nullptr, 1), 0);
}

TEST_F(FileRegions, SizesAndExactNameMatching) {
    EXPECT_EQ(Vantor_FileSize("disc:/R"), 20);
    EXPECT_EQ(Vantor_FileSize(image.c_str()), 100);
    EXPECT_EQ(Vantor_FileSize("disc:/r"), -1);   // other case: a host path
    EXPECT_EQ(Vantor_FileSize("disc:/R "), -1);  // trailing character: a host path
    EXPECT_EQ(Vantor_FileSize(nullptr), -1);

    Vantor_FileMapRegion("disc:/R", image.c_str(), 10, 5);  // re-registered: moved
    EXPECT_EQ(Vantor_FileSize("disc:/R"), 5);
    unsigned char b = 0;
    EXPECT_EQ(Vantor_FileReadAt("disc:/R", 0, &b, 1), 1);
    EXPECT_EQ(b, 10);

    // A missing host file does not show at registration; reading and opening are what fail.
    Vantor_FileMapRegion("disc:/gone", (dir + "/missing.iso").c_str(), 0, 10);
    EXPECT_EQ(Vantor_FileReadAt("disc:/gone", 0, &b, 1), 0);
    EXPECT_EQ(Vantor_FileOpen("disc:/gone", "rb"), nullptr);
}

TEST_F(FileRegions, HandlesSeekTellAndReadWithinTheRegion) {
    Vantor_File* f = Vantor_FileOpen("disc:/R", "wb");  // regions are always read-only
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(Vantor_FileTell(f), 0);
    EXPECT_EQ(Vantor_FileStreamSize(f), 20);
    // The origins 0, 1 and 2 are start, current position and end. Ten back from the end of 20 is
    // position 10, host byte 50, with ten bytes left for the larger read below.
    EXPECT_EQ(Vantor_FileSeek(f, -10, 2), 0);
    EXPECT_EQ(Vantor_FileTell(f), 10);
    unsigned char buf[32];
    EXPECT_EQ(Vantor_FileRead(f, buf, sizeof buf), 10u);
    EXPECT_EQ(buf[0], 50);
    EXPECT_EQ(Vantor_FileRead(f, buf, sizeof buf), 0u);
    EXPECT_EQ(Vantor_FileSeek(f, 5, 0), 0);
    EXPECT_EQ(Vantor_FileSeek(f, 3, 1), 0);
    EXPECT_EQ(Vantor_FileTell(f), 8);
    EXPECT_EQ(Vantor_FileWrite(f, buf, 1), 0u);
    Vantor_FileCloseHandle(f);

    // Without a handle each call reports failure in its own way, -1 or a count of 0, and closing
    // does nothing.
    EXPECT_EQ(Vantor_FileTell(nullptr), -1);
    EXPECT_EQ(Vantor_FileSeek(nullptr, 0, 0), -1);
    EXPECT_EQ(Vantor_FileStreamSize(nullptr), -1);
    EXPECT_EQ(Vantor_FileRead(nullptr, buf, 1), 0u);
    Vantor_FileCloseHandle(nullptr);
}

// A seek that would leave the region's start, or overflow, fails and leaves
// the handle where it was, so no byte before the region can be read.
TEST_F(FileRegions, SeeksBeforeTheRegionFailAndKeepThePosition) {
    Vantor_File* f = Vantor_FileOpen("disc:/R", "rb");
    ASSERT_NE(f, nullptr);
    // Every round starts at position 4, so the first three seeks each aim one byte before the
    // start: -1, 4 - 5 and 20 - 21.
    const struct {
        int64_t offset;
        int whence;
    } cases[] = {{-1, 0}, {-5, 1}, {-21, 2}, {INT64_MIN, 0}, {INT64_MIN, 1}, {INT64_MIN, 2}, {INT64_MAX, 0},
                 {INT64_MAX, 1}, {INT64_MAX, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.offset << " whence " << c.whence);
        // Set again each round because the read below moves the position to 5. Reading 44, host
        // byte 40 + 4, proves that the failed seek moved nothing.
        ASSERT_EQ(Vantor_FileSeek(f, 4, 0), 0);
        EXPECT_EQ(Vantor_FileSeek(f, c.offset, c.whence), -1);
        EXPECT_EQ(Vantor_FileTell(f), 4);
        unsigned char b = 0;
        EXPECT_EQ(Vantor_FileRead(f, &b, 1), 1u);
        EXPECT_EQ(b, 44);
    }
    // The first byte and the end are still reachable from every origin.
    EXPECT_EQ(Vantor_FileSeek(f, -20, 2), 0);
    EXPECT_EQ(Vantor_FileTell(f), 0);
    EXPECT_EQ(Vantor_FileSeek(f, 20, 0), 0);
    EXPECT_EQ(Vantor_FileSeek(f, -20, 1), 0);
    EXPECT_EQ(Vantor_FileTell(f), 0);
    EXPECT_EQ(Vantor_FileSeek(f, 25, 0), 0);  // past the end, as files allow: nothing to read
    unsigned char buf[8];
    EXPECT_EQ(Vantor_FileRead(f, buf, sizeof buf), 0u);
    Vantor_FileCloseHandle(f);
}

TEST_F(FileRegions, PlainFilesWriteAndReadBack) {
    const std::string path = dir + "/plain.bin";
    Vantor_File* f = Vantor_FileOpen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(Vantor_FileWrite(f, "abcdef", 6), 6u);
    // Closing writes out buffered data, so the second handle sees all six bytes.
    Vantor_FileCloseHandle(f);
    f = Vantor_FileOpen(path.c_str(), "rb");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(Vantor_FileStreamSize(f), 6);
    EXPECT_EQ(Vantor_FileSeek(f, -2, 2), 0);
    char buf[4] = {};
    // Two bytes remain after the seek, so a request for four returns a short count.
    EXPECT_EQ(Vantor_FileRead(f, buf, 4), 2u);
    EXPECT_EQ(std::string(buf, 2), "ef");
    Vantor_FileCloseHandle(f);
    // Removed here because TearDown deletes only the image and could not remove a directory that
    // still holds this file.
    std::remove(path.c_str());
}

}  // namespace
