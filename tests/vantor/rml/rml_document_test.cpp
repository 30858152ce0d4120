// Reading documents and style sheets through the file interface, refusing
// malformed ones, and replacing and serialising markup.
#include "rml_harness.h"
#include "vantor/rml/src/internal.h"

namespace rmltest {
namespace {

using DocumentTest = RmlTest;

// Both files are written before the load, because the parser reaches them only through the file
// interface over the temporary folder. Everything up to Show checks the parsed tree; sizes and
// pictures come after it.
TEST_F(DocumentTest, LoadsDocumentWithLinkedSheetThroughFileInterface) {
    // The adjacent literals join into one document. A hex escape in C++ takes as many hex digits
    // as follow it, so the character after \xA9 must not be 0-9 or a-f; here it is '<'.
    Write("rml/menu.rml",
          "<rml>\n<head>\n<title>Pause &amp; more</title>\n"
          "<link type=\"text/rcss\" href=\"../style/menu.rcss\"/>\n</head>\n"
          "<body id=\"menu\" class=\"dark\">\n<!-- comment -->\n<div id=\"a\">x&lt;y &#65;&#x42; \xC3\xA9</div>\n"
          "<p id=\"b\"><span>1</span><br><img src=\"pic.png\"/></p>\n</body>\n</rml>\n");
    Write("style/menu.rcss", "#a { width: 100px; height: 20px; }");
    Rml::ElementDocument* doc = context->LoadDocument("rml/menu.rml");
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(doc->GetTitle(), "Pause & more");
    EXPECT_EQ(doc->GetId(), "menu");
    EXPECT_TRUE(doc->IsClassSet("dark"));
    EXPECT_EQ(doc->GetTagName(), "body");
    EXPECT_EQ(context->GetNumDocuments(), 1);
    EXPECT_FALSE(doc->IsVisible());
    // The href is resolved against the document's folder: rml/ joined with ../style/menu.rcss
    // gives style/menu.rcss. The picture is absent from this list because it goes through the
    // render interface instead.
    EXPECT_EQ(files->opened, (std::vector<std::string>{"rml/menu.rml", "style/menu.rcss"}));

    Rml::Element* a = doc->GetElementById("a");
    ASSERT_NE(a, nullptr);
    ASSERT_EQ(a->GetNumChildren(), 1);
    // &lt; becomes '<', &#65; is decimal for 'A', &#x42; is hexadecimal for 'B', and the two UTF-8
    // bytes pass through unchanged. The cast is unchecked, so it relies on the single child being
    // a text node.
    EXPECT_EQ(static_cast<Rml::ElementText*>(a->GetChild(0))->GetText(), "x<y AB \xC3\xA9");
    Rml::Element* b = doc->GetElementById("b");
    ASSERT_EQ(b->GetNumChildren(), 3);  // white-space-only text is dropped
    EXPECT_EQ(b->GetChild(1)->GetTagName(), "br");
    EXPECT_EQ(b->GetChild(2)->GetParentNode(), b);
    EXPECT_EQ(b->GetChild(2)->GetOwnerDocument(), doc);
    EXPECT_EQ(b->GetFirstChild()->GetNextSibling(), b->GetChild(1));
    EXPECT_EQ(b->GetLastChild()->GetPreviousSibling(), b->GetChild(1));

    doc->Show();
    context->Update();
    EXPECT_TRUE(doc->IsVisible());
    EXPECT_EQ(Size(a), Rml::Vector2f(100, 20));
    // The image source is joined to the document's folder.
    EXPECT_EQ(render.loaded, (std::vector<std::string>{"rml/pic.png"}));
}

TEST_F(DocumentTest, MalformedDocumentsAreRefusedWithAMessage) {
    // Each reason is a part of the expected log message, not the whole of it. A new case needs a
    // part that tells its failure from the others, since the loop checks nothing else about the
    // cause.
    const struct {
        const char* text;
        const char* reason;
    } cases[] = {
        {"<rml><body><div></body></rml>", "does not match"},
        {"<rml><body><div>", "is not closed"},
        {"<rml><body><div id=\"x></div></body></rml>", "unterminated attribute"},
        {"<rml><body><!-- open</body></rml>", "unterminated comment"},
        {"<rml><body><div</body></rml>", "bad attribute"},
        {"<rml><body>a < b</body></rml>", "does not start a tag"},
        {"<div></div>", "exactly one <rml>"},
        {"<rml><head></head></rml>", "no <body>"},
        {"", "no <rml>"},
        {"<rml><body></body></rml><rml></rml>", "exactly one <rml>"},
    };
    for (const auto& c : cases) {
        // Cleared for every case, or a message from an earlier one could satisfy a later check;
        // "exactly one <rml>", for example, is expected twice.
        system.messages.clear();
        EXPECT_EQ(context->LoadDocumentFromMemory(c.text, "bad.rml"), nullptr) << c.text;
        EXPECT_TRUE(system.Logged("Failed to load document 'bad.rml'")) << c.text;
        EXPECT_TRUE(system.Logged(c.reason)) << c.text;
    }
    // A refused document must not stay behind in the context, so after all the cases the count is
    // still zero.
    EXPECT_EQ(context->GetNumDocuments(), 0);
    system.messages.clear();
    EXPECT_EQ(context->LoadDocument("absent.rml"), nullptr);
    EXPECT_TRUE(system.Logged("could not be read"));
}

TEST_F(DocumentTest, DeepNestingIsRefusedNotRecursedForever) {
    std::string deep = "<rml><body>";
    // None of the 5000 tags is closed, so a parser without a depth limit would end with the "is
    // not closed" message. Expecting "nested too deeply" shows that the limit was reached first.
    for (int i = 0; i < 5000; ++i) deep += "<div>";
    EXPECT_EQ(context->LoadDocumentFromMemory(deep, "deep.rml"), nullptr);
    EXPECT_TRUE(system.Logged("nested too deeply"));
}

// Each <style> element's end tag is found in any case, and finding it
// looks at that element's own text only, however many follow. Of equal
// rules the last sheet's wins, however many come before it.
TEST_F(DocumentTest, ManyStyleElementsAreReadInOnePass) {
    std::string text = "<rml><head>";
    // Even turns add a rule for p with the end tag </Style >, odd turns a 5px rule for #k with
    // </STYLE>. That makes 1500 of each, so the sheet added after the loop has to beat 1500 rules
    // of equal weight.
    for (int i = 0; i < 3000; ++i) text += i % 2 ? "<style>#k { width: 5px; }</STYLE>" : "<style>p {}</Style >";
    text += "<style>#k { width: 7px; height: 6px; }</style></head><body><div id=\"k\"></div></body></rml>";
    // The counter is global and keeps what earlier loads added, so it is reset just before the
    // load being measured.
    Rml::Detail::g_work.style_scan_bytes = 0;
    Rml::ElementDocument* doc = context->LoadDocumentFromMemory(text, "styles.rml");
    ASSERT_NE(doc, nullptr);
    // Scanning each element's own text once can't add up to more than the document's length. A
    // search that ran to the end of the document for each of the 3001 elements would go far past
    // this bound.
    EXPECT_LE(Rml::Detail::g_work.style_scan_bytes, text.size());
    doc->Show();
    context->Update();
    EXPECT_EQ(Size(Get("k")), Rml::Vector2f(7, 6));
}

TEST_F(DocumentTest, UnknownTagsPropertiesAndValuesAreLoggedAndIgnored) {
    Rml::ElementDocument* doc = Load("#a { frobnicate: 3; width: banana; height: 10px; } @media x { div { width: 1px; } }",
                                     "<div id=\"a\"><blink>t</blink><blink/></div>");
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(system.Count("Unknown property 'frobnicate'"), 1);
    EXPECT_EQ(system.Count("Invalid value 'banana' of property 'width'"), 1);
    // The markup has two blink elements but one message is expected: an unknown tag is reported
    // once, not per element. Both still become children of the div, as the child count below
    // shows.
    EXPECT_EQ(system.Count("Unknown tag <blink>"), 1);
    EXPECT_TRUE(system.Logged("Unsupported rule '@media x'"));
    EXPECT_EQ(Size(Get("a")).y, 10.f);  // the valid declaration still applies
    EXPECT_EQ(Get("a")->GetNumChildren(), 2);
}

TEST_F(DocumentTest, SetInnerRmlReplacesChildrenAndLookupsFollow) {
    Rml::ElementDocument* doc = Load(".row { height: 10px; }", "<div id=\"list\"><div id=\"old\">x</div></div>");
    Rml::Element* list = Get("list");
    list->SetInnerRML("<div id=\"r0\" class=\"row\">A &amp; B</div><div id=\"r1\" class=\"row\"><span>C</span></div>");
    EXPECT_EQ(doc->GetElementById("old"), nullptr);
    ASSERT_NE(doc->GetElementById("r1"), nullptr);
    EXPECT_EQ(doc->GetElementById("r1")->GetParentNode(), list);
    EXPECT_EQ(list->GetNumChildren(), 2);
    // Serialising must give back exactly the string that was set: the ampersand is escaped again
    // and the attributes keep their order.
    EXPECT_EQ(list->GetInnerRML(),
              "<div id=\"r0\" class=\"row\">A &amp; B</div><div id=\"r1\" class=\"row\"><span>C</span></div>");
    context->Update();
    // r0 fills the first 10 pixels, so r1 starts at 10. This needs the Update above, which lays
    // out the new children.
    EXPECT_EQ(Pos(doc->GetElementById("r1")).y, 10.f);
    Rml::Vector<Rml::Element*> rows;
    doc->GetElementsByClassName(rows, "row");
    EXPECT_EQ(rows.size(), 2u);
    EXPECT_EQ(doc->QuerySelector("#list > .row span"), doc->GetElementById("r1")->GetChild(0));

    // A broken fragment leaves the element empty with a message.
    list->SetInnerRML("<div>");
    // The children set earlier are gone too: a failed parse does not bring back the old content.
    EXPECT_EQ(list->GetNumChildren(), 0);
    EXPECT_TRUE(system.Logged("Could not set inner RML"));
    context->Update();
}

TEST_F(DocumentTest, AttributesClassesAndTitle) {
    Load("", "<div id=\"a\" class=\"x y\" data-n=\"7\"></div>");
    Rml::Element* a = Get("a");
    EXPECT_EQ(a->GetAttribute<int>("data-n", 0), 7);
    EXPECT_EQ(a->GetAttribute<Rml::String>("missing", "d"), "d");
    a->SetClass("y", false);
    a->SetClass("z", true);
    EXPECT_FALSE(a->IsClassSet("y"));
    // The class list and the class attribute are two views of one state: "x y" without y and with
    // z reads "x z" through both.
    EXPECT_EQ(a->GetClassNames(), "x z");
    EXPECT_EQ(a->GetAttribute<Rml::String>("class", ""), "x z");
    a->SetAttribute("id", Rml::String("b"));
    EXPECT_EQ(a->GetId(), "b");
    // Get searches by id, so this shows that changing the attribute also changes what lookups
    // find.
    EXPECT_EQ(Get("b"), a);
    a->SetAttribute("data-f", 2.5f);
    EXPECT_FLOAT_EQ(a->GetAttribute<float>("data-f", 0.f), 2.5f);
    a->RemoveAttribute("data-n");
    EXPECT_FALSE(a->HasAttribute("data-n"));
}

TEST_F(DocumentTest, CloseDestroysAtNextUpdateAndShutdownReleasesEverything) {
    // Text needs a loaded face before it can draw glyphs. The assertion stops the test here when
    // the font file is not installed.
    ASSERT_TRUE(Rml::LoadFontFace(kDejaVu));
    Rml::ElementDocument* doc = Load("body { font-family: DejaVu Sans; background-color: red; }", "<div>text</div>");
    context->Render();
    EXPECT_GT(render.live_geometry, 0);
    // Close takes the document out of the count at once, but its geometry is released only by the
    // next Update. The doc pointer must not be used after that.
    doc->Close();
    EXPECT_EQ(context->GetNumDocuments(), 0);
    context->Update();
    EXPECT_EQ(render.live_geometry, 0);
    // A second document is left open on purpose, so that Shutdown has live geometry and a
    // generated texture to release.
    Load("body { font-family: DejaVu Sans; }", "<div>more</div>");
    context->Render();
    EXPECT_FALSE(render.generated.empty());
    // From here on the context member no longer points to a live context; neither the lines below
    // nor TearDown use it.
    Rml::Shutdown();
    EXPECT_EQ(render.live_geometry, 0);
    EXPECT_GE(render.released_textures, 1);
    EXPECT_EQ(Rml::GetNumContexts(), 0);
    ASSERT_TRUE(Rml::Initialise());  // TearDown shuts down again
}

}  // namespace
}  // namespace rmltest
