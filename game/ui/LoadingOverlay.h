#pragma once
// The first-loading overlay: fills its bar and counts up while the main scene loads, then goes: it
// plays its animator's "Hide", whose end event hides it, or without one holds for holdAfter seconds
// and hides itself.
#include "engine/core/core.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"

namespace velmora {

class LoadingOverlay : public Behaviour {
    VELMORA_COMPONENT(LoadingOverlay, Behaviour)
  public:
    float duration = 1.0f;    // seconds of game time from empty to full
    float holdAfter = 0.25f;  // without a "Hide" to play
    ComponentRef<UIImage> bar;
    ComponentRef<UIText> label;
    static void Fields(FieldList<LoadingOverlay>& f) {
        f.Add("duration", &LoadingOverlay::duration)
            .Add("holdAfter", &LoadingOverlay::holdAfter)
            .Add("bar", &LoadingOverlay::bar)
            .Add("label", &LoadingOverlay::label);
    }
    void OnEnable() override;
    Routine ieFill();
};

}  // namespace velmora
