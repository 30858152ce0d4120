// The story menu that START opens in play: its backdrop with its pictures
// and its top page (once per language) from the tests' menu layouts, the
// menu window (a dark panel with the message, hook item 1045, and the two
// answers, placed by the items named "R YES" and "R NO") and the menu's
// music (a stream from the tests' stream writer: a slow soft tone).
#include "tools/synthdisc/synthdisc.h"
#include "tools/synthdisc/synthdisc_characters.h"

#include "support/cam_menu_files.h"
#include "tools/gamedata/b2d_writer.h"
#include "tools/gamedata/phf_writer.h"
#include "tools/gamedata/sound_data.h"

#include <string>

namespace SynthDisc {

namespace {

constexpr int kPanel = 1, kMessage = 1045, kYes = 2001, kNo = 2002;

Bytes MenuWindow() {
    TestB2d::Writer w;
    w.Label("_RegistSprite_")
        .Rect(kPanel, 0x80402010u, 400, 120)
        .HookItem(kMessage, 360, 48)
        .HookItem(kYes, 64, 24, 0, "R YES")
        .HookItem(kNo, 64, 24, 0, "R NO");
    w.Select(kPanel).KeyXform(120, 300, 1024, 1024, 0, 0);
    w.Select(kMessage).KeyXform(140, 312, 1024, 1024, 0, 0).KeyRgb(0x80F0F0F0u, 0);
    w.Select(kYes).KeyXform(200, 380, 1024, 1024, 0, 0);
    w.Select(kNo).KeyXform(376, 380, 1024, 1024, 0, 0);
    w.End();
    // The pages open it with "layout" in place of "in".
    for (const char* label : {"in", "layout", "out"}) {
        const bool in = label[0] != 'o';
        bool first = true;
        for (int id : {kPanel, kMessage, kYes, kNo}) {
            w.Label(first ? label : (std::string(label) + "/" + std::to_string(id)).c_str(), 1);
            first = false;
            w.Select(id).KeyAlpha(in ? 0 : 128, 0).KeyAlpha(in ? 128 : 0, 6);
        }
        w.End();
    }
    w.Label("_keys_");
    for (int i = 0; i < 32; ++i) w.Nop();
    w.End();
    return TestPhf::Package({{"menu_window.b2d", w.Bytes()}});
}

}  // namespace

void AddStoryMenu(TestData::DataSet& set) {
    const Bytes backdrop = TestCamMenu::BackdropLayout();
    for (uint32_t file : kStoryMenuBackdrops) set.Add(file, backdrop).name = "menu_bg_" + std::to_string(file) + ".phf";
    const Bytes top = TestCamMenu::TopLayout();
    for (int language = 0; language < kLanguages; ++language)
        set.Add(kStoryMenuTop + uint32_t(language), top).name = "menu_top_" + std::to_string(language) + ".phf";
    const Bytes picture = TestCamMenu::BackdropPicture();
    for (uint32_t file : kStoryMenuPictures) set.Add(file, picture).name = "menu_pic_" + std::to_string(file) + ".tm2";
    set.Add(kMenuWindow, MenuWindow()).name = "menu_window.phf";
    constexpr uint32_t kPacket = 0x800;
    constexpr size_t kPacketSamples = kPacket / 16 * 28;
    set.Add(kStoryMenuMusic, TestSound::StreamBody({TestSound::Sine(64 * kPacketSamples, 220.0, 2500.0)}, kPacket))
        .name = "bgm_menu.str";
    set.Add(kStoryMenuMusic + 1, TestSound::HxdHeader({TestSound::Record(0, 0, 0, 0)}, kPacket)).name = "bgm_menu.hd";
}

}  // namespace SynthDisc
