/*
 * Runs the language choice as a step machine: request the texture pack and fade layer, wait for
 * the files and the sound bank, fade in, take input, fade out and move to the next phase.
 * lang_sel_ctrl carries the step, the opacity and the chosen index between frames. Drawing goes
 * through kLang, which says which sprites of lang_sl_tex belong to each language. If the pack was
 * not loaded, the steps and the input still run, but no flags or names are drawn.
 */
#include "game/outgame/lang_sel.h"

#include "game/2d/BpCtl.h"
#include "game/2d/menu_mouse.h"
#include "game/2d/tim2.h"
#include "game/common/cap_ctl.h"
#include "game/file/fileload.h"
#include "game/file/filetable.h"
#include "game/sound/snd_ctrl.h"
#include "game/system/gphase.h"
#include "game/system/pad_wrk.h"
#include "game/system/sys_wrk.h"
#include "vantor/vantor_log.h"
#include "vantor/vantor_memory.h"
#include "vantor/vantor_menu_mouse.h"

LANG_SEL_CTRL lang_sel_ctrl;

namespace {

constexpr int kPackFile = 31;  // + the language index
constexpr uint32_t kPackAddress = 0x10EF000;
// The pack lies in the first screen-copy buffer, before the second one.
constexpr int kPackRoom = 0x117B000 - 0x10EF000;
constexpr int kLanguages = 5;
constexpr int kFadeLabel = 10;
constexpr int kDepthBack = 68;
constexpr int kDepthFront = 72;
constexpr uint8_t kDim = 64;

// GS TEX0 of an indexed picture with its colour table loaded.
constexpr uint64_t Tex0(uint64_t base, uint64_t width, uint64_t psm, uint64_t log_w, uint64_t log_h, uint64_t rgba,
                        uint64_t clut) {
    // Each field is shifted to its place without a mask, so a value too wide for its field would
    // spill into the next one. Sizes are given as powers of two: 8 means 256 pixels and 9 means
    // 512.
    return base | width << 14 | psm << 20 | log_w << 26 | log_h << 30 | rgba << 34 | clut << 37 | uint64_t{1} << 61;
}
constexpr uint64_t kPsmt8 = 0x13, kPsmt4 = 0x14;
constexpr uint64_t kTexFlags = Tex0(11200, 4, kPsmt8, 8, 8, 1, 11840);
constexpr uint64_t kTexNames = Tex0(11456, 4, kPsmt4, 8, 8, 1, 11844);
constexpr uint64_t kTexFlares = Tex0(11584, 4, kPsmt8, 8, 8, 1, 11845);
constexpr uint64_t kTexBack = Tex0(11200, 8, kPsmt8, 9, 9, 0, 12224);

constexpr SPRT_DAT Spr(uint64_t tex0, int u, int v, int w, int h, int x, int y) {
    return SPRT_DAT{tex0, uint16_t(u), uint16_t(v), uint16_t(w), uint16_t(h), x, y, 0, 128, 0, 0};
}

// Per language: its flag, its name sprites and its flare sprites (-1 none).
struct LangSprites {
    int flag;
    int names[2];
    int flares[2];
};
// The numbers index lang_sl_tex. The second language has its name in two sprites side by side:
// sprite 7 starts at x 287 and is 98 wide, so sprite 8 starts at 385. Its flares are split in the
// same way, at 279 and 363.
constexpr LangSprites kLang[kLanguages] = {
    {1, {6, -1}, {12, -1}}, {2, {7, 8}, {13, 14}}, {3, {9, -1}, {15, -1}},
    {4, {10, -1}, {16, -1}}, {5, {11, -1}, {17, -1}},
};

// Set when the load request is accepted, not when the data has arrived, so step 2 has to wait for
// the loads before it sends the pack.
bool pack_loaded = false;

void DrawSprite(int n, int depth, uint8_t grey, int alpha) {
    // The table is constant, so depth is set on a copy.
    SPRT_DAT data = lang_sl_tex[n];
    data.pri = uint32_t(depth);
    DISP_SPRT sprite;
    CopySprDToSpr(&sprite, &data);
    sprite.r = sprite.g = sprite.b = grey;
    // 128 stands for full strength: an alpha of 64 on a sprite of 128 gives 64.
    sprite.alpha = uint8_t(alpha * data.alpha / 128);
    DispSprD(&sprite);
}

void SendPack() {
    if (pack_loaded) PK4SendVram(Vantor_GetHostPointer(kPackAddress), 0, -1, -1);
}

Vantor_MenuBox Box(const SPRT_DAT& s) { return {float(s.x), float(s.y), float(s.w), float(s.h)}; }

// The language whose flag and name box the pointer rests on moves the
// cursor; a click there decides.
void SeekByMouse() {
    Vantor_MenuMouseBegin(1, nullptr);
    for (int i = 0; i < kLanguages; ++i) {
        // The boxes are joined into one, so the gap between flag and name also reacts. For the
        // first language the flag ends at x 277 and the name starts at 287, and the joined box
        // runs from 183 to 441.
        Vantor_MenuBox box = Box(lang_sl_tex[kLang[i].flag]);
        for (int name : kLang[i].names)
            if (name >= 0) box = MenuMouseBoxUnion(box, Box(lang_sl_tex[name]));
        Vantor_MenuMouseSeekBox(lang_sel_ctrl.index, i, &box, 0, 1, 5);
    }
}

}  // namespace

// The order is fixed by kLang: flags at 1 to 5, names at 6 to 11, flares at 12 to 17. Moving an
// entry means changing the numbers there too.
const SPRT_DAT lang_sl_tex[LANG_SL_TEX_NUM] = {
    Spr(kTexBack, 0, 0, 512, 512, 64, -32),
    Spr(kTexFlags, 1, 1, 94, 64, 183, 29),      Spr(kTexFlags, 97, 1, 94, 64, 183, 109),
    Spr(kTexFlags, 1, 67, 94, 64, 183, 189),    Spr(kTexFlags, 97, 67, 94, 64, 183, 269),
    Spr(kTexFlags, 1, 133, 94, 64, 183, 349),
    Spr(kTexNames, 1, 1, 154, 41, 287, 44),     Spr(kTexNames, 157, 1, 98, 41, 287, 124),
    Spr(kTexNames, 1, 44, 56, 41, 385, 124),    Spr(kTexNames, 59, 44, 154, 41, 287, 204),
    Spr(kTexNames, 1, 87, 154, 41, 287, 284),   Spr(kTexNames, 1, 130, 154, 44, 287, 364),
    Spr(kTexFlares, 1, 1, 168, 60, 279, 33),    Spr(kTexFlares, 171, 1, 84, 60, 279, 113),
    Spr(kTexFlares, 1, 63, 84, 60, 363, 113),   Spr(kTexFlares, 87, 63, 168, 60, 279, 193),
    Spr(kTexFlares, 1, 125, 168, 60, 279, 273), Spr(kTexFlares, 1, 187, 168, 60, 279, 353),
};

int init_LangSel_Main() {
    SYS_WRK* sys = GetSysWrk();
    lang_sel_ctrl.step = 0;
    lang_sel_ctrl.alpha = 0;
    sys->soft_reset_lock = 1;
    pad_wrk[0].stick_as_dpad = 1;
    // The system's language codes for this screen start at 2, so code 4 is index 2. A code outside
    // 2..6 starts on the first entry, and the decision in step 5 adds the 2 back.
    const int index = sys->language - 2;
    lang_sel_ctrl.index = index >= 0 && index < kLanguages ? index : 0;
    pack_loaded = false;
    return 1;
}

int one_LangSel_Main() {
    LANG_SEL_CTRL& c = lang_sel_ctrl;
    capCtl* fade = GetCmnFadeLayer();
    switch (c.step) {
        case 0:
            c.step = 1;
            break;
        case 1: {
            // The pack is read only when it is there and fits its buffer.
            const int file = kPackFile + GetSysWrk()->GetLanguage();
            const int size = GetFileSize(file);
            // The room is 0x8C000, or 573440 bytes; a larger pack would run into the second
            // buffer. A refused load also leaves pack_loaded false, and the screen carries on.
            if (size > 0 && size <= kPackRoom) pack_loaded = LoadReq(file, Vantor_GetHostPointer(kPackAddress)) >= 0;
            else Vantor_LogPrintf("LangSel: texture pack %d is absent or too large (%d bytes)\n", file, size);
            fade->Load();
            c.step = 2;
            break;
        }
        case 2:
            BpCtlMain();
            // The pack's memory is not complete until the loads end, so nothing is sent to video
            // memory before this.
            if (!IsLoadEndAll()) break;
            SendPack();
            if (CmnFadeLayerIsReady()) c.step = 3;
            break;
        case 3:
            // A bank that cannot load (-2) does not hold the screen.
            if (SndSeBankLoad(-1) != -1) c.step = 4;
            break;
        case 4:
            // The opacity goes 32, 64 and then straight to 128, because 96 already passes the
            // test.
            c.alpha += 32;
            if (c.alpha > 95) {
                c.alpha = 128;
                c.step = 5;
            }
            LangSelDispMain(c.alpha);
            break;
        case 5:
            SeekByMouse();
            // Adding kLanguages - 1 instead of subtracting 1 keeps the remainder from going
            // negative: from 0, up gives 4. The else chain lets one frame either move or decide,
            // not both.
            if (CheckPadRptPlaySe(PAD_UP, int(SND_SE_CURSOR), 0)) c.index = (c.index + kLanguages - 1) % kLanguages;
            else if (CheckPadRptPlaySe(PAD_DOWN, int(SND_SE_CURSOR), 0)) c.index = (c.index + 1) % kLanguages;
            else if (CheckPadTrgPlaySe(int(pad_key[0] & 0xFFFF), int(SND_SE_DECIDE), 0)) {
                GetSysWrk()->language = c.index + 2;
                c.step = 6;
            }
            LangSelDispMain(c.alpha);
            break;
        case 6:
            // Draws at 96, 64 and 32, then ends the fade layer on the following call, when nothing
            // more is drawn from it.
            if (c.alpha > 32) {
                c.alpha -= 32;
                LangSelDispMain(c.alpha);
                break;
            }
            fade->Term();
            fade->Release();
            c.alpha = 0;
            c.step = 7;
            break;
        default:
            // Stays in this step until all loads have ended, and only then asks for the next
            // phase.
            if (!IsLoadEndAll()) break;
            GetGPhaseCtrl()->SetNext(3, 0);
            return 1;
    }
    return 0;
}

// Undoes the stick setting and the reset lock made in init_LangSel_Main; without it both would
// outlast the screen.
int end_LangSel_Main() {
    pad_wrk[0].stick_as_dpad = 0;
    GetSysWrk()->soft_reset_lock = 0;
    return 1;
}

// The fade layer is drawn even without the pack. The pack is sent again on each call, before the
// sprites that use its textures.
void LangSelDispMain(int alpha) {
    capCtl* fade = GetCmnFadeLayer();
    BpCtlMain();
    if (CmnFadeLayerIsReady()) {
        fade->Update();
        fade->base_alpha = alpha;
        fade->Show(kFadeLabel);
    }
    if (!pack_loaded) return;
    SendPack();
    const int chosen = lang_sel_ctrl.index;
    // Unchosen languages are drawn at grey 64 and the chosen one at 128. Flags stay at the back
    // depth, while the chosen name moves to the front depth it shares with its flares.
    for (int i = 0; i < kLanguages; ++i)
        DrawSprite(kLang[i].flag, kDepthBack, i == chosen ? 128 : kDim, alpha);
    for (int flare : kLang[chosen].flares)
        if (flare >= 0) DrawSprite(flare, kDepthFront, 128, alpha);
    for (int i = 0; i < kLanguages; ++i)
        for (int name : kLang[i].names)
            if (name >= 0) DrawSprite(name, i == chosen ? kDepthFront : kDepthBack, i == chosen ? 128 : kDim, alpha);
}
