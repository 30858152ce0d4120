// Start-up and shut-down, the installed interfaces with their defaults, the
// log, paths and the texture cache.
#include <chrono>
#include <cstdarg>
#include <cstdio>

#include "font.h"
#include "internal.h"

namespace Rml {
namespace {

// Used when the application installs no file interface: plain stdio.
class DefaultFileInterface final : public FileInterface {
public:
    // A failed fopen gives a null pointer and so a zero handle, which FileInterface::LoadFile
    // tests. Binary mode keeps the byte count from Length equal to what Read delivers on platforms
    // that translate line ends.
    FileHandle Open(const String& path) override { return FileHandle(std::fopen(path.c_str(), "rb")); }
    void Close(FileHandle file) override {
        if (file) std::fclose(reinterpret_cast<FILE*>(file));
    }
    size_t Read(void* buffer, size_t size, FileHandle file) override {
        return std::fread(buffer, 1, size, reinterpret_cast<FILE*>(file));
    }
    bool Seek(FileHandle file, long offset, int origin) override {
        return std::fseek(reinterpret_cast<FILE*>(file), offset, origin) == 0;
    }
    size_t Tell(FileHandle file) override {
        // ftell reports failure as -1. Cast straight to size_t that would be a huge length, and
        // LoadFile would try to resize its buffer to it, so failure becomes 0.
        const long pos = std::ftell(reinterpret_cast<FILE*>(file));
        return pos < 0 ? 0 : size_t(pos);
    }
};

// One cached load result. A zero handle is a valid entry: it records that loading failed.
struct TextureEntry {
    TextureHandle handle = 0;
    Vector2i dimensions;
};

struct Globals {
    SystemInterface* system = nullptr;
    FileInterface* file = nullptr;
    RenderInterface* render = nullptr;
    bool initialised = false;
    Vector<std::unique_ptr<Context>> contexts;
    std::map<String, TextureEntry> textures;
};

// The state is built on the first call, so an interface can be installed from another file's
// static initialiser without depending on initialisation order.
Globals& G() {
    static Globals g;
    return g;
}

SystemInterface& DefaultSystem() {
    static SystemInterface s;
    return s;
}

DefaultFileInterface& DefaultFile() {
    static DefaultFileInterface f;
    return f;
}

}  // namespace

// ---- Interfaces' defaults ---------------------------------------------------

SystemInterface::~SystemInterface() = default;

double SystemInterface::GetElapsedTime() {
    // The clock's zero is the first call, not program start: that call returns about 0 and later
    // ones count seconds from it. A steady clock keeps the result from jumping when the system
    // time is changed.
    static const auto start = std::chrono::steady_clock::now();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

int SystemInterface::TranslateString(String& translated, const String& input) {
    translated = input;
    return 0;
}

void SystemInterface::JoinPath(String& translated_path, const String& document_path, const String& path) {
    translated_path = Detail::JoinPath(document_path, path);
}

bool SystemInterface::LogMessage(Log::Type type, const String& message) {
    // Indexed by Log::Type, so the names must follow the enum's order. A type outside the range is
    // printed under the first name, "Always".
    static const char* const kNames[] = {"Always", "Error", "Assert", "Warning", "Info", "Debug"};
    std::fprintf(stderr, "[%s] %s\n", kNames[type >= 0 && type < Log::LT_MAX ? type : 0], message.c_str());
    return true;
}

void SystemInterface::SetMouseCursor(const String&) {}
void SystemInterface::SetClipboardText(const String&) {}
void SystemInterface::GetClipboardText(String& text) { text.clear(); }
void SystemInterface::ActivateKeyboard(Vector2f, float) {}
void SystemInterface::DeactivateKeyboard() {}

FileInterface::~FileInterface() = default;

// Measures by seeking to the end and reading the position, then puts the old position back so a
// caller may be partway through the file. Gives 0 when the seek to the end fails.
size_t FileInterface::Length(FileHandle file) {
    const size_t current = Tell(file);
    if (!Seek(file, 0, SEEK_END)) return 0;
    const size_t length = Tell(file);
    Seek(file, long(current), SEEK_SET);
    return length;
}

bool FileInterface::LoadFile(const String& path, String& out_data) {
    const FileHandle handle = Open(path);
    if (!handle) return false;
    const size_t length = Length(handle);
    // The string is sized for the whole file, then cut to the bytes that arrived. A short read
    // therefore returns false but leaves the partial data in out_data. An empty file skips Read
    // and succeeds, as 0 == 0. If Open fails, out_data is not touched.
    out_data.resize(length);
    const size_t read = length ? Read(out_data.data(), length, handle) : 0;
    Close(handle);
    out_data.resize(read);
    return read == length;
}

RenderInterface::~RenderInterface() = default;
void RenderInterface::SetTransform(const Matrix4f*) {}

EventListener::~EventListener() = default;

// ---- Log --------------------------------------------------------------------

void Log::Message(Type type, const char* format, ...) {
    char buffer[1024];
    va_list args;
    va_start(args, format);
    // vsnprintf cuts longer text to 1023 characters plus the terminator, so a long path in a
    // message may lose its end but cannot overrun the buffer.
    std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    (G().system ? *G().system : DefaultSystem()).LogMessage(type, buffer);
}

// ---- Set-up -----------------------------------------------------------------

void SetSystemInterface(SystemInterface* system_interface) { G().system = system_interface; }
// Falls back to the built-in object, so the result is never null. Installed interfaces are stored
// as bare pointers: the application keeps ownership and must keep them alive while they are
// installed.
SystemInterface* GetSystemInterface() { return G().system ? G().system : &DefaultSystem(); }
void SetFileInterface(FileInterface* file_interface) { G().file = file_interface; }
FileInterface* GetFileInterface() { return G().file ? G().file : &DefaultFile(); }
void SetRenderInterface(RenderInterface* render_interface) { G().render = render_interface; }
// Unlike the other two getters this has no default and may return null. CreateContext refuses to
// run without a render interface.
RenderInterface* GetRenderInterface() { return G().render; }

bool Initialise() {
    // A repeated call succeeds without starting the fonts again. If the fonts fail, the flag stays
    // false, so the call can be tried again.
    if (G().initialised) return true;
    if (!Detail::FontsInitialise()) {
        Log::Message(Log::LT_ERROR, "Could not initialise FreeType.");
        return false;
    }
    G().initialised = true;
    return true;
}

void Shutdown() {
    Globals& g = G();
    // Contexts go first: destroying the elements they hold calls OnDetach on listeners and
    // releases geometry, which should happen while textures and fonts still exist. The
    // application's listeners and render interface must therefore outlive this call. The interface
    // pointers stay installed for a later Initialise.
    g.contexts.clear();
    Detail::ReleaseTextures();
    Detail::FontsShutdown();
    g.initialised = false;
}

Context* CreateContext(const String& name, Vector2i dimensions) {
    Globals& g = G();
    if (!g.initialised) {
        Log::Message(Log::LT_ERROR, "Cannot create context '%s' before Rml::Initialise.", name.c_str());
        return nullptr;
    }
    if (!g.render) {
        Log::Message(Log::LT_ERROR, "Cannot create context '%s': no render interface is installed.", name.c_str());
        return nullptr;
    }
    if (GetContext(name)) {
        Log::Message(Log::LT_WARNING, "Cannot create context '%s': a context of that name exists.", name.c_str());
        return nullptr;
    }
    // The global list owns the context. The returned pointer is borrowed and stays good as the
    // list grows, because the list holds pointers, until RemoveContext or Shutdown. The render
    // interface passed here is the one installed now.
    g.contexts.push_back(std::make_unique<Context>(name, g.render));
    g.contexts.back()->SetDimensions(dimensions);
    return g.contexts.back().get();
}

bool RemoveContext(const String& name) {
    auto& list = G().contexts;
    for (auto it = list.begin(); it != list.end(); ++it)
        if ((*it)->GetName() == name) {
            // Erasing destroys the context, so pointers to it dangle from here on. It also
            // invalidates the loop's iterator; returning at once is fine because CreateContext
            // keeps names unique.
            list.erase(it);
            return true;
        }
    return false;
}

Context* GetContext(const String& name) {
    for (auto& c : G().contexts)
        if (c->GetName() == name) return c.get();
    return nullptr;
}

int GetNumContexts() { return int(G().contexts.size()); }

bool LoadFontFace(const String& file_path, bool fallback_face, Style::FontWeight weight) {
    return Detail::FontsLoadFace(file_path, fallback_face, weight);
}

// ---- Box --------------------------------------------------------------------

Vector2f Box::GetSize(BoxArea area) const {
    Vector2f size = content_;
    // Areas are numbered from the outside in: Margin 0, Border 1, Padding 2, then Content.
    // Starting at Padding, the loop adds both sides of each ring out to the requested one. With
    // content 100 wide, padding 5 and border 1 on each side, Border gives 100 + 10 + 2 = 112, and
    // Content runs no step and gives 100.
    for (int a = int(BoxArea::Padding); a >= int(area) && a >= 0; --a) {
        size.x += edges_[a][int(BoxEdge::Left)] + edges_[a][int(BoxEdge::Right)];
        size.y += edges_[a][int(BoxEdge::Top)] + edges_[a][int(BoxEdge::Bottom)];
    }
    return size;
}

Vector2f Box::GetPosition(BoxArea area) const {
    Vector2f pos;
    // Positions are relative to the border box's top left corner, so the margin box starts at
    // negative coordinates. Index 3 is the left edge and 0 the top.
    if (area == BoxArea::Margin) return {-edges_[0][3], -edges_[0][0]};
    // Moves inwards, adding the left and top of each ring crossed. With border 1 and padding 5,
    // Border gives 0, Padding 1 and Content 6.
    for (int a = int(BoxArea::Border); a < int(area) && a < 3; ++a) {
        pos.x += edges_[a][int(BoxEdge::Left)];
        pos.y += edges_[a][int(BoxEdge::Top)];
    }
    return pos;
}

float Box::GetEdge(BoxArea area, BoxEdge edge) const {
    // Only margin, border and padding have edges. Content reads as 0 here and is ignored by
    // SetEdge.
    const int a = int(area);
    return a >= 0 && a < 3 ? edges_[a][int(edge)] : 0.f;
}

float Box::GetCumulativeEdge(BoxArea area, BoxEdge edge) const {
    float sum = 0;
    // Sums one side from the padding outwards to the given area: padding 5 and border 1 give 6 for
    // Border and 5 for Padding.
    for (int a = int(BoxArea::Padding); a >= int(area) && a >= 0; --a) sum += edges_[a][int(edge)];
    return sum;
}

void Box::SetEdge(BoxArea area, BoxEdge edge, float size) {
    const int a = int(area);
    if (a >= 0 && a < 3) edges_[a][int(edge)] = size;
}

// ---- Event ------------------------------------------------------------------

Event::Event(Element* target, EventId id, const String& type, const Dictionary& parameters, bool interruptible)
    : target_(target), id_(id), type_(type), parameters_(parameters), interruptible_(interruptible) {}
Event::~Event() = default;

void Event::StopPropagation() {
    // An event created as not interruptible ignores the request and goes on propagating.
    if (interruptible_) propagating_ = false;
}

void Event::StopImmediatePropagation() {
    // Clears both flags, so an immediate stop also counts as an ordinary one.
    if (interruptible_) propagating_ = immediate_propagating_ = false;
}

namespace Detail {

String JoinPath(const String& base_file, const String& path) {
    if (path.empty()) return path;
    String joined;
    if (path[0] == '/' || base_file.empty()) {
        joined = path;
    } else {
        // The base names a file, so its last segment is dropped and its folder kept:
        // "ui/menus/main.rml" with "../img/a.png" becomes "ui/menus/../img/a.png", which the
        // folding below turns into "ui/img/a.png".
        const size_t slash = base_file.find_last_of("/\\");
        joined = (slash == String::npos ? String() : base_file.substr(0, slash + 1)) + path;
    }
    // Fold "." and ".." segments so equal files get equal paths.
    const bool absolute = !joined.empty() && joined[0] == '/';
    StringList parts;
    size_t start = 0;
    while (start <= joined.size()) {
        size_t end = joined.find_first_of("/\\", start);
        if (end == String::npos) end = joined.size();
        const String part = joined.substr(start, end - start);
        if (part == "..") {
            // ".." removes the segment before it. With nothing left to remove, a relative path
            // keeps it ("../x" stays "../x"), while an absolute one drops it ("/../x" becomes
            // "/x").
            if (!parts.empty() && parts.back() != "..")
                parts.pop_back();
            else if (!absolute)
                parts.push_back(part);
        } else if (!part.empty() && part != ".") {
            // Empty segments are skipped, so doubled or trailing slashes vanish.
            parts.push_back(part);
        }
        start = end + 1;
    }
    String out = absolute ? "/" : "";
    // Segments are joined with "/" whichever separator the input used.
    for (size_t i = 0; i < parts.size(); ++i) out += (i ? "/" : "") + parts[i];
    return out;
}

bool LoadFile(const String& path, String& out) { return GetFileInterface()->LoadFile(path, out); }

TextureHandle GetTexture(const String& source, Vector2i& dimensions) {
    auto& cache = G().textures;
    auto it = cache.find(source);
    if (it == cache.end()) {
        TextureEntry entry;
        if (G().render) entry.handle = G().render->LoadTexture(entry.dimensions, source);
        // Failures are cached too: a missing texture is warned about once and not tried again
        // until ReleaseTextures empties the cache. The dimensions are reset because LoadTexture
        // may have written to them before failing.
        if (!entry.handle) {
            entry.dimensions = {};
            Log::Message(Log::LT_WARNING, "Could not load texture '%s'.", source.c_str());
        }
        // The key is the source text exactly as given, so two spellings of one path load twice;
        // paths folded by JoinPath share an entry.
        it = cache.emplace(source, entry).first;
    }
    dimensions = it->second.dimensions;
    return it->second.handle;
}

void ReleaseTextures() {
    // Zero handles from failed loads were never created and are not passed on. After the clear,
    // handles that GetTexture gave out earlier must not be used.
    for (auto& [source, entry] : G().textures)
        if (entry.handle && G().render) G().render->ReleaseTexture(entry.handle);
    G().textures.clear();
}

}  // namespace Detail
}  // namespace Rml
