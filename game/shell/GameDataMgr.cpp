/*
 * Fills the planet and weapon tables when constructed, turning the CSV text of two resource files
 * into typed records.
 */
#include "game/shell/GameDataMgr.h"

#include "game/objects/CSVSerializer.h"
#include "game/objects/UltilsFuntion.h"
#include "game/shell/GameMgr.h"

namespace velmora {

GameDataMgr::GameDataMgr(GameMgr* _gameMgr) : gameMgr(_gameMgr) {
    InitData();
}

void GameDataMgr::InitData() {
    // The Resources service must be registered before construction; GameMgr::RunStartup checks for
    // it before it has managers built.
    Resources& res = *gameMgr->resources();
    dataPlanets =
        CSVSerializer::Deserialize<DataPlanet>(UltilsFuntion::LoadTextFile(res, "dataPlanet"), "dataPlanet");
    maxPlanet = static_cast<int>(dataPlanets.size());
    dataWeapons =
        CSVSerializer::Deserialize<DataWeapon>(UltilsFuntion::LoadTextFile(res, "dataWeapon"), "dataWeapon");
}

}  // namespace velmora
