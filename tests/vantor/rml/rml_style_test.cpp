// Selector matching, specificity and the cascade, inline style, inheritance
// and units, colours, and style changes taking effect at the next update.
#include "rml_harness.h"
#include "vantor/rml/src/internal.h"

namespace rmltest {
namespace {

using StyleTest = RmlTest;

// The height of the content box, which is what the height property sets; the tests here use it as
// a marker for the rule that won.
float Height(Rml::Element* e) { return e->GetBox().GetSize().y; }

TEST_F(StyleTest, SelectorsAndCascade) {
    Load("div { height: 1px; }"
         ".c { height: 2px; }"
         "div.c { height: 4px; }"
         "#i { height: 3px; }"
         ".d { height: 5px; } .e { height: 6px; }"
         "#i2 { height: 8px; }"
         "#i3 { height: 9px !important; } #i3 { height: 10px; }"
         "#p > .k { height: 11px; } #p .m { height: 12px; }"
         "* { width: 7px; }"
         "#sel, #other span { height: 14px; }"
         "#p div:hover { height: 13px; }"
         "span { display: block; }",
         "<div id=\"t1\"></div><div id=\"t2\" class=\"c\"></div><div id=\"i\" class=\"c\"></div>"
         "<div id=\"t3\" class=\"e d\"></div><div id=\"i2\" style=\"height: 7px\"></div>"
         "<div id=\"i3\" style=\"height: 1px\"></div>"
         "<div id=\"p\"><div class=\"k\" id=\"k1\"></div><div><div class=\"k\" id=\"k2\"></div>"
         "<div class=\"m\" id=\"m1\"></div></div></div>"
         "<div id=\"sel\"></div><div id=\"other\"><span id=\"sp\"></span></div>");
    // The less obvious rows: #i beats div.c by specificity, #t3 takes the later rule whatever the
    // order in its class attribute, inline style beats the id rule on #i2, and !important beats
    // both a later rule and inline style on #i3. #k2 is no direct child of #p, so only the div
    // rule reaches it.
    const struct {
        const char* id;
        float height;
    } expected[] = {{"t1", 1}, {"t2", 4}, {"i", 3}, {"t3", 6}, {"i2", 7}, {"i3", 9},
                    {"k1", 11}, {"k2", 1}, {"m1", 12}, {"sel", 14}, {"sp", 14}};
    for (const auto& e : expected) EXPECT_EQ(Height(Get(e.id)), e.height) << e.id;
    // The universal selector still supplies a property that no other rule sets.
    EXPECT_EQ(Get("t1")->GetBox().GetSize().x, 7.f);

    Get("k2")->SetPseudoClass("hover", true);
    // Setting the pseudo class alone moves nothing; the new rule applies only after the Update
    // that follows.
    EXPECT_EQ(Height(Get("k2")), 1.f);
    context->Update();
    EXPECT_EQ(Height(Get("k2")), 13.f);
}

// Child and descendant combinators as CSS means them, also where the nearest
// ancestor that fits one compound is the wrong one and a farther one is right.
TEST_F(StyleTest, CombinatorsMatchLikeCss) {
    Load("", "<div class=\"a\" id=\"a1\"><div class=\"b\" id=\"b1\"><div class=\"b\" id=\"b2\">"
             "<p class=\"c\" id=\"c1\"></p></div></div><p class=\"c\" id=\"c2\"></p></div>");
    // In ".a > .b .c" the nearest .b above c1 is b2, whose parent is not .a, so the matcher has to
    // go on to b1. ".b .b .b .c" matches nothing, because only two .b boxes enclose c1.
    const struct {
        const char* selector;
        const char* ids;
    } cases[] = {
        {".a > .b .c", "c1"},       {".a > .b > .c", ""},     {".b > .b > .c", "c1"},
        {".a > .c", "c2"},          {".a .c", "c1 c2"},       {".b .b .c", "c1"},
        {".b .b .b .c", ""},        {".a > .b .b > .c", "c1"}, {"div > .c", "c1 c2"},
        {".a .b > .b", "b2"},       {".b .a .c", ""},         {"body > .b", ""},
        {"body > .a .c", "c1 c2"},  {"body .a > .b > .b > .c", "c1"},
    };
    for (const auto& c : cases) {
        Rml::Vector<Rml::Element*> found;
        context->GetDocument(0)->QuerySelectorAll(found, c.selector);
        std::string ids;
        // The ids are joined in the order returned, so a case with two matches checks document
        // order as well.
        for (Rml::Element* e : found) ids += (ids.empty() ? "" : " ") + e->GetId();
        EXPECT_EQ(ids, c.ids) << c.selector;
    }
}

// Matching a long descendant chain against deep nesting never backtracks
// through every combination of ancestors: the work stays within compounds x
// depth for each element.
TEST_F(StyleTest, LongDescendantChainsOverDeepNestingStayLinear) {
    constexpr int kDepth = 60;
    std::string body;
    // Only the outermost div carries .top, so the second rule can match the paragraph only by
    // reaching the far end of the chain. No element has .x, so the first rule always fails at its
    // last step, the worst case for backtracking.
    for (int i = 0; i < kDepth; ++i) body += i == 0 ? "<div class=\"top\">" : "<div>";
    body += "<p id=\"deep\"></p>";
    for (int i = 0; i < kDepth; ++i) body += "</div>";
    // The counter is a shared global, so it is cleared just before the load that is to be
    // measured.
    Rml::Detail::g_work.selector_steps = 0;
    Load(".x div div div div div div div div { width: 1px; }"
         ".top div div div div div div div div p { height: 3px; }"
         "div div div div div div div div > .x { width: 2px; }",
         body);
    const uint64_t steps = Rml::Detail::g_work.selector_steps;
    // At most compounds x depth tests per element and rule: about 100,000
    // for these three rules over 61 elements up to 61 deep. Backtracking
    // through every combination of ancestors takes billions.
    EXPECT_LT(steps, 200000u);
    // Guards against staying cheap by giving up early: the long chain that does match must still
    // apply.
    EXPECT_EQ(Height(Get("deep")), 3.f);
}

TEST_F(StyleTest, PseudoClassesAndClassChangesApplyAtNextUpdate) {
    Load("#a { width: 10px; height: 10px; }"
         "#a.wide { width: 200px; }"
         "#a:checked { height: 20px; } #a:disabled { height: 30px; } #a:checked:disabled { height: 40px; }"
         "#f { height: 1px; } #f:focus { width: 50px; } #f:active { height: 60px; }",
         "<div id=\"a\"></div><div id=\"f\"></div>");
    Rml::Element* a = Get("a");
    a->SetClass("wide", true);
    // The box keeps its old width until the next Update, even though the class is already set.
    EXPECT_EQ(a->GetBox().GetSize().x, 10.f);
    context->Update();
    EXPECT_EQ(a->GetBox().GetSize().x, 200.f);
    // Both single states have equal specificity, and the combined selector beats them. The last
    // row clears both, which also returns #a to the height of 10 that the mouse position below
    // relies on.
    const struct {
        bool checked, disabled;
        float height;
    } cases[] = {{true, false, 20}, {false, true, 30}, {true, true, 40}, {false, false, 10}};
    for (const auto& c : cases) {
        a->SetPseudoClass("checked", c.checked);
        a->SetPseudoClass("disabled", c.disabled);
        context->Update();
        EXPECT_EQ(Height(a), c.height);
    }
    Rml::Element* f = Get("f");
    ASSERT_TRUE(f->Focus());
    context->Update();
    EXPECT_EQ(f->GetBox().GetSize().x, 50.f);
    // #a is 10 high again, so #f covers only the row from y = 10 to 11 and this point lies just
    // inside it.
    context->ProcessMouseMove(5, 10, 0);
    context->Update();
    context->ProcessMouseButtonDown(0, 0);
    context->Update();
    EXPECT_EQ(Height(f), 60.f);
    context->ProcessMouseButtonUp(0, 0);
    context->Update();
    // The button release must end the active state, although the pointer is still over the
    // element.
    EXPECT_EQ(Height(f), 1.f);
}

TEST_F(StyleTest, InlineStyleSetPropertyAndRemoveProperty) {
    Load("#a { width: 10px; height: 10px; }", "<div id=\"a\"></div>");
    Rml::Element* a = Get("a");
    EXPECT_TRUE(a->SetProperty("width", "30px"));
    EXPECT_TRUE(a->SetProperty("margin", "1px 2px"));
    // A refused value or an unknown name reports false and leaves earlier settings alone, so the
    // width is still 30 after the update.
    EXPECT_FALSE(a->SetProperty("width", "wide"));
    EXPECT_FALSE(a->SetProperty("no-such", "1px"));
    context->Update();
    EXPECT_EQ(a->GetBox().GetSize().x, 30.f);
    // In a margin of two values the second is for left and right.
    EXPECT_EQ(a->GetBox().GetEdge(Rml::BoxArea::Margin, Rml::BoxEdge::Left), 2.f);
    a->RemoveProperty("width");
    // Removing the shorthand has to clear the sides it was expanded to, or the left margin would
    // stay at 2.
    a->RemoveProperty("margin");
    context->Update();
    EXPECT_EQ(a->GetBox().GetSize().x, 10.f);
    EXPECT_EQ(a->GetBox().GetEdge(Rml::BoxArea::Margin, Rml::BoxEdge::Left), 0.f);
    a->SetAttribute("style", Rml::String("height: 5px"));
    context->Update();
    EXPECT_EQ(Height(a), 5.f);
}

TEST_F(StyleTest, UnitsAndInheritance) {
    Load("body { font-size: 16px; }"
         "#em { font-size: 10px; } #em div { font-size: 20px; width: 2em; height: 1.5rem; }"
         "#pc { font-size: 150%; width: 1em; height: 10dp; } #half { width: 50%; height: 0.5em; }",
         "<div id=\"em\"><div id=\"e\"></div></div><div id=\"pc\"><div id=\"half\"></div></div>");
    // The em width uses the element's own font size, 2 x 20 = 40, and not the 10 of its parent.
    // The rem height uses the body's size: 1.5 x 16 = 24.
    EXPECT_EQ(Get("e")->GetBox().GetSize(), Rml::Vector2f(40, 24));
    // A percentage font size refers to the parent: 150% of 16 is 24, and 1em of width is then 24
    // too.
    EXPECT_EQ(Get("pc")->GetBox().GetSize(), Rml::Vector2f(24, 10));
    EXPECT_EQ(Get("half")->GetBox().GetSize(), Rml::Vector2f(12, 12));  // font size inherited
    context->SetDensityIndependentPixelRatio(2.5f);
    context->Update();
    // Only the dp height follows the ratio: 10 x 2.5 = 25.
    EXPECT_EQ(Height(Get("pc")), 25.f);
}

TEST_F(StyleTest, ColoursOpacityAndVisibility) {
    Load(".b { width: 4px; height: 4px; }", "<div class=\"b\" id=\"a\"></div><div class=\"b\" id=\"v\"></div>");
    // Colours reach the renderer premultiplied by alpha: in #10203040 red is 16 and alpha 64, so
    // 16 x 64 / 255 rounds to 4. Alpha in rgba() is given from 0 to 255, not from 0 to 1.
    const struct {
        const char* value;
        Rml::ColourbPremultiplied colour;
    } cases[] = {
        {"#123", {0x11, 0x22, 0x33, 255}},
        {"#10203040", {4, 8, 12, 0x40}},
        {"#a0b0c0", {0xa0, 0xb0, 0xc0, 255}},
        {"rgb(1, 2, 3)", {1, 2, 3, 255}},
        {"rgba(255, 0, 0, 128)", {128, 0, 0, 128}},
        {"teal", {0, 128, 128, 255}},
    };
    for (const auto& c : cases) {
        Get("a")->SetProperty("background-color", c.value);
        context->Update();
        render.NewFrame();
        context->Render();
        EXPECT_EQ(render.DrawsWithColour(c.colour).size(), 1u) << c.value;
    }
    Get("a")->SetProperty("background-color", "white");
    Get("a")->SetProperty("opacity", "0.5");
    Get("v")->SetProperty("background-color", "#010101");
    Get("v")->SetProperty("visibility", "hidden");
    context->Update();
    render.NewFrame();
    context->Render();
    // Opacity of one half scales all four premultiplied channels of white: 255 x 0.5 rounds to
    // 128.
    EXPECT_EQ(render.DrawsWithColour({128, 128, 128, 128}).size(), 1u);
    EXPECT_TRUE(render.DrawsWithColour({1, 1, 1, 255}).empty());
    EXPECT_FALSE(Get("v")->IsVisible());
    Get("v")->SetProperty("display", "none");
    context->Update();
    // The point lies in the second 4 pixel row, where #v was before; without display it must no
    // longer be hit.
    EXPECT_FALSE(Get("v")->IsPointWithinElement({1, 5}));
}

}  // namespace
}  // namespace rmltest
