/*
 * Builds model, motion, collision, shape and cloth files in memory as byte vectors. Small writers
 * put the fields in file order into a ByteSink or an SgdWriter, and Pk4 wraps their results into
 * packages, which may be nested. Offsets not yet known are reserved as zeros and filled in once
 * the data's place is fixed. No state is kept between calls. StarPackage and StarMotionFile belong
 * together and need the same `bones`, as one lays out the skeleton that the other moves.
 */
#include "support/model_writer.h"

#include "game/graph3d/gra3dSGDData.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace TestData {

// Layout: a 16-byte header with the entry count, a table of 4-byte offsets from byte 16, then the
// entries, each a 32-byte head followed by its data. With two entries the table fills bytes 16 to
// 23, the first head starts at 32 and its data at 64.
Bytes Pk4(const std::vector<std::pair<std::string, Bytes>>& entries) {
    ByteSink p;
    p.Put<int32_t>(0).Put<int32_t>(1).Put<int32_t>(static_cast<int32_t>(entries.size())).Put<int32_t>(0);
    p.Zero(4 * entries.size()).Align(16);
    for (size_t i = 0; i < entries.size(); ++i) {
        p.Align(16);
        const int32_t at = static_cast<int32_t>(p.bytes.size());
        // The table slot is addressed afresh through the vector for each entry, because appending
        // may move the bytes.
        std::memcpy(&p.bytes[16 + 4 * i], &at, 4);
        ByteSink head;
        head.Put<uint32_t>(32).Put<uint32_t>(static_cast<uint32_t>(entries[i].second.size()));
        for (char c : entries[i].first) head.Put(c);
        head.Put<char>(0);
        // The head is 8 bytes of sizes, the name and its terminator, so a name may have at most 23
        // characters to keep its terminator inside the 32 bytes.
        head.bytes.resize(32);
        p.Append(head.bytes).Append(entries[i].second);
    }
    return p.Align(16).bytes;
}

Bytes Pk4(const std::vector<Bytes>& entries) {
    std::vector<std::pair<std::string, Bytes>> named;
    for (size_t i = 0; i < entries.size(); ++i) named.emplace_back(std::to_string(i), entries[i]);
    return Pk4(named);
}

Bytes ModelPart(uint32_t unitCount, const std::vector<int32_t>& parents, const std::vector<Vec4>& vertices) {
    SgdWriter w(false, unitCount);
    if (!parents.empty()) w.Coordinates(parents);
    w.Materials(1);
    // An empty list becomes one vertex at the origin, so the part still has a vertex buffer and a
    // normal buffer.
    const std::vector<Vec4> v = vertices.empty() ? std::vector<Vec4>{{0, 0, 0, 1}} : vertices;
    ByteSink s;
    for (const Vec4& x : v) s.Floats({x[0], x[1], x[2], x[3]});
    const uint32_t vbuf = w.Data(s.bytes);
    // As many normals as vertices, 16 bytes each, all zero.
    const uint32_t nbuf = w.Data(Bytes(16 * v.size()));
    w.VectorInfo({{2, vbuf, nbuf, 0}});
    return w.bytes();
}

Bytes Flags(std::array<uint8_t, 5> f) {
    Bytes b(f.begin(), f.end());
    b.resize(16);
    return b;
}

Bytes LinePackage(const std::vector<std::pair<std::string, Bytes>>& extra, int parts) {
    std::vector<Bytes> sgd, flags;
    for (int i = 0; i < parts; ++i) {
        // Three coordinates in a line, each the child of the one before. The unit count is the
        // number of coordinates plus one, as in the other packages built here.
        sgd.push_back(ModelPart(4, {-1, 0, 1}, {{0, 0, 0, 1}, {1, 0, 0, 1}}));
        flags.push_back(Flags());
    }
    std::vector<std::pair<std::string, Bytes>> e = {{"mpk", Pk4(sgd)}, {"flgs", Pk4(flags)}};
    // Extra entries go behind the two fixed ones, so `mpk` stays entry 0 and `flgs` entry 1.
    e.insert(e.end(), extra.begin(), extra.end());
    return Pk4(e);
}

namespace {

// A model package of one static SGD part whose one object (unit 1, boxed
// lo..hi) holds the vertex block and the mesh given.
Bytes StaticPackage(const SgdWriter::Chunk& block, const SgdWriter::Chunk& mesh, const Vec4& lo, const Vec4& hi,
                    const std::vector<std::pair<std::string, Bytes>>& extra) {
    SgdWriter w(true, 3);
    w.Coordinates({-1, 0});
    w.Materials(1);
    float l[3] = {lo[0], lo[1], lo[2]}, h[3] = {hi[0], hi[1], hi[2]};
    w.Unit(1, {block, SgdWriter::Material(0), SgdWriter::BoundingBox(1, l, h), mesh});
    std::vector<std::pair<std::string, Bytes>> e = {{"mpk", Pk4(std::vector<Bytes>{w.bytes()})},
                                                    {"flgs", Pk4(std::vector<Bytes>{Flags()})}};
    e.insert(e.end(), extra.begin(), extra.end());
    return Pk4(e);
}

}  // namespace

Bytes MeshPackage(const Vec4& lo, const Vec4& hi, const std::vector<std::pair<std::string, Bytes>>& extra) {
    // One triangle in the plane y = lo[1], given as vertex and normal in turn. The box's upper y
    // goes only into the bounding box.
    return StaticPackage(SgdWriter::StaticHeader({{lo[0], lo[1], lo[2]}, {0, -1, 0}, {hi[0], lo[1], lo[2]}, {0, -1, 0},
                                                  {lo[0], lo[1], hi[2]}, {0, -1, 0}}),
                         SgdWriter::StaticMesh(0x12, {3}), lo, hi, extra);
}

Bytes PrelitPackage(const std::vector<PrelitStrip>& strips) {
    std::vector<std::array<float, 3>> records;
    std::vector<uint8_t> counts;
    std::vector<std::vector<float>> colours;
    Vec4 lo = {0, 0, 0, 1}, hi = {0, 0, 0, 1};
    bool first = true;
    for (const PrelitStrip& s : strips) {
        // The count is stored in a byte, so a strip may have at most 255 corners.
        counts.push_back(static_cast<uint8_t>(s.corners.size()));
        for (const auto& c : s.corners) {
            records.push_back(c);
            records.push_back(s.normal);
            colours.push_back({s.colour[0], s.colour[1], s.colour[2]});
            for (int k = 0; k < 3; ++k) {
                // The first corner replaces the starting zeros; otherwise the origin would count
                // as part of the box. Corners at x = 5 and x = 8 give 5 to 8, not 0 to 8.
                lo[k] = first ? c[k] : std::min(lo[k], c[k]);
                hi[k] = first ? c[k] : std::max(hi[k], c[k]);
            }
            first = false;
        }
    }
    // Each corner added two records, position and normal, hence the half.
    const auto count = static_cast<int16_t>(records.size() / 2);
    return StaticPackage(SgdWriter::StaticHeader(records, 0, count), SgdWriter::StaticMesh(0x10, counts, colours), lo,
                         hi, {});
}

// The 16-byte header is followed by the parents, a table with one offset per key, and the keys'
// data. `rot` or `packedRot`, whichever `packed` selects, needs an entry for each key and bone,
// and `trans` one for each key.
Bytes Bmd(const BmdSpec& s) {
    const int b = static_cast<int>(s.parents.size());
    ByteSink e;
    e.Put<char>('B').Put<char>('M').Put<char>('D').Put<char>(0);
    e.Put<int16_t>(static_cast<int16_t>(s.keys)).Zero(2).Put<int16_t>(static_cast<int16_t>(b));
    e.Put<uint8_t>(s.halfRate).Put<uint8_t>(s.packed).Put<uint8_t>(0).Put<uint8_t>(s.transMode).Zero(2);
    for (int16_t p : s.parents) e.Put(p);
    e.Align(16);
    const size_t table = e.bytes.size();
    e.Zero(4 * s.keys).Align(16);
    const size_t d = e.bytes.size();
    for (int k = 0; k < s.keys; ++k) {
        // Offsets count from the start of the key data, not of the file, so the first is 0. With
        // three bones, float rotations and three translations a key takes 48 + 48 bytes, and the
        // second offset is 96.
        const uint32_t off = static_cast<uint32_t>(e.bytes.size() - d);
        std::memcpy(&e.bytes[table + 4 * k], &off, 4);
        if (s.packed) {
            for (int i = 0; i < b; ++i)
                for (uint16_t c : s.packedRot[k][i]) e.Put(c);
            // Packed rotations can end off a 16-byte boundary, which the translations must start
            // on; four floats per bone keep to it by themselves.
            e.Align(16);
        } else {
            for (int i = 0; i < b; ++i)
                for (float c : s.rot[k][i]) e.Put(c);
        }
        for (const Vec4& t : s.trans[k]) e.Floats({t[0], t[1], t[2], t[3]});
    }
    return e.bytes;
}

// Put takes its width from the type of the member passed to it, here and in the writers below, so
// changing a field's type in the spec structs changes the file layout.
Bytes Cld(int32_t mask, const std::vector<CldShape>& shapes) {
    ByteSink c;
    c.Put<int32_t>(static_cast<int32_t>(shapes.size())).Put(mask).Zero(8);
    for (const CldShape& s : shapes) {
        c.Put(s.type).Put(s.coordA).Put(s.coordB).Put(s.radius).Put(s.friction);
        c.Floats({s.a[0], s.a[1], s.a[2], s.a[3]}).Floats({s.b[0], s.b[1], s.b[2], s.b[3]});
    }
    return c.bytes;
}

Bytes Ccs(float damping, const std::vector<CcsPoint>& points) {
    ByteSink c;
    c.Put<int16_t>(static_cast<int16_t>(points.size())).Zero(6).Put(damping).Zero(4);
    for (const CcsPoint& p : points) {
        c.Floats({p.rest[0], p.rest[1], p.rest[2], p.rest[3]}).Floats({p.accel[0], p.accel[1], p.accel[2], p.accel[3]});
        c.Put(p.pinned).Put(p.mask).Put(p.radius).Zero(4);
    }
    return c.bytes;
}

// A 16-byte header, then for each track 16 bytes with its number and the weights, padded to 16.
// Five weights take 20 bytes, padded to 32, so that track is 48 bytes long. `frames` is written as
// given and not checked against the number of weights.
Bytes ShapeTracks(int32_t mesh, int frames, const std::vector<std::pair<int32_t, std::vector<float>>>& tracks) {
    ByteSink r;
    r.Put<int32_t>(static_cast<int32_t>(tracks.size())).Put<int32_t>(0).Put<int32_t>(frames).Put(mesh);
    for (const auto& t : tracks) {
        r.Zero(4).Put(t.first).Zero(8);
        for (float w : t.second) r.Put(w);
        r.Align(16);
    }
    return r.bytes;
}

Bytes ShapeSpring(int32_t mesh, int16_t bone, std::array<int16_t, 6> deltas, Vec4 point, std::array<float, 3> g,
                  float scale, float k, float damping) {
    ByteSink r;
    // The first two numbers are 0 and 1, where ShapeTracks writes its track count and 0. The whole
    // record is five rows of 16 bytes, 80 in all.
    r.Put<int32_t>(0).Put<int32_t>(1).Put<int32_t>(0).Put(mesh).Put(bone);
    for (int16_t d : deltas) r.Put(d);
    r.Zero(2).Floats({point[0], point[1], point[2], point[3]}).Floats({g[0], g[1], g[2]}).Zero(4);
    r.Put(scale).Put(k).Put(damping).Zero(4);
    return r.bytes;
}

Bytes Delta(const std::vector<std::pair<std::array<float, 3>, int32_t>>& vectors) {
    ByteSink d;
    d.Put<int32_t>(static_cast<int32_t>(vectors.size())).Zero(12);
    for (const auto& v : vectors) d.Floats({v.first[0], v.first[1], v.first[2]}).Put(v.second);
    return d.bytes;
}

// Shapes come first and deltas second. An empty list still yields a package with a count of 0, so
// the second keeps its place.
Bytes ShapePack(const std::vector<Bytes>& shapes, const std::vector<Bytes>& deltas) {
    return Pk4(std::vector<Bytes>{Pk4(shapes), Pk4(deltas)});
}

Bytes Cloth(const ClothSpec& c) {
    ByteSink r;
    r.Zero(12).Put(c.mesh).Put(c.kind).Put(c.preset).Put(c.perStrand).Put(c.strands).Put(c.boneA).Put(c.boneB);
    r.Put(c.stiffness).Put(c.second).Put(c.damping).Floats({c.gravity[0], c.gravity[1], c.gravity[2]});
    r.Put(c.angle).Put(c.flags).Zero(4).Put<int32_t>(static_cast<int32_t>(c.pins.size()));
    for (int32_t p : c.pins) r.Put(p);
    return r.Align(16).bytes;
}

namespace {

// The faces of a box as strips of four corners with their normal.
struct BoxFace {
    std::array<Vec4, 4> corners;
    Vec4 normal;
};

// Gives six faces, the lo side before the hi side on each axis. `a` and `b` are the next two axes
// in cyclic order, which makes a, b and the face's axis right-handed.
std::vector<BoxFace> BoxFaces(const std::array<float, 3>& lo, const std::array<float, 3>& hi) {
    std::vector<BoxFace> faces;
    for (int axis = 0; axis < 3; ++axis) {
        const int a = (axis + 1) % 3, b = (axis + 2) % 3;
        for (int side = 0; side < 2; ++side) {
            BoxFace f{};
            f.normal[axis] = side ? 1.0f : -1.0f;
            for (int k = 0; k < 4; ++k) {
                // The strip's corners in order (a-, b-), (a+, b-), (a-, b+),
                // (a+, b+); the far side runs the other way round.
                const bool ub = k >= 2;
                Vec4& c = f.corners[k];
                c[axis] = side ? hi[axis] : lo[axis];
                // On the hi side corners 0 to 3 take lo, hi, lo, hi along `a`; on the lo side hi,
                // lo, hi, lo. The swap keeps the first triangle's winding in line with the outward
                // normal on both sides.
                c[a] = ((k & 1) != 0) != (side == 0) ? hi[a] : lo[a];
                c[b] = ub ? hi[b] : lo[b];
                c[3] = 1.0f;
            }
            faces.push_back(f);
        }
    }
    return faces;
}

// A dynamic mesh chunk of untextured strips of the given vertex counts.
SgdWriter::Chunk StripMesh(const std::vector<int32_t>& strips) {
    ByteSink b;  // from chunk byte 8
    // The strip count is a single byte, so a mesh holds at most 255 strips, including those that
    // only skip vertices.
    b.Put<uint32_t>(0).Put<uint8_t>(0).Put<uint8_t>(0).Put<uint8_t>(static_cast<uint8_t>(strips.size())).Zero(1);
    b.Zero(64 - 16);
    for (int32_t n : strips) b.Put<int32_t>(0).Put(n);
    // The chunk's length in units of 16 bytes, rounded up, with its first 8 bytes counted in.
    // Three strips make 80 bytes here, and (80 + 8 + 15) / 16 gives 6.
    const uint32_t qwords = static_cast<uint32_t>((b.bytes.size() + 8 + 15) / 16);
    std::memcpy(b.bytes.data(), &qwords, 4);
    return {SGD_CHUNK_MESH, b.bytes};
}

// A skeleton part whose vertex buffers hold the body's boxes; every
// coordinate that carries boxes gets an object unit drawing them in its
// space. The units' vertex lists all start at the buffer's first vertex,
// so each unit skips the boxes of the units before it with strips too
// short to make a triangle.
Bytes BodyPart(uint32_t unitCount, const std::vector<int32_t>& parents, const BoxBody& body) {
    SgdWriter w(false, unitCount);
    w.Coordinates(parents);
    const uint32_t material = w.Materials(1);
    // Ambient and diffuse both in the body's colour: the ambient term is
    // not white-washed by a grey ambient, and the lit side stays within the
    // colour's own brightness.
    const float ambient[4] = {body.colour[0], body.colour[1], body.colour[2], 1.0f};
    const float diffuse[4] = {body.colour[0], body.colour[1], body.colour[2], 128.0f};
    // Overwrites two colours in the material already written, at 16 and 32 bytes past the offset
    // Materials returned.
    std::memcpy(&w.bytes()[material + 16], ambient, 16);
    std::memcpy(&w.bytes()[material + 32], diffuse, 16);

    std::vector<int32_t> order;  // coordinates in the order of their units
    for (const BoxBody::Box& box : body.boxes)
        if (std::find(order.begin(), order.end(), box.coordinate) == order.end()) order.push_back(box.coordinate);
    ByteSink positions, normals;
    uint32_t used = 0;
    std::vector<std::vector<SgdWriter::Chunk>> chains;
    for (int32_t coordinate : order) {
        std::vector<int32_t> strips;
        // Each skipping strip uses up two vertices. After one box `used` is 24, which makes 12 of
        // them. `used` grows by 4, so the unsigned count reaches exactly 0.
        for (uint32_t skip = used; skip > 0; skip -= 2) strips.push_back(2);
        float lo[3] = {0, 0, 0}, hi[3] = {0, 0, 0};
        bool first = true;
        for (const BoxBody::Box& box : body.boxes) {
            if (box.coordinate != coordinate) continue;
            for (const BoxFace& f : BoxFaces(box.lo, box.hi)) {
                for (const Vec4& c : f.corners) {
                    positions.Floats({c[0], c[1], c[2], c[3]});
                    normals.Floats({f.normal[0], f.normal[1], f.normal[2], 0});
                }
                strips.push_back(4);
                used += 4;
            }
            for (int k = 0; k < 3; ++k) {
                // The bounds start from this coordinate's first box, so they do not stretch to the
                // origin.
                lo[k] = first ? box.lo[k] : std::min(lo[k], box.lo[k]);
                hi[k] = first ? box.hi[k] : std::max(hi[k], box.hi[k]);
            }
            first = false;
        }
        // The vertex count includes the skipped vertices, since the list starts at the buffer's
        // beginning: with one box per unit it is 24 for the first and 48 for the second.
        SgdWriter::Chunk header = SgdWriter::DynamicHeader(static_cast<int16_t>(used), 0);
        chains.push_back({header, SgdWriter::Material(0), SgdWriter::BoundingBox(coordinate, lo, hi),
                          StripMesh(strips)});
    }
    const uint32_t vbuf = w.Data(positions.bytes);
    const uint32_t nbuf = w.Data(normals.bytes);
    w.VectorInfo({{2, vbuf, nbuf, 0}});
    // Units are numbered from 1, in the order the coordinates first appear in the body's boxes.
    for (size_t u = 0; u < chains.size(); ++u) w.Unit(static_cast<uint32_t>(1 + u), chains[u]);
    return w.bytes();
}

}  // namespace

Bytes StarPackage(int bones, const BoxBody* body) {
    // Coordinate 0 is the root, 1 its child, and the other bones hang from 1: four bones give {-1,
    // 0, 1, 1, 1} and a unit count of 6.
    std::vector<int32_t> parents = {-1, 0};
    for (int b = 1; b < bones; ++b) parents.push_back(1);
    const Bytes part = body ? BodyPart(bones + 2, parents, *body)
                            : ModelPart(bones + 2, parents, {{0, 0, 0, 1}, {1, 0, 0, 1}});
    return Pk4({{"mpk", Pk4(std::vector<Bytes>{part})}, {"flgs", Pk4(std::vector<Bytes>{Flags()})}});
}

Bytes StarMotion(int bones, int keys) {
    constexpr float kQuarter = 3.14159265f / 4;
    BmdSpec s;
    s.keys = keys;
    s.parents = {-1};
    // The same star without the extra root, so bone b here stands where the model has coordinate b
    // + 1.
    for (int b = 1; b < bones; ++b) s.parents.push_back(0);
    std::vector<Vec4> rot(bones, Vec4{0, 0, 0, 1}), trans;
    // A quaternion in x, y, z, w order with half angle pi / 4, which is a quarter turn about x.
    // The other bones keep the identity.
    rot[0] = Vec4{std::sin(kQuarter), 0, 0, std::cos(kQuarter)};
    for (int b = 0; b < bones; ++b) trans.push_back(Vec4{float(b), -float(b), 0.5f * b, 1});
    // All keys hold the same pose, so the result does not depend on which frame is sampled.
    s.rot.assign(keys, rot);
    s.trans.assign(keys, trans);
    return Bmd(s);
}

// `count` goes into the header as given, while `keys` sets how many records are written. Each
// record has its three floats 4 bytes in, and key k lies at k steps: with a step of 2 along x, key
// 3 is at 6.
Bytes RootMotion(int keys, int32_t count, const Vec4& step) {
    Bytes e(16 + 16 * keys, 0);
    std::memcpy(&e[4], &count, 4);
    for (int k = 0; k < keys; ++k) {
        const float m[3] = {step[0] * k, step[1] * k, step[2] * k};
        std::memcpy(&e[16 + 16 * k + 4], m, 12);
    }
    return e;
}

Bytes StarMotionFile(int bones) {
    std::vector<Bytes> bmd;
    // Ten motions, the first two with 10 keys and the rest with 2. The second package holds just
    // two root motions, one of 10 keys and one that is only a header.
    for (int m = 0; m < 10; ++m) bmd.push_back(StarMotion(bones, m < 2 ? 10 : 2));
    return Pk4(std::vector<Bytes>{Pk4(bmd), Pk4(std::vector<Bytes>{RootMotion(10, 10), RootMotion(0, 0)})});
}

}  // namespace TestData
