#pragma once
// Text that stands in the 3D scene: drawn at its object's world position facing the camera (a
// billboard), with the renderer's text atlas, `size` world units per line (times the object's world
// scale), so it shrinks with distance and follows the object. It is drawn after the scene's meshes
// and over them, through the main camera only; behind the camera it is not drawn.
#include <string>
#include <utility>

#include "engine/core/component.h"
#include "engine/render/frame.h"
#include "engine/scene/drawable.h"

namespace velmora {

template <>
struct EnumNames<TextAlign> {
    static constexpr std::pair<TextAlign, const char*> values[] = {
        {TextAlign::Left, "Left"}, {TextAlign::Center, "Center"}, {TextAlign::Right, "Right"}};
};

class WorldText : public Behaviour, public Drawable {
    VELMORA_COMPONENT(WorldText, Behaviour)
  public:
    std::string text;
    float size = 1.0f;  // world units per line
    Color color{1, 1, 1, 1};
    TextAlign alignment = TextAlign::Center;  // about the object's position
    bool bold = false;
    static void Fields(FieldList<WorldText>& f) {
        f.Add("text", &WorldText::text)
            .Add("size", &WorldText::size, FieldRange{0, 1000})
            .Add("color", &WorldText::color)
            .Add("alignment", &WorldText::alignment)
            .Add("bold", &WorldText::bold);
    }
    // The text as the main camera's frame draws it; false when there is nothing to draw (no camera,
    // behind it, culled by its mask, empty or invisible).
    [[nodiscard]] bool ScreenItem(const SceneRenderer& renderer, TextItem& out) const;

    void OnEnable() override;
    void OnDisable() override;
    void SubmitTo(SceneRenderer& renderer) override;
};

}  // namespace velmora
