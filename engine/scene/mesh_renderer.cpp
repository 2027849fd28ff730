#include "engine/scene/mesh_renderer.h"

#include <map>
#include <mutex>

#include "engine/core/world.h"
#include "engine/scene/render_registry.h"

namespace velmora {

std::shared_ptr<Mesh> PrimitiveMesh(const std::string& name) {
    static std::mutex mutex;
    static std::map<std::string, std::weak_ptr<Mesh>> cache;
    std::lock_guard lock(mutex);
    if (auto it = cache.find(name); it != cache.end())
        if (auto m = it->second.lock()) return m;
    auto m = std::make_shared<Mesh>();
    if (name == "Sphere") m->data = primitives::Sphere(0.5f, 64, 32);
    else if (name == "Box") m->data = primitives::Box();
    else if (name == "Capsule") m->data = primitives::Capsule();
    else if (name == "Cylinder") m->data = primitives::Cylinder();
    else if (name == "Cone") m->data = primitives::Cone();
    else if (name == "Torus") m->data = primitives::Torus();
    else if (name == "Quad") m->data = primitives::Quad();
    else return nullptr;
    cache[name] = m;
    return m;
}

Material* MeshRenderer::material() {
    if (instances_.empty()) {
        for (auto& m : sharedMaterials) instances_.push_back(m.asset ? m.asset->Clone() : std::make_shared<Material>());
        if (instances_.empty()) instances_.push_back(std::make_shared<Material>());
        RefreshDrawMaterials();
    }
    return instances_[0].get();
}

std::vector<Material*> MeshRenderer::materials() {
    material();
    std::vector<Material*> out;
    for (auto& m : instances_) out.push_back(m.get());
    return out;
}

Material* MeshRenderer::sharedMaterial() const { return sharedMaterials.empty() ? nullptr : sharedMaterials[0].Get(); }

void MeshRenderer::SetSharedMaterial(std::shared_ptr<Material> m) {
    if (sharedMaterials.empty()) sharedMaterials.emplace_back();
    sharedMaterials[0].asset = std::move(m);
    instances_.clear();
    RefreshDrawMaterials();
}

void MeshRenderer::RefreshDrawMaterials() {
    drawMaterials_.clear();
    if (!instances_.empty()) {
        drawMaterials_ = instances_;
        return;
    }
    for (auto& m : sharedMaterials)
        if (m.asset) drawMaterials_.push_back(m.asset);
}

std::shared_ptr<Mesh> MeshRenderer::ResolvedMesh() {
    if (runtimeMesh_) return runtimeMesh_;
    if (!primitive_) primitive_ = PrimitiveMesh(mesh);
    return primitive_;
}

void MeshRenderer::OnEnable() {
    RefreshDrawMaterials();
    RenderRegistry::Of(*world()).meshes.Add(this);
}

void MeshRenderer::OnDisable() { RenderRegistry::Of(*world()).meshes.Remove(this); }

}  // namespace velmora
