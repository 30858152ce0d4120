// The overlay's look: Dear ImGui's dark style with a twelve-colour palette
// over every style colour.
#include <implot.h>

#include "vantor/debug/vantor_ui_state.h"

namespace VantorUi {

namespace {

// Components run from 0 to 255 and are scaled by ToVec4. Alpha is kept out of the colour so that
// one palette entry can serve several rows at different opacities.
struct Rgb {
    int r, g, b;
};
// Both tables below refer to these names, so changing one constant recolours every widget and plot
// element that uses it.
constexpr Rgb kInk{5, 7, 11}, kNight{10, 15, 23}, kDeep{16, 25, 37}, kPanel{21, 33, 49}, kSlate{29, 43, 61},
    kSteel{38, 58, 85}, kBlue{36, 80, 122}, kBrightBlue{41, 95, 150}, kIce{140, 203, 234}, kAmber{216, 176, 98},
    kPale{220, 227, 234}, kDimGrey{110, 123, 140};

// The colour member is used directly as an index into ImGuiStyle::Colors.
struct ColourRow {
    ImGuiCol colour;
    Rgb rgb;
    float alpha;
};

// The rows are grouped by palette colour, and their order does not matter because each one writes
// its own slot. A style colour without a row keeps its value from the dark style. Rows with alpha
// 0, such as the border shadow, make that element invisible.
constexpr ColourRow kColours[] = {
    {ImGuiCol_ChildBg, kInk, 0.35f},
    {ImGuiCol_PopupBg, kInk, 0.98f},
    {ImGuiCol_BorderShadow, kInk, 0.0f},
    {ImGuiCol_ScrollbarBg, kInk, 0.60f},
    {ImGuiCol_TableRowBg, kInk, 0.0f},
    {ImGuiCol_NavWindowingDimBg, kInk, 0.60f},
    {ImGuiCol_ModalWindowDimBg, kInk, 0.70f},
    {ImGuiCol_WindowBg, kNight, 0.97f},
    {ImGuiCol_TabDimmed, kNight, 1.0f},
    {ImGuiCol_TitleBg, kDeep, 1.0f},
    {ImGuiCol_TitleBgCollapsed, kDeep, 0.75f},
    {ImGuiCol_MenuBarBg, kDeep, 1.0f},
    {ImGuiCol_Tab, kDeep, 1.0f},
    {ImGuiCol_FrameBg, kPanel, 0.95f},
    {ImGuiCol_TabDimmedSelected, kPanel, 1.0f},
    {ImGuiCol_TableHeaderBg, kPanel, 1.0f},
    {ImGuiCol_ScrollbarGrab, kSlate, 1.0f},
    {ImGuiCol_Button, kSlate, 0.90f},
    {ImGuiCol_TableBorderLight, kSlate, 0.70f},
    {ImGuiCol_Border, kSteel, 0.90f},
    {ImGuiCol_Header, kSteel, 0.80f},
    {ImGuiCol_Separator, kSteel, 1.0f},
    {ImGuiCol_ResizeGrip, kSteel, 0.70f},
    {ImGuiCol_TabSelected, kSteel, 1.0f},
    {ImGuiCol_TableBorderStrong, kSteel, 1.0f},
    {ImGuiCol_TreeLines, kSteel, 1.0f},
    {ImGuiCol_FrameBgHovered, kBlue, 0.65f},
    {ImGuiCol_TitleBgActive, kBlue, 1.0f},
    {ImGuiCol_ScrollbarGrabHovered, kBlue, 1.0f},
    {ImGuiCol_SliderGrab, kBlue, 1.0f},
    {ImGuiCol_ButtonHovered, kBlue, 1.0f},
    {ImGuiCol_HeaderHovered, kBlue, 0.90f},
    {ImGuiCol_SeparatorHovered, kBlue, 1.0f},
    {ImGuiCol_ResizeGripHovered, kBlue, 0.90f},
    {ImGuiCol_TabHovered, kBlue, 0.90f},
    {ImGuiCol_TabDimmedSelectedOverline, kBlue, 1.0f},
    {ImGuiCol_PlotHistogram, kBlue, 1.0f},
    {ImGuiCol_FrameBgActive, kBrightBlue, 0.70f},
    {ImGuiCol_ScrollbarGrabActive, kBrightBlue, 1.0f},
    {ImGuiCol_ButtonActive, kBrightBlue, 1.0f},
    {ImGuiCol_HeaderActive, kBrightBlue, 1.0f},
    {ImGuiCol_TextSelectedBg, kBrightBlue, 0.55f},
    {ImGuiCol_CheckMark, kIce, 1.0f},
    {ImGuiCol_SliderGrabActive, kIce, 1.0f},
    {ImGuiCol_SeparatorActive, kIce, 1.0f},
    {ImGuiCol_ResizeGripActive, kIce, 1.0f},
    {ImGuiCol_InputTextCursor, kIce, 1.0f},
    {ImGuiCol_TabSelectedOverline, kIce, 1.0f},
    {ImGuiCol_PlotLinesHovered, kIce, 1.0f},
    {ImGuiCol_PlotHistogramHovered, kIce, 1.0f},
#if IMGUI_VERSION_NUM >= 19240
    {ImGuiCol_UnsavedMarker, kIce, 1.0f},
#endif
    {ImGuiCol_NavCursor, kIce, 1.0f},
    {ImGuiCol_PlotLines, kAmber, 1.0f},
    {ImGuiCol_TextLink, kAmber, 1.0f},
    {ImGuiCol_DragDropTarget, kAmber, 1.0f},
    {ImGuiCol_Text, kPale, 1.0f},
    {ImGuiCol_TableRowBgAlt, kPale, 0.03f},
    {ImGuiCol_NavWindowingHighlight, kPale, 0.70f},
    {ImGuiCol_TextDisabled, kDimGrey, 1.0f},
};

// ImPlot numbers its colours separately from Dear ImGui and stores them in its own style, so these
// rows need their own type and loop.
struct PlotColourRow {
    ImPlotCol colour;
    Rgb rgb;
    float alpha;
};

// Plot colours without a row stay automatic, which means that ImPlot derives them from the Dear
// ImGui style, and so from the table above.
constexpr PlotColourRow kPlotColours[] = {
    {ImPlotCol_PlotBg, kInk, 0.85f},      {ImPlotCol_PlotBorder, kSteel, 1.0f}, {ImPlotCol_LegendBg, kInk, 0.92f},
    {ImPlotCol_LegendBorder, kSteel, 1.0f}, {ImPlotCol_AxisGrid, kSteel, 0.55f}, {ImPlotCol_AxisTick, kSteel, 0.80f},
    {ImPlotCol_Selection, kAmber, 0.80f}, {ImPlotCol_Crosshairs, kIce, 0.80f},
};

// The series colours, in the order in which ImPlot hands them out. The 10 in ApplyLook must match
// the number of entries here.
constexpr Rgb kHarrowed[] = {{59, 141, 214}, {181, 138, 46}, {159, 123, 208}, {38, 160, 138}, {204, 86, 80},
                             {11, 157, 184}, {106, 154, 58}, {196, 110, 154}, {95, 111, 216}, {190, 98, 36}};

// Dividing by a float avoids integer division, which would turn every component below 255 into 0.
// An amber red of 216 becomes about 0.847.
ImVec4 ToVec4(Rgb rgb, float alpha) { return ImVec4(rgb.r / 255.0f, rgb.g / 255.0f, rgb.b / 255.0f, alpha); }

}  // namespace

// Needs current Dear ImGui and ImPlot contexts, since it edits their live styles. It may run again
// on the same contexts: the styles are simply written anew and the colormap is looked up before it
// is added.
void ApplyLook() {
    ImGuiIO& io = ImGui::GetIO();
    // A null name stops Dear ImGui from loading and saving its own layout file.
    io.IniFilename = nullptr;
    io.ConfigFlags |= ImGuiConfigFlags_NavEnableKeyboard | ImGuiConfigFlags_NavEnableGamepad;
    // The dark style fills the colour array, so it has to come before the loop, or it would
    // overwrite the palette.
    ImGui::StyleColorsDark();
    ImGuiStyle& style = ImGui::GetStyle();
    style.FrameBorderSize = 1.0f;
    style.TabRounding = 0.0f;
    style.ScrollbarRounding = 2.0f;
    for (const ColourRow& row : kColours) {
        style.Colors[row.colour] = ToVec4(row.rgb, row.alpha);
    }

    ImPlotStyle& plot = ImPlot::GetStyle();
    // This resets the plot colours to automatic and must precede the loop for the same reason.
    ImPlot::StyleColorsAuto(&plot);
    for (const PlotColourRow& row : kPlotColours) plot.Colors[row.colour] = ToVec4(row.rgb, row.alpha);
    ImPlotColormap harrowed = ImPlot::GetColormapIndex("Harrowed");
    // ImPlot colormap names must be unique within a context, so the map is added only when the
    // lookup returns -1; otherwise the existing index is reused.
    if (harrowed == -1) {
        ImVec4 colours[10];
        for (int i = 0; i < 10; ++i) colours[i] = ToVec4(kHarrowed[i], 1.0f);
        // The final true marks the map as qualitative: series take the ten colours as separate
        // steps, with no blending between them.
        harrowed = ImPlot::AddColormap("Harrowed", colours, 10, true);
    }
    plot.Colormap = harrowed;
}

}  // namespace VantorUi
