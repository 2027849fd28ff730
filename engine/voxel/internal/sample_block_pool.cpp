/*
 * Serves fixed-size blocks from a last-in, first-out free list. When the list runs dry, Take cuts
 * a new 2 MiB slab into blocks. One mutex guards the list, the slabs and the in-use count, and
 * slabs are released only with the pool, so no block may be used after that.
 */
#include "engine/voxel/internal/sample_block_pool.h"

#include <cstdlib>
#include <new>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace velmora::voxel {
namespace {
constexpr std::size_t kSlabBytes = std::size_t{2} << 20;  // one huge page
}

void SampleBlockPool::SlabDeleter::operator()(void* p) const {
    // Matches the std::aligned_alloc in Take; delete would be wrong for this memory.
    std::free(p);
}

SampleBlockPool::SampleBlockPool(std::size_t blockBytes) : blockBytes_(blockBytes) {}

SampleBlockPool::~SampleBlockPool() = default;

void* SampleBlockPool::Take() {
    const std::lock_guard lock(mutex_);
    if (free_.empty()) {
        void* slab = std::aligned_alloc(kSlabBytes, kSlabBytes);
        if (!slab) throw std::bad_alloc();
#if defined(__linux__) && defined(MADV_HUGEPAGE)
        (void)madvise(slab, kSlabBytes, MADV_HUGEPAGE);  // only advice: plain pages work as well
#endif
        slabs_.emplace_back(slab);
        auto* bytes = static_cast<unsigned char*>(slab);
        // Handed out from the slab's start, so a small planet touches only the first pages.
        for (std::size_t off = kSlabBytes; off >= blockBytes_; off -= blockBytes_) {
            free_.push_back(bytes + off - blockBytes_);
        }
    }
    void* block = free_.back();
    free_.pop_back();
    ++inUse_;
    return block;
}

void SampleBlockPool::Give(void* block) {
    if (!block) return;
    const std::lock_guard lock(mutex_);
    // A block must come back only once: listed twice, it would go to two callers.
    free_.push_back(block);
    --inUse_;
}

std::size_t SampleBlockPool::BlocksInUse() const {
    const std::lock_guard lock(mutex_);
    return inUse_;
}

}  // namespace velmora::voxel
