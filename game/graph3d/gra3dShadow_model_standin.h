// Stand-ins for the shadow entry points that model objects call until the
// projected shadows and the 3D layer's shadow drawing are built: they record
// their calls for tests and draw nothing.
#pragma once

struct SGDFILEHEADER;
struct SGDCOORDINATE;
struct G3DLIGHT;

void gra3dDrawSGDShadow(SGDFILEHEADER* h, SGDCOORDINATE* coords, G3DLIGHT* light, float (*box)[4]);
void gra3dDrawSGDShadowEveryObject(SGDFILEHEADER* h, SGDCOORDINATE* coords, G3DLIGHT* light);
void gra3dshadowAddProjectModel(SGDFILEHEADER* sgd, SGDCOORDINATE* coords);

namespace ShadowModelStandin {
struct Calls {
    int shadow = 0;       // gra3dDrawSGDShadow
    int everyObject = 0;  // gra3dDrawSGDShadowEveryObject
    int receivers = 0;    // gra3dshadowAddProjectModel
};
Calls& Get();
}  // namespace ShadowModelStandin
