#pragma once
// Debug overlay: the picker texture drawn as a button on the screen; while the pointer holds it, the
// picked pixel's colour becomes the "_Tint" of the target material. Button coordinates count from
// the screen's top-left, as on-screen debug controls do; the picked pixel is (pointer x − guiTextureX
// + 8, texture height − (pointer y from the top − guiTextureY + 8)), counted from the texture's
// bottom-left. A pick outside the texture changes nothing.
#include "engine/core/component.h"
#include "engine/render/render_types.h"
#include "engine/scene/material.h"

namespace velmora {

class ScreenImage;

class ColorPicker_Material : public Behaviour {
    VELMORA_COMPONENT(ColorPicker_Material, Behaviour)
  public:
    AssetRef<Material> targetSharedMaterial;
    AssetRef<Texture> colorPickerTexture;
    int guiTextureX = 0;
    int guiTextureY = 0;
    int guiTextureWidth = 256;
    int guiTextureHeight = 256;
    static void Fields(FieldList<ColorPicker_Material>& f) {
        f.Add("targetSharedMaterial", &ColorPicker_Material::targetSharedMaterial)
            .Add("colorPickerTexture", &ColorPicker_Material::colorPickerTexture)
            .Add("guiTextureX", &ColorPicker_Material::guiTextureX)
            .Add("guiTextureY", &ColorPicker_Material::guiTextureY)
            .Add("guiTextureWidth", &ColorPicker_Material::guiTextureWidth)
            .Add("guiTextureHeight", &ColorPicker_Material::guiTextureHeight);
    }

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

  private:
    Image pixels_;  // the picker's pixels, top row first
    ObjectRef button_;
};

}  // namespace velmora
