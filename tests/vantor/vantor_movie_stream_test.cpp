// Movie streams over a loose file, a range of the data image and a range of
// a disc image's data image. The data folder is fixed per process, so each
// data form runs in a child process of its own.
#include "vantor/vantor_movie_stream.h"

#include "vantor/vantor_log.h"

#include "support/gamedata.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

using namespace TestData;

constexpr int kSector = 100;
constexpr int kMovieBytes = 5000;

std::vector<uint8_t> ReadStream(int total, int block) {
    std::vector<uint8_t> out;
    std::vector<uint8_t> buf(static_cast<size_t>(block));
    while (static_cast<int>(out.size()) < total) {
        EXPECT_EQ(Vantor_MovieStreamRead(buf.data(), block), block);
        out.insert(out.end(), buf.begin(), buf.end());
    }
    out.resize(static_cast<size_t>(total));
    return out;
}

std::vector<uint8_t> ImageRange() {
    std::vector<uint8_t> bytes(kMovieBytes);
    for (int i = 0; i < kMovieBytes; ++i) bytes[i] = Pattern(uint64_t{kSector} * 2048 + i);
    return bytes;
}

std::string LogText() {
    Vantor_LogFlush();
    return ReadText(Vantor_LogPath());
}

// A data folder whose image holds the movie at sector 100, plus the same
// bytes as a loose file of the extracted tree.
void MakeData(const fs::path& folder) {
    MakeDataFolder(folder);
    WriteFile(folder / "bin/data/movie/op.pss", ImageRange());
}

TEST(MovieStream, LooseFileAndImageRangeGiveTheSameBytes) {
    TempDir data;
    MakeData(data.path());
    RunIsolated([&] {
        setenv("VANTOR_DATA_DIR", data.path().c_str(), 1);
        const Vantor_MovieStreamSource loose{"host0:bin/data/movie/op.pss", kSector, kMovieBytes};
        ASSERT_EQ(Vantor_MovieStreamOpen(&loose), 1);
        EXPECT_EQ(ReadStream(kMovieBytes, 2048), ImageRange());
        const Vantor_MovieStreamSource ranged{"host0:bin/data/movie/none.pss", kSector, kMovieBytes};
        ASSERT_EQ(Vantor_MovieStreamOpen(&ranged), 1);
        EXPECT_EQ(ReadStream(kMovieBytes, 1000), ImageRange());
        EXPECT_NE(LogText().find("[movie] stream: IMG_BD.BIN sector 100 (offset 204800), 5000 bytes"),
                  std::string::npos);

        // A size of 0 leaves the open stream alone.
        const Vantor_MovieStreamSource nothing{"host0:bin/data/movie/op.pss", kSector, 0};
        EXPECT_EQ(Vantor_MovieStreamOpen(&nothing), 0);
        EXPECT_EQ(Vantor_MovieStreamIsOpen(), 1);
        Vantor_MovieStreamClose();
        EXPECT_EQ(Vantor_MovieStreamIsOpen(), 0);
        Vantor_MovieStreamClose();

        // No loose file and sector 0: no stream, the image is not opened.
        const Vantor_MovieStreamSource unplaced{"host0:none.pss", 0, kMovieBytes};
        EXPECT_EQ(Vantor_MovieStreamOpen(&unplaced), 0);
        // A sector at the image's end.
        const Vantor_MovieStreamSource past{"host0:none.pss", 104, kMovieBytes};
        EXPECT_EQ(Vantor_MovieStreamOpen(&past), 0);
        EXPECT_EQ(Vantor_MovieStreamIsOpen(), 0);
        EXPECT_NE(LogText().find("movie: sector 104 is past the end of IMG_BD.BIN"), std::string::npos);
    });
}

TEST(MovieStream, LooseFileShorterThanTheTableSizeIsPadded) {
    TempDir data;
    MakeData(data.path());
    WritePatternFile(data.path() / "bin/data/movie/short.pss", 1000);
    RunIsolated([&] {
        setenv("VANTOR_DATA_DIR", data.path().c_str(), 1);
        const Vantor_MovieStreamSource file{"host0:bin/data/movie/short.pss", 0, 1008};
        ASSERT_EQ(Vantor_MovieStreamOpen(&file), 1);
        std::vector<uint8_t> buf(2048, 0xAA);
        EXPECT_EQ(Vantor_MovieStreamRead(buf.data(), 2048), 2048);
        for (int i = 0; i < 1000; ++i) ASSERT_EQ(buf[i], Pattern(i)) << i;
        for (int i = 1000; i < 2048; ++i) ASSERT_EQ(buf[i], 0) << i;
        std::fill(buf.begin(), buf.end(), 0xAA);
        EXPECT_EQ(Vantor_MovieStreamRead(buf.data(), 2048), 2048);
        EXPECT_EQ(std::count(buf.begin(), buf.end(), 0), 2048);
        EXPECT_EQ(Vantor_MovieStreamRead(buf.data(), -1), 0);
        EXPECT_EQ(Vantor_MovieStreamRead(nullptr, 16), 0);
        Vantor_MovieStreamClose();
        // Without a stream a read is all zeros.
        std::fill(buf.begin(), buf.end(), 0xAA);
        EXPECT_EQ(Vantor_MovieStreamRead(buf.data(), 64), 64);
        EXPECT_EQ(std::count(buf.begin(), buf.begin() + 64, 0), 64);
        EXPECT_EQ(buf[64], 0xAA);
        EXPECT_NE(LogText().find("[movie] stream: named file 'host0:bin/data/movie/short.pss', 1000 bytes (table says "
                                 "1008)"),
                  std::string::npos);
    });
}

TEST(MovieStream, DiscImageRange) {
    TempDir work, user;
    MakeDataFolder(work.path() / "src");
    const fs::path iso = work.path() / "game.iso";
    ASSERT_TRUE(MakeIso(work.path() / "src", iso));
    WriteText(user.path() / "vantor.ini", "[paths]\ndata_folder = " + iso.string() + "\n");
    RunIsolated([&] {
        setenv("VANTOR_USER_DIR", user.folder().c_str(), 1);
        unsetenv("VANTOR_DATA_DIR");
        const Vantor_MovieStreamSource ranged{"host0:bin/data/movie/op.pss", kSector, kMovieBytes};
        ASSERT_EQ(Vantor_MovieStreamOpen(&ranged), 1);
        EXPECT_EQ(ReadStream(kMovieBytes, 4096), ImageRange());
        // The region ends with the data image: what lies beyond reads as zeros.
        const Vantor_MovieStreamSource tail{"host0:none", 103, 4096};
        ASSERT_EQ(Vantor_MovieStreamOpen(&tail), 1);
        const std::vector<uint8_t> bytes = ReadStream(4096, 4096);
        EXPECT_EQ(bytes[2047], Pattern(103 * 2048 + 2047));
        EXPECT_EQ(std::count(bytes.begin() + 2048, bytes.end(), 0), 2048);
    });
}

}  // namespace
