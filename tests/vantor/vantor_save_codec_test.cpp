/*
 * Tests the slot codec: block offsets, the checksum trailer, validation messages and conversion
 * between the console layout and the longer native one. Most cases take a slot from
 * TestSave::Valid, change fields located through block offsets and call Seal before passing it on,
 * since an edit leaves the stored sum wrong and Validate refuses such a slot. Conversion checks
 * pair an offset in one layout with its counterpart in the other, so a change to a record size has
 * to be followed on both sides.
 */
#include "support/save_slot.h"
#include "vantor/vantor_save_codec.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <set>

namespace VantorSaveCodecCases {

using namespace VantorSave;
using VantorSave::GetI16;
using VantorSave::GetI32;
using VantorSave::GetU16;
using VantorSave::GetU32;
using VantorSave::GetU64;
using VantorSave::PutI32;
using VantorSave::PutU16;
using VantorSave::PutU32;
using VantorSave::PutU64;
using TestSave::At;

// Copies the bit pattern, so NaN and infinity are stored exactly and the target offset need not be
// aligned for a float.
void PutFloat(Bytes& slot, size_t at, float f) {
    uint32_t bits;
    std::memcpy(&bits, &f, 4);
    PutU32(slot, at, bits);
}

TEST(SaveCodec, LayoutOffsetsAndSizes) {
    EXPECT_EQ(NativeSize(), 69034u);
    // Block 60 is one past the last block, so its offset is where the 4-byte checksum starts:
    // 63,466 + 4 = 63,470 bytes for a console slot and 69,030 + 4 = 69,034 for a native one.
    struct Row {
        size_t block, european, native;
    } rows[] = {{0, 0, 0},         {8, 9732, 10932},   {11, 16216, 21016}, {28, 25260, 30072},
                {30, 27828, 32736}, {55, 63039, 68587}, {59, 63454, 69018}, {60, 63466, 69030}};
    for (const Row& r : rows) {
        EXPECT_EQ(BlockOffset(r.block, false), r.european) << r.block;
        EXPECT_EQ(BlockOffset(r.block, true), r.native) << r.block;
    }
    // Block 11 is 4 bytes longer in a US save than in a Japanese one, while block 20 has the same
    // size in both, so region differences belong to single blocks.
    EXPECT_EQ(ConsoleBlockSize(kJapan, 11), 7132u);
    EXPECT_EQ(ConsoleBlockSize(kJapan, 20), 136u);
    EXPECT_EQ(ConsoleBlockSize(kUsa, 20), 136u);
    EXPECT_EQ(ConsoleBlockSize(kUsa, 11), 7136u);
}

TEST(SaveCodec, ChecksumEmptyAndSeal) {
    EXPECT_TRUE(Checksum(Bytes{0, 0, 0, 0}));
    EXPECT_TRUE(Empty(Bytes{0xFF, 0xFF, 0xFF, 0xFF}));
    EXPECT_FALSE(Checksum(Bytes{0, 0, 0}));
    EXPECT_FALSE(Empty(Bytes{0xFF, 0xFF, 0xFF}));

    Bytes ff(63470, 0xFF);
    Seal(ff);
    // The bytes before the trailer are summed as signed values: 63,466 bytes of 0xFF count as -1
    // each, and -63,466 is 0xFFFF0816, stored low byte first.
    EXPECT_EQ(Bytes(ff.end() - 4, ff.end()), (Bytes{0x16, 0x08, 0xFF, 0xFF}));
    EXPECT_TRUE(Checksum(ff));

    // An empty slot must never pass for a saved one, so its trailer is deliberately not a valid
    // sum and Validate refuses it.
    const Bytes empty = EmptySlot(63470);
    EXPECT_TRUE(Empty(empty));
    EXPECT_FALSE(Checksum(empty));
    std::string error;
    EXPECT_FALSE(Validate(empty, error));
    EXPECT_EQ(error, "Invalid checksum or empty gameplay slot.");
    // Four bytes are all trailer. The sum over nothing is 0, which replaces the 0xFF bytes.
    Bytes four(4, 0xFF);
    Seal(four);
    EXPECT_EQ(four, Bytes(4, 0));
    // Too short for a trailer: nothing is written before the buffer.
    Bytes three(3, 0xAB);
    Seal(three);
    EXPECT_EQ(three, Bytes(3, 0xAB));
    EXPECT_EQ(EmptySlot(2), Bytes(2, 0));
}

TEST(SaveCodec, ValidationRulesInBothLayouts) {
    using Change = std::function<void(Bytes&, bool native)>;
    // Character records take 880 bytes in the native layout and 848 on the console, so record 2
    // starts at 1,760 or 1,696 within block 28.
    const auto record28 = [](bool native, size_t c) { return size_t(c * (native ? 880 : 848)); };
    // The cases sit on both sides of each limit: event 1780 passes and 1781 fails, cursor 307196
    // passes and 307200 fails, and cursors 2 and 6 fail because they are not multiples of 4. Event
    // -1 marks a free record, whose cursor is not looked at.
    struct Case {
        const char* what;
        Change change;
        const char* message;  // null: still valid
    } cases[] = {
        {"cursor 307196", [](Bytes& s, bool) { TestSave::SetRunning(s, 3, 10, 307196); }, nullptr},
        {"cursor 307200", [](Bytes& s, bool) { TestSave::SetRunning(s, 3, 10, 307200); }, "Invalid saved event cursor."},
        {"cursor 2", [](Bytes& s, bool) { TestSave::SetRunning(s, 149, 10, 2); }, "Invalid saved event cursor."},
        {"free slot, any cursor", [](Bytes& s, bool) { TestSave::SetRunning(s, 0, -1, 3); }, nullptr},
        {"event -2", [](Bytes& s, bool) { TestSave::SetRunning(s, 0, -2, 0); }, "Invalid saved event ID."},
        {"event 1781", [](Bytes& s, bool) { TestSave::SetRunning(s, 0, 1781, 0); }, "Invalid saved event ID."},
        {"watch event 1780", [](Bytes& s, bool) { TestSave::SetWatch(s, 449, 1780, 71, 8); }, nullptr},
        {"watch condition 72", [](Bytes& s, bool) { TestSave::SetWatch(s, 449, 1780, 72, 8); },
         "Invalid saved condition ID."},
        {"watch cursor 6", [](Bytes& s, bool) { TestSave::SetWatch(s, 0, 5, 1, 6); }, "Invalid saved event cursor."},
        {"watch event -3", [](Bytes& s, bool) { TestSave::SetWatch(s, 0, -3, 1, 0); }, "Invalid saved event ID."},
        {"character 3", [](Bytes& s, bool) { s[At(s, 27)] = 3; }, "Invalid player, chapter, world or difficulty."},
        {"chapter 16", [](Bytes& s, bool) { s[At(s, 27) + 1] = 16; }, "Invalid player, chapter, world or difficulty."},
        {"chapter 15", [](Bytes& s, bool) { s[At(s, 27) + 1] = 15; }, nullptr},
        {"world 2", [](Bytes& s, bool) { s[At(s, 27) + 3] = 2; }, "Invalid player, chapter, world or difficulty."},
        {"difficulty 4", [](Bytes& s, bool) { PutU32(s, At(s, 27) + 32, 4); },
         "Invalid player, chapter, world or difficulty."},
        {"room 0", [](Bytes& s, bool) { PutU32(s, At(s, 34), 0); }, "Invalid saved room or side."},
        {"room 53", [](Bytes& s, bool) { PutU32(s, At(s, 34), 53); }, "Invalid saved room or side."},
        {"room 1", [](Bytes& s, bool) { PutU32(s, At(s, 34), 1); }, nullptr},
        {"room 52", [](Bytes& s, bool) { PutU32(s, At(s, 34), 52); }, nullptr},
        {"side 2", [](Bytes& s, bool) { PutU32(s, At(s, 34) + 4, 2); }, "Invalid saved room or side."},
        {"ladder before NaN",
         [&](Bytes& s, bool n) {
             // One record holds both a ladder state and a NaN. The ladder message must win, so the
             // state is tested before the floats.
             const size_t r = At(s, 28) + record28(n, 2);
             s[r + 324] = 5;
             PutFloat(s, r + 16, std::numeric_limits<float>::quiet_NaN());
         },
         "Mid-ladder saves are not supported; save at a normal save point."},
        {"NaN in an earlier record before a later ladder",
         [&](Bytes& s, bool n) {
             // Here the NaN is in record 0 and the ladder in record 1. The NaN is reported, so
             // records are checked one after another and not in one pass for each rule.
             PutFloat(s, At(s, 28) + record28(n, 0) + 92, std::numeric_limits<float>::quiet_NaN());
             s[At(s, 28) + record28(n, 1) + 324] = 5;
         },
         "Invalid saved player transform."},
        {"infinity", [&](Bytes& s, bool n) { PutFloat(s, At(s, 28) + record28(n, 1) + 80, INFINITY); },
         "Invalid saved player transform."},
    };
    for (bool native : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (native ? " (native)" : " (console)"));
            Bytes slot = TestSave::Valid(native, 5);
            c.change(slot, native);
            // Without this the changed bytes would fail the checksum and the rule under test would
            // not be reached.
            Seal(slot);
            std::string error = "before";
            EXPECT_EQ(Validate(slot, error), c.message == nullptr);
            // A successful Validate does not touch error, so its old text must still be there.
            EXPECT_EQ(error, c.message ? c.message : "before");
        }
    }
    Bytes longer = TestSave::Valid(false, 1);
    // Validate is not told which layout it gets and has to tell by the length, so a single extra
    // byte makes the slot unknown.
    longer.push_back(0);
    std::string error;
    EXPECT_FALSE(Validate(longer, error));
    EXPECT_EQ(error, "Unknown gameplay save size/version.");
    Bytes unsealed = TestSave::Valid(true, 1);
    unsealed[100] ^= 1;
    EXPECT_FALSE(Validate(unsealed, error));
    EXPECT_EQ(error, "Invalid checksum or empty gameplay slot.");
}

// Whether bytes [begin, end) of a buffer are all 0.
bool Zero(const Bytes& b, size_t begin, size_t end) {
    for (size_t i = begin; i < end; ++i)
        if (b[i] != 0) return false;
    return true;
}

TEST(SaveCodec, ConsoleToNativeAndBack) {
    Bytes console = TestSave::Valid(false, 4);
    TestSave::SetRunning(console, 2, 33, 120, 9);
    TestSave::SetWatch(console, 7, 44, 12, 16);
    Seal(console);
    std::string error;
    Bytes native;
    ASSERT_TRUE(ToNative(console, native, error)) << error;
    ASSERT_EQ(native.size(), NativeSize());
    EXPECT_TRUE(Checksum(native));
    // Cursors widen with high bits 0; a free record's cursor is not carried.
    EXPECT_EQ(GetU64(native, At(native, 7) + 2 * 32 + 8), 120u);
    EXPECT_EQ(GetU32(native, At(native, 7) + 2 * 32 + 4), 9u);
    EXPECT_EQ(GetU64(native, At(native, 8) + 7 * 16 + 8), 16u);
    EXPECT_EQ(GetU64(native, At(native, 7) + 8), 0u);
    // Block 27: native bytes 44..55 and 84..87 are 0; 56.. carries console 48..
    const size_t ingame = At(native, 27);
    EXPECT_TRUE(Zero(native, ingame + 44, ingame + 56));
    EXPECT_TRUE(Zero(native, ingame + 84, ingame + 88));
    EXPECT_EQ(std::memcmp(&native[ingame + 56], &console[At(console, 27) + 48], 28), 0);
    // Character records: console 640.. lands at 664, and 620..664 is 0.
    EXPECT_EQ(std::memcmp(&native[At(native, 28) + 880 + 664], &console[At(console, 28) + 848 + 640], 96), 0);
    EXPECT_TRUE(Zero(native, At(native, 28) + 880 + 620, At(native, 28) + 880 + 664));
    // Companions: the head and [112, 336) of each record.
    EXPECT_EQ(std::memcmp(&native[At(native, 54)], &console[At(console, 54)], 16), 0);
    // After a 16-byte head, companion records take 336 bytes on the console and 368 in the native
    // layout. Their last 224 bytes, 336 - 112, move up by 32 to offset 144.
    EXPECT_EQ(std::memcmp(&native[At(native, 54) + 16 + 368 + 144], &console[At(console, 54) + 16 + 336 + 112], 224), 0);

    Bytes back;
    ASSERT_TRUE(ToPs2(native, back, error)) << error;
    ASSERT_EQ(back.size(), kConsoleSlotSize);
    EXPECT_TRUE(Checksum(back));
    // These blocks do not have to come back identical, because some of their bytes are reset or
    // rebuilt on the way; the checks after the loop cover such fields. Each other block must
    // survive the round trip unchanged.
    const std::set<size_t> changed = {7, 8, 27, 28, 30, 51, 54, 55};
    for (size_t b = 0; b < kSlotBlocks; ++b) {
        if (!changed.count(b)) {
            EXPECT_EQ(std::memcmp(&back[At(back, b)], &console[At(console, b)], At(back, b + 1) - At(back, b)), 0) << b;
        }
    }
    for (size_t k = 0; k < 4; ++k) {
        // The four 80-byte records of block 30 are reset and not carried: -1 in the first word and
        // 0 in the rest.
        EXPECT_EQ(GetI32(back, At(back, 30) + 80 * k), -1);
        EXPECT_TRUE(Zero(back, At(back, 30) + 80 * k + 4, At(back, 30) + 80 * (k + 1)));
    }
    // This word is computed from the character byte that opens block 27, in steps of one console
    // character record: character 1 gives 0x0032F4A0 + 848 = 0x0032F7F0.
    EXPECT_EQ(GetU32(back, At(back, 27) + 44), 0x0032F4A0u + 848u * back[At(back, 27)]);
    EXPECT_TRUE(Zero(back, At(back, 28) + 620, At(back, 28) + 640));   // not carried
    EXPECT_TRUE(Zero(back, At(back, 51) + 288, At(back, 51) + 292));
    EXPECT_TRUE(Zero(back, At(back, 55) + 52, At(back, 55) + 64));
    EXPECT_TRUE(Zero(back, At(back, 54) + 16 + 92, At(back, 54) + 16 + 112));
    EXPECT_EQ(GetU32(back, At(back, 7) + 2 * 24 + 8), 120u);
    EXPECT_EQ(GetU32(back, At(back, 8) + 7 * 8 + 4), 16u);
    EXPECT_TRUE(Zero(back, At(back, 7) + 2 * 24 + 12, At(back, 7) + 2 * 24 + 16));
}

TEST(SaveCodec, SameLayoutCopiesAndFailureKeepsOut) {
    std::string error;
    for (bool native : {false, true}) {
        const Bytes slot = TestSave::Valid(native, 8);
        Bytes copy;
        // Picks the converter whose target is the layout the slot already has, where the result
        // must be an exact copy.
        ASSERT_TRUE((native ? ToNative : ToPs2)(slot, copy, error));
        EXPECT_EQ(copy, slot);
    }
    Bytes out = {1, 2, 3};
    Bytes broken = TestSave::Valid(false, 2);
    // Room 99 is past the last valid room, 52. Sealing again makes the room the reason for the
    // refusal, and out must survive both failed calls.
    PutU32(broken, At(broken, 34), 99);
    Seal(broken);
    EXPECT_FALSE(ToNative(broken, out, error));
    EXPECT_EQ(error, "Invalid saved room or side.");
    EXPECT_FALSE(ToPs2(broken, out, error));
    EXPECT_EQ(out, (Bytes{1, 2, 3}));
    // The output may be the input itself.
    Bytes same = TestSave::Valid(false, 3);
    // Input and output are one buffer, so the conversion has to finish reading before it stores
    // its result.
    ASSERT_TRUE(ToNative(same, same, error));
    EXPECT_EQ(same.size(), NativeSize());
}

TEST(SaveCodec, JoinConcatenatesAndSeals) {
    SlotBlocks blocks;
    // Sizes cycle through 0, 1 and 2 bytes and each block is filled with its own index. Block 0
    // adds nothing, so the result starts with the single 1 of block 1 and then the 2s of block 2.
    for (size_t b = 0; b < kSlotBlocks; ++b) blocks[b] = Bytes(b % 3, uint8_t(b));
    const Bytes joined = Join(blocks);
    // 20 * 1 + 20 * 2 = 60 bytes of blocks, and Join adds the 4-byte checksum.
    EXPECT_EQ(joined.size(), 64u);  // 20 blocks of 1 byte, 20 of 2, 20 empty
    EXPECT_TRUE(Checksum(joined));
    EXPECT_EQ(joined[0], 1);
    EXPECT_EQ(joined[1], 2);
}

}  // namespace VantorSaveCodecCases
