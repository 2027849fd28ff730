#include "engine/scene/mesh_renderer.h"

#include <cmath>
#include <cstdlib>
#include <map>
#include <mutex>

#include "engine/core/world.h"
#include "engine/scene/render_registry.h"

namespace velmora {

namespace {

// A primitive as its name describes it.
struct PrimitiveSpec {
    enum class Kind { Sphere, Box, Capsule, Cylinder, Cone, Torus, Quad, Ring } kind = Kind::Sphere;
    float radius = 0.5f;  // a sphere's; a ring's outer edge
    float inner = 0;      // a ring's inner edge
    int segments = 64;    // a sphere's, round; half as many from pole to pole
    bool poleOnZ = false;
};

// Reads a primitive's name; false for a name that is none.
bool ReadPrimitiveName(const std::string& name, PrimitiveSpec& out) {
    using Kind = PrimitiveSpec::Kind;
    static const std::pair<const char*, Kind> plain[] = {
        {"Sphere", Kind::Sphere},     {"Box", Kind::Box},   {"Capsule", Kind::Capsule},
        {"Cylinder", Kind::Cylinder}, {"Cone", Kind::Cone}, {"Torus", Kind::Torus},
        {"Quad", Kind::Quad}};
    out = PrimitiveSpec{};
    for (const auto& [n, kind] : plain)
        if (name == n) {
            out.kind = kind;
            return true;
        }
    if (name.rfind("SphereZ:", 0) == 0 || name.rfind("Sphere:", 0) == 0) {
        // "Sphere:R" is a sphere of radius R; "SphereZ:R" the same with its poles along local z
        // (planet surfaces are authored that way and stand upright under a -90 degree x turn).
        // ":N" after either gives N segments round and N/2 from pole to pole instead of 64. A
        // software rasteriser pays per triangle, so the planets name fewer: their skins 48 (a planet
        // about 600 px across in portrait 720 x 1280 keeps its outline within two thirds of a pixel
        // of the true sphere) and the Earth's soft, translucent clouds 32.
        out.poleOnZ = name[6] == 'Z';
        char* rest = nullptr;
        out.radius = std::strtof(name.c_str() + (out.poleOnZ ? 8 : 7), &rest);
        if (!(out.radius > 0)) return false;
        if (rest && *rest == ':') {
            char* end = nullptr;
            const long segments = std::strtol(rest + 1, &end, 10);
            if (end == rest + 1 || *end != '\0' || segments < 8 || segments > 256 || segments % 2 != 0)
                return false;
            out.segments = static_cast<int>(segments);
            return true;
        }
        return !rest || *rest == '\0';
    }
    if (name.rfind("Ring:", 0) == 0) {
        // "Ring:inner:outer".
        out.kind = Kind::Ring;
        char* rest = nullptr;
        out.inner = std::strtof(name.c_str() + 5, &rest);
        out.radius = rest && *rest == ':' ? std::strtof(rest + 1, nullptr) : 0.0f;
        return out.inner >= 0 && out.radius > out.inner;
    }
    return false;
}

// A flat annulus in the xz plane, seen from both sides; u runs from the inner to the outer edge, v
// around the ring.
MeshData Ring(float inner, float outer) {
    MeshData m;
    const int segments = 128;
    for (int side = 0; side < 2; ++side) {
        auto base = static_cast<std::uint32_t>(m.positions.size());
        float ny = side == 0 ? 1.0f : -1.0f;
        for (int i = 0; i <= segments; ++i) {
            float a = 2.0f * kPi * static_cast<float>(i) / segments;
            Vector3 dir{std::sin(a), 0, std::cos(a)};
            for (int e = 0; e < 2; ++e) {
                m.positions.push_back(dir * (e == 0 ? inner : outer));
                m.normals.push_back({0, ny, 0});
                m.uvs.push_back({static_cast<float>(e), static_cast<float>(i) / segments});
            }
        }
        for (int i = 0; i < segments; ++i) {
            std::uint32_t a = base + 2 * i, b = a + 1, c = a + 2, d = a + 3;
            if (side == 0)
                m.indices.insert(m.indices.end(), {a, c, b, b, c, d});
            else
                m.indices.insert(m.indices.end(), {a, b, c, b, d, c});
        }
    }
    return m;
}

MeshData Build(const PrimitiveSpec& p) {
    using Kind = PrimitiveSpec::Kind;
    switch (p.kind) {
        case Kind::Box:
            return primitives::Box();
        case Kind::Capsule:
            return primitives::Capsule();
        case Kind::Cylinder:
            return primitives::Cylinder();
        case Kind::Cone:
            return primitives::Cone();
        case Kind::Torus:
            return primitives::Torus();
        case Kind::Quad:
            return primitives::Quad();
        case Kind::Ring:
            return Ring(p.inner, p.radius);
        case Kind::Sphere:
            break;
    }
    MeshData m = primitives::Sphere(p.radius, p.segments, p.segments / 2);
    if (p.poleOnZ) {
        glm::mat3 turn = glm::mat3_cast(Euler(90, 0, 0));
        for (auto& v : m.positions) v = turn * v;
        for (auto& n : m.normals) n = turn * n;
    }
    return m;
}

}  // namespace

std::shared_ptr<Mesh> PrimitiveMesh(const std::string& name) {
    static std::mutex mutex;
    static std::map<std::string, std::weak_ptr<Mesh>> cache;
    std::lock_guard lock(mutex);
    if (auto it = cache.find(name); it != cache.end())
        if (auto m = it->second.lock()) return m;
    PrimitiveSpec spec;
    if (!ReadPrimitiveName(name, spec)) return nullptr;
    auto m = std::make_shared<Mesh>();
    m->data = Build(spec);
    cache[name] = m;
    return m;
}

// Reads the name only: loading a scene builds no mesh it is not about to draw.
std::string CheckPrimitiveName(const std::string& name) {
    PrimitiveSpec spec;
    if (ReadPrimitiveName(name, spec)) return {};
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
