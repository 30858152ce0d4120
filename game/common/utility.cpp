// Random values, integer helpers and string chores.
#include "game/common/utility.h"

#include <cmath>

#include "vantor/vantor_rand.h"

namespace {

constexpr float kRandDivisor = 2147483520.0f;  // largest float below 2^31

// Casting NaN or an out-of-range float to int is undefined in C++, so NaN becomes 0 and the rest
// saturate.
int FloatToIntTrunc(float f) {
    if (std::isnan(f)) return 0;
    if (f >= 2147483648.0f) return 2147483647;
    if (f <= -2147483648.0f) return -2147483647 - 1;
    return static_cast<int>(f);
}

}  // namespace

float GetRandValF(float x) { return static_cast<float>(Vantor_Rand()) * x / kRandDivisor; }

int GetRandValIByF(int n) {
    return FloatToIntTrunc(static_cast<float>(Vantor_Rand()) * static_cast<float>(n) / kRandDivisor);
}

uint32_t GetAlignUp(uint32_t value, int shift) {
    // With shift 4 the size is 16, and 17 becomes (17 + 15) & ~15 = 32; an aligned value stays as
    // it is.
    const uint32_t size = 1u << (shift & 31);
    return (value + size - 1u) & ~(size - 1u);
}

int IntLogBase(int base, int value) {
    // The game passes exact powers only; anything else would loop for ever,
    // so stop once the product passes the value.
    long long product = 1;
    int count = 0;
    // For base 2 and value 8 the product goes 1, 2, 4, 8 and count ends at 3. Value 1 gives 0
    // whatever the base, since this test comes before the base check.
    while (product != value) {
        if (base <= 1 || product > value) return -1;
        product *= base;
        ++count;
    }
    return count;
}

float LogBasef(float base, float x) { return logf(x) / logf(base); }

int GetClampVal(int v, int hi, int lo) {
    if (v > hi) return hi;
    return v > lo ? v : lo;
}

float GetClampValF(float v, float hi, float lo) {
    if (v > hi) return hi;
    return v > lo ? v : lo;
}

int RingBufAdd(int i, int n) { return i + 1 >= n ? 0 : i + 1; }

// Head 2, tail 6 and size 8 give 2 - 6 + 8 = 4. Equal indices give 0, so a full ring looks the
// same as an empty one.
int RingBufCalcDiff(int head, int tail, int size) { return head >= tail ? head - tail : head - tail + size; }

int GetStrLen(const char* s) {
    int n = 0;
    while (s[n] != '\0') ++n;
    return n;
}

int GetOffsetChar(const char* s, char ch) {
    for (int i = 0; s[i] != '\0'; ++i)
        if (s[i] == ch) return i;
    return -1;
}

int GetOffsetLastChar(const char* s, int len, char ch) {
    // Searches backwards from len - 1, and a terminator met on the way ends the search, so len
    // must not reach past the string's end.
    for (int i = len - 1; i >= 0; --i) {
        if (s[i] == '\0') return -1;
        if (s[i] == ch) return i;
    }
    return -1;
}

int FileExtensionMatch(const char* name, const char* ext) {
    const char* dot = nullptr;
    for (const char* p = name; *p != '\0'; ++p)
        if (*p == '.') dot = p;
    if (dot == nullptr) return 0;
    const char* a = dot + 1;
    // Stops at the first difference or at the end of name; both must then be at their terminators
    // to match, so a mere prefix fails. Case matters.
    while (*a != '\0' && *a == *ext) {
        ++a;
        ++ext;
    }
    return *a == *ext ? 1 : 0;
}

uint32_t GetExtension(const char* name) {
    // Takes the first dot, unlike FileExtensionMatch, which takes the last. "a.tm2" is packed low
    // byte first into 0x00326D74.
    const int dot = GetOffsetChar(name, '.');
    if (dot < 0) return 0;
    // Stops at the terminator so that a short extension never reads past it.
    const char* e = name + dot + 1;
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i) {
        const uint8_t c = static_cast<uint8_t>(e[i]);
        v |= static_cast<uint32_t>(c) << (8 * i);
        if (c == 0) break;
    }
    return v;
}

char* StrToLower(char* s) {
    for (char* p = s; *p != '\0'; ++p)
        if (*p >= 'A' && *p <= 'Z') *p = static_cast<char>(*p - 'A' + 'a');
    return s;
}

const char* GetNameWithoutPath(const char* s) {
    const char* r = s;
    // A path ending in a slash yields an empty string; the result points into s.
    for (const char* p = s; *p != '\0'; ++p)
        if (*p == '/') r = p + 1;
    return r;
}

void SetPrintWarning(PrintHookFunc) {}
void SetPrintAssert(PrintHookFunc) {}
void PrintWarningReal(const char*, ...) {}
void PrintAssertReal(const char*, ...) {}
void DumpMemReal(const void*, int, const char*) {}
