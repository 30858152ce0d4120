// The file-load service over a synthetic data folder: loose files, the data
// image, compressed files and files found nowhere.
#include "game/file/load_service.h"

#include "ps2/libsd.h"
#include "support/child.h"
#include "support/gamedata.h"
#include "support/sound_system.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

using TestSound::Bytes;

using TestSound::Noise;
using TestSound::Text;

uint32_t Round16(size_t n) { return uint32_t((n + 15) & ~size_t(15)); }

// The data set of these cases, which the program's others share: the data
// folder is found once per process. Two loose copies differ from the files
// the table lists.
TestSound::System service_files(
    [](TestSound::DataSet& set) {
        auto& image_and_loose = set.Add(1, Noise(5000, 1));
        image_and_loose.loose = true;
        set.Add(2, Noise(3000, 2));  // image only
        set.Add(3, Text(70000), true).loose = true;  // compressed, with a decoded copy
        set.Add(4, Text(50000), true);               // compressed, image only
        set.Add(5, Noise(4000, 5)).in_image = false;  // nowhere
        set.Add(6, Noise(100, 6));                    // loose copy shorter than the table says
        set.Add(7, Noise(8192, 7));                   // for sound memory
    },
    [](const std::filesystem::path& folder) {
        TestData::WriteFile(folder / "bin/data/f1.bin", Noise(5000, 100));
        TestData::WriteFile(folder / "bin/data/f6.bin", Noise(60, 6));
    });

TestSound::System& D() {
    EXPECT_TRUE(service_files.Start());
    return service_files;
}

// The request the load queue makes for a whole file.
Vantor_FileLoadRequest Whole(uint32_t number, void* destination) {
    const TestSound::DataFile& f = D().set.File(number);
    static std::string path;
    path = f.dir + f.name;
    Vantor_FileLoadRequest r{};
    r.destination = uint64_t(uintptr_t(destination));
    r.total = int32_t(f.compressed ? f.stored.size() : Round16(f.bytes.size()));
    r.bytes = r.total;
    r.sector = int32_t(f.sector);
    r.plain_name = f.compressed ? "" : path.c_str();
    r.compressed_name = f.compressed ? path.c_str() : "";
    r.table_size = int32_t(Round16(f.bytes.size()));
    r.compressed = f.compressed;
    r.file = int32_t(number);
    return r;
}

Bytes Padded(const Bytes& b, size_t n) {
    Bytes out = b;
    out.resize(n, 0);
    return out;
}

TEST(FileLoad, LooseFileWinsOverTheImageAndAShortOneIsPaddedWithZeros) {
    D();
    Bytes out(5008, 0xEE);
    const Vantor_FileLoadRequest whole = Whole(1, out.data());
    EXPECT_EQ(Vantor_FileLoadServe(&whole), 5008);
    EXPECT_EQ(out, Padded(Noise(5000, 100), 5008));

    Bytes short_out(112, 0xEE);
    const Vantor_FileLoadRequest r = Whole(6, short_out.data());
    EXPECT_EQ(Vantor_FileLoadServe(&r), 112);
    EXPECT_EQ(short_out, Padded(Noise(60, 6), 112));
}

TEST(FileLoad, ImageReadsResumeAtTheOffsetAndSector) {
    D();
    const Bytes& want = D().set.File(2).bytes;
    Bytes out(Round16(want.size()), 0xEE);
    Vantor_FileLoadRequest r = Whole(2, out.data());
    // An interruption after 2048 bytes: the rest from the next sector.
    r.offset = 2048;
    r.destination += 2048;
    r.bytes = r.total - 2048;
    r.sector += 1;
    EXPECT_EQ(Vantor_FileLoadServe(&r), r.total - 2048);
    EXPECT_TRUE(std::equal(want.begin() + 2048, want.end(), out.begin() + 2048));
    EXPECT_EQ(out[0], 0xEE);
}

TEST(FileLoad, CompressedFilesArriveDecoded) {
    D();
    // A decoded loose copy is read as it stands and counts as the whole stored size.
    const TestSound::DataFile& loose = D().set.File(3);
    Bytes out(Round16(loose.bytes.size()), 0xEE);
    Vantor_FileLoadRequest r = Whole(3, out.data());
    EXPECT_EQ(Vantor_FileLoadServe(&r), int(loose.stored.size()));
    EXPECT_EQ(out, Padded(loose.bytes, out.size()));

    // Only in the image: the container is decoded, the rest up to the table size is 0.
    const TestSound::DataFile& packed = D().set.File(4);
    Bytes out4(Round16(packed.bytes.size()) + 16, 0xEE);
    r = Whole(4, out4.data());
    EXPECT_EQ(Vantor_FileLoadServe(&r), int(packed.stored.size()));
    EXPECT_TRUE(std::equal(packed.bytes.begin(), packed.bytes.end(), out4.begin()));
    EXPECT_EQ(out4[Round16(packed.bytes.size()) + 3], 0xEE);  // nothing past the table size
}

TEST(FileLoad, ACorruptContainerCountsAsMissing) {
    D();
    const TestSound::DataFile& packed = D().set.File(4);
    Bytes out(Round16(packed.bytes.size()), 0xEE);
    Vantor_FileLoadRequest r = Whole(4, out.data());
    r.table_size = 1000;  // the decoded size no longer fits
    TestData::LogCapture log;
    EXPECT_EQ(Vantor_FileLoadServe(&r), r.bytes);
    EXPECT_TRUE(std::all_of(out.begin(), out.begin() + 1000, [](uint8_t b) { return b == 0; }));
    EXPECT_EQ(out[1000], 0xEE);
    EXPECT_TRUE(log.Contains("Vantor file load missing: file_no[4]")) << log.All();
}

// The 256 lines are the process's: the other cases run before this one use
// some, so it runs in a child started for it.
void MissingFilesZeroFilledAndLogged() {
    D();
    TestData::LogCapture log;
    for (int i = 0; i < 300; ++i) {
        Bytes out(4000, 0xEE);
        const Vantor_FileLoadRequest r = Whole(5, out.data());
        ASSERT_EQ(Vantor_FileLoadServe(&r), r.bytes);
        ASSERT_TRUE(std::all_of(out.begin(), out.end(), [](uint8_t b) { return b == 0; }));
    }
    const std::string all = log.All();
    size_t lines = 0;
    for (size_t at = all.find("Vantor file load missing"); at != std::string::npos;
         at = all.find("Vantor file load missing", at + 1))
        ++lines;
    // 256 in the process; another test of this program may have used one.
    EXPECT_LE(lines, 256u);
    EXPECT_GE(lines, 255u);
    EXPECT_TRUE(log.Contains("file_no[5] sector[1048576] size[fa0] cmp[0] raw_size[fa0] [bin/data/f5.bin] []"))
        << all.substr(0, 300);
}

TEST_CHILD_ACTION("file-load-missing", MissingInChild) {
    MissingFilesZeroFilledAndLogged();
    return TestChild::ChecksStatus();
}

TEST(FileLoad, MissingFilesAreZeroFilledAndLoggedAtMost256Times) {
    EXPECT_TRUE(TestChild::Passed("file-load-missing"));
}

TEST(FileLoad, SoundMemoryLoadsStayInsideSoundMemory) {
    D();
    Vantor_FileLoadRequest r = Whole(7, nullptr);
    r.sound_memory = 1;
    r.destination = 0x10000;
    EXPECT_EQ(Vantor_FileLoadServe(&r), 8192);
    EXPECT_EQ(Bytes(Vantor_SpuRamPointer(0x10000, 8192), Vantor_SpuRamPointer(0x10000, 8192) + 8192),
              D().set.File(7).bytes);

    TestData::LogCapture log;
    r.destination = 0x1FF000;
    EXPECT_EQ(Vantor_FileLoadServe(&r), 0);
    EXPECT_TRUE(log.Contains("Vantor file load: SPU address 1ff000 + 2000 is outside SPU RAM [bin/data/f7.bin]"))
        << log.All();
}

TEST(FileLoad, ReadDataFillsAHostBufferOrNothing) {
    D();
    Bytes out(3008, 0xEE);
    int size = -1;
    const Vantor_FileLoadRequest r = Whole(2, nullptr);
    EXPECT_EQ(Vantor_FileLoadReadData(&r, out.data(), &size), 1);
    EXPECT_EQ(size, 3008);
    EXPECT_EQ(out, Padded(D().set.File(2).bytes, 3008));

    Bytes none(4000, 0xEE);
    TestData::LogCapture log;
    const Vantor_FileLoadRequest missing = Whole(5, nullptr);
    EXPECT_EQ(Vantor_FileLoadReadData(&missing, none.data(), &size), 0);
    EXPECT_EQ(size, 0);
    EXPECT_TRUE(std::all_of(none.begin(), none.end(), [](uint8_t b) { return b == 0xEE; }));
    EXPECT_FALSE(log.Contains("Vantor file load missing"));
}

}  // namespace
