// Item reports of Dear ImGui: every item that gets an ID, with its label,
// rectangle and flags, handed to a listener attached to one context. The
// overlay never attaches one; tests do, to find and press items.
#pragma once

#include <imgui.h>
#include <imgui_internal.h>

namespace VantorUiProbe {

class Listener {
public:
    virtual ~Listener() = default;
    // An item took its place; `flags` are its item flags (disabled and so on).
    virtual void ItemAdd(ImGuiID id, const ImRect& rect, ImGuiItemFlags flags) = 0;
    // Its label and status (checked, openable and so on), for the items that
    // report one.
    virtual void ItemInfo(ImGuiID id, const char* label, ImGuiItemStatusFlags status) = 0;
};

// Status bits of ItemInfo, as Dear ImGui reports them.
constexpr ImGuiItemStatusFlags kCheckable = 1 << 22;
constexpr ImGuiItemStatusFlags kChecked = 1 << 23;

// Attaches `listener` (null detaches) to `context`.
void Attach(ImGuiContext* context, Listener* listener);

}  // namespace VantorUiProbe
