// Mesh streams on the CPU, with a renderer without a device: a frame of 200
// skinned meshes of 500 triangles each handed over triangle by triangle.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "vantor/renderer/renderer_internal.h"
#include "vantor/vantor_renderer.h"

namespace {

// Measures the CPU cost of streaming meshes into the renderer's frame vertex list. One set of
// corner data is computed up front and sent for every mesh, with only the matrix and source
// pointer changing. Each mesh goes through a fixed sequence: set the source, begin a stream,
// append its triangles, commit. The vertex total is checked inside each frame, before the frame is
// ended.
void mesh_stream(benchmark::State& state) {
    constexpr int kMeshes = 200;
    constexpr int kTriangles = 500;
    VantorRendererTest::StartWithoutDevice();
    const float view[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, -5, 1};
    // Here w is -z and clip z is a constant 0.1, so depth falls with distance: 0.1 / 5 = 0.02 at
    // the mesh's centre, 5 units in front of the camera.
    const float projection[16] = {1.2f, 0, 0, 0, 0, 1.7f, 0, 0, 0, 0, 0, -1, 0, 0, 0.1f, 0};
    Vantor_RendererSet3DViewProjection(view, projection);
    // One mesh's corners: positions, normals and lit colours.
    std::vector<float> positions(kTriangles * 9), normals(kTriangles * 9), colours(kTriangles * 9);
    // Nine floats per triangle, three corners of three components; the sines keep positions within
    // -1 to 1 and colours within 0 to 1.
    for (int i = 0; i < kTriangles * 9; ++i) {
        positions[i] = std::sin(static_cast<float>(i) * 0.37f);
        normals[i] = std::cos(static_cast<float>(i) * 0.21f);
        colours[i] = 0.5f + 0.5f * std::sin(static_cast<float>(i) * 0.11f);
    }
    float matrix[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    for (auto _ : state) {
        Vantor_RendererBeginFrame();
        for (int m = 0; m < kMeshes; ++m) {
            matrix[12] = static_cast<float>(m % 20) * 0.1f;
            // Gives each mesh of the frame a different source address, although the corners below
            // are always read from the start of the arrays.
            Vantor_RendererSetNextMeshStreamSource(&positions[m]);
            const int stream = Vantor_RendererBeginMeshStream(nullptr, kTriangles * 3, matrix, nullptr, nullptr);
            // A stream number of 0 means the renderer did not open one, so nothing may be
            // appended.
            if (stream == 0) {
                state.SkipWithError("the stream was refused");
                return;
            }
            for (int t = 0; t < kTriangles; ++t) {
                // Triangle 1 starts at float 9, with its corners at 9, 12 and 15.
                const size_t at = static_cast<size_t>(t) * 9;
                const VantorMeshCorner corners[3] = {
                    {&positions[at], &normals[at], &colours[at], 0.0f, 0.0f, 1.0f},
                    {&positions[at + 3], &normals[at + 3], &colours[at + 3], 1.0f, 0.0f, 1.0f},
                    {&positions[at + 6], &normals[at + 6], &colours[at + 6], 0.0f, 1.0f, 1.0f}};
                Vantor_RendererAppendMeshTriangle(stream, corners);
            }
            Vantor_RendererCommitMeshStream(stream);
        }
        // Expects 200 * 500 * 3 = 300,000 vertices. An exact match also shows that the previous
        // frame's vertices were cleared.
        if (VantorRenderer::g_renderer.frame.vertices.size() != size_t{kMeshes} * kTriangles * 3) {
            state.SkipWithError("vertices went missing");
            return;
        }
        Vantor_RendererEndFrame();
    }
    // Items are vertices, not triangles or meshes.
    state.SetItemsProcessed(state.iterations() * kMeshes * kTriangles * 3);
}
BENCHMARK(mesh_stream)->Unit(benchmark::kMillisecond);

}  // namespace
