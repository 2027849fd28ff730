#pragma once
// Where a UI element sits inside its parent's rectangle. The anchors are fractions of the parent's
// rectangle (min = lower-left corner, max = upper-right); the element's corners are the anchor
// corners moved by offsetMin/offsetMax, which are kept as the anchored position of the pivot and the
// size difference (sizeDelta) so that moving an element never changes its size. Units are the UI
// layer's reference units (2500 to the screen's height). The object's own local scale scales the
// element about its pivot, and its children with it; its local position (x, y) moves it on from its
// anchored place, which is how animations move UI elements.
#include "engine/core/component.h"
#include "engine/core/math.h"

namespace velmora {

class RectTransform : public Component {
    VELMORA_COMPONENT(RectTransform, Component)
  public:
    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};
    Vector2 anchoredPosition{0.0f, 0.0f};
    Vector2 sizeDelta{100.0f, 100.0f};
    static void Fields(FieldList<RectTransform>& f) {
        f.Add("anchorMin", &RectTransform::anchorMin)
            .Add("anchorMax", &RectTransform::anchorMax)
            .Add("pivot", &RectTransform::pivot)
            .Add("anchoredPosition", &RectTransform::anchoredPosition)
            .Add("sizeDelta", &RectTransform::sizeDelta);
    }

    // The pivot's position; the object's local position becomes (0, 0, z), so nothing else moves it.
    void SetAnchoredPosition3D(Vector3 p);
    [[nodiscard]] Vector2 offsetMin() const { return anchoredPosition - sizeDelta * pivot; }
    [[nodiscard]] Vector2 offsetMax() const { return anchoredPosition + sizeDelta * (Vector2{1, 1} - pivot); }
    // Moves the lower-left (upper-right) corner only; the other corner stays where it is.
    void SetOffsetMin(Vector2 value);
    void SetOffsetMax(Vector2 value);
    void SetWidth(float width) { sizeDelta.x = width; }

    // The element's rectangle relative to its pivot, for a parent rectangle of this size.
    [[nodiscard]] Rect LocalRect(Vector2 parentSize) const;
    // Where the pivot sits in a parent rectangle given relative to the parent's own pivot.
    [[nodiscard]] Vector2 PivotIn(const Rect& parentLocal) const;
};

}  // namespace velmora
