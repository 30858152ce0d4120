// Event phases and propagation, focus and keys, clicks, hover, the wheel,
// and modal documents.
#include "rml_harness.h"

namespace rmltest {
namespace {

// Writes one line per event into a log shared by several recorders, so the order of entries is the
// order of delivery across listeners. A line reads name:type:phase:current<target, such as
// "A:click:capture:outer<inner". The log is borrowed, and the recorders live on the test's stack
// while the elements last until TearDown, so each test removes them before it ends.
struct Recorder : Rml::EventListener {
    std::vector<std::string>* log;
    std::string name;
    bool stop = false;
    bool stop_immediate = false;
    int attached = 0;
    Recorder(std::vector<std::string>* l, std::string n) : log(l), name(std::move(n)) {}
    void ProcessEvent(Rml::Event& e) override {
        // Indexed by the numeric value of the phase: capture is 1, target 2 and bubble 4. The "?"
        // only fills the gap at 3.
        static const char* const kPhase[] = {"none", "capture", "target", "?", "bubble"};
        log->push_back(name + ":" + e.GetType() + ":" + kPhase[int(e.GetPhase())] + ":" +
                       e.GetCurrentElement()->GetId() + "<" + e.GetTargetElement()->GetId());
        if (stop) e.StopPropagation();
        // StopPropagation still lets the other listeners of the current element run; the immediate
        // form cuts those off as well. Both flags are read after logging, so the stopping
        // listener's own entry is kept.
        if (stop_immediate) e.StopImmediatePropagation();
    }
    // Attach and detach cancel out, so the count is the number of places the recorder is
    // registered at present.
    void OnAttach(Rml::Element*) override { ++attached; }
    void OnDetach(Rml::Element*) override { --attached; }
};

// The boxes nest in the top left corner: outer is 100x100, mid fills its width for 50 pixels, and
// inner is 20x20. So the point (5,5) hits inner, (30,5) hits mid, and (50,80) lies in outer alone.
class EventsTest : public RmlTest {
protected:
    void SetUp() override {
        // The base set-up has to come first, since Load needs the context and the temporary folder
        // it creates.
        RmlTest::SetUp();
        doc = Load("#outer { width: 100px; height: 100px; } #mid { height: 50px; } #inner { width: 20px; height: 20px; }"
                   "#other { height: 10px; }",
                   "<div id=\"outer\"><div id=\"mid\"><div id=\"inner\"></div></div></div><div id=\"other\"></div>");
        // Gives the body an id so that log lines can name it; without one its entries would end in
        // an empty name.
        doc->SetId("doc");
    }
    Rml::ElementDocument* doc = nullptr;
    std::vector<std::string> log;
};

TEST_F(EventsTest, CaptureTargetBubbleOrderAndStopPropagation) {
    Recorder cap_outer(&log, "A"), cap_mid(&log, "B"), target(&log, "C"), bub_mid(&log, "D"), bub_doc(&log, "E");
    Get("outer")->AddEventListener("click", &cap_outer, true);
    Get("mid")->AddEventListener("click", &cap_mid, true);
    Get("inner")->AddEventListener("click", &target);
    // Registered by id but removed by the name "click" at the end: both forms mean the same event.
    Get("mid")->AddEventListener(Rml::EventId::Click, &bub_mid);
    doc->AddEventListener("click", &bub_doc);
    Get("inner")->Click();
    EXPECT_EQ(log, (std::vector<std::string>{"A:click:capture:outer<inner", "B:click:capture:mid<inner",
                                             "C:click:target:inner<inner", "D:click:bubble:mid<inner",
                                             "E:click:bubble:doc<inner"}));
    log.clear();
    cap_mid.stop = true;
    Recorder cap_mid2(&log, "F");
    Get("mid")->AddEventListener("click", &cap_mid2, true);
    // False reports that propagation was stopped. B stops it at mid during capture, yet F, on the
    // same element and in the same phase, still runs; the target and the bubbling listeners do
    // not.
    EXPECT_FALSE(Get("inner")->DispatchEvent("click", {}));
    EXPECT_EQ(log, (std::vector<std::string>{"A:click:capture:outer<inner", "B:click:capture:mid<inner",
                                             "F:click:capture:mid<inner"}));
    log.clear();
    cap_mid.stop_immediate = true;
    Get("inner")->Click();
    // Only A and B remain, because the immediate stop also silences F.
    EXPECT_EQ(log.size(), 2u);
    // Listeners are told when they are attached and removed.
    EXPECT_EQ(cap_mid.attached, 1);
    // The capture flag must match the one given when the listener was added, as it is part of what
    // identifies the registration.
    Get("mid")->RemoveEventListener("click", &cap_mid, true);
    EXPECT_EQ(cap_mid.attached, 0);
    Get("mid")->RemoveEventListener("click", &cap_mid2, true);
    Get("outer")->RemoveEventListener("click", &cap_outer, true);
    Get("inner")->RemoveEventListener("click", &target);
    Get("mid")->RemoveEventListener("click", &bub_mid);
    doc->RemoveEventListener("click", &bub_doc);
}

TEST_F(EventsTest, FocusBlurAndKeysGoToTheFocusedElement) {
    Recorder focus(&log, "f"), keys(&log, "k");
    // Only outer and inner are listened to. mid also joins the focus chain but leaves no entry,
    // which is why the expected lists skip it.
    for (const char* id : {"outer", "inner"}) {
        Get(id)->AddEventListener("focus", &focus);
        Get(id)->AddEventListener("blur", &focus);
    }
    doc->AddEventListener("keydown", &keys);
    EXPECT_EQ(context->GetFocusElement(), doc);  // Show() focused the document
    ASSERT_TRUE(Get("inner")->Focus());
    EXPECT_EQ(context->GetFocusElement(), Get("inner"));
    // Focus events do not bubble: each element of the new chain gets its own.
    EXPECT_EQ(log, (std::vector<std::string>{"f:focus:target:inner<inner", "f:focus:target:outer<outer"}));
    EXPECT_TRUE(Get("outer")->IsPseudoClassSet("focus"));
    log.clear();
    // True means that no listener stopped the event. It starts at the focused inner and bubbles to
    // the document, where the recorder sits.
    EXPECT_TRUE(context->ProcessKeyDown(Rml::Input::KI_DOWN, Rml::Input::KM_SHIFT));
    ASSERT_EQ(log, (std::vector<std::string>{"k:keydown:bubble:doc<inner"}));
    // Sits on mid, between the focused element and the document, so stopping here keeps the event
    // from the recorder above. The starting values -1 and false differ from the expected ones, so
    // an event that never arrives is noticed.
    struct KeyCheck : Rml::EventListener {
        int key = -1;
        bool shift = false;
        void ProcessEvent(Rml::Event& e) override {
            key = e.GetParameter<int>("key_identifier", -1);
            shift = e.GetParameter<bool>("shift_key", false);
            e.StopPropagation();
        }
    } check;
    Get("mid")->AddEventListener("keydown", &check);
    log.clear();
    EXPECT_FALSE(context->ProcessKeyDown(Rml::Input::KI_DOWN, Rml::Input::KM_SHIFT));  // consumed
    // Listeners get the key as the plain integer of the enum, so this fails if KI_DOWN is ever
    // renumbered.
    EXPECT_EQ(check.key, 93);
    EXPECT_TRUE(check.shift);
    EXPECT_TRUE(log.empty());
    Get("mid")->RemoveEventListener("keydown", &check);

    log.clear();
    Get("inner")->Blur();
    // Blur hands the focus to the parent rather than clearing it. outer stays in the focus chain
    // and therefore gets no blur event.
    EXPECT_EQ(context->GetFocusElement(), Get("mid"));
    EXPECT_EQ(log, (std::vector<std::string>{"f:blur:target:inner<inner"}));
    // Hiding the document takes the focus away from it.
    doc->Hide();
    EXPECT_EQ(context->GetFocusElement(), nullptr);
    // An element in a hidden document can't take the focus, and Focus reports that with false.
    EXPECT_FALSE(Get("mid")->Focus());
    for (const char* id : {"outer", "inner"}) {
        Get(id)->RemoveEventListener("focus", &focus);
        Get(id)->RemoveEventListener("blur", &focus);
    }
    doc->RemoveEventListener("keydown", &keys);
}

TEST_F(EventsTest, MouseHoverClickWheelAndLeave) {
    // Notes the event and its target, adding position and button for click and mousedown and the
    // delta for the wheel. Parameter defaults of -1 make a missing value visible in the string.
    struct Mouse : Rml::EventListener {
        std::vector<std::string> seen;
        void ProcessEvent(Rml::Event& e) override {
            std::string s = e.GetType() + "@" + e.GetTargetElement()->GetId();
            if (e == Rml::EventId::Click || e == Rml::EventId::Mousedown)
                s += " " + std::to_string(e.GetParameter<int>("mouse_x", -1)) + "," +
                     std::to_string(e.GetParameter<int>("mouse_y", -1)) + " b" +
                     std::to_string(e.GetParameter<int>("button", -1));
            if (e == Rml::EventId::Mousescroll) s += " " + std::to_string(e.GetParameter<float>("wheel_delta_y", 0));
            seen.push_back(s);
        }
    } mouse;
    for (const char* t : {"mouseover", "mouseout", "mousedown", "mouseup", "click", "dblclick", "mousescroll"})
        doc->AddEventListener(t, &mouse);
    context->ProcessMouseMove(5, 5, 0);
    EXPECT_EQ(context->GetHoverElement(), Get("inner"));
    EXPECT_TRUE(Get("outer")->IsPseudoClassSet("hover"));
    EXPECT_TRUE(Get("inner")->IsPointWithinElement({19.5f, 0}));
    // The right edge is exclusive: a box 20 wide from 0 contains 19.5 but not 20.
    EXPECT_FALSE(Get("inner")->IsPointWithinElement({20, 0}));
    mouse.seen.clear();
    EXPECT_FALSE(context->ProcessMouseButtonDown(0, 0));
    context->ProcessMouseMove(30, 5, 0);  // released over mid: the click goes to mid
    context->ProcessMouseButtonUp(0, 0);
    // There is no mouseover for mid, because the pointer was already within it while over its
    // child inner.
    EXPECT_EQ(mouse.seen, (std::vector<std::string>{"mousedown@inner 5,5 b0", "mouseout@inner", "mouseup@mid",
                                                    "click@mid 30,5 b0"}));
    // The press on inner set the focus; releasing over mid does not move it.
    EXPECT_EQ(context->GetFocusElement(), Get("inner"));
    mouse.seen.clear();
    context->ProcessMouseButtonDown(0, 0);
    context->ProcessMouseButtonUp(0, 0);
    // The test clock only moves by hand, so this sets the gap between the two clicks to 0.2
    // seconds, short enough to count as a double click.
    system.time += 0.2;
    context->ProcessMouseButtonDown(0, 0);
    context->ProcessMouseButtonUp(0, 0);
    // The first click leaves mousedown, mouseup and click at 0 to 2, and the second press is 3.
    // Index 4 therefore shows that dblclick fires on the second press, before its release.
    EXPECT_EQ(mouse.seen[4], "dblclick@mid");
    mouse.seen.clear();
    context->ProcessMouseWheel({0, 2}, 0);
    // std::to_string prints a float with six decimals, hence 2.000000.
    EXPECT_EQ(mouse.seen, (std::vector<std::string>{"mousescroll@mid 2.000000"}));
    mouse.seen.clear();
    EXPECT_TRUE(context->ProcessMouseLeave());
    EXPECT_EQ(context->GetHoverElement(), nullptr);
    // Leaving the context ends the hover from the innermost element outwards.
    EXPECT_EQ(mouse.seen, (std::vector<std::string>{"mouseout@mid", "mouseout@outer", "mouseout@doc"}));
    for (const char* t : {"mouseover", "mouseout", "mousedown", "mouseup", "click", "dblclick", "mousescroll"})
        doc->RemoveEventListener(t, &mouse);
}

TEST_F(EventsTest, ModalDocumentsHoldFocusAndPointer) {
    Rml::ElementDocument* top = context->LoadDocumentFromMemory(
        "<rml><head><style>#t { width: 10px; height: 10px; }</style></head><body><div id=\"t\"></div></body></rml>",
        "top.rml");
    ASSERT_NE(top, nullptr);
    Recorder shown(&log, "s");
    top->AddEventListener("show", &shown);
    top->AddEventListener("hide", &shown);
    top->Show(Rml::ModalFlag::Modal, Rml::FocusFlag::Document);
    context->Update();
    EXPECT_TRUE(top->IsModal());
    EXPECT_EQ(context->GetFocusElement(), top);
    // The last index is the front. doc stays at index 0, which Get searches, so the Focus call
    // below really targets an element behind the modal document.
    EXPECT_EQ(context->GetDocument(1), top);  // pulled to the front
    EXPECT_FALSE(Get("inner")->Focus());
    // The pointer only finds the modal document, even where it has nothing.
    context->ProcessMouseMove(50, 80, 0);
    EXPECT_EQ(context->GetHoverElement(), nullptr);
    context->ProcessMouseMove(5, 5, 0);
    EXPECT_EQ(context->GetHoverElement(), top->GetElementById("t"));
    // A modal document shown on top of another takes the focus.
    doc->Show(Rml::ModalFlag::Modal, Rml::FocusFlag::Document);
    EXPECT_EQ(context->GetFocusElement(), doc);
    doc->Hide();
    // top is still shown as modal, so hiding the document above it gives the focus back.
    EXPECT_EQ(context->GetFocusElement(), top);
    top->Hide();
    // The names are empty because this body has no id. Covering top with doc and uncovering it
    // again adds no show or hide event.
    EXPECT_EQ(log, (std::vector<std::string>{"s:show:target:<", "s:hide:target:<"}));
    top->RemoveEventListener("show", &shown);
    top->RemoveEventListener("hide", &shown);
}

TEST_F(EventsTest, ReplacingMarkupFromAListenerIsSafe) {
    // Removes the event's own target from the tree while the event is still being dispatched.
    struct Replacer : Rml::EventListener {
        void ProcessEvent(Rml::Event& e) override { e.GetCurrentElement()->SetInnerRML("<div id=\"new\"></div>"); }
    } replacer;
    Recorder after(&log, "x");
    Get("outer")->AddEventListener("click", &replacer);
    doc->AddEventListener("click", &after);
    // Focus is put inside the markup about to be replaced, so that the test also covers moving it
    // to the surviving ancestor, outer.
    Get("inner")->Focus();
    Get("inner")->Click();
    EXPECT_NE(Get("new"), nullptr);
    EXPECT_EQ(Get("inner"), nullptr);
    // The click still bubbles to the document after its target was replaced. The recorder reads
    // the target's id there, so the removed element has to stay alive until dispatch ends.
    EXPECT_EQ(log.size(), 1u);
    EXPECT_EQ(context->GetFocusElement(), Get("outer"));
    context->Update();
    Get("outer")->RemoveEventListener("click", &replacer);
    doc->RemoveEventListener("click", &after);
}

}  // namespace
}  // namespace rmltest
