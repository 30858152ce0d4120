#include "game/common/anime_code.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// Records what the player hands over; frames last `length` Steps.
class Recorder : public AnimeCodeInterpretor {
public:
    int Frame(const uint16_t* word) override {
        log.push_back("F" + std::to_string(*word - 0x800));
        return 7;
    }
    void Command(const uint16_t* word) override { log.push_back("C" + std::to_string(*word - 0x1000)); }
    int Query(const uint16_t* word) override { return (*word - 0x800) + 2; }
    bool CanStep() override { return can_step; }

    std::vector<std::string> log;
    bool can_step = true;
};

class CountingManager : public AnimeCodeManager {
public:
    void Reset() override { ++resets; }
    int resets = 0;
};

std::vector<std::string> Play(const std::vector<uint16_t>& program, int steps, int skip = 0,
                              int* start_result = nullptr) {
    Recorder r;
    const uint16_t* table[] = {program.data()};
    AnimeCodeManager m;
    m.interp = &r;
    m.table = table;
    const int s = m.Start(0, skip);
    if (start_result) *start_result = s;
    for (int i = 0; i < steps; ++i) m.Step();
    return r.log;
}

using Log = std::vector<std::string>;

TEST(AnimeCode, LoopsAndCommands) {
    // A loop of two passes shows its frame twice, then the program ends.
    EXPECT_EQ(Play({0x0222, 0x0800, 0x0210, 0}, 5), (Log{"F0", "F0"}));
    // Commands run on the way to the next frame.
    EXPECT_EQ(Play({0x1001, 0x0801, 0x1002, 0x1003, 0x0802, 0}, 3), (Log{"C1", "F1", "C2", "C3", "F2"}));
    // Nested counted loops: 2 x 3 passes.
    EXPECT_EQ(Play({0x0222, 0x0223, 0x0805, 0x0210, 0x0210, 0}, 10), Log(6, "F5"));

    int result = 0;
    Play({0x0800, 0}, 0, 0, &result);
    EXPECT_EQ(result, 7);  // what Frame returned
    Play({0x0222, 0x0210, 0}, 0, 0, &result);
    EXPECT_EQ(result, 1);  // ended before any frame
}

TEST(AnimeCode, EndlessLoopKeepsStepping) {
    Recorder r;
    const std::vector<uint16_t> program = {0x0002, 0x0800, 0x0001, 0};
    const uint16_t* table[] = {program.data()};
    CountingManager m;
    m.interp = &r;
    m.table = table;
    m.Start(0, 0);
    for (int i = 0; i < 50; ++i) ASSERT_EQ(m.Step(), 1);
    EXPECT_EQ(m.resets, 50);  // every loop end notifies the manager
    EXPECT_EQ(m.current, 0);

    r.can_step = false;
    EXPECT_EQ(m.Step(), 0);
    m.interp = nullptr;
    EXPECT_EQ(m.Step(), 0);

    // A loop with nothing inside it ends instead of spinning for ever.
    const std::vector<uint16_t> empty = {0x0002, 0x0001, 0};
    table[0] = empty.data();
    m.interp = &r;
    EXPECT_EQ(m.Start(0, 0), 1);
    EXPECT_EQ(m.cur.ended, 1);
}

TEST(AnimeCode, FourthNestedLoopIsIgnored) {
    // Loops of 2, 2 and 2 passes are open; the fourth start (5 passes) is
    // ignored and its end closes the third loop instead.
    const std::vector<uint16_t> program = {0x0222, 0x0222, 0x0222, 0x0225, 0x0800, 0x0210, 0x0801, 0x0210, 0x0210, 0};
    const Log log = Play(program, 100);
    EXPECT_EQ(std::count(log.begin(), log.end(), "F0"), 8);
    EXPECT_EQ(std::count(log.begin(), log.end(), "F1"), 4);
}

TEST(AnimeCode, SkipLengthAndEnd) {
    // Skipping one frame passes the command unexecuted and shows the second.
    EXPECT_EQ(Play({0x1000, 0x0800, 0x0801, 0}, 0, 1), (Log{"F1"}));

    Recorder r;
    const std::vector<uint16_t> program = {0x0221, 0x0803, 0x1000, 0x0805, 0x0210, 0};
    const uint16_t* table[] = {program.data(), nullptr};
    AnimeCodeManager m;
    m.interp = &r;
    m.table = table;
    EXPECT_EQ(m.GetLength(0), (3 + 2) + (5 + 2) - 2 + 1);
    EXPECT_EQ(m.GetLength(1), 0);
    EXPECT_EQ(m.Start(1, 0), 0);

    m.Start(0, 0);
    EXPECT_EQ(m.Step(), 1);   // runs the command, shows frame 5
    EXPECT_EQ(m.Step(), 0);   // the single pass is over: end
    EXPECT_EQ(m.RunCommands(), 0);
    EXPECT_EQ(r.log, (Log{"F3", "C0", "F5"}));
}

}  // namespace
