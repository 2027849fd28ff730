#pragma once
// A camera on a scene object: what it sees is set here; the renderer draws through it.
#include <cstdint>

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace velmora {

class Camera : public Behaviour {
    VELMORA_COMPONENT(Camera, Behaviour)
  public:
    bool orthographic = false;
    float orthographicSize = 5.0f;  // half the view height in world units
    float fieldOfView = 60.0f;      // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    float depth = 0.0f;  // cameras draw in increasing depth order
    Color backgroundColor{0.02f, 0.02f, 0.05f, 1.0f};
    bool clearDepthOnly = false;      // overlay cameras keep what earlier cameras drew
    std::uint32_t cullingMask = ~0u;  // layers it draws

    static void Fields(FieldList<Camera>& f) {
        f.Add("orthographic", &Camera::orthographic)
            .Add("orthographicSize", &Camera::orthographicSize)
            .Add("fieldOfView", &Camera::fieldOfView)
            .Add("nearClipPlane", &Camera::nearClipPlane)
            .Add("farClipPlane", &Camera::farClipPlane)
            .Add("depth", &Camera::depth)
            .Add("backgroundColor", &Camera::backgroundColor)
            .Add("clearDepthOnly", &Camera::clearDepthOnly)
            .Add("cullingMask", &Camera::cullingMask);
    }
    void OnEnable() override;
    void OnDisable() override;
};

// The scene's directional light.
class Light : public Behaviour {
    VELMORA_COMPONENT(Light, Behaviour)
  public:
    Color color{1.0f, 0.96f, 0.9f, 1.0f};
    float intensity = 1.0f;
    static void Fields(FieldList<Light>& f) {
        f.Add("color", &Light::color).Add("intensity", &Light::intensity);
    }
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace velmora
