// The data the boot loads to stay in memory: the ghosts' and the
// companions' action scripts, the language texture packs and the texture
// pack of the player's model; and the candle's pictures, which play loads
// as it starts.
#include "tools/synthdisc/synthdisc.h"

#include "tools/gamedata/tim2_writer.h"
#include "tools/synthdisc/canvas.h"

#include <iterator>

namespace SynthDisc {

namespace {

void Put16(Bytes& b, size_t at, uint16_t v) {
    if (b.size() < at + 2) b.resize(at + 2, 0);
    b[at] = uint8_t(v);
    b[at + 1] = uint8_t(v >> 8);
}

// Three ghost kinds share one table of 16 enemy types, which share one
// table of 8 actions: the blink script halts at once (a wait of 255), every
// action script waits 30 frames and starts over.
Bytes EnemyAlgorithm() {
    constexpr size_t kTypes = 16, kActions = 8;
    const size_t types = 6, actions = types + 2 * kTypes, blink = actions + 2 * kActions, idle = blink + 2;
    Bytes b;
    for (size_t kind = 0; kind < 3; ++kind) Put16(b, 2 * kind, uint16_t(types));
    for (size_t t = 0; t < kTypes; ++t) Put16(b, types + 2 * t, uint16_t(actions));
    Put16(b, actions, uint16_t(blink));
    for (size_t a = 1; a < kActions; ++a) Put16(b, actions + 2 * a, uint16_t(idle));
    b.resize(idle);
    b[blink] = 0x00, b[blink + 1] = 0xFF;
    const uint8_t wait_and_loop[] = {0x01, 30, 0x00, uint8_t(idle), uint8_t(idle >> 8)};
    b.insert(b.end(), std::begin(wait_and_loop), std::end(wait_and_loop));
    return b;
}

// Row 0 lists the scripts of the two companions; both halt at once.
Bytes CompanionScript() {
    Bytes b;
    Put16(b, 0, 2);
    Put16(b, 2, 6);
    Put16(b, 4, 6);
    b.push_back(0x00);
    b.push_back(0xFF);
    return b;
}

// A PK4 pack of 32-bit pictures of `size` x `size` texels, each a plain
// colour with a lighter square, placed one after the other from GS block
// `first`.
Bytes PicturePack(int count, int first, uint8_t r, uint8_t g, uint8_t b, int size = 64) {
    std::vector<Bytes> pictures;
    for (int i = 0; i < count; ++i) {
        Canvas c(size, size, Rgb(r, g, b));
        c.Rect(size / 4, size / 4, size / 2, size / 2, Rgb(uint8_t(r + 64), uint8_t(g + 64), uint8_t(b + 64)));
        TestTim2::Tim2Spec s;
        s.width = size, s.height = size;
        s.tbp = first + 64 * i, s.tbw = 1, s.cbp = 0;
        s.texels = c.Ct32();
        pictures.push_back(TestTim2::MakeTim2(s));
    }
    return TestTim2::MakePack(pictures, true);
}

}  // namespace

void AddResidentData(TestData::DataSet& set) {
    set.Add(kEnemyAlgorithm, EnemyAlgorithm()).name = "ene_alg.bin";
    set.Add(kCompanionScript, CompanionScript()).name = "camera_act.bin";
    const Bytes lang = PicturePack(5, 0x3200, 96, 80, 64);
    for (int language = 0; language < kLanguages; ++language)
        set.Add(kLangTextures + uint32_t(language), lang).name = "lang_tex_" + std::to_string(language) + ".pk4";
    // The heroine's pack fits the 4 KB the boot loads it into.
    set.Add(kPlayerTextures, PicturePack(1, 0x3400, 64, 80, 96, 16)).name = "plyr_tex.pk4";
    // The candle's pictures, one for each grade of its power (the brightest
    // first, the burnt-out one last).
    set.Add(kCandlePictures, PicturePack(5, 0x3440, 112, 72, 32)).name = "candle.pk4";
}

}  // namespace SynthDisc
