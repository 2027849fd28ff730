#pragma once
// The catalogue of spawnable templates: each name maps to a resource path, loaded on first use.
#include <map>
#include <string>
#include <vector>

#include "engine/core/fields.h"
#include "game/objects/Vocabulary.h"

namespace velmora {

class GameMgr;
class Resources;

class PrefabsMgr {
  public:
    struct PrefabInfo {
        GameObject* _prefab = nullptr;
        std::string resoucePath;
        Resources* resources = nullptr;
        // The template, loading it the first time; a failed load is retried on the next access.
        [[nodiscard]] TemplateRef ObjectPrefab();
    };

    // Templates load from `resources`; the random picks draw on its world's random source.
    PrefabsMgr(GameMgr* owner, Resources* resources);

    [[nodiscard]] TemplateRef GetPrefab(PrefabName _name);
    [[nodiscard]] TemplateRef GetRandomAsteroid();
    [[nodiscard]] TemplateRef GetRandomSmallMeteorite();

    GameMgr* gameMgr;
    Resources* resources;
    std::map<PrefabName, PrefabInfo> dictPrefabs;
    std::vector<PrefabInfo*> listAsteroid;
    std::vector<PrefabInfo*> listSmallMeteorites;

    static const char* PathOf(PrefabName name);
};

}  // namespace velmora
