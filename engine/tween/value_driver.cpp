/*
 * Holds the quaternion arithmetic and the definition of TweenManager::To, which wraps the
 * accessors and end value in a ValueDriver and passes it to Start.
 */
#include "engine/tween/value_driver.h"

#include "engine/tween/rotation_driver.h"
#include "engine/tween/tween_manager.h"

namespace velmora {

namespace value_math {
Quaternion Change(Quaternion a, Quaternion b) {
    // The change multiplies from the left, so change * a gives b; Offset must keep that order.
    return glm::normalize(glm::normalize(b) * Inverse(glm::normalize(a)));
}
float Length(Quaternion d) {
    // q and -q are the same rotation, so a w of -0.7071 measures 90 degrees, not 270. The clamp
    // keeps rounding from handing acos a value above 1, which would give NaN.
    float w = std::abs(glm::normalize(d).w);
    return 2.0f * std::acos(std::min(w, 1.0f)) * kRad2Deg;
}
Quaternion Offset(Quaternion a, Quaternion d, float t) {
    return glm::normalize(PowRotation(d, t) * a);
}
}  // namespace value_math

template <class T>
TweenHandle TweenManager::To(std::type_identity_t<std::function<T()>> get,
                             std::type_identity_t<std::function<void(T)>> set, T end, TweenDef def) {
    return Start(std::make_unique<ValueDriver<T>>(std::move(get), std::move(set), end), std::move(def));
}

// The body of To is in this file, so other files can link only the types instantiated here.
template TweenHandle TweenManager::To<float>(std::function<float()>, std::function<void(float)>, float,
                                             TweenDef);
template TweenHandle TweenManager::To<int>(std::function<int()>, std::function<void(int)>, int, TweenDef);
template TweenHandle TweenManager::To<Vector3>(std::function<Vector3()>, std::function<void(Vector3)>,
                                               Vector3, TweenDef);
template TweenHandle TweenManager::To<Color>(std::function<Color()>, std::function<void(Color)>, Color,
                                             TweenDef);
template TweenHandle TweenManager::To<Quaternion>(std::function<Quaternion()>,
                                                  std::function<void(Quaternion)>, Quaternion, TweenDef);

}  // namespace velmora
