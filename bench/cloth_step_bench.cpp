// Cloth: one simulation step (with collision and the vertex write) of a
// 40 x 40 cloth pinned along its top edge, in gusts of wind, pushed out of
// a registered sphere. Steps are counted as items.
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>

#include "game/graph3d/mmanage.h"
#include "game/graph3d/model_builder.h"
#include "game/graph3d/model_object.h"
#include "game/graph3d/motion_vertex.h"
#include "support/model_writer.h"
#include "vantor/vantor_memory.h"

namespace {

using namespace TestData;

void cloth_step(benchmark::State& state) {
    constexpr int kSide = 40;
    std::vector<Vec4> grid;
    for (int s = 0; s < kSide; ++s)
        for (int p = 0; p < kSide; ++p) grid.push_back({float(s), float(p), 0, 1});
    ClothSpec c;
    c.perStrand = kSide;
    c.strands = kSide;
    c.preset = 0;
    c.pins = {0, 1};
    const Bytes package = Pk4({{"mpk", Pk4(std::vector<Bytes>{ModelPart(4, {-1, 0, 0}, grid)})},
                               {"flgs", Pk4(std::vector<Bytes>{Flags()})},
                               {"cls", Pk4(std::vector<Bytes>{Cloth(c)})}});
    void* pack = PlaceBytes(0x1000000, package);
    auto builder =
        std::make_unique<MotionModelBuilder>(&pack, static_cast<uint32_t>(package.size()), nullptr, 0, nullptr, 0);
    ModelDirector(builder.get()).Construct();
    ClothMotion* cloth = builder->GetCloth(0);
    if (cloth == nullptr || cloth->GetPointNum() != kSide * kSide) {
        state.SkipWithError("the cloth was not built");
        return;
    }
    // A sphere in the middle of the cloth.
    const Bytes cld = Cld(1, {CldShape{0, 0, 0, 4.0f, 0.0f, {20, -20, 1, 1}, {}}});
    ModelCollision sphere(0, 0, reinterpret_cast<const MDL_CLD_HEAD*>(cld.data()), static_cast<uint32_t>(cld.size()));
    model_collision_set.Init();
    model_collision_set.Add(&sphere);

    ModelManager* manager = builder->GetResult();
    manager->PlayCloth(-1, 0, 0.0f, 1.0f);
    const float wind[4] = {0.7f, 0.0f, 0.7f, 0.0f};
    manager->SetClothWind(-1, wind, 60, 0.05f);
    float world[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    manager->SetMatrix(world);  // warm-up
    for (auto _ : state) {
        cloth->Update();
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations());
    model_collision_set.Term();
}

BENCHMARK(cloth_step);

}  // namespace
