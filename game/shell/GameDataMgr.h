#pragma once
// The planet and weapon tables, read from the data files "dataPlanet" and "dataWeapon".
#include <string>
#include <vector>

#include "engine/core/fields.h"

namespace velmora {

class GameMgr;

class GameDataMgr {
  public:
    struct DataPlanet {
        std::string name;
        bool isUnlockByAds = false;
        static void Fields(FieldList<DataPlanet>& f) {
            f.Add("name", &DataPlanet::name).Add("isUnlockByAds", &DataPlanet::isUnlockByAds);
        }
    };
    struct DataWeapon {
        std::string name;
        bool isUnlockByAds = false;
        static void Fields(FieldList<DataWeapon>& f) {
            f.Add("name", &DataWeapon::name).Add("isUnlockByAds", &DataWeapon::isUnlockByAds);
        }
    };

    // Reads both tables; a missing or broken file throws a CsvError naming the file and cell.
    explicit GameDataMgr(GameMgr* _gameMgr);
    void InitData();

    GameMgr* gameMgr;
    std::vector<DataPlanet> dataPlanets;
    std::vector<DataWeapon> dataWeapons;
    int maxPlanet = 0;
};

}  // namespace velmora
