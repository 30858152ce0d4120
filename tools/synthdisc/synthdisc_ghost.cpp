// The first room's ghost: its model (a skeleton of the bones the character
// joints name, carrying a pale figure of boxes) and its motions, which hold their pose and leave its root
// where it is, from the tests' model writers. Its action scripts are the
// row of its enemy type in the ghosts' script file, which the boot keeps
// resident; its data record is the game's static data.
#include "tools/synthdisc/synthdisc.h"
#include "tools/synthdisc/synthdisc_characters.h"

#include "support/model_writer.h"

namespace SynthDisc {

namespace {
constexpr int kGhostMotionCount = 10;
}  // namespace

void AddGhost(TestData::DataSet& set) {
    const TestData::BoxBody figure = StandingFigure({0.3f, 0.37f, 0.47f});
    set.Add(kGhostModel, TestData::StarPackage(kGhostBones, &figure)).name = "ghost_0.mdl";
    set.Add(kGhostMotions, FigureMotions(kGhostBones, kGhostMotionCount, [](int) { return false; })).name = "ghost_0.mot";
}

}  // namespace SynthDisc
