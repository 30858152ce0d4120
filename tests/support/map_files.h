// Builds the room files of the map byte by byte for tests: region files,
// position files, collision ("rcb") files and height files, unprepared, as
// they arrive from a room's data; "phf" packages and room light files.
#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "support/sgd_writer.h"

struct GRA3DLIGHTDATA;

namespace TestData {

// A little-endian value read from or written into bytes at an offset.
template <class T>
T Peek(const Bytes& b, size_t at) {
    T v;
    std::memcpy(&v, b.data() + at, sizeof v);
    return v;
}
template <class T>
void Poke(Bytes& b, size_t at, T v) {
    std::memcpy(b.data() + at, &v, sizeof v);
}

// Region file: a 48-byte header, then the rectangles (80 bytes each, from
// kRegionRectsAt), then the sections.
struct RegionSection {
    uint16_t kind;
    uint32_t label;
    Bytes data;  // behind the 8-byte section head
};
struct RegionRect {
    int32_t section;
    std::array<std::array<float, 2>, 4> xz;  // corners 0-3
};
struct RegionSpec {
    uint32_t label = 0;  // the file's own label
    int32_t fileNo = 12;
    int32_t floor = 0;
    std::array<float, 3> offset = {0, 0, 0};
    std::vector<RegionSection> sections;
    std::vector<RegionRect> rects;
};
constexpr size_t kRegionRectsAt = 48;
// The axis-aligned rectangle x0..x1, z0..z1 of a section, corners counter-
// clockwise from (x0, z0).
RegionRect RegionSquare(int32_t section, float x0, float z0, float x1, float z1);
Bytes RegionFile(const RegionSpec& spec);
// A camera zone section's data: type, position, interest, projection, roll,
// margin.
Bytes CameraZone(int32_t type, std::array<float, 3> pos, std::array<float, 3> interest, float prj, float roll,
                 float margin);

// Position file: entries of 80 bytes from byte 16.
struct PosEntry {
    std::string name;
    std::array<float, 4> pos = {0, 0, 0, 1};
    std::array<float, 3> rot = {0, 0, 0};  // degrees
    std::array<float, 4> scale = {1, 1, 1, 1};
};
Bytes PositionFile(const std::vector<PosEntry>& entries);

// Collision file: a 16-byte header, the group table, then per group its
// vertices, objects and quad lists.
struct RcbObject {
    std::string name;
    std::vector<std::array<int32_t, 4>> quads;
};
struct RcbGroup {
    std::vector<std::array<float, 4>> vertices;
    std::vector<RcbObject> objects;
    // Adds an object of one axis-aligned square quad per {x0, z0, x1, z1}.
    RcbGroup& Object(const std::string& name, const std::vector<std::array<float, 4>>& squares);
};
Bytes RcbFile(const std::vector<RcbGroup>& groups);

// Height file, in height-map space (world x, -y, -z): the header, bounds,
// cell table and lists, triangles, then vertices.
struct HeightSpec {
    // A grid with these bounds and empty cells.
    static HeightSpec Grid(std::vector<float> xBounds, std::vector<float> zBounds);

    std::vector<float> xBounds, zBounds;
    std::vector<std::array<float, 4>> vertices;
    std::vector<std::array<int32_t, 3>> tris;
    std::vector<std::vector<int32_t>> cells;  // nx x nz lists of triangle numbers
    // Adds the flat square x0..x1, z0..z1 at height h as two floor
    // triangles, listed in every cell; returns the first triangle's number.
    int32_t FloorSquare(float x0, float z0, float x1, float z1, float h);
};
Bytes HeightFile(const HeightSpec& spec);

// A "phf" package of named files, in order.
Bytes Phf(const std::vector<std::pair<std::string, Bytes>>& files);

// A room light data file: the header, then the light set.
Bytes LightFile(const GRA3DLIGHTDATA& set);

// An event camera path: its frames, interpolation (1 Bezier, 2 Hermite,
// else straight), the ease-in, steady and ease-out weights and its points,
// room-relative; `count` is the point count written (-1: the points').
struct CameraPathPoint {
    std::array<float, 3> pos, tgt;
    float roll = 0.0f, fov = 0.5f;
};
Bytes CameraPath(uint16_t frames, int16_t type, std::array<uint16_t, 3> weights,
                 const std::vector<CameraPathPoint>& points, int count = -1);

}  // namespace TestData
