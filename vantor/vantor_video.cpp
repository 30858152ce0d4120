// The movie frame hand-off: two picture buffers swapped under a short lock,
// held only for the exchange or the resize, never while pixels are written
// or uploaded.
#include "vantor/vantor_video.h"

#include <atomic>
#include <mutex>
#include <new>

namespace {

std::mutex g_lock;
std::atomic<int32_t> g_generation{0};
std::atomic<int32_t> g_gs_addr{-1};

// Guarded by g_lock.
bool g_has_frame = false;
std::vector<uint8_t> g_staging;
int32_t g_staging_w = 0;
int32_t g_staging_h = 0;
std::vector<uint8_t> g_published;
int32_t g_published_w = 0;
int32_t g_published_h = 0;

}  // namespace

extern "C" {

void Vantor_VideoBegin(int32_t gs_addr) {
    if (gs_addr < 0 || gs_addr == g_gs_addr.load()) return;
    {
        std::lock_guard<std::mutex> lock(g_lock);
        g_has_frame = false;
    }
    // The generation moves first: a renderer that sees the new address also
    // sees the new generation.
    g_generation.fetch_add(1);
    g_gs_addr.store(gs_addr);
}

void Vantor_VideoEnd(void) {
    g_gs_addr.store(-1);
    std::lock_guard<std::mutex> lock(g_lock);
    g_has_frame = false;
}

int32_t Vantor_VideoIsLive(void) { return g_gs_addr.load() >= 0 ? 1 : 0; }

int32_t Vantor_VideoGeneration(void) { return g_generation.load(); }

int32_t Vantor_VideoGsAddr(void) { return g_gs_addr.load(); }

uint8_t* Vantor_VideoBeginFrame(int32_t width, int32_t height) {
    if (width <= 0 || height <= 0) return nullptr;
    std::lock_guard<std::mutex> lock(g_lock);
    try {
        g_staging.resize(size_t(width) * size_t(height) * 4);
    } catch (const std::bad_alloc&) {
        g_staging.clear();
        g_staging_w = g_staging_h = 0;
        return nullptr;
    } catch (const std::length_error&) {
        g_staging.clear();
        g_staging_w = g_staging_h = 0;
        return nullptr;
    }
    g_staging_w = width;
    g_staging_h = height;
    return g_staging.data();
}

void Vantor_VideoEndFrame(void) {
    std::lock_guard<std::mutex> lock(g_lock);
    // A staging size of 0 means no picture since the last publication: the
    // buffer then holds the storage of an older picture, kept for reuse.
    if (g_staging.empty() || g_staging_w == 0) return;
    g_staging.swap(g_published);
    g_published_w = g_staging_w;
    g_published_h = g_staging_h;
    g_staging_w = g_staging_h = 0;
    g_has_frame = true;
}

}  // extern "C"

namespace Vantor::Video {

bool AcquireFrame(std::vector<uint8_t>& out, int32_t* width, int32_t* height) {
    std::lock_guard<std::mutex> lock(g_lock);
    if (!g_has_frame || g_published.empty()) return false;
    out.swap(g_published);
    g_has_frame = false;
    if (width) *width = g_published_w;
    if (height) *height = g_published_h;
    return true;
}

}  // namespace Vantor::Video
