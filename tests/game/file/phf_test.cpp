// The "phf" reader over synthetic packages, well-formed and damaged.
#include "game/file/phf.h"
#include "tools/gamedata/phf_writer.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

using TestPhf::Bytes;
using TestPhf::Package;
using TestPhf::Put32;

uint32_t Size(const Bytes& b) { return static_cast<uint32_t>(b.size()); }

TEST(Phf, LooksUpEntriesByIndexAndByNameFirstMatchWinning) {
    // The first and third entries share a name on purpose: lookup by name must give the first,
    // while an index still reaches the third.
    Bytes p = Package({{"a.b2d", {1, 2, 3}}, {"x.tm2", {4, 5}}, {"a.b2d", {9}}});
    EXPECT_EQ(PhfCheck(p.data(), Size(p)), 1);
    EXPECT_EQ(PhfGetFileNum(p.data(), Size(p)), 3);
    auto* second = static_cast<uint8_t*>(PhfGetFileData(p.data(), Size(p), 1));
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second[0], 4);
    EXPECT_STREQ(PhfGetFileHead(p.data(), Size(p), 2), "a.b2d");
    auto* first = static_cast<uint8_t*>(PhfFindFileData(p.data(), Size(p), "a.b2d"));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first[2], 3);
    EXPECT_EQ(PhfFindFileSize(p.data(), Size(p), "a.b2d"), 3);
    // Both routes must return the same pointer into the package, not merely equal text.
    EXPECT_EQ(PhfFindFileHead(p.data(), Size(p), "x.tm2"), PhfGetFileHead(p.data(), Size(p), 1));
    EXPECT_EQ(PhfFindFileData(p.data(), Size(p), "A.b2d"), nullptr);  // case-sensitive
    EXPECT_EQ(PhfFindFileSize(p.data(), Size(p), "none"), 0);
    EXPECT_EQ(PhfGetFileData(p.data(), Size(p), 3), nullptr);  // index == count
    EXPECT_EQ(PhfGetFileData(p.data(), Size(p), -1), nullptr);
}

TEST(Phf, EmptyPackageAndWrongMagic) {
    Bytes p = Package({});
    EXPECT_EQ(PhfCheck(p.data(), Size(p)), 1);
    EXPECT_EQ(PhfGetFileNum(p.data(), Size(p)), 0);
    EXPECT_EQ(PhfFindFileData(p.data(), Size(p), ""), nullptr);
    p[3] = 'x';  // "phf" followed by another byte than NUL
    EXPECT_EQ(PhfCheck(p.data(), Size(p)), 0);
    // The null pointer comes with a size of 100, so a test of the size alone would let it through.
    EXPECT_EQ(PhfCheck(nullptr, 100), 0);
    EXPECT_EQ(PhfGetFileNum(nullptr, 100), 0);
}

TEST(Phf, NegativeDataOffsetIsHonouredInsideThePackage) {
    Bytes p = Package({{"a", {7, 8}}, {"b", {}}});
    // Entry b points 2 bytes before the data base: the end of the table.
    Put32(p, 16 + 32 + 24, static_cast<uint32_t>(-2));
    // Two bytes from 78 end exactly at the base, so the data stays inside the package.
    Put32(p, 16 + 32 + 28, 2);
    const uint8_t* b = static_cast<uint8_t*>(PhfFindFileData(p.data(), Size(p), "b"));
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b, p.data() + 16 + 64 - 2);
}

TEST(Phf, CountsSizesAndNamesOutsideThePackageAreRefused) {
    const Bytes good = Package({{"a", {1, 2, 3, 4}}, {"b", {5}}});
    struct Case {
        const char* what;
        size_t at;
        uint32_t value;
        bool is_package;
        bool a_found;
    } cases[] = {
        {"count past the end", 8, 1000, false, false},
        {"negative count", 8, 0x80000000u, false, false},
        {"data past the end", 16 + 24, 1000, true, false},
        {"size past the end", 16 + 28, 1000, true, false},
        {"negative size", 16 + 28, 0xFFFFFFFFu, true, false},
        {"base before the start", 12, 0x80000000u, true, false},
    };
    for (const Case& c : cases) {
        Bytes p = good;
        Put32(p, c.at, c.value);
        EXPECT_EQ(PhfCheck(p.data(), Size(p)), c.is_package ? 1 : 0) << c.what;
        EXPECT_EQ(PhfFindFileData(p.data(), Size(p), "a") != nullptr, c.a_found) << c.what;
        // Lookup by index must refuse the same data as lookup by name.
        EXPECT_EQ(PhfGetFileData(p.data(), Size(p), 0) != nullptr, c.a_found) << c.what;
    }
    // A name of 24 characters has no NUL: passed over, the next entry still found.
    Bytes p = Package({{std::string(24, 'n'), {1}}, {"b", {2}}});
    EXPECT_EQ(PhfGetFileHead(p.data(), Size(p), 0), nullptr);
    EXPECT_EQ(PhfFindFileIndex(p.data(), Size(p), "b"), 1);
    // A package cut inside its table is no package; one shorter than its header neither.
    EXPECT_EQ(PhfCheck(p.data(), 16 + 32), 0);
    // 48 bytes hold the header and one entry while the count says two; 12 bytes end before the
    // 16-byte header does.
    EXPECT_EQ(PhfCheck(p.data(), 12), 0);
}

}  // namespace
