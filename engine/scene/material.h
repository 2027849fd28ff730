#pragma once
// Shared visual assets as scene code sees them: textures, materials and sprites. They are plain
// data with a version number; the scene renderer uploads them to the render server when they
// change. A renderer that asks for "its" material gets a private copy (see MeshRenderer), so
// changing it never touches the shared asset.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/render_types.h"

namespace velmora {

class PaintableTexture;

// Where an asset lives in the render server. A copy of an asset is a new asset, so copying never
// carries the upload over.
template <class Id>
struct RenderCache {
    Id id;
    std::uint64_t version = 0;
    RenderCache() = default;
    RenderCache(const RenderCache&) {}
    RenderCache& operator=(const RenderCache&) { return *this; }
};

class Texture {
  public:
    std::string path;  // resource path it was loaded from ("" for one made at run time)
    std::string file;  // the file on disk, when it comes from one
    int width = 0;
    int height = 0;
    // Pixels made at run time (RGBA8, top row first); empty when the texture is a file.
    std::vector<std::uint8_t> pixels;
    bool repeat = true;
    bool filterPoint = false;
    // A texture painted at run time: its pixels live in the paintable, and only the rectangles
    // painted since the last frame are sent to the renderer.
    std::shared_ptr<PaintableTexture> paintable;
    mutable RenderCache<TextureId> render;
};

class Material {
  public:
    Material() = default;
    explicit Material(std::string shaderName) : shader(std::move(shaderName)) {}

    std::string name;
    std::string shader = "Standard";
    bool transparent = false;

    void SetFloat(const std::string& prop, float v);
    [[nodiscard]] float GetFloat(const std::string& prop, float fallback = 0.0f) const;
    [[nodiscard]] bool HasFloat(const std::string& prop) const { return floats_.count(prop) > 0; }
    void SetColor(const std::string& prop, Color c);
    [[nodiscard]] Color GetColor(const std::string& prop, Color fallback = Color(1, 1, 1, 1)) const;
    void SetTexture(const std::string& prop, std::shared_ptr<Texture> t);
    [[nodiscard]] std::shared_ptr<Texture> GetTexture(const std::string& prop) const;
    // The main colour "_Color".
    [[nodiscard]] Color color() const { return GetColor("_Color"); }
    void SetMainColor(Color c) { SetColor("_Color", c); }

    [[nodiscard]] const std::map<std::string, float>& floats() const { return floats_; }
    [[nodiscard]] const std::map<std::string, Color>& colors() const { return colors_; }
    [[nodiscard]] const std::map<std::string, std::shared_ptr<Texture>>& textures() const {
        return textures_;
    }
    // Bumped by every change, so the renderer re-uploads only what changed.
    [[nodiscard]] std::uint64_t version() const { return version_; }
    [[nodiscard]] std::shared_ptr<Material> Clone() const { return std::make_shared<Material>(*this); }
    mutable RenderCache<MaterialId> render;

  private:
    std::map<std::string, float> floats_;
    std::map<std::string, Color> colors_;
    std::map<std::string, std::shared_ptr<Texture>> textures_;
    std::uint64_t version_ = 1;
};

class Sprite {
  public:
    std::shared_ptr<Texture> texture;
    Rect rect;  // in texture pixels, origin bottom-left
    Vector2 pivot{0.5f, 0.5f};
    std::string path;
};

class Resources;
// Registers the loaders for textures (.png), sprites (.png, the whole image) and materials (.mat,
// JSON: {"shader", "transparent", "floats", "colors", "textures"}).
void RegisterVisualAssetLoaders(Resources& resources);

}  // namespace velmora
