/*
 * Turns a character number and the costume choice kept in plyr_wrk into model, motion and voice
 * bank file numbers by table lookup. A character argument first goes through Chr or ChrOr0; for
 * models the stored choice then passes CostumeOf and VariantOf, which repair it in place. The
 * setters store a byte unchecked, so a bad choice comes to light at the lookup and not when it is
 * set.
 */
#include "game/player/plyr_costume.h"

#include "game/player/player.h"
#include "vantor/vantor_log.h"

namespace {

// Entries per costume: body, second kind, then the variants.
constexpr int kEntN[3] = {6, 4, 4};
// Equals kEntN less the two leading entries (6 - 2 = 4, 4 - 2 = 2), so a checked variant stays
// inside its costume's row. The two arrays must change together.
constexpr int kVariants[3] = {4, 2, 2};

constexpr PLYR_COSTUME_ENT kCostume0[PLYR_COSTUME_NUM * 6] = {
    {6539, 6526}, {6544, 6545}, {6522, 6526}, {6523, 6526}, {6524, 6526}, {6525, 6526},
    {6780, 6526}, {6544, 6545}, {6780, 6526}, {6781, 6526}, {6782, 6526}, {6783, 6526},
    {6784, 6526}, {6544, 6545}, {6784, 6526}, {6785, 6526}, {6786, 6526}, {6787, 6526},
    {6788, 6526}, {6544, 6545}, {6788, 6526}, {6789, 6526}, {6790, 6526}, {6791, 6526},
    {6792, 6526}, {6544, 6545}, {6792, 6526}, {6793, 6526}, {6794, 6526}, {6795, 6526},
};
constexpr PLYR_COSTUME_ENT kCostume1[PLYR_COSTUME_NUM * 4] = {
    {6540, 6530}, {6546, 6547}, {6528, 6530}, {6529, 6530},
    {6796, 6530}, {6546, 6547}, {6796, 6530}, {6797, 6530},
    {6798, 6530}, {6546, 6547}, {6798, 6530}, {6799, 6530},
    {6800, 6530}, {6546, 6547}, {6800, 6530}, {6801, 6530},
    {6802, 6530}, {6546, 6547}, {6802, 6530}, {6803, 6530},
};
constexpr PLYR_COSTUME_ENT kCostume2[PLYR_COSTUME_NUM * 4] = {
    {6542, 6536}, {6542, 6536}, {6534, 6536}, {6535, 6536},
    {6804, 6536}, {6542, 6536}, {6804, 6536}, {6805, 6536},
    {6806, 6536}, {6542, 6536}, {6806, 6536}, {6807, 6536},
    {6806, 6536}, {6542, 6536}, {6806, 6536}, {6807, 6536},
    {6806, 6536}, {6542, 6536}, {6806, 6536}, {6807, 6536},
};
constexpr const PLYR_COSTUME_ENT* kCostume[3] = {kCostume0, kCostume1, kCostume2};

constexpr PLYR_MDL_DAT kMdlDat[3] = {{0, 0, 6815}, {1, 1, 7039}, {2, 2, 7041}};
constexpr uint16_t kMotFile[3][2] = {{6809, 6808}, {6531, 6531}, {6537, 6537}};
constexpr int kAcsBase[3] = {9, 13, 17};

int Chr(int chr) {
    if (chr == -1 || chr == 255) return PlyrGetCurNo();
    return chr >= 0 && chr <= 2 ? chr : -1;
}
int ChrOr0(int chr) {
    const int c = Chr(chr);
    return c < 0 ? 0 : c;
}

// The saved costume and variant, checked before they index the tables.
int CostumeOf(int c) {
    // The 0 is written back to the work, so a bad value is logged once and PlyrGetCostume returns
    // 0 from then on.
    PLYR_WRK& w = plyr_wrk[c];
    if (w.costume >= PLYR_COSTUME_NUM) {
        Vantor_LogPrintf("<<warning>> player: costume %d of character %d out of range, 0 taken\n", w.costume, c);
        w.costume = 0;
    }
    return w.costume;
}
int VariantOf(int c) {
    PLYR_WRK& w = plyr_wrk[c];
    if (w.costume_sub >= kVariants[c]) {
        Vantor_LogPrintf("<<warning>> player: costume variant %d of character %d out of range, 0 taken\n",
                         w.costume_sub, c);
        w.costume_sub = 0;
    }
    return w.costume_sub;
}

}  // namespace

void PlyrSetCostume(int chr, int costume) {
    if (const int c = Chr(chr); c >= 0) plyr_wrk[c].costume = uint8_t(costume);
}
int PlyrGetCostume(int chr) { return plyr_wrk[ChrOr0(chr)].costume; }
void PlyrSetCostumeSub(int chr, int sub) {
    if (const int c = Chr(chr); c >= 0) plyr_wrk[c].costume_sub = uint8_t(sub);
}
int PlyrGetCostumeSub(int chr) { return plyr_wrk[ChrOr0(chr)].costume_sub; }
void PlyrSetAcs(int chr, int acs) {
    if (const int c = Chr(chr); c >= 0) plyr_wrk[c].acs_on = uint8_t(acs);
}
int PlyrGetAcs(int chr) { return plyr_wrk[ChrOr0(chr)].acs_on; }

int PlyrGetAcsModelNo(int chr) {
    const int c = ChrOr0(chr);
    const int a = plyr_wrk[c].acs_on;
    // Accessories count from 1: accessory 3 of character 1 is model 3 + 13 - 1 = 15.
    return a == 0 ? -1 : a + kAcsBase[c] - 1;
}

const PLYR_COSTUME_ENT* PlyrGetCostumeMdlDat(int chr, int kind) {
    const int c = ChrOr0(chr);
    const int base = CostumeOf(c) * kEntN[c];
    switch (kind) {
    case 0: return &kCostume[c][base];
    case 1: return &kCostume[c][base + 1];
    // Character 0 in costume 2 with variant 3 reads entry 2 * 6 + 2 + 3 = 17, which is {6787,
    // 6526}.
    case 2: return &kCostume[c][base + 2 + VariantOf(c)];
    default: return &kCostume[c][0];
    }
}

const PLYR_MDL_DAT* PlyrGetMdlDat(int chr) { return &kMdlDat[ChrOr0(chr)]; }

int PlyrGetMotFile(int chr, int motion_type) { return kMotFile[ChrOr0(chr)][motion_type == 1 ? 1 : 0]; }

int PlyrGetMdlChr(int model_file) {
    for (int c = 0; c < 3; ++c)
        for (int j = 0; j < kEntN[c]; ++j)
            if (kCostume[c][j].mdl == model_file) return c;
    return -1;
}

// Keeps the entry's place in the row and changes the row: 6523 is entry 3 of character 0, so in
// costume 1 it becomes entry 9, file 6781. The first match counts, so 6542, listed twice for
// character 2, is taken as the body entry.
int PlyrCostumeMdlConv(int model_file) {
    for (int c = 0; c < 3; ++c)
        for (int j = 0; j < kEntN[c]; ++j)
            if (kCostume[c][j].mdl == model_file) return kCostume[c][CostumeOf(c) * kEntN[c] + j].mdl;
    return model_file;
}
