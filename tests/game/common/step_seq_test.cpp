/*
 * Drives a sequence of step functions one Run at a time, with each step's result set from outside
 * and the calls recorded as letters. A result of 0 repeats the step, 1 goes on to the next, and 2,
 * 3 and 4 make Run return 1 in different ways.
 */
#include "game/common/step_seq.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string g_trace;
int g_result[3];

int StepA(STEP_SEQ*) { g_trace += 'a'; return g_result[0]; }
int StepB(STEP_SEQ*) { g_trace += 'b'; return g_result[1]; }
int StepC(STEP_SEQ*) { g_trace += 'c'; return g_result[2]; }
int NotAdded(STEP_SEQ*) { return 1; }

STEP_SEQ Make() {
    static const step_fn list[] = {StepA, StepB, StepC, nullptr};
    STEP_SEQ s;
    s.Add(list);
    g_trace.clear();
    g_result[0] = g_result[1] = g_result[2] = 1;
    return s;
}

TEST(StepSeq, RunsThroughAndJumps) {
    STEP_SEQ s = Make();
    EXPECT_EQ(s.count, 3);
    EXPECT_EQ(s.Run(), 0);
    EXPECT_EQ(s.Run(), 0);
    EXPECT_EQ(s.Run(), 0);
    EXPECT_EQ(s.Run(), 1);
    EXPECT_EQ(g_trace, "abc");
    EXPECT_EQ(s.GetFunc(), nullptr);

    s = Make();
    s.Jump(NotAdded);
    // A function that is not in the list leaves no jump pending.
    EXPECT_EQ(s.jump, -1);
    s.Run();      // a
    // The jump waits for the next step to finish, so b still runs before a.
    s.Jump(StepA);
    s.Run();      // b, then back to a
    s.Run();      // a
    s.Run();      // b
    EXPECT_EQ(g_trace, "abab");

    s = Make();
    g_result[0] = 0;
    s.Run();
    s.Run();
    EXPECT_EQ(g_trace, "aa");  // 0 stays
    g_result[0] = 4;
    EXPECT_EQ(s.Run(), 1);     // true result, still on a
    EXPECT_EQ(s.GetFunc(), StepA);
    g_result[0] = 2;
    EXPECT_EQ(s.Run(), 1);
    // A result of 2 moves the index past the last of the three steps.
    EXPECT_EQ(s.index, 3);
}

TEST(StepSeq, DoneStaysUntilClear) {
    STEP_SEQ s = Make();
    g_result[0] = 3;
    EXPECT_EQ(s.Run(), 1);
    // A result of 3 marks the sequence done: further runs return 1 without calling a step.
    EXPECT_EQ(s.Run(), 1);
    EXPECT_EQ(s.GetFunc(), nullptr);
    EXPECT_EQ(g_trace, "a");
    int owner;
    s.owner = &owner;
    s.Clear();
    EXPECT_EQ(s.done, 0);
    EXPECT_EQ(s.count, 0);
    EXPECT_EQ(s.owner, &owner);
    EXPECT_EQ(s.Run(), 1);  // nothing registered
}

}  // namespace
