/*
 * Runs the play screen: it fills the planet, weapon and sky strips from the game's data, turns
 * presses into choices and passes them to PlanetMgr or the render settings. GetAllComponents
 * builds the buttons in data order, so a button's child index is also its row index, and
 * SetUIEvents must come after it. The current_index_ fields hold the choice in each strip, with -1
 * for none. Locked planets and weapons go through a rewarded video, whose callback finishes the
 * choice later. PlanetMgr reports a deployed weapon back through onWeaponDeployed, which starts
 * the cool-down overlay on its button.
 */
#include "game/ui/UIGameplay.h"

#include <algorithm>
#include <cstdlib>
#include <nlohmann/json.hpp>

#include "engine/anim/animator.h"
#include "engine/scene/render_registry.h"
#include "engine/tween/tween_manager.h"
#include "engine/ui/button.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/ui_image.h"
#include "game/objects/TransformUltil.h"
#include "game/planet/PlanetMgr.h"
#include "game/services/AdsMgr.h"
#include "game/services/RemoteConfigMgr.h"
#include "game/shell/GameDataMgr.h"
#include "game/shell/GameMgr.h"
#include "game/shell/GeneralVariables.h"
#include "game/shell/ResourceHolders.h"
#include "game/shell/UIMgr.h"
#include "game/ui/PopupMgr.h"
#include "game/ui/Popups.h"

namespace velmora {

namespace {

Transform* Child(Transform* root, const char* name) {
    return root ? TransformUltil::FindTransformRecursive(root, name) : nullptr;
}

// A missing transform or Button is skipped quietly: the screen still works, but that control does
// nothing.
void OnPress(Transform* t, std::function<void()> action) {
    if (!t) return;
    if (auto* button = t->gameObject()->GetComponent<Button>()) button->AddListener(std::move(action));
}

void SetShown(Transform* item, const char* child, bool shown) {
    if (item)
        if (Transform* c = item->Find(child)) c->gameObject()->SetActive(shown);
}

// With a null child the image is looked for on the item itself, as the sky buttons need. An index
// outside the list leaves the sprite the template came with.
void SetSprite(Transform* item, const char* child, const std::vector<AssetRef<Sprite>>& sprites, int i) {
    Transform* target = child ? (item ? item->Find(child) : nullptr) : item;
    if (!target || i < 0 || i >= static_cast<int>(sprites.size())) return;
    if (auto* image = target->gameObject()->GetComponent<UIImage>())
        image->sprite = sprites[static_cast<std::size_t>(i)];
}

void SetLabel(Transform* item, const std::string& text) {
    if (Transform* t = item ? item->Find("txt_name") : nullptr)
        if (auto* label = t->gameObject()->GetComponent<UIText>()) label->text = text;
}

// A weapon's name on its button: a name longer than fits one line breaks at its middlemost space.
std::string ButtonLabel(const std::string& name) {
    // The length is counted in bytes, so accented letters in UTF-8 count more than once. A name of
    // exactly 12 stays on one line.
    constexpr std::size_t kLineChars = 12;
    if (name.size() <= kLineChars) return name;
    // Distances are compared doubled, as 2 * i against the length, which avoids halving an odd
    // length. "Giant Laser Beam" has 16 characters and spaces at 5 and 11: both give a distance of
    // 6, and the strict comparison keeps the first, so the break follows "Giant".
    std::size_t best = std::string::npos;
    for (std::size_t i = name.find(' '); i != std::string::npos; i = name.find(' ', i + 1))
        if (best == std::string::npos ||
            std::abs(static_cast<long>(2 * i) - static_cast<long>(name.size())) <
                std::abs(static_cast<long>(2 * best) - static_cast<long>(name.size())))
            best = i;
    // A long name without a space has nowhere to break and is returned unchanged.
    if (best == std::string::npos) return name;
    std::string out = name;
    out[best] = '\n';
    return out;
}

void SetLabelColour(Transform* item, Color c) {
    if (Transform* t = item ? item->Find("txt_name") : nullptr)
        if (auto* label = t->gameObject()->GetComponent<UIText>()) label->color = c;
}

UIImage* Overlay(Transform* item) {
    Transform* t = item ? item->Find("img_overlay") : nullptr;
    return t ? t->gameObject()->GetComponent<UIImage>() : nullptr;
}

Transform* ContentOf(const ObjectRef& panel) {
    GameObject* o = panel.Get();
    return o ? Child(&o->transform(), "Content") : nullptr;
}

// Puts an item's centre at (x, y) from its parent's left edge and middle.
void Place(Transform* item, float x, float y) {
    auto* rect = item ? item->gameObject()->GetComponent<RectTransform>() : nullptr;
    if (!rect) return;
    rect->anchorMin = rect->anchorMax = {0.0f, 0.5f};
    rect->anchoredPosition = {x, y};
}

// Out-of-range indexes, including the -1 of "nothing chosen", give null, which the Set helpers and
// Overlay accept. Callers can therefore pass an index on without checking it first.
Transform* ItemAt(Transform* parent, int i) {
    return parent && i >= 0 && i < parent->childCount() ? parent->GetChild(i) : nullptr;
}

}  // namespace

void UIGameplay::Awake() {
    BaseUI::Awake();
    if (GameMgr* game = Game(); game && game->uiMgr) game->uiMgr->uiGameplay = this;
}

void UIGameplay::OnDestroy() {
    // The entry is cleared just when it still points here, so a newer screen that has registered
    // itself meanwhile stays registered.
    if (GameMgr* game = Game(); game && game->uiMgr && game->uiMgr->uiGameplay == this)
        game->uiMgr->uiGameplay = nullptr;
    // The callback set in OnEnable captures this, so it must not outlive the screen: the next
    // deployed weapon would call into a destroyed object.
    if (PlanetMgr* planets = world()->Service<PlanetMgr>()) planets->onWeaponDeployed = nullptr;
    BaseUI::OnDestroy();
}

// Tops the parent up to count children and leaves any surplus in place. Without the template
// nothing is added, so callers must be ready to find fewer items than they asked for.
void UIGameplay::BuildItems(Transform* parent, const char* templatePath, int count) {
    if (!parent) return;
    GameMgr* game = Game();
    Resources* res = game ? game->resources() : nullptr;
    GameObject* tpl = res && res->TemplateExists(templatePath) ? res->LoadTemplate(templatePath) : nullptr;
    // Existing children are used in order; missing ones are cloned as the last child.
    for (int i = parent->childCount(); i < count && tpl; ++i) {
        GameObject* item = world()->Instantiate(tpl, parent);
        item->transform().SetAsLastSibling();
    }
}

// Goes in order: find the named parts, size the strips to the data, add the missing buttons, then
// fill each from its row. The references and hide buttons are set up even when there is no game
// data; the strips are then left as they are.
void UIGameplay::GetAllComponents() {
    BaseUI::GetAllComponents();
    Transform* self = transform();
    auto ref = [&](const char* name) {
        Transform* t = Child(self, name);
        return t ? ObjectRef(t->gameObject()) : ObjectRef();
    };
    bt_change_background = ref("bt_change_background");
    bt_change_planet = ref("bt_change_planet");
    bt_reset = ref("bt_reset");
    trContainBg = ref("containBackground");
    trContainPlanet = ref("containPlanet");
    trContainWeapon = ref("containWeapons");
    go_loading = ref("go_loading");
    if (Transform* t = Child(self, "txt_name_planet"))
        txt_name_planet = t->gameObject()->GetComponent<UIText>();
    // The lambda keeps a pointer to the member itself, not to the loop variable, so comparing it
    // with &trContainBg later still tells the two panels apart.
    for (ObjectRef* panel : {&trContainBg, &trContainPlanet})
        if (GameObject* p = panel->Get())
            OnPress(Child(&p->transform(), "bt_hide"), [this, panel] {
                if (panel == &trContainBg)
                    HidePanelChangeBackground();
                else
                    HidePanelChangePlanet();
            });

    GameMgr* game = Game();
    if (!game || !game->gameDataMgr) return;
    const int skies = game->materialMgr ? static_cast<int>(game->materialMgr->mat_nebula_skies.size()) : 0;
    const int planetRows = static_cast<int>(game->gameDataMgr->dataPlanets.size());
    const int weapons = static_cast<int>(game->gameDataMgr->dataWeapons.size());
    auto rectOf = [](Transform* t) { return t ? t->gameObject()->GetComponent<RectTransform>() : nullptr; };
    // The width is one spacing per sky, so the scroll range follows the number of items; the
    // height is kept.
    if (RectTransform* r = rectOf(ContentOf(trContainBg))) {
        rectContentBackground = r;
        r->sizeDelta = {spacing_item_bg * static_cast<float>(skies), r->sizeDelta.y};
    }
    if (RectTransform* r = rectOf(ContentOf(trContainPlanet))) {
        rectContentPlanet = r;
        r->sizeDelta = {spacing_item_planet * static_cast<float>(planetRows), r->sizeDelta.y};
    }
    // The weapon buttons are direct children of the bar, unlike the planets and skies, which sit
    // under a "Content" child.
    Transform* bar = trContainWeapon ? &trContainWeapon->transform() : nullptr;
    // Two rows share the columns, and the division rounds up so that an odd count still fits: 7
    // weapons give (7 + 1) / 2 = 4 columns.
    if (RectTransform* r = rectOf(bar))
        r->sizeDelta = {spacing_item_weapon * static_cast<float>((weapons + 1) / 2), r->sizeDelta.y};

    const SpriteMgr* sprites = game->spriteMgr;
    BuildItems(ContentOf(trContainPlanet), "UI/bt_planetPrefab", planetRows);
    for (int i = 0; i < planetRows; ++i) {
        Transform* item = ItemAt(ContentOf(trContainPlanet), i);
        // A missing item means the template could not be cloned, and later indexes would be
        // missing too.
        if (!item) break;
        const auto& row = game->gameDataMgr->dataPlanets[static_cast<std::size_t>(i)];
        // The extra half puts the item in the middle of its slot: the first centre is half a
        // spacing from the left edge, the last half a spacing from the right.
        Place(item, spacing_item_planet * (static_cast<float>(i) + 0.5f), 0);
        SetLabel(item, row.name);
        if (sprites) SetSprite(item, "img_planet", sprites->spritePlanets, i);
        SetShown(item, "active", false);
        SetShown(item, "go_ads", row.isUnlockByAds);
    }
    BuildItems(bar, "UI/bt_weaponPrefab", weapons);
    for (int i = 0; i < weapons; ++i) {
        Transform* item = ItemAt(bar, i);
        if (!item) break;
        const auto& row = game->gameDataMgr->dataWeapons[static_cast<std::size_t>(i)];
        // Two rows: the first half of the weapons on top, the rest below.
        const int columns = (weapons + 1) / 2;
        // With 7 weapons and 4 columns, index 3 lands at 3.5 spacings in the top row, and index 5
        // gives 5 % 4 = 1, so 1.5 spacings in the bottom row.
        Place(item, spacing_item_weapon * (static_cast<float>(i % columns) + 0.5f),
              i < columns ? spacing_item_weapon / 2 : -spacing_item_weapon / 2);
        SetLabel(item, ButtonLabel(row.name));
        if (sprites) SetSprite(item, "img_weapon", sprites->spriteWeapons, i);
        SetShown(item, "active", false);
        SetShown(item, "go_ads", row.isUnlockByAds);
        if (UIImage* overlay = Overlay(item)) overlay->fillAmount = 0;
    }
    BuildItems(ContentOf(trContainBg), "UI/bt_backgroundPrefab", skies);
    for (int i = 0; i < skies; ++i) {
        Transform* item = ItemAt(ContentOf(trContainBg), i);
        if (!item) break;
        Place(item, spacing_item_bg * (static_cast<float>(i) + 0.5f), 0);
        if (sprites) SetSprite(item, nullptr, sprites->spriteNebulas, i);
        SetShown(item, "active", false);
    }
    // Each scrolling strip moves the row of items inside it.
    for (Transform* content : {ContentOf(trContainBg), ContentOf(trContainPlanet), bar})
        if (content && content->parent())
            if (auto* scroll = content->parent()->gameObject()->GetComponent<ScrollRect>())
                scroll->content = content->gameObject()->GetComponent<RectTransform>();
    // One slot per weapon, at the same index as its button. Until this has run the list is empty,
    // which is why its users compare the index with its size.
    overlayTweens_.assign(static_cast<std::size_t>(weapons), TweenHandle{});
}

// Each lambda captures its index by value, and that index later picks the data row. The true
// passed for skies and planets marks a player's press, which may bring an interstitial; calls made
// by the screen itself pass false.
void UIGameplay::SetUIEvents() {
    OnPress(Child(transform(), "bt_setting"), [this] { OnClickSetting(); });
    Transform* skies = ContentOf(trContainBg);
    for (int i = 0; skies && i < skies->childCount(); ++i)
        OnPress(skies->GetChild(i), [this, i] { OnClickBgEvent(i, true); });
    Transform* planets = ContentOf(trContainPlanet);
    for (int i = 0; planets && i < planets->childCount(); ++i)
        OnPress(planets->GetChild(i), [this, i] { OnClickPlanet(i, true); });
    Transform* bar = trContainWeapon ? &trContainWeapon->transform() : nullptr;
    for (int i = 0; bar && i < bar->childCount(); ++i)
        OnPress(bar->GetChild(i), [this, i] { OnClickWeapon(i); });
    if (GameObject* b = bt_reset.Get()) OnPress(&b->transform(), [this] { OnClickReset(); });
    if (GameObject* b = bt_change_planet.Get()) OnPress(&b->transform(), [this] { OnClickChangePlanet(); });
    if (GameObject* b = bt_change_background.Get())
        OnPress(&b->transform(), [this] { OnClickChangeBackground(); });
}

void UIGameplay::Start() {
    BaseUI::Start();
    if (firstRunDone_) return;
    firstRunDone_ = true;
    // The third sky is the starting one. With fewer than three skies the range check in
    // OnClickBgEvent leaves the sky alone. The flag above keeps a later run from replacing the
    // player's choice.
    OnClickBgEvent(2, false);
}

void UIGameplay::OnEnable() {
    BaseUI::OnEnable();
    // The panels are switched off directly, without their "Hide", and the two flags below must
    // agree with that or the next press on a change button would try to close a closed panel.
    for (ObjectRef* panel : {&trContainPlanet, &trContainBg})
        if (GameObject* p = panel->Get()) p->SetActive(false);
    isShowChangePlanet = false;
    isShowChangeBackground = false;
    GameMgr* game = Game();
    PlanetMgr* planets = world()->Service<PlanetMgr>();
    if (game && game->adsMgr) {
        game->adsMgr->ShowAds(AdsNetwork::Applovin, AdsType::Banner);
        const int p = planets ? planets->currentPlanet : 0;
        const auto& rows = game->gameDataMgr->dataPlanets;
        // A planet still locked behind a video gets no interstitial here, because the
        // OnClickPlanet call further down can start a rewarded video for it.
        if (p >= 0 && p < static_cast<int>(rows.size()) && !rows[static_cast<std::size_t>(p)].isUnlockByAds)
            game->adsMgr->ShowAds(AdsNetwork::Applovin, AdsType::Interstitial);
    }
    if (GameObject* loading = go_loading.Get()) loading->SetActive(true);
    // Needed even though a planet switch also resets the weapons: when the planet is the one
    // already shown, OnClickPlanet makes no switch and the old selection would remain.
    ResetWeaponSelected();
    if (planets) {
        planets->onWeaponDeployed = [this](WeaponType w) { StartCountdownOverlayWeapon(w); };
        OnClickPlanet(planets->currentPlanet, false);
    }
    // The badges are read again from the data because a video's callback can unlock a planet after
    // this screen is gone, and then it leaves the badge untouched.
    if (game && game->gameDataMgr)
        for (int i = 0; i < static_cast<int>(game->gameDataMgr->dataPlanets.size()); ++i)
            SetShown(PlanetButton(i), "go_ads",
                     game->gameDataMgr->dataPlanets[static_cast<std::size_t>(i)].isUnlockByAds);
}

Transform* UIGameplay::WeaponButton(int i) const {
    return ItemAt(trContainWeapon ? &trContainWeapon->transform() : nullptr, i);
}
Transform* UIGameplay::PlanetButton(int i) const {
    return ItemAt(ContentOf(trContainPlanet), i);
}
Transform* UIGameplay::BackgroundButton(int i) const {
    return ItemAt(ContentOf(trContainBg), i);
}
float UIGameplay::OverlayFill(int i) const {
    const UIImage* overlay = Overlay(WeaponButton(i));
    return overlay ? overlay->fillAmount : 0.0f;
}

// A snapshot of the screen's choices as JSON. With no planet chosen the name is empty, and with no
// weapon chosen the index of -1 is turned into type 0 before it is named.
Json UIGameplay::DumpState() const {
    Json overlays = Json::array();
    Transform* bar = trContainWeapon ? &trContainWeapon->transform() : nullptr;
    for (int i = 0; bar && i < bar->childCount(); ++i) overlays.push_back(OverlayFill(i));
    const GameObject* loading = go_loading.Get();
    const GameMgr* game = Game();
    const auto* planets = game && game->gameDataMgr ? &game->gameDataMgr->dataPlanets : nullptr;
    const bool planetRow =
        planets && current_index_planet >= 0 && current_index_planet < static_cast<int>(planets->size());
    return Json{
        {"planet", current_index_planet},
        {"planetName", planetRow ? (*planets)[static_cast<std::size_t>(current_index_planet)].name : ""},
        {"sky", current_index_bg},
        {"weapon", current_index_weapon},
        {"weaponType", WeaponTypeName(static_cast<WeaponType>(current_index_weapon + 1))},
        {"overlays", overlays},
        {"loading", loading && loading->activeSelf()}};
}

// Choosing the current sky or an index out of range changes nothing but still closes the panel.
// Otherwise the mark moves from the old button to the new one and the sky material is put in the
// world's render settings.
void UIGameplay::OnClickBgEvent(int _index, bool _ishowAds) {
    GameMgr* game = Game();
    if (_index != current_index_bg && game && game->materialMgr && _index >= 0 &&
        _index < static_cast<int>(game->materialMgr->mat_nebula_skies.size())) {
        if (current_index_bg >= 0) SetShown(BackgroundButton(current_index_bg), "active", false);
        current_index_bg = _index;
        SetShown(BackgroundButton(_index), "active", true);
        RenderRegistry::Of(*world()).settings.skybox =
            game->materialMgr->mat_nebula_skies[static_cast<std::size_t>(_index)].asset;
        if (_ishowAds && game->adsMgr) game->adsMgr->ShowAds(AdsNetwork::Applovin, AdsType::Interstitial);
    }
    if (GameObject* p = trContainBg.Get()) p->SetActive(false);
    isShowChangeBackground = false;
}

// An unlocked planet is switched to at once; a locked one waits for its rewarded video, or brings
// up the notice if none is loaded. The current planet or a bad index skips all that. The panel
// closes in each case, even while a video is pending.
void UIGameplay::OnClickPlanet(int _index, bool _isShowAds) {
    GameMgr* game = Game();
    PlanetMgr* planets = world()->Service<PlanetMgr>();
    auto* rows = game && game->gameDataMgr ? &game->gameDataMgr->dataPlanets : nullptr;
    const bool valid = rows && planets && _index >= 0 && _index < static_cast<int>(rows->size());
    if (valid && _index != current_index_planet) {
        auto& row = (*rows)[static_cast<std::size_t>(_index)];
        // Captures row by reference, which holds because it is called before this method returns.
        // The video's callback runs later, so it finds the row again by index and does these steps
        // itself.
        auto switchTo = [this, planets, _index, &row] {
            if (current_index_planet >= 0) SetShown(PlanetButton(current_index_planet), "active", false);
            planets->SwitchPlanet(_index);
            current_index_planet = _index;
            SetShown(PlanetButton(_index), "active", true);
            if (UIText* label = txt_name_planet.Get()) label->text = row.name;
            // The choice of weapon does not carry over to the new planet, and running cool-downs
            // end with it.
            ResetWeaponSelected();
        };
        if (row.isUnlockByAds) {
            if (game->adsMgr && game->adsMgr->CheckAdsLoaded(AdsNetwork::Applovin, AdsType::RewardVideo)) {
                UseRef self(gameObject());
                game->adsMgr->ShowAds(
                    AdsNetwork::Applovin, AdsType::RewardVideo, AdditionAdsType::General,
                    [this, self, game, planets, _index] {
                        // The unlock is written to the game's data before the screen is checked,
                        // so the reward counts even if the screen has gone. What follows touches
                        // this and its buttons, so it needs self to resolve.
                        auto& r = game->gameDataMgr->dataPlanets[static_cast<std::size_t>(_index)];
                        r.isUnlockByAds = false;
                        if (!self.Get()) return;
                        SetShown(PlanetButton(_index), "go_ads", false);
                        if (current_index_planet >= 0)
                            SetShown(PlanetButton(current_index_planet), "active", false);
                        planets->SwitchPlanet(_index);
                        current_index_planet = _index;
                        SetShown(PlanetButton(_index), "active", true);
                        if (UIText* label = txt_name_planet.Get()) label->text = r.name;
                        ResetWeaponSelected();
                        if (GameObject* l = go_loading.Get()) l->SetActive(true);
                    });
            } else {
                game->popupMgr->ShowPopup(PopupName::PopupVideoNotAvailable, CanvasType::CanvasPopupHome);
            }
        } else {
            switchTo();
            if (_isShowAds) {
                if (GameObject* l = go_loading.Get()) l->SetActive(true);
                // The delayed action holds the ads manager and not this screen, so it can run
                // after the screen has been closed.
                AdsMgr* ads = game->adsMgr.get();
                game->DelayActionUseCoroutine(0.5f, [ads] {
                    if (ads) ads->ShowAds(AdsNetwork::Applovin, AdsType::Interstitial);
                });
            }
        }
    }
    if (GameObject* p = trContainPlanet.Get()) p->SetActive(false);
    isShowChangePlanet = false;
}

// True when the remote config allows interstitials, enough time has passed since the last and one
// is loaded. With a delay of 30 and the last shown at 100, a time of 125 gives 25 and is refused,
// while 130 passes.
bool UIGameplay::IsInterReady() const {
    GameMgr* game = Game();
    if (!game || !game->remoteConfigMgr || !game->adsMgr || !game->generalVariables) return false;
    const auto& config = game->remoteConfigMgr->Android_config;
    if (config.admob_show_inter != 1) return false;
    if (static_cast<float>(world()->time().time) - game->generalVariables->markTimeLastShowInter <
        static_cast<float>(config.inter_delay))
        return false;
    return game->adsMgr->CheckAdsLoaded(AdsNetwork::Applovin, AdsType::Interstitial);
}

void UIGameplay::OnClickWeapon(int _index) {
    GameMgr* game = Game();
    if (_index == current_index_weapon || !game || !game->gameDataMgr) return;
    auto& rows = game->gameDataMgr->dataWeapons;
    if (_index < 0 || _index >= static_cast<int>(rows.size())) return;
    // A locked weapon never reaches the change question below: it is selected from the video's
    // callback, or the notice appears and the current weapon stays.
    if (rows[static_cast<std::size_t>(_index)].isUnlockByAds) {
        if (!game->adsMgr || !game->adsMgr->CheckAdsLoaded(AdsNetwork::Applovin, AdsType::RewardVideo)) {
            game->popupMgr->ShowPopup(PopupName::PopupVideoNotAvailable, CanvasType::CanvasPopupGeneral);
            return;
        }
        UseRef self(gameObject());
        game->adsMgr->ShowAds(
            AdsNetwork::Applovin, AdsType::RewardVideo, AdditionAdsType::General, [this, self, game, _index] {
                // As with planets, the unlock is stored first and the screen is checked after, so
                // a closed screen does not cost the player the weapon.
                game->gameDataMgr->dataWeapons[static_cast<std::size_t>(_index)].isUnlockByAds = false;
                if (!self.Get()) return;
                SetShown(WeaponButton(_index), "go_ads", false);
                SelectWeapon(_index);
            });
        return;
    }
    // The question is asked just when an interstitial could be shown and a weapon is already held,
    // so the first pick after a reset goes straight through.
    if (IsInterReady() && current_index_weapon != -1) {
        game->popupMgr->ShowPopup(PopupName::PopupChangeWeapon, CanvasType::CanvasPopupGeneral);
        // The popup must have registered with uiMgr by the time ShowPopup returns. If it has not,
        // the code falls through and selects the weapon without waiting for an answer.
        if (PopupChangeWeapon* popup = game->uiMgr ? game->uiMgr->popupChangeWeapon : nullptr) {
            UseRef self(gameObject());
            popup->callbackButtonOk = [this, self, _index] {
                if (self.Get()) SelectWeapon(_index);
            };
            return;
        }
    }
    SelectWeapon(_index);
}

// Takes the index as valid; callers check it against the data first. Button 0 stands for weapon
// type 1, so the rows of dataWeapons must keep the order of the WeaponType values.
void UIGameplay::SelectWeapon(int i) {
    if (current_index_weapon >= 0) {
        SetShown(WeaponButton(current_index_weapon), "active", false);
        SetLabelColour(WeaponButton(current_index_weapon), colorDefault);
    }
    current_index_weapon = i;
    if (PlanetMgr* planets = world()->Service<PlanetMgr>())
        planets->weaponSelected = static_cast<WeaponType>(i + 1);
    SetShown(WeaponButton(i), "active", true);
    SetLabelColour(WeaponButton(i), colorActive);
}

// Goes through the whole bar, not just the chosen button, because weapons used earlier may still
// be cooling down.
void UIGameplay::ResetWeaponSelected() {
    current_index_weapon = -1;
    if (PlanetMgr* planets = world()->Service<PlanetMgr>()) planets->weaponSelected = WeaponType::None;
    TweenManager* tweens = world()->Service<TweenManager>();
    Transform* bar = trContainWeapon ? &trContainWeapon->transform() : nullptr;
    for (int i = 0; bar && i < bar->childCount(); ++i) {
        Transform* item = bar->GetChild(i);
        SetShown(item, "active", false);
        SetLabelColour(item, colorDefault);
        // A cool-down still running would bring the fill back: it ends with the reset.
        if (tweens && i < static_cast<int>(overlayTweens_.size()))
            tweens->Kill(overlayTweens_[static_cast<std::size_t>(i)]);
        if (UIImage* overlay = Overlay(item)) overlay->fillAmount = 0;
    }
}

// The overlay's fill is the share of the cool-down left: it starts at 1 and falls evenly to 0, so
// with 4 seconds it stands at 0.75 after one.
void UIGameplay::StartCountdownOverlayWeapon(WeaponType _weapontype) {
    const int i = static_cast<int>(_weapontype) - 1;
    UIImage* overlay = Overlay(WeaponButton(i));
    GameMgr* game = Game();
    TweenManager* tweens = world()->Service<TweenManager>();
    // A type of 0 gives index -1, for which WeaponButton finds no item; the null overlay then ends
    // the call before the index reaches the list.
    if (!overlay || !tweens || i >= static_cast<int>(overlayTweens_.size())) return;
    // Two tweens on one overlay would both write its fill, so an earlier countdown ends before the
    // new one begins.
    tweens->Kill(overlayTweens_[static_cast<std::size_t>(i)]);
    overlay->fillAmount = 1;
    const std::optional<float> cooldown =
        game && game->generalVariables ? game->generalVariables->CooldownOf(_weapontype) : std::nullopt;
    // A weapon with no cool-down, or one of zero or less, gets an empty overlay at once and no
    // tween.
    if (!cooldown || *cooldown <= 0) {
        overlay->fillAmount = 0;
        return;
    }
    ComponentRef<UIImage> image(overlay);
    TweenDef def{.duration = *cooldown, .ease = Ease::Linear};
    // The getter and setter below use the image without a null check, so they rely on this test to
    // end the tween once the image is gone.
    def.isAlive = [image] { return image.Get() != nullptr; };
    overlayTweens_[static_cast<std::size_t>(i)] =
        tweens->To<float>([image] { return image.Get()->fillAmount; },
                          [image](float v) { image.Get()->fillAmount = v; }, 0.0f, def);
}

// Hiding with an Animator leaves the object active while "Hide" plays, so switching it off is up
// to the end of that animation. Without one, or when the panel is already inactive, it is switched
// off here.
void UIGameplay::ShowPanel(ObjectRef& panel, bool show) {
    GameObject* p = panel.Get();
    if (!p) return;
    auto* anim = p->GetComponent<Animator>();
    if (show) {
        p->SetActive(true);
        if (anim) anim->Play("Show");
    } else if (anim && p->activeSelf()) {
        anim->Play("Hide");
    } else {
        p->SetActive(false);
    }
}

// The flag, not the object's active state, decides the direction, since a panel playing its "Hide"
// is still active. The sky panel is not touched, so both can be open together.
void UIGameplay::OnClickChangePlanet() {
    const bool wasOpen = isShowChangePlanet;
    isShowChangePlanet = !isShowChangePlanet;
    ShowPanel(trContainPlanet, !wasOpen);
}

void UIGameplay::OnClickChangeBackground() {
    const bool wasOpen = isShowChangeBackground;
    isShowChangeBackground = !isShowChangeBackground;
    ShowPanel(trContainBg, !wasOpen);
}

void UIGameplay::HidePanelChangePlanet() {
    ShowPanel(trContainPlanet, false);
    isShowChangePlanet = false;
}

void UIGameplay::HidePanelChangeBackground() {
    ShowPanel(trContainBg, false);
    isShowChangeBackground = false;
}

void UIGameplay::OnClickReset() {
    GameMgr* game = Game();
    if (GameObject* l = go_loading.Get()) l->SetActive(true);
    if (game) {
        AdsMgr* ads = game->adsMgr.get();
        game->DelayActionUseCoroutine(0.5f, [ads] {
            if (ads) ads->ShowAds(AdsNetwork::Applovin, AdsType::Interstitial);
        });
    }
    ResetWeaponSelected();
    // Before any planet has been chosen the index is -1, and planet 0 is reset in its place.
    if (PlanetMgr* planets = world()->Service<PlanetMgr>())
        planets->ResetPlanet(current_index_planet < 0 ? 0 : current_index_planet);
    // Hiding a panel that is already closed does no harm: ShowPanel finds it inactive and plays
    // nothing, and the flag is set to false again.
    HidePanelChangeBackground();
    HidePanelChangePlanet();
}

void UIGameplay::OnClickSetting() {
    if (GameMgr* game = Game(); game && game->popupMgr)
        game->popupMgr->ShowPopup(PopupName::PopupSettting, CanvasType::CanvasPopupHome);
}

}  // namespace velmora
