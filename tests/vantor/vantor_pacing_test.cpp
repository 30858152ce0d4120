#include "vantor/vantor_pacing.h"
#include "vantor/vantor_prim.h"
#include "vantor/vantor_rand.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(Pacing, OverrideIsClampedAndResolvesTheWait) {
    struct Case {
        int set, stored;
    } cases[] = {{-3, 0}, {0, 0}, {4, 4}, {8, 8}, {12, 8}};
    for (const Case& c : cases) {
        Vantor_SetVBlankWaitOverride(c.set);
        EXPECT_EQ(Vantor_GetVBlankWaitOverride(), c.stored) << c.set;
    }

    Vantor_SetVBlankWaitOverride(0);
    EXPECT_EQ(Vantor_ResolveVBlankWait(0), 1);
    EXPECT_EQ(Vantor_ResolveVBlankWait(-1), 1);
    EXPECT_EQ(Vantor_ResolveVBlankWait(2), 2);
    EXPECT_EQ(Vantor_PacingLastVBlankWait(), 2);

    Vantor_SetVBlankWaitOverride(3);
    EXPECT_EQ(Vantor_ResolveVBlankWait(1), 3);
    EXPECT_EQ(Vantor_ResolveVBlankWait(6), 3);
    EXPECT_EQ(Vantor_PacingLastVBlankWait(), 3);
    Vantor_SetVBlankWaitOverride(0);
}

struct Waiter {
    Vantor_Sema* started = Vantor_SemaCreate(0);
    Vantor_Sema* done = Vantor_SemaCreate(0);
};

void WaitOneField(void* user) {
    auto* w = static_cast<Waiter*>(user);
    Vantor_SemaSignal(w->started);
    Vantor_PacingWaitField();
    Vantor_SemaSignal(w->done);
}

TEST(Pacing, FieldWaitReturnsAtOnceBeforeTheFirstFieldThenWaitsForAFreshOne) {
    Vantor_PacingWaitField();  // no field ever signalled: must not block

    // Fields that passed before the call are drained: with three of them
    // pending and no new one, the waiter is still waiting a while later.
    for (int i = 0; i < 3; ++i) Vantor_PacingSignalField();
    Waiter w;
    Vantor_ThreadDetach(Vantor_ThreadCreate(WaitOneField, &w, "field-waiter"));
    ASSERT_EQ(Vantor_SemaWaitTimeout(w.started, 10000), 1);
    ASSERT_EQ(Vantor_SemaWaitTimeout(w.done, 200), 0) << "the wait ended on a field that passed before it";
    // It ends on a fresh field: keep signalling until the waiter, however
    // late it drained, has taken one.
    int rounds = 0;
    do {
        Vantor_PacingSignalField();
    } while (!Vantor_SemaWaitTimeout(w.done, 10) && ++rounds < 1000);
    EXPECT_LT(rounds, 1000);
}

TEST(Random, ThirtyOneBitsAndRepeatableSeeds) {
    Vantor_SRand(12345);
    std::vector<uint32_t> first;
    for (int i = 0; i < 1000; ++i) {
        uint32_t v = Vantor_Rand();
        EXPECT_EQ(v & 0x80000000u, 0u);
        first.push_back(v);
    }
    Vantor_SRand(12345);
    for (uint32_t v : first) EXPECT_EQ(Vantor_Rand(), v);

    Vantor_SRand(0);  // seeded from the clock: another sequence
    int same = 0;
    for (uint32_t v : first) same += Vantor_Rand() == v;
    EXPECT_LT(same, 10);
}

}  // namespace
