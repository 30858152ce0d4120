/*
 * Pins down the bytes of the memory card files: checksums, file and block sizes, names, the icon
 * record and the space a directory takes. The tests call the save layer directly on buffers and
 * compare the results with literal numbers, so a change in the layout of a saved structure shows
 * up here. A play file is built by walking a list of addresses and sizes over the live game state
 * and adding a four-byte checksum; loading walks the same list the other way. That state is global
 * to the process, so the tests set the values they read back.
 */
#include "game/system/mc_save.h"

#include "game/ingame/ingame_save.h"
#include "game/ingame/ingame_wrk.h"
#include "game/outgame/finder.h"
#include "game/player/player.h"
#include "game/system/mc_path.h"
#include "support/card.h"
#include "vantor/vantor_save_codec.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

// Takes ints so that values such as 0xFF and 0x80 can stand in a braced list; a uint8_t keeps the
// low eight bits.
std::vector<uint8_t> Bytes(std::initializer_list<int> values) {
    std::vector<uint8_t> out;
    for (int v : values) out.push_back(static_cast<uint8_t>(v));
    return out;
}

// A file of the given body, sealed with its checksum or with `trailer`.
std::vector<uint8_t> File(std::vector<uint8_t> body, const int* trailer = nullptr) {
    // The sum is taken before the body grows, because the four trailer bytes do not count towards
    // it. An empty body sums to 0 and becomes a file of just four zero bytes.
    const int sum = CalcMemoryCardDataCheckSum(body.data(), static_cast<int>(body.size()));
    body.resize(body.size() + 4);
    SetMemoryCardDataCheckSum(body.data() + body.size() - 4, trailer ? *trailer : sum);
    return body;
}

TEST(SaveFile, ChecksumIsASignedByteSumThatWraps) {
    const auto three = Bytes({0x01, 0xFF, 0x80});
    // Bytes count as signed: 1 + (-1) + (-128) = -128, which is 0xFFFFFF80 as an unsigned word.
    // Summed as unsigned bytes they would give 384.
    EXPECT_EQ(static_cast<uint32_t>(CalcMemoryCardDataCheckSum(three.data(), 3)), 0xFFFFFF80u);
    EXPECT_EQ(CalcMemoryCardDataCheckSum(three.data(), 0), 0);
    // A negative length is treated like an empty range, so no byte is read.
    EXPECT_EQ(CalcMemoryCardDataCheckSum(three.data(), -5), 0);
    uint8_t place[4];
    SetMemoryCardDataCheckSum(place, -128);
    // The checksum is stored low byte first: -128 is 0xFFFFFF80, so 0x80 leads.
    EXPECT_EQ(std::vector<uint8_t>(place, place + 4), Bytes({0x80, 0xFF, 0xFF, 0xFF}));
    EXPECT_EQ(GetMemoryCardDataCheckSum(place), -128);
    // 70000 bytes of 0x7F sum to 8,890,000: no wrap trouble on the way.
    const std::vector<uint8_t> many(70000, 0x7F);
    EXPECT_EQ(CalcMemoryCardDataCheckSum(many.data(), 70000), 70000 * 127);
}

// The two checks answer different questions. A trailer of -1 passes as intact when the bytes sum
// to 0, although the sums differ, but the file counts as new only if its bytes are zero too: {1,
// 0xFF, 0, 0} sums to 0 and is intact but not new. Three bytes cannot hold a trailer and fail both
// checks.
TEST(SaveFile, BrokenAndNeverWrittenFiles) {
    const int minus_one = -1, wrong = 12345;
    struct Case {
        const char* what;
        std::vector<uint8_t> file;
        bool intact, never_written;
    } cases[] = {
        {"fresh file", File(std::vector<uint8_t>(16, 0), &minus_one), true, true},
        {"written file", File(Bytes({1, 2, 3, 0xFE})), true, false},
        {"wrong checksum", File(Bytes({1, 2, 3, 0xFE}), &wrong), false, false},
        {"-1 trailer over bytes summing to 0", File(Bytes({1, 0xFF, 0, 0}), &minus_one), true, false},
        {"-1 trailer over other bytes", File(Bytes({1, 2, 0, 0}), &minus_one), false, false},
        {"bare checksum", File({}), true, false},
        {"too short", Bytes({0, 0, 0}), false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const int size = static_cast<int>(c.file.size());
        EXPECT_EQ(MemoryCardCheckFileBroken(c.file.data(), size), c.intact);
        EXPECT_EQ(MemoryCardCheckNewFileLoad(c.file.data(), size), c.never_written);
    }
}

// A registered size is the body plus the four checksum bytes: 16 + 4, 180 + 4 and 69030 + 4. Rows
// 2 to 6 of kind 0 are the five play slots.
TEST(SaveFile, RegistrySizesAndBlockOffsets) {
    EXPECT_EQ(GetMemoryCardDataSize(0, 0), 20);
    EXPECT_EQ(GetMemoryCardDataSize(0, 1), 184);
    for (int row = 2; row <= 6; ++row) EXPECT_EQ(GetMemoryCardDataSize(0, row), 69034) << row;
    for (int kind = 1; kind <= 5; ++kind) {
        EXPECT_EQ(GetMemoryCardDataSize(kind, 0), 20) << kind;
        EXPECT_EQ(GetMemoryCardDataSize(kind, 1), 950800) << kind;
    }
    // An unknown row or kind yields 4, the checksum alone, and not 0, so a zero test does not
    // detect a bad index.
    EXPECT_EQ(GetMemoryCardDataSize(0, 7), 4);
    EXPECT_EQ(GetMemoryCardDataSize(6, 0), 4);
    EXPECT_EQ(GetMemoryCardDataSize(-1, 0), 4);

    // The play file's blocks in file order, each at its saved size.
    const int sizes[60] = {414, 66,   8,    164,  80,    360,  5040, 4800, 7200, 2400, 484,   7136,
                           96,  508,  8,    6,    8,     20,   16,   16,   132,  434,  16,    16,
                           44,  448,  64,   88,   2640,  24,   384,  780,  224,  462,  8,     112,
                           1,   1,    8,    12,   11,    28,   12,   480,  20,   8,    12,    2560,
                           12288, 1028, 3604, 10240, 768, 2048, 752, 208, 7, 200, 16, 12};
    MC_SAVE_DATA list[MC_SAVE_DATA_MAX];
    SetMemoryCardSaveDataInfo(list, 0, 4);
    std::vector<int> offsets;
    int at = 0;
    for (int i = 0; i < 60; ++i) {
        // Stops at an early end marker, whose size of -1 would throw off the running offset.
        ASSERT_NE(list[i].address, nullptr) << i;
        EXPECT_EQ(list[i].size, sizes[i]) << i;
        // Recorded before the size is added, so offsets[i] is where block i starts: the first
        // seven sizes add up to 6132, the start of block 7.
        offsets.push_back(at);
        at += list[i].size;
    }
    // A null address with size -1 ends the list; code that walks it needs this entry, as no count
    // is returned.
    EXPECT_EQ(list[60].address, nullptr);
    EXPECT_EQ(list[60].size, -1);
    // Four bytes short of the 69034 in the registry, which leaves room for the checksum.
    EXPECT_EQ(at, 69030);
    EXPECT_EQ(offsets[7], 6132);
    EXPECT_EQ(offsets[27], 29984);
    EXPECT_EQ(offsets[28], 30072);
    EXPECT_EQ(offsets[51], 54779);
    EXPECT_EQ(offsets[59], 69018);
    void* ingame = nullptr;
    IngameWrkSaveGet(&ingame);
    EXPECT_EQ(list[27].address, ingame);

    // An unknown kind gives a list that holds nothing but the end marker.
    SetMemoryCardSaveDataInfo(list, 9, 0);
    EXPECT_EQ(list[0].address, nullptr);
    EXPECT_EQ(list[0].size, -1);
}

// The save layer's native layout is the game's own block list: every block
// at the size its getter reports, the current character's pointer at byte
// 48 of block 27 and the character records where PlyrWrkSaveGet puts them.
TEST(SaveFile, TheSaveLayersNativeLayoutIsTheBlockList) {
    MC_SAVE_DATA list[MC_SAVE_DATA_MAX];
    SetMemoryCardSaveDataInfo(list, 0, 2);
    size_t at = 0;
    for (size_t b = 0; b < VantorSave::kSlotBlocks; ++b) {
        ASSERT_NE(list[b].address, nullptr) << b;
        EXPECT_EQ(size_t(list[b].size), VantorSave::NativeBlockSize(b)) << b;
        EXPECT_EQ(VantorSave::BlockOffset(b, true), at) << b;
        at += size_t(list[b].size);
    }
    EXPECT_EQ(list[VantorSave::kSlotBlocks].address, nullptr);
    // The codec's size includes the trailer, while the blocks added up here do not.
    EXPECT_EQ(at + 4, VantorSave::NativeSize());
    EXPECT_EQ(size_t(GetMemoryCardDataSize(0, 2)), VantorSave::NativeSize());
    void* characters = nullptr;
    EXPECT_EQ(PlyrWrkSaveGet(&characters), 2640);
    EXPECT_EQ(list[28].address, characters);
    // The console load test patches the pointer at this byte of block 27, as the start of the
    // records plus 880 times the character's index. The 2640 bytes of block 28 therefore hold
    // three records, and moving the field would break that arithmetic.
    EXPECT_EQ(offsetof(INGAME_WRK, plyr), 48u);
}

TEST(SaveFile, BlocksGoOutAndComeBackByteForByte) {
    TestCard::FillPlayBlocks(7);
    const std::vector<uint8_t> saved = TestCard::PlayBlocks();
    std::vector<uint8_t> file(69034);
    SetMemoryCardSaveDataToBuff(file.data(), 0, 2);
    EXPECT_TRUE(std::equal(saved.begin(), saved.end(), file.begin()));
    EXPECT_EQ(GetMemoryCardDataCheckSum(file.data() + 69030), CalcMemoryCardDataCheckSum(file.data(), 69030));
    EXPECT_TRUE(MemoryCardCheckFileBroken(file.data(), 69034));

    // A second seed makes the live state differ from the file, so a load that copied nothing could
    // not pass the last comparison.
    TestCard::FillPlayBlocks(8);
    const std::vector<uint8_t> other = TestCard::PlayBlocks();
    // A file too short for the blocks changes nothing.
    EXPECT_EQ(DevelopMemoryCardLoadData(file.data(), 0, 2, 69033), 0);
    EXPECT_EQ(DevelopMemoryCardLoadData(nullptr, 0, 2, 69034), 0);
    // Checked after both refusals: a short size and a null buffer must each leave the blocks
    // untouched, not partly loaded.
    EXPECT_EQ(TestCard::PlayBlocks(), other);
    EXPECT_EQ(DevelopMemoryCardLoadData(file.data(), 0, 2, 69034), 1);
    EXPECT_EQ(TestCard::PlayBlocks(), saved);
}

TEST(SaveFile, PlayDataHeadRecordsTheGameAndClears) {
    ingame_wrk.current_char = 2;
    ingame_wrk.chapter = 6;
    ingame_wrk.shown_chapter = 5;
    ingame_wrk.night_count = 3;
    ingame_wrk.play_time = {1, 2, 3, 4};
    ingame_wrk.difficulty = 3;
    void* area = nullptr;
    MapAreaGetSaveData(&area);
    const int32_t room = 17;
    // The area number is the first four bytes of that save block, read back below as 17.
    std::memcpy(area, &room, 4);
    // Shared with the rest of the process, so it is reset at the end of the test.
    FINDER_STATE_WRK* finder = GetFinderStateWrk();
    *finder = FINDER_STATE_WRK{{1, 2, 0, 4}, 0, 1, 1};

    MemoryCardPlayDataHeadInit();
    // The head is filled from the live state at this moment, so the values above must be set
    // first. The preceding init empties the table, which is why slot 2 still reads as unused.
    SetMemoryCardPlayDataHead(3);
    EXPECT_EQ(GetMemoryCardPlayDataFlg(3), 1);
    EXPECT_EQ(GetMemoryCardPlayDataFlg(2), 0);
    EXPECT_EQ(GetMemoryCardPlayDataPlayTime(3)->minute, 2);
    EXPECT_EQ(GetMemoryCardPlayDataClearNum(3), 7);
    EXPECT_EQ(GetMemoryCardPlayDataChapter(3), 6);
    EXPECT_EQ(GetMemoryCardPlayDataArea(3), 17);
    EXPECT_EQ(GetMemoryCardPlayDataB04(3), 3);
    EXPECT_EQ(GetMemoryCardPlayDataB02(3), 5);
    EXPECT_EQ(GetMemoryCardPlayDataPlayer(3), 2);
    EXPECT_EQ(GetMemoryCardPlayDataDifficulty(3), 3);
    EXPECT_EQ(GetMemoryCardPlayDataFinderFlg(3), 1);
    void* head = nullptr;
    // Five entries of 36 bytes. Slot 3 starts at byte 108, so the byte checked next is 141; a slot
    // 5 would start at 180, just past the end.
    EXPECT_EQ(SetSave_PlayDataHead(&head), 180);
    EXPECT_EQ(static_cast<uint8_t*>(head)[3 * 36 + 33], 1);

    MemoryCardPlayDataHeadClear(3);
    EXPECT_EQ(GetMemoryCardPlayDataFlg(3), 0);
    SetMemoryCardPlayDataHead(5);  // no such slot: nothing happens
    EXPECT_EQ(GetMemoryCardPlayDataFlg(5), 0);
    // A bad slot gives a null play time, so the result needs a check before its fields are read.
    EXPECT_EQ(GetMemoryCardPlayDataPlayTime(-1), nullptr);
    *finder = FINDER_STATE_WRK{};
}

TEST(SaveFile, TitleMenuItemsOnceOpenStayOpenAcrossASystemLoad) {
    const int32_t open[4] = {1, 1, 1, 0};
    std::memcpy(title_item_open, open, sizeof open);
    std::vector<uint8_t> file(20, 0);
    file[0] = 1;   // only item 0 open in the saved system data
    file[12] = 1;  // and item 3
    SetMemoryCardDataCheckSum(file.data() + 16, CalcMemoryCardDataCheckSum(file.data(), 16));
    // The backup has to come before the load, which replaces the live flags. The merge then keeps
    // an item open if either side had it: {1, 1, 1, 0} with {1, 0, 0, 1} gives four open items.
    TitleMenuItemOpenBackup();
    ASSERT_EQ(DevelopMemoryCardLoadData(file.data(), 0, 0, 20), 1);
    TitleMenuItemOpenMerge();
    EXPECT_EQ(std::vector<int32_t>(title_item_open, title_item_open + 4), (std::vector<int32_t>{1, 1, 1, 1}));
}

TEST(CardNames, DirectoriesFilesAndIcons) {
    char s[MC_NAME_MAX];
    struct Case {
        std::function<void(char*)> make;
        const char* expected;
    } cases[] = {
        {[](char* d) { MemoryCardSetFilePath(d, 0, 2); }, "/BESLES-71942MURA-BD/Mura3Play0"},
        {[](char* d) { MemoryCardSetFilePath(d, 0, 1); }, "/BESLES-71942MURA-BD/BESLES-71942MURA-BD"},
        {[](char* d) { MemoryCardSetFilePath(d, 0, 6); }, "/BESLES-71942MURA-BD/Mura3Play4"},
        {[](char* d) { MemoryCardSetFilePath(d, 3, 1); }, "/BESLES-71942MURA-BA3/Mura3Album2"},
        {[](char* d) { MemoryCardSetFilePath(d, 6, 0); }, "//"},
        {[](char* d) { MemoryCardSetDirName(d, 5); }, "BESLES-71942MURA-BA5"},
        {[](char* d) { MemoryCardSetDirName(d, 6); }, ""},
        {[](char* d) { MemoryCardMakeSearchDirPath(d, 0); }, "BESLES-71942MURA-BD/*"},
        {[](char* d) { MemoryCardMakeSearchDirPath(d, 7); }, "/*"},
        {[](char* d) { MemoryCardSetIconSysPath(d, 1); }, "/BESLES-71942MURA-BA1/icon.sys"},
        {[](char* d) { MemoryCardSetIconFilePath(d, 0, 2); }, "/BESLES-71942MURA-BD/mura-b-game.ico"},
        {[](char* d) { MemoryCardSetIconFileName(d, 5, 0); }, "mura-b-album4.ico"},
    };
    for (const Case& c : cases) {
        // The buffer is not cleared between rows, so the row expecting an empty name proves that
        // an unknown kind writes a terminator over the previous name.
        c.make(s);
        EXPECT_STREQ(s, c.expected);
    }
    EXPECT_EQ(GetIconDataLabel(0, 1), 3851);
    EXPECT_EQ(GetIconDataLabel(4, 2), 3852);
    EXPECT_EQ(GetMemoryCardDataFileNum(0), 7);
    EXPECT_EQ(GetMemoryCardDataFileNum(2), 2);
    // Four more than the data files in both cases: 7 + 4 and 2 + 4.
    EXPECT_EQ(GetMemoryCardAllFileNum(0), 11);
    EXPECT_EQ(GetMemoryCardAllFileNum(5), 6);
}

TEST(CardNames, IconSysRecord) {
    uint8_t r[MC_ICON_SYS_SIZE];
    // A non-zero fill exposes any byte the function leaves unwritten, as the zero checks below
    // would then read 0xCC.
    std::memset(r, 0xCC, sizeof r);
    MemoryCardSetIconSysData(r, 3);
    // The top byte is widened to unsigned first, since 0xBE shifted by 24 does not fit an int.
    auto u32 = [&](int at) { return r[at] | r[at + 1] << 8 | r[at + 2] << 16 | uint32_t(r[at + 3]) << 24; };
    EXPECT_EQ(std::string(reinterpret_cast<char*>(r), 4), "PS2D");
    // The byte offset of the title's second line: 14 full-width characters of two bytes each. The
    // title starts at 192, so that line starts at 220.
    EXPECT_EQ(r[6] | r[7] << 8, 28);
    EXPECT_EQ(u32(12), 96u);
    EXPECT_EQ(u32(16), 0u);
    EXPECT_EQ(u32(64), 176u);
    EXPECT_EQ(u32(68), 64u);
    // Compared as bits because the stored value is -0.2 cut off, not rounded; the literal -0.2f
    // would end in CD.
    EXPECT_EQ(u32(80), 0xBE4CCCCCu);
    EXPECT_EQ(u32(120), 0x3F000000u);  // third light, z
    EXPECT_EQ(u32(144), 0x3E800000u);  // second colour, red
    EXPECT_EQ(u32(176), 0x3E999999u);
    EXPECT_EQ(u32(188), 0u);
    // "Project Mura 3" in full width, then the album's line ending in a full-width 3.
    EXPECT_EQ(Bytes({r[192], r[193], r[206], r[207], r[218], r[219]}), Bytes({0x82, 0x6F, 0x81, 0x40, 0x82, 0x52}));
    EXPECT_EQ(Bytes({r[220], r[221], r[238], r[239], r[240]}), Bytes({0x82, 0x60, 0x82, 0x52, 0}));
    EXPECT_STREQ(reinterpret_cast<char*>(r + 260), "mura-b-album2.ico");
    EXPECT_STREQ(reinterpret_cast<char*>(r + 324), "mura-b-album2.ico");
    EXPECT_STREQ(reinterpret_cast<char*>(r + 388), "mura-b-album2.ico");
    // The three icon names sit 64 bytes apart, so the last field ends at 452 and the rest of the
    // record must be zero.
    for (int i = 452; i < MC_ICON_SYS_SIZE; ++i) ASSERT_EQ(r[i], 0) << i;

    char title[MC_ICON_TITLE_MAX];
    MemoryCardSetIconTitleName(title, 0);
    EXPECT_EQ(std::strlen(title), 28u + 16u);  // "GameData": 8 full-width letters
    MemoryCardSetIconTitleName(title, 9);
    // An unknown kind gets the first title line alone.
    EXPECT_EQ(std::strlen(title), 28u);
}

TEST(CardNames, DirectorySizes) {
    TestCard::SetUpGame();
    EXPECT_EQ(GetIconDataSize(0, 0), TestCard::kIconGameSize);
    EXPECT_EQ(GetMemoryCardDirSize(0), 964 + 20 + 184 + 5 * 69034 + TestCard::kIconGameSize + 7168);
    // Space is counted in clusters of 1024 bytes, with each file rounded up by itself: 69034 bytes
    // need 68 clusters, and the 20-byte and 184-byte files take one each. Dividing the directory's
    // total size would give too few.
    EXPECT_EQ(GetMemoryCardDirSizeCluster(0), 1 + (1 + 1 + 68 * 5) + 2 + 7);
    EXPECT_EQ(GetMemoryCardDirSize(2), 20 + 950800 + TestCard::kIconAlbumSize + 5060);
    EXPECT_EQ(GetMemoryCardDirSizeCluster(2), 1 + 929 + 2 + 5);
    // An unknown kind still reports a fixed part of 3012 bytes, which rounds up to three clusters.
    EXPECT_EQ(GetMemoryCardDirSize(6), 3012);
    EXPECT_EQ(GetMemoryCardDirSizeCluster(6), 3);
}

}  // namespace
