/*
 * Loads TIM2 pictures by file number, uploads them to GS memory and draws them as sprites, alone
 * or as two-slot fades. A picture goes from Load through IsReady to Draw, which patches its TEX0,
 * uploads it and then builds the sprite. MENU_PIC shows slot[cur] and brings the next picture in
 * through slot[cur ^ 1]: Step turns a request into a load, starts the counter once that load is
 * ready and swaps the slots when the counter runs out. TITLE_MENU_OBJ runs the same countdown on
 * bare ids, with nothing to load.
 */
#include "game/2d/menu_draw_tex.h"

#include <algorithm>
#include <cstring>

#include "game/2d/g2d_draw.h"
#include "game/2d/tim2.h"
#include "game/file/file_cache.h"
#include "game/file/fileload.h"
#include "game/file/filetable.h"
#include "game/system/heap.h"
#include "vantor/vantor_log.h"

namespace {

constexpr int kNoFile = -1;
// Unlike an unset slot, this counts as set and ready, so a picture can fade out to nothing.
constexpr int kNoPicture = -2;

// The shared menu-picture upload area.
constexpr uint64_t kPixelBlock = 0x2CC4;
constexpr uint64_t kClutBlock = 0x2BC0;
// Under the field layout below it names the same upload area: the low 14 bits are 0x2CC4 and the
// 14 bits from bit 37 are 0x2BC0.
constexpr uint64_t kSetVramTex0 = 0x200578066932ACC4;

constexpr uint64_t kTestAlways = 0x30003;
constexpr uint64_t kTestGreater = 0x3000D;  // alpha greater than the reference in bits 4-11
constexpr uint64_t kAddFixed = 0x68;        // source times a fixed factor added
constexpr uint64_t kBlendFixed = 0x64;      // blend by a fixed factor

// TEX0 fields.
constexpr int kTbwShift = 14, kTwShift = 26, kTccShift = 34, kCbpShift = 37, kCldShift = 61;
// These are the fields FixTex0 replaces; TCC needs no mask because it is a single bit that is only
// ever set.
constexpr uint64_t kTbpMask = 0x3FFF, kTbwMask = uint64_t{0x3F} << kTbwShift, kCbpMask = uint64_t{0x3FFF} << kCbpShift;
constexpr uint64_t kCldMask = uint64_t{7} << kCldShift;

bool IsRealFile(int file) { return file != kNoFile && file != kNoPicture; }

// The first picture's TEX0 inside the file, or null.
uint8_t* PictureTex0(void* file) {
    auto* picture = static_cast<uint8_t*>(Tim2GetFirstPicture(file));
    // In a TIM2 picture header the GS TEX0 value sits 24 bytes in, behind the sizes, format bytes,
    // width and height.
    return picture ? picture + 24 : nullptr;
}

uint64_t TestWithReference(int reference) {
    // The clamp keeps the reference inside its eight bits, since the glow in DrawSlot asks for
    // values down to -8. A reference of 128 gives 0x3080D.
    return kTestGreater | static_cast<uint64_t>(std::clamp(reference, 0, 255)) << 4;
}

// The fade's value for a counter clamped to the fade's length.
uint8_t FadeValue(int counter, int frames, uint8_t from, uint8_t to) {
    // The counter runs down, so the value starts at `to` and ends at `from`: with 0, 128 and 8
    // frames, counter 8 gives 128, 4 gives 64 and 0 gives 0. The added half rounds to the nearest
    // integer.
    if (counter < 0) return to;
    if (frames <= 0) return from;
    const int c = std::min(counter, frames);
    const float value = static_cast<float>(to - from) * static_cast<float>(c) / static_cast<float>(frames) +
                        static_cast<float>(from) + 0.5f;
    return static_cast<uint8_t>(value);
}

}  // namespace

// ---- Menu_DrawTex ---------------------------------------------------------------

Menu_DrawTex::Menu_DrawTex()
    : buf(nullptr), file(kNoFile), load_id(-1), u(0), v(0), w(255), h(255), alpha_reg(0x44), test(kTestAlways),
      fix_tex0(0) {}

Menu_DrawTex::~Menu_DrawTex() { FreeBuffer(); }

void Menu_DrawTex::FreeBuffer() {
    // The load has to be cancelled before the buffer goes, or it could still write into freed
    // memory.
    if (load_id != -1 && !IsLoadEnd(load_id)) FileLoadCancel(load_id, nullptr, nullptr);
    if (buf) heapCtrlFree(GetSystemHeapWrkP(), buf);
}

// Expects an unset object, because an earlier buffer is not freed here. The file number is stored
// before anything can fail, so a picture that could not be loaded still counts as set and is not
// asked for again.
void Menu_DrawTex::Load(int n) {
    file = n;
    if (n == kNoPicture) return;
    const int size = GetFileSize(n);
    if (size <= 0) {
        FileLoadNoteAbsent(n);
        return;
    }
    buf = heapCtrlMalloc(GetSystemHeapWrkP(), size);
    if (!buf) {
        Vantor_LogPrintf("Menu_DrawTex: no room for picture file %d (%d bytes); not shown\n", n, size);
        return;
    }
    load_id = LoadReq(n, buf);
    if (load_id == -1) {
        heapCtrlFree(GetSystemHeapWrkP(), buf);
        buf = nullptr;
    }
}

void Menu_DrawTex::Release() {
    FreeBuffer();
    // Forgetting the buffer keeps the destructor from freeing it a second time.
    Clear();
}

// A picture that was never asked for (its file absent or empty, no room for
// it, or its request refused) has nothing to wait for: it is ready and draws
// nothing.
int Menu_DrawTex::IsReady() {
    if (file == kNoFile) return 0;
    if (file == kNoPicture || load_id == -1) return 1;
    return IsLoadEnd(load_id) ? 1 : 0;
}

void Menu_DrawTex::Clear() {
    buf = nullptr;
    file = kNoFile;
    load_id = -1;
}

void Menu_DrawTex::FixTex0() {
    uint8_t* at = buf ? PictureTex0(buf) : nullptr;
    if (!at) return;
    uint64_t tex0;
    std::memcpy(&tex0, at, sizeof tex0);
    // TW holds the width as a power of two and TBW counts units of 64 pixels: TW 8 means 256
    // pixels and TBW 4, while TW 5 means 32 pixels and is raised to 1. TW itself stays as it is,
    // so running this before each draw gives the same result.
    const uint64_t width = uint64_t{1} << (tex0 >> kTwShift & 0xF);
    const uint64_t tbw = std::max<uint64_t>(width / 64, 1);
    tex0 &= ~(kTbpMask | kTbwMask | kCbpMask | kCldMask);
    tex0 |= kPixelBlock | tbw << kTbwShift | kClutBlock << kCbpShift | uint64_t{1} << kTccShift |
            uint64_t{1} << kCldShift;
    std::memcpy(at, &tex0, sizeof tex0);
}

// Only the buffer is checked, not IsReady, so the load must have ended before this is called.
void Menu_DrawTex::SetVram() {
    uint8_t* at = buf ? PictureTex0(buf) : nullptr;
    if (!at) return;
    std::memcpy(at, &kSetVramTex0, sizeof kSetVramTex0);
    MakeTim2SendPacket_3Dpkt(buf, 0, static_cast<int>(kPixelBlock), static_cast<int>(kClutBlock));
}

void Menu_DrawTex::Draw(int x, int y, int z, int pri, uint8_t r, uint8_t g, uint8_t b, uint8_t alpha, int rot) {
    // The buffer test matters because a failed load also reports ready.
    if (!IsRealFile(file) || !IsReady() || !buf) return;
    SPRT_DAT data{};
    data.u = static_cast<uint16_t>(u), data.v = static_cast<uint16_t>(v);
    data.w = static_cast<uint16_t>(w), data.h = static_cast<uint16_t>(h);
    data.x = x, data.y = y;
    data.pri = static_cast<uint32_t>(pri);
    data.alpha = alpha;
    data.filter = 1;
    DISP_SPRT sprite;
    CopySprDToSpr(&sprite, &data);
    // The order counts: TEX0 is patched first, then the picture is uploaded, and only then is the
    // register value read for the sprite, so that all three agree on the place in GS memory.
    if (fix_tex0) FixTex0();
    MakeTim2SendPacket_3Dpkt(buf, 0, -1, -1);
    sprite.tex0 = GetTex0RegTM(buf, 0);
    sprite.test = test;
    sprite.alpha_reg = alpha_reg;
    sprite.r = r, sprite.g = g, sprite.b = b;
    sprite.z = static_cast<uint32_t>(z);
    if (rot != 0) {
        sprite.rot = static_cast<float>(rot);
        sprite.rot_cx = static_cast<float>(x);
        sprite.rot_cy = static_cast<float>(y);
    }
    DispSprD(&sprite);
}

// ---- Menu_DrawTexMulti -------------------------------------------------------------

Menu_DrawTexMulti::~Menu_DrawTexMulti() {
    // The buffer is the cache's: the base destructor must not free it.
    if (buf) file_cache.Release(file);
    Clear();
}

void Menu_DrawTexMulti::Load(int n) {
    file = n;
    // load_id stays -1 for cached pictures; a null buffer is what tells IsReady that the cache
    // refused.
    if (n != kNoPicture) buf = file_cache.Req(n);
}

void Menu_DrawTexMulti::Release() {
    // The cache is addressed by file number, so this must come before Clear resets it.
    if (buf) file_cache.Release(file);
    Clear();
}

// As for one's own buffer: a picture the file cache refused (absent, or no
// room) is ready and draws nothing.
int Menu_DrawTexMulti::IsReady() {
    if (file == kNoFile) return 0;
    if (file == kNoPicture || !buf) return 1;
    return file_cache.IsLoaded(file) ? 1 : 0;
}

// ---- MENU_PIC ----------------------------------------------------------------------

MENU_PIC::MENU_PIC(int multi)
    : cur(0), alpha_from(0), alpha_to(128), scale(1.0f), alpha_reg(0x44), fixed_alpha(0), mode(0), x(0), y(0), z(0),
      pri(0), r(0x80), g(0x80), b(0x80), u(0), v(0), w(255), h(255), rot(0), request(-1), counter(-1), frames(8),
      auto_run(0), release_delay(0) {
    for (Menu_DrawTex*& s : slot) {
        s = multi ? new Menu_DrawTexMulti : new Menu_DrawTex;
        s->fix_tex0 = 1;
    }
}

MENU_PIC::~MENU_PIC() {
    for (Menu_DrawTex* s : slot) delete s;
}

int MENU_PIC::Step() {
    // Counts down to the release of the picture left behind by a cut fade; a delay of 1 ends at
    // the next Step.
    if (release_delay > 0 && --release_delay == 0 && slot[cur ^ 1]->IsSet()) slot[cur ^ 1]->Release();

    if (request != -1) {
        Menu_DrawTex* shown = slot[cur];
        Menu_DrawTex* incoming = slot[cur ^ 1];
        if (shown->IsFile(request)) {
            if (counter < 0) {
                if (incoming->IsSet()) incoming->Release();
            } else {
                // Going back to the shown picture turns the fade round without a jump. With 8
                // frames, alphas 0 to 128 and counter 6, the shown picture is at 96 and the
                // incoming one at 32; after the swap the counter is 2 and both pictures keep those
                // alphas.
                cur ^= 1;
                counter = frames - counter;
            }
            request = -1;
        } else if (incoming->IsFile(request)) {
            request = -1;
        } else {
            if (counter >= 0) {
                counter = -1;
                cur ^= 1;
                if (release_delay == 0) release_delay = 1;
            } else if (incoming->IsSet()) {
                incoming->Release();
            }
            // After a cut the old picture waits for its delayed release; a
            // slot without one (the cut fade came in over nothing) takes the
            // request at once, and no release is left pending for it.
            Menu_DrawTex* target = slot[cur ^ 1];
            if (!target->IsSet()) {
                target->Load(request);
                request = -1;
                release_delay = 0;
            }
        }
    }

    // Requests are served even without auto_run; only the countdown is then left to the caller.
    if (!auto_run) return 0;
    if (counter < 0) {
        Menu_DrawTex* incoming = slot[cur ^ 1];
        // A fade does not start until the incoming picture is ready, so a slow load keeps the old
        // one on screen.
        if (!incoming->IsSet() || !incoming->IsReady()) return 0;
        counter = frames;
    }
    // The swap comes at the Step that finds the counter at 0, so 8 frames take nine Steps, 8 down
    // to -1.
    const bool last = counter == 0;
    counter -= 1;
    if (last) {
        cur ^= 1;
        if (slot[cur ^ 1]->IsSet()) slot[cur ^ 1]->Release();
    }
    return 1;
}

uint8_t MENU_PIC::GetFade() const { return FadeValue(counter, frames, alpha_from, alpha_to); }

int MENU_PIC::IsNextReady() { return slot[cur ^ 1]->IsReady(); }

int MENU_PIC::CutFade() {
    if (counter < 0) return 0;
    cur ^= 1;
    counter = -1;
    // After the swap the old picture sits in the incoming slot, and the next Step releases it
    // before its auto_run part looks there.
    if (release_delay == 0) release_delay = 1;
    return 1;
}

void MENU_PIC::Draw() { DrawSlot(false); }

void MENU_PIC::DrawNext() { DrawSlot(true); }

void MENU_PIC::DrawSlot(bool incoming) {
    Menu_DrawTex* s = slot[incoming ? cur ^ 1 : cur];
    s->u = u, s->v = v, s->w = w, s->h = h;
    if (!s->IsReady()) return;
    const bool fading = counter >= 0;
    auto draw = [&](int alpha, uint64_t alpha_value, uint64_t test) {
        s->alpha_reg = alpha_value;
        s->test = test;
        s->Draw(x, y, z, pri, r, g, b, static_cast<uint8_t>(alpha), rot);
    };

    if (mode != 1) {
        // The two alphas add up to alpha_to: at a fade of 96 out of 128 the incoming picture gets
        // 32. With no fade running it gets 0.
        const int fade = incoming ? (fading ? alpha_to - GetFade() : 0) : GetFade();
        const int alpha = std::min(static_cast<int>(static_cast<float>(fade) * scale), 255);
        if (alpha < 0) return;
        // The fixed factor lies in the upper half of the register, so an alpha of 64 gives
        // 0x4000000064.
        draw(alpha, fixed_alpha ? uint64_t(alpha) << 32 | kBlendFixed : alpha_reg, kTestAlways);
        return;
    }

    const int full = std::clamp(static_cast<int>(128.0f * scale), 0, 255);
    if (!fading) {
        // At rest the shown picture loses only its pixels of alpha 0, while the incoming one keeps
        // only those above alpha_to.
        draw(full, alpha_reg, TestWithReference(incoming ? alpha_to : 0));
        return;
    }
    // A glow along the dissolving edge: four additive copies a little behind
    // the picture's own threshold.
    for (int i = 0; i < 4; ++i) {
        // At scale 1 and a fade of 64 the copies use thresholds 56, 60, 64 and 68 with strengths
        // 128, 64, 42 and 32.
        draw(full, uint64_t(full / (i + 1)) << 32 | kAddFixed, TestWithReference(GetFade() + 4 * i - 8));
    }
    // As the fade value falls, the threshold of the shown picture rises and eats it away, while
    // that of the incoming picture drops and lets more of it through.
    draw(full, alpha_reg, TestWithReference(incoming ? GetFade() : alpha_to - GetFade()));
}

// ---- TITLE_MENU_OBJ ------------------------------------------------------------------

TITLE_MENU_OBJ::TITLE_MENU_OBJ()
    : item{-1, -1}, cur(0), alpha_from(0), alpha_to(128), scale(1.0f), counter(-1), frames(8), auto_run(0) {}

// Fade length, alphas, scale and auto_run keep their settings.
void TITLE_MENU_OBJ::Reset() {
    cur = 0;
    counter = -1;
    item[0] = item[1] = -1;
}

void TITLE_MENU_OBJ::SetItem(int id) {
    if (item[cur] == id) {
        if (counter >= 0) {
            // Same reversal as in MENU_PIC::Step: both items keep their current alpha.
            cur ^= 1;
            counter = frames - counter;
        }
        return;
    }
    if (item[cur ^ 1] == id) return;
    if (counter >= 0) {
        cur ^= 1;
        counter = -1;
    }
    item[cur ^ 1] = id;
    // An id needs no loading, so the fade starts at once; without auto_run the counter then waits
    // for the caller.
    counter = frames;
}

int TITLE_MENU_OBJ::Step() {
    if (!auto_run || counter < 0) return 0;
    const bool last = counter == 0;
    counter -= 1;
    if (last) {
        cur ^= 1;
        item[cur ^ 1] = -1;
    }
    return 1;
}

uint8_t TITLE_MENU_OBJ::GetFade() const { return FadeValue(counter, frames, alpha_from, alpha_to); }

int TITLE_MENU_OBJ::CutFade() {
    if (counter < 0) return 0;
    cur ^= 1;
    counter = -1;
    return 1;
}

void TITLE_MENU_OBJ::ClearSlot(int i) {
    if (i == 0 || i == 1) item[i] = -1;
}

// The index is the fixed slot number, not shown or incoming; which of the two it means depends on
// cur. No fade is started.
void TITLE_MENU_OBJ::SetSlot(int i, int id) {
    if (i == 0 || i == 1) item[i] = id;
}

int TITLE_MENU_OBJ::IsSlot(int i, int id) const { return (i == 0 || i == 1) && item[i] == id ? 1 : 0; }
