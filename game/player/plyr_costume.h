// The characters' costume choices and their model tables: which model and
// second file each costume and variant uses, the per-character model values
// and voice bank, the motion files, the costume accessories, and the
// conversion of costume-0 model files into the chosen costume's.
#pragma once

#include <cstdint>

// One costume entry: the model file and the second file.
struct PLYR_COSTUME_ENT {
    uint16_t mdl;
    uint16_t sub;
};

// The per-character model record: two values that open the model load and
// the character's voice bank file.
struct PLYR_MDL_DAT {
    uint16_t chr0;
    uint16_t chr1;
    uint16_t se_bank;
};

constexpr int PLYR_COSTUME_NUM = 5;

// Character -1 (or 255) is the current one; others above 2 are ignored
// (setters) or read as character 0 (getters).
void PlyrSetCostume(int chr, int costume);
int PlyrGetCostume(int chr);
void PlyrSetCostumeSub(int chr, int sub);
int PlyrGetCostumeSub(int chr);
void PlyrSetAcs(int chr, int acs);
int PlyrGetAcs(int chr);

// The accessory model of the character's costume accessory; -1 for none.
int PlyrGetAcsModelNo(int chr);
// Kind 0 the body entry, 1 the second-kind entry, 2 the variant entry, any
// other the table's first entry. A saved costume above 4 or a variant past
// the character's count is logged and taken as 0.
const PLYR_COSTUME_ENT* PlyrGetCostumeMdlDat(int chr, int kind);
const PLYR_MDL_DAT* PlyrGetMdlDat(int chr);
// The motion file of a character and motion type (0 or 1).
int PlyrGetMotFile(int chr, int motion_type);
// The character whose costume-0 entries hold the model file, else -1.
int PlyrGetMdlChr(int model_file);
// A costume-0 model file turned into the same entry of that character's
// current costume; other files unchanged.
int PlyrCostumeMdlConv(int model_file);
