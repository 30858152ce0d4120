// Footsteps over the real sound banks: which floor types have sounds, the
// banks kept for the resident rooms' floors, a step on a floor, and the
// varied volume and pitch.
#include "game/map/foot_se.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "game/common/single_link_list.h"
#include "game/effect/effect_kind1d.h"
#include "game/effect/effect_particle.h"
#include "game/file/fileload.h"
#include "game/ingame/map_area.h"
#include "game/map/MapLoad.h"
#include "game/map/MapRcb.h"
#include "game/sound/snd_bank.h"
#include "support/ingame_tables.h"
#include "support/map_files.h"
#include "support/map_room.h"
#include "support/sound_system.h"
#include "support/system_heap.h"
#include "vantor/vantor_rand.h"

namespace FootSeCases {

namespace {

using namespace TestData;

constexpr uint32_t kAt = 0x01400000;

// A bank of one sound: a header of one record and a silent body.
Bytes Header() {
    Bytes h(HXD_HEADER_BYTES + 28, 0);
    const uint32_t count = 1;
    std::memcpy(&h[HXD_COUNT_OFFSET], &count, 4);
    return h;
}

// Only floor types 0 and 44 get files, so they are the only types with a sound in these tests.
// Type t takes two neighbouring files, the body at FOOT_SE_FILE + 2t and the header right after
// it; type 44 thus uses offsets 88 and 89.
TestSound::System foot_files([](TestSound::DataSet& set) {
    for (int t : {0, 44}) {
        Bytes body(64, 0);
        body[1] = 1;  // the end flag of the only block
        set.Add(FOOT_SE_FILE + 2 * t, body);
        set.Add(FOOT_SE_FILE + 2 * t + 1, Header());
    }
});

class FootSeTest : public testing::Test {
protected:
    // FootSeInit runs last, once the sound files, the heap and the empty room buffers are in
    // place; the first test reads foot_se_exist straight after it.
    void SetUp() override {
        ASSERT_TRUE(foot_files.Start());
        TestData::ResetIngameTables();
        TestSystemHeapEnsure();
        EffParticleCut(-1, -1);
        MapNoRooms();
        FootSeInit();
    }
    void TearDown() override {
        foot_seRelease();
        EffParticleCut(-1, -1);
        MapNoRooms();
    }
    // Room `room` in buffer b, its collision of the footstep areas given.
    static void Room(int b, int room, RcbGroup g) {
        const Bytes file = RcbFile({g});
        // Each buffer has its own 0x4000 bytes from kAt, so room 1's files start at 0x01404000 and
        // leave room 0's intact. The collision file is the fourth of the list, hence index 3
        // below.
        MapResidentRoom(b, room, {{}, {}, {}, file}, kAt + 0x4000 * uint32_t(b));
        // A failed ASSERT here leaves only this helper; the calling test runs on.
        ASSERT_EQ(RcbInit(0, 0, MapLoadGetAreaData(room, 3), uint32_t(file.size())), 0);
    }
    // Particle bursts running.
    static int Particles() { return EffKind1DListC.count; }
    // A negative entry in foot_se_manage is a free slot.
    static int OpenSlots() {
        int n = 0;
        for (int32_t s : foot_se_manage) n += s >= 0 ? 1 : 0;
        return n;
    }
};

TEST_F(FootSeTest, FloorTypesWithFilesHaveSounds) {
    // The mask has one bit per floor type and needs 64 bits, as type 44 lies beyond the lower 32.
    EXPECT_EQ(foot_se_exist, (uint64_t(1) << 0) | (uint64_t(1) << 44));
}

TEST_F(FootSeTest, TwoRoomsSharingAFloorTypeOpenItsBankOnce) {
    // The first number in an object's name is its floor type. The two rooms name types 0, 7, 0 and
    // 44: type 0 counts once and type 7 has no file, which leaves two banks.
    RcbGroup a, b;
    a.Object("se_0_0_0", {{0, 0, 10, 10}}).Object("se_7_0_0", {{20, 20, 30, 30}});
    b.Object("se_0_0_0", {{0, 0, 10, 10}}).Object("se_44_0_0", {{10, 0, 20, 10}});
    Room(0, 5, a);
    Room(1, 6, b);
    const int free = SndBankGetFreeBankNum();
    foot_seSetRoom();
    EXPECT_EQ(OpenSlots(), 2) << "types 0 and 44; type 7 has no sound";
    EXPECT_EQ(SndBankGetFreeBankNum(), free - 2);
    // The banks load over several frames, so the file number is read only after both slots report
    // state 4.
    ASSERT_TRUE(TestSound::FramesUntil([] {
        int file = 0;
        return SndBankGetFileNo(foot_se_manage[0], &file) == 4 && SndBankGetFileNo(foot_se_manage[1], &file) == 4;
    }));
    const int first = foot_se_manage[0];
    int file = 0;
    SndBankGetFileNo(first, &file);
    EXPECT_EQ(file, FOOT_SE_FILE);
    foot_seSetRoom();
    EXPECT_EQ(foot_se_manage[0], first) << "still needed: neither released nor reopened";
    EXPECT_EQ(OpenSlots(), 2);

    // A step on floor type 44 (sound 7251) in the current room: the particle
    // and the sound.
    MapAreaNoSet(6);
    // x 14, z 3 lies in room 6's type 44 square (10 to 20, 0 to 10) and outside its type 0 square.
    const float pos[4] = {14, 0, 3, 1};
    FootSePlayFloor(pos, 0, 100, 4096);
    ASSERT_EQ(Particles(), 1);
    const auto& dust = *static_cast<const EFF_PARTICLE_CTRL*>(SingleLinkListCellBodyPtr(EffKind1DListC.head));
    EXPECT_EQ(dust.type, 4u);
    EXPECT_EQ(dust.owner, 777);
    EXPECT_FLOAT_EQ(dust.origin[0], 14.0f);
    const float none[4] = {24, 0, 22, 1};
    MapAreaNoSet(5);
    // Clears the burst of the step before, which would otherwise still be counted below.
    EffParticleCut(-1, -1);
    Room(0, 5, RcbGroup().Object("se_7_0_0", {{20, 20, 30, 30}}));
    FootSePlayFloor(none, 0, 100, 4096);
    EXPECT_EQ(Particles(), 0) << "a floor type without a sound plays nothing";
}

TEST_F(FootSeTest, VolumeAndPitchVaryALittle) {
    const struct {
        int type, body, header;
    } files[] = {{0, 7163, 7164}, {44, 7251, 7252}};
    for (const auto& f : files) {
        EXPECT_EQ(FOOT_SE_FILE + 2 * f.type, f.body);
        EXPECT_EQ(FOOT_SE_FILE + 2 * f.type + 1, f.header);
    }
    // A fixed seed makes the 3000 draws the same on every run.
    Vantor_SRand(5);
    int changed = 0;
    for (int i = 0; i < 3000; ++i) {
        int v = 0, p = 0;
        const uint32_t r1 = Vantor_Rand(), r2 = Vantor_Rand();
        foot_seVary(100, 1000, r1, r2, &v, &p);
        ASSERT_GE(v, 86);
        ASSERT_LE(v, 115);
        ASSERT_GE(p, 860);
        ASSERT_LE(p, 1100);
        // Counts changes of pitch only; a third of 3000 is 1000, and the bounds below allow 200
        // either way.
        changed += p != 1000 ? 1 : 0;
    }
    EXPECT_GT(changed, 800);
    EXPECT_LT(changed, 1200) << "about one step in three";
}

TEST_F(FootSeTest, FloorTypesBeyondTwelveAreLeftClosedAndLogged) {
    // Set after FootSeInit, so foot_seSetRoom takes types 1 to 15 as present though they have no
    // files.
    foot_se_exist = (uint64_t(1) << 16) - 1;  // types 0-15 "exist"
    RcbGroup a, b;
    for (int t = 0; t < 8; ++t) a.Object("se_" + std::to_string(t) + "_0_0", {{0, 0, 1, 1}});
    for (int t = 8; t < 16; ++t) b.Object("se_" + std::to_string(t) + "_0_0", {{0, 0, 1, 1}});
    Room(0, 5, a);
    Room(1, 6, b);
    foot_seSetRoom();
    const std::string log = TestSound::LogText();
    // Types 0 to 11 fill the twelve slots, so 12 is the first type logged and 11 must not appear.
    EXPECT_NE(log.find("floor type 12"), std::string::npos);
    EXPECT_NE(log.find("floor type 15"), std::string::npos);
    EXPECT_EQ(log.find("floor type 11"), std::string::npos);
}

}  // namespace

}  // namespace FootSeCases
