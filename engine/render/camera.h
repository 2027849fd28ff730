#pragma once
// Cameras and the maths between the world and the screen, usable without a graphics context.
// The game's frame is left-handed (+x right, +y up, +z forward); screen pixels have their origin at the
// bottom-left of the camera's viewport, y up. ViewMatrix is the one place the frame is turned into
// OpenGL's right-handed eye space.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace velmora {

enum class Projection { Perspective, Orthographic };

struct ViewportRect {
    float x = 0, y = 0, width = 720, height = 1280;  // pixels, from the bottom-left
};

struct RenderCamera {
    glm::vec3 position{0.0f};
    glm::quat rotation{1, 0, 0, 0};  // the camera looks along rotation * +z with rotation * +y up
    Projection projection = Projection::Perspective;
    float fieldOfView = 60.0f;      // vertical, degrees
    float orthographicSize = 5.0f;  // half the view's height in world units
    float nearClip = 0.3f;
    float farClip = 1000.0f;
    ViewportRect viewport;

    [[nodiscard]] float Aspect() const {
        return viewport.height > 0 ? viewport.width / viewport.height : 1.0f;
    }
    [[nodiscard]] glm::vec3 Forward() const { return rotation * glm::vec3(0, 0, 1); }
    [[nodiscard]] glm::vec3 Up() const { return rotation * glm::vec3(0, 1, 0); }
    [[nodiscard]] glm::vec3 Right() const { return rotation * glm::vec3(1, 0, 0); }
};

struct Ray {
    glm::vec3 origin{0.0f};
    glm::vec3 direction{0, 0, 1};  // unit length
    [[nodiscard]] glm::vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

// World to OpenGL eye space (right-handed, looking down -z).
[[nodiscard]] glm::mat4 ViewMatrix(const RenderCamera& camera);
// The same without the translation, for the sky.
[[nodiscard]] glm::mat4 RotationOnlyViewMatrix(const RenderCamera& camera);
// Eye space to OpenGL clip space.
[[nodiscard]] glm::mat4 ProjectionMatrix(const RenderCamera& camera);
[[nodiscard]] glm::mat4 ViewProjectionMatrix(const RenderCamera& camera);

// The world point under pixel (screen.x, screen.y) at view depth screen.z, measured along the camera's
// forward axis (not along the ray through the pixel).
[[nodiscard]] glm::vec3 ScreenToWorldPoint(const RenderCamera& camera, glm::vec3 screen);
// (pixel x, pixel y, view depth along forward). A point behind the camera has a negative depth.
[[nodiscard]] glm::vec3 WorldToScreenPoint(const RenderCamera& camera, glm::vec3 world);
// The ray from the near plane through a pixel.
[[nodiscard]] Ray ScreenPointToRay(const RenderCamera& camera, glm::vec2 screen);
// World extent of the view at a depth: (width, height). For an orthographic camera the height is
// twice the orthographic size at every depth.
[[nodiscard]] glm::vec2 ViewSizeAtDepth(const RenderCamera& camera, float depth);

}  // namespace velmora
