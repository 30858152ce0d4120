/*
 * Turns byte-coded game text into glyph quads, line widths and page counts. A message is found
 * through offset tables in the loaded text file, TextWalk decodes it code by code, and the
 * printers act on each code while a DISP_STR carries the position and colour along. SetMsgFont is
 * the one place where glyphs are drawn, once as a GS packet and once through the renderer. The
 * current colour, the subtract mode and the page record are shared by all callers, so the mode
 * must be set before SetFontEnv, and the environment before PrintMsg.
 */
#include "game/2d/message.h"

#include <cstring>

#include "game/2d/font.h"
#include "game/2d/g2d_draw.h"
#include "game/file/fileload.h"
#include "game/file/filetable.h"
#include "game/graph3d/gs_reg.h"
#include "game/system/mc_ctrl.h"
#include "game/system/sys_wrk.h"
#include "ps2/libgraph.h"
#include "vantor/vantor_memory.h"
#include "vantor/vantor_renderer.h"

#include <SDL3/SDL_log.h>

// One record for all messages: the message last printed by page, the page it shows, and wait,
// which is 1 when the shown page stopped at a page break and 0 when the text reached its end.
MSG_PAGE msg_page;

const uint8_t msg_col[MSG_COLOUR_CURRENT][3] = {
    {230, 230, 230}, {148, 144, 110}, {39, 26, 11},    {148, 123, 75},  {239, 228, 178}, {96, 89, 66},
    {247, 190, 95},  {141, 144, 84},  {239, 231, 211}, {0, 0, 0},       {170, 161, 122}, {35, 32, 16},
    {200, 200, 200}, {22, 16, 2},     {22, 16, 2},     {143, 133, 99},  {179, 162, 120}, {176, 167, 125},
    {144, 136, 92},  {216, 203, 175}, {237, 177, 113}, {212, 168, 116}, {241, 224, 155}, {126, 97, 65},
    {226, 205, 121}, {149, 144, 133}, {30, 30, 30},    {214, 154, 66},  {234, 217, 174}, {195, 164, 117},
    {80, 69, 56},    {233, 174, 80},  {30, 30, 30},    {236, 225, 167}, {255, 182, 66},  {206, 192, 153},
    {253, 230, 108}, {227, 71, 39},   {142, 180, 237}, {148, 231, 119}, {207, 132, 140}, {180, 130, 48},
    {255, 180, 127}, {255, 120, 117}, {143, 148, 215},
};

namespace {

constexpr GS_REG_SET font_env[3] = {
    {0x8000000044, GS_REG_ALPHA_1}, {0x100000141, GS_REG_TEX1_1}, {0, GS_REG_CLAMP_1}};
// Differs from font_env only in the blend: the glyph colour, scaled by its alpha, is taken away
// from the frame instead of mixed into it.
constexpr GS_REG_SET font_env_sub[3] = {{0x42, GS_REG_ALPHA_1}, {0x100000141, GS_REG_TEX1_1}, {0, GS_REG_CLAMP_1}};
constexpr GS_REG_SET font_env_z[2] = {{0x5000D, GS_REG_TEST_1}, {0xA000118, GS_REG_ZBUF_1}};

constexpr int kLineHeight = 24;
constexpr int kSlotDigitGlyph = 63;  // "0" of the inserted number
// The text buffer ends where the main font's data begins, so a text file larger than this would
// run into the font.
constexpr uint32_t kTextRoom = FONT_ADDR_MAIN - MSG_TEXT_ADDR;

constexpr uint64_t kPrimSprite = 0x156;  // sprite, textured, blended, texel coordinates
constexpr int kRegPrim = 0x00;
constexpr int kRegRgbaq = 0x01;
constexpr int kRegUv = 0x03;
constexpr int kRegXyz2 = 0x05;

uint8_t cur_r = 255, cur_g = 255, cur_b = 255;
bool subtract_mode = false;
// Bounds every lookup and walk in the text file; while it is 0, GetMsgDataAddr finds nothing.
uint32_t text_size = 0;

// ---- Walking the encoding ----------------------------------------------------------

enum class Kind { Glyph, Colour, CurrentColour, Skip, PageEnd, Number, NewLine, End };

struct Code {
    Kind kind;
    int bank;   // Glyph
    int value;  // glyph index, colour code or number argument
};

const uint8_t* TextBase() { return reinterpret_cast<const uint8_t*>(Vantor_GetHostPointer(MSG_TEXT_ADDR)); }

// Walks a text code by code. A text inside the text file (or at its very
// end) ends at the file's end; one made by the program is trusted to end
// with 0xFF or 0xFB.
class TextWalk {
public:
    explicit TextWalk(const uint8_t* text) : p_(text) {
        const uint8_t* base = TextBase();
        const auto at = reinterpret_cast<uintptr_t>(text);
        const auto from = reinterpret_cast<uintptr_t>(base);
        if (base && at >= from && at - from <= text_size) end_ = base + text_size;
    }

    const uint8_t* At() const { return p_; }

    // Operand bytes are checked against the limit before they are read. Callers must stop at End,
    // since after a 0xFF the position is already past the text.
    Code Next() {
        if (!p_ || !Has(1)) return Finish();
        const uint8_t b = p_[0];
        // One byte picks a glyph of bank 0, while 0xF0 to 0xF8 pick bank 1 to 9 and take the glyph
        // from the next byte: F0 05 is glyph 5 of bank 1. An index outside the font becomes Skip
        // but still uses up its bytes, so the codes after it stay in step.
        if (b <= 0xEF) return Take(1, b < FONT_GLYPHS ? Code{Kind::Glyph, 0, b} : Code{Kind::Skip, 0, 0});
        if (b <= 0xF8) {
            if (!Has(2)) return Finish();
            const int glyph = p_[1];
            return Take(2, glyph < FONT_GLYPHS ? Code{Kind::Glyph, b - 0xEF, glyph} : Code{Kind::Skip, 0, 0});
        }
        switch (b) {
        case 0xF9: return Take(1, {Kind::CurrentColour, 0, 0});
        case 0xFA: return Has(3) ? Take(3, {Kind::Skip, 0, 0}) : Finish();
        case 0xFB: return Take(1, {Kind::PageEnd, 0, 0});
        case 0xFC: return Has(2) ? Take(2, {Kind::Number, 0, p_[1]}) : Finish();
        case 0xFD:
            if (!Has(2)) return Finish();
            // The value equal to MSG_COLOUR_CURRENT is let through as well; MsgColChange turns it
            // into the current colour.
            return Take(2, p_[1] <= MSG_COLOUR_CURRENT ? Code{Kind::Colour, 0, p_[1]} : Code{Kind::Skip, 0, 0});
        case 0xFE: return Take(1, {Kind::NewLine, 0, 0});
        default: return Take(1, {Kind::End, 0, 0});
        }
    }

private:
    bool Has(size_t n) const { return !end_ || static_cast<size_t>(end_ - p_) >= n; }
    Code Take(size_t n, Code c) {
        p_ += n;
        return c;
    }
    // The text runs out without its end code: it ends here.
    Code Finish() {
        if (end_) p_ = end_;
        return {Kind::End, 0, 0};
    }

    const uint8_t* p_;
    const uint8_t* end_ = nullptr;
};

// The digits (most significant first) of the number an 0xFC code inserts.
int InsertedDigits(int argument, int digits[10]) {
    // Argument 0 inserts the memory card port counted from 1; other arguments insert 0.
    int value = argument == 0 ? GetAccessMemoryCardPort() + 1 : 0;
    if (value < 0) value = 0;
    int reversed[10], n = 0;
    // The body runs at least once so that 0 yields one digit. Digits come out lowest first, 120 as
    // 0, 2, 1, and are turned round below.
    do {
        reversed[n++] = value % 10;
        value /= 10;
    } while (value > 0 && n < 10);
    for (int i = 0; i < n; ++i) digits[i] = reversed[n - 1 - i];
    return n;
}

// Has to measure the same glyphs DrawInserted draws, or aligned lines holding a number would be
// misplaced.
int InsertedWidth(int argument) {
    int digits[10];
    const int n = InsertedDigits(argument, digits);
    int width = 0;
    for (int i = 0; i < n; ++i) width += GetFontSize(0, kSlotDigitGlyph + digits[i]);
    return width;
}

// Draws the inserted number at the record's position, advancing it.
void DrawInserted(DISP_STR* str, int argument) {
    int digits[10];
    const int n = InsertedDigits(argument, digits);
    for (int i = 0; i < n; ++i) {
        SetMsgFont(str, 0, kSlotDigitGlyph + digits[i]);
        str->x += GetFontSize(0, kSlotDigitGlyph + digits[i]) + str->x_gap;
    }
}

void SetCurrentColour(DISP_STR* str) {
    str->r = cur_r;
    str->g = cur_g;
    str->b = cur_b;
}

int Aligned(int x, const uint8_t* text, int align) {
    if (align == 1) return x - MsgGetLineWidth(text, nullptr);
    if (align == 2) return x - MsgGetLineWidth(text, nullptr) / 2;
    return x;
}

uint64_t Xyz(int x, int y, uint32_t z) {
    // GS positions have 4 fraction bits, and the offsets put the middle of the 640 x 448 frame at
    // 2048: x 0 becomes 1728 * 16 = 0x6C00, and x 320 becomes 0x8000.
    const auto wx = static_cast<uint64_t>((x + 1728) * 16) & 0xFFFF;
    const auto wy = static_cast<uint64_t>((y + 1824) * 16) & 0xFFFF;
    return wx | wy << 16 | uint64_t{z} << 32;
}

uint64_t Uv(int u, int v) { return static_cast<uint64_t>(u * 16 & 0x3FFF) | static_cast<uint64_t>(v * 16 & 0x3FFF) << 16; }

// One digit of the number printers.
void PrintDigit(int digit, int x, int y, int colour, int alpha, int pri, int style) {
    // The digit becomes a one-glyph text so that it takes the ordinary print path. The 0xFF is
    // required, because a text outside the text file has no other limit. Digit 7 is glyph 60 in
    // style 0 and 70 in style 1.
    uint8_t text[2] = {0, 0xFF};
    if (style == 0) text[0] = static_cast<uint8_t>(53 + digit);
    if (style == 1) text[0] = static_cast<uint8_t>(63 + digit);
    DISP_STR str;
    MsgDispStrInit(&str, text, x, y, colour, alpha, pri, 0, 0);
    PrintMsgZ(&str, 0);
}

// The line printers: the blend environment, the depth one when asked, then
// the first line aligned.
int PrintFirstLine(const uint8_t* text, int x, int y, int colour, int alpha, int pri, int x_gap, int y_gap, int align,
                   bool depth) {
    SetFontEnv();
    if (depth) SetFontEnvZ();
    DISP_STR str;
    MsgDispStrInit(&str, text, x, y, colour, alpha, pri, x_gap, y_gap);
    // Alignment measures the text and shifts x, so it must follow the init that stores both.
    MsgSetArrange(&str, align);
    PrintMsg(&str, 1);
    return 1;
}

}  // namespace

void MsgInit() {
    MsgReset();
    SetCurColorRGB(255, 255, 255);
}

void MsgReset() {
    subtract_mode = false;
    msg_page = MSG_PAGE{nullptr, 0, 0};
}

void LangDataLoadReq() {
    const int file = MSG_TEXT_FILE + GetSysWrk()->GetLanguage();
    const int size = GetFileSize(file);
    // The sign is tested first, since a negative size would turn into a huge unsigned one.
    if (size < 0 || static_cast<uint32_t>(size) > kTextRoom) {
        SDL_LogWarn(SDL_LOG_CATEGORY_APPLICATION, "Vantor text: text file %d (%d bytes) does not fit its buffer", file,
                    size);
        // Without this the old size would stay in force after a refused load; with 0, lookups
        // return null.
        text_size = 0;
        return;
    }
    text_size = static_cast<uint32_t>(size);
    LoadReq(file, Vantor_GetHostPointer(MSG_TEXT_ADDR));
}

void MsgSetTextSize(uint32_t bytes) { text_size = bytes < kTextRoom ? bytes : kTextRoom; }

const uint8_t* GetMsgDataAddr(int group, int number) {
    const uint8_t* base = TextBase();
    if (!base || group < 0 || number < 0) return nullptr;
    // Offsets count from the start of the file. The word at 4 * group gives the group's table, and
    // the word at table + 4 * number gives the message: for group 2, number 3 and a table at
    // 0x100, the words read are at 8 and 0x10C. The sums are 64-bit, so they cannot wrap past the
    // size check.
    auto word = [&](uint64_t at, uint32_t* out) {
        if (at + 4 > text_size) return false;
        std::memcpy(out, base + at, 4);
        return true;
    };
    uint32_t table = 0, message = 0;
    if (!word(4 * uint64_t(group), &table) || !word(table + 4 * uint64_t(number), &message)) return nullptr;
    return message < text_size ? base + message : nullptr;
}

void SetCurColorRGB(uint8_t r, uint8_t g, uint8_t b) {
    cur_r = r;
    cur_g = g;
    cur_b = b;
}

void MsgSetSubtractMode(int on) { subtract_mode = on != 0; }

// A colour outside the table leaves the record's colour as it was.
void MsgColChange(DISP_STR* str, int colour) {
    if (colour == MSG_COLOUR_CURRENT) {
        SetCurrentColour(str);
    } else if (colour >= 0 && colour < MSG_COLOUR_CURRENT) {
        MsgSetColorRGB(str, msg_col[colour][0], msg_col[colour][1], msg_col[colour][2]);
    }
}

void MsgSetColorRGB(DISP_STR* str, uint8_t r, uint8_t g, uint8_t b) {
    str->r = r;
    str->g = g;
    str->b = b;
}

void CopyStrDToStr(DISP_STR* str, const STR_DAT* data) {
    static_cast<STR_DAT&>(*str) = *data;
    str->x_gap = str->y_gap = str->count = str->spare = 0;
}

void MsgDispStrInit(DISP_STR* str, const uint8_t* text, int x, int y, int colour, int alpha, int pri, int x_gap,
                    int y_gap) {
    *str = DISP_STR{};
    str->text = text;
    str->x = x;
    str->y = y;
    // Set first so that a colour code MsgColChange ignores falls back to the current colour.
    SetCurrentColour(str);
    MsgColChange(str, colour);
    str->alpha = static_cast<uint32_t>(alpha);
    // Only the low 8 bits are kept, so pri 0 to 15 give 0 to 240 and 16 wraps round to 0.
    str->pri = static_cast<uint32_t>(pri * 16) & 0xFF;
    str->x_gap = x_gap;
    str->y_gap = y_gap;
}

void MsgSetArrange(DISP_STR* str, int align) { str->x = Aligned(str->x, str->text, align); }

// The mode is read at this moment, whereas SetMsgFont reads it per glyph; changing it between the
// two would pair one mode's blend with the other's colours.
void SetFontEnv() { SetGsRegsCached(subtract_mode ? font_env_sub : font_env, 3, 1); }

void SetFontEnvZ() { SetGsRegsCached(font_env_z, 2, 1); }

// Leaves the position alone; the caller advances x by the glyph's width.
void SetMsgFont(const DISP_STR* str, int bank, int glyph) {
    // Must come before the bank is used as an index below.
    if (!FontIsGlyph(bank, glyph)) return;
    sceGsTex0 tex0;
    std::memcpy(&tex0, &font_bank_tex0[bank], sizeof tex0);
    Vantor_RendererSetFontTexture(bank, &tex0);

    uint8_t r = static_cast<uint8_t>(str->r), g = static_cast<uint8_t>(str->g), b = static_cast<uint8_t>(str->b);
    if (subtract_mode) {
        // Subtracting the complement keeps the sense of the colour: 255 takes nothing from the
        // frame, and 0 takes the most.
        r = static_cast<uint8_t>(255 - r);
        g = static_cast<uint8_t>(255 - g);
        b = static_cast<uint8_t>(255 - b);
    }
    const auto a = static_cast<uint8_t>(str->alpha);
    // A larger pri gives a smaller depth: 0 becomes 0xFFFFF and 16 becomes 0xFFFEF.
    const uint32_t z = 0xFFFFF - (str->pri & 0xFFFFF);
    const int u = FONT_GLYPH_SIZE * (glyph % FONT_GLYPHS_PER_ROW);
    const int v = FONT_GLYPH_SIZE * (glyph / FONT_GLYPHS_PER_ROW);
    const int x = str->x, y = str->y;

    const uint64_t rgbaq = uint64_t{r} | uint64_t{g} << 8 | uint64_t{b} << 16 | uint64_t{a} << 24 |
                           uint64_t{0x3F800000} << 32;
    // The order matters: a write to XYZ2 issues a vertex with the colour and texel position set
    // before it, and the second vertex completes the sprite. The upper half of rgbaq is 1.0 as a
    // float.
    const GS_REG_SET packet[7] = {
        {font_bank_tex0[bank], GS_REG_TEX0_1},
        {kPrimSprite, kRegPrim},
        {rgbaq, kRegRgbaq},
        {Uv(u, v), kRegUv},
        {Xyz(x, y, z), kRegXyz2},
        {Uv(u + FONT_GLYPH_SIZE, v + FONT_GLYPH_SIZE), kRegUv},
        {Xyz(x + FONT_GLYPH_SIZE, y + FONT_GLYPH_SIZE, z), kRegXyz2},
    };
    G2dAdPacket(packet, 7);

    const float x0 = static_cast<float>(x), y0 = static_cast<float>(y);
    const float x1 = x0 + FONT_GLYPH_SIZE, y1 = y0 + FONT_GLYPH_SIZE;
    const float u0 = static_cast<float>(u), v0 = static_cast<float>(v);
    const float u1 = u0 + FONT_GLYPH_SIZE, v1 = v0 + FONT_GLYPH_SIZE;
    const float xy[8] = {x0, y0, x1, y0, x0, y1, x1, y1};
    const float uv[8] = {u0, v0, u1, v0, u0, v1, u1, v1};
    // The depth has to be set before the quad is drawn. The filter comes from the cached TEX1
    // value, which SetFontEnv writes.
    Vantor_RendererSetGs2dDepth(static_cast<int32_t>(z));
    Vantor_RendererDrawFontQuadTex0(bank, &tex0, GetGsRegCached(GS_REG_TEX1_1), xy, uv, r, g, b, a);
}

// Draws until the page or text ends, or up to the first line break if one_line is set. Position
// and colour changes stay in the record.
int PrintMsg(DISP_STR* str, int one_line) {
    const int start_x = str->x;
    TextWalk walk(str->text);
    for (;;) {
        const Code c = walk.Next();
        switch (c.kind) {
        case Kind::Glyph:
            SetMsgFont(str, c.bank, c.value);
            str->x += GetFontSize(c.bank, c.value) + str->x_gap;
            break;
        case Kind::Number: DrawInserted(str, c.value); break;
        case Kind::CurrentColour: SetCurrentColour(str); break;
        case Kind::Colour: MsgColChange(str, c.value); break;
        case Kind::Skip: break;
        case Kind::NewLine:
            str->x = start_x;
            str->y += kLineHeight + str->y_gap;
            if (!one_line) break;
            // The record now stands at the start of the next line, so another call with it carries
            // on from there.
            str->text = walk.At();
            return str->count + 1;
        case Kind::PageEnd:
        case Kind::End:
            if (str->text) str->text = walk.At();
            return str->count + 1;
        }
    }
}

int PrintMsgZ(DISP_STR* str, int one_line) {
    SetFontEnv();
    SetFontEnvZ();
    return PrintMsg(str, one_line);
}

int PrintMsg_ArrangeOneLine(const uint8_t* text, int x, int y, int colour, int alpha, int pri, int x_gap, int y_gap,
                            int align) {
    return PrintFirstLine(text, x, y, colour, alpha, pri, x_gap, y_gap, align, true);
}

int MsgPrintData(const uint8_t* text, int x, int y, int colour, int alpha, int pri, int x_gap, int y_gap, int align) {
    return PrintFirstLine(text, x, y, colour, alpha, pri, x_gap, y_gap, align, false);
}

int MsgPrintPage(int group, int number, int x, int y, int colour, int alpha, int pri, int x_gap, int y_gap,
                 int align) {
    const uint8_t* message = GetMsgDataAddr(group, number);
    // A missing message returns before the page record is touched, so the page being shown is
    // kept.
    if (!message) return 1;
    DISP_STR str;
    MsgDispStrInit(&str, message, x, y, colour, alpha, pri, x_gap, y_gap);
    // Only the first line of the message is measured; later lines and pages start at the same x.
    MsgSetArrange(&str, align);
    const int start_x = str.x, start_y = str.y;
    FontTexSendVram();
    SetFontEnv();
    SetFontEnvZ();

    // Messages are told apart by address, so printing another one in between sends this one back
    // to page 0.
    if (message != msg_page.last) msg_page.page = 0;
    msg_page.last = message;

    int page = 0;
    // Each call walks from the beginning and draws only the chosen page. Colour codes on earlier
    // pages are still carried out, so the shown page opens in the right colour.
    TextWalk walk(message);
    for (;;) {
        const Code c = walk.Next();
        const bool shown = page == msg_page.page;
        if (shown) msg_page.wait = 2;
        switch (c.kind) {
        case Kind::Glyph:
            if (!shown) break;
            SetMsgFont(&str, c.bank, c.value);
            str.x += GetFontSize(c.bank, c.value) + str.x_gap;
            break;
        case Kind::Number:
            if (shown) DrawInserted(&str, c.value);
            break;
        case Kind::CurrentColour: SetCurrentColour(&str); break;
        case Kind::Colour: MsgColChange(&str, c.value); break;
        case Kind::Skip: break;
        case Kind::NewLine:
            str.x = start_x;
            str.y += kLineHeight + str.y_gap;
            break;
        case Kind::PageEnd:
            page += 1;
            // With page 1 shown, the first break makes page 1 and only resets the position; the
            // second makes page 2, which ends the shown page and sets wait.
            if (msg_page.page < page) {
                msg_page.wait = 1;
                return 1;
            }
            str.x = start_x;
            str.y = start_y;
            break;
        case Kind::End:
            // Steps back one page, never below 0. If a text closes each page with 0xFB, moving on
            // from its last page lands here with nothing to draw: wait 0 reports the end, and the
            // next call shows the last page again.
            msg_page.page = static_cast<int8_t>(msg_page.page > 0 ? msg_page.page - 1 : 0);
            msg_page.wait = 0;
            return 1;
        }
    }
}

void MsgPrintPageZ(int group, int number, int x, int y, int colour, int alpha, int pri, int x_gap, int y_gap) {
    MsgPrintPage(group, number, x, y, colour, alpha, pri, x_gap, y_gap, 0);
}

// next receives the start of the following line, or null after the last one, so a caller can loop
// over the lines of a page.
int MsgGetLineWidth(const uint8_t* text, const uint8_t** next) {
    int width = 0;
    TextWalk walk(text);
    for (;;) {
        const Code c = walk.Next();
        switch (c.kind) {
        case Kind::Glyph: width += GetFontSize(c.bank, c.value); break;
        case Kind::Number: width += InsertedWidth(c.value); break;
        case Kind::NewLine:
            if (next) *next = walk.At();
            return width;
        case Kind::PageEnd:
        case Kind::End:
            if (next) *next = nullptr;
            return width;
        default: break;
        }
    }
}

// Counts breaks, not pages: two pages with one break between them give 1. A missing message gives
// 0.
int MsgGetPageBreakNum(int group, int number) {
    int count = 0;
    TextWalk walk(GetMsgDataAddr(group, number));
    for (Code c = walk.Next(); c.kind != Kind::End; c = walk.Next()) {
        if (c.kind == Kind::PageEnd) count += 1;
    }
    return count;
}

int MsgGetPage() { return msg_page.page; }

void MsgSetPage(int page) { msg_page.page = static_cast<int8_t>(page); }

void MsgPageReset() { msg_page.page = 0; }

void MsgPageNext() {
    // Pages turn only while the shown page is stopped at a break, so a call at any other time has
    // no effect.
    if (msg_page.wait == 1) msg_page.page = static_cast<int8_t>(msg_page.page + 1);
}

void MsgPagePrev() {
    if (msg_page.wait == 1 && msg_page.page > 0) msg_page.page = static_cast<int8_t>(msg_page.page - 1);
}

int MsgIsPageWait(void) { return msg_page.wait; }

void PrintNumber(int value, int x, int y, int colour, int alpha, int pri, int style) {
    if (value <= 0 || (style != 0 && style != 1)) return;
    const int step = style == 0 ? 24 : 12;
    int digits[7], n = 0;
    // Only the last seven digits are kept: 12345678 prints as 2345678. Zero and negative values
    // were refused above.
    for (int v = value % 10000000; v > 0 && n < 7; v /= 10) digits[n++] = v % 10;
    for (int i = n - 1; i >= 0; --i, x += step) PrintDigit(digits[i], x, y, colour, alpha, pri, style);
}

void PrintNumber_N(int value, int digits, int x, int y, int colour, int alpha, int pri, int style, int leading) {
    if (digits <= 0 || value < 0 || (style != 0 && style != 1)) return;
    const int step = style == 0 ? 18 : 14;
    bool drawn = false;
    for (int p = 0; p < digits; ++p, x += step) {
        if (p == digits - 1) {
            // The last position is handled apart so that 0 can still show a digit; a leading other
            // than 0 or 1 leaves 0 blank.
            if (value != 0 || leading == 0 || leading == 1) PrintDigit(value % 10, x, y, colour, alpha, pri, style);
            break;
        }
        // A power above every int leaves the quotient 0.
        const int exponent = digits - 1 - p;
        int64_t power = 1;
        // The 64-bit power can pass the largest int, and the loop stops as soon as it exceeds the
        // value.
        for (int i = 0; i < exponent && power <= value; ++i) power *= 10;
        const int q = power > value ? 0 : static_cast<int>(value / power);
        // Zeros before the first digit are drawn only for leading 1: 42 in four digits gives 0042,
        // otherwise two empty places and 42.
        if (q == 0 && !drawn) {
            if (leading == 1) PrintDigit(0, x, y, colour, alpha, pri, style);
            continue;
        }
        // A value too long for the field keeps its low digits: 1234 in two digits has q 123 here,
        // draws 3, and then 4.
        PrintDigit(q % 10, x, y, colour, alpha, pri, style);
        drawn = true;
    }
}
