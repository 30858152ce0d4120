// Stand-in for the mesh bridge's model calls until the bridge is built: every
// call is recorded for tests and nothing is drawn.
#include <cstring>

#include "vantor/vantor_graph3d.h"
#include "vantor/vantor_memory.h"
#include "vantor/vantor_renderer.h"

namespace {

// Each entry point boils its arguments down to a call record, and Record appends it to the one
// list behind VantorGraph3dTest::Calls(), where a test reads the calls back in order. Pointers are
// kept as 32-bit PS2 addresses and matrices as copies, so what a record shows does not change when
// the caller later alters its data. The texture bound flows the other way: a test sets it, and
// Vantor_Graph3dTextureUploadBound returns it until it is set again.
int g_bound = 0;

uint32_t Address(const void* p) { return static_cast<uint32_t>(Vantor_GetPs2Address(p)); }

void Record(const char* name, const void* file, const void* header, const void* chunk, const float (*m)[4] = nullptr,
            bool pairs = false) {
    VantorGraph3dTest::Call call;
    call.name = name;
    call.file = Address(file);
    call.header = Address(header);
    call.chunk = Address(chunk);
    // Calls without a matrix leave the field as Call's construction left it.
    if (m) std::memcpy(call.matrix, m, sizeof call.matrix);
    call.pairs = pairs;
    auto& calls = VantorGraph3dTest::Calls();
    // The whole list goes at once and the new call becomes entry 0, so indexes and references into
    // it do not outlive this.
    if (calls.size() >= 65536) calls.clear();  // the game would otherwise grow it every frame
    calls.push_back(call);
}

}  // namespace

extern "C" {

void Vantor_Graph3dDrawPresetMesh(SGDFILEHEADER* file, SGDPROCUNITHEADER* header, SGDPROCUNITHEADER* mesh,
                                  const float localToWorld[4][4]) {
    Record("DrawPresetMesh", file, header, mesh, localToWorld);
}

void Vantor_Graph3dOtsRecordPresetMesh(SGDFILEHEADER* file, SGDPROCUNITHEADER* header, SGDPROCUNITHEADER* mesh,
                                       const float localToWorld[4][4]) {
    Record("OtsRecordPresetMesh", file, header, mesh, localToWorld);
}

void Vantor_Graph3dDrawRuntimeMesh(SGDFILEHEADER* file, SGDPROCUNITHEADER* header, SGDPROCUNITHEADER* mesh,
                                   const float transform[4][4]) {
    Record("DrawRuntimeMesh", file, header, mesh, transform);
}

void Vantor_Graph3dDrawRuntimeMeshPost(SGDFILEHEADER* file, SGDPROCUNITHEADER* header, SGDPROCUNITHEADER* mesh,
                                       const float transform[4][4], const float pairs[][2][4]) {
    // Only whether pairs was passed is kept, not its contents.
    Record("DrawRuntimeMeshPost", file, header, mesh, transform, pairs != nullptr);
}

void Vantor_Graph3dBeginScissorAnchor(const float* point) {
    Record("BeginScissorAnchor", nullptr, nullptr, nullptr);
    // Record has just appended this call, so back() is it; the point's four floats fill row 0 of
    // its matrix.
    if (point) std::memcpy(VantorGraph3dTest::Calls().back().matrix[0], point, 16);
    Vantor_RendererEndScissorAnchor();
}

void Vantor_Graph3dUploadGsImage(SGDPROCUNITHEADER* chunk) { Record("UploadGsImage", nullptr, nullptr, chunk); }

void Vantor_Graph3dInvalidateSkinCache(SGDFILEHEADER* file) { Record("InvalidateSkinCache", file, nullptr, nullptr); }

void Vantor_Graph3dNotifyUVChange(SGDFILEHEADER* file) { Record("NotifyUVChange", file, nullptr, nullptr); }

int Vantor_Graph3dTextureUploadBound(const void* firstTri2) {
    Record("TextureUploadBound", nullptr, nullptr, firstTri2);
    return g_bound;
}

void Vantor_Graph3dNoteTextureUpload(const void* firstTri2) { Record("NoteTextureUpload", nullptr, nullptr, firstTri2); }

}  // extern "C"

namespace VantorGraph3dTest {

std::vector<Call>& Calls() {
    static std::vector<Call> calls;
    return calls;
}

void SetTextureUploadBound(int bound) { g_bound = bound; }

}  // namespace VantorGraph3dTest
