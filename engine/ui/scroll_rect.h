#pragma once
// A scroll view: the pointer drags its content (a child rectangle wider than the view) sideways,
// and on release the content glides on and slows down (inertia, in real time) until it stops or meets an end.
// The content never leaves the view: its left edge stays at or left of the view's left edge, and its
// right edge at or right of the view's right edge (a content narrower than the view rests at its
// left). Children are clipped to the view when clipContent is set.
#include "engine/core/component.h"
#include "engine/ui/rect_transform.h"

namespace velmora {

class ScrollRect : public Behaviour {
    VELMORA_COMPONENT(ScrollRect, Behaviour)
  public:
    ComponentRef<RectTransform> content;
    bool horizontal = true;
    bool vertical = false;
    bool inertia = true;
    // The share of the speed kept after one second of gliding.
    float decelerationRate = 0.135f;
    bool clipContent = true;
    static void Fields(FieldList<ScrollRect>& f) {
        f.Add("content", &ScrollRect::content)
            .Add("horizontal", &ScrollRect::horizontal)
            .Add("vertical", &ScrollRect::vertical)
            .Add("inertia", &ScrollRect::inertia)
            .Add("decelerationRate", &ScrollRect::decelerationRate)
            .Add("clipContent", &ScrollRect::clipContent);
    }

    // Drag steps in reference units, with the real seconds since the last step.
    void BeginDrag();
    void Drag(Vector2 delta, float dt);
    void EndDrag();
    // Gliding after a release; called once per frame with real seconds.
    void Glide(float dt);
    [[nodiscard]] Vector2 velocity() const { return velocity_; }
    [[nodiscard]] bool dragging() const { return dragging_; }
    void Update() override;
    void OnDisable() override;

  private:
    void MoveContent(Vector2 delta);
    Vector2 velocity_{0, 0};
    bool dragging_ = false;
};

}  // namespace velmora
