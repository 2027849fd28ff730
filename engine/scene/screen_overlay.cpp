/*
 * Lists images and texts in the RenderRegistry while they are enabled, and lets SceneLighting
 * write its sky and ambient light into the registry's settings.
 */
#include "engine/scene/screen_overlay.h"

#include "engine/core/world.h"
#include "engine/scene/render_registry.h"

namespace velmora {

Rect ScreenImage::PixelRect(float w, float h) const {
    // On a 720-wide screen, x anchors 0.5 and 1 with offsets 10 and -10 span 370 to 710.
    return Rect{anchorMin.x * w + offsetMin.x, anchorMin.y * h + offsetMin.y, anchorMax.x * w + offsetMax.x,
                anchorMax.y * h + offsetMax.y};
}

void ScreenImage::OnEnable() {
    RenderRegistry::Of(*world()).images.Add(this);
}
void ScreenImage::OnDisable() {
    RenderRegistry::Of(*world()).images.Remove(this);
}
void ScreenText::OnEnable() {
    RenderRegistry::Of(*world()).texts.Add(this);
}
void ScreenText::OnDisable() {
    RenderRegistry::Of(*world()).texts.Remove(this);
}

}  // namespace velmora

namespace velmora {

void SceneLighting::OnEnable() {
    auto& settings = RenderRegistry::Of(*world()).settings;
    // An unset skybox leaves the current sky in place.
    if (skybox) settings.skybox = skybox.asset;
    settings.ambient = ambient;
}

}  // namespace velmora
