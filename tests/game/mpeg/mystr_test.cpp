// The movie stream readers over a synthetic data set: the direct stream,
// the sound side's sector stream for compressed or unreadable files, and the
// looping reader that alternates between the stream and an in-memory copy
// loaded through the load queue.
#include "game/mpeg/mystr.h"

#include "game/file/fileload.h"
#include "game/system/heap.h"
#include "support/sound_system.h"
#include "vantor/vantor_movie_stream.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using TestSound::Bytes;

constexpr int kMovie = 40;     // its copy is file 41
constexpr int kPacked = 42;    // compressed: read through the sector stream
constexpr int kLooping = 43;   // its copy (file 44) is 100,000 bytes
constexpr int kMissing = 46;   // listed, but outside the data image
constexpr int kChunk = 16384;

// At namespace scope, as every data set of a program with more than one.
TestSound::System reader_files([](TestSound::DataSet& set) {
    set.Add(kMovie, TestSound::Noise(70000, 40));
    set.Add(kMovie + 1, TestSound::Noise(70000, 41));
    set.Add(kPacked, TestSound::Noise(50000, 42), true);
    set.Add(kLooping, TestSound::Noise(30000, 43));
    set.Add(kLooping + 1, TestSound::Noise(100000, 44));
    set.Add(kMissing, TestSound::Noise(5000, 46)).in_image = false;
    heapCtrlInit(GetSystemHeapWrkP(), 0x1000000, 0x1000000);
});

class MovieReaders : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(reader_files.Start());
        set = &reader_files.set;
        free_before = heapCtrlMemSize(GetSystemHeapWrkP());
    }
    void TearDown() override {
        PssLoopEnd();
        ASSERT_TRUE(TestSound::WaitUntil([] { return AllFileLoadIsEnd() == 1; }));
        EXPECT_EQ(heapCtrlMemSize(GetSystemHeapWrkP()), free_before);
    }
    Bytes Read(int (*read)(void*, int), int n = kChunk) {
        Bytes b(size_t(n), 0xCD);
        int got = 0;
        EXPECT_TRUE(TestSound::WaitUntil([&] { return (got = read(b.data(), n)) != 0; }));
        EXPECT_EQ(got, n);
        return b;
    }
    Bytes Head(int file, size_t from = 0, size_t n = kChunk) {
        const Bytes& bytes = set->File(uint32_t(file)).bytes;
        return Bytes(bytes.begin() + std::ptrdiff_t(from), bytes.begin() + std::ptrdiff_t(from + n));
    }
    TestSound::DataSet* set = nullptr;
    int free_before = 0;
};

TEST_F(MovieReaders, APlainMovieIsReadStraightFromTheImage) {
    ASSERT_EQ(MyStrStart(kMovie, 4, 8), 1);
    EXPECT_EQ(Vantor_MovieStreamIsOpen(), 1);
    EXPECT_EQ(Read(MyStrRead), Head(kMovie));
    EXPECT_EQ(Read(MyStrRead), Head(kMovie, kChunk));
    EXPECT_EQ(MyStrStop(), 1);
    EXPECT_EQ(Vantor_MovieStreamIsOpen(), 0);
}

TEST_F(MovieReaders, CompressedAndUnreadableMoviesUseTheSectorStream) {
    ASSERT_EQ(MyStrStart(kPacked, 4, 8), 1);
    EXPECT_EQ(Vantor_MovieStreamIsOpen(), 0);
    const Bytes& stored = set->File(kPacked).stored;
    EXPECT_EQ(Read(MyStrRead), Bytes(stored.begin(), stored.begin() + kChunk));
    EXPECT_EQ(Read(MyStrRead), Bytes(stored.begin() + kChunk, stored.begin() + 2 * kChunk));
    EXPECT_EQ(MyStrStop(), 1);
    EXPECT_EQ(TestSound::LogText().find("movie: file 42 not readable directly"), std::string::npos);

    ASSERT_EQ(MyStrStart(kMissing, 4, 8), 1);
    EXPECT_EQ(Vantor_MovieStreamIsOpen(), 0);
    EXPECT_NE(TestSound::LogText().find("movie: file 46 not readable directly -- using the IOP stream path"),
              std::string::npos);
    EXPECT_EQ(MyStrStop(), 1);
}

TEST_F(MovieReaders, TheLoopingReaderAlternatesBetweenStreamAndCopy) {
    ASSERT_EQ(PssLoopSet(kLooping, 4, 8), 1);
    ASSERT_TRUE(TestSound::WaitUntil([] { return PssLoopStart() == 1; }));
    EXPECT_EQ(Read(PssLoopRead), Head(kLooping));  // first from the stream

    PssLoopRewind();  // the copy: 6 whole chunks of 100,000 bytes, then nothing
    for (int k = 0; k < 6; ++k) EXPECT_EQ(Read(PssLoopRead), Head(kLooping + 1, size_t(k) * kChunk)) << k;
    Bytes rest(kChunk);
    EXPECT_EQ(PssLoopRead(rest.data(), kChunk), 0);
    EXPECT_EQ(PssLoopRead(rest.data(), kChunk), 0);

    PssLoopRewind();  // back to the stream, which restarted at the first rewind
    EXPECT_EQ(Read(PssLoopRead), Head(kLooping));
    PssLoopRewind();
    PssLoopRewind();  // two rewinds in a row: the stream again, from its start
    EXPECT_EQ(Vantor_MovieStreamIsOpen(), 1);
    EXPECT_EQ(Read(PssLoopRead), Head(kLooping));
    PssLoopRewind();
    EXPECT_EQ(Read(PssLoopRead), Head(kLooping + 1));  // the copy again from its start
}

TEST_F(MovieReaders, TheLoopStartsOnlyOnceTheCopyHasArrived) {
    // While the loader is busy the copy's load waits in the queue.
    ASSERT_TRUE(TestSound::RunOnLoader(kMovie, [] {
        EXPECT_EQ(PssLoopSet(kMovie, 4, 8), 1);
        EXPECT_EQ(PssLoopHeadIsLoaded(), 0);
        EXPECT_EQ(PssLoopStart(), 0);
        EXPECT_EQ(Vantor_MovieStreamIsOpen(), 0);
    }));
    ASSERT_TRUE(TestSound::WaitUntil([] { return PssLoopStart() == 1; }));
    EXPECT_EQ(Vantor_MovieStreamIsOpen(), 1);
    PssLoopRewind();
    EXPECT_EQ(Read(PssLoopRead), Head(kMovie + 1));
}

TEST_F(MovieReaders, EndingWhileTheCopyLoadsCancelsItBeforeFreeing) {
    ASSERT_TRUE(TestSound::RunOnLoader(kMovie, [] {
        EXPECT_EQ(PssLoopSet(kLooping, 4, 8), 1);
        PssLoopEnd();
    }));
    // TearDown checks that the copy's memory came back once the load left the
    // queue.
}

TEST_F(MovieReaders, TheCopyIsReadInTheChunksOfTheFirstRead) {
    PssLoopHeadLoad(kLooping);
    ASSERT_TRUE(TestSound::WaitUntil([] { return PssLoopHeadIsLoaded() == 1; }));
    EXPECT_EQ(PssLoopHeadRead(Bytes(16).data(), 16), 0);  // before a rewind
    EXPECT_EQ(PssLoopHeadRewind(), 1);
    EXPECT_EQ(PssLoopHeadRewind(), 0);
    PssLoopHeadSetChunk(40000);
    PssLoopHeadSetChunk(10);  // already set
    EXPECT_EQ(Read(PssLoopHeadRead, 40000), Head(kLooping + 1, 0, 40000));
    EXPECT_EQ(Read(PssLoopHeadRead, 40000), Head(kLooping + 1, 40000, 40000));
    Bytes more(40000);
    EXPECT_EQ(PssLoopHeadRead(more.data(), 40000), 0);
    PssLoopHeadRelease();
    EXPECT_EQ(PssLoopHeadRead(more.data(), 16), 0);
}

}  // namespace
