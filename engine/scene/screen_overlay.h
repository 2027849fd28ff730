#pragma once
// Flat images and texts drawn over the 3D scene, placed in screen pixels by anchors (fractions of
// the screen, bottom-left = (0, 0)) plus pixel offsets. Drawn in the order they were shown.
#include <string>

#include "engine/core/component.h"
#include "engine/scene/material.h"

namespace velmora {

class ScreenImage : public Behaviour {
    VELMORA_COMPONENT(ScreenImage, Behaviour)
  public:
    Vector2 anchorMin{0, 0};
    Vector2 anchorMax{1, 1};
    Vector2 offsetMin{0, 0};
    Vector2 offsetMax{0, 0};
    Color color{1, 1, 1, 1};
    AssetRef<Sprite> sprite;
    float fillAmount = 1.0f;
    int fillMethod = 0;  // 0 none, 1 horizontal, 2 vertical, 3 radial
    static void Fields(FieldList<ScreenImage>& f) {
        f.Add("anchorMin", &ScreenImage::anchorMin)
            .Add("anchorMax", &ScreenImage::anchorMax)
            .Add("offsetMin", &ScreenImage::offsetMin)
            .Add("offsetMax", &ScreenImage::offsetMax)
            .Add("color", &ScreenImage::color)
            .Add("sprite", &ScreenImage::sprite)
            .Add("fillAmount", &ScreenImage::fillAmount)
            .Add("fillMethod", &ScreenImage::fillMethod);
    }
    // The rectangle in pixels for a screen of this size.
    [[nodiscard]] Rect PixelRect(float width, float height) const;
    void OnEnable() override;
    void OnDisable() override;
};

class ScreenText : public Behaviour {
    VELMORA_COMPONENT(ScreenText, Behaviour)
  public:
    std::string text;
    Vector2 anchor{0.5f, 0.5f};
    Vector2 offset{0, 0};
    float size = 32.0f;  // pixels per line on a 1280-pixel-high screen; scaled with the screen
    Color color{1, 1, 1, 1};
    int align = 1;  // 0 left, 1 centre, 2 right
    static void Fields(FieldList<ScreenText>& f) {
        f.Add("text", &ScreenText::text)
            .Add("anchor", &ScreenText::anchor)
            .Add("offset", &ScreenText::offset)
            .Add("size", &ScreenText::size, FieldRange{1, 512})
            .Add("color", &ScreenText::color)
            .Add("align", &ScreenText::align);
    }
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace velmora

namespace velmora {

// Puts its sky material and ambient light into the scene's render settings when shown.
class SceneLighting : public Behaviour {
    VELMORA_COMPONENT(SceneLighting, Behaviour)
  public:
    AssetRef<Material> skybox;
    Color ambient{0.22f, 0.22f, 0.28f, 1.0f};
    static void Fields(FieldList<SceneLighting>& f) {
        f.Add("skybox", &SceneLighting::skybox).Add("ambient", &SceneLighting::ambient);
    }
    void OnEnable() override;
};

}  // namespace velmora
