#include "support/imgui_harness.h"

#include <implot.h>

#include "vantor/debug/vantor_ui_state.h"

namespace TestImGui {

namespace {

std::string Shown(const std::string& label) {
    const size_t hashes = label.find("##");
    return hashes == std::string::npos ? label : label.substr(0, hashes);
}

}  // namespace

Harness::Harness(bool look) {
    previous_ = ImGui::GetCurrentContext();
    previous_plot_ = ImPlot::GetCurrentContext();
    context_ = ImGui::CreateContext();
    ImGui::SetCurrentContext(context_);
    plot_ = ImPlot::CreateContext();
    ImPlot::SetCurrentContext(plot_);
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;
    io.DisplaySize = ImVec2(1280.0f, 800.0f);
    io.DeltaTime = 1.0f / 60.0f;
    // Glyphs are baked as they are needed; nothing uploads them. Gamepad
    // keys count only with a gamepad, as the platform back end reports.
    io.BackendFlags |= ImGuiBackendFlags_RendererHasTextures | ImGuiBackendFlags_HasGamepad;
    if (look) VantorUi::ApplyLook();
    VantorUiProbe::Attach(context_, this);
}

Harness::~Harness() {
    ImGui::SetCurrentContext(context_);
    VantorUiProbe::Attach(context_, nullptr);
    ImPlot::DestroyContext(plot_);
    ImGui::DestroyContext(context_);
    ImGui::SetCurrentContext(previous_);
    ImPlot::SetCurrentContext(previous_plot_);
}

void Harness::Frame(const std::function<void()>& draw) {
    ImGui::SetCurrentContext(context_);
    ImPlot::SetCurrentContext(plot_);
    building_.clear();
    items_.clear();
    ImGui::NewFrame();
    ImGui::LogToBuffer();
    draw();
    text_ = ImGui::GetCurrentContext()->LogBuffer.c_str();
    ImGui::Render();
}

void Harness::ItemAdd(ImGuiID id, const ImRect& rect, ImGuiItemFlags flags) {
    Item item;
    item.id = id;
    item.rect = rect;
    item.flags = flags;
    items_.push_back(item);
}

void Harness::ItemInfo(ImGuiID id, const char* label, ImGuiItemStatusFlags status) {
    for (auto it = items_.rbegin(); it != items_.rend(); ++it) {
        if (it->id != id) continue;
        it->label = label ? label : "";
        it->status = status;
        return;
    }
}

const Item* Harness::Find(const std::string& label) const {
    for (const Item& item : items_) {
        // Dear ImGui's implicit window ("Debug##Default") is never meant.
        if (item.label.empty() || item.label == "Debug##Default") continue;
        if (item.label == label || Shown(item.label) == label) return &item;
    }
    return nullptr;
}

bool Harness::Shows(const std::string& text) const {
    if (text_.find(text) != std::string::npos) return true;
    for (const Item& item : items_) {
        if (item.label.find(text) != std::string::npos) return true;
    }
    return false;
}

bool Harness::Hover(const std::string& label, const std::function<void()>& draw) {
    // A window or table lays itself out over its first frames: the item is
    // looked for where a frame drawn just now put it.
    Frame(draw);
    const Item* item = Find(label);
    if (!item) return false;
    // Moved onto it from a pixel away: a mouse that moves takes over from
    // keyboard navigation, which would otherwise decide what is hovered.
    const ImVec2 centre = item->rect.GetCenter();
    ImGui::SetCurrentContext(context_);
    ImGui::GetIO().AddMousePosEvent(centre.x - 1.0f, centre.y);
    Frame(draw);
    ImGui::GetIO().AddMousePosEvent(centre.x, centre.y);
    Frame(draw);
    return true;
}

bool Harness::Click(const std::string& label, const std::function<void()>& draw) {
    if (!Hover(label, draw)) return false;
    ImGui::GetIO().AddMouseButtonEvent(ImGuiMouseButton_Left, true);
    Frame(draw);
    ImGui::GetIO().AddMouseButtonEvent(ImGuiMouseButton_Left, false);
    Frame(draw);
    Frame(draw);
    return true;
}

}  // namespace TestImGui
