// The movie frame hand-off between the movie decoder and the renderer: the
// GS address of the live movie's picture, a generation that advances with
// every new movie, and the latest decoded picture, passed on by exchanging
// buffers (no pixel is copied between the two sides).
//
// A picture is width x height pixels of 4 bytes (red, green, blue, alpha),
// rows from the top down, width x 4 bytes a row with no padding.
//
// The decoder side (Begin, End, BeginFrame, EndFrame) and the renderer side
// (IsLive, Generation, GsAddr, AcquireFrame) may run on different threads.
#pragma once

#include <cstdint>
#include <vector>

extern "C" {

// Makes `gs_addr` (TBP0 units) the live movie's address: nothing when it is
// negative or already live; otherwise any waiting picture is dropped, the
// generation advances and the address becomes live.
void Vantor_VideoBegin(int32_t gs_addr);
// No movie is live any more; a waiting picture is no longer offered (its
// buffer is kept). The generation does not change.
void Vantor_VideoEnd(void);

// 1 while a movie's pictures go to the renderer instead of GS memory.
int32_t Vantor_VideoIsLive(void);
// Advances once for every new movie address.
int32_t Vantor_VideoGeneration(void);
// GS block address (TBP0 units) of the live movie's picture; -1 when none.
int32_t Vantor_VideoGsAddr(void);

// The buffer of width x height x 4 bytes the decoder writes the next picture
// into; null when a size is not positive or the buffer cannot be grown (the
// staging buffer is then empty and the next EndFrame publishes nothing).
uint8_t* Vantor_VideoBeginFrame(int32_t width, int32_t height);
// Publishes the picture written since BeginFrame; it replaces a picture
// still waiting.
void Vantor_VideoEndFrame(void);

}  // extern "C"

namespace Vantor::Video {

// Takes the latest picture by exchanging buffers with `out`; false, with
// nothing touched, when no new picture waits. Width and height may be null.
// Each picture is taken at most once.
bool AcquireFrame(std::vector<uint8_t>& out, int32_t* width, int32_t* height);

}  // namespace Vantor::Video
