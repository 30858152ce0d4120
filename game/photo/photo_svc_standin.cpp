#include "game/photo/photo_svc_standin.h"

namespace PhotoSvcStandin {

State& Get() {
    static State s;
    return s;
}

}  // namespace PhotoSvcStandin

float PlyrGetFinderScale(int, int) { return PhotoSvcStandin::Get().finderScale; }
