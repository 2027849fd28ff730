#pragma once
// Where UI elements land on the screen. A layer's tree is walked from its root: each element's
// rectangle comes from its parent's (see RectTransform), scaled by its own and its ancestors' local
// scales, with the layer's reference units turned into pixels. An object without a rectangle
// transform takes its parent's rectangle.
#include <functional>
#include <optional>

#include "engine/core/math.h"

namespace velmora {

class Canvas;
class GameObject;

// One element as placed this frame. Pixel = origin + scale × local.
struct UIPlacement {
    Vector2 origin{0, 0};  // pixels: the element's pivot
    Vector2 scale{1, 1};   // pixels per reference unit along each axis
    Rect local;            // reference units around the pivot
    float alpha = 1.0f;    // product of the canvas groups above
    bool blocksRaycasts = true;
    bool interactable = true;
    bool clipped = false;
    Rect clip;  // pixels, when clipped
    [[nodiscard]] Rect PixelRect() const {
        return Rect{origin.x + scale.x * local.xMin, origin.y + scale.y * local.yMin,
                    origin.x + scale.x * local.xMax, origin.y + scale.y * local.yMax};
    }
    // Whether a pixel is inside the element and not clipped away.
    [[nodiscard]] bool Hits(Vector2 pixel) const {
        return PixelRect().Contains(pixel) && (!clipped || clip.Contains(pixel));
    }
};

// The layer's own placement: the whole screen.
[[nodiscard]] UIPlacement LayerPlacement(const Canvas& canvas, Vector2 screenPixels);
// A child's placement from its parent's.
[[nodiscard]] UIPlacement ChildPlacement(const UIPlacement& parent, const GameObject& child);
// The nearest layer at or above the object, or null.
[[nodiscard]] Canvas* LayerOf(const GameObject& object);
// The object's placement now, or none when it is on no layer.
[[nodiscard]] std::optional<UIPlacement> PlacementOf(const GameObject& object, Vector2 screenPixels);

// Visits the layer's shown objects in draw order (a parent before its children, siblings in order),
// the layer's own object first.
void WalkLayer(const Canvas& canvas, Vector2 screenPixels,
               const std::function<void(GameObject&, const UIPlacement&)>& visit);

}  // namespace velmora
