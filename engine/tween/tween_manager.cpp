#include "engine/tween/tween_manager.h"

#include <algorithm>
#include <cmath>

#include "engine/tween/path_driver.h"
#include "engine/tween/rotation_driver.h"

namespace velmora {

namespace {
// Below this a loop counts as taking no time at all.
constexpr double kMinDuration = 1e-6;
}  // namespace

struct TweenManager::Tween {
    std::unique_ptr<TweenDriver> driver;
    TweenDef def;
    bool started = false;
    bool ended = false;        // finished or killed; the slot is freed by the next sweep
    double waited = 0.0;       // time spent in the delay
    double loopElapsed = 0.0;  // time into the current loop
    double duration = 0.0;     // per loop, known once started
    std::int64_t loopsDone = 0;

    [[nodiscard]] bool Alive() const { return !def.isAlive || def.isAlive(); }
    [[nodiscard]] float EaseAt(double t) const {
        return EvaluateEase(def.ease, static_cast<float>(t), def.ease == Ease::Curve ? &def.curve : nullptr);
    }
};

TweenManager::TweenManager() = default;

// Slots own their tweens; anything a callback captured is released here without running it.
TweenManager::~TweenManager() = default;

TweenHandle TweenManager::Start(std::unique_ptr<TweenDriver> driver, TweenDef def) {
    if (!driver) return {};
    auto tween = std::make_unique<Tween>();
    tween->driver = std::move(driver);
    tween->def = std::move(def);
    const TweenHandle handle = tweens_.Add(std::move(tween));
    order_.push_back(handle.index);
    return handle;
}

TweenHandle TweenManager::Rotate(std::function<Quaternion()> get, std::function<void(Quaternion)> set,
                                 Vector3 euler, RotateMode mode, TweenDef def) {
    return Start(std::make_unique<RotationDriver>(std::move(get), std::move(set), euler, mode),
                 std::move(def));
}

TweenHandle TweenManager::Path(std::function<Vector3()> get, std::function<void(Vector3)> set,
                               std::vector<Vector3> waypoints, PathDef path, TweenDef def) {
    return Start(
        std::make_unique<PathDriver>(std::move(get), std::move(set), std::move(waypoints), std::move(path)),
        std::move(def));
}

void TweenManager::Update(float scaledDt, float unscaledDt) {
    // A callback that tries to advance the tweens again would run them twice this frame.
    if (updating_) return;
    updating_ = true;
    // Tweens created by callbacks during this walk are appended past `count` and wait for the next frame.
    size_t count = order_.size();
    for (size_t i = 0; i < count; ++i) {
        Tween* tween = tweens_.At(order_[i]);
        if (tween->ended) continue;
        Step(*tween, tween->def.unscaledTime ? unscaledDt : scaledDt);
    }
    updating_ = false;
    Sweep();
}

void TweenManager::Step(Tween& tween, float frameDt) {
    if (!tween.Alive()) {
        tween.ended = true;
        hasEnded_ = true;
        return;
    }
    double dt = std::isfinite(frameDt) && frameDt > 0.0f ? frameDt : 0.0;
    const TweenDef& def = tween.def;

    if (!tween.started) {
        double delay = std::max(0.0f, def.delay);
        tween.waited += dt;
        if (tween.waited < delay) return;
        dt = tween.waited - delay;  // the part of this frame after the delay counts towards the tween
        tween.started = true;
        float length = tween.driver->Begin();
        if (def.speedBased) {
            // A speed that cannot cover the distance gives no time at all rather than forever.
            tween.duration = def.duration > 0.0f && std::isfinite(length) ? length / def.duration : 0.0;
        } else {
            tween.duration = std::max(0.0f, def.duration);
        }
    }

    bool infinite = def.loops < 0;
    std::int64_t loops = std::max(1, def.loops);
    bool incremental = def.loopType == LoopType::Incremental;
    bool finished = false;

    if (tween.duration < kMinDuration) {
        // Nothing to wait for: every loop happens now. An endless loop of no length would never get
        // anywhere, so it stops on its end value instead of spinning inside this update.
        if (incremental && !infinite && loops > 1) tween.driver->AdvanceLoops(loops - 1);
        tween.driver->Apply(tween.EaseAt(1.0));
        finished = true;
    } else {
        tween.loopElapsed += dt;
        auto whole = static_cast<std::int64_t>(std::floor(tween.loopElapsed / tween.duration));
        if (!infinite && tween.loopsDone + whole >= loops) {
            if (incremental) tween.driver->AdvanceLoops(loops - 1 - tween.loopsDone);
            tween.loopsDone = loops;
            tween.driver->Apply(tween.EaseAt(1.0));
            finished = true;
        } else {
            if (whole > 0) {
                tween.loopElapsed -= static_cast<double>(whole) * tween.duration;
                tween.loopsDone += whole;
                if (incremental) tween.driver->AdvanceLoops(whole);
            }
            tween.driver->Apply(tween.EaseAt(tween.loopElapsed / tween.duration));
        }
    }

    if (def.onUpdate) def.onUpdate();
    // The update callback may have killed this tween or destroyed what it drives.
    if (tween.ended) return;
    if (!tween.Alive()) {
        tween.ended = true;
        hasEnded_ = true;
        return;
    }
    if (!finished) return;
    // Ended before the callback runs, so the callback sees it as done and may start its successor.
    tween.ended = true;
    hasEnded_ = true;
    if (!infinite && def.onComplete) def.onComplete();
}

bool TweenManager::Kill(TweenHandle handle) {
    Tween* tween = Find(handle);
    if (!tween || tween->ended) return false;
    tween->ended = true;
    hasEnded_ = true;
    Sweep();
    return true;
}

int TweenManager::KillTarget(const void* target) {
    if (!target) return 0;
    int killed = 0;
    for (std::uint32_t index : order_) {
        Tween& tween = *tweens_.At(index);
        if (!tween.ended && tween.def.target == target) {
            tween.ended = true;
            ++killed;
        }
    }
    if (killed > 0) {
        hasEnded_ = true;
        Sweep();
    }
    return killed;
}

void TweenManager::KillAll() {
    for (std::uint32_t index : order_) tweens_.At(index)->ended = true;
    hasEnded_ = true;
    Sweep();
}

TweenManager::Tween* TweenManager::Find(TweenHandle handle) const {
    return const_cast<Tween*>(tweens_.Get(handle));
}

bool TweenManager::IsActive(TweenHandle handle) const {
    const Tween* tween = Find(handle);
    return tween && !tween->ended && tween->Alive();
}

int TweenManager::ActiveCount() const {
    return static_cast<int>(std::count_if(order_.begin(), order_.end(),
                                          [this](std::uint32_t index) { return !tweens_.At(index)->ended; }));
}

int TweenManager::CountOnTarget(const void* target) const {
    if (!target) return 0;
    return static_cast<int>(std::count_if(order_.begin(), order_.end(), [this, target](std::uint32_t index) {
        const Tween& tween = *tweens_.At(index);
        return !tween.ended && tween.def.target == target;
    }));
}

void TweenManager::Sweep() {
    if (updating_ || !hasEnded_) return;
    hasEnded_ = false;
    // The ended tweens are destroyed only after the lists are consistent again: destroying their
    // callbacks may release objects whose destructors call back into this manager.
    std::vector<std::unique_ptr<Tween>> released;
    auto keep = order_.begin();
    for (auto it = order_.begin(); it != order_.end(); ++it) {
        if (tweens_.At(*it)->ended) {
            released.push_back(tweens_.Take(tweens_.IdAt(*it)));
        } else {
            *keep++ = *it;
        }
    }
    order_.erase(keep, order_.end());
}

}  // namespace velmora
