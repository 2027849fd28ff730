#pragma once
// An image: a sprite (or a plain colour) tinted by its colour. Sliced images keep their sprite's
// border at a fixed size and stretch the middle, for panels and buttons of any size; filled images
// show only part of themselves (fillAmount 0..1), cut horizontally, vertically or as a clockwise
// sweep from the top, for cool-down overlays and bars.
#include <string_view>
#include <utility>

#include "engine/scene/material.h"
#include "engine/ui/graphic.h"

namespace velmora {

enum class ImageType { Simple, Sliced, Filled };
enum class FillMethod { Horizontal, Vertical, Radial360 };

// A sliced image's border in sprite pixels, one width per side. Data gives one number for all four
// sides or [left, bottom, right, top].
struct SliceBorder {
    float left = 0.0f;
    float bottom = 0.0f;
    float right = 0.0f;
    float top = 0.0f;
    SliceBorder() = default;
    explicit SliceBorder(float all) : left(all), bottom(all), right(all), top(all) {}
    SliceBorder(float l, float b, float r, float t) : left(l), bottom(b), right(r), top(t) {}
    [[nodiscard]] bool Any() const { return left > 0 || bottom > 0 || right > 0 || top > 0; }
};

template <>
struct FieldTraits<SliceBorder> {
    static void FromJson(SliceBorder& o, const Json& v, const FieldContext& c);
    static void FromText(SliceBorder& o, std::string_view s);
    static void ToJson(const SliceBorder& v, Json& out);
};

template <>
struct EnumNames<ImageType> {
    static constexpr std::pair<ImageType, const char*> values[] = {
        {ImageType::Simple, "Simple"}, {ImageType::Sliced, "Sliced"}, {ImageType::Filled, "Filled"}};
};
template <>
struct EnumNames<FillMethod> {
    static constexpr std::pair<FillMethod, const char*> values[] = {{FillMethod::Horizontal, "Horizontal"},
                                                                    {FillMethod::Vertical, "Vertical"},
                                                                    {FillMethod::Radial360, "Radial360"}};
};

class UIImage : public UIGraphic {
    VELMORA_COMPONENT(UIImage, UIGraphic)
  public:
    AssetRef<Sprite> sprite;
    ImageType type = ImageType::Simple;  // "imageType" in data
    FillMethod fillMethod = FillMethod::Radial360;
    float fillAmount = 1.0f;
    // Sliced: the sprite's border in sprite pixels on each side, and how many reference units one
    // sprite pixel of the border takes on screen. Borders wider than the sprite or the rectangle are
    // narrowed in proportion, so opposite sides meet instead of crossing.
    SliceBorder border;
    float borderScale = 1.0f;
    // Simple and filled: fit the sprite inside the rectangle without stretching it.
    bool preserveAspect = false;
    static void Fields(FieldList<UIImage>& f) {
        f.Add("sprite", &UIImage::sprite)
            .Add("imageType", &UIImage::type)
            .Add("fillMethod", &UIImage::fillMethod)
            .Add("fillAmount", &UIImage::fillAmount)
            .Add("border", &UIImage::border)
            .Add("borderScale", &UIImage::borderScale)
            .Add("preserveAspect", &UIImage::preserveAspect);
    }
};

}  // namespace velmora
