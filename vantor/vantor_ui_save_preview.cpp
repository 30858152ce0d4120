// Slot pictures of the save transfer wizard: the room table walk, the TIM2
// decoder, the texture cache and its uploads, and the placeholder box.
#include "vantor/vantor_ui_save_preview.h"

#include "vantor/vantor_gpu_upload.h"

#include <cstring>
#include <map>
#include <string>

namespace VantorUiSavePreview {

namespace {

constexpr int kExtrasPicture = 2072;
constexpr int kRoomTable = 3849;
constexpr int kFirstRoomPicture = 4927;
constexpr int kMaxAsset = 4 * 1024 * 1024;

// A null texture in the cache records a file that was tried and failed.
struct Texture {
    SDL_GPUTexture* texture = nullptr;
    int width = 0;
    int height = 0;
};

Game g_preview_game;
SDL_GPUDevice* g_preview_device = nullptr;
std::vector<uint8_t> g_room_table;
// Keyed by game file number. The map owns its textures, which stay until Shutdown releases them.
std::map<int, Texture> g_textures;

std::vector<uint8_t> LoadAsset(int file) {
    const Game& game = g_preview_game;
    // The two callbacks not tested here, file_count and leaf_phase, are tested by PictureFile,
    // which is their only user.
    if (!game.file_size || !game.start_sector || !game.compressed || !game.file_name || !game.serve) return {};
    const int size = game.file_size(file);
    // An unknown file reports -1 and stops here, before the size is used for an allocation.
    if (size < 1 || size > kMaxAsset) return {};
    std::vector<uint8_t> buffer(static_cast<size_t>(size), 0);
    // The file table writes up to 256 bytes of path name.
    char name[256] = {};
    game.file_name(file, name);
    // Terminates the name even if the callback filled all 256 bytes, since it is read as a C
    // string below.
    name[sizeof name - 1] = '\0';
    const int compressed = game.compressed(file) ? 1 : 0;
    std::string packed = name;
    if (compressed) {
        const size_t dot = packed.rfind('.');
        // Swaps only the last extension: "a/b.bin" becomes "a/b.tm2". A name without a dot is
        // passed on unchanged.
        if (dot != std::string::npos) packed = packed.substr(0, dot) + ".tm2";
    }
    // serve returns no status. The buffer starts zeroed, so when nothing is written to it the
    // signature checks in Decode and RoomPicture reject it.
    game.serve(file, game.start_sector(file), size, name, packed.c_str(), compressed, buffer.data());
    return buffer;
}

// A sampled RGBA texture of the picture; the upload is submitted, not
// waited for. Null when a step fails.
SDL_GPUTexture* Upload(int width, int height, const std::vector<uint8_t>& pixels) {
    SDL_GPUTextureCreateInfo info{};
    info.type = SDL_GPU_TEXTURETYPE_2D;
    info.format = SDL_GPU_TEXTUREFORMAT_R8G8B8A8_UNORM;
    info.usage = SDL_GPU_TEXTUREUSAGE_SAMPLER;
    info.width = static_cast<Uint32>(width);
    info.height = static_cast<Uint32>(height);
    info.layer_count_or_depth = 1;
    info.num_levels = 1;
    info.sample_count = SDL_GPU_SAMPLECOUNT_1;
    SDL_GPUTexture* texture = SDL_CreateGPUTexture(g_preview_device, &info);
    if (!texture) return nullptr;
    if (!Vantor_GpuUploadTextureOnce(g_preview_device, texture, width, height, pixels.data(),
                                     static_cast<size_t>(width) * 4, "save slot picture")) {
        // The texture has no owner yet, so it must be released here or it would leak.
        SDL_ReleaseGPUTexture(g_preview_device, texture);
        return nullptr;
    }
    return texture;
}

void Placeholder(const VantorSave::SlotInfo& slot, ImVec2 size) {
    const ImVec2 at = ImGui::GetCursorScreenPos();
    ImGui::GetWindowDrawList()->AddRectFilled(at, ImVec2(at.x + size.x, at.y + size.y), IM_COL32(32, 35, 38, 255));
    ImGui::SetCursorScreenPos(ImVec2(at.x + 5.0f, at.y + size.y * 0.5f - 6.0f));
    ImGui::TextColored(ImVec4(140 / 255.0f, 145 / 255.0f, 150 / 255.0f, 1.0f), "%s",
                       slot.used ? "No preview" : "Empty");
    // Drawing the text moved the cursor. Going back and submitting one Dummy makes the box take
    // the same space in the layout as the image would.
    ImGui::SetCursorScreenPos(at);
    ImGui::Dummy(size);
}

}  // namespace

void SetGame(const Game& game) { g_preview_game = game; }

void Init(SDL_GPUDevice* device) { g_preview_device = device; }

void Shutdown() {
    // Textures are released through the device that made them, so this must run while that device
    // still exists. Init has to be called again before Draw shows pictures.
    if (g_preview_device) {
        for (auto& [file, entry] : g_textures) {
            if (entry.texture) SDL_ReleaseGPUTexture(g_preview_device, entry.texture);
        }
    }
    g_textures.clear();
    g_room_table.clear();
    g_preview_device = nullptr;
}

int PictureFile(const VantorSave::SlotInfo& slot) {
    if (!slot.used || !g_preview_game.leaf_phase || g_preview_game.leaf_phase() <= 1) return -1;
    int file = kExtrasPicture;
    if (!slot.extras) {
        // Loaded on first need and then kept. An empty result is not remembered, so a failed load
        // is tried again on the next call.
        if (g_room_table.empty()) g_room_table = LoadAsset(kRoomTable);
        const int index = RoomPicture(g_room_table, slot.room, slot.savedChapter);
        if (index < 0) return -1;
        file = kFirstRoomPicture + index;
    }
    // The index comes from table data, so the resulting number is checked against the file table
    // before anyone loads it.
    if (!g_preview_game.file_count || file >= g_preview_game.file_count()) return -1;
    return file;
}

void Draw(const VantorSave::SlotInfo& slot, ImVec2 size) {
    // Without a device PictureFile is not called at all, so the room table is not loaded either.
    const int file = g_preview_device ? PictureFile(slot) : -1;
    if (file < 0) {
        Placeholder(slot, size);
        return;
    }
    auto found = g_textures.find(file);
    if (found == g_textures.end()) {
        Texture entry;
        int width = 0, height = 0;
        std::vector<uint8_t> pixels;
        if (Decode(LoadAsset(file), width, height, pixels)) {
            entry.texture = Upload(width, height, pixels);
            entry.width = width;
            entry.height = height;
        }
        // The entry is stored even when decoding or uploading failed. Otherwise a bad file would
        // be loaded and decoded again on each frame.
        found = g_textures.emplace(file, entry).first;
    }
    if (!found->second.texture) {
        Placeholder(slot, size);
        return;
    }
    ImGui::Image(ImTextureRef(reinterpret_cast<ImTextureID>(found->second.texture)), size, ImVec2(0, 0),
                 ImVec2(1, 1));
}

}  // namespace VantorUiSavePreview

namespace VantorUiSavePreviewTest {
std::vector<uint8_t> LoadAsset(int file) { return VantorUiSavePreview::LoadAsset(file); }
SDL_GPUTexture* CachedTexture(int file) {
    auto found = VantorUiSavePreview::g_textures.find(file);
    return found == VantorUiSavePreview::g_textures.end() ? nullptr : found->second.texture;
}
bool Tried(int file) { return VantorUiSavePreview::g_textures.count(file) != 0; }
}  // namespace VantorUiSavePreviewTest
