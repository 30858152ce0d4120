// Albums saved to and loaded from a card in the card folder: a first save
// asks to make the album and writes both files, the load takes it back, a
// damaged data file or a card without albums is refused and the album in
// memory stays as it was, and the load list skips absent albums. What the
// folder card never answers (an unformatted or lost card, a failed write) is
// scripted: the program links with the card machine's info, watch and write
// steps and the sound player wrapped, and they pass through unless a case
// sets an answer.
#include "game/outgame/album_card.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <utility>
#include <vector>

#include "game/2d/layout_anim.h"
#include "game/outgame/album.h"
#include "game/outgame/album_card_scr.h"
#include "game/system/gphase.h"
#include "game/system/mc_ctrl.h"
#include "game/system/mc_save.h"
#include "game/system/heap.h"
#include "game/system/pad_wrk.h"
#include "game/sound/snd_ctrl.h"
#include "game/system/sys_wrk.h"
#include "support/card.h"
#include "support/card_script.h"

namespace TestCard {
// Shared by the wrappers below; the fixture puts a fresh one in place before and after each case,
// so an answer set by one case does not reach the next.
CardScript card_script;
}  // namespace TestCard

extern "C" {
// The linker's wrap option sends calls of the plain name here and leaves the original under the
// __real_ name. Both are spelled as mangled C++ names, so they need extern "C" to keep them from
// being mangled a second time.
int __wrap__Z25MemoryCardGetCardInfoMainv() {
    auto& f = TestCard::card_script.info;
    return f ? f() : __real__Z25MemoryCardGetCardInfoMainv();
}
int __wrap__Z29MemoryCardCheckEveryFrameMainv() {
    auto& f = TestCard::card_script.watch;
    return f ? f() : __real__Z29MemoryCardCheckEveryFrameMainv();
}
// Arming is counted but never scripted: the real watcher is armed even when a case answers for its
// main step.
void __wrap__Z29MemoryCardCheckEveryFrameInitii(int port, int slot) {
    ++TestCard::card_script.watch_arms;
    __real__Z29MemoryCardCheckEveryFrameInitii(port, slot);
}
int __wrap__Z22MemoryCardFileSaveMainv() {
    auto& f = TestCard::card_script.save;
    return f ? f() : __real__Z22MemoryCardFileSaveMainv();
}
// The id is noted before the sound is played, and the call's own result is returned, so a case
// sees the order of sounds without changing them.
int __wrap__Z9SndSePlayjiiiP10SND_3D_SETi(uint32_t id, int volume, int pitch, int fade, SND_3D_SET* set, int x) {
    TestCard::card_script.sounds.push_back(id);
    return __real__Z9SndSePlayjiiiP10SND_3D_SETi(id, volume, pitch, fade, set, x);
}
}

namespace AlbumCardCases {

using TestCard::card_script;
using TestCard::CardScript;

namespace {

namespace fs = std::filesystem;

using Player = std::function<uint16_t(const ALBUM_CARD_CTRL&)>;

// What a run showed, as changes rather than frames: a message that stays for 90 frames is one
// entry, and one that comes back later is entered again. finished stays false when the frame limit
// ran out first.
struct Outcome {
    std::vector<int32_t> messages;
    bool finished = false;
    bool Showed(int32_t m) const { return std::find(messages.begin(), messages.end(), m) != messages.end(); }
};

// The photo store the album files carry (a scratch store while no album is
// open).
uint8_t* Photos() {
    void* p = nullptr;
    AlbumSaveGetPhoto(&p);
    return static_cast<uint8_t*>(p);
}

class AlbumCard : public ::testing::Test {
protected:
    // The album record and its info are zeroed, so what a case finds there afterwards was put
    // there by FillAlbum or by a load.
    void SetUp() override {
        TestCard::SetUpGame();
        card_ = TestCard::EmptyCard();
        // No window can start: the screens' windows count as open.
        LayoutAnimClearAll();
        for (LAYOUT_ANIM& a : layout_anim) a.handle = 0, a.state = 2, a.type = 0;
        std::memset(album_file, 0, sizeof album_file);
        std::memset(album_cur_info, 0, sizeof album_cur_info);
        AlbumLoadResultSet(0);
        card_script = CardScript{};
    }
    // Scripted answers hold references to locals of the test body, which are gone by now. Dropping
    // the script first keeps the calls below from reaching them.
    void TearDown() override {
        card_script = CardScript{};
        LayoutAnimClearAll();
        TestCard::ReleaseAll();
        MemoryCardEnd();
    }
    // One side's run: screen and machine each frame, with the player's keys.
    static Outcome Drive(bool save, const Player& player, int max_frames = 3000) {
        // A reference to the live control block, so the player sees the step, message and cursor
        // as the machine left them in the frame before.
        ALBUM_CARD_CTRL& c = save ? album_save_ctrl : album_load_ctrl;
        save ? (AlbumSaveCtrlInit(), AlbumSaveScrInit()) : (AlbumLoadCtrlInit(), AlbumLoadScrInit());
        Outcome out;
        int32_t shown = -1;
        for (int frame = 0; frame < max_frames && !out.finished; ++frame) {
            // The player is asked only while top_step is 2. Frame counts kept inside a player are
            // therefore counts of such frames, not of all frames of the run.
            TestCard::Press(c.top_step == 2 ? player(c) : 0);
            // The screen runs before the machine, and both see the same keys. The keys are
            // released at the end of the frame, so the same key returned on the next frame is a
            // new press.
            save ? AlbumSaveScrMain() : AlbumLoadScrMain();
            out.finished = (save ? AlbumSaveMain() : AlbumLoadMain()) != 0;
            TestCard::EndFrame();
            TestCard::ReleaseAll();
            // Starting from -1 makes the opening message 0 count as a change, which is why full
            // lists of messages in the cases begin with 0.
            if (c.message != shown) out.messages.push_back(shown = c.message);
        }
        // Also reached when the frame limit ran out, so a run that hangs is still closed before
        // the case reports it.
        save ? AlbumSaveEnd() : AlbumLoadEnd();
        return out;
    }
    // Says yes to every question, picks `album`, and dismisses what stays.
    static Player Into(int album) {
        // The album number is captured by value because the returned player outlives this call.
        // Step 7 is the list, where it presses down until the cursor matches. Steps 11, 18, 22 and
        // 26 are the yes or no questions, where yes_no 1 is no, so left comes before cross.
        return [album](const ALBUM_CARD_CTRL& c) -> uint16_t {
            if (c.mode == 1 && c.card_step == 7 && c.cursor != album) return PAD_DOWN;
            if (c.mode == 1 && (c.card_step == 11 || c.card_step == 18 || c.card_step == 22 || c.card_step == 26) &&
                c.yes_no == 1)
                return PAD_LEFT;
            return PAD_CROSS;
        };
    }
    // Writes a record of kind 3 with two photos, the matching info, and a byte pattern that
    // depends on the seed. With seed 7 the bytes run 7, 8 and so on, reaching 0 again at index
    // 249.
    static void FillAlbum(uint8_t seed) {
        album_file[0].kind = 3;
        album_file[0].pfile.count = 2;
        album_cur_info[0].kind = 3;
        album_cur_info[0].num = 2;
        uint8_t* photos = Photos();
        for (uint32_t i = 0; i < 4096; ++i) photos[i] = uint8_t(seed + i);
    }
    // The directory counts from 1 and the file from 0: album 1 is Mura3Album1 in the directory
    // ending in BA2.
    fs::path DataFile(int album) const {
        return card_ / ("BESLES-71942MURA-BA" + std::to_string(album + 1)) / ("Mura3Album" + std::to_string(album));
    }
    // The header is found by its size of 20 bytes instead of its name. The result is an empty path
    // if no file fits; a directory that does not exist makes the iterator throw.
    fs::path HeaderFile(int album) const {
        const std::string dir = "BESLES-71942MURA-BA" + std::to_string(album + 1);
        for (const auto& e : fs::directory_iterator(card_ / dir))
            if (e.path().filename() != DataFile(album).filename() && fs::file_size(e.path()) == 20) return e.path();
        return {};
    }
    fs::path card_;
};

TEST_F(AlbumCard, AFirstSaveMakesTheAlbumAndTheLoadTakesItBack) {
    FillAlbum(7);
    bool asked_no_first = false;
    // Looks at the question before Into answers it. Into only moves from no to yes, so meeting
    // yes_no 1 here shows that the question opened on no.
    const Player save = [&](const ALBUM_CARD_CTRL& c) -> uint16_t {
        if (c.mode == 1 && c.card_step == 22 && c.message == 26 && c.yes_no == 1) asked_no_first = true;
        return Into(1)(c);
    };
    const Outcome saved = Drive(true, save);
    ASSERT_TRUE(saved.finished);
    EXPECT_TRUE(asked_no_first);
    EXPECT_TRUE(saved.Showed(39));
    EXPECT_TRUE(saved.Showed(48));
    EXPECT_TRUE(saved.Showed(41));
    EXPECT_EQ(saved.messages.back(), 8);
    EXPECT_EQ(album_save_ctrl.state[1], ALBUM_CARD_VALID);
    ASSERT_TRUE(fs::exists(DataFile(1)));
    EXPECT_EQ(fs::file_size(DataFile(1)), 950800u);
    EXPECT_FALSE(MemoryCardIsInUse());

    // Only the first 4096 bytes are compared, the part that FillAlbum writes.
    std::vector<uint8_t> kept(Photos(), Photos() + 4096);
    // Record and photos are wiped between the two runs, so a match afterwards can only come from
    // the card.
    std::memset(album_file, 0, sizeof album_file);
    std::memset(Photos(), 0, 4096);
    const Outcome loaded = Drive(false, Into(1));
    ASSERT_TRUE(loaded.finished);
    EXPECT_EQ(album_load_ctrl.cursor, 1);  // the first present album
    EXPECT_TRUE(loaded.Showed(42));
    EXPECT_TRUE(loaded.Showed(14));
    EXPECT_EQ(loaded.messages.back(), 16);
    EXPECT_EQ(album_load_ctrl.loaded, 1);
    EXPECT_EQ(album_file[0].kind, 3);
    EXPECT_EQ(std::vector<uint8_t>(Photos(), Photos() + 4096), kept);
}

TEST_F(AlbumCard, ADamagedDataFileIsRefusedAndTheAlbumStaysAsItWas) {
    FillAlbum(7);
    // Writes an intact album 0 with seed 7, whose data file each case below damages from a fresh
    // copy.
    ASSERT_TRUE(Drive(true, Into(0)).finished);
    struct Case {
        const char* what;
        std::function<void(std::vector<uint8_t>&)> damage;
    };
    // The first case flips bits in one byte and leaves the stored sum alone, so the sum no longer
    // matches. The second corrects the sum, so that only the check of the record itself can refuse
    // the file.
    const Case cases[] = {
        {"checksum", [](std::vector<uint8_t>& b) { b[600] ^= 0x5A; }},
        // The checksum holds but the record's count is out of range.
        {"record", [](std::vector<uint8_t>& b) {
             const uint8_t old = b[offsetof(ALBUM_FILE, pfile) + offsetof(PFILE_WRK, count)];
             b[offsetof(ALBUM_FILE, pfile) + offsetof(PFILE_WRK, count)] = 200;
             int32_t sum;
             std::memcpy(&sum, &b[b.size() - 4], 4);
             // The sum adds bytes as signed values, so 200 counts as -56. Replacing the saved
             // count of 2 lowers the sum by 58.
             sum += int32_t(int8_t(200)) - int32_t(int8_t(old));
             std::memcpy(&b[b.size() - 4], &sum, 4);
         }},
    };
    std::vector<uint8_t> original;
    {
        std::ifstream in(DataFile(0), std::ios::binary);
        original.assign(std::istreambuf_iterator<char>(in), {});
    }
    for (const Case& c : cases) {
        std::vector<uint8_t> bytes = original;
        c.damage(bytes);
        {
            std::ofstream out(DataFile(0), std::ios::binary | std::ios::trunc);
            out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        }
        // Another seed than the one on the card: if the refused load had copied even part of the
        // file, the photos would no longer match the copy taken next.
        FillAlbum(9);
        const std::vector<uint8_t> before(Photos(), Photos() + 4096);
        const ALBUM_FILE record = album_file[0];
        int refused_frames = 0;
        const Player player = [&](const ALBUM_CARD_CTRL& k) -> uint16_t {
            if (k.mode == 1 && k.card_step == 15 && k.message == 43) {
                // The first frame of the refusal only reads the hold, which must start at 90.
                // Triangle is pressed from the second frame on, and the message goes when the
                // machine accepts it.
                if (refused_frames++ == 0) {
                    EXPECT_EQ(k.countdown, 90) << c.what;
                    return 0;
                }
                return PAD_TRIANGLE;
            }
            // Once refused, back out of the menu too; without this Into would choose to load again
            // and the run would not end.
            if (k.mode == 0 && refused_frames > 0) return PAD_TRIANGLE;
            return Into(0)(k);
        };
        const Outcome out = Drive(false, player);
        EXPECT_TRUE(out.finished) << c.what;
        EXPECT_TRUE(out.Showed(43)) << c.what;
        EXPECT_FALSE(out.Showed(16)) << c.what;
        EXPECT_EQ(album_load_ctrl.loaded, 0) << c.what;
        EXPECT_EQ(std::vector<uint8_t>(Photos(), Photos() + 4096), before) << c.what;
        EXPECT_EQ(std::memcmp(&album_file[0], &record, sizeof record), 0) << c.what;
    }
}

TEST_F(AlbumCard, ACardWithoutAlbumsShows45) {
    int frames_on_45 = 0;
    const Player player = [&](const ALBUM_CARD_CTRL& c) -> uint16_t {
        if (c.mode == 1 && c.message == 45) {
            if (frames_on_45++ == 0) {
                // Nothing is held here, unlike the refusal of a damaged file: the countdown is
                // already 0 when the message first appears.
                EXPECT_EQ(c.countdown, 0);
            }
            return PAD_TRIANGLE;
        }
        // Mode 0 comes both before and after the message. The count tells them apart, so cross
        // enters the load the first time and triangle leaves it the second.
        if (c.mode == 0 && frames_on_45 > 0) return PAD_TRIANGLE;
        return PAD_CROSS;
    };
    const Outcome out = Drive(false, player);
    EXPECT_TRUE(out.finished);
    EXPECT_TRUE(out.Showed(45));
    EXPECT_EQ(album_load_ctrl.loaded, 0);
}

TEST_F(AlbumCard, TheLoadListSkipsAbsentAlbums) {
    FillAlbum(1);
    // Leaves albums 1 and 3 on the card with 0, 2 and 4 absent. The save list does stop at absent
    // albums, which is how Into reaches them.
    ASSERT_TRUE(Drive(true, Into(1)).finished);
    ASSERT_TRUE(Drive(true, Into(3)).finished);
    std::vector<int> visited;
    int presses = 0;
    const Player player = [&](const ALBUM_CARD_CTRL& c) -> uint16_t {
        // Keys wait until the list has faded in, so each of the three downs is given to a list
        // that is fully shown.
        if (c.mode == 1 && c.card_step == 7 && AlbumLoadScrListIsIn()) {
            visited.push_back(c.cursor);
            if (presses++ < 3) return PAD_DOWN;
            return PAD_TRIANGLE;
        }
        if (c.mode == 0 && presses > 0) return PAD_TRIANGLE;
        return PAD_CROSS;
    };
    ASSERT_TRUE(Drive(false, player).finished);
    // The cursor may be noted on more than one frame at the same place, so neighbouring repeats
    // are folded. Three downs from 1 then read 3, 1, 3, which also shows that the list wraps past
    // its end.
    visited.erase(std::unique(visited.begin(), visited.end()), visited.end());
    EXPECT_EQ(visited, (std::vector<int>{1, 3, 1, 3}));
}

TEST_F(AlbumCard, OverwritingAsksWithNoFirstAndNoGoesBackToTheList) {
    FillAlbum(3);
    ASSERT_TRUE(Drive(true, Into(0)).finished);
    int asked = 0, listed_after = 0;
    const Player player = [&](const ALBUM_CARD_CTRL& c) -> uint16_t {
        // The question must open on no, so cross without moving declines it.
        if (c.mode == 1 && c.card_step == 11) {
            EXPECT_EQ(c.message, 11);
            EXPECT_EQ(c.yes_no, 1);
            ++asked;
            return PAD_CROSS;  // no
        }
        // The list is also passed on the way to the question, so only visits after it count. The
        // first frame back presses nothing, and a second one shows that the list really stays.
        if (asked && c.mode == 1 && c.card_step == 7) {
            EXPECT_EQ(c.message, 39);
            if (++listed_after > 1) return PAD_TRIANGLE;
            return 0;
        }
        if (asked && c.mode == 0) return PAD_TRIANGLE;
        return PAD_CROSS;
    };
    const Outcome out = Drive(true, player);
    EXPECT_TRUE(out.finished);
    EXPECT_EQ(asked, 1);
    EXPECT_GT(listed_after, 1);
    // Message 41 appears in a save that goes through, so its absence shows that declining did not
    // start the write.
    EXPECT_FALSE(out.Showed(41));
}

TEST_F(AlbumCard, InPalModeAnErrorHolds75Frames) {
    FillAlbum(3);
    ASSERT_TRUE(Drive(true, Into(0)).finished);
    // The header is left intact, so the album can still be picked from the list and the error
    // comes from reading its data.
    fs::resize_file(DataFile(0), 100);  // a short data file
    const uint8_t mode = GetSysWrk()->video_mode;
    GetSysWrk()->video_mode = VIDEO_MODE_PAL;
    int countdown = -1;
    const Player player = [&](const ALBUM_CARD_CTRL& c) -> uint16_t {
        if (c.mode == 1 && c.card_step == 15) {
            // Only the first frame's value is kept, before the hold has counted down. At 50 frames
            // a second 75 frames last 1.5 seconds, the same as 90 at 60.
            if (countdown < 0) countdown = c.countdown;
            return PAD_TRIANGLE;
        }
        if (countdown >= 0 && c.mode == 0) return PAD_TRIANGLE;
        return Into(0)(c);
    };
    const Outcome out = Drive(false, player);
    // Put back before the checks, so the PAL mode does not stay on for later cases.
    GetSysWrk()->video_mode = mode;
    EXPECT_TRUE(out.finished);
    EXPECT_EQ(countdown, 75);
    EXPECT_EQ(album_load_ctrl.loaded, 0);
}

TEST_F(AlbumCard, WithoutRoomForTheCardBufferTheCardErrorStaysUntilDismissed) {
    // Takes blocks of 512 KiB until the system heap refuses one. Smaller requests may still
    // succeed, but a buffer of that size or more can't.
    std::vector<void*> taken;
    while (void* p = heapCtrlMalloc(GetSystemHeapWrkP(), 0x80000)) taken.push_back(p);
    int frames_on_error = 0;
    const Player player = [&](const ALBUM_CARD_CTRL& c) -> uint16_t {
        // Three frames without a key show that the message does not go away by itself; the count
        // moves only while message 2 is up.
        if (c.message == 2 && frames_on_error++ < 3) return 0;
        return PAD_CROSS;
    };
    // A limit of 100 frames is enough, as the run ends at the error without touching an album.
    const Outcome out = Drive(true, player, 100);
    // Given back before the checks, so the heap is whole again for teardown and the cases after it
    // even if one fails.
    for (void* p : taken) heapCtrlFree(GetSystemHeapWrkP(), p);
    EXPECT_TRUE(out.finished);
    EXPECT_EQ(out.messages, (std::vector<int32_t>{0, 2}));
    EXPECT_GT(frames_on_error, 3);
    EXPECT_FALSE(MemoryCardIsInUse());
}

// The cover shows the cursor album's kind; a slot without an album shows the
// first picture, and a kind read from the card that names no cover shows
// none.
TEST_F(AlbumCard, TheCoverFollowsTheCursorAlbumsKind) {
    FillAlbum(5);
    ASSERT_TRUE(Drive(true, Into(1)).finished);
    // -2 means that the cover has not been looked at yet. -1 can't serve, as it is the screen's
    // answer for no cover.
    int on_absent = -2;
    const Player save = [&](const ALBUM_CARD_CTRL& c) -> uint16_t {
        if (c.mode == 1 && c.card_step == 7 && AlbumSaveScrListIsIn()) {
            on_absent = AlbumSaveScrCoverFile();  // album 0, none on the card
            return PAD_TRIANGLE;
        }
        if (on_absent != -2) return PAD_TRIANGLE;
        return PAD_CROSS;
    };
    ASSERT_TRUE(Drive(true, save).finished);
    EXPECT_EQ(on_absent, 2093);

    const fs::path header = HeaderFile(1);
    ASSERT_FALSE(header.empty());
    std::vector<uint8_t> bytes;
    {
        std::ifstream in(header, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    ASSERT_EQ(bytes.size(), 20u);
    ASSERT_EQ(bytes[offsetof(ALBUM_INFO, kind)], 3);
    // Known kinds count up from 2093: kind 3 gives 2096 and kind 8 gives 2101. Kind 9 is the first
    // past the end, and 200 is far outside.
    struct Case {
        uint8_t kind;
        int file;
    } const cases[] = {{3, 2096}, {0, 2093}, {8, 2101}, {9, -1}, {200, -1}};
    for (const Case& k : cases) {
        bytes[offsetof(ALBUM_INFO, kind)] = k.kind;
        // The last four bytes of the header hold the sum of the first 16. It is renewed after the
        // kind is changed, or the album would list as damaged and the kind would not be put to the
        // test.
        SetMemoryCardDataCheckSum(&bytes[16], CalcMemoryCardDataCheckSum(bytes.data(), 16));
        {
            std::ofstream out(header, std::ios::binary | std::ios::trunc);
            out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        }
        int file = -2;
        const Player load = [&](const ALBUM_CARD_CTRL& c) -> uint16_t {
            if (c.mode == 1 && c.card_step == 7 && AlbumLoadScrListIsIn()) {
                // Album 0 is absent, so the load list opens on album 1 without a key.
                EXPECT_EQ(c.cursor, 1);
                file = AlbumLoadScrCoverFile();
                return PAD_TRIANGLE;
            }
            if (file != -2) return PAD_TRIANGLE;
            return PAD_CROSS;
        };
        ASSERT_TRUE(Drive(false, load).finished) << int(k.kind);
        EXPECT_EQ(file, k.file) << int(k.kind);
    }
}

TEST_F(AlbumCard, AnUnformattedCardIsFormattedThenTheAlbumIsMadeAndWritten) {
    FillAlbum(4);
    // A stray file on the card, whose disappearance is the proof that a real format took place.
    std::ofstream(card_ / "old", std::ios::binary) << "old";
    int infos = 0, format_wait_frames = 0;
    // Only the first query says unformatted. Later ones reach the folder card, so the run can go
    // on once the format is done.
    card_script.info = [&] { return infos++ == 0 ? -2 : __real__Z25MemoryCardGetCardInfoMainv(); };
    bool asked_no_first = false;
    const Player player = [&](const ALBUM_CARD_CTRL& c) -> uint16_t {
        if (c.mode == 1 && c.card_step == 26 && c.message == 3 && c.yes_no == 1) asked_no_first = true;
        if (c.mode == 1 && c.card_step == 30) {
            EXPECT_EQ(c.message, 57);
            ++format_wait_frames;
        }
        return Into(0)(c);
    };
    const Outcome out = Drive(true, player);
    ASSERT_TRUE(out.finished);
    EXPECT_TRUE(asked_no_first);
    // Counts the frames on which the player saw step 30, the wait that keeps message 57 on screen.
    EXPECT_EQ(format_wait_frames, 59);
    // Once the card is formatted the album is made and written at once: neither the list's message
    // 39 nor question 26 appears between 57 and 48.
    EXPECT_EQ(out.messages, (std::vector<int32_t>{0, 6, 0, 3, 4, 57, 48, 41, 8}));
    EXPECT_FALSE(fs::exists(card_ / "old")) << "formatting empties the card";
    EXPECT_EQ(fs::file_size(DataFile(0)), 950800u);
    EXPECT_FALSE(HeaderFile(0).empty());
}

TEST_F(AlbumCard, WithoutRoomForANewAlbumTheSaveShows38) {
    {
        std::ofstream filler(card_ / "filler", std::ios::binary);
    }
    // The file must exist before it can be resized, hence the block above. 16 MiB is more than the
    // card holds, so no room is left for an album.
    fs::resize_file(card_ / "filler", 16u << 20);
    bool refused = false;
    const Player player = [&](const ALBUM_CARD_CTRL& c) -> uint16_t {
        if (c.message == 38) refused = true;
        // After the refusal cross dismisses the message and triangle leaves the menu, so the run
        // can finish without a save.
        if (refused) return c.mode == 1 ? PAD_CROSS : PAD_TRIANGLE;
        return Into(0)(c);
    };
    const Outcome out = Drive(true, player);
    EXPECT_TRUE(out.finished);
    EXPECT_TRUE(refused);
    EXPECT_FALSE(out.Showed(26)) << "no question about making it";
    EXPECT_FALSE(fs::exists(DataFile(0)));
}

TEST_F(AlbumCard, AFailedWriteMarksTheAlbumDamagedWithMessage7) {
    FillAlbum(6);
    // The answer replaces the real write step, so the failure comes back on every step and no data
    // is written through it.
    card_script.save = [] { return -5; };
    bool marked = false;
    const Player player = [&](const ALBUM_CARD_CTRL& c) -> uint16_t {
        if (c.mode == 1 && c.card_step == 14) {
            EXPECT_EQ(c.message, 7);
            // The failure changes the state in memory as well as the message: album 2 was absent
            // and now counts as damaged.
            EXPECT_EQ(c.state[2], ALBUM_CARD_DAMAGED);
            EXPECT_EQ(AlbumSlotInfoGetPhotoNum(2), 255) << "its slot entry cleared";
            marked = true;
        }
        if (marked) return c.mode == 1 ? PAD_CROSS : PAD_TRIANGLE;
        return Into(2)(c);
    };
    const Outcome out = Drive(true, player);
    EXPECT_TRUE(out.finished);
    EXPECT_TRUE(marked);
    EXPECT_FALSE(out.Showed(8));
}

// The list and the three questions watch the card after their own work.
TEST_F(AlbumCard, ListAndQuestionStepsWatchTheCard) {
    FillAlbum(2);
    ASSERT_TRUE(Drive(true, Into(0)).finished);
    ASSERT_TRUE(Drive(true, Into(1)).finished);
    {
        // Album 1's header no longer sums: it lists as damaged.
        std::fstream header(HeaderFile(1), std::ios::binary | std::ios::in | std::ios::out);
        // Offset 16 is where the stored sum begins, after the 16 bytes it covers.
        header.seekp(16);
        header.put(char(0x5A));
    }
    // Each row reaches one step through an album in the right state: album 0 is intact and leads
    // to the overwrite question 11, album 1 is damaged and leads to 18, and album 2 is absent and
    // leads to 22. Step 7 is the list itself.
    struct Case {
        int step, album, answer, message;
    } const cases[] = {
        {7, 0, -2, 13}, {11, 0, -1, 1}, {18, 1, -20, 1}, {22, 2, -5, 2},
    };
    for (const Case& k : cases) {
        bool armed = false, ended = false;
        int answer = 0;
        // Gives the chosen answer once and 0 otherwise, so the watch stays silent until the step
        // under test is reached.
        card_script.watch = [&] {
            const int r = answer;
            answer = 0;
            return r;
        };
        const Player player = [&](const ALBUM_CARD_CTRL& c) -> uint16_t {
            // From here the player presses nothing, so only the watch's answer can move the
            // machine on to the error.
            if (!armed && c.mode == 1 && c.card_step == k.step) {
                armed = true;
                answer = k.answer;
                return 0;
            }
            if (armed && !ended && c.mode == 1 && c.card_step == 14) {
                EXPECT_EQ(c.message, k.message) << k.step;
                ended = true;
            }
            if (ended) return c.mode == 1 ? PAD_CROSS : PAD_TRIANGLE;
            if (armed) return 0;
            return Into(k.album)(c);
        };
        EXPECT_TRUE(Drive(true, player).finished) << k.step;
        // The answer refers to variables of this round of the loop, so it must be dropped before
        // they go.
        card_script.watch = nullptr;
        EXPECT_TRUE(ended) << k.step;
    }
}

// After an error the message holds before a lost card is reported.
TEST_F(AlbumCard, ALostCardShowsMessage1OnlyAfterTheHold) {
    FillAlbum(3);
    ASSERT_TRUE(Drive(true, Into(0)).finished);
    fs::resize_file(DataFile(0), 100);
    const uint8_t mode = GetSysWrk()->video_mode;
    // One album with a short data file serves both rounds; a load does not change it.
    for (const bool pal : {false, true}) {
        GetSysWrk()->video_mode = pal ? uint8_t(VIDEO_MODE_PAL) : mode;
        int held = 0, error = -1;
        bool lost = false;
        const Player player = [&](const ALBUM_CARD_CTRL& c) -> uint16_t {
            if (c.mode == 1 && c.card_step == 15) {
                // The card counts as lost from the first frame of the error on, yet message 1 must
                // wait until the hold is over.
                card_script.watch = [] { return -20; };
                if (c.message == 1) lost = true;
                if (!lost) {
                    if (error < 0) error = c.message;
                    // Counts frames that still show the first error. With no key pressed, only the
                    // end of the hold can let the lost card through.
                    ++held;
                    return 0;
                }
            }
            if (lost) return c.mode == 1 ? PAD_CROSS : PAD_TRIANGLE;
            return Into(0)(c);
        };
        const Outcome out = Drive(false, player);
        card_script.watch = nullptr;
        EXPECT_TRUE(out.finished) << pal;
        EXPECT_GT(error, 1) << pal;
        EXPECT_TRUE(lost) << pal;
        EXPECT_EQ(held, pal ? 75 : 90) << pal;
    }
    GetSysWrk()->video_mode = mode;
}

TEST_F(AlbumCard, ADamagedAlbumIsRefusedWithTheRefusalSound) {
    FillAlbum(8);
    ASSERT_TRUE(Drive(true, Into(0)).finished);
    {
        std::fstream header(HeaderFile(0), std::ios::binary | std::ios::in | std::ios::out);
        header.seekp(16);
        header.put(char(0x5A));
    }
    bool refused = false;
    const Player player = [&](const ALBUM_CARD_CTRL& c) -> uint16_t {
        if (c.mode == 1 && c.card_step == 7) {
            EXPECT_EQ(c.state[0], ALBUM_CARD_DAMAGED);
            if (AlbumLoadScrListIsIn()) return PAD_CROSS;
            // Cleared on each frame of the fade, so that what is left after the cross comes from
            // the refused choice alone.
            card_script.sounds.clear();
            return 0;
        }
        if (c.mode == 1 && c.card_step == 14 && !refused) {
            EXPECT_EQ(c.message, 43);
            // Exactly one sound: the refusal must not be joined by the one for an accepted choice.
            EXPECT_EQ(card_script.sounds, (std::vector<uint32_t>{0x1A9B0002}));
            refused = true;
        }
        if (refused) return c.mode == 1 ? PAD_CROSS : PAD_TRIANGLE;
        return PAD_CROSS;
    };
    EXPECT_TRUE(Drive(false, player).finished);
    EXPECT_TRUE(refused);
    EXPECT_EQ(album_load_ctrl.loaded, 0);
}

// The list shows once the five headers are read and fades in by 32 a frame.
TEST_F(AlbumCard, TheListFadesInAfterTheHeaders) {
    int frame = 0, listed = -1, shown = -1;
    const Player player = [&](const ALBUM_CARD_CTRL& c) -> uint16_t {
        if (shown < 0 && AlbumSaveScrListIsIn()) {
            shown = frame;
            // The check comes before listed is set below, so a list that is fully in on the very
            // frame of step 6 would fail as well.
            EXPECT_GE(listed, 0) << "shown before the headers were read";
        }
        if (listed < 0 && c.mode == 1 && c.card_step == 6) listed = frame;
        ++frame;
        if (shown >= 0) return PAD_TRIANGLE;
        // Cross only opens the save; afterwards no key is given, so the fade runs undisturbed.
        return c.mode == 0 ? PAD_CROSS : 0;
    };
    EXPECT_TRUE(Drive(true, player).finished);
    EXPECT_EQ(shown - listed, 4) << "0 to 128 by 32";
}

// The load phase hands the album's open step its result: 1 only after a load
// that succeeded.
TEST_F(AlbumCard, TheLoadPhaseReportsTheResult) {
    FillAlbum(1);
    ASSERT_TRUE(Drive(true, Into(0)).finished);
    GPHASE_CTRL* ctrl = GetGPhaseCtrl();
    // Running the phase by hand may change the game's own phase request and link, so both are kept
    // and put back at the end.
    const int16_t request = ctrl->request, link = ctrl->link;
    bool cancelled = false;
    const Player cancel = [&](const ALBUM_CARD_CTRL& c) -> uint16_t {
        if (c.mode == 1 && c.card_step == 7 && AlbumLoadScrListIsIn()) cancelled = true;
        return cancelled ? PAD_TRIANGLE : PAD_CROSS;
    };
    const std::pair<Player, int> cases[] = {{Into(0), 1}, {cancel, 0}};
    for (const auto& [player, result] : cases) {
        // Reset for each case, or the 1 from the successful load would still be there when the
        // cancelled one is checked.
        AlbumLoadResultSet(0);
        init_Album_Load();
        bool started = false;
        // The card is not yet in use before the first step, so started forces one step; after that
        // the loop ends when the phase lets go of the card.
        for (int frame = 0; frame < 3000 && (!started || MemoryCardIsInUse()); ++frame) {
            TestCard::Press(album_load_ctrl.top_step == 2 ? player(album_load_ctrl) : 0);
            one_Album_Load();
            started = true;
            TestCard::EndFrame();
            TestCard::ReleaseAll();
        }
        // Also catches a run that reached the frame limit with the card still in use.
        EXPECT_FALSE(MemoryCardIsInUse());
        EXPECT_EQ(AlbumLoadResultGet(), result);
    }
    EXPECT_TRUE(cancelled);
    ctrl->request = request;
    ctrl->link = link;
}

// Only the last character counts, and only in lower case: a lone "c" gives 2 like "cover_c". Any
// other ending, an empty name or null gives -1.
TEST(AlbumCardCover, PartsComeFromTheNamesLastLetter) {
    const std::pair<const char*, int> cases[] = {
        {"cover_a", 0}, {"cover_b", 1}, {"cover_c", 2}, {"c", 2}, {"cover_d", -1},
        {"cover_A", -1}, {"cover_", -1}, {"", -1}, {nullptr, -1},
    };
    for (const auto& [name, part] : cases) EXPECT_EQ(AlbumCardScrCoverPart(name), part) << (name ? name : "null");
}

}  // namespace

}  // namespace AlbumCardCases
