#pragma once
// What a tween drives. The manager owns timing, eases, loops and callbacks; a driver only knows how
// to read its start and set the value at a given progress. Custom drivers may be given to
// TweenManager::Start.
#include <cstdint>

namespace velmora {

class TweenDriver {
  public:
    virtual ~TweenDriver() = default;
    // Called once, when the tween starts (after its delay): reads the start value. Returns the
    // length a speed is divided into to give the duration (distance, path length, degrees).
    [[nodiscard]] virtual float Begin() = 0;
    // Sets the value at progress `eased` through the current loop (0 = start, 1 = end; authored
    // curves may go beyond either end).
    virtual void Apply(float eased) = 0;
    // Incremental loops: moves the start on by `count` whole loops.
    virtual void AdvanceLoops(std::int64_t count) = 0;
};

}  // namespace velmora
