/*
 * Works out once, at construction, whether the tutorial is due, and creates the hand pointers on
 * demand with their children hidden.
 */
#include "game/ui/TutorialMgr.h"

#include "game/services/PrefsMgr.h"
#include "game/shell/GameMgr.h"

namespace velmora {

// prefsMgr must already be set on the game manager when this is built, because it is read here.
TutorialMgr::TutorialMgr(GameMgr* _gamemgr) : gameMgr(_gamemgr) {
    currentStep = -1;
    if (gameMgr->prefsMgr->IsFirstPlay() && !gameMgr->prefsMgr->IsTutorialDone()) _isRunTutClassic = true;
}

void TutorialMgr::NextStep() {
    if (!tutGobj) tutGobj = gameMgr->resources()->LoadTemplate("Others/TutPrefab");
    // A hand that still exists is kept, so repeated calls make no second copy.
    if (handTutGobj.Get()) return;
    GameObject* tpl = gameMgr->resources()->LoadTemplate("Others/HandTutSteps");
    if (!tpl) return;
    GameObject* hand = gameMgr->world()->Instantiate(tpl, kVectorZero, kQuaternionIdentity);
    handTutGobj = ObjectRef(hand);
    for (auto* c : hand->transform().children()) c->gameObject()->SetActive(false);
}

void TutorialMgr::DisableHand() {
    if (GameObject* hand = handTutGobj.Get())
        for (auto* c : hand->transform().children()) c->gameObject()->SetActive(false);
}

}  // namespace velmora
