// The renderer's own cost per game frame on the CPU: an empty frame opened
// and closed by a renderer without a device.
#include <benchmark/benchmark.h>

#include "vantor/renderer/renderer_internal.h"
#include "vantor/vantor_renderer.h"

namespace {

void empty_frame(benchmark::State& state) {
    VantorRendererTest::StartWithoutDevice();
    for (auto _ : state) {
        Vantor_RendererBeginFrame();
        Vantor_RendererEndFrame();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(empty_frame);

}  // namespace
