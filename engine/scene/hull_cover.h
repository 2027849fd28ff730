#pragma once
// Which pieces of the planet's hull an opaque painted skin hides. The hull lies inside its skin,
// and a point inside a sphere is seen only through the skin; the skin is cut away only where its
// texture's alpha is below the cutoff. So a piece of hull is hidden when all of it lies inside the
// skin's mesh and none of the screen it covers shows an opening of a skin facing the camera. Pieces
// hidden this way are not drawn at all: a software rasteriser would otherwise set up, bin and
// depth-test every one of their triangles only to find them behind the skin.
//
// The openings are found from the texture's cells (PaintableTexture::CellMinAlpha): every cell
// holding a cut-away texel, grown by one cell on each side (bilinear filtering reads the texels
// around a sample, and the mesh's uvs stray slightly from the sphere mapping), is projected to the
// screen and marks the screen tiles its bounds touch, grown by a margin for the mesh's flat faces.
#include <cstdint>
#include <glm/glm.hpp>
#include <vector>

#include "engine/render/camera.h"

namespace velmora {

class PaintableTexture;

struct SkinCover {
    glm::mat4 skinToWorld{1.0f};  // the painter's sphere frame (sphere_uv.h), centred on its origin
    float radius = 1.0f;          // of the sphere the texture is mapped on, in that frame's units
    float innerRadius = 1.0f;     // no point of the skin's mesh is nearer its centre
    const PaintableTexture* texture = nullptr;
    std::uint8_t openBelow = 0;  // texels with less alpha are cut away (0: none ever is)
};

// The radius of the largest ball around the mesh's origin that no triangle enters: the nearest any
// triangle's plane comes to the origin. For a closed mesh around its origin (a sphere's flat faces)
// the ball lies inside it.
[[nodiscard]] float InscribedRadius(const std::vector<glm::vec3>& positions,
                                    const std::vector<std::uint32_t>& indices);

class HullCover {
  public:
    static constexpr int kTilePixels = 16;
    static constexpr float kMarginPixels = 6.0f;

    // Prepares a frame seen through `camera`: the covers the camera is outside of, and the screen
    // tiles where any of them is open.
    void Begin(const std::vector<SkinCover>& covers, const RenderCamera& camera);
    // True when a cover surely hides the whole piece: `positions` are its vertices, [lo, hi] their
    // bounds, in the space `toWorld` places.
    [[nodiscard]] bool Hides(const std::vector<glm::vec3>& positions, glm::vec3 lo, glm::vec3 hi,
                             const glm::mat4& toWorld) const;
    // Tiles marked open this frame, for tests and benchmarks.
    [[nodiscard]] int OpenTiles() const;

  private:
    struct Active {
        glm::vec3 centre{0};    // world
        float innerRadius = 0;  // world
    };
    void MarkOpenings(const SkinCover& cover);
    void MarkRect(glm::vec2 lo, glm::vec2 hi);
    // Pixel position of a world point, false when it is behind the camera.
    [[nodiscard]] bool Project(glm::vec3 world, glm::vec2& pixel) const;

    RenderCamera camera_;
    std::vector<std::uint8_t> cells_;  // scratch: the open cells of one cover
    glm::mat4 viewProj_{1.0f};
    std::vector<Active> active_;
    int tilesX_ = 0;
    int tilesY_ = 0;
    std::vector<std::uint8_t> open_;  // by tile, row by row from the bottom left
};

}  // namespace velmora
