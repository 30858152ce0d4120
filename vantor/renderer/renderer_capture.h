// Capture slots, the GPU textures that stand for rectangles of console video
// memory, the places in the frame's draw list where they are filled, and the
// screen mirror.
#pragma once

#include <SDL3/SDL.h>

#include <cstdint>
#include <vector>

namespace VantorRenderer {

// A GPU texture standing for one rectangle of console video memory.
struct CaptureSlot {
    uint32_t gs_addr;  // a TBP0 block address, a staging address, or one of the reserved keys below
    SDL_GPUTexture* texture;
    uint32_t texture_width;
    uint32_t texture_height;
    int32_t width;  // logical size in pixels of the 640x448 frame
    int32_t height;
    bool captured;
    uint64_t order;
    bool full_frame;
    bool remap_2d;  // holds only its rectangle of the 640x448 frame
};
// The frame buffer itself, as a frame-buffer TEX0 samples it.
constexpr uint32_t kFrameBufferSlotAddr = 0xFFFFFFFEu;

// A place in the draw list where a slot takes the scene or another slot.
struct CapturePoint {
    uint64_t draw_index;
    int32_t slot;
    int32_t source_slot;
    bool every_present;
    int32_t glow_request;
    int32_t work_slot;
};

// Owned by renderer_capture.cpp. Slots are declared on first use and kept
// for the process; a frame begin gives them textures at the window's render
// size once any slot exists (a slot whose size changes loses its picture),
// and the exit shutdown releases them. The capture points and the work
// frame belong to the open frame: emptied, and closed, at every frame
// begin; the captures, work frames, the frame-buffer quads
// (renderer_quads.cpp), the viewfinder surround (renderer_finder_mask.cpp)
// and the room glow (renderer_room_glow.cpp) add points. The screen mirror
// is made by the first main present that draws into it and is valid once a
// present that refreshed it was submitted (renderer_frame.cpp).
struct CaptureState {
    std::vector<CaptureSlot> slots;
    std::vector<CapturePoint> points;
    // Counts captures; a slot's order tells which was filled last.
    uint64_t order = 0;
    // The render size the slot textures were last made for; 0 before.
    uint32_t alloc_w = 0;
    uint32_t alloc_h = 0;
    bool scene_capture_requested = false;
    // The slot the open work frame draws into; -1 none.
    int32_t work_frame_slot = -1;
    SDL_GPUTexture* mirror_texture = nullptr;
    uint32_t mirror_width = 0;
    uint32_t mirror_height = 0;
    bool mirror_valid = false;
};

}  // namespace VantorRenderer
