// The menus' shared pieces: markup escaping, the prompt bar in keyboard and
// pad mode for two pad families, and the yes/no dialog on a document.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/menu_host.h"
#include "support/virtual_pad.h"
#include "vantor/vantor_rml_common.h"
#include "vantor/vantor_rmlui.h"

namespace {

using namespace TestMenuHost;
using VantorRmlCommon::ConfirmDialog;
using VantorRmlCommon::Prompt;

// Sound ids in the order they were asked for; the cases compare the whole list, so an extra sound
// fails them too.
std::vector<uint32_t> g_sounds;
void RecordSound(uint32_t id) { g_sounds.push_back(id); }

constexpr uint32_t kCursor = 0x1A9B0000, kCancel = 0x1A9B0001, kDecide = 0x1A9B0003;

// The fields are the key's label, the pad button, the caption, an element id or null, a second pad
// button or -1, and a label that replaces the button's name in pad mode, or null.
const Prompt kPausePrompts[] = {
    {"Enter", SDL_GAMEPAD_BUTTON_SOUTH, "Select", nullptr, -1, nullptr},
    {"Esc", SDL_GAMEPAD_BUTTON_BACK, "Resume", "prompt-resume", -1, nullptr},
};

// The first entry joins two buttons into one label such as "L1 / R1"; the second shows "Hold B" on
// a pad of either family.
const Prompt kSectionPrompts[] = {
    {"Q / E", SDL_GAMEPAD_BUTTON_LEFT_SHOULDER, "Section", "prompt-next", SDL_GAMEPAD_BUTTON_RIGHT_SHOULDER, nullptr},
    {"Esc", SDL_GAMEPAD_BUTTON_EAST, "Back", "prompt-back", -1, "Hold B"},
};

// The expected markup for both entries of kPausePrompts. Only the second has an id, since the
// first entry's id is null and the attribute is then left out.
std::string Bar(const char* glyph1, const char* glyph2) {
    return std::string("<span class=\"prompt\"><span class=\"key\">") + glyph1 +
           "</span>Select</span><span class=\"prompt\" id=\"prompt-resume\"><span class=\"key\">" + glyph2 +
           "</span>Resume</span>";
}

TEST(MenuPieces, EscapeWritesTheFourMarkupCharactersAsEntities) {
    EXPECT_EQ(VantorRmlCommon::Escape("a<b & \"c\" >d"), "a&lt;b &amp; &quot;c&quot; &gt;d");
    // UTF-8 bytes and apostrophes pass through unchanged.
    EXPECT_EQ(VantorRmlCommon::Escape("Caf\xC3\xA9 'plain'"), "Caf\xC3\xA9 'plain'");
    EXPECT_EQ(VantorRmlCommon::Escape(""), "");
}

// Runs each case on a started menu host with the sounds caught in g_sounds. `document` stays null
// until a case shows one, and Get and the two selection helpers read through it, so they need a
// document first.
class MenuPiecesHost : public ::testing::Test {
protected:
    void SetUp() override {
        VantorRmlCommonTest::SetSoundSink(RecordSound);
        g_sounds.clear();
        ASSERT_TRUE(Start());
    }
    void TearDown() override {
        // The dialog lets go of its document while the host is still up; the sound sink goes last,
        // so a sound made during the shutdown still lands in the recorder.
        dialog.Detach();
        Stop();
        VantorRmlCommonTest::SetSoundSink(nullptr);
    }

    // Shows a document with the parts that the dialog looks for and attaches the dialog to it. The
    // buttons have fixed boxes so that the pointer case can aim: "Yes" covers x 0 to 100 and "No"
    // x 200 to 300, both y 200 to 240.
    Rml::ElementDocument* DialogDocument() {
        document = ShowModal(
            "<div id=\"confirm\" class=\"hidden\"><div class=\"confirm-text\">old</div>"
            "<div class=\"confirm-note\">old</div>"
            "<div id=\"confirm-yes\">Yes</div><div id=\"confirm-no\">No</div></div>",
            "#confirm-yes { position: absolute; left: 0px; top: 200px; width: 100px; height: 40px; }"
            "#confirm-no { position: absolute; left: 200px; top: 200px; width: 100px; height: 40px; }");
        if (document) dialog.Attach(document, "confirm");
        return document;
    }
    Rml::Element* Get(const char* id) { return document->GetElementById(id); }
    Rml::Element* ByClass(const char* name) {
        std::vector<Rml::Element*> found;
        document->GetElementsByClassName(found, name);
        return found.empty() ? nullptr : found.front();
    }
    bool YesSelected() { return Get("confirm-yes")->IsClassSet("selected"); }
    bool NoSelected() { return Get("confirm-no")->IsClassSet("selected"); }

    ConfirmDialog dialog;
    Rml::ElementDocument* document = nullptr;
};

TEST_F(MenuPiecesHost, PromptBarShowsKeysOrTheButtonsOfTheLastUsedPad) {
    ASSERT_NE(ShowModal("<div id=\"prompts\"></div>"), nullptr);
    EXPECT_EQ(VantorRmlCommon::PromptsRml(kPausePrompts, 0), "");
    EXPECT_EQ(VantorRmlCommon::PromptsRml(kPausePrompts, 2), Bar("Enter", "Esc"));
    EXPECT_EQ(VantorRmlCommon::PromptsRml(kSectionPrompts, 1),
              "<span class=\"prompt\" id=\"prompt-next\"><span class=\"key\">Q / E</span>Section</span>");

    // The event alone switches the mode; no pad is open yet, so the first checks below show the
    // names used without one: Cross, SELECT and L1 / R1.
    Send(PadButtonEvent(SDL_GAMEPAD_BUTTON_SOUTH, false));  // pad mode from here
    ASSERT_TRUE(VantorRml::UsingPad());
    ASSERT_TRUE(SDL_InitSubSystem(SDL_INIT_GAMEPAD));
    EXPECT_EQ(VantorRmlCommon::PromptsRml(kPausePrompts, 2), Bar("Cross", "SELECT"));
    EXPECT_EQ(VantorRmlCommon::PromptsRml(kSectionPrompts, 2),
              "<span class=\"prompt\" id=\"prompt-next\"><span class=\"key\">L1 / R1</span>Section</span>"
              "<span class=\"prompt\" id=\"prompt-back\"><span class=\"key\">Hold B</span>Back</span>");
    struct Family {
        const char* name;
        Uint16 vendor, product;
        std::string pause, shoulders;
    } families[] = {
        {"Xbox 360 Controller", 0x045E, 0x028E, Bar("A", "View"), "LB / RB"},
        {"PS5 Controller", 0x054C, 0x0CE6, Bar("Cross", "SELECT"), "L1 / R1"},
    };
    for (const Family& f : families) {
        // Declared inside the loop, so each pad object ends with its own round and the next family
        // starts without it.
        const TestPad::OpenPad pad(f.name, f.vendor, f.product);
        ASSERT_NE(pad.gamepad(), nullptr) << SDL_GetError();
        EXPECT_EQ(VantorRmlCommon::PromptsRml(kPausePrompts, 2), f.pause) << f.name;
        // One entry is enough here, as the second one's fixed label does not depend on the pad.
        EXPECT_NE(VantorRmlCommon::PromptsRml(kSectionPrompts, 1).find(f.shoulders), std::string::npos) << f.name;
    }
    // The keyboard brings the keys back.
    Send(KeyEvent(SDLK_LSHIFT, true));
    EXPECT_EQ(VantorRmlCommon::PromptsRml(kPausePrompts, 2), Bar("Enter", "Esc"));
}

TEST_F(MenuPiecesHost, EnterRightAfterOpeningAnswersNo) {
    ASSERT_NE(DialogDocument(), nullptr);
    int yes = 0, no = 0;
    // Opens with "No" selected, so a Return pressed too early gives the harmless answer.
    dialog.Open("Quit?", "", [&] { ++yes; }, [&] { ++no; });
    EXPECT_TRUE(dialog.IsOpen());
    EXPECT_TRUE(NoSelected());
    EXPECT_FALSE(YesSelected());
    EXPECT_TRUE(dialog.HandleKey(Rml::Input::KI_RETURN));
    EXPECT_EQ(no, 1);
    EXPECT_EQ(yes, 0);
    EXPECT_FALSE(dialog.IsOpen());
    EXPECT_TRUE(Get("confirm")->IsClassSet("hidden"));
    // One sound only: opening the dialog and its first selection are silent.
    EXPECT_EQ(g_sounds, (std::vector<uint32_t>{kCancel}));
    // Closed, it takes no keys.
    EXPECT_FALSE(dialog.HandleKey(Rml::Input::KI_RETURN));
    EXPECT_EQ(no, 1);
}

TEST_F(MenuPiecesHost, RightThenEnterAnswersYesAndAnActionMayReopen) {
    ASSERT_NE(DialogDocument(), nullptr);
    int yes = 0, again = 0;
    // The action opens the same dialog from inside its own call. The dialog has to be done with
    // closing before it runs the action, or the closing would undo the new opening.
    dialog.Open("Quit?", "Unsaved progress is lost.", [&] {
        ++yes;
        dialog.Open("Really?", "", [&] { ++again; }, nullptr);
    }, nullptr);
    // These keys are reported as handled though they do nothing, so they cannot reach the menu
    // behind the dialog.
    for (int key : {Rml::Input::KI_UP, Rml::Input::KI_DOWN, Rml::Input::KI_TAB}) {
        EXPECT_TRUE(dialog.HandleKey(key));  // swallowed
    }
    EXPECT_TRUE(g_sounds.empty());
    EXPECT_TRUE(dialog.HandleKey(Rml::Input::KI_RIGHT));
    EXPECT_TRUE(YesSelected());
    EXPECT_TRUE(dialog.HandleKey(Rml::Input::KI_NUMPADENTER));
    // The cursor sound belongs to Right and the decide sound to Enter; opening again adds none.
    EXPECT_EQ(g_sounds, (std::vector<uint32_t>{kCursor, kDecide}));
    EXPECT_EQ(yes, 1);
    // The action opened it again with its own actions and "No" selected.
    EXPECT_TRUE(dialog.IsOpen());
    EXPECT_TRUE(NoSelected());
    // Puts the selection on "Yes" so that Escape has something to override; the "No" action is
    // null here, which is allowed.
    dialog.Select(true);
    EXPECT_TRUE(dialog.HandleKey(Rml::Input::KI_ESCAPE));  // "No" whatever is selected
    EXPECT_EQ(again, 0);
    EXPECT_FALSE(dialog.IsOpen());
}

TEST_F(MenuPiecesHost, TextsAreShownAsTextAndAnEmptyNoteIsHidden) {
    ASSERT_NE(DialogDocument(), nullptr);
    dialog.Open("Leave <now> & \"lose\" it?", "", nullptr, nullptr);
    Rml::Element* title = ByClass("confirm-text");
    Rml::Element* note = ByClass("confirm-note");
    // A single child shows that "<now>" stayed text; parsed as markup it would have made an
    // element of its own. The cast below relies on this check.
    ASSERT_EQ(title->GetNumChildren(), 1);
    EXPECT_EQ(static_cast<Rml::ElementText*>(title->GetChild(0))->GetText(), "Leave <now> & \"lose\" it?");
    EXPECT_TRUE(note->IsClassSet("hidden"));
    dialog.Close();
    // Opening with a note has to take off the "hidden" class that the empty note left behind.
    dialog.Open("Quit?", "A note", nullptr, nullptr);
    EXPECT_FALSE(note->IsClassSet("hidden"));
    EXPECT_EQ(static_cast<Rml::ElementText*>(note->GetChild(0))->GetText(), "A note");
}

TEST_F(MenuPiecesHost, HoverSelectsOnlyWhileThePointerLeads) {
    ASSERT_NE(DialogDocument(), nullptr);
    int yes = 0;
    dialog.Open("Quit?", "", [&] { ++yes; }, nullptr);
    // The context is 1280x896 in a window of density 1: window = context pixels.
    Send(KeyEvent(SDLK_LSHIFT, true));
    // Goes straight to the context, past the host, so the keyboard press above still leads and
    // hovering changes nothing.
    VantorRml::GetContext()->ProcessMouseMove(50, 220, 0);  // over "Yes" without a host mouse event
    EXPECT_TRUE(NoSelected());
    // The first move hands the lead to the pointer over "No", so the second one enters "Yes" anew
    // and selects it.
    Send(MouseMotionEvent(260.0f, 220.0f));  // over "No": the pointer leads now
    Send(MouseMotionEvent(50.0f, 221.0f));   // back over "Yes"
    EXPECT_TRUE(YesSelected());
    EXPECT_TRUE(g_sounds.empty());
    // Press and release on the same spot make the click. Hovering was silent, so the decide sound
    // is the only one in the list.
    Send(MouseButtonEvent(SDL_BUTTON_LEFT, true, 50.0f, 221.0f));
    Send(MouseButtonEvent(SDL_BUTTON_LEFT, false, 50.0f, 221.0f));
    EXPECT_EQ(yes, 1);
    EXPECT_EQ(g_sounds, (std::vector<uint32_t>{kDecide}));
}

TEST_F(MenuPiecesHost, WithoutItsElementsTheDialogNeverOpens) {
    // Lacks the "No" button and the text elements. Open then does nothing, and the keys stay free
    // for others.
    document = ShowModal("<div id=\"confirm\"></div><div id=\"confirm-yes\"></div>");
    ASSERT_NE(document, nullptr);
    dialog.Attach(document, "confirm");
    dialog.Open("Quit?", "", nullptr, nullptr);
    EXPECT_FALSE(dialog.IsOpen());
    EXPECT_FALSE(dialog.HandleKey(Rml::Input::KI_RETURN));
    EXPECT_TRUE(g_sounds.empty());
}

}  // namespace
