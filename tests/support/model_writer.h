// Builds model packages and their parts byte by byte for tests: PK4 packs
// with named entries, SGD model parts with a coordinate table and a vertex
// array, BMD motions, collision and point-chain records, shape packs and
// cloth records.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "support/sgd_writer.h"

namespace TestData {

using Vec4 = std::array<float, 4>;

// A PK4 pack with entry headers (entries 16-byte aligned, 32-byte headers).
Bytes Pk4(const std::vector<std::pair<std::string, Bytes>>& entries);
// The same with entries named by their number.
Bytes Pk4(const std::vector<Bytes>& entries);

// An SGD part of `unitCount` units (coordinates unitCount - 1, parents as
// given, -1 root) with a static vertex array of the given vertices (one at
// the origin when none) and a material.
Bytes ModelPart(uint32_t unitCount, const std::vector<int32_t>& parents, const std::vector<Vec4>& vertices = {});
// A part flag record of five bytes.
Bytes Flags(std::array<uint8_t, 5> f = {});
// A model package of `parts` SGD parts of 4 units (3 coordinates: root and
// two bones) with vertices (0,0,0) and (1,0,0), their flag records, and the
// named entries `extra` after "mpk" and "flgs".
Bytes LinePackage(const std::vector<std::pair<std::string, Bytes>>& extra = {}, int parts = 1);
// A model package of one static SGD part whose one object has the box
// lo..hi and one mesh, with the named entries `extra` after "mpk" and
// "flgs".
Bytes MeshPackage(const Vec4& lo, const Vec4& hi, const std::vector<std::pair<std::string, Bytes>>& extra = {});
// One triangle strip of a prelit model: its corners, the normal they share
// and their colour (128 = 1.0).
struct PrelitStrip {
    std::vector<std::array<float, 3>> corners;
    std::array<float, 3> normal;
    std::array<float, 3> colour;
};
// A model package of one static SGD part whose one object holds the strips
// with their prelit colours, boxed by its corners.
Bytes PrelitPackage(const std::vector<PrelitStrip>& strips);

struct BmdSpec {
    int keys = 1;
    std::vector<int16_t> parents = {-1};
    bool halfRate = false;
    bool packed = false;
    uint8_t transMode = 0;
    // rot[k][bone], trans[k][bone]; in translation mode 2 keys after 0 hold
    // the root bones only.
    std::vector<std::vector<Vec4>> rot;
    std::vector<std::vector<Vec4>> trans;
    std::vector<std::vector<std::array<uint16_t, 4>>> packedRot;  // when packed
};
Bytes Bmd(const BmdSpec& s);

// A body of boxes that a skeleton carries: every box (corners lo..hi in
// the space of the coordinate it hangs on) drawn as six lit faces, all in
// one colour (0 to 1) for the material's ambient and diffuse. Lit as the
// console lights (a full light doubles a colour), about 0.4 shows as 0.8.
struct BoxBody {
    struct Box {
        int32_t coordinate = 0;
        std::array<float, 3> lo{}, hi{};
    };
    std::vector<Box> boxes;
    std::array<float, 3> colour{1, 1, 1};
};

// A star skeleton of `bones` bones: bone 0 under the root, turned a quarter
// about X so that its Y axis lies level, every other bone under bone 0, bone
// b at (b, -b, 0.5 b) from bone 0; a model package of one part. With a body,
// the part also holds its boxes: one object unit per coordinate that carries
// boxes.
Bytes StarPackage(int bones, const BoxBody* body = nullptr);
// A root-motion entry: `keys` keys (written) with a count of `count`; key k
// moves k times `step`, by default (k, 10 k, 100 k).
Bytes RootMotion(int keys, int32_t count, const Vec4& step = {1, 10, 100, 0});
// A BMD motion of `keys` keys over the star skeleton of `bones` bones,
// holding its pose.
Bytes StarMotion(int bones, int keys);
// Motions 0-9 of the star skeleton (0 and 1 of 10 keys, the others of 2)
// and their root motion (motion 0 of 10 keys, motion 1 none).
Bytes StarMotionFile(int bones);

struct CldShape {
    int32_t type = 0;
    int16_t coordA = 0, coordB = 0;
    float radius = 1.0f, friction = 0.0f;
    Vec4 a{}, b{};
};
Bytes Cld(int32_t mask, const std::vector<CldShape>& shapes);

struct CcsPoint {
    Vec4 rest{};
    Vec4 accel{};
    int32_t pinned = 0;
    int32_t mask = 1;
    float radius = 0.0f;
};
Bytes Ccs(float damping, const std::vector<CcsPoint>& points);

// Shape records and delta records; the shape pack holds both packs.
Bytes ShapeTracks(int32_t mesh, int frames, const std::vector<std::pair<int32_t, std::vector<float>>>& tracks);
Bytes ShapeSpring(int32_t mesh, int16_t bone, std::array<int16_t, 6> deltas, Vec4 point, std::array<float, 3> g,
                  float scale, float k, float damping);
Bytes Delta(const std::vector<std::pair<std::array<float, 3>, int32_t>>& vectors);
Bytes ShapePack(const std::vector<Bytes>& shapes, const std::vector<Bytes>& deltas);

struct ClothSpec {
    int32_t mesh = 0, kind = 0, preset = 3, perStrand = 2, strands = 2, boneA = 0, boneB = 0;
    float stiffness = 0.4f, second = 0.05f, damping = 0.8f;
    std::array<float, 3> gravity{0, 0.1f, 0};
    float angle = 0.0f;
    int32_t flags = 1;
    std::vector<int32_t> pins = {0};
};
Bytes Cloth(const ClothSpec& c);

}  // namespace TestData
