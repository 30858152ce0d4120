// The scene table, the scene files and streams, the room names of scene
// headers, digit runs and the volume table.
#include "game/ingame/scene_dat.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/scene_writer.h"

namespace SceneDatCases {

// These tests check the scene lookups against literal results. They read the shared scene table by
// scene number, derive file and stream numbers from it, and match names and digit runs as text.
// The volume tests also write to that table, so they set a known value first and put it back at
// the end. Numbers just outside the table are asked for on both sides to pin the fallbacks.
TEST(SceneDat, NamesMovieFlagsFilesAndStreams) {
    EXPECT_STREQ(SceneDatGetName(0), "0010");
    EXPECT_STREQ(SceneDatGetName(35), "9070");
    EXPECT_STREQ(SceneDatGetName(46), "9110");
    EXPECT_STREQ(SceneDatGetName(67), "9902");
    EXPECT_STREQ(SceneDatGetName(68), "SCENE NO ERROR");
    EXPECT_STREQ(SceneDatGetName(70), "SCENE NO ERROR");
    EXPECT_STREQ(SceneDatGetName(-1), "SCENE NO ERROR");

    const std::vector<int> real_time = {2, 3, 6, 8, 9, 10, 12, 15, 16, 17, 18, 33, 35};
    std::vector<int> found, streamed;
    // Runs one past both ends of the table. The movie lookup gives 0 outside it, which is also the
    // value of a real-time scene, so the range check keeps those two numbers out of the found
    // list.
    for (int s = -1; s <= SCENE_NUM; ++s) {
        if (s >= 0 && s < SCENE_NUM && SceneDatGetMovie(s) == 0) found.push_back(s);
        EXPECT_EQ(SceneDecisionMovie(s), SceneDatGetMovie(s));
        if (SceneStrFileGet(s) >= 0) streamed.push_back(s);
    }
    EXPECT_EQ(found, real_time);
    EXPECT_EQ(streamed, real_time) << "every real-time scene has a stream, no other scene";
    EXPECT_EQ(SceneDatGetMovie(68), 0);
    EXPECT_EQ(SceneStrFileGet(2), 2639);
    EXPECT_EQ(SceneStrFileGet(18), 2659);
    EXPECT_EQ(SceneStrFileGet(33), 2661);
    EXPECT_EQ(SceneStrFileGet(35), 2663);

    // Each scene owns three consecutive files from 2427 on: 2427 + 3 x 5 = 2442 is scene 5's
    // first, the light file follows at + 1 and the effect data at + 2, so scene 67 has 2427 + 201
    // + 2 = 2630.
    EXPECT_EQ(GetFileNoFromSceneNo(5), 2442);
    EXPECT_EQ(SceneLightFileNoGet(5), 2443);
    EXPECT_EQ(SceneEffectDataFileNoGet(67), 2630);
    EXPECT_EQ(GetFileNoFromSceneNo(68), 2427) << "outside 0..67: scene 0's";
    EXPECT_EQ(SceneEffectDataFileNoGet(-3), 2429);
}

TEST(SceneDat, RoomNamesMatchByTheRowsOwnLength) {
    struct Case {
        const char* name;
        int room;
    } cases[] = {{"rs101", 1},  {"rs213", 19}, {"rs308", 27},  {"rs410", 37}, {"rs509", 46},
                 {"rre01", 47}, {"rre01n", 47}, {"rre06", 52}, {"rhp00", 59}, {"rs101x", 1},
                 {"rs1", -1},   {"", -1},       {"rs510", -1}};
    // The comparison stops at the row's length, so "rs101x" still finds "rs101", while "rs1" is
    // shorter than the rows and finds nothing. "rre01n" gives 47 because the plain "rre01" row
    // comes first.
    for (const Case& c : cases) EXPECT_EQ(SceneRoomNameToNo(c.name), c.room) << c.name;
    EXPECT_EQ(SceneRoomNameToNo(nullptr), -1);
    // The "n" rows are still in the table, after the plain ones.
    EXPECT_STREQ(scene_room_name[52].name, "rre01n");
    EXPECT_EQ(scene_room_name[52].room, 53);
}

TEST(SceneDat, DigitRuns) {
    EXPECT_EQ(StrGetNumber("ch012", 8), 12);
    // The first run ends at 'b', and the later 77 is not joined to it.
    EXPECT_EQ(StrGetNumber("a5b77", 8), 5);
    EXPECT_EQ(StrGetNumber("abc", 3), 0);
    EXPECT_EQ(StrGetNumber("ab123", 2), 0) << "outside the length";
    EXPECT_EQ(StrGetNumber("ab123", 4), 12);
    EXPECT_EQ(StrGetNumber("123456789012", 12), 1234567890) << "at most 10 digits";
    EXPECT_EQ(StrGetNumber("12", -1), 0);
}

TEST(SceneDat, VolumeTableSetsTheNamedScenesOnly) {
    for (SCENE_DAT& s : scene_dat) s.value = 100;
    TestData::Bytes table = TestData::SceneVolumeTable({{"0020", 80}, {"9902", 5}, {"1234", 7}});
    SceneVolDataApplyBuf(table.data(), uint32_t(table.size()));
    EXPECT_EQ(SceneDatGetValue(2), 80);
    EXPECT_EQ(SceneDatGetValue(67), 5);
    EXPECT_EQ(SceneDatGetValue(3), 100);
    EXPECT_EQ(SceneDatGetValue(70), 0);

    // A count past the table's end applies only the records inside.
    table = TestData::SceneVolumeTable({{"0030", 60}, {"0060", 61}}, 1000);
    // Takes four bytes off the last record, so "0060" no longer fits and scene 6 keeps its 100
    // although the count claims 1000 records.
    table.resize(table.size() - 4);
    SceneVolDataApplyBuf(table.data(), uint32_t(table.size()));
    EXPECT_EQ(SceneDatGetValue(3), 60);
    EXPECT_EQ(SceneDatGetValue(6), 100);

    // No "VOL", or no positive count: nothing.
    table = TestData::SceneVolumeTable({{"0010", 1}}, 0);
    SceneVolDataApplyBuf(table.data(), uint32_t(table.size()));
    table = TestData::SceneVolumeTable({{"0010", 1}});
    table[0] = 'X';
    SceneVolDataApplyBuf(table.data(), uint32_t(table.size()));
    EXPECT_EQ(SceneDatGetValue(0), 100);

    SceneDatSetValue(4, 42);
    // Scene 68 is past the table, so this write has to be dropped.
    SceneDatSetValue(68, 42);
    EXPECT_EQ(SceneDatGetValue(4), 42);
    for (SCENE_DAT& s : scene_dat) s.value = 100;
}

}  // namespace SceneDatCases
