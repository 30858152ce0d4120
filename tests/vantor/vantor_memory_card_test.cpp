/*
 * Builds 8 MB memory card images in memory, damages them at chosen places and checks what the
 * reader makes of them. Write produces an image from a file map, and Card parses an image into a
 * tree of nodes whose positions and cluster chains tell the tests where to patch. Read then
 * returns an error text, empty on success, and hands back the files and a found flag through its
 * arguments. Raw images let a patch reach the structure checks directly, while ECC images carry 16
 * spare bytes per 512-byte page that must agree with the data. The error code itself is compared
 * with a slow stepwise version.
 */
#include "support/memory_card.h"
#include "vantor/vantor_memory_card.h"
#include "vantor/vantor_memory_card_format.h"

#include <gtest/gtest.h>

#include <bit>
#include <functional>
#include <random>

namespace VantorMemoryCardCases {

using namespace TestMemoryCard;
using VantorSave::Card;
using VantorSave::Node;

constexpr const char* kOther = "BESLES-99999OTHER";

// The code as the card's format describes it, step by step.
VantorSave::EccCode Reference(const uint8_t* data) {
    // The starting values are the code of a block of zeros. Only bytes with an odd number of set
    // bits touch the two line values: an odd byte at index 5 flips 0x7A in first and 0x05 in
    // second.
    uint8_t column = 0x77, first = 0x7F, second = 0x7F;
    for (int i = 0; i < 128; ++i) {
        column ^= VantorSave::columns[data[i]];
        if (std::popcount(static_cast<unsigned>(data[i])) & 1) {
            first ^= static_cast<uint8_t>(i ^ 0x7F);
            second ^= static_cast<uint8_t>(i);
        }
    }
    return {column, first, second};
}

// Zeros and 0xFF give the same code because an 0xFF byte has eight set bits, an even count, and a
// column value of 0. A single 0x01 at index 0 changes column to 0x77 ^ 0x07 = 0x70 and first to
// 0x7F ^ 0x7F = 0, while second is xored with 0 and stays 0x7F.
TEST(MemoryCardEcc, KnownCodesAndTheStepwiseCode) {
    Bytes data(128, 0x00);
    EXPECT_EQ(VantorSave::Ecc(data.data()), (VantorSave::EccCode{0x77, 0x7F, 0x7F}));
    data.assign(128, 0xFF);
    EXPECT_EQ(VantorSave::Ecc(data.data()), (VantorSave::EccCode{0x77, 0x7F, 0x7F}));
    data.assign(128, 0x00);
    data[0] = 0x01;
    EXPECT_EQ(VantorSave::Ecc(data.data()), (VantorSave::EccCode{0x70, 0x00, 0x7F}));

    EXPECT_EQ(VantorSave::columns[0x01], 0x07);
    EXPECT_EQ(VantorSave::columns[0xFF], 0x00);
    // Bits 3 and 7 stay clear in the whole table, so they cannot appear in a column code, which
    // starts at 0x77.
    for (int b = 0; b < 256; ++b) EXPECT_EQ(VantorSave::columns[b] & 0x88, 0) << b;
    // A fixed seed gives the same 200 blocks on each run, so a failing round can be repeated.
    std::mt19937 random(5);
    for (int round = 0; round < 200; ++round) {
        for (auto& b : data) b = static_cast<uint8_t>(random());
        ASSERT_EQ(VantorSave::Ecc(data.data()), Reference(data.data())) << round;
    }
}

// The result refers into the given tree, so the card must outlive it. A missing name is recorded
// as a failure but does not stop the test; the directory itself is returned so the caller still
// holds a valid node. The comparison is exact, letter case included.
const Node& Child(const Node& directory, const std::string& name) {
    for (const Node& child : directory.children)
        if (child.name == name) return child;
    ADD_FAILURE() << "no entry " << name;
    return directory;
}

// Another game's two files, then the game's eight.
Bytes TwoGames(bool ecc) {
    // The first write is raw whatever the caller asked for; the ecc argument shapes only the final
    // image. Having a second save on the card lets tests tell damage in the game's own files from
    // damage in a neighbour's.
    const Bytes other = Write({}, Files(2, 1500, 9), false, kOther);
    return Write(other, Files(8), ecc);
}

TEST(MemoryCardRead, RawAndEccCardsGiveTheWrittenFiles) {
    const FileMap files = Files(8);
    for (bool ecc : {false, true}) {
        SCOPED_TRACE(ecc);
        const Bytes image = TwoGames(ecc);
        // 8388608 bytes are 16384 pages of 512; 16 spare bytes for each add 262144, which makes
        // 8650752.
        ASSERT_EQ(image.size(), ecc ? 8650752u : 8388608u);
        // The old entry must be gone afterwards: a successful read replaces the map instead of
        // adding to it.
        FileMap read{{"old", {1}}};
        bool found = false;
        EXPECT_EQ(Read(image, read, found), "");
        EXPECT_TRUE(found);
        EXPECT_EQ(read, files);
        EXPECT_EQ(Read(image, read, found, kOther), "");
        EXPECT_EQ(read, Files(2, 1500, 9));

        // Another name, or another letter case, is not there.
        for (const char* name : {"BESLES-71942MURA-BX", "besles-71942mura-bd"}) {
            // Set to true beforehand so that the check proves Read clears it. An absent save is no
            // error: the text is empty, and so is the map.
            found = true;
            EXPECT_EQ(Read(image, read, found, name), "");
            EXPECT_FALSE(found);
            EXPECT_TRUE(read.empty());
        }
    }
}

TEST(MemoryCardRead, SkipsDeletedEntriesAndTheUnusedHalfOfAnOddDirectory) {
    Bytes image = Write({}, Files(7), false);
    const Card card(image);
    const Node& save = Child(card.root, kSaveDirectory);
    // "." and ".." plus seven files. Two 512-byte entries fit a 1024-byte cluster, so nine entries
    // take five clusters and the last one, chain[4], is half used.
    ASSERT_EQ(save.Length(), 9u);
    // Entry 9 would be the second half of the last cluster: junk there is
    // never read.
    const size_t unused = ClusterAt(save.chain[4]) + 512;
    // The junk looks like an existing entry with a forbidden name, so a reader that went past the
    // directory's length would report an error.
    PutWord(image, unused, 0x8497);
    PutByte(image, unused + 64, '*');
    // A deleted entry keeps its bytes, a bad name included.
    const Node& deleted = Child(save, "Mura3Play1");
    // Clears bit 15 of the little-endian mode word, the bit that marks an entry as existing.
    // Indexing the image directly works here because a raw card has no spare bytes. The '/' put
    // into the name next would be refused if the entry were still looked at.
    image[deleted.position + 1] &= 0x7F;
    PutByte(image, deleted.position + 64, '/');

    FileMap read;
    bool found = false;
    ASSERT_EQ(Read(image, read, found), "");
    FileMap expected = Files(7);
    expected.erase("Mura3Play1");
    EXPECT_EQ(read, expected);
}

// A zero-length file takes no cluster and stores 0xFFFFFFFF as its first one. It must still come
// back as a key with empty contents, not vanish from the map.
TEST(MemoryCardRead, EmptyFileHasNoClusters) {
    const FileMap files{{"Mura3Play0", {}}, {"Mura3System", Bytes(2048, 3)}};
    const Bytes image = Write({}, files, true);
    const Card card(image);
    EXPECT_EQ(Child(Child(card.root, kSaveDirectory), "Mura3Play0").First(), 0xFFFFFFFFu);
    FileMap read;
    bool found = false;
    ASSERT_EQ(Read(image, read, found), "");
    EXPECT_EQ(read, files);
    EXPECT_TRUE(read.at("Mura3Play0").empty());
}

// The card handed to apply was parsed from the undamaged image, so its positions and chains stay
// usable as addresses while image is being changed.
struct Patch {
    const char* what;
    std::function<void(Bytes& image, const Card& card)> apply;
    const char* error;  // "" when the card stays readable
};

// Places in the two-game card.
const Node& Save(const Card& card) { return Child(card.root, kSaveDirectory); }
const Node& File(const Card& card, const char* name) { return Child(Save(card), name); }
const Node& OtherFile(const Card& card) { return Child(Child(card.root, kOther), "Mura3Play0"); }
// Byte offset of a FAT entry on a raw card: the table begins at cluster 9 and takes four bytes per
// cluster, so relative cluster 3 is at 9216 + 12 = 9228. Numbers are relative to the allocation
// start. In the entries patched below, 0x80000000 | n links to cluster n, 0xFFFFFFFF ends a chain
// and 0x7FFFFFFF means free.
size_t Fat(uint32_t relative) { return 9 * 1024 + 4 * size_t{relative}; }
// Writes the whole 32-byte field, filling with zeros, so no tail of the old name survives. A
// 32-character name therefore leaves no terminator, and a 31-character one is the longest that
// still has it.
void Name(Bytes& image, const Node& node, const std::string& name) {
    for (size_t i = 0; i < 32; ++i) PutByte(image, node.position + 64 + i, i < name.size() ? name[i] : 0);
}

// One patch each on the raw two-game card (raw images are never
// ECC-checked, so every structural fault is reached).
const Patch kPatches[] = {
    {"first backup block written", [](Bytes& i, const Card&) { PutByte(i, 1023 * 8192 + 100, 0); }, ""},
    {"second backup block written", [](Bytes& i, const Card&) { PutByte(i, 1022 * 8192 + 8191, 0xFE); },
     "Card contains an unfinished save; recover it in the emulator first."},
    {"signature", [](Bytes& i, const Card&) { PutByte(i, 27, 0); }, "Not a formatted PS2 memory card."},
    {"version", [](Bytes& i, const Card&) { PutByte(i, 0x1C, '2'); }, "Unsupported PS2 card geometry or version."},
    {"page size", [](Bytes& i, const Card&) { PutByte(i, 0x29, 4); }, "Unsupported PS2 card geometry or version."},
    {"card type", [](Bytes& i, const Card&) { PutByte(i, 0x150, 1); }, "Unsupported PS2 card geometry or version."},
    {"root cluster", [](Bytes& i, const Card&) { PutWord(i, 0x3C, 1); }, "Unsupported PS2 card geometry or version."},
    {"allocation offset 1", [](Bytes& i, const Card&) { PutWord(i, 0x34, 1); }, "Invalid card allocation range."},
    {"allocation end 0", [](Bytes& i, const Card&) { PutWord(i, 0x38, 0); }, "Invalid card allocation range."},
    {"allocation past the card", [](Bytes& i, const Card&) { PutWord(i, 0x38, 0xFFFFFFF0); },
     "Invalid card allocation range."},
    {"bad block", [](Bytes& i, const Card&) { PutWord(i, 0x14C, 7); }, "Cards with bad-block remapping are not supported."},
    {"backup blocks equal", [](Bytes& i, const Card&) { PutWord(i, 0x40, 1022); }, "Invalid card backup-block range."},
    {"backup block past the card", [](Bytes& i, const Card&) { PutWord(i, 0x40, 1024); },
     "Invalid card backup-block range."},
    {"backup block inside the allocation", [](Bytes& i, const Card&) { PutWord(i, 0x40, 1000); },
     "Invalid card backup-block range."},
    {"indirect cluster 0", [](Bytes& i, const Card&) { PutWord(i, 0x50, 0); }, "Invalid indirect FAT cluster."},
    {"indirect cluster allocated", [](Bytes& i, const Card&) { PutWord(i, 0x50, 41); }, "Invalid indirect FAT cluster."},
    {"FAT cluster twice", [](Bytes& i, const Card&) { PutWord(i, 8 * 1024 + 4 * 31, 9); },
     "Invalid or overlapping FAT clusters."},
    {"FAT cluster is the indirect one", [](Bytes& i, const Card&) { PutWord(i, 8 * 1024 + 4, 8); },
     "Invalid or overlapping FAT clusters."},
    {"FAT cluster allocated", [](Bytes& i, const Card&) { PutWord(i, 8 * 1024 + 8, 41); },
     "Invalid or overlapping FAT clusters."},
    {"shared cluster",
     [](Bytes& i, const Card& c) { PutWord(i, File(c, "Mura3Play1").position + 16, File(c, "Mura3Play0").First()); },
     "Cyclic or overlapping card allocation."},
    {"cycle", [](Bytes& i, const Card& c) { PutWord(i, Fat(File(c, "Mura3Play3").chain[1]), 0x80000000 | File(c, "Mura3Play3").chain[0]); },
     "Cyclic or overlapping card allocation."},
    {"chain past the allocation", [](Bytes& i, const Card& c) { PutWord(i, Fat(File(c, "Mura3Play3").chain[0]), 0x80000000 | 8135); },
     "Cyclic or overlapping card allocation."},
    {"chain one cluster short", [](Bytes& i, const Card& c) { PutWord(i, Fat(File(c, "Mura3Play3").chain[1]), 0xFFFFFFFF); },
     "Truncated card allocation chain."},
    {"chain one cluster long", [](Bytes& i, const Card& c) { PutWord(i, Fat(File(c, "Mura3Play3").chain[2]), 0x80000000 | 7000); },
     "File allocation does not match its length."},
    {"free cluster in a chain", [](Bytes& i, const Card& c) { PutWord(i, Fat(File(c, "Mura3Play3").chain[1]), 0x7FFFFFFF); },
     "File references a free card cluster."},
    {"length a cluster short", [](Bytes& i, const Card& c) { PutWord(i, File(c, "Mura3Play3").position + 4, 2048); },
     "File allocation does not match its length."},
    {"longest length", [](Bytes& i, const Card& c) { PutWord(i, File(c, "Mura3Play3").position + 4, 0xFFFFFFFF); },
     "File length exceeds card capacity."},
    {"empty file with a cluster", [](Bytes& i, const Card& c) { PutWord(i, File(c, "Mura3Play3").position + 4, 0); },
     "Invalid empty card file."},
    {"entry neither file nor directory", [](Bytes& i, const Card& c) { PutWord(i, File(c, "Mura3Play2").position, 0x8007); },
     "Invalid memory-card entry type."},
    {"root not existing", [](Bytes& i, const Card&) { PutByte(i, ClusterAt(0) + 1, 0x04); },
     "Invalid memory-card entry type."},
    {"directory of one entry", [](Bytes& i, const Card& c) { PutWord(i, Save(c).position + 4, 1); },
     "Invalid memory-card directory length."},
    {"directory longer than the card", [](Bytes& i, const Card& c) { PutWord(i, Save(c).position + 4, 2 * 8135 + 1); },
     "Invalid memory-card directory length."},
    {"\".\" renamed", [](Bytes& i, const Card& c) { PutByte(i, ClusterAt(Save(c).chain[0]) + 65, '.'); },
     "Missing card directory links."},
    {"\"..\" deleted", [](Bytes& i, const Card& c) { PutByte(i, ClusterAt(Save(c).chain[0]) + 512 + 1, 0x24); },
     "Missing card directory links."},
    {"name without NUL", [](Bytes& i, const Card& c) { Name(i, File(c, "Mura3Play2"), std::string(32, 'N')); },
     "Unterminated card filename."},
    {"name of 31 bytes", [](Bytes& i, const Card& c) { Name(i, File(c, "Mura3Play2"), std::string(31, 'N')); }, ""},
    {"name twice", [](Bytes& i, const Card& c) { Name(i, File(c, "Mura3Play2"), "Mura3Play0"); },
     "Duplicate or invalid card filename."},
    {"empty name", [](Bytes& i, const Card& c) { Name(i, File(c, "Mura3Play2"), ""); },
     "Duplicate or invalid card filename."},
    {"name \"..\"", [](Bytes& i, const Card& c) { Name(i, File(c, "Mura3Play2"), ".."); },
     "Duplicate or invalid card filename."},
    {"name with \"?\"", [](Bytes& i, const Card& c) { Name(i, OtherFile(c), "a?b"); }, "Invalid card filename."},
    {"name with a control byte", [](Bytes& i, const Card& c) { Name(i, File(c, "Mura3Play2"), "a\tb"); },
     "Invalid card filename."},
    {"name with a high byte", [](Bytes& i, const Card& c) { Name(i, File(c, "Mura3Play2"), "\xE3\x81\x82"); }, ""},
    {"ECC-less flip in another game's file", [](Bytes& i, const Card& c) { i[ClusterAt(OtherFile(c).chain[1]) + 5] ^= 1; },
     ""},
};

// Chain patches work on a file of three clusters, a, b, c. Pointing b back to a makes a cycle,
// ending the chain at b leaves it one short, and a length of 2048 needs just two of the three.
// Relative clusters run from 0 to 8134, so a link to 8135 is the first one outside.
TEST(MemoryCardRead, OnePatchEach) {
    const Bytes base = TwoGames(false);
    const Card card(base);
    const FileMap files = Files(8);
    for (const Patch& patch : kPatches) {
        SCOPED_TRACE(patch.what);
        // A fresh copy for each patch, so faults do not add up and the expected text belongs to
        // this one alone.
        Bytes image = base;
        patch.apply(image, card);
        // Preloaded with an unrelated entry to show that a structural error leaves the caller's
        // map and flag as they were.
        FileMap read{{"kept", {1, 2}}};
        const FileMap before = read;
        bool found = false;
        const std::string error = Read(image, read, found);
        EXPECT_EQ(error, patch.error);
        if (error.empty()) {
            EXPECT_TRUE(found);
        } else {
            EXPECT_EQ(read, before);
            EXPECT_FALSE(found);
        }
    }
}

TEST(MemoryCardRead, SizeMustBeExact) {
    for (int change : {-1, 1}) {
        for (bool ecc : {false, true}) {
            // The contents are all 0xFF, not a formatted card, yet the size message is expected:
            // the length is judged before the contents. One byte too few or too many is enough,
            // for both layouts.
            Bytes image(ecc ? 8650752 : 8388608, 0xFF);
            image.resize(static_cast<size_t>(static_cast<long>(image.size()) + change));
            FileMap read;
            bool found = false;
            EXPECT_EQ(Read(image, read, found), "Only standard 8 MB PS2 cards are supported (raw or ECC).");
        }
    }
}

TEST(MemoryCardRead, EccPagesAreChecked) {
    // Unlike the raw card, where a flipped bit in the other game's file passes unnoticed, an ECC
    // card is refused for the same kind of damage.
    const Bytes base = TwoGames(true);
    const Card card(base);
    FileMap read;
    bool found = false;
    // A flipped bit anywhere the parse reaches, another game's file too.
    for (size_t at : {ClusterAt(OtherFile(card).chain[1]) + 600, size_t{0x20}, size_t{9 * 1024 + 700},
                      ClusterAt(Save(card).chain[1]) + 64}) {
        SCOPED_TRACE(at);
        Bytes image = base;
        // The offsets in the list count data bytes only; ImageAt converts them to places in an
        // image with spare bytes. They hit a neighbour's file data, the first page, the FAT and a
        // directory entry.
        image[ImageAt(image, at)] ^= 0x10;
        EXPECT_EQ(Read(image, read, found), "Memory-card ECC mismatch; the card was not changed.");
    }
    // A code byte of a page.
    Bytes image = base;
    // Page 0 has its spare bytes at 512 to 527, three code bytes for each 128-byte quarter. Offset
    // 4 is thus the middle byte of the second quarter's code.
    image[512 + 4] ^= 0x01;
    EXPECT_EQ(Read(image, read, found), "Memory-card ECC mismatch; the card was not changed.");
    // Spare bytes 12 to 15 are carried, not checked.
    image = base;
    image[512 + 13] = 0x00;
    EXPECT_EQ(Read(image, read, found), "");
    // Pages no chain reaches are not checked.
    image = base;
    // The write bypasses the codes, so this page is now inconsistent; it passes because cluster
    // 7500 belongs to no file or directory on this card.
    image[ImageAt(image, ClusterAt(7500) + 3)] = 0x00;
    EXPECT_EQ(Read(image, read, found), "");
}

TEST(MemoryCardRead, ErasedPagesPassOnlyWhenWhollyErased) {
    // One cluster of 0xFF data, which cannot be told from erased flash. The assertion below makes
    // sure that the writer left the spare bytes erased too, otherwise the test would not reach the
    // case it is about.
    const FileMap files{{"Mura3Play0", Bytes(1024, 0xFF)}};
    Bytes image = Write({}, files, true);
    const Card card(image);
    const size_t data = ImageAt(image, ClusterAt(File(card, "Mura3Play0").chain[0]));
    ASSERT_TRUE(std::all_of(image.begin() + static_cast<long>(data), image.begin() + static_cast<long>(data + 528),
                            [](uint8_t b) { return b == 0xFF; }));
    FileMap read;
    bool found = false;
    EXPECT_EQ(Read(image, read, found), "");
    EXPECT_EQ(read, files);
    // Spare bytes no longer erased: the page needs the codes of its data.
    image[data + 512 + 14] = 0;
    EXPECT_EQ(Read(image, read, found), "Memory-card ECC mismatch; the card was not changed.");
    // Stores the code of 128 bytes of 0xFF, 77 7F 7F, for the four quarters; the third quarter's
    // lies at spare bytes 6 to 8. The page is then valid although byte 14 stays 0.
    for (size_t q = 0; q < 4; ++q) {
        image[data + 512 + 3 * q] = 0x77;
        image[data + 512 + 3 * q + 1] = 0x7F;
        image[data + 512 + 3 * q + 2] = 0x7F;
    }
    EXPECT_EQ(Read(image, read, found), "");
}

// A card whose root holds `depth` nested directories "d", and the game's
// save directory as a plain file.
Bytes Nested(int depth) {
    Card card(VantorSave::FreshCard(kWriteTime));
    Node* at = &card.root;
    // Each step descends into the node just appended, so the directories form a single chain and
    // depth counts the levels below the root.
    for (int level = 0; level < depth; ++level) at = &card.Append(*at, "d", true, kWriteTime);
    return card.Image(false);
}

TEST(MemoryCardRead, DirectoriesNestAtMost31Deep) {
    FileMap read;
    bool found = false;
    // Pins both sides of the limit: 31 levels are read without error, and one more is refused.
    EXPECT_EQ(Read(Nested(31), read, found), "");
    EXPECT_EQ(Read(Nested(32), read, found), "Memory-card directories are too deeply nested.");
}

TEST(MemoryCardRead, SaveMustBeADirectoryOfFiles) {
    Card card(VantorSave::FreshCard(kWriteTime));
    // The third argument says whether the new entry is a directory; false puts a plain file under
    // the save's name.
    card.Append(card.root, kSaveDirectory, false, kWriteTime);
    FileMap read{{"kept", {}}};
    bool found = false;
    EXPECT_EQ(Read(card.Image(false), read, found), "Game save is not a directory.");
    // The name was found even though its type is wrong, so the flag is true next to the error.
    // That differs from structural faults, which leave it false; in both cases the map keeps its
    // old contents.
    EXPECT_TRUE(found);
    EXPECT_EQ(read.count("kept"), 1u);

    Card full(Write({}, Files(2), false));
    // The card was written with a single save, so the root's first child is the save directory.
    full.Append(full.root.children[0], "sub", true, kWriteTime);
    found = false;
    // The subdirectory itself is well formed and the image carries matching codes, so the refusal
    // comes from the rule that a save holds files only, not from a damaged card.
    EXPECT_EQ(Read(full.Image(true), read, found), "Unexpected directory inside game save.");
    EXPECT_TRUE(found);
    EXPECT_EQ(read.count("kept"), 1u);
}

}  // namespace VantorMemoryCardCases
