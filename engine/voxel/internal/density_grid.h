#pragma once
// The planet's density field, stored as a grid of small chunks. A chunk that is all rock or all air
// keeps one value instead of 512, so a fresh planet costs only its surface shell in memory.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <glm/glm.hpp>
#include <memory>
#include <vector>

#include "engine/voxel/internal/sample_block_pool.h"

namespace velmora::voxel {

inline constexpr int kChunkSize = 8;  // samples per chunk along each axis
inline constexpr int kChunkShift = 3;
inline constexpr int kChunkMask = kChunkSize - 1;
inline constexpr int kChunkSamples = kChunkSize * kChunkSize * kChunkSize;

// Densities are signed distances in voxels, quantised to 1/32 voxel in an int8. The stored value q
// stands for (q + 0.5) / 32, so a density is never exactly zero and every marching-cubes vertex lies
// strictly inside its edge (no degenerate triangles). The band this covers is about +-4 voxels: enough
// for surface positions and gradient normals; beyond it rock and air are simply "deep".
inline constexpr float kQuantaPerVoxel = 32.0f;
inline constexpr float kBandVoxels = 127.5f / kQuantaPerVoxel;
inline constexpr std::int8_t kAir = 127;
inline constexpr std::int8_t kRock = -128;

[[nodiscard]] inline std::int8_t Quantize(float voxels) {
    const float q = std::floor(voxels * kQuantaPerVoxel);
    return static_cast<std::int8_t>(q < -128.0f ? -128.0f : (q > 127.0f ? 127.0f : q));
}
[[nodiscard]] inline float Dequantize(std::int8_t q) {
    return (static_cast<float>(q) + 0.5f) / kQuantaPerVoxel;
}
[[nodiscard]] inline bool IsRock(std::int8_t q) {
    return q < 0;
}

inline constexpr std::uint8_t kHasRock = 1;
inline constexpr std::uint8_t kHasAir = 2;

// A chunk's samples. The per-sample arrays belong to the grid's block pool; only the grid sets them.
struct DensityChunk {
    std::int8_t fill = kAir;       // the value of every sample when `density` is null
    std::uint8_t paintFill = 0;    // the paint of every sample when `paint` is null
    std::uint8_t sides = kHasAir;  // which sides of the surface its samples lie on (kHasRock | kHasAir)
    std::int8_t* density = nullptr;
    std::uint8_t* paint = nullptr;

    [[nodiscard]] bool Uniform() const { return !density; }
};

[[nodiscard]] inline int SampleInChunk(int x, int y, int z) {
    return ((z & kChunkMask) * kChunkSize + (y & kChunkMask)) * kChunkSize + (x & kChunkMask);
}

class DensityGrid {
  public:
    explicit DensityGrid(int chunksPerAxis);
    ~DensityGrid();
    DensityGrid(const DensityGrid&) = delete;
    DensityGrid& operator=(const DensityGrid&) = delete;

    [[nodiscard]] int ChunksPerAxis() const { return chunks_; }
    [[nodiscard]] int SamplesPerAxis() const { return chunks_ * kChunkSize; }
    [[nodiscard]] int ChunkCount() const { return static_cast<int>(data_.size()); }
    [[nodiscard]] bool ChunkInside(glm::ivec3 c) const {
        return c.x >= 0 && c.y >= 0 && c.z >= 0 && c.x < chunks_ && c.y < chunks_ && c.z < chunks_;
    }
    [[nodiscard]] int ChunkIndex(glm::ivec3 c) const { return (c.z * chunks_ + c.y) * chunks_ + c.x; }
    [[nodiscard]] glm::ivec3 ChunkCoord(int index) const {
        return {index % chunks_, (index / chunks_) % chunks_, index / (chunks_ * chunks_)};
    }
    [[nodiscard]] const DensityChunk& Chunk(int index) const {
        return data_[static_cast<std::size_t>(index)];
    }
    [[nodiscard]] DensityChunk& Chunk(int index) { return data_[static_cast<std::size_t>(index)]; }

    // Samples outside the grid are air, which closes the hull at the grid's faces.
    [[nodiscard]] std::int8_t Sample(int x, int y, int z) const {
        const unsigned n = static_cast<unsigned>(SamplesPerAxis());
        if (static_cast<unsigned>(x) >= n || static_cast<unsigned>(y) >= n || static_cast<unsigned>(z) >= n) {
            return kAir;
        }
        const DensityChunk& c = data_[static_cast<std::size_t>(
            ((z >> kChunkShift) * chunks_ + (y >> kChunkShift)) * chunks_ + (x >> kChunkShift))];
        return c.density ? c.density[static_cast<std::size_t>(SampleInChunk(x, y, z))] : c.fill;
    }
    [[nodiscard]] std::uint8_t Paint(int x, int y, int z) const;

    // Expands a uniform chunk into per-sample storage (filled with its uniform value).
    std::int8_t* MutableDensity(int index);
    std::uint8_t* MutablePaint(int index);
    // After writing a chunk: gives its memory back once every sample holds the same value again,
    // and records which sides of the surface its samples are on.
    void Settle(int index);
    // Makes one chunk all air, unpainted (safe to call for different chunks from several threads).
    void ResetChunk(int index);
    void Clear();
    // Makes this grid an exact copy of `other` (same size), reusing the sample storage it has.
    void CopyFrom(const DensityGrid& other);

    [[nodiscard]] std::size_t MemoryBytes() const;

  private:
    void Release(DensityChunk& c);

    int chunks_;
    std::vector<DensityChunk> data_;
    std::unique_ptr<SampleBlockPool> pool_;
};

}  // namespace velmora::voxel
