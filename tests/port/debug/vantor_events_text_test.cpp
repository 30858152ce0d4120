/*
 * Tests the texts and verdicts shown for an event's conditions and programs. Each test places a
 * small event file through Built, then asks for an event by number: DescribeConditions and
 * JudgeConditions also take the kind of block, and DescribePrograms takes a switch between brief
 * and detailed. Texts come from the last catalogue and survive a return to the title. Verdicts
 * need a game in play, because they are read from its live state.
 */
#include "port/debug/vantor_events.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/port/debug/events_fixture.h"

namespace EventsTextTest {

using namespace EventsTest;
using namespace VantorEvents;
using TestEvent::Cmd;

class EventTexts : public Fixture {};

TEST_F(EventTexts, ConditionTexts) {
    // Rect 1500 has an area in the table and 25000 has none, so just one of them shows it.
    // EV_RANDOM has no wording of its own and prints its raw numbers in brackets. State 9 has an
    // empty name, which leaves the space after ev12.
    const std::pair<Bytes, std::string> cases[] = {
        {RoomIn(48), "PLYR_ROOMIN(area 48 (house))"},
        {RoomIn(7), "PLYR_ROOMIN(area 7)"},
        {Random(1, 50), "EV_RANDOM[1, 50]"},
        {AreaIn(25000), "PLYR_AREAIN(rect 25000)"},
        {AreaOut(1500), "PLYR_AREAOUT(rect 1500, area 48 (house))"},
        {TestEvent::EvState(12, 9), "EV_STATE(ev12 )"},
        {TestEvent::EvState(12, 5), "EV_STATE(ev12 done)"},
        {NowChapter(20, 10), "EV_NOW_CHAPTER(== chapter ?)"},
        {NowChapter(3, 8), "EV_NOW_CHAPTER(>= Hour III: Ysa's Bedroom)"},
        {Rot(90, 15), "PLYR_ROT(facing 90 +- 15)"},
        {TestEvent::Cond(49, {0}), "CHECK_GAME_WORLD(dream)"},
        {TestEvent::Cond(64, {1}), "CHECK_DAY_FLAG(night side)"},
        {TestEvent::Cond(10), "SAVE_IS_OK"},
    };
    // Each case gets an event of its own, from 10 up to 22, and the second loop must count through
    // them in the same order.
    std::map<int, EventStreams> events;
    int e = 10;
    for (const auto& c : cases) events[e++].open = c.first;
    Built(events);
    e = 10;
    for (const auto& c : cases) EXPECT_EQ(DescribeConditions(e++, 0), c.second);
}

TEST_F(EventTexts, ConditionBlocks) {
    Built({{1, Streams(EventJoin({RoomIn(7), Rot(0, 5), TestEvent::Or()}), {}, {}, NowChapter(3, 9))}});
    // The separator at the end opens a second, empty group, which holds at once and must not
    // vanish from the text.
    EXPECT_EQ(DescribeConditions(1, 0), "PLYR_ROOMIN(area 7) and PLYR_ROT(facing 0 +- 5)\n  or nothing (at once)");
    EXPECT_EQ(DescribeConditions(1, 3), "EV_NOW_CHAPTER(<= Hour III: Ysa's Bedroom)");
    EXPECT_EQ(DescribeConditions(2, 0), "nothing (at once)");
    // An event number out of range gives an empty text, unlike event 2 above, which exists but has
    // no conditions.
    EXPECT_EQ(DescribeConditions(1781, 0), "");
    EXPECT_EQ(DescribePrograms(-1, false), "");
    EXPECT_TRUE(JudgeConditions(1781, 0).empty());
}

TEST_F(EventTexts, NothingWithoutACatalogue) {
    // The file is in memory, but no catalogue was ever built from it in play.
    TestEvent::PlaceToolScript({{1, Streams(RoomIn(7))}});
    AtTitle();
    EXPECT_EQ(DescribeConditions(1, 0), "");
    EXPECT_EQ(DescribePrograms(1, true), "");
    EXPECT_TRUE(JudgeConditions(1, 0).empty());
}

TEST_F(EventTexts, BriefPrograms) {
    Built({{1, EventsTest::Main(EventJoin({Repeat(Cmd(93), 3), Cmd(51)}))},
           {2, Streams({}, Cmd(51), {}, {}, EventJoin({Cmd(93), Cmd(51), Cmd(51)}))}});
    // Repeats fold into a count, and programs that are empty get no line.
    EXPECT_EQ(DescribePrograms(1, false), "main: MSG_DISP x3, EV_CAM");
    EXPECT_EQ(DescribePrograms(2, false), "init: EV_CAM\nend: MSG_DISP, EV_CAM x2");
    EXPECT_EQ(DescribePrograms(3, false), "no programs");
    EXPECT_EQ(DescribePrograms(3, true), "no programs");
}

TEST_F(EventTexts, DetailedProgramsIndentTheirBlocks) {
    Bytes msg = Cmd(93, {0});
    // Puts 7 at byte 2 of the command, which comes out as the second number of MSG_DISP[0, 7].
    TestData::EventPut16(msg, 2, 7);
    // There are three ENDIF_ for two IF_. The surplus one must not push the indent below the base,
    // so it and EV_CAM print at the same depth as the outer IF_.
    const Bytes main = EventJoin({
        TestEvent::If(RoomIn(48)),
        TestEvent::If(TestEvent::EvState(12, 5)),
        TestEvent::SetState(12, 5),
        TestEvent::Else(),
        AreaChange(48, 2),
        TestEvent::EndIf(),
        msg,
        TestEvent::EndIf(),
        TestEvent::EndIf(),
        Cmd(51),
    });
    Built({{1, EventsTest::Main(main)}});
    EXPECT_EQ(DescribePrograms(1, true),
              "main:"
              "\n  IF_ (PLYR_ROOMIN(area 48 (house)))"
              "\n    IF_ (EV_STATE(ev12 done))"
              "\n      EV_SET_STATE(ev12 done)"
              "\n    ELSE_"
              "\n      AREA_CHANGE(area 48 (house), mh 2)"
              "\n    ENDIF_"
              "\n    MSG_DISP[0, 7]"
              "\n  ENDIF_"
              "\n  ENDIF_"
              "\n  EV_CAM[0, 0]");
}

TEST_F(EventTexts, VerdictsComeFromTheGameInPlayOnly) {
    Built({{1, Streams(EventJoin({TestEvent::EvState(12, 5), Random(1, 50), TestEvent::Or(), TestEvent::EvState(13, 5)}))}});
    // Event 13 is left alone, so the second group fails: verdict 1 means the condition holds, 0
    // that it does not, and -1 that there is no verdict.
    ev_wrk.ev[12].state = 5;
    auto judged = JudgeConditions(1, 0);
    ASSERT_EQ(judged.size(), 2u);
    ASSERT_EQ(judged[0].size(), 2u);
    EXPECT_EQ(judged[0][0].text, "EV_STATE(ev12 done)");
    EXPECT_EQ(judged[0][0].verdict, 1);
    EXPECT_EQ(judged[0][1].verdict, -1);  // not one the tools judge
    EXPECT_EQ(judged[1][0].verdict, 0);

    auto none = JudgeConditions(2, 0);
    // No conditions still make one group, so a caller can tell this from an event number out of
    // range, which gives none.
    ASSERT_EQ(none.size(), 1u);
    EXPECT_TRUE(none[0].empty());

    // At the title the texts still come from the last catalogue.
    AtTitle();
    judged = JudgeConditions(1, 0);
    ASSERT_EQ(judged.size(), 2u);
    EXPECT_EQ(judged[0][0].text, "EV_STATE(ev12 done)");
    for (const auto& group : judged)
        for (const LiveCond& c : group) EXPECT_EQ(c.verdict, -1);
}

}  // namespace EventsTextTest
