#pragma once
// Behaviours whose lists are set on their scene objects: the sprites, materials, layer masks and
// fonts the game refers to by index. Each keeps its object alive across scene changes.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/layer_mask.h"
#include "engine/scene/material.h"

namespace velmora {

class SpriteMgr : public Behaviour {
    VELMORA_COMPONENT(SpriteMgr, Behaviour)
  public:
    std::vector<AssetRef<Sprite>> spriteNebulas;
    std::vector<AssetRef<Sprite>> spritePlanets;
    std::vector<AssetRef<Sprite>> spriteWeapons;
    static void Fields(FieldList<SpriteMgr>& f) {
        f.Add("spriteNebulas", &SpriteMgr::spriteNebulas)
            .Add("spritePlanets", &SpriteMgr::spritePlanets)
            .Add("spriteWeapons", &SpriteMgr::spriteWeapons);
    }
    void Awake() override;
};

class MaterialMgr : public Behaviour {
    VELMORA_COMPONENT(MaterialMgr, Behaviour)
  public:
    std::vector<AssetRef<Material>> mat_nebula_skies;
    std::vector<AssetRef<Material>> mat_surface_planet;
    AssetRef<Material> mat_cloud_earth;
    static void Fields(FieldList<MaterialMgr>& f) {
        f.Add("mat_nebula_skies", &MaterialMgr::mat_nebula_skies)
            .Add("mat_surface_planet", &MaterialMgr::mat_surface_planet)
            .Add("mat_cloud_earth", &MaterialMgr::mat_cloud_earth);
    }
    void Awake() override;
};

class LayermaskMgr : public Behaviour {
    VELMORA_COMPONENT(LayermaskMgr, Behaviour)
  public:
    LayerMask maskCorePlanet;
    LayerMask maskSurfacePlanet;
    LayerMask maskCoreShieldMix;
    static void Fields(FieldList<LayermaskMgr>& f) {
        f.Add("maskCorePlanet", &LayermaskMgr::maskCorePlanet)
            .Add("maskSurfacePlanet", &LayermaskMgr::maskSurfacePlanet)
            .Add("maskCoreShieldMix", &LayermaskMgr::maskCoreShieldMix);
    }
    void Awake() override;
};

class FontMgr : public Behaviour {
    VELMORA_COMPONENT(FontMgr, Behaviour)
  public:
    std::vector<std::string> FontScoreColor;  // font resource paths; nothing reads them
    static void Fields(FieldList<FontMgr>& f) { f.Add("FontScoreColor", &FontMgr::FontScoreColor); }
    void Awake() override;
};

class DontDestroyObject : public Behaviour {
    VELMORA_COMPONENT(DontDestroyObject, Behaviour)
  public:
    void Awake() override;
};

// Writes to the game's log (nothing in the game calls it).
struct Mylog {
    static void Log(World& world, const std::string& mess);
    static void Log(World& world, const std::string& mess, const GameObject* context);
};

}  // namespace velmora
