// The options menu's frame: building the pages into the document, tabs,
// row selection, adjusting and dragging rows, help line, prompt bar, the
// confirmation dialog and the document's events.
#include "vantor/vantor_rml_options.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <unordered_map>
#include <utility>

#include "vantor/vantor_rml_common.h"
#include "vantor/vantor_rml_options_internal.h"
#include "vantor/vantor_rmlui.h"

namespace VantorRmlOptions {

namespace {

constexpr const char* kDocumentPath = "resources/rml/options.rml";
constexpr const char* kNotAvailable = " (Not available with the current settings.)";

// HandleClick matches these ids. The first entry shows both shoulder buttons, but a click on it
// goes only to the next page.
const VantorRmlCommon::Prompt kPrompts[] = {
    {"Q / E", SDL_GAMEPAD_BUTTON_LEFT_SHOULDER, "Section", "prompt-next", SDL_GAMEPAD_BUTTON_RIGHT_SHOULDER, nullptr},
    {"Enter", SDL_GAMEPAD_BUTTON_SOUTH, "Select", nullptr, -1, nullptr},
    {"Esc", SDL_GAMEPAD_BUTTON_NORTH, "Back", "prompt-back", -1, nullptr},
};

// The element pointers are borrowed from the document. The pages and element_rows are rebuilt on
// each open, so pointers to a Page or Row must not be kept past that.
struct OptionsState {
    Rml::Context* context = nullptr;
    Rml::ElementDocument* document = nullptr;
    Rml::Element* tabs = nullptr;
    Rml::Element* pages_element = nullptr;
    Rml::Element* help = nullptr;
    Rml::Element* prompts = nullptr;
    std::vector<Page> pages;
    // From a row's element to its page and row index, for finding the row under the pointer.
    std::unordered_map<Rml::Element*, std::pair<int, int>> element_rows;
    int current_page = 0;
    int opened_from = 0;
    bool open = false;
    // The slider being dragged, as page and row; both are -1 when there is none.
    int drag_page = -1;
    int drag_row = -1;
    // The help text last written, before escaping; prompt_cache does the same for the prompt
    // markup. Both are cleared on opening.
    std::string help_cache;
    std::string prompt_cache;
    VantorRmlCommon::ConfirmDialog confirm;
};

OptionsState g_opt;
// Functions that build the pages the game supplies. They run again on every open, and Shutdown
// leaves them in place.
GamePages g_game_pages;

class Listener final : public Rml::EventListener {
public:
    void ProcessEvent(Rml::Event& event) override;
};

Listener g_listener;

// A row without an enabled function counts as enabled. The function is asked each time, so the
// answer can change while the menu is open.
bool IsEnabled(const Row& row) { return !row.enabled || row.enabled(); }
bool IsSelectable(const Row& row) { return row.kind != kHeading && IsEnabled(row); }

// A row can report its count at run time; otherwise the number of labels is the count.
int ChoiceCount(const Row& row) {
    return row.choice_count ? row.choice_count() : static_cast<int>(row.choices.size());
}

// Null until the menu has been opened once, since there are no pages before that.
Page* CurrentPage() {
    if (g_opt.current_page < 0 || g_opt.current_page >= static_cast<int>(g_opt.pages.size())) return nullptr;
    return &g_opt.pages[g_opt.current_page];
}

// Null also when the page has nothing selected, which is stored as -1.
Row* SelectedRow() {
    Page* page = CurrentPage();
    if (!page || page->selected < 0 || page->selected >= static_cast<int>(page->rows.size())) return nullptr;
    return &page->rows[page->selected];
}

// RowMarkup writes these ids and BuildPages looks the elements up by them. Row 5 of page 2 is
// "row-2-5", and its value element is "row-2-5-value".
std::string RowId(int page, int row) { return "row-" + std::to_string(page) + "-" + std::to_string(row); }

// ---- markup ----

std::string ValueMarkup(const Row& row, const std::string& id) {
    using VantorRmlCommon::Escape;
    // HandleClick tells the two directions apart by the classes "arrow" and "left".
    const std::string left = "<span class=\"arrow left\">\u2039</span>";
    const std::string right = "<span class=\"arrow right\">\u203A</span>";
    // Left empty here; the first RefreshRow fills it.
    const std::string value = "<span class=\"value\" id=\"" + id + "-value\"></span>";
    switch (row.kind) {
        case kAction:
            return "<span class=\"value action-value\" id=\"" + id + "-value\">" + Escape(row.action_text) + "</span>";
        case kChoice: return left + value + right;
        // The fill lies inside the track: RefreshRow sets its width as a percentage, and DragTo
        // measures the track.
        case kSlider:
            return left + "<span class=\"track\" id=\"" + id + "-track\"><span class=\"fill\" id=\"" + id +
                   "-fill\"></span></span>" + value + right;
        default: return {};
    }
}

std::string RowMarkup(const Row& row, int page, int index) {
    using VantorRmlCommon::Escape;
    const std::string id = RowId(page, index);
    if (row.kind == kHeading) return "<div class=\"heading\" id=\"" + id + "\">" + Escape(row.label) + "</div>";
    const char* kind = row.kind == kChoice ? "choice" : row.kind == kSlider ? "slider" : "action";
    return std::string("<div class=\"row selectable ") + kind + "\" id=\"" + id + "\"><span class=\"row-label\">" +
           Escape(row.label) + "</span><span class=\"row-value\">" + ValueMarkup(row, id) + "</span></div>";
}

// ---- rows ----

void RefreshRow(Row& row) {
    // Reads the current value through the row's getters and touches the document only where
    // something differs from the last write, because this runs for every row of the open page in
    // each frame.
    if (!row.row_element || row.kind == kHeading) return;
    const bool enabled = IsEnabled(row);
    // last_enabled starts at -1, which equals neither 0 nor 1, so the first pass always sets the
    // class.
    if (static_cast<int>(enabled) != row.last_enabled) {
        row.row_element->SetClass("disabled", !enabled);
        row.last_enabled = enabled;
    }
    std::string text;
    if (row.kind == kSlider) {
        text = row.format ? row.format(row.slider_get()) : std::string();
    } else if (row.kind == kAction) {
        text = row.action_text;
    } else {
        // The reported count may exceed the labels and the getter may return an index outside
        // them, so both are limited: with 3 labels, a count of 5 and an index of 7, the third
        // label is shown. With no labels the text is empty.
        const int count = std::min(ChoiceCount(row), static_cast<int>(row.choices.size()));
        if (count > 0) text = row.choices[std::clamp(row.choice_get(), 0, count - 1)];
    }
    if (row.value_element && text != row.last_text) {
        row.value_element->SetInnerRML(VantorRmlCommon::Escape(text));
        row.last_text = text;
    }
    if (row.fill_element) {
        const float v = row.slider_get();
        // A geometric slider is placed by logarithm, so equal factors cover equal distances. With
        // a range of 1 to 16, the value 4 fills half the track, where a linear one would fill a
        // fifth.
        float f = row.geometric ? (std::log(v) - std::log(row.min)) / (std::log(row.max) - std::log(row.min))
                                : (v - row.min) / (row.max - row.min);
        // Written as a negated comparison because every comparison with NaN is false, so a plain f
        // < 0 would let it through.
        if (!(f >= 0.0f)) f = 0.0f;  // NaN too
        f = std::min(f, 1.0f);
        // Skips changes of no more than a thousandth of the track. last_fill starts at -1, outside
        // the range, so the first width is always written.
        if (std::fabs(f - row.last_fill) > 0.001f) {
            char width[32];
            std::snprintf(width, sizeof width, "%.2f%%", f * 100.0f);
            row.fill_element->SetProperty("width", width);
            row.last_fill = f;
        }
    }
}

void RefreshPage(Page& page) {
    for (Row& row : page.rows) RefreshRow(row);
}

void RefreshHelpAndPrompts() {
    std::string text;
    // The help line is blank while the dialog asks its question.
    if (const Row* row = SelectedRow(); row && !g_opt.confirm.IsOpen()) {
        if (row->help) text = row->help();
        // Added only to existing help, so a disabled row without help shows nothing.
        if (!text.empty() && !IsEnabled(*row)) text += kNotAvailable;
    }
    if (text != g_opt.help_cache && g_opt.help) {
        g_opt.help->SetInnerRML(VantorRmlCommon::Escape(text));
        g_opt.help_cache = text;
    }
    // Built anew every frame because the button names follow the device used last; the cache keeps
    // an unchanged bar from being written again.
    const std::string prompts = VantorRmlCommon::PromptsRml(kPrompts, 3);
    if (prompts != g_opt.prompt_cache && g_opt.prompts) {
        g_opt.prompts->SetInnerRML(prompts);
        g_opt.prompt_cache = prompts;
    }
}

void Select(int row, bool scroll) {
    Page* page = CurrentPage();
    if (!page) return;
    // The old row has to lose its class before page->selected changes, since SelectedRow reads
    // that field.
    if (Row* old = SelectedRow(); old && old->row_element) old->row_element->SetClass("selected", false);
    // An index outside the rows, such as -1 from FindSelectable, leaves the page with nothing
    // selected.
    page->selected = row;
    if (row < 0 || row >= static_cast<int>(page->rows.size())) return;
    Row& r = page->rows[row];
    if (!r.row_element) return;
    r.row_element->SetClass("selected", true);
    // Hovering passes false, so the list does not move under the pointer.
    if (!scroll) return;
    const Rml::ScrollIntoViewOptions nearest(Rml::ScrollAlignment::Nearest, Rml::ScrollAlignment::Nearest,
                                             Rml::ScrollBehavior::Instant, Rml::ScrollParentage::All);
    // The cursor skips headings, so without this the one above a section's first row could stay
    // out of view. The row is scrolled to last, so it wins if both do not fit.
    if (row > 0) {
        const Row& above = page->rows[row - 1];
        if (above.kind == kHeading && above.row_element) above.row_element->ScrollIntoView(nearest);
    }
    r.row_element->ScrollIntoView(nearest);
}

// The first selectable row from `from` in direction `dir`, or -1.
int FindSelectable(const Page& page, int from, int dir) {
    // A start outside the rows gives -1 at once, so callers can pass one step past either end. The
    // direction has to be 1 or -1; 0 would never leave a row that cannot be selected.
    for (int i = from; i >= 0 && i < static_cast<int>(page.rows.size()); i += dir) {
        if (IsSelectable(page.rows[i])) return i;
    }
    return -1;
}

void ShowPage(int index, bool sound) {
    const int n = static_cast<int>(g_opt.pages.size());
    if (n == 0) return;
    // Wraps in both directions. The % of a negative number is negative or zero in C++, so n is
    // added: with 6 pages, -1 gives -1, then 5, and page 5 is shown.
    const int target = ((index % n) + n) % n;
    for (int i = 0; i < n; ++i) {
        Page& page = g_opt.pages[i];
        if (page.page_element) page.page_element->SetClass("hidden", i != target);
        if (page.tab_element) page.tab_element->SetClass("active", i == target);
    }
    g_opt.current_page = target;
    Page& page = g_opt.pages[target];
    RefreshPage(page);
    // Each page keeps its row while the menu is open. If that row has become disabled, the first
    // selectable one is taken instead.
    const int remembered = page.selected;
    if (remembered >= 0 && remembered < static_cast<int>(page.rows.size()) && IsSelectable(page.rows[remembered])) {
        Select(remembered, true);
    } else {
        Select(FindSelectable(page, 0, 1), true);
    }
    if (sound) VantorRmlCommon::PlayCursor();
}

void MoveCursor(int dir) {
    Page* page = CurrentPage();
    if (!page) return;
    const int start = page->selected + dir;
    // The cursor stops at the ends and does not wrap. With nothing selected (-1), moving down
    // starts at row 0 and moving up does nothing.
    if (start < 0) return;
    const int found = FindSelectable(*page, start, dir);
    // Nothing selectable lies that way, so the selection stays and no sound is played.
    if (found < 0) return;
    Select(found, true);
    VantorRmlCommon::PlayCursor();
}

void Adjust(Row& row, int dir) {
    if (!IsEnabled(row)) return;
    if (row.kind == kChoice) {
        const int count = ChoiceCount(row);
        if (count < 2) return;
        const int cur = std::clamp(row.choice_get(), 0, count - 1);
        // Adding the count keeps the sum from going negative: with 4 choices, going left from 0
        // gives 3. This holds for a direction of 1 or -1.
        row.choice_set((cur + dir + count) % count);
        VantorRmlCommon::PlayCursor();
    } else if (row.kind == kSlider) {
        const float v = row.slider_get();
        float next;
        if (row.geometric) {
            // A geometric step multiplies or divides, so it has to be above 1 for right to mean
            // more.
            next = dir > 0 ? v * row.step : v / row.step;
        } else {
            // Counts in whole steps from min, so a value between two steps lands on the grid and
            // rounding errors do not add up. With min 0 and step 5, going right from 12 rounds 2.4
            // to 2, adds 1 and gives 15.
            next = (std::round((v - row.min) / row.step) + static_cast<float>(dir)) * row.step + row.min;
        }
        next = std::clamp(next, row.min, row.max);
        // At either end the clamped value equals the current one, and the setter is not called.
        if (next != row.slider_get()) row.slider_set(next);
        // The value is read back, so the sound is heard only if the setting really changed, even
        // when the setter adjusts or refuses what it was given.
        if (row.slider_get() != v) VantorRmlCommon::PlayCursor();
    }
}

// What Enter or a click does: a choice steps forward, wrapping after the last, and an action runs.
// Sliders do nothing here.
void Activate(Row& row) {
    if (!IsEnabled(row)) return;
    if (row.kind == kChoice) {
        Adjust(row, 1);
    } else if (row.kind == kAction) {
        VantorRmlCommon::PlayDecide();
        if (row.action) row.action();
    }
}

void DragTo(Row& row, float x) {
    if (!row.track_element) return;
    const float width = row.track_element->GetBox().GetSize(Rml::BoxArea::Border).x;
    // Avoids dividing by zero when the track has no width.
    if (!(width > 0.0f)) return;
    const float left = row.track_element->GetAbsoluteOffset(Rml::BoxArea::Border).x;
    const float t = std::clamp((x - left) / width, 0.0f, 1.0f);
    float value;
    if (row.geometric) {
        // The inverse of the fill in RefreshRow: halfway along a range of 1 to 16 gives 4. A
        // geometric slider is not rounded to its step while dragged.
        value = std::exp(std::log(row.min) + (std::log(row.max) - std::log(row.min)) * t);
    } else {
        // Rounds to the nearest step from min: a third of the way (0.33) along 0 to 100 with step
        // 5 is 6.6 steps, so 7, which gives 35.
        value = row.min + std::round((row.max - row.min) * t / row.step) * row.step;
    }
    // Rounding can pass the end when the range is not a whole number of steps: 0 to 10 with step 4
    // gives 12 at the far end, brought back to 10.
    value = std::clamp(value, row.min, row.max);
    // The pointer moves many times within one step, and the setter is called only when the value
    // changes.
    if (value != row.slider_get()) row.slider_set(value);
}

// Works in two passes. The markup of every page is written first, and then the elements it created
// are looked up by id and stored in the rows. The order in which pages are added is the order of
// the tabs, and pages the game did not supply are left out, so a page's index can differ between
// setups.
void BuildPages() {
    g_opt.pages.clear();
    if (g_game_pages.game) g_opt.pages.push_back(g_game_pages.game());
    g_opt.pages.push_back(DisplayPage());
    g_opt.pages.push_back(GraphicsPage());
    if (g_game_pages.audio) g_opt.pages.push_back(g_game_pages.audio());
    if (g_game_pages.controls) g_opt.pages.push_back(g_game_pages.controls());
    g_opt.pages.push_back(CameraPage());
    std::string tabs, pages;
    for (size_t i = 0; i < g_opt.pages.size(); ++i) {
        const Page& page = g_opt.pages[i];
        tabs += "<span class=\"tab\" id=\"tab-" + std::to_string(i) + "\">" + VantorRmlCommon::Escape(page.title) +
                "</span>";
        pages += std::string("<div class=\"page hidden\" id=\"page-") + page.id + "\">";
        for (size_t r = 0; r < page.rows.size(); ++r) pages += RowMarkup(page.rows[r], int(i), int(r));
        pages += "</div>";
    }
    // This and the next line destroy the elements of the previous opening, so the pointers and map
    // entries made then are no longer valid.
    g_opt.tabs->SetInnerRML(tabs);
    g_opt.pages_element->SetInnerRML(pages);
    g_opt.element_rows.clear();
    Rml::ElementDocument* doc = g_opt.document;
    for (size_t i = 0; i < g_opt.pages.size(); ++i) {
        Page& page = g_opt.pages[i];
        page.page_element = doc->GetElementById(std::string("page-") + page.id);
        page.tab_element = doc->GetElementById("tab-" + std::to_string(i));
        // The selection is not carried over from the last opening; ShowPage then picks the first
        // selectable row.
        page.selected = -1;
        for (size_t r = 0; r < page.rows.size(); ++r) {
            Row& row = page.rows[r];
            const std::string id = RowId(int(i), int(r));
            row.row_element = doc->GetElementById(id);
            row.value_element = doc->GetElementById(id + "-value");
            row.track_element = doc->GetElementById(id + "-track");
            row.fill_element = doc->GetElementById(id + "-fill");
            // These three values match no real state, so the first RefreshRow writes text, width
            // and class in full.
            row.last_text.clear();
            row.last_fill = -1.0f;
            row.last_enabled = -1;
            if (row.row_element) g_opt.element_rows[row.row_element] = {int(i), int(r)};
        }
    }
}

// May be called when already closed; the log line appears only for a real close. The document is
// hidden and stays loaded, so the next open needs no loading.
void CloseMenu() {
    if (g_opt.open) SDL_Log("Vantor RmlUi: options closed");
    if (g_opt.document) {
        g_opt.confirm.Close();
        g_opt.document->Hide();
    }
    g_opt.open = false;
    g_opt.drag_page = g_opt.drag_row = -1;
}

// Starts at the element itself and walks up. The out parameter, which may be null, receives the
// nearest element with the class and is left alone when there is none.
bool HasAncestorClass(Rml::Element* element, const char* name, Rml::Element** out) {
    for (Rml::Element* e = element; e; e = e->GetParentNode()) {
        if (e->IsClassSet(name)) {
            if (out) *out = e;
            return true;
        }
    }
    return false;
}

// The row under an element: (page, row) or (-1, -1).
std::pair<int, int> RowOf(Rml::Element* element) {
    // The event's target is often a label or an arrow inside the row, so its parents are tried
    // until one is in the map.
    for (Rml::Element* e = element; e; e = e->GetParentNode()) {
        const auto it = g_opt.element_rows.find(e);
        if (it != g_opt.element_rows.end()) return it->second;
    }
    return {-1, -1};
}

void HandleKey(Rml::Event& event) {
    using namespace Rml::Input;
    const int key = event.GetParameter<int>("key_identifier", KI_UNKNOWN);
    // The dialog comes first, so while it is open no key reaches the rows or closes the menu
    // behind it.
    if (g_opt.confirm.HandleKey(key)) {
        event.StopPropagation();
        return;
    }
    Page* page = CurrentPage();
    Row* selected = SelectedRow();
    switch (key) {
        case KI_SPACE:
        case KI_RETURN:
        case KI_NUMPADENTER:
            if (selected) Activate(*selected);
            break;
        case KI_E:
        case KI_NEXT: ShowPage(g_opt.current_page + 1, true); break;
        case KI_Q:
        case KI_PRIOR: ShowPage(g_opt.current_page - 1, true); break;
        case KI_TAB:
            ShowPage(g_opt.current_page + (event.GetParameter<int>("shift_key", 0) ? -1 : 1), true);
            break;
        case KI_ESCAPE:
            VantorRmlCommon::PlayCancel();
            CloseMenu();
            break;
        case KI_END:
            // Searches backwards from the last row, so a disabled row at the end is passed over.
            if (page) Select(FindSelectable(*page, static_cast<int>(page->rows.size()) - 1, -1), true);
            break;
        case KI_HOME:
            if (page) Select(FindSelectable(*page, 0, 1), true);
            break;
        case KI_LEFT:
            if (selected) Adjust(*selected, -1);
            break;
        case KI_RIGHT:
            if (selected) Adjust(*selected, 1);
            break;
        case KI_UP: MoveCursor(-1); break;
        case KI_DOWN: MoveCursor(1); break;
        // Keys the menu does not use keep propagating; those handled above are stopped below.
        default: return;
    }
    event.StopPropagation();
}

void HandleClick(Rml::Element* target, int page_index, int row_index) {
    Rml::Element* found = nullptr;
    if (HasAncestorClass(target, "tab", &found)) {
        const std::string& id = found->GetId();
        if (id.rfind("tab-", 0) == 0) {
            // Skips the four characters of "tab-", so "tab-3" gives page 3.
            const int index = std::atoi(id.c_str() + 4);
            // A click on the tab already shown does nothing, not even a sound.
            if (index != g_opt.current_page) ShowPage(index, true);
        }
        return;
    }
    if (HasAncestorClass(target, "prompt", &found)) {
        if (found->GetId() == "prompt-back") {
            VantorRmlCommon::PlayCancel();
            Vantor_RmlOptionsClose();
        } else if (found->GetId() == "prompt-next") {
            ShowPage(g_opt.current_page + 1, true);
        }
        return;
    }
    // Past the tabs and prompts, only rows of the visible page count. A click beside the rows has
    // the index -1.
    if (page_index != g_opt.current_page || row_index < 0) return;
    Row& row = g_opt.pages[page_index].rows[row_index];
    // Has to be tested before Activate: on a choice the left arrow goes back, while a click
    // elsewhere on the row goes forward. A slider reacts to its arrows here, and its track is
    // handled by the mouse button going down.
    if (HasAncestorClass(target, "arrow", &found)) {
        Adjust(row, found->IsClassSet("left") ? -1 : 1);
    } else if (row.kind != kSlider) {
        Activate(row);
    }
}

void Listener::ProcessEvent(Rml::Event& event) {
    // The listener stays registered while the document is hidden, so events have to be dropped
    // here.
    if (!g_opt.open) return;
    if (event == Rml::EventId::Keydown) {
        HandleKey(event);
        return;
    }
    const float mouse_x = event.GetParameter<float>("mouse_x", 0.0f);
    // Handled before the dialog check below, so a drag still ends if the button is released while
    // the dialog is open.
    if (event == Rml::EventId::Mouseup) {
        g_opt.drag_page = g_opt.drag_row = -1;
        return;
    }
    if (event == Rml::EventId::Mousemove) {
        // The drag goes on when the pointer leaves the track, as DragTo limits the position to its
        // ends. If a key changes the page meanwhile, the values stop following until that page is
        // back or the button is released.
        if (g_opt.drag_page == g_opt.current_page && g_opt.drag_row >= 0) {
            DragTo(g_opt.pages[g_opt.drag_page].rows[g_opt.drag_row], mouse_x);
        }
        return;
    }
    // The dialog listens to its own answers; the rows behind it must not react to the same
    // pointer.
    if (g_opt.confirm.IsOpen()) return;
    Rml::Element* target = event.GetTargetElement();
    const auto [page_index, row_index] = RowOf(target);
    if (event == Rml::EventId::Mouseover) {
        if (page_index != g_opt.current_page || row_index < 0 || !VantorRml::PointerActive()) return;
        const Page& page = g_opt.pages[page_index];
        // Passing false keeps the page from scrolling. Rows that cannot be selected leave the
        // selection where it was.
        if (IsSelectable(page.rows[row_index]) && page.selected != row_index) Select(row_index, false);
    } else if (event == Rml::EventId::Mousedown) {
        if (row_index < 0) return;
        Row& row = g_opt.pages[page_index].rows[row_index];
        // Only the track of an enabled slider starts a drag, so pressing its arrows or label does
        // not make the value jump.
        if (row.kind != kSlider || !IsEnabled(row) || !HasAncestorClass(target, "track", nullptr)) return;
        g_opt.drag_page = page_index;
        g_opt.drag_row = row_index;
        // Applied on the press itself, so a single click on the track sets the value without any
        // movement.
        DragTo(row, mouse_x);
    } else if (event == Rml::EventId::Click) {
        HandleClick(target, page_index, row_index);
    }
}

}  // namespace

// ---- row builders ----

Row Heading(const std::string& label) {
    Row row;
    row.kind = kHeading;
    row.label = label;
    return row;
}

// The getter returns an index into the choices and the setter receives one.
Row Choice(const std::string& label, TextFn help, std::vector<std::string> choices, std::function<int()> get,
           std::function<void(int)> set) {
    Row row;
    row.kind = kChoice;
    row.label = label;
    row.help = std::move(help);
    row.choices = std::move(choices);
    row.choice_get = std::move(get);
    row.choice_set = std::move(set);
    return row;
}

Row Toggle(const std::string& label, TextFn help, std::function<bool()> get, std::function<void(bool)> set,
           const std::string& off_text, const std::string& on_text) {
    // A toggle is a choice of two, with off as 0 and on as 1. Because choices wrap, both arrows
    // and Enter all flip it.
    return Choice(
        label, std::move(help), {off_text, on_text}, [get = std::move(get)] { return get() ? 1 : 0; },
        [set = std::move(set)](int index) { set(index != 0); });
}

// The geometric flag is not an argument and has to be set on the returned row. Such a row needs
// min above 0, since logarithms of its limits are taken, and a step above 1.
Row Slider(const std::string& label, TextFn help, float min, float max, float step, std::function<float()> get,
           std::function<void(float)> set, FormatFn format) {
    Row row;
    row.kind = kSlider;
    row.label = label;
    row.help = std::move(help);
    row.min = min;
    row.max = max;
    row.step = step;
    row.slider_get = std::move(get);
    row.slider_set = std::move(set);
    row.format = std::move(format);
    return row;
}

Row Action(const std::string& label, TextFn help, const std::string& action_text, std::function<void()> action) {
    Row row;
    row.kind = kAction;
    row.label = label;
    row.help = std::move(help);
    row.action_text = action_text;
    row.action = std::move(action);
    return row;
}

// The text is copied into the function, so the caller's string need not live on.
TextFn Fixed(const std::string& text) {
    return [text] { return text; };
}

// Keeps only the pointer, so the format string has to outlive the row; a literal does. It has to
// take exactly one double, and the result is cut at 63 characters.
FormatFn Format(const char* fmt) {
    return [fmt](float value) {
        char text[64];
        std::snprintf(text, sizeof text, fmt, static_cast<double>(value));
        return std::string(text);
    };
}

// The value is multiplied first: a scale of 100 shows 0.25 as 25%, and a scale of 1 suits values
// already in percent.
FormatFn Percent(float scale) {
    return [scale](float value) {
        char text[64];
        std::snprintf(text, sizeof text, "%.0f%%", static_cast<double>(value * scale));
        return std::string(text);
    };
}

// The value given to the last open, so a page builder can depend on it; it is stored before the
// pages are built.
int OpenedFrom() { return g_opt.opened_from; }

// Takes effect at the next open, when the pages are built; a menu already open keeps its own.
void SetGamePages(const GamePages& pages) { g_game_pages = pages; }

// Answering no only closes the dialog, since no action is given for it.
void Confirm(const std::string& title, std::function<void()> on_yes) {
    g_opt.confirm.Open(title, "", std::move(on_yes), nullptr);
}

// ---- host ----

bool Init(Rml::Context* context) {
    g_opt.context = context;
    if (!context) return false;
    Rml::ElementDocument* document = context->LoadDocument(kDocumentPath);
    if (!document) {
        SDL_Log("Vantor RmlUi: could not load %s", kDocumentPath);
        return false;
    }
    g_opt.tabs = document->GetElementById("tabs");
    g_opt.pages_element = document->GetElementById("pages");
    g_opt.help = document->GetElementById("help");
    g_opt.prompts = document->GetElementById("prompts");
    // Only these two are required, as BuildPages uses them unchecked. Without a help or prompts
    // element the menu works and leaves that part out.
    if (!g_opt.tabs || !g_opt.pages_element) {
        SDL_Log("Vantor RmlUi: %s is missing #tabs or #pages", kDocumentPath);
        document->Close();
        g_opt.tabs = g_opt.pages_element = g_opt.help = g_opt.prompts = nullptr;
        return false;
    }
    // Stored only once the required elements are found, so after a failed start
    // Vantor_RmlOptionsOpen sees null and returns 0.
    g_opt.document = document;
    g_opt.confirm.Attach(document, "confirm");
    // Listening on the document covers all rows through bubbling, so BuildPages can replace them
    // without registering anything again.
    for (Rml::EventId id : {Rml::EventId::Keydown, Rml::EventId::Click, Rml::EventId::Mouseover,
                            Rml::EventId::Mousedown, Rml::EventId::Mousemove, Rml::EventId::Mouseup}) {
        document->AddEventListener(id, &g_listener);
    }
    return true;
}

void Frame() {
    // A closed menu costs nothing more than this test.
    if (!g_opt.open) return;
    Page* page = CurrentPage();
    if (!page) return;
    RefreshPage(*page);
    const int selected = page->selected;
    const int count = static_cast<int>(page->rows.size());
    // Changing one setting can disable the row that is selected, so the selection is checked after
    // the refresh and moved if needed.
    if (selected < 0 || selected >= count || !IsSelectable(page->rows[selected])) {
        // Looks below first, then above: if row 2 of 5 became disabled, rows 3 and 4 are tried,
        // then 1 and 0. If none can be selected, the selection is cleared.
        int next = FindSelectable(*page, selected < 0 ? 0 : selected + 1, 1);
        if (next < 0 && selected > 0) next = FindSelectable(*page, std::min(selected, count) - 1, -1);
        Select(next, true);
    }
    // Comes after the selection has settled, so the help belongs to the row now marked.
    RefreshHelpAndPrompts();
}

// Forgets the document without closing it and returns the state to that of a menu never opened.
// Until Init succeeds again, opening returns 0.
void Shutdown() {
    g_opt.confirm.Detach();
    g_opt.context = nullptr;
    g_opt.document = nullptr;
    g_opt.tabs = g_opt.pages_element = g_opt.help = g_opt.prompts = nullptr;
    g_opt.pages.clear();
    g_opt.element_rows.clear();
    g_opt.current_page = 0;
    g_opt.opened_from = 0;
    g_opt.open = false;
    g_opt.drag_page = g_opt.drag_row = -1;
    g_opt.help_cache.clear();
    g_opt.prompt_cache.clear();
}

}  // namespace VantorRmlOptions

using namespace VantorRmlOptions;

extern "C" {

int Vantor_RmlOptionsOpen(int from) {
    if (!g_opt.document) return 0;
    g_opt.opened_from = from;
    g_opt.drag_page = g_opt.drag_row = -1;
    g_opt.help_cache.clear();
    g_opt.prompt_cache.clear();
    // A question left from the last time must not be open over pages that are about to be rebuilt.
    g_opt.confirm.Close();
    // Has to come before ShowPage, which works on the new pages and their elements.
    BuildPages();
    g_opt.open = true;
    VantorRmlCommon::ShowModal(g_opt.document, "the options menu");
    // Opens on the first page without the cursor sound, since the decide sound is played for the
    // opening.
    ShowPage(0, false);
    // Filled now so that the document does not appear with old help or prompts before the next
    // Frame.
    RefreshHelpAndPrompts();
    VantorRmlCommon::PlayDecide();
    SDL_Log("Vantor RmlUi: options open from %s", from == 1 ? "the pause menu" : "the title");
    return 1;
}

void Vantor_RmlOptionsClose(void) { CloseMenu(); }

int Vantor_RmlOptionsIsOpen(void) { return g_opt.open ? 1 : 0; }

}  // extern "C"

namespace VantorRmlOptionsTest {

// Takes the row as given, even a heading or a disabled one; the next Frame moves the selection off
// such a row.
void SelectRow(int row) { VantorRmlOptions::Select(row, true); }

}  // namespace VantorRmlOptionsTest
