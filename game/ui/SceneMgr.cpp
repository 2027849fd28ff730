/*
 * Switches screens by toggling the two canvases and their popups, with no scene load. Each switch
 * also restores normal time, stops both input routines, starts the one for its side and asks for
 * that side's music. The routines run on the game manager, since SceneMgr is no component itself.
 * LoadingMgr works apart from this: after a short delay it loads a scene by name, with hooks run
 * at its start and on disable.
 */
#include "game/ui/SceneMgr.h"

#include "game/services/AdsMgr.h"
#include "game/services/AudioMgr.h"
#include "game/shell/GameMgr.h"
#include "game/shell/GeneralVariables.h"
#include "game/ui/PopupMgr.h"

namespace velmora {

void SceneMgr::StopInputChecks() {
    if (corouCheckInputGameplay) gameMgr->StopCoroutine(corouCheckInputGameplay);
    if (corouCheckInputHome) gameMgr->StopCoroutine(corouCheckInputHome);
}

void SceneMgr::LoadSceneHome() {
    // The settings popup pauses the game and has a home button, so time may be stopped on arrival
    // here; animations on game time would then stand still.
    gameMgr->world()->time().timeScale = 1.0f;
    gameMgr->popupMgr->ActiveCanvasHome();
    gameMgr->popupMgr->DeactiveCanvasGameplay();
    gameMgr->popupMgr->ShowPopup(PopupName::UIHome, CanvasType::CanvasMainHome);
    gameMgr->popupMgr->HidePopUp(PopupName::UIGameplay);
    // Stopping comes before the handle is overwritten below; the loops have no end of their own,
    // and a lost handle would leave one running.
    StopInputChecks();
    corouCheckInputHome = gameMgr->StartCoroutine(ieCheckInputHome());
    if (gameMgr->audioMgr) gameMgr->audioMgr->PlayMusicHome();
}

void SceneMgr::LoadSceneGameplay() {
    gameMgr->world()->time().timeScale = 1.0f;
    gameMgr->popupMgr->ActiveCanvasGameplay();
    gameMgr->popupMgr->DeactiveCanvasHome();
    gameMgr->generalVariables->isInSceneHome = false;
    // The AdMob adapter shows nothing: the request is kept for a build that gives it a banner.
    if (gameMgr->adsMgr) gameMgr->adsMgr->ShowAds(AdsNetwork::Admob, AdsType::Banner);
    gameMgr->popupMgr->HidePopUp(PopupName::UIHome);
    StopInputChecks();
    corouCheckInputGameplay = gameMgr->StartCoroutine(ieCheckInputGameplay());
    if (gameMgr->audioMgr) gameMgr->audioMgr->PlayMusicGameplay();
}

// Both routines handle no input; holding their handles keeps exactly one of them running.
Routine SceneMgr::ieCheckInputHome() {
    co_await WaitForSeconds{0.2f};
    for (;;) co_await NextFrame{};
}

Routine SceneMgr::ieCheckInputGameplay() {
    co_await WaitForSeconds{0.2f};
    for (;;) co_await NextFrame{};
}

void LoadingMgr::Start() {
    if (targetSceneName.empty()) targetSceneName = "Home";
    if (actionInScene) actionInScene();
    StartCoroutine(LoadAsyncScene());
}

void LoadingMgr::OnDisable() {
    if (actionOutScene) actionOutScene();
}

Routine LoadingMgr::LoadAsyncScene() {
    co_await WaitForSeconds{timeFakeLoading};
    auto op = world()->LoadSceneAsync(targetSceneName);
    while (!op->isDone) co_await NextFrame{};
}

}  // namespace velmora
