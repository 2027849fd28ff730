#pragma once
// Something a UI element draws. A graphic that takes pointer hits (raycastTarget) makes the pointer
// count as over the UI and catches presses for the buttons and scroll views above it.
#include "engine/core/component.h"
#include "engine/core/math.h"

namespace velmora {

class UIGraphic : public Behaviour {
    VELMORA_ABSTRACT_COMPONENT(UIGraphic, Behaviour)
  public:
    Color color{1, 1, 1, 1};
    bool raycastTarget = true;
    static void Fields(FieldList<UIGraphic>& f) {
        f.Add("color", &UIGraphic::color).Add("raycastTarget", &UIGraphic::raycastTarget);
    }
};

}  // namespace velmora
