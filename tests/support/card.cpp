/*
 * Gives card tests a started game, a card folder on the host and a way to run card code frame by
 * frame. SetUpGame comes first, as it starts the loader and heap the rest relies on. Snapshot and
 * Restore copy the folder out and back, while FillPlayBlocks and PlayBlocks do the same for the
 * saved memory blocks.
 */
#include "support/card.h"

#include "game/file/fileload.h"
#include "game/ingame/ev_exe.h"
#include "game/ingame/ev_open.h"
#include "game/system/heap.h"
#include "game/system/mc_ctrl.h"
#include "game/system/mc_save.h"
#include "game/system/pad_wrk.h"
#include "support/gamedata.h"
#include "support/sound_system.h"
#include "vantor/vantor_path.h"

#include <gtest/gtest.h>

#include <cstring>

#include <system_error>

namespace TestCard {

namespace {

constexpr uint32_t kHeapAddress = 0x02000000;
constexpr int kHeapSize = 8 << 20;

}  // namespace

void SetUpGame() {
    // The loader and heap are set up once per process; the pad update and card start below run on
    // each call.
    static bool done = false;
    if (!done) {
        // The card icons and a slot picture, served by the real load queue.
        static TestSound::System system([](TestSound::DataSet& set) {
            set.Add(3851, TestSound::Noise(kIconGameSize, 3851));
            set.Add(3852, TestSound::Noise(kIconAlbumSize, 3852));
            set.Add(2113, TestSound::Noise(640, 2113));
            set.Add(2667, TestSound::Noise(kEventScriptSize, 2667));
        });
        EXPECT_TRUE(system.Start());
        heapCtrlInit(GetSystemHeapWrkP(), kHeapAddress, kHeapSize);
        done = true;
    }
    PadKeyUpdate();  // the frame's pad update takes the key configuration
    MemoryCardInit();
}

fs::path Card() {
    char host[1024];
    EXPECT_EQ(Vantor_PathResolveUser("memcard/mc0-0", host, sizeof host), 1);
    return host;
}

fs::path EmptyCard() {
    const fs::path card = Card();
    std::error_code ec;
    fs::remove_all(card, ec);
    fs::create_directories(card);
    return card;
}

std::map<std::string, std::vector<uint8_t>> Snapshot(const fs::path& folder) {
    std::map<std::string, std::vector<uint8_t>> out;
    for (const auto& e : fs::recursive_directory_iterator(folder)) {
        // The trailing '/' keeps an empty directory distinct from an empty file, as both have no
        // bytes.
        const std::string rel = fs::relative(e.path(), folder).string();
        if (e.is_directory())
            out[rel + "/"] = {};
        else
            out[rel] = TestData::ReadFile(e.path());
    }
    return out;
}

void Restore(const fs::path& folder, const std::map<std::string, std::vector<uint8_t>>& snapshot) {
    fs::remove_all(folder);
    fs::create_directories(folder);
    // The map is sorted, so "a/" comes before "a/b" and a folder exists before its files are
    // written.
    for (const auto& [rel, bytes] : snapshot) {
        if (!rel.empty() && rel.back() == '/')
            fs::create_directories(folder / rel);
        else
            TestData::WriteFile(folder / rel, bytes);
    }
}

void EndFrame() {
    // A frame lasts long enough for the loader to finish what was asked of it.
    TestSound::WaitUntil([] { return AllFileLoadIsEnd() != 0; });
}

int RunMachine(const std::function<int()>& main, int max_frames) {
    for (int i = 0; i < max_frames; ++i) {
        const int r = main();
        // Runs before the result is checked, so loads asked for by the last call are waited for
        // too.
        EndFrame();
        if (r != 0) return r;
    }
    return 1000000;
}

void FillPlayBlocks(uint32_t seed) {
    MC_SAVE_DATA list[MC_SAVE_DATA_MAX];
    SetMemoryCardSaveDataInfo(list, 0, 2);
    // The same seed gives the same bytes, by 32-bit arithmetic that wraps. Seed 0 starts x at 1,
    // which makes the first byte 198.
    uint32_t x = seed * 2654435761u + 1;
    for (int i = 0; list[i].address; ++i) {
        auto* p = static_cast<uint8_t*>(list[i].address);
        for (int k = 0; k < list[i].size; ++k) {
            x = x * 1103515245u + 12345u;
            // Takes bits 16 to 23, since the lowest bits of such a generator repeat quickly.
            p[k] = static_cast<uint8_t>(x >> 16);
        }
        // No event file is in place to hold positions: the event system's
        // condition entries and script slots stay free (all bytes 0xff).
        if (p == reinterpret_cast<uint8_t*>(ev_ctrl_center) || p == reinterpret_cast<uint8_t*>(ev_exe_ctrl))
            std::memset(p, 0xFF, size_t(list[i].size));
    }
}

std::vector<uint8_t> PlayBlocks() {
    MC_SAVE_DATA list[MC_SAVE_DATA_MAX];
    // The same arguments as in FillPlayBlocks, so the blocks come in the same order; a null
    // address ends the list.
    SetMemoryCardSaveDataInfo(list, 0, 2);
    std::vector<uint8_t> out;
    for (int i = 0; list[i].address; ++i) {
        const auto* p = static_cast<const uint8_t*>(list[i].address);
        out.insert(out.end(), p, p + list[i].size);
    }
    return out;
}

void Press(uint16_t buttons) {
    // Both fields keep the value until they are written again, for example by ReleaseAll.
    pad_wrk[0].pressed = buttons;
    pad_wrk[0].repeat = buttons;
}

void ReleaseAll() { Press(0); }

}  // namespace TestCard
