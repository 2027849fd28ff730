#pragma once
// The popups of play: settings (pauses the game; sound and vibration switches, close, home), the
// change-weapon question (OK chooses the weapon offered, cancel keeps the current one) and the
// video-not-available notice. Each closes through its "Hide", whose end returns it to the pool.
#include <functional>

#include "engine/core/core.h"
#include "game/ui/BaseUI.h"

namespace velmora {

class Animator;

class PopupSetting : public BaseUI {
    VELMORA_COMPONENT(PopupSetting, BaseUI)
  public:
    ObjectRef bt_sound;
    ObjectRef bt_vibrator;
    ComponentRef<Animator> m_animator;

    void UpdateSound();
    void UpdateVibrator();
    void OnClickSound();
    void OnClickVibrator();
    void OnClickClose();
    void OnClickHome();
    void OnEnable() override;

  protected:
    void GetAllComponents() override;
};

class PopupChangeWeapon : public BaseUI {
    VELMORA_COMPONENT(PopupChangeWeapon, BaseUI)
  public:
    ComponentRef<Animator> m_animator;
    std::function<void()> callbackButtonOk;

    void OnClickOk();
    void OnClickCancel();
    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;

  protected:
    void GetAllComponents() override;
};

class PopupVideoNotAvaiable : public BaseUI {
    VELMORA_COMPONENT(PopupVideoNotAvaiable, BaseUI)
  public:
    ComponentRef<Animator> m_animator;
    void OnClickOk();
    void OnEnable() override;

  protected:
    void GetAllComponents() override;
};

}  // namespace velmora
