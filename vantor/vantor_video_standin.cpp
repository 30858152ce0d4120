// Stand-in for the movie hand-off until the movie player is built: no movie
// is ever live, so every texture comes from GS memory.
#include "vantor/vantor_video.h"

extern "C" {

int32_t Vantor_VideoIsLive(void) { return 0; }
int32_t Vantor_VideoGeneration(void) { return 0; }
int32_t Vantor_VideoGsAddr(void) { return -1; }

}  // extern "C"

namespace Vantor::Video {

bool AcquireFrame(std::vector<uint8_t>&, int32_t*, int32_t*) { return false; }

}  // namespace Vantor::Video
