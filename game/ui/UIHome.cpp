/*
 * Keeps the home screen in step with the planet carousel. The arrows only ask PlanetMgr for a
 * slide; the shown index moves when PlanetMgr calls back through onSlidePlanet, and Refresh then
 * rewrites the name and the lock icon from the planet rows. Play runs through PlayHide to the
 * "EnterGame" animation event and on to EnterGame, which starts play, opens the gameplay screen
 * and pools this one. The screen sets onSlidePlanet and holdCarousel on PlanetMgr and gives both
 * up again in OnDisable.
 */
#include "game/ui/UIHome.h"

#include "engine/anim/animator.h"
#include "engine/ui/button.h"
#include "game/objects/SimplePool.h"
#include "game/objects/TransformUltil.h"
#include "game/planet/PlanetMgr.h"
#include "game/services/AdsMgr.h"
#include "game/shell/GameDataMgr.h"
#include "game/shell/GameMgr.h"
#include "game/shell/UIMgr.h"
#include "game/ui/PopupMgr.h"

namespace velmora {

namespace {

void OnPress(Transform* root, const char* name, std::function<void()> action) {
    // A screen without a node of this name, or whose node has no Button, simply gets no listener.
    if (Transform* t = TransformUltil::FindTransformRecursive(root, name))
        if (auto* button = t->gameObject()->GetComponent<Button>()) button->AddListener(std::move(action));
}

}  // namespace

void UIHome::Awake() {
    BaseUI::Awake();
    if (GameMgr* game = Game(); game && game->uiMgr) game->uiMgr->uiHome = this;
}

void UIHome::GetAllComponents() {
    BaseUI::GetAllComponents();
    m_animator = gameObject()->GetComponent<Animator>();
    if (Transform* t = TransformUltil::FindTransformRecursive(transform(), "txt_name_planet"))
        txt_name_planet = t->gameObject()->GetComponent<UIText>();
    if (Transform* t = TransformUltil::FindTransformRecursive(transform(), "go_ads"))
        go_icon_ads = ObjectRef(t->gameObject());
}

void UIHome::SetUIEvents() {
    OnPress(transform(), "bt_next", [this] { OnClickNext(); });
    OnPress(transform(), "bt_prev", [this] { OnClickPrev(); });
    OnPress(transform(), "bt_play", [this] { OnClickPlay(); });
}

void UIHome::OnEnable() {
    BaseUI::OnEnable();
    if (Animator* anim = m_animator.Get()) anim->Play("Show");
    // Before the planet scene is there, the carousel starts on planet 0.
    PlanetMgr* planets = world()->Service<PlanetMgr>();
    current_index_planet = planets ? planets->currentPlanet : 0;
    Hook();
    Refresh();
}

// The planet scene may come after the screen: the carousel is followed from the moment it exists.
void UIHome::Hook() {
    PlanetMgr* planets = world()->Service<PlanetMgr>();
    // Update calls this every frame, so a slot that is already filled ends it here and the index
    // is not read again over a slide in progress.
    if (!planets || planets->onSlidePlanet) return;
    current_index_planet = planets->currentPlanet;
    // The callback holds a bare pointer to this screen, which is why OnDisable has to empty the
    // slot.
    planets->onSlidePlanet = [this](bool forward) {
        if (forward)
            OnNextPlanetEvent();
        else
            OnPrevPlanetEvent();
    };
    Refresh();
}

void UIHome::Update() {
    Hook();
}

void UIHome::OnDisable() {
    BaseUI::OnDisable();
    if (PlanetMgr* planets = world()->Service<PlanetMgr>()) {
        planets->onSlidePlanet = nullptr;
        // The hold from PlayHide must not outlive the screen if it is hidden before "Hide" reaches
        // its event.
        planets->holdCarousel = false;
    }
}

// Zero without game data; the slide handlers may then leave the index at -1 or 0, and Refresh
// returns before using it.
int UIHome::MaxPlanet() const {
    GameMgr* game = Game();
    return game && game->gameDataMgr ? static_cast<int>(game->gameDataMgr->dataPlanets.size()) : 0;
}

void UIHome::Refresh() {
    GameMgr* game = Game();
    if (!game || !game->gameDataMgr) return;
    const auto& rows = game->gameDataMgr->dataPlanets;
    if (current_index_planet < 0 || current_index_planet >= static_cast<int>(rows.size())) return;
    const auto& row = rows[static_cast<std::size_t>(current_index_planet)];
    if (UIText* label = txt_name_planet.Get()) label->text = row.name;
    if (GameObject* icon = go_icon_ads.Get()) icon->SetActive(row.isUnlockByAds);
}

void UIHome::OnNextPlanetEvent() {
    // A forward slide counts down and wraps: with 5 rows, 1 goes to 0 and 0 goes to 4.
    if (--current_index_planet < 0) current_index_planet = MaxPlanet() - 1;
    Refresh();
}

void UIHome::OnPrevPlanetEvent() {
    // The opposite wrap: with 5 rows, 4 becomes 5 and is put back to 0.
    if (++current_index_planet >= MaxPlanet()) current_index_planet = 0;
    Refresh();
}

bool UIHome::IsLeaving() const {
    // Without an animator this is false, as there is no closing animation to wait for.
    const Animator* anim = m_animator.Get();
    return anim && anim->CurrentState() == "Hide";
}

void UIHome::OnClickNext() {
    if (PlanetMgr* planets = world()->Service<PlanetMgr>(); planets && !IsLeaving())
        planets->SlidePlanet(true, false);
}

void UIHome::OnClickPrev() {
    if (PlanetMgr* planets = world()->Service<PlanetMgr>(); planets && !IsLeaving())
        planets->SlidePlanet(false, false);
}

void UIHome::PlayHide() {
    if (PlanetMgr* planets = world()->Service<PlanetMgr>()) planets->holdCarousel = true;
    // The animation's "EnterGame" event finishes the job; with no animator there is no such event,
    // so EnterGame is called directly.
    if (Animator* anim = m_animator.Get())
        anim->Play("Hide");
    else
        EnterGame();
}

void UIHome::OnClickPlay() {
    GameMgr* game = Game();
    PlanetMgr* planets = world()->Service<PlanetMgr>();
    // Nothing to enter before the planet scene is there; a slide under way ends first.
    if (!game || !planets || !game->gameDataMgr || IsLeaving() || planets->isSlidingPlanet) return;
    auto& rows = game->gameDataMgr->dataPlanets;
    if (current_index_planet < 0 || current_index_planet >= static_cast<int>(rows.size())) return;
    // A copy for the reward callback, so that the planet unlocked is the one play was pressed on,
    // whatever the index says by then.
    const int planet = current_index_planet;
    if (!rows[static_cast<std::size_t>(planet)].isUnlockByAds) {
        PlayHide();
        return;
    }
    if (!game->adsMgr || !game->adsMgr->CheckAdsLoaded(AdsNetwork::Applovin, AdsType::RewardVideo)) {
        game->popupMgr->ShowPopup(PopupName::PopupVideoNotAvailable, CanvasType::CanvasPopupHome);
        return;
    }
    UseRef self(gameObject());
    game->adsMgr->ShowAds(
        AdsNetwork::Applovin, AdsType::RewardVideo, AdditionAdsType::General, [this, self, game, planet] {
            // The row is unlocked before the screen is checked, so the reward counts even if the
            // screen is gone; everything after the check touches this screen's members.
            game->gameDataMgr->dataPlanets[static_cast<std::size_t>(planet)].isUnlockByAds = false;
            if (!self.Get()) return;
            PlayHide();
            if (GameObject* icon = go_icon_ads.Get()) icon->SetActive(false);
        });
}

void UIHome::EnterGame() {
    GameMgr* game = Game();
    PlanetMgr* planets = world()->Service<PlanetMgr>();
    if (planets) {
        // The hold ends before play begins on the planet it kept in place.
        planets->holdCarousel = false;
        planets->EnterGameplay();
    }
    if (game && game->popupMgr) game->popupMgr->ShowPopup(PopupName::UIGameplay, CanvasType::CanvasMainHome);
    SimplePool::Despawn(gameObject(), false);
}

bool UIHome::OnAnimationEvent(std::string_view name) {
    if (name != "EnterGame") return false;
    EnterGame();
    return true;
}

}  // namespace velmora
