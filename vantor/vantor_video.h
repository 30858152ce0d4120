// The movie frame hand-off between the movie decoder and the renderer: the
// GS address of the live movie's picture, a generation that advances with
// every new movie, and the latest decoded picture, taken by exchange.
// The renderer side below runs on the game thread.
#pragma once

#include <cstdint>
#include <vector>

extern "C" {

// 1 while a movie's pictures go to the renderer instead of GS memory.
int32_t Vantor_VideoIsLive(void);
// Advances once for every new movie.
int32_t Vantor_VideoGeneration(void);
// GS block address (TBP0 units) of the live movie's picture; -1 when none.
int32_t Vantor_VideoGsAddr(void);

}  // extern "C"

namespace Vantor::Video {

// Takes the latest picture (RGBA, rows from the top, no padding) by
// exchanging buffers with `out`; false, with nothing touched, when no new
// picture waits. Width and height may be null.
bool AcquireFrame(std::vector<uint8_t>& out, int32_t* width, int32_t* height);

}  // namespace Vantor::Video
