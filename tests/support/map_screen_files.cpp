/*
 * Fills a data set with the files the map screen reads: a room table, floor statistics, layouts
 * and pictures, all made up here. The parts are tied together by numbers and names: a table row's
 * piece and sub number reappear in a sprite name of its floor's layout, and its map number picks
 * the room's picture. AddFiles builds each part and stores it under its file number, so a room
 * that is changed has to be changed in the table and in the layout alike.
 */
#include "support/map_screen_files.h"

#include "game/map/MapSnap.h"
#include "game/menu/map_screen.h"
#include "tools/gamedata/b2d_writer.h"
#include "tools/gamedata/phf_writer.h"

#include <cstring>
#include <vector>

namespace TestMapScreen {

namespace {

using Bytes = std::vector<uint8_t>;
using TestB2d::Writer;

// An id has to be unique within one layout, as the keys that place an item select it by id. In
// ScreenLayout a null name makes a plain sprite and any other name a hook item.
struct Item {
    int id;
    const char* name;
    int x, y, w, h;
};

// A bare layout whose "NewLabel_0" creates the items at their places.
Bytes FloorLayout(const std::vector<Item>& items) {
    Writer w;
    w.Label("_RegistSprite_").End().Label("NewLabel_0");
    for (const Item& i : items)
        w.Sprite(i.id, 0, 0, 0, i.w, i.h, 0, i.name).Select(i.id).Repeat(1, 1).KeyXform(i.x, i.y, 1024, 1024, 128, 0);
    w.End();
    return w.Bytes();
}

// A layout whose items exist from the start and whose labels each play two
// frames (item 1000's alpha).
Bytes ScreenLayout(const std::vector<Item>& items, const std::vector<const char*>& labels) {
    Writer w;
    // Carries the label animations, so playing a label leaves the other items as they were placed.
    w.Label("_RegistSprite_").Rect(1000, 0x80808080u, 4, 4).Select(1000).KeyXform(0, 0, 1024, 1024, 128, 0);
    for (const Item& i : items) {
        if (i.name != nullptr) w.HookItem(i.id, i.w, i.h, 0, i.name);
        else w.Sprite(i.id, 0, 0, 0, i.w, i.h, 0, "");
        w.Select(i.id).Repeat(1, 1).KeyXform(i.x, i.y, 1024, 1024, 128, 0);
    }
    w.End();
    for (const char* label : labels) w.Label(label, 1).Select(1000).KeyAlpha(0, 0).KeyAlpha(128, 2).End();
    w.Label("_pool_");
    for (int i = 0; i < 60; ++i) w.KeyXform(0, 0, 1024, 1024, 128, 0);
    w.End();
    return w.Bytes();
}

// Wraps records in a 32-byte header with their count, the size of one and the file's whole length.
// Count and size are taken as given and must match the records.
Bytes Ecb(int count, int size, const Bytes& records) {
    Bytes b(32, 0);
    auto put = [&](size_t at, int32_t v) { std::memcpy(b.data() + at, &v, 4); };
    put(8, count);
    put(12, size);
    b.insert(b.end(), records.begin(), records.end());
    // Written last because the length includes the records: six rows of 12 bytes give 32 + 72 =
    // 104.
    put(20, int32_t(b.size()));
    return b;
}

template <class T>
void Append(Bytes& b, const T& v) {
    const auto* p = reinterpret_cast<const uint8_t*>(&v);
    b.insert(b.end(), p, p + sizeof v);
}

Bytes RoomTable() {
    // piece, sub, group (floor), room (area message), -, place (room
    // message), map number (picture), flags, stamp
    const MAP_SNAP_ROW rows[] = {
        {101, 1, 2, 5, 0, 7, 3, 0x13, 0},       {101, 2, 2, 5, 0, 8, 4, 0x12, 0},
        {102, 1, 2, 6, 0, 9, 0xFFFF, 0x00, 0},  {201, 1, 3, 7, 0, 10, 6, 0x13, 0},
        {301, 1, 0, 8, 0, 11, 7, 0x02, 0},      {401, 1, 4, 9, 0, 12, 8, 0x00, 0},
    };
    Bytes r;
    for (const MAP_SNAP_ROW& row : rows) Append(r, row);
    // Both numbers are literals: a row added above, or a changed MAP_SNAP_ROW, needs them changed
    // too.
    return Ecb(6, 12, r);
}

Bytes Statistics() {
    Bytes r;
    for (int16_t floor : {0, 2, 3, 4})
        for (int16_t layer : {0, 1}) Append(r, MAP_SNAP_STAT{floor, layer, 0.0f, 0.0f, 10.0f, 10.0f});
    // Four floors with two layers each make the 8 records; the floors are those used in the room
    // table.
    return Ecb(8, 20, r);
}

Bytes Floor2() {
    std::vector<Item> items;
    // These sprites share one name and one place and take the ids from 1 up, so kRoomSprites has
    // to stay below 30, where the other items begin.
    for (int i = 0; i < kRoomSprites; ++i) items.push_back({1 + i, "Rs101r1", 200, 150, 40, 40});
    items.push_back({30, "Rs101r2", 240, 150, 40, 40});
    items.push_back({31, "Rs102r1", 280, 150, 40, 40});
    items.push_back({32, "door5", 230, 160, 20, 20});
    items.push_back({33, "R player", 0, 0, 4, 4});
    return FloorLayout(items);
}

}  // namespace

void AddFiles(TestData::DataSet& set) {
    set.Add(MAP_SNAP_TABLE_FILE, RoomTable());
    set.Add(MAP_SNAP_STAT_FILE, Statistics());
    const Bytes floor2 = Floor2();
    const Bytes floor3 = FloorLayout({{1, "Rs201r1", 200, 150, 40, 40}, {2, "R player", 0, 0, 4, 4}});
    const Bytes floor0 = FloorLayout({{1, "Rs301r1", 200, 150, 40, 40}, {2, "R player", 0, 0, 4, 4}});
    const Bytes floor4 = FloorLayout({{1, "Rs401r1", 200, 150, 40, 40}, {2, "R player", 0, 0, 4, 4}});
    // The mark layouts and, one file number on, the screen's own packages.
    for (int file : {4889, 4890}) set.Add(uint32_t(file), floor2);
    for (int file : {4899, 4900}) set.Add(uint32_t(file), floor3);
    for (int file : {4871, 4872}) set.Add(uint32_t(file), floor0);
    for (int file : {4909, 4910}) set.Add(uint32_t(file), floor4);

    // kView holds two corners, so width and height are their differences.
    const Bytes frame = ScreenLayout({{1003, nullptr, 0, 0, 8, 8},
                                      {1004, nullptr, kView[0], kView[1], kView[2] - kView[0], kView[3] - kView[1]}},
                                     {"in", "select_in", "out"});
    set.Add(4861, frame);
    const Bytes label = ScreenLayout({{1031, nullptr, 310, 40, 20, 20},
                                      {1016, nullptr, 310, 388, 20, 20},
                                      {1017, nullptr, 80, 214, 20, 20},
                                      {1032, nullptr, 540, 214, 20, 20},
                                      {1021, "pic", 20, 300, 108, 60},
                                      {1023, "fade", 0, 0, 8, 8},
                                      {1024, "area", 20, 380, 100, 20},
                                      {1026, "room", 20, 400, 100, 20}},
                                     {"in", "select_in", "out", "help_on", "help_off"});
    // The five languages share one layout and take the files 4856 to 4860, just before the frame's
    // 4861.
    for (int language = 0; language < 5; ++language) set.Add(uint32_t(4856 + language), label);
    for (int file = 4864; file <= 4866; ++file) set.Add(uint32_t(file), TestPhf::RampTexture());
    // The visited room's picture.
    set.Add(uint32_t(MAP_SCREEN_ROOM_PIC + 3), TestPhf::RampTexture());
}

}  // namespace TestMapScreen
