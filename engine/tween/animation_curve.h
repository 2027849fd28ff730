#pragma once
// An authored curve: keyframes with tangents, evaluated by cubic Hermite interpolation. Used as a
// custom ease (time and value both nominally 0..1, though the value may overshoot) and as plain data
// in templates.
#include <vector>

namespace velmora {

struct Keyframe {
    float time = 0.0f;
    float value = 0.0f;
    // Slopes (value per unit of time) arriving at and leaving the key. An infinite slope holds the
    // previous value until the next key: a stepped curve.
    float inTangent = 0.0f;
    float outTangent = 0.0f;
};

class AnimationCurve {
  public:
    AnimationCurve() = default;
    // Keys are kept sorted by time; keys sharing a time keep their given order.
    explicit AnimationCurve(std::vector<Keyframe> keys);

    // A straight line from (t0, v0) to (t1, v1).
    [[nodiscard]] static AnimationCurve Linear(float t0, float v0, float t1, float v1);
    // An S-curve from (t0, v0) to (t1, v1) with flat ends.
    [[nodiscard]] static AnimationCurve EaseInOut(float t0, float v0, float t1, float v1);

    // Before the first key the curve holds the first value, after the last key the last value.
    // An empty curve is 0 everywhere.
    [[nodiscard]] float Evaluate(float time) const;

    void AddKey(Keyframe key);
    [[nodiscard]] const std::vector<Keyframe>& keys() const { return keys_; }
    [[nodiscard]] bool empty() const { return keys_.empty(); }

  private:
    std::vector<Keyframe> keys_;
};

}  // namespace velmora
