#pragma once
// An image: a sprite (or a plain colour) tinted by its colour. Sliced images keep their sprite's
// border at a fixed size and stretch the middle, for panels and buttons of any size; filled images
// show only part of themselves (fillAmount 0..1), cut horizontally, vertically or as a clockwise
// sweep from the top, for cool-down overlays and bars.
#include <utility>

#include "engine/scene/material.h"
#include "engine/ui/graphic.h"

namespace velmora {

enum class ImageType { Simple, Sliced, Filled };
enum class FillMethod { Horizontal, Vertical, Radial360 };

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
    // Sliced: the sprite's border in sprite pixels (the same on every side), and how many reference
    // units one sprite pixel of the border takes on screen.
    float border = 0.0f;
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
