// The game text: the language text file of messages addressed by group and
// number, its byte encoding, and the printers that draw it with the glyph
// banks (one line, whole text, one page of a paged message, numbers).
//
// Encoding: 0x00-0xEF a glyph of bank 0; 0xF0-0xF8 n a glyph n of bank 1-9;
// 0xF9 the current colour; 0xFA a b skipped; 0xFB page end; 0xFC a the
// memory-card slot number (a = 0) or "0"; 0xFD c colour code c; 0xFE new
// line; 0xFF end. Colour code 45 is the current colour. The text file is
// outside input: message offsets must lie inside it, and a message that runs
// to its end stops there; glyphs outside a bank's 210 and colour codes above
// 45 are skipped. Texts built by the program (outside the file) are trusted
// to be terminated.
//
// Records take the positions of frame pixels; colours and alpha use only
// their low byte (alpha 0..128); the glyph depth is 0xFFFFF - pri. The
// printer state is shared by every window. Game thread only.
#pragma once

#include <cstdint>

// Text descriptor.
struct STR_DAT {
    const uint8_t* text;
    int32_t x, y;
    int32_t type;  // not used by the printers
    uint32_t r, g, b, alpha;
    uint32_t pri;
};

// Text draw record: the descriptor's fields, then the printers' own;
// `text` advances as printing goes.
struct DISP_STR : STR_DAT {
    int32_t x_gap;  // added to every advance
    int32_t y_gap;  // added to every line feed
    int32_t count;  // PrintMsg returns it plus one
    int32_t spare;
};

// Page state of the page printer.
struct MSG_PAGE {
    const uint8_t* last;  // the message printed last
    int8_t page;          // the shown page, from 0
    uint8_t wait;         // 0 none or finished, 1 waiting at a page break, 2 printing
};
extern MSG_PAGE msg_page;

inline constexpr int MSG_COLOUR_CURRENT = 45;
// Colour codes 0..44: r, g, b.
extern const uint8_t msg_col[MSG_COLOUR_CURRENT][3];

inline constexpr int MSG_TEXT_FILE = 2769;  // plus the language index
inline constexpr uint32_t MSG_TEXT_ADDR = 0xFED000;

// Inverted mode off, page state cleared, current colour white.
void MsgInit();
// As MsgInit, keeping the current colour.
void MsgReset();
// Requests the text file of the current language to 0xFED000; a file larger
// than the space before the font packs is not requested.
void LangDataLoadReq();
// How many bytes of the text file at 0xFED000 messages may use;
// LangDataLoadReq sets it from the file table. 0 at start: no messages.
void MsgSetTextSize(uint32_t bytes);

// The bytes of a message, or null when its offsets do not lie inside the
// text file.
const uint8_t* GetMsgDataAddr(int group, int number);

void SetCurColorRGB(uint8_t r, uint8_t g, uint8_t b);
// While on, glyph colours are inverted (255 - channel) and subtracted from
// the screen.
void MsgSetSubtractMode(int on);
// The record's colour from a colour code (45: the current colour); a code
// outside 0..45 leaves it.
void MsgColChange(DISP_STR* str, int colour);
void MsgSetColorRGB(DISP_STR* str, uint8_t r, uint8_t g, uint8_t b);
// Copies a descriptor into a record with gaps and count cleared.
void CopyStrDToStr(DISP_STR* str, const STR_DAT* data);
// A record from printer arguments: pri stored as (pri x 16) & 0xFF.
void MsgDispStrInit(DISP_STR* str, const uint8_t* text, int x, int y, int colour, int alpha, int pri, int x_gap,
                    int y_gap);
// Moves the record's x left by the width of its first line (align 1) or half
// of it (align 2).
void MsgSetArrange(DISP_STR* str, int align);

// The blend environment (font_env, or font_env_sub in inverted mode), and
// the depth environment font_env_z.
void SetFontEnv();
void SetFontEnvZ();

// Draws one glyph at the record's position with its colour; the caller
// advances. A glyph that does not exist draws nothing.
void SetMsgFont(const DISP_STR* str, int bank, int glyph);

// Prints from `text` with whatever GS state is set, up to the end of the
// first line (one_line not 0), a page end or the end; returns count + 1.
int PrintMsg(DISP_STR* str, int one_line);
// The same after setting both environments.
int PrintMsgZ(DISP_STR* str, int one_line);
// Aligns (0 left, 1 right, 2 centred) and prints the first line of a text,
// after setting both environments (MsgPrintData: the blend one only). 1.
int PrintMsg_ArrangeOneLine(const uint8_t* text, int x, int y, int colour, int alpha, int pri, int x_gap, int y_gap,
                            int align);
int MsgPrintData(const uint8_t* text, int x, int y, int colour, int alpha, int pri, int x_gap, int y_gap, int align);
// Prints the shown page of a message and keeps the page state. 1.
int MsgPrintPage(int group, int number, int x, int y, int colour, int alpha, int pri, int x_gap, int y_gap,
                 int align);
void MsgPrintPageZ(int group, int number, int x, int y, int colour, int alpha, int pri, int x_gap, int y_gap);

// The width of the first line without gaps; `next` (when given) receives
// the start of the next line, or null when the text ends first.
int MsgGetLineWidth(const uint8_t* text, const uint8_t** next);
// The number of page ends before the message's end (0 for no message).
int MsgGetPageBreakNum(int group, int number);

int MsgGetPage();
void MsgSetPage(int page);
void MsgPageReset();
// While waiting at a page break: the next (previous, not below 0) page.
void MsgPageNext();
void MsgPagePrev();
// 0, 1 or 2: the page-wait state.
int MsgIsPageWait(void);

// The decimal digits of a value of at most seven digits without leading
// zeros, 24 (style 0) or 12 (style 1) pixels apart; 0 draws nothing.
void PrintNumber(int value, int x, int y, int colour, int alpha, int pri, int style);
// A field of `digits` positions, 18 (style 0) or 14 (style 1) pixels apart;
// leading zeros drawn with leading 1, 0 drawn as "0" with leading 0 or 1.
void PrintNumber_N(int value, int digits, int x, int y, int colour, int alpha, int pri, int style, int leading);
