#pragma once
// Runs every tween, once per frame, in creation order (when two tweens set the same value, the later
// one wins). Tweens may be created and killed from inside their own callbacks: a tween created during
// Update first moves on the next Update, and a killed one stops at once.
#include <cstdint>
#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/slot_pool.h"
#include "engine/tween/tween_def.h"
#include "engine/tween/tween_driver.h"
#include "engine/tween/tween_handle.h"

namespace velmora {

class TweenManager {
  public:
    TweenManager();
    ~TweenManager();
    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;

    // Starts a tween on any driver. Nothing moves until the next Update; the start value is read
    // there (after any delay), so whatever the caller does to the value this frame is respected.
    TweenHandle Start(std::unique_ptr<TweenDriver> driver, TweenDef def);

    // Tweens a value from its current reading to `end`: float, int (the in-between float rounded
    // half to even), Vector3, Color, or Quaternion (shortest-arc slerp). A speed-based tween runs at
    // distance / speed; for a Quaternion the distance is the angle in degrees.
    template <class T>
    TweenHandle To(std::type_identity_t<std::function<T()>> get,
                   std::type_identity_t<std::function<void(T)>> set, T end, TweenDef def);

    // Tweens a rotation towards Euler angles (or by an Euler amount), interpolated as the mode says.
    // A speed-based rotation runs at |Euler change| / speed, in degrees per second.
    TweenHandle Rotate(std::function<Quaternion()> get, std::function<void(Quaternion)> set, Vector3 euler,
                       RotateMode mode, TweenDef def);

    // Moves along a Catmull-Rom path that starts at the current position and runs through the
    // waypoints. A speed-based path runs at path length / speed.
    TweenHandle Path(std::function<Vector3()> get, std::function<void(Vector3)> set,
                     std::vector<Vector3> waypoints, PathDef path, TweenDef def);

    // Advances every tween by game time (or, for unscaledTime tweens, by real time).
    void Update(float scaledDt, float unscaledDt);

    // Stops a tween where it is, with no completion callback. Returns whether it was still running;
    // a finished tween or a stale handle is left alone.
    bool Kill(TweenHandle handle);
    // Stops, without completing, every tween tied to `target`. Returns how many.
    int KillTarget(const void* target);
    void KillAll();

    [[nodiscard]] bool IsActive(TweenHandle handle) const;
    [[nodiscard]] int ActiveCount() const;
    [[nodiscard]] int CountOnTarget(const void* target) const;

  private:
    struct Tween;

    [[nodiscard]] Tween* Find(TweenHandle handle) const;
    void Step(Tween& tween, float dt);
    // Frees the slots of ended tweens; deferred while Update is walking the list.
    void Sweep();

    SlotPool<TweenTag, Tween> tweens_;
    std::vector<std::uint32_t> order_;  // live slots, in creation order
    bool updating_ = false;
    bool hasEnded_ = false;
};

// Value tweens with no target: kept and killed through their handle.
inline TweenHandle DOFloat(TweenManager& tweens, std::function<float()> get, std::function<void(float)> set,
                           float end, TweenDef def) {
    return tweens.To<float>(std::move(get), std::move(set), end, std::move(def));
}
inline TweenHandle DOInt(TweenManager& tweens, std::function<int()> get, std::function<void(int)> set,
                         int end, TweenDef def) {
    return tweens.To<int>(std::move(get), std::move(set), end, std::move(def));
}

}  // namespace velmora
