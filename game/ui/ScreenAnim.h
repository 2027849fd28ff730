#pragma once
// A screen's or panel's "Show" and "Hide": a short fade and scale of its root on game time. At the
// end of a state its event (if named) is raised on the object's other components, the way the end
// of an animator clip raises its event: UIHome's "Hide" ends in "EnterGame", a popup's in
// "DespawnSelf", a panel's in "DisableSelf". While "Hide" plays nothing under the root takes the
// pointer. Played on game time, so a paused game holds it.
#include <string>
#include <string_view>

#include "engine/core/core.h"

namespace velmora {

class CanvasGroup;

class ScreenAnim : public Behaviour {
    VELMORA_COMPONENT(ScreenAnim, Behaviour)
  public:
    float showTime = 0.22f;
    float hideTime = 0.18f;
    float hiddenScale = 0.92f;
    std::string showEndEvent;
    std::string hideEndEvent;
    // Plays "Show" every time the object is shown; and "Hide" right after "Show" (an overlay that
    // goes away by itself).
    bool showOnEnable = false;
    bool hideAfterShow = false;
    bool unscaledTime = false;  // runs on while the game is paused (an overlay that must go)
    static void Fields(FieldList<ScreenAnim>& f) {
        f.Add("showTime", &ScreenAnim::showTime)
            .Add("hideTime", &ScreenAnim::hideTime)
            .Add("hiddenScale", &ScreenAnim::hiddenScale)
            .Add("showEndEvent", &ScreenAnim::showEndEvent)
            .Add("hideEndEvent", &ScreenAnim::hideEndEvent)
            .Add("showOnEnable", &ScreenAnim::showOnEnable)
            .Add("hideAfterShow", &ScreenAnim::hideAfterShow)
            .Add("unscaledTime", &ScreenAnim::unscaledTime);
    }

    // "Show" or "Hide", started from its beginning; any other name is ignored.
    void Play(std::string_view state);
    // The state last played ("" before any), and whether it is still running.
    [[nodiscard]] std::string_view CurrentState() const { return state_; }
    [[nodiscard]] bool IsPlaying(std::string_view state) const { return running_ && state_ == state; }

    void OnEnable() override;
    void Update() override;
    void OnDisable() override;

  private:
    void Apply(float shown);
    CanvasGroup* Group();
    std::string state_;
    float elapsed_ = 0;
    bool running_ = false;
};

}  // namespace velmora
