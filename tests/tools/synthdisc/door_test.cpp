// The doors of the synthetic disc, played in-process on a new game with the
// pad as a player holds it: from the first room's start she walks towards
// the far corner with the action pressed, which opens the first room's door
// once she is in its zone facing it; forward (the door's camera looks
// through the door) takes her through it into the neighbour room; there she
// turns left to the wall, where the neighbour's door zone reaches, opens
// that door and goes forward through it back into the first room. The
// door's files load and read without a line about an absent or damaged file
// or a missing record.
#include "game/ingame/DoorStat.h"
#include "game/ingame/map_area.h"
#include "game/ingame/story_door.h"
#include "game/map/MapDoor.h"
#include "game/player/player.h"
#include "game/system/gphase.h"
#include "game/system/pad_wrk.h"
#include "support/child.h"
#include "support/gamedata.h"
#include "support/sound_system.h"
#include "support/synthdisc.h"
#include "support/synthdisc_play.h"
#include "tools/synthdisc/synthdisc_rooms.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

namespace SynthDiscDoorCases {

constexpr int kNormal = 32, kDoorOpen = 34;
// Frames allowed for each stage: a walk across the room takes a few hundred.
constexpr int kStageFrames = 900;

int Phase() {
    const GPHASE_NODE* leaf = GetGPhaseCtrl()->leaf;
    return leaf != nullptr ? leaf->phase : -1;
}

// The left stick at (x, y) (128 centred, y 0 forward) and the action key
// pressed anew every other frame when asked, for frames until `done`.
bool Hold(int x, int y, bool press, const std::function<bool()>& done, int frames = kStageFrames) {
    for (int n = 0; n < frames; ++n) {
        if (done()) return true;
        pad_wrk[0].pad_id = 0x79;  // an analog pad
        pad_wrk[0].analog[2] = uint8_t(x);
        pad_wrk[0].analog[3] = uint8_t(y);
        const uint16_t action = uint16_t(pad_key[0] & 0xFFFF);
        pad_wrk[0].pressed = press && n % 2 == 0 ? action : 0;
        pad_wrk[0].held = press && n % 2 == 0 ? action : 0;
        TestSynthDisc::PlayUntil([] { return false; }, 1);
    }
    return done();
}

std::string Where() {
    const PLYR_WRK* p = PlyrGetCurWrk();
    char s[160];
    std::snprintf(s, sizeof s, "at (%.1f, %.1f, %.1f) facing %.0f deg, area %d, phase %d, door %d mode %d", p->pos[0],
                  p->pos[1], p->pos[2], p->rot[1] * 57.29578f, MapAreaNoGet(), Phase(), MapDoorIdGet(),
                  MapDoorModeGet());
    return s;
}

TEST(SynthDiscDoor, SheOpensTheDoorIntoTheNeighbourRoomAndComesBackThroughItsDoor) {
    TEST_CASE_APART();
    const std::filesystem::path folder = std::filesystem::current_path() / "door_disc";
    ASSERT_TRUE(TestSynthDisc::Generate(folder));
    setenv("VANTOR_LOG_ROM", "1", 1);
    const size_t log_before = TestSound::LogText().size();
    std::string why;
    ASSERT_TRUE(TestSynthDisc::StartPlay(folder, &why)) << why;
    ASSERT_NE(DoorStatGetData(1), nullptr) << "the door table";
    ASSERT_EQ(MapAreaNoGet(), SynthDisc::kFirstRoom);

    // The keys of the default configuration; the first event's opening
    // camera move plays out (forward is away from the room camera).
    std::copy(std::begin(pad_key_cfg[0]), std::end(pad_key_cfg[0]), pad_key);
    Hold(128, 128, false, [] { return false; }, 4 * SynthDisc::kOpeningFrames);
    ASSERT_TRUE(Hold(128, 0, true, [] { return Phase() == kDoorOpen; })) << "the first door never opened: " << Where();
    EXPECT_EQ(MapDoorIdGet(), 1);
    ASSERT_TRUE(Hold(128, 0, false, [] { return MapAreaNoGet() == SynthDisc::kNeighbourRoom && Phase() == kNormal; }))
        << "she never came into the neighbour room: " << Where();

    ASSERT_TRUE(Hold(0, 128, true, [] { return Phase() == kDoorOpen; })) << "the neighbour's door never opened: " << Where();
    EXPECT_EQ(MapDoorIdGet(), 2);
    ASSERT_TRUE(Hold(128, 0, false, [] { return MapAreaNoGet() == SynthDisc::kFirstRoom && Phase() == kNormal; }))
        << "she never came back into the first room: " << Where();

    const std::string log = TestSound::LogText().substr(log_before);
    for (const char* word : {"missing", "absent", "damaged", "does not fit", "***ERR", "<<<Warning", "<<warning>>"})
        EXPECT_EQ(log.find(word), std::string::npos) << word << "\n" << log;
}

}  // namespace SynthDiscDoorCases
