// Layout drawing: what each kind of item hands to the hooks, rotation and
// tiling, the parent and layout transforms, the texture-select hook and the
// items noted for the menu mouse.
#include "game/2d/B2dCtl.h"

#include "support/b2d_recorder.h"
#include "vantor/vantor_menu_mouse.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using TestB2d::Call;
using TestB2d::CallsOf;
using TestB2d::Form;

using Quad = std::vector<std::vector<int32_t>>;

Quad Corners(const int32_t c[4][2]) {
    Quad q;
    for (int i = 0; i < 4; ++i) q.push_back({c[i][0], c[i][1]});
    return q;
}

class B2dDraw : public testing::Test {
protected:
    static constexpr int L = 5;

    void SetUp() override {
        TestB2d::ResetEngine();
        work_.assign((16 * sizeof(B2D_ITEM) + 64 * sizeof(B2D_KEY)) / 8 + 1, 0);
        ASSERT_EQ(B2dCtlSetup(L, work_.data(), 16, 64), 0);
    }

    static void Set(B2D_ITEM* item, int part, int32_t value) {
        item->parts[part].start = item->parts[part].current = value;
    }

    // A shown single sprite: texture 0 at (8, 4), the given size, alpha 128.
    B2D_ITEM* Sprite(int id, int x, int y, int w, int h) {
        B2D_ITEM* item = B2dCtlGetItems(L) + B2dCtlAddSpriteItem(L, id, 0, 8, 4, w, h, 0, "spr");
        Set(item, B2D_PART_X, x);
        Set(item, B2D_PART_Y, y);
        Set(item, B2D_PART_ALPHA, 128);
        Set(item, B2D_PART_REPEAT_X, 1);
        Set(item, B2D_PART_REPEAT_Y, 1);
        Set(item, B2D_PART_RGB, static_cast<int32_t>(0x80808080u));
        return item;
    }

    // A first key carrying flag bits, keeping the part's value.
    void FlagKey(B2D_ITEM* item, int part, uint32_t bits) {
        const int32_t target = item->parts[part].current;
        ASSERT_EQ(B2dPartAddKey(L, item, part, B2D_KEY_HOLD | B2D_KEY_KEEP | bits, &target, 100), 0);
    }

    std::vector<Call> Draw(Form form) {
        TestB2d::Calls().clear();
        B2dCtlDraw(L, 0);
        return CallsOf(form);
    }

    std::vector<uint64_t> work_;
};

TEST_F(B2dDraw, SineTables) {
    EXPECT_EQ(B2dSin(0), 0);
    EXPECT_EQ(B2dCos(0), 4096);
    EXPECT_EQ(B2dSin(256), 4096);
    EXPECT_EQ(B2dCos(256), 0);
    EXPECT_EQ(B2dSin(768), -4096);
    EXPECT_EQ(B2dSin(1024 + 64), B2dSin(64));
    EXPECT_EQ(B2dSin(64), 1567);  // truncated toward 0
}

TEST_F(B2dDraw, ColourProduct) {
    EXPECT_EQ(B2dRgbaMul(0x80808080u, 0x40FF80FFu), 0x40FF80FFu);
    EXPECT_EQ(B2dRgbaMul(0xFFFFFFFFu, 0xFF808040u), 0xFFFFFF7Fu);
    EXPECT_EQ(B2dRgbaMul(0x40404040u, 0x40404040u), 0x20202020u);
    EXPECT_EQ(B2dRgbaMul(0x01000000u, 0x7F000000u), 0u);
}

TEST_F(B2dDraw, SingleSprite) {
    B2D_ITEM* s = Sprite(1, 100, 60, 20, 10);
    Set(s, B2D_PART_ANCHOR_X, 512);
    Set(s, B2D_PART_ANCHOR_Y, 1024);
    Set(s, B2D_PART_SCALE_X, 2048);
    Set(s, B2D_PART_TEXT, 77);
    FlagKey(s, B2D_PART_X, B2D_KEY_MIRROR_V);
    FlagKey(s, B2D_PART_REPEAT_X, 0x20000);
    FlagKey(s, B2D_PART_ALPHA, 0x10);
    auto calls = Draw(Form::Sprite);
    ASSERT_EQ(calls.size(), 1u);
    // x = 100 - 40 / 2, y = 60 - 10.
    EXPECT_EQ(std::vector<int64_t>(calls[0].slot, calls[0].slot + 14),
              (std::vector<int64_t>{0, 8, 4, 20, 10, 80, 50, 2048, 1024, 128, 0x80808080, 0x22010, 0, 0}));
    EXPECT_EQ(calls[0].item_id, 1);
    EXPECT_EQ(B2dGetDrawItem(), nullptr);
}

TEST_F(B2dDraw, RotatedSpriteGoesThroughTheQuadHook) {
    B2D_ITEM* s = Sprite(1, 100, 50, 40, 20);
    Set(s, B2D_PART_ANCHOR_X, 512);
    Set(s, B2D_PART_ANCHOR_Y, 512);
    Set(s, B2D_PART_ROT, 90);
    FlagKey(s, B2D_PART_REPEAT_X, 0x10000);
    FlagKey(s, B2D_PART_X, B2D_KEY_MIRROR_U);
    auto quads = Draw(Form::Quad);
    EXPECT_TRUE(CallsOf(Form::Sprite).empty());
    ASSERT_EQ(quads.size(), 1u);
    // The 40 x 20 box about (100, 50), turned clockwise: top-left goes to the top right.
    EXPECT_EQ(Corners(quads[0].corners), (Quad{{110, 30}, {90, 30}, {90, 70}, {110, 70}}));
    EXPECT_EQ(Corners(quads[0].tex_corners), (Quad{{8, 4}, {8, 24}, {48, 24}, {48, 4}}));
    EXPECT_EQ(quads[0].slot[3], 128);
    EXPECT_EQ(quads[0].slot[5], 0x1000);  // no tile mirror bits

    // Repeat (2, 1): two quads along the turned width.
    Set(s, B2D_PART_W, 20);
    Set(s, B2D_PART_REPEAT_X, 2);
    quads = Draw(Form::Quad);
    ASSERT_EQ(quads.size(), 2u);
    EXPECT_EQ(Corners(quads[0].corners), (Quad{{110, 30}, {90, 30}, {90, 50}, {110, 50}}));
    EXPECT_EQ(Corners(quads[1].corners), (Quad{{110, 50}, {90, 50}, {90, 70}, {110, 70}}));
    EXPECT_EQ(Corners(quads[1].tex_corners), (Quad{{8, 4}, {8, 24}, {28, 24}, {28, 4}}));
    EXPECT_EQ(quads[0].slot[5], 0x1000);
    EXPECT_EQ(quads[1].slot[5], 0x0000);  // the odd column flips u
}

// Tile counts come from layout files: each item draws at most 256 x 256
// tiles, and one layout draw at most as many in all, so a layout of many
// fully tiled items stays one frame's work.
TEST_F(B2dDraw, TileCountsAreBoundedPerItemAndPerDraw) {
    for (int id = 1; id <= 3; ++id) {
        B2D_ITEM* s = Sprite(id, 0, 0, 1, 1);
        Set(s, B2D_PART_REPEAT_X, id == 1 ? 1000 : 256);
        Set(s, B2D_PART_REPEAT_Y, id == 1 ? 2 : 256);
    }
    const auto calls = Draw(Form::Sprite);
    EXPECT_EQ(calls.size(), 256u * 256u);
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls.front().item_id, 1);
    EXPECT_EQ(calls.back().item_id, 2);
    // The first item drew its 256 x 2 tiles; the second as many as were left.
    size_t first = 0;
    for (const auto& c : calls) first += c.item_id == 1;
    EXPECT_EQ(first, 512u);
    // The next draw has its whole allowance again.
    EXPECT_EQ(Draw(Form::Sprite).size(), 256u * 256u);
}

TEST_F(B2dDraw, TileFlags) {
    struct Case {
        uint32_t mirror, tile_bits, blend;
        std::vector<int64_t> flags;  // row by row
    } cases[] = {
        {0, 0x10000, 0, {0, 0x1000, 0, 0, 0x1000, 0}},
        {0, 0x40000, 0, {0, 0, 0, 0x1000, 0x1000, 0x1000}},
        {0x2000, 0x30000, 0x20, {0x2020, 0x1020, 0x2020, 0x2020, 0x1020, 0x2020}},
        {0x1000, 0x80000, 0, {0x1000, 0x1000, 0x1000, 0x3000, 0x3000, 0x3000}},
    };
    for (const Case& c : cases) {
        SetUp();
        B2D_ITEM* s = Sprite(1, 0, 0, 10, 10);
        Set(s, B2D_PART_REPEAT_X, 3);
        Set(s, B2D_PART_REPEAT_Y, 2);
        if (c.mirror) FlagKey(s, B2D_PART_X, c.mirror);
        FlagKey(s, B2D_PART_REPEAT_X, c.tile_bits);
        if (c.blend) FlagKey(s, B2D_PART_ALPHA, c.blend);
        std::vector<int64_t> flags;
        for (const Call& t : Draw(Form::Sprite)) flags.push_back(t.slot[11]);
        EXPECT_EQ(flags, c.flags) << std::hex << c.tile_bits;
    }
}

TEST_F(B2dDraw, TileCounts) {
    B2D_ITEM* s = Sprite(1, 10, 20, 8, 6);
    struct Case {
        int rx, ry;
        size_t tiles;
    } cases[] = {{-2, 1, 2}, {0, 5, 0}, {3, -2, 6}, {1, 2, 2}, {1000, 1, 256}};
    for (const Case& c : cases) {
        Set(s, B2D_PART_REPEAT_X, c.rx);
        Set(s, B2D_PART_REPEAT_Y, c.ry);
        EXPECT_EQ(Draw(Form::Sprite).size(), c.tiles) << c.rx << "," << c.ry;
    }
    Set(s, B2D_PART_REPEAT_X, -2);
    Set(s, B2D_PART_REPEAT_Y, 2);
    auto tiles = Draw(Form::Sprite);
    ASSERT_EQ(tiles.size(), 4u);
    const std::vector<std::vector<int64_t>> at = {{10, 20}, {18, 20}, {10, 26}, {18, 26}};
    for (size_t i = 0; i < 4; ++i) EXPECT_EQ((std::vector<int64_t>{tiles[i].slot[5], tiles[i].slot[6]}), at[i]);
}

TEST_F(B2dDraw, LayoutTransformOfSingleAndTiledSprites) {
    B2D_ITEM* s = Sprite(1, 100, 60, 20, 10);
    B2dCtlSetScale(L, 512, 512);
    B2dCtlSetPos(L, 5, 7);
    B2dCtlSetAlpha(L, 64);
    auto one = Draw(Form::Sprite);
    ASSERT_EQ(one.size(), 1u);
    EXPECT_EQ(one[0].slot[5], 50 + 5);
    EXPECT_EQ(one[0].slot[6], 30 + 7);
    EXPECT_EQ(one[0].slot[7], 512);
    EXPECT_EQ(one[0].slot[9], 64);

    Set(s, B2D_PART_REPEAT_X, 2);
    auto tiles = Draw(Form::Sprite);
    ASSERT_EQ(tiles.size(), 2u);
    EXPECT_EQ(tiles[0].slot[5], 100 + 5);  // unscaled area position
    EXPECT_EQ(tiles[1].slot[5], 100 + 5 + 10);  // tiles at half size
    EXPECT_EQ(tiles[1].slot[6], 60 + 7);
    EXPECT_EQ(tiles[1].slot[7], 1024);  // unscaled item scale
    EXPECT_EQ(tiles[1].slot[9], 64);
}

TEST_F(B2dDraw, ParentCombination) {
    B2D_ITEM* g = B2dCtlGetItems(L) + B2dCtlAddGroupItem(L, 10, "grp");
    Set(g, B2D_PART_PARENT, -1);
    Set(g, B2D_PART_X, 30);
    Set(g, B2D_PART_Y, 40);
    Set(g, B2D_PART_SCALE_X, 2048);
    Set(g, B2D_PART_ALPHA, 64);
    Set(g, B2D_PART_RGB, static_cast<int32_t>(0x80408080u));
    B2D_ITEM* s = Sprite(1, 10, 20, 8, 4);
    Set(s, B2D_PART_PARENT, 10);
    auto calls = Draw(Form::Sprite);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].slot[5], 40);    // positions add
    EXPECT_EQ(calls[0].slot[6], 60);
    EXPECT_EQ(calls[0].slot[7], 2048);  // scales multiply
    EXPECT_EQ(calls[0].slot[9], 64);    // alphas multiply
    EXPECT_EQ(calls[0].slot[10], 0x80408080);
    // The group itself draws without a parent, through the group hook.
    auto groups = CallsOf(Form::Group);
    ASSERT_EQ(groups.size(), 1u);
    EXPECT_EQ(groups[0].text, "grp");
    EXPECT_EQ(groups[0].slot[6], 64);
    EXPECT_EQ(Corners(groups[0].corners), (Quad{{30, 40}, {30, 40}, {30, 40}, {30, 40}}));

    // A hidden parent hides its children; a missing one is reported and
    // the child drawn alone.
    g->flags |= B2D_ITEM_HIDDEN;
    EXPECT_TRUE(Draw(Form::Sprite).empty());
    Set(s, B2D_PART_PARENT, 99);
    calls = Draw(Form::Sprite);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].slot[5], 10);
    auto errors = CallsOf(Form::Error);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].slot[0], 99);
    EXPECT_EQ(errors[0].slot[2], 376);
}

TEST_F(B2dDraw, Rectangles) {
    B2D_ITEM* g = B2dCtlGetItems(L) + B2dCtlAddGroupItem(L, 10, "grp");
    Set(g, B2D_PART_ALPHA, 128);
    B2D_ITEM* r = B2dCtlGetItems(L) + B2dCtlAddRectItem(L, 2, 0x102030, 40, 20, 0);
    Set(r, B2D_PART_PARENT, 10);
    Set(r, B2D_PART_ALPHA, 64);
    Set(r, B2D_PART_X, 50);
    Set(r, B2D_PART_Y, 60);
    Set(r, B2D_PART_SCALE_Y, 512);
    auto rects = Draw(Form::Rect);
    ASSERT_EQ(rects.size(), 1u);
    EXPECT_EQ(rects[0].colour_bytes, 0x102030u);
    // Repeat counts 0: the size is 0, width and height go unchanged.
    EXPECT_EQ((std::vector<int64_t>(rects[0].slot + 1, rects[0].slot + 9)),
              (std::vector<int64_t>{40, 20, 50, 60, 1024, 512, 64, 0}));

    Set(r, B2D_PART_ROT, 180);
    Set(r, B2D_PART_REPEAT_X, 1);
    Set(r, B2D_PART_REPEAT_Y, 1);
    auto flat = Draw(Form::FlatQuad);
    ASSERT_EQ(flat.size(), 1u);
    EXPECT_EQ(flat[0].slot[2], 64);
    EXPECT_EQ(flat[0].colour_bytes, 0x102030u);
    // Turned half a turn about the top-left anchor point.
    EXPECT_EQ(Corners(flat[0].corners), (Quad{{50, 60}, {50, 50}, {10, 50}, {10, 60}}));

    // No rectangle hook: not drawn, even with an own hook.
    static const B2D_ITEM_HOOK own{[](const B2D_HOOK_ARGS*) { return 0; }};
    B2dCtlSetItemHook2(r, &own);
    B2dSetRectFunc(nullptr);
    Draw(Form::FlatQuad);
    EXPECT_TRUE(CallsOf(Form::FlatQuad).empty());
}

TEST_F(B2dDraw, HookItemsAndOwnHooks) {
    B2D_ITEM* h = B2dCtlGetItems(L) + B2dCtlAddHookItem(L, 3, 30, 10, 5, "msg");
    Set(h, B2D_PART_ALPHA, 128);
    Set(h, B2D_PART_X, 11);
    Set(h, B2D_PART_SCALE_X, 512);
    B2dCtlSetScale(L, 1536, 1024);
    auto calls = Draw(Form::HookItem);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].text, "msg");
    EXPECT_EQ(calls[0].slot[1], 30);
    EXPECT_EQ(calls[0].slot[8], 512);  // without the layout scale
    // Repeat 0: a box of no size at x = 11 * 1.5 rounded.
    EXPECT_EQ(Corners(calls[0].corners), (Quad{{17, 0}, {17, 0}, {17, 0}, {17, 0}}));

    static int own_calls;
    own_calls = 0;
    static const B2D_ITEM_HOOK own{[](const B2D_HOOK_ARGS* a) {
        ++own_calls;
        EXPECT_EQ(B2dGetDrawItem()->id, 3);
        EXPECT_STREQ(B2dArgPtr<const char>(a, 0), "msg");
        return 0;
    }};
    B2dCtlSetItemHook(h, &own);
    EXPECT_TRUE(Draw(Form::HookItem).empty());
    EXPECT_EQ(own_calls, 1);
    // The global hook must be there for an own hook to be used.
    B2dSetDrawFunc5(nullptr);
    Draw(Form::HookItem);
    EXPECT_EQ(own_calls, 1);
    EXPECT_EQ(B2dCtlSetItemHook(nullptr, &own), nullptr);
    EXPECT_EQ(CallsOf(Form::Error).back().slot[2], 184);
}

TEST_F(B2dDraw, RepeatHookDrawsOnce) {
    TestB2d::ResetEngine(true);
    ASSERT_EQ(B2dCtlSetup(L, work_.data(), 16, 64), 0);
    B2D_ITEM* s = Sprite(1, 10, 20, 8, 6);
    Set(s, B2D_PART_ANCHOR_X, 1024);
    Set(s, B2D_PART_REPEAT_X, 4);
    Set(s, B2D_PART_REPEAT_Y, -3);
    Set(s, B2D_PART_ROT, 45);
    FlagKey(s, B2D_PART_REPEAT_X, 0x10000);
    auto calls = Draw(Form::Repeat);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_TRUE(CallsOf(Form::Quad).empty());
    EXPECT_EQ(calls[0].slot[5], 10);  // no anchor
    EXPECT_EQ(calls[0].slot[11], 4);
    EXPECT_EQ(calls[0].slot[12], -3);
    EXPECT_EQ(calls[0].slot[13], 0x10000);
}

TEST_F(B2dDraw, TextureSelectOnChangeOnly) {
    B2D_ITEM* a = Sprite(1, 0, 0, 8, 8);
    B2D_ITEM* b = Sprite(2, 0, 0, 8, 8);
    Set(a, B2D_PART_TEX, 3);
    Set(b, B2D_PART_TEX, 3);
    auto selects = Draw(Form::TexSelect);
    ASSERT_EQ(selects.size(), 1u);
    EXPECT_EQ(selects[0].slot[0], L);
    EXPECT_EQ(selects[0].slot[1], 3);
    // Forgotten at the end of a draw, and by B2dResetCurTex from a hook.
    static const B2D_ITEM_HOOK reset{[](const B2D_HOOK_ARGS*) {
        B2dResetCurTex();
        return 0;
    }};
    B2dCtlSetItemHook(a, &reset);
    EXPECT_EQ(Draw(Form::TexSelect).size(), 2u);
    // The hook's result is the current texture.
    B2dCtlSetItemHook(a, nullptr);
    TestB2d::SetTexSelectResult(9);
    EXPECT_EQ(Draw(Form::TexSelect).size(), 2u);
}

TEST_F(B2dDraw, NothingWithoutASpriteHook) {
    B2D_ITEM* s = Sprite(1, 0, 0, 8, 8);
    const int32_t target = 100;
    B2dPartAddKey(L, s, B2D_PART_Y, B2D_KEY_LINEAR | B2D_KEY_KEEP, &target, 4);
    B2dSetPlayModeStep();
    B2dSetSpriteFunc(nullptr);
    TestB2d::Calls().clear();
    EXPECT_EQ(B2dCtlDraw(L, 0), -2);
    EXPECT_TRUE(TestB2d::Calls().empty());
    EXPECT_EQ(s->parts[B2D_PART_Y].counter, 0);
}

TEST_F(B2dDraw, ItemsNotedForTheMenuMouse) {
    B2D_ITEM* g = B2dCtlGetItems(L) + B2dCtlAddGroupItem(L, 10, "grp");
    Set(g, B2D_PART_PARENT, -1);
    Set(g, B2D_PART_ALPHA, 64);
    B2D_ITEM* faint = Sprite(1, 100, 50, 40, 20);
    Set(faint, B2D_PART_ALPHA, 1);
    Set(faint, B2D_PART_PARENT, 10);
    B2D_ITEM* gone = Sprite(2, 0, 0, 8, 8);
    Set(gone, B2D_PART_ALPHA, 0);
    B2D_ITEM* turned = Sprite(3, 100, 50, 40, 20);
    Set(turned, B2D_PART_ANCHOR_X, 512);
    Set(turned, B2D_PART_ANCHOR_Y, 512);
    Set(turned, B2D_PART_ROT, 90);
    B2dCtlSetPos(L, 4, 0);
    Vantor_MenuMousePoll();
    EXPECT_EQ(Draw(Form::Sprite).size(), 1u);  // the faint one is still drawn
    Vantor_MenuMousePoll();  // last frame's items become readable

    std::vector<int> ids;
    for (int i = 0;; ++i) {
        int layout = -1, id = -1, alpha = -1;
        Vantor_MenuBox box{};
        if (!Vantor_MenuMouseDrawnItem(i, &layout, &id, nullptr, &box, &alpha)) break;
        EXPECT_EQ(layout, L);
        ids.push_back(id);
        if (id == 1) {
            EXPECT_EQ(alpha, 0);
            EXPECT_FLOAT_EQ(box.x, 104.0f);
            EXPECT_FLOAT_EQ(box.width, 40.0f);
        }
        if (id == 3) {  // the turned quad's bounds
            EXPECT_FLOAT_EQ(box.x, 94.0f);
            EXPECT_FLOAT_EQ(box.y, 30.0f);
            EXPECT_FLOAT_EQ(box.width, 20.0f);
            EXPECT_FLOAT_EQ(box.height, 40.0f);
        }
    }
    EXPECT_EQ(ids, (std::vector<int>{10, 1, 3}));
}

}  // namespace
