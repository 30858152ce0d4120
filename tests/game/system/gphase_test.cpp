#include "game/system/gphase.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

// Handlers for every phase that write to one trace; per phase, what init,
// one and end return and which request one makes.
struct Script {
    int init_frames = 0;  // frames init returns 0 before returning 1
    int end_frames = 0;
    int16_t next = -1;    // one asks for this phase (with link) and returns 1
    int16_t link = 0;
};

std::vector<std::string> g_trace;
std::map<int, Script> g_script;
std::map<int, int> g_init_seen, g_end_seen;

template <int P>
int Init() {
    g_trace.push_back("init" + std::to_string(P));
    return g_init_seen[P]++ >= g_script[P].init_frames ? 1 : 0;
}
template <int P>
void Pre() { g_trace.push_back("pre" + std::to_string(P)); }
template <int P>
int One() {
    g_trace.push_back("one" + std::to_string(P));
    Script& s = g_script[P];
    if (s.next == -1) return 0;
    GetGPhaseCtrl()->SetNext(s.next, s.link);
    s.next = -1;
    return 1;
}
template <int P>
void After() { g_trace.push_back("after" + std::to_string(P)); }
template <int P>
int End() {
    g_trace.push_back("end" + std::to_string(P));
    return g_end_seen[P]++ >= g_script[P].end_frames ? 1 : 0;
}

template <int P>
void Install() {
    ini_func[P] = Init<P>;
    pre_func[P] = Pre<P>;
    one_func[P] = One<P>;
    after_func[P] = After<P>;
    end_func[P] = End<P>;
}

class GPhase : public ::testing::Test {
protected:
    void SetUp() override {
        Install<0>();
        Install<1>();
        Install<2>();
        Install<9>();
        Install<12>();
        Install<37>();
        Install<57>();
        GetGPhaseTree()->Init(gphase_tree_def);
        GetGPhaseCtrl()->Init();
    }
    void TearDown() override {
        GetGPhaseCtrl()->Term();
        GetGPhaseTree()->Term();
        for (int i = 0; i < GPHASE_MAX; ++i) {
            ini_func[i] = nullptr;
            pre_func[i] = nullptr;
            one_func[i] = nullptr;
            after_func[i] = nullptr;
            end_func[i] = nullptr;
        }
        g_trace.clear();
        g_script.clear();
        g_init_seen.clear();
        g_end_seen.clear();
    }

    // Starts the tree and runs frames until the deepest node is `phase` and running.
    void StartAt(int16_t phase) {
        GPHASE_CTRL* c = GetGPhaseCtrl();
        c->SetNext(0, 0);
        c->Change();
        Frame();
        if (phase != 0) {
            c->SetNext(phase, 0);
            c->Change();
        }
        for (int i = 0; i < 10 && !(c->leaf->phase == phase && c->leaf->state == GPHASE_STATE_RUN); ++i) Frame();
        ASSERT_EQ(c->leaf->phase, phase);
        g_trace.clear();
    }
    std::vector<std::string> Frame() {
        g_trace.clear();
        GetGPhaseCtrl()->Main();
        return g_trace;
    }
    std::vector<int> Chain() {
        std::vector<int> out;
        for (GPHASE_NODE* n = GetGPhaseCtrl()->root; n != nullptr; n = n->child) out.push_back(n->phase);
        return out;
    }
};

using Trace = std::vector<std::string>;

TEST(GPhaseTree, TableAndPathQueries) {
    // Children are consecutive numbers and depths follow the parents.
    for (int p = 0; p < GPHASE_MAX; ++p) {
        const GPHASE_TREE_DEF& d = gphase_tree_def[p];
        if (p == 0) {
            EXPECT_EQ(d.parent, -1);
            EXPECT_EQ(d.depth, 0);
        } else {
            EXPECT_EQ(d.depth, gphase_tree_def[d.parent].depth + 1) << p;
            const GPHASE_TREE_DEF& up = gphase_tree_def[d.parent];
            EXPECT_GE(p, up.first_child) << p;
            EXPECT_LT(p, up.first_child + up.child_count) << p;
        }
    }
    EXPECT_EQ(gphase_tree_def[116].parent, 103);
    EXPECT_EQ(gphase_tree_def[118].depth, 6);  // 0 > 9 > 29 > 55 > 80 > 108 > 118

    GPHASE_TREE* t = GetGPhaseTree();
    t->Init(gphase_tree_def);
    EXPECT_TRUE(t->IsAncestor(0, 89));
    EXPECT_TRUE(t->IsAncestor(39, 89));
    EXPECT_FALSE(t->IsAncestor(89, 89));
    EXPECT_FALSE(t->IsAncestor(37, 89));
    EXPECT_TRUE(t->IsOffPath(37, 89));
    EXPECT_FALSE(t->IsOffPath(37, -1));
    EXPECT_FALSE(t->IsOffPath(9, 9));
    EXPECT_TRUE(t->IsOffPath(89, 39));  // a descendant is off the path to its ancestor
    EXPECT_EQ(t->GetParent(-1), 0);
    EXPECT_EQ(t->GetParent(89), 66);

    t->Link(12, 9);  // 12 and below now hang under 9
    EXPECT_EQ(t->GetParent(12), 9);
    EXPECT_EQ(t->work[12].depth, 2);
    EXPECT_TRUE(t->IsAncestor(9, 12));
    t->Link(39, 57);
    EXPECT_EQ(t->work[89].depth, 6);  // 57 (3) > 39 (4) > 66 (5) > 89 (6)
    t->Reset();
    EXPECT_EQ(t->GetParent(12), 0);
    EXPECT_EQ(t->work[89].depth, 4);
    t->Term();
}

TEST_F(GPhase, BootBuildsTheRootAndRunsItsOne) {
    GPHASE_CTRL* c = GetGPhaseCtrl();
    c->SetNext(0, 0);
    c->Change();
    EXPECT_EQ(c->current, -1);
    EXPECT_EQ(Frame(), (Trace{"init0", "pre0", "one0", "after0"}));
    EXPECT_EQ(c->request, -1);  // dropped when the target became ready
    EXPECT_EQ(Frame(), (Trace{"pre0", "one0", "after0"}));

    // SetNext alone does nothing until a change is taken.
    c->SetNext(1, 0);
    EXPECT_EQ(Frame(), (Trace{"pre0", "one0", "after0"}));
    EXPECT_EQ(Chain(), (std::vector<int>{0}));
}

TEST_F(GPhase, SiblingEndsThenTheOtherIsBuilt) {
    StartAt(1);
    EXPECT_EQ(Chain(), (std::vector<int>{0, 1}));
    g_script[1].next = 2;
    g_script[1].end_frames = 1;
    // One asks for 2: node 1 leaves at once, its end needs two frames.
    EXPECT_EQ(Frame(), (Trace{"pre0", "pre1", "one1", "after1", "end1", "after0"}));
    EXPECT_EQ(GetGPhaseCtrl()->current, 1);
    EXPECT_EQ(GetGPhaseCtrl()->request, -1);  // dropped as the node started ending
    EXPECT_EQ(Frame(), (Trace{"pre0", "pre1", "after1", "end1", "after0"}));
    EXPECT_EQ(Chain(), (std::vector<int>{0}));
    // The parent's one is not called while it waits for the new child.
    EXPECT_EQ(Frame(), (Trace{"pre0", "init2", "pre2", "one2", "after2", "after0"}));
    EXPECT_EQ(Chain(), (std::vector<int>{0, 2}));
}

TEST_F(GPhase, AnotherBranchUnwindsThenBuildsOneLevelPerFrame) {
    StartAt(57);
    EXPECT_EQ(Chain(), (std::vector<int>{0, 9, 37, 57}));
    g_script[57].next = 12;
    // 57 and 37 end in the same frame; 9 too, since 12 is not below it.
    EXPECT_EQ(Frame(), (Trace{"pre0", "pre9", "pre37", "pre57", "one57", "after57", "end57", "after37", "end37",
                              "after9", "end9", "after0"}));
    EXPECT_EQ(Chain(), (std::vector<int>{0}));
    Frame();
    EXPECT_EQ(Chain(), (std::vector<int>{0, 12}));

    // Building down a branch takes a frame per level.
    g_script[12].next = 57;
    Frame();
    EXPECT_EQ(Chain(), (std::vector<int>{0}));
    Frame();
    EXPECT_EQ(Chain(), (std::vector<int>{0, 9}));
    Frame();
    EXPECT_EQ(Chain(), (std::vector<int>{0, 9, 37}));
    const Trace last = Frame();
    EXPECT_EQ(Chain(), (std::vector<int>{0, 9, 37, 57}));
    EXPECT_EQ(last, (Trace{"pre0", "pre9", "pre37", "init57", "pre57", "one57", "after57", "after37", "after9",
                           "after0"}));
}

TEST_F(GPhase, RequestingTheRunningPhaseChangesNothing) {
    StartAt(9);
    g_script[9].next = 9;
    EXPECT_EQ(Frame(), (Trace{"pre0", "pre9", "one9", "after9", "after0"}));
    EXPECT_EQ(Frame(), (Trace{"pre0", "pre9", "one9", "after9", "after0"}));
    EXPECT_EQ(Chain(), (std::vector<int>{0, 9}));
}

TEST_F(GPhase, LinkedPhaseKeepsTheAskerAlive) {
    StartAt(9);
    g_script[9].next = 12;
    g_script[9].link = 1;
    EXPECT_EQ(Frame(), (Trace{"pre0", "pre9", "one9", "after9", "after0"}));
    EXPECT_EQ(GetGPhaseTree()->GetParent(12), 9);
    // 12 is built under 9, which stays running with its one suspended.
    EXPECT_EQ(Frame(), (Trace{"pre0", "pre9", "init12", "pre12", "one12", "after12", "after9", "after0"}));
    EXPECT_EQ(Chain(), (std::vector<int>{0, 9, 12}));
    EXPECT_EQ(GetGPhaseCtrl()->link, 0);

    g_script[12].next = 9;
    EXPECT_EQ(Frame(), (Trace{"pre0", "pre9", "pre12", "one12", "after12", "end12", "after9", "after0"}));
    EXPECT_EQ(Chain(), (std::vector<int>{0, 9}));
    EXPECT_EQ(Frame(), (Trace{"pre0", "pre9", "one9", "after9", "after0"}));
    GetGPhaseTree()->Reset();
    EXPECT_EQ(GetGPhaseTree()->GetParent(12), 0);
}

TEST_F(GPhase, InitReturning0StillRunsPreAndAfter) {
    StartAt(9);
    g_script[37].init_frames = 2;
    GetGPhaseCtrl()->SetNext(37, 0);
    GetGPhaseCtrl()->Change();
    EXPECT_EQ(Frame(), (Trace{"pre0", "pre9", "init37", "pre37", "after37", "after9", "after0"}));
    EXPECT_EQ(Frame(), (Trace{"pre0", "pre9", "init37", "pre37", "after37", "after9", "after0"}));
    EXPECT_EQ(GetGPhaseCtrl()->request, 37);
    EXPECT_EQ(Frame(), (Trace{"pre0", "pre9", "init37", "pre37", "one37", "after37", "after9", "after0"}));
    EXPECT_EQ(GetGPhaseCtrl()->request, -1);
    EXPECT_EQ(GetGPhaseCtrl()->leaf->state, GPHASE_STATE_RUN);
}

TEST_F(GPhase, AbsentHandlersAreSkipped) {
    // Phase 4 has no handlers installed: its init and end count as done.
    StartAt(4);
    EXPECT_EQ(Chain(), (std::vector<int>{0, 4}));
    EXPECT_EQ(Frame(), (Trace{"pre0", "after0"}));
    GetGPhaseCtrl()->SetNext(1, 0);
    GetGPhaseCtrl()->Change();  // as the developer warp does
    Frame();
    EXPECT_EQ(Chain(), (std::vector<int>{0, 4}));  // 4 has no one handler to notice
    GetGPhaseCtrl()->leaf->SetState(GPHASE_STATE_LEAVE);
    EXPECT_EQ(Frame(), (Trace{"pre0", "after0"}));
    EXPECT_EQ(Chain(), (std::vector<int>{0}));
    Frame();
    EXPECT_EQ(Chain(), (std::vector<int>{0, 1}));
}

}  // namespace
