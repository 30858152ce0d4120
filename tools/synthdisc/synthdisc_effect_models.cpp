// The models the effects keep from a play's start: the butterfly (a small
// star skeleton of four bones carrying pale wings, with the star's motions)
// and the lantern (a paper box on a single bone), from the tests' model
// writers.
#include "tools/synthdisc/synthdisc.h"

#include "support/model_writer.h"

namespace SynthDisc {

namespace {
constexpr int kButterflyBones = 4;
}  // namespace

void AddEffectModels(TestData::DataSet& set) {
    TestData::BoxBody wings;
    wings.colour = {0.45f, 0.45f, 0.35f};
    for (int32_t bone = 1; bone <= 2; ++bone) wings.boxes.push_back({bone, {-0.6f, 0.0f, -0.4f}, {0.6f, 0.05f, 0.4f}});
    set.Add(kButterflyModel, TestData::StarPackage(kButterflyBones, &wings)).name = "butterfly.mdl";
    set.Add(kButterflyMotions, TestData::StarMotionFile(kButterflyBones)).name = "butterfly.mot";
    TestData::BoxBody lantern;
    lantern.colour = {0.5f, 0.4f, 0.25f};
    lantern.boxes.push_back({1, {-1.5f, -2.0f, -1.5f}, {1.5f, 2.0f, 1.5f}});
    set.Add(kLanternModel, TestData::StarPackage(1, &lantern)).name = "lantern.mdl";
}

}  // namespace SynthDisc
