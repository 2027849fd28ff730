/*
 * Each enable starts a coroutine that fills the bar by game time, not by measured loading
 * progress, then hands over to the closing step.
 */
#include "game/ui/LoadingOverlay.h"

#include "engine/anim/animator.h"

namespace velmora {

void LoadingOverlay::OnEnable() {
    StartCoroutine(ieFill());
}

Routine LoadingOverlay::ieFill() {
    double start = world()->time().time;
    for (;;) {
        // With a duration of 2, half a second gives 0.25 and "Loading 25%"; a duration of zero or
        // less is full at once.
        float t =
            duration > 0 ? Clamp01(static_cast<float>((world()->time().time - start) / duration)) : 1.0f;
        if (UIImage* b = bar.Get()) b->fillAmount = t;
        if (UIText* l = label.Get()) l->text = "Loading " + std::to_string(RoundToInt(t * 100.0f)) + "%";
        if (t >= 1.0f) break;
        co_await NextFrame{};
    }
    if (auto* animator = gameObject()->GetComponent<Animator>(); animator && animator->HasState("Hide")) {
        animator->Play("Hide");
        co_return;
    }
    co_await WaitForSeconds{holdAfter};
    gameObject()->SetActive(false);
}

}  // namespace velmora
