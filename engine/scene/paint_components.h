#pragma once
// The painted planet surfaces in the scene: a paintable texture on a sphere's renderer, and the two
// painters that burn marks into whichever shown surfaces a hit reaches.
#include <memory>

#include "engine/core/component.h"
#include "engine/paint/paint.h"
#include "engine/scene/material.h"

namespace velmora {

class MeshRenderer;

// Paints into the main texture of its object's renderer. The sphere is `radius` units in the
// object's space; `meshTurn` is the turn (Euler degrees) from the painter's sphere frame (poles on
// y) to the mesh's (planet surfaces have their poles on z: (90, 0, 0)).
class PaintableSurface : public Behaviour {
    VELMORA_COMPONENT(PaintableSurface, Behaviour)
  public:
    AssetRef<Texture> sourceTexture;
    float radius = 1.5f;
    Vector3 meshTurn{90, 0, 0};
    static void Fields(FieldList<PaintableSurface>& f) {
        f.Add("sourceTexture", &PaintableSurface::sourceTexture)
            .Add("radius", &PaintableSurface::radius)
            .Add("meshTurn", &PaintableSurface::meshTurn);
    }
    PaintableSurface() = default;
    PaintableSurface(const PaintableSurface& o)
        : Behaviour(o), sourceTexture(o.sourceTexture), radius(o.radius), meshTurn(o.meshTurn) {}

    // Back to the untouched texture.
    void Clear();
    [[nodiscard]] PaintableTexture* texture() const { return paintable_.get(); }
    [[nodiscard]] PaintTarget Target() const;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

  private:
    std::shared_ptr<PaintableTexture> paintable_;
    std::shared_ptr<Texture> texture_;
};

// Shared by both painters: the radius and hardness they keep between hits.
class PainterComponent : public Behaviour {
    VELMORA_ABSTRACT_COMPONENT(PainterComponent, Behaviour)
  public:
    float radius = 1.0f;
    float hardness = 1.0f;
    static void Fields(FieldList<PainterComponent>& f) {
        f.Add("radius", &PainterComponent::radius).Add("hardness", &PainterComponent::hardness);
    }
    // Marks every shown paintable surface the hit reaches; pressure does not weaken the mark.
    // Returns how many surfaces were painted.
    virtual int handleHitPoint(bool preview, int priority, float pressure, int seed, Vector3 position,
                               Quaternion rotation) = 0;
    int marks = 0;  // hits that painted something, for tests and the state dump
};

class SpherePainterComponent : public PainterComponent {
    VELMORA_COMPONENT(SpherePainterComponent, PainterComponent)
  public:
    int handleHitPoint(bool preview, int priority, float pressure, int seed, Vector3 position,
                       Quaternion rotation) override;

  private:
    SpherePainter painter_;
};

class DecalPainterComponent : public PainterComponent {
    VELMORA_COMPONENT(DecalPainterComponent, PainterComponent)
  public:
    int handleHitPoint(bool preview, int priority, float pressure, int seed, Vector3 position,
                       Quaternion rotation) override;

  private:
    DecalPainter painter_;
};

}  // namespace velmora
