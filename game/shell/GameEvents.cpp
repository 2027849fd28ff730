/*
 * Implements the callback lists and the hub's own reactions to pause and restart, which act on the
 * shared pause flag and the world's time scale.
 */
#include "game/shell/GameEvents.h"

#include "game/shell/GameMgr.h"
#include "game/shell/GeneralVariables.h"

namespace velmora {

void GameEvents::Event::Unsubscribe(const OnEventNoPara& cb) {
    for (auto it = list_.rbegin(); it != list_.rend(); ++it)
        if (*it == cb) {
            // A reverse iterator's base() lies one element past it, so stepping on first makes
            // base() point at the match itself.
            list_.erase(std::next(it).base());
            return;
        }
}

void GameEvents::Event::Raise() const {
    if (list_.empty()) return;
    std::vector<OnEventNoPara> snapshot = list_;
    for (auto& cb : snapshot)
        if (cb.call) cb.call();
}

GameEvents::GameEvents(GameMgr* _gameMgr) : gameMgr(_gameMgr) {
    AddDefaulEvent();
}

// Runs in the constructor, so these handlers come first in their lists: later subscribers to
// onPauseGame already see isPauseGame set.
void GameEvents::AddDefaulEvent() {
    onPauseGame += Bind(this, &GameEvents::OnPause);
    onRestart += Bind(this, &GameEvents::OnRestartGame);
}

void GameEvents::OnPause() {
    gameMgr->generalVariables->isPauseGame = true;
}

void GameEvents::OnRestartGame() {
    gameMgr->generalVariables->isPauseGame = false;
    gameMgr->world()->time().timeScale = 1.0f;
}

}  // namespace velmora
