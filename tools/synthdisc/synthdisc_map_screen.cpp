// The 2D map of the first room's floor and the story menu's map page: the
// room table (the first room and its neighbour), the floor statistics that
// tie the map's layout to the world, the floor's plan (mark layout and the
// map page's own copy), the map page's frame and label layouts, the three
// colour tables the plan is drawn with and the rooms' pictures.
//
// The rooms stand on map floor 0, layer 1 (their collision floor is 0); the
// map measures its scroll against floor 2, layer 0, whose plan the boot
// already loads, so both floors share one transform: one layout pixel a world
// unit, north (+z) up, the first room's middle at layout (320, 224).
#include "tools/synthdisc/synthdisc_pages.h"
#include "tools/synthdisc/synthdisc_play.h"
#include "tools/synthdisc/synthdisc_rooms.h"

#include "game/map/MapSnap.h"
#include "tools/gamedata/b2d_writer.h"
#include "tools/gamedata/phf_writer.h"
#include "tools/gamedata/tim2_writer.h"

#include <cstring>
#include <string>
#include <vector>

namespace SynthDisc {

namespace {

using TestB2d::Writer;

constexpr int kScale1 = 1024;
constexpr uint32_t kPlanFiles[] = {4871, 4872};  // floor 0, layer 1: the mark layout, the map page's
constexpr uint32_t kFrameLayout = 4861, kLabelLayout = 4856;  // + language
constexpr uint32_t kColourTables[] = {4864, 4865, 4866};      // visited, known from a map, selected
constexpr int16_t kFloor = 0, kLayer = 1, kReferenceFloor = 2, kReferenceLayer = 0;
constexpr float kCentreX = 320.0f, kCentreY = 224.0f;

// The plan's texture: 4-bit texels over one colour table, the room cell
// (index 1 inside, 2 its walls) and the heroine's arrow (index 3). The
// colour tables replace the table to colour a room by what the player knows
// of it; they keep the arrow's colour.
constexpr int kPlanW = 256, kPlanH = 128, kRoomCell = 120, kArrowU = 128, kArrowCell = 16;
constexpr int kPlanClutBlock = kPlanW * kPlanH / 2 / 256;

Bytes Tim4(int width, int height, const std::vector<uint8_t>& index, const std::vector<uint32_t>& table) {
    TestTim2::Tim2Spec s;
    s.psm = SCE_GS_PSMT4;
    s.width = width, s.height = height;
    s.tbp = 0, s.tbw = width / 64, s.cbp = kPlanClutBlock;
    s.colours = 16;
    s.texels.assign(size_t(width) * size_t(height) / 2, 0);
    for (size_t i = 0; i < index.size(); ++i) s.texels[i / 2] |= uint8_t(index[i] << (i % 2 ? 4 : 0));
    for (size_t i = 0; i < 16; ++i)
        for (int k = 0; k < 4; ++k) s.colour_table.push_back(uint8_t((i < table.size() ? table[i] : 0) >> (8 * k)));
    Bytes tim2 = TestTim2::MakeTim2(s);
    int tw = 0, th = 0;
    while ((1 << tw) < width) ++tw;
    while ((1 << th) < height) ++th;
    uint64_t tex0 = TestTim2::Tex0Of(s) | uint64_t(tw) << 26 | uint64_t(th) << 30;
    TestTim2::Put(tim2, 16 + 24, tex0, 8);
    return tim2;
}

std::vector<uint32_t> Table(uint32_t inside, uint32_t walls) { return {0, inside, walls, Rgb(220, 40, 40)}; }

Bytes PlanTexture() {
    std::vector<uint8_t> index(size_t(kPlanW) * kPlanH, 0);
    auto set = [&](int x, int y, uint8_t v) { index[size_t(y) * kPlanW + size_t(x)] = v; };
    for (int y = 0; y < kRoomCell; ++y)
        for (int x = 0; x < kRoomCell; ++x) {
            const bool wall = x < 3 || y < 3 || x >= kRoomCell - 3 || y >= kRoomCell - 3;
            set(x, y, wall ? 2 : 1);
        }
    // The arrow points up the texture: the heroine facing north.
    for (int y = 1; y < kArrowCell - 1; ++y) {
        const int half = y / 2;
        for (int x = kArrowCell / 2 - half; x <= kArrowCell / 2 + half; ++x) set(kArrowU + x, y, 3);
    }
    return Tim4(kPlanW, kPlanH, index, Table(Rgb(150, 140, 118), Rgb(60, 50, 40)));
}

// A colour table: a small picture whose table is the plan's.
Bytes ColourTable(uint32_t inside, uint32_t walls) { return Tim4(8, 8, std::vector<uint8_t>(64, 1), Table(inside, walls)); }

// The plan: the two rooms side by side (layout = world + the centre, y
// flipped) and the heroine's arrow, placed by the first label.
Bytes Plan() {
    const int h = int(kRoomHalf);
    struct Room {
        int id;
        const char* name;
        float x;  // the room's middle, world x
    };
    const Room rooms[] = {{1, "Rs101r1", 0.0f}, {2, "Rs102r1", 2 * kRoomHalf}};
    Writer w;
    w.Label("_RegistSprite_").TexLoad("plan", 0).End().Label("NewLabel_0");
    for (const Room& r : rooms) {
        const int x = int(kCentreX + r.x) - h, y = int(kCentreY) - h;
        w.Sprite(r.id, 0, 0, 0, kRoomCell, kRoomCell, 0, r.name).Select(r.id).Repeat(1, 1);
        w.KeyXform(x, y, 2 * h * kScale1 / kRoomCell, 2 * h * kScale1 / kRoomCell, 128, 0).KeyRgb(0x80808080u, 0);
    }
    w.Sprite(3, 0, kArrowU, 0, kArrowCell, kArrowCell, 0, "R player").Select(3).Repeat(1, 1);
    w.KeyXform(int(kCentreX), int(kCentreY), kScale1, kScale1, 128, 0).KeyRgb(0x80808080u, 0);
    w.End();
    w.Label("_keys_");
    for (int i = 0; i < 24; ++i) w.Nop();
    w.End();
    return TestPhf::Package({{"plan.b2d", w.Bytes()}, {"plan.tm2", PlanTexture()}});
}

template <class T>
void Append(Bytes& b, const T& v) {
    const auto* p = reinterpret_cast<const uint8_t*>(&v);
    b.insert(b.end(), p, p + sizeof v);
}

// An ECB container: count and record size in the 32-byte head, its size at 20.
Bytes Ecb(int count, int size, const Bytes& records) {
    Bytes b(32, 0);
    TestTim2::Put(b, 8, uint32_t(count), 4);
    TestTim2::Put(b, 12, uint32_t(size), 4);
    b.insert(b.end(), records.begin(), records.end());
    TestTim2::Put(b, 20, uint32_t(b.size()), 4);
    return b;
}

// Piece, sub, floor group, room, -, place (the room's name), map number (its
// picture), flags (nothing visited yet), stamp.
Bytes RoomTable() {
    Bytes r;
    Append(r, MAP_SNAP_ROW{101, 1, int8_t(kFloor), int8_t(kFirstRoom), 0, kFirstRoomPlace, uint16_t(kFirstRoomMapNo), 0,
                           0});
    Append(r, MAP_SNAP_ROW{102, 1, int8_t(kFloor), int8_t(kNeighbourRoom), 0, kFirstRoomPlace + 1,
                           uint16_t(kFirstRoomMapNo + 1), 0, 0});
    return Ecb(2, int(sizeof(MAP_SNAP_ROW)), r);
}

Bytes Statistics() {
    Bytes r;
    for (const auto& [floor, layer] : {std::pair{kReferenceFloor, kReferenceLayer}, std::pair{kFloor, kLayer}})
        Append(r, MAP_SNAP_STAT{floor, layer, -kCentreX, -kCentreY, 1.0f, -1.0f});
    return Ecb(2, int(sizeof(MAP_SNAP_STAT)), r);
}

constexpr uint32_t kPanel = Rgb(18, 20, 28), kLight = Rgb(230, 220, 200);

std::vector<PagePiece> Frame() {
    using P = PagePiece;
    return {
        {2000, "", P::kPanel, 0, 0, 640, 448, kPanel, nullptr, 96},
        {2001, "", P::kPanel, 116, 36, 408, 328, Rgb(40, 44, 56)},
        {1003, "", P::kHook, 0, 0, 4, 4},
        {1004, "", P::kHook, 120, 40, 400, 320},
        {2002, "", P::kWord, 24, 44, 0, 0, Rgb(236, 206, 140), "MAP"},
    };
}

std::vector<PagePiece> Labels() {
    using P = PagePiece;
    return {
        {1031, "", P::kArrow, 310, 16, 20, 20, kLight},
        {1016, "", P::kArrow, 310, 366, 20, 20, kLight},
        {1017, "", P::kArrow, 92, 190, 20, 20, kLight},
        {1032, "", P::kArrow, 528, 190, 20, 20, kLight},
        {1021, "pic", P::kHook, 24, 374, 108, 60},
        {1024, "area", P::kHook, 148, 382, 300, 20, kLight},
        {1026, "room", P::kHook, 148, 410, 300, 20, kLight},
        {1023, "", P::kHook, 0, 0, 4, 4},
    };
}

// A room's picture: its floor and walls as the room camera sees them.
Bytes RoomPicture(uint32_t back, uint32_t left, uint32_t floor_a, uint32_t floor_b) {
    Canvas c(128, 64);
    c.Rect(0, 0, 108, 60, back);
    c.Rect(0, 0, 24, 60, left);
    for (int y = 34; y < 60; y += 6)
        for (int x = 0; x < 108; x += 12) c.Rect(x + (y / 6 % 2) * 6, y, 6, 6, floor_a), c.Rect(x + (1 - y / 6 % 2) * 6, y, 6, 6, floor_b);
    return PictureFile(c, 0);
}

}  // namespace

void AddMapScreen(TestData::DataSet& set) {
    set.Add(MAP_SNAP_TABLE_FILE, RoomTable()).name = "map_rooms.ecb";
    set.Add(MAP_SNAP_STAT_FILE, Statistics()).name = "map_floors.ecb";
    const Bytes plan = Plan();
    for (uint32_t file : kPlanFiles) set.Add(file, plan).name = "map_plan_" + std::to_string(file) + ".phf";
    set.Add(kFrameLayout, PageLayout(Frame(), {"in", "select_in", "out"})).name = "map_frame.phf";
    const Bytes labels = PageLayout(Labels(), {"in", "select_in", "out", "help_on", "help_off"});
    for (int language = 0; language < kLanguages; ++language)
        set.Add(kLabelLayout + uint32_t(language), labels).name = "map_labels_" + std::to_string(language) + ".phf";
    const Bytes tables[3] = {ColourTable(Rgb(150, 140, 118), Rgb(60, 50, 40)),
                             ColourTable(Rgb(96, 96, 104), Rgb(60, 60, 70)),
                             ColourTable(Rgb(214, 186, 120), Rgb(90, 66, 40))};
    for (int i = 0; i < 3; ++i) set.Add(kColourTables[i], tables[i]).name = "map_colours_" + std::to_string(i) + ".tm2";
    set.Add(kRoomPictures + kFirstRoomMapNo,
            RoomPicture(Rgb(120, 44, 40), Rgb(44, 96, 56), Rgb(92, 84, 64), Rgb(64, 56, 44)))
        .name = "room_pic_1.tm2";
    set.Add(kRoomPictures + kFirstRoomMapNo + 1,
            RoomPicture(Rgb(110, 90, 40), Rgb(40, 100, 100), Rgb(72, 80, 96), Rgb(48, 52, 68)))
        .name = "room_pic_2.tm2";
}

}  // namespace SynthDisc
