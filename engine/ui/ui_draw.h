#pragma once
// Turns shown UI elements into the renderer's screen quads and texts: plain, sliced and filled
// images, texts with their alignment, font and shadow or outline, the pressed and disabled looks of
// buttons, fading by canvas groups and clipping by scroll views.
#include "engine/ui/ui_layout.h"

namespace velmora {

class GameObject;
class SceneRenderer;
class TextMetrics;
class UIImage;
class UIText;

class UIDrawList {
  public:
    // Texts that wrap are measured with `metrics`.
    UIDrawList(SceneRenderer& renderer, TextMetrics& metrics) : renderer_(renderer), metrics_(metrics) {}
    // Submits the graphics of one object, in component order.
    void Add(GameObject& object, const UIPlacement& placement);

  private:
    void AddImage(const UIImage& image, Rect rect, Color color, const UIPlacement& placement);
    void AddText(const UIText& text, Rect rect, Color color, float pixelsPerUnit,
                 const UIPlacement& placement);
    SceneRenderer& renderer_;
    TextMetrics& metrics_;
};

}  // namespace velmora
