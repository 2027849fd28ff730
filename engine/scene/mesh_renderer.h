#pragma once
// Draws a mesh with materials at its object's transform. The mesh is a generated primitive named in
// data ("Sphere", "Box", "Capsule", "Cylinder", "Cone", "Torus", "Quad", "Sphere:R", "SphereZ:R",
// either with ":N" segments, "Ring:inner:outer"), or one made at run time.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/render/mesh_data.h"
#include "engine/scene/material.h"

namespace velmora {

// Geometry made or changed at run time (the planet's hull chunks); bump version after a change.
class Mesh {
  public:
    MeshData data;
    std::uint64_t version = 1;
    mutable RenderCache<MeshId> render;
};

// A primitive by name, shared by every renderer that names it ("Sphere" has radius 0.5); null for a
// name that is none.
[[nodiscard]] std::shared_ptr<Mesh> PrimitiveMesh(const std::string& name);
// What is wrong with `name` as a primitive's name, or nothing.
[[nodiscard]] std::string CheckPrimitiveName(const std::string& name);

class MeshRenderer : public Behaviour {
    VELMORA_COMPONENT(MeshRenderer, Behaviour)
  public:
    std::string mesh = "Sphere";
    std::vector<AssetRef<Material>> sharedMaterials;
    int sortingOrder = 0;
    static void Fields(FieldList<MeshRenderer>& f) {
        f.Add("mesh", &MeshRenderer::mesh, &CheckPrimitiveName)
            .Add("materials", &MeshRenderer::sharedMaterials)
            .Add("sortingOrder", &MeshRenderer::sortingOrder);
    }

    // The renderer's own copy of its first material, made on first access; changing it leaves the
    // shared asset alone. sharedMaterial() is the asset itself.
    [[nodiscard]] Material* material();
    [[nodiscard]] std::vector<Material*> materials();
    [[nodiscard]] Material* sharedMaterial() const;
    void SetSharedMaterial(std::shared_ptr<Material> m);
    void SetMesh(std::shared_ptr<Mesh> m) { runtimeMesh_ = std::move(m); }
    [[nodiscard]] std::shared_ptr<Mesh> ResolvedMesh();
    [[nodiscard]] const std::vector<std::shared_ptr<Material>>& drawMaterials() const {
        return drawMaterials_;
    }
    void RefreshDrawMaterials();

    void OnEnable() override;
    void OnDisable() override;

  private:
    std::shared_ptr<Mesh> runtimeMesh_;
    std::shared_ptr<Mesh> primitive_;
    std::vector<std::shared_ptr<Material>> instances_;  // per-renderer copies, when taken
    std::vector<std::shared_ptr<Material>> drawMaterials_;
};

}  // namespace velmora
