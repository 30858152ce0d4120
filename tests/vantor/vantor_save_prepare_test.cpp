/*
 * Builds small event scripts and sealed save slots, then runs PrepareLoaded on them to see which
 * saved cursors it accepts. A script starts with seven table offsets; a table holds 1,781 program
 * starts, and a program's length follows from where the next one begins. The tests edit a valid
 * slot, call Seal so that the checksum matches again, and compare the result with a copy taken
 * before the call. They pin that a refusal leaves the slot as it was and that success changes just
 * one pointer and the trailer.
 */
#include "support/save_slot.h"
#include "vantor/vantor_save_codec.h"

#include <gtest/gtest.h>

#include <cstring>

namespace VantorSavePrepareCases {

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

constexpr size_t kTables = 28;
constexpr size_t kPrograms = 28 + 7 * 7124;  // 49,896

// An event script whose tables give no event a program but the ones set.
struct Script {
    // Offsets are relative to the start of these bytes. An entry equal to the file length marks an
    // event without a program, since no bytes are left from there to the end.
    Bytes bytes;
    explicit Script(size_t length) : bytes(length, 0) {
        for (size_t t = 0; t < 7; ++t) {
            PutU32(bytes, 4 * t, uint32_t(kTables + 7124 * t));
            for (size_t e = 0; e < 1781; ++e) PutU32(bytes, kTables + 7124 * t + 4 * e, uint32_t(length));
        }
    }
    // Only the start is stored. To give a program a definite end, place another start after it, as
    // Standard does with event 900.
    void Program(size_t table, size_t event, size_t start) {
        PutU32(bytes, kTables + 7124 * table + 4 * event, uint32_t(start));
    }
};

// Event 10's programs: table 0 is 40 bytes, 1 is 80, 2 is 120, 3 is 160,
// 4 is 200, and table 6 of event 900 starts where table 4's ends; event 11's
// table 2 program is the last one and runs to the end of the file.
Script Standard() {
    Script s(kPrograms + 1000);
    // The starts are 49,896, 49,936, 50,016, 50,136 and 50,296, and the last of these programs
    // ends at 50,496. The script is 50,896 bytes long, so event 11's program at 50,796 has 100
    // bytes.
    size_t at = kPrograms;
    for (size_t t = 0; t < 5; ++t) {
        s.Program(t, 10, at);
        at += 40 * (t + 1);
    }
    s.Program(6, 900, at);
    s.Program(2, 11, kPrograms + 900);
    return s;
}

bool Prepare(Bytes& slot, const Bytes& script, std::string& error) {
    return PrepareLoaded(slot, script.data(), script.size(), error);
}

// The event's state picks the table, and running events and watches pick differently: state 3
// means table 2 for a running event but table 3 for a watch. The program lengths all differ, so a
// wrong choice of table shows up as a wrong limit.
TEST(SavePrepare, CursorsMustLieInsideTheProgramTheStateChooses) {
    const Script script = Standard();
    struct Case {
        const char* what;
        bool running;  // a running slot, else a condition watch
        uint8_t state;
        size_t length;  // of the chosen program
    } cases[] = {
        {"running, state 1: table 1", true, 1, 80},  {"running, state 5: table 4", true, 5, 200},
        {"running, state 2: table 2", true, 2, 120}, {"running, state 3: table 2", true, 3, 120},
        {"watch, state 3: table 3", false, 3, 160},  {"watch, state 1: table 0", false, 1, 40},
    };
    for (const Case& c : cases) {
        // The last 4-byte step inside the program must pass and the first position past it must
        // fail: for 80 bytes, 76 fits and 80 does not.
        for (const size_t cursor : {c.length - 4, c.length}) {
            SCOPED_TRACE(std::string(c.what) + " cursor " + std::to_string(cursor));
            Bytes slot = TestSave::Valid(true, 2);
            TestSave::SetState(slot, 10, c.state);
            if (c.running)
                TestSave::SetRunning(slot, 149, 10, uint32_t(cursor));
            else
                TestSave::SetWatch(slot, 449, 10, 3, uint32_t(cursor));
            Seal(slot);
            const Bytes before = slot;
            std::string error = "kept";
            const bool fits = cursor < c.length;
            EXPECT_EQ(Prepare(slot, script.bytes, error), fits);
            if (!fits) {
                EXPECT_EQ(error, "Saved event cursor does not match the EU event assets.");
                EXPECT_EQ(slot, before);
            }
        }
    }
}

TEST(SavePrepare, LastProgramEndsAtTheFileAndAMissingProgramRefuses) {
    const Script script = Standard();
    std::string error;
    Bytes slot = TestSave::Valid(true, 3);
    TestSave::SetRunning(slot, 0, 11, 96);  // 100 bytes to the end of the file
    Seal(slot);
    EXPECT_TRUE(Prepare(slot, script.bytes, error)) << error;
    TestSave::SetRunning(slot, 0, 11, 100);
    Seal(slot);
    EXPECT_FALSE(Prepare(slot, script.bytes, error));

    Bytes none = TestSave::Valid(true, 3);
    // The entry equals the file length, so the program has no bytes and even cursor 0 lies outside
    // it.
    TestSave::SetRunning(none, 0, 12, 0);  // event 12 has no table 2 program
    Seal(none);
    EXPECT_FALSE(Prepare(none, script.bytes, error));
    EXPECT_EQ(error, "Saved event cursor does not match the EU event assets.");
}

TEST(SavePrepare, ScriptAndSlotRefusals) {
    const Bytes slot = TestSave::Valid(true, 4);
    struct Case {
        const char* what;
        Bytes script;
        const char* message;
    } cases[] = {
        {"27 bytes", Bytes(27, 0), "Event data is not ready for imported save restoration."},
        {"307,201 bytes", Standard().bytes, "Event data is not ready for imported save restoration."},
        {"28 bytes", Bytes(28, 0), "Invalid event asset tables."},
        {"table past the end", Standard().bytes, "Invalid event asset tables."},
        {"table cut short", Standard().bytes, "Invalid event asset tables."},
    };
    // These edits each break one rule: a script that is too large, table 2 starting one byte past
    // the end, and table 6 with 7,123 bytes left where 4 x 1,781 = 7,124 are needed.
    cases[1].script.resize(307201);
    PutU32(cases[3].script, 8, uint32_t(cases[3].script.size() + 1));
    PutU32(cases[4].script, 24, uint32_t(cases[4].script.size() - 7123));
    for (Case& c : cases) {
        SCOPED_TRACE(c.what);
        Bytes copy = slot;
        std::string error;
        EXPECT_FALSE(Prepare(copy, c.script, error));
        EXPECT_EQ(error, c.message);
        EXPECT_EQ(copy, slot);
    }
    std::string error;
    Bytes copy = slot;
    EXPECT_FALSE(PrepareLoaded(copy, nullptr, 0, error));
    // A valid console slot is refused without a message of its own.
    Bytes console = TestSave::Valid(false, 4);
    error = "kept";
    EXPECT_FALSE(Prepare(console, Standard().bytes, error));
    EXPECT_EQ(error, "kept");
    Bytes broken = EmptySlot(NativeSize());
    EXPECT_FALSE(Prepare(broken, Standard().bytes, error));
    EXPECT_EQ(error, "Invalid checksum or empty gameplay slot.");
}

TEST(SavePrepare, SuccessWritesOnlyTheCharacterPointerAndTrailer) {
    alignas(16) static uint8_t records[3 * 880];
    SetCharacterRecords(records);
    Bytes slot = TestSave::Valid(true, 5);  // current character 2
    ASSERT_EQ(slot[At(slot, 27)], 2);
    // Cursor 116 is the last step of event 10's 120-byte table 2 program.
    TestSave::SetRunning(slot, 4, 10, 116);
    Seal(slot);
    const Bytes before = slot;
    std::string error;
    ASSERT_TRUE(Prepare(slot, Standard().bytes, error)) << error;
    const size_t pointer = At(slot, 27) + 48;
    EXPECT_EQ(GetU64(slot, pointer), reinterpret_cast<uintptr_t>(records + 2 * 880));
    EXPECT_TRUE(Checksum(slot));
    // The last four bytes are left out because the checksum there changes with the pointer.
    for (size_t i = 0; i < slot.size() - 4; ++i)
        if (i < pointer || i >= pointer + 8) {
            ASSERT_EQ(slot[i], before[i]) << i;
        }
    // The record address outlives the call, so it is cleared here to keep later tests from
    // depending on this array.
    SetCharacterRecords(nullptr);
}

}  // namespace VantorSavePrepareCases
