// Hostile input: mutated and random documents, style sheets and inline
// styles must load or be refused without crashing, and deep layouts must
// finish.
#include <random>

#include "rml_harness.h"

namespace rmltest {
namespace {

using RobustnessTest = RmlTest;

// A valid document that reaches many parts of the parser and layout at once: a linked and an
// inline sheet, entities, void tags, percentages, a transform, flex and absolute boxes. Mutations
// of it get further in than pure noise would.
const char* const kSeed =
    "<rml><head><title>t</title><link type=\"text/rcss\" href=\"s.rcss\"/>"
    "<style>body { font-family: DejaVu Sans; } .a > #b:hover, div span { width: 50%; display: flex; }"
    " p { transform: rotate(10deg) translate(1px, 2em); decorator: image(x.png); overflow: auto; }</style></head>"
    "<body><div class=\"a\" style=\"padding: 1dp 2% 3px; border: 1px red\"><p id=\"b\">x &amp; &#x263A; y<br/>"
    "<img src=\"i.png\"/><span style=\"position: absolute; right: 0\">z</span></p>"
    "<button style=\"display: inline-block; flex-grow: 2\">ok</button></div></body></rml>";

// Takes one text through load, layout, drawing, input and live changes. A refused document is a
// valid outcome, so a null result only skips the steps inside.
void Exercise(Rml::Context* context, const std::string& text) {
    if (Rml::ElementDocument* doc = context->LoadDocumentFromMemory(text, "f/doc.rml")) {
        doc->Show(Rml::ModalFlag::Modal, Rml::FocusFlag::Auto);
        context->Update();
        context->Render();
        context->ProcessMouseMove(10, 10, 0);
        context->ProcessMouseButtonDown(0, 0);
        context->ProcessMouseButtonUp(0, 0);
        context->ProcessKeyDown(Rml::Input::KI_TAB, 0);
        // The same text serves as broken markup and broken style. Neither cut can throw, because
        // size / 3 is never past the end and a length of 200 is shortened to what is there.
        doc->SetInnerRML(text.substr(text.size() / 3));
        doc->SetAttribute("style", text.substr(0, 200));
        context->Update();
        context->Render();
        doc->Close();
    }
    // Runs after Close, and for refused texts too, so that each round ends with an update before
    // the next document is loaded.
    context->Update();
}

TEST_F(RobustnessTest, MutatedAndRandomInputNeverCrashes) {
    ASSERT_TRUE(Rml::LoadFontFace(kDejaVu));
    // The seed document links s.rcss and is loaded as f/doc.rml, so the sheet is written beside
    // it. Its tail is deliberately malformed.
    Write("f/s.rcss", "div { margin: auto; min-width: 10%; gap: 1px 2px; } @x { } } { ; :");
    // A fixed seed makes a failing round repeatable. The engine's sequence is set by the standard,
    // and plain remainders avoid distributions, whose results differ between libraries.
    std::mt19937 rng(1234);
    const std::string seed = kSeed;
    // Mostly characters with a meaning in markup or style, plus two bytes that form no valid UTF-8
    // together.
    const std::string alphabet = "<>/=\"'&;#x{}():,.!* \n-%abcdp0123456789\xC3\xFF";
    for (int round = 0; round < 400; ++round) {
        std::string text = seed;
        const int edits = 1 + int(rng() % 8);
        // Erasing can empty the text, and a remainder by zero would follow, so the loop stops
        // there.
        for (int i = 0; i < edits && !text.empty(); ++i) {
            const size_t at = rng() % text.size();
            switch (rng() % 3) {
                case 0: text.erase(at, 1 + rng() % 12); break;
                case 1: text.insert(at, 1, alphabet[rng() % alphabet.size()]); break;
                default: text[at] = alphabet[rng() % alphabet.size()]; break;
            }
        }
        Exercise(context, text);
    }
    for (int round = 0; round < 100; ++round) {
        // The opening tags are intact and never closed, so the noise is read as body content.
        std::string text = "<rml><body>";
        for (int i = 0; i < 200; ++i) text += alphabet[rng() % alphabet.size()];
        Exercise(context, text);
    }
    // After 500 rounds no closed document may still be held by the context.
    EXPECT_EQ(context->GetNumDocuments(), 0);
}

TEST_F(RobustnessTest, DeeplyNestedShrinkToFitLayoutFinishes) {
    std::string body;
    // Even levels shrink to fit and odd ones are flex columns, 45 of each. If each shrink-to-fit
    // level laid out its content twice, the innermost text would be laid out 2^45 times, so
    // finishing at all is the real check.
    for (int i = 0; i < 90; ++i) body += i % 2 ? "<div class=\"f\">" : "<div class=\"i\">";
    body += "x";
    for (int i = 0; i < 90; ++i) body += "</div>";
    Rml::ElementDocument* doc =
        Load(".f { display: flex; flex-direction: column; } .i { display: inline-block; padding: 1px; }", body);
    ASSERT_NE(doc, nullptr);
    EXPECT_GT(doc->GetBox().GetSize().y, 0.f);
}

}  // namespace
}  // namespace rmltest
