// The event browser drawn headless over a small catalogue: the filter, the
// hide switch, the rows without a game, an inherited place and the details.
#include "port/debug/vantor_events_window.h"

#include <gtest/gtest.h>

#include "game/ingame/ingame_wrk.h"
#include "support/imgui_harness.h"
#include "tests/port/debug/events_fixture.h"

namespace EventsWindowTest {

using namespace EventsTest;
using namespace VantorEvents;
using TestEvent::Cmd;
using TestEvent::EvState;

// Hour II (root 100, start 110) with a part 111 holding 438 (a message at
// rect 1500), 777 (a flag waiting on it) and 555 (a message of no place of
// its own); Hour V (root 200) holds 210.
std::map<int, EventStreams> BrowserStory() {
    // Event 110 appears only in the sub-event list, so it has no conditions, programs or children
    // of its own.
    std::map<int, EventStreams> s;
    s[0].subs = {88, 1060};
    s[88].subs = {100, 200};
    s[100] = Streams(NowChapter(2, 10), {}, {}, {}, {}, {110, 111});
    s[200] = Streams(NowChapter(5, 10), {}, {}, {}, {}, {210});
    s[111] = Streams(RoomIn(48), {}, {}, {}, {}, {438, 777, 555});
    s[438] = Streams(AreaIn(1500), {}, Cmd(93));
    s[777] = Streams(EvState(438, 5));
    s[555] = Streams(EvState(438, 5), {}, Cmd(93));
    s[210] = Streams(TestEvent::True(), {}, Cmd(51));
    return s;
}

class EventBrowser : public Fixture {
protected:
    // The browser's filter, switches and selection and any pending jump outlive a test, so they
    // are cleared on both sides of it. Chapter 0 has no root in the story, so neither of its Hours
    // is the current one.
    void SetUp() override {
        Fixture::SetUp();
        ResetBrowser();
        ResetJumps();
        ingame_wrk.chapter = 0;
    }
    void TearDown() override {
        ResetBrowser();
        ResetJumps();
        Fixture::TearDown();
    }
    // The function keeps a pointer to the fixture, so it must not outlive the test. A click takes
    // it as well, to draw the window while the click is played.
    std::function<void()> Drawer() {
        return [this] { Vantor_EventsDrawWindow(&open_); };
    }
    bool open_ = true;
};

TEST_F(EventBrowser, AFilterInCapitalsFindsItsEventsUnderTheirHour) {
    Built(BrowserStory());
    TestImGui::Harness ui;
    // The filter ignores case and searches the summary too: 555 reads "after ev438" and so matches
    // with 438 itself.
    SetBrowserFilter("EV438");
    ui.Frame(Drawer());
    EXPECT_TRUE(ui.Shows("ev438"));
    EXPECT_TRUE(ui.Shows("ev555"));   // waits on it
    EXPECT_FALSE(ui.Shows("ev777"));  // a flag, hidden
    EXPECT_TRUE(ui.Shows("Hour II"));
    EXPECT_FALSE(ui.Shows("Hour V"));  // nothing matches there
    // Hiding is on from the start, so this click turns it off. Event 777 matched all along but has
    // no programs.
    ASSERT_TRUE(ui.Click("Hide flags", Drawer()));
    EXPECT_TRUE(ui.Shows("ev777"));
}

TEST_F(EventBrowser, HideFlagsDropsLeavesWithoutPrograms) {
    Built(BrowserStory());
    TestImGui::Harness ui;
    ui.Frame(Drawer());
    // Without a filter the Hours start folded, so the rows exist only after this click.
    ASSERT_TRUE(ui.Click(ChapterLabel(2), Drawer()));
    // Event 111 has no programs either, but it has sub-events, so it stays.
    EXPECT_TRUE(ui.Shows("Part 1  ev111"));
    EXPECT_FALSE(ui.Shows("Start  ev110"));
    ASSERT_TRUE(ui.Click("Hide flags", Drawer()));
    EXPECT_TRUE(ui.Shows("Start  ev110"));
}

TEST_F(EventBrowser, WithoutAGameTheStatesAreEmptyAndGoWaits) {
    Built(BrowserStory());
    // The catalogue was built in play and is kept, so the rows can still be drawn.
    AtTitle();
    TestImGui::Harness ui;
    SetBrowserFilter("ev438");
    ui.Frame(Drawer());
    EXPECT_TRUE(ui.Shows("(event file from the last game)"));
    EXPECT_TRUE(ui.Shows("Not in a game."));
    EXPECT_FALSE(ui.Shows("armed"));
    EXPECT_FALSE(ui.Shows("waiting"));
    ASSERT_NE(ui.Find("Go"), nullptr);
    // Go needs a running game to move the player in, while Jump can be asked for from the title.
    EXPECT_TRUE(ui.Find("Go")->Disabled());
    ASSERT_NE(ui.Find("Jump"), nullptr);
    EXPECT_FALSE(ui.Find("Jump")->Disabled());
}

TEST_F(EventBrowser, AnInheritedPlaceEnablesGoAndShowsInTheDetails) {
    Built(BrowserStory());
    TestImGui::Harness ui;
    SetBrowserFilter("ev555");
    ui.Frame(Drawer());
    EXPECT_TRUE(ui.Shows("Click an event to see all of it here."));
    ASSERT_NE(ui.Find("Go"), nullptr);
    EXPECT_FALSE(ui.Find("Go")->Disabled());
    ASSERT_TRUE(ui.Click("ev555", Drawer()));
    EXPECT_EQ(SelectedEvent(), 555);
    // The place comes from 438, the event that 555 waits on. The parent 111 names area 48 but no
    // rect.
    EXPECT_TRUE(ui.Shows("go: rect 1500, area 48 (house) (inherited)"));
    EXPECT_TRUE(ui.Shows("parent: ev111   sub-events: 0"));
    // An empty close condition is still judged here.
    EXPECT_TRUE(ui.Shows("closes on:"));
    EXPECT_TRUE(ui.Shows("nothing (at once)"));
    EXPECT_TRUE(ui.Shows("EV_STATE(ev438 done)"));
    // Clear also drops the selection, not just the filter text.
    ASSERT_TRUE(ui.Click("Clear", Drawer()));
    EXPECT_EQ(SelectedEvent(), -1);
}

TEST_F(EventBrowser, WithoutACatalogueTheHoursCanStillStart) {
    // Nothing was built, so the Hours listed here come from the fixed chapter labels and not from
    // an event file.
    AtTitle();
    TestImGui::Harness ui;
    ui.Frame(Drawer());
    EXPECT_TRUE(ui.Shows("Pick an Hour or an event."));
    ASSERT_NE(ui.Find(ChapterLabel(14)), nullptr);
    ASSERT_TRUE(ui.Click(ChapterLabel(2), Drawer()));
    EXPECT_TRUE(Busy());
    EXPECT_TRUE(ui.Shows("Starting Hour II: Ysa Wakes..."));
    // The jump is still pending here. If a check above stops the test early, TearDown clears it
    // instead.
    ASSERT_TRUE(ui.Click("Cancel", Drawer()));
    EXPECT_FALSE(Busy());
    EXPECT_TRUE(ui.Shows("Cancelled."));
}

}  // namespace EventsWindowTest
