/*
 * Computes where UI elements land by carrying a placement down the tree from the layer's root.
 * LayerPlacement makes the first one, ForChildren adds the clip of a scroll view, and
 * ChildPlacement turns the result into the child's own. WalkLayer does this for the shown objects
 * of a layer, and PlacementOf for the single path to one object, with the same steps so that both
 * agree. Nothing is cached, so a changed anchor shows at the next call.
 */
#include "engine/ui/ui_layout.h"

#include <algorithm>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"

namespace velmora {

namespace {

Rect Intersect(const Rect& a, const Rect& b) {
    Rect r{std::max(a.xMin, b.xMin), std::max(a.yMin, b.yMin), std::min(a.xMax, b.xMax),
           std::min(a.yMax, b.yMax)};
    // Rectangles that do not meet, such as 0 to 10 and 20 to 30, give a width of zero, not a
    // negative one.
    if (r.xMax < r.xMin) r.xMax = r.xMin;
    if (r.yMax < r.yMin) r.yMax = r.yMin;
    return r;
}

// What an object's own components add to its placement for its children.
UIPlacement ForChildren(const UIPlacement& own, const GameObject& object) {
    UIPlacement p = own;
    if (const auto* scroll = object.GetComponent<ScrollRect>();
        scroll && scroll->enabled() && scroll->clipContent) {
        // A scroll view clips only what is below it; nested views leave the part they share.
        Rect r = own.PixelRect();
        p.clip = p.clipped ? Intersect(p.clip, r) : r;
        p.clipped = true;
    }
    return p;
}

void Walk(GameObject& object, const UIPlacement& placement,
          const std::function<void(GameObject&, const UIPlacement&)>& visit) {
    visit(object, placement);
    UIPlacement forChildren = ForChildren(placement, object);
    for (Transform* child : object.transform().children()) {
        GameObject& c = *child->gameObject();
        // Skipping an inactive child skips its whole subtree.
        if (!c.activeSelf()) continue;
        Walk(c, ChildPlacement(forChildren, c), visit);
    }
}

}  // namespace

UIPlacement LayerPlacement(const Canvas& canvas, Vector2 screen) {
    UIPlacement p;
    const float s = canvas.ScaleFactor(screen.y);
    p.scale = {s, s};
    // At scale 0.5 a screen 720 pixels wide is 1440 units wide; the scale must not be zero.
    p.local = Rect{0, 0, screen.x / s, screen.y / s};
    if (const auto* group = canvas.GetComponent<CanvasGroup>()) {
        p.alpha = group->alpha;
        p.blocksRaycasts = group->blocksRaycasts;
        p.interactable = group->interactable;
    }
    return p;
}

UIPlacement ChildPlacement(const UIPlacement& parent, const GameObject& child) {
    UIPlacement p = parent;
    if (const auto* rt = child.GetComponent<RectTransform>()) {
        // The object's local position moves it on from its anchored place (animations move UI so).
        const Vector3 offset = child.transform().localPosition();
        const Vector2 pivot = rt->PivotIn(parent.local) + Vector2{offset.x, offset.y};
        const Vector3 s3 = child.transform().localScale();
        // The pivot is in the parent's units, so it takes the parent's scale; the child's own
        // scale counts only from its pivot outwards.
        p.origin = parent.origin + parent.scale * pivot;
        p.scale = parent.scale * Vector2{s3.x, s3.y};
        p.local = rt->LocalRect({parent.local.width(), parent.local.height()});
    }
    if (const auto* group = child.GetComponent<CanvasGroup>(); group && group->enabled()) {
        p.alpha *= group->alpha;
        p.blocksRaycasts = p.blocksRaycasts && group->blocksRaycasts;
        p.interactable = p.interactable && group->interactable;
    }
    return p;
}

Canvas* LayerOf(const GameObject& object) {
    for (const Transform* t = &object.transform(); t; t = t->parent())
        if (auto* c = t->gameObject()->GetComponent<Canvas>()) return c;
    return nullptr;
}

std::optional<UIPlacement> PlacementOf(const GameObject& object, Vector2 screen) {
    Canvas* canvas = LayerOf(object);
    if (!canvas) return std::nullopt;
    std::vector<const GameObject*> chain;
    // The chain runs from the object up to just below the layer, so it is empty for the layer's
    // own object and is read backwards to go from parent to child.
    for (const Transform* t = &object.transform(); t->gameObject() != canvas->gameObject(); t = t->parent())
        chain.push_back(t->gameObject());
    UIPlacement p = LayerPlacement(*canvas, screen);
    const GameObject* parent = canvas->gameObject();
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        p = ChildPlacement(ForChildren(p, *parent), **it);
        parent = *it;
    }
    return p;
}

void WalkLayer(const Canvas& canvas, Vector2 screen,
               const std::function<void(GameObject&, const UIPlacement&)>& visit) {
    Walk(*canvas.gameObject(), LayerPlacement(canvas, screen), visit);
}

}  // namespace velmora
