#include "engine/ui/scroll_rect.h"

#include <algorithm>
#include <cmath>

#include "engine/core/screen.h"
#include "engine/core/world.h"
#include "engine/ui/ui_layout.h"

namespace velmora {

namespace {

// Speeds below this many reference units per second stop the glide.
constexpr float kRestSpeed = 1.0f;

}  // namespace

void ScrollRect::BeginDrag() {
    dragging_ = true;
    velocity_ = {0, 0};
}

void ScrollRect::Drag(Vector2 delta, float dt) {
    if (!horizontal) delta.x = 0;
    if (!vertical) delta.y = 0;
    MoveContent(delta);
    if (dt > 0) {
        // A smoothed speed, so one uneven frame does not decide the glide.
        velocity_ = glm::mix(velocity_, delta / dt, 0.5f);
    }
}

void ScrollRect::EndDrag() {
    dragging_ = false;
    if (!inertia) velocity_ = {0, 0};
}

void ScrollRect::Glide(float dt) {
    if (dragging_ || dt <= 0 || glm::length(velocity_) < kRestSpeed) {
        if (!dragging_) velocity_ = {0, 0};
        return;
    }
    velocity_ *= std::pow(std::clamp(decelerationRate, 0.0f, 1.0f), dt);
    MoveContent(velocity_ * dt);
}

void ScrollRect::Update() {
    Glide(world()->time().unscaledDeltaTime);
}

void ScrollRect::OnDisable() {
    dragging_ = false;
    velocity_ = {0, 0};
}

void ScrollRect::MoveContent(Vector2 delta) {
    RectTransform* c = content.Get();
    if (!c) return;
    const Screen* s = world()->Service<Screen>();
    const Vector2 screen =
        s ? Vector2{static_cast<float>(s->width), static_cast<float>(s->height)} : Vector2{720.0f, 1280.0f};
    std::optional<UIPlacement> view = PlacementOf(*gameObject(), screen);
    std::optional<UIPlacement> before = PlacementOf(*c->gameObject(), screen);
    if (!view || !before) {
        c->anchoredPosition += delta;
        return;
    }
    c->anchoredPosition += delta;
    const UIPlacement after = *PlacementOf(*c->gameObject(), screen);
    // Keep the content over the view: measured in pixels, turned back into reference units.
    const Rect v = view->PixelRect();
    const Rect r = after.PixelRect();
    const float perUnitX = std::max(1e-6f, after.scale.x), perUnitY = std::max(1e-6f, after.scale.y);
    auto fix = [](float lo, float hi, float viewLo, float viewHi) {
        // How far to move so that [lo, hi] covers [viewLo, viewHi] as far as it can.
        if (hi - lo <= viewHi - viewLo) return viewLo - lo;
        if (lo > viewLo) return viewLo - lo;
        if (hi < viewHi) return viewHi - hi;
        return 0.0f;
    };
    Vector2 correction{0, 0};
    if (horizontal) correction.x = fix(r.xMin, r.xMax, v.xMin, v.xMax) / perUnitX;
    if (vertical) correction.y = fix(r.yMin, r.yMax, v.yMin, v.yMax) / perUnitY;
    if (correction != Vector2{0, 0}) {
        c->anchoredPosition += correction;
        // Meeting an end stops the glide along that axis.
        if (correction.x != 0) velocity_.x = 0;
        if (correction.y != 0) velocity_.y = 0;
    }
}

}  // namespace velmora
