// A compact plotting layer with the names and signatures of ImPlot's public
// interface, as far as the overlay uses it: plot frames with auto-fitted or
// set axes, line and shaded series read from a ring buffer, a legend and a
// hover read-out, drawn with Dear ImGui's draw lists.
#pragma once

#include <imgui.h>

struct ImPlotContext;

typedef int ImAxis;
typedef int ImPlotFlags;
typedef int ImPlotAxisFlags;
typedef int ImPlotLineFlags;
typedef int ImPlotShadedFlags;
typedef int ImPlotCond;
typedef int ImPlotCol;
typedef int ImPlotColormap;

enum ImAxis_ { ImAxis_X1 = 0, ImAxis_X2, ImAxis_X3, ImAxis_Y1, ImAxis_Y2, ImAxis_Y3, ImAxis_COUNT };

enum ImPlotFlags_ { ImPlotFlags_None = 0, ImPlotFlags_NoTitle = 1 << 0, ImPlotFlags_NoLegend = 1 << 1 };

enum ImPlotAxisFlags_ {
    ImPlotAxisFlags_None = 0,
    ImPlotAxisFlags_NoLabel = 1 << 0,
    ImPlotAxisFlags_AutoFit = 1 << 11,
};

enum ImPlotLineFlags_ { ImPlotLineFlags_None = 0 };
enum ImPlotShadedFlags_ { ImPlotShadedFlags_None = 0 };

enum ImPlotCond_ { ImPlotCond_None = ImGuiCond_None, ImPlotCond_Always = ImGuiCond_Always, ImPlotCond_Once = ImGuiCond_Once };

enum ImPlotCol_ {
    ImPlotCol_Line,
    ImPlotCol_Fill,
    ImPlotCol_MarkerOutline,
    ImPlotCol_MarkerFill,
    ImPlotCol_ErrorBar,
    ImPlotCol_FrameBg,
    ImPlotCol_PlotBg,
    ImPlotCol_PlotBorder,
    ImPlotCol_LegendBg,
    ImPlotCol_LegendBorder,
    ImPlotCol_LegendText,
    ImPlotCol_TitleText,
    ImPlotCol_InlayText,
    ImPlotCol_AxisText,
    ImPlotCol_AxisGrid,
    ImPlotCol_AxisTick,
    ImPlotCol_AxisBg,
    ImPlotCol_AxisBgHovered,
    ImPlotCol_AxisBgActive,
    ImPlotCol_Selection,
    ImPlotCol_Crosshairs,
    ImPlotCol_COUNT
};

enum ImPlotColormap_ { ImPlotColormap_Deep = 0 };

#define IMPLOT_AUTO_COL ImVec4(0, 0, 0, -1)

struct ImPlotStyle {
    float LineWeight = 1.0f;
    float FillAlpha = 1.0f;
    ImVec2 PlotPadding = ImVec2(10, 10);
    ImVec2 LegendPadding = ImVec2(10, 10);
    ImVec4 Colors[ImPlotCol_COUNT];
    ImPlotColormap Colormap = ImPlotColormap_Deep;
    ImPlotStyle();
};

namespace ImPlot {

ImPlotContext* CreateContext();
// Destroys the given context, or the current one when null.
void DestroyContext(ImPlotContext* ctx = nullptr);
ImPlotContext* GetCurrentContext();
void SetCurrentContext(ImPlotContext* ctx);

ImPlotStyle& GetStyle();
// Colours that follow the current Dear ImGui style.
void StyleColorsAuto(ImPlotStyle* dst = nullptr);

// Colour maps of the current context; the index of a name, or -1.
ImPlotColormap AddColormap(const char* name, const ImVec4* cols, int size, bool qual = true);
ImPlotColormap GetColormapIndex(const char* name);
int GetColormapCount();
int GetColormapSize(ImPlotColormap cmap = -1);
ImVec4 GetColormapColor(int idx, ImPlotColormap cmap = -1);

// A plot filling `size` (0 or below: the available width; height 0: 300).
bool BeginPlot(const char* title_id, const ImVec2& size = ImVec2(-1, 0), ImPlotFlags flags = 0);
void EndPlot();

void SetupAxes(const char* x_label, const char* y_label, ImPlotAxisFlags x_flags = 0, ImPlotAxisFlags y_flags = 0);
void SetupAxisLimits(ImAxis axis, double v_min, double v_max, ImPlotCond cond = ImPlotCond_Once);
void SetupAxisLimitsConstraints(ImAxis axis, double v_min, double v_max);

// Series over `count` points; point i is read at index (offset + i) mod
// count, `stride` bytes apart.
template <typename T>
void PlotLine(const char* label_id, const T* xs, const T* ys, int count, ImPlotLineFlags flags = 0, int offset = 0,
              int stride = sizeof(T));
template <typename T>
void PlotShaded(const char* label_id, const T* xs, const T* ys, int count, double yref = 0,
                ImPlotShadedFlags flags = 0, int offset = 0, int stride = sizeof(T));

}  // namespace ImPlot
