// A headless Dear ImGui for window tests: its own ImGui and plotting
// contexts without back ends, frames driven by the test, and the items each
// frame drew, found by label, to see whether one is disabled or checked and
// to click it the way a mouse would.
#pragma once

#include <imgui.h>
#include <imgui_internal.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "vantor/debug/vantor_ui_probe.h"

struct ImPlotContext;

namespace TestImGui {

struct Item {
    ImGuiID id = 0;
    std::string label;  // as given, "##" part included
    ImRect rect;
    ImGuiItemFlags flags = 0;
    ImGuiItemStatusFlags status = 0;
    bool Disabled() const { return (flags & ImGuiItemFlags_Disabled) != 0; }
    bool Checked() const { return (status & VantorUiProbe::kChecked) != 0; }
};

class Harness : private VantorUiProbe::Listener {
public:
    // Makes its contexts current (and the overlay's look when `look`).
    explicit Harness(bool look = true);
    ~Harness() override;
    Harness(const Harness&) = delete;
    Harness& operator=(const Harness&) = delete;

    // One frame: `draw` runs between NewFrame and Render.
    void Frame(const std::function<void()>& draw);
    // The item of the last frame whose label (the part before "##", or the
    // whole label) is `label`; null when none was drawn.
    const Item* Find(const std::string& label) const;
    // Whether the last frame showed `text` anywhere (texts, labels, titles).
    bool Shows(const std::string& text) const;
    const std::string& Text() const { return text_; }
    // Moves the mouse onto the item and clicks it: three frames of `draw`
    // (move, press, release) and one more to show the result. False when
    // the item was not drawn.
    bool Click(const std::string& label, const std::function<void()>& draw);
    // Keeps the mouse over the item for a frame.
    bool Hover(const std::string& label, const std::function<void()>& draw);

    ImGuiContext* Context() const { return context_; }

private:
    void ItemAdd(ImGuiID id, const ImRect& rect, ImGuiItemFlags flags) override;
    void ItemInfo(ImGuiID id, const char* label, ImGuiItemStatusFlags status) override;

    ImGuiContext* context_ = nullptr;
    ImPlotContext* plot_ = nullptr;
    ImGuiContext* previous_ = nullptr;
    ImPlotContext* previous_plot_ = nullptr;
    std::map<ImGuiID, Item> building_;
    std::vector<Item> items_;
    std::string text_;
};

}  // namespace TestImGui
