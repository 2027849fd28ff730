#pragma once
// Storage for the dense chunks' samples: blocks of one chunk's samples cut from large slabs, which
// are advised as huge pages where the system offers them. The few thousand dense chunks of a planet
// then sit together in a few megabytes instead of being scattered over the heap, which keeps the
// address translations of a carve and its rebuild few. Safe to use from several threads.
#include <cstddef>
#include <memory>
#include <mutex>
#include <vector>

namespace velmora::voxel {

class SampleBlockPool {
  public:
    explicit SampleBlockPool(std::size_t blockBytes);
    ~SampleBlockPool();
    SampleBlockPool(const SampleBlockPool&) = delete;
    SampleBlockPool& operator=(const SampleBlockPool&) = delete;

    // A block of blockBytes, uninitialised; the most recently given back comes first.
    [[nodiscard]] void* Take();
    void Give(void* block);
    [[nodiscard]] std::size_t BlocksInUse() const;

  private:
    struct SlabDeleter {
        void operator()(void* p) const;
    };
    std::size_t blockBytes_;
    mutable std::mutex mutex_;
    std::vector<std::unique_ptr<void, SlabDeleter>> slabs_;
    std::vector<void*> free_;
    std::size_t inUse_ = 0;
};

}  // namespace velmora::voxel
