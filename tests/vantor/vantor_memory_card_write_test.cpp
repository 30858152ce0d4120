#include "support/memory_card.h"
#include "vantor/vantor_memory_card.h"
#include "vantor/vantor_memory_card_format.h"

#include <gtest/gtest.h>

#include <limits>

namespace VantorMemoryCardWriteCases {

using namespace TestMemoryCard;
using VantorSave::Card;
using VantorSave::Node;

const Node* Find(const Node& directory, const std::string& name) {
    for (const Node& child : directory.children)
        if (child.name == name) return &child;
    return nullptr;
}

// Fails the write and checks that out keeps its bytes; returns the error.
std::string Refused(const Bytes& image, const FileMap& files, bool ecc = false,
                    const std::string& directory = kSaveDirectory) {
    Bytes out{9, 9};
    std::string error;
    const FixedSaveClock clock(kWriteTime);
    EXPECT_FALSE(VantorSave::WriteMemoryCard(image, files, out, error, ecc, directory));
    EXPECT_EQ(out, (Bytes{9, 9}));
    return error;
}

TEST(MemoryCardWrite, FreshCardLayout) {
    const FileMap files = Files(8);
    const Bytes image = Write({}, files, false);
    const Card card(image);
    EXPECT_EQ(card.allocOffset, 41u);
    EXPECT_EQ(card.allocEnd, 8135u);
    EXPECT_EQ(GetWord(image, 0x2C) >> 16, 0xFF00u);
    EXPECT_EQ(image[0x151], 0x2B);
    // The root grew into relative cluster 1; the save directory is its
    // slot 2, in cluster 2 with its second cluster 3, and data begins at 4.
    EXPECT_EQ(card.root.Length(), 3u);
    EXPECT_EQ(card.root.chain, (std::vector<uint32_t>{0, 1}));
    const Node* save = Find(card.root, kSaveDirectory);
    ASSERT_NE(save, nullptr);
    EXPECT_EQ(save->position, ClusterAt(1));
    EXPECT_EQ(save->Mode(), 0x8427);
    EXPECT_EQ(save->Length(), 10u);
    EXPECT_EQ(save->chain, (std::vector<uint32_t>{2, 3, 6, 12, 20}));
    EXPECT_EQ(Find(*save, "Mura3Play0")->position, ClusterAt(3));
    EXPECT_EQ(Find(*save, "Mura3Play0")->First(), 4u);
    EXPECT_EQ(Find(*save, "Mura3Play0")->Mode(), 0x8497);
    EXPECT_EQ(Find(*save, "Mura3Play2")->chain, (std::vector<uint32_t>{7, 8}));
    // The new directory's links: "." names the parent's first cluster and
    // the directory's slot in it.
    EXPECT_EQ(GetWord(image, ClusterAt(2) + 16), 0u);
    EXPECT_EQ(GetWord(image, ClusterAt(2) + 20), 2u);
    EXPECT_EQ(image[ClusterAt(2) + 512 + 64], '.');
    EXPECT_EQ(image[ClusterAt(2) + 512 + 65], '.');
    // Stamps at UTC+9: 2023-11-14 22:13:20 UTC is 07:13:20 on the 15th.
    const Bytes stamp(image.begin() + static_cast<long>(save->position + 8),
                      image.begin() + static_cast<long>(save->position + 16));
    EXPECT_EQ(stamp, (Bytes{0, 20, 13, 7, 15, 11, 0xE7, 0x07}));
    EXPECT_TRUE(std::equal(stamp.begin(), stamp.end(), image.begin() + static_cast<long>(save->position + 24)));
    // The root's links carry the same time; ".." has its own mode.
    EXPECT_EQ(image[ClusterAt(0) + 512 + 1], 0xA4);
    EXPECT_EQ(image[ClusterAt(0) + 512 + 0], 0x26);
    EXPECT_EQ(image[ClusterAt(0) + 11], 7);
    // Beyond the allocation end the table reads "in use".
    EXPECT_EQ(GetWord(image, 9 * 1024 + 4 * 8135), 0xFFFFFFFFu);
    EXPECT_EQ(GetWord(image, 9 * 1024 + 4 * 8134), 0x7FFFFFFFu);
}

TEST(MemoryCardWrite, SameFilesAgainChangeNothing) {
    const FileMap files = Files(8);
    for (bool ecc : {false, true}) {
        SCOPED_TRACE(ecc);
        const Bytes first = Write({}, files, ecc);
        Bytes again;
        std::string error;
        const FixedSaveClock clock(kWriteTime + 86400);
        ASSERT_TRUE(VantorSave::WriteMemoryCard(first, files, again, error, ecc, kSaveDirectory)) << error;
        EXPECT_TRUE(again == first);
        FileMap read;
        bool found = false;
        ASSERT_EQ(Read(first, read, found), "");
        EXPECT_EQ(read, files);
    }
}

TEST(MemoryCardWrite, UnstampableTimeLeavesStampsZero) {
    const Bytes image = Write({}, {}, false);
    Bytes out;
    std::string error;
    {
        const FixedSaveClock clock(std::numeric_limits<std::time_t>::max());
        ASSERT_TRUE(VantorSave::WriteMemoryCard({}, Files(1), out, error, false, kSaveDirectory)) << error;
    }
    const Card card(out);
    const Node* save = Find(card.root, kSaveDirectory);
    ASSERT_NE(save, nullptr);
    for (size_t stamp : {8, 24})
        EXPECT_TRUE(std::all_of(out.begin() + static_cast<long>(save->position + stamp),
                                out.begin() + static_cast<long>(save->position + stamp + 8),
                                [](uint8_t b) { return b == 0; }));
    // An empty map still makes the directory.
    FileMap read{{"x", {}}};
    bool found = false;
    ASSERT_EQ(Read(image, read, found), "");
    EXPECT_TRUE(found);
    EXPECT_TRUE(read.empty());
}

TEST(MemoryCardWrite, ExistingSaveDirectory) {
    const Bytes five = Write({}, Files(5), false);
    // One more file on the card than in the map: refused.
    EXPECT_EQ(Refused(five, Files(4)), "Unexpected file in existing game save.");
    EXPECT_EQ(Refused(five, {}), "Unexpected file in existing game save.");
    // One fewer: the missing one is made.
    const Bytes six = Write(five, Files(6), false);
    FileMap read;
    bool found = false;
    ASSERT_EQ(Read(six, read, found), "");
    EXPECT_EQ(read, Files(6));

    // A changed file frees its clusters before taking new ones, so it
    // takes the same ones back.
    FileMap changed = Files(6);
    changed["Mura3Play2"].assign(1500, 0x5A);
    const Bytes rewritten = Write(six, changed, false);
    const Card old_card(six), new_card(rewritten);
    EXPECT_EQ(Find(*Find(new_card.root, kSaveDirectory), "Mura3Play2")->chain,
              Find(*Find(old_card.root, kSaveDirectory), "Mura3Play2")->chain);
    ASSERT_EQ(Read(rewritten, read, found), "");
    EXPECT_EQ(read, changed);
    // Shrinking to nothing gives an empty chain.
    changed["Mura3Play2"].clear();
    ASSERT_EQ(Read(Write(rewritten, changed, true), read, found), "");
    EXPECT_EQ(read, changed);
}

TEST(MemoryCardWrite, AnotherGamesDirectoriesStayByteForByte) {
    const Bytes other = Write({}, Files(3, 2000, 4), true, "BESLES-99999OTHER");
    const Bytes both = Write(other, Files(8), true);
    const Card before(other), after(both);
    const Node* old_dir = Find(before.root, "BESLES-99999OTHER");
    const Node* new_dir = Find(after.root, "BESLES-99999OTHER");
    ASSERT_TRUE(old_dir && new_dir);
    auto same_bytes = [&](size_t at, size_t length) {
        const size_t from = ImageAt(other, at), to = ImageAt(both, at);
        return std::equal(other.begin() + static_cast<long>(from), other.begin() + static_cast<long>(from + length),
                          both.begin() + static_cast<long>(to));
    };
    EXPECT_EQ(old_dir->position, new_dir->position);
    EXPECT_TRUE(same_bytes(old_dir->position, 512));
    for (const Node* dir : {old_dir}) {
        for (uint32_t c : dir->chain) EXPECT_TRUE(same_bytes(ClusterAt(c), 1024)) << c;
        for (const Node& file : dir->children)
            for (uint32_t c : file.chain) EXPECT_TRUE(same_bytes(ClusterAt(c), 1024)) << c;
    }
    FileMap read;
    bool found = false;
    ASSERT_EQ(Read(both, read, found, "BESLES-99999OTHER"), "");
    EXPECT_EQ(read, Files(3, 2000, 4));
}

TEST(MemoryCardWrite, NoClusterAtOrAbove8000) {
    // Clusters 0 to 3 hold the root and the save directory; 4 to 7,999 are
    // the last the writer hands out although the allocation ends at 8,135.
    FileMap fits{{"Mura3Play0", Bytes(7996 * 1024, 0x21)}};
    const Bytes image = Write({}, fits, false);
    const Card card(image);
    const Node* file = Find(*Find(card.root, kSaveDirectory), "Mura3Play0");
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(file->chain.back(), 7999u);
    fits["Mura3Play0"].push_back(0);
    EXPECT_EQ(Refused({}, fits), "Not enough free space on the destination card.");
    // A full card has no room for one more file, nor for a directory.
    EXPECT_EQ(Refused(image, {{"Mura3Play0", Bytes(7996 * 1024, 0x21)}, {"Mura3Play1", {1}}}),
              "Not enough free space on the destination card.");
    EXPECT_EQ(Refused(image, {}, false, "BESLES-99999OTHER"), "Not enough free space on the destination card.");
}

TEST(MemoryCardWrite, RefusedMaps) {
    EXPECT_EQ(Refused({}, {{std::string(32, 'n'), {1}}}), "Invalid card filename.");
    EXPECT_EQ(Refused({}, {{"", {1}}}), "Invalid card filename.");
    EXPECT_EQ(Refused({}, {{"a", {1}}}, false, std::string(32, 'd')), "Invalid card filename.");
    EXPECT_EQ(Refused({}, {{"a/b", {1}}}), "Invalid card filename.");
    EXPECT_EQ(Refused({}, {{".", {1}}}), "Duplicate or invalid card filename.");
    EXPECT_EQ(Refused({}, {{"Mura3Play0", Bytes(0x800001)}}), "Save file exceeds memory-card capacity.");
    // A name with a NUL inside reads back cut short.
    EXPECT_EQ(Refused({}, {{std::string("a\0b", 3), {1}}}), "Exported card verification failed.");
    FileMap read;
    bool found = false;
    EXPECT_EQ(Read(Write({}, {{std::string(31, 'n'), {1}}}, false), read, found), "");

    // The input card is read whole first.
    Bytes broken = Write({}, Files(2), false);
    broken[0] = 'X';
    EXPECT_EQ(Refused(broken, Files(2)), "Not a formatted PS2 memory card.");
    EXPECT_EQ(Refused(Bytes(100), Files(2)), "Only standard 8 MB PS2 cards are supported (raw or ECC).");

    // The save's name taken by a file, or a directory inside the save
    // named like one of the files.
    Card file_card(VantorSave::FreshCard(kWriteTime));
    file_card.Append(file_card.root, kSaveDirectory, false, kWriteTime);
    EXPECT_EQ(Refused(file_card.Image(false), Files(1)), "Game save is not a directory.");
    Card sub_card(Write({}, Files(1), false));
    sub_card.Append(sub_card.root.children[0], "Mura3Play1", true, kWriteTime);
    EXPECT_EQ(Refused(sub_card.Image(false), Files(2)), "Unexpected directory inside game save.");
}

TEST(MemoryCardWrite, ACardParsedInPlaceWritesItsOwnCopy) {
    Bytes image = Write({}, Files(2), true);
    image[512 + 13] = 0x42;  // carried, not checked
    const Bytes before = image;
    Card card(image);
    card.Append(card.root, "BESLES-99999OTHER", true, kWriteTime);
    EXPECT_TRUE(image == before);
    const Bytes written = card.Image(true);
    EXPECT_EQ(written[512 + 13], 0x42);
    FileMap read;
    bool found = false;
    ASSERT_EQ(Read(written, read, found, "BESLES-99999OTHER"), "");
    EXPECT_TRUE(found);
    ASSERT_EQ(Read(written, read, found), "");
    EXPECT_EQ(read, Files(2));
}

TEST(MemoryCardWrite, OutputForms) {
    const FileMap files = Files(4);
    const Bytes raw = Write({}, files, false);
    const Bytes ecc = Write(raw, files, true);
    ASSERT_EQ(ecc.size(), 8650752u);
    size_t erased = 0;
    for (size_t p = 0; p < 16384; ++p) {
        const uint8_t* page = ecc.data() + p * 528;
        ASSERT_TRUE(std::equal(page, page + 512, raw.data() + p * 512)) << p;
        if (std::all_of(page, page + 528, [](uint8_t b) { return b == 0xFF; })) {
            ++erased;
            continue;
        }
        for (size_t q = 0; q < 4; ++q) {
            const VantorSave::EccCode code = VantorSave::Ecc(page + 128 * q);
            ASSERT_TRUE(std::equal(code.begin(), code.end(), page + 512 + 3 * q)) << p;
        }
        ASSERT_TRUE(std::all_of(page + 524, page + 528, [](uint8_t b) { return b == 0xFF; })) << p;
    }
    EXPECT_GT(erased, 15000u);
    // ECC in, raw out: the spare bytes go, the data stays.
    EXPECT_TRUE(Write(ecc, files, false) == raw);
    // Spare bytes 12 to 15 of an ECC input are carried along.
    Bytes marked = ecc;
    marked[512 + 12] = 0x42;
    const Bytes carried = Write(marked, files, true);
    EXPECT_EQ(carried[512 + 12], 0x42);
}

}  // namespace VantorMemoryCardWriteCases
