// The "Event browser" window. Its buttons request jobs or forced states that
// the next game frame carries out; nothing here changes the game while the
// overlay draws.
#include "port/debug/vantor_events_window.h"

#include <imgui.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <string>

#include "port/debug/vantor_events_internal.h"

namespace VantorEvents {

namespace {

constexpr int kMaxTreeDepth = 64;  // sub-event lists of a damaged file may loop

// No event is selected at -1. These four values outlive a single draw because the window is
// rebuilt each time; ResetBrowser puts all of them back.
int g_selected = -1;
bool g_hide_flags = true;
// ImGui edits this buffer in place, so its size is fixed: 63 bytes of text and the terminator.
char g_filter[64] = "";
std::string g_copy_text;

const ImVec4 kGreen(0.45f, 0.85f, 0.50f, 1.0f);
const ImVec4 kAmber(1.0f, 0.78f, 0.35f, 1.0f);
const ImVec4 kBlue(0.60f, 0.65f, 0.90f, 1.0f);
const ImVec4 kRed(0.75f, 0.45f, 0.45f, 1.0f);
const ImVec4 kNo(0.95f, 0.45f, 0.40f, 1.0f);

// What one draw of the window works with, filled in Vantor_EventsDrawWindow and passed down by
// const reference, so the rows agree on what is allowed. The catalogue pointer is fetched again
// for each draw and is not kept past it. A why text is shown where its can flag is false.
struct Rows {
    const Catalogue* catalogue;
    bool canStart;
    const char* whyStart;
    bool canTeleport;
    const char* whyTeleport;
    std::string filter;  // lower case
};

// A tooltip that also shows over a disabled item; nothing for a null text.
void Tip(const char* text) {
    if (text && ImGui::IsItemHovered(ImGuiHoveredFlags_AllowWhenDisabled | ImGuiHoveredFlags_ForTooltip))
        ImGui::SetTooltip("%s", text);
}

// Indexes without a range check. Roots and top-level ids go through Known first; ids in a children
// list are followed as they stand, so the catalogue must hold only valid ones there.
const Event& Ev(const Rows& rows, int event) { return rows.catalogue->events[size_t(event)]; }

bool Known(const Rows& rows, int event) {
    return event >= 0 && size_t(event) < rows.catalogue->events.size();
}

// False for an event with neither sub-events nor a program, which the hide switch then leaves out.
// An event with children counts as shown, so hiding one never cuts off a branch below it.
bool Shown(const Event& ev) { return !ev.children.empty() || ev.hasPrograms; }

// Call ImGui::EndTable only after a true result. The first three columns share the spare width by
// weight, 1.3 to 2.4 to 1.6; the last two are sized in font heights and so grow with the text.
// EventCells relies on this column order.
bool BeginEventTable(const char* id) {
    const float fs = ImGui::GetFontSize();
    if (!ImGui::BeginTable(id, 5,
                           ImGuiTableFlags_Resizable | ImGuiTableFlags_RowBg | ImGuiTableFlags_BordersInnerV |
                               ImGuiTableFlags_SizingStretchProp))
        return false;
    ImGui::TableSetupColumn("Event", ImGuiTableColumnFlags_WidthStretch, 1.3f);
    ImGui::TableSetupColumn("Starts on", ImGuiTableColumnFlags_WidthStretch, 2.4f);
    ImGui::TableSetupColumn("Does", ImGuiTableColumnFlags_WidthStretch, 1.6f);
    ImGui::TableSetupColumn("State", ImGuiTableColumnFlags_WidthFixed, 6.0f * fs);
    ImGui::TableSetupColumn("", ImGuiTableColumnFlags_WidthFixed, 5.5f * fs);
    ImGui::TableHeadersRow();
    return true;
}

// Both tests must pass: the filter occurs somewhere in searchText, and the switch does not hide
// the event. The filter arrives in lower case and find compares bytes, so searchText has to be in
// lower case as well.
bool Matches(const Rows& rows, int event) {
    const Event& ev = Ev(rows, event);
    if (!rows.filter.empty() && (ev.searchText.empty() || ev.searchText.find(rows.filter) == std::string::npos))
        return false;
    return !g_hide_flags || Shown(ev);
}

// Counts the event itself and the matches below it. At depth 64 the event is still tested but its
// children are not followed, which ends the recursion when a list leads back to itself.
int CountMatches(const Rows& rows, int event, int depth = 0) {
    int count = Matches(rows, event) ? 1 : 0;
    if (depth < kMaxTreeDepth)
        for (int child : Ev(rows, event).children) count += CountMatches(rows, child, depth + 1);
    return count;
}

// Gives the conditions as plain text, where DrawDetails judges them live, and asks
// DescribePrograms for the form without arguments.
void EventTooltip(const Catalogue& catalogue, int event) {
    if (!ImGui::BeginItemTooltip()) return;
    const Event& ev = catalogue.events[size_t(event)];
    ImGui::Text("ev%d", event);
    if (ev.chapter >= 0) {
        ImGui::SameLine();
        ImGui::TextDisabled("%s", ChapterLabel(ev.chapter));
    }
    if (ev.isChapterStart)
        ImGui::TextDisabled("The Hour's start: what a new game in it runs.");
    else if (ev.isChapterSetup)
        ImGui::TextDisabled("The Hour's set-up: runs as soon as its start has.");
    ImGui::SeparatorText("Opens on");
    ImGui::TextUnformatted(DescribeConditions(event, kOpen).c_str());
    const std::string closes = DescribeConditions(event, kClose);
    // rfind from position 0 can match only at the very start, so this asks whether the text begins
    // with that word. If it does, the section is left out.
    if (closes.rfind("nothing", 0) != 0) {
        ImGui::SeparatorText("Closes on");
        ImGui::TextUnformatted(closes.c_str());
    }
    ImGui::SeparatorText("Programs");
    ImGui::PushTextWrapPos(40.0f * ImGui::GetFontSize());
    ImGui::TextUnformatted(DescribePrograms(event, false).c_str());
    ImGui::PopTextWrapPos();
    if (ev.place.area < 0 && ev.goPlace.area >= 0) {
        ImGui::Separator();
        ImGui::TextDisabled("No place of its own; Go takes her to %s.", DescribePlace(ev.goPlace).c_str());
    }
    ImGui::TextDisabled("Click for everything, with the arguments.");
    ImGui::EndTooltip();
}

// The state is read once, so the three state items judge the same value. A negative state is in
// none of their lists, which greys them all and leaves only the copy usable.
void EventContextMenu(int event) {
    if (!ImGui::BeginPopupContextItem()) return;
    const int state = StateOf(event);
    ImGui::TextDisabled("ev%d%s%s", event, state >= 0 ? " -- " : "", state >= 0 ? StateName(state) : "");
    ImGui::Separator();
    auto in = [state](std::initializer_list<int> states) {
        return std::find(states.begin(), states.end(), state) != states.end();
    };
    // The lists differ by state. In 5 this item and "Waiting again" can be chosen but "Mark as
    // ended" cannot; in 6 only "Waiting again" can; in 1, 2 and 3 none of the three.
    if (ImGui::MenuItem("Start now", nullptr, false, in({0, 4, 5, 7, 8}))) ForceStart(event);
    Tip("Run it without its open conditions -- the ROM's forced start\n(EV_SET_STATE 1), applied in the next "
        "frame's event pass.\nWhat it expects (a room, a ghost, an NPC) is not set up for it.");
    if (ImGui::MenuItem("Mark as ended", nullptr, false, in({0, 4, 7, 8}))) ForceEnd(event);
    Tip("Set it to ended without running it, so whatever waits on it\ncan go ahead.");
    if (ImGui::MenuItem("Waiting again", nullptr, false, in({4, 5, 6, 7, 8}))) Rearm(event);
    Tip("Put it back to waiting for its open conditions, so it can\nhappen again.");
    ImGui::Separator();
    if (ImGui::MenuItem("Copy id")) ImGui::SetClipboardText(std::to_string(event).c_str());
    ImGui::EndPopup();
}

// IsArmed is asked before the state's name is looked up, so an armed event reads "armed" whatever
// that name is. A negative state leaves the cell empty.
void StateCell(int event) {
    const int state = StateOf(event);
    if (state < 0) return;
    if (IsArmed(event)) {
        ImGui::TextColored(kGreen, "armed");
        return;
    }
    const char* name = StateName(state);
    switch (state) {
    case 1:
    case 2:
    case 3: ImGui::TextColored(kAmber, "%s", name); break;
    case 4:
    case 7:
    case 8: ImGui::TextColored(kBlue, "%s", name); break;
    case 5: ImGui::TextDisabled("%s", name); break;
    case 6: ImGui::TextColored(kRed, "%s", name); break;
    default: ImGui::TextUnformatted(name); break;
    }
}

// Fills columns 1 to 4 of the row that RowNode has begun; column 0 already holds the tree node.
void EventCells(const Rows& rows, int event) {
    const Event& ev = Ev(rows, event);
    ImGui::TableSetColumnIndex(1);
    ImGui::TextUnformatted(ev.summary.c_str());
    ImGui::TableSetColumnIndex(2);
    ImGui::TextUnformatted(ev.tags.c_str());
    ImGui::TableSetColumnIndex(3);
    StateCell(event);
    ImGui::TableSetColumnIndex(4);
    // The Jump and Go labels repeat from row to row and ImGui tells widgets apart by id, so the
    // event number is pushed around them.
    ImGui::PushID(event);
    if (ev.chapter >= 0) {
        ImGui::BeginDisabled(!rows.canStart);
        if (ImGui::SmallButton("Jump")) JumpToEvent(event);
        // The button is still the last item after this call, so the tooltip belongs to it. Tip
        // also reacts to disabled items, which lets a greyed button explain itself through
        // whyStart.
        ImGui::EndDisabled();
        Tip(rows.canStart ? "A new game in this Hour, loaded straight where this\nevent starts, with everything it "
                            "waits on settled."
                          : rows.whyStart);
        ImGui::SameLine();
    }
    const bool has_place = ev.goPlace.area >= 0;
    // Two separate reasons can grey this button, and the missing place is explained first. The
    // test is on goPlace and not on place, so an event with only an inherited place can still be
    // used.
    ImGui::BeginDisabled(!rows.canTeleport || !has_place);
    if (ImGui::SmallButton("Go")) TeleportToEvent(event);
    ImGui::EndDisabled();
    if (!has_place) {
        Tip("Its conditions name no place to go to.");
    } else if (rows.canTeleport) {
        const std::string text = "Take her to " + DescribePlace(ev.goPlace) +
                                 " in the game as it stands\n(into the other world: the game is reloaded there).";
        Tip(text.c_str());
    } else {
        Tip(rows.whyTeleport);
    }
    ImGui::PopID();
}

// The row's node: selection, tooltip and context menu; true when open.
bool RowNode(const Rows& rows, int event, const char* label, ImGuiTreeNodeFlags flags) {
    ImGui::TableNextRow();
    ImGui::TableSetColumnIndex(0);
    if (event == g_selected) flags |= ImGuiTreeNodeFlags_Selected;
    // The id comes from the event number and not from the label, so a node stays open when its
    // label changes. Unless the flags hold NoTreePushOnOpen, a true result means the caller owes a
    // TreePop.
    const bool open = ImGui::TreeNodeEx(reinterpret_cast<void*>(intptr_t(event)), flags | ImGuiTreeNodeFlags_SpanAvailWidth,
                                        "%s", label);
    // A click that folds or unfolds the node leaves the selection alone; any other click on it
    // selects the event.
    if (ImGui::IsItemClicked() && !ImGui::IsItemToggledOpen()) g_selected = event;
    // The tooltip and the context menu both attach to the last item, so they must come before
    // EventCells submits the row's other widgets.
    EventTooltip(*rows.catalogue, event);
    EventContextMenu(event);
    EventCells(rows, event);
    return open;
}

// The filtered view is flat: a match becomes a row without its parents, and the walk goes on below
// an event that does not match. The flags ask for no tree push, so no TreePop is due and the
// result of RowNode can be dropped.
void MatchRows(const Rows& rows, int event, int depth = 0) {
    if (Matches(rows, event)) {
        const std::string label = Format("ev%d", event);
        RowNode(rows, event, label.c_str(), ImGuiTreeNodeFlags_Leaf | ImGuiTreeNodeFlags_NoTreePushOnOpen);
    }
    if (depth < kMaxTreeDepth)
        for (int child : Ev(rows, event).children) MatchRows(rows, child, depth + 1);
}

void EventNode(const Rows& rows, int event, const std::string& label, int depth = 0) {
    const Event& ev = Ev(rows, event);
    if (g_hide_flags && !Shown(ev)) return;
    // At the depth limit an event with children is drawn as a leaf too. A leaf pushes nothing, so
    // it must return before TreePop.
    const bool leaf = ev.children.empty() || depth >= kMaxTreeDepth;
    ImGuiTreeNodeFlags flags = ImGuiTreeNodeFlags_OpenOnArrow | ImGuiTreeNodeFlags_OpenOnDoubleClick;
    if (leaf) flags |= ImGuiTreeNodeFlags_Leaf | ImGuiTreeNodeFlags_NoTreePushOnOpen;
    const bool open = RowNode(rows, event, label.c_str(), flags);
    if (leaf || !open) return;
    for (int child : ev.children) {
        const Event& sub = Ev(rows, child);
        // A group for an area has an area but no rect, and has sub-events. With area 47, rect -1
        // and children the label starts with "Area 47"; with rect 0 it is the plain id.
        const bool area = sub.place.rect < 0 && sub.place.area >= 0 && !sub.children.empty();
        EventNode(rows, child, area ? Format("Area %d  ev%d", sub.place.area, child) : Format("ev%d", child), depth + 1);
    }
    ImGui::TreePop();
}

bool IsChapterRoot(const Catalogue& catalogue, int event) {
    return std::find(std::begin(catalogue.chapterRoot), std::end(catalogue.chapterRoot), event) !=
           std::end(catalogue.chapterRoot);
}

void StoryTab(const Rows& rows) {
    const Catalogue& c = *rows.catalogue;
    if (rows.filter.empty() && Known(rows, c.setupRoot) && BeginEventTable("##setup")) {
        // Chapter roots can be among these children; they are passed over because the loop below
        // gives them headers of their own.
        for (int child : Ev(rows, c.setupRoot).children)
            if (!IsChapterRoot(c, child)) EventNode(rows, child, Format("New game  ev%d", child));
        ImGui::EndTable();
    }
    for (int i = 0; i < 15; ++i) {
        const int root = c.chapterRoot[i];
        // Passed over before PushID, so the id stack stays balanced.
        if (!Known(rows, root)) continue;
        ImGui::PushID(i);
        if (!rows.filter.empty()) {
            // Counted first, so that a chapter without a match gets neither a heading nor an empty
            // table.
            int count = Matches(rows, root) ? 1 : 0;
            for (int child : Ev(rows, root).children) count += CountMatches(rows, child);
            if (count > 0) {
                ImGui::SeparatorText(ChapterLabel(i));
                if (BeginEventTable("##matches")) {
                    MatchRows(rows, root);
                    ImGui::EndTable();
                }
            }
            ImGui::PopID();
            continue;
        }
        // Only the part from ### on forms the id, so the header keeps its open state when the
        // "(playing)" note comes or goes. PushID(i) keeps the chapters apart.
        const std::string header =
            Format("%s%s###chapter", ChapterLabel(i), i == CurrentChapter() ? "   (playing)" : "");
        if (ImGui::CollapsingHeader(header.c_str())) {
            ImGui::BeginDisabled(!rows.canStart);
            if (ImGui::Button("Start from the beginning")) StartChapter(i);
            ImGui::EndDisabled();
            Tip(rows.canStart ? "A new game in this Hour, from its start event: NL3's\nchapter select, as the start "
                                "point window warps."
                              : rows.whyStart);
            ImGui::SameLine();
            ImGui::TextDisabled("ev%d", root);
            if (BeginEventTable("##chapter")) {
                // Only children with sub-events, other than the start, take a number. A start, a
                // childless event and two groups give Start, a plain id, Part 1 and Part 2. Events
                // with children are never hidden, so the visible numbers have no gaps.
                int part = 0;
                for (int child : Ev(rows, root).children) {
                    const Event& ev = Ev(rows, child);
                    std::string label;
                    if (ev.isChapterStart)
                        label = Format("Start  ev%d", child);
                    else if (ev.children.empty())
                        label = Format("ev%d", child);
                    else
                        label = Format("Part %d  ev%d", ++part, child);
                    EventNode(rows, child, label);
                }
                ImGui::EndTable();
            }
        }
        ImGui::PopID();
    }
}

void RoomsTab(const Rows& rows) {
    ImGui::TextDisabled("Examine points, doors and pick-ups, a group per area. They run in every Hour; their "
                        "conditions say which.");
    // ImGui wants EndChild whatever BeginChild returns, whereas EndTable goes only with a table
    // that was opened.
    if (ImGui::BeginChild("##rooms")) {
        const int root = rows.catalogue->roomRoot;
        if (Known(rows, root) && BeginEventTable("##room_events")) {
            if (!rows.filter.empty()) {
                MatchRows(rows, root);
            } else {
                for (int child : Ev(rows, root).children) {
                    const Place& p = Ev(rows, child).place;
                    EventNode(rows, child,
                              p.rect < 0 && p.area >= 0 ? Format("Area %d  ev%d", p.area, child) : Format("ev%d", child));
                }
            }
            ImGui::EndTable();
        }
    }
    ImGui::EndChild();
}

void SharedTab(const Rows& rows) {
    ImGui::TextDisabled("The bed, the ways between the worlds, and the trees of no Hour or area.");
    if (ImGui::BeginChild("##shared")) {
        if (BeginEventTable("##shared")) {
            for (int event : rows.catalogue->topLevel) {
                if (!Known(rows, event)) continue;
                if (!rows.filter.empty())
                    MatchRows(rows, event);
                else
                    EventNode(rows, event, event == 1 ? Format("Everywhere  ev%d", event) : Format("ev%d", event));
            }
            ImGui::EndTable();
        }
    }
    ImGui::EndChild();
}

// Draws the groups and appends the same wording to copy. Groups are alternatives joined by "or",
// and an empty group holds at once. With no groups, only the title appears.
void DrawJudged(const char* title, const std::vector<std::vector<LiveCond>>& groups, std::string& copy) {
    ImGui::TextUnformatted(title);
    copy += "\n";
    copy += title;
    for (size_t g = 0; g < groups.size(); ++g) {
        if (g > 0) {
            ImGui::TextDisabled("  or");
            copy += "\n  or";
        }
        if (groups[g].empty()) {
            ImGui::TextDisabled("    nothing (at once)");
            copy += "\n    nothing (at once)";
            continue;
        }
        for (const LiveCond& c : groups[g]) {
            // Each verdict text is three characters wide, so the conditions line up in the copied
            // text. A value other than 1 or 0 counts as not judged.
            const char* verdict = c.verdict == 1 ? "yes" : c.verdict == 0 ? " no" : "  ?";
            const ImVec4 colour = c.verdict == 1   ? kGreen
                                  : c.verdict == 0 ? kNo
                                                   : ImGui::GetStyleColorVec4(ImGuiCol_TextDisabled);
            ImGui::TextColored(colour, "    %s", verdict);
            ImGui::SameLine();
            ImGui::TextUnformatted(c.text.c_str());
            copy += "\n    ";
            copy += verdict;
            copy += " " + c.text;
        }
    }
}

void DrawDetails(const Catalogue& catalogue) {
    // The selection is kept between draws while the catalogue is fetched anew, so the id has to be
    // checked against the present size.
    if (g_selected < 0 || size_t(g_selected) >= catalogue.events.size()) {
        ImGui::TextDisabled("Click an event to see all of it here.");
        return;
    }
    // Kept in a local because Parent and Clear change g_selected further down; this draw finishes
    // with the old event.
    const int event = g_selected;
    const Event& ev = catalogue.events[size_t(event)];
    std::string header = Format("ev%d", event);
    if (ev.chapter >= 0) header += std::string("  (") + ChapterLabel(ev.chapter) + ")";
    const int state = StateOf(event);
    if (state >= 0)
        header += Format("\nstate: %s (%d), ran %d time(s)%s", StateName(state), state, RunCount(event),
                         IsArmed(event) ? ", armed" : "");
    header += Format("\nparent: ev%d   sub-events: %d", ev.parent, int(ev.children.size()));
    if (!ev.children.empty()) {
        header += " (";
        for (size_t i = 0; i < ev.children.size(); ++i) header += Format(i ? ", ev%d" : "ev%d", ev.children[i]);
        header += ")";
    }
    if (ev.goPlace.area >= 0) {
        header += "\ngo: " + DescribePlace(ev.goPlace);
        if (ev.place.area < 0) header += " (inherited)";
    }
    const std::string programs = DescribePrograms(event, true);

    // The text is built further down, so the button copies what an earlier draw left in
    // g_copy_text.
    if (ImGui::SmallButton("Copy")) ImGui::SetClipboardText(g_copy_text.c_str());
    Tip("Copy all of this, the judgement included, to paste in a note\nor a bug report.");
    ImGui::SameLine();
    if (ImGui::SmallButton("Parent") && ev.parent >= 0) g_selected = ev.parent;
    ImGui::SameLine();
    if (ImGui::SmallButton("Clear")) g_selected = -1;
    ImGui::SameLine();
    ImGui::TextDisabled("(conditions judged now: yes / no; ? not judged here)");

    if (ImGui::BeginChild("##details_text", ImVec2(0, 0), ImGuiChildFlags_None, ImGuiWindowFlags_HorizontalScrollbar)) {
        ImGui::TextUnformatted(header.c_str());
        // The assignment starts the text afresh; everything after it appends. Without it the copy
        // would grow with each draw.
        g_copy_text = header + "\n";
        ImGui::Spacing();
        DrawJudged("opens on:", JudgeConditions(event, kOpen), g_copy_text);
        DrawJudged("closes on:", JudgeConditions(event, kClose), g_copy_text);
        ImGui::Spacing();
        ImGui::TextUnformatted(programs.c_str());
        g_copy_text += "\n\n" + programs;
    }
    ImGui::EndChild();
}

}  // namespace

void ResetBrowser() {
    g_selected = -1;
    g_hide_flags = true;
    g_filter[0] = '\0';
    g_copy_text.clear();
}

int SelectedEvent() { return g_selected; }

void SetBrowserFilter(const char* text) {
    // Cuts the text to the 63 bytes the buffer can hold and terminates it; null clears the filter.
    // Going through %s keeps percent signs literal.
    std::snprintf(g_filter, sizeof g_filter, "%s", text ? text : "");
}

}  // namespace VantorEvents

void Vantor_EventsDrawWindow(bool* open) {
    using namespace VantorEvents;
    if (open == nullptr || !*open) return;
    const float fs = ImGui::GetFontSize();
    ImGui::SetNextWindowSize(ImVec2(62.0f * fs, 44.0f * fs), ImGuiCond_FirstUseEver);
    // False when the window is collapsed or fully clipped; End is due all the same.
    if (!ImGui::Begin("Event browser", open)) {
        ImGui::End();
        return;
    }
    ImGui::TextWrapped("%s", Status().c_str());
    if (Busy()) {
        if (CanProceed()) {
            if (ImGui::SmallButton("Teleport anyway")) Proceed();
            Tip("Do not wait for the event program that is running. The\nroom change cuts it short, so expect it to "
                "misbehave.");
            ImGui::SameLine();
        }
        if (ImGui::SmallButton("Cancel")) Cancel();
    }
    const Place here = PlayerPlace();
    if (here.area < 0)
        ImGui::TextDisabled("Not in a game.");
    else
        ImGui::TextDisabled("Playing %s, %s, %s", ChapterLabel(CurrentChapter()), DescribePlace(here).c_str(),
                            CurrentWorld() == 1 ? "real world" : "dream");

    // Zeroed first, so the why texts are null until the checks fill them, and Tip shows nothing
    // for null.
    Rows rows{};
    rows.canStart = CanStartChapter(&rows.whyStart);
    rows.canTeleport = CanTeleport(&rows.whyTeleport);
    rows.catalogue = GetCatalogue();
    if (rows.catalogue == nullptr) {
        ImGui::Separator();
        ImGui::TextWrapped("The event list is read out of the game's event file, which a game loads. Start an Hour "
                           "(or any game) and it fills in; it stays up at the title.");
        ImGui::Separator();
        for (int i = 0; i < 15; ++i) {
            ImGui::PushID(i);
            // Five buttons to a row: SameLine is skipped for 0, 5 and 10, so a new row begins
            // there.
            if (i % 5 != 0) ImGui::SameLine();
            ImGui::BeginDisabled(!rows.canStart);
            if (ImGui::Button(ChapterLabel(i))) StartChapter(i);
            ImGui::EndDisabled();
            Tip(rows.canStart ? "A new game in this Hour, from its start event." : rows.whyStart);
            ImGui::PopID();
        }
        ImGui::End();
        return;
    }

    ImGui::SetNextItemWidth(16.0f * fs);
    ImGui::InputTextWithHint("##filter", "Filter: ev438, movie, area 47, examine...", g_filter, sizeof g_filter);
    ImGui::SameLine();
    ImGui::Checkbox("Hide flags", &g_hide_flags);
    Tip("Hide events with no program and no sub-events: markers other\nevents test, with nothing to see.");
    if (!rows.catalogue->live) {
        ImGui::SameLine();
        ImGui::TextDisabled("(event file from the last game)");
    }
    rows.filter = g_filter;
    // tolower is defined only for unsigned char values and EOF, and a plain char may be negative,
    // hence the cast.
    for (char& ch : rows.filter) ch = char(std::tolower(static_cast<unsigned char>(ch)));

    // Leaves 14 font heights for the details, but the list never gets less than 6. With font size
    // 10, spacing 4 and 600 free, it gets 456; with 150 free, it gets 60.
    const float list_height =
        std::max(ImGui::GetContentRegionAvail().y - 14.0f * fs - ImGui::GetStyle().ItemSpacing.y, 6.0f * fs);
    if (ImGui::BeginChild("##list", ImVec2(0, list_height))) {
        if (ImGui::BeginTabBar("##events")) {
            if (ImGui::BeginTabItem("Story")) {
                if (ImGui::BeginChild("##story")) StoryTab(rows);
                ImGui::EndChild();
                ImGui::EndTabItem();
            }
            if (ImGui::BeginTabItem("Rooms")) {
                RoomsTab(rows);
                ImGui::EndTabItem();
            }
            if (ImGui::BeginTabItem("Shared")) {
                SharedTab(rows);
                ImGui::EndTabItem();
            }
            ImGui::EndTabBar();
        }
    }
    ImGui::EndChild();
    ImGui::SeparatorText("Details");
    // Drawn after the list, so a row clicked in this draw already shows its details.
    if (ImGui::BeginChild("##details")) DrawDetails(*rows.catalogue);
    ImGui::EndChild();
    ImGui::End();
}
