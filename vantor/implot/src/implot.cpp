// The plotting layer: plot state per plot id, series gathered between
// BeginPlot and EndPlot, fitted and drawn when the plot ends.
#define IMGUI_DEFINE_MATH_OPERATORS
#include "implot.h"

#include <imgui_internal.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "implot_layer.h"

namespace VantorPlot {

// Clamps the data's range to the constraint and hands back a span the caller can divide by. Data
// 5..5 with limits 0..5 becomes 5..6, is clamped to 5..5, and ends as 4..5 after the last repair
// step.
Range FitRange(double data_min, double data_max, double limit_min, double limit_max) {
    Range r{data_min, data_max};
    // The negated test is true for NaN bounds as well as for an inverted pair, such as the
    // DBL_MAX, -DBL_MAX that AxisRange stores when no finite value was found.
    if (!(r.min <= r.max)) r = {0.0, 1.0};
    if (r.max - r.min <= 0.0) r.max = r.min + 1.0;
    r.min = std::max(r.min, limit_min);
    r.max = std::min(r.max, limit_max);
    // Reached when clamping leaves nothing, as when the data lies outside the constraint. Data
    // 10..20 with limits 0..5 gives 4..5, and data -20..-10 gives 0..1.
    if (r.max <= r.min) {
        r.max = std::min(r.min + 1.0, limit_max);
        if (r.max <= r.min) r.min = r.max - 1.0;
    }
    return r;
}

}  // namespace VantorPlot

namespace {

// Holds at least one colour: CreateContext copies a filled table and AddColormap refuses a size of
// 0 or less. GetColormapColor relies on this when it takes an index modulo the count.
struct Colormap {
    std::string name;
    std::vector<ImVec4> colours;
    bool qualitative;
};

// Settings of one axis for the plot being built. BeginPlot resets them, so the caller has to
// repeat its setup calls for every plot and frame; what must last is kept in PlotMemory.
struct Axis {
    std::string label;
    ImPlotAxisFlags flags = 0;
    bool has_limits = false;
    double set_min = 0.0, set_max = 1.0;
    ImPlotCond cond = ImPlotCond_Once;
    // The defaults span the whole finite double range, so FitRange clamps nothing until a
    // constraint is set.
    double limit_min = -DBL_MAX, limit_max = DBL_MAX;
};

// An own copy of one series, with xs and ys of equal length and already in reading order.
struct Series {
    std::string label;
    std::vector<ImVec2> points;  // in plot units, as doubles squeezed to float pairs below
    std::vector<double> xs, ys;
    bool shaded = false;
    double yref = 0.0;
};

// What a plot remembers from frame to frame, found again by its id. Index 0 of both arrays is the
// x axis and index 1 the y axis.
struct PlotMemory {
    ImGuiID id;
    // Set once an axis has received a range. From then on, limits given with ImPlotCond_Once are
    // ignored and an axis without AutoFit keeps its range.
    bool limits_taken[2] = {false, false};
    VantorPlot::Range range[2] = {{0, 1}, {0, 1}};
};

}  // namespace

// Style, colour maps and plot memory last as long as the context; the other fields describe one
// plot between BeginPlot and EndPlot.
struct ImPlotContext {
    ImPlotStyle style;
    std::vector<Colormap> colormaps;
    std::vector<PlotMemory> memory;
    // the plot being built
    bool in_plot = false;
    std::string title;
    ImRect frame;
    ImPlotFlags flags = 0;
    Axis axes[2];
    std::vector<Series> series;
    // Points into `memory`. That vector grows only in BeginPlot, which refuses to run while a plot
    // is open, so the pointer holds until EndPlot.
    PlotMemory* current = nullptr;
};

namespace {

// The context used by the functions below; GetStyle and Colour dereference it unchecked, so one
// must be current before they are called.
ImPlotContext* g_plot = nullptr;

// Copied into each new context as map 0, which is also the last fallback of the colour look-ups.
const ImVec4 kDeep[] = {{0.298f, 0.447f, 0.690f, 1}, {0.867f, 0.518f, 0.322f, 1}, {0.333f, 0.659f, 0.408f, 1},
                        {0.769f, 0.306f, 0.322f, 1}, {0.506f, 0.446f, 0.702f, 1}, {0.576f, 0.471f, 0.376f, 1},
                        {0.855f, 0.545f, 0.765f, 1}, {0.549f, 0.549f, 0.549f, 1}, {0.800f, 0.725f, 0.455f, 1},
                        {0.392f, 0.710f, 0.804f, 1}};

// Follows Dear ImGui's label rule: "Load##gpu" shows as "Load", while BeginPlot still hashes the
// full text, so plots with equal titles can have different ids.
const char* VisibleEnd(const char* label) {
    const char* hashes = std::strstr(label, "##");
    return hashes ? hashes : label + std::strlen(label);
}

// A negative alpha marks a colour as automatic. It is resolved against the Dear ImGui style at
// each draw, so a theme change shows at once.
ImU32 Colour(ImPlotCol col) {
    const ImVec4 c = g_plot->style.Colors[col];
    if (c.w < 0.0f) {
        switch (col) {
            case ImPlotCol_PlotBg: return ImGui::GetColorU32(ImGuiCol_WindowBg, 0.5f);
            case ImPlotCol_LegendBg: return ImGui::GetColorU32(ImGuiCol_PopupBg);
            case ImPlotCol_AxisGrid: return ImGui::GetColorU32(ImGuiCol_Text, 0.25f);
            case ImPlotCol_Crosshairs: return ImGui::GetColorU32(ImGuiCol_Text, 0.5f);
            case ImPlotCol_PlotBorder:
            case ImPlotCol_LegendBorder: return ImGui::GetColorU32(ImGuiCol_Border);
            default: return ImGui::GetColorU32(ImGuiCol_Text);
        }
    }
    return ImGui::ColorConvertFloat4ToU32(c);
}

// The stride counts bytes, so a field inside an array of structs can be read in place. With count
// 4 and offset 1, points 0 to 3 come from indices 1, 2, 3, 0.
template <typename T>
T ReadAt(const T* values, int i, int count, int offset, int stride) {
    const int index = VantorPlot::RingIndex(i, count, offset);
    return *reinterpret_cast<const T*>(reinterpret_cast<const unsigned char*>(values) +
                                       static_cast<size_t>(index) * static_cast<size_t>(stride));
}

// Copies the points at once, since drawing waits until EndPlot; the caller may change its buffers
// after this returns.
template <typename T>
void AddSeries(const char* label, const T* xs, const T* ys, int count, int offset, int stride, bool shaded,
               double yref) {
    // Calls outside an open plot and series without points are dropped, so they take no colour and
    // no legend row.
    if (!g_plot || !g_plot->in_plot || count <= 0 || !xs || !ys) return;
    Series s;
    s.label.assign(label, VisibleEnd(label));
    s.shaded = shaded;
    s.yref = yref;
    s.xs.reserve(count);
    s.ys.reserve(count);
    for (int i = 0; i < count; ++i) {
        s.xs.push_back(static_cast<double>(ReadAt(xs, i, count, offset, stride)));
        s.ys.push_back(static_cast<double>(ReadAt(ys, i, count, offset, stride)));
    }
    // The position in this vector selects the series' colour and its legend row.
    g_plot->series.push_back(std::move(s));
}

// Picks the range of axis `a` (0 is x, 1 is y) in one of three ways: take the set limits, fit the
// data, or keep the remembered range. It needs all series gathered, so it runs from EndPlot.
VantorPlot::Range AxisRange(int a) {
    ImPlotContext& p = *g_plot;
    Axis& axis = p.axes[a];
    PlotMemory& memory = *p.current;
    const bool auto_fit = (axis.flags & ImPlotAxisFlags_AutoFit) != 0;
    // AutoFit wins over set limits. Without it, ImPlotCond_Always applies them on every frame,
    // other conditions only while the axis has no range yet.
    if (axis.has_limits && !auto_fit && (axis.cond == ImPlotCond_Always || !memory.limits_taken[a])) {
        memory.range[a] = {axis.set_min, axis.set_max};
        memory.limits_taken[a] = true;
    } else if (auto_fit || !memory.limits_taken[a]) {
        // Inverted on purpose: the first finite value replaces both ends.
        double lo = DBL_MAX, hi = -DBL_MAX;
        for (const Series& s : p.series) {
            for (double v : a == 0 ? s.xs : s.ys) {
                // One infinite value would make the span infinite and spoil every screen position,
                // so such values don't count towards the fit.
                if (!std::isfinite(v)) continue;
                lo = std::min(lo, v);
                hi = std::max(hi, v);
            }
            // The baseline belongs to the filled area, so it has to be in view. Values 40..60
            // shaded from 0 are fitted as 0..60.
            if (a == 1 && s.shaded) {
                lo = std::min(lo, s.yref);
                hi = std::max(hi, s.yref);
            }
        }
        memory.range[a] = {lo, hi};
        memory.limits_taken[a] = true;
    }
    // The constraint is applied to the result and not to the memory, so a changed constraint takes
    // effect on the next frame.
    return VantorPlot::FitRange(memory.range[a].min, memory.range[a].max, axis.limit_min, axis.limit_max);
}

}  // namespace

// ImVec4 starts as all zeros, which would count as a set, fully transparent colour; the negative
// alpha of IMPLOT_AUTO_COL makes Colour look up the theme instead.
ImPlotStyle::ImPlotStyle() {
    for (ImVec4& c : Colors) c = IMPLOT_AUTO_COL;
}

namespace ImPlot {

// The caller owns the context and ends it with DestroyContext. It becomes current only if no other
// context is.
ImPlotContext* CreateContext() {
    ImPlotContext* ctx = new ImPlotContext();
    ctx->colormaps.push_back({"Deep", std::vector<ImVec4>(std::begin(kDeep), std::end(kDeep)), true});
    if (!g_plot) g_plot = ctx;
    return ctx;
}

void DestroyContext(ImPlotContext* ctx) {
    if (!ctx) ctx = g_plot;
    // Cleared before the delete, so no dangling current context remains. Destroying another
    // context leaves the current one in place.
    if (ctx == g_plot) g_plot = nullptr;
    delete ctx;
}

ImPlotContext* GetCurrentContext() { return g_plot; }
void SetCurrentContext(ImPlotContext* ctx) { g_plot = ctx; }

ImPlotStyle& GetStyle() { return g_plot->style; }

// Stores only the automatic marker, not the theme's present colours, so it needn't be called again
// after a theme change.
void StyleColorsAuto(ImPlotStyle* dst) {
    ImPlotStyle& style = dst ? *dst : GetStyle();
    for (ImVec4& c : style.Colors) c = IMPLOT_AUTO_COL;
}

// Copies the colours and returns the new index, 1 for the first map added to a fresh context. A
// name already taken yields -1 and leaves the existing map as it was.
ImPlotColormap AddColormap(const char* name, const ImVec4* cols, int size, bool qual) {
    if (!g_plot || !name || !cols || size <= 0 || GetColormapIndex(name) != -1) return -1;
    g_plot->colormaps.push_back({name, std::vector<ImVec4>(cols, cols + size), qual});
    return static_cast<ImPlotColormap>(g_plot->colormaps.size() - 1);
}

ImPlotColormap GetColormapIndex(const char* name) {
    if (!g_plot || !name) return -1;
    for (size_t i = 0; i < g_plot->colormaps.size(); ++i) {
        if (g_plot->colormaps[i].name == name) return static_cast<ImPlotColormap>(i);
    }
    return -1;
}

int GetColormapCount() { return g_plot ? static_cast<int>(g_plot->colormaps.size()) : 0; }

int GetColormapSize(ImPlotColormap cmap) {
    if (!g_plot) return 0;
    // An index out of range, the default -1 included, means the style's map; if that is out of
    // range too, map 0 is used.
    if (cmap < 0 || cmap >= GetColormapCount()) cmap = g_plot->style.Colormap;
    if (cmap < 0 || cmap >= GetColormapCount()) cmap = 0;
    return static_cast<int>(g_plot->colormaps[cmap].colours.size());
}

ImVec4 GetColormapColor(int idx, ImPlotColormap cmap) {
    if (!g_plot) return ImVec4(1, 1, 1, 1);
    if (cmap < 0 || cmap >= GetColormapCount()) cmap = g_plot->style.Colormap;
    if (cmap < 0 || cmap >= GetColormapCount()) cmap = 0;
    const std::vector<ImVec4>& colours = g_plot->colormaps[cmap].colours;
    // Wraps in both directions: with ten colours, index 12 gives colour 2 and index -1 gives
    // colour 9. The added count keeps the remainder of a negative index from staying negative.
    return colours[static_cast<size_t>(((idx % static_cast<int>(colours.size())) + static_cast<int>(colours.size())) %
                                       static_cast<int>(colours.size()))];
}

// Reserves the frame and opens the plot. After true, EndPlot must follow, or later BeginPlot calls
// return false; after false, nothing is open and the setup and series calls do nothing.
bool BeginPlot(const char* title_id, const ImVec2& size, ImPlotFlags flags) {
    if (!g_plot || g_plot->in_plot) return false;
    ImGuiWindow* window = ImGui::GetCurrentWindow();
    if (window->SkipItems) return false;
    const ImGuiID id = window->GetID(title_id);
    const ImVec2 available = ImGui::GetContentRegionAvail();
    ImVec2 frame_size(size.x > 0 ? size.x : available.x, size.y > 0 ? size.y : (size.y < 0 ? available.y : 300.0f));
    frame_size.x = std::max(frame_size.x, 64.0f);
    frame_size.y = std::max(frame_size.y, 48.0f);
    const ImRect frame(window->DC.CursorPos, window->DC.CursorPos + frame_size);
    // Advances the layout cursor before the visibility test, so a plot scrolled out of view still
    // takes its space.
    ImGui::ItemSize(frame);
    if (!ImGui::ItemAdd(frame, id)) return false;
    ImPlotContext& p = *g_plot;
    auto found = std::find_if(p.memory.begin(), p.memory.end(), [&](const PlotMemory& m) { return m.id == id; });
    if (found == p.memory.end()) {
        p.memory.push_back(PlotMemory{id, {false, false}, {{0, 1}, {0, 1}}});
        found = p.memory.end() - 1;
    }
    // Taken after the possible push_back, which may move the elements.
    p.current = &*found;
    p.in_plot = true;
    p.title.assign(title_id, VisibleEnd(title_id));
    p.frame = frame;
    p.flags = flags;
    p.axes[0] = Axis{};
    p.axes[1] = Axis{};
    p.series.clear();
    return true;
}

// Sets labels and flags only, so its order relative to the limit calls doesn't matter. A null
// label becomes empty, and EndPlot then reserves no room for it.
void SetupAxes(const char* x_label, const char* y_label, ImPlotAxisFlags x_flags, ImPlotAxisFlags y_flags) {
    if (!g_plot || !g_plot->in_plot) return;
    g_plot->axes[0].label = x_label ? x_label : "";
    g_plot->axes[0].flags = x_flags;
    g_plot->axes[1].label = y_label ? y_label : "";
    g_plot->axes[1].flags = y_flags;
}

// Acts on the first x and y axes only; other axes are ignored. The limits are just noted here and
// judged in AxisRange.
void SetupAxisLimits(ImAxis axis, double v_min, double v_max, ImPlotCond cond) {
    if (!g_plot || !g_plot->in_plot || (axis != ImAxis_X1 && axis != ImAxis_Y1)) return;
    Axis& a = g_plot->axes[axis == ImAxis_X1 ? 0 : 1];
    a.has_limits = true;
    a.set_min = v_min;
    a.set_max = v_max;
    a.cond = cond;
}

void SetupAxisLimitsConstraints(ImAxis axis, double v_min, double v_max) {
    if (!g_plot || !g_plot->in_plot || (axis != ImAxis_X1 && axis != ImAxis_Y1)) return;
    Axis& a = g_plot->axes[axis == ImAxis_X1 ? 0 : 1];
    a.limit_min = v_min;
    a.limit_max = v_max;
}

template <typename T>
void PlotLine(const char* label_id, const T* xs, const T* ys, int count, ImPlotLineFlags, int offset, int stride) {
    AddSeries(label_id, xs, ys, count, offset, stride, false, 0.0);
}

template <typename T>
void PlotShaded(const char* label_id, const T* xs, const T* ys, int count, double yref, ImPlotShadedFlags,
                int offset, int stride) {
    AddSeries(label_id, xs, ys, count, offset, stride, true, yref);
}

// The header only declares the templates, so these instantiations are what callers link against;
// another element type needs its own lines here.
template void PlotLine<double>(const char*, const double*, const double*, int, ImPlotLineFlags, int, int);
template void PlotLine<float>(const char*, const float*, const float*, int, ImPlotLineFlags, int, int);
template void PlotShaded<double>(const char*, const double*, const double*, int, double, ImPlotShadedFlags, int,
                                 int);
template void PlotShaded<float>(const char*, const float*, const float*, int, double, ImPlotShadedFlags, int, int);

// Lays out the inner area, settles both ranges, then draws from back to front: background, grid,
// series, crosshairs, border, legend. The tooltip comes last.
void EndPlot() {
    if (!g_plot || !g_plot->in_plot) return;
    ImPlotContext& p = *g_plot;
    // Cleared before the early return below, so a plot too small to draw doesn't block the next
    // one.
    p.in_plot = false;
    ImDrawList* draw = ImGui::GetWindowDrawList();
    const float line = ImGui::GetTextLineHeight();
    const ImVec2 pad = p.style.PlotPadding;
    const bool titled = !(p.flags & ImPlotFlags_NoTitle) && !p.title.empty();
    ImRect area(p.frame.Min + pad, p.frame.Max - pad);
    if (titled) area.Min.y += line + 2.0f;
    // The left margin is sized by a sample tick text, not by the real ones, so it doesn't jump as
    // values change.
    area.Min.x += ImGui::CalcTextSize("0000.0").x + (p.axes[1].label.empty() ? 0.0f : line + 2.0f);
    area.Max.y -= line * (p.axes[0].label.empty() ? 1.0f : 2.0f) + 4.0f;
    if (area.Max.x <= area.Min.x + 4.0f || area.Max.y <= area.Min.y + 4.0f) return;

    const VantorPlot::Range x = AxisRange(0);
    const VantorPlot::Range y = AxisRange(1);
    // Screen y grows downwards, so values are measured up from the bottom edge. The division is
    // done in double before narrowing, which keeps large x values with small differences apart.
    auto to_screen = [&](double vx, double vy) {
        return ImVec2(area.Min.x + static_cast<float>((vx - x.min) / (x.max - x.min)) * area.GetWidth(),
                      area.Max.y - static_cast<float>((vy - y.min) / (y.max - y.min)) * area.GetHeight());
    };

    if (titled) {
        const ImVec2 size = ImGui::CalcTextSize(p.title.c_str());
        draw->AddText(ImVec2(p.frame.GetCenter().x - size.x * 0.5f, p.frame.Min.y + pad.y), Colour(ImPlotCol_TitleText),
                      p.title.c_str());
    }
    draw->AddRectFilled(area.Min, area.Max, Colour(ImPlotCol_PlotBg));
    char text[32];
    // Five lines at the quarters of each range: 0..60 is marked at 0, 15, 30, 45 and 60.
    for (int i = 0; i <= 4; ++i) {
        const double vx = x.min + (x.max - x.min) * i / 4.0;
        const double vy = y.min + (y.max - y.min) * i / 4.0;
        const ImVec2 px = to_screen(vx, y.min);
        const ImVec2 py = to_screen(x.min, vy);
        draw->AddLine(ImVec2(px.x, area.Min.y), ImVec2(px.x, area.Max.y), Colour(ImPlotCol_AxisGrid));
        draw->AddLine(ImVec2(area.Min.x, py.y), ImVec2(area.Max.x, py.y), Colour(ImPlotCol_AxisGrid));
        std::snprintf(text, sizeof text, "%.4g", vx);
        draw->AddText(ImVec2(px.x - ImGui::CalcTextSize(text).x * 0.5f, area.Max.y + 2.0f), Colour(ImPlotCol_AxisText),
                      text);
        std::snprintf(text, sizeof text, "%.4g", vy);
        draw->AddText(ImVec2(area.Min.x - ImGui::CalcTextSize(text).x - 4.0f, py.y - line * 0.5f),
                      Colour(ImPlotCol_AxisText), text);
    }
    if (!p.axes[0].label.empty()) {
        const ImVec2 size = ImGui::CalcTextSize(p.axes[0].label.c_str());
        draw->AddText(ImVec2(area.GetCenter().x - size.x * 0.5f, area.Max.y + line + 4.0f), Colour(ImPlotCol_AxisText),
                      p.axes[0].label.c_str());
    }
    if (!p.axes[1].label.empty()) {
        draw->AddText(ImVec2(p.frame.Min.x + pad.x, area.Min.y - (titled ? 0.0f : 0.0f)), Colour(ImPlotCol_AxisText),
                      p.axes[1].label.c_str());
    }

    // Set limits or a constraint can leave points outside the area; the clip cuts them off and has
    // to be popped before the border and legend.
    draw->PushClipRect(area.Min, area.Max, true);
    for (size_t s = 0; s < p.series.size(); ++s) {
        const Series& series = p.series[s];
        const ImU32 colour = ImGui::ColorConvertFloat4ToU32(GetColormapColor(static_cast<int>(s)));
        std::vector<ImVec2> points;
        points.reserve(series.xs.size());
        for (size_t i = 0; i < series.xs.size(); ++i) points.push_back(to_screen(series.xs[i], series.ys[i]));
        if (series.shaded) {
            // Keeps the series' colour bits and replaces its alpha: a FillAlpha of 1 gives 96 of
            // 255, so the grid shows through.
            const ImU32 fill = (colour & ~IM_COL32_A_MASK) | (static_cast<ImU32>(p.style.FillAlpha * 96.0f) << IM_COL32_A_SHIFT);
            for (size_t i = 1; i < points.size(); ++i) {
                const float base = to_screen(0.0, series.yref).y;
                draw->AddQuadFilled(ImVec2(points[i - 1].x, base), points[i - 1], points[i], ImVec2(points[i].x, base),
                                    fill);
            }
        }
        // A line needs two points, so a single one is drawn as a dot.
        if (points.size() == 1) draw->AddCircleFilled(points[0], 2.0f, colour);
        if (points.size() > 1) draw->AddPolyline(points.data(), static_cast<int>(points.size()), colour, 0, p.style.LineWeight);
    }
    const bool hovered = ImGui::IsMouseHoveringRect(area.Min, area.Max);
    if (hovered) {
        const ImVec2 mouse = ImGui::GetIO().MousePos;
        draw->AddLine(ImVec2(mouse.x, area.Min.y), ImVec2(mouse.x, area.Max.y), Colour(ImPlotCol_Crosshairs));
        draw->AddLine(ImVec2(area.Min.x, mouse.y), ImVec2(area.Max.x, mouse.y), Colour(ImPlotCol_Crosshairs));
    }
    draw->PopClipRect();
    draw->AddRect(area.Min, area.Max, Colour(ImPlotCol_PlotBorder));

    if (!(p.flags & ImPlotFlags_NoLegend) && !p.series.empty()) {
        float width = 0.0f;
        for (const Series& s : p.series) width = std::max(width, ImGui::CalcTextSize(s.label.c_str()).x);
        // Right-aligned by the widest label, with one text height reserved for the colour swatch.
        const ImVec2 origin(area.Max.x - width - line - 12.0f, area.Min.y + 4.0f);
        const ImVec2 end(area.Max.x - 4.0f, origin.y + line * static_cast<float>(p.series.size()) + 4.0f);
        draw->AddRectFilled(origin, end, Colour(ImPlotCol_LegendBg));
        draw->AddRect(origin, end, Colour(ImPlotCol_LegendBorder));
        for (size_t s = 0; s < p.series.size(); ++s) {
            const ImVec2 row(origin.x + 4.0f, origin.y + 2.0f + line * static_cast<float>(s));
            draw->AddRectFilled(row + ImVec2(0, 3), row + ImVec2(line - 6.0f, line - 3.0f),
                                ImGui::ColorConvertFloat4ToU32(GetColormapColor(static_cast<int>(s))));
            draw->AddText(row + ImVec2(line, 0), Colour(ImPlotCol_LegendText), p.series[s].label.c_str());
        }
    }

    if (hovered && !p.series.empty()) {
        // The inverse of to_screen for x.
        const double vx = x.min + (ImGui::GetIO().MousePos.x - area.Min.x) / area.GetWidth() * (x.max - x.min);
        ImGui::BeginTooltip();
        ImGui::Text("x %.2f", vx);
        for (const Series& s : p.series) {
            size_t best = 0;
            for (size_t i = 1; i < s.xs.size(); ++i) {
                // Scans all points, so xs needn't be sorted. Ties keep the earlier point: for xs
                // 0, 1, 2 and a mouse at 1.5, point 1 is shown.
                if (std::fabs(s.xs[i] - vx) < std::fabs(s.xs[best] - vx)) best = i;
            }
            if (!s.ys.empty()) ImGui::Text("%s: %.2f", s.label.c_str(), s.ys[best]);
        }
        ImGui::EndTooltip();
    }
    p.current = nullptr;
}

}  // namespace ImPlot
