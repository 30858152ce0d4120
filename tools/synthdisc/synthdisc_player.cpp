// The heroine as a new game loads her: her body in the first costume, the
// shape pack of its entries, the motions of both motion types, the three
// accessories that hang on her joints, and her sound bank. Built with the
// tests' model writers: a skeleton of one root and the bones the character
// joints name carrying a standing figure of boxes, and motions over the same
// skeleton, as many as her animation scripts play. Only the walking
// cycles' motions (the walk groups her root motion knows) move her root,
// forward.
#include "tools/synthdisc/synthdisc.h"
#include "tools/synthdisc/synthdisc_characters.h"

#include "game/graph3d/char_model.h"
#include "support/model_writer.h"
#include "tools/gamedata/psx_adpcm.h"
#include "tools/gamedata/sound_data.h"

#include <cmath>
#include <string>
#include <vector>

namespace SynthDisc {

namespace {

bool Walks(int motion) {
    for (int first : char_walk_group)
        if (motion >= first && motion < first + 4) return true;
    return false;
}

// A sound bank of one short tone: her footsteps and breath all sound alike.
void AddBank(TestData::DataSet& set, uint32_t body, const std::string& name) {
    const TestSound::Pcm pcm = TestSound::Sine(28 * 40, 56.0, 5000.0);
    const Bytes blocks = TestAdpcm::Encode(pcm, 0, TestAdpcm::kEnd).bytes;
    set.Add(body, blocks).name = name + ".bd";
    set.Add(body + 1, TestSound::HxdHeader({TestSound::Record(0, 0x01, 0, int32_t(blocks.size()))})).name =
        name + ".hd";
}

// A pose of `keys` keys. Bone 0, the root of the tests' star skeleton,
// stands at the feet unturned, its Z axis along her facing as the motions'
// yaw reads it; every other bone sits on it at the figure's chest, turned a
// quarter about X so that its Y axis lies level along her facing, where the
// door search reads it; so the joints the game reads (the body's culling
// box, the hands, the head) lie on the figure rather than off it.
Bytes FigurePose(int bones, int keys) {
    constexpr float kQuarter = 3.14159265f / 4;
    constexpr float kChest = 20.0f;  // model space has y up
    TestData::BmdSpec s;
    s.keys = keys;
    s.parents = {-1};
    for (int b = 1; b < bones; ++b) s.parents.push_back(0);
    std::vector<TestData::Vec4> rot(size_t(bones), TestData::Vec4{-std::sin(kQuarter), 0, 0, std::cos(kQuarter)});
    std::vector<TestData::Vec4> trans(size_t(bones), TestData::Vec4{0, kChest, 0, 1});
    rot[0] = TestData::Vec4{0, 0, 0, 1};
    trans[0] = TestData::Vec4{0, 0, 0, 1};
    s.rot.assign(size_t(keys), rot);
    s.trans.assign(size_t(keys), trans);
    return TestData::Bmd(s);
}

}  // namespace

Bytes FigureMotions(int bones, int count, const std::function<bool(int)>& walks) {
    constexpr int kWalkKeys = 10;
    constexpr float kWalkStep = 0.15f;  // forward per key: a walker's pace
    std::vector<Bytes> poses, roots;
    for (int m = 0; m < count; ++m) {
        const bool walk = walks(m);
        poses.push_back(FigurePose(bones, walk ? kWalkKeys : 2));
        roots.push_back(walk ? TestData::RootMotion(kWalkKeys, kWalkKeys, {0, 0, kWalkStep, 0})
                             : TestData::RootMotion(0, 0));
    }
    return TestData::Pk4(std::vector<Bytes>{TestData::Pk4(poses), TestData::Pk4(roots)});
}

TestData::BoxBody StandingFigure(const std::array<float, 3>& colour) {
    TestData::BoxBody body;
    body.colour = colour;
    // Drawn, a model's coordinates are turned half over about X (the world
    // has y down, the models y up): as she stands, x runs across her, y
    // down (the feet at 0) and z forward; in the model the figure is
    // written with y and z negated.
    const std::array<std::array<float, 6>, 7> boxes = {{
        {-4.0f, -16.0f, -1.5f, -1.0f, 0.0f, 1.5f},     // left leg
        {1.0f, -16.0f, -1.5f, 4.0f, 0.0f, 1.5f},       // right leg
        {-5.0f, -27.0f, -2.5f, 5.0f, -16.0f, 2.5f},    // body
        {-7.0f, -26.0f, -1.5f, -5.0f, -15.0f, 1.5f},   // left arm
        {5.0f, -26.0f, -1.5f, 7.0f, -15.0f, 1.5f},     // right arm
        {-2.5f, -33.0f, -2.5f, 2.5f, -27.5f, 2.5f},    // head
        {-1.0f, -31.0f, 2.5f, 1.0f, -30.0f, 3.5f},     // nose: which way she faces
    }};
    for (const auto& b : boxes) body.boxes.push_back({0, {b[0], -b[4], -b[5]}, {b[3], -b[1], -b[2]}});
    return body;
}

void AddPlayer(TestData::DataSet& set) {
    const TestData::BoxBody figure = StandingFigure({0.42f, 0.16f, 0.14f});
    set.Add(kPlayerModel, TestData::StarPackage(kPlayerBones, &figure)).name = "plyr_body.mdl";
    set.Add(kPlayerShapes, TestData::ShapePack({}, {})).name = "plyr_body.shp";
    // Her script table is her character's, table 0.
    const Bytes motions = FigureMotions(kPlayerBones, CharScrMotionNum(0), Walks);
    for (uint32_t file : kPlayerMotions) set.Add(file, motions).name = "plyr_" + std::to_string(file) + ".mot";
    const Bytes accessory = TestData::LinePackage();
    for (int n = 0; n < kAccessoryCount; ++n)
        set.Add(kAccessories + uint32_t(n), accessory).name = "acs_" + std::to_string(n) + ".mdl";
    AddBank(set, kPlayerBank, "se_plyr");
}

}  // namespace SynthDisc
