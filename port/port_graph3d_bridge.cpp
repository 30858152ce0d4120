// The bridge's entries as the host calls them.
#include "port/port_graph3d_internal.h"

namespace PortGraph3d {

namespace {

const Vantor_Graph3dBridge kBridge = {
    ApplyCamera,         DrawPresetMesh,       OtsRecordPresetMesh, DrawRuntimeMesh, DrawRuntimeMeshPost,
    UploadGsImage,       InvalidateSkinCache,  NotifyUVChange,      TextureUploadBound, NoteTextureUpload,
    DrawEffectQuad,      DrawGouraudTriangles, BeginWorldAnchor,    BeginScissorAnchor,
};

}  // namespace

const Vantor_Graph3dBridge* Bridge() { return &kBridge; }

}  // namespace PortGraph3d
