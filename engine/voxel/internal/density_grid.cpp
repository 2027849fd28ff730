/*
 * Stores density and paint samples in cubic chunks, where a chunk of one value can keep just that
 * fill value and no block. Writers get a full block from MutableDensity or MutablePaint, change
 * it, then call Settle, which refreshes sides and gives blocks of a single value back. Density and
 * paint do this independently of each other, and each grid draws its blocks from its own pool.
 */
#include "engine/voxel/internal/density_grid.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <algorithm>

namespace velmora::voxel {

DensityGrid::DensityGrid(int chunksPerAxis)
    : chunks_(chunksPerAxis),
      data_(static_cast<std::size_t>(chunksPerAxis) * chunksPerAxis * chunksPerAxis),
      pool_(std::make_unique<SampleBlockPool>(kChunkSamples)) {}

DensityGrid::~DensityGrid() = default;  // the pool takes every block with it

void DensityGrid::Release(DensityChunk& c) {
    pool_->Give(c.density);
    pool_->Give(c.paint);
    // Cleared so that a later Release or Settle does not give the same block back twice.
    c.density = nullptr;
    c.paint = nullptr;
}

void DensityGrid::ResetChunk(int index) {
    DensityChunk& c = Chunk(index);
    // The blocks go back first, because overwriting the chunk would lose the pointers to them.
    Release(c);
    c = DensityChunk{};
}

std::uint8_t DensityGrid::Paint(int x, int y, int z) const {
    const unsigned n = static_cast<unsigned>(SamplesPerAxis());
    // A negative coordinate turns into a huge unsigned value, so one comparison per axis covers
    // both ends; outside the grid the paint is 0.
    if (static_cast<unsigned>(x) >= n || static_cast<unsigned>(y) >= n || static_cast<unsigned>(z) >= n) {
        return 0;
    }
    // Chunks lie along x, then y, then z: with 4 per axis, chunk (1, 2, 3) is at (3 * 4 + 2) * 4 +
    // 1 = 57.
    const DensityChunk& c = data_[static_cast<std::size_t>(
        ((z >> kChunkShift) * chunks_ + (y >> kChunkShift)) * chunks_ + (x >> kChunkShift))];
    return c.paint ? c.paint[static_cast<std::size_t>(SampleInChunk(x, y, z))] : c.paintFill;
}

std::int8_t* DensityGrid::MutableDensity(int index) {
    DensityChunk& c = Chunk(index);
    if (!c.density) {
        c.density = static_cast<std::int8_t*>(pool_->Take());
        // Filled first so that samples the caller leaves alone keep their value. The chunk's sides
        // stay as they were until Settle.
        std::fill_n(c.density, kChunkSamples, c.fill);
    }
    return c.density;
}

std::uint8_t* DensityGrid::MutablePaint(int index) {
    DensityChunk& c = Chunk(index);
    if (!c.paint) {
        c.paint = static_cast<std::uint8_t*>(pool_->Take());
        std::fill_n(c.paint, kChunkSamples, c.paintFill);
    }
    return c.paint;
}

void DensityGrid::Settle(int index) {
    DensityChunk& c = Chunk(index);
    if (c.density) {
        const std::int8_t* d = c.density;
#if defined(__SSE2__)
        // SSE2 has only unsigned byte minima and maxima: flipping the sign bit orders int8 as uint8.
        const __m128i flip = _mm_set1_epi8(static_cast<char>(0x80));
        // Starting values that give way to the samples: 255 in each byte for the minimum, 0 for
        // the maximum.
        __m128i vlo = _mm_set1_epi8(-1);
        __m128i vhi = _mm_setzero_si128();
        for (int i = 0; i < kChunkSamples; i += 16) {
            // After the flip -128, -1, 0 and 127 become 0, 127, 128 and 255. Steps of 16 need
            // kChunkSamples to be a multiple of 16; the load itself needs no alignment.
            const __m128i v = _mm_xor_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(d + i)), flip);
            vlo = _mm_min_epu8(vlo, v);
            vhi = _mm_max_epu8(vhi, v);
        }
        alignas(16) std::uint8_t los[16];
        alignas(16) std::uint8_t his[16];
        _mm_store_si128(reinterpret_cast<__m128i*>(los), vlo);
        _mm_store_si128(reinterpret_cast<__m128i*>(his), vhi);
        const auto lo = static_cast<std::int8_t>(*std::min_element(los, los + 16) ^ 0x80u);
        const auto hi = static_cast<std::int8_t>(*std::max_element(his, his + 16) ^ 0x80u);
#else
        std::int8_t lo = d[0];
        std::int8_t hi = d[0];
        for (int i = 1; i < kChunkSamples; ++i) {
            lo = std::min(lo, d[i]);
            hi = std::max(hi, d[i]);
        }
#endif
        if (lo == hi) {
            c.fill = lo;
            pool_->Give(c.density);
            c.density = nullptr;
        }
        // Zero counts as air: samples from -5 to 3 set both flags, from 0 to 3 only kHasAir.
        c.sides = static_cast<std::uint8_t>((lo < 0 ? kHasRock : 0) | (hi >= 0 ? kHasAir : 0));
    }
    // Also serves a chunk that had no block on entry, where no samples were scanned and the fill
    // alone decides.
    if (!c.density) c.sides = IsRock(c.fill) ? kHasRock : kHasAir;
    if (c.paint) {
        const std::uint8_t first = c.paint[0];
        if (std::all_of(c.paint, c.paint + kChunkSamples, [first](std::uint8_t v) { return v == first; })) {
            c.paintFill = first;
            pool_->Give(c.paint);
            c.paint = nullptr;
        }
    }
}

void DensityGrid::Clear() {
    for (DensityChunk& c : data_) {
        Release(c);
        c = DensityChunk{};
    }
}

void DensityGrid::CopyFrom(const DensityGrid& other) {
    chunks_ = other.chunks_;
    data_.resize(other.data_.size());
    for (std::size_t i = 0; i < data_.size(); ++i) {
        DensityChunk& c = data_[i];
        const DensityChunk& o = other.data_[i];
        c.fill = o.fill;
        c.paintFill = o.paintFill;
        c.sides = o.sides;
        // Samples are copied rather than pointers shared, since each block belongs to its own
        // grid's pool; a block already held here is reused.
        if (o.density) {
            if (!c.density) c.density = static_cast<std::int8_t*>(pool_->Take());
            std::copy_n(o.density, kChunkSamples, c.density);
        } else {
            pool_->Give(c.density);
            c.density = nullptr;
        }
        if (o.paint) {
            if (!c.paint) c.paint = static_cast<std::uint8_t*>(pool_->Take());
            std::copy_n(o.paint, kChunkSamples, c.paint);
        } else {
            pool_->Give(c.paint);
            c.paint = nullptr;
        }
    }
}

std::size_t DensityGrid::MemoryBytes() const {
    std::size_t bytes = sizeof(*this) + data_.capacity() * sizeof(DensityChunk);
    for (const DensityChunk& c : data_) {
        // One byte per sample; blocks waiting unused in the pool are not counted.
        bytes += (c.density ? kChunkSamples : 0) + (c.paint ? kChunkSamples : 0);
    }
    return bytes;
}

}  // namespace velmora::voxel
