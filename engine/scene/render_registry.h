#pragma once
// The drawable components that are shown right now, kept by the components themselves (they join
// when enabled and leave when disabled), so drawing a frame never walks the whole scene.
#include <algorithm>
#include <memory>
#include <vector>

#include "engine/core/math.h"

namespace velmora {

class World;
class Material;
class MeshRenderer;
class LineRenderer;
class TrailRenderer;
class ParticleSystem;
class Camera;
class Light;
class ScreenImage;
class ScreenText;
class Drawable;
class VoxelVolumeGenerator;
class PaintableSurface;

template <class T>
struct ShownList {
    std::vector<T*> items;
    void Add(T* t) {
        if (std::find(items.begin(), items.end(), t) == items.end()) items.push_back(t);
    }
    void Remove(T* t) { std::erase(items, t); }
};

struct RenderSettings {
    std::shared_ptr<Material> skybox;
    Color ambient{0.22f, 0.22f, 0.28f, 1.0f};
};

struct RenderRegistry {
    ShownList<MeshRenderer> meshes;
    ShownList<LineRenderer> lines;
    ShownList<TrailRenderer> trails;
    ShownList<ParticleSystem> particles;
    ShownList<Camera> cameras;
    ShownList<Light> lights;
    ShownList<ScreenImage> images;
    ShownList<ScreenText> texts;
    ShownList<Drawable> drawables;
    ShownList<VoxelVolumeGenerator> volumes;
    ShownList<PaintableSurface> paintables;
    RenderSettings settings;
    static RenderRegistry& Of(World& world);
};

}  // namespace velmora
