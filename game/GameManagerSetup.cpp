/*
 * Fills a GameMgr with its managers in a fixed order and reports each one through Step as soon as
 * it is in place. Most are plain shared objects given a pointer back to the GameMgr; the sprite,
 * material and layer-mask holders are components on clones of templates. The later start-up calls
 * go straight to managers that BuildManagers has stored, without checking for null, so it has to
 * run first. The setup keeps no state of its own.
 */
#include "game/GameManagerSetup.h"

#include <memory>
#include <string>

#include "engine/assets/resources.h"
#include "game/objects/PrefabsMgr.h"
#include "game/objects/XMLMgr.h"
#include "game/services/AdsMgr.h"
#include "game/services/AudioMgr.h"
#include "game/services/PrefsMgr.h"
#include "game/services/RemoteConfigMgr.h"
#include "game/services/ServerMgr.h"
#include "game/shell/GameDataMgr.h"
#include "game/shell/GameEvents.h"
#include "game/shell/GameMgr.h"
#include "game/shell/GeneralVariables.h"
#include "game/shell/ResourceHolders.h"
#include "game/shell/UIMgr.h"
#include "game/ui/PopupMgr.h"
#include "game/ui/SceneMgr.h"
#include "game/ui/TutorialMgr.h"

namespace velmora {

namespace {
// Clones the template at `path` into the world and returns the Holder component found on the
// clone. The pointer does not own anything. A missing template or component throws a LoadError
// that names the path, which ends BuildManagers at that point, so the managers after it are not
// made.
template <class Holder>
Holder* CloneHolder(GameMgr& mgr, const char* path) {
    GameObject* tpl = mgr.resources()->LoadTemplate(path);
    if (!tpl) throw LoadError(std::string(path) + ": the resource-holder template is missing");
    GameObject* clone = mgr.world()->Instantiate(tpl);
    auto* holder = clone->GetComponent<Holder>();
    if (!holder) throw LoadError(std::string(path) + ": the template has no " + Holder::StaticType().name);
    return holder;
}
}  // namespace

void GameManagerSetup::BuildManagers(GameMgr& g) {
    g.generalVariables = std::make_shared<GeneralVariables>(&g);
    g.generalVariables->markTimeLastShowInter = -1000.0f;
    g.Step("GeneralVariables");
    g.popupMgr = std::make_shared<PopupMgr>(&g);
    g.Step("PopupMgr");
    g.audioMgr = std::make_shared<AudioMgr>(&g);
    g.Step("AudioMgr");
    g.prefabMgr = std::make_shared<PrefabsMgr>(&g, g.resources());
    g.Step("PrefabsMgr");
    // Has to come after the audio manager, because the stored switches are pushed into it right
    // below.
    g.prefsMgr = std::make_shared<PrefsMgr>(&g);
    // A player who turned sound or music off must not hear it after a restart: the mixer follows
    // the stored switches from the start, not only from the first time a switch is pressed.
    g.audioMgr->SetSoundOn(g.prefsMgr->SoundOn());
    g.audioMgr->SetMusicOn(g.prefsMgr->MusicOn());
    g.Step("PrefsMgr");
    g.sceneMgr = std::make_shared<SceneMgr>(&g);
    g.Step("SceneMgr");
    g.gameEvents = std::make_shared<GameEvents>(&g);
    g.Step("GameEvents");
    g.xmlMgr = std::make_shared<XMLMgr>(&g);
    g.Step("XMLMgr");
    g.adsMgr = std::make_shared<AdsMgr>(&g);
    g.Step("AdsMgr");
    g.tutorialMgr = std::make_shared<TutorialMgr>(&g);
    g.Step("TutorialMgr");
    g.gameDataMgr = std::make_shared<GameDataMgr>(&g);
    g.Step("GameDataMgr");
    g.uiMgr = std::make_shared<UIMgr>(&g);
    g.Step("UIMgr");
    g.serverMgr = std::make_shared<ServerMgr>(&g);
    g.Step("ServerMgr");
    g.remoteConfigMgr = std::make_shared<RemoteConfigMgr>(&g);
    g.Step("RemoteConfigMgr");
    g.spriteMgr = CloneHolder<SpriteMgr>(g, "Manager/SpriteMgrPrefab");
    g.Step("SpriteMgr");
    g.materialMgr = CloneHolder<MaterialMgr>(g, "Manager/MaterialPrefab");
    g.Step("MaterialMgr");
    g.layermaskMgr = CloneHolder<LayermaskMgr>(g, "Manager/LayermaskPrefab");
    g.Step("LayermaskMgr");
    // The defaults are loaded before BuildManagers returns, so they are already there when
    // FetchRemoteConfig has no host to ask and skips its update.
    g.remoteConfigMgr->LoadDefaultConfig();
    g.Step("LoadDefaultConfig");
}

// The first-play flag is cleared before the home scene is asked for, so code run by that load
// cannot use the flag to recognise a first run.
void GameManagerSetup::FinishStartup(GameMgr& g) {
    if (g.prefsMgr->IsFirstPlay()) g.prefsMgr->SetIsFirstPlay(false);
    g.sceneMgr->LoadSceneHome();
}

void GameManagerSetup::FetchRemoteConfig(GameMgr& g) {
    if (g.remoteConfigMgr->HasConfigHost()) g.remoteConfigMgr->UpdateConfig();
}

void GameManagerSetup::InitAds(GameMgr& g) {
    g.adsMgr->InitAds(AdsNetwork::Applovin);
}

void InstallGameManagerSetup(World& world) {
    auto setup = std::make_shared<GameManagerSetup>();
    // The service is registered by raw pointer, so KeepAlive must also take the shared pointer, or
    // the setup would be destroyed on return. get() has to come before the move, which empties
    // `setup`.
    world.SetService<ManagerSetup>(setup.get());
    world.KeepAlive(std::move(setup));
}

}  // namespace velmora
