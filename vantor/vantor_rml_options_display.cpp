// The options menu's Display, Graphics and Camera pages: the renderer's
// picture settings and the over-the-shoulder camera.
#include <algorithm>
#include <cstdio>
#include <memory>

#include "vantor/vantor_over_shoulder.h"
#include "vantor/vantor_renderer.h"
#include "vantor/vantor_rml_options_internal.h"

namespace VantorRmlOptions {

namespace {

// Builds the rows of three options pages as closures that call the renderer's and the camera's
// getters and setters, so the values themselves are not stored here. Where a setter takes several
// values at once, a helper reads the whole group, the row changes one member and the group goes
// back in a single call. Rows that depend on another setting carry a condition, added through
// With, that looks at the live state. The page functions only assemble rows in display order, and
// their lambdas do the work later, when the menu calls them.
const char* const kGradeNames[4] = {"Brightness", "Contrast", "Gamma", "Saturation"};
const char* const kGradeHelp[4] = {
    "Brightness of the finished picture, after the game's own filter.",
    "Spread between the darkest and lightest tones.",
    "Lifts or deepens the mid-tones without touching black or white.",
    "Strength of colour; 0 is black and white.",
};
// Minimum and maximum per grade slider. The index is shared with the names, the help texts,
// Grade::v and the argument order of the renderer's grade calls, so all of them must be reordered
// together. Each range contains 1.0, the value that Reset picture writes.
const float kGradeRange[4][2] = {{0.25f, 2.0f}, {0.5f, 2.0f}, {0.5f, 2.5f}, {0.0f, 2.0f}};
// Same order as Finder::v, so "Indigo" drives the tint at index 2 and "Frame size" the scale at
// index 3.
const char* const kFinderNames[4] = {"Blur", "Darken", "Indigo", "Frame size"};
const char* const kFinderHelp[4] = {
    "How far out of focus the surround falls.",
    "How dark it is; full with no blur is plain black.",
    "How far it drains toward ink indigo and a cold, moonlit blue-white.",
    "1.00 is the original frame; smaller covers part of the picture.",
};

// Takes the row by value so that a freshly built one can be wrapped in place, and replaces
// whatever condition it had. The condition is a function, not a flag, because the settings it
// looks at can change after the page is built.
Row With(Row row, std::function<bool()> enabled) {
    row.enabled = std::move(enabled);
    return row;
}

// The renderer hands out mode and ratio together; this keeps the mode. Both locals start with a
// value, so the result is defined even if the call writes nothing.
int AspectMode() {
    int mode = 0;
    float ratio = 16.0f / 9.0f;
    Vantor_RendererGetAspectMode(&mode, &ratio);
    return mode;
}
// The other half of the pair. The aspect choice passes it back when it changes the mode, which
// keeps a custom ratio from being lost.
float AspectRatio() {
    int mode = 0;
    float ratio = 16.0f / 9.0f;
    Vantor_RendererGetAspectMode(&mode, &ratio);
    return ratio;
}

// The four grade values in kGradeNames order, starting at the neutral 1.0.
struct Grade {
    float v[4] = {1.0f, 1.0f, 1.0f, 1.0f};
};
Grade GetGrade() {
    Grade g;
    Vantor_RendererGetGrade(&g.v[0], &g.v[1], &g.v[2], &g.v[3]);
    return g;
}

// The surround's switch and its four values travel together, because the renderer sets them in one
// call. The defaults are off, no blur, darkening or tint, and a frame at its original size.
struct Finder {
    int32_t on = 0;
    float v[4] = {0.0f, 0.0f, 0.0f, 1.0f};  // blur, darken, tint, scale
};
Finder GetFinder() {
    Finder f;
    Vantor_RendererGetFinderMask(&f.on, &f.v[0], &f.v[1], &f.v[2], &f.v[3]);
    return f;
}
// Overwrites all five values, so callers start from GetFinder and change only the one they mean
// to.
void SetFinder(const Finder& f) { Vantor_RendererSetFinderMask(f.on, f.v[0], f.v[1], f.v[2], f.v[3]); }

// Tells whether HDR is being presented now, which is separate from the mode picked in the HDR
// output row. The other HDR rows depend on this, not on the mode.
bool HdrActive() { return Vantor_RendererGetHdrActive() != 0; }
// The level in effect, whether it came from the system or from the player.
// Vantor_RendererGetHdrPaperWhite is the stored setting instead, where 0 stands for following the
// system.
float PaperWhiteInUse() {
    float white = 0.0f, peak = 0.0f;
    Vantor_RendererGetHdrEffective(&white, &peak);
    return white;
}
// The peak in effect, as opposed to the stored Vantor_RendererGetHdrPeak, where 0 stands for
// following the display.
float PeakInUse() {
    float white = 0.0f, peak = 0.0f;
    Vantor_RendererGetHdrEffective(&white, &peak);
    return peak;
}
// Amount and knee are set as a pair, so the slider for one reads the other through these two
// helpers and sends it back unchanged.
float ExpansionAmount() {
    float amount = 0.0f, knee = 0.5f;
    Vantor_RendererGetHdrExpansion(&amount, &knee);
    return amount;
}
float ExpansionKnee() {
    float amount = 0.0f, knee = 0.5f;
    Vantor_RendererGetHdrExpansion(&amount, &knee);
    return knee;
}

// Mode and scale are also set as a pair; ResolutionMode and ResolutionScale let either row keep
// the other's half.
int ResolutionMode() {
    int mode = 0;
    float scale = 1.0f;
    Vantor_RendererGetRenderResolution(&mode, &scale);
    return mode;
}
float ResolutionScale() {
    int mode = 0;
    float scale = 1.0f;
    Vantor_RendererGetRenderResolution(&mode, &scale);
    return scale;
}

// Whole-number base 2 logarithm, rounded down: 8 goes 4, 2, 1 and gives 3, while 6 goes 3, 1 and
// gives 2. Values of 1 or less give 0. It turns a sample count into a list position, the reverse
// of 1 << index.
int Log2(int value) {
    int n = 0;
    while (value > 1) {
        value >>= 1;
        ++n;
    }
    return n;
}

// Passed to the HDR row as a function, not as fixed text, so that the wording follows the present
// output state.
std::string HdrHelp() {
    std::string text = HdrActive() ? "Presenting in HDR." : "Presenting in SDR.";
    float white = 0.0f, peak = 0.0f;
    Vantor_RendererGetHdrDisplayInfo(&white, &peak);
    // A white level of 0 means there is no display figure to quote, and the sentence is left out.
    if (white > 0.0f) {
        char line[128];
        std::snprintf(line, sizeof line, " The display reports SDR white at %.0f nits and a %.0f nit peak.",
                      double(white), double(peak));
        text += line;
    }
    // Added only while HDR is being presented without full precision; in SDR the advice would not
    // apply.
    if (HdrActive() && !Vantor_RendererHdrIsFullPrecision()) text += " The scene is 8-bit; restart with HDR on for 10-bit.";
    return text;
}

// Names both the backend drawing now and, where they differ in a way worth explaining, the one
// asked for. The status code picks which explanation follows.
std::string BackendHelp() {
    std::string text = "Which graphics API draws the game. Auto suits most systems. Drawing with ";
    text += Vantor_RendererGetBackendLabel(Vantor_RendererGetBackendActive());
    text += " now.";
    // Held as a std::string because the joins below need one next to the string literals.
    const std::string requested = Vantor_RendererGetBackendLabel(Vantor_RendererGetBackend());
    switch (Vantor_RendererGetBackendStatus()) {
        case 1: text += " Restart Vantor to switch to " + requested + "."; break;
        case 2: text += " " + requested + " could not be started."; break;
        case 3: text += " SDL_GPU_DRIVER is set and overrides this setting."; break;
        default: break;
    }
    return text;
}

// Lists only the backends available on this system, so a position in the list is not a backend id.
// With ids 0, 2 and 3 available, position 1 means id 2. Availability is checked once, when the row
// is built.
Row BackendRow() {
    // Shared by the getter and the setter lambda, which outlive this function; the shared pointer
    // keeps the id list alive and identical for both.
    auto ids = std::make_shared<std::vector<int>>();
    std::vector<std::string> labels;
    // Covers ids 0 to 3; a backend with a higher id would need this bound raised to be offered.
    for (int id = 0; id <= 3; ++id) {
        if (!Vantor_RendererBackendIsAvailable(id)) continue;
        ids->push_back(id);
        labels.emplace_back(Vantor_RendererGetBackendLabel(id));
    }
    return Choice(
        "Graphics API", BackendHelp, std::move(labels),
        [ids] {
            const auto it = std::find(ids->begin(), ids->end(), Vantor_RendererGetBackend());
            // A stored backend that is not in the list shows as the first entry, without changing
            // the setting itself.
            return it == ids->end() ? 0 : static_cast<int>(it - ids->begin());
        },
        [ids](int index) {
            // Guards the lookup, including the case where no backend was available and the list is
            // empty.
            if (index >= 0 && index < static_cast<int>(ids->size())) Vantor_RendererSetBackend((*ids)[index]);
        });
}

// Returns a copy of the whole settings record; edits take effect only through SetCamera.
Vantor_OverShoulderSettings Camera() {
    Vantor_OverShoulderSettings s;
    Vantor_OverShoulderGetSettings(&s);
    return s;
}
void SetCamera(const Vantor_OverShoulderSettings& s) { Vantor_OverShoulderSetSettings(&s); }
bool CameraOn() { return Camera().enabled != 0; }

// One on/off row for any int field of the camera settings, chosen by member pointer. Nonzero
// counts as on and 0 or 1 is written back. The row is usable only while the over-the-shoulder
// camera is on.
Row CameraToggle(const std::string& label, const std::string& help, int Vantor_OverShoulderSettings::*field,
                 const std::string& off_text, const std::string& on_text) {
    return With(Toggle(
                    label, Fixed(help), [field] { return Camera().*field != 0; },
                    [field](bool on) {
                        // Read again at the moment of the change rather than captured when the
                        // page was built; a stale copy would undo what other rows have set since.
                        Vantor_OverShoulderSettings s = Camera();
                        s.*field = on ? 1 : 0;
                        SetCamera(s);
                    },
                    off_text, on_text),
                CameraOn);
}

// The float counterpart of CameraToggle, with the same read, change and write of the whole record.
Row CameraSlider(const std::string& label, const std::string& help, float min, float max, float step,
                 float Vantor_OverShoulderSettings::*field, const char* format) {
    return With(Slider(
                    label, Fixed(help), min, max, step, [field] { return Camera().*field; },
                    [field](float v) {
                        Vantor_OverShoulderSettings s = Camera();
                        s.*field = v;
                        SetCamera(s);
                    },
                    Format(format)),
                CameraOn);
}

}  // namespace

Page DisplayPage() {
    Page page;
    page.id = "display";
    page.title = "Display";
    auto& rows = page.rows;
    rows.push_back(Choice("Window", Fixed("A window on the desktop, or the whole screen. Alt+Enter switches too."),
                          {"Windowed", "Borderless fullscreen"}, Vantor_RendererGetWindowMode,
                          Vantor_RendererSetWindowMode));
    // The list position is passed to the renderer as its mode number, so the labels must stay in
    // this order. Custom is 5, which the row below relies on.
    rows.push_back(Choice(
        "Aspect ratio",
        Fixed("Auto fills the window and shows more of the world at the sides. Original keeps the PS2's 640x448 "
              "framing."),
        {"Auto", "Original (PS2)", "4:3", "16:9", "16:10", "Custom"}, AspectMode,
        [](int index) { Vantor_RendererSetAspectMode(index, AspectRatio()); }));
    // Always writes mode 5 along with the new ratio, and is usable only when that mode is already
    // chosen.
    rows.push_back(With(Slider(
                            "Custom ratio", Fixed("Width over height, for Custom."), 0.5f, 5.0f, 0.05f, AspectRatio,
                            [](float v) { Vantor_RendererSetAspectMode(5, v); }, Format("%.2f : 1")),
                        [] { return AspectMode() == 5; }));
    rows.push_back(Heading("Picture"));
    // The lambdas below capture i by value, since they run long after the loop variable is gone.
    for (int i = 0; i < 4; ++i) {
        rows.push_back(Slider(
            kGradeNames[i], Fixed(kGradeHelp[i]), kGradeRange[i][0], kGradeRange[i][1], 0.05f,
            [i] { return GetGrade().v[i]; },
            [i](float v) {
                // Starts from the current grade so that moving one slider leaves the other three
                // alone.
                Grade g = GetGrade();
                g.v[i] = v;
                Vantor_RendererSetGrade(g.v[0], g.v[1], g.v[2], g.v[3]);
            },
            Format("%.2f")));
    }
    rows.push_back(Action("Reset picture", Fixed("All four back to 1.00, which skips the pass."), "Reset",
                          [] { Vantor_RendererSetGrade(1.0f, 1.0f, 1.0f, 1.0f); }));
    rows.push_back(Heading("HDR"));
    // Carries no condition: this is the row that turns HDR on, so it has to work while HDR is
    // inactive.
    rows.push_back(Choice("HDR output", HdrHelp, {"Off", "Auto", "scRGB", "HDR10"}, Vantor_RendererGetHdrMode,
                          Vantor_RendererSetHdrMode));
    // There is no separate manual flag. A stored level above 0 means Manual, and 0 means Follow
    // system.
    rows.push_back(With(Choice(
                            "Paper white",
                            Fixed("How bright the game's white is in HDR: the system's SDR white, or a level of your "
                                  "own."),
                            {"Follow system", "Manual"}, [] { return Vantor_RendererGetHdrPaperWhite() > 0.0f ? 1 : 0; },
                            [](int index) {
                                // Read before the setting changes, so switching to Manual starts
                                // from the level already on screen. With 250 nits in use it stores
                                // 250; with no level known it stores 200.
                                const float in_use = PaperWhiteInUse();
                                Vantor_RendererSetHdrPaperWhite(index == 0 ? 0.0f : in_use > 0.0f ? in_use : 200.0f);
                            }),
                        HdrActive));
    // The minimum of 50 also keeps the slider from storing 0, which would switch the row above
    // back to Follow system.
    rows.push_back(With(Slider("Paper white level", Fixed("Nits for the game's white."), 50.0f, 1000.0f, 10.0f,
                               PaperWhiteInUse, Vantor_RendererSetHdrPaperWhite, Format("%.0f nits")),
                        [] { return HdrActive() && Vantor_RendererGetHdrPaperWhite() > 0.0f; }));
    // Same scheme as paper white: a stored 0 follows the display and a level above 0 is manual.
    rows.push_back(With(Choice(
                            "Peak brightness",
                            Fixed("The brightest the picture may go: what the display reports, or a level of your "
                                  "own."),
                            {"Follow display", "Manual"}, [] { return Vantor_RendererGetHdrPeak() > 0.0f ? 1 : 0; },
                            [](int index) {
                                // Manual begins at the peak in use, or at 1000 nits when none is
                                // known.
                                const float in_use = PeakInUse();
                                Vantor_RendererSetHdrPeak(index == 0 ? 0.0f : in_use > 0.0f ? in_use : 1000.0f);
                            }),
                        HdrActive));
    // Shows the effective peak but writes the stored one. It is usable only in manual mode, and
    // its minimum of 100 cannot be mistaken for the 0 that means follow.
    rows.push_back(With(Slider("Peak level", Fixed("Nits at the top of the range."), 100.0f, 4000.0f, 50.0f, PeakInUse,
                               Vantor_RendererSetHdrPeak, Format("%.0f nits")),
                        [] { return HdrActive() && Vantor_RendererGetHdrPeak() > 0.0f; }));
    // Sends the current knee along, because the renderer takes both halves in one call.
    rows.push_back(With(Slider(
                            "Highlight expansion",
                            Fixed("Stretches the brightest tones into the HDR headroom. 0 invents nothing -- the "
                                  "faithful setting."),
                            0.0f, 1.0f, 0.05f, ExpansionAmount,
                            [](float v) { Vantor_RendererSetHdrExpansion(v, ExpansionKnee()); }, Format("%.2f")),
                        HdrActive));
    rows.push_back(With(Slider(
                            "Expansion knee", Fixed("Where in the range the stretch begins."), 0.5f, 1.0f, 0.05f,
                            ExpansionKnee, [](float v) { Vantor_RendererSetHdrExpansion(ExpansionAmount(), v); },
                            Format("%.2f")),
                        HdrActive));
    return page;
}

Page GraphicsPage() {
    Page page;
    page.id = "graphics";
    page.title = "Graphics";
    auto& rows = page.rows;
    rows.push_back(BackendRow());
    // The position is the renderer's mode number. The scale goes back with it, so a trip through
    // Match window does not lose the chosen multiplier.
    rows.push_back(Choice(
        "Render resolution",
        Fixed("Match the window, the PS2's own 640x448 times a scale, or the window times a scale."),
        {"Match window", "Native PS2", "Window scale"}, ResolutionMode,
        [](int index) { Vantor_RendererSetRenderResolution(index, ResolutionScale()); }));
    // Usable in modes 1 and 2 only, since Match window applies no scale. The help is a function so
    // that the size it quotes is the current one.
    rows.push_back(With(Slider(
                            "Resolution scale",
                            [] {
                                uint32_t width = 0, height = 0;
                                Vantor_RendererGetRenderSize(&width, &height);
                                char text[96];
                                std::snprintf(text, sizeof text,
                                              "The multiplier for the mode above. The game is drawn at %dx%d now.",
                                              int(width), int(height));
                                return std::string(text);
                            },
                            0.25f, 4.0f, 0.25f, ResolutionScale,
                            [](float v) { Vantor_RendererSetRenderResolution(ResolutionMode(), v); }, Format("%.2fx")),
                        [] { return ResolutionMode() != 0; }));
    rows.push_back(Choice("Upscaling", Fixed("How a smaller picture is enlarged to the window."), {"Sharp", "Smooth"},
                          Vantor_RendererGetUpscaleFilter, Vantor_RendererSetUpscaleFilter));
    rows.push_back(Toggle("Smooth sprites",
                          Fixed("Bilinear filtering on text, sprites and effects. Off samples them as the PS2 did."),
                          [] { return Vantor_RendererGetSmooth2d() != 0; },
                          [](bool on) { Vantor_RendererSetSmooth2d(on); }));
    // Positions are powers of two: position 2 writes 1 << 2, or 4 samples, and Log2 of 4 selects
    // position 2 again. Off writes 1 sample.
    Row msaa = Choice(
        "Anti-aliasing",
        Fixed("Multisampling smooths the edges of the world. Costly in scenes full of effects, which read the frame "
              "back."),
        {"Off", "2x", "4x", "8x"}, [] { return Log2(Vantor_RendererGetMsaaSamples()); },
        [](int index) { Vantor_RendererSetMsaaSamples(1 << index); });
    // Hides counts the device cannot do. A maximum of 4 samples gives 1 + 2 = 3 choices, up to
    // "4x"; a maximum of 16 would give 5 and is cut to the four labels there are.
    msaa.choice_count = [] { return std::min(1 + Log2(Vantor_RendererGetMsaaMaxSamples()), 4); };
    rows.push_back(std::move(msaa));
    // The same power-of-two mapping as anti-aliasing. The getter is capped at 4, the position of
    // "16x", so a larger stored value still lands on a label.
    rows.push_back(Choice("Texture filtering",
                          Fixed("Anisotropic filtering keeps floors sharp at grazing angles. Close to free."),
                          {"Off", "2x", "4x", "8x", "16x"},
                          [] { return std::min(Log2(Vantor_RendererGetAnisotropy()), 4); },
                          [](int index) { Vantor_RendererSetAnisotropy(1 << index); }));
    rows.push_back(Heading("Motion"));
    // Here the position is the number of extra frames itself, so no conversion is needed.
    Row extra = Choice("Extra frames",
                       Fixed("Frames shown between the game's own, the camera moved to each one's moment. The game "
                             "still runs at its own pace."),
                       {"Off", "1 extra", "2 extra", "3 extra"}, Vantor_RendererGetExtraPresents,
                       Vantor_RendererSetExtraPresents);
    // One more than the maximum, to make room for Off: a maximum of 1 offers "Off" and "1 extra".
    // The cap matches the number of labels.
    extra.choice_count = [] { return std::min(Vantor_RendererGetMaxExtraPresents() + 1, 4); };
    rows.push_back(std::move(extra));
    // Without extra frames there is nothing between the game's own frames to interpolate, so the
    // row then has no use.
    rows.push_back(With(Toggle("Interpolate camera",
                               Fixed("Move the camera between the game's frames. Off repeats the same picture."),
                               [] { return Vantor_RendererGetPresentInterpolation() != 0; },
                               [](bool on) { Vantor_RendererSetPresentInterpolation(on); }),
                        [] { return Vantor_RendererGetExtraPresents() != 0; }));
    // Depends on the two settings above it: extra frames must be shown and camera interpolation
    // must be on.
    rows.push_back(With(Toggle("Interpolate motion",
                               Fixed("Move characters and objects between the game's frames too, not only the camera."),
                               [] { return Vantor_RendererGetGeometryInterpolation() != 0; },
                               [](bool on) { Vantor_RendererSetGeometryInterpolation(on); }),
                        [] {
                            return Vantor_RendererGetExtraPresents() != 0 &&
                                   Vantor_RendererGetPresentInterpolation() != 0;
                        }));
    rows.push_back(Heading("Lighting and effects"));
    rows.push_back(Choice("Lighting",
                          Fixed("Vertex lights every vertex on the CPU, as the PS2 did. The per-pixel modes light "
                                "spotlights, or everything, per pixel."),
                          {"Vertex (PS2)", "Per-pixel spotlights", "Per-pixel, all lights"},
                          Vantor_RendererGetLightingMode, Vantor_RendererSetLightingMode));
    rows.push_back(Choice("Shadows", Fixed("Hard is the PS2's one-tap edge; soft averages it."), {"Hard (PS2)", "Soft"},
                          Vantor_RendererGetShadowFilter, Vantor_RendererSetShadowFilter));
    rows.push_back(Choice("Film grain",
                          Fixed("The grain over the picture: off, the PS2's sheet at its own size, or one grain per "
                                "screen pixel."),
                          {"Off", "PS2", "Native resolution"}, [] { return int(Vantor_RendererGetFilmGrain()); },
                          [](int index) { Vantor_RendererSetFilmGrain(index); }));
    rows.push_back(Slider("Cut-out sharpening",
                          Fixed("Restores the crisp alpha edge on foliage, fences and hair when the picture is drawn "
                                "above the PS2's size."),
                          0.0f, 1.0f, 0.05f, Vantor_RendererGetAlphaSharpen, Vantor_RendererSetAlphaSharpen,
                          Format("%.2f")));
    rows.push_back(Slider("Cut-out threshold", Fixed("Discards any texel fainter than this. A blunter tool; 0 is off."),
                          0.0f, 1.0f, 0.05f, Vantor_RendererGetAlphaCutoff, Vantor_RendererSetAlphaCutoff,
                          Format("%.2f")));
    rows.push_back(Heading("Viewfinder surround"));
    // Turning the surround on or off sends the four stored values back untouched, so they survive
    // while it is off.
    rows.push_back(Toggle("Surround",
                          Fixed("Treat the world beyond the PS2's 640x448 while the Spirit Glass is raised -- a port "
                                "addition. Nothing to treat in a 4:3 window."),
                          [] { return GetFinder().on != 0; },
                          [](bool on) {
                              Finder f = GetFinder();
                              f.on = on ? 1 : 0;
                              SetFinder(f);
                          }));
    for (int i = 0; i < 4; ++i) {
        // The first three values are strengths from 0 to 1. The last is a size, which may exceed
        // the original frame at 1.00 but stops at 0.25 so the frame never shrinks to nothing.
        const float min = i == 3 ? 0.25f : 0.0f;
        const float max = i == 3 ? 2.0f : 1.0f;
        rows.push_back(With(Slider(
                                kFinderNames[i], Fixed(kFinderHelp[i]), min, max, 0.05f, [i] { return GetFinder().v[i]; },
                                [i](float v) {
                                    Finder f = GetFinder();
                                    f.v[i] = v;
                                    SetFinder(f);
                                },
                                Format("%.2f")),
                            [] { return GetFinder().on != 0; }));
    }
    return page;
}

Page CameraPage() {
    Page page;
    page.id = "camera";
    page.title = "Camera";
    auto& rows = page.rows;
    using S = Vantor_OverShoulderSettings;
    // Written out instead of using CameraToggle, whose condition needs the camera to be on
    // already; with it, the camera could not be turned back on from here.
    rows.push_back(Choice(
        "Camera view",
        Fixed("Fixed: the game's own camera angles. Over the shoulder: a camera behind and beside her that the right "
              "stick turns and R3 puts back behind her; the left stick walks the way it is pushed, as the camera sees "
              "it. Events, the Spirit Glass and ladders keep their own cameras."),
        {"Fixed", "Over the shoulder"}, [] { return Camera().enabled != 0 ? 1 : 0; },
        [](int index) {
            S s = Camera();
            s.enabled = index != 0;
            SetCamera(s);
        }));
    // The field asks whether the left shoulder is used, so the off text is "Right" and the on text
    // "Left".
    rows.push_back(CameraToggle("Shoulder", "Which shoulder the camera looks over.", &S::left_shoulder, "Right", "Left"));
    rows.push_back(CameraToggle("Collision",
                                "Pull in against the rooms and furniture as they are drawn: over a low table, short "
                                "of a wall or a closed door.",
                                &S::collision, "Off", "On"));
    // Stores the position directly: 0 is Guided, 1 Original and 2 Off. Zero is therefore not the
    // off state, and with three values CameraToggle would not fit.
    rows.push_back(With(Choice("Scare camera",
                               Fixed("When the game cuts to an event camera while you can still walk -- a ghost "
                                     "appearing, something to look at, the dream's graveyard path. Guided: stay over "
                                     "the shoulder and turn once towards what the shot frames; the right stick or "
                                     "mouse takes over at once. Original: the game's own shot. Off: stay over the "
                                     "shoulder. Moments that take control away always play their own shot."),
                               {"Guided", "Original", "Off"}, [] { return Camera().scare_camera; },
                               [](int index) {
                                   S s = Camera();
                                   s.scare_camera = index;
                                   SetCamera(s);
                               }),
                        CameraOn));
    rows.push_back(CameraToggle("Follow behind", "Drift back behind her while she walks and the right stick is idle.",
                                &S::auto_follow, "Off", "On"));
    rows.push_back(CameraToggle("Vertical look",
                                "Which way up and down turn the camera, on top of the Controls page's Point of view.",
                                &S::invert_y, "Normal", "Reverse"));
    rows.push_back(Heading("Framing"));
    // The framing sliders differ only in field, range, step and number format; CameraSlider
    // supplies the rest, including the condition that the camera is on.
    rows.push_back(CameraSlider("Distance", "How far behind her the camera hangs.", 10.0f, 45.0f, 0.5f, &S::distance,
                                "%.1f"));
    rows.push_back(CameraSlider("Height", "How high above her feet it looks from.", 10.0f, 32.0f, 0.5f, &S::height,
                                "%.1f"));
    rows.push_back(CameraSlider("Shoulder offset", "How far to the side of her it sits.", 0.0f, 12.0f, 0.25f, &S::side,
                                "%.2f"));
    rows.push_back(CameraSlider("Field of view", "Vertical, in degrees.", 35.0f, 80.0f, 1.0f, &S::fov, "%.0f"));
    rows.push_back(CameraSlider("Look speed", "How fast the right stick turns it.", 0.25f, 3.0f, 0.05f,
                                &S::sensitivity, "%.2fx"));
    rows.push_back(CameraSlider("Smoothing", "How far the camera lags her movement.", 0.0f, 0.8f, 0.05f,
                                &S::smoothing, "%.2f"));
    rows.push_back(Heading(""));
    rows.push_back(With(Action("Reset camera",
                               Fixed("The framing and options above back to their defaults; the camera stays on."),
                               "Reset",
                               [] {
                                   S s;
                                   Vantor_OverShoulderDefaults(&s);
                                   // Set after the defaults are filled in, so the camera stays on
                                   // whatever they hold for this field. The row is usable only
                                   // with the camera on, which means this keeps the present state.
                                   s.enabled = 1;
                                   SetCamera(s);
                               }),
                        CameraOn));
    return page;
}

}  // namespace VantorRmlOptions
