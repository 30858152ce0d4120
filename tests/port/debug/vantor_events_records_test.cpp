/*
 * Tests the layer that turns raw event bytes into conditions, commands, places and short texts.
 * UsePak lays a small event map into the global g_pak, Stream finds a record in it through the
 * offset tables, and ParseConds or ParseProgram walks that record into groups or ops. PlaceOfGroup
 * and Summarise work on one parsed group, so a parsing error shows up in their tests too. The
 * bytes are shared between tests, so a test that parses must lay its own first, and the fixture
 * resets the catalogue afterwards.
 */
#include "port/debug/vantor_events_internal.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "game/ingame/ev_exe.h"
#include "tests/port/debug/events_fixture.h"

namespace EventsRecordsTest {

using namespace EventsTest;
using namespace VantorEvents;

class EventRecords : public ::testing::Test {
protected:
    void TearDown() override { ResetCatalogue(); }

    // The open condition of event 1 decoded.
    std::vector<Group> Open1(const Bytes& open) {
        UsePak({{1, Streams(open)}});
        return ParseConds(Stream(kOpen, 1));
    }
    // The ops carry pointers into the record bytes, so compare their data only within the result
    // of one call.
    std::vector<Op> Main1(const Bytes& main) {
        UsePak({{1, EventsTest::Main(main)}});
        return ParseProgram(Stream(kMain, 1));
    }
    // Overwrites one offset in place. A kind's table starts at kTableOffsets[kind] and has 4 bytes
    // for each event, so event 7 sits 28 bytes in. The value is not checked, which lets a test
    // plant a bad one.
    void SetEntry(int kind, int event, uint32_t offset) {
        std::memcpy(g_pak.data() + kTableOffsets[kind] + 4 * event, &offset, 4);
    }
};

TEST_F(EventRecords, StreamKeepsToTheRecordAreaOfAWholeCopy) {
    UsePak({});
    // Both edges of the record area, with the neighbour on the wrong side of each: 49896 is the
    // first offset accepted and 265007 the last.
    const std::pair<uint32_t, bool> entries[] = {{49895, false}, {49896, true}, {265007, true}, {265008, false}};
    for (auto [offset, found] : entries) {
        SetEntry(kInit, 7, offset);
        EXPECT_EQ(Stream(kInit, 7) != nullptr, found) << offset;
        if (found) {
            EXPECT_EQ(Stream(kInit, 7), g_pak.data() + offset);
        }
    }
    // A table that would place the entry past the copy, and a short copy.
    const uint32_t late = 265000, record = 50000;
    // Header word kInit says where that table starts, and Stream follows it. With 265000, the
    // entry of event 1 lies at 265004 and still fits, while that of event 2 would start at 265008,
    // where the copy ends.
    std::memcpy(g_pak.data() + 4 * kInit, &late, 4);
    std::memcpy(g_pak.data() + 265004, &record, 4);
    EXPECT_EQ(Stream(kInit, 2), nullptr);
    EXPECT_NE(Stream(kInit, 1), nullptr);
    EXPECT_EQ(Stream(kInit, -1), nullptr);
    // One missing byte is enough to refuse the whole copy, whatever the event or kind.
    g_pak.resize(kPakSize - 1);
    EXPECT_EQ(Stream(kOpen, 0), nullptr);
}

TEST_F(EventRecords, ConditionBlocksSplitIntoGroupsAndStopWhereTheyMust) {
    // A missing block is one empty group.
    auto none = ParseConds(nullptr);
    ASSERT_EQ(none.size(), 1u);
    EXPECT_TRUE(none[0].empty());

    // The separator splits the block but is not stored: two records stand before it and one after.
    auto groups = Open1(EventJoin({RoomIn(3), TestEvent::True(), TestEvent::Or(), AreaIn(1000)}));
    ASSERT_EQ(groups.size(), 2u);
    EXPECT_EQ(groups[0].size(), 2u);
    EXPECT_EQ(groups[0][1].code, 47);
    ASSERT_EQ(groups[1].size(), 1u);
    EXPECT_EQ(groups[1][0].code, 0);

    // 256 records at most, separators among them.
    groups = Open1(EventJoin({Repeat(TestEvent::Or(), 100), Repeat(TestEvent::True(), 200)}));
    // The 100 separators use up 100 of the 256 records, which leaves 156 conditions, and they open
    // 101 groups.
    size_t conds = 0;
    for (const Group& g : groups) conds += g.size();
    EXPECT_EQ(groups.size(), 101u);
    EXPECT_EQ(conds, 156u);

    // A record running past the copy ends the walk before it.
    UsePak({});
    // The 4-byte record 47 fits and is kept. The record after it starts inside the copy but would
    // end 4 bytes past it, so it is dropped.
    g_pak[kPakSize - 8] = 47;
    g_pak[kPakSize - 4] = 0;  // PLYR_AREAIN needs 8 bytes, 4 remain
    groups = ParseConds(g_pak.data() + kPakSize - 8);
    ASSERT_EQ(groups.size(), 1u);
    EXPECT_EQ(groups[0].size(), 1u);
}

TEST_F(EventRecords, ProgramsStopAtTheirLimitAndCountInlineConditions) {
    auto ops = Main1(Repeat(TestEvent::Cmd(11), 2100));
    EXPECT_EQ(ops.size(), 2048u);

    ops = Main1(EventJoin({TestEvent::If(AreaIn(1000)), TestEvent::Cmd(11), TestEvent::EndIf()}));
    ASSERT_EQ(ops.size(), 3u);
    // The IF_ takes 4 bytes and its inline condition 8 more. A parser that skipped just the 4
    // would read the condition's bytes as opcodes.
    EXPECT_EQ(ops[1].data - ops[0].data, 4 + 8);
    EXPECT_EQ(ops[1].opcode, 11);
    EXPECT_EQ(ops[2].opcode, 150);

    // An opcode past the table ends the program.
    ops = Main1(EventJoin({TestEvent::Cmd(11), Bytes{235, 0, 0, 0}, TestEvent::Cmd(11)}));
    EXPECT_EQ(ops.size(), 1u);
    EXPECT_TRUE(ParseProgram(nullptr).empty());
}

TEST_F(EventRecords, PlaceOfAGroup) {
    struct Case {
        const char* name;
        Bytes group;
        int rect, area, facing;
        bool sight;
    };
    // The first rect sets the label and, if the table knows it, the area. A room test replaces the
    // area but leaves the rect. A facing or a sight point alone makes no place, and of two facings
    // the last one wins, here 20 over 10.
    const Case cases[] = {
        {"rect without area", AreaIn(25000), 25000, -1, -1000, false},
        {"rect group area", EventJoin({AreaIn(48500), Rot(90, 10)}), 48500, 15, 90, false},
        {"first rect wins", EventJoin({AreaIn(1000), AreaIn(10000)}), 1000, 48, -1000, false},
        {"room over rect", EventJoin({AreaIn(1000), RoomIn(7)}), 1000, 7, -1000, false},
        {"rect past the table", AreaIn(122000), 122000, -1, -1000, false},
        {"facing alone", Rot(90, 10), -1, -1, -1000, false},
        {"sight alone", Sight(5, 6, 7), -1, -1, -1000, false},
        {"room with sight", EventJoin({RoomIn(12), Sight(5, 6, 7), Rot(10, 1), Rot(20, 1)}), -1, 12, 20, true},
    };
    for (const Case& c : cases) {
        const Place p = PlaceOfGroup(Open1(c.group)[0]);
        EXPECT_EQ(p.rect, c.rect) << c.name;
        EXPECT_EQ(p.area, c.area) << c.name;
        EXPECT_EQ(p.facing, c.facing) << c.name;
        EXPECT_EQ(p.hasSightPoint, c.sight) << c.name;
        if (c.sight) {
            EXPECT_EQ(p.sightX, 5);
            EXPECT_EQ(p.sightZ, 7);
        }
    }
}

TEST_F(EventRecords, PlaceTexts) {
    auto place = [](int rect, int area) {
        Place p;
        p.rect = rect;
        p.area = area;
        return p;
    };
    EXPECT_EQ(PlaceText(place(-1, -1)), "");
    EXPECT_EQ(PlaceText(place(-1, 7)), "area 7");
    EXPECT_EQ(PlaceText(place(-1, 48)), "area 48 (house)");
    EXPECT_EQ(PlaceText(place(25000, -1)), "rect 25000");
    EXPECT_EQ(DescribePlace(place(1000, 48)), "rect 1000, area 48 (house)");
}

TEST_F(EventRecords, SummariesOfGroups) {
    // States 5 and 6 both count as "after", state 2 does not, and a third event shrinks to "...".
    // Chapter names are cut before their title, and a chapter outside the list reads "?".
    const std::pair<Bytes, std::string> cases[] = {
        {Bytes{}, "at once"},
        {TestEvent::True(), "gated"},
        {EventJoin({TestEvent::EvState(1, 5), TestEvent::EvState(2, 6), TestEvent::EvState(3, 5)}),
         "after ev1, ev2, ..."},
        {EventJoin({TestEvent::EvState(1, 5), TestEvent::EvState(2, 2)}), "after ev1"},
        {NowChapter(3, 9), "up to Hour III"},
        {NowChapter(14, 8), "from Final Hour"},
        {NowChapter(20, 10), "in chapter ?"},
        {EventJoin({TestEvent::Cond(23), RoomIn(48), Random(1, 50), AreaOut(3000), TestEvent::Cond(64, {1})}),
         "examine, area 48 (house), random, leave rect 3000, night side"},
    };
    for (const auto& [group, text] : cases) EXPECT_EQ(Summarise(Open1(group)[0]), text);
}

TEST_F(EventRecords, NamesAndFormatting) {
    EXPECT_STREQ(StateName(5), "done");
    EXPECT_STREQ(StateName(8), "until the dream");
    EXPECT_STREQ(StateName(9), "");
    EXPECT_STREQ(StateName(-1), "");
    EXPECT_STREQ(ChapterLabel(0), "Prologue");
    EXPECT_STREQ(ChapterLabel(13), "Hour XIII: The Last Waking");
    // Every Hour but the prologue goes on with ": " and a title, which the
    // summaries cut off.
    for (int c = 1; c <= 14; ++c) {
        // If a label had no colon, both searches would fail alike and this check would pass, so
        // the next one is needed as well.
        const std::string label = ChapterLabel(c);
        EXPECT_EQ(label.find(':'), label.find(": ")) << label;
        EXPECT_NE(label.find(": "), std::string::npos) << label;
        EXPECT_GT(label.size(), label.find(": ") + 2) << label;
    }
    EXPECT_STREQ(ChapterLabel(15), "?");
    // Longer text is cut to 255 characters instead of failing.
    EXPECT_EQ(Format("%s", std::string(300, 'a').c_str()).size(), 255u);
    std::string list;
    Append(list, "a");
    Append(list, "b");
    EXPECT_EQ(list, "a, b");
    // Every command the tags name is in the game's table.
    for (const Tag& row : kTags) {
        bool found = false;
        for (int op = 0; op < kOpCount; ++op) found |= std::string(EvMacroGetWrk(op)->name) == row.command;
        EXPECT_TRUE(found) << row.command;
    }
}

}  // namespace EventsRecordsTest
