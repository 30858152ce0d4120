#include "game/system/mc_game.h"

#include "game/ingame/ingame_wrk.h"
#include "game/player/player.h"
#include "game/system/mc_ctrl.h"
#include "game/system/mc_path.h"
#include "game/system/pad_wrk.h"
#include "support/card.h"
#include "support/child.h"
#include "support/gamedata.h"
#include "support/save_slot.h"
#include "vantor/vantor_log.h"
#include "vantor/vantor_log_internal.h"
#include "vantor/vantor_memory.h"
#include "vantor/vantor_save_codec.h"

#include <gtest/gtest.h>
#include <spdlog/sinks/base_sink.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstring>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

// The file's own names, apart from those of the other tests compiled with it.
namespace McGameCases {

namespace {

namespace fs = std::filesystem;
using Player = std::function<uint16_t(const MC_GAME_WRK&)>;

constexpr const char* kDir = "BESLES-71942MURA-BD";

struct Outcome {
    std::vector<uint32_t> messages;  // each message as it was put up
    bool finished = false;
    bool Showed(uint32_t m) const { return std::find(messages.begin(), messages.end(), m) != messages.end(); }
};

// Runs a screen's machine frame by frame, pressing what the player asks for.
Outcome Drive(int (*main)(), const MC_GAME_WRK& w, const Player& player, int max_frames = 3000) {
    Outcome out;
    uint32_t shown = 0;
    for (int frame = 0; frame < max_frames && !out.finished; ++frame) {
        TestCard::Press(w.state == 2 ? player(w) : 0);
        out.finished = main() != 0;
        TestCard::EndFrame();
        TestCard::ReleaseAll();
        if (w.message != shown) {
            shown = w.message;
            if (shown) out.messages.push_back(shown);
        }
    }
    return out;
}

uint16_t YesAnswer(const MC_GAME_WRK& w) { return w.choice ? PAD_RIGHT : PAD_CROSS; }

// A player who saves into `row`, says yes to every question and dismisses
// every message.
Player SaveInto(int row) {
    return [row](const MC_GAME_WRK& w) -> uint16_t {
        switch (w.step) {
            case 6: return w.selected == row ? PAD_CROSS : PAD_RIGHT;
            case 7: case 20: case 24: case 30: return YesAnswer(w);
            case 15: case 18: return PAD_CROSS;
        }
        return 0;
    };
}

// A player who loads `slot` and dismisses every message.
Player LoadFrom(int slot) {
    return [slot](const MC_GAME_WRK& w) -> uint16_t {
        switch (w.step) {
            case 6: return w.selected == slot ? PAD_CROSS : PAD_RIGHT;
            case 7: return YesAnswer(w);
            case 13: case 14: return PAD_CROSS;
        }
        return 0;
    };
}

Player Idle() {
    return [](const MC_GAME_WRK&) -> uint16_t { return 0; };
}

Outcome SaveGame(int row, int max_frames = 3000) {
    McSaveGameInit();
    Outcome out = Drive(McSaveGameMain, mc_save_wrk, SaveInto(row), max_frames);
    GameDataSaveEnd();
    return out;
}

Outcome LoadGame(int slot) {
    McLoadGameInit();
    Outcome out = Drive(McLoadGameMain, mc_load_wrk, LoadFrom(slot));
    McLoadGameEnd();
    return out;
}

std::vector<uint8_t> BlocksOf(uint32_t seed) {
    TestCard::FillPlayBlocks(seed);
    return TestCard::PlayBlocks();
}

// Saves that run in a process of their own (a fresh start of this program),
// so that the card layer, the loader and the sound side are the child's own
// and a later load in the parent starts from a card layer that never saw them.
bool Expect(bool ok, const char* what) {
    if (!ok) std::fprintf(stderr, "child: %s\n", what);
    return ok;
}

TEST_CHILD_ACTION("card-save", SaveInChild) {
    TestCard::SetUpGame();
    title_start_flg = {};
    TestCard::FillPlayBlocks(1);
    const Outcome out = SaveGame(0);
    bool ok = Expect(out.finished, "the save did not finish");
    ok &= Expect(out.messages == std::vector<uint32_t>{21, 18, 30, 20}, "other messages");
    ok &= Expect(mc_save_wrk.slot_flag[0] == MC_SLOT_USED, "slot 0 not marked used");
    ok &= Expect(title_start_flg.start_menu == 1, "start menu flag not set");
    return ok ? 0 : 1;
}

// Saves for `argument` frames, then dies as if killed (exit 0 if it finished).
TEST_CHILD_ACTION("card-save-killed", SaveUntilKilled) {
    TestCard::SetUpGame();
    TestCard::FillPlayBlocks(2);
    McSaveGameInit();
    const Outcome out = Drive(McSaveGameMain, mc_save_wrk, SaveInto(0), std::atoi(argument.c_str()));
    if (out.finished) return 0;
    raise(SIGKILL);
    return 3;
}

// Saves with files limited to 40000 bytes: the system data fits, the play
// file does not.
TEST_CHILD_ACTION("card-save-limited", SaveWithLimitedFiles) {
    TestCard::SetUpGame();
    std::signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{40000, 40000};
    if (!Expect(setrlimit(RLIMIT_FSIZE, &limit) == 0, "setrlimit failed")) return 1;
    TestCard::FillPlayBlocks(2);
    const Outcome out = SaveGame(0);
    bool ok = Expect(out.finished, "the save did not finish");
    ok &= Expect(out.Showed(7), "message 7 not shown");
    ok &= Expect(!out.Showed(8), "message 8 shown");
    ok &= Expect(mc_save_wrk.slot_flag[0] == MC_SLOT_WRITE_FAILED, "slot 0 not marked failed");
    ok &= Expect(GetMemoryCardPlayDataFlg(0) == 0, "head entry not cleared");
    return ok ? 0 : 1;
}

// The log as this process writes it: a child started by an earlier case opens
// the log file anew, and this process's records go to the file it moved away.
class LogLines : public spdlog::sinks::base_sink<std::mutex> {
public:
    bool Holds(const std::string& text) {
        std::lock_guard<std::mutex> lock(mutex_);
        return text_.find(text) != std::string::npos;
    }

protected:
    void sink_it_(const spdlog::details::log_msg& m) override {
        text_.append(m.payload.data(), m.payload.size());
        text_ += '\n';
    }
    void flush_() override {}

private:
    std::string text_;
};

bool ExitedCleanly(int status) { return status != -1 && WIFEXITED(status) && WEXITSTATUS(status) == 0; }

class CardGame : public ::testing::Test {
protected:
    void SetUp() override {
        TestCard::SetUpGame();
        card_ = TestCard::EmptyCard();
        title_start_flg = {};
    }
    // A first save of the blocks made from seed into an empty card.
    void FirstSave(uint32_t seed) {
        TestCard::FillPlayBlocks(seed);
        const Outcome out = SaveGame(0);
        ASSERT_TRUE(out.finished);
        ASSERT_TRUE(out.Showed(20));
    }
    // Loads slot 0 over blocks made from a seed no save uses.
    Outcome LoadOverJunk(int slot = 0) {
        TestCard::FillPlayBlocks(99);
        return LoadGame(slot);
    }
    fs::path Play(int slot) const { return card_ / kDir / ("Mura3Play" + std::to_string(slot)); }
    fs::path card_;
};

TEST_F(CardGame, ASaveLoadsBackInAFreshProcess) {
    const std::vector<uint8_t> saved = BlocksOf(1);
    // The save runs in a process of its own, so the load below starts with a
    // card layer that never saw it.
    EXPECT_TRUE(ExitedCleanly(TestChild::Run("card-save")));
    EXPECT_EQ(fs::file_size(Play(0)), 69034u);
    EXPECT_EQ(fs::file_size(Play(1)), 69034u);

    MemoryCardInit();
    const Outcome out = LoadOverJunk();
    EXPECT_TRUE(out.finished);
    EXPECT_EQ(out.messages, (std::vector<uint32_t>{34, 14, 29, 32, 16}));
    EXPECT_EQ(title_start_flg.restore, 1);
    EXPECT_EQ(TestCard::PlayBlocks(), saved);
    EXPECT_FALSE(MemoryCardIsInUse());
}

TEST_F(CardGame, SlotsFillInOrderAndASecondSaveAsksBeforeOverwriting) {
    FirstSave(1);
    McSaveGameInit();
    Outcome out = Drive(McSaveGameMain, mc_save_wrk, Idle(), 40);
    ASSERT_EQ(mc_save_wrk.step, 6);
    EXPECT_EQ(mc_save_wrk.rows, 2);
    EXPECT_EQ(mc_save_wrk.selected, 0);
    TestCard::Press(PAD_CROSS);
    McSaveGameMain();
    EXPECT_EQ(mc_save_wrk.message, 11u);  // slot 0 holds a game
    TestCard::Press(PAD_TRIANGLE);
    McSaveGameMain();
    EXPECT_EQ(mc_save_wrk.step, 6);
    TestCard::Press(PAD_TRIANGLE);
    McSaveGameMain();
    TestCard::ReleaseAll();
    EXPECT_EQ(McSaveGameMain(), 1);
    GameDataSaveEnd();
    EXPECT_EQ(title_start_flg.start_menu, 0);

    out = SaveGame(1);
    EXPECT_TRUE(out.Showed(31));
    EXPECT_TRUE(out.Showed(8));

    // Two slots used: three rows, and the third is a new slot.
    McSaveGameInit();
    Drive(McSaveGameMain, mc_save_wrk, Idle(), 40);
    ASSERT_EQ(mc_save_wrk.step, 6);
    EXPECT_EQ(mc_save_wrk.rows, 3);
    for (uint16_t b : {PAD_RIGHT, PAD_RIGHT, PAD_CROSS}) {
        TestCard::Press(b);
        McSaveGameMain();
    }
    TestCard::ReleaseAll();
    EXPECT_EQ(mc_save_wrk.selected, 2);
    EXPECT_EQ(mc_save_wrk.message, 31u);
    EXPECT_EQ(mc_save_wrk.choice, 1);
    GameDataSaveEnd();
}

TEST_F(CardGame, TheLoadCursorVisitsOnlySlotsThatHoldAGame) {
    FirstSave(1);
    ASSERT_TRUE(SaveGame(1).finished);
    McLoadGameInit();
    Drive(McLoadGameMain, mc_load_wrk, Idle(), 40);
    ASSERT_EQ(mc_load_wrk.step, 6);
    EXPECT_EQ(mc_load_wrk.message, 34u);
    EXPECT_EQ(McLoadGameMouseCan(1), 1);
    EXPECT_EQ(McLoadGameMouseCan(2), 0);
    std::vector<int> visited;
    for (uint16_t b : {PAD_RIGHT, PAD_RIGHT, PAD_LEFT, PAD_LEFT}) {
        TestCard::Press(b);
        McLoadGameMain();
        visited.push_back(mc_load_wrk.selected);
    }
    TestCard::ReleaseAll();
    EXPECT_EQ(visited, (std::vector<int>{1, 0, 1, 0}));
    McLoadGameEnd();
}

TEST_F(CardGame, AKillAtAnyFrameOfASaveLeavesTheEarlierOrTheNewGame) {
    FirstSave(1);
    const auto before = TestCard::Snapshot(card_);
    const std::vector<uint8_t> old_game = BlocksOf(1), new_game = BlocksOf(2);
    bool saw_old = false, saw_new = false, completed = false;
    for (int frames = 1; frames < 200 && !completed; ++frames) {
        SCOPED_TRACE(frames);
        TestCard::Restore(card_, before);
        const int status = TestChild::Run("card-save-killed", std::to_string(frames));
        ASSERT_NE(status, -1);
        completed = WIFEXITED(status);
        MemoryCardInit();
        const Outcome out = LoadOverJunk();
        ASSERT_TRUE(out.Showed(16));
        const std::vector<uint8_t> loaded = TestCard::PlayBlocks();
        saw_old |= loaded == old_game;
        saw_new |= loaded == new_game;
        ASSERT_TRUE(loaded == old_game || loaded == new_game);
    }
    EXPECT_TRUE(completed);
    EXPECT_TRUE(saw_old);
    EXPECT_TRUE(saw_new);
}

TEST_F(CardGame, AFailedWriteMarksTheSlotAndKeepsTheEarlierGame) {
    FirstSave(1);
    const auto before = TestCard::Snapshot(card_);
    EXPECT_TRUE(ExitedCleanly(TestChild::Run("card-save-limited")));
    EXPECT_EQ(TestCard::Snapshot(card_), before);
    MemoryCardInit();
    EXPECT_TRUE(LoadOverJunk().Showed(16));
    EXPECT_EQ(TestCard::PlayBlocks(), BlocksOf(1));
}

TEST_F(CardGame, DamagedPlayFilesAreRefusedAndNothingChanges) {
    Vantor_LogInit();
    const auto log = std::make_shared<LogLines>();
    VantorLogTest::AddSink(log);
    FirstSave(1);
    const auto saved = TestCard::Snapshot(card_);
    const std::vector<uint32_t> listed = {34, 14, 29, 32, 52};
    // A play file of a size no layout has makes the directory itself broken.
    const std::vector<uint32_t> broken = {25};
    struct Case {
        const char* what;
        std::function<void(std::vector<uint8_t>&)> damage;
        const std::vector<uint32_t>& messages;
    } cases[] = {
        {"truncated", [](std::vector<uint8_t>& f) { f.resize(69000); }, broken},
        {"extended", [](std::vector<uint8_t>& f) { f.resize(69100); }, broken},
        {"bit flipped", [](std::vector<uint8_t>& f) { f[40000] ^= 0x10; }, listed},
        {"checksum flipped", [](std::vector<uint8_t>& f) { f[69031] ^= 0x01; }, listed},
        {"never written",
         [](std::vector<uint8_t>& f) {
             std::fill(f.begin(), f.end() - 4, 0);
             std::fill(f.end() - 4, f.end(), 0xFF);
         },
         listed},
        {"console size, bad checksum", [](std::vector<uint8_t>& f) { f.resize(63470); }, listed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestCard::Restore(card_, saved);
        std::vector<uint8_t> file = TestData::ReadFile(Play(0));
        c.damage(file);
        TestData::WriteFile(Play(0), file);
        const auto damaged = TestCard::Snapshot(card_);
        const std::vector<uint8_t> game = BlocksOf(3);

        McLoadGameInit();
        const Outcome out = Drive(McLoadGameMain, mc_load_wrk, LoadFrom(0), 200);
        McLoadGameEnd();
        EXPECT_TRUE(out.finished);
        EXPECT_EQ(out.messages, c.messages);
        EXPECT_EQ(title_start_flg.restore, 0);
        EXPECT_EQ(TestCard::PlayBlocks(), game);
        EXPECT_EQ(TestCard::Snapshot(card_), damaged);
    }
    EXPECT_TRUE(log->Holds("PS2 save import rejected: Invalid checksum or empty gameplay slot."));
}

// A European console save on card 0: converted, checked against the event
// script in memory and loaded with every block carried; one whose running
// event lies past its program is refused and logged.
TEST_F(CardGame, AConsoleLayoutPlayFileIsConvertedCheckedAndLoaded) {
    Vantor_LogInit();
    const auto log = std::make_shared<LogLines>();
    VantorLogTest::AddSink(log);
    FirstSave(1);
    // The event script in memory: every table gives event 20 one 64-byte
    // program, in table 2 at the start of the programs.
    auto* script = reinterpret_cast<uint8_t*>(Vantor_GetHostPointer(0xF82000));
    std::vector<uint8_t> kept(script, script + TestCard::kEventScriptSize);
    VantorSave::Bytes events(TestCard::kEventScriptSize, 0);
    for (uint32_t t = 0; t < 7; ++t) {
        const uint32_t table = 28 + 7124 * t;
        VantorSave::PutU32(events, 4 * t, table);
        for (uint32_t e = 0; e < 1781; ++e)
            VantorSave::PutU32(events, table + 4 * e, e == 20 ? 49896 + 64 * t : TestCard::kEventScriptSize);
    }
    std::memcpy(script, events.data(), events.size());

    VantorSave::Bytes console = TestSave::Valid(false, 4);
    TestSave::SetState(console, 20, 2);
    TestSave::SetRunning(console, 3, 20, 60, 5);
    VantorSave::Seal(console);
    VantorSave::Bytes expected;
    std::string error;
    ASSERT_TRUE(VantorSave::ToNative(console, expected, error)) << error;
    TestData::WriteFile(Play(0), console);

    Outcome out = LoadOverJunk();
    EXPECT_TRUE(out.Showed(16));
    EXPECT_EQ(title_start_flg.restore, 1);
    MC_SAVE_DATA list[MC_SAVE_DATA_MAX];
    SetMemoryCardSaveDataInfo(list, 0, 2);
    for (size_t b = 0; b < VantorSave::kSlotBlocks; ++b) {
        if (b == 7) continue;  // the event pass takes up the running slots at once after a load
        const auto* p = static_cast<const uint8_t*>(list[b].address);
        VantorSave::Bytes block(p, p + list[b].size);
        const auto from = expected.begin() + long(VantorSave::BlockOffset(b, true));
        VantorSave::Bytes want(from, from + list[b].size);
        if (b == 27) {  // the current character's pointer, filled in
            void* characters = nullptr;
            PlyrWrkSaveGet(&characters);
            VantorSave::PutU64(want, 48, reinterpret_cast<uintptr_t>(characters) + 880u * want[0]);
        }
        EXPECT_EQ(block, want) << "block " << b;
    }
    EXPECT_EQ(TestData::ReadFile(Play(0)), console);

    title_start_flg = {};
    TestSave::SetRunning(console, 3, 20, 64, 5);
    VantorSave::Seal(console);
    TestData::WriteFile(Play(0), console);
    out = LoadOverJunk();
    EXPECT_TRUE(out.Showed(52));
    EXPECT_EQ(title_start_flg.restore, 0);
    EXPECT_TRUE(log->Holds("PS2 save import rejected: Saved event cursor does not match the EU event assets."));
    std::memcpy(script, kept.data(), kept.size());
}

TEST_F(CardGame, AHeadNeverWrittenShowsMessage33UntilDismissed) {
    const int size = GetMemoryCardDirSize(0);
    std::vector<uint8_t> buffer(static_cast<size_t>(size));
    MemoryCardNewMakeInit(0, 0, 0, buffer.data(), size);
    ASSERT_EQ(TestCard::RunMachine(MemoryCardNewMakeMain), 1);

    McLoadGameInit();
    Outcome out = Drive(McLoadGameMain, mc_load_wrk, Idle(), 100);
    EXPECT_FALSE(out.finished);
    EXPECT_EQ(out.messages, (std::vector<uint32_t>{33}));
    EXPECT_EQ(mc_load_wrk.step, 13);
    out = Drive(McLoadGameMain, mc_load_wrk, LoadFrom(0), 5);
    EXPECT_TRUE(out.finished);
    EXPECT_EQ(title_start_flg.restore, 0);
    McLoadGameEnd();
}

TEST_F(CardGame, LoadingFromACardWithoutTheGameShows24) {
    const Outcome out = LoadGame(0);
    EXPECT_TRUE(out.finished);
    EXPECT_EQ(out.messages, (std::vector<uint32_t>{24}));
}

TEST_F(CardGame, ABrokenDirectoryIsReplacedOnlyAfterAsking) {
    FirstSave(1);
    std::vector<uint8_t> head = TestData::ReadFile(card_ / kDir / kDir);
    head[40] ^= 0x04;
    TestData::WriteFile(card_ / kDir / kDir, head);
    const auto broken = TestCard::Snapshot(card_);

    // Declined: the card stays as it was.
    McSaveGameInit();
    Outcome out = Drive(McSaveGameMain, mc_save_wrk, [](const MC_GAME_WRK& w) -> uint16_t {
        return w.step == 20 ? PAD_CROSS : 0;  // "no" is the first answer
    });
    GameDataSaveEnd();
    EXPECT_TRUE(out.finished);
    EXPECT_EQ(out.messages, (std::vector<uint32_t>{22}));
    EXPECT_EQ(TestCard::Snapshot(card_), broken);

    TestCard::FillPlayBlocks(2);
    out = SaveGame(0);
    EXPECT_EQ(out.messages, (std::vector<uint32_t>{22, 18, 30, 20}));
    EXPECT_TRUE(LoadOverJunk().Showed(16));
    EXPECT_EQ(TestCard::PlayBlocks(), BlocksOf(2));
}

}  // namespace

}  // namespace McGameCases
