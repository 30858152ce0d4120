// Records of the event script for the event tools' tests, the copy filled
// directly or through console memory, and a game in play or at the title
// (the warp fixture's phase tree); the catalogue and the event states are
// forgotten when a test ends.
#pragma once

#include <gtest/gtest.h>

#include <map>

#include "game/ingame/ev_main.h"
#include "port/debug/vantor_events.h"
#include "port/debug/vantor_events_internal.h"
#include "support/event_script.h"
#include "tests/port/debug/warp_fixture.h"

namespace EventsTest {

using TestEvent::Bytes;
using TestEvent::EventStreams;
using TestData::EventJoin;
using TestData::EventPut16;
using TestData::EventPut32;

inline Bytes AreaIn(int rect) {
    Bytes r = TestEvent::Cond(0);
    EventPut32(r, 4, rect);
    return r;
}
inline Bytes AreaOut(int rect) {
    Bytes r = TestEvent::Cond(2);
    EventPut32(r, 4, rect);
    return r;
}
inline Bytes RoomIn(int area) {
    Bytes r = TestEvent::Cond(4);
    EventPut16(r, 2, area);
    return r;
}
inline Bytes Rot(int facing, int tolerance) {
    Bytes r = TestEvent::Cond(6);
    EventPut16(r, 2, facing);
    EventPut16(r, 4, tolerance);
    return r;
}
inline Bytes Sight(int x, int y, int z) {
    Bytes r = TestEvent::Cond(7);
    EventPut16(r, 2, x);
    EventPut16(r, 4, y);
    EventPut16(r, 6, z);
    return r;
}
inline Bytes NowChapter(int chapter, int comparison) { return TestEvent::Cond(40, {chapter, comparison}); }
inline Bytes Random(int a, int b) {
    Bytes r = TestEvent::Cond(28, {a});
    EventPut16(r, 2, b);
    return r;
}

inline Bytes PosSet(int x, int z) {
    Bytes r = TestEvent::Cmd(2);
    EventPut16(r, 2, x);
    EventPut16(r, 4, z);
    return r;
}
inline Bytes RotSet(int facing) {
    Bytes r = TestEvent::Cmd(4);
    EventPut16(r, 2, facing);
    return r;
}
inline Bytes FloorChange(int floor) {
    Bytes r = TestEvent::Cmd(8);
    EventPut16(r, 2, floor);
    return r;
}
inline Bytes AreaChange(int area, int floor) {
    Bytes r = TestEvent::Cmd(90);
    EventPut16(r, 2, area);
    EventPut16(r, 4, floor);
    return r;
}
inline Bytes Repeat(const Bytes& record, int times) {
    Bytes out;
    for (int i = 0; i < times; ++i) out.insert(out.end(), record.begin(), record.end());
    return out;
}

// One event's streams by position (the writer adds their end bytes).
inline EventStreams Streams(Bytes open, Bytes init = {}, Bytes exec = {}, Bytes close = {}, Bytes end = {},
                            std::vector<uint32_t> subs = {}) {
    EventStreams s;
    s.open = std::move(open);
    s.init = std::move(init);
    s.exec = std::move(exec);
    s.close = std::move(close);
    s.end = std::move(end);
    s.subs = std::move(subs);
    return s;
}
inline EventStreams Main(Bytes exec) { return Streams({}, {}, std::move(exec)); }

// The copy filled directly with a padded file of these events.
inline void UsePak(const std::map<int, EventStreams>& events) {
    VantorEvents::g_pak = TestData::EventScriptFile(events);
    VantorEvents::g_pak.resize(VantorEvents::kPakSize, 0xFF);
}

class Fixture : public WarpTest::Fixture {
protected:
    void SetUp() override {
        WarpTest::Fixture::SetUp();
        VantorEvents::ResetCatalogue();
        EvWrkInit();
    }
    void TearDown() override {
        VantorEvents::ResetCatalogue();
        EvWrkInit();
        WarpTest::Fixture::TearDown();
    }

    // The script in console memory, a game in play and the catalogue built
    // from it.
    const VantorEvents::Catalogue& Built(const std::map<int, EventStreams>& events) {
        TestEvent::PlaceToolScript(events);
        InPlay();
        const VantorEvents::Catalogue* c = VantorEvents::GetCatalogue();
        EXPECT_NE(c, nullptr);
        static const VantorEvents::Catalogue none;
        return c ? *c : none;
    }
};

}  // namespace EventsTest
