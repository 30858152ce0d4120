// The save transfer wizard's window: its steps, the reading of both sides,
// the reasons it cannot go on, the selection and slot assignment, and the
// slot cards.
#include "vantor/vantor_ui_saves.h"

#include <imgui.h>

#include <algorithm>
#include <system_error>

#include "vantor/vantor_save_region.h"
#include "vantor/vantor_ui_save_preview.h"
#include "vantor/vantor_ui_saves_internal.h"

namespace VantorUiSaves {

namespace fs = std::filesystem;
using VantorSave::SlotInfo;
using VantorSave::StorageKind;

// The whole state of the wizard, shared by the step pages, Refresh and Unavailable. No lock guards
// it here, unlike g_pick, which has its own mutex.
State g_saves;
// True while a file dialog is pending. Draw then disables the page, Unavailable gives a reason to
// wait, and IsOpen stays true even with the window closed.
std::atomic<bool> g_picking{false};
Pick g_pick;

namespace {

// Optional: while it is null, Unavailable skips the card check.
bool (*g_card_in_use)() = nullptr;

constexpr int kRegionOrder[] = {VantorSave::kJapan, VantorSave::kUsa, VantorSave::kEurope};

bool SlotUsable(const SlotInfo& slot) { return slot.used && slot.problem.empty(); }

// Whether source slot k may be chosen.
bool Selectable(int k) { return g_saves.source_ok && SlotUsable(g_saves.source.folder.slots[static_cast<size_t>(k)]); }

// The console-side path: an extracted folder holding exactly one region's
// save directory is read through it.
fs::path ConsolePath() {
    const fs::path e = PathOf(g_saves.external);
    if (g_saves.ps2_kind != StorageKind::Directory) return e;
    // The error_code overloads make an unreadable path count as absent instead of throwing in the
    // middle of a frame.
    std::error_code ec;
    for (int region : kRegionOrder) {
        // A regular file with the region's directory name marks the chosen folder as the save
        // directory itself, so there is no descent. All regions get this test before any subfolder
        // is considered.
        if (fs::is_regular_file(e / VantorSave::RegionFolder(region), ec)) return e;
    }
    std::vector<int> found;
    for (int region : kRegionOrder) {
        if (fs::is_directory(e / VantorSave::RegionFolder(region), ec)) found.push_back(region);
    }
    // With only the European subfolder present, that one is returned. With two regions, or none,
    // the choice would be a guess, so the folder goes on as picked.
    return found.size() == 1 ? e / VantorSave::RegionFolder(found[0]) : e;
}

// In automatic mode this yields the slot's own rate, where SourceRate yields 0. The other two
// modes force 25 or 30 for all slots alike.
uint32_t SlotSourceRate(const SlotInfo& slot) {
    return g_saves.source_clock == 0 ? slot.rate : g_saves.source_clock == 1 ? 25u : 30u;
}

const char* StepTitle(int step) {
    static const char* const kTitles[] = {"Choose direction", "Choose PS2 storage", "Select saves and slots",
                                          "Choose PS2 region", "Choose output format"};
    return kTitles[std::clamp(step, 0, 4)];
}

// Refers to the item submitted just before the call. Disabled items count as hovered too, so a
// greyed-out button can still explain itself.
void Tooltip(const char* text) {
    if (text && *text && ImGui::IsItemHovered(ImGuiHoveredFlags_AllowWhenDisabled)) ImGui::SetTooltip("%s", text);
}

// A large button showing a title and a body, split at the first blank line.
bool ChoiceCard(const char* text, float width, float height) {
    ImGui::PushStyleVar(ImGuiStyleVar_FrameRounding, 8.0f);
    ImGui::PushStyleVar(ImGuiStyleVar_FrameBorderSize, 0.0f);
    // The button's own label is made transparent, because title and body are drawn by hand further
    // down, each centred by itself. The full text still serves as the widget ID, so cards shown in
    // one window need different texts.
    ImGui::PushStyleColor(ImGuiCol_Text, ImVec4(0, 0, 0, 0));
    const bool clicked = ImGui::Button(text, ImVec2(width, height));
    ImGui::PopStyleColor();
    ImGui::PopStyleVar(2);
    const std::string all = text;
    const size_t split = all.find("\n\n");
    const std::string title = split == std::string::npos ? all : all.substr(0, split);
    const std::string body = split == std::string::npos ? std::string() : all.substr(split + 2);
    const ImVec2 min = ImGui::GetItemRectMin();
    const ImVec2 size = ImGui::GetItemRectSize();
    ImDrawList* list = ImGui::GetWindowDrawList();
    // Must be fetched after PopStyleColor; before it, this would be the transparent colour.
    const ImU32 colour = ImGui::GetColorU32(ImGuiCol_Text);
    const float title_width = ImGui::CalcTextSize(title.c_str()).x;
    // The title sits at 26% and the body at 60% of the height, so on a 110 pixel card they start
    // 28.6 and 66 pixels down.
    list->AddText(ImVec2(min.x + (size.x - title_width) * 0.5f, min.y + size.y * 0.26f), colour, title.c_str());
    if (!body.empty()) {
        const float body_width = ImGui::CalcTextSize(body.c_str()).x;
        list->AddText(ImVec2(min.x + (size.x - body_width) * 0.5f, min.y + size.y * 0.60f), colour, body.c_str());
    }
    return clicked;
}

// Clearing `initialized` makes Draw call Refresh before it shows a step other than 0, so both
// sides are read again for the new choice.
void ClearChoices() {
    ClearSelection();
    g_saves.initialized = false;
}

void DirectionStep() {
    ImGui::TextUnformatted("Where would you like to send your saves?");
    ImGui::Spacing();
    const float available = ImGui::GetContentRegionAvail().x;
    const bool side_by_side = available >= 650.0f;
    const float width = side_by_side ? (available - ImGui::GetStyle().ItemSpacing.x) / 2.0f : available;
    for (int card = 0; card < 2; ++card) {
        if (card == 1 && side_by_side) ImGui::SameLine();
        const bool exporting = card == 1;
        const char* text = exporting ? "Export to PS2\n\nTake your PC progress to a memory card"
                                     : "Import to PC\n\nBring your PS2 progress to this PC";
        // Going on rather than returning keeps the second card drawn in the frame in which the
        // first is clicked.
        if (!ChoiceCard(text, width, 110.0f)) continue;
        g_saves.external.clear();
        g_saves.output.clear();
        g_saves.message.clear();
        ClearChoices();
        g_saves.exporting = exporting;
        g_saves.output_region = VantorSave::kEurope;
        g_saves.output_archive = 0;
        // An export starts with a new file as its target, which Refresh accepts without a path. An
        // import needs a path first.
        g_saves.ps2_kind = exporting ? StorageKind::NewFile : StorageKind::ExistingFile;
        if (exporting) SuggestOutput();
        // Step 1, the choice of storage, belongs to import only; an export goes straight to the
        // slot selection.
        g_saves.step = exporting ? 2 : 1;
    }
}

void StorageStep(SDL_Window* window) {
    ImGui::TextUnformatted("Choose where your PS2 saves are stored");
    ImGui::Spacing();
    const float width = ImGui::GetContentRegionAvail().x;
    for (int card = 0; card < 2; ++card) {
        const bool folder = card == 1;
        const char* text = folder ? "Open a save folder\n\nUse extracted PS2 save files"
                                  : "Open a card or save archive\n\nPCSX2 / OPL card or single-game save archive";
        if (!ChoiceCard(text, width, 110.0f)) continue;
        // The old path is dropped before the kind changes, since ConsolePath and Refresh interpret
        // the path by that kind: a card file must not be read as a folder.
        g_saves.external.clear();
        g_saves.message.clear();
        ClearChoices();
        g_saves.ps2_kind = folder ? StorageKind::Directory : StorageKind::ExistingFile;
        Browse(window, folder ? Dialog::OpenFolder : Dialog::OpenFile);
    }
}

// The warning mark of a slot: its problem in red, else its notice in amber.
void WarningMark(const SlotInfo& slot) {
    const float side = ImGui::GetFrameHeight();
    const std::string& text = slot.problem.empty() ? slot.notice : slot.problem;
    if (text.empty()) {
        // Takes the same space as the mark, so the picture and text of a slot without a warning
        // line up with those of the other cards.
        ImGui::Dummy(ImVec2(side, side));
        return;
    }
    const ImU32 colour = slot.problem.empty() ? IM_COL32(220, 170, 35, 255) : IM_COL32(220, 55, 45, 255);
    // The IDs "warning" and "Save issue" repeat on each card; the PushID and the child window in
    // Rows keep them apart. Hovering shows the text briefly, while a click keeps it open in a
    // popup.
    if (ImGui::InvisibleButton("warning", ImVec2(side, side))) ImGui::OpenPopup("Save issue");
    const ImVec2 min = ImGui::GetItemRectMin();
    const ImVec2 max = ImGui::GetItemRectMax();
    ImDrawList* list = ImGui::GetWindowDrawList();
    list->AddTriangleFilled(ImVec2(min.x, max.y), max, ImVec2((min.x + max.x) * 0.5f, min.y), colour);
    const ImVec2 mark = ImGui::CalcTextSize("!");
    list->AddText(ImVec2((min.x + max.x - mark.x) * 0.5f, max.y - mark.y), IM_COL32(255, 255, 255, 255), "!");
    if (ImGui::IsItemHovered()) {
        ImGui::BeginTooltip();
        ImGui::PushTextWrapPos(ImGui::GetFontSize() * 28.0f);
        ImGui::TextUnformatted(text.c_str());
        ImGui::PopTextWrapPos();
        ImGui::EndTooltip();
    }
    if (ImGui::BeginPopup("Save issue")) {
        ImGui::PushTextWrapPos(ImGui::GetFontSize() * 28.0f);
        ImGui::TextUnformatted(text.c_str());
        ImGui::PopTextWrapPos();
        ImGui::EndPopup();
    }
}

void SlotText(const SlotInfo& slot) {
    ImGui::BeginGroup();
    // Tested before `used`, so such a slot shows only its title and no owner or chapter. The test
    // depends on the exact string: a title worded differently would fall through to the branches
    // below.
    if (slot.title == "Unavailable save") {
        ImGui::TextDisabled("%s", slot.title.c_str());
    } else if (slot.used) {
        ImGui::TextUnformatted(slot.owner.c_str());
        ImGui::Text("Chapter %u / Room %d", slot.chapter, slot.room);
        ImGui::TextDisabled("%02u:%02u:%02u", slot.hours, slot.minutes, slot.seconds);
    } else {
        ImGui::TextDisabled("Empty slot");
    }
    ImGui::EndGroup();
}

// The caller checks Selectable first. A save being selected gets the first free empty slot from
// AssignEmptySlots; one being deselected gives its destination up for others.
void ToggleSelection(int k) {
    g_saves.selected[k] = !g_saves.selected[k];
    if (!g_saves.selected[k]) g_saves.destination[k] = -1;
    AssignEmptySlots();
}

void DestinationCombo(int k) {
    const auto& targets = g_saves.target.folder.slots;
    ImGui::SetNextItemWidth(145.0f);
    ImGui::BeginDisabled(!g_saves.selected[k]);
    const int chosen = g_saves.destination[k];
    const std::string preview = chosen < 0 ? "Choose slot" : "Slot " + std::to_string(chosen + 1);
    char label[32];
    // The part after ## is not displayed but makes the ID differ per row: both "Destination##0"
    // and "Destination##1" read "Destination".
    SDL_snprintf(label, sizeof label, "Destination##%d", k);
    if (ImGui::BeginCombo(label, preview.c_str())) {
        // Occupied slots are offered as well, so replacing a save is an explicit choice here.
        // Picking a slot that another save already has is not prevented at this point; Unavailable
        // reports it.
        for (int i = 0; i < VantorSave::kSaveSlots; ++i) {
            const bool used = targets[static_cast<size_t>(i)].used;
            const std::string item = "Slot " + std::to_string(i + 1) + (used ? " (replace)" : " (empty)");
            if (ImGui::Selectable(item.c_str(), chosen == i)) g_saves.destination[k] = i;
            if (used) Tooltip(targets[static_cast<size_t>(i)].title.c_str());
        }
        ImGui::EndCombo();
    }
    ImGui::EndDisabled();
}

// The five slot cards of one side.
void Rows(bool source_side) {
    const auto& sources = g_saves.source.folder.slots;
    const auto& targets = g_saves.target.folder.slots;
    for (int k = 0; k < VantorSave::kSaveSlots; ++k) {
        // Gives the two sides separate IDs, 2 and 12 for the third card, which holds as long as
        // there are at most 10 slots.
        ImGui::PushID(source_side ? k : k + 10);
        int incoming = -1;
        if (!source_side) {
            for (int s = 0; s < VantorSave::kSaveSlots; ++s) {
                // The loop does not stop at a match: if saves 1 and 3 both aim at this slot, the
                // card shows 3 until the user resolves the clash.
                if (g_saves.selected[s] && g_saves.destination[s] == k) incoming = s;
            }
        }
        const SlotInfo& own = source_side ? sources[static_cast<size_t>(k)] : targets[static_cast<size_t>(k)];
        // A destination card previews the save that will arrive, while its warning mark and the
        // Replace or Add text still go by the slot's present content.
        const SlotInfo& shown = incoming >= 0 ? sources[static_cast<size_t>(incoming)] : own;
        const bool lit = source_side ? g_saves.selected[k] : incoming >= 0;
        // `lit` is fixed before the checkbox can change the selection, so the push here and the
        // pop below stay paired within the frame.
        if (lit) ImGui::PushStyleColor(ImGuiCol_ChildBg, ImVec4(0.10f, 0.18f, 0.24f, 1.0f));
        const bool open = ImGui::BeginChild("slot", ImVec2(-1.0f, 104.0f), ImGuiChildFlags_Borders,
                                            ImGuiWindowFlags_NoScrollbar | ImGuiWindowFlags_NoScrollWithMouse);
        // Popped right after BeginChild, which has taken the background colour by then, so child
        // windows opened inside the card do not inherit it.
        if (lit) ImGui::PopStyleColor();
        if (open) {
            const float top = ImGui::GetCursorPosY();
            if (source_side) {
                ImGui::BeginDisabled(!Selectable(k));
                // Checkbox has already flipped the flag, so only the follow-up work is done here;
                // calling ToggleSelection would flip it back.
                if (ImGui::Checkbox("##select", &g_saves.selected[k])) {
                    if (!g_saves.selected[k]) g_saves.destination[k] = -1;
                    AssignEmptySlots();
                }
                ImGui::EndDisabled();
            } else {
                ImGui::Dummy(ImVec2(ImGui::GetFrameHeight(), ImGui::GetFrameHeight()));
            }
            ImGui::SameLine();
            ImGui::Text("%d", k + 1);
            ImGui::SameLine();
            WarningMark(own);
            ImGui::SameLine();
            VantorUiSavePreview::Draw(shown, ImVec2(116.0f, 58.0f));
            ImGui::SameLine();
            SlotText(shown);
            // A fixed offset, 8 pixels below the 58 pixel picture, keeps the last line at one
            // height however many lines of text the slot has.
            ImGui::SetCursorPosY(top + 66.0f);
            if (source_side) {
                DestinationCombo(k);
            } else if (incoming < 0) {
                ImGui::TextDisabled("%s", own.used ? "Keep existing save" : "Empty slot");
            } else if (own.used) {
                ImGui::TextColored(ImVec4(1.0f, 0.7f, 0.3f, 1.0f), "%s <- source %d", "Replace", incoming + 1);
            } else {
                ImGui::TextColored(ImVec4(0.5f, 0.9f, 0.6f, 1.0f), "%s <- source %d", "Add", incoming + 1);
            }
            // A click on the bare card toggles it like the checkbox. The item tests leave out
            // clicks on the checkbox, the warning mark and the combo, which would otherwise change
            // the selection as a side effect.
            if (source_side && ImGui::IsWindowHovered(ImGuiHoveredFlags_AllowWhenBlockedByActiveItem) &&
                ImGui::IsMouseClicked(ImGuiMouseButton_Left) && !ImGui::IsAnyItemHovered() &&
                !ImGui::IsAnyItemActive() && Selectable(k)) {
                ToggleSelection(k);
            }
        }
        // ImGui requires EndChild even when BeginChild returned false.
        ImGui::EndChild();
        ImGui::PopID();
    }
}

void SavesStep() {
    ImGui::TextUnformatted("Select source saves, then choose a destination slot for each.");
    // Only an import has its regions settled at this step; an export picks its region later, in
    // RegionStep.
    if (!g_saves.exporting && g_saves.source_ok) {
        const int region = g_saves.source.folder.region;
        ImGui::Text("%s -> %s", VantorSave::RegionLabel(region).c_str(),
                    VantorSave::RegionLabel(VantorSave::kEurope).c_str());
        if (region == VantorSave::kEurope) {
            static const char* const kClocks[] = {"Automatic (stock PAL)", " 50 Hz PAL",
                                                  " 60 Hz / older port exports"};
            ImGui::SetNextItemWidth(260.0f);
            // The timing feeds the trial conversion in Refresh, so a new value can give slots a
            // problem or clear one. Reading again at once keeps warnings and selection in step
            // with it.
            if (ImGui::Combo("Source timing", &g_saves.source_clock, kClocks, 3)) Refresh();
        }
        const std::string notice = VantorSave::RegionNotice(region, VantorSave::kEurope);
        if (!notice.empty()) ImGui::TextWrapped("%s", notice.c_str());
    }
    int selected = 0, usable = 0;
    for (int k = 0; k < VantorSave::kSaveSlots; ++k) {
        selected += g_saves.selected[k] ? 1 : 0;
        usable += SlotUsable(g_saves.source.folder.slots[static_cast<size_t>(k)]) ? 1 : 0;
    }
    ImGui::Text("%d of %d saves selected", selected, usable);
    ImGui::SameLine();
    if (ImGui::SmallButton("Select all")) {
        // Overwrites the flags, so a slot that cannot be chosen ends up deselected. Saves with a
        // destination keep it; the others get empty slots while there are any, and the rest stay
        // at -1.
        for (int k = 0; k < VantorSave::kSaveSlots; ++k) g_saves.selected[k] = Selectable(k);
        AssignEmptySlots();
    }
    ImGui::SameLine();
    if (ImGui::SmallButton("Clear selection")) ClearSelection();
    // EndTable may only follow a BeginTable that returned true, hence the early return.
    if (!ImGui::BeginTable("saves", 2, ImGuiTableFlags_Resizable | ImGuiTableFlags_BordersInnerV)) return;
    ImGui::TableNextRow(ImGuiTableRowFlags_Headers);
    ImGui::TableNextColumn();
    ImGui::TextUnformatted(g_saves.exporting ? "Source: PC saves" : "Source: PS2 saves");
    ImGui::TableNextColumn();
    ImGui::TextUnformatted(g_saves.exporting ? "Destination: PS2 saves" : "Destination: PC saves");
    ImGui::TableNextRow();
    // Measured once, before the first column, so both lists get the same height. The minimum of
    // 120 keeps them usable in a small window.
    const float height = std::max(ImGui::GetContentRegionAvail().y, 120.0f);
    ImGui::TableNextColumn();
    if (ImGui::BeginChild("source-list", ImVec2(0.0f, height))) Rows(true);
    ImGui::EndChild();
    ImGui::TableNextColumn();
    if (ImGui::BeginChild("destination-list", ImVec2(0.0f, height))) Rows(false);
    ImGui::EndChild();
    ImGui::EndTable();
}

void RegionStep() {
    ImGui::TextUnformatted("Choose the original game's region");
    ImGui::TextWrapped("The output will use that release's save data and filenames.");
    ImGui::Spacing();
    const float width = ImGui::GetContentRegionAvail().x;
    for (int region : kRegionOrder) {
        const char* about = region == VantorSave::kJapan ? "Japanese release; conservative compatibility checks"
                            : region == VantorSave::kUsa ? "US release"
                                                         : "PAL release (50 or 60 Hz)";
        const std::string text = VantorSave::RegionLabel(region) + "\n\n" + about;
        if (!ChoiceCard(text.c_str(), width, 90.0f)) continue;
        // Refresh deselects saves that cannot be converted to the new region, so a smaller count
        // afterwards reveals them. With three selected and one incompatible, 3 becomes 2 and the
        // wizard returns to the selection with a message.
        const size_t before = Mappings().size();
        // Must be set before Refresh, which tries the export to this region for each usable slot.
        g_saves.output_region = static_cast<VantorSave::SaveRegion>(region);
        Refresh();
        const std::vector<VantorSave::SlotMapping> mappings = Mappings();
        if (mappings.size() != before) {
            g_saves.step = 2;
            g_saves.message =
                "Some selected saves cannot be exported to this region. Review their warning icons and select "
                "compatible saves.";
            continue;
        }
        VantorSave::RegionOptions options;
        options.region = g_saves.output_region;
        options.sourceRate = SourceRate();
        options.targetRate = TargetRate();
        VantorSave::Folder scratch;
        // A trial run: the folder built in `scratch` is thrown away. The format step opens only if
        // the build succeeds; otherwise the region step stays.
        if (VantorSave::BuildBatch(g_saves.source.folder, nullptr, mappings, true, scratch, g_saves.message,
                                   options)) {
            g_saves.step = 4;
            g_saves.message.clear();
        }
    }
}

void FormatStep(SDL_Window* window) {
    ImGui::Text("Region: %s", VantorSave::RegionLabel(g_saves.output_region).c_str());
    if (g_saves.output_region == VantorSave::kEurope) {
        static const char* const kClocks[] = {"50 Hz PAL", " 60 Hz"};
        ImGui::SetNextItemWidth(220.0f);
        ImGui::Combo("Target timing", &g_saves.output_clock, kClocks, 2);
    }
    // The arguments run from Europe to the chosen region, the reverse of the import notice in
    // SavesStep.
    const std::string notice = VantorSave::RegionNotice(VantorSave::kEurope, g_saves.output_region);
    if (!notice.empty()) ImGui::TextWrapped("%s", notice.c_str());
    ImGui::TextUnformatted("Choose the output format");
    ImGui::TextWrapped("Choose a format, then confirm the destination in the file picker to export immediately.");
    ImGui::Spacing();
    static const char* const kCards[] = {
        "PCSX2 / ECC\n\nStandard .ps2 memory card",
        "OPL / raw\n\nNon-ECC .bin memory card",
        "Extracted save folder\n\nCreate save files inside the chosen folder",
        "PSU / EMS\n\nuLaunchELF and PS2 save-transfer tools",
        "Action Replay MAX\n\nSingle-game .max save archive",
        "X-Port / SharkPort\n\nSingle-game .xps / .sps save archive",
        "CodeBreaker\n\nSingle-game .cbs save archive",
    };
    const float spacing = ImGui::GetStyle().ItemSpacing.y;
    // Shares the height among the seven cards, keeping 40 pixels for the closing text. With 640
    // pixels and a spacing of 4, each gets 600 / 7 - 4, about 82; the clamp keeps the result
    // between 60 and 110.
    const float height = std::clamp((ImGui::GetContentRegionAvail().y - 40.0f) / 7.0f - spacing, 60.0f, 110.0f);
    const float width = ImGui::GetContentRegionAvail().x;
    for (int card = 0; card < 7; ++card) {
        // The format is passed on as the card's index, so reordering kCards would make the labels
        // and ChooseFormat disagree.
        if (ChoiceCard(kCards[card], width, height)) ChooseFormat(window, card);
    }
    ImGui::TextWrapped("Save archives contain this game's selected saves, not a whole memory card.");
}

void BottomBar() {
    const int step = g_saves.step;
    std::string reason;
    if (step == 1) reason = Unavailable(false, false, false);
    // On the selection page the card check is made for import only, since its button starts the
    // transfer there, while an export still has the region and format to choose.
    if (step >= 2) reason = Unavailable(true, false, (step == 2 && !g_saves.exporting) || step == 4);
    ImGui::BeginDisabled(step == 0);
    if (ImGui::Button("Back", ImVec2(120.0f, 0.0f))) {
        // An export goes back from step 2 to 0, past the storage step it does not use; otherwise
        // Back goes one step down. The button is disabled at step 0, so the number cannot become
        // negative.
        g_saves.step = g_saves.exporting && step == 2 ? 0 : step - 1;
        g_saves.message.clear();
    }
    ImGui::EndDisabled();
    if (step != 2) return;
    ImGui::SameLine();
    const float right = ImGui::GetCursorPosX() + ImGui::GetContentRegionAvail().x - 180.0f;
    // Aligns the 180 pixel button to the right edge. In a narrow window the maximum stops it from
    // sliding back over the Back button.
    ImGui::SetCursorPosX(std::max(right, ImGui::GetCursorPosX()));
    const std::string label =
        g_saves.exporting ? std::string("Next") : "Import " + std::to_string(Mappings().size()) + " save(s)";
    ImGui::BeginDisabled(!reason.empty());
    const bool clicked = ImGui::Button(label.c_str(), ImVec2(180.0f, 0.0f));
    ImGui::EndDisabled();
    Tooltip(reason.c_str());
    if (!clicked) return;
    g_saves.message.clear();
    if (g_saves.exporting) {
        g_saves.step = 3;
    } else {
        // Nothing is transferred here. Draw sees the flag at the start of a later frame and calls
        // Commit, and until then Unavailable reports the transfer as running.
        g_saves.pending = true;
    }
}

void MessageDialog() {
    const char* const kPopup = "Save transfer message";
    // Any code that fills g_saves.message brings up this dialog. The second test keeps it from
    // being opened anew on each frame while it is showing.
    if (!g_saves.message.empty() && !ImGui::IsPopupOpen(kPopup)) {
        ImGui::OpenPopup(kPopup);
        ImGui::SetNextWindowSize(ImVec2(std::min(ImGui::GetMainViewport()->Size.x * 0.9f, 480.0f), 0.0f));
    }
    if (!ImGui::BeginPopupModal(kPopup, nullptr, ImGuiWindowFlags_AlwaysAutoResize)) return;
    ImGui::TextWrapped("%s", g_saves.message.c_str());
    ImGui::SetItemDefaultFocus();
    if (ImGui::Button("OK", ImVec2(120.0f, 0.0f)) || ImGui::IsKeyPressed(ImGuiKey_Escape)) {
        // The text has to be cleared together with closing, because a message left behind would
        // open the dialog again on the next frame.
        g_saves.message.clear();
        ImGui::CloseCurrentPopup();
    }
    ImGui::EndPopup();
}

}  // namespace

void SetCardInUse(bool (*in_use)()) { g_card_in_use = in_use; }

void ResetState() {
    {
        std::lock_guard<std::mutex> lock(g_pick.mutex);
        // The fields are reset one by one because the mutex inside g_pick makes the whole struct
        // impossible to assign. The lock is limited to this block, as g_saves is not covered by
        // it.
        g_pick.picked.clear();
        g_pick.error.clear();
        g_pick.kind = Dialog::OpenFile;
        g_pick.ready = false;
    }
    g_picking = false;
    g_saves = State{};
}

void ClearSelection() {
    for (int k = 0; k < VantorSave::kSaveSlots; ++k) {
        g_saves.selected[k] = false;
        // -1 stands for no destination, here and in the other methods that handle the selection.
        g_saves.destination[k] = -1;
    }
}

// Automatic timing is passed on as 0; compare SlotSourceRate, which resolves it to the slot's
// rate.
uint32_t SourceRate() { return g_saves.source_clock == 0 ? 0u : g_saves.source_clock == 1 ? 25u : 30u; }
uint32_t TargetRate() { return g_saves.output_clock == 0 ? 25u : 30u; }

// Lists the selected saves in source order, including those whose destination is still -1. Callers
// that need valid targets rely on Unavailable having checked them.
std::vector<VantorSave::SlotMapping> Mappings() {
    std::vector<VantorSave::SlotMapping> mappings;
    for (int k = 0; k < VantorSave::kSaveSlots; ++k) {
        if (g_saves.selected[k]) mappings.push_back({k, g_saves.destination[k]});
    }
    return mappings;
}

// Existing choices are collected in a first pass so that the second cannot hand them out again.
// With saves 0, 1 and 2 selected, save 1 already set to slot 0 and all targets empty, save 0 gets
// slot 1 and save 2 gets slot 2. A single pass would have given slot 0 to save 0 as well.
void AssignEmptySlots() {
    bool taken[VantorSave::kSaveSlots] = {};
    for (int k = 0; k < VantorSave::kSaveSlots; ++k) {
        if (g_saves.selected[k] && g_saves.destination[k] >= 0 && g_saves.destination[k] < VantorSave::kSaveSlots) {
            taken[g_saves.destination[k]] = true;
        }
    }
    for (int k = 0; k < VantorSave::kSaveSlots; ++k) {
        if (!g_saves.selected[k]) {
            g_saves.destination[k] = -1;
            continue;
        }
        // A destination already set is left alone, even if it replaces an existing save.
        if (g_saves.destination[k] >= 0) continue;
        for (int i = 0; i < VantorSave::kSaveSlots; ++i) {
            // Occupied targets are passed over, so automatic assignment does not overwrite a save.
            // If no slot is left, the destination stays -1 and Unavailable asks for one.
            if (g_saves.target.folder.slots[static_cast<size_t>(i)].used || taken[i]) continue;
            g_saves.destination[k] = i;
            taken[i] = true;
            break;
        }
    }
}

void Refresh() {
    State& s = g_saves;
    // Both sides start empty, so slots of an earlier card cannot linger on the page when a read
    // fails.
    s.source = VantorSave::Storage{};
    s.target = VantorSave::Storage{};
    s.source_error.clear();
    s.target_error.clear();
    const fs::path p = ConsolePath();
    if (!s.exporting) {
        // A new file holds no saves, so it can be a destination but not a source.
        if (s.external.empty() || s.ps2_kind == StorageKind::NewFile) {
            s.source_ok = false;
            s.source_error = "Open a PS2 card or extracted save folder.";
        } else {
            s.source_ok = VantorSave::ReadStorage(p, s.ps2_kind, false, s.source, s.source_error);
        }
        s.target_ok = VantorSave::ReadStorage(VantorSave::PcFolder(), StorageKind::Directory, true, s.target,
                                              s.target_error);
    } else {
        s.source_ok = VantorSave::ReadStorage(VantorSave::PcFolder(), StorageKind::Directory, true, s.source,
                                              s.source_error);
        // An export to a new file is read even with an empty path; other kinds of storage need one
        // first.
        if (!s.external.empty() || s.ps2_kind == StorageKind::NewFile) {
            s.target_ok = VantorSave::ReadStorage(p, s.ps2_kind, false, s.target, s.target_error);
        } else {
            s.target_ok = false;
            s.target_error = "Open a card/folder or choose New blank card.";
        }
    }
    // source_ok stays true here, since the storage itself was readable. Unavailable therefore
    // tests `found` as well.
    if (s.source_ok && !s.source.found) s.source_error = "No supported Nocturne Lens III saves found.";
    // The prefixes are added after all the messages are settled, so each non-empty one gets
    // exactly one.
    if (!s.source_error.empty()) s.source_error.insert(0, s.exporting ? "PC source: " : "PS2 source: ");
    if (!s.target_error.empty()) s.target_error.insert(0, s.exporting ? "PS2 destination: " : "PC destination: ");
    if (s.source_ok) {
        VantorSave::Folder& folder = s.source.folder;
        for (int k = 0; k < VantorSave::kSaveSlots; ++k) {
            SlotInfo& slot = folder.slots[static_cast<size_t>(k)];
            if (!SlotUsable(slot)) continue;
            auto file = folder.files.find("Mura3Play" + std::to_string(k));
            // Slot 2 is looked up as "Mura3Play2". If that file is missing, empty data goes to
            // ImportRegion, which decides what to make of it.
            const VantorSave::Bytes bytes = file == folder.files.end() ? VantorSave::Bytes{} : file->second;
            VantorSave::Bytes native, scratch;
            // Tries the conversion only for its verdict; the converted bytes are discarded. An
            // import stops after the first call, while an export also converts on to the output
            // region. Both calls get slot.problem to fill, and a text there makes the slot
            // unusable for selection and counting.
            if (VantorSave::ImportRegion(bytes, folder.region, native, slot.problem,
                                         static_cast<int>(SlotSourceRate(slot))) &&
                s.exporting &&
                VantorSave::ExportRegion(native, s.output_region, scratch, slot.problem,
                                         static_cast<int>(TargetRate()))) {
                slot.notice = VantorSave::RegionNotice(folder.region, s.output_region);
            }
            if (!slot.problem.empty()) {
                s.selected[k] = false;
                s.destination[k] = -1;
            }
        }
    }
    // Set even when a read failed. Otherwise Draw would read both sides from disk again on each
    // frame for as long as the error lasts.
    s.initialized = true;
}

// Returns the first obstacle as text for the user, or an empty string when the action may go
// ahead. The order matters: running work is reported first, then unreadable sides, then slots, so
// later checks can rely on both sides having been read.
std::string Unavailable(bool check_slots, bool check_output, bool check_card) {
    const State& s = g_saves;
    if (s.pending) return "Transferring saves...";
    if (g_picking) return "Finish choosing the file or folder.";
    if (check_card && g_card_in_use && g_card_in_use()) {
        return "Close the game's save/load screen; startup card access must also finish.";
    }
    if (!(s.source_ok && s.source.found)) {
        return s.source_error.empty() ? "Open a source containing saves." : s.source_error;
    }
    if (!s.target_ok) return s.target_error;
    if (!check_slots) return {};
    if (!s.target.folder.problem.empty()) return "Destination saves are damaged: " + s.target.folder.problem;
    const std::vector<VantorSave::SlotMapping> mappings = Mappings();
    if (mappings.empty()) {
        // Tells a selection not yet made apart from a source in which no save can be used.
        const bool any = std::any_of(s.source.folder.slots.begin(), s.source.folder.slots.end(), SlotUsable);
        return any ? "Select one or more source saves." : "No compatible saves. Open a warning icon for details.";
    }
    bool used[VantorSave::kSaveSlots] = {};
    for (const VantorSave::SlotMapping& mapping : mappings) {
        if (mapping.destination < 0 || mapping.destination >= VantorSave::kSaveSlots) {
            return "Assign a destination slot to each selected save.";
        }
        // The range test above must come first, as the destination is used as an index here. Two
        // saves both set to slot 2 are caught at the second one, when used[2] is already true.
        if (used[mapping.destination]) return "Each destination slot can be used only once.";
        used[mapping.destination] = true;
    }
    if (check_output && s.exporting && s.ps2_kind != StorageKind::Directory) {
        if (s.output.empty()) return "Choose a filename for the new card.";
        const std::string path = VantorSave::PathUtf8(CardOutputPath());
        // Counts the bytes of the UTF-8 form, so a path with non-ASCII characters reaches the
        // limit with fewer characters.
        if (path.size() > kPathLimit) return "Output path is too long.";
        std::error_code ec;
        // Does not follow links, so a dangling link also counts as existing. If the lookup fails
        // for another reason, the type is not `not_found` either, and the name is refused.
        const fs::file_status status = fs::symlink_status(PathOf(path), ec);
        if (status.type() != fs::file_type::not_found) {
            return "Choose a new filename; existing cards are never overwritten.";
        }
    }
    return {};
}

void Init(SDL_GPUDevice* device) { VantorUiSavePreview::Init(device); }

void Shutdown() { VantorUiSavePreview::Shutdown(); }

bool IsOpen() { return g_saves.show || g_picking; }

void MenuItem() {
    if (!ImGui::MenuItem("PS2 save transfer...")) return;
    g_saves.show = true;
    g_saves.step = 0;
    // Makes Refresh read the saves again once the wizard leaves step 0, as they may have changed
    // since the window was last open.
    g_saves.initialized = false;
    ClearSelection();
}

void Draw(SDL_Window* window) {
    // Comes before the `show` test, so it runs even while the window is closed.
    AdoptPicker();
    if (!g_saves.show) return;
    if (g_saves.pending) {
        Commit();
        // Commit can close the window, so `show` is tested again before anything is drawn.
        if (!g_saves.show) return;
    }
    if (!g_saves.initialized && g_saves.step != 0) Refresh();
    const ImGuiViewport* viewport = ImGui::GetMainViewport();
    ImGui::SetNextWindowSize(
        ImVec2(std::min(viewport->Size.x * 0.96f, 1080.0f), std::min(viewport->Size.y * 0.94f, 800.0f)),
        ImGuiCond_FirstUseEver);
    // ImGui wants End even when Begin returns false, as for a collapsed window.
    if (!ImGui::Begin("PS2 save transfer", &g_saves.show)) {
        ImGui::End();
        return;
    }
    // The copy keeps one page per frame. DirectionStep may set g_saves.step to 1, and the tests
    // below would then draw StorageStep into the same panel. BottomBar reads the updated value
    // itself.
    const int step = g_saves.step;
    // An export passes through steps 0, 2, 3 and 4, shown as 1 to 4; an import through 0, 1 and 2,
    // shown as 1 to 3.
    const int number = step == 0 ? 1 : g_saves.exporting ? step : step + 1;
    ImGui::Text("Step %d of %d: %s", number, g_saves.exporting ? 4 : 3, StepTitle(step));
    ImGui::Separator();
    ImGui::BeginDisabled(g_picking);
    const ImGuiStyle& style = ImGui::GetStyle();
    // Leaves room below the page for the button row and the separator, so BottomBar stays visible
    // while the page scrolls.
    const float page_height = ImGui::GetContentRegionAvail().y - ImGui::GetFrameHeightWithSpacing() -
                              style.ItemSpacing.y;
    if (ImGui::BeginChild("wizard-page", ImVec2(-1.0f, page_height), ImGuiChildFlags_None,
                          ImGuiWindowFlags_NoBackground)) {
        if (step == 2) {
            SavesStep();
        } else {
            const ImVec2 page = ImGui::GetContentRegionAvail();
            const float width = std::min(page.x, 860.0f);
            const float height = step == 0 ? std::min(page.y, 300.0f)
                                 : step == 4 ? page.y
                                             : std::min(page.y, 430.0f);
            // Centres the panel: on a page 1060 wide the panel is 860 wide and starts 100 pixels
            // in.
            ImGui::SetCursorPos(ImVec2(ImGui::GetCursorPosX() + (page.x - width) * 0.5f,
                                       ImGui::GetCursorPosY() + (page.y - height) * 0.5f));
            if (ImGui::BeginChild("choice-panel", ImVec2(width, height), ImGuiChildFlags_None,
                                  ImGuiWindowFlags_NoBackground)) {
                if (step == 0) DirectionStep();
                if (step == 1) StorageStep(window);
                if (step == 3) RegionStep();
                if (step == 4) FormatStep(window);
            }
            ImGui::EndChild();
        }
    }
    ImGui::EndChild();
    ImGui::Separator();
    BottomBar();
    ImGui::EndDisabled();
    // Drawn after EndDisabled, so a message can still be dismissed while a file dialog is pending.
    MessageDialog();
    ImGui::End();
}

}  // namespace VantorUiSaves
