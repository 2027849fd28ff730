#pragma once
// The home screen over the planet carousel: the centred planet's name, the video-lock icon of a
// locked planet, the two arrows and play. Play on an unlocked planet closes the screen ("Hide"),
// whose end enters play; on a locked one a rewarded video unlocks it for the run first, or the
// video-not-available popup says there is none. While "Hide" plays the carousel holds still, so the
// planet that enters play is the one that was checked.
#include <string_view>

#include "engine/ui/ui_text.h"
#include "game/ui/BaseUI.h"

namespace velmora {

class Animator;

class UIHome : public BaseUI {
    VELMORA_COMPONENT(UIHome, BaseUI)
  public:
    ComponentRef<UIText> txt_name_planet;
    ObjectRef go_icon_ads;
    int current_index_planet = 0;
    ComponentRef<Animator> m_animator;

    // After a forward slide the previous row is centred, after a backward one the next.
    void OnNextPlanetEvent();
    void OnPrevPlanetEvent();
    // The arrows and the play button (the desktop keys call these too).
    void OnClickNext();
    void OnClickPrev();
    void OnClickPlay();
    // The end of "Hide": play on the current planet, the gameplay screen, this screen pooled.
    void EnterGame();
    // Whether the screen is closing towards play.
    [[nodiscard]] bool IsLeaving() const;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    bool OnAnimationEvent(std::string_view name) override;

  protected:
    void GetAllComponents() override;
    void SetUIEvents() override;

  private:
    void Refresh();
    void Hook();
    void PlayHide();
    [[nodiscard]] int MaxPlanet() const;
};

}  // namespace velmora
