/*
 * Converts between the world and screen pixels and builds the OpenGL matrices of a RenderCamera,
 * without any state of its own. ViewSizeAtDepth underlies the pixel maths: LocalPointAt scales a
 * pixel by it, ScreenToWorldPoint carries the result into the world, and WorldToScreenPoint runs
 * the same steps backwards. The view matrices instead go through GameToGlEye.
 */
#include "engine/render/camera.h"

#include <glm/gtc/matrix_transform.hpp>

namespace velmora {

namespace {

// The one conversion between the game's left-handed frame and OpenGL's right-handed eye space:
// the camera looks along +z in the game and along -z in OpenGL, so z is mirrored.
glm::mat4 GameToGlEye(const glm::mat4& cameraLocal) {
    return glm::scale(glm::mat4(1.0f), glm::vec3(1, 1, -1)) * cameraLocal;
}

// RenderCamera-local point (game frame: x right, y up, z forward) under a pixel at a depth.
glm::vec3 LocalPointAt(const RenderCamera& c, glm::vec2 screen, float depth) {
    const float w = c.viewport.width > 0 ? c.viewport.width : 1.0f;
    const float h = c.viewport.height > 0 ? c.viewport.height : 1.0f;
    // Maps the viewport onto -1 to 1: with x = 0 and width 720, pixel 540 gives 0.5.
    const float nx = 2.0f * (screen.x - c.viewport.x) / w - 1.0f;
    const float ny = 2.0f * (screen.y - c.viewport.y) / h - 1.0f;
    const glm::vec2 half = ViewSizeAtDepth(c, depth) * 0.5f;
    return {nx * half.x, ny * half.y, depth};
}

}  // namespace

glm::vec2 ViewSizeAtDepth(const RenderCamera& c, float depth) {
    // In perspective the size grows with depth: 60 degrees at depth 10 gives a height of about
    // 11.55. Depth 0 gives zero, and a negative depth a negative size.
    const float height = c.projection == Projection::Orthographic
                             ? 2.0f * c.orthographicSize
                             : 2.0f * depth * std::tan(glm::radians(c.fieldOfView) * 0.5f);
    return {height * c.Aspect(), height};
}

glm::mat4 ViewMatrix(const RenderCamera& c) {
    const glm::mat4 world = glm::translate(glm::mat4(1.0f), c.position) * glm::mat4_cast(c.rotation);
    return GameToGlEye(glm::inverse(world));
}

glm::mat4 RotationOnlyViewMatrix(const RenderCamera& c) {
    return GameToGlEye(glm::mat4_cast(glm::inverse(c.rotation)));
}

glm::mat4 ProjectionMatrix(const RenderCamera& c) {
    if (c.projection == Projection::Orthographic) {
        const float h = c.orthographicSize;
        const float w = h * c.Aspect();
        return glm::ortho(-w, w, -h, h, c.nearClip, c.farClip);
    }
    return glm::perspective(glm::radians(c.fieldOfView), c.Aspect(), c.nearClip, c.farClip);
}

glm::mat4 ViewProjectionMatrix(const RenderCamera& c) {
    return ProjectionMatrix(c) * ViewMatrix(c);
}

glm::vec3 ScreenToWorldPoint(const RenderCamera& c, glm::vec3 screen) {
    return c.position + c.rotation * LocalPointAt(c, {screen.x, screen.y}, screen.z);
}

glm::vec3 WorldToScreenPoint(const RenderCamera& c, glm::vec3 world) {
    const glm::vec3 local = glm::inverse(c.rotation) * (world - c.position);
    const glm::vec2 half = ViewSizeAtDepth(c, local.z) * 0.5f;
    // A point in the eye's plane has a zero perspective extent and is put at the viewport's
    // centre. Behind a perspective camera the negative extent mirrors the point through the
    // centre, so callers must check the sign of the returned depth.
    const float nx = half.x != 0 ? local.x / half.x : 0.0f;
    const float ny = half.y != 0 ? local.y / half.y : 0.0f;
    return {c.viewport.x + (nx + 1.0f) * 0.5f * c.viewport.width,
            c.viewport.y + (ny + 1.0f) * 0.5f * c.viewport.height, local.z};
}

Ray ScreenPointToRay(const RenderCamera& c, glm::vec2 screen) {
    const glm::vec3 nearPoint = ScreenToWorldPoint(c, {screen.x, screen.y, c.nearClip});
    // Orthographic rays all run along forward. Perspective ones point from the eye through the
    // near point, keeping forward when the two coincide, as with a near clip of 0.
    glm::vec3 dir = c.Forward();
    if (c.projection == Projection::Perspective) {
        const glm::vec3 d = nearPoint - c.position;
        const float len = glm::length(d);
        if (len > 0) dir = d / len;
    }
    return {nearPoint, glm::normalize(dir)};
}

}  // namespace velmora
