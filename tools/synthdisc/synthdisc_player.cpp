// The heroine as a new game loads her: her body in the first costume, the
// shape pack of its entries, the motions of both motion types, the three
// accessories that hang on her joints, and her sound bank. Built with the
// tests' model writers: a skeleton of one root and the bones the character
// joints name carrying a standing figure of boxes, and motions over the same
// skeleton. Her animation scripts
// stand on motion 0 and walk on motions 7 to 10: only the walk's motions
// move her root, forward.
#include "tools/synthdisc/synthdisc.h"
#include "tools/synthdisc/synthdisc_characters.h"

#include "support/model_writer.h"
#include "tools/gamedata/psx_adpcm.h"
#include "tools/gamedata/sound_data.h"

#include <string>
#include <vector>

namespace SynthDisc {

namespace {

constexpr int kMotions = 11;
constexpr int kFirstWalk = 7, kLastWalk = 10;

// A sound bank of one short tone: her footsteps and breath all sound alike.
void AddBank(TestData::DataSet& set, uint32_t body, const std::string& name) {
    const TestSound::Pcm pcm = TestSound::Sine(28 * 40, 56.0, 5000.0);
    const Bytes blocks = TestAdpcm::Encode(pcm, 0, TestAdpcm::kEnd).bytes;
    set.Add(body, blocks).name = name + ".bd";
    set.Add(body + 1, TestSound::HxdHeader({TestSound::Record(0, 0x01, 0, int32_t(blocks.size()))})).name =
        name + ".hd";
}

}  // namespace

Bytes StarMotions(int bones, int count, int first_walk, int last_walk) {
    constexpr int kWalkKeys = 10;
    constexpr float kWalkStep = 1.0f;  // forward per key, about a walker's pace
    std::vector<Bytes> poses, roots;
    for (int m = 0; m < count; ++m) {
        const bool walk = m >= first_walk && m <= last_walk;
        poses.push_back(TestData::StarMotion(bones, walk ? kWalkKeys : 2));
        roots.push_back(walk ? TestData::RootMotion(kWalkKeys, kWalkKeys, {0, 0, kWalkStep, 0})
                             : TestData::RootMotion(0, 0));
    }
    return TestData::Pk4(std::vector<Bytes>{TestData::Pk4(poses), TestData::Pk4(roots)});
}

TestData::BoxBody StandingFigure(const std::array<float, 3>& colour) {
    TestData::BoxBody body;
    body.colour = colour;
    // x across her, y down (the feet at 0), z forward.
    const std::array<std::array<float, 6>, 7> boxes = {{
        {-4.0f, -16.0f, -1.5f, -1.0f, 0.0f, 1.5f},     // left leg
        {1.0f, -16.0f, -1.5f, 4.0f, 0.0f, 1.5f},       // right leg
        {-5.0f, -27.0f, -2.5f, 5.0f, -16.0f, 2.5f},    // body
        {-7.0f, -26.0f, -1.5f, -5.0f, -15.0f, 1.5f},   // left arm
        {5.0f, -26.0f, -1.5f, 7.0f, -15.0f, 1.5f},     // right arm
        {-2.5f, -33.0f, -2.5f, 2.5f, -27.5f, 2.5f},    // head
        {-1.0f, -31.0f, 2.5f, 1.0f, -30.0f, 3.5f},     // nose: which way she faces
    }};
    for (const auto& b : boxes) body.boxes.push_back({0, {b[0], b[1], b[2]}, {b[3], b[4], b[5]}});
    return body;
}

void AddPlayer(TestData::DataSet& set) {
    const TestData::BoxBody figure = StandingFigure({0.85f, 0.35f, 0.3f});
    set.Add(kPlayerModel, TestData::StarPackage(kPlayerBones, &figure)).name = "plyr_body.mdl";
    set.Add(kPlayerShapes, TestData::ShapePack({}, {})).name = "plyr_body.shp";
    const Bytes motions = StarMotions(kPlayerBones, kMotions, kFirstWalk, kLastWalk);
    for (uint32_t file : kPlayerMotions) set.Add(file, motions).name = "plyr_" + std::to_string(file) + ".mot";
    const Bytes accessory = TestData::LinePackage();
    for (int n = 0; n < kAccessoryCount; ++n)
        set.Add(kAccessories + uint32_t(n), accessory).name = "acs_" + std::to_string(n) + ".mdl";
    AddBank(set, kPlayerBank, "se_plyr");
}

}  // namespace SynthDisc
