/*
 * Turns one placed object at a time into quads and text items for the renderer. Add works out the
 * pixel rectangle and a button's tint, then passes them to AddImage or AddText, which apply the
 * clip, choose texture coordinates or text position and submit the result. The draw list itself
 * keeps only its references to the renderer and the text measurer between calls; wrapped lines are
 * cached on the text component.
 */
#include "engine/ui/ui_draw.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/render/text_metrics.h"
#include "engine/scene/scene_renderer.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"
#include "engine/ui/ui_text_wrap.h"

namespace velmora {

namespace {

// Share of a line's height above the baseline for the DejaVu faces (ascent / line height).
constexpr float kAscent = 0.80f;

RenderColor ToRender(Color c) {
    return RenderColor{c.r, c.g, c.b, c.a};
}

Color Multiply(Color a, Color b) {
    return Color{a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

// The renderer takes a clip as lower-left corner, width and height, not as two corners; out keeps
// its old value when there is no clip.
void SetClip(bool& clipped, glm::vec4& out, const UIPlacement& p) {
    clipped = p.clipped;
    if (p.clipped) out = {p.clip.xMin, p.clip.yMin, p.clip.width(), p.clip.height()};
}

Rect Scaled(Rect r, float s) {
    const float cx = (r.xMin + r.xMax) * 0.5f, cy = (r.yMin + r.yMax) * 0.5f;
    return Rect{cx + (r.xMin - cx) * s, cy + (r.yMin - cy) * s, cx + (r.xMax - cx) * s,
                cy + (r.yMax - cy) * s};
}

// Narrows two opposite border widths in proportion so that together they fit in `room`.
void FitPair(float& a, float& b, float room) {
    const float sum = a + b;
    if (sum <= room || sum <= 0.0f) return;
    // Borders of 12 and 8 in a room of 10 give k = 0.5 and become 6 and 4; a negative room counts
    // as 0 and closes both.
    const float k = std::max(room, 0.0f) / sum;
    a *= k;
    b *= k;
}

}  // namespace

void UIDrawList::Add(GameObject& object, const UIPlacement& placement) {
    Rect rect = placement.PixelRect();
    Color tint{1, 1, 1, 1};
    if (const auto* button = object.GetComponent<Button>(); button && button->enabled()) {
        // Disabled wins over held, and a canvas group above can disable a button as well as its
        // own flag.
        if (!button->interactable || !placement.interactable)
            tint = button->disabledColor;
        else if (button->held()) {
            tint = button->pressedColor;
            // Only this object's own graphics are scaled, about the centre; the placement is left
            // alone, so children and the font size keep theirs.
            rect = Scaled(rect, button->pressedScale);
        }
    }
    for (auto& c : object.components()) {
        if (!c->enabled()) continue;
        if (auto* image = dynamic_cast<const UIImage*>(c.get())) {
            Color color = Multiply(image->color, tint);
            color.a *= placement.alpha;
            if (color.a > 0.0f) AddImage(*image, rect, color, placement);
        } else if (auto* text = dynamic_cast<const UIText*>(c.get())) {
            Color color = Multiply(text->color, tint);
            color.a *= placement.alpha;
            if (color.a > 0.0f && !text->text.empty())
                AddText(*text, rect, color, placement.scale.y, placement);
        }
    }
}

void UIDrawList::AddImage(const UIImage& image, Rect rect, Color color, const UIPlacement& placement) {
    ScreenQuad q;
    q.color = ToRender(color);
    SetClip(q.clipped, q.clipRect, placement);
    float tw = 1, th = 1;
    Rect sr{0, 0, 1, 1};
    const Sprite* sprite = image.sprite.Get();
    if (sprite && sprite->texture) {
        q.texture = renderer_.Upload(*sprite->texture);
        tw = static_cast<float>(std::max(1, sprite->texture->width));
        th = static_cast<float>(std::max(1, sprite->texture->height));
        sr = sprite->rect;
    }
    // Texture coordinates of a part of the sprite given in sprite pixels (origin bottom-left).
    auto uv = [&](float x0, float y0, float x1, float y1) {
        // Texture rows count from the top while sprite pixels count from the bottom, so v is
        // flipped and the upper edge comes first: rows 0 to 16 of a 64-pixel texture give v from
        // 0.75 to 1.
        return glm::vec4{(sr.xMin + x0) / tw, 1.0f - (sr.yMin + y1) / th, (sr.xMin + x1) / tw,
                         1.0f - (sr.yMin + y0) / th};
    };
    if (image.type == ImageType::Sliced && sprite && image.border.Any()) {
        // Sprite pixels of each side, then screen pixels; a pair that does not fit is narrowed in
        // proportion.
        float l = image.border.left, r = image.border.right, b = image.border.bottom, t = image.border.top;
        FitPair(l, r, sr.width());
        FitPair(b, t, sr.height());
        // The smaller scale serves both axes, so corners keep their shape when the element is
        // scaled unevenly.
        const float k = image.borderScale * std::min(placement.scale.x, placement.scale.y);
        float dl = l * k, dr = r * k, db = b * k, dt = t * k;
        FitPair(dl, dr, rect.width());
        FitPair(db, dt, rect.height());
        // Four cut lines per axis bound a three by three grid. A rectangle 100 wide with 10-pixel
        // borders is cut at 0, 10, 90 and 100, and the middle column takes all the stretch.
        const float xs[4] = {rect.xMin, rect.xMin + dl, rect.xMax - dr, rect.xMax};
        const float ys[4] = {rect.yMin, rect.yMin + db, rect.yMax - dt, rect.yMax};
        const float us[4] = {0, l, sr.width() - r, sr.width()};
        const float vs[4] = {0, b, sr.height() - t, sr.height()};
        for (int j = 0; j < 3; ++j)
            for (int i = 0; i < 3; ++i) {
                // A side without a border, or a middle squeezed out by FitPair, gives an empty
                // cell.
                if (xs[i + 1] <= xs[i] || ys[j + 1] <= ys[j]) continue;
                ScreenQuad part = q;
                part.min = {xs[i], ys[j]};
                part.max = {xs[i + 1], ys[j + 1]};
                part.uvRect = uv(us[i], vs[j], us[i + 1], vs[j + 1]);
                renderer_.renderer().Submit(part);
            }
        return;
    }
    if (image.preserveAspect && sr.height() > 0 && rect.height() > 0) {
        // A 2:1 sprite in a 100 by 100 rectangle has want 2 and have 1, so the width stays, the
        // height becomes 50 and 25 is left above and below.
        const float want = sr.width() / sr.height();
        const float have = rect.width() / rect.height();
        Rect fitted = rect;
        if (have > want) {
            const float w = rect.height() * want;
            fitted.xMin = (rect.xMin + rect.xMax - w) * 0.5f;
            fitted.xMax = fitted.xMin + w;
        } else {
            const float h = rect.width() / want;
            fitted.yMin = (rect.yMin + rect.yMax - h) * 0.5f;
            fitted.yMax = fitted.yMin + h;
        }
        rect = fitted;
    }
    q.min = {rect.xMin, rect.yMin};
    q.max = {rect.xMax, rect.yMax};
    q.uvRect = uv(0, 0, sr.width(), sr.height());
    if (image.type == ImageType::Filled) {
        q.fill = image.fillMethod == FillMethod::Horizontal ? FillMode::Horizontal
                 : image.fillMethod == FillMethod::Vertical ? FillMode::Vertical
                                                            : FillMode::Radial360;
        q.fillAmount = std::clamp(image.fillAmount, 0.0f, 1.0f);
        if (q.fillAmount <= 0.0f) return;
    }
    renderer_.renderer().Submit(q);
}

void UIDrawList::AddText(const UIText& text, Rect rect, Color color, float pixelsPerUnit,
                         const UIPlacement& placement) {
    TextItem item;
    item.size = text.fontSize * pixelsPerUnit;
    item.font = text.font == UIFont::Bold ? TextFont::Bold : TextFont::Regular;
    if (text.wrap) {
        // Wrapped in reference units, so the lines break in the same places at every window size.
        UIText::WrappedLines& w = text.wrapped;
        const float width = pixelsPerUnit > 0.0f ? rect.width() / pixelsPerUnit : 0.0f;
        // Wrapping measures text, so it is repeated only when the text, width, size or font
        // differs from what the stored lines were made with.
        if (w.source != text.text || w.width != width || w.size != text.fontSize || w.font != text.font) {
            w.source = text.text;
            w.width = width;
            w.size = text.fontSize;
            w.font = text.font;
            w.lines = WrapText(text.text, width, [&](std::string_view line) {
                return metrics_.Width(line, item.font, text.fontSize);
            });
        }
        item.text = w.lines;
    } else {
        item.text = text.text;
    }
    SetClip(item.clipped, item.clipRect, placement);
    // Alignment values run row by row, three to a row: 5 is column 2, row 1, which is right and
    // middle.
    const int column = static_cast<int>(text.alignment) % 3;
    const int row = static_cast<int>(text.alignment) / 3;  // 0 upper, 1 middle, 2 lower
    item.align = column == 0 ? TextAlign::Left : column == 1 ? TextAlign::Center : TextAlign::Right;
    const float x = column == 0 ? rect.xMin : column == 1 ? (rect.xMin + rect.xMax) * 0.5f : rect.xMax;
    const float lines = static_cast<float>(1 + std::count(item.text.begin(), item.text.end(), '\n'));
    const float block = lines * item.size;
    // In a rectangle from 0 to 100, two lines of size 20 make a block of 40; centred, its top is
    // at 70, and the first baseline lands at 54.
    const float top = row == 0   ? rect.yMax
                      : row == 1 ? (rect.yMin + rect.yMax + block) * 0.5f
                                 : rect.yMin + block;
    item.position = {x, top - kAscent * item.size};

    if (text.effect != TextEffect::None) {
        // The effect has its own colour and fades with the canvas group, but takes no button tint.
        Color ec = text.effectColor;
        ec.a *= placement.alpha;
        const float d = text.effectDistance * pixelsPerUnit;
        TextItem under = item;
        under.color = ToRender(ec);
        if (text.effect == TextEffect::Shadow) {
            under.position = item.position + glm::vec2{d, -d};
            renderer_.renderer().Submit(under);
        } else {
            const glm::vec2 around[] = {{d, 0}, {-d, 0}, {0, d}, {0, -d}, {d, d}, {-d, d}, {d, -d}, {-d, -d}};
            for (glm::vec2 o : around) {
                // Diagonal offsets are shortened by 1/√2 so that all the copies lie at distance d
                // from the text.
                under.position = item.position + o * (o.x != 0 && o.y != 0 ? 0.7071f : 1.0f);
                renderer_.renderer().Submit(under);
            }
        }
    }
    item.color = ToRender(color);
    renderer_.renderer().Submit(item);
}

}  // namespace velmora
