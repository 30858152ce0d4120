// Headless harness for the document layer's tests: a render interface that
// records every call, a file interface over a temporary folder and a system
// interface that keeps the log.
#pragma once

#include <RmlUi/Core.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace Rml {
// GoogleTest finds PrintTo by argument-dependent lookup, so it must be in the namespace of the
// type it prints. Without it a failed comparison would show raw bytes.
inline void PrintTo(const Vector2f& v, std::ostream* os) { *os << "(" << v.x << ", " << v.y << ")"; }
inline void PrintTo(const Rectanglei& r, std::ostream* os) {
    *os << "[" << r.Left() << "," << r.Top() << " .. " << r.Right() << "," << r.Bottom() << "]";
}
}  // namespace Rml

namespace rmltest {

// A snapshot of one draw call with the scissor and transform in force at that moment. The
// rectangle keeps its last value while scissor_on is false, and an empty transform means identity.
struct Draw {
    Rml::CompiledGeometryHandle geometry;
    Rml::Vector2f translation;
    Rml::TextureHandle texture;
    bool scissor_on;
    Rml::Rectanglei scissor;
    std::optional<Rml::Matrix4f> transform;
};

// Stands in for a renderer by copying what it is given. State setters change the current scissor
// and transform, and each draw copies them, so later changes don't alter recorded draws.
class RecordingRender final : public Rml::RenderInterface {
public:
    struct Geometry {
        std::vector<Rml::Vertex> vertices;
        std::vector<int> indices;
    };
    Rml::CompiledGeometryHandle CompileGeometry(Rml::Span<const Rml::Vertex> v, Rml::Span<const int> i) override {
        // The spans only view the caller's memory, so vertices and indices are copied.
        geometries.push_back({{v.begin(), v.end()}, {i.begin(), i.end()}});
        ++live_geometry;
        // The handle is the index plus one, so the first geometry is 1 and zero is never handed
        // out. DrawsWithColour takes the one off again.
        return geometries.size();
    }
    void RenderGeometry(Rml::CompiledGeometryHandle g, Rml::Vector2f t, Rml::TextureHandle tex) override {
        draws.push_back({g, t, tex, scissor_on, scissor, transform});
    }
    // Only the count drops. The stored geometry stays, because removing it would shift the indices
    // behind other handles and break the lookup for recorded draws.
    void ReleaseGeometry(Rml::CompiledGeometryHandle) override { --live_geometry; }
    Rml::TextureHandle LoadTexture(Rml::Vector2i& dims, const Rml::String& source) override {
        loaded.push_back(source);
        // A source with "missing" in its name plays a failed load: zero is returned and dims is
        // left alone. The attempt is already in the loaded list.
        if (source.find("missing") != std::string::npos) return 0;
        dims = {32, 16};
        // File textures count up from 1001 and generated ones from 5001, so a test can tell from
        // the handle where a texture came from. Failed loads use up a number too.
        return 1000 + loaded.size();
    }
    Rml::TextureHandle GenerateTexture(Rml::Span<const Rml::byte> bytes, Rml::Vector2i dims) override {
        generated.push_back({dims, size_t(bytes.size())});
        return 5000 + generated.size();
    }
    void ReleaseTexture(Rml::TextureHandle) override { ++released_textures; }
    void EnableScissorRegion(bool on) override {
        scissor_on = on;
        calls.push_back(on ? "scissor on" : "scissor off");
    }
    void SetScissorRegion(Rml::Rectanglei r) override {
        scissor = r;
        calls.push_back("scissor " + std::to_string(r.Left()) + "," + std::to_string(r.Top()) + "," +
                        std::to_string(r.Right()) + "," + std::to_string(r.Bottom()));
    }
    void SetTransform(const Rml::Matrix4f* m) override {
        // The matrix is copied, so the pointer need not outlive the call; null goes back to no
        // transform.
        transform = m ? std::optional<Rml::Matrix4f>(*m) : std::nullopt;
        calls.push_back(m ? "transform" : "identity");
    }
    // Geometry, textures and the current scissor and transform are kept, since they carry over
    // between frames and later draws still refer to handles compiled earlier.
    void NewFrame() {
        draws.clear();
        calls.clear();
    }
    // Draws whose geometry has a vertex of the given colour.
    std::vector<Draw> DrawsWithColour(Rml::ColourbPremultiplied c) const {
        std::vector<Draw> out;
        for (const Draw& d : draws)
            for (const Rml::Vertex& v : geometries[d.geometry - 1].vertices)
                if (v.colour == c) {
                    out.push_back(d);
                    // Stops at the first match, so a draw is listed once however many of its
                    // vertices have the colour.
                    break;
                }
        return out;
    }

    std::vector<Geometry> geometries;
    std::vector<Draw> draws;
    std::vector<std::string> calls;
    std::vector<std::string> loaded;
    std::vector<std::pair<Rml::Vector2i, size_t>> generated;
    int live_geometry = 0;
    int released_textures = 0;
    bool scissor_on = false;
    Rml::Rectanglei scissor;
    std::optional<Rml::Matrix4f> transform;
};

// Maps file handles directly to C FILE pointers and keeps a list of the paths asked for.
class FolderFiles final : public Rml::FileInterface {
public:
    explicit FolderFiles(std::filesystem::path root) : root_(std::move(root)) {}
    Rml::FileHandle Open(const Rml::String& path) override {
        // Recorded before opening, so paths that turn out not to exist are listed too.
        opened.push_back(path);
        // A path with a leading slash is used as it stands, which lets the system font load;
        // others are taken from the temporary folder.
        const std::filesystem::path p = path.size() && path[0] == '/' ? std::filesystem::path(path) : root_ / path;
        // A failed fopen gives a null pointer and so a zero handle, which the caller sees as a
        // file that can't be opened.
        return Rml::FileHandle(std::fopen(p.c_str(), "rb"));
    }
    void Close(Rml::FileHandle f) override { std::fclose(reinterpret_cast<FILE*>(f)); }
    size_t Read(void* b, size_t n, Rml::FileHandle f) override { return std::fread(b, 1, n, reinterpret_cast<FILE*>(f)); }
    // fseek returns zero on success, so the result is turned round into true.
    bool Seek(Rml::FileHandle f, long o, int origin) override { return std::fseek(reinterpret_cast<FILE*>(f), o, origin) == 0; }
    size_t Tell(Rml::FileHandle f) override { return size_t(std::ftell(reinterpret_cast<FILE*>(f))); }
    std::vector<std::string> opened;

private:
    std::filesystem::path root_;
};

class LogSystem final : public Rml::SystemInterface {
public:
    // Time stands still unless a test changes the field, which keeps timing checks such as the
    // double click repeatable.
    double GetElapsedTime() override { return time; }
    bool LogMessage(Rml::Log::Type type, const Rml::String& message) override {
        messages.push_back({type, message});
        return true;
    }
    bool Logged(const std::string& part) const {
        for (const auto& m : messages)
            if (m.second.find(part) != std::string::npos) return true;
        return false;
    }
    // Counts the messages that contain the text, not its occurrences: two hits within one message
    // add one.
    int Count(const std::string& part) const {
        int n = 0;
        for (const auto& m : messages) n += m.second.find(part) != std::string::npos;
        return n;
    }
    double time = 100.0;
    std::vector<std::pair<Rml::Log::Type, std::string>> messages;
};

// One context of 640x448 over a fresh temporary folder.
class RmlTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp replaces the X characters in place, so this has to be a writable array and not a
        // pointer to a literal.
        char tmpl[] = "/tmp/vantor-rml-XXXXXX";
        folder = mkdtemp(tmpl);
        files = std::make_unique<FolderFiles>(folder);
        // The interfaces are installed before Initialise, so the library uses them from the start.
        // It keeps plain pointers, so the fixture has to own them until Shutdown.
        Rml::SetRenderInterface(&render);
        Rml::SetSystemInterface(&system);
        Rml::SetFileInterface(files.get());
        ASSERT_TRUE(Rml::Initialise());
        context = Rml::CreateContext("test", {640, 448});
        ASSERT_NE(context, nullptr);
    }
    void TearDown() override {
        // Shutdown comes first because it still releases geometry and textures through the
        // interfaces; only then can they be taken away.
        Rml::Shutdown();
        Rml::SetFileInterface(nullptr);
        Rml::SetSystemInterface(nullptr);
        Rml::SetRenderInterface(nullptr);
        std::error_code ec;
        // The overload with an error code does not throw, so a failed clean-up does not fail the
        // test.
        std::filesystem::remove_all(folder, ec);
    }
    void Write(const std::string& name, const std::string& text) {
        std::filesystem::create_directories((folder / name).parent_path());
        // The temporary stream closes at the end of the statement, so the text is on disk before a
        // load reads it. Binary mode keeps line ends as written.
        std::ofstream(folder / name, std::ios::binary) << text;
    }
    // Loads a body with the given style sheet, shows it and updates.
    Rml::ElementDocument* Load(const std::string& style, const std::string& body) {
        // Both strings go in unescaped and must be valid markup themselves. Each call overwrites
        // doc.rml, but documents loaded before stay in the context.
        Write("doc.rml", "<rml><head><style>" + style + "</style></head><body>" + body + "</body></rml>");
        Rml::ElementDocument* doc = context->LoadDocument("doc.rml");
        if (doc) {
            doc->Show();
            context->Update();
        }
        return doc;
    }
    // Searches only the document at index 0, so at least one must be loaded; elements of a second
    // document need its own GetElementById. An unknown id gives null.
    Rml::Element* Get(const char* id) { return context->GetDocument(0)->GetElementById(id); }
    static Rml::Vector2f Pos(Rml::Element* e) { return e->GetAbsoluteOffset(Rml::BoxArea::Border); }
    static Rml::Vector2f Size(Rml::Element* e) { return e->GetBox().GetSize(Rml::BoxArea::Border); }

    std::filesystem::path folder;
    RecordingRender render;
    LogSystem system;
    std::unique_ptr<FolderFiles> files;
    Rml::Context* context = nullptr;
};

// Absolute, so FolderFiles opens it outside the temporary folder.
constexpr const char* kDejaVu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

}  // namespace rmltest
