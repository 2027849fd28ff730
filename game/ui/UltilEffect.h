#pragma once
// Counts a number label up from one value to another in a fixed number of steps over a given time
// (game time), on a UI text or on a text in the 3D scene. The count runs on the game manager, so it
// goes on when the screen that asked for it is hidden; stopping the returned handle stops it where it
// is, and a label that is destroyed meanwhile is left alone.
#include <functional>
#include <string>

#include "engine/core/core.h"
#include "engine/scene/world_text.h"
#include "engine/ui/ui_text.h"

namespace velmora {

class GameMgr;

class UltilEffect {
  public:
    static constexpr float posZParticlle = -3.0f;

    explicit UltilEffect(GameMgr* _gamemgr) : gameMgr(_gamemgr) {}
    GameMgr* gameMgr;

    RoutineHandle EffectIncreaseText(UIText* _txt, int startValue, int targetValue, float timeEffect,
                                     int limitsplit, std::string fomattext, std::function<void()> actiontick);
    RoutineHandle EffectIncreaseText(WorldText* _txt, int startValue, int targetValue, float timeEffect,
                                     int limitsplit, std::string fomattext, std::function<void()> actiontick);
    Routine ieEffectIncreaseText(ComponentRef<UIText> _txt, int startValue, int targetValue, float timeEffect,
                                 int limitsplit, std::string fomattext, std::function<void()> actiontick);
    Routine ieEffectIncreaseText(ComponentRef<WorldText> _txt, int startValue, int targetValue,
                                 float timeEffect, int limitsplit, std::string fomattext,
                                 std::function<void()> actiontick);

    // The number of steps and the value shown at step i (halves rounded to even).
    [[nodiscard]] static long long Steps(int startValue, int targetValue, int limitsplit);
    [[nodiscard]] static long long ValueAt(long long i, long long steps, int startValue, int targetValue);
    // The format with the value in its first placeholder ("{0}", or "{0:...}" with its format part
    // ignored); a format without one is shown as it is.
    [[nodiscard]] static std::string Format(const std::string& fomattext, long long value);

  private:
    // The count itself, writing through `label` (which hands back the label's text, or null once
    // the label is gone).
    static Routine ieCount(std::function<std::string*()> label, int startValue, int targetValue,
                           float timeEffect, int limitsplit, std::string fomattext,
                           std::function<void()> actiontick);
};

}  // namespace velmora
