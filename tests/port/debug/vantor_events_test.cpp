/*
 * Tests the catalogue built from a whole event file and its answers about the running game. Built
 * places the story and yields a catalogue in which each event has its parent, chapter, places,
 * summary and tags, while g_spawn and g_area_label are filled beside it. GetCatalogue builds only
 * in play, rebuilds when the offset tables change, and otherwise hands back the last result.
 * StateOf, RunCount, IsArmed and the Current functions read the game's own work areas, so they
 * answer -1 or false at the title.
 */
#include "port/debug/vantor_events.h"

#include <gtest/gtest.h>

#include <cstring>

#include "game/ingame/ingame_wrk.h"
#include "game/player/player.h"
#include "tests/port/debug/events_fixture.h"
#include "vantor/vantor_memory.h"

namespace EventsCatalogueTest {

using namespace EventsTest;
using namespace VantorEvents;
using TestEvent::Cmd;

// A small story: event 0 holds the setup root 88 and the room root 1060;
// chapter 2's root 100 opens two branches, one gated by a lone room test.
std::map<int, EventStreams> Story() {
    std::map<int, EventStreams> s;
    // Id 1800 lies past the last event, 1780, and must be dropped from the children.
    s[0].subs = {88, 1060, 5, 1800};
    s[88].subs = {100, 101};
    s[100] = Streams(NowChapter(2, 10), {}, {}, {}, {}, {110, 111});
    // Chapter 20 does not exist, so 101 must not become the root of a chapter.
    s[101] = Streams(NowChapter(20, 10));
    s[111] = Streams(RoomIn(48), {}, {}, {}, {}, {112});
    s[112] = Streams(AreaIn(25000), {}, {}, {}, {}, {113});
    // Waits on nothing but the chapter start 110, which makes it chapter setup and not a follower
    // of 110's place.
    s[113] = Streams(TestEvent::EvState(110, 5));
    s[5] = Streams(EventJoin({TestEvent::Cond(49, {0}), TestEvent::Cond(64, {1}), TestEvent::Or(), RoomIn(7)}), {},
                   EventJoin({Repeat(Cmd(93), 3), Cmd(51), Cmd(86), Cmd(87)}));
    // Scripted spots: area 10 from event 200, faced again by 300 only.
    s[200].init = EventJoin({AreaChange(10, 2), PosSet(100, 200), RotSet(90)});
    s[300].exec = EventJoin({AreaChange(10, 3), FloorChange(4), PosSet(100, 200), RotSet(45)});
    s[302].exec = EventJoin({AreaChange(10, 1), PosSet(7, 8), RotSet(30)});
    // The first position comes before any area is named and is ignored. After the change to area
    // 11, the floor command replaces floor 0 with 5, and the first position, 3 and 4, beats 9 and
    // 9.
    s[303].end = EventJoin({PosSet(1, 1), AreaChange(11, 0), FloorChange(5), PosSet(3, 4), PosSet(9, 9), RotSet(5)});
    // 49 ids past the last event, then two real ones: only the first fits.
    s[500].subs.assign(49, 1800);
    s[500].subs.push_back(501);
    s[500].subs.push_back(502);
    return s;
}

class EventCatalogue : public Fixture {};

TEST_F(EventCatalogue, BuildsTheTreeChaptersAndPlaces) {
    const Catalogue& c = Built(Story());
    ASSERT_EQ(c.events.size(), 1781u);
    EXPECT_TRUE(c.live);
    EXPECT_EQ(c.setupRoot, 88);
    EXPECT_EQ(c.roomRoot, 1060);
    // The two roots are children of event 0 like 5, but are kept out of the top level.
    EXPECT_EQ(c.topLevel, std::vector<int>({5}));
    EXPECT_EQ(c.events[0].children, std::vector<int>({88, 1060, 5}));
    // The sub-event list is read for 50 entries, and ids that are dropped use up places too: 49
    // bad ones and 501 fill it.
    EXPECT_EQ(c.events[500].children, std::vector<int>({501}));
    EXPECT_EQ(c.events[501].parent, 500);
    for (int k = 0; k < 15; ++k) EXPECT_EQ(c.chapterRoot[k], k == 2 ? 100 : -1) << k;

    EXPECT_TRUE(c.events[110].isChapterStart);
    EXPECT_FALSE(c.events[111].isChapterStart);
    EXPECT_TRUE(c.events[113].isChapterSetup);
    for (int e : {100, 110, 111, 112, 113}) EXPECT_EQ(c.events[e].chapter, 2) << e;
    EXPECT_EQ(c.events[5].chapter, -1);

    // The lone room test passes its area down the branch.
    EXPECT_EQ(c.events[110].inheritedArea, -1);
    for (int e : {111, 112, 113}) EXPECT_EQ(c.events[e].inheritedArea, 48) << e;
    EXPECT_EQ(c.events[112].place.rect, 25000);
    // Rect 25000 has no area in the table, so the inherited 48 fills in, and the rect in turn
    // becomes the label of area 48.
    EXPECT_EQ(c.events[112].place.area, 48);
    EXPECT_EQ(g_area_label.at(48), 25000);
    // Waiting only on the chapter start, 113 goes where its parent is.
    EXPECT_EQ(c.events[113].place.area, -1);
    EXPECT_EQ(c.events[113].goPlace.rect, 25000);
    EXPECT_EQ(c.events[113].goPlace.area, 48);
    EXPECT_EQ(c.events[110].goPlace.area, -1);

    // This path runs from the event up to 0, while PathBelowChapter runs downwards and leaves out
    // the chapter root, so it is empty for the root itself.
    EXPECT_EQ(AncestorsAndSelf(113), std::vector<int>({113, 112, 111, 100, 88, 0}));
    EXPECT_EQ(PathBelowChapter(113), std::vector<int>({111, 112, 113}));
    EXPECT_TRUE(PathBelowChapter(100).empty());
    EXPECT_TRUE(AncestorsAndSelf(-1).empty());
    EXPECT_EQ(OpenRefs(113), (std::vector<std::pair<int, int>>{{110, 5}}));
}

TEST_F(EventCatalogue, SummaryTagsAndWorldOfAnEvent) {
    const Catalogue& c = Built(Story());
    const Event& e = c.events[5];
    EXPECT_EQ(e.world, 0);
    EXPECT_EQ(e.side, 1);
    // The first group names no place, so the room test of the second one supplies it, while world,
    // side and summary come from the first.
    EXPECT_EQ(e.place.area, 7);
    EXPECT_EQ(e.summary, "dream, night side (+1 more)");
    // Six commands give three tags, because repeats collapse. The tags do not follow the program,
    // where the message comes first.
    EXPECT_EQ(e.tags, "cutscene, message, door lock");
    EXPECT_EQ(e.searchText, "ev5 dream, night side (+1 more) cutscene, message, door lock");
    EXPECT_TRUE(e.hasPrograms);
    // Event 303 has an end program alone, which does not count here.
    EXPECT_FALSE(c.events[303].hasPrograms);
    EXPECT_EQ(c.events[110].summary, "at once");
    // The parts are joined by spaces even when there are no tags, hence the one at the end.
    EXPECT_EQ(c.events[110].searchText, "ev110 at once ");
}

TEST_F(EventCatalogue, ScriptedSpotsKeepTheLowestEvent) {
    Built(Story());
    ASSERT_EQ(g_spawn.size(), 2u);
    const VantorWarpSpot& ten = g_spawn.at(10);
    EXPECT_EQ(ten.floor, 2);
    EXPECT_EQ(ten.x, 100);
    EXPECT_EQ(ten.z, 200);
    // Only the facing is taken from the later event. The floor stays 2, although 300 names 3 and
    // then 4.
    EXPECT_EQ(ten.facing, 45);  // 300 named the same x and z, 302 did not
    EXPECT_EQ(ten.rect_label, -1);
    const VantorWarpSpot& eleven = g_spawn.at(11);
    EXPECT_EQ(eleven.floor, 5);
    EXPECT_EQ(eleven.x, 3);
    EXPECT_EQ(eleven.z, 4);
    EXPECT_EQ(eleven.facing, 5);
}

TEST_F(EventCatalogue, FollowsTheOffsetTablesInPlayOnly) {
    TestEvent::PlaceToolScript(Story());
    AtTitle();
    EXPECT_EQ(GetCatalogue(), nullptr);
    Chain({0, 9, 30});  // loading: in the game, not in play
    EXPECT_EQ(GetCatalogue(), nullptr);

    const Catalogue& first = Built(Story());
    ASSERT_EQ(first.events[112].place.rect, 25000);
    // Record data alone changes nothing.
    uint8_t* memory = reinterpret_cast<uint8_t*>(Vantor_GetHostPointer(kScriptAddress));
    uint32_t record;
    // The table entry gives the record's offset in the file. The rect label follows the record's
    // 4-byte code, so adding 4 overwrites 25000 with 3000.
    std::memcpy(&record, memory + kTableOffsets[kOpen] + 4 * 112, 4);
    const int32_t other = 3000;
    std::memcpy(memory + record + 4, &other, 4);
    EXPECT_EQ(GetCatalogue()->events[112].place.rect, 25000);

    // Another layout of the tables rebuilds.
    auto story = Story();
    // An extra record for event 1 moves the offsets, which is the change that GetCatalogue looks
    // for.
    story[1].open = RoomIn(5);
    TestEvent::PlaceToolScript(story);
    const Catalogue* second = GetCatalogue();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->events[1].place.area, 5);

    // At the title the last catalogue stays, no longer live.
    AtTitle();
    // The tables differ again, but at the title they are not read, so event 1 keeps area 5 from
    // the previous story.
    TestEvent::PlaceToolScript(Story());
    const Catalogue* title = GetCatalogue();
    ASSERT_NE(title, nullptr);
    EXPECT_FALSE(title->live);
    EXPECT_EQ(title->events[1].place.area, 5);

    // A file of another header is not taken.
    InPlay();
    const uint32_t odd = 29;
    // The tables in memory still differ from the catalogue's, so with the usual header this call
    // would rebuild.
    std::memcpy(memory, &odd, 4);
    EXPECT_FALSE(GetCatalogue()->live);
    EXPECT_EQ(GetCatalogue()->events[1].place.area, 5);
}

TEST_F(EventCatalogue, LiveStatesWhileAGameRuns) {
    Built(Story());
    ev_wrk.ev[113].count = 7;
    ev_wrk.ev[112].state = 2;
    ingame_wrk.chapter = 4;
    ingame_wrk.world = 1;
    EXPECT_EQ(StateOf(112), 2);
    EXPECT_EQ(RunCount(113), 7);
    EXPECT_EQ(StateOf(1781), -1);
    // An event is armed while its parent is in state 2. Event 0 has no parent and needs just a
    // running game, and 112 is not armed because its parent 111 was left alone.
    EXPECT_TRUE(IsArmed(113));
    EXPECT_TRUE(IsArmed(0));
    EXPECT_FALSE(IsArmed(112));
    ev_wrk.ev[112].state = 5;
    EXPECT_FALSE(IsArmed(113));
    EXPECT_EQ(CurrentChapter(), 4);
    EXPECT_EQ(CurrentWorld(), 1);
    EXPECT_EQ(PlayerPlace().area, GetPlyrAreaNo());

    AtTitle();
    EXPECT_EQ(StateOf(112), -1);
    EXPECT_EQ(RunCount(113), -1);
    EXPECT_FALSE(IsArmed(0));
    EXPECT_EQ(CurrentChapter(), -1);
    EXPECT_EQ(CurrentWorld(), -1);
    EXPECT_EQ(PlayerPlace().area, -1);
}

}  // namespace EventsCatalogueTest
