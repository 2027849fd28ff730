/*
 * Animates a number label by a coroutine on the game manager. Both EffectIncreaseText overloads
 * wrap their label in a ComponentRef and end up in ieCount, which sees only a function returning
 * the text to write, so one loop serves UI and scene labels. Steps sets the number of writes,
 * ValueAt the number for each and Format the final string. gameMgr must be set before a count is
 * started.
 */
#include "game/ui/UltilEffect.h"

#include <algorithm>
#include <cmath>

#include "game/shell/GameMgr.h"

namespace velmora {

// One step per unit until the limit cuts in: 0 to 5 with limit 30 takes 5 steps, 0 to 100 takes
// 30. The subtraction is done in 64 bits so that distant ints cannot overflow. A target at or
// below the start gives zero or less.
long long UltilEffect::Steps(int startValue, int targetValue, int limitsplit) {
    return std::min<long long>(limitsplit, static_cast<long long>(targetValue) - startValue);
}

long long UltilEffect::ValueAt(long long i, long long steps, int startValue, int targetValue) {
    const float span = static_cast<float>(static_cast<long long>(targetValue) - startValue);
    const float v = static_cast<float>(i) * span / static_cast<float>(steps) + static_cast<float>(startValue);
    return static_cast<long long>(std::nearbyint(v));  // the default rounding mode: halves to even
}

std::string UltilEffect::Format(const std::string& fomattext, long long value) {
    const std::size_t open = fomattext.find("{0");
    if (open == std::string::npos) return fomattext;
    const std::size_t close = fomattext.find('}', open);
    if (close == std::string::npos) return fomattext;
    // The brace found above lies at open + 2 or later, so this read stays inside the string.
    // "{0:N0} pts" with 42 gives "42 pts", while "{01}" is returned unchanged.
    const char after = fomattext[open + 2];
    if (after != '}' && after != ':' && after != ',') return fomattext;
    return fomattext.substr(0, open) + std::to_string(value) + fomattext.substr(close + 1);
}

RoutineHandle UltilEffect::EffectIncreaseText(UIText* _txt, int startValue, int targetValue, float timeEffect,
                                              int limitsplit, std::string fomattext,
                                              std::function<void()> actiontick) {
    return gameMgr->StartCoroutine(ieEffectIncreaseText(ComponentRef<UIText>(_txt), startValue, targetValue,
                                                        timeEffect, limitsplit, std::move(fomattext),
                                                        std::move(actiontick)));
}

RoutineHandle UltilEffect::EffectIncreaseText(WorldText* _txt, int startValue, int targetValue,
                                              float timeEffect, int limitsplit, std::string fomattext,
                                              std::function<void()> actiontick) {
    return gameMgr->StartCoroutine(ieEffectIncreaseText(ComponentRef<WorldText>(_txt), startValue,
                                                        targetValue, timeEffect, limitsplit,
                                                        std::move(fomattext), std::move(actiontick)));
}

Routine UltilEffect::ieEffectIncreaseText(ComponentRef<UIText> _txt, int startValue, int targetValue,
                                          float timeEffect, int limitsplit, std::string fomattext,
                                          std::function<void()> actiontick) {
    // The reference is resolved again on each call, so a label destroyed between two steps yields
    // null.
    return ieCount([_txt]() -> std::string* { return _txt.Get() ? &_txt.Get()->text : nullptr; }, startValue,
                   targetValue, timeEffect, limitsplit, std::move(fomattext), std::move(actiontick));
}

Routine UltilEffect::ieEffectIncreaseText(ComponentRef<WorldText> _txt, int startValue, int targetValue,
                                          float timeEffect, int limitsplit, std::string fomattext,
                                          std::function<void()> actiontick) {
    return ieCount([_txt]() -> std::string* { return _txt.Get() ? &_txt.Get()->text : nullptr; }, startValue,
                   targetValue, timeEffect, limitsplit, std::move(fomattext), std::move(actiontick));
}

Routine UltilEffect::ieCount(std::function<std::string*()> label, int startValue, int targetValue,
                             float timeEffect, int limitsplit, std::string fomattext,
                             std::function<void()> actiontick) {
    const long long steps = Steps(startValue, targetValue, limitsplit);
    if (steps > 0) {
        const float interval = timeEffect / static_cast<float>(steps);
        // Step 0 shows the start value, and the target is left to the write after the loop. The
        // tick runs once per step even when the label is gone, but not for that last write.
        for (long long i = 0; i < steps; ++i) {
            if (std::string* text = label())
                *text = Format(fomattext, ValueAt(i, steps, startValue, targetValue));
            if (actiontick) actiontick();
            co_await WaitForSeconds{interval};
        }
    }
    // Also reached when there are no steps, so an equal or lower target is shown without counting.
    if (std::string* text = label()) *text = Format(fomattext, targetValue);
}

}  // namespace velmora
