#include "engine/paint/burn_style.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace velmora {

bool BurnTexel(std::uint8_t* rgba, float t, float hardness, const BurnStyle& style, float grain) {
    return BurnBrush(hardness, style).Burn(rgba, t, grain);
}

#if defined(__SSE2__)
namespace {

// Each lane does Burn's operations in its order, so the texels come out the same to the bit.
// std::clamp(v, lo, hi) and min_ps(max_ps(v, lo), hi) differ only in the sign of a zero, which no
// result below can tell apart: a clamped zero is squared or has a half added before it is used.
__m128 Clamp(__m128 v, float lo, float hi) {
    return _mm_min_ps(_mm_max_ps(v, _mm_set1_ps(lo)), _mm_set1_ps(hi));
}

__m128i ToBytes(__m128 v) {
    return _mm_cvttps_epi32(_mm_add_ps(Clamp(v, 0.0f, 255.0f), _mm_set1_ps(0.5f)));
}

}  // namespace

unsigned BurnBrush::BurnFour(std::uint8_t* rgba, const float* t, const float* grain, unsigned lanes) const {
    const __m128 one = _mm_set1_ps(1.0f);
    const __m128 tv = _mm_loadu_ps(t);
    lanes &= static_cast<unsigned>(_mm_movemask_ps(_mm_cmplt_ps(tv, one)));
    if (!lanes) return 0;
    const __m128 gv = _mm_loadu_ps(grain);
    auto step = [&](const Step& st, __m128 x) {
        if (st.hard) return _mm_and_ps(_mm_cmpge_ps(x, _mm_set1_ps(st.e0)), one);
        const __m128 u =
            Clamp(_mm_div_ps(_mm_sub_ps(x, _mm_set1_ps(st.e0)), _mm_set1_ps(st.width)), 0.0f, 1.0f);
        return _mm_mul_ps(_mm_mul_ps(u, u), _mm_sub_ps(_mm_set1_ps(3.0f), _mm_mul_ps(_mm_set1_ps(2.0f), u)));
    };
    const __m128 open = step(open_, tv);
    // std::max(0, v) is v when 0 < v, else 0: max_ps(v, 0) exactly.
    const __m128 s =
        _mm_max_ps(_mm_div_ps(_mm_sub_ps(tv, _mm_set1_ps(hole_)), _mm_set1_ps(rim_)), _mm_setzero_ps());
    __m128 soot = _mm_sub_ps(one, step(sootFade_, s));
    soot = _mm_mul_ps(soot, _mm_sub_ps(one, _mm_mul_ps(_mm_set1_ps(grain_), gv)));
    const __m128 glow = _mm_sub_ps(one, step(glow_, s));
    const __m128 w = _mm_mul_ps(glow, _mm_add_ps(_mm_set1_ps(0.6f), _mm_mul_ps(_mm_set1_ps(0.4f), gv)));
    const __m128 keepBurn = _mm_sub_ps(one, w);
    const __m128 keepCurrent = _mm_sub_ps(one, soot);

    // The four texels as one row of channels each.
    const __m128i raw = _mm_loadu_si128(reinterpret_cast<const __m128i*>(rgba));
    const __m128i zero = _mm_setzero_si128();
    const __m128i lo16 = _mm_unpacklo_epi8(raw, zero);
    const __m128i hi16 = _mm_unpackhi_epi8(raw, zero);
    __m128 c0 = _mm_cvtepi32_ps(_mm_unpacklo_epi16(lo16, zero));
    __m128 c1 = _mm_cvtepi32_ps(_mm_unpackhi_epi16(lo16, zero));
    __m128 c2 = _mm_cvtepi32_ps(_mm_unpacklo_epi16(hi16, zero));
    __m128 c3 = _mm_cvtepi32_ps(_mm_unpackhi_epi16(hi16, zero));
    _MM_TRANSPOSE4_PS(c0, c1, c2, c3);  // now c0 = red of the four texels, ..., c3 = alpha

    auto channel = [&](__m128 current, float sootC, float emberC) {
        const __m128 burn = _mm_mul_ps(
            _mm_add_ps(_mm_mul_ps(_mm_set1_ps(sootC), keepBurn), _mm_mul_ps(_mm_set1_ps(emberC), w)),
            _mm_set1_ps(255.0f));
        return ToBytes(_mm_add_ps(_mm_mul_ps(current, keepCurrent), _mm_mul_ps(burn, soot)));
    };
    const __m128i r = channel(c0, soot_.r, ember_.r);
    const __m128i g = channel(c1, soot_.g, ember_.g);
    const __m128i b = channel(c2, soot_.b, ember_.b);
    // std::min(a, b) is b when b < a, else a: min_ps(b, a) exactly.
    const __m128 alpha = _mm_min_ps(_mm_mul_ps(open, _mm_set1_ps(255.0f)), c3);
    const __m128i alphaByte = ToBytes(alpha);
    const __m128i currentAlpha = _mm_cvttps_epi32(c3);
    // The smaller of the two bytes, both in 0..255.
    const __m128i takeOld = _mm_cmplt_epi32(currentAlpha, alphaByte);
    const __m128i a =
        _mm_or_si128(_mm_and_si128(takeOld, currentAlpha), _mm_andnot_si128(takeOld, alphaByte));

    // Back to four texels of four bytes: channel k of texel j goes to byte 4 j + k.
    const __m128i packed = _mm_or_si128(_mm_or_si128(r, _mm_slli_epi32(g, 8)),
                                        _mm_or_si128(_mm_slli_epi32(b, 16), _mm_slli_epi32(a, 24)));
    const __m128i same = _mm_cmpeq_epi32(packed, raw);
    const unsigned changed = ~static_cast<unsigned>(_mm_movemask_ps(_mm_castsi128_ps(same))) & lanes;
    if (!changed) return 0;
    const __m128i laneBits = _mm_setr_epi32(1, 2, 4, 8);
    const __m128i write =
        _mm_cmpeq_epi32(_mm_and_si128(_mm_set1_epi32(static_cast<int>(changed)), laneBits), laneBits);
    const __m128i result = _mm_or_si128(_mm_and_si128(write, packed), _mm_andnot_si128(write, raw));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(rgba), result);
    return changed;
}
#else
unsigned BurnBrush::BurnFour(std::uint8_t* rgba, const float* t, const float* grain, unsigned lanes) const {
    unsigned changed = 0;
    for (unsigned k = 0; k < 4; ++k) {
        if ((lanes >> k & 1u) && Burn(rgba + 4 * k, t[k], grain[k])) changed |= 1u << k;
    }
    return changed;
}
#endif

}  // namespace velmora
