#include "engine/scene/mesh_renderer.h"

#include <cmath>
#include <cstdlib>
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
    if (name == "Sphere")
        m->data = primitives::Sphere(0.5f, 64, 32);
    else if (name == "Box")
        m->data = primitives::Box();
    else if (name == "Capsule")
        m->data = primitives::Capsule();
    else if (name == "Cylinder")
        m->data = primitives::Cylinder();
    else if (name == "Cone")
        m->data = primitives::Cone();
    else if (name == "Torus")
        m->data = primitives::Torus();
    else if (name == "Quad")
        m->data = primitives::Quad();
    else if (name.rfind("SphereZ:", 0) == 0 || name.rfind("Sphere:", 0) == 0) {
        // "Sphere:R" is a sphere of radius R; "SphereZ:R" the same with its poles along local z
        // (planet surfaces are authored that way and stand upright under a -90 degree x turn).
        // "SphereZ:R:N" has N segments round and N/2 from pole to pole instead of 64.
        bool z = name[6] == 'Z';
        char* rest = nullptr;
        float r = std::strtof(name.c_str() + (z ? 8 : 7), &rest);
        if (!(r > 0)) return nullptr;
        // 64 x 32 segments by default. A software rasteriser pays per triangle, so the planets name
        // fewer: their skins 48 (a planet about 600 px across in portrait 720 x 1280 keeps its
        // outline within two thirds of a pixel of the true sphere) and the Earth's soft, translucent
        // clouds 32.
        long segments = 64;
        if (rest && *rest == ':') {
            char* end = nullptr;
            segments = std::strtol(rest + 1, &end, 10);
            if (end == rest + 1 || *end != '\0' || segments < 8 || segments > 256 || segments % 2 != 0)
                return nullptr;
        } else if (rest && *rest != '\0') {
            return nullptr;
        }
        m->data = primitives::Sphere(r, static_cast<int>(segments), static_cast<int>(segments / 2));
        if (z) {
            glm::mat3 turn = glm::mat3_cast(Euler(90, 0, 0));
            for (auto& p : m->data.positions) p = turn * p;
            for (auto& n : m->data.normals) n = turn * n;
        }
    } else if (name.rfind("Ring:", 0) == 0) {
        // "Ring:inner:outer": a flat annulus in the xz plane, seen from both sides; u runs from the
        // inner to the outer edge, v around the ring.
        char* rest = nullptr;
        float inner = std::strtof(name.c_str() + 5, &rest);
        float outer = rest && *rest == ':' ? std::strtof(rest + 1, nullptr) : 0.0f;
        if (!(inner >= 0 && outer > inner)) return nullptr;
        const int segments = 128;
        for (int side = 0; side < 2; ++side) {
            auto base = static_cast<std::uint32_t>(m->data.positions.size());
            float ny = side == 0 ? 1.0f : -1.0f;
            for (int i = 0; i <= segments; ++i) {
                float a = 2.0f * kPi * static_cast<float>(i) / segments;
                Vector3 dir{std::sin(a), 0, std::cos(a)};
                for (int e = 0; e < 2; ++e) {
                    m->data.positions.push_back(dir * (e == 0 ? inner : outer));
                    m->data.normals.push_back({0, ny, 0});
                    m->data.uvs.push_back({static_cast<float>(e), static_cast<float>(i) / segments});
                }
            }
            for (int i = 0; i < segments; ++i) {
                std::uint32_t a = base + 2 * i, b = a + 1, c = a + 2, d = a + 3;
                if (side == 0)
                    m->data.indices.insert(m->data.indices.end(), {a, c, b, b, c, d});
                else
                    m->data.indices.insert(m->data.indices.end(), {a, b, c, b, d, c});
            }
        }
    } else
        return nullptr;
    cache[name] = m;
    return m;
}

std::string CheckPrimitiveName(const std::string& name) {
    if (PrimitiveMesh(name)) return {};
    return "is not a mesh: one of \"Sphere\", \"Box\", \"Capsule\", \"Cylinder\", \"Cone\", \"Torus\", "
           "\"Quad\", \"Sphere:R\", \"SphereZ:R\" (either with \":N\" segments, N even from 8 to 256) or "
           "\"Ring:inner:outer\"";
}

Material* MeshRenderer::material() {
    if (instances_.empty()) {
        for (auto& m : sharedMaterials)
            instances_.push_back(m.asset ? m.asset->Clone() : std::make_shared<Material>());
        if (instances_.empty()) instances_.push_back(std::make_shared<Material>());
        RefreshDrawMaterials();
    }
    return instances_[0].get();
}

std::vector<Material*> MeshRenderer::materials() {
    (void)material();  // makes the per-renderer copies
    std::vector<Material*> out;
    for (auto& m : instances_) out.push_back(m.get());
    return out;
}

Material* MeshRenderer::sharedMaterial() const {
    return sharedMaterials.empty() ? nullptr : sharedMaterials[0].Get();
}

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

void MeshRenderer::OnDisable() {
    RenderRegistry::Of(*world()).meshes.Remove(this);
}

}  // namespace velmora
