/*
 * Checks that holders join the global list at its end when constructed and leave it when
 * destroyed, and that releasing all visits the live ones in list order.
 */
#include "game/common/proc_ctl.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string g_released;

class Named : public CProcCtl {
public:
    explicit Named(char n) : name(n) {}
    int Release() override {
        g_released += name;
        return 1;
    }
    char name;
};

TEST(ProcCtl, ListOrderReleaseAndUnlink) {
    // Holders made at program start stay first; the test's own follow them.
    CProcCtl* const start = proc_ctl_list;
    CProcCtl* last = start;
    while (last != nullptr && last->next != nullptr) last = last->next;
    // Looks the link up afresh on each call, since the list changes as holders come and go.
    auto mine = [&] { return last != nullptr ? last->next : proc_ctl_list; };
    EXPECT_EQ(mine(), nullptr);
    {
        Named a('a');
        CProcCtl plain;
        Named b('b');
        {
            Named c('c');
            EXPECT_EQ(mine(), &a);
            EXPECT_EQ(a.next, &plain);
            EXPECT_EQ(b.next, &c);
        }
        EXPECT_EQ(b.next, nullptr);
        ProcCtlReleaseAll();
        // c has already left the list, and plain's own Release adds no letter.
        EXPECT_EQ(g_released, "ab");
    }
    EXPECT_EQ(mine(), nullptr);
    EXPECT_EQ(proc_ctl_list, start);
}

}  // namespace
