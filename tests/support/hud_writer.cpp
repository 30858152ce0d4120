/*
 * Writes one layout with a registration section, which gives every item its id, size and place,
 * followed by short labels that move the first face. The layout is then packed with its texture.
 * Items that share a place differ in width or source offset, so a test can tell from what is drawn
 * which one was chosen.
 */
#include "support/hud_writer.h"

#include "tools/gamedata/b2d_writer.h"

#include <string>

namespace TestHud {

namespace {

using TestB2d::Writer;

// Gives item id its resting keys at frame 0; it must already have been added by Sprite or
// HookItem.
void Place(Writer& w, int id, int x, int y) {
    w.Select(id).Repeat(1, 1).KeyXform(x, y, 1024, 1024, 128, 0).KeyRgb(0x80808080u, 0);
}
void Spr(Writer& w, int id, const char* name, int x, int y, int width, int height) {
    w.Sprite(id, 0, 0, 0, width, height, 0, name);
    Place(w, id, x, y);
}

}  // namespace

TestPhf::Bytes HudLayout() {
    static const char* const kLens[10] = {"R renz_blast", "R renz_mura", "R renz_crush", "R renz_serial",
                                          "R renz_see",   "R renz_stp",  "R renz_slw",   "R renz_kan",
                                          "R renz_geki",  "R renz_blank"};
    static const char* const kIcons[5] = {"R filmicon_07", "R filmicon_14", "R filmicon_61", "R filmicon_90",
                                          "R filmicon_00"};
    Writer w;
    w.Label("_RegistSprite_").TexLoad("tex", 0);
    Spr(w, 1, "R ysa_face", 20, 20, 16, 16);
    Spr(w, 2, "R lessa_face", 40, 20, 16, 16);
    Spr(w, 3, "R ivo_face", 60, 20, 16, 16);
    Spr(w, 4, "R HP", 100, 30, 100, 8);
    Spr(w, 5, "R HP_kaku", 100, 45, 80, 4);
    // Same place for all five, so the width tells them apart: kIcons[2] gets id 8 and is 22 wide.
    for (int i = 0; i < 5; ++i) Spr(w, 6 + i, kIcons[i], 300, 20, 20 + i, 20);
    w.HookItem(11, 40, 20, 0, "NUM_film");
    Place(w, 11, 400, 20);
    w.HookItem(12, 40, 20, 0, "NUM_flash");
    Place(w, 12, 400, 60);
    const char* const renz[3] = {"renz1", "renz2", "renz3"};
    for (int i = 0; i < 3; ++i) {
        w.HookItem(13 + i, 30, 30, 0, renz[i]);
        Place(w, 13 + i, 200 + 40 * i, 100);
    }
    for (int d = 0; d < 10; ++d) {
        // The digits share size and place; the source offset differs, from 0 for digit 0 to 72 for
        // digit 9.
        w.Sprite(20 + d, 0, d * 8, 0, 6, 10, 0, ("R " + std::to_string(d)).c_str());
        Place(w, 20 + d, 600, 400);
    }
    // The order of kLens fixes id and width: entry 3, "R renz_serial", becomes id 33 and is 13
    // wide.
    for (int i = 0; i < 10; ++i) Spr(w, 30 + i, kLens[i], 0, 400, 10 + i, 12);
    const char* const candles[4] = {"cdl4", "cdl3", "cdl2", "cdl1"};
    const char* const flames[4] = {"R fire_4", "R fire_3", "R fire_2", "R fire_1"};
    for (int i = 0; i < 4; ++i) {
        // Names count down while ids and y go up: "cdl4" is id 40 at y 200, "cdl1" is id 43 at y
        // 260.
        Spr(w, 40 + i, candles[i], 500, 200 + 20 * i, 8, 8);
        Spr(w, 44 + i, flames[i], 520, 200 + 20 * i, 8, 16);
    }
    w.End();
    // "in" holds the face for 4 frames, the closing labels move it away
    // over 2.
    w.Label("in").Select(1).KeyPos(20, 20, 4).End();
    w.Label("out_next").Select(1).KeyPos(555, 20, 2).End();
    w.Label("cancel").Select(1).KeyPos(999, 20, 2).End();
    // Never played: the largest section sizes the key pool, which then has
    // room for the labels' keys beside those of "_RegistSprite_".
    w.Label("spare");
    for (int i = 0; i < 100; ++i) w.KeyXform(0, 0, 0, 0, 0, 0);
    w.End();
    return TestPhf::Package({{"hud.b2d", w.Bytes()}, {"tex.tm2", TestPhf::RampTexture()}});
}

}  // namespace TestHud
