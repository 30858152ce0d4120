#include "vantor/vantor_iso.h"

#include "support/gamedata.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <new>

// The largest single allocation made while g_watch is set: a folder extent
// that cannot be read must cost no buffer of its claimed size.
static std::atomic<bool> g_watch{false};
static std::atomic<size_t> g_largest{0};

void* operator new(size_t size) {
    if (g_watch.load(std::memory_order_relaxed) && size > g_largest.load(std::memory_order_relaxed)) g_largest = size;
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
// g++ cannot see that the pointers come from the operator new above.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop

namespace {

using namespace TestData;
using VantorIso9660::Entry;
using VantorIso9660::Image;

class IsoImage : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        dir_ = new TempDir();
        const fs::path src = dir_->path() / "src";
        WriteText(src / "MURA3.FHD", "table");
        WriteText(src / "lower.txt", "lower case name");
        WritePatternFile(src / "Sub/deeper/Big.bin", 5000);
        // Enough long names that the root directory spans several sectors,
        // each padded with zero bytes at its end.
        for (int i = 10; i < 90; ++i) WriteText(src / ("LONG_NAME_NUMBER_" + std::to_string(i)), "x");
        iso_ = dir_->path() / "t.iso";
        ASSERT_TRUE(MakeIso(src, iso_));
    }
    static void TearDownTestSuite() { delete dir_; }

    // A copy of the image with `patch` applied to its bytes.
    static fs::path Patched(const char* name, const std::function<void(std::vector<uint8_t>&)>& patch) {
        std::vector<uint8_t> bytes = ReadFile(iso_);
        patch(bytes);
        const fs::path out = dir_->path() / name;
        WriteFile(out, bytes);
        return out;
    }

    static TempDir* dir_;
    static fs::path iso_;
};

TempDir* IsoImage::dir_ = nullptr;
fs::path IsoImage::iso_;

TEST_F(IsoImage, NamesMatchIgnoringCaseVersionsAndSeparators) {
    Image image;
    ASSERT_EQ(image.Open(iso_.string()), 0);
    EXPECT_EQ(image.BlockSize(), 2048u);
    Entry e;
    for (const char* path :
         {"Sub/deeper/Big.bin", "sub\\DEEPER\\big.bin;1", "//Sub//deeper/Big.bin.", "/SUB/deeper/BIG.BIN/"}) {
        ASSERT_TRUE(image.Find(path, &e)) << path;
        EXPECT_EQ(e.name, "Big.bin") << path;
        EXPECT_EQ(e.size, 5000u);
        EXPECT_FALSE(e.directory);
    }
    // A file over several blocks reads back whole from its extent.
    std::vector<uint8_t> bytes(5000);
    ASSERT_TRUE(image.Read(e.offset, bytes.data(), bytes.size()));
    for (size_t i = 0; i < bytes.size(); ++i) ASSERT_EQ(bytes[i], Pattern(i)) << i;

    ASSERT_TRUE(image.Find("LOWER.TXT", &e));
    EXPECT_EQ(e.name, "lower.txt");
    ASSERT_TRUE(image.Find("sub", &e));
    EXPECT_TRUE(e.directory);
    ASSERT_TRUE(image.Find("", &e));
    EXPECT_TRUE(e.directory);
    EXPECT_TRUE(image.Find("long_name_number_89", &e));
    EXPECT_FALSE(image.Find("Sub/missing", &e));
    EXPECT_FALSE(image.Find("lower.txt/x", &e));
    // Stepping up is never a lookup.
    EXPECT_FALSE(image.Find("Sub/../lower.txt", &e));
    EXPECT_FALSE(image.Find("Sub/./deeper", &e));
}

TEST_F(IsoImage, ListingSkipsDotEntriesAndSpansSectors) {
    Image image;
    ASSERT_EQ(image.Open(iso_.string()), 0);
    const std::vector<Entry> root = image.List(image.Root());
    EXPECT_EQ(root.size(), 83u);
    EXPECT_GT(image.Root().size, 2048u);
    for (const Entry& e : root) EXPECT_EQ(e.name.find(';'), std::string::npos) << e.name;
    EXPECT_TRUE(image.List(Entry{"plain", 0, 10, false}).empty());
    // Reads that leave the image fail.
    uint8_t b;
    EXPECT_FALSE(image.Read(image.Size(), &b, 1));
    EXPECT_TRUE(image.Read(image.Size() - 1, &b, 1));
}

TEST_F(IsoImage, FolderExtentsPastTheImageCostNothing) {
    Image image;
    ASSERT_EQ(image.Open(iso_.string()), 0);
    // A hostile record may claim up to 16 MiB for a folder near the end of
    // the image; every lookup step through it would make that buffer.
    const uint64_t claimed = 16u * 1024u * 1024u;
    for (const uint64_t offset : {image.Size() - 2048, image.Size(), image.Size() + 2048, ~uint64_t{0} - 10}) {
        g_largest = 0;
        g_watch = true;
        const bool empty = image.List(Entry{"far", offset, claimed, true}).empty();
        g_watch = false;
        EXPECT_TRUE(empty) << offset;
        EXPECT_LT(g_largest.load(), size_t{65536}) << offset;
    }
}

TEST_F(IsoImage, OpenResults) {
    Image image;
    EXPECT_EQ(image.Open((dir_->path() / "missing.iso").string()), 1);
    WriteFile(dir_->path() / "small.bin", std::vector<uint8_t>(34815, 0));
    EXPECT_EQ(image.Open((dir_->path() / "small.bin").string()), 2);
    WriteFile(dir_->path() / "empty.bin", {});
    EXPECT_EQ(image.Open((dir_->path() / "empty.bin").string()), 2);
    WriteFile(dir_->path() / "zeros.bin", std::vector<uint8_t>(40000, 0));
    EXPECT_EQ(image.Open((dir_->path() / "zeros.bin").string()), 2);

    const size_t pvd = 32768;
    struct Case {
        uint16_t block;
        int result;
    } cases[] = {{1024, 0}, {512, 0}, {3000, 2}, {256, 2}};
    for (const Case& c : cases) {
        const fs::path p = Patched("block.iso", [&](std::vector<uint8_t>& b) {
            b[pvd + 128] = static_cast<uint8_t>(c.block);
            b[pvd + 129] = static_cast<uint8_t>(c.block >> 8);
        });
        EXPECT_EQ(image.Open(p.string()), c.result) << c.block;
    }
    // A supplementary descriptor ahead of the primary one is passed over.
    const fs::path swapped = Patched("swapped.iso", [&](std::vector<uint8_t>& b) {
        std::vector<uint8_t> primary(b.begin() + pvd, b.begin() + pvd + 2048);
        std::vector<uint8_t> next(b.begin() + pvd + 2048, b.begin() + pvd + 4096);
        ASSERT_EQ(next[0], 255);  // xorriso writes only the primary and the terminator
        std::copy(primary.begin(), primary.end(), b.begin() + pvd + 2048);
        b[pvd] = 2;
        b.resize(b.size() + 2048);
        std::copy(next.begin(), next.end(), b.begin() + pvd + 4096);
    });
    ASSERT_EQ(image.Open(swapped.string()), 0);
    Entry e;
    EXPECT_TRUE(image.Find("lower.txt", &e));
}

TEST_F(IsoImage, HostileNamesAreNeverListed) {
    Image clean;
    ASSERT_EQ(clean.Open(iso_.string()), 0);
    Entry lower;
    ASSERT_TRUE(clean.Find("lower.txt", &lower));
    // Rewrite the identifier of "lower.txt;1" in place.
    auto rename = [&](const char* name, const char* to) {
        return Patched(name, [&](std::vector<uint8_t>& b) {
            const std::string from = "lower.txt;1";
            auto it = std::search(b.begin(), b.end(), from.begin(), from.end());
            ASSERT_NE(it, b.end());
            std::memcpy(&*it, to, from.size());
        });
    };
    for (const char* to :
         {"lo/er.txt;1", "lo\\er.txt;1", "..;1\0\0\0\0\0\0\0", ".;1\0\0\0\0\0\0\0\0", "lo\0er.txt;1"}) {
        Image image;
        ASSERT_EQ(image.Open(rename("hostile.iso", to).string()), 0);
        const std::vector<Entry> root = image.List(image.Root());
        EXPECT_EQ(root.size(), 82u);
        for (const Entry& e : root) {
            EXPECT_EQ(e.name.find_first_of(std::string("/\\\0", 3)), std::string::npos);
            EXPECT_NE(e.name, "..");
            EXPECT_NE(e.name, ".");
        }
    }
}

}  // namespace
