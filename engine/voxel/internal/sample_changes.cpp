/*
 * Collects changed samples as bit rows per chunk and answers which of them fall in a chunk's
 * block. Add gives a chunk a slot in rows_ on its first change, and slotOf_ finds that slot again.
 * GatherBlock then shifts the bits of up to 27 chunks into block coordinates.
 */
#include "engine/voxel/internal/sample_changes.h"

namespace velmora::voxel {

SampleChanges::SampleChanges(int chunkCount) : slotOf_(static_cast<std::size_t>(chunkCount), -1) {}

void SampleChanges::Add(int chunkIndex, const ChunkRows& changed) {
    int& slot = slotOf_[static_cast<std::size_t>(chunkIndex)];
    if (slot < 0) {
        slot = static_cast<int>(rows_.size());
        rows_.push_back({});
        chunks_.push_back(chunkIndex);
    }
    // Taken after the push_back above, which may move the rows.
    ChunkRows& rows = rows_[static_cast<std::size_t>(slot)];
    // Bits accumulate, so a sample changed back to its old value stays marked until Clear.
    for (std::size_t i = 0; i < rows.size(); ++i) rows[i] |= changed[i];
}

void SampleChanges::Clear() {
    // Resets only the slots in use, so the cost follows the changed chunks, not the grid; chunks_
    // must still be filled here.
    for (const int c : chunks_) slotOf_[static_cast<std::size_t>(c)] = -1;
    chunks_.clear();
    rows_.clear();
}

namespace {

// Along one axis, the samples of the chunk at offset o (-1, 0, +1) that lie in the block, as a range
// of local coordinates, and how far the block's coordinates are shifted from them.
struct Overlap {
    int first;
    int last;
    int shift;  // block coordinate = local + shift
};
// With 8 samples per axis, the chunk before gives layer 7 as block coordinate -1, and the chunk
// after gives layers 0 and 1 as 8 and 9.
constexpr Overlap OverlapOf(int o) {
    return o < 0 ? Overlap{kChunkSize - 1, kChunkSize - 1, -kChunkSize}
                 : (o == 0 ? Overlap{0, kChunkSize - 1, 0} : Overlap{0, 1, kChunkSize});
}

}  // namespace

bool SampleChanges::GatherBlock(const DensityGrid& grid, glm::ivec3 chunk, BlockRows& out) const {
    out.fill(0);
    if (rows_.empty()) return false;
    bool any = false;
    for (int oz = -1; oz <= 1; ++oz) {
        for (int oy = -1; oy <= 1; ++oy) {
            for (int ox = -1; ox <= 1; ++ox) {
                const glm::ivec3 n = chunk + glm::ivec3(ox, oy, oz);
                if (!grid.ChunkInside(n)) continue;
                const int slot = slotOf_[static_cast<std::size_t>(grid.ChunkIndex(n))];
                if (slot < 0) continue;
                const ChunkRows& rows = rows_[static_cast<std::size_t>(slot)];
                const Overlap y = OverlapOf(oy);
                const Overlap z = OverlapOf(oz);
                for (int lz = z.first; lz <= z.last; ++lz) {
                    for (int ly = y.first; ly <= y.last; ++ly) {
                        const unsigned bits = rows[static_cast<std::size_t>(lz * kChunkSize + ly)];
                        // Block bit = block x + 1 = local x + shift + 1.
                        const unsigned mapped = ox < 0
                                                    ? (bits >> (kChunkSize - 1)) & 1u
                                                    : (ox == 0 ? bits << 1 : (bits & 3u) << (kChunkSize + 1));
                        if (!mapped) continue;
                        // For example, local row y = 1 of the chunk after lands in block row 1 + 8
                        // + 1 = 10, the last one.
                        out[static_cast<std::size_t>((lz + z.shift + 1) * kBlockRowsPerAxis + ly + y.shift +
                                                     1)] |= static_cast<std::uint16_t>(mapped);
                        any = true;
                    }
                }
            }
        }
    }
    // Can be false although a neighbour has changes, if they all lie outside the margin.
    return any;
}

}  // namespace velmora::voxel
