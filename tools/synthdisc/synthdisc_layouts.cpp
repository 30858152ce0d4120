// The layouts the boot shows: the common fade layer, the yes/no window
// (which is also the layout message window) and the company logos; and the
// 2D map's one mark layout, which the boot loads.
//
// Playing a label starts every animated part of a layout again from its
// first key, so each label gives every item that another label animates a
// fresh key list. A label clears a part's list only before the first key it
// adds to that part, so a nested label with the replace flag goes before
// each further item: running a label runs on through nested labels until
// its End.
#include "tools/synthdisc/synthdisc.h"

#include "game/common/cap_ctl.h"
#include "tools/gamedata/b2d_writer.h"
#include "tools/gamedata/phf_writer.h"
#include "tools/synthdisc/canvas.h"

#include <string>
#include <vector>

namespace SynthDisc {

namespace {

using TestB2d::Writer;

constexpr int kFullAlpha = 128;
constexpr int kScale1 = 1024;
// A sprite's colour multiplies its texture: 0x80 in each byte keeps it. A
// sprite is also drawn as many times across and down as its repeat parts
// say, so each gets Repeat(1, 1).
constexpr uint32_t kTextureColour = 0x80808080u;

// A TIM2 member of a layout package: 32-bit texels of a canvas whose sides
// are powers of two.
Bytes Texture(const Canvas& c) {
    int tw = 0, th = 0;
    while ((1 << tw) < c.width()) ++tw;
    while ((1 << th) < c.height()) ++th;
    return TestPhf::Tim2(0, c.width(), c.height(), tw, th, c.Ct32());
}

// Room in the layout's key pool for the keys that its labels add: the pool
// is as large as the largest run of keys between two Ends.
void ReserveKeys(Writer& w, int keys) {
    w.Label("_keys_");
    for (int i = 0; i < keys; ++i) w.Nop();
    w.End();
}

// ---------------------------------------------------------------------------
// Common fade layer: one dark screen-sized rectangle, shown under every
// label name. It is drawn over the other layouts, so it only dims them.

constexpr int kDim = 48;

Bytes FadeLayer() {
    Writer w;
    w.Label("_RegistSprite_").Rect(1, 0x80000000u, 640, 448).Select(1).KeyXform(0, 0, kScale1, kScale1, kDim, 0).End();
    for (const char* name : cmn_fade_layer_label) w.Label(name, 1).Select(1).KeyAlpha(kDim, 0).End();
    return TestPhf::Package({{"fade.b2d", w.Bytes()}});
}

// ---------------------------------------------------------------------------
// Yes/no window: a dark blue panel with the message (hook item 1045), the
// two answers (1046, 1047) and a cursor beside each (sprites 1012, 1013:
// the first shows the selected picture of the cursor texture, the second
// the other one).

// The answers are printed centred on their item's left edge.
struct WindowItem {
    int id;
    int x, y;
};
constexpr WindowItem kWindowItems[] = {
    {1, 80, 276}, {1045, 104, 292}, {1046, 232, 372}, {1047, 408, 372}, {1012, 194, 376}, {1013, 374, 376},
};

Bytes CursorTexture() {
    Canvas c(32, 16);
    for (int k = 0; k < 2; ++k) {
        const uint32_t colour = k == 0 ? Rgb(255, 214, 64) : Rgb(96, 96, 112);
        for (int y = 0; y < 12; ++y) c.Rect(16 * k + 2, y + 2, y < 6 ? y + 1 : 12 - y, 1, colour);
    }
    return Texture(c);
}

void WindowFade(Writer& w, const char* label, int from, int to) {
    bool first = true;
    for (const WindowItem& item : kWindowItems) {
        if (first) w.Label(label, 1);
        else w.Label((std::string(label) + "/" + std::to_string(item.id)).c_str(), 1);
        first = false;
        w.Select(item.id).KeyAlpha(from, 0).KeyAlpha(to, 6);
    }
    w.End();
}

Bytes YesNoWindow() {
    Writer w;
    w.Label("_RegistSprite_")
        .TexLoad("cursor", 0)
        .Rect(1, 0x80603018u, 480, 144)
        .HookItem(1045, 432, 72)
        .HookItem(1046, 64, 24)
        .HookItem(1047, 64, 24)
        .Sprite(1012, 0, 0, 0, 16, 16)
        .Sprite(1013, 0, 16, 0, 16, 16);
    for (const WindowItem& item : kWindowItems) {
        w.Select(item.id).KeyXform(item.x, item.y, kScale1, kScale1, 0, 0);
        if (item.id == 1012 || item.id == 1013) w.KeyRgb(kTextureColour, 0).Repeat(1, 1);
        else if (item.id > 1000) w.KeyRgb(0x80F0F0F0u, 0);
    }
    w.End();
    WindowFade(w, "in", 0, kFullAlpha);
    WindowFade(w, "layout", 0, kFullAlpha);  // the opening of the windows started with flag 4
    WindowFade(w, "out", kFullAlpha, 0);
    ReserveKeys(w, 64);
    return TestPhf::Package({{"window.b2d", w.Bytes()}, {"cursor.tm2", CursorTexture()}});
}

// ---------------------------------------------------------------------------
// Company logos: three pictures shown one after the other, each a plain
// shape and a word, drawn twice their size in the middle of the screen.

Bytes LogoTexture(int logo) {
    static const char* const kWords[3] = {"SYNTHETIC", "GAME DISC", "VANTOR"};
    static const uint32_t kColours[3] = {Rgb(224, 64, 48), Rgb(64, 192, 96), Rgb(72, 112, 232)};
    Canvas c(256, 128);
    const uint32_t colour = kColours[logo];
    if (logo == 0) c.Circle(40, 64, 32, colour);
    else if (logo == 1) c.Rect(10, 34, 60, 60, colour);
    else c.Diamond(40, 64, 34, colour);
    c.Text(84, 50, kWords[logo], 3, Rgb(240, 240, 240));
    c.Rect(84, 82, Canvas::TextWidth(kWords[logo], 3), 4, colour);
    return Texture(c);
}

void LogoLabel(Writer& w, const char* label, int shown, int from, int to) {
    w.Label(label, 1).Select(shown).KeyXform(64, 96, 2 * kScale1, 2 * kScale1, from, 0).KeyAlpha(to, 20);
    for (int other = 1; other <= 3; ++other) {
        if (other == shown) continue;
        w.Label((std::string(label) + "/" + std::to_string(other)).c_str(), 1).Select(other).KeyAlpha(0, 0);
    }
    w.End();
}

Bytes Logos() {
    Writer w;
    w.Label("_RegistSprite_").TexLoad("logo1", 0).TexLoad("logo2", 1).TexLoad("logo3", 2);
    for (int logo = 1; logo <= 3; ++logo) w.Sprite(logo, logo - 1, 0, 0, 256, 128);
    for (int logo = 1; logo <= 3; ++logo)
        w.Select(logo).KeyXform(64, 96, 2 * kScale1, 2 * kScale1, 0, 0).KeyRgb(kTextureColour, 0).Repeat(1, 1);
    w.End();
    static const char* const kNames[3] = {"T2", "KOSEN", "MURA"};
    for (int logo = 1; logo <= 3; ++logo) {
        LogoLabel(w, (std::string(kNames[logo - 1]) + " in").c_str(), logo, 0, kFullAlpha);
        LogoLabel(w, (std::string(kNames[logo - 1]) + " out").c_str(), logo, kFullAlpha, 0);
    }
    ReserveKeys(w, 32);
    return TestPhf::Package({{"logo.b2d", w.Bytes()},
                             {"logo1.tm2", LogoTexture(0)},
                             {"logo2.tm2", LogoTexture(1)},
                             {"logo3.tm2", LogoTexture(2)}});
}

// ---------------------------------------------------------------------------
// Mark layout: one map piece of floor 2, placed by its first label.

Bytes MarkLayout() {
    Writer w;
    w.Label("_RegistSprite_").End().Label("NewLabel_0");
    w.Sprite(1, 0, 0, 0, 16, 16, 0, "Rs101r1").Select(1).Repeat(1, 1).KeyXform(0, 0, kScale1, kScale1, kFullAlpha, 0);
    w.End();
    return w.Bytes();
}

// ---------------------------------------------------------------------------
// Loading screen of a story game: the words "NOW LOADING" at the lower
// right, shown by the first label; the screen fades the layout in and out.

Bytes Loading() {
    Canvas c(256, 32);
    c.Text(8, 8, "NOW LOADING", 2, Rgb(232, 224, 200));
    Writer w;
    w.Label("_RegistSprite_").TexLoad("loading", 0).Sprite(1, 0, 0, 0, 256, 32);
    w.Select(1).KeyXform(376, 392, kScale1, kScale1, 0, 0).KeyRgb(kTextureColour, 0).Repeat(1, 1);
    w.End();
    w.Label("NewLabel_0", 1).Select(1).KeyAlpha(kFullAlpha, 0).End();
    ReserveKeys(w, 8);
    return TestPhf::Package({{"loading.b2d", w.Bytes()}, {"loading.tm2", Texture(c)}});
}

}  // namespace

Bytes MessageWindowLayout() { return YesNoWindow(); }

void AddLayouts(TestData::DataSet& set) {
    const Bytes fade = FadeLayer();
    for (int language = 0; language < kLanguages; ++language)
        set.Add(kFadeLayer + uint32_t(language), fade).name = "fade_" + std::to_string(language) + ".phf";
    set.Add(kYesNoWindow, YesNoWindow()).name = "yesno.phf";
    set.Add(kLogos, Logos(), true).name = "logo.phf";
    set.Add(kMarkLayout, MarkLayout()).name = "mark_2_0.b2d";
    const Bytes loading = Loading();
    for (int language = 0; language < kLanguages; ++language)
        set.Add(kLoading + uint32_t(language), loading).name = "loading_" + std::to_string(language) + ".phf";
}

}  // namespace SynthDisc
