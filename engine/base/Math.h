/*
 * Plain value types for positions and colours, with the arithmetic, blending and rotation that
 * work on them. Operations return new values and leave their operands alone, and nearly all can
 * run at compile time; those that need a square root, sine or cosine are the exceptions. Inputs
 * are not range-checked, so keeping a blend factor or a channel within 0..1 is up to the caller,
 * with Clamp01 at hand for it.
 */
#pragma once

#include <algorithm>
#include <cmath>

namespace engine {

/// A 2D vector in world units or pixels.
struct Vector2 {
    float x = 0;
    float y = 0;

    constexpr Vector2() = default;
    constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}

    constexpr Vector2 operator+(Vector2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vector2 operator-(Vector2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vector2 operator*(float s) const { return {x * s, y * s}; }
    // A zero divisor gives infinities or NaN rather than an error.
    constexpr Vector2 operator/(float s) const { return {x / s, y / s}; }
    // Exact comparison with no tolerance: computed values that differ in the last bit are unequal.
    constexpr bool operator==(const Vector2&) const = default;
    float Length() const { return std::sqrt(x * x + y * y); }
};

/// A 3D vector; the engine is 2D: z orders sprites, and positions keep three components like the game code.
struct Vector3 {
    float x = 0;
    float y = 0;
    float z = 0;

    constexpr Vector3() = default;
    constexpr Vector3(float x_, float y_, float z_ = 0) : x(x_), y(y_), z(z_) {}
    // Not explicit, so a Vector2 can be passed where a Vector3 is wanted, with z becoming 0. The
    // way back is xy(), which drops z.
    constexpr Vector3(Vector2 v) : x(v.x), y(v.y), z(0) {}

    constexpr Vector3 operator+(Vector3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vector3 operator-(Vector3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vector3 operator/(float s) const { return {x / s, y / s, z / s}; }
    constexpr Vector3 Scaled(Vector3 o) const { return {x * o.x, y * o.y, z * o.z}; }
    constexpr bool operator==(const Vector3&) const = default;
    constexpr Vector2 xy() const { return {x, y}; }
    float Length() const { return std::sqrt(x * x + y * y + z * z); }

    static constexpr Vector3 Zero() { return {0, 0, 0}; }
    static constexpr Vector3 One() { return {1, 1, 1}; }
};

/// An RGBA colour, each channel 0..1.
struct Color {
    float r = 1;
    float g = 1;
    float b = 1;
    // A default colour is opaque white, not zero like the vectors.
    float a = 1;

    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}
    constexpr bool operator==(const Color&) const = default;
    constexpr Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }

    /// From 0xRRGGBB, opaque.
    static constexpr Color Hex(unsigned rgb, float alpha = 1) {
        // 0x102030 gives 16, 32 and 48 over 255, about 0.063, 0.125 and 0.188. Bits above the low
        // 24 are masked off, so alpha comes only from the parameter.
        return {((rgb >> 16) & 0xff) / 255.0f, ((rgb >> 8) & 0xff) / 255.0f, (rgb & 0xff) / 255.0f, alpha};
    }
    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    static constexpr Color Clear() { return {0, 0, 0, 0}; }
};

constexpr float Lerp(float a, float b, float t) {
    // t is not clamped: from 0 to 10, a t of 1.5 gives 15.
    return a + (b - a) * t;
}
constexpr Vector3 Lerp(Vector3 a, Vector3 b, float t) {
    return {Lerp(a.x, b.x, t), Lerp(a.y, b.y, t), Lerp(a.z, b.z, t)};
}
constexpr Color Lerp(Color a, Color b, float t) {
    // Alpha is blended apart from the other channels, so halfway from opaque red to Clear() is
    // (0.5, 0, 0, 0.5), a darker red as well as a fainter one.
    return {Lerp(a.r, b.r, t), Lerp(a.g, b.g, t), Lerp(a.b, b.b, t), Lerp(a.a, b.a, t)};
}
constexpr float Clamp01(float v) {
    return std::clamp(v, 0.0f, 1.0f);
}

inline constexpr float DegToRad = 3.14159265358979323846f / 180.0f;

/// Rotates `v` by `degrees` counter-clockwise.
inline Vector2 Rotate(Vector2 v, float degrees) {
    // The standard functions take radians. (1, 0) turned by 90 degrees becomes (0, 1), up to
    // rounding.
    const float r = degrees * DegToRad;
    const float c = std::cos(r);
    const float s = std::sin(r);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}

} // namespace engine
