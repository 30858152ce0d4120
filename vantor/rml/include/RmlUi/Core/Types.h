// Basic value types shared by the whole document UI layer: strings, spans,
// vectors, rectangles, colours, the 4x4 matrix and the vertex layout handed
// to the render interface.
#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

namespace Rml {

using byte = unsigned char;
using String = std::string;
using StringList = std::vector<String>;
// Supplies the plain values that the other headers pass around: container aliases, integer
// handles, geometry, colours and the vertex layout. Layout and input work in vectors and
// rectangles with y growing downwards, and style colours are straight-alpha until ToPremultiplied
// turns them into the form a Vertex carries. The value types own no resources and copy freely.
template <typename T> using Vector = std::vector<T>;
template <typename T> using Span = std::span<T>;
template <typename T> using UniquePtr = std::unique_ptr<T>;
template <typename K, typename V> using UnorderedMap = std::unordered_map<K, V>;

using TextureHandle = uintptr_t;
using CompiledGeometryHandle = uintptr_t;
using FileHandle = uintptr_t;

template <typename T>
struct Vector2 {
    T x = T(0), y = T(0);
    constexpr Vector2() = default;
    constexpr Vector2(T ax, T ay) : x(ax), y(ay) {}
    // Explicit, so a lone number does not turn into a vector unnoticed.
    constexpr explicit Vector2(T v) : x(v), y(v) {}
    // Conversion is spelled out because going from float to int drops the fraction towards zero:
    // (2.7, -2.7) becomes (2, -2).
    template <typename U> constexpr explicit operator Vector2<U>() const { return {U(x), U(y)}; }
    constexpr Vector2 operator+(Vector2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vector2 operator-(Vector2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vector2 operator-() const { return {-x, -y}; }
    constexpr Vector2 operator*(T s) const { return {x * s, y * s}; }
    // With int components the quotient is truncated, so 7 / 2 gives 3, and the divisor must not be
    // zero.
    constexpr Vector2 operator/(T s) const { return {x / s, y / s}; }
    Vector2& operator+=(Vector2 o) { x += o.x; y += o.y; return *this; }
    Vector2& operator-=(Vector2 o) { x -= o.x; y -= o.y; return *this; }
    constexpr bool operator==(const Vector2&) const = default;
};
using Vector2i = Vector2<int>;
using Vector2f = Vector2<float>;

// Axis-aligned rectangle kept as its two corners (p0 top-left, p1 bottom-right).
template <typename T>
struct Rectangle {
    Vector2<T> p0, p1;
    // Gives an empty rectangle at a point, with both corners equal.
    static constexpr Rectangle FromPosition(Vector2<T> pos) { return {pos, pos}; }
    static constexpr Rectangle FromPositionSize(Vector2<T> pos, Vector2<T> size) { return {pos, pos + size}; }
    static constexpr Rectangle FromSize(Vector2<T> size) { return {Vector2<T>(), size}; }
    // The corners are stored as given and not sorted, so a must be the top-left one.
    static constexpr Rectangle FromCorners(Vector2<T> a, Vector2<T> b) { return {a, b}; }
    constexpr T Left() const { return p0.x; }
    constexpr T Top() const { return p0.y; }
    constexpr T Right() const { return p1.x; }
    constexpr T Bottom() const { return p1.y; }
    // The right edge lies outside the rectangle: corners at x 10 and 14 give a width of 4. Swapped
    // corners give a negative width.
    constexpr T Width() const { return p1.x - p0.x; }
    constexpr T Height() const { return p1.y - p0.y; }
    constexpr Vector2<T> Position() const { return p0; }
    constexpr Vector2<T> Size() const { return p1 - p0; }
    // An empty rectangle still counts as valid; one with swapped corners does not.
    constexpr bool Valid() const { return p0.x <= p1.x && p0.y <= p1.y; }
    constexpr bool operator==(const Rectangle&) const = default;
};
using Rectanglei = Rectangle<int>;
using Rectanglef = Rectangle<float>;

// A type of its own, so that the compiler keeps straight and premultiplied colours apart.
struct ColourbPremultiplied {
    byte red = 0, green = 0, blue = 0, alpha = 255;
    constexpr bool operator==(const ColourbPremultiplied&) const = default;
};

// Straight-alpha 8-bit colour, as style sheets write it.
struct Colourb {
    byte red = 0, green = 0, blue = 0, alpha = 255;
    constexpr Colourb() = default;
    constexpr Colourb(byte r, byte g, byte b, byte a = 255) : red(r), green(g), blue(b), alpha(a) {}
    constexpr bool operator==(const Colourb&) const = default;
    ColourbPremultiplied ToPremultiplied(float opacity = 1.f) const {
        // Opacity scales alpha first, and the result scales the channels. Red 200 with alpha 128
        // at opacity 0.5 gives a = 64 and red 200 * 64 / 255 + 0.5 = 50.7, stored as 50. Opacity
        // has to stay within 0 to 1 for the results to fit a byte.
        const float a = float(alpha) * opacity;
        const auto mul = [a](byte c) { return byte(float(c) * a / 255.f + 0.5f); };
        return {mul(red), mul(green), mul(blue), byte(a + 0.5f)};
    }
};

// 4x4 float matrix stored column by column: data()[column * 4 + row].
class Matrix4f {
public:
    static Matrix4f Identity() {
        Matrix4f m;
        // Steps of five walk the diagonal: 0, 5, 10 and 15.
        for (int i = 0; i < 4; ++i) m.v_[i * 5] = 1.f;
        return m;
    }
    static Matrix4f Translate(float x, float y, float z = 0.f) {
        Matrix4f m = Identity();
        // Elements 12 to 14 are the top three rows of the last column, where a column-vector
        // matrix keeps its translation.
        m.v_[12] = x; m.v_[13] = y; m.v_[14] = z;
        return m;
    }
    static Matrix4f Scale(float x, float y, float z = 1.f) {
        Matrix4f m = Identity();
        m.v_[0] = x; m.v_[5] = y; m.v_[10] = z;
        return m;
    }
    static Matrix4f RotateZ(float radians) {
        Matrix4f m = Identity();
        const float c = std::cos(radians), s = std::sin(radians);
        // A quarter turn takes (1, 0) to (0, 1), which is clockwise on screen because y points
        // down.
        m.v_[0] = c; m.v_[1] = s; m.v_[4] = -s; m.v_[5] = c;
        return m;
    }
    float& operator()(int row, int column) { return v_[column * 4 + row]; }
    float operator()(int row, int column) const { return v_[column * 4 + row]; }
    const float* data() const { return v_; }
    // The right-hand matrix acts first on a point. Translate(10, 0) * Scale(2, 2) sends x = 3 to
    // 16, and the reverse order sends it to 26.
    Matrix4f operator*(const Matrix4f& o) const {
        Matrix4f r;
        for (int c = 0; c < 4; ++c)
            for (int row = 0; row < 4; ++row) {
                float s = 0.f;
                for (int k = 0; k < 4; ++k) s += (*this)(row, k) * o(k, c);
                r(row, c) = s;
            }
        return r;
    }
    // Compares exactly, with no tolerance, so matrices reached by different arithmetic may differ.
    bool operator==(const Matrix4f& o) const {
        for (int i = 0; i < 16; ++i)
            if (v_[i] != o.v_[i]) return false;
        return true;
    }

private:
    // A default-constructed matrix is all zeros; ask for Identity() when a neutral one is needed.
    float v_[16] = {};
};

// The vertex layout of every geometry handed to the render interface (20 bytes).
struct Vertex {
    Vector2f position;
    ColourbPremultiplied colour;
    Vector2f tex_coord;
};
// 8 bytes of position, 4 of colour and 8 of texture coordinate, without padding.
static_assert(sizeof(Vertex) == 20, "the render interface expects 20-byte vertices");

class Element;
class ElementDocument;
class Context;
class Event;
class EventListener;
using ElementPtr = std::unique_ptr<Element>;

}  // namespace Rml
