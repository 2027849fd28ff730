#pragma once
// The base of every screen and popup. When a clone is created it finds its parts, wires its buttons
// and moves its header below the screen's unsafe top band; before its first frame every button in
// its hierarchy (hidden ones too) gets the default press listener, after the ones wired earlier;
// every time it is shown its footer is lifted above a loaded banner ad, or put back.
#include "engine/core/core.h"
#include "engine/ui/rect_transform.h"

namespace velmora {

class GameMgr;

class BaseUI : public Behaviour {
    VELMORA_COMPONENT(BaseUI, Behaviour)
  public:
    ComponentRef<RectTransform> rectContent;
    float heightPopup = 0;
    float roofAnchorPosY = 0;
    float canvasHeight = 2500;
    ComponentRef<RectTransform> rectHeader;
    ComponentRef<RectTransform> rectFooter;
    Vector2 def_AnchorPos_Footer{0, 0};

    // Handlers in slot order: creation, first run, enable, disable, destruction.
    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    virtual void MoveUpContent() {}

    // The footer's lift in reference units for a banner of bannerPixels over a bottom safe inset of
    // safeBottomPixels on a screen screenPixels high.
    [[nodiscard]] static float FooterLift(float bannerPixels, float safeBottomPixels, float screenPixels) {
        return (bannerPixels + safeBottomPixels) * 2500.0f / screenPixels + 5.0f;
    }

  protected:
    virtual void LoadPrefab() {}
    virtual void GetAllComponents();
    virtual void SetUIEvents() {}
    // Runs after every other listener of each button: the button tick.
    virtual void ButtonOnclickDefaultEvent();
    virtual void AddDelegateEvent() {}
    virtual void RemoveDelegateEvent() {}
    virtual void AlignHeaderWithSafeArea();
    virtual void AlignFooterWithBanner();

    // The game manager that owns the screens, or null outside a running game.
    [[nodiscard]] GameMgr* Game() const;
};

}  // namespace velmora
