#include "engine/render/raster/SpanShading.h"

#include <algorithm>
#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__EMSCRIPTEN__)
#include <immintrin.h>
#endif

namespace engine::raster {
namespace {

constexpr float FixedOne = 65536.0f;

/// A plane's value at the centre of the span's first pixel and its step per pixel, in 16.16 fixed
/// point. Both ends are clamped to the corners' range and the step is truncated toward zero, so
/// every value along the span stays in range.
struct Stepper {
    std::int32_t value = 0;
    std::int32_t step = 0;
};

Stepper Span(const AttributePlane& p, float cy, float cx0, int n, float inverseLast, float bias) {
    const float base = p.atRef + p.ddy * cy;
    const float s = std::clamp(base + p.ddx * cx0, p.min, p.max);
    const float e = std::clamp(base + p.ddx * (cx0 + static_cast<float>(n - 1)), p.min, p.max);
    Stepper out;
    out.value = static_cast<std::int32_t>(s * FixedOne + bias);
    out.step = static_cast<std::int32_t>((e - s) * inverseLast);
    return out;
}

/// 65536 / (n − 1): the step per pixel of a unit change over the span (0 for one pixel).
float InverseLast(int n) {
    return n > 1 ? FixedOne / static_cast<float>(n - 1) : 0;
}

#if defined(__SSE2__)
/// The four colour steppers, rounded so that >> 16 gives the nearest 0..255 step, in the lanes of
/// one register: set up and stepped as Span does channel by channel, with the same float
/// operations in the same order, so the pixels are the same to the bit.
struct ColorSteppers {
    __m128i value;
    __m128i step;

    ColorSteppers(const TriangleShading& s, float cy, float cx0, int n, float inv) {
        const AttributePlane* p = s.planes;
        const __m128 atRef = _mm_setr_ps(p[0].atRef, p[1].atRef, p[2].atRef, p[3].atRef);
        const __m128 ddx = _mm_setr_ps(p[0].ddx, p[1].ddx, p[2].ddx, p[3].ddx);
        const __m128 ddy = _mm_setr_ps(p[0].ddy, p[1].ddy, p[2].ddy, p[3].ddy);
        const __m128 lo = _mm_setr_ps(p[0].min, p[1].min, p[2].min, p[3].min);
        const __m128 hi = _mm_setr_ps(p[0].max, p[1].max, p[2].max, p[3].max);
        const __m128 base = _mm_add_ps(atRef, _mm_mul_ps(ddy, _mm_set1_ps(cy)));
        // max then min picks the same value as std::clamp for every number (no NaN reaches here).
        auto clamp = [&](__m128 v) { return _mm_min_ps(_mm_max_ps(v, lo), hi); };
        const __m128 first = clamp(_mm_add_ps(base, _mm_mul_ps(ddx, _mm_set1_ps(cx0))));
        const __m128 last =
            clamp(_mm_add_ps(base, _mm_mul_ps(ddx, _mm_set1_ps(cx0 + static_cast<float>(n - 1)))));
        value = _mm_cvttps_epi32(
            _mm_add_ps(_mm_mul_ps(first, _mm_set1_ps(FixedOne)), _mm_set1_ps(0.5f * FixedOne)));
        step = _mm_cvttps_epi32(_mm_mul_ps(_mm_sub_ps(last, first), _mm_set1_ps(inv)));
    }

    /// Whether every pixel of an `n`-pixel span gets the same colour: the steps move each channel
    /// one way only, so it is so when the first and the last pixel agree.
    bool Constant(int n) const {
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(step, _mm_setzero_si128())) == 0xffff) {
            return true;
        }
        alignas(16) std::int32_t v[4];
        alignas(16) std::int32_t d[4];
        _mm_store_si128(reinterpret_cast<__m128i*>(v), value);
        _mm_store_si128(reinterpret_cast<__m128i*>(d), step);
        for (int i = 0; i < 4; ++i) {
            if ((v[i] >> 16) != ((v[i] + d[i] * (n - 1)) >> 16)) {
                return false;
            }
        }
        return true;
    }
    Pixel Current() const {
        const __m128i c = _mm_srai_epi32(value, 16);
        const __m128i words = _mm_packs_epi32(c, c);
        return static_cast<Pixel>(_mm_cvtsi128_si32(_mm_packus_epi16(words, words)));
    }
    void Advance() { value = _mm_add_epi32(value, step); }
};
#else
/// Four colour steppers, rounded so that >> 16 gives the nearest 0..255 step.
struct ColorSteppers {
    Stepper r, g, b, a;

    ColorSteppers(const TriangleShading& s, float cy, float cx0, int n, float inv)
        : r(Span(s.planes[0], cy, cx0, n, inv, 0.5f * FixedOne)),
          g(Span(s.planes[1], cy, cx0, n, inv, 0.5f * FixedOne)),
          b(Span(s.planes[2], cy, cx0, n, inv, 0.5f * FixedOne)),
          a(Span(s.planes[3], cy, cx0, n, inv, 0.5f * FixedOne)) {}

    /// Whether every pixel of an `n`-pixel span gets the same colour: the steps move each channel
    /// one way only, so it is so when the first and the last pixel agree.
    bool Constant(int n) const {
        for (const Stepper* s : {&r, &g, &b, &a}) {
            if ((s->value >> 16) != ((s->value + s->step * (n - 1)) >> 16)) {
                return false;
            }
        }
        return true;
    }
    Pixel Current() const {
        return PackPixel(static_cast<std::uint32_t>(r.value >> 16), static_cast<std::uint32_t>(g.value >> 16),
                         static_cast<std::uint32_t>(b.value >> 16),
                         static_cast<std::uint32_t>(a.value >> 16));
    }
    void Advance() {
        r.value += r.step;
        g.value += g.step;
        b.value += b.step;
        a.value += a.step;
    }
};
#endif

#if defined(__x86_64__) && defined(__GNUC__) && !defined(__EMSCRIPTEN__)
#define LANEFIRE_BLEND_AVX2 1
/// FlatBlendSpan's steps on eight pixels at a time, for a processor with AVX2 (chosen when the
/// program runs; the build itself targets plain x86-64). Returns how many pixels it coloured.
__attribute__((target("avx2"))) int FlatBlendEights(Pixel* out, int n, Pixel color, std::uint32_t a) {
    const __m256i zero = _mm256_setzero_si256();
    const __m256i src = _mm256_unpacklo_epi8(_mm256_set1_epi32(static_cast<int>(color | 0xff000000u)), zero);
    const __m256i srcTimesA = _mm256_add_epi16(
        _mm256_mullo_epi16(src, _mm256_set1_epi16(static_cast<short>(a))), _mm256_set1_epi16(128));
    const __m256i inverseA = _mm256_set1_epi16(static_cast<short>(255 - a));
    int i = 0;
    for (; i + 8 <= n; i += 8) {
        __m256i* p = reinterpret_cast<__m256i*>(out + i);
        const __m256i d = _mm256_loadu_si256(p);
        // Unpacking and packing work within each 128-bit half, so the pixels keep their order.
        const __m256i lo =
            _mm256_add_epi16(_mm256_mullo_epi16(_mm256_unpacklo_epi8(d, zero), inverseA), srcTimesA);
        const __m256i hi =
            _mm256_add_epi16(_mm256_mullo_epi16(_mm256_unpackhi_epi8(d, zero), inverseA), srcTimesA);
        _mm256_storeu_si256(
            p, _mm256_packus_epi16(_mm256_srli_epi16(_mm256_add_epi16(lo, _mm256_srli_epi16(lo, 8)), 8),
                                   _mm256_srli_epi16(_mm256_add_epi16(hi, _mm256_srli_epi16(hi, 8)), 8)));
    }
    return i;
}

bool HasAvx2() {
    static const bool has = [] {
        __builtin_cpu_init();
        return __builtin_cpu_supports("avx2") != 0;
    }();
    return has;
}
#endif

/// One translucent colour over a run: the widest fill of a frame (panels, shadows, veils), so four
/// pixels at a time where SSE2 is there (eight with AVX2), with the same rounding as BlendOver.
void FlatBlendSpan(Pixel* out, int n, Pixel color) {
    const std::uint32_t a = AlphaOf(color);
    int i = 0;
#if defined(LANEFIRE_BLEND_AVX2)
    if (n >= 8 && HasAvx2()) {
        i = FlatBlendEights(out, n, color, a);
    }
#endif
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    const __m128i src = _mm_unpacklo_epi8(_mm_set1_epi32(static_cast<int>(color | 0xff000000u)), zero);
    const __m128i srcTimesA =
        _mm_add_epi16(_mm_mullo_epi16(src, _mm_set1_epi16(static_cast<short>(a))), _mm_set1_epi16(128));
    const __m128i inverseA = _mm_set1_epi16(static_cast<short>(255 - a));
    auto blend = [&](__m128i d) {
        const __m128i t = _mm_add_epi16(_mm_mullo_epi16(d, inverseA), srcTimesA);
        return _mm_srli_epi16(_mm_add_epi16(t, _mm_srli_epi16(t, 8)), 8);
    };
    for (; i + 4 <= n; i += 4) {
        __m128i* p = reinterpret_cast<__m128i*>(out + i);
        const __m128i d = _mm_loadu_si128(p);
        _mm_storeu_si128(
            p, _mm_packus_epi16(blend(_mm_unpacklo_epi8(d, zero)), blend(_mm_unpackhi_epi8(d, zero))));
    }
#endif
    for (; i < n; ++i) {
        out[i] = BlendOver(out[i], color, a);
    }
}

void GouraudSpan(const TriangleShading& s, Pixel* out, int n, float cy, float cx0) {
    ColorSteppers c(s, cy, cx0, n, InverseLast(n));
    // A gradient across the rows (a sky, a veil fading down) has one colour along each row, and a
    // slow one across a row often has one along a span: the span is then a plain fill or one
    // translucent colour, the same pixels many times cheaper.
    if (c.Constant(n)) {
        const Pixel color = c.Current();
        const std::uint32_t a = AlphaOf(color);
        if (a == 255) {
            std::fill(out, out + n, color);
        } else if (a > 0) {
            FlatBlendSpan(out, n, color);
        }
        return;
    }
    for (int i = 0; i < n; ++i) {
        out[i] = BlendOver(out[i], c.Current());
        c.Advance();
    }
}

/// Texels read one to one (the sample is at a texel's centre): the span's run of one texture row,
/// clamped at its edges.
template <bool FlatWhite>
void AlignedTextureSpan(const TriangleShading& s, Pixel* out, int n, float cy, float cx0) {
    const RasterImage& tex = *s.texture;
    const AttributePlane& pu = s.planes[4];
    const AttributePlane& pv = s.planes[5];
    const int iu = FloorToInt(pu.atRef + pu.ddx * cx0 + pu.ddy * cy);
    const int iv = FloorToInt(pv.atRef + pv.ddx * cx0 + pv.ddy * cy);
    const Pixel* texRow = tex.Row(std::clamp(iv, 0, tex.height - 1));
    const bool inside = iu >= 0 && iu + n <= tex.width;
    for (int i = 0; i < n; ++i) {
        Pixel t = texRow[inside ? iu + i : std::clamp(iu + i, 0, tex.width - 1)];
        if constexpr (!FlatWhite) {
            t = Modulate(t, s.flat);
        }
        out[i] = BlendOver(out[i], t);
    }
}

#if defined(__SSE2__)
/// The bilinear sample, the colour multiply and the blend of TexturedSpan for one pixel, with the
/// channels in 16-bit lanes: the same integer steps as Lerp, Modulate and BlendOver, so the same
/// pixel to the bit. `flat16` is the flat colour in lanes 0..3, null for white.
inline Pixel SampleAndBlend(Pixel dst, Pixel t00, Pixel t01, Pixel t10, Pixel t11, std::uint32_t wx,
                            std::uint32_t wy, const __m128i* flat16) {
    const __m128i zero = _mm_setzero_si128();
    __m128i t;
    if (t00 == t01 && t00 == t10 && t00 == t11) {
        t = _mm_unpacklo_epi8(_mm_cvtsi32_si128(static_cast<int>(t00)), zero);
    } else {
        // Each row's two texels interleaved channel by channel, so that one multiply-add mixes them
        // across (a·(256 − wx) + b·wx, in 32-bit lanes), and the two rows down the same way: the
        // same sums as Lerp's, in fewer steps.
        const __m128i across = _mm_set1_epi32(static_cast<int>((wx << 16) | (256 - wx)));
        const __m128i row0 = _mm_unpacklo_epi8(_mm_unpacklo_epi8(_mm_cvtsi32_si128(static_cast<int>(t00)),
                                                                 _mm_cvtsi32_si128(static_cast<int>(t01))),
                                               zero);
        const __m128i row1 = _mm_unpacklo_epi8(_mm_unpacklo_epi8(_mm_cvtsi32_si128(static_cast<int>(t10)),
                                                                 _mm_cvtsi32_si128(static_cast<int>(t11))),
                                               zero);
        const __m128i top = _mm_srli_epi32(_mm_madd_epi16(row0, across), 8);
        const __m128i bottom = _mm_srli_epi32(_mm_madd_epi16(row1, across), 8);
        const __m128i down = _mm_set1_epi32(static_cast<int>((wy << 16) | (256 - wy)));
        const __m128i mixed = _mm_madd_epi16(_mm_or_si128(top, _mm_slli_epi32(bottom, 16)), down);
        t = _mm_packs_epi32(_mm_srli_epi32(mixed, 8), zero);
    }
    if (flat16) {
        const __m128i m = _mm_add_epi16(_mm_mullo_epi16(t, *flat16), _mm_set1_epi16(128));
        t = _mm_srli_epi16(_mm_add_epi16(m, _mm_srli_epi16(m, 8)), 8);
    }
    const int a = _mm_extract_epi16(t, 3);
    if (a == 0) {
        return dst;
    }
    if (a == 255) {
        return static_cast<Pixel>(_mm_cvtsi128_si32(_mm_packus_epi16(t, t)));
    }
    // "Over" with the source alpha lane taken as 255, as BlendOver does.
    const __m128i src = _mm_or_si128(t, _mm_setr_epi16(0, 0, 0, 255, 0, 0, 0, 0));
    const __m128i srcLanes = _mm_insert_epi16(src, 255, 3);
    const __m128i d = _mm_unpacklo_epi8(_mm_cvtsi32_si128(static_cast<int>(dst)), zero);
    const __m128i x =
        _mm_add_epi16(_mm_add_epi16(_mm_mullo_epi16(srcLanes, _mm_set1_epi16(static_cast<short>(a))),
                                    _mm_mullo_epi16(d, _mm_set1_epi16(static_cast<short>(255 - a)))),
                      _mm_set1_epi16(128));
    const __m128i r = _mm_srli_epi16(_mm_add_epi16(x, _mm_srli_epi16(x, 8)), 8);
    return static_cast<Pixel>(_mm_cvtsi128_si32(_mm_packus_epi16(r, r)));
}
#endif

void TexturedSpan(const TriangleShading& s, Pixel* out, int n, float cy, float cx0) {
    const RasterImage& tex = *s.texture;
    const int maxX = tex.width - 1;
    const int maxY = tex.height - 1;
    // Bilinear between the four texels around each sample; texel centres are at +0.5.
    const float inv = InverseLast(n);
    Stepper u = Span(s.planes[4], cy, cx0, n, inv, -0.5f * FixedOne);
    Stepper v = Span(s.planes[5], cy, cx0, n, inv, -0.5f * FixedOne);
    ColorSteppers c(s, cy, cx0, n, inv);
    const Pixel* texels = tex.pixels.data();
    const std::ptrdiff_t stride = tex.width;
#if defined(__SSE2__)
    const bool white = s.flat == 0xffffffffu;
    const __m128i flat16 =
        _mm_unpacklo_epi8(_mm_cvtsi32_si128(static_cast<int>(s.flat)), _mm_setzero_si128());
#endif
    for (int i = 0; i < n; ++i) {
        const int fx = u.value >> 16;
        const int fy = v.value >> 16;
        const auto wx = static_cast<std::uint32_t>((u.value >> 8) & 0xff);
        const auto wy = static_cast<std::uint32_t>((v.value >> 8) & 0xff);
        Pixel t00, t01, t10, t11;
        if (static_cast<unsigned>(fx) < static_cast<unsigned>(maxX) &&
            static_cast<unsigned>(fy) < static_cast<unsigned>(maxY)) {
            // All four texels exist: no clamping (the inside of nearly every span).
            const Pixel* p = texels + static_cast<std::ptrdiff_t>(fy) * stride + fx;
            t00 = p[0];
            t01 = p[1];
            t10 = p[stride];
            t11 = p[stride + 1];
        } else {
            const int x0 = std::clamp(fx, 0, maxX);
            const int x1 = std::clamp(fx + 1, 0, maxX);
            const Pixel* r0 = tex.Row(std::clamp(fy, 0, maxY));
            const Pixel* r1 = tex.Row(std::clamp(fy + 1, 0, maxY));
            t00 = r0[x0];
            t01 = r0[x1];
            t10 = r1[x0];
            t11 = r1[x1];
        }
        // Sprites are mostly clear around their shape and one colour inside it: four clear texels
        // mix to clear (nothing to draw) and four equal ones to themselves.
        if (((t00 | t01 | t10 | t11) >> 24) == 0) {
            if (!s.flatColor) {
                c.Advance();
            }
            u.value += u.step;
            v.value += v.step;
            continue;
        }
#if defined(__SSE2__)
        if (s.flatColor) {
            out[i] = SampleAndBlend(out[i], t00, t01, t10, t11, wx, wy, white ? nullptr : &flat16);
            u.value += u.step;
            v.value += v.step;
            continue;
        }
#endif
        Pixel t =
            (t00 == t01 && t00 == t10 && t00 == t11) ? t00 : Lerp(Lerp(t00, t01, wx), Lerp(t10, t11, wx), wy);
        if (s.flatColor) {
            if (s.flat != 0xffffffffu) {
                t = Modulate(t, s.flat);
            }
        } else {
            t = Modulate(t, c.Current());
            c.Advance();
        }
        out[i] = BlendOver(out[i], t);
        u.value += u.step;
        v.value += v.step;
    }
}

/// The colour of a row of a triangle whose colour does not change across: what ColorSteppers
/// gives there (its step is 0), from the same float operations.
Pixel RowColor(const TriangleShading& s, float cy) {
#if defined(__SSE2__)
    const AttributePlane* p = s.planes;
    const __m128 atRef = _mm_setr_ps(p[0].atRef, p[1].atRef, p[2].atRef, p[3].atRef);
    const __m128 ddy = _mm_setr_ps(p[0].ddy, p[1].ddy, p[2].ddy, p[3].ddy);
    const __m128 lo = _mm_setr_ps(p[0].min, p[1].min, p[2].min, p[3].min);
    const __m128 hi = _mm_setr_ps(p[0].max, p[1].max, p[2].max, p[3].max);
    const __m128 v = _mm_min_ps(_mm_max_ps(_mm_add_ps(atRef, _mm_mul_ps(ddy, _mm_set1_ps(cy))), lo), hi);
    const __m128i c = _mm_srai_epi32(
        _mm_cvttps_epi32(_mm_add_ps(_mm_mul_ps(v, _mm_set1_ps(FixedOne)), _mm_set1_ps(0.5f * FixedOne))), 16);
    const __m128i words = _mm_packs_epi32(c, c);
    return static_cast<Pixel>(_mm_cvtsi128_si32(_mm_packus_epi16(words, words)));
#else
    std::uint32_t channel[4];
    for (int i = 0; i < 4; ++i) {
        const Stepper st = Span(s.planes[i], cy, 0, 1, 0, 0.5f * FixedOne);
        channel[i] = static_cast<std::uint32_t>(st.value >> 16);
    }
    return PackPixel(channel[0], channel[1], channel[2], channel[3]);
#endif
}

/// The single colour of every pixel of an n-pixel span, when it has one: true and `color` set for
/// a flat triangle and for a gradient one whose colour does not change along the span.
bool SpanColor(const TriangleShading& s, int y, int x0, int n, Pixel& color) {
    switch (s.kind) {
    case TriangleShading::Kind::FlatOpaque:
    case TriangleShading::Kind::FlatBlend:
        color = s.flat;
        return true;
    case TriangleShading::Kind::Gouraud: {
        const float cy = static_cast<float>(y) + 0.5f - s.refY;
        if (s.rowConstant) {
            color = RowColor(s, cy);
            return true;
        }
        const float cx0 = static_cast<float>(x0) + 0.5f - s.refX;
        const ColorSteppers c(s, cy, cx0, n, InverseLast(n));
        if (!c.Constant(n)) {
            return false;
        }
        color = c.Current();
        return true;
    }
    case TriangleShading::Kind::Textured:
        break;
    }
    return false;
}

void FillColor(Pixel* out, int n, Pixel color) {
    const std::uint32_t a = AlphaOf(color);
    if (a == 255) {
        std::fill(out, out + n, color);
    } else if (a > 0) {
        FlatBlendSpan(out, n, color);
    }
}

} // namespace

void SpanQueue::FillWaiting(RasterImage& target, int y) {
    Waiting& w = rows[static_cast<std::size_t>(y)];
    FillColor(target.Row(y) + w.x0, w.x1 - w.x0, w.color);
    w.x1 = w.x0;
}

void SpanQueue::Shade(const TriangleShading& s, RasterImage& target, int y, int x0, int x1) {
    if (rows.size() != static_cast<std::size_t>(target.height)) {
        Flush(target); // a target of another size: its rows are gone
        rows.assign(static_cast<std::size_t>(target.height), Waiting{});
        dirty.reserve(static_cast<std::size_t>(target.height));
    }
    Waiting& w = rows[static_cast<std::size_t>(y)];
    const bool waiting = w.x1 != w.x0;
    Pixel color = 0;
    if (!SpanColor(s, y, x0, x1 - x0, color)) {
        if (waiting) {
            FillWaiting(target, y);
        }
        ShadeSpan(s, target.Row(y), y, x0, x1);
        return;
    }
    if (AlphaOf(color) == 0) {
        return; // changes nothing
    }
    if (waiting && w.color == color && (x0 == w.x1 || x1 == w.x0)) {
        w.x0 = std::min(w.x0, x0);
        w.x1 = std::max(w.x1, x1);
        return;
    }
    if (waiting) {
        FillWaiting(target, y);
    }
    if (!w.listed) {
        dirty.push_back(y);
    }
    w = {x0, x1, color, true};
}

void SpanQueue::Flush(RasterImage& target) {
    for (const std::int32_t y : dirty) {
        Waiting& w = rows[static_cast<std::size_t>(y)];
        if (w.x1 != w.x0 && y < target.height && w.x1 <= target.width) {
            FillWaiting(target, y);
        }
        w.listed = false;
    }
    dirty.clear();
}

void ShadeSpan(const TriangleShading& s, Pixel* row, int y, int x0, int x1) {
    const int n = x1 - x0;
    Pixel* out = row + x0;
    // Planes are sampled at pixel centres, relative to the triangle's reference point.
    const float cy = static_cast<float>(y) + 0.5f - s.refY;
    const float cx0 = static_cast<float>(x0) + 0.5f - s.refX;
    switch (s.kind) {
    case TriangleShading::Kind::FlatOpaque:
        std::fill(out, out + n, s.flat);
        break;
    case TriangleShading::Kind::FlatBlend:
        FlatBlendSpan(out, n, s.flat);
        break;
    case TriangleShading::Kind::Gouraud:
        GouraudSpan(s, out, n, cy, cx0);
        break;
    case TriangleShading::Kind::Textured:
        if (s.texelAligned && s.flatColor) {
            if (s.flat == 0xffffffffu) {
                AlignedTextureSpan<true>(s, out, n, cy, cx0);
            } else {
                AlignedTextureSpan<false>(s, out, n, cy, cx0);
            }
        } else {
            TexturedSpan(s, out, n, cy, cx0);
        }
        break;
    }
}

} // namespace engine::raster
