// Albums saved to and loaded from a card in the card folder: a first save
// asks to make the album and writes both files, the load takes it back, a
// damaged data file or a card without albums is refused and the album in
// memory stays as it was, and the load list skips absent albums.
#include "game/outgame/album_card.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <vector>

#include "game/2d/layout_anim.h"
#include "game/outgame/album.h"
#include "game/outgame/album_card_scr.h"
#include "game/system/mc_ctrl.h"
#include "game/system/heap.h"
#include "game/system/pad_wrk.h"
#include "game/system/sys_wrk.h"
#include "support/card.h"

namespace AlbumCardCases {

namespace {

namespace fs = std::filesystem;

using Player = std::function<uint16_t(const ALBUM_CARD_CTRL&)>;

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
    void SetUp() override {
        TestCard::SetUpGame();
        card_ = TestCard::EmptyCard();
        // No window can start: the screens' windows count as open.
        LayoutAnimClearAll();
        for (LAYOUT_ANIM& a : layout_anim) a.handle = 0, a.state = 2, a.type = 0;
        std::memset(album_file, 0, sizeof album_file);
        std::memset(album_cur_info, 0, sizeof album_cur_info);
        AlbumLoadResultSet(0);
    }
    void TearDown() override {
        LayoutAnimClearAll();
        TestCard::ReleaseAll();
        MemoryCardEnd();
    }
    // One side's run: screen and machine each frame, with the player's keys.
    static Outcome Drive(bool save, const Player& player, int max_frames = 3000) {
        ALBUM_CARD_CTRL& c = save ? album_save_ctrl : album_load_ctrl;
        save ? (AlbumSaveCtrlInit(), AlbumSaveScrInit()) : (AlbumLoadCtrlInit(), AlbumLoadScrInit());
        Outcome out;
        int32_t shown = -1;
        for (int frame = 0; frame < max_frames && !out.finished; ++frame) {
            TestCard::Press(c.top_step == 2 ? player(c) : 0);
            save ? AlbumSaveScrMain() : AlbumLoadScrMain();
            out.finished = (save ? AlbumSaveMain() : AlbumLoadMain()) != 0;
            TestCard::EndFrame();
            TestCard::ReleaseAll();
            if (c.message != shown) out.messages.push_back(shown = c.message);
        }
        save ? AlbumSaveEnd() : AlbumLoadEnd();
        return out;
    }
    // Says yes to every question, picks `album`, and dismisses what stays.
    static Player Into(int album) {
        return [album](const ALBUM_CARD_CTRL& c) -> uint16_t {
            if (c.mode == 1 && c.card_step == 7 && c.cursor != album) return PAD_DOWN;
            if (c.mode == 1 && (c.card_step == 11 || c.card_step == 18 || c.card_step == 22 || c.card_step == 26) &&
                c.yes_no == 1)
                return PAD_LEFT;
            return PAD_CROSS;
        };
    }
    static void FillAlbum(uint8_t seed) {
        album_file[0].kind = 3;
        album_file[0].pfile.count = 2;
        album_cur_info[0].kind = 3;
        album_cur_info[0].num = 2;
        uint8_t* photos = Photos();
        for (uint32_t i = 0; i < 4096; ++i) photos[i] = uint8_t(seed + i);
    }
    fs::path DataFile(int album) const {
        return card_ / ("BESLES-71942MURA-BA" + std::to_string(album + 1)) / ("Mura3Album" + std::to_string(album));
    }
    fs::path card_;
};

TEST_F(AlbumCard, AFirstSaveMakesTheAlbumAndTheLoadTakesItBack) {
    FillAlbum(7);
    bool asked_no_first = false;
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

    std::vector<uint8_t> kept(Photos(), Photos() + 4096);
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
    ASSERT_TRUE(Drive(true, Into(0)).finished);
    struct Case {
        const char* what;
        std::function<void(std::vector<uint8_t>&)> damage;
    };
    const Case cases[] = {
        {"checksum", [](std::vector<uint8_t>& b) { b[600] ^= 0x5A; }},
        // The checksum holds but the record's count is out of range.
        {"record", [](std::vector<uint8_t>& b) {
             const uint8_t old = b[offsetof(ALBUM_FILE, pfile) + offsetof(PFILE_WRK, count)];
             b[offsetof(ALBUM_FILE, pfile) + offsetof(PFILE_WRK, count)] = 200;
             int32_t sum;
             std::memcpy(&sum, &b[b.size() - 4], 4);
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
        FillAlbum(9);
        const std::vector<uint8_t> before(Photos(), Photos() + 4096);
        const ALBUM_FILE record = album_file[0];
        int refused_frames = 0;
        const Player player = [&](const ALBUM_CARD_CTRL& k) -> uint16_t {
            if (k.mode == 1 && k.card_step == 15 && k.message == 43) {
                if (refused_frames++ == 0) {
                    EXPECT_EQ(k.countdown, 90) << c.what;
                    return 0;
                }
                return PAD_TRIANGLE;
            }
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
                EXPECT_EQ(c.countdown, 0);
            }
            return PAD_TRIANGLE;
        }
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
    ASSERT_TRUE(Drive(true, Into(1)).finished);
    ASSERT_TRUE(Drive(true, Into(3)).finished);
    std::vector<int> visited;
    int presses = 0;
    const Player player = [&](const ALBUM_CARD_CTRL& c) -> uint16_t {
        if (c.mode == 1 && c.card_step == 7 && AlbumLoadScrListIsIn()) {
            visited.push_back(c.cursor);
            if (presses++ < 3) return PAD_DOWN;
            return PAD_TRIANGLE;
        }
        if (c.mode == 0 && presses > 0) return PAD_TRIANGLE;
        return PAD_CROSS;
    };
    ASSERT_TRUE(Drive(false, player).finished);
    visited.erase(std::unique(visited.begin(), visited.end()), visited.end());
    EXPECT_EQ(visited, (std::vector<int>{1, 3, 1, 3}));
}

TEST_F(AlbumCard, OverwritingAsksWithNoFirstAndNoGoesBackToTheList) {
    FillAlbum(3);
    ASSERT_TRUE(Drive(true, Into(0)).finished);
    int asked = 0, listed_after = 0;
    const Player player = [&](const ALBUM_CARD_CTRL& c) -> uint16_t {
        if (c.mode == 1 && c.card_step == 11) {
            EXPECT_EQ(c.message, 11);
            EXPECT_EQ(c.yes_no, 1);
            ++asked;
            return PAD_CROSS;  // no
        }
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
    EXPECT_FALSE(out.Showed(41));
}

TEST_F(AlbumCard, InPalModeAnErrorHolds75Frames) {
    FillAlbum(3);
    ASSERT_TRUE(Drive(true, Into(0)).finished);
    fs::resize_file(DataFile(0), 100);  // a short data file
    const uint8_t mode = GetSysWrk()->video_mode;
    GetSysWrk()->video_mode = VIDEO_MODE_PAL;
    int countdown = -1;
    const Player player = [&](const ALBUM_CARD_CTRL& c) -> uint16_t {
        if (c.mode == 1 && c.card_step == 15) {
            if (countdown < 0) countdown = c.countdown;
            return PAD_TRIANGLE;
        }
        if (countdown >= 0 && c.mode == 0) return PAD_TRIANGLE;
        return Into(0)(c);
    };
    const Outcome out = Drive(false, player);
    GetSysWrk()->video_mode = mode;
    EXPECT_TRUE(out.finished);
    EXPECT_EQ(countdown, 75);
    EXPECT_EQ(album_load_ctrl.loaded, 0);
}

TEST_F(AlbumCard, WithoutRoomForTheCardBufferTheCardErrorStaysUntilDismissed) {
    std::vector<void*> taken;
    while (void* p = heapCtrlMalloc(GetSystemHeapWrkP(), 0x80000)) taken.push_back(p);
    int frames_on_error = 0;
    const Player player = [&](const ALBUM_CARD_CTRL& c) -> uint16_t {
        if (c.message == 2 && frames_on_error++ < 3) return 0;
        return PAD_CROSS;
    };
    const Outcome out = Drive(true, player, 100);
    for (void* p : taken) heapCtrlFree(GetSystemHeapWrkP(), p);
    EXPECT_TRUE(out.finished);
    EXPECT_EQ(out.messages, (std::vector<int32_t>{0, 2}));
    EXPECT_GT(frames_on_error, 3);
    EXPECT_FALSE(MemoryCardIsInUse());
}

}  // namespace

}  // namespace AlbumCardCases
