/*
 * Checks how positions, waits and file numbers are translated between the European, US and
 * Japanese versions, using the built-in region tables and a few rows made up here. A lookup either
 * returns its result or throws a std::runtime_error, and Refusal turns the second outcome into
 * text that can be compared. Cursor also rewrites the countdown passed to it, so the tests set
 * that variable before a call and check it afterwards. The last test checks that the built-in rows
 * are strictly sorted, which the lookups depend on.
 */
#include "vantor/vantor_save_tables.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <tuple>
#include <vector>

namespace VantorSaveTablesCases {

using namespace VantorSave;

// The sentence a lookup throws, or "" when it returns.
template <typename F>
std::string Refusal(F f) {
    // The callable's return value is dropped, so a test that needs it must store it through a
    // capture. An exception of another type is not caught and fails the test.
    try {
        f();
    } catch (const std::runtime_error& e) {
        return e.what();
    }
    return "";
}

const RegionTables& T() { return BuiltInTables(); }

TEST(SaveTables, CursorMapsPositionsAndRescalesWaits) {
    uint32_t countdown = 20;
    EXPECT_EQ(Cursor(108, 37, 2, countdown, CursorWay::kExport, T().cursors[kUsa]), 108u);
    // Adding 18, half of 37, rounds to the nearest whole number: 918 / 37 is cut to 24, and the
    // exact quotient 900 / 37 is about 24.3. The 37 here is the European total, which happens to
    // equal the event number.
    EXPECT_EQ(countdown, 24u);  // (20 x 45 + 18) / 37
    countdown = 24;
    EXPECT_EQ(Cursor(108, 37, 2, countdown, CursorWay::kImport, T().cursors[kUsa]), 108u);
    EXPECT_EQ(countdown, 20u);  // (24 x 37 + 22) / 45
    countdown = 7;
    EXPECT_EQ(Cursor(316, 96, 2, countdown, CursorWay::kImport, T().cursors[kUsa]), 308u);
    EXPECT_EQ(countdown, 7u);  // equal totals
    countdown = 0;
    EXPECT_EQ(Cursor(168, 3, 2, countdown, CursorWay::kExport, T().cursors[kJapan]), 172u);
    EXPECT_EQ(countdown, 0u);

    const std::string differs = "This active script position differs between regions. Save after the scene finishes.";
    // 38 is one more than the European total of 37 for this position, so the countdown cannot
    // belong to it. The refusal must leave the variable as it was.
    uint32_t c = 38;
    EXPECT_EQ(Refusal([&] { Cursor(108, 37, 2, c, CursorWay::kExport, T().cursors[kUsa]); }),
              "Invalid active event countdown.");
    EXPECT_EQ(c, 38u);
    // The next three calls each break one part of the match: the position, the table number, and
    // the region whose rows are searched.
    EXPECT_EQ(Refusal([&] { Cursor(112, 37, 2, c, CursorWay::kExport, T().cursors[kUsa]); }), differs);
    EXPECT_EQ(Refusal([&] { Cursor(108, 37, 1, c, CursorWay::kExport, T().cursors[kUsa]); }), differs);
    EXPECT_EQ(Refusal([&] { Cursor(108, 37, 2, c, CursorWay::kImport, T().cursors[kJapan]); }), differs);

    // A row holds the event and table first, then from the fourth value on the European position,
    // the regional position, the European total and the regional total.
    const CursorMap own[] = {
        {5, 2, 0, 0, 4, 10, 0},    // a regional wait of 0 for a European one
        {5, 2, 0, 8, 12, 0, 0},    // the same regional position twice:
        {5, 2, 0, 16, 12, 0, 0},   // ambiguous on import
        {6, 4, 0, 20, 24, 30, 60},
    };
    // The regional total is 0, so there is nothing to scale a running countdown of 5 to. A
    // countdown of 0 passes on the same row.
    c = 5;
    EXPECT_EQ(Refusal([&] { Cursor(0, 5, 2, c, CursorWay::kExport, own); }), "Invalid active event countdown.");
    c = 0;
    EXPECT_EQ(Cursor(0, 5, 2, c, CursorWay::kExport, own), 4u);
    // Regional position 12 stands for both European 8 and 16, and the lookup refuses instead of
    // taking the first match.
    EXPECT_EQ(Refusal([&] { Cursor(12, 5, 2, c, CursorWay::kImport, own); }), "Ambiguous regional event position.");
    c = 30;
    EXPECT_EQ(Cursor(20, 6, 4, c, CursorWay::kExport, own), 24u);
    // The full European wait becomes the full regional one: (30 x 60 + 15) / 30 is cut to 60.
    EXPECT_EQ(c, 60u);
}

TEST(SaveTables, ConditionsByEventKindAndRegion) {
    using Row = std::tuple<int, int>;  // condition, cursor
    // Reduces the matching rows to condition and cursor, so whole results, including their order,
    // can be compared at once.
    const auto rows = [](int event, int kind, int region) {
        std::vector<Row> out;
        for (const ConditionRow& r : Conditions(event, kind, region, T())) out.emplace_back(r.condition, r.cursor);
        return out;
    };
    EXPECT_EQ(rows(87, 0, kJapan), std::vector<Row>{});
    EXPECT_EQ(rows(87, 3, kEurope), (std::vector<Row>{{37, 0}}));
    EXPECT_EQ(rows(398, 3, kJapan), (std::vector<Row>{{13, 0}}));
    EXPECT_EQ(rows(398, 3, kUsa), (std::vector<Row>{{5, 0}, {13, 8}}));
    EXPECT_EQ(rows(4, 0, kJapan), (std::vector<Row>{{23, 0}, {23, 28}}));
    EXPECT_EQ(rows(1245, 0, kJapan), (std::vector<Row>{{23, 0}}));
    EXPECT_EQ(rows(0, 0, kEurope), std::vector<Row>{});
    // Region 3 is one past kJapan and must be refused before it is used as a table index.
    EXPECT_EQ(Refusal([] { Conditions(0, 3, 3, T()); }), "Unknown save region.");
}

TEST(SaveTables, NpcCursorBetweenEuropeAndJapan) {
    const auto spans = T().npc_spans;
    struct Case {
        uint32_t position;
        int from, to;
        bool exact;
        // European 92 and 98 both become Japanese 92, so the way back is ambiguous unless exact is
        // set, which picks 98. European 95 has no Japanese position, yet passes unchanged between
        // Europe and the US.
        int64_t result;  // -1: refused with the "differs in Japan" sentence, -2: ambiguous
    } cases[] = {
        {11, kEurope, kJapan, false, 11}, {92, kEurope, kJapan, false, 92},  {98, kEurope, kJapan, false, 92},
        {100, kEurope, kJapan, false, 94}, {95, kEurope, kJapan, false, -1}, {92, kJapan, kEurope, false, -2},
        {92, kJapan, kEurope, true, 98},   {9, kEurope, kJapan, true, -1},   {95, kEurope, kUsa, false, 95},
        {95, kUsa, kEurope, true, 95},     {2000, kJapan, kJapan, false, 2000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.position) + " from " + std::to_string(c.from));
        uint32_t got = 0;
        const std::string refusal = Refusal([&] { got = NpcCursor(c.position, c.from, c.to, c.exact, spans); });
        if (c.result == -1)
            EXPECT_EQ(refusal, "This active NPC action differs in Japan. Save after the conversation finishes.");
        else if (c.result == -2)
            EXPECT_EQ(refusal, "Ambiguous regional NPC script position.");
        else
            EXPECT_EQ(got, uint32_t(c.result)) << refusal;
    }
}

TEST(SaveTables, FileNumbersAndTableOrder) {
    const auto files = T().files;
    EXPECT_EQ(MapFileNumber(37, kEurope, kUsa, files), 31);
    EXPECT_EQ(MapFileNumber(32, kJapan, kEurope, files), 38);
    EXPECT_EQ(MapFileNumber(7323, kJapan, kUsa, files), 7540);
    EXPECT_EQ(MapFileNumber(30, kEurope, kJapan, files), 30);
    // European 31 is refused although 31 is a valid US number, so a number without a match is not
    // passed through.
    EXPECT_EQ(Refusal([&] { MapFileNumber(31, kEurope, kUsa, files); }),
              "A saved audio resource has no verified regional equivalent.");

    // The lookups rely on the built-in rows' order.
    for (int region : {kUsa, kJapan}) {
        // The strict comparison rules out duplicate keys as well as wrong order.
        const auto rows = T().cursors[region];
        for (size_t i = 1; i < rows.size(); ++i)
            EXPECT_LT(std::make_tuple(rows[i - 1].event, rows[i - 1].table, rows[i - 1].eu_cursor),
                      std::make_tuple(rows[i].event, rows[i].table, rows[i].eu_cursor));
    }
    for (int region : {kEurope, kUsa, kJapan}) {
        const auto rows = T().conditions[region];
        for (size_t i = 1; i < rows.size(); ++i)
            EXPECT_LT(std::make_tuple(rows[i - 1].event, rows[i - 1].kind, rows[i - 1].cursor),
                      std::make_tuple(rows[i].event, rows[i].kind, rows[i].cursor));
    }
    // Lookups can start from any of the three regions, so each column has to rise on its own.
    for (size_t i = 1; i < files.size(); ++i)
        for (int column = 0; column < 3; ++column) EXPECT_LT(files[i - 1].number[column], files[i].number[column]);
    EXPECT_EQ(T().timed_missions.size(), 11u);
}

}  // namespace VantorSaveTablesCases
