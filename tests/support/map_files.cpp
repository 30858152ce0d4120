/*
 * Packs small descriptions of room data, held in vectors of rectangles, vertices and triangles,
 * into binary files written front to back through ByteSink. Where a layout points at its own later
 * parts, the offsets are first summed from the part sizes and the parts are then appended in that
 * same order, so a record that changes size must change in both places. RegionSquare, Object and
 * FloorSquare fill in the descriptions that RegionFile, RcbFile and HeightFile turn into bytes.
 * Offsets count from the file's first byte, except in a phf package, where they count from its
 * data area.
 */
#include "support/map_files.h"

#include <algorithm>
#include <utility>

#include "game/graph3d/gra3dLight.h"

namespace TestData {

RegionRect RegionSquare(int32_t section, float x0, float z0, float x1, float z1) {
    return {section, {{{x0, z0}, {x1, z0}, {x1, z1}, {x0, z1}}}};
}

Bytes RegionFile(const RegionSpec& spec) {
    const uint32_t rects = static_cast<uint32_t>(kRegionRectsAt);
    // The 80 is the record written below, a 16-byte head and four corners of 16 bytes: with one
    // rectangle the sections begin at 48 + 80 = 128.
    const uint32_t sections = rects + static_cast<uint32_t>(spec.rects.size()) * 80;
    ByteSink b;
    b.Put(spec.label).Put(spec.fileNo).Put(spec.floor).Put(uint32_t{0});
    b.Put(int32_t(spec.rects.size())).Put(rects).Put(int32_t(spec.sections.size())).Put(sections);
    b.Floats({spec.offset[0], spec.offset[1], spec.offset[2], 0});
    for (const RegionRect& r : spec.rects) {
        b.Put(uint16_t{0}).Put(uint16_t{80}).Put(r.section).Zero(8);
        for (const auto& c : r.xz) b.Floats({c[0], 5.0f, c[1], 0.0f});
    }
    for (const RegionSection& s : spec.sections) {
        // The size counts the 8-byte head too, so a 48-byte camera zone gives 56. It has 16 bits,
        // which limits the data to 65527 bytes.
        b.Put(s.kind).Put(uint16_t(8 + s.data.size())).Put(s.label).Append(s.data);
    }
    return b.bytes;
}

Bytes CameraZone(int32_t type, std::array<float, 3> pos, std::array<float, 3> interest, float prj, float roll,
                 float margin) {
    ByteSink b;
    b.Put(type).Floats({pos[0], pos[1], pos[2], interest[0], interest[1], interest[2], prj, roll, margin}).Zero(8);
    return b.bytes;
}

Bytes PositionFile(const std::vector<PosEntry>& entries) {
    ByteSink b;
    b.Zero(4).Put(int32_t(entries.size())).Zero(8);
    for (const PosEntry& e : entries) {
        b.Floats({e.pos[0], e.pos[1], e.pos[2], e.pos[3], e.rot[0], e.rot[1], e.rot[2], 0});
        b.Floats({e.scale[0], e.scale[1], e.scale[2], e.scale[3]}).Zero(4);
        Bytes name(28, 0);
        // At most 27 characters are copied into the 28 bytes, so a longer name is cut and a zero
        // still ends it.
        std::memcpy(name.data(), e.name.data(), std::min<size_t>(e.name.size(), 27));
        b.Append(name);
    }
    return b.bytes;
}

RcbGroup& RcbGroup::Object(const std::string& name, const std::vector<std::array<float, 4>>& squares) {
    RcbObject o{name, {}};
    for (const auto& s : squares) {
        // Quads number the vertices of the whole group, not of their object, so a group's second
        // square gets 4 to 7 even when it belongs to another object.
        const int32_t first = static_cast<int32_t>(vertices.size());
        vertices.push_back({s[0], 7.0f, s[1], 0.0f});
        vertices.push_back({s[2], 7.0f, s[1], 0.0f});
        vertices.push_back({s[2], 7.0f, s[3], 0.0f});
        vertices.push_back({s[0], 7.0f, s[3], 0.0f});
        o.quads.push_back({first, first + 1, first + 2, first + 3});
    }
    objects.push_back(o);
    return *this;
}

Bytes RcbFile(const std::vector<RcbGroup>& groups) {
    ByteSink b;
    b.Put('r').Put('c').Put('b').Put('\0').Zero(4).Put(int32_t(groups.size())).Put(uint32_t{16});
    // Offsets of each group's parts, laid out behind the group table.
    uint32_t at = 16 + 16 * static_cast<uint32_t>(groups.size());
    std::vector<std::array<uint32_t, 3>> parts;  // vertices, objects, first quad list
    for (const RcbGroup& g : groups) {
        const uint32_t verts = at;
        const uint32_t objs = verts + 16 * static_cast<uint32_t>(g.vertices.size());
        // The object table follows the vertices and the quad lists follow the whole table. One
        // group with one square has its vertices at 32, its object at 96, its quads at 160 and its
        // end at 176, where a next group would begin.
        parts.push_back({verts, objs, objs + 64 * static_cast<uint32_t>(g.objects.size())});
        at = parts.back()[2];
        for (const RcbObject& o : g.objects) at += 16 * static_cast<uint32_t>(o.quads.size());
    }
    for (size_t i = 0; i < groups.size(); ++i)
        b.Put(int32_t(groups[i].vertices.size())).Put(parts[i][0]).Put(int32_t(groups[i].objects.size())).Put(parts[i][1]);
    for (size_t i = 0; i < groups.size(); ++i) {
        const RcbGroup& g = groups[i];
        for (const auto& v : g.vertices) b.Floats({v[0], v[1], v[2], v[3]});
        uint32_t quads = parts[i][2];
        for (const RcbObject& o : g.objects) {
            Bytes name(32, 0);
            // Unlike in a position file, a name may fill its whole field: with 32 characters no
            // zero ends it.
            std::memcpy(name.data(), o.name.data(), std::min<size_t>(o.name.size(), 32));
            b.Append(name).Zero(20).Put(int32_t{-7}).Put(int32_t(o.quads.size())).Put(quads);
            // Steps to the next object's list; the lists are written after all the object records
            // of the group, in the same object order.
            quads += 16 * static_cast<uint32_t>(o.quads.size());
        }
        for (const RcbObject& o : g.objects)
            for (const auto& q : o.quads) b.Put(q[0]).Put(q[1]).Put(q[2]).Put(q[3]);
    }
    return b.bytes;
}

HeightSpec HeightSpec::Grid(std::vector<float> xBounds, std::vector<float> zBounds) {
    HeightSpec s;
    // Counted before the bounds are moved away below. Three x bounds and two z bounds give 2 x 1
    // cells; each axis needs at least two bounds for a cell to exist.
    s.cells.resize((xBounds.size() - 1) * (zBounds.size() - 1));
    s.xBounds = std::move(xBounds);
    s.zBounds = std::move(zBounds);
    return s;
}

int32_t HeightSpec::FloorSquare(float x0, float z0, float x1, float z1, float h) {
    const int32_t v = static_cast<int32_t>(vertices.size());
    vertices.push_back({x0, h, z0, 1});
    vertices.push_back({x0, h, z1, 1});
    vertices.push_back({x1, h, z0, 1});
    vertices.push_back({x1, h, z1, 1});
    const int32_t t = static_cast<int32_t>(tris.size());
    // Both triangles share the edge from v + 1 to v + 2 and run the same way round, so they face
    // the same side.
    tris.push_back({v, v + 1, v + 2});
    tris.push_back({v + 2, v + 1, v + 3});
    // Only cells that exist now are given the triangles, so the grid has to be set up before a
    // floor is added.
    for (auto& cell : cells) {
        cell.push_back(t);
        cell.push_back(t + 1);
    }
    return t;
}

Bytes HeightFile(const HeightSpec& spec) {
    const int32_t nx = static_cast<int32_t>(spec.xBounds.size()) - 1;
    const int32_t nz = static_cast<int32_t>(spec.zBounds.size()) - 1;
    uint32_t at = 64;
    const uint32_t xb = at;
    const uint32_t zb = xb + 4 * static_cast<uint32_t>(spec.xBounds.size());
    const uint32_t cells = zb + 4 * static_cast<uint32_t>(spec.zBounds.size());
    uint32_t lists = cells + 8 * static_cast<uint32_t>(spec.cells.size());
    at = lists;
    // The triangles start behind all the cell lists, whose lengths vary. One cell with one floor
    // square gives x bounds at 64, z bounds at 72, the cell table at 80, its list at 88, triangles
    // at 96 and vertices at 128.
    for (const auto& c : spec.cells) at += 4 * static_cast<uint32_t>(c.size());
    const uint32_t tris = at;
    const uint32_t verts = tris + 16 * static_cast<uint32_t>(spec.tris.size());
    ByteSink b;
    b.Zero(16).Put(nx).Put(nz).Put(int32_t(spec.vertices.size())).Put(int32_t(spec.tris.size()));
    b.Put(xb).Put(zb).Put(cells).Put(tris).Put(verts).Zero(12);
    for (float x : spec.xBounds) b.Put(x);
    for (float z : spec.zBounds) b.Put(z);
    for (const auto& c : spec.cells) {
        // An empty cell gets count 0 and the offset at which the next cell's list begins.
        b.Put(int32_t(c.size())).Put(lists);
        lists += 4 * static_cast<uint32_t>(c.size());
    }
    for (const auto& c : spec.cells)
        for (int32_t t : c) b.Put(t);
    for (const auto& t : spec.tris) b.Put(t[0]).Put(t[1]).Put(t[2]).Put(int32_t{0});
    for (const auto& v : spec.vertices) b.Floats({v[0], v[1], v[2], v[3]});
    return b.bytes;
}

Bytes Phf(const std::vector<std::pair<std::string, Bytes>>& files) {
    const int32_t base = 16 + 32 * static_cast<int32_t>(files.size());
    ByteSink head, data;
    head.Put<char>('p').Put<char>('h').Put<char>('f').Zero(5);
    head.Put(static_cast<int32_t>(files.size())).Put(base);
    for (const auto& [name, bytes] : files) {
        Bytes n(24, 0);
        std::memcpy(n.data(), name.data(), std::min<size_t>(name.size(), 23));
        // The offset is where the data sink stands before this file is added, and the size leaves
        // out the padding: after a 5-byte file the next one has offset 16.
        head.Append(n).Put(static_cast<int32_t>(data.bytes.size())).Put(static_cast<int32_t>(bytes.size()));
        data.Append(bytes).Align(16);
    }
    return head.Append(data.bytes).bytes;
}

Bytes LightFile(const GRA3DLIGHTDATA& set) {
    Bytes b(1264 + sizeof set, 0);
    std::memcpy(b.data() + 1264, &set, sizeof set);
    return b;
}

Bytes CameraPath(uint16_t frames, int16_t type, std::array<uint16_t, 3> weights,
                 const std::vector<CameraPathPoint>& points, int count) {
    ByteSink b;
    // The count in the header may differ from the points that follow, since all of them are
    // written whatever `count` says; 0 is written as 0, and only a negative value takes the real
    // number.
    b.Zero(4).Put(frames).Put(uint16_t(count < 0 ? points.size() : size_t(count))).Put(type);
    b.Put(weights[0]).Put(weights[1]).Put(weights[2]);
    for (const CameraPathPoint& p : points)
        b.Floats({p.pos[0], p.pos[1], p.pos[2], 1, p.tgt[0], p.tgt[1], p.tgt[2], 1, p.roll, p.fov}).Zero(8);
    return b.bytes;
}

}  // namespace TestData
