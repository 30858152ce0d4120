// The tree of 120 game phases and the controller that steps the chain of
// active phases once per frame. A handler asks for another phase with
// SetNext; the controller ends the phases off the path to it, deepest first,
// and builds the missing ones toward it, one level per frame. A linked
// request re-parents the new phase under the asking one, which stays alive.
// Game thread only.
#pragma once

#include <cstdint>

constexpr int GPHASE_MAX = 120;

struct GPHASE_TREE_DEF {
    int16_t depth;        // 0 for the root
    int16_t parent;       // -1 for the root
    int16_t first_child;  // -1 without children
    int16_t child_count;  // children are first_child .. first_child + count - 1
};

extern const GPHASE_TREE_DEF gphase_tree_def[GPHASE_MAX];

// Handler tables by phase number; a null entry is a handler the phase does
// not have (an absent init or end counts as finished at once).
typedef int (*GPHASE_INI_FUNC)(void);
typedef void (*GPHASE_PRE_FUNC)(void);
typedef int (*GPHASE_ONE_FUNC)(void);
typedef void (*GPHASE_AFTER_FUNC)(void);
typedef int (*GPHASE_END_FUNC)(void);
extern GPHASE_INI_FUNC ini_func[GPHASE_MAX];
extern GPHASE_PRE_FUNC pre_func[GPHASE_MAX];
extern GPHASE_ONE_FUNC one_func[GPHASE_MAX];
extern GPHASE_AFTER_FUNC after_func[GPHASE_MAX];
extern GPHASE_END_FUNC end_func[GPHASE_MAX];

struct GPHASE_TREE {
    GPHASE_TREE_DEF* work = nullptr;       // the run-time tree, changed by links
    const GPHASE_TREE_DEF* def = nullptr;  // the table it was copied from

    void Init(const GPHASE_TREE_DEF* table);
    void Term();
    void Reset();  // undoes every link
    // True when a is not an ancestor of b (false for b = -1 or a = b).
    bool IsOffPath(int16_t a, int16_t b) const;
    // True when a is a proper ancestor of b.
    bool IsAncestor(int16_t a, int16_t b) const;
    int16_t GetParent(int16_t p) const;  // 0 for -1
    void Link(int16_t p, int16_t q);     // p becomes a child of q

private:
    void SetDepthBelow(int16_t p);
    // Ancestors of p from the root down to p; returns how many.
    int PathTo(int16_t p, int16_t* path) const;
};

enum : int16_t {
    GPHASE_STATE_INIT = 0,
    GPHASE_STATE_SKIP_INIT = 1,
    GPHASE_STATE_RUN = 2,
    GPHASE_STATE_LEAVE = 3,
    GPHASE_STATE_END = 4,
    GPHASE_STATE_ENDED = 5,
};

struct GPHASE_NODE {
    GPHASE_NODE* parent = nullptr;
    GPHASE_NODE* child = nullptr;
    int16_t phase = -1;
    int16_t state = GPHASE_STATE_INIT;
    int16_t step = 0;    // the handlers' own step counter
    uint32_t timer = 0;  // the handlers' own frame counter

    void SetState(int16_t s);
    void Exec();
};

struct GPHASE_CTRL {
    int16_t current = -1;  // the deepest phase when the last change was taken
    int16_t target = -1;
    int16_t request = -1;
    int16_t link = 0;
    GPHASE_NODE* leaf = nullptr;
    GPHASE_NODE* root = nullptr;

    void Init();
    void Term();
    void SetNext(int16_t phase, int16_t link_request);
    void Change();
    // One frame: builds toward the target, runs the chain, frees the ended
    // nodes. When no phase stepped the layout windows in the frame and one
    // is still open or closing, they are stepped once after the chain.
    void Main();
};

GPHASE_CTRL* GetGPhaseCtrl();
// The deepest running phase's node: the one whose handler is running.
inline GPHASE_NODE* GPhaseLeaf() { return GetGPhaseCtrl()->leaf; }
GPHASE_TREE* GetGPhaseTree();
