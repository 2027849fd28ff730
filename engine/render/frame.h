#pragma once
// What one frame is made of: the camera and background, then the items submitted between BeginFrame
// and EndFrame. Everything is plain data copied at submission, so callers may reuse their buffers.
#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "engine/render/camera.h"
#include "engine/render/render_types.h"

namespace velmora {

struct DirectionalLight {
    glm::vec3 direction = glm::normalize(glm::vec3(-0.4f, -0.5f, 0.75f));  // the way the light travels
    RenderColor color{1.0f, 0.96f, 0.9f, 1.0f};
    float intensity = 1.0f;
};

struct FrameDesc {
    RenderCamera camera;
    RenderColor clearColor{0.0f, 0.0f, 0.0f, 1.0f};
    // A material with the "Sky" shader drawn behind everything; none means the clear colour shows.
    MaterialId skyMaterial;
    DirectionalLight light;
    RenderColor ambient{0.25f, 0.25f, 0.3f, 1.0f};
    // None draws into the window.
    RenderTargetId target;
};

struct DrawItem {
    MeshId mesh;
    MaterialId material;
    glm::mat4 world{1.0f};
    // Within a queue, a lower sort order draws first; distance sorting only breaks ties.
    int sortOrder = 0;
};

// A polyline of world points drawn as a ribbon of the given width that faces the camera.
struct LineItem {
    std::vector<glm::vec3> points;
    float startWidth = 0.1f;
    float endWidth = 0.1f;
    RenderColor startColor{1.0f};
    RenderColor endColor{1.0f};
    // Optional, one per point; when given it replaces the start/end gradient (trails fade by age).
    std::vector<RenderColor> pointColors;
    bool additive = false;
    TextureId texture;  // none: plain colour
    int sortOrder = 0;
};

struct Billboard {
    glm::vec3 position{0.0f};
    float size = 1.0f;  // world units across
    RenderColor color{1.0f};
    float rotation = 0.0f;  // degrees about the view axis
};

enum class ParticleBlend { Alpha, Additive };

struct ParticleItem {
    std::vector<Billboard> billboards;
    ParticleBlend blend = ParticleBlend::Additive;
    TextureId texture;  // none: a soft round dot
    int sortOrder = 0;
};

enum class FillMode { None, Horizontal, Vertical, Radial360 };

// A textured rectangle in screen pixels (origin bottom-left), drawn after the 3D scene in submission
// order together with text.
struct ScreenQuad {
    glm::vec2 min{0.0f};
    glm::vec2 max{0.0f};
    TextureId texture;  // none: plain colour
    // The part of the texture to show, in texture coordinates (v = 0 is the image's top row).
    glm::vec4 uvRect{0.0f, 0.0f, 1.0f, 1.0f};  // u0, v0, u1, v1
    RenderColor color{1.0f};
    FillMode fill = FillMode::None;
    float fillAmount = 1.0f;  // 0..1; radial fill starts at the top and runs clockwise
    // When set, only the part inside clipRect (pixels: x, y, width, height) is drawn.
    bool clipped = false;
    glm::vec4 clipRect{0.0f};
};

enum class TextAlign { Left, Center, Right };
enum class TextFont { Regular, Bold };

struct TextItem {
    std::string text;          // UTF-8; '\n' starts a new line
    glm::vec2 position{0.0f};  // pixels: the baseline of the first line, at the aligned edge
    float size = 32.0f;        // pixel height of a line
    RenderColor color{1.0f};
    TextAlign align = TextAlign::Left;
    TextFont font = TextFont::Regular;
    bool clipped = false;
    glm::vec4 clipRect{0.0f};  // as ScreenQuad's
};

struct FrameStats {
    int drawItems = 0;
    int triangles = 0;
    int lines = 0;
    int particles = 0;
    int screenItems = 0;
};

}  // namespace velmora
