/*
 * Counts calls to three shadow entry points in one shared record, created on first use, while
 * ignoring every argument and leaving resets to the caller.
 */
#include "game/graph3d/gra3dShadow_model_standin.h"

namespace ShadowModelStandin {
Calls& Get() {
    static Calls calls;
    return calls;
}
}  // namespace ShadowModelStandin

void gra3dDrawSGDShadow(SGDFILEHEADER*, SGDCOORDINATE*, G3DLIGHT*, float (*)[4]) { ++ShadowModelStandin::Get().shadow; }
void gra3dDrawSGDShadowEveryObject(SGDFILEHEADER*, SGDCOORDINATE*, G3DLIGHT*) {
    ++ShadowModelStandin::Get().everyObject;
}
void gra3dshadowAddProjectModel(SGDFILEHEADER*, SGDCOORDINATE*) { ++ShadowModelStandin::Get().receivers; }
