// Textures named by TEX0 values. Two caches stand in front of decoding
// texels out of GS memory: one keyed by the TEX0 value itself, which a GS
// write under its bytes invalidates, and one keyed by a hash of the texel
// content, which lives as long as the renderer, so a picture the game sends
// again finds its old texture. New textures wait in the pending-upload list
// until a present writes them. The live movie's texture is fed from decoded
// pictures instead of GS memory. Game thread only.
#include <cstring>
#include <new>
#include <unordered_map>

#include "vantor/renderer/gs_texture.h"
#include "vantor/renderer/gs_upload.h"
#include "vantor/renderer/renderer_internal.h"
#include "vantor/vantor_profiler.h"
#include "vantor/vantor_renderer.h"
#include "vantor/vantor_video.h"

namespace VantorRenderer {

// The movie's entry sits in the same map as the content-hashed textures, under this fixed key.
const uint64_t kVideoTextureHash = 0x564944454F544558ull;  // "VIDEOTEX"

namespace {

// Ties a TEX0 value to a texture entry and to the span of GS memory it was decoded from. The
// pointer is not owning; it stays good while the content cache grows, because an unordered_map
// does not move its elements when it rehashes.
struct Tex0Record {
    TextureEntry* entry;
    int32_t first_byte;
    int32_t byte_count;
};

// One font bank's last texture with its own copy of the GS span, so that a write can invalidate
// the slot independently of the TEX0 cache.
struct FontSlot {
    TextureEntry* entry;
    uint64_t tex0;
    int32_t first_byte;
    int32_t byte_count;
    bool valid;
};

// Neither cache has a size limit: entries leave the TEX0 cache only by
// invalidation and the content cache never.
std::unordered_map<uint64_t, TextureEntry> g_texture_cache;
std::unordered_map<uint64_t, Tex0Record> g_tex0_cache;
// The generation the movie texture was last cleared for; a different one from the decoder calls
// for a new clear.
int32_t g_video_uploaded_generation = 0;
FontSlot g_font_textures[6] = {};
// The bank is -1 while none is selected.
int32_t g_current_font_bank = -1;
TextureEntry* g_current_font_texture = nullptr;
// Textures replaced during a frame; commands of that frame may still draw
// with them, so they are released at the next frame begin.
std::vector<SDL_GPUTexture*> g_retired_textures;

SDL_GPUTexture* MakeDeviceTexture(uint32_t width, uint32_t height) {
    if (!g_renderer.device.gpu) return nullptr;
    return CreateTexture2D(SDL_GPU_TEXTUREFORMAT_R8G8B8A8_UNORM, SDL_GPU_TEXTUREUSAGE_SAMPLER, width, height, 1,
                           "SDL_CreateGPUTexture");
}

SDL_GPUTexture* (*g_make_texture)(uint32_t, uint32_t) = MakeDeviceTexture;

// Does nothing without a device, so textures from a substituted factory are not handed to SDL in a
// run that has no GPU.
void ReleaseTexture(SDL_GPUTexture* texture) {
    if (g_renderer.device.gpu && texture) SDL_ReleaseGPUTexture(g_renderer.device.gpu, texture);
}

uint64_t Tex0Value(const sceGsTex0* tex0) {
    uint64_t value;
    // The eight bytes are copied rather than read through a cast pointer, which would break the
    // aliasing rules. The whole register is the key, so values differing in any bit are looked up
    // separately.
    std::memcpy(&value, tex0, sizeof value);
    return value;
}

// GS writes since the last look drop the TEX0 values whose bytes they touched.
void ConsumeGsWrites() {
    // This has to run before a cache is consulted, or a lookup could return a texture whose source
    // bytes have since been overwritten. The early return keeps the profiler phase out of the
    // common case.
    if (!Vantor_GsHasPendingUploads()) return;
    const uint64_t phase = Vantor_ProfilerBeginPhase(VANTOR_PHASE_TEXLOOKUP);
    Vantor_GsConsumePendingUploads(InvalidateTex0CacheRange, nullptr);
    Vantor_ProfilerEndPhase(VANTOR_PHASE_TEXLOOKUP, phase);
}

// Both ranges are half-open: a write to bytes 100 up to 200 touches a texture starting at 199 but
// not one starting at 200. The sums are made in 64 bits so that a start near the int32 limit
// cannot overflow, and an empty texture range overlaps nothing.
bool RangesOverlap(int64_t first, int64_t end, int32_t start, int32_t bytes) {
    return bytes > 0 && first < int64_t{start} + bytes && start < end;
}

void RemovePendingUploadsOf(SDL_GPUTexture* texture) {
    std::erase_if(g_pending_texture_uploads,
                  [texture](const PendingTextureUpload& upload) { return upload.texture == texture; });
}

// The movie texture, sized by the TEX0 value, cleared once per movie and
// given every new picture the decoder publishes.
TextureEntry* MovieTexture(const sceGsTex0& tex0) {
    // TW and TH are base-2 logarithms, so 10 and 9 give 1024x512. The limit below caps one cleared
    // picture at 4096 x 4096 x 4 bytes, or 64 MiB.
    const uint32_t width = 1u << tex0.TW;
    const uint32_t height = 1u << tex0.TH;
    if (width > 4096 || height > 4096) return nullptr;
    auto it = g_texture_cache.find(kVideoTextureHash);
    if (it != g_texture_cache.end() && (it->second.width != width || it->second.height != height)) {
        // Uploads still waiting for the old texture must go first, since it will be released at
        // the next frame begin. The texture itself is only retired, because draws already queued
        // in this frame may use it.
        RemovePendingUploadsOf(it->second.texture);
        g_retired_textures.push_back(it->second.texture);
        g_texture_cache.erase(it);
        it = g_texture_cache.end();
    }
    try {
        bool fresh = false;
        if (it == g_texture_cache.end()) {
            SDL_GPUTexture* texture = g_make_texture(width, height);
            if (!texture) return nullptr;
            it = g_texture_cache.emplace(kVideoTextureHash, TextureEntry{texture, width, height, kVideoTextureHash})
                     .first;
            fresh = true;
        }
        TextureEntry& entry = it->second;
        const int32_t generation = Vantor_VideoGeneration();
        if (fresh || generation != g_video_uploaded_generation) {
            // The clear is queued ahead of the picture below, and the order matters: a picture may
            // be smaller than the texture, and the rest would otherwise keep the previous movie's
            // pixels or undefined ones.
            g_pending_texture_uploads.push_back(
                {kVideoTextureHash, entry.texture, width, height, std::vector<uint8_t>(size_t{width} * height * 4, 0)});
            g_video_uploaded_generation = generation;
        }
        std::vector<uint8_t> picture;
        int32_t w = 0, h = 0;
        // The picture has to fit the texture, and its byte count has to match exactly, because the
        // upload later copies h rows of w * 4 bytes without further checks. A picture that fails
        // is dropped and the texture keeps its last content.
        if (Vantor::Video::AcquireFrame(picture, &w, &h) && w > 0 && h > 0 && static_cast<uint32_t>(w) <= width &&
            static_cast<uint32_t>(h) <= height && picture.size() == size_t(w) * size_t(h) * 4) {
            g_pending_texture_uploads.push_back({kVideoTextureHash, entry.texture, static_cast<uint32_t>(w),
                                                 static_cast<uint32_t>(h), std::move(picture)});
        }
        return &entry;
    } catch (const std::bad_alloc&) {
        // When memory runs out, an entry that already exists is still returned, so the movie goes
        // on with the picture it has.
        return it == g_texture_cache.end() ? nullptr : &it->second;
    }
}

// Decodes a texture whose TEX0 value the TEX0 cache did not know.
TextureEntry* ResolveByContent(uint64_t value, const sceGsTex0* tex0) {
    const uint64_t key = Vantor_GetTextureHash(tex0);
    // A hash of 0 stands for no usable texture and is not cached.
    if (key == 0) return nullptr;
    const auto known = g_texture_cache.find(key);
    if (known != g_texture_cache.end()) {
        g_renderer.stats.counters.content_hits += 1;
        // The same texels under a new or invalidated TEX0 value reuse the old texture with no
        // decoding. Registering the value lets the next lookup stop at the first cache.
        RegisterTex0CacheEntry(value, tex0, &known->second);
        return &known->second;
    }
    if (!Vantor_GsDownloadTexture(tex0, nullptr)) return nullptr;
    g_renderer.stats.counters.texture_downloads += 1;
    std::vector<uint8_t> pixels = Vantor::GS::TakeDownloadedTexture();
    const uint32_t width = 1u << tex0->TW;
    const uint32_t height = 1u << tex0->TH;
    // The decoder must deliver four bytes for every texel, since the upload reads that many from
    // the vector.
    if (pixels.size() != size_t{width} * height * 4) return nullptr;
    SDL_GPUTexture* texture = g_make_texture(width, height);
    if (!texture) return nullptr;
    bool inserted = false;
    try {
        TextureEntry* entry = &g_texture_cache.emplace(key, TextureEntry{texture, width, height, key}).first->second;
        inserted = true;
        g_pending_texture_uploads.push_back({key, texture, width, height, std::move(pixels)});
        g_renderer.stats.counters.texture_creates += 1;
        // Registration comes last among the steps that can run out of memory. If it throws, the
        // TEX0 cache holds no record of the new entry, so the entry can be erased safely below.
        RegisterTex0CacheEntry(value, tex0, entry);
        return entry;
    } catch (const std::bad_alloc&) {
        if (inserted) {
            // Undone in this order, nothing is left pointing at the texture by the time it is
            // released.
            RemovePendingUploadsOf(texture);
            g_texture_cache.erase(key);
        }
        ReleaseTexture(texture);
        return nullptr;
    }
}

}  // namespace

bool NamesLiveMovie(const sceGsTex0& tex0) {
    // PSM 0 and 1 are the GS's 32-bit and 24-bit colour formats. A texture of another format at
    // the movie's address is still decoded from GS memory.
    return Vantor_VideoIsLive() && tex0.PSM <= 1 && static_cast<int64_t>(tex0.TBP0) == Vantor_VideoGsAddr();
}

TextureEntry* GetTexture(const sceGsTex0* tex0, bool* tex0_hit) {
    if (tex0_hit) *tex0_hit = false;
    if (!tex0 || !EnsureRenderer()) return nullptr;
    // Pending writes are applied first, then the movie is recognised, then the TEX0 cache is
    // tried, and only a miss there pays for hashing and perhaps decoding. The movie check precedes
    // the cache because its pictures do not come from GS memory.
    ConsumeGsWrites();
    if (NamesLiveMovie(*tex0)) return MovieTexture(*tex0);
    const uint64_t value = Tex0Value(tex0);
    g_renderer.stats.counters.tex0_lookups += 1;
    const auto cached = g_tex0_cache.find(value);
    if (cached != g_tex0_cache.end() && cached->second.entry && cached->second.entry->texture) {
        g_renderer.stats.counters.tex0_hits += 1;
        if (tex0_hit) *tex0_hit = true;
        return cached->second.entry;
    }
    const uint64_t phase = Vantor_ProfilerBeginPhase(VANTOR_PHASE_TEXMISS);
    TextureEntry* entry = ResolveByContent(value, tex0);
    Vantor_ProfilerEndPhase(VANTOR_PHASE_TEXMISS, phase);
    return entry;
}

void RegisterTex0CacheEntry(uint64_t value, const sceGsTex0* tex0, TextureEntry* entry) {
    int first = 0, count = 0;
    Vantor_GetTextureGsRegion(tex0, &first, &count);
    // A value with no known GS span is left out, because no write could ever invalidate it; it is
    // resolved by content each time instead.
    if (count > 0) g_tex0_cache[value] = {entry, first, count};
}

// Only the way from a TEX0 value to its texture is dropped here. The content cache keeps the
// texture, so a write that restores the same texels costs a new hash but no new decode or upload.
void InvalidateTex0CacheRange(int first_byte, int byte_count, void*) {
    if (byte_count <= 0) return;
    const int64_t end = int64_t{first_byte} + byte_count;
    for (auto it = g_tex0_cache.begin(); it != g_tex0_cache.end();) {
        if (RangesOverlap(first_byte, end, it->second.first_byte, it->second.byte_count)) {
            it = g_tex0_cache.erase(it);
            g_renderer.stats.counters.texture_invalidations += 1;
        } else {
            ++it;
        }
    }
    for (int bank = 0; bank < 6; ++bank) {
        FontSlot& slot = g_font_textures[bank];
        if (!slot.valid || !RangesOverlap(first_byte, end, slot.first_byte, slot.byte_count)) continue;
        slot.valid = false;
        slot.entry = nullptr;
        g_renderer.stats.counters.font_invalidations += 1;
        // The bank stays selected but has no texture until Vantor_RendererSetFontTexture is called
        // again.
        if (bank == g_current_font_bank) g_current_font_texture = nullptr;
    }
}

void ReleaseRetiredTextures() {
    // Must not run while commands that draw with these textures are still to be recorded.
    for (SDL_GPUTexture* texture : g_retired_textures) ReleaseTexture(texture);
    g_retired_textures.clear();
}

void RetireTexture(SDL_GPUTexture* texture) {
    if (texture) g_retired_textures.push_back(texture);
}

}  // namespace VantorRenderer

namespace VantorRendererTest {

void SetTextureFactory(SDL_GPUTexture* (*make)(uint32_t width, uint32_t height)) {
    VantorRenderer::g_make_texture = make ? make : VantorRenderer::MakeDeviceTexture;
}

}  // namespace VantorRendererTest

using namespace VantorRenderer;

extern "C" {

TextureEntry* Vantor_RendererResolveTexture(const sceGsTex0* tex0) {
    // The live movie is refused, so callers get only textures that come from GS memory.
    if (!tex0 || !EnsureRenderer() || NamesLiveMovie(*tex0)) return nullptr;
    TextureEntry* entry = GetTexture(tex0);
    return entry && entry->texture ? entry : nullptr;
}

void Vantor_RendererSetFontTexture(int32_t bank, const sceGsTex0* tex0) {
    g_renderer.stats.counters.font_selects += 1;
    if (bank < 0 || bank > 5 || !tex0 || !EnsureRenderer()) {
        g_current_font_texture = nullptr;
        g_current_font_bank = -1;
        return;
    }
    g_current_font_bank = bank;
    // Writes are applied before the slot is tested, so a font whose bytes were overwritten cannot
    // count as a hit.
    ConsumeGsWrites();
    FontSlot& slot = g_font_textures[bank];
    const uint64_t value = Tex0Value(tex0);
    if (slot.valid && slot.tex0 == value && slot.entry && slot.entry->texture) {
        g_renderer.stats.counters.font_hits += 1;
        g_current_font_texture = slot.entry;
        return;
    }
    TextureEntry* entry = GetTexture(tex0);
    int first = 0, count = 0;
    Vantor_GetTextureGsRegion(tex0, &first, &count);
    // A slot needs a known GS span, for without one InvalidateTex0CacheRange could not find it
    // when its bytes change.
    if (entry && entry->texture && count > 0) {
        g_renderer.stats.counters.font_creates += 1;
        slot = {entry, value, first, count, true};
        g_current_font_texture = entry;
    } else {
        slot = {};
        g_current_font_texture = nullptr;
    }
}

void Vantor_RendererSetResidentTextures(int on) { g_renderer.settings.resident_textures = on != 0; }
int Vantor_RendererGetResidentTextures(void) { return g_renderer.settings.resident_textures ? 1 : 0; }
void Vantor_RendererCountTextureCapture(void) { g_renderer.stats.counters.texture_captures += 1; }
void Vantor_RendererCountSkippedTextureUpload(void) { g_renderer.stats.counters.texture_skipped_uploads += 1; }
void Vantor_RendererCountTextureReplay(void) { g_renderer.stats.counters.texture_replays += 1; }

}  // extern "C"
