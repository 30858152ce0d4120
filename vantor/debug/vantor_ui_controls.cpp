// The "Vantor Controls" window: the 16 pad buttons and 4 stick axes with
// their binding cells, the gamepad choice and the stick ramps.
#include <cfloat>
#include <cstdio>
#include <strings.h>

#include "vantor/debug/vantor_ui_state.h"
#include "vantor/vantor_input.h"

namespace VantorUi {

// Draws the rebinding window: button and stick tables whose cells show a source and start a
// capture when clicked, plus the choice of gamepad. Bindings are read afresh from the input layer
// each time a table is drawn, so a captured source shows up without any notice being passed. A
// cell and the capture code agree through the g_capture globals: a click arms them with kind,
// index and slot, and the cell that matches them is drawn as waiting. The label arrays are indexed
// by the input layer's button and axis numbers, so their order must follow that numbering.
const char* const kButtonLabels[16] = {"D-pad Up", "D-pad Down", "D-pad Left", "D-pad Right", "Triangle", "Cross",
                                       "Square",   "Circle",     "L1",         "L2",          "R1",       "R2",
                                       "Start",    "Select",     "L3",         "R3"};
const char* const kStickLabels[4] = {"Left stick X", "Left stick Y", "Right stick X", "Right stick Y"};

namespace {

constexpr ImGuiTableFlags kTableFlags =
    ImGuiTableFlags_RowBg | ImGuiTableFlags_BordersInnerV | ImGuiTableFlags_SizingStretchProp;
constexpr float kLabelColumn = 104.0f;

// Two sources match when they would react to the same input. The remaining field, where a captured
// axis keeps its threshold, is left out, so the same trigger at two thresholds still counts as
// shared.
bool SameSource(const Vantor_InputSource& a, const Vantor_InputSource& b) {
    return a.kind == b.kind && a.code == b.code && a.direction == b.direction;
}

// The first other button, in button order, with a source like `source`.
int OtherButton(const Vantor_InputButtonBinding* bindings, const bool* readable, int button,
                const Vantor_InputSource& source) {
    // Without this, two unbound slots would match each other and be marked as a conflict.
    if (source.kind == VANTOR_INPUT_NONE) return -1;
    for (int other = 0; other < VANTOR_INPUT_BUTTONS; ++other) {
        // A button's own slots are not compared with each other, and entries of bindings that
        // failed to read are skipped because their contents are not set.
        if (other == button || !readable[other]) continue;
        for (const Vantor_InputSource& candidate : bindings[other].sources) {
            if (SameSource(candidate, source)) return other;
        }
    }
    return -1;
}

void GamepadCombo() {
    const char* preferred = Vantor_InputGetPreferredGamepad();
    // A null or empty preference means automatic choice.
    const bool automatic = !preferred || !preferred[0];
    // An SDL GUID is 32 hex digits as text, hence 33 bytes with the terminator.
    char name[128], guid[33];
    const bool active = Vantor_InputGetActiveGamepad(name, sizeof name, guid, sizeof guid) != 0;
    char preview[160];
    if (automatic) {
        // With an active pad the preview reads like "Automatic -- name"; without one, both inserts
        // are empty, so the name buffer is not read.
        std::snprintf(preview, sizeof preview, "Automatic%s%s", active ? " -- " : "", active ? name : "");
    } else {
        std::snprintf(preview, sizeof preview, "%s", active ? name : "(not connected)");
    }
    ImGui::SetNextItemWidth(320.0f);
    if (ImGui::BeginCombo("Gamepad", preview)) {
        if (ImGui::Selectable("Automatic (first connected)", automatic)) {
            Vantor_InputSetPreferredGamepad(nullptr);
            MarkSettingsDirty();
        }
        const int count = Vantor_InputGetGamepadCount();
        if (count <= 0) ImGui::TextDisabled("no gamepads connected");
        for (int i = 0; i < count; ++i) {
            // Two pads of the same model can share a name, so the list index keeps their ImGui IDs
            // apart.
            ImGui::PushID(i);
            char pad_name[128], pad_guid[33];
            if (Vantor_InputGetGamepadInfo(i, pad_name, sizeof pad_name, pad_guid, sizeof pad_guid)) {
                // The comparison ignores case because hex digits may be written either way. Pads
                // with an equal GUID are ticked together.
                const bool ticked = !automatic && strcasecmp(pad_guid, preferred) == 0;
                if (ImGui::Selectable(pad_name, ticked)) {
                    Vantor_InputSetPreferredGamepad(pad_guid);
                    MarkSettingsDirty();
                }
            }
            ImGui::PopID();
        }
        ImGui::EndCombo();
    }
    if (!automatic && !active) {
        ImGui::SameLine();
        ImGui::TextColored(kOrange, "waiting for it");
    }
}

void ButtonsTable() {
    Vantor_InputButtonBinding bindings[VANTOR_INPUT_BUTTONS];
    bool readable[VANTOR_INPUT_BUTTONS];
    // All bindings are read before any row is drawn, since OtherButton compares each cell with
    // every readable button, including those further down the table.
    for (int b = 0; b < VANTOR_INPUT_BUTTONS; ++b) readable[b] = Vantor_InputGetButtonBinding(b, &bindings[b]) != 0;
    if (!ImGui::BeginTable("##controls_buttons", 1 + VANTOR_INPUT_SLOTS, kTableFlags)) return;
    ImGui::TableSetupColumn("Button", ImGuiTableColumnFlags_WidthFixed, kLabelColumn);
    for (int slot = 0; slot < VANTOR_INPUT_SLOTS; ++slot) {
        char title[24];
        std::snprintf(title, sizeof title, "Source %d", slot + 1);
        ImGui::TableSetupColumn(title, ImGuiTableColumnFlags_WidthStretch);
    }
    ImGui::TableHeadersRow();
    // The slot's ID inside the row's PushID(b); without both, cells with the same text, such as
    // "unbound", would share one ImGui ID.
    static const char* const kCells[VANTOR_INPUT_SLOTS] = {"s0", "s1", "s2", "s3"};
    for (int b = 0; b < VANTOR_INPUT_BUTTONS; ++b) {
        if (!readable[b]) continue;
        ImGui::TableNextRow();
        ImGui::TableNextColumn();
        ImGui::AlignTextToFramePadding();
        ImGui::TextUnformatted(kButtonLabels[b]);
        ImGui::PushID(b);
        for (int slot = 0; slot < VANTOR_INPUT_SLOTS; ++slot) {
            ImGui::TableNextColumn();
            const Vantor_InputSource& source = bindings[b].sources[slot];
            // Kind 1 and the slot are both needed: stick captures use the same index range from 0,
            // and a button has several slots.
            const bool capturing = g_capture_kind == 1 && g_capture_index == b && g_capture_slot == slot;
            DrawCaptureCell(kCells[slot], source, capturing, OtherButton(bindings, readable, b, source), 1, b, slot);
        }
        ImGui::PopID();
    }
    ImGui::EndTable();
}

void SticksTable() {
    if (!ImGui::BeginTable("##controls_sticks", 5, kTableFlags)) return;
    ImGui::TableSetupColumn("Stick", ImGuiTableColumnFlags_WidthFixed, kLabelColumn);
    ImGui::TableSetupColumn("Analog", ImGuiTableColumnFlags_WidthStretch);
    ImGui::TableSetupColumn("Key toward 0", ImGuiTableColumnFlags_WidthStretch);
    ImGui::TableSetupColumn("Key toward 255", ImGuiTableColumnFlags_WidthStretch);
    ImGui::TableSetupColumn("Ramp", ImGuiTableColumnFlags_WidthFixed, 72.0f);
    ImGui::TableHeadersRow();
    for (int axis = 0; axis < VANTOR_INPUT_STICK_AXES; ++axis) {
        Vantor_InputStickBinding binding;
        if (!Vantor_InputGetStickBinding(axis, &binding)) continue;
        // The offset keeps the stick rows' IDs clear of the button rows, which use the plain
        // button number.
        ImGui::PushID(1000 + axis);
        ImGui::TableNextRow();
        ImGui::TableNextColumn();
        ImGui::AlignTextToFramePadding();
        ImGui::TextUnformatted(kStickLabels[axis]);
        // Ties each cell to the kind number that ApplyCapture maps back to the same field: 2 to
        // analog, 3 to key_low, 4 to key_high. The references point into this iteration's binding.
        const struct {
            const char* id;
            int kind;
            const Vantor_InputSource& source;
        } cells[] = {{"an", 2, binding.analog}, {"ng", 3, binding.key_low}, {"ps", 4, binding.key_high}};
        for (const auto& cell : cells) {
            ImGui::TableNextColumn();
            const bool capturing = g_capture_kind == cell.kind && g_capture_index == axis;
            // The -1 turns off the shared-source warning, which is worked out for buttons alone.
            DrawCaptureCell(cell.id, cell.source, capturing, -1, cell.kind, axis, 0);
        }
        ImGui::TableNextColumn();
        // A width of -FLT_MIN stretches the item to the right edge of its column.
        ImGui::SetNextItemWidth(-FLT_MIN);
        int ramp = binding.ramp;
        if (ImGui::DragInt("##ramp", &ramp, 0.2f, 1, 30, "%d")) {
            // A value typed into the field can get past the drag limits, so the low end is held
            // again: 0 becomes 1.
            binding.ramp = ramp < 1 ? 1 : ramp;
            Vantor_InputSetStickBinding(axis, &binding);
            MarkSettingsDirty();
        }
        ImGui::PopID();
    }
    ImGui::EndTable();
}

}  // namespace

void ItemTooltip(const char* text) {
    // Disabled items do not count as hovered by default; the flag lets a greyed setting still
    // explain itself.
    if (ImGui::IsItemHovered(ImGuiHoveredFlags_AllowWhenDisabled)) ImGui::SetTooltip("%s", text);
}

// Draws one binding button and turns a click into ArmCapture, or into CancelCapture while the cell
// is waiting. The kind, index and slot are passed through untouched; the look depends on the
// source, the capturing flag and other_button, where a negative number means no conflict.
void DrawCaptureCell(const char* id, const Vantor_InputSource& source, bool capturing, int other_button, int kind,
                     int index, int slot) {
    ImGui::PushID(id);
    const ImVec2 fill(-FLT_MIN, 0.0f);
    if (capturing) {
        ImGui::PushStyleColor(ImGuiCol_Button, ImVec4(0.55f, 0.16f, 0.18f, 1.0f));
        const bool cancel = ImGui::Button("press...", fill);
        ImGui::PopStyleColor();
        // A mouse click is not a bindable event in CaptureEvent, so clicking the waiting cell can
        // serve as a way out.
        if (cancel) CancelCapture();
        ImGui::PopID();
        return;
    }
    char text[96] = "";
    if (source.kind == VANTOR_INPUT_NONE || !Vantor_InputSourceToString(&source, text, sizeof text) || !text[0]) {
        std::snprintf(text, sizeof text, "unbound");
    }
    // The upper bound guards the lookup in kButtonLabels, which has 16 entries.
    const bool shared = source.kind != VANTOR_INPUT_NONE && other_button >= 0 && other_button < 16;
    const bool empty = source.kind == VANTOR_INPUT_NONE;
    if (empty) ImGui::PushStyleColor(ImGuiCol_Text, ImGui::GetStyleColorVec4(ImGuiCol_TextDisabled));
    if (shared) ImGui::PushStyleColor(ImGuiCol_Text, kOrange);
    const bool clicked = ImGui::Button(text, fill);
    // One pop is enough: shared needs a source and empty needs none, so at most one colour was
    // pushed.
    if (empty || shared) ImGui::PopStyleColor();
    if (shared && ImGui::IsItemHovered()) {
        ImGui::SetTooltip("Also bound to %s -- both will fire", kButtonLabels[other_button]);
    }
    if (clicked) ArmCapture(kind, index, slot);
    ImGui::PopID();
}

void DrawControlsWindow() {
    ImGui::SetNextWindowSize(ImVec2(640.0f, 560.0f), ImGuiCond_FirstUseEver);
    if (!ImGui::Begin("Vantor Controls", &g_show_controls)) {
        // ImGui wants End after Begin even when Begin returns false for a collapsed window, unlike
        // BeginTable and BeginCombo.
        ImGui::End();
        return;
    }
    ImGui::TextWrapped(
        "These 16 buttons and 4 stick axes are what the whole game reads through, so rebinding one here moves it "
        "everywhere at once. Click a binding, then press the key, gamepad button or trigger you want.");
    ImGui::TextDisabled("Esc cancels   Backspace clears   up to %d sources per button", VANTOR_INPUT_SLOTS);
    ImGui::Separator();
    // Read once per frame so that the greyed button and the text beside it agree, even in the
    // frame of the reset.
    const bool defaults = Vantor_InputBindingsAreDefault() != 0;
    ImGui::BeginDisabled(defaults);
    if (ImGui::Button("Reset all to defaults")) {
        // Disarming first keeps a waiting capture from writing its source over the fresh defaults,
        // and lets game input through again.
        CancelCapture();
        Vantor_InputResetBindings();
        MarkSettingsDirty();
    }
    ImGui::EndDisabled();
    ImGui::SameLine();
    ImGui::TextDisabled("%s", defaults ? "unchanged" : "changed -- saved to vantor.ini");
    if (g_capture_kind != 0) {
        ImGui::SameLine();
        ImGui::TextColored(kOrange, "  game input paused while binding");
    }
    ImGui::Separator();
    GamepadCombo();
    ImGui::Separator();
    ButtonsTable();
    ImGui::Spacing();
    ImGui::TextDisabled("Sticks");
    ImGui::TextWrapped(
        "Ramp is how many updates a held key takes to reach full deflection: 1 snaps, which is what movement "
        "wants, while a higher value makes keyboard aiming steerable instead of all-or-nothing.");
    SticksTable();
    ImGui::End();
}

}  // namespace VantorUi
