/*
 * Builds the layout files of the mission screens in memory and adds them to a data set under their
 * file numbers. Layout turns two id lists into one package: it declares the items, places them,
 * then writes five alpha labels and a block of keys under `_pool_`. AddFiles builds four such
 * packages once and adds each under several numbers, so the languages share the same bytes.
 */
#include "support/mission_files.h"

#include "tools/gamedata/b2d_writer.h"
#include "tools/gamedata/data_set.h"
#include "tools/gamedata/phf_writer.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace TestMission {

namespace {

using TestB2d::Writer;

constexpr int kTimer = 1001;
constexpr int kItemW = 10;

std::vector<int> Range(int first, int last) {
    std::vector<int> ids;
    for (int id = first; id <= last; ++id) ids.push_back(id);
    return ids;
}

// Sprites and text items; an id in both lists is a text item.
std::vector<uint8_t> Layout(const std::vector<int>& sprites, const std::vector<int>& texts) {
    Writer w;
    w.Label("_RegistSprite_").TexLoad("tex", 0).Rect(kTimer, 0x80808080u, 8, 8);
    std::vector<int> ids;
    for (int id : sprites) {
        if (std::find(texts.begin(), texts.end(), id) != texts.end()) continue;
        w.Sprite(id, 0, 0, 0, kItemW, kItemW, 0, "");
        ids.push_back(id);
    }
    // Texts need not be in the sprite list: 1051 of the loading screen lies outside its range 1024
    // to 1033.
    for (int id : texts) w.HookItem(id, 100, 20, 0, "");
    w.Select(kTimer).KeyXform(0, 0, 1024, 1024, 128, 0);
    for (int id : ids) w.Select(id).Repeat(1, 1).KeyXform(X(id), Y(id), 1024, 1024, 128, 0);
    for (int id : texts) w.Select(id).KeyXform(X(id), Y(id), 1024, 1024, 128, 0);
    w.End();
    for (const char* label : {"in", "out", "menu_in", "menu_out", "mission_start"})
        w.Label(label, 1).Select(kTimer).KeyAlpha(0, 0).KeyAlpha(128, 2).End();
    w.Label("_pool_");
    // Two keys for each item plus 40: the list's 135 sprites and 5 texts give 2 * 140 + 40 = 320,
    // an empty layout still gets 40.
    for (size_t i = 0; i < 2 * (ids.size() + texts.size()) + 40; ++i) w.KeyXform(0, 0, 1024, 1024, 128, 0);
    w.End();
    return TestPhf::Package({{"m.b2d", w.Bytes()}, {"tex.tm2", TestPhf::RampTexture()}});
}

}  // namespace

void AddFiles(TestData::DataSet& set) {
    const std::vector<uint8_t> list = Layout(Range(1005, 1144), {1064, 1069, 1074, 1079, 1090});
    const std::vector<uint8_t> loading = Layout(Range(1024, 1033), {1051});
    const std::vector<uint8_t> end = Layout(Range(1005, 1057), {1016, 1017, 1018, 1019, 1020, 1041, 1042, 1043,
                                                                1044, 1045, 1053, 1054, 1055});
    const std::vector<uint8_t> start = Layout({}, {});
    for (int language = 0; language < 5; ++language) {
        set.Add(uint32_t(4729 + language), list);
        set.Add(uint32_t(4735 + language), loading);
        for (int first : {4740, 4745, 4750}) set.Add(uint32_t(first + language), end);
        set.Add(uint32_t(4755 + language), start);
    }
    // Fills the number between the list's 4729 to 4733 and the loading screen's 4735 to 4739,
    // which the loop leaves out.
    set.Add(4734, list);
}

}  // namespace TestMission
