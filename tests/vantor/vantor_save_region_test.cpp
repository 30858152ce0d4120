/*
 * Converts native save slots to the USA, Japanese and European console layouts and back, and
 * checks the bytes that must change on the way. Most tests edit a convertible native slot, call
 * Seal, run ExportRegion or ImportRegion, and then read fields at offsets from RegionAt for
 * console slots or At for the slot itself. The conversions rescale times, renumber events and
 * files, and rebase script addresses. Data with no counterpart in the target region makes the
 * conversion return false with a message and leave the output alone, which several tests prove
 * with a marker byte.
 */
#include "support/save_slot.h"
#include "vantor/vantor_save_region.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <stdexcept>

namespace VantorSaveRegionCases {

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

// Offset of a block in a console slot of a region.
size_t RegionAt(int region, size_t block) {
    // Block sizes depend on the region, so an offset found for one region must not be reused for
    // another: the USA shop block is 4 bytes longer, which moves the blocks behind it.
    size_t at = 0;
    for (size_t b = 0; b < block; ++b) at += ConsoleBlockSize(region, b);
    return at;
}

// Failure is reported but does not stop the test, so callers that index into the result rely on
// the export having worked.
Bytes Export(const Bytes& slot, int target, std::string& error, int rate = 30) {
    Bytes out;
    EXPECT_TRUE(ExportRegion(slot, target, out, error, rate)) << error;
    return out;
}

Bytes Import(const Bytes& slot, int source, std::string& error, int rate = 30) {
    Bytes out;
    EXPECT_TRUE(ImportRegion(slot, source, out, error, rate)) << error;
    return out;
}

// What a European console round trip keeps of a native slot.
Bytes Carried(const Bytes& native) {
    // The console layout does not hold everything a native slot has, so an imported slot is
    // compared with this result and not with the original native slot.
    Bytes console, back;
    std::string error;
    EXPECT_TRUE(ToPs2(native, console, error) && ToNative(console, back, error)) << error;
    return back;
}

TEST(SaveRegion, NamesSizesAndNotices) {
    EXPECT_EQ(RegionFolder(kUsa), "BASLUS-63107MURA-BD");
    EXPECT_EQ(RegionFolder(kJapan), "BISLPS-48216MURA-BD");
    EXPECT_EQ(RegionLabel(kEurope), "Europe");
    EXPECT_EQ(RegionLabel(kJapan), "Japan");
    EXPECT_EQ(RegionalSize(kEurope), 63470u);
    EXPECT_EQ(RegionalSize(kUsa), 63474u);
    EXPECT_EQ(RegionalSize(kJapan), 63470u);
    // An unknown region throws from these lookups, while ImportRegion and ExportRegion return
    // false with a message.
    EXPECT_THROW(RegionFolder(3), std::runtime_error);
    EXPECT_THROW(RegionalSize(-1), std::runtime_error);

    EXPECT_EQ(RegionNotice(kJapan, kJapan), "");
    EXPECT_EQ(RegionNotice(kEurope, kJapan).size(), 253u);
    EXPECT_EQ(RegionNotice(kJapan, kEurope), RegionNotice(kEurope, kJapan));
    EXPECT_EQ(RegionNotice(kUsa, kEurope).rfind("US/Japan have an extra Trailer", 0), 0u);
    // The notice between Europe and Japan is the two USA notices joined together. That is why the
    // USA and Japan text has to start with a space.
    EXPECT_EQ(RegionNotice(kEurope, kJapan), RegionNotice(kUsa, kEurope) + RegionNotice(kUsa, kJapan));
    EXPECT_EQ(RegionNotice(kUsa, kJapan)[0], ' ');
}

TEST(SaveRegion, UsaExportAddsTheShopSlotAndImportDropsIt) {
    // A successful export clears an old message.
    std::string error = "stale";
    const Bytes native = TestSave::Convertible(true, 6);
    const Bytes us = Export(native, kUsa, error);
    EXPECT_EQ(error, "");
    ASSERT_EQ(us.size(), 63474u);
    EXPECT_TRUE(Checksum(us));
    const size_t shop = RegionAt(kUsa, 20);
    // The added word sits at byte 104 of the block and starts as 0. The 104 bytes before it stay
    // in place and the 28 after it move up by 4.
    EXPECT_EQ(GetU32(us, shop + 104), 0u);
    EXPECT_EQ(std::memcmp(&us[shop], &native[At(native, 20)], 104), 0);
    EXPECT_EQ(std::memcmp(&us[shop + 108], &native[At(native, 20) + 104], 28), 0);
    const uint8_t character = native[At(native, 27)];
    // The console pointer is 4 bytes at offset 44 and is computed from the character number with
    // 848 bytes a record. Character 2 gives 0x0032CF20 + 1,696.
    EXPECT_EQ(GetU32(us, RegionAt(kUsa, 27) + 44), 0x0032CF20u + 848u * character);
    EXPECT_EQ(std::memcmp(&us[RegionAt(kUsa, 11)], &native[At(native, 11)], 7136), 0);

    EXPECT_EQ(Import(us, kUsa, error), Carried(native));
}

TEST(SaveRegion, RunningEventsAndWatchesFollowTheTables) {
    Bytes native = TestSave::Convertible(true, 7);
    // The arguments after the slot are entry, event, cursor and the word at +4. The export
    // rescales that word from 20 to 24.
    TestSave::SetRunning(native, 0, 37, 108, 20);
    TestSave::SetRunning(native, 1, 96, 308, 0);
    TestSave::SetRunning(native, 2, 0, 0, 0);
    TestSave::SetState(native, 0, 1);  // program table 1
    TestSave::SetState(native, 37, 0);
    TestSave::SetState(native, 96, 2);
    TestSave::SetWatch(native, 5, 398, 13, 8);
    TestSave::SetWatch(native, 9, 398, 5, 0);
    TestSave::SetState(native, 398, 3);
    Seal(native);
    std::string error;
    const Bytes us = Export(native, kUsa, error);
    const size_t running = RegionAt(kUsa, 7);
    EXPECT_EQ(GetU32(us, running), 37u);
    EXPECT_EQ(GetU32(us, running + 4), 24u);
    EXPECT_EQ(GetU32(us, running + 8), 108u);
    EXPECT_EQ(GetU32(us, running + 12), 0u);
    // Console entries are 24 bytes apart, native ones 32. Event 96's cursor moves from 308 to 316,
    // while event 37's 108 stays the same, so a cursor has to be mapped by event and not by a
    // fixed shift.
    EXPECT_EQ(GetU32(us, running + 24 + 8), 316u);
    // Watches are rebuilt from the front, in table order.
    const size_t watches = RegionAt(kUsa, 8);
    // An entry is condition, event and cursor, and 0x018E is event 398. The native slot held
    // condition 13 in entry 5 and condition 5 in entry 9, yet condition 5 comes out first.
    EXPECT_EQ(Bytes(&us[watches], &us[watches + 16]), (Bytes{5, 0, 0x8E, 1, 0, 0, 0, 0, 13, 0, 0x8E, 1, 8, 0, 0, 0}));
    EXPECT_EQ(GetI16(us, watches + 16 + 2), -1);

    const Bytes back = Import(us, kUsa, error);
    EXPECT_EQ(GetU64(back, At(back, 7) + 8), 108u);
    EXPECT_EQ(GetU32(back, At(back, 7) + 4), 20u);  // (24 x 37 + 22) / 45
    EXPECT_EQ(GetU64(back, At(back, 7) + 32 + 8), 308u);

    // Only one watch of the pair: the group is incomplete.
    TestSave::SetWatch(native, 9, -1, 0, 0);
    Seal(native);
    // The marker byte must survive the failed export.
    Bytes out = {9};
    EXPECT_FALSE(ExportRegion(native, kUsa, out, error, 30));
    EXPECT_EQ(error, "Incomplete saved condition groups.");
    EXPECT_EQ(out, Bytes{9});
    // A position no row holds.
    TestSave::SetWatch(native, 9, 398, 5, 0);
    // 308 has a counterpart but 312 has none, and the export refuses rather than choose a nearby
    // position.
    TestSave::SetRunning(native, 1, 96, 312, 0);
    Seal(native);
    EXPECT_FALSE(ExportRegion(native, kUsa, out, error, 30));
    EXPECT_EQ(error, "This active script position differs between regions. Save after the scene finishes.");
}

TEST(SaveRegion, JapanExportDropsEvent87WhereItCanAndRenumbers) {
    Bytes native = TestSave::Convertible(true, 8);
    // Japan has no event 87. Watches and priorities for it can be dropped, and events above it
    // move down by one, so 398 becomes 397.
    TestSave::SetWatch(native, 0, 87, 37, 0);
    TestSave::SetWatch(native, 1, 398, 13, 8);
    TestSave::SetWatch(native, 2, 398, 5, 0);
    TestSave::SetState(native, 398, 3);
    const size_t priorities = At(native, 50);
    PutU32(native, priorities, 3);
    for (const auto& [i, event] : {std::pair{0, 87}, {1, 400}, {2, 5}}) {
        PutI32(native, priorities + 4 + 8 * size_t(i), event);
        PutI32(native, priorities + 8 + 8 * size_t(i), 100 + i);
    }
    PutI32(native, At(native, 11) + 4, 500);
    Seal(native);
    std::string error;
    const Bytes jp = Export(native, kJapan, error);
    ASSERT_EQ(jp.size(), 63470u);
    // Watches: 87 gone, 398 becomes 397 with the Japanese single row.
    const size_t watches = RegionAt(kJapan, 8);
    // The two native watches on event 398 become one, with condition 13 and its cursor reset from
    // 8 to 0.
    EXPECT_EQ(Bytes(&jp[watches], &jp[watches + 8]), (Bytes{13, 0, 0x8D, 1, 0, 0, 0, 0}));
    EXPECT_EQ(GetI16(jp, watches + 8 + 2), -1);
    const size_t kept = RegionAt(kJapan, 50);
    // The list closes up after event 87 is dropped: 400 becomes 399 and keeps priority 101, 5
    // keeps its number, and the third place is marked free with -1.
    EXPECT_EQ(GetU32(jp, kept), 2u);
    EXPECT_EQ(GetU32(jp, kept + 4), 399u);
    EXPECT_EQ(GetI32(jp, kept + 8), 101);
    EXPECT_EQ(GetU32(jp, kept + 12), 5u);
    EXPECT_EQ(GetI32(jp, kept + 20), -1);
    EXPECT_EQ(GetU32(jp, RegionAt(kJapan, 11) + 4), 499u);
    // Block 11 lost event 87's entry: event 88's state now sits there.
    EXPECT_EQ(jp[RegionAt(kJapan, 11) + 356], native[At(native, 11) + 360]);
    EXPECT_EQ(GetU32(jp, RegionAt(kJapan, 27) + 44), 0x00326AB0u + 848u * native[At(native, 27)]);

    Bytes running = TestSave::Convertible(true, 8);
    // A running event cannot be dropped the way a watch can, so the whole export is refused.
    TestSave::SetRunning(running, 3, 87, 0);
    Seal(running);
    Bytes out;
    EXPECT_FALSE(ExportRegion(running, kJapan, out, error, 30));
    EXPECT_EQ(error, "An active event is absent in the target region.");
    EXPECT_TRUE(out.empty());
}

TEST(SaveRegion, JapanImportSetsEvent87FromEvent85) {
    std::string error;
    // The Japanese slot does not store event 87, so import derives its state from event 85: state
    // 5 gives 0 and state 0 gives 5.
    for (const auto& [state85, state87] : {std::pair<uint8_t, uint8_t>{5, 0}, {0, 5}}) {
        Bytes native = TestSave::Convertible(true, 9);
        TestSave::SetState(native, 85, state85);
        Seal(native);
        const Bytes jp = Export(native, kJapan, error);
        const Bytes back = Import(jp, kJapan, error);
        EXPECT_EQ(back[At(back, 11) + 8 + 4 * 87], state87);
        EXPECT_EQ(back[At(back, 11) + 8 + 4 * 88], native[At(native, 11) + 8 + 4 * 88]);
    }
    Bytes native = TestSave::Convertible(true, 9);
    Bytes jp = Export(native, kJapan, error);
    struct Case {
        size_t event_byte;
        const char* message;
    } cases[] = {
        {8 + 4 * 85, "The regional interaction flag is in an unsupported state."},
        {8 + 4 * 149, "An active Japanese interaction cannot be reconstructed safely. Save after it finishes."},
    };
    for (const Case& c : cases) {
        Bytes bad = jp;
        // State 2 for event 85 is neither 0 nor 5, so nothing can be derived from it. Japanese
        // event 149 is native event 150, which the export below refuses too when it is active.
        bad[RegionAt(kJapan, 11) + c.event_byte] = 2;
        Seal(bad);
        Bytes out;
        EXPECT_FALSE(ImportRegion(bad, kJapan, out, error, 30));
        EXPECT_EQ(error, c.message);
    }
    TestSave::SetState(native, 150, 1);
    Seal(native);
    Bytes out;
    EXPECT_FALSE(ExportRegion(native, kJapan, out, error, 30));
    EXPECT_EQ(error, "An active interaction differs in Japan. Save after it finishes.");
}

TEST(SaveRegion, TimingAtFiftyHertz) {
    const Bytes native = TestSave::Convertible(true, 10);
    std::string error;
    const Bytes europe25 = Export(native, kEurope, error, 25);
    Bytes europe30;
    ASSERT_TRUE(ToPs2(native, europe30, error));
    EXPECT_EQ(Export(native, kEurope, error, 30), europe30);
    for (int mission : BuiltInTables().timed_missions) {
        // Times of the listed missions are scaled by 25/30 with rounding. A time of 100 gives
        // (2,500 + 15) / 30 = 83.
        const int32_t t = GetI32(native, At(native, 25) + 8 * size_t(mission) + 4);
        EXPECT_EQ(GetI32(europe25, At(europe25, 25) + 8 * size_t(mission) + 4), (25 * t + 15) / 30) << mission;
    }
    // Mission 4 keeps its time unscaled.
    EXPECT_EQ(GetI32(europe25, At(europe25, 25) + 8 * 4 + 4), GetI32(native, At(native, 25) + 8 * 4 + 4));
    // A European console save at 25: import then export gives every time back.
    const Bytes imported = Import(europe25, kEurope, error, 25);
    // Going from 25 to 30 spreads the values out, so rounding loses nothing: 83 becomes 99.6,
    // rounded to 100, and 100 scales back to 83. Starting from the 30 side would not guarantee
    // this.
    EXPECT_EQ(Export(imported, kEurope, error, 25), europe25);

    Bytes bad = native;
    PutI32(bad, At(bad, 25) + 8 * 3 + 4, -2);
    Seal(bad);
    Bytes out;
    EXPECT_FALSE(ExportRegion(bad, kEurope, out, error, 25));
    EXPECT_EQ(error, "Invalid mission-record time.");
    EXPECT_TRUE(ExportRegion(bad, kUsa, out, error, 24)) << error;  // the rate only counts for Europe
    EXPECT_FALSE(ExportRegion(native, kEurope, out, error, 24));
    EXPECT_EQ(error, "Choose 50 Hz PAL or 60 Hz timing.");
    // Scaling this time by 30/25 no longer fits in 32 bits, and Timing reports that by throwing.
    PutI32(bad, At(bad, 25) + 8 * 3 + 4, INT32_MAX - 1);
    EXPECT_THROW(Timing(bad, 25, 30, BuiltInTables()), std::runtime_error);
}

TEST(SaveRegion, ImportRefusals) {
    std::string error = "kept";
    const Bytes native = TestSave::Convertible(true, 11);
    Bytes out;
    // For Europe a native slot is accepted as it is: the output is an equal copy and the old
    // message stays.
    ASSERT_TRUE(ImportRegion(native, kEurope, out, error, 30));
    EXPECT_EQ(out, native);
    EXPECT_EQ(error, "kept");
    struct Case {
        Bytes slot;
        int source;
        const char* message;
    } cases[] = {
        {native, kUsa, "Invalid regional slot size or checksum."},
        {TestSave::Convertible(false, 11), kUsa, "Invalid regional slot size or checksum."},
        {EmptySlot(63470), kJapan, "Invalid regional slot size or checksum."},
        {EmptySlot(63474), kUsa, "Invalid regional slot size or checksum."},
        {TestSave::Convertible(false, 11), 3, "Unknown save region."},
    };
    for (const Case& c : cases) {
        // The output is reset for each case so that its marker shows whether a refusal wrote
        // anything.
        out = {7};
        EXPECT_FALSE(ImportRegion(c.slot, c.source, out, error, 30));
        EXPECT_EQ(error, c.message);
        EXPECT_EQ(out, Bytes{7});
    }
    EXPECT_FALSE(ExportRegion(native, 3, out, error, 30));
    EXPECT_EQ(error, "Unknown save region.");
}

TEST(SaveRegion, FileNumbersStreamsAndCompanions) {
    Bytes native = TestSave::Convertible(true, 12);
    PutI32(native, At(native, 9) + 8, 37);
    // File numbers do not shift by one fixed amount: 37 becomes 31 here, 7723 becomes 7323, and
    // object 55011 becomes 55010.
    PutI32(native, At(native, 13) + 4 * 124, 7723);
    const size_t stream = At(native, 12) + 48;
    native[stream] = 1;
    PutI32(native, stream + 8, 38);
    PutI32(native, stream + 16, 9);
    PutI32(native, stream + 20, 55011);
    // Native records in this block are 368 bytes apart and console ones 336, hence the different
    // offset used to read the result.
    const size_t companion = At(native, 54) + 16 + 368;
    PutU32(native, companion, 0x012F7000);
    PutU32(native, companion + 4, 100);
    // The record holds both a position and absolute addresses built from the base, and they must
    // stay in step. Position 100 becomes 94 and the base becomes 0x012D7000, so this address must
    // become the new base plus 94.
    PutU32(native, companion + 8, 0x012F7000 + 100);
    PutU32(native, companion + 16, 0x012F7000 + 98);  // mapped exactly
    native[companion + 21] = 1;
    PutU16(native, companion + 28, 98);
    Seal(native);
    std::string error;
    const Bytes jp = Export(native, kJapan, error);
    EXPECT_EQ(GetI32(jp, RegionAt(kJapan, 9) + 8), 31);
    EXPECT_EQ(GetI32(jp, RegionAt(kJapan, 13) + 4 * 124), 7323);
    const size_t jstream = RegionAt(kJapan, 12) + 48;
    EXPECT_EQ(GetI32(jp, jstream + 8), 32);
    EXPECT_EQ(GetI32(jp, jstream + 20), 55010);
    const size_t jcompanion = RegionAt(kJapan, 54) + 16 + 336;
    EXPECT_EQ(GetU32(jp, jcompanion), 0x012D7000u);
    EXPECT_EQ(GetU32(jp, jcompanion + 4), 94u);
    EXPECT_EQ(GetU32(jp, jcompanion + 8), 0x012D7000u + 94);
    EXPECT_EQ(GetU32(jp, jcompanion + 16), 0x012D7000u + 92);
    EXPECT_EQ(GetU16(jp, jcompanion + 28), 92u);

    // Import must undo the mapping exactly: 94 goes back to 100 and 92 to 98, with the native base
    // restored.
    const Bytes back = Import(jp, kJapan, error);
    EXPECT_EQ(GetI32(back, At(back, 12) + 48 + 20), 55011);
    EXPECT_EQ(GetU32(back, At(back, 54) + 16 + 368 + 4), 100u);
    EXPECT_EQ(GetU16(back, At(back, 54) + 16 + 368 + 28), 98u);
    EXPECT_EQ(GetU32(back, At(back, 54) + 16 + 368 + 8), 0x012F7000u + 100);
    EXPECT_EQ(GetU32(back, At(back, 54) + 16 + 368 + 16), 0x012F7000u + 98);

    struct Case {
        const char* what;
        // The changes capture offsets measured on the native slot. They hold for the copies too,
        // as the edits never alter a block's size.
        std::function<void(Bytes&)> change;
        const char* message;
    } cases[] = {
        {"object 55006", [&](Bytes& s) { PutI32(s, stream + 20, 55006); },
         "An active target references an object absent in Japan. Save after the scene finishes."},
        {"unknown file", [&](Bytes& s) { PutI32(s, At(s, 9), 31); },
         "A saved audio resource has no verified regional equivalent."},
        {"companion base", [&](Bytes& s) { PutU32(s, companion, 0x012D7000); }, "Invalid saved NPC script base."},
        {"companion address", [&](Bytes& s) { PutU32(s, companion + 8, 0x012D7000); },
         "Invalid saved NPC script address."},
        {"companion position", [&](Bytes& s) { PutU32(s, companion + 4, 95); },
         "This active NPC action differs in Japan. Save after the conversation finishes."},
        {"shop state", [&](Bytes& s) { PutU32(s, At(s, 20) + 8, 3); }, "Invalid bonus-shop unlock state."},
        {"priority count", [&](Bytes& s) { PutU32(s, At(s, 50), 451); }, "Invalid saved event priority count."},
        {"pending sleep 87",
         [&](Bytes& s) {
             // One pending entry is declared, and its event is 87, which Japan lacks.
             PutU16(s, At(s, 26) + 4, 1);
             PutU16(s, At(s, 26) + 6, 87);
         },
         "A pending regional sleep event cannot be converted safely."},
        {"forced change from 87",
         [&](Bytes& s) {
             // The first word names the event to change. Since that is 87, the change cannot be
             // carried over.
             PutI32(s, At(s, 5), 87);
             PutI32(s, At(s, 5) + 4, 12);
         },
         "An active state change has no regional equivalent."},
        {"forced change to 1781",
         [&](Bytes& s) {
             // Event numbers run from 0 to 1780, so 1781 is the first one out of range.
             PutI32(s, At(s, 5), 3);
             PutI32(s, At(s, 5) + 4, 1781);
         },
         "Invalid regional event ID."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Bytes slot = native;
        c.change(slot);
        // Without a new checksum the slot would be refused before the rule under test is reached.
        Seal(slot);
        Bytes out;
        EXPECT_FALSE(ExportRegion(slot, kJapan, out, error, 30));
        EXPECT_EQ(error, c.message);
    }
}

}  // namespace VantorSaveRegionCases
