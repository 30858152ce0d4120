// The sound side's small helpers: rounding, ring indices, the assertion and
// warning reports with their hooks, memory dumps and string chores. Most are
// the game side's own helpers under the sound side's names.
#include "game/iop/iop.h"

#include "game/common/utility.h"
#include "vantor/vantor_log.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace {

// Starts out empty, so an assert report made before any prefix is set carries none. It holds at
// most 255 characters, and IopPrintAssertReal relies on that being less than its own buffer.
char s_assert_pre[256];
IopPrintHook s_assert_hook;
IopPrintHook s_warning_hook;

}  // namespace

uint32_t IopGetAlignUp(uint32_t value, int shift) { return GetAlignUp(value, shift); }
int IopRingBufAdd(int i, int n) { return RingBufAdd(i, n); }
int IopRingBufCalcDiff(int a, int b, int n) { return RingBufCalcDiff(a, b, n); }

void IopSetAssertPreMessage(const char* message) {
    // A null message clears the prefix, and a longer one is cut to fit. Going through "%s" keeps
    // percent signs in the message as plain text.
    std::snprintf(s_assert_pre, sizeof s_assert_pre, "%s", message ? message : "");
}

void IopSetPrintAssert(IopPrintHook hook) { s_assert_hook = hook; }
void IopSetPrintWarning(IopPrintHook hook) { s_warning_hook = hook; }

namespace {

// Hands a report to its hook, or logs it after its marker line.
void Report(IopPrintHook hook, const char* marker, const char* text) {
    // A hook replaces the log output entirely. The text lives in the caller's stack buffer, so a
    // hook must copy whatever it wants to keep.
    if (hook) {
        hook(text);
        return;
    }
    Vantor_LogPrintf("%s\n", marker);
    Vantor_LogPrintf("%s\n", text);
}

}  // namespace

void IopPrintAssertReal(const char* format, ...) {
    char text[1024];
    // The returned length is at most 255, so the write below starts inside text with at least 769
    // bytes left. A prefix buffer larger than text would break this, because snprintf returns the
    // uncut length.
    const int pre = std::snprintf(text, sizeof text, "%s", s_assert_pre);
    va_list args;
    va_start(args, format);
    std::vsnprintf(text + pre, sizeof text - size_t(pre), format, args);
    va_end(args);
    Report(s_assert_hook, "<<assert>>", text);
}

void IopPrintWarningReal(const char* format, ...) {
    char text[1024];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    Report(s_warning_hook, "<<warning>>", text);
}

void IopDumpMemReal(const void* address, int length, const char* title) {
    const auto* p = static_cast<const uint8_t*>(address);
    Vantor_LogPrintf("DUMP<%s>  ADRS<%x>\n", title ? title : "", unsigned(uintptr_t(address)));
    // A null address or a length of zero or less prints the heading alone. A length of 20 gives
    // two rows, of 16 and 4 bytes.
    for (int line = 0; p && line < length; line += 16) {
        // Each byte takes three characters, two digits and a space, plus one terminator for the
        // row.
        char text[16 * 3 + 1] = {};
        int n = 0;
        for (int i = line; i < line + 16 && i < length; ++i) n += std::snprintf(text + n, sizeof text - size_t(n), "%02x ", p[i]);
        Vantor_LogPrintf("%s\t0x%x\n", text, unsigned(uintptr_t(p + line)));
    }
}

void IopPrintBit(uint32_t value) {
    char bits[33];
    // The lowest bit is printed first, so 6 reads 011 followed by 29 zeros.
    for (int i = 0; i < 32; ++i) bits[i] = (value >> i) & 1 ? '1' : '0';
    bits[32] = '\0';
    Vantor_LogPrintf("\t%s\n", bits);
}

int IopGetOffsetChar(const char* s, char ch) { return GetOffsetChar(s, ch); }
int IopGetStrLen(const char* s) { return GetStrLen(s); }
// The shared helper gets start one higher: 4 here reaches it as 5.
int IopGetOffsetLastChar(const char* s, int start, char ch) { return GetOffsetLastChar(s, start + 1, ch); }
int IopFileExtensionMatch(const char* name, const char* ext) { return FileExtensionMatch(name, ext); }
uint32_t IopGetExtension(const char* name) { return GetExtension(name); }
char* IopStrToLower(char* s) { return StrToLower(s); }
const char* IopGetNameWithoutPath(const char* s) { return GetNameWithoutPath(s); }
int IopGetClampVal(int value, int upper, int lower) { return GetClampVal(value, upper, lower); }
float IopGetClampValF(float value, float upper, float lower) { return GetClampValF(value, upper, lower); }
float IopRotLimitChk2(float angle) { return RotLimitChk2(angle); }
