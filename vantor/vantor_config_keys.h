// How the keys of the settings file are described: one row per key naming its
// section, its name, the field of the record it fills, the kind of value, the
// default, the range it is kept in and the comment written above it. The
// reader, the writer, the records' defaults and the clamps all work from the
// rows (vantor_config_keys.cpp holds them).
#pragma once

#include "vantor/vantor_config.h"

#include <array>
#include <bit>
#include <cstddef>
#include <limits>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

namespace VantorConfig {

struct IniTable;

// What a field of a record holds.
enum class Store : unsigned char { kInt, kFloat, kFloat3, kChars };

// Where a field lies in its record, and what it holds.
struct Field {
    size_t offset;
    size_t size;
    Store store;
};

template <typename T>
struct StoreOf;
template <>
struct StoreOf<int> {
    static constexpr Store value = Store::kInt;
};
template <>
struct StoreOf<float> {
    static constexpr Store value = Store::kFloat;
};
template <>
struct StoreOf<float[3]> {
    static constexpr Store value = Store::kFloat3;
};
template <size_t N>
struct StoreOf<char[N]> {
    static constexpr Store value = Store::kChars;
};

template <typename T>
constexpr Field FieldAt(size_t offset) {
    return {offset, sizeof(T), StoreOf<T>::value};
}

// How a key's value reads and writes.
enum class Kind : unsigned char {
    kWhole,   // a whole number (trailing text ignored)
    kSwitch,  // a whole number, written as 0 or 1
    kReal,    // a finite number, written with `decimals` places
    kTriple,  // three finite numbers separated by blanks, commas or both
    kNamed,   // a name of `names` without regard to case, else a number;
              // written by the first name holding the value
    kWord,    // a name of `names` only
    kButton,  // a mouse button's name
    kAspect,  // kNamed, or a ratio (width:height or plain) that selects the
              // mode named "custom" and goes into `second`; read after the
              // other rows, so it wins over the ratio's own key
    kText,    // text; one pair of enclosing double quotes is dropped
    kLabel,   // kText, written on one line without brackets
    kFormer,  // an older key, read but never written: a whole number that,
              // when it is `lo`, stores `hi` into the field
};

// How a field is kept in its range after every read.
enum class Limit : unsigned char {
    kNone,
    kRange,  // lo..hi (a real that is not a number becomes lo)
    kFlag,   // anything but 0 becomes 1
    kKnown,  // a value that no name of `names` holds becomes 0
};

struct Vec3 {
    float x, y, z;
};

// A row. Rows of one section stand together, in the order the file lists
// them; a row without a section belongs to whatever section it is read from.
struct Key {
    const char* section = nullptr;
    const char* key = nullptr;
    Kind kind = Kind::kWhole;
    Field field{};
    int whole = 0;           // the default of a whole-number field
    Vec3 real{};             // the default of a real field (x) or of three (x, y, z)
    const char* text = "";   // the default of a text field
    const char* comment = nullptr;  // lines written above the key (see AppendComment)
    const Vantor_ConfigName* names = nullptr;
    Field second{};
    int decimals = 0;
    Limit limit = Limit::kNone;
    double lo = 0.0;
    double hi = 0.0;

    constexpr Key Range(double low, double high) const {
        if (field.store != Store::kInt && field.store != Store::kFloat) throw "only a number has a range";
        return Limited(Limit::kRange, low, high);
    }
    constexpr Key AtLeast(double low) const { return Range(low, std::numeric_limits<double>::max()); }
    constexpr Key Flag() const {
        if (field.store != Store::kInt) throw "only a whole number is a flag";
        return Limited(Limit::kFlag, 0, 1);
    }
    // Asked of the kind, not of `names`: the undefined-behaviour sanitizer
    // keeps a static table's address from comparing at compile time.
    constexpr Key Known() const {
        if (kind != Kind::kNamed && kind != Kind::kWord && kind != Kind::kAspect)
            throw "only a named value can be known";
        return Limited(Limit::kKnown, 0, 0);
    }
    // The same row read and written as another kind of a whole number.
    constexpr Key As(Kind other, const Vantor_ConfigName* table = nullptr) const {
        Key k = *this;
        k.kind = other;
        k.names = table;
        return k;
    }
    constexpr Key Limited(Limit how, double low, double high) const {
        Key k = *this;
        k.limit = how;
        k.lo = low;
        k.hi = high;
        return k;
    }
};

// Stops the build when a row's field does not hold what its kind needs (a
// throw cannot be evaluated at compile time).
constexpr Field Holding(Field field, Store store) {
    if (field.store != store) throw "the field does not hold this kind of value";
    return field;
}

constexpr Key Whole(const char* section, const char* key, Field field, int fallback,
                    const char* comment = nullptr) {
    return {.section = section, .key = key, .field = Holding(field, Store::kInt), .whole = fallback,
            .comment = comment};
}

constexpr Key Real(const char* section, const char* key, Field field, int decimals, float fallback,
                   const char* comment = nullptr) {
    return {.section = section, .key = key, .kind = Kind::kReal, .field = Holding(field, Store::kFloat),
            .real = {fallback, 0.0f, 0.0f}, .comment = comment, .decimals = decimals};
}

constexpr Key Triple(const char* section, const char* key, Field field, int decimals, Vec3 fallback) {
    return {.section = section, .key = key, .kind = Kind::kTriple, .field = Holding(field, Store::kFloat3),
            .real = fallback, .decimals = decimals};
}

constexpr Key Text(const char* section, const char* key, Field field, const char* fallback,
                   const char* comment = nullptr) {
    if (std::string_view(fallback).size() >= field.size) throw "the default does not fit the field";
    return {.section = section, .key = key, .kind = Kind::kText, .field = Holding(field, Store::kChars),
            .text = fallback, .comment = comment};
}

// The kinds read from a whole-number field.
constexpr Key Switch(const char* section, const char* key, Field field, int fallback,
                     const char* comment = nullptr) {
    return Whole(section, key, field, fallback, comment).As(Kind::kSwitch);
}
constexpr Key Button(const char* section, const char* key, Field field, int fallback,
                     const char* comment = nullptr) {
    return Whole(section, key, field, fallback, comment).As(Kind::kButton);
}
constexpr Key Named(const char* section, const char* key, Field field, const Vantor_ConfigName* names, int fallback,
                    const char* comment = nullptr) {
    return Whole(section, key, field, fallback, comment).As(Kind::kNamed, names);
}
constexpr Key Word(const char* section, const char* key, Field field, const Vantor_ConfigName* names, int fallback,
                   const char* comment = nullptr) {
    return Whole(section, key, field, fallback, comment).As(Kind::kWord, names);
}
constexpr Key Aspect(const char* section, const char* key, Field field, const Vantor_ConfigName* names, Field ratio,
                     int fallback, const char* comment = nullptr) {
    Key k = Whole(section, key, field, fallback, comment).As(Kind::kAspect, names);
    k.second = Holding(ratio, Store::kFloat);
    return k;
}
constexpr Key Former(const char* section, const char* key, Field field, int when, int store) {
    Key k = Whole(section, key, field, 0).As(Kind::kFormer);
    k.lo = when;
    k.hi = store;
    return k;
}

// A text field written on one line without brackets.
constexpr Key Label(const char* section, const char* key, Field field, const char* fallback) {
    Key k = Text(section, key, field, fallback);
    k.kind = Kind::kLabel;
    return k;
}

// True when every section's rows stand together and no key is described
// twice.
constexpr bool WellFormed(std::span<const Key> keys) {
    auto same = [](const char* a, const char* b) { return std::string_view(a ? a : "") == (b ? b : ""); };
    for (size_t i = 0; i < keys.size(); ++i) {
        for (size_t j = i + 1; j < keys.size(); ++j) {
            if (!same(keys[i].section, keys[j].section)) continue;
            if (same(keys[i].key, keys[j].key)) return false;
            if (j > i + 1 && !same(keys[j - 1].section, keys[i].section)) return false;
        }
    }
    return true;
}

// The record with every row's default in its field; the rest as given.
template <typename Record>
constexpr Record WithDefaults(const Record& start, std::span<const Key> keys) {
    auto bytes = std::bit_cast<std::array<unsigned char, sizeof(Record)>>(start);
    auto put = [&bytes](size_t at, const auto& value) {
        using Value = std::remove_cvref_t<decltype(value)>;
        const auto image = std::bit_cast<std::array<unsigned char, sizeof(Value)>>(value);
        for (size_t i = 0; i < image.size(); ++i) bytes[at + i] = image[i];
    };
    for (const Key& k : keys) {
        if (k.kind == Kind::kFormer) continue;
        const size_t at = k.field.offset;
        switch (k.field.store) {
            case Store::kInt: put(at, k.whole); break;
            case Store::kFloat: put(at, k.real.x); break;
            case Store::kFloat3: put(at, std::array<float, 3>{k.real.x, k.real.y, k.real.z}); break;
            case Store::kChars: {
                const std::string_view text(k.text);
                for (size_t i = 0; i < k.field.size; ++i)
                    bytes[at + i] = i < text.size() ? static_cast<unsigned char>(text[i]) : 0;
                break;
            }
        }
    }
    return std::bit_cast<Record>(bytes);
}

// The rows of the record, of its [title] block and of one title scene, in
// the order the file lists them.
std::span<const Key> RecordKeys();
std::span<const Key> TitleKeys();
std::span<const Key> SceneKeys();

// Reads every row's key present in the table into the record (a row without
// a section from `section`), then keeps every row's field in its range.
void ReadKeys(const IniTable& table, std::span<const Key> keys, void* record, const char* section = nullptr);
// Keeps every row's field in its range.
void ClampKeys(std::span<const Key> keys, void* record);
// Appends each row's comment and key line; a row whose section differs from
// the row before it first gets its "[section]" line, after a blank line
// unless `out` is empty.
void AppendKeys(std::string& out, std::span<const Key> keys, const void* record);
// Appends comment lines, each after "; " (an empty line as a bare ";"); a
// line break that opens the comment is dropped.
void AppendComment(std::string& out, const char* comment);

}  // namespace VantorConfig

// The field `member` of `Record`, for a row.
#define VANTOR_CONFIG_FIELD(Record, member) \
    ::VantorConfig::FieldAt<decltype(std::declval<Record&>().member)>(offsetof(Record, member))
