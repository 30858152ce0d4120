// Feeds arbitrary bytes to the document reader, then lays out and draws
// whatever loaded, and sets the bytes as inner markup and inline style.
#include <RmlUi/Core.h>

#include <cstddef>
#include <cstdint>

namespace {

// Drives one arbitrary input through parsing, styling, layout and drawing with no window or files.
// The two stub interfaces give fixed answers and draw and log nothing. One context is built on the
// first call and reused by later ones, so each input must leave it without documents.
class NullRender final : public Rml::RenderInterface {
public:
    Rml::CompiledGeometryHandle CompileGeometry(Rml::Span<const Rml::Vertex>, Rml::Span<const int>) override { return 1; }
    void RenderGeometry(Rml::CompiledGeometryHandle, Rml::Vector2f, Rml::TextureHandle) override {}
    void ReleaseGeometry(Rml::CompiledGeometryHandle) override {}
    Rml::TextureHandle LoadTexture(Rml::Vector2i& d, const Rml::String&) override {
        // A nonzero size and handle make the image count as loaded, since texture handle 0 means
        // no texture.
        d = {4, 4};
        return 1;
    }
    Rml::TextureHandle GenerateTexture(Rml::Span<const Rml::byte>, Rml::Vector2i) override { return 1; }
    void ReleaseTexture(Rml::TextureHandle) override {}
    void EnableScissorRegion(bool) override {}
    void SetScissorRegion(Rml::Rectanglei) override {}
};

class QuietSystem final : public Rml::SystemInterface {
public:
    bool LogMessage(Rml::Log::Type, const Rml::String&) override { return true; }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static NullRender render;
    static QuietSystem system;
    static Rml::Context* context = [] {
        Rml::SetRenderInterface(&render);
        Rml::SetSystemInterface(&system);
        Rml::Initialise();
        return Rml::CreateContext("fuzz", {640, 448});
    }();
    const Rml::String text(reinterpret_cast<const char*>(data), size);
    if (Rml::ElementDocument* doc = context->LoadDocumentFromMemory(text, "fuzz.rml")) {
        doc->Show();
        context->Update();
        context->Render();
        doc->SetInnerRML(text);
        doc->SetAttribute("style", text);
        context->Update();
        context->Render();
        doc->Close();
    }
    // Close has only queued the document for destruction; this Update frees it, so it does not
    // pile up across inputs.
    context->Update();
    return 0;
}
