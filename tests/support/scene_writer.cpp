/*
 * Turns the spec structs into scene files by appending field after field to a ByteSink, so the
 * order of the calls is the file layout. Counts and sizes normally come from the spec's own lists;
 * a non-negative override is written in their place while the data stays the same, which lets a
 * test build a file that contradicts itself. ScenePackage joins the header, camera and light
 * builders with the model packs, while the light settings, effect and volume builders each make a
 * file of their own.
 */
#include "support/scene_writer.h"

#include "support/model_writer.h"

namespace TestData {

namespace {

void Vec(ByteSink& s, const SceneVec& v) { s.Floats({v[0], v[1], v[2], v[3]}); }

// Pads with zeros or cuts to exactly `size` bytes. A name that fills the field has no terminator:
// with size 4, "AB" gets two zeros and "ABCDE" becomes "ABCD".
void Name(ByteSink& s, const std::string& name, size_t size) {
    Bytes b(size, 0);
    for (size_t i = 0; i < name.size() && i < size; ++i) b[i] = uint8_t(name[i]);
    s.Append(b);
}

}  // namespace

Bytes SceneCameraTrack(const SceneCamSpec& spec) {
    ByteSink s;
    s.Zero(8).Put<uint32_t>(spec.ticks).Put<int32_t>(spec.frames < 0 ? int32_t(spec.records.size()) : spec.frames);
    Vec(s, spec.pos);
    Vec(s, spec.target);
    s.Floats({spec.roll, spec.fov, spec.value1, spec.value2});
    for (const SceneCamFrame& r : spec.records) {
        // The items are gathered apart because their total size is written before them. A record
        // with only a position and a roll has a payload of 16 + 4 = 20 bytes.
        ByteSink p;
        // A presence byte other than 1 is still written to the file as given, but brings no data
        // with it.
        if (r.has[0] == 1) Vec(p, r.pos);
        if (r.has[1] == 1) Vec(p, r.target);
        if (r.has[2] == 1) p.Put(r.roll);
        if (r.has[3] == 1) p.Put(r.fov);
        if (r.has[4] == 1) p.Put(r.value1);
        if (r.has[5] == 1) p.Put(r.value2);
        s.Put<uint32_t>(0).Put<uint32_t>(r.payload < 0 ? uint32_t(p.bytes.size()) : uint32_t(r.payload));
        for (uint8_t h : r.has) s.Put(h);
        s.Zero(2).Append(p.bytes);
    }
    return s.bytes;
}

Bytes SceneLightTrack(const SceneLightSpec& spec) {
    ByteSink s;
    const int32_t n = int32_t(spec.lights.size());
    s.Zero(12).Put<int32_t>(spec.frameCount < 0 ? int32_t(spec.frames.size()) : spec.frameCount);
    s.Put<int32_t>(7).Put<int32_t>(8).Put<int32_t>(9);
    // Two lights give 3 here unless the spec overrides the word.
    s.Put<int32_t>(spec.lightField < 0 ? n + 1 : spec.lightField).Zero(32);
    for (const SceneLight& l : spec.lights) {
        s.Put(l.id).Put(l.type).Put(l.animated).Put<uint8_t>(0);
        Name(s, l.name, 28);
    }
    s.Zero(16);
    Vec(s, spec.ambient);
    // The record length depends on the type: 80 bytes for type 2, 48 for types 1 and 3, and 32 for
    // others. A reader has to know the type to find the next record.
    for (const SceneLight& l : spec.lights) {
        s.Put<uint32_t>(l.id).Zero(12);
        Vec(s, l.colour);
        if (l.type == 1 || l.type == 3) Vec(s, l.pos);
        if (l.type == 2) {
            Vec(s, l.pos);
            Vec(s, l.target);
            s.Put(l.angle).Zero(12);
        }
    }
    for (const SceneLightFrame& f : spec.frames) {
        ByteSink b;
        for (const SceneLightSub& u : f.subs) {
            b.Put<uint32_t>(0).Put(u.type);
            b.Put<uint8_t>(u.colour).Put<uint8_t>(u.pos).Put<uint8_t>(u.target).Put<uint8_t>(u.angle).Zero(4);
            if (u.colour) Vec(b, u.c);
            if (u.pos) Vec(b, u.p);
            // For types other than 2 the target and angle flags are written as given, but no data
            // follows them.
            if (u.type == 2 && u.target) Vec(b, u.t);
            if (u.type == 2 && u.angle) b.Put(u.a);
        }
        b.Align(4);
        // This size includes the record's own 16-byte header, unlike the camera payload size. One
        // light with only a colour gives 16 + 16 + 16 = 48.
        s.Put<uint32_t>(0).Put<uint32_t>(f.size < 0 ? uint32_t(16 + b.bytes.size()) : uint32_t(f.size)).Zero(8);
        s.Append(b.bytes);
    }
    return s.bytes;
}

Bytes SceneHeader(const SceneHeadSpec& spec) {
    ByteSink s;
    s.Zero(4);
    Name(s, spec.room, 6);
    Name(s, spec.room2, 6);
    s.Zero(2);
    // This order governs both the count words and the name lists, so the two stay in step.
    const std::vector<std::string>* groups[4] = {&spec.chars, &spec.doors, &spec.furns, &spec.objs};
    for (int g = 0; g < 4; ++g)
        s.Put<int16_t>(int16_t(spec.counts[g] < 0 ? int(groups[g]->size()) : spec.counts[g]));
    s.Put(spec.side).Zero(1);
    for (uint8_t f : spec.flags) s.Put(f);
    for (const auto* g : groups) {
        for (const std::string& name : *g) Name(s, name, 8);
        // Names take 8 bytes each, so a group of three is 24 bytes and gets 8 of padding.
        s.Align(16);
    }
    // Variants beyond the number of characters are not written.
    for (size_t k = 0; k < spec.chars.size(); ++k) s.Put<uint32_t>(k < spec.variants.size() ? spec.variants[k] : 0);
    return s.Align(16).bytes;
}

Bytes ScenePackage(const ScenePackSpec& spec) {
    auto pack = [](const std::vector<Bytes>& entries) {
        // The 16 zero bytes take entry 0, so the first entry given becomes entry 1.
        std::vector<Bytes> all = {Bytes(16, 0)};
        all.insert(all.end(), entries.begin(), entries.end());
        return Pk4(all);
    };
    std::vector<std::pair<std::string, Bytes>> shapes;
    ByteSink names;
    // Entry 0 of the shape pack lists the names in shape order, so name k belongs to entry k + 1.
    for (const auto& [name, data] : spec.shapes) Name(names, name, 8);
    shapes.emplace_back("names", names.bytes);
    for (const auto& e : spec.shapes) shapes.push_back(e);
    return Pk4(std::vector<Bytes>{SceneHeader(spec.head), SceneCameraTrack(spec.camera), SceneLightTrack(spec.light),
                                  pack(spec.motions), Pk4(shapes), pack(spec.furns), pack(spec.doors),
                                  pack(spec.objs)});
}

Bytes SceneLightSettings(const std::vector<SceneSetting>& records, int32_t count) {
    ByteSink s;
    s.Put<int32_t>(count < 0 ? int32_t(records.size()) : count).Zero(12);
    for (const SceneSetting& r : records) {
        // A record is 144 bytes long, with the mode at byte 112, the range at 124 and the cone at
        // 136.
        s.Zero(1).Put(r.type).Zero(2);
        Name(s, r.name, 28);
        Vec(s, r.colour);
        Vec(s, r.colour2);
        s.Zero(48).Put(r.mode).Zero(8).Put(r.range).Zero(8).Put(r.cone).Zero(4);
    }
    s.Floats({1, 2, 3, 4}).Put<int32_t>(10).Put<int32_t>(20).Put<int32_t>(30).Zero(4);
    for (int i = 0; i < 6; ++i) s.Floats({float(i), float(i), float(i)}).Append({'A', 'M', 'B', 0});
    return s.bytes;
}

Bytes SceneEffectData(const SceneEffectSpec& spec) {
    // Header, frame index, the lists, then the vibration table.
    const uint32_t index = 12;
    // Offsets count from the start of the file. With two frames the index takes 16 bytes, so the
    // first list starts at 12 + 16 = 28.
    uint32_t at = index + 8 * uint32_t(spec.frames.size());
    ByteSink lists;
    std::vector<uint32_t> starts;
    for (const auto& [frame, requests] : spec.frames) {
        // Taken before the frame's words are added. If the first list is one request of three
        // words, it takes 8 bytes with its end word, and the second starts at 36.
        starts.push_back(at + uint32_t(lists.bytes.size()));
        for (const std::vector<int16_t>& r : requests)
            for (int16_t w : r) lists.Put(w);
        lists.Put<int16_t>(0);
    }
    ByteSink s;
    s.Put<int32_t>(int32_t(spec.frames.size())).Put<uint32_t>(index);
    // The vibration table follows the last list directly, so its offset is known only once all
    // lists are built.
    s.Put<uint32_t>(at + uint32_t(lists.bytes.size()));
    for (size_t k = 0; k < spec.frames.size(); ++k) s.Put<int32_t>(spec.frames[k].first).Put<uint32_t>(starts[k]);
    s.Append(lists.bytes);
    for (const auto& v : spec.vibrations) {
        s.Put<int16_t>(15);
        for (int16_t w : v) s.Put(w);
    }
    s.Put<int16_t>(0).Zero(12);
    return s.bytes;
}

Bytes SceneVolumeTable(const std::vector<std::pair<std::string, int16_t>>& records, int32_t count) {
    ByteSink s;
    s.Append({'V', 'O', 'L', 0}).Put<int32_t>(count < 0 ? int32_t(records.size()) : count);
    for (const auto& [name, volume] : records) {
        // Each record is 8 bytes: four of name, two of zero and the 16-bit volume.
        Name(s, name, 4);
        s.Zero(2).Put(volume);
    }
    return s.bytes;
}

}  // namespace TestData
