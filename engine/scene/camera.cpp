/*
 * Enters each camera and light in its world's RenderRegistry when the component is enabled and
 * takes it out again when it is disabled.
 */
#include "engine/scene/camera.h"

#include "engine/core/world.h"
#include "engine/scene/render_registry.h"

namespace velmora {

void Camera::OnEnable() {
    RenderRegistry::Of(*world()).cameras.Add(this);
}
void Camera::OnDisable() {
    RenderRegistry::Of(*world()).cameras.Remove(this);
}
void Light::OnEnable() {
    RenderRegistry::Of(*world()).lights.Add(this);
}
void Light::OnDisable() {
    RenderRegistry::Of(*world()).lights.Remove(this);
}

}  // namespace velmora
