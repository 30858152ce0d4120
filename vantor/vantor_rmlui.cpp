// The menu host's start, frame and end, its system and file interfaces and
// the context's geometry. Documents are laid out in units of the game's
// 640x448 screen and scale with the renderer's present rectangle.
#include "vantor/vantor_rmlui.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "vantor/vantor_file.h"
#include "vantor/vantor_input.h"
#include "vantor/vantor_path.h"
#include "vantor/vantor_renderer.h"
#include "vantor/vantor_rml_options.h"
#include "vantor/vantor_rml_pause.h"
#include "vantor/vantor_rmlui_internal.h"

namespace VantorRml::Detail {

// The host's whole state, shared with the input and drawing code. A non-null context means the
// host is running.
RmlState g_rml;

namespace {

constexpr const char* kFontFiles[] = {
    "resources/fonts/CrimsonText-Regular.ttf",
    "resources/fonts/CrimsonText-SemiBold.ttf",
    "resources/fonts/CrimsonText-Bold.ttf",
    "resources/fonts/CrimsonText-Italic.ttf",
};

constexpr const char* kResourcesOff = "Vantor RmlUi: renderer resources unavailable; menus disabled";

uint64_t SdlTicks() { return SDL_GetTicks(); }
// The clock, the present rectangle and the pixel density are read through pointers so that the
// VantorRmlTest setters can replace them.
uint64_t (*g_ticks)() = SdlTicks;
void (*g_present_rect)(int*, int*, int*, int*) = Vantor_RendererGetPresentRect;
float SdlPixelDensity(SDL_Window* window) { return window ? SDL_GetWindowPixelDensity(window) : 0.0f; }
float (*g_pixel_density)(SDL_Window*) = SdlPixelDensity;

class SystemInterface final : public Rml::SystemInterface {
public:
    ~SystemInterface() override = default;

    double GetElapsedTime() override { return static_cast<double>(SDL_GetTicksNS()) / 1e9; }

    bool LogMessage(Rml::Log::Type type, const Rml::String& message) override {
        // Debug messages are dropped. Returning true tells RmlUi to carry on after the message.
        if (type != Rml::Log::LT_DEBUG) SDL_Log("RmlUi: %s", message.c_str());
        return true;
    }

    void SetClipboardText(const Rml::String& text) override { SDL_SetClipboardText(text.c_str()); }

    void GetClipboardText(Rml::String& text) override {
        // SDL hands over an allocated copy that must be freed with SDL_free; a null result becomes
        // an empty string.
        char* clip = SDL_GetClipboardText();
        text = clip ? clip : "";
        SDL_free(clip);
    }

    void ActivateKeyboard(Rml::Vector2f caret, float line_height) override {
        if (!g_rml.window) return;
        // The caret arrives in context coordinates, so the present offset is added to place the
        // text input area over the picture: caret x 50 with present_x 160 gives 210.
        const SDL_Rect area{static_cast<int>(caret.x + static_cast<float>(g_rml.present_x)),
                            static_cast<int>(caret.y + static_cast<float>(g_rml.present_y)), 1,
                            static_cast<int>(line_height)};
        SDL_SetTextInputArea(g_rml.window, &area, 0);
        SDL_StartTextInput(g_rml.window);
    }

    void DeactivateKeyboard() override {
        if (g_rml.window) SDL_StopTextInput(g_rml.window);
    }
};

class FileInterface final : public Rml::FileInterface {
public:
    ~FileInterface() override = default;

    Rml::FileHandle Open(const Rml::String& path) override {
        char full[1024];
        // RmlUi treats handle 0 as a failed open, so an unresolved path returns 0 and is logged
        // here with its name.
        if (!Vantor_PathResolveAsset(path.c_str(), full, sizeof full)) {
            SDL_Log("Vantor RmlUi: no such resource: %s", path.c_str());
            return 0;
        }
        return reinterpret_cast<Rml::FileHandle>(Vantor_FileOpen(full, "rb"));
    }

    void Close(Rml::FileHandle file) override { Vantor_FileCloseHandle(Handle(file)); }

    size_t Read(void* buffer, size_t size, Rml::FileHandle file) override {
        return Vantor_FileRead(Handle(file), buffer, size);
    }

    bool Seek(Rml::FileHandle file, long offset, int origin) override {
        // Maps the C seek origins to 0 for start, 1 for current and 2 for end; any other origin
        // counts as start.
        const int whence = origin == SEEK_CUR ? 1 : origin == SEEK_END ? 2 : 0;
        return Vantor_FileSeek(Handle(file), offset, whence) == 0;
    }

    size_t Tell(Rml::FileHandle file) override { return NonNegative(Vantor_FileTell(Handle(file))); }

    size_t Length(Rml::FileHandle file) override { return NonNegative(Vantor_FileStreamSize(Handle(file))); }

private:
    static Vantor_File* Handle(Rml::FileHandle file) { return reinterpret_cast<Vantor_File*>(file); }
    // RmlUi expects unsigned sizes, so a negative error value becomes 0 instead of wrapping to a
    // huge length.
    static size_t NonNegative(int64_t value) { return value < 0 ? 0 : static_cast<size_t>(value); }
};

SystemInterface g_system_interface;
FileInterface g_file_interface;

void WindowPixelSize(int* width, int* height) {
    *width = 0;
    *height = 0;
    if (g_rml.window) SDL_GetWindowSizeInPixels(g_rml.window, width, height);
}

// Fits the context to the present rectangle, or to the whole window at offset 0 when that
// rectangle is empty. The present offset kept here is also what mouse and caret positions are
// converted with.
void UpdateContextGeometry() {
    int x = 0, y = 0, width = 0, height = 0;
    PresentRect(&x, &y, &width, &height);
    if (width < 1 || height < 1) {
        x = 0;
        y = 0;
        WindowPixelSize(&width, &height);
    }
    // A window without a size, or no window at all, gives 0; the clamp keeps the dimensions and
    // the ratio above zero.
    width = std::max(width, 1);
    height = std::max(height, 1);
    g_rml.present_x = x;
    g_rml.present_y = y;
    const Rml::Vector2i dimensions(width, height);
    if (g_rml.context->GetDimensions() != dimensions) g_rml.context->SetDimensions(dimensions);
    // The smaller scale wins so that a 640x448 layout fits both ways: for 1920x1080 the candidates
    // are about 2.41 and 3, so one dp becomes about 2.41 pixels.
    const float ratio =
        std::min(static_cast<float>(height) / 448.0f, static_cast<float>(width) / 640.0f);
    if (g_rml.context->GetDensityIndependentPixelRatio() != ratio) g_rml.context->SetDensityIndependentPixelRatio(ratio);
}

// Steps 6 to 11 of the start: the document layer, fonts, the context and the
// menus. False (after logging) when the host must stay off.
bool StartDocuments() {
    // The interfaces must be set before Rml::Initialise, and they are static objects because RmlUi
    // keeps using them until its shutdown.
    Rml::SetSystemInterface(&g_system_interface);
    Rml::SetRenderInterface(&RenderInterfaceInstance());
    Rml::SetFileInterface(&g_file_interface);
    if (!Rml::Initialise()) {
        SDL_Log("Vantor RmlUi: Rml::Initialise failed; menus disabled");
        return false;
    }
    // Set only after success, so Shutdown calls Rml::Shutdown exactly when there is something to
    // end, even if a later step here fails.
    g_rml.rml_started = true;
    for (const char* face : kFontFiles) {
        // A missing font is logged but does not stop the start.
        if (!Rml::LoadFontFace(face)) SDL_Log("Vantor RmlUi: could not load %s", face);
    }
    int width = 0, height = 0;
    WindowPixelSize(&width, &height);
    g_rml.context = Rml::CreateContext("vantor", Rml::Vector2i(std::max(width, 1), std::max(height, 1)));
    if (!g_rml.context) {
        SDL_Log("Vantor RmlUi: Rml::CreateContext failed; menus disabled");
        return false;
    }
    // The real size and ratio are set before the menus load their documents.
    UpdateContextGeometry();
    // Neither result is checked: a menu that cannot load does not stop the host or the other menu.
    VantorRmlOptions::Init(g_rml.context);
    VantorRmlPause::Init(g_rml.context);
    return true;
}

}  // namespace

uint64_t Ticks() { return g_ticks(); }

void PresentRect(int* x, int* y, int* width, int* height) { g_present_rect(x, y, width, height); }

float PixelDensity() {
    const float density = g_pixel_density(g_rml.window);
    // A density of 0, which SDL returns on failure and the default returns without a window, would
    // move every pointer position to the origin, so 1 is used.
    return density > 0.0f ? density : 1.0f;
}

}  // namespace VantorRml::Detail

namespace VantorRml {

using namespace Detail;

bool Init(SDL_Window* window, SDL_GPUDevice* device, SDL_GPUTextureFormat target_format, SDL_GPUShader* vertex,
          SDL_GPUShader* fragment) {
    if (g_rml.context) return true;
    // Everything is stored before the first check because Shutdown works from this state: each
    // early exit below relies on it to release what was handed in.
    g_rml.window = window;
    g_rml.device = device;
    g_rml.vertex_shader = vertex;
    g_rml.fragment_shader = fragment;

    const char* setting = std::getenv("VANTOR_RMLUI");
    // Only the exact text 0 turns the host off; an unset variable or any other value lets it
    // start.
    if (setting && std::strcmp(setting, "0") == 0) {
        SDL_Log("Vantor RmlUi: off (VANTOR_RMLUI=0); the game's own menus run");
        Shutdown();
        return false;
    }
    if (!window || !device || !vertex || !fragment || target_format == SDL_GPU_TEXTUREFORMAT_INVALID) {
        SDL_Log("%s", kResourcesOff);
        Shutdown();
        return false;
    }
    if (!CreateGpuObjects(target_format)) {
        SDL_Log("%s", kResourcesOff);
        Shutdown();
        return false;
    }
    if (!StartDocuments()) {
        Shutdown();
        return false;
    }
    return true;
}

// The menus drop their element pointers first, while the documents still exist. RmlUi ends before
// the GPU objects go, because its shutdown still releases geometry and textures through the render
// interface.
void Shutdown() {
    VantorRmlPause::Shutdown();
    VantorRmlOptions::Shutdown();
    if (g_rml.rml_started) Rml::Shutdown();
    // Gives the game its pad back if the host ends while a menu is holding it neutral.
    if (g_rml.menu_suppressed) Vantor_InputSetMenuSuppressed(false);
    if (g_rml.device) ReleaseGpuObjects();
    // Clears the context as well, so a later Init starts over and a second Shutdown finds nothing
    // to release.
    g_rml = RmlState{};
}

// Geometry comes first so layout uses the current size. Held navigation and the menus' frames may
// change documents, so they precede Update, and Render follows Update because it needs the
// finished layout.
void Frame() {
    if (!g_rml.context) return;
    UpdateContextGeometry();
    StepHeldNavigation();
    VantorRmlOptions::Frame();
    VantorRmlPause::Frame();
    g_rml.context->Update();
    // Render fills these lists again, so the last frame's recording is emptied first. The let-go
    // textures are released only once no recorded draw is left in the list.
    g_rml.frame_vertices.clear();
    g_rml.frame_indices.clear();
    g_rml.draws.clear();
    ReleaseLetGoTextures();
    g_rml.scissor_enabled = false;
    g_rml.transform = Rml::Matrix4f::Identity();
    g_rml.context->Render();
    // A document may have opened or closed during this frame, so the pad state is settled at its
    // end.
    UpdateMenuSuppression();
}

Rml::Context* GetContext() { return g_rml.context; }

SDL_Window* GetWindow() { return g_rml.context ? g_rml.window : nullptr; }

bool WantsInput() { return HasVisibleModalDocument(); }

}  // namespace VantorRml

namespace VantorRmlTest {

using namespace VantorRml::Detail;

// Leaves the device null, so Shutdown skips the GPU release; the documents still load and take
// input.
bool StartWithoutDevice(SDL_Window* window) {
    if (g_rml.context) return true;
    g_rml.window = window;
    if (StartDocuments()) return true;
    VantorRml::Shutdown();
    return false;
}

// Null restores the real clock; the two setters below treat null the same way.
void SetTicks(uint64_t (*ticks_ms)()) { g_ticks = ticks_ms ? ticks_ms : SdlTicks; }

void SetPresentRect(void (*present_rect)(int*, int*, int*, int*)) {
    g_present_rect = present_rect ? present_rect : Vantor_RendererGetPresentRect;
}

void SetPixelDensity(float (*density)(SDL_Window*)) { g_pixel_density = density ? density : SdlPixelDensity; }

}  // namespace VantorRmlTest
