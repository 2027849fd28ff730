#pragma once
// A UI layer: the root of a tree of UI elements drawn over the 3D scene. Its rectangle is the whole
// screen, measured in reference units: the screen is always referenceHeight units high and as wide
// as its aspect makes it, so a layout looks the same at every window size. Layers draw in
// ascending sorting order (ties in the order they were shown); inside a layer, children draw in
// sibling order, the last on top.
#include "engine/core/component.h"

namespace velmora {

class Canvas : public Behaviour {
    VELMORA_COMPONENT(Canvas, Behaviour)
  public:
    int sortingOrder = 0;
    float referenceHeight = 2500.0f;
    static void Fields(FieldList<Canvas>& f) {
        f.Add("sortingOrder", &Canvas::sortingOrder).Add("referenceHeight", &Canvas::referenceHeight);
    }
    // Screen pixels per reference unit.
    [[nodiscard]] float ScaleFactor(float screenHeight) const {
        return referenceHeight > 0 ? screenHeight / referenceHeight : 1.0f;
    }
    void OnEnable() override;
    void OnDisable() override;
};

// Fades a subtree (its alpha multiplies every colour below it) and can make it ignore the pointer.
class CanvasGroup : public Behaviour {
    VELMORA_COMPONENT(CanvasGroup, Behaviour)
  public:
    float alpha = 1.0f;
    bool blocksRaycasts = true;
    bool interactable = true;
    static void Fields(FieldList<CanvasGroup>& f) {
        f.Add("alpha", &CanvasGroup::alpha)
            .Add("blocksRaycasts", &CanvasGroup::blocksRaycasts)
            .Add("interactable", &CanvasGroup::interactable);
    }
};

}  // namespace velmora
