#include "game/ui/ScreenAnim.h"

#include <algorithm>

#include "engine/ui/canvas.h"

namespace velmora {

CanvasGroup* ScreenAnim::Group() {
    CanvasGroup* group = gameObject()->GetComponent<CanvasGroup>();
    return group ? group : gameObject()->AddComponent<CanvasGroup>();
}

void ScreenAnim::Apply(float shown) {
    CanvasGroup* group = Group();
    group->alpha = shown;
    group->blocksRaycasts = !(state_ == "Hide" && running_) && shown > 0.0f;
    const float s = hiddenScale + (1.0f - hiddenScale) * shown;
    transform()->SetLocalScale({s, s, 1.0f});
}

void ScreenAnim::Play(std::string_view state) {
    if (state != "Show" && state != "Hide") return;
    state_ = std::string(state);
    elapsed_ = 0;
    running_ = true;
    Apply(state_ == "Show" ? 0.0f : 1.0f);
}

void ScreenAnim::OnEnable() {
    if (showOnEnable) Play("Show");
}

void ScreenAnim::Update() {
    if (!running_) return;
    elapsed_ += unscaledTime ? world()->time().unscaledDeltaTime : world()->time().deltaTime;
    const bool show = state_ == "Show";
    const float length = show ? showTime : hideTime;
    const float t = length > 0 ? std::clamp(elapsed_ / length, 0.0f, 1.0f) : 1.0f;
    // Ease out: quick at first, settling at the end.
    const float eased = 1.0f - (1.0f - t) * (1.0f - t);
    if (t >= 1.0f) running_ = false;
    Apply(show ? eased : 1.0f - eased);
    if (running_) return;
    const std::string event = show ? showEndEvent : hideEndEvent;
    if (show && hideAfterShow) Play("Hide");
    if (event.empty()) return;
    // Other components answer the event; the object may be hidden or pooled by one of them.
    std::vector<Component*> others;
    for (const auto& c : gameObject()->components())
        if (c.get() != this) others.push_back(c.get());
    for (Component* c : others) c->OnAnimationEvent(event);
}

void ScreenAnim::OnDisable() {
    // A pooled clone shown again starts from its full look, not from the end of its "Hide".
    running_ = false;
    state_.clear();
    if (CanvasGroup* group = gameObject()->GetComponent<CanvasGroup>()) {
        group->alpha = 1.0f;
        group->blocksRaycasts = true;
    }
    transform()->SetLocalScale({1, 1, 1});
}

}  // namespace velmora
