#pragma once
// A button: a press (pointer down and up on it, without dragging) runs its listeners in the order
// they were added. While held it shows its pressed look (a tint and a slight shrink of the graphic
// on its object); a button that is not interactable shows its disabled tint and ignores presses, as
// does a hidden one. Listeners added at run time belong to that object: a clone starts with none.
#include <functional>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace velmora {

class Button : public Behaviour {
    VELMORA_COMPONENT(Button, Behaviour)
  public:
    Button() = default;
    Button(const Button& other);

    bool interactable = true;
    Color pressedColor{0.78f, 0.78f, 0.82f, 1.0f};   // multiplies the graphic's colour while held
    Color disabledColor{0.55f, 0.55f, 0.58f, 0.6f};  // ... while not interactable
    float pressedScale = 0.95f;
    static void Fields(FieldList<Button>& f) {
        f.Add("interactable", &Button::interactable)
            .Add("pressedColor", &Button::pressedColor)
            .Add("disabledColor", &Button::disabledColor)
            .Add("pressedScale", &Button::pressedScale);
    }

    void AddListener(std::function<void()> action) { listeners_.push_back(std::move(action)); }
    void RemoveAllListeners() { listeners_.clear(); }
    [[nodiscard]] int listenerCount() const { return static_cast<int>(listeners_.size()); }
    // Runs the listeners as a press would, if the button is shown and interactable. Listeners
    // added while it runs wait for the next press.
    void Press();
    // Whether the pointer that went down on it is still down (the pressed look).
    [[nodiscard]] bool held() const { return held_; }
    void SetHeld(bool held) { held_ = held; }
    void OnDisable() override { held_ = false; }

  private:
    std::vector<std::function<void()>> listeners_;
    bool held_ = false;
};

}  // namespace velmora
