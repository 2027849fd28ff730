#pragma once
// A text label laid out inside its element's rectangle. fontSize is the line height in reference
// units. A shadow or an outline in effectColor keeps it legible over a bright planet. Texts take
// no pointer hits unless told to. With wrap on, lines longer than the rectangle is wide break at
// spaces (a word wider than the rectangle breaks where it must).
#include <string>
#include <utility>

#include "engine/ui/graphic.h"

namespace velmora {

enum class UIFont { Regular, Bold };
enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};
enum class TextEffect { None, Shadow, Outline };

template <>
struct EnumNames<UIFont> {
    static constexpr std::pair<UIFont, const char*> values[] = {{UIFont::Regular, "Regular"},
                                                                {UIFont::Bold, "Bold"}};
};
template <>
struct EnumNames<TextAnchor> {
    static constexpr std::pair<TextAnchor, const char*> values[] = {
        {TextAnchor::UpperLeft, "UpperLeft"},       {TextAnchor::UpperCenter, "UpperCenter"},
        {TextAnchor::UpperRight, "UpperRight"},     {TextAnchor::MiddleLeft, "MiddleLeft"},
        {TextAnchor::MiddleCenter, "MiddleCenter"}, {TextAnchor::MiddleRight, "MiddleRight"},
        {TextAnchor::LowerLeft, "LowerLeft"},       {TextAnchor::LowerCenter, "LowerCenter"},
        {TextAnchor::LowerRight, "LowerRight"}};
};
template <>
struct EnumNames<TextEffect> {
    static constexpr std::pair<TextEffect, const char*> values[] = {
        {TextEffect::None, "None"}, {TextEffect::Shadow, "Shadow"}, {TextEffect::Outline, "Outline"}};
};

class UIText : public UIGraphic {
    VELMORA_COMPONENT(UIText, UIGraphic)
  public:
    UIText() { raycastTarget = false; }
    std::string text;
    UIFont font = UIFont::Regular;
    float fontSize = 60.0f;
    TextAnchor alignment = TextAnchor::MiddleCenter;
    TextEffect effect = TextEffect::None;
    Color effectColor{0, 0, 0, 0.6f};
    float effectDistance = 4.0f;  // reference units
    bool wrap = false;
    static void Fields(FieldList<UIText>& f) {
        f.Add("text", &UIText::text)
            .Add("font", &UIText::font)
            .Add("fontSize", &UIText::fontSize)
            .Add("alignment", &UIText::alignment)
            .Add("effect", &UIText::effect)
            .Add("effectColor", &UIText::effectColor)
            .Add("effectDistance", &UIText::effectDistance)
            .Add("wrap", &UIText::wrap);
    }

    // The drawing's wrapped lines, kept while the text, font, size and width stay the same.
    struct WrappedLines {
        std::string source;
        std::string lines;
        float width = -1.0f;
        float size = 0.0f;
        UIFont font = UIFont::Regular;
    };
    mutable WrappedLines wrapped;
};

}  // namespace velmora
