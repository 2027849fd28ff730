/*
 * Collects callables under a mutex and runs them on whichever thread calls Drain.
 */
#include "engine/core/main_thread_queue.h"

#include <exception>

namespace velmora {

void MainThreadQueue::Post(std::function<void()> fn) {
    std::lock_guard lock(mutex_);
    items_.push_back(std::move(fn));
}

void MainThreadQueue::Drain(const std::function<void(const char*)>& onError) {
    std::vector<std::function<void()>> items;
    {
        std::lock_guard lock(mutex_);
        // Taking the whole batch leaves the shared list empty and the lock short, so an item can
        // call Post without deadlocking.
        items.swap(items_);
    }
    for (auto& fn : items) {
        try {
            // An empty function is skipped rather than reported as an error.
            if (fn) fn();
        } catch (const std::exception& e) {
            if (onError) onError(e.what());
        } catch (...) {
            if (onError) onError("unknown exception");
        }
    }
}

bool MainThreadQueue::Empty() const {
    std::lock_guard lock(mutex_);
    return items_.empty();
}

}  // namespace velmora
