// Box positions of block, inline-block, flex and positioned layout at pixel
// ratios 1 and 2, text measured with a real font, and clipping, scrolling
// and transforms as they reach the render interface.
#include <ft2build.h>
#include FT_FREETYPE_H

#include "rml_harness.h"
#include "vantor/rml/src/internal.h"

namespace rmltest {
namespace {

using LayoutTest = RmlTest;
using V = Rml::Vector2f;

// The expected values are written in dp and multiplied by r, so the second pass repeats the same
// arithmetic after the ratio has changed on a live document. A length that fails to scale shows up
// there even when ratio 1 is right.
TEST_F(LayoutTest, BlockBoxesAtBothPixelRatios) {
    Load("body { width: 400dp; padding: 10dp; }"
         "#a { height: 20dp; margin: 5dp 0 10dp 0; border: 2dp #fff; padding: 3dp; }"
         "#b { width: 100dp; height: 30dp; margin: 15dp auto 0 auto; }"
         "#c { width: 50%; min-height: 4dp; max-width: 150dp; }",
         "<div id=\"a\"></div><div id=\"b\"></div><div id=\"c\"></div>");
    for (float r : {1.f, 2.f}) {
        context->SetDensityIndependentPixelRatio(r);
        context->Update();
        SCOPED_TRACE(r);
        Rml::Element* a = Get("a");
        // The body's padding of 10 plus the top margin of 5 gives y = 15. The padding also keeps
        // that margin from collapsing through the top of the body.
        EXPECT_EQ(Pos(a), V(10 * r, 15 * r));
        // The border box: 20 of content, 2 x 3 of padding and 2 x 2 of border make 30. The auto
        // width fills the 400 of the body's content box.
        EXPECT_EQ(Size(a), V(400 * r, 30 * r));
        // The box itself holds the content size, so padding and border come off the width: 400 - 2
        // x (3 + 2) = 390.
        EXPECT_EQ(a->GetBox().GetSize(), V(390 * r, 20 * r));
        EXPECT_EQ(a->GetAbsoluteOffset(Rml::BoxArea::Content), V(15 * r, 20 * r));
        // Sibling margins collapse to the larger one; auto margins centre.
        EXPECT_EQ(Pos(Get("b")), V(160 * r, 60 * r));
        // Half of 400 is 200, which max-width cuts to 150. The empty box has no content height, so
        // min-height raises it to 4.
        EXPECT_EQ(Size(Get("c")), V(150 * r, 4 * r));
        // #b starts at 15 + 30 + 15 = 60 and is 30 high, which puts #c at 90.
        EXPECT_EQ(Pos(Get("c")), V(10 * r, 90 * r));
        // The body's width is a content width, so its padding is added outside: 400 + 20 across,
        // and 90 + 4 + 10 = 104 down.
        EXPECT_EQ(Size(context->GetDocument(0)), V(420 * r, 104 * r));
    }
}

TEST_F(LayoutTest, InlineBlocksFillLinesAndWrap) {
    std::string boxes;
    // The newline after each box is white space between inline boxes. The positions below are
    // exact multiples of 60, so it must add no width; no font is loaded here to give a space one.
    for (int i = 0; i < 7; ++i) boxes += "<div class=\"ib\" id=\"i" + std::to_string(i) + "\"></div>\n";
    // The zero line height keeps text metrics out of the result, so that each line is exactly as
    // tall as its 20dp boxes.
    Load("#row { width: 400dp; line-height: 0; }"
         "#row.centre { text-align: center; }"
         ".ib { display: inline-block; width: 50dp; height: 20dp; margin: 0 5dp; }",
         "<div id=\"row\">" + boxes + "</div><div id=\"after\" style=\"height: 1dp\"></div>");
    for (float r : {1.f, 2.f}) {
        context->SetDensityIndependentPixelRatio(r);
        context->Update();
        SCOPED_TRACE(r);
        // A box takes 50 + 2 x 5 = 60 with its margins. Six need 360 of the 400 available and a
        // seventh would need 420, so i0 to i5 share the first line and i6 wraps.
        for (int i = 0; i < 6; ++i) EXPECT_EQ(Pos(Get(("i" + std::to_string(i)).c_str())), V((5 + 60 * i) * r, 0));
        EXPECT_EQ(Pos(Get("i6")), V(5 * r, 20 * r));
        EXPECT_EQ(Size(Get("row")), V(400 * r, 40 * r));
        EXPECT_EQ(Pos(Get("after")), V(0, 40 * r));
    }
    // The loop leaves the context at ratio 2, which is why the values below carry a factor of 2.
    // The class changes only the alignment, so the line breaks stay as they were.
    Get("row")->SetClass("centre", true);
    context->Update();
    EXPECT_EQ(Pos(Get("i0")), V(2 * 20 + 2 * 5, 0));   // (400 - 360) / 2 + margin, at ratio 2
    EXPECT_EQ(Pos(Get("i6")), V(2 * 170 + 2 * 5, 40));  // (400 - 60) / 2 + margin
}

TEST_F(LayoutTest, FlexRowsAndColumns) {
    // The four containers are stacked blocks, so an error in the height of one moves all that
    // follow. Their tops are expected at 0, 50, 55 and 90dp.
    Load(".flex { display: flex; }"
         "#row { width: 300dp; height: 50dp; column-gap: 10dp; justify-content: space-between; align-items: center; }"
         "#f1 { width: 40dp; height: 20dp; } #f2 { flex-grow: 1; height: 10dp; } #f3 { width: 30dp; height: 50dp; }"
         "#sb { width: 200dp; justify-content: space-between; } .s { width: 20dp; height: 5dp; }"
         "#col { flex-direction: column; width: 100dp; } #c1 { height: 10dp; } #c2 { height: 20dp; margin-top: 5dp; }"
         "#end { width: 100dp; height: 30dp; justify-content: flex-end; align-items: flex-end; }"
         "#e1 { width: 10dp; height: 10dp; } #e2 { width: 20dp; height: 5dp; margin-right: 2dp; }",
         "<div id=\"row\" class=\"flex\"><div id=\"f1\"></div><div id=\"f2\"></div><div id=\"f3\"></div></div>"
         "<div id=\"sb\" class=\"flex\"><div class=\"s\" id=\"s0\"></div><div class=\"s\" id=\"s1\"></div>"
         "<div class=\"s\" id=\"s2\"></div></div>"
         "<div id=\"col\" class=\"flex\"><div id=\"c1\"></div><div id=\"c2\"></div></div>"
         "<div id=\"end\" class=\"flex\"><div id=\"e1\"></div><div id=\"e2\"></div></div>");
    for (float r : {1.f, 2.f}) {
        context->SetDensityIndependentPixelRatio(r);
        context->Update();
        SCOPED_TRACE(r);
        // Items are centred across the 50 high row: (50 - 20) / 2 = 15 for #f1 and (50 - 10) / 2 =
        // 20 for #f2, while #f3 fills the height and stays at 0.
        EXPECT_EQ(Pos(Get("f1")), V(0, 15 * r));
        EXPECT_EQ(Pos(Get("f2")), V(50 * r, 20 * r));
        // The growing item takes all the free space: 300 - 40 - 30 - 2 x 10 of gaps = 210. That
        // leaves nothing for space-between to share out, so #f3 follows at 50 + 210 + 10 = 270.
        EXPECT_EQ(Size(Get("f2")), V(210 * r, 10 * r));
        EXPECT_EQ(Pos(Get("f3")), V(270 * r, 0));
        EXPECT_EQ(Pos(Get("s0")), V(0, 50 * r));
        // Three items of 20 leave 200 - 60 = 140, split into two gaps of 70, so the starts are 0,
        // 90 and 180.
        EXPECT_EQ(Pos(Get("s1")), V(90 * r, 50 * r));
        EXPECT_EQ(Pos(Get("s2")), V(180 * r, 50 * r));
        EXPECT_EQ(Size(Get("sb")), V(200 * r, 5 * r));
        EXPECT_EQ(Pos(Get("c1")), V(0, 55 * r));
        EXPECT_EQ(Size(Get("c1")), V(100 * r, 10 * r));  // stretched across
        // The column starts at 55; the 10 of #c1 and the top margin of 5 put #c2 at 70. The margin
        // counts towards the container's own height as well: 10 + 5 + 20 = 35.
        EXPECT_EQ(Pos(Get("c2")), V(0, 70 * r));
        EXPECT_EQ(Size(Get("col")), V(100 * r, 35 * r));
        // The items take 10 + 20 + 2 = 32 including the right margin, so packing to the end starts
        // at 100 - 32 = 68. The container spans 90 to 120, and each item sits on its bottom edge:
        // 120 - 10 and 120 - 5.
        EXPECT_EQ(Pos(Get("e1")), V(68 * r, 110 * r));
        EXPECT_EQ(Pos(Get("e2")), V(78 * r, 115 * r));
    }
}

TEST_F(LayoutTest, RelativeAbsoluteAndFixedPositions) {
    Load("body { padding: 4px; }"
         "#rel { position: relative; top: 5px; left: 6px; width: 100px; height: 80px; border: 2px #fff; }"
         "#abs { position: absolute; right: 10px; bottom: 10px; width: 30px; height: 20px; }"
         "#stretch { position: absolute; left: 10px; right: 20px; top: 0; bottom: 50%; }"
         "#fixed { position: fixed; left: 50%; top: 1px; width: 10px; height: 10px; }"
         "#static { position: absolute; width: 5px; height: 5px; }",
         "<div id=\"rel\"><div id=\"abs\"></div><div id=\"stretch\"></div></div>"
         "<div style=\"height: 7px\"></div><div id=\"static\"></div><div id=\"fixed\"></div>");
    // The body's padding puts the box at (4, 4) in the flow, and the relative offsets then add 6
    // and 5.
    EXPECT_EQ(Pos(Get("rel")), V(10, 9));
    // Padding box of #rel: (12, 11), 100 x 80.
    EXPECT_EQ(Pos(Get("abs")), V(12 + 100 - 10 - 30, 11 + 80 - 10 - 20));
    // Opposite offsets with no size given stretch the box between them. It starts at 12 + 10 = 22
    // and is 100 - 10 - 20 = 70 wide; the bottom offset is 50% of 80, which leaves a height of 40.
    EXPECT_EQ(Pos(Get("stretch")), V(22, 11));
    EXPECT_EQ(Size(Get("stretch")), V(70, 40));
    // A fixed box is placed against the context instead of the body, so the body's padding plays
    // no part. Half of a 640 wide context is 320.
    EXPECT_EQ(Pos(Get("fixed")), V(320, 1));
    // Without offsets an absolute box stays where the flow put it (the
    // relative offset of #rel does not move the flow).
    EXPECT_EQ(Pos(Get("static")), V(4, 4 + 84 + 7));
}

// An independent measure of one unbroken piece of text, taken straight from FreeType, for the
// layout's widths to be compared with. It adds up whole pixel advances and kerning at a pixel
// height of px. The text must be ASCII, since each byte is looked up as one character.
float FreeTypeWidth(const char* path, int px, const std::string& text) {
    FT_Library lib;
    FT_Face face;
    EXPECT_EQ(FT_Init_FreeType(&lib), 0);
    EXPECT_EQ(FT_New_Face(lib, path, 0, &face), 0);
    FT_Set_Pixel_Sizes(face, 0, FT_UInt(px));
    float width = 0;
    FT_UInt prev = 0;
    for (unsigned char c : text) {
        const FT_UInt index = FT_Get_Char_Index(face, c);
        // Kerning needs a glyph on both sides. Index 0 is the missing glyph and also the starting
        // value of prev, so the first character never gets any.
        if (prev && index && FT_HAS_KERNING(face)) {
            FT_Vector k;
            FT_Get_Kerning(face, prev, index, FT_KERNING_DEFAULT, &k);
            // FreeType gives these distances in 64ths of a pixel, so the shift turns them into
            // whole pixels: 128 becomes 2.
            width += float(k.x >> 6);
        }
        FT_Load_Glyph(face, index, FT_LOAD_DEFAULT);
        width += float(face->glyph->advance.x >> 6);
        prev = index;
    }
    // The face belongs to the library, so it is released first.
    FT_Done_Face(face);
    FT_Done_FreeType(lib);
    return width;
}

TEST_F(LayoutTest, TextIsMeasuredWithTheLoadedFaceAndBrokenAtSpaces) {
    const std::string bold = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
    ASSERT_TRUE(Rml::LoadFontFace(kDejaVu));
    ASSERT_TRUE(Rml::LoadFontFace(bold));
    const float hello = FreeTypeWidth(kDejaVu, 20, "Hello"), hello_bold = FreeTypeWidth(bold.c_str(), 20, "Hello");
    const float space = FreeTypeWidth(kDejaVu, 20, " ");
    // The width of "aaa aaa" with a single space, although the markup below has three spaces
    // there. The wrapping check therefore also depends on white space being collapsed.
    const float two = FreeTypeWidth(kDejaVu, 20, "aaa") * 2 + space;
    // Were the two faces equally wide, the check on #b could pass with the regular face chosen for
    // bold text.
    ASSERT_GT(hello_bold, hello);
    // #wrap is one pixel wider than two words and a space, so two words fit on a line and a third
    // does not. #nowrap is far too narrow for even one word and must still keep a single line.
    Load("body { font-family: 'DejaVu Sans'; font-size: 20px; }"
         ".ib { display: inline-block; } #b { font-weight: bold; }"
         "#wrap { width: " + std::to_string(two + 1) + "px; }"
         "#nowrap { width: 10px; white-space: nowrap; }",
         "<div class=\"ib\" id=\"h\">Hello</div><br/><div class=\"ib\" id=\"b\">Hello</div>"
         "<div id=\"wrap\">aaa   aaa\n aaa</div><div id=\"nowrap\">aaa aaa aaa</div>");
    // An inline-block shrinks to its text, so its width is the measured one. The line height is
    // 1.2 times the font size: 1.2 x 20 = 24.
    EXPECT_EQ(Size(Get("h")), V(hello, 24));
    EXPECT_EQ(Size(Get("b")), V(hello_bold, 24));
    EXPECT_EQ(Size(Get("wrap")).y, 48.f);   // "aaa aaa" then "aaa"
    EXPECT_EQ(Size(Get("nowrap")).y, 24.f);
    EXPECT_EQ(Pos(Get("b")).y, 24.f);
    // Text draws with a glyph atlas handed over through GenerateTexture.
    context->Render();
    ASSERT_FALSE(render.generated.empty());
    // The atlas is handed over with four bytes for each pixel, so the byte count must match its
    // dimensions.
    EXPECT_EQ(render.generated[0].second, size_t(render.generated[0].first.x * render.generated[0].first.y * 4));
    bool textured = false;
    // Handles above 5000 are taken for generated textures, which keeps them apart from those
    // loaded from files, such as the 1002 in the image test.
    for (const Draw& d : render.draws) textured |= d.texture > 5000;
    EXPECT_TRUE(textured);
}

TEST_F(LayoutTest, TextInsideNestedInlineBoxesDrawsWithinThem) {
    ASSERT_TRUE(Rml::LoadFontFace(kDejaVu));
    Load("body { font-family: 'DejaVu Sans'; font-size: 20px; }"
         "#bar { position: absolute; right: 20px; top: 10px; }"
         ".prompt { margin-left: 16px; } .key { padding: 0 5px; margin-right: 5px; border: 1px #fff; }",
         "<div id=\"bar\"><span class=\"prompt\"><span class=\"key\" id=\"k1\">Enter</span>Select</span>"
         "<span class=\"prompt\"><span class=\"key\" id=\"k2\">Esc</span>Back</span></div>");
    // Each key's text starts at its content edge, border and padding in, and
    // ends inside it.
    for (const char* id : {"k1", "k2"}) {
        SCOPED_TRACE(id);
        Rml::Element* key = Get(id);
        const float left = key->GetAbsoluteOffset(Rml::BoxArea::Content).x;
        Rml::Element* text = key->GetFirstChild();
        const auto& runs = text->Data().runs;
        // The run is read by index below, so a missing one has to end the test here.
        ASSERT_EQ(runs.size(), 1u);
        // A run's baseline is relative to its text element, so the element's own offset is added
        // to get a position in the context.
        const float start = text->GetAbsoluteOffset(Rml::BoxArea::Border).x + runs[0].baseline.x;
        EXPECT_FLOAT_EQ(start, left);
        // The inline box is exactly as wide as its text, so the end of the run meets the right
        // content edge.
        EXPECT_FLOAT_EQ(start + runs[0].width, left + key->GetBox().GetSize().x);
    }
    // Nothing spills past the right edge of the bar.
    EXPECT_LE(Pos(Get("k2")).x + Size(Get("k2")).x, 620.f);
}

TEST_F(LayoutTest, ShippedMenuFacesMatchByWeightAndStyle) {
    // Tests run in the build tree, which links the resources folder.
    const std::string dir = std::filesystem::absolute("../resources/fonts").string() + "/";
    const char* const faces[] = {"CrimsonText-Regular.ttf", "CrimsonText-SemiBold.ttf", "CrimsonText-Bold.ttf",
                                 "CrimsonText-Italic.ttf"};
    // The path is attached to the failure because a wrong working directory shows up here first.
    for (const char* f : faces) ASSERT_TRUE(Rml::LoadFontFace(dir + f)) << f;
    Load("div { font-family: 'Crimson Text'; font-size: 30px; display: inline-block; }"
         "#s { font-weight: 600; } #b { font-weight: bold; } #h { font-weight: 800; } #i { font-style: italic; }",
         "<div id=\"r\">Options Menu</div><div id=\"s\">Options Menu</div><div id=\"b\">Options Menu</div>"
         "<div id=\"h\">Options Menu</div><div id=\"i\">Options Menu</div>");
    // Pairs each element with the file whose glyphs it must use. No face of weight 800 is loaded,
    // so #h has to fall back to the bold one, while 600 has its own semi-bold face and must not be
    // rounded to a neighbour.
    const struct {
        const char* id;
        const char* face;
    } cases[] = {{"r", faces[0]}, {"s", faces[1]}, {"b", faces[2]}, {"h", faces[2]}, {"i", faces[3]}};
    // The words and the space are measured apart and added, because the layout places them as
    // separate pieces. Measuring the whole string at once would also count kerning against the
    // space.
    for (const auto& c : cases)
        EXPECT_EQ(Size(Get(c.id)).x, FreeTypeWidth((dir + c.face).c_str(), 30, "Options") +
                                         FreeTypeWidth((dir + c.face).c_str(), 30, " ") +
                                         FreeTypeWidth((dir + c.face).c_str(), 30, "Menu"))
            << c.id;
}

TEST_F(LayoutTest, UnknownFamilyDrawsNoTextButKeepsLineHeight) {
    Load("#t { font-family: Nowhere; font-size: 10px; display: inline-block; }", "<div id=\"t\">abc</div>");
    // With no face there are no advances, so the width is 0, but the line height still follows
    // from the font size: 1.2 x 10 = 12.
    EXPECT_EQ(Size(Get("t")), V(0, 12));
    context->Render();
    EXPECT_TRUE(render.generated.empty());
}

TEST_F(LayoutTest, ScissorAndTransformsReachTheRenderInterface) {
    Load("#clip { overflow: hidden; position: absolute; left: 10dp; top: 20dp; width: 100dp; height: 50dp;"
         " background-color: #010203; }"
         "#inner { width: 300dp; height: 300dp; background-color: #040506; }"
         "#tr { transform: translate(5dp, 6dp); position: absolute; left: 200dp; top: 0; width: 10dp; height: 10dp;"
         " background-color: #070809; }"
         "#rot { transform: rotate(90deg); position: absolute; left: 300px; top: 0; width: 20px; height: 10px;"
         " background-color: #0a0b0c; }",
         "<div id=\"clip\"><div id=\"inner\"></div></div><div id=\"tr\"></div><div id=\"rot\"></div>");
    // The ratio is an int here because the scissor rectangle has integer corners.
    for (int r : {1, 2}) {
        SCOPED_TRACE(r);
        context->SetDensityIndependentPixelRatio(float(r));
        context->Update();
        render.NewFrame();
        context->Render();
        ASSERT_GE(render.calls.size(), 2u);
        // A frame starts by resetting the transform and the scissor, so state left over from an
        // earlier frame cannot affect the first draw.
        EXPECT_EQ(render.calls[0], "identity");
        EXPECT_EQ(render.calls[1], "scissor off");
        const auto clip = render.DrawsWithColour({1, 2, 3, 255});
        const auto inner = render.DrawsWithColour({4, 5, 6, 255});
        const auto tr = render.DrawsWithColour({7, 8, 9, 255});
        ASSERT_EQ(clip.size(), 1u);
        ASSERT_EQ(inner.size(), 1u);
        ASSERT_EQ(tr.size(), 1u);
        // Overflow clips an element's content but not its own background, so the scissor comes on
        // only for #inner.
        EXPECT_FALSE(clip[0].scissor_on);
        EXPECT_TRUE(inner[0].scissor_on);
        // The clip box runs from (10, 20) to (10 + 100, 20 + 50), times r. #inner is 300 x 300 and
        // would reach well beyond it.
        EXPECT_EQ(inner[0].scissor, Rml::Rectanglei::FromCorners({10 * r, 20 * r}, {110 * r, 70 * r}));
        EXPECT_EQ(inner[0].translation, V(10.f * r, 20.f * r));
        EXPECT_FALSE(clip[0].transform.has_value());
        ASSERT_TRUE(tr[0].transform.has_value());
        EXPECT_FALSE(tr[0].scissor_on);
        // A translation is the same about any origin, so no centre terms appear in this matrix.
        EXPECT_EQ(*tr[0].transform, Rml::Matrix4f::Translate(5.f * r, 6.f * r));
    }
    // Rotation turns about the centre of the border box (310, 5).
    const auto rot = render.DrawsWithColour({10, 11, 12, 255});
    ASSERT_EQ(rot.size(), 1u);
    const Rml::Matrix4f& m = *rot[0].transform;
    EXPECT_NEAR(m(0, 0), 0.f, 1e-6);
    EXPECT_NEAR(m(1, 0), 1.f, 1e-6);
    // Turning by 90 degrees maps (x, y) to (-y, x), so the centre (310, 5) goes to (-5, 310). The
    // matrix must add centre minus turned centre: 310 + 5 and 5 - 310.
    EXPECT_NEAR(m(0, 3), 310.f + 5.f, 1e-4);
    EXPECT_NEAR(m(1, 3), 5.f - 310.f, 1e-4);

    // Scrolling moves the content under the fixed scissor, clamped to the overflow.
    Rml::Element* clip_element = Get("clip");
    clip_element->SetScrollTop(100);
    // There is no Update between the scroll and this check, so positions must follow the scroll
    // offset at once. At ratio 2 the unscrolled top is 40.
    EXPECT_EQ(Pos(Get("inner")), V(20, 40 - 100));
    clip_element->SetScrollTop(10000);
    EXPECT_EQ(clip_element->GetScrollTop(), 500.f);  // 600 - 100 at ratio 2
    // Going back to 0 makes sure that the offset checked at the end comes from ScrollIntoView
    // alone.
    clip_element->SetScrollTop(0);
    Get("inner")->SetProperty("margin-top", "150dp");
    context->Update();
    Get("inner")->ScrollIntoView(Rml::ScrollIntoViewOptions(Rml::ScrollAlignment::Nearest));
    // The margin of 150dp puts the top of #inner 300 pixels down. At 600 pixels it is taller than
    // the 100 pixel view, so its top edge is the nearest one to bring in.
    EXPECT_EQ(clip_element->GetScrollTop(), 300.f);
}

TEST_F(LayoutTest, ImagesAndDecoratorsUseLoadedTextures) {
    Load("#d { decorator: image(pics/back.png); width: 40px; height: 10px; padding: 5px; }"
         "#m { decorator: image(missing.png); width: 4px; height: 4px; }",
         "<img id=\"i\" src=\"pics/icon.png\"/><div id=\"d\"></div><div id=\"m\"></div>");
    context->SetDensityIndependentPixelRatio(2.f);
    context->Update();
    EXPECT_EQ(Size(Get("i")), V(64, 32));
    context->Render();
    // The list is compared in full, so it fixes the order, the image first and then the
    // decorators, and that each file is requested once, the missing one included.
    EXPECT_EQ(render.loaded, (std::vector<std::string>{"pics/icon.png", "pics/back.png", "missing.png"}));
    EXPECT_EQ(system.Count("Could not load texture 'missing.png'"), 1);
    bool decorator = false;
    for (const Draw& d : render.draws)
        if (d.texture == 1002) {
            decorator = true;
            // Geometry handles count from 1, so the list index is one less.
            const auto& g = render.geometries[d.geometry - 1];
            EXPECT_EQ(g.vertices[0].position, V(0, 0));
            // The picture is stretched over the padding box: 40 + 2 x 5 by 10 + 2 x 5. Sizes in px
            // ignore the ratio of 2.
            EXPECT_EQ(g.vertices[2].position, V(50, 20));
            EXPECT_EQ(g.vertices[2].tex_coord, V(1, 1));
        }
    EXPECT_TRUE(decorator);
}

}  // namespace
}  // namespace rmltest
