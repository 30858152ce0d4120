// Dear ImGui's item hooks, built into the library itself: each forwards to
// the listener attached to the context, if any. Dear ImGui calls them only
// while a listener is attached.
#include "vantor/debug/vantor_ui_probe.h"

namespace {

VantorUiProbe::Listener* ListenerOf(ImGuiContext* context) {
    return context ? static_cast<VantorUiProbe::Listener*>(context->TestEngine) : nullptr;
}

}  // namespace

namespace VantorUiProbe {

void Attach(ImGuiContext* context, Listener* listener) {
    if (!context) return;
    context->TestEngine = listener;
    context->TestEngineHookItems = listener != nullptr;
}

}  // namespace VantorUiProbe

void ImGuiTestEngineHook_ItemAdd(ImGuiContext* context, ImGuiID id, const ImRect& rect, const ImGuiLastItemData* item) {
    if (VantorUiProbe::Listener* listener = ListenerOf(context)) listener->ItemAdd(id, rect, item ? item->ItemFlags : 0);
}

void ImGuiTestEngineHook_ItemInfo(ImGuiContext* context, ImGuiID id, const char* label, ImGuiItemStatusFlags status) {
    if (VantorUiProbe::Listener* listener = ListenerOf(context)) listener->ItemInfo(id, label, status);
}

void ImGuiTestEngineHook_Log(ImGuiContext*, const char*, ...) {}

const char* ImGuiTestEngine_FindItemDebugLabel(ImGuiContext*, ImGuiID) { return nullptr; }
