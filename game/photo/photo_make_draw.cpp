// Photo slots on screen: the capture of a frame into its slot and
// thumbnail, the photos and thumbnails drawn from the slot areas, and the
// develop screen's panel, frame pieces and hint picture.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "game/2d/g2d_draw.h"
#include "game/2d/layout_anim.h"
#include "game/2d/tim2.h"
#include "game/outgame/option.h"
#include "game/photo/compress.h"
#include "game/photo/photo_make.h"
#include "game/photo/photo_mode.h"
#include "game/player/player.h"
#include "game/player/plyr_wrk.h"
#include "game/system/sys_wrk.h"
#include "vantor/vantor_log.h"
#include "vantor/vantor_memory.h"

PHOTO_DEVELOP_FX photo_develop_fx;

namespace {

constexpr uint64_t kAlphaOver = 0x44;  // (source - screen) x source alpha + screen
constexpr uint64_t kAlphaAdd = 0x48;   // source x source alpha + screen
constexpr uint64_t kAlphaFix = 0x64;   // (source - screen) x fixed alpha + screen
constexpr int kPhotoW = 384, kPhotoH = 256;
// Pictures are uploaded in bands of at most this many rows; a photo of 128 rows goes as 100 and
// then 28.
constexpr int kBandRows = 100;

// TEX0 of a 32-bit texture with alpha at GS block `tbp`.
uint64_t PhotoTex0(int tbp, int buf_w, int tex_w, int tex_h) {
    // The register takes sizes as powers of two, so this finds the smallest exponent that covers
    // v: 64 gives 6, 384 and 448 both give 9.
    auto log2up = [](int v) {
        int n = 0;
        while ((1 << n) < v) ++n;
        return uint64_t(n);
    };
    // The height exponent starts at bit 30 and the alpha flag sits at bit 34, so the fields must
    // be widened to 64 bits before they are shifted.
    return uint64_t(tbp & 0x3FFF) | uint64_t(buf_w / 64) << 14 | log2up(tex_w) << 26 | log2up(tex_h) << 30 |
           uint64_t(1) << 34;
}

// Clamps instead of wrapping, so a computed colour of 300 becomes 255 and a negative alpha becomes
// 0.
uint8_t Byte(int v) { return uint8_t(std::clamp(v, 0, 255)); }

// A sprite of texels (u0, v0)-(u1, v1) drawn at (x, y) as w x h.
void Sprite(uint64_t tex0, float u0, float v0, float u1, float v1, float x, float y, float w, float h, int colour,
            int alpha, uint64_t blend = kAlphaOver) {
    // One colour value serves red, green and blue. The texture is multiplied by it, with 128
    // leaving the texels unchanged and 64 halving them.
    const SPRT_DAT2 d{tex0, u0, v0, u1, v1, w, h, x, y, 0, Byte(alpha)};
    DISP_SPRT2 s;
    CopySprDToSpr2(&s, &d);
    s.r = s.g = s.b = Byte(colour);
    s.alpha_reg = blend;
    DispSprD2(&s);
}

// The frame buffer the last finished image is in.
int LastFrame() { return GetSysWrk()->frame_count % 2 == 0 ? 4480 : 0; }

bool Battle() {
    const PLYR_WRK* w = PlyrGetCurWrk();
    return w != nullptr && (w->flags & PLYR_FLG_BATTLE) != 0;
}

// The frozen frame (the flash page holds the whole screen at half width,
// as the frame's copy into it lays it out) over the photo region at (x, y).
void FrozenPhoto(int x, int y, int colour, int alpha) {
    // Only the horizontal texel positions are halved, because the page keeps the full height. A
    // photo at (128, 96) reads u 64 to 256 and v 96 to 352.
    const uint64_t tex0 = PhotoTex0(PHOTO_FLASH_PAGE, PHOTO_FLASH_PAGE_W, PHOTO_FLASH_PAGE_W, PHOTO_FLASH_PAGE_H);
    Sprite(tex0, float(x) / 2.0f, float(y), float(x + kPhotoW) / 2.0f, float(y + kPhotoH), float(x), float(y),
           float(kPhotoW), float(kPhotoH), colour, alpha);
}

// The 16 thumbnails of 4,096 bytes take 0x10000 bytes, and the slots follow them. From
// PHOTO_THUMB_ADDR this gives exactly PHOTO_SLOT_ADDR.
uint32_t Slots(uint32_t buffer) { return buffer + 0x10000; }

}  // namespace

// --- Capture -----------------------------------------------------------------

void MakeSmallPhotoV(int x, int y) {
    G2dRegisterScreenPage(PHOTO_CAPTURE_PAGE, x, y, kPhotoW, kPhotoH, PHOTO_THUMB_W, PHOTO_THUMB_H);
}

void DrawSpecialFurnPhoto(int x, int y) {
    G2dRegisterScreenPage(PHOTO_FURN_PAGE, x, y, kPhotoW, kPhotoH, kPhotoW, kPhotoH);
}

void PhotoStepCapture(int n) {
    if (n < 0 || n >= 16) {
        Vantor_LogPrintf("<<<Warning photo capture into slot %d ignored\n", n);
        return;
    }
    // The order matters because one page serves twice: the full picture has to be read out and
    // packed before MakeSmallPhotoV puts the reduced picture on the same page.
    LocalCopyLtoL(5, LastFrame(), PHOTO_CAPTURE_PAGE);
    CopyScreenToBuffer2(PHOTO_CAPTURE_PAGE, PHOTO_CAPTURE_ADDR, 0, 128, 96, PHOTO_PIC_W, PHOTO_PIC_H);
    CompPhotoFromWorkArea(n);
    MakeSmallPhotoV(128, 96);
    // The thumbnail is read from the page's corner, not from (128, 96). Its 15 rows are padded to
    // 64 pixels, 3,840 bytes, and so stay within the 4,096 of its place.
    CopyScreenToBuffer2(PHOTO_CAPTURE_PAGE, PHOTO_THUMB_ADDR + uint32_t(n) * PHOTO_THUMB_SIZE, 0, 0, 0,
                        PHOTO_THUMB_W, PHOTO_THUMB_H);
    Vantor_LogPrintf("photo: slot %d captured\n", n);
}

// --- Photos and thumbnails -------------------------------------------------------

void DrawPhotoPanel(int alpha, int x, int y, int w, int h) {
    // The border grows with the width: w 384 gives 336 / 84 + 2 = 6 pixels, while a thumbnail of w
    // 45 gives 2.
    const int b = std::max(2, (w - 48) / 84 + 2);
    const uint8_t a = Byte(alpha);
    const float l = float(x - b), t = float(y - b), r = float(x + w + b), bo = float(y + h + b);
    // The top and bottom strips take the corners and the side strips only the height between them,
    // so no part is blended twice when alpha is low.
    DispSqrRect(l, t, r, float(y), 0, 207, 189, 161, a);
    DispSqrRect(l, float(y + h), r, bo, 0, 207, 189, 161, a);
    DispSqrRect(l, float(y), float(x), float(y + h), 0, 207, 189, 161, a);
    DispSqrRect(float(x + w), float(y), r, float(y + h), 0, 207, 189, 161, a);
}

void DrawPhotoBuffer(const uint32_t* picture, int tex_w, int tex_h, int shown_w, int shown_h, int type, int x, int y,
                     int w, int h, int alpha) {
    if (picture == nullptr) return;
    // This must match the row padding that CopyScreenToBuffer2 writes, otherwise the rows shear.
    const int buf_w = ((tex_w - 1) / 64 + 1) * 64;
    // The upload goes to the capture page, so drawing a picture destroys whatever was captured
    // there.
    for (int row = 0; row < tex_h; row += kBandRows)
        G2dHostUpload(PHOTO_CAPTURE_PAGE, buf_w / 64, 0, 0, row, buf_w, std::min(kBandRows, tex_h - row),
                      picture + size_t(row) * size_t(buf_w));
    // The texture spans the padded width; shown_w then keeps the padding out of the sprite. For a
    // thumbnail that is 45 of 64 texels.
    const uint64_t tex0 = PhotoTex0(PHOTO_CAPTURE_PAGE, buf_w, buf_w, tex_h);
    // Type 1 takes the border off all four sides and stretches the rest to w x h, so a 384 x 128
    // picture shows its inner 368 x 112 texels.
    const float e = type == 1 ? 8.0f : 0.0f;
    Sprite(tex0, e, e, float(shown_w) - e, float(shown_h) - e, float(x), float(y), float(w), float(h), 128, alpha);
    if (type == 2) DrawPhotoPanel(alpha, x, y, w, h);
    // The frame takes no size or alpha: its pieces are laid out for a photo drawn at 384 x 256.
    if (type == 3) DrawPhotoFrame(x, y);
}

void DrawPhotoFromWorkAreaAddr(uint32_t buffer, int, int type, int x, int y, int w, int h, int alpha) {
    // UncompressPhoto has to be called first. While the request is at state 1 a call unpacks and
    // draws nothing; once the decoder reports the end, calls draw from PHOTO_EXPAND_ADDR and no
    // longer look at `buffer`.
    if (CheckPhotoExpandEnd()) {
        const auto* pic = reinterpret_cast<const uint32_t*>(Vantor_GetHostPointer(PHOTO_EXPAND_ADDR));
        DrawPhotoBuffer(pic, PHOTO_PIC_W, PHOTO_PIC_H, PHOTO_PIC_W, PHOTO_PIC_H, type, x, y, w, h, alpha);
    } else if (GetPhotoExpand() == 1) {
        UncompressData(Slots(buffer), 255, PHOTO_EXPAND_ADDR);
    }
}

void DrawPhotoFromWorkArea(int spare, int type, int x, int y, int w, int h, int alpha) {
    DrawPhotoFromWorkAreaAddr(PHOTO_THUMB_ADDR, spare, type, x, y, w, h, alpha);
}

void DrawSPhotoFromSmallPhotoAreaAddr2(uint32_t buffer, int n, int, int type, int x, int y, int w, int h,
                                       int alpha) {
    if (n < 0 || n >= 16) return;
    const auto* pic =
        reinterpret_cast<const uint32_t*>(Vantor_GetHostPointer(buffer + uint32_t(n) * PHOTO_THUMB_SIZE));
    DrawPhotoBuffer(pic, 64, PHOTO_THUMB_H, PHOTO_THUMB_W, PHOTO_THUMB_H, type, x, y, w, h, alpha);
}

void DrawSPhotoFromSmallPhotoAreaAddr(uint32_t buffer, int n, int spare, int type, int x, int y, int alpha) {
    // A thumbnail has one row for two screen lines, so its natural size on screen is 45 x 30.
    DrawSPhotoFromSmallPhotoAreaAddr2(buffer, n, spare, type, x, y, PHOTO_THUMB_W, PHOTO_THUMB_H * 2, alpha);
}

void DrawSPhotoFromSmallPhotoArea2(int n, int spare, int type, int x, int y, int w, int h, int alpha) {
    DrawSPhotoFromSmallPhotoAreaAddr2(PHOTO_THUMB_ADDR, n, spare, type, x, y, w, h, alpha);
}

void DrawSPhotoFromSmallPhotoArea(int n, int spare, int type, int x, int y, int alpha) {
    DrawSPhotoFromSmallPhotoAreaAddr(PHOTO_THUMB_ADDR, n, spare, type, x, y, alpha);
}

// --- The develop screen -------------------------------------------------------------

void DispPhotoFrame1(int x, int y, int mode, int alpha) {
    PHOTO_DEVELOP_FX& fx = photo_develop_fx;
    // Mode 0 must come before mode 1 or 3, as it alone sets the blur length and rewinds the end
    // fade. It goes on to draw the panel without blur in the same call.
    if (mode == 0) {
        fx.blur = fx.blur_len = Battle() ? 19 : 59;
        fx.fade = 0;
    }
    if (mode == 3) {
        // The end fade lays the other frame buffer over the whole screen. Its alpha falls from 128
        // by 4 a call and reaches 0 at the 32nd step, where the counter stops.
        const uint64_t tex0 = PhotoTex0(4480 - LastFrame(), 640, 1024, 512);
        Sprite(tex0, 0, 0, 640, 448, 0, 0, 640, 448, 128, 128 - 4 * fx.fade);
        if (fx.fade < 32) ++fx.fade;
        return;
    }
    DispSqrRect(float(x), float(y), float(x + kPhotoW), float(y + kPhotoH), 0, 0, 0, 0, 128);
    // Here `alpha` sets the brightness, not the opacity: 0 gives colour 64 and 100 gives 255.
    // Larger values are clamped.
    FrozenPhoto(x, y, 64 + alpha * 191 / 100, 128);
    // Cleared on every panel call, so both read 0 whenever no blur is drawn.
    fx.strength = fx.contrast = 0;
    if (mode == 1 && fx.blur > 0) {
        // The angle runs in whole degrees from 90 down. With a length of 59 the first frame gives
        // strength 80 and contrast 160, the last one 1 degree and strength 1.
        const float s = std::sin(float(fx.blur * 90 / std::max(fx.blur_len, 1)) * 3.14159265f / 180.0f);
        fx.strength = int(s * 80.0f);
        fx.contrast = int(s * 160.0f);
        // Once the count reaches 0, mode 1 draws the same as mode 2.
        --fx.blur;
        // The blur: the photo again at small offsets, as strong as the curve.
        for (int d = -1; d <= 1; d += 2) FrozenPhoto(x + 2 * d, y + 2 * d, 128, fx.strength / 2);
    }
    // A last pass at half brightness and half alpha pulls the whole photo darker, the blurred
    // copies included.
    FrozenPhoto(x, y, 64, 64);
}

void DrawPhotoFrame(int x, int y) {
    struct Piece {
        int16_t u, v, w, h, x, y, rot;
    };
    // Four corners come first, then the edges in lengths that meet without a gap: along the top 12
    // + 124 = 136, 136 + 112 = 248 and 248 + 124 = 372, where the right corner starts. Turned
    // pieces run on from their pivot, so the bottom edge goes leftwards from 372, the left edge
    // upwards from 246 and the right edge downwards from 10.
    static const Piece pieces[14] = {
        {1, 49, 14, 14, -2, -4, 0},     {17, 49, 14, 14, -2, 246, 0},    {33, 49, 14, 14, 372, -4, 0},
        {49, 49, 14, 14, 372, 246, 0},  {1, 1, 124, 14, 12, -4, 0},      {1, 17, 112, 14, 136, -4, 0},
        {1, 1, 124, 14, 372, 260, 180}, {1, 17, 112, 14, 248, 260, 180}, {1, 33, 124, 14, 248, -4, 0},
        {1, 33, 124, 14, 136, 260, 180}, {1, 1, 124, 14, -2, 246, 270}, {1, 17, 112, 14, -2, 122, 270},
        {1, 1, 124, 14, 386, 10, 90},   {1, 17, 112, 14, 386, 134, 90},
    };
    const int tex = GetPhotoModeWrk()->GetMode() == 0 ? 6 : 8;
    LangTexSend(tex);
    const uint64_t tex0 = LangTexGetTex0(tex);
    if (tex0 == 0) return;
    for (const Piece& p : pieces) {
        const SPRT_DAT2 d{tex0, float(p.u), float(p.v), float(p.u + p.w), float(p.v + p.h), float(p.w), float(p.h),
                          float(x + p.x), float(y + p.y), 0, 128};
        DISP_SPRT2 s;
        CopySprDToSpr2(&s, &d);
        // Turned about the piece's top left corner, which stays in place.
        s.rot = float(p.rot);
        s.rot_cx = float(x + p.x);
        s.rot_cy = float(y + p.y);
        DispSprD2(&s);
    }
}

void DrawPhotoHinttex(int x, int y, int w, int h, int alpha, const void* hint_file, int variant, int dim) {
    if (hint_file == nullptr) return;
    const int option = GetOptionWrk()->brightness;
    // Above brightness 6 a black rectangle goes behind the hint to hold its contrast. At 7 the
    // factor is 1280 / 100 = 12, so alpha 128 gives 128 x 12 / 102 = 15.
    if (dim && option > 6) {
        const int a = alpha * uint8_t((option * 1280 - 7680) / 100) / 102;
        DispSqrRect(float(x), float(y), float(x + w), float(y + h), 0, 0, 0, 0, Byte(a));
    }
    // The picture goes where its file places it; a file the check refuses
    // gives no texture and draws nothing.
    const uint64_t tex0 = GetTex0RegTM(hint_file, 0);
    if (tex0 == 0) return;
    MakeTim2Direct(hint_file, 0, -1);
    // The fixed alpha sits in bits 32 to 39 of the blend register. Bit 4 of `variant` is tested
    // later and so wins over bit 1.
    uint64_t blend = variant & 1 ? kAlphaFix | uint64_t(Byte(alpha)) << 32 : kAlphaOver;
    if (variant & 4) blend = kAlphaAdd;
    if (variant & 2) {
        // The four copies close in as alpha rises: 3 pixels apart from the centre at alpha 0, 1.5
        // at 64 and 0 at 128, where they coincide.
        const float o = (1.0f - float(alpha) / 128.0f) * 3.0f;
        static const int dirs[4][2] = {{-1, -1}, {1, 1}, {-1, 1}, {1, -1}};
        for (const auto& d : dirs)
            Sprite(tex0, 0, 0, float(kPhotoW), float(kPhotoH), float(x) + o * float(d[0]), float(y) + o * float(d[1]),
                   float(w), float(h), 128, alpha / 3, blend);
    } else {
        Sprite(tex0, 0, 0, float(kPhotoW), float(kPhotoH), float(x), float(y), float(w), float(h), 128, alpha, blend);
    }
}
