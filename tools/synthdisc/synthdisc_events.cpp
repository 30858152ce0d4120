// The event data of the synthetic disc.
#include "tools/gamedata/event_writer.h"
#include "tools/synthdisc/synthdisc_play.h"
#include "tools/synthdisc/synthdisc_rooms.h"

#include "support/event_script.h"

#include <string>

namespace SynthDisc {

namespace {

constexpr int kFadeInFrames = 30;
// The film is the kind a new game's camera is loaded with (film type 1, item
// 1): with any other kind the shutter finds no film.
constexpr int kCameraItem = 8, kPlainFilmItem = 1, kFilmShots = 30;

constexpr int kPushPad = 23;     // PUSH_PAD action
constexpr int kMoviePlay = 96;   // MOVIE_PLAY scene
constexpr int kPadWait = 134;    // EV_PAD_WAIT action
constexpr int kSubtitle = 136;   // SUBTITLE_DISP_REQ category, entry
constexpr int kCaptionGroup = 125;

// A command or condition record with a 16-bit value at byte 2.
TestData::EventBytes With16(TestData::EventBytes record, int value) {
    TestData::EventPut16(record, 2, value);
    return record;
}

// The first room's set-up, run by the root event as a new game begins: the
// player is handed the camera and a roll of the plain film, put in her place
// and turned, the screen (black since the start) fades in, and the camera's
// opening move (path 0) plays before the room camera takes over.
TestData::EventBytes FirstRoomSetUp() {
    const TestData::EventBytes camera = TestEvent::Cmd(35, {kCameraItem, 1});  // ITEM_GET item, count
    const TestData::EventBytes film = TestEvent::Cmd(35, {kPlainFilmItem, kFilmShots});
    TestData::EventBytes place = TestEvent::Cmd(2);  // PLYR_POS_SET x, z
    TestData::EventPut16(place, 2, kPlayerStartX);
    TestData::EventPut16(place, 4, kPlayerStartZ);
    TestData::EventBytes face = TestEvent::Cmd(4);  // PLYR_ROT_SET degrees
    TestData::EventPut16(face, 2, 0);
    TestData::EventBytes opening = TestEvent::Cmd(52);  // SET_EV_CAM_VCI path
    TestData::EventPut16(opening, 2, 0);
    TestData::EventBytes fade_in = TestEvent::Cmd(62);  // FADE_IN r, g, b, frames
    TestData::EventPut32(fade_in, 4, kFadeInFrames);
    return TestData::EventJoin({camera, film, place, face, opening, fade_in, TestEvent::Stop(kOpeningFrames),
                                TestEvent::Cmd(53) /* DELETE_EV_CAM_VCI */});
}

}  // namespace

void AddEvents(TestData::DataSet& set) {
    TestData::EventStreams root;
    root.exec = TestData::EventJoin({StartingItems(), FirstRoomSetUp()});
    std::map<int, TestData::EventStreams> events = {{0, root}};
    AddSavePointEvent(events);
    AddStoryCornerEvent(events);
    const Bytes scripts = TestData::EventScriptFile(events);
    // The mission scripts are the first mission's (synthdisc_missions.cpp).
    for (uint32_t file : {kEventScripts[0], kEventScripts[1]})
        set.Add(file, scripts).name = "event_" + std::to_string(file) + ".bin";
    set.Add(kLadders, TestData::LadderFile({})).name = "ladder.ecb";
}

// The press that opens the event asks for the scene; the spoken line
// starts in the first frame of play after it (events run in play only), and
// the movie waits for the next press.
void AddStoryCornerEvent(std::map<int, TestData::EventStreams>& events) {
    events[0].subs.push_back(kStoryCornerEvent);
    TestData::EventStreams corner;
    corner.open = With16(TestEvent::Cond(kPushPad), kStoryCornerAction);
    corner.exec = TestData::EventJoin({TestEvent::Cmd(kMoviePlay, {kRealScene}), TestEvent::Stop(1),
                                       With16(TestEvent::Cmd(kSubtitle, {kSpokenCategory}), kSpokenEntry),
                                       With16(TestEvent::Cmd(kPadWait), kStoryCornerAction),
                                       TestEvent::Cmd(kMoviePlay, {kMovieScene})});
    corner.parents = {0};
    events[kStoryCornerEvent] = corner;
}

const std::map<std::pair<int, int>, std::string>& StoryCornerTexts() {
    static const std::map<std::pair<int, int>, std::string> texts = {
        {{kCaptionGroup, kSpokenCaption}, "SOMETHING STIRS BEHIND THE WALL."},
    };
    return texts;
}

}  // namespace SynthDisc
