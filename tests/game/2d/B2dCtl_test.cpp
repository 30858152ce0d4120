// Layout items, parts and keys: interpolation, loops, the pools, re-creating
// and deleting items, rewinding and freezing.
#include "game/2d/B2dCtl.h"

#include "support/b2d_recorder.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using TestB2d::CallsOf;
using TestB2d::Form;

// Each test starts with layout 3 set up for 8 items and 32 keys; a test that needs tight pools
// calls Setup again with its own sizes.
class B2dCtl : public testing::Test {
protected:
    static constexpr int kLayout = 3;

    void SetUp() override { Setup(8, 32); }

    void Setup(int items, int keys) {
        TestB2d::ResetEngine();
        // The pools live in this buffer, so it is a member that lasts as long as the test. 64-bit
        // words give 8-byte alignment, and the extra word covers the remainder of the division.
        work_.assign((items * sizeof(B2D_ITEM) + keys * sizeof(B2D_KEY)) / 8 + 1, 0);
        ASSERT_EQ(B2dCtlSetup(kLayout, work_.data(), items, keys), 0);
    }

    // EXPECT is used because ASSERT returns without a value and so cannot stand in a function that
    // returns one.
    B2D_ITEM* Sprite(int id) {
        EXPECT_GE(B2dCtlAddSpriteItem(kLayout, id, 0, 0, 0, 16, 16, 0, "s"), 0);
        return B2dCtlFindItem(kLayout, id);
    }

    int Key(B2D_ITEM* item, int part, int32_t target, int frames, uint32_t kind = B2D_KEY_LINEAR) {
        return B2dPartAddKey(kLayout, item, part, kind, &target, frames);
    }

    // The part's current values over n steps.
    static std::vector<int32_t> Steps(B2D_PART* part, int n) {
        std::vector<int32_t> out;
        for (int i = 0; i < n; ++i) {
            B2dPartStep(part);
            out.push_back(part->current);
        }
        return out;
    }

    std::vector<uint64_t> work_;
};

TEST_F(B2dCtl, InterpolationKinds) {
    // With a span of 100 over 4 frames, results are cut to whole numbers: ease-out starts at 100
    // times the sine of 22.5 degrees, 38.3, giving 38. Kinds 0 and 7 behave like a hold, jumping
    // on the last frame.
    struct Case {
        uint32_t kind;
        std::vector<int32_t> values;
    } cases[] = {
        {B2D_KEY_LINEAR, {25, 50, 75, 100}},
        // One minus the cosine: 100 * (4096 - sin(320)) / 4096 = 7 at the first step.
        {B2D_KEY_EASE_IN, {7, 29, 61, 100}},
        {B2D_KEY_EASE_OUT, {38, 70, 92, 100}},
        {B2D_KEY_HOLD, {0, 0, 0, 100}},
        {0, {0, 0, 0, 100}},
        {7, {0, 0, 0, 100}},
    };
    for (const Case& c : cases) {
        // Creating id 1 again restarts its parts, so each case begins afresh. The old keys stay
        // taken: six cases use 12 of the 32.
        B2D_ITEM* item = Sprite(1);
        ASSERT_EQ(Key(item, B2D_PART_X, 0, 0), 0);
        ASSERT_EQ(Key(item, B2D_PART_X, 100, 4, c.kind), 0);
        B2D_PART* x = &item->parts[B2D_PART_X];
        B2dPartStep(x);  // the 0-frame key lands at once
        EXPECT_EQ(Steps(x, 4), c.values) << "kind " << c.kind;
        EXPECT_EQ(x->cur, nullptr);
    }
}

TEST_F(B2dCtl, ColourBytesInterpolateApart) {
    B2D_ITEM* item = Sprite(1);
    B2D_PART* rgb = &item->parts[B2D_PART_RGB];
    EXPECT_EQ(rgb->type, B2D_PART_TYPE_RGBA);
    ASSERT_EQ(Key(item, B2D_PART_RGB, 0, 0), 0);
    ASSERT_EQ(Key(item, B2D_PART_RGB, 0x10204080, 2), 0);
    B2dPartStep(rgb);
    EXPECT_EQ(Steps(rgb, 2), (std::vector<int32_t>{0x08102040, 0x10204080}));
    // Falling and rising bytes side by side neither borrow nor carry.
    ASSERT_EQ(Key(item, B2D_PART_RGB, static_cast<int32_t>(0xFF00FF00u), 2), 0);
    // The part has run out of keys and an appended key does not restart it, so the test points it
    // at the new key by hand.
    rgb->cur = rgb->keys->next->next;
    rgb->start = rgb->current = 0x00FF00FF;
    B2dPartStep(rgb);
    // Half of 255 is cut to 127, so a rising byte reaches 0x7F and a falling one 255 - 127 = 0x80.
    EXPECT_EQ(static_cast<uint32_t>(rgb->current), 0x7F807F80u);
}

TEST_F(B2dCtl, KeyListsAndLoops) {
    // The key appended to is not tested for a loop start: K3 loops to K1.
    B2D_ITEM* a = Sprite(1);
    Key(a, B2D_PART_X, 1, 10);
    Key(a, B2D_PART_X, 2, 10, B2D_KEY_LINEAR | B2D_KEY_LOOP_START);
    Key(a, B2D_PART_X, 3, 10, B2D_KEY_LINEAR | B2D_KEY_LOOP_BACK);
    B2D_KEY* k1 = a->parts[B2D_PART_X].keys;
    // K2 is the tail when K3 is added, so its loop-start mark is passed over and the ring holds
    // all three keys.
    EXPECT_EQ(k1->next->next->next, k1);

    // A loop start passed on the way is: K1, K2 (start), K4, K3 (back) loops to K2.
    B2D_ITEM* b = Sprite(2);
    Key(b, B2D_PART_X, 1, 10);
    Key(b, B2D_PART_X, 2, 10, B2D_KEY_LINEAR | B2D_KEY_LOOP_START);
    Key(b, B2D_PART_X, 4, 10);
    Key(b, B2D_PART_X, 3, 10, B2D_KEY_LINEAR | B2D_KEY_LOOP_BACK);
    B2D_KEY* k2 = b->parts[B2D_PART_X].keys->next;
    // The ring is K2, K4, K3; K1 plays once and is not returned to.
    EXPECT_EQ(k2->next->next->next, k2);

    // A key added after a loop-back key goes into the loop.
    B2D_ITEM* c = Sprite(3);
    Key(c, B2D_PART_X, 1, 10);
    Key(c, B2D_PART_X, 2, 10, B2D_KEY_LINEAR | B2D_KEY_LOOP_BACK);
    Key(c, B2D_PART_X, 3, 10, B2D_KEY_LINEAR | B2D_KEY_LOOP_BACK);
    B2D_KEY* first = c->parts[B2D_PART_X].keys;
    // Appending takes the loop-back mark off the old tail, and the ring now closes from the new
    // one.
    EXPECT_EQ(first->next->kind & B2D_KEY_LOOP_BACK, 0u);
    EXPECT_EQ(first->next->next->target, 3);
    EXPECT_EQ(first->next->next->next, first);

    // Stepping a loop never ends.
    B2D_PART* x = &c->parts[B2D_PART_X];
    // 100 steps pass the 30 frames of the loop more than three times, so an end would have shown.
    for (int i = 0; i < 100; ++i) B2dPartStep(x);
    EXPECT_NE(x->cur, nullptr);
}

TEST_F(B2dCtl, FirstKeySetsThePartUnlessKept) {
    B2D_ITEM* item = Sprite(1);
    Key(item, B2D_PART_ALPHA, 128, 10);
    // The first key's target is taken at once, before any step, unless the keep flag is set; then
    // the part holds 0 and only heads for 50.
    EXPECT_EQ(item->parts[B2D_PART_ALPHA].current, 128);
    Key(item, B2D_PART_Y, 50, 10, B2D_KEY_LINEAR | B2D_KEY_KEEP);
    EXPECT_EQ(item->parts[B2D_PART_Y].current, 0);
    EXPECT_EQ(item->parts[B2D_PART_Y].cur->target, 50);
    // A part that ran out of keys stays stopped when a key is appended.
    B2D_PART* a = &item->parts[B2D_PART_ALPHA];
    for (int i = 0; i < 10; ++i) B2dPartStep(a);
    EXPECT_EQ(a->cur, nullptr);
    Key(item, B2D_PART_ALPHA, 0, 4);
    EXPECT_EQ(a->cur, nullptr);
    // An item has 18 parts, numbered from 0, so 18 is the first index refused.
    EXPECT_EQ(Key(item, 18, 0, 4), -1);
}

TEST_F(B2dCtl, KeyPoolExhaustionAndReuse) {
    Setup(2, 3);
    B2D_ITEM* item = Sprite(1);
    for (int i = 0; i < 3; ++i) ASSERT_EQ(Key(item, B2D_PART_X, i, 1), 0);
    TestB2d::Calls().clear();
    // -2 marks a full key pool, apart from the -1 for a bad part.
    EXPECT_EQ(Key(item, B2D_PART_Y, 0, 1), -2);
    ASSERT_EQ(CallsOf(Form::Error).size(), 1u);
    EXPECT_EQ(CallsOf(Form::Error)[0].slot[0], kLayout);
    EXPECT_EQ(CallsOf(Form::Error)[0].slot[2], 1358);
    EXPECT_EQ(B2dCtlGetEntry(kLayout)->key_cursor, 0);
    // Freed keys are found again from the front.
    B2dItemClearPartKeys(item, B2D_PART_X);
    EXPECT_EQ(Key(item, B2D_PART_Y, 0, 1), 0);
    // A file's negative frame count does not free the key it lands in.
    EXPECT_EQ(Key(item, B2D_PART_Y, 5, -1), 0);
    // -1 in frames marks a free key, so a negative count is stored as 0; otherwise the pool could
    // hand the key out while it is still linked.
    EXPECT_EQ(item->parts[B2D_PART_Y].keys->next->frames, 0);
}

TEST_F(B2dCtl, ItemPoolAndRecreation) {
    Setup(3, 16);
    B2D_ITEM* a = Sprite(1);
    B2D_ITEM* b = Sprite(2);
    Sprite(3);
    TestB2d::Calls().clear();
    EXPECT_EQ(B2dCtlAddGroupItem(kLayout, 4, "g"), -1);
    ASSERT_EQ(CallsOf(Form::Error).size(), 1u);
    EXPECT_EQ(CallsOf(Form::Error)[0].slot[2], 1948);

    // Re-creating id 1 keeps its slot, list place and own hook; its parts
    // restart and its old keys stay taken.
    static const B2D_ITEM_HOOK hook{[](const B2D_HOOK_ARGS*) { return 0; }};
    B2dCtlSetItemHook(a, &hook);
    Key(a, B2D_PART_X, 10, 5);
    // The add calls return the item's slot index, here 0 because id 1 keeps its first slot.
    ASSERT_EQ(B2dCtlAddRectItem(kLayout, 1, 0x112233, 8, 8, 0), 0);
    EXPECT_EQ(B2dCtlGetItemList(kLayout), a);
    EXPECT_EQ(a->next, b);
    EXPECT_EQ(a->sprite_hook, hook.func);
    EXPECT_EQ(a->flags & B2D_ITEM_KIND_MASK, B2D_KIND_RECT);
    EXPECT_EQ(a->parts[B2D_PART_X].keys, nullptr);
    EXPECT_EQ(a->parts[B2D_PART_U].current, 0x112233);
    const B2D_ENTRY* e = B2dCtlGetEntry(kLayout);
    // Re-creation drops the part's key list without freeing it, so key 0 is still taken.
    EXPECT_NE(e->keys[0].frames, -1);
    EXPECT_EQ(B2dCtlCountItemList(kLayout), 3);
}

TEST_F(B2dCtl, CreationValues) {
    B2D_ITEM* s = B2dCtlGetItems(kLayout) + B2dCtlAddSpriteItem(kLayout, 1, 2, 3, 4, 5, 6, 7, "s");
    B2D_ITEM* r = B2dCtlGetItems(kLayout) + B2dCtlAddRectItem(kLayout, 2, 0xABCDEF, 8, 9, 10);
    B2D_ITEM* h = B2dCtlGetItems(kLayout) + B2dCtlAddHookItem(kLayout, 3, 11, 12, 13, "h");
    B2D_ITEM* g = B2dCtlGetItems(kLayout) + B2dCtlAddGroupItem(kLayout, 4, "g");
    auto parts = [](const B2D_ITEM* i) {
        std::vector<int32_t> v;
        for (const B2D_PART& p : i->parts) v.push_back(p.current);
        return v;
    };
    //                                   0  1  2  3  4   5  6  7     8     9 10   11 ...
    EXPECT_EQ(parts(s), (std::vector<int32_t>{2, 3, 4, 5, 6, -1, 0, 0, 1024, 1024, 0, 7, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(parts(r), (std::vector<int32_t>{0, 0xABCDEF, 0, 8, 9, -1, 0, 0, 1024, 1024, 0, 10, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(parts(h), (std::vector<int32_t>{0, 0, 0, 11, 12, -1, 0, 0, 1024, 1024, 0, 13, 0, 0, 0, 0, 0, 0}));
    // A group holds its own id, 4, in part 5, where the other kinds hold -1, and 100 in part 11.
    EXPECT_EQ(parts(g), (std::vector<int32_t>{0, 0, 0, 0, 0, 4, 0, 0, 1024, 1024, 0, 100, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(r->name, nullptr);
    EXPECT_STREQ(g->name, "g");
    EXPECT_EQ(B2dCtlFindItemByName(kLayout, "h"), h);
}

TEST_F(B2dCtl, DeletingAGroupOrphansItsChildren) {
    B2dCtlAddGroupItem(kLayout, 10, "g");
    B2D_ITEM* child = Sprite(11);
    child->parts[B2D_PART_PARENT].start = child->parts[B2D_PART_PARENT].current = 10;
    Key(child, B2D_PART_X, 5, 5);
    EXPECT_EQ(B2dCtlDeleteItem(kLayout, 10), 0);
    // -1 means no parent: the child outlives its group and stays in the list.
    EXPECT_EQ(child->parts[B2D_PART_PARENT].current, -1);
    EXPECT_EQ(B2dCtlGetItemList(kLayout), child);
    EXPECT_EQ(B2dCtlDeleteItem(kLayout, 11), 0);
    EXPECT_EQ(B2dCtlGetItemList(kLayout), nullptr);
    EXPECT_EQ(B2dCtlGetEntry(kLayout)->keys[0].frames, -1);  // keys back to the pool
    EXPECT_EQ(B2dCtlDeleteItem(kLayout, 11), -1);
    EXPECT_EQ(B2dCtlDeleteItem(44, 11), -2);
}

TEST_F(B2dCtl, RewindStartsFromTheFirstKey) {
    B2D_ITEM* item = Sprite(1);
    Key(item, B2D_PART_X, 40, 0);
    Key(item, B2D_PART_X, 80, 4);
    B2D_PART* x = &item->parts[B2D_PART_X];
    // Step 1 lands the 0-frame key, steps 2 to 5 carry 40 to 80, and step 6 finds no key left.
    for (int i = 0; i < 6; ++i) B2dPartStep(x);
    EXPECT_EQ(x->current, 80);
    EXPECT_EQ(B2dCtlRewind(kLayout), 0);
    EXPECT_EQ(x->current, 40);
    EXPECT_EQ(x->cur, x->keys);
    B2dPartStep(x);
    EXPECT_EQ(x->cur, x->keys->next);
    B2dPartStep(x);
    // One of four frames is done: 40 + (80 - 40) / 4 = 50.
    EXPECT_EQ(x->current, 50);

    // Without a sprite hook a rewind does nothing.
    B2dSetSpriteFunc(nullptr);
    for (int i = 0; i < 6; ++i) B2dPartStep(x);
    B2dCtlRewind(kLayout);
    EXPECT_EQ(x->current, 80);
}

TEST_F(B2dCtl, FrozenPartsAndHoldKeys) {
    B2D_ITEM* item = Sprite(1);
    Key(item, B2D_PART_X, 0, 0);
    Key(item, B2D_PART_X, 100, 4);
    Key(item, B2D_PART_Y, 0, 0);
    Key(item, B2D_PART_Y, 100, 4, B2D_KEY_HOLD);
    B2D_PART* x = &item->parts[B2D_PART_X];
    B2D_PART* y = &item->parts[B2D_PART_Y];
    B2dPartStep(x);
    B2dPartStep(y);
    x->current = 7;
    y->current = 7;
    // The linear value is worked out from the key's start, not from the current value, so the 7
    // put in by hand is lost.
    B2dPartStep(x);
    B2dPartStep(y);
    EXPECT_EQ(x->current, 25);  // a running key overwrites
    EXPECT_EQ(y->current, 7);   // a hold key waits for its end
    x->flags |= B2D_PART_FROZEN;
    x->current = 7;
    EXPECT_EQ(B2dItemStep(item, 0), 1);  // only y steps
    EXPECT_EQ(x->current, 7);
}

TEST_F(B2dCtl, PlayModesAndTheDrawResult) {
    B2D_ITEM* item = Sprite(1);
    Key(item, B2D_PART_X, 0, 0);
    Key(item, B2D_PART_X, 100, 2);
    Key(item, B2D_PART_ALPHA, 128, 0);
    // Still until a label plays for a screen.
    EXPECT_EQ(B2dCtlDraw(kLayout, 0), 0);
    EXPECT_EQ(item->parts[B2D_PART_X].current, 0);
    B2dSetPlayModeStep();
    // Draw returns how many parts stepped. The 0-frame keys land in this call, which ends alpha; x
    // goes on alone for two frames, and the fourth call finds nothing to step.
    EXPECT_EQ(B2dCtlDraw(kLayout, 0), 2);  // x and alpha
    EXPECT_EQ(B2dCtlDraw(kLayout, 0), 1);
    EXPECT_EQ(item->parts[B2D_PART_X].current, 50);
    EXPECT_EQ(B2dCtlDraw(kLayout, 0), 1);
    EXPECT_EQ(item->parts[B2D_PART_X].current, 100);
    EXPECT_EQ(B2dCtlDraw(kLayout, 0), 0);
    EXPECT_EQ(B2dCtlIsPlaying(kLayout), 0);
}

TEST_F(B2dCtl, InvalidLayoutsAreReported) {
    TestB2d::Calls().clear();
    EXPECT_EQ(B2dCtlGetAlpha(45), -1);
    EXPECT_EQ(B2dCtlDraw(7, 0), -1);
    EXPECT_EQ(B2dCtlSetup(-1, nullptr, 0, 0), -1);
    // The reports arrive in call order: slot 0 carries the layout number, and slot 2 a number that
    // differs for each of the three calls.
    auto errors = CallsOf(Form::Error);
    ASSERT_EQ(errors.size(), 3u);
    EXPECT_EQ(errors[0].slot[0], 45);
    EXPECT_EQ(errors[0].slot[2], 151);
    EXPECT_EQ(errors[1].slot[0], 7);
    EXPECT_EQ(errors[1].slot[2], 156);
    EXPECT_EQ(errors[2].slot[2], 2385);
    EXPECT_EQ(errors[2].text, "B2dCtl");
    // This query answers 0 for an unused layout without adding a report, so the count read afresh
    // below stays at 3.
    EXPECT_EQ(B2dCtlIsEntryUsed(7), 0);
    EXPECT_EQ(CallsOf(Form::Error).size(), 3u);  // no report
}

}  // namespace
