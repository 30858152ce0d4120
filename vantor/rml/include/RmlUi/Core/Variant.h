// A small tagged value for event parameters and element attributes. Reading
// converts between the numeric kinds and text, so a caller may ask for an int
// where a float was stored.
#pragma once

#include <charconv>
#include <cstdio>
#include <variant>

#include "Types.h"

namespace Rml {

// Holds nothing, a bool, an int, a float or a text, and converts when read. Constructors pick the
// stored kind and Get turns it into the requested type, falling back on the caller's default when
// it is empty or its text is not a number.
class Variant {
public:
    Variant() = default;
    Variant(bool v) : value_(v) {}
    Variant(int v) : value_(v) {}
    Variant(float v) : value_(v) {}
    Variant(double v) : value_(float(v)) {}
    // A null pointer becomes empty text, which is not the same as an empty variant.
    Variant(const char* v) : value_(String(v ? v : "")) {}
    Variant(String v) : value_(std::move(v)) {}

    bool IsEmpty() const { return value_.index() == 0; }

    template <typename T>
    T Get(T default_value = T()) const {
        if constexpr (std::is_same_v<T, String>) {
            if (auto* s = std::get_if<String>(&value_)) return *s;
            if (auto* b = std::get_if<bool>(&value_)) return *b ? "1" : "0";
            if (auto* i = std::get_if<int>(&value_)) return std::to_string(*i);
            if (auto* f = std::get_if<float>(&value_)) {
                char buf[32];
                // %g keeps six significant digits, so 1234567 reads back as 1.23457e+06.
                std::snprintf(buf, sizeof buf, "%g", double(*f));
                return buf;
            }
            return default_value;
        } else {
            if (auto* b = std::get_if<bool>(&value_)) return T(*b);
            if (auto* i = std::get_if<int>(&value_)) return T(*i);
            if (auto* f = std::get_if<float>(&value_)) return T(*f);
            if (auto* s = std::get_if<String>(&value_)) {
                double d = 0;
                // Only a leading number is needed: "12px" gives 12, while "px", " 12" and "+12"
                // give the default.
                const auto r = std::from_chars(s->data(), s->data() + s->size(), d);
                if (r.ec != std::errc()) return default_value;
                return T(d);
            }
            return default_value;
        }
    }

    // The kind counts too: int 1 and float 1 are unequal.
    bool operator==(const Variant&) const = default;

private:
    std::variant<std::monostate, bool, int, float, String> value_;
};

using Dictionary = std::map<String, Variant>;

}  // namespace Rml
