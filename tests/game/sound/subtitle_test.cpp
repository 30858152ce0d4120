// Subtitles over a synthetic subtitle file (with entries that point outside
// it) and synthetic voice streams. The caption drawer and the screen state
// it depends on are replaced here, so the tests see what would be drawn.
#include "game/sound/subtitle.h"

#include "game/2d/message.h"
#include "game/player/player.h"
#include "game/ingame/movie_title.h"
#include "game/ingame/ev_chapter.h"
#include "game/ingame/ingame_wrk.h"
#include "game/sound/snd_ctrl.h"
#include "game/sound/snd_stream.h"
#include "game/sound/stream_auto.h"
#include "game/system/heap.h"
#include "game/system/sys_wrk.h"
#include "tools/gamedata/sound_data.h"
#include "support/sound_system.h"
#include "support/window_fixture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <vector>

namespace {

// The fields stand in the order of the drawer's seven arguments, so the wrapper can fill one with
// a plain brace list. The defaulted comparison lets a test check all seven at once.
struct Caption {
    int group, message, y, colour, plate, alpha, caption;
    bool operator==(const Caption&) const = default;
};

// The wrappers have C linkage and no fixture to reach, so what they record and answer lives in
// globals. SetUp clears g_drawn; a test that draws twice must count from a remembered size or
// clear it itself.
std::vector<Caption> g_drawn;
int g_chapter;
bool g_object_present;
Vu0Vector g_object_pos;

}  // namespace

// The screen units' calls, wrapped (tests/CMakeLists.txt) to record what
// is drawn.
extern "C" void __wrap__Z18MovieTitleDispMainiiiiiii(int group, int message, int y, int colour, int plate,
                                                     int alpha, int caption) {
    g_drawn.push_back({group, message, y, colour, plate, alpha, caption});
}
// The name carries the mangled signature (here 21 letters and no parameters). If the game
// function's parameters change, its symbol changes too and this wrapper no longer stands in for
// it.
extern "C" int __wrap__Z21EvChapterDispIsActivev(void) { return g_chapter; }
// Furniture 5 is the only object there is, while it is present.
extern "C" int __wrap__Z12GetObjectPosPfii(float* out, int kind, int id) {
    // The output is zeroed before the object is looked for, so a caller that ignored the 0 result
    // would put its voice at the origin. The test that takes the object away relies on this.
    std::memset(out, 0, 4 * sizeof(float));
    if (kind != 8 || id != 5 || !g_object_present) return 0;
    std::memcpy(out, g_object_pos, sizeof g_object_pos);
    return 1;
}

namespace {

// A voice takes two file numbers, the body and its header at body + 1, so 300 also uses 301 and
// the next free voice is 302.
constexpr int kShortVoice = 300, kLongVoice = 302;
constexpr uint32_t kPacket = 0x800;
// Index entries per category. Tests ask for one past the end, such as 45 in category 0 and 108 in
// category 4.
constexpr int kCounts[SUBTITLE_CATEGORIES] = {45, 40, 12, 7, 108};

using Lines = std::vector<std::pair<int16_t, int16_t>>;  // message, frames

struct Entry {
    int16_t voice;
    Lines lines;
};

void PutU32(std::vector<uint8_t>& b, size_t at, uint32_t v) { std::memcpy(&b[at], &v, 4); }

// Entries 10 to 12 of category 0 reach outside the file: 10 lies past its
// end, the head of 11 does not fit and the lines of 12 run off the end (12 is
// the file's last 8 bytes). The index table of category 1 starts in the last
// 4 bytes, so only its first element is inside.
std::vector<uint8_t> SubtitleFile() {
    // Keyed by category and index. Voice -1 means no stream. Of the negative messages, -3 ends the
    // entry, -4 holds until the subtitle is stopped, and -1 shows nothing while the voice plays
    // on.
    const std::map<std::pair<int, int>, Entry> entries = {
        {{0, 0}, {-1, {{10, 60}, {11, 30}, {-3, 0}}}},
        {{0, 1}, {kShortVoice, {{20, 4}, {-1, 0}}}},
        {{0, 2}, {kLongVoice, {{21, 1000}, {-3, 0}}}},
        {{2, 0}, {-1, {{30, 2}, {-4, 5}, {31, 5}, {-3, 0}}}},
        {{3, 0}, {-1, {{50, 2}, {-3, 0}}}},
        {{4, 107}, {-1, {{40, 3}, {-3, 0}}}},
    };
    // Five 4-byte table offsets come first, then the tables back to back: with the counts above
    // they start at 20, 200, 360, 408 and 436, and the entries follow at 868.
    std::vector<uint8_t> b(20, 0);
    uint32_t table[SUBTITLE_CATEGORIES];
    for (int c = 0; c < SUBTITLE_CATEGORIES; ++c) {
        table[c] = uint32_t(b.size());
        PutU32(b, 4 * size_t(c), table[c]);
        b.resize(b.size() + 4 * size_t(kCounts[c]), 0);
    }
    // Appends an entry and returns its offset in the file. The voice takes the first 2 bytes, the
    // next 2 stay zero, and each line adds 4 bytes: message, then frames.
    auto put_entry = [&](const Entry& e) {
        const uint32_t at = uint32_t(b.size());
        b.resize(at + 4 + 4 * e.lines.size(), 0);
        std::memcpy(&b[at], &e.voice, 2);
        for (size_t i = 0; i < e.lines.size(); ++i) {
            std::memcpy(&b[at + 4 + 4 * i], &e.lines[i].first, 2);
            std::memcpy(&b[at + 6 + 4 * i], &e.lines[i].second, 2);
        }
        return at;
    };
    const uint32_t fallback = put_entry({-1, {{-3, 0}}});
    for (int c = 0; c < SUBTITLE_CATEGORIES; ++c)
        for (int i = 0; i < kCounts[c]; ++i) {
            const auto e = entries.find({c, i});
            // put_entry may reallocate the buffer while the arguments are evaluated. PutU32 takes
            // the vector and an index, so it forms the address only after the buffer has grown.
            PutU32(b, table[c] + 4 * size_t(i), e == entries.end() ? fallback : put_entry(e->second));
        }
    // Pads so that the 8-byte entry added next ends on a multiple of 16: 960 bytes become 968, and
    // the file closes at 976.
    b.resize((b.size() + 8 + 15) / 16 * 16 - 8, 0);  // sizes in the file table are whole 16 bytes
    const uint32_t last = put_entry({-1, {{60, 2}}});
    const uint32_t size = uint32_t(b.size());
    PutU32(b, table[0] + 4 * 10, 0x7FFFFF00);
    PutU32(b, table[0] + 4 * 11, size - 2);
    PutU32(b, table[0] + 4 * 12, last);
    // Done after the tables are filled, replacing the proper offset of category 1. Its one element
    // inside the file is the line {60, 2} of the last entry, which reads as offset 60 + 2 x 65536
    // = 131132, far past the end.
    PutU32(b, 4, size - 4);
    return b;
}

TestSound::System& S() {
    static TestSound::System system([](TestSound::DataSet& set) {
        set.Add(SUBTITLE_FILE, SubtitleFile());
        // The long voice has eight times the slots of the short one, so it is still playing when a
        // test interrupts it or moves its object.
        for (const auto& [body, slots] : {std::pair{kShortVoice, 3}, std::pair{kLongVoice, 24}}) {
            set.Add(uint32_t(body),
                    TestSound::StreamBody({TestSound::Sine(size_t(slots) * 3584, 100, 5000)}, kPacket));
            set.Add(uint32_t(body + 1), TestSound::HxdHeader({TestSound::Record(0, 0, 0, 0)}, kPacket));
        }
    });
    return system;
}

class Subtitles : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(S().Start());
        // Runs once per process; later tests reuse the loaded file. Loading takes frames, and the
        // lookup gives -1 until the file is there, so the short voice's number shows that it has
        // arrived.
        static bool loaded = [] {
            heapCtrlInit(GetSystemHeapWrkP(), 0x02000000, 1 << 20);
            SndSystemInit();
            SubTitleCtrlStructInit();
            SubTitleDataLoadReq();
            return TestSound::FramesUntil([] { return SubTitleGetStreamFile(0, 1) == kShortVoice; });
        }();
        ASSERT_TRUE(loaded);
        g_drawn.clear();
        msg_page.wait = 0;
        g_chapter = 0;
        TestWindows::ShowOpenWindow(false);
        GetSysWrk()->video_mode = VIDEO_MODE_NTSC;
    }
    void TearDown() override {
        SubTitleStop();
        StreamAutoAllStop();
        // Waits for the streams to stop, so that the next test does not start with a channel still
        // in use.
        EXPECT_TRUE(TestSound::PlayUntil([] { return StreamAutoIsAllStop() == 1; }));
    }
};

// Runs frames of subtitles alone until idle; how many frames each message
// was drawn.
std::map<int, int> RunToEnd(int guarded = 0, int limit = 1000) {
    std::map<int, int> frames;
    // The limit ends the loop for an entry that never becomes idle, such as one with a hold line.
    for (int i = 0; i < limit && !SubTitleIsEnd(); ++i) {
        const size_t before = g_drawn.size();
        SubTitleMain(1, guarded);
        for (size_t k = before; k < g_drawn.size(); ++k) ++frames[g_drawn[k].message];
    }
    return frames;
}

TEST_F(Subtitles, LinesLastTheirFramesAndFiveSixthsOfThemInPal) {
    SubTitleReq(0, 0);
    EXPECT_EQ(SubTitleIsEnd(), 0);
    EXPECT_EQ(SubTitleGetStreamFile(0, 0), -1);
    EXPECT_EQ(RunToEnd(), (std::map<int, int>{{10, 60}, {11, 30}}));
    EXPECT_EQ(g_drawn.front(), (Caption{125, 10, 380, 1, 1, 128, 1}));

    GetSysWrk()->video_mode = VIDEO_MODE_PAL;
    SubTitleReq(0, 0);
    // 60 x 5/6 = 50 and 30 x 5/6 = 25.
    EXPECT_EQ(RunToEnd(), (std::map<int, int>{{10, 50}, {11, 25}}));
}

TEST_F(Subtitles, GuardedLinesAreHiddenButStillTimed) {
    PLYR_WRK plyr{};
    ingame_wrk.plyr = &plyr;
    // Each pass sets one blocker and resets the other three, so every one is shown to hide the
    // lines by itself.
    for (int blocker = 0; blocker < 4; ++blocker) {
        msg_page.wait = blocker == 0 ? 1 : 0;  // waiting at a page break
        g_chapter = blocker == 1;
        TestWindows::ShowOpenWindow(blocker == 2);
        plyr.view_bits = blocker == 3 ? 0x80 : 0;
        g_drawn.clear();
        SubTitleReq(0, 0);
        int frames = 0;
        for (; !SubTitleIsEnd() && frames < 200; ++frames) SubTitleMain(0, 1);
        // 60 + 30 frames: the hidden lines use up their full time.
        EXPECT_EQ(frames, 90) << blocker;
        EXPECT_TRUE(g_drawn.empty()) << blocker;
    }
    // Unguarded, they show regardless.
    SubTitleReq(0, 0);
    // The last pass left its view bit set, so this run draws with a blocker still active.
    EXPECT_EQ(RunToEnd(0), (std::map<int, int>{{10, 60}, {11, 30}}));
    // The player record is a local of this test, so the global pointer must not outlive it.
    ingame_wrk.plyr = nullptr;
}

TEST_F(Subtitles, AHoldLineWaitsUntilStopped) {
    SubTitleReq(2, 0);
    // Message 30 has its 2 frames, then the -4 line holds for the rest of the 100. Message 31
    // after it is never reached.
    EXPECT_EQ(RunToEnd(0, 100), (std::map<int, int>{{30, 2}}));
    EXPECT_EQ(SubTitleIsExec(), 1);
    EXPECT_EQ(SubTitleGetMsgId(), -4);
    EXPECT_EQ(SubTitleGetCounter(), 0);
    SubTitleStop();
    EXPECT_EQ(SubTitleIsEnd(), 1);
    EXPECT_EQ(SubTitleGetMsgId(), -2);
}

TEST_F(Subtitles, AVoicedEntryStartsWhenPreloadedAndEndsWithItsStream) {
    SubTitleReq(0, 1);
    // Kept now because the stream is checked again after the subtitle has ended.
    const int handle = subtitle_ctrl.handle;
    ASSERT_GT(handle, 0);
    SubTitleMain(1, 0);
    EXPECT_EQ(SubTitleIsExec(), 0);  // preloading
    std::map<int, int> frames;
    // The subtitle is stepped inside PlayUntil so that it and the sound system advance together;
    // RunToEnd alone would not move the stream.
    ASSERT_TRUE(TestSound::PlayUntil([&] {
        const size_t before = g_drawn.size();
        SubTitleMain(1, 0);
        for (size_t k = before; k < g_drawn.size(); ++k) ++frames[g_drawn[k].message];
        return SubTitleIsEnd() == 1;
    }));
    EXPECT_EQ(frames, (std::map<int, int>{{20, 4}}));  // then the line without text until the end
    EXPECT_EQ(StreamAutoIsPlaying(handle), 0);
}

TEST_F(Subtitles, ANewRequestFadesTheOldVoiceOutAndStartsFromItsFirstLine) {
    SubTitleReq(0, 2);
    const int old = subtitle_ctrl.handle;
    ASSERT_TRUE(TestSound::PlayUntil([] {
        SubTitleMain(1, 0);
        return SubTitleIsExec() == 1;
    }));
    SubTitleMain(1, 0);
    EXPECT_EQ(g_drawn.back().message, 21);
    SubTitleReq(0, 0);
    EXPECT_EQ(StreamAutoIsPlaying(old), 0);
    SubTitleMain(1, 0);
    EXPECT_EQ(g_drawn.back().message, 10);
    // The new line has counted one frame, so nothing carries over from the interrupted line.
    EXPECT_EQ(SubTitleGetCounter(), 1);
}

TEST_F(Subtitles, AVoiceFollowsItsObjectAndKeepsItsLastPlace) {
    g_object_present = false;
    SubTitleReq3DObj(0, 2, 8, 5);
    EXPECT_EQ(SubTitleIsEnd(), 1);  // no such object: nothing

    const Vu0Vector first = {10.0f, 0.0f, 20.0f, 1.0f}, second = {-40.0f, 5.0f, 60.0f, 1.0f};
    std::memcpy(g_object_pos, first, sizeof first);
    g_object_present = true;
    SubTitleReq3DObj(0, 2, 8, 5);
    ASSERT_TRUE(TestSound::PlayUntil([] {
        SubTitleMain(1, 0);
        return SubTitleIsExec() == 1;
    }));
    // The voice may be in either queue slot; the assertion below confirms the guess for slot 1.
    const int ch = stream_play_queue[0].id == subtitle_ctrl.handle ? 0 : 1;
    ASSERT_EQ(stream_play_queue[ch].id, subtitle_ctrl.handle);
    ASSERT_TRUE(TestSound::PlayUntil([&] { return snd_stream_wrk[ch].state == SND_STREAM_PLAYING; }));
    const SND_3D_WRK* source = snd_stream_wrk[ch].source;
    ASSERT_NE(source, nullptr);
    EXPECT_FLOAT_EQ(source->position[2], 20.0f);

    std::memcpy(g_object_pos, second, sizeof second);
    SubTitleMain(1, 0);
    EXPECT_FLOAT_EQ(source->position[0], -40.0f);
    // The move must reach both the playing 3D source and the queue's own copy of the position.
    EXPECT_FLOAT_EQ(stream_play_queue[ch].position[2], 60.0f);
    g_object_present = false;
    SubTitleMain(1, 0);
    // The failed lookup zeroed its output, so -40 here shows that the result was dropped and the
    // last good position kept.
    EXPECT_FLOAT_EQ(source->position[0], -40.0f);
    EXPECT_EQ(SubTitleIsExec(), 1);
}

TEST_F(Subtitles, GhostVoicesAreCategoryFour) {
    // Category 4 has 108 entries, so 107 is the last valid index and 108 starts nothing.
    SubTitleReqEne(108, -1);
    EXPECT_EQ(SubTitleIsEnd(), 1);
    SubTitleReq(4, 107);
    const std::map<int, int> as_request = RunToEnd();
    SubTitleReqEne(107, -1);
    EXPECT_EQ(subtitle_ctrl.category, 4);
    EXPECT_EQ(RunToEnd(), as_request);
    EXPECT_EQ(as_request, (std::map<int, int>{{40, 3}}));
}

TEST_F(Subtitles, EveryOffsetIsCheckedAgainstTheFile) {
    // In category 1, element 0 is readable but points outside the file, while elements 1 and 39
    // lie outside it themselves. The last four pairs are out of range by category or index.
    const std::pair<int, int> nothing[] = {{0, 10}, {0, 11}, {1, 0}, {1, 1}, {1, 39},
                                           {5, 0},  {0, -1}, {0, 45}, {-1, 0}};
    for (const auto& [category, index] : nothing) {
        SubTitleReq(category, index);
        EXPECT_EQ(SubTitleIsEnd(), 1) << category << " " << index;
        EXPECT_EQ(SubTitleGetStreamFile(category, index), -1) << category << " " << index;
    }
    // Lines that run off the end of the file end the subtitle there.
    SubTitleReq(0, 12);
    // After 2 frames of message 60 the next line would begin exactly at the file's end, which ends
    // the subtitle as -3 would.
    EXPECT_EQ(RunToEnd(), (std::map<int, int>{{60, 2}}));
    // Category 3 draws with a caption kind of its own.
    SubTitleReq(3, 0);
    EXPECT_EQ(RunToEnd(), (std::map<int, int>{{50, 2}}));
    EXPECT_EQ(g_drawn.back().group, 128);

    // Without the file nothing starts.
    SubTitleDataFree();
    SubTitleReq(0, 0);
    EXPECT_EQ(SubTitleIsEnd(), 1);
    // SetUp loads the file only once per process, so it has to be brought back here for tests that
    // run later.
    SubTitleDataLoadReq();
    EXPECT_TRUE(TestSound::FramesUntil([] { return SubTitleGetStreamFile(0, 1) == kShortVoice; }));
}

}  // namespace
