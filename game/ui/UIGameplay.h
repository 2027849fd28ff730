#pragma once
// The gameplay screen: the weapon bar (two rows, one button per weapon, scrolling sideways), the
// planet panel and the sky panel (each opened and closed with its own "Show"/"Hide"), reset,
// settings, the current planet's name and a loading overlay that hides itself. Planet button i is
// planet i, weapon button i is weapon i + 1 (the laser first), sky button i is sky i. A weapon's
// button shows its cool-down as a dark fill running down after every deployment.
#include <string_view>
#include <vector>

#include "engine/tween/tween_handle.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_text.h"
#include "game/objects/Vocabulary.h"
#include "game/ui/BaseUI.h"

namespace velmora {

class UIGameplay : public BaseUI {
    VELMORA_COMPONENT(UIGameplay, BaseUI)
  public:
    ObjectRef bt_change_background;
    ObjectRef bt_reset;
    ObjectRef bt_change_planet;
    ObjectRef trContainBg;
    ObjectRef trContainPlanet;
    ObjectRef trContainWeapon;
    ComponentRef<RectTransform> rectContentPlanet;
    ComponentRef<RectTransform> rectContentBackground;
    int current_index_planet = -1;
    int current_index_bg = -1;
    int current_index_weapon = -1;
    bool isShowChangePlanet = false;
    bool isShowChangeBackground = false;
    Color colorActive{0, 1, 0, 1};
    Color colorDefault{1, 1, 1, 1};
    ObjectRef go_loading;
    ComponentRef<UIText> txt_name_planet;
    float spacing_item_bg = 165;
    float spacing_item_planet = 180;
    float spacing_item_weapon = 220;

    void OnClickBgEvent(int _index, bool _ishowAds);
    void OnClickPlanet(int _index, bool _isShowAds);
    void OnClickWeapon(int _index);
    void ResetWeaponSelected();
    // The cool-down of a weapon just deployed: its button's fill from full to empty.
    void StartCountdownOverlayWeapon(WeaponType _weapontype);
    void OnClickChangePlanet();
    void OnClickChangeBackground();
    void HidePanelChangePlanet();
    void HidePanelChangeBackground();
    void OnClickReset();
    void OnClickSetting();
    [[nodiscard]] bool IsInterReady() const;

    // The buttons of the bar, the planet panel and the sky panel, in index order.
    [[nodiscard]] Transform* WeaponButton(int i) const;
    [[nodiscard]] Transform* PlanetButton(int i) const;
    [[nodiscard]] Transform* BackgroundButton(int i) const;
    [[nodiscard]] float OverlayFill(int i) const;
    // {"planet", "planetName", "sky", "weapon" (button index), "weaponType", "overlays": [fill per
    // weapon button], "loading"} for the state dump.
    [[nodiscard]] Json DumpState() const;

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDestroy() override;

  protected:
    void GetAllComponents() override;
    void SetUIEvents() override;

  private:
    void SelectWeapon(int i);
    void BuildItems(Transform* parent, const char* templatePath, int count);
    void ShowPanel(ObjectRef& panel, bool show);
    std::vector<TweenHandle> overlayTweens_;
    bool firstRunDone_ = false;
};

}  // namespace velmora
