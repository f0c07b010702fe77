#pragma once

#include "engine/base/Math.h"

#include <bit>
#include <cstdint>

namespace engine::raster {

static_assert(std::endian::native == std::endian::little, "pixels are packed as RGBA bytes on little endian");

/// One pixel: bytes R, G, B, A in memory (SDL_PIXELFORMAT_RGBA32), not premultiplied.
using Pixel = std::uint32_t;

constexpr Pixel PackPixel(std::uint32_t r, std::uint32_t g, std::uint32_t b, std::uint32_t a) {
    return r | (g << 8) | (b << 16) | (a << 24);
}
/// A colour of 0..1 channels as a pixel, each channel rounded to the nearest byte.
inline Pixel PackColor(Color c) {
    const auto channel = [](float v) { return static_cast<std::uint32_t>(Clamp01(v) * 255.0f + 0.5f); };
    return PackPixel(channel(c.r), channel(c.g), channel(c.b), channel(c.a));
}
constexpr std::uint32_t RedOf(Pixel p) {
    return p & 0xffu;
}
constexpr std::uint32_t GreenOf(Pixel p) {
    return (p >> 8) & 0xffu;
}
constexpr std::uint32_t BlueOf(Pixel p) {
    return (p >> 16) & 0xffu;
}
constexpr std::uint32_t AlphaOf(Pixel p) {
    return p >> 24;
}

/// x·y/255 rounded, for x, y in 0..255.
constexpr std::uint32_t MulDiv255(std::uint32_t x, std::uint32_t y) {
    const std::uint32_t t = x * y + 128;
    return (t + (t >> 8)) >> 8;
}

/// "Over" with a non-premultiplied source of alpha `a` (0..255): colour = src·a + dst·(1 − a),
/// alpha = a + dst·(1 − a), each rounded to the nearest step. `src`'s own alpha byte is ignored.
/// Two channels go through each multiply (R with B, G with A) in 16-bit lanes.
constexpr Pixel BlendOver(Pixel dst, Pixel src, std::uint32_t a) {
    constexpr std::uint32_t lanes = 0x00ff00ffu;
    const std::uint32_t ia = 255 - a;
    const Pixel s = src | 0xff000000u; // the alpha lane then computes a·255 + dstA·(255 − a)
    std::uint32_t rb = (s & lanes) * a + (dst & lanes) * ia + 0x00800080u;
    rb = ((rb + ((rb >> 8) & lanes)) >> 8) & lanes;
    std::uint32_t ga = ((s >> 8) & lanes) * a + ((dst >> 8) & lanes) * ia + 0x00800080u;
    ga = (ga + ((ga >> 8) & lanes)) & ~lanes;
    return rb | ga;
}

/// Blends `src` over `dst` by its own alpha byte, skipping the arithmetic when it is 0 or 255.
inline Pixel BlendOver(Pixel dst, Pixel src) {
    const std::uint32_t a = AlphaOf(src);
    if (a == 255) {
        return src;
    }
    return a == 0 ? dst : BlendOver(dst, src, a);
}

/// Linear mix of two pixels, `w` 0..256 toward `b`, all four channels.
constexpr Pixel Lerp(Pixel a, Pixel b, std::uint32_t w) {
    constexpr std::uint32_t lanes = 0x00ff00ffu;
    const std::uint32_t iw = 256 - w;
    const std::uint32_t rb = (((a & lanes) * iw + (b & lanes) * w) >> 8) & lanes;
    const std::uint32_t ga = (((a >> 8) & lanes) * iw + ((b >> 8) & lanes) * w) & ~lanes;
    return rb | ga;
}

/// Texel times a colour, channel by channel (both 0..255 per channel, 255 is 1).
constexpr Pixel Modulate(Pixel t, Pixel c) {
    return PackPixel(MulDiv255(RedOf(t), RedOf(c)), MulDiv255(GreenOf(t), GreenOf(c)),
                     MulDiv255(BlueOf(t), BlueOf(c)), MulDiv255(AlphaOf(t), AlphaOf(c)));
}

} // namespace engine::raster
