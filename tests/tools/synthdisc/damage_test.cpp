// Damaged copies of the synthetic disc: bytes flipped in one file at a
// time, files cut short, and a cut or overstated file table and data image.
// The program meets each damaged file on its way through the boot and must
// cope as with any damaged disc: it neither crashes nor hangs, goes on to the
// title, and stops cleanly when asked. Most copies run without a window,
// which reads every file the same way; those that hold pictures also run
// once in a window, so that their textures reach the renderer.
#include "support/gamedata.h"
#include "support/program.h"
#include "support/program_stages.h"
#include "support/synthdisc.h"

#include <gtest/gtest.h>

#include <signal.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace TestData;
using namespace std::chrono_literals;

// The files the boot reads (language 0), with the number of boot stages
// (TestSynthDisc::BootStages) a run has passed once it has read the file:
// the font packs, the text (compressed), the fade layer and the default
// sound bank at the controller check; the enemy and companion scripts, the
// language textures, the subtitles and the player textures with the shared
// data; the yes/no window at the automatic load; the logos (compressed).
struct RoadFile {
    uint32_t number;
    size_t read_by;
};
constexpr RoadFile kRoadFiles[] = {
    {2758, 2}, {2759, 2}, {2769, 2}, {4541, 2}, {6811, 2}, {6812, 2}, {2755, 4},
    {2756, 4}, {2761, 4}, {3857, 4}, {6521, 4}, {4843, 5}, {4655, 6},
};
// Files with pictures that a window shows.
constexpr uint32_t kPictureFiles[] = {2758, 4655, 4843};

struct Entry {
    uint32_t size, stored_word, sector;
};

Entry EntryOf(const std::vector<uint8_t>& table, uint32_t file) {
    const TableLayout l = LayoutOf(table);
    return {GetU32(table, l.sizes + 4 * file), GetU32(table, l.cmp_sizes + 4 * file),
            GetU32(table, l.sectors + 4 * file)};
}

void SetEntry(std::vector<uint8_t>& table, uint32_t file, const Entry& e) {
    const TableLayout l = LayoutOf(table);
    PutU32(table, l.sizes + 4 * file, e.size);
    PutU32(table, l.cmp_sizes + 4 * file, e.stored_word);
}

struct Copy {
    std::string name;
    std::vector<uint8_t> table, image;
    size_t must_reach = 2;  // boot stages a run must pass to meet the damage
    bool window = false;
};

// Eight bytes of the file's stored form changed: four among its first 64
// bytes, where the headers are, and four anywhere.
Copy Flipped(const Copy& disc, const RoadFile& road) {
    const uint32_t file = road.number;
    Copy c{"bytes flipped in file " + std::to_string(file), disc.table, disc.image, road.read_by};
    const Entry e = EntryOf(c.table, file);
    const size_t start = size_t(e.sector) * 2048, n = e.stored_word >> 1;
    std::mt19937 rng(file);
    for (int i = 0; i < 8; ++i) {
        const size_t at = start + size_t(rng()) % (i < 4 ? std::min<size_t>(n, 64) : n);
        c.image[at] ^= uint8_t(rng() | 1);
    }
    return c;
}

// The file is a third of its length; a compressed file keeps its decoded
// size, so that its container is what is cut.
Copy CutShort(const Copy& disc, const RoadFile& road) {
    const uint32_t file = road.number;
    Copy c{"file " + std::to_string(file) + " cut short", disc.table, disc.image, road.read_by};
    Entry e = EntryOf(c.table, file);
    const uint32_t stored = (e.stored_word >> 1) / 3;
    if (!(e.stored_word & 1)) e.size = stored;
    e.stored_word = stored << 1 | (e.stored_word & 1);
    SetEntry(c.table, file, e);
    return c;
}

// The copies in a window come first.
std::vector<Copy> Copies(const Copy& disc) {
    std::vector<Copy> copies;
    for (const RoadFile& road : kRoadFiles) {
        if (std::find(std::begin(kPictureFiles), std::end(kPictureFiles), road.number) == std::end(kPictureFiles))
            continue;
        copies.push_back(Flipped(disc, road));
        copies.back().name += ", in a window";
        copies.back().window = true;
    }
    for (const RoadFile& road : kRoadFiles) copies.push_back(Flipped(disc, road));
    for (const RoadFile& road : kRoadFiles) copies.push_back(CutShort(disc, road));
    Copy table{"file table cut in half", disc.table, disc.image};
    table.table.resize(table.table.size() / 2);
    copies.push_back(table);
    Copy image{"data image cut in half", disc.table, disc.image};
    image.image.resize(image.image.size() / 2);
    copies.push_back(image);
    Copy sizes{"every file of the boot 2 GiB long", disc.table, disc.image};
    for (const RoadFile& road : kRoadFiles) {
        const Entry e = EntryOf(sizes.table, road.number);
        SetEntry(sizes.table, road.number, {0x7FFFFFF0u, 0x7FFFFFF0u << 1 | (e.stored_word & 1), e.sector});
    }
    copies.push_back(sizes);
    return copies;
}

struct Outcome {
    std::string name, report;
    size_t reached = 0, must_reach = 0;
    bool ended = false;
    int status = 0;
    bool game_stuck = false;
};

Outcome RunCopy(const Copy& copy) {
    TempDir user;
    const fs::path data = user.path() / "disc";
    WriteFile(data / "MURA3.FHD", copy.table);
    WriteFile(data / "IMG_BD.BIN", copy.image);
    std::vector<std::pair<std::string, std::string>> env = {
        {"VANTOR_DATA_DIR", data.string()},
        {"VANTOR_RMLUI", "0"},
        {"VANTOR_AUTOPAD", TestSynthDisc::AnswerPresses(20, 60, 6)},
    };
    if (copy.window) {
        WriteText(user.path() / "vantor.ini", "[window]\nwidth = 640\nheight = 448\n");
        env.push_back({"VANTOR_RENDER_RES", "native"});
    } else {
        env.push_back({"SDL_VIDEO_DRIVER", "dummy"});
    }
    Outcome o;
    o.name = copy.name;
    o.must_reach = copy.must_reach;
    const pid_t pid = TestProgram::Start({user.folder(), env, user.path()});
    if (pid <= 0) {
        o.report = "could not be started";
        o.ended = true;
        o.status = -1000;
        return o;
    }
    // A copy runs until it has read the damaged file, then until the title
    // request, given a generous time (only a stall uses it all): a boot that
    // stops after the damaged file fails. A window's first frame waits for
    // the software renderer's pipelines, which take long under the
    // sanitizers.
    const auto& stages = TestSynthDisc::BootStages();
    const std::vector<TestProgram::Stage> to_damage(stages.begin(),
                                                    stages.begin() + std::min(copy.must_reach, stages.size()));
    TestProgram::Watch w =
        TestProgram::WaitForStages(pid, user.path() / "vantor.log", to_damage, copy.window ? 90s : 12s);
    if (!w.ended && w.reached == to_damage.size()) {
        w = TestProgram::WaitForStages(pid, user.path() / "vantor.log", stages, 20s);
    }
    o.report = w.Report(stages);
    o.reached = w.reached;
    o.ended = w.ended;
    o.status = TestProgram::End(pid, w, SIGTERM);
    // Before its first frame the game is still starting the renderer and
    // takes no quit; the host then ends the process on its own.
    const std::string log = ReadText(user.path() / "vantor.log");
    o.game_stuck = w.reached >= 2 && log.find("the game did not exit after quit") != std::string::npos;
    return o;
}

TEST(SyntheticDisc, DamagedCopiesNeitherCrashNorHang) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
    TempDir work;
    ASSERT_TRUE(TestSynthDisc::Generate(work.path()));
    const Copy disc{"", ReadFile(work.path() / "MURA3.FHD"), ReadFile(work.path() / "IMG_BD.BIN")};
    const std::vector<Copy> copies = Copies(disc);

    // A few copies at a time, each in a program of its own. The copies in a
    // window run by themselves first: their renderer's start takes the
    // machine for a while, which would starve the others of their time.
    std::vector<Outcome> outcomes(copies.size());
    const size_t windows =
        size_t(std::count_if(copies.begin(), copies.end(), [](const Copy& c) { return c.window; }));
    auto run = [&](size_t first, size_t end) {
        std::atomic<size_t> next{first};
        std::vector<std::thread> runners;
        for (int r = 0; r < 4; ++r)
            runners.emplace_back([&] {
                for (size_t i = next++; i < end; i = next++) outcomes[i] = RunCopy(copies[i]);
            });
        for (std::thread& t : runners) t.join();
    };
    run(0, windows);
    run(windows, copies.size());

    for (const Outcome& o : outcomes) {
        SCOPED_TRACE(o.name + ": " + o.report);
        // A program may end by itself over a damaged disc (it says so), but
        // never by a signal; asked to stop, it stops at once and cleanly.
        EXPECT_GE(o.status, 0);
        if (!o.ended) {
            EXPECT_EQ(o.status, 0);
            // The run got as far as the damaged file.
            EXPECT_GE(o.reached, o.must_reach);
            // And went on past it to the title: a damaged file stalls nothing.
            EXPECT_EQ(o.reached, TestSynthDisc::BootStages().size());
        }
        EXPECT_FALSE(o.game_stuck) << "the game thread did not take the quit";
    }
}

}  // namespace
