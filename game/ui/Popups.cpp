/*
 * Wires the buttons of three popups when their clone is created and refreshes them each time they
 * are shown. A click does its work first and then closes the popup, through the "Hide" animation
 * where there is an animator or straight to the pool. Clones are reused, so whatever depends on
 * the current state belongs in OnEnable rather than in GetAllComponents. The settings popup also
 * stops game time while it is open, and its handlers must start it again.
 */
#include "game/ui/Popups.h"

#include "engine/anim/animator.h"
#include "engine/ui/button.h"
#include "game/objects/SimplePool.h"
#include "game/objects/TransformUltil.h"
#include "game/planet/PlanetMgr.h"
#include "game/services/AdsMgr.h"
#include "game/services/PrefsMgr.h"
#include "game/shell/GameMgr.h"
#include "game/shell/UIMgr.h"
#include "game/ui/SceneMgr.h"

namespace velmora {

namespace {

Transform* Child(Transform* root, const char* name) {
    return TransformUltil::FindTransformRecursive(root, name);
}

// A missing child or Button is skipped, so a template may leave a button out. Listeners add up:
// wiring the same button twice would run its action twice.
void OnPress(Transform* t, std::function<void()> action) {
    if (t)
        if (auto* button = t->gameObject()->GetComponent<Button>()) button->AddListener(std::move(action));
}

// "Hide", or straight back to the pool when the popup has no animation.
void Close(GameObject* popup, Animator* anim) {
    // Playing "Hide" just starts the closing; the popup is not returned to the pool here.
    if (anim)
        anim->Play("Hide");
    else
        SimplePool::Despawn(popup, false);
}

// Passes no callback, so callers carry on without waiting for the ad.
void ShowInterstitial(GameMgr* game) {
    if (game && game->adsMgr) game->adsMgr->ShowAds(AdsNetwork::Applovin, AdsType::Interstitial);
}

}  // namespace

// --- settings ---

void PopupSetting::GetAllComponents() {
    BaseUI::GetAllComponents();
    m_animator = gameObject()->GetComponent<Animator>();
    Transform* self = transform();
    if (Transform* t = Child(self, "bt_sound")) bt_sound = ObjectRef(t->gameObject());
    if (Transform* t = Child(self, "bt_vibrator")) bt_vibrator = ObjectRef(t->gameObject());
    OnPress(Child(self, "bt_close"), [this] { OnClickClose(); });
    OnPress(Child(self, "bt_sound"), [this] { OnClickSound(); });
    OnPress(Child(self, "bt_vibrator"), [this] { OnClickVibrator(); });
    OnPress(Child(self, "bt_home"), [this] { OnClickHome(); });
}

void PopupSetting::OnEnable() {
    BaseUI::OnEnable();
    // The stored settings may have changed since this clone was last shown, so both marks are read
    // anew.
    UpdateSound();
    UpdateVibrator();
    // Pauses everything that runs on scaled time. OnClickClose and OnClickHome set the scale back
    // to 1; a new way out of this popup has to do so too, or the game stays paused.
    world()->time().timeScale = 0.0f;
}

void PopupSetting::UpdateSound() {
    GameMgr* game = Game();
    if (GameObject* b = bt_sound.Get(); b && game && game->prefsMgr)
        if (Transform* active = b->transform().Find("active"))
            active->gameObject()->SetActive(game->prefsMgr->SoundOn());
}

void PopupSetting::UpdateVibrator() {
    GameMgr* game = Game();
    if (GameObject* b = bt_vibrator.Get(); b && game && game->prefsMgr)
        if (Transform* active = b->transform().Find("active"))
            active->gameObject()->SetActive(game->prefsMgr->VibratorOn());
}

void PopupSetting::OnClickSound() {
    if (GameMgr* game = Game(); game && game->prefsMgr)
        game->prefsMgr->SetSoundOn(!game->prefsMgr->SoundOn());
    // Redrawn from the stored value, so the mark follows what was saved.
    UpdateSound();
}

void PopupSetting::OnClickVibrator() {
    // Stored only: the desktop has nothing to vibrate.
    if (GameMgr* game = Game(); game && game->prefsMgr)
        game->prefsMgr->SetVibratorOn(!game->prefsMgr->VibratorOn());
    UpdateVibrator();
}

void PopupSetting::OnClickClose() {
    // Time runs again from the click, not from the end of the "Hide" animation.
    world()->time().timeScale = 1.0f;
    Close(gameObject(), m_animator.Get());
}

// Leaves without the "Hide" animation. Each service is tested separately, so the planet manager
// still goes home when there is no game manager. The clone goes back to the pool last, after the
// steps that follow from the click.
void PopupSetting::OnClickHome() {
    world()->time().timeScale = 1.0f;
    GameMgr* game = Game();
    if (game && game->sceneMgr) game->sceneMgr->LoadSceneHome();
    if (PlanetMgr* planets = world()->Service<PlanetMgr>()) planets->BackToHome();
    ShowInterstitial(game);
    if (game && game->adsMgr) game->adsMgr->HideBanner(AdsNetwork::Applovin);
    SimplePool::Despawn(gameObject(), false);
}

// --- change weapon ---

void PopupChangeWeapon::Awake() {
    BaseUI::Awake();
    if (GameMgr* game = Game(); game && game->uiMgr) game->uiMgr->popupChangeWeapon = this;
}

void PopupChangeWeapon::OnDestroy() {
    // Clears the shared pointer just when it still names this clone, so destroying an old clone
    // does not drop a newer one that took its place.
    if (GameMgr* game = Game(); game && game->uiMgr && game->uiMgr->popupChangeWeapon == this)
        game->uiMgr->popupChangeWeapon = nullptr;
    BaseUI::OnDestroy();
}

void PopupChangeWeapon::GetAllComponents() {
    BaseUI::GetAllComponents();
    m_animator = gameObject()->GetComponent<Animator>();
    OnPress(Child(transform(), "bt_cancel"), [this] { OnClickCancel(); });
    OnPress(Child(transform(), "bt_ok"), [this] { OnClickOk(); });
}

void PopupChangeWeapon::OnEnable() {
    BaseUI::OnEnable();
    // A reused clone may still be in the "Hide" state it closed with, so the opening animation is
    // started explicitly.
    if (Animator* anim = m_animator.Get()) anim->Play("Show");
}

void PopupChangeWeapon::OnClickOk() {
    // The callback stays set after the click. Whoever shows this popup again must set it anew, or
    // the previous action runs once more.
    if (callbackButtonOk) callbackButtonOk();
    ShowInterstitial(Game());
    SimplePool::Despawn(gameObject(), false);
}

void PopupChangeWeapon::OnClickCancel() {
    // Leaves the callback unrun and shows no ad, unlike OK.
    Close(gameObject(), m_animator.Get());
}

// --- video not available ---

void PopupVideoNotAvaiable::GetAllComponents() {
    BaseUI::GetAllComponents();
    m_animator = gameObject()->GetComponent<Animator>();
    // Escape also reaches this button, through the fallback in DesktopKeys::PressOnPopup, as long
    // as it is the popup's one visible button and there is no "bt_close" or "bt_cancel".
    OnPress(Child(transform(), "bt_ok"), [this] { OnClickOk(); });
}

void PopupVideoNotAvaiable::OnEnable() {
    BaseUI::OnEnable();
    if (Animator* anim = m_animator.Get()) anim->Play("Show");
}

void PopupVideoNotAvaiable::OnClickOk() {
    Close(gameObject(), m_animator.Get());
}

}  // namespace velmora
