// The automatic load of the system data at boot (phase 14's step machine)
// over the folder card: a valid save loads without a question, each card
// state shows its message, a message keeps the no-card message back for its
// countdown, the watcher restarts the check or itself, and the question goes
// on without loading or checks again. What the folder card never answers
// (an unformatted, lost or full card) is scripted through the wrapped card
// steps (support/card_script.h).
#include "game/system/gphase_boot.h"

#include "game/ingame/ingame_wrk.h"
#include "game/system/mc_ctrl.h"
#include "game/system/mc_path.h"
#include "game/system/mc_save.h"
#include "game/system/pad_wrk.h"
#include "game/system/sys_wrk.h"
#include "support/card.h"
#include "support/card_script.h"
#include "tools/gamedata/disc_writer.h"
#include "vantor/vantor_save_region.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

// The file's own names, apart from those of the other tests compiled with it.
namespace AutoLoadCases {

namespace {

namespace fs = std::filesystem;
using TestCard::card_script;
using Player = std::function<uint16_t(const AUTO_LOAD_CTRL&)>;

struct Outcome {
    std::vector<int32_t> messages;  // each message as it was put up
    bool finished = false;
    int frames = 0;
};

uint16_t Nobody(const AUTO_LOAD_CTRL&) { return 0; }

class AutoLoad : public ::testing::Test {
public:
    void SetUp() override {
        TestCard::SetUpGame();
        card_ = TestCard::EmptyCard();
        card_script = TestCard::CardScript{};
        GetSysWrk()->video_mode = VIDEO_MODE_480P;
        TitleMenuItemOpenInit();
        AutoLoadInit();
    }
    void TearDown() override {
        AutoLoadMcEnd();
        MemoryCardEnd();
        card_script = TestCard::CardScript{};
        GetSysWrk()->video_mode = VIDEO_MODE_480P;
        TestCard::ReleaseAll();
    }

    // Runs the machine for up to `frames` frames, or until it finishes or
    // `stop` holds, pressing what the player asks for.
    Outcome Run(int frames, const Player& player = Nobody,
                const std::function<bool(const AUTO_LOAD_CTRL&)>& stop = {}) {
        Outcome out;
        int32_t shown = auto_load_ctrl.msg;
        for (; out.frames < frames && !out.finished; ++out.frames) {
            if (stop && stop(auto_load_ctrl)) break;
            TestCard::Press(auto_load_ctrl.state == 2 ? player(auto_load_ctrl) : 0);
            out.finished = AutoLoadMain() != 0;
            TestCard::EndFrame();
            TestCard::ReleaseAll();
            if (auto_load_ctrl.msg != shown) {
                shown = auto_load_ctrl.msg;
                if (shown) out.messages.push_back(shown);
            }
        }
        return out;
    }
    // Runs until the machine waits on a message (steps 6 and 9).
    Outcome RunToMessage() {
        return Run(300, Nobody, [](const AUTO_LOAD_CTRL& c) { return c.step == 6 || c.step == 9; });
    }

    // The game's directory as its save screen makes it (every file never
    // written), then its system data: 16 bytes counting up from `seed` and
    // their checksum. Returns the system file.
    std::vector<uint8_t> WriteGameDirectory(uint8_t seed) {
        std::vector<uint8_t> buffer(size_t(GetMemoryCardDirSize(0)));
        MemoryCardNewMakeInit(0, 0, 0, buffer.data(), int(buffer.size()));
        EXPECT_EQ(TestCard::RunMachine(MemoryCardNewMakeMain), 1);
        std::vector<uint8_t> system(size_t(GetMemoryCardDataSize(0, 0)), 0);
        for (size_t i = 0; i + 4 < system.size(); ++i) system[i] = uint8_t(seed + i);
        const int body = int(system.size()) - 4;
        SetMemoryCardDataCheckSum(&system[size_t(body)], CalcMemoryCardDataCheckSum(system.data(), body));
        EXPECT_TRUE(TestData::WriteFile(SystemFile(), system));
        return system;
    }
    fs::path SystemFile() const { return card_ / VantorSave::RegionFolder(VantorSave::kEurope) / "Mura3System"; }

    fs::path card_;
};

std::vector<uint8_t> TitleUnlocks() {
    void* block = nullptr;
    const int size = TitleMenuItemOpenSaveGet(&block);
    const uint8_t* bytes = static_cast<const uint8_t*>(block);
    return std::vector<uint8_t>(bytes, bytes + size);
}

// The real card information, with the card's free room taken away.
int FullCardInfo() {
    const int r = __real__Z25MemoryCardGetCardInfoMainv();
    if (r == 1) mc_info.free = 0;
    return r;
}

TEST_F(AutoLoad, AValidSaveOnTheCardIsLoadedWithoutAQuestion) {
    const std::vector<uint8_t> system = WriteGameDirectory(7);
    ASSERT_NE(TitleUnlocks(), std::vector<uint8_t>(system.begin(), system.end() - 4));

    const Outcome out = Run(100);
    EXPECT_TRUE(out.finished);
    EXPECT_EQ(out.messages, (std::vector<int32_t>{53, 29}));  // checked, then read
    EXPECT_EQ(TitleUnlocks(), std::vector<uint8_t>(system.begin(), system.end() - 4));
    EXPECT_EQ(card_script.watch_arms, 0);  // no message waited for the player
}

// Each card state puts up its message, with the countdown during which a
// missing card is not reported again (90 frames, the first of them the frame
// that put the message up).
TEST_F(AutoLoad, EachCardStateShowsItsMessage) {
    struct Case {
        const char* what;
        std::function<void(AutoLoad&)> card;
        std::function<int()> info;
        int32_t message;
        int32_t countdown;
        uint8_t step;
    };
    const auto broken_directory = [](AutoLoad& t) {
        TestData::WriteFile(t.SystemFile(), std::vector<uint8_t>(20, 1));
    };
    const std::vector<Case> cases = {
        {"no game directory, room for one", {}, {}, 54, 0, 6},
        {"no game directory, no room", {}, FullCardInfo, 55, 89, 9},
        {"unformatted card", {}, [] { return -2; }, 54, 0, 6},
        {"no card", {}, [] { return -20; }, 56, 0, 6},
        {"any other card error", {}, [] { return -5; }, 2, 89, 6},
        {"damaged directory, room to replace it", broken_directory, {}, 25, 89, 6},
        {"damaged directory, no room", broken_directory, FullCardInfo, 55, 89, 9},
        {"system data that fails its checksum",
         [](AutoLoad& t) {
             t.WriteGameDirectory(3);
             std::vector<uint8_t> bytes = TestData::ReadFile(t.SystemFile());
             bytes[0] ^= 0x40;
             TestData::WriteFile(t.SystemFile(), bytes);
         },
         {}, 25, 89, 6},
        {"system data never written",
         [](AutoLoad& t) {
             t.WriteGameDirectory(3);
             std::vector<uint8_t> bytes(size_t(GetMemoryCardDataSize(0, 0)), 0);
             SetMemoryCardDataCheckSum(&bytes[bytes.size() - 4], -1);
             TestData::WriteFile(t.SystemFile(), bytes);
         },
         {}, 51, 89, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        card_ = TestCard::EmptyCard();
        if (c.card) c.card(*this);
        card_script.info = c.info;
        card_script.watch = [] { return 0; };
        AutoLoadInit();
        const Outcome out = RunToMessage();
        EXPECT_FALSE(out.finished);
        EXPECT_EQ(auto_load_ctrl.msg, c.message);
        EXPECT_EQ(auto_load_ctrl.step, c.step);
        EXPECT_EQ(auto_load_ctrl.countdown, c.countdown);
        EXPECT_EQ(card_script.watch_arms, 1);
        // The message stays until the player answers or the card changes.
        Run(20);
        EXPECT_EQ(auto_load_ctrl.msg, c.message);
        AutoLoadMcEnd();
        card_script = TestCard::CardScript{};
    }
}

// A card error that is cleared within the countdown (90 frames, 75 in PAL
// mode) does not raise the no-card message; one that stays does, once the
// countdown has run out.
TEST_F(AutoLoad, TheNoCardMessageWaitsForTheCountdown) {
    for (const uint8_t mode : {VIDEO_MODE_480P, VIDEO_MODE_PAL}) {
        SCOPED_TRACE(int(mode));
        const int countdown = mode == VIDEO_MODE_PAL ? 75 : 90;
        GetSysWrk()->video_mode = mode;
        for (const bool stays : {false, true}) {
            card_script = TestCard::CardScript{};
            card_script.info = [] { return -5; };
            card_script.watch = [] { return 0; };
            AutoLoadInit();
            ASSERT_FALSE(RunToMessage().finished);
            ASSERT_EQ(auto_load_ctrl.msg, 2);
            // The frame that put the message up is the countdown's first.
            ASSERT_EQ(auto_load_ctrl.countdown, countdown - 1);
            int watched = 0;
            card_script.watch = [&] { return ++watched < (stays ? 1000 : countdown - 10) ? -20 : 0; };
            Run(countdown - 2);
            EXPECT_EQ(auto_load_ctrl.msg, 2);
            EXPECT_EQ(auto_load_ctrl.countdown, 1);
            Run(1);
            EXPECT_EQ(auto_load_ctrl.msg, stays ? 56 : 2);
            EXPECT_EQ(auto_load_ctrl.countdown, 0);
            AutoLoadMcEnd();
        }
    }
}

// The watcher: a changed card checks again from the start, an unformatted
// one shows 54, and every result the steps above do not name restarts it.
TEST_F(AutoLoad, TheWatcherRestartsTheCheckOrItself) {
    card_script.info = [] { return -5; };
    card_script.watch = [] { return 0; };
    ASSERT_FALSE(RunToMessage().finished);
    ASSERT_EQ(auto_load_ctrl.msg, 2);
    ASSERT_EQ(card_script.watch_arms, 1);

    struct Answer {
        int watch;
        int32_t message;
        int arms;  // the watcher's arming after the frame
    } const answers[] = {{0, 2, 1}, {-5, 2, 2}, {-10, 2, 3}, {1, 2, 4}, {-2, 54, 5}, {-7, 54, 6}};
    for (const Answer& a : answers) {
        card_script.watch = [&] { return a.watch; };
        Run(1);
        EXPECT_EQ(auto_load_ctrl.msg, a.message) << a.watch;
        EXPECT_EQ(auto_load_ctrl.step, 6) << a.watch;
        EXPECT_EQ(card_script.watch_arms, a.arms) << a.watch;
    }

    // A changed card: the check runs again, this time on a valid save.
    WriteGameDirectory(5);
    card_script.info = nullptr;
    card_script.watch = [] { return -1; };
    Run(1);
    EXPECT_EQ(auto_load_ctrl.step, 0);
    EXPECT_EQ(auto_load_ctrl.msg, 0);
    card_script.watch = nullptr;
    const Outcome out = Run(100);
    EXPECT_TRUE(out.finished);
    EXPECT_EQ(out.messages, (std::vector<int32_t>{53, 29}));
}

// The question after a message: decide asks it, left and right move the
// answer, "yes" (the first answer) goes on without loading, and "no" or
// cancel checks the card again.
TEST_F(AutoLoad, TheQuestionGoesOnWithoutLoadingOrChecksAgain) {
    card_script.info = FullCardInfo;  // message 55: the card has no room
    card_script.watch = [] { return 0; };
    ASSERT_FALSE(RunToMessage().finished);
    ASSERT_EQ(auto_load_ctrl.msg, 55);
    ASSERT_EQ(auto_load_ctrl.step, 9);

    Run(1, [](const AUTO_LOAD_CTRL&) -> uint16_t { return PAD_CROSS; });
    EXPECT_EQ(auto_load_ctrl.step, 10);
    EXPECT_EQ(auto_load_ctrl.msg, 36);
    EXPECT_EQ(auto_load_ctrl.choice, 1);
    Run(1, [](const AUTO_LOAD_CTRL&) -> uint16_t { return PAD_LEFT; });
    EXPECT_EQ(auto_load_ctrl.choice, 0);
    Run(1, [](const AUTO_LOAD_CTRL&) -> uint16_t { return PAD_RIGHT; });
    EXPECT_EQ(auto_load_ctrl.choice, 1);

    // "No": the card is checked again and the message comes back.
    Run(1, [](const AUTO_LOAD_CTRL&) -> uint16_t { return PAD_CROSS; });
    EXPECT_EQ(auto_load_ctrl.step, 0);
    ASSERT_FALSE(RunToMessage().finished);
    EXPECT_EQ(auto_load_ctrl.msg, 55);

    const std::vector<uint8_t> unlocks = TitleUnlocks();
    const Outcome out = Run(20, [](const AUTO_LOAD_CTRL& c) -> uint16_t {
        if (c.step == 9) return PAD_CROSS;
        if (c.step == 10) return c.choice ? PAD_LEFT : PAD_CROSS;
        return 0;
    });
    EXPECT_TRUE(out.finished);
    EXPECT_EQ(out.messages, (std::vector<int32_t>{36}));
    EXPECT_EQ(TitleUnlocks(), unlocks);  // nothing loaded
}

}  // namespace

}  // namespace AutoLoadCases
