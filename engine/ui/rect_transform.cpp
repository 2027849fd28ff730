/*
 * Converts between the stored form of a UI rectangle (anchors, pivot, anchored position, size
 * difference) and its corners.
 */
#include "engine/ui/rect_transform.h"

#include "engine/core/game_object.h"

namespace velmora {

void RectTransform::SetAnchoredPosition3D(Vector3 p) {
    anchoredPosition = {p.x, p.y};
    transform()->SetLocalPosition({0.0f, 0.0f, p.z});
}

void RectTransform::SetOffsetMin(Vector2 value) {
    Vector2 move = value - offsetMin();
    // With pivot 0.5, size 100 and anchored position 0, a move of 10 leaves size 90 and shifts the
    // pivot by 5, so the upper-right offset stays at 50.
    sizeDelta -= move;
    anchoredPosition += move * (Vector2{1, 1} - pivot);
}

void RectTransform::SetOffsetMax(Vector2 value) {
    Vector2 move = value - offsetMax();
    sizeDelta += move;
    anchoredPosition += move * pivot;
}

Rect RectTransform::LocalRect(Vector2 parentSize) const {
    Vector2 size = (anchorMax - anchorMin) * parentSize + sizeDelta;
    return Rect{-pivot.x * size.x, -pivot.y * size.y, (1 - pivot.x) * size.x, (1 - pivot.y) * size.y};
}

Vector2 RectTransform::PivotIn(const Rect& parent) const {
    Vector2 pmin{parent.xMin, parent.yMin};
    Vector2 psize{parent.width(), parent.height()};
    Vector2 amin = pmin + anchorMin * psize;
    Vector2 amax = pmin + anchorMax * psize;
    // Corners are found first, so a stretched element's pivot follows the parent's size.
    Vector2 cornerMin = amin + offsetMin();
    Vector2 cornerMax = amax + offsetMax();
    return cornerMin + (cornerMax - cornerMin) * pivot;
}

}  // namespace velmora
