// The title's files: its layout (one per language), the title picture and
// the title sound bank. The layout holds the words of the title menu and the
// difficulty row as named sprites that the title's hooks draw, the hook
// items those hooks hang on, and the labels the title plays.
#include "tools/synthdisc/synthdisc.h"

#include "tools/gamedata/b2d_writer.h"
#include "tools/gamedata/phf_writer.h"
#include "tools/gamedata/psx_adpcm.h"
#include "tools/gamedata/sound_data.h"
#include "tools/synthdisc/canvas.h"

#include <cmath>
#include <string>

namespace SynthDisc {

namespace {

using TestB2d::Writer;

constexpr int kScale1 = 1024;
constexpr uint32_t kTextureColour = 0x80808080u;
constexpr uint32_t kWordColour = Rgb(232, 220, 190);

Bytes Texture(const Canvas& c) {
    int tw = 0, th = 0;
    while ((1 << tw) < c.width()) ++tw;
    while ((1 << th) < c.height()) ++th;
    return TestPhf::Tim2(0, c.width(), c.height(), tw, th, c.Ct32());
}

// The named sprites, one word (or shape) a row of the texture.
struct Word {
    const char* name;
    const char* text;
};
constexpr Word kWords[] = {
    {"R newgame", "NEW GAME"}, {"R loadgame", "LOAD GAME"}, {"R albm", "ALBUM"},   {"R opt", "OPTIONS"},
    {"R Video", "VIDEO"},      {"R esy", "EASY"},           {"R nml", "NORMAL"},   {"R hrd", "HARD"},
    {"R nightmare", "NIGHTMARE"}, {"R csl", nullptr},       {"R arw", nullptr},    {"press", "PRESS START"},
};
constexpr int kRow = 20;
constexpr int kWordCount = int(sizeof kWords / sizeof kWords[0]);
constexpr int kFirstSprite = 1001;
constexpr int kPress = kFirstSprite + kWordCount - 1;

Bytes WordTexture() {
    Canvas c(256, 256);
    for (int i = 0; i < kWordCount; ++i) {
        const int y = i * kRow;
        if (kWords[i].text) c.Text(2, y + 3, kWords[i].text, 2, kWordColour);
        else if (std::string(kWords[i].name) == "R csl") c.Rect(0, y, 140, 2, kWordColour), c.Rect(0, y + 18, 140, 2, kWordColour);
        else c.Diamond(8, y + 10, 6, kWordColour);
    }
    return Texture(c);
}

// Hook items: the menu word, its arrows, the difficulty row and its arrows,
// the title movie.
struct Hook {
    int id;
    const char* name;
    int x, y, w, h;
};
constexpr Hook kHooks[] = {
    {1020, "menu", 250, 320, 140, 20},         {1021, "arw", 226, 320, 188, 20},
    {1022, "menu_diffuculty", 20, 360, 600, 20}, {1023, "arw_diffuculty", 20, 360, 600, 20},
    {1024, "movie", 0, 0, 640, 448},
};

// A label's alpha for the press sprite, the menu pair and the difficulty pair.
struct TitleLabel {
    const char* name;
    int press, menu, difficulty;
};
constexpr TitleLabel kLabels[] = {
    {"START_in", 128, 0, 0},      {"START_back", 128, 0, 0},      {"START_next", 0, 128, 0},
    {"START_out", 0, 0, 0},       {"back", 0, 128, 0},            {"next", 0, 0, 0},
    {"difficulty_in", 0, 0, 128}, {"difficulty_back", 0, 128, 0}, {"diffuculty_next", 0, 0, 0},
};

void AddLabel(Writer& w, const TitleLabel& l) {
    const int targets[5][2] = {
        {kPress, l.press}, {1020, l.menu}, {1021, l.menu}, {1022, l.difficulty}, {1023, l.difficulty}};
    for (int i = 0; i < 5; ++i) {
        w.Label(i == 0 ? l.name : (std::string(l.name) + "/" + std::to_string(i)).c_str(), 1);
        w.Select(targets[i][0]).KeyAlpha(targets[i][1], 6);
    }
    w.End();
}

Bytes TitleLayout() {
    Writer w;
    w.Label("_RegistSprite_").TexLoad("words", 0);
    for (int i = 0; i < kWordCount; ++i) w.Sprite(kFirstSprite + i, 0, 0, i * kRow, 160, kRow, 0, kWords[i].name);
    for (const Hook& h : kHooks) w.HookItem(h.id, h.w, h.h, 0, h.name);
    // The words are drawn by the hooks; only the press sprite shows itself.
    for (int i = 0; i < kWordCount; ++i) {
        const int id = kFirstSprite + i;
        w.Select(id).KeyXform(id == kPress ? 254 : 0, id == kPress ? 330 : 0, kScale1, kScale1, 0, 0);
        w.KeyRgb(kTextureColour, 0).Repeat(1, 1);
    }
    for (const Hook& h : kHooks) {
        w.Select(h.id).KeyXform(h.x, h.y, kScale1, kScale1, h.id == 1024 ? 128 : 0, 0);
        w.KeyRgb(kTextureColour, 0);
    }
    w.End();
    for (const TitleLabel& l : kLabels) AddLabel(w, l);
    w.Label("_keys_");
    for (int i = 0; i < 48; ++i) w.Nop();
    w.End();
    return TestPhf::Package({{"title.b2d", w.Bytes()}, {"words.tm2", WordTexture()}});
}

// The title picture: the disc's name across the upper screen.
Bytes TitlePicture() {
    Canvas c(256, 64);
    c.Text(8, 8, "SYNTHETIC", 4, Rgb(200, 40, 40));
    c.Text(8, 40, "TITLE", 3, Rgb(240, 240, 240));
    Writer w;
    w.Label("_RegistSprite_").TexLoad("name", 0).Sprite(1, 0, 0, 0, 256, 64);
    w.Select(1).KeyXform(64, 48, 2 * kScale1, 2 * kScale1, 0, 0).KeyRgb(kTextureColour, 0).Repeat(1, 1).End();
    w.Label("NewLabel_0").Select(1).KeyAlpha(0, 0).KeyAlpha(128, 10).End();
    w.Label("_keys_");
    for (int i = 0; i < 8; ++i) w.Nop();
    w.End();
    return TestPhf::Package({{"picture.b2d", w.Bytes()}, {"name.tm2", Texture(c)}});
}

// The title bank: sound 0, the game-start chime.
void AddBank(TestData::DataSet& set) {
    constexpr double kRate = 48000.0;
    const size_t n = size_t(0.4 * kRate);
    TestSound::Pcm pcm(n);
    for (size_t i = 0; i < n; ++i) {
        const double t = double(i) / double(n);
        pcm[i] = int16_t(std::lround(8000.0 * (1.0 - t) * std::sin(2.0 * M_PI * 660.0 * double(i) / kRate)));
    }
    const Bytes body = TestAdpcm::Encode(pcm, 0, TestAdpcm::kEnd).bytes;
    set.Add(kTitleBank, body).name = "se_title.bd";
    set.Add(kTitleBank + 1, TestSound::HxdHeader({TestSound::Record(0, 0x01, 0, int32_t(body.size()))})).name =
        "se_title.hd";
}

}  // namespace

void AddTitle(TestData::DataSet& set) {
    const Bytes layout = TitleLayout();
    for (int language = 0; language < kLanguages; ++language)
        set.Add(kTitleLayout + uint32_t(language), layout).name = "title_" + std::to_string(language) + ".phf";
    set.Add(kTitlePicture, TitlePicture()).name = "title_picture.phf";
    AddBank(set);
}

}  // namespace SynthDisc
