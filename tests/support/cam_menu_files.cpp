/*
 * Builds small sprite layouts and pictures in memory and registers them in a data set under the
 * menus' file numbers. The layout builders share one pattern: a "_RegistSprite_" label declares
 * the texture, a timer rectangle and the items, some short labels key the timer, and a closing
 * "_pool_" label holds spare keys. Where a layout has items, they are placed at X(id), Y(id), so a
 * test can work out where to look for one. AddFiles runs the builders and serves their results
 * under ranges of numbers. NameId reads the same name table as Layout, which keeps their ids in
 * step.
 */
#include "support/cam_menu_files.h"

#include "support/hud_writer.h"
#include "tools/gamedata/b2d_writer.h"
#include "tools/gamedata/data_set.h"
#include "tools/gamedata/phf_writer.h"

#include <cstring>
#include <utility>
#include <string>
#include <vector>

namespace TestCamMenu {

namespace {

using TestB2d::Writer;

// The rectangle that the played labels key. Its alpha keys at frame 0 and at a last frame give a
// label its length, while the placed items get no key from those labels.
constexpr int kTimer = 1001;
// Named items are numbered upwards from here, well above the largest id found by number (1392 in
// PlaceIds), so the two groups cannot collide.
constexpr int kFirstNamed = 3000;

// Items found by id: the places and hooked ids of the four layouts.
std::vector<int> PlaceIds() {
    std::vector<int> ids = {1006, 1014, 1015, 1016, 1018, 1030, 1044, 1055, 1062, 1078, 1080, 1111, 1114, 1118};
    // The three runs add 33, 4 and 39 ids to the 14 above: 90 in all and none twice, so Layout
    // declares each of these sprites once.
    for (int id = 1142; id <= 1174; ++id) ids.push_back(id);
    for (int id = 1216; id <= 1219; ++id) ids.push_back(id);
    for (int id = 1354; id <= 1392; ++id) ids.push_back(id);
    return ids;
}

// The order of this table fixes the ids: entry i is item kFirstNamed + i, so "R_lve_00" is 3000
// and "R_tamaana_00", the seventh entry, is 3006. A name put in the middle shifts the ids and
// places of those after it. Tests that ask NameId follow such a shift; written-out numbers do not.
const std::vector<std::string>& Names() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> n;
        auto add = [&n](std::initializer_list<const char*> list) {
            for (const char* s : list) n.emplace_back(s);
        };
        // Both ends of the range are included. With `two` set, numbers below 10 get a leading
        // zero: ("R_lve_", 0, 5, true) gives "R_lve_00" to "R_lve_05", while a false flag gives
        // "R_num_buy_0".
        auto numbered = [&n](const char* prefix, int first, int last, bool two) {
            for (int i = first; i <= last; ++i)
                n.push_back(prefix + (two && i < 10 ? "0" + std::to_string(i) : std::to_string(i)));
        };
        // Basic page.
        numbered("R_lve_", 0, 5, true);
        // Spellings count to the last character, because NameId compares whole strings:
        // "R_sensitivity " ends in a space, and asking for it without the space gives -1. The
        // capital in "Num_2buy06_R" and the small letter in "num_3buy06_R" matter in the same way.
        add({"R_tamaana_00", "R_tamaana_01", "R_tamaana_02", "R_tama_ao", "R_tama_kuro", "R_maximum_l", "R_circle_l",
             "R_sensitivity_l", "R_maximum", "R_circle", "R_sensitivity ", "R_pts_01", "R_pts_03", "Num_point06_R",
             "Num_1buy06_R", "Num_2buy06_R", "num_3buy06_R", "num_4buy06_R", "num_5buy06_R", "bar_buy_00",
             "bar_buy_01"});
        numbered("R_special_l_", 0, 3, true);
        numbered("R_special_", 0, 3, true);
        // Lens level page.
        add({"R_tama_r_kuro", "R_tama_r_ao", "R_pts_r_01", "R_pts_r_03", "num_point06_renz_R", "R renz_blast_s",
             "R renz_mura_s", "R renz_crush_s", "R renz_serial_s", "R renz_see_s", "R renz_stp_s", "R renz_slw_s",
             "R renz_track_s", "R renz_stn_s"});
        // The two names of a number sit side by side, "Num_1buy06_renz_R" then "1buy_renz_R", so
        // their ids differ by one.
        for (int i = 1; i <= 6; ++i) {
            n.push_back("Num_" + std::to_string(i) + "buy06_renz_R");
            n.push_back(std::to_string(i) + "buy_renz_R");
        }
        numbered("R_lve_r_", 0, 5, true);
        // Equipment page.
        numbered("R_koyuu_", 2, 5, true);
        add({"koyuu01", "koyuu02", "R_renz_blast", "R_renz_mura", "R_renz_crush", "R_renz_serial", "R_renz_see",
             "R_renz_stp", "R_renz_slw", "R_renz_track", "R_renz_stn", "R_renz_blank", "ren_00", "ren_01", "ren_02",
             "R_soubicasoru_01", "R_soubicasoru_02", "R_para_01", "R_para_02", "R_renzana_01", "R_renzana_02",
             "R_renzcasolu_01", "R_renzcasolu_02", "R_renzcasolu_03", "R_renzcasolu_04", "R_renz_01",
             "R_soubikinou01", "R_film_01", "R_film_04", "R_film_05", "R_film_06"});
        numbered("R_soubi_", 1, 9, true);
        numbered("R_soubi_L_", 1, 9, true);
        numbered("soubi_", 1, 9, true);
        // Number fonts.
        for (const char* font : {"R_num_buy_", "R_num_select_", "R_num_point_", "R_num_buy_r_", "R_num_select_r_",
                                 "R_num_point_r_"})
            numbered(font, 0, 9, false);
        // These digits are padded, "R_num_film_00" to "R_num_film_09", unlike the six fonts above,
        // which end in a single digit.
        numbered("R_num_film_", 0, 9, true);
        return n;
    }();
    return names;
}

std::vector<uint8_t> Layout() {
    Writer w;
    // The texture name "tex" is the stem of the "tex.tm2" entry packed beside the layout at the
    // end; rename them together.
    w.Label("_RegistSprite_").TexLoad("tex", 0).Rect(kTimer, 0x80808080u, 8, 8);
    std::vector<int> ids = PlaceIds();
    for (int id : ids) w.Sprite(id, 0, 0, 0, kItemW, kItemW, 0, "");
    const auto& names = Names();
    for (size_t i = 0; i < names.size(); ++i) {
        // The same sum as in NameId. The id also joins `ids`, without which the item would be
        // declared but get no place below.
        const int id = kFirstNamed + int(i);
        w.Sprite(id, 0, 0, 0, kItemW, kItemW, 0, names[i].c_str());
        ids.push_back(id);
    }
    w.Select(kTimer).KeyXform(0, 0, 1024, 1024, 128, 0);
    // Gives each item its place and colour. Item 1006 lands at (280, 128): 1006 % 97 is 36 and
    // 1006 % 89 is 27. Two ids share a corner only when they differ by a multiple of 97 x 89 =
    // 8633, more than the whole id range here, so a corner identifies one item, although the 10 x
    // 10 squares may overlap.
    for (int id : ids) w.Select(id).Repeat(1, 1).KeyXform(X(id), Y(id), 1024, 1024, 128, 0).KeyRgb(0x80808080u, 0);
    w.End();
    for (const char* label : {"in", "out", "in_etc", "out_etc", "cm_daisi_in", "cn_daisi_out"})
        w.Label(label, 1).Select(kTimer).KeyAlpha(0, 0).KeyAlpha(128, 2).End();
    // Much longer than the two-frame labels above, so a test can tell a running "shine" from one
    // that has ended.
    w.Label("shine", 1).Select(kTimer).KeyAlpha(0, 0).KeyAlpha(128, kShineFrames).End();
    // Never played: the largest section sizes the key pool, which then has
    // room for the labels' keys beside those of "_RegistSprite_".
    w.Label("_pool_");
    // The count grows with the items: a KeyXform and a KeyRgb for each, and 40 more for the timer
    // and the labels.
    for (size_t i = 0; i < 2 * ids.size() + 40; ++i) w.KeyXform(0, 0, 1024, 1024, 128, 0);
    w.End();
    return TestPhf::Package({{"c.b2d", w.Bytes()}, {"tex.tm2", TestPhf::RampTexture()}});
}


}  // namespace

// The story menu's top page: the seven row labels, the two cursor sprites,
// the hooked numbers and the fade item; its labels for every row count.
std::vector<uint8_t> TopLayout() {
    Writer w;
    w.Label("_RegistSprite_").TexLoad("tex", 0).Rect(kTimer, 0x80808080u, 8, 8);
    const char* const names[] = {"R map", "R item", "R camera", "R photo", "R file", "R memo", "R list",
                                 "R csl_on1", "R csl_on2", "R NUM_0", "R NUM_1", "R NUM_2", "R NUM_3", "R NUM_4",
                                 "R NUM_5", "R NUM_6", "R NUM_7", "R NUM_8", "R NUM_9"};
    // Ids start at 3000 again but follow this array, not Names(): "R map" is 3000, "R csl_on1"
    // 3007 and "R NUM_0" 3009. NameId returns -1 for these names, and 3000 in Layout is a
    // different item.
    int id = kFirstNamed;
    std::vector<int> ids;
    for (const char* name : names) {
        w.Sprite(id, 0, 0, 0, kItemW, kItemW, 0, name);
        ids.push_back(id++);
    }
    // These are found by id and so have no name; adding them to `ids` gets them placed with the
    // named ones.
    for (int hooked : {1008, 1009, 1019, 1023}) {
        w.Sprite(hooked, 0, 0, 0, kItemW, kItemW, 0, "");
        ids.push_back(hooked);
    }
    w.Select(kTimer).KeyXform(0, 0, 1024, 1024, 128, 0);
    for (int i : ids) w.Select(i).Repeat(1, 1).KeyXform(X(i), Y(i), 1024, 1024, 128, 0).KeyRgb(0x80808080u, 0);
    w.End();
    // Makes 21 labels, three for each row count from 1 to 7. The joining sign differs: "menu3-in"
    // and "menu3-back", but "menu3_cancel".
    for (int rows = 1; rows <= 7; ++rows)
        for (const char* suffix : {"-in", "-back", "_cancel"}) {
            const std::string label = "menu" + std::to_string(rows) + suffix;
            w.Label(label.c_str(), 1).Select(kTimer).KeyAlpha(0, 0).KeyAlpha(128, 2).End();
        }
    w.Label("_pool_");
    // With 19 named and 4 hooked items this makes 2 x 23 + 40 = 86 keys.
    for (size_t i = 0; i < 2 * ids.size() + 40; ++i) w.KeyXform(0, 0, 1024, 1024, 128, 0);
    w.End();
    return TestPhf::Package({{"t.b2d", w.Bytes()}, {"tex.tm2", TestPhf::RampTexture()}});
}

// The menu backdrop: one item, "in" and "out" of two frames.
std::vector<uint8_t> BackdropLayout() {
    Writer w;
    w.Label("_RegistSprite_").TexLoad("tex", 0).Rect(kTimer, 0x80808080u, 8, 8).End();
    for (const char* label : {"in", "out", "cancel"})
        w.Label(label, 1).Select(kTimer).KeyAlpha(0, 0).KeyAlpha(128, 2).End();
    w.Label("_pool_");
    // A fixed count does here, since the layout has no items to place and its three labels hold
    // two alpha keys each.
    for (int i = 0; i < 20; ++i) w.KeyXform(0, 0, 1024, 1024, 128, 0);
    w.End();
    return TestPhf::Package({{"bg.b2d", w.Bytes()}, {"tex.tm2", TestPhf::RampTexture()}});
}

std::vector<uint8_t> BackdropPicture() {
    // One byte for each of the 8 x 8 pixels and 256 equal colour words, so the picture is one flat
    // colour whichever entry a pixel picks.
    return TestPhf::Tim2(0x13, 8, 8, 3, 3, std::vector<uint8_t>(64, 1), std::vector<uint32_t>(256, 0x80808080u));
}

namespace {

// The ghost list: its hooked text and number items, the bars, the scroll bar,
// the bonus items and the labels it plays.
std::vector<uint8_t> GhostListLayout() {
    Writer w;
    w.Label("_RegistSprite_").TexLoad("tex", 0).Rect(kTimer, 0x80808080u, 8, 8);
    std::vector<int> ids;
    // The ids that take text or numbers at run time, each with its own hook name. They are
    // declared with HookItem as 80 x 16 areas, so a test must not expect the 10 x 10 size of the
    // sprites.
    const std::pair<int, const char*> hooks[] = {{1074, "no"},    {1063, "name"}, {1088, "title_M"},
                                                 {1087, "desc"},  {1095, "bonus"}};
    for (const auto& h : hooks) {
        w.HookItem(h.first, 80, 16, 0, h.second);
        ids.push_back(h.first);
    }
    for (int id : {1083, 1084, 1006, 1033, 1121, 1037, 1038, 1009, 1018, 1019, 1020, 1007, 1100, 1086, 1089, 1090,
                   1091, 1092, 1093, 1094}) {
        w.Sprite(id, 0, 0, 0, kItemW, kItemW, 0, "");
        ids.push_back(id);
    }
    // Digit d is item 2900 + d, named "R_num_00" to "R_num_09", so a test can turn a digit into
    // its id without a name lookup.
    for (int d = 0; d < 10; ++d) {
        const std::string digit = "R_num_0" + std::to_string(d);
        w.Sprite(2900 + d, 0, 0, 0, kItemW, kItemW, 0, digit.c_str());
        ids.push_back(2900 + d);
    }
    w.Select(kTimer).KeyXform(0, 0, 1024, 1024, 128, 0);
    for (int i : ids) w.Select(i).Repeat(1, 1).KeyXform(X(i), Y(i), 1024, 1024, 128, 0).KeyRgb(0x80808080u, 0);
    w.End();
    for (const char* label : {"IN", "OUT", "G_list_IN", "G_list_OUT", "bonus_IN", "bonus_OUT"})
        w.Label(label, 1).Select(kTimer).KeyAlpha(0, 0).KeyAlpha(128, 2).End();
    w.Label("_pool_");
    // 5 hooks, 20 sprites and 10 digits give 2 x 35 + 40 = 110 keys.
    for (size_t i = 0; i < 2 * ids.size() + 40; ++i) w.KeyXform(0, 0, 1024, 1024, 128, 0);
    w.End();
    return TestPhf::Package({{"g.b2d", w.Bytes()}, {"tex.tm2", TestPhf::RampTexture()}});
}

// The item, film and documents pages and the map view: one layout with every
// item they find by id or name and every label they play.
std::vector<uint8_t> PagesLayout() {
    Writer w;
    w.Label("_RegistSprite_").TexLoad("tex", 0).Rect(kTimer, 0x80808080u, 8, 8);
    std::vector<int> ids;
    const int text_hooks[] = {1030, 1037, 1082, 1085, 1137, 1138, 1139, 1141};
    for (int id : text_hooks) {
        // Item 1085 alone gets a hook name; the other text areas are told apart by id.
        w.HookItem(id, 80, 16, 0, id == 1085 ? "name" : "");
        ids.push_back(id);
    }
    std::vector<int> sprites = {1006, 1007, 1015, 1016, 1022, 1023, 1027, 1031, 1034, 1049, 1067, 1068, 1072, 1077,
                                1083, 1084, 1091, 1095, 1101, 1103, 1117, 1120};
    for (int id = 1105; id <= 1119; ++id) sprites.push_back(id);
    for (int id = 1203; id <= 1218; ++id) sprites.push_back(id);
    for (int id : sprites) {
        w.Sprite(id, 0, 0, 0, kItemW, kItemW, 0, "");
        ids.push_back(id);
    }
    const char* const names[] = {"R wasi", "slider", "R sld_U", "R sld_M", "R sld_B", "csl", "tabA", "tabB",
                                 "wasi", "R ttlL", "R ttlR", "arw", "FILE_PHOTO", "photoname_M",
                                 "tab_siryou_on", "tab_siryou_off", "tab_kosyo_on", "tab_kosyo_off", "tab_tegami_on",
                                 "tab_tegami_off", "tab_map_on", "tab_map_off"};
    // Named items start at 3800 in this layout and follow the array: "R wasi" is 3800 and "tabA"
    // 3806. "tabA" and "tabB" also name labels below, so the same word can mean an item or a
    // label.
    int id = 3800;
    for (const char* name : names) {
        w.Sprite(id, 0, 0, 0, kItemW, kItemW, 0, name);
        ids.push_back(id++);
    }
    w.Select(kTimer).KeyXform(0, 0, 1024, 1024, 128, 0);
    for (int i : ids) w.Select(i).Repeat(1, 1).KeyXform(X(i), Y(i), 1024, 1024, 128, 0).KeyRgb(0x80808080u, 0);
    w.End();
    for (const char* label : {"in", "out", "next", "back", "menu_in", "menu_out", "tabA", "tabB", "tabA_in", "tabB_in",
                              "in_item0", "tabA_out", "tabB_out", "out_item0"})
        w.Label(label, 1).Select(kTimer).KeyAlpha(0, 0).KeyAlpha(128, 2).End();
    w.Label("_pool_");
    for (size_t i = 0; i < 2 * ids.size() + 40; ++i) w.KeyXform(0, 0, 1024, 1024, 128, 0);
    w.End();
    return TestPhf::Package({{"p.b2d", w.Bytes()}, {"tex.tm2", TestPhf::RampTexture()}});
}

}  // namespace

// Finds the id Layout gave a name by a linear search. Check for -1 before using the result: X and
// Y take it without complaint and give (95, 16), where no item stands.
int NameId(const char* name) {
    const auto& names = Names();
    for (size_t i = 0; i < names.size(); ++i)
        if (names[i] == name) return kFirstNamed + int(i);
    return -1;
}

// The number ranges below do not overlap, so each file has one content. Keep it so when adding a
// range.
void AddFiles(TestData::DataSet& set) {
    // The story menu: top page, backdrop and its pictures.
    for (int file = 4550; file <= 4554; ++file) set.Add(uint32_t(file), TopLayout());
    for (int file : {4548, 4549}) set.Add(uint32_t(file), BackdropLayout());
    for (int file : {4546, 4547}) set.Add(uint32_t(file), BackdropPicture());
    for (int file = 4600; file <= 4604; ++file) set.Add(uint32_t(file), GhostListLayout());
    // Built once and shared by the 21 files of the range, so the ids and places are the same
    // whichever of them the menu picks.
    const std::vector<uint8_t> layout = Layout();
    for (int file = 4672; file <= 4692; ++file) set.Add(uint32_t(file), layout);
    // The HUD the menu shows, every file it may choose.
    const std::vector<uint8_t> hud = TestHud::HudLayout();
    for (int file = 4555; file <= 4578; ++file) set.Add(uint32_t(file), hud);
    // The item, film and documents pages and the map view, by language.
    const std::vector<uint8_t> pages = PagesLayout();
    // Five consecutive numbers, one per language, from each start: 4579 covers 4579 to 4583, and
    // 4590 runs to 4594, right up to the next start at 4595.
    for (int first : {4579, 4590, 4595, 4844})
        for (int language = 0; language < 5; ++language) set.Add(uint32_t(first + language), pages);
    set.Add(4850, pages);
    // The pictures of the films (two each) the item page shows.
    for (int file = 82; file <= 91; ++file) set.Add(uint32_t(file), BackdropPicture());
}

}  // namespace TestCamMenu
