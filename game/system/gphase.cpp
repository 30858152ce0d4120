/*
 * Moves the game between phases by growing and unwinding a chain of nodes. SetNext records a
 * request, Change makes it the target, and Main adds nodes below the leaf until the chain reaches
 * it. Exec runs a node's handlers around its child's and carries the node from init through run to
 * ended, after which Main deletes it. The tree's path tests decide which nodes stay, so the tree
 * has to be initialised before the first Main.
 */
#include "game/system/gphase.h"

#include <cstring>

#include "game/2d/layout_anim.h"
#include "vantor/vantor_log.h"

namespace {

bool ValidPhase(int16_t p) { return p >= 0 && p < GPHASE_MAX; }

}  // namespace

GPHASE_CTRL* GetGPhaseCtrl() {
    static GPHASE_CTRL ctrl;
    return &ctrl;
}

GPHASE_TREE* GetGPhaseTree() {
    static GPHASE_TREE tree;
    return &tree;
}

// ---------------------------------------------------------------------------
// Tree

void GPHASE_TREE::Init(const GPHASE_TREE_DEF* table) {
    delete[] work;
    def = table;
    // A writable copy is needed because Link rewrites parent and depth; the table has to hold
    // GPHASE_MAX rows.
    work = new GPHASE_TREE_DEF[GPHASE_MAX];
    std::memcpy(work, def, sizeof(GPHASE_TREE_DEF) * GPHASE_MAX);
}

void GPHASE_TREE::Term() {
    delete[] work;
    work = nullptr;
    def = nullptr;
}

void GPHASE_TREE::Reset() {
    if (work != nullptr && def != nullptr) std::memcpy(work, def, sizeof(GPHASE_TREE_DEF) * GPHASE_MAX);
}

int GPHASE_TREE::PathTo(int16_t p, int16_t* path) const {
    // Walked upward, then reversed. A walk longer than the table means a
    // link made a cycle; it stops there.
    int16_t up[GPHASE_MAX];
    int n = 0;
    while (ValidPhase(p) && n < GPHASE_MAX) {
        up[n++] = p;
        p = work[p].parent;
    }
    // With 13 under 3 and 3 under 0, up holds 13, 3, 0 and path receives 0, 3, 13. An invalid p
    // gives 0 entries; path needs room for GPHASE_MAX.
    for (int i = 0; i < n; ++i) path[i] = up[n - 1 - i];
    return n;
}

bool GPHASE_TREE::IsOffPath(int16_t a, int16_t b) const {
    if (b == -1 || a == b) return false;
    int16_t pa[GPHASE_MAX];
    int16_t pb[GPHASE_MAX];
    const int na = PathTo(a, pa);
    const int nb = PathTo(b, pb);
    // A longer path cannot lead to b; leaving here also keeps the loop within the nb entries
    // filled in pb.
    if (na > nb) return true;
    for (int i = 0; i < na; ++i)
        if (pa[i] != pb[i]) return true;
    return false;
}

bool GPHASE_TREE::IsAncestor(int16_t a, int16_t b) const {
    // Repeated from IsOffPath, whose false for these two cases would turn into true when negated.
    if (b == -1 || a == b) return false;
    return !IsOffPath(a, b);
}

int16_t GPHASE_TREE::GetParent(int16_t p) const {
    if (!ValidPhase(p)) return 0;
    return work[p].parent;
}

void GPHASE_TREE::SetDepthBelow(int16_t p) {
    const GPHASE_TREE_DEF& row = work[p];
    for (int i = 0; i < row.child_count; ++i) {
        const int c = row.first_child + i;
        if (!ValidPhase(static_cast<int16_t>(c)) || c <= p) continue;  // the static tree numbers children upward
        work[c].depth = static_cast<int16_t>(row.depth + 1);
        SetDepthBelow(static_cast<int16_t>(c));
    }
}

void GPHASE_TREE::Link(int16_t p, int16_t q) {
    if (p == -1 || q == -1 || !ValidPhase(p) || !ValidPhase(q)) return;
    work[p].depth = static_cast<int16_t>(work[q].depth + 1);
    work[p].parent = q;
    SetDepthBelow(p);
}

// ---------------------------------------------------------------------------
// Nodes

void GPHASE_NODE::SetState(int16_t s) {
    state = s;
    // The counters restart with each state, so a handler's step in run begins at 0 whatever init
    // left there.
    step = 0;
    timer = 0;
}

void GPHASE_NODE::Exec() {
    GPHASE_CTRL* ctrl = GetGPhaseCtrl();
    const GPHASE_TREE* tree = GetGPhaseTree();

    bool ready = false;
    if (state == GPHASE_STATE_INIT) {
        ready = ini_func[phase] == nullptr || ini_func[phase]() != 0;
    } else if (state == GPHASE_STATE_SKIP_INIT) {
        ready = true;
    }
    if (ready) {
        SetState(GPHASE_STATE_RUN);
        // Phases passed through on the way leave the request alone; the target consumes it, along
        // with any request its own init handler made.
        if (phase == ctrl->target) {
            ctrl->request = -1;
            ctrl->link = 0;
        }
    }

    if (pre_func[phase] != nullptr) pre_func[phase]();

    if (state == GPHASE_STATE_RUN) {
        if (child != nullptr) {
            child->Exec();
            // The child has run first, so a whole branch can end in one frame, deepest first. If
            // the target is this phase itself, it is not off the path and stays running.
            if (child->state == GPHASE_STATE_ENDED && tree->IsOffPath(phase, ctrl->target))
                SetState(GPHASE_STATE_LEAVE);
        } else if (!tree->IsAncestor(phase, ctrl->target)) {
            // Not reached while the leaf lies above the target, since Main has yet to add the next
            // child. Nonzero takes the request: one_super asks for 1, which lies below 0, so phase
            // 0 keeps running. Nonzero without a request makes the target -1, and the phase runs
            // on.
            if (one_func[phase] != nullptr && one_func[phase]() != 0) {
                ctrl->Change();
                if (tree->IsOffPath(phase, ctrl->target)) SetState(GPHASE_STATE_LEAVE);
            }
        }
    }

    if (after_func[phase] != nullptr) after_func[phase]();

    if (state == GPHASE_STATE_LEAVE) {
        // The end handler gets its first call in this same frame. The target, already taken by
        // Change, is kept and still steers the phases above.
        SetState(GPHASE_STATE_END);
        ctrl->request = -1;
        ctrl->link = 0;
    }
    if (state == GPHASE_STATE_END) {
        if (end_func[phase] == nullptr || end_func[phase]() != 0) SetState(GPHASE_STATE_ENDED);
    }
}

// ---------------------------------------------------------------------------
// Controller

namespace {

GPHASE_NODE* NewNode(int16_t phase) {
    auto* node = new GPHASE_NODE;
    node->phase = phase;
    return node;
}

}  // namespace

void GPHASE_CTRL::Init() {
    current = target = request = -1;
    link = 0;
    leaf = root = nullptr;
}

void GPHASE_CTRL::Term() {
    // The chain is forgotten; its few small nodes are freed with it.
    for (GPHASE_NODE* n = root; n != nullptr;) {
        GPHASE_NODE* next = n->child;
        delete n;
        n = next;
    }
    Init();
}

void GPHASE_CTRL::SetNext(int16_t phase, int16_t link_request) {
    request = phase;
    link = link_request;
}

void GPHASE_CTRL::Change() {
    target = request;
    if (target == -1) return;
    if (leaf != nullptr) {
        current = leaf->phase;
        // Linking puts the target below the leaf, so the asking phase lies on the path and is not
        // ended.
        if (link != 0) GetGPhaseTree()->Link(target, current);
    } else {
        current = -1;
    }
    Vantor_LogPrintf("gphase: %d -> %d\n", current, target);
}

void GPHASE_CTRL::Main() {
    const GPHASE_TREE* tree = GetGPhaseTree();
    if (ValidPhase(target)) {
        if (leaf == nullptr) {
            // The first node is the target itself with nothing above it, so the first request has
            // to be phase 0.
            root = leaf = NewNode(target);
        } else {
            // A new node starts in init, not run, so this loop adds at most one level per frame.
            while (tree->IsAncestor(leaf->phase, target) && leaf->state == GPHASE_STATE_RUN) {
                // Climbs from the target to the leaf's direct child: for leaf 0 and target 13
                // under 3 it goes 13, 3 and stops. IsAncestor has ensured that the climb meets the
                // leaf.
                int16_t next = target;
                while (tree->GetParent(next) != leaf->phase) next = tree->GetParent(next);
                GPHASE_NODE* node = NewNode(next);
                node->parent = leaf;
                leaf->child = node;
                leaf = node;
            }
        }
    }

    // The layout windows are stepped once a frame. A screen that steps them
    // keeps its own place for it in its frame; a window opened by a screen
    // that does not (or left open under one) is stepped here, after the
    // chain, so that it opens, reads its input and closes all the same.
    const uint32_t window_steps = LayoutAnimGetStepCount();
    if (root != nullptr) root->Exec();
    if (LayoutAnimGetStepCount() == window_steps && LayoutAnimNeedsStep()) LayoutAnimMain();

    while (leaf != nullptr && leaf->state == GPHASE_STATE_ENDED) {
        GPHASE_NODE* ended = leaf;
        leaf = ended->parent;
        if (leaf != nullptr) leaf->child = nullptr;
        else root = nullptr;
        delete ended;
    }
}
