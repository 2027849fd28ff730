/*
 * Lets the user pick a colour by holding the pointer on a texture shown on the screen. OnEnable
 * copies the texture's pixels and builds the button, Update turns the pointer position into a
 * pixel while the pointer is held, and OnDisable removes the button again.
 */
#include "game/objects/ColorPicker_Material.h"

#include "engine/core/screen.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/scene/screen_overlay.h"
#include "game/objects/UltilsFuntion.h"

namespace velmora {

void ColorPicker_Material::OnEnable() {
    // Emptied first, so that after a missing or unreadable texture Update finds no pixels and does
    // nothing.
    pixels_ = {};
    if (!colorPickerTexture) return;
    auto read = UltilsFuntion::ReadPixels(*colorPickerTexture.asset);
    if (!read.Ok()) {
        world()->log().Write("ColorPicker_Material: " + read.Error().What());
        return;
    }
    pixels_ = std::move(read.Value());
    const Screen* screen = world()->Service<Screen>();
    const float H = screen ? static_cast<float>(screen->height) : 1280.0f;
    GameObject* button = world()->CreateObject("ColorPickerButton", transform());
    auto* image = button->AddComponent<ScreenImage>();
    image->anchorMin = image->anchorMax = Vector2{0, 0};
    // Flips from top-down to bottom-up coordinates. With H 1280, guiTextureY 100 and a height of
    // 256, the button reaches from 924 up to 1180.
    image->offsetMin =
        Vector2{static_cast<float>(guiTextureX), H - static_cast<float>(guiTextureY + guiTextureHeight)};
    image->offsetMax =
        Vector2{static_cast<float>(guiTextureX + guiTextureWidth), H - static_cast<float>(guiTextureY)};
    image->sprite.asset = UltilsFuntion::CreateSpriteFromTexture(colorPickerTexture.asset);
    button_ = button->ref();
}

void ColorPicker_Material::OnDisable() {
    if (GameObject* b = button_.Get()) world()->Destroy(b);
    button_ = {};
}

void ColorPicker_Material::Update() {
    const Input* input = world()->Service<Input>();
    const Screen* screen = world()->Service<Screen>();
    if (!input || !screen || !input->PointerHeld() || pixels_.Empty() || !targetSharedMaterial) return;
    const Vector2 p = input->PointerPosition();
    const float fromTop = static_cast<float>(screen->height) - p.y;
    const bool onButton = p.x >= static_cast<float>(guiTextureX) &&
                          p.x < static_cast<float>(guiTextureX + guiTextureWidth) &&
                          fromTop >= static_cast<float>(guiTextureY) &&
                          fromTop < static_cast<float>(guiTextureY + guiTextureHeight);
    if (!onButton) return;
    const int x = static_cast<int>(p.x) - guiTextureX + 8;
    // With the button at 0, 0, a 256 pixel high texture and a pointer at x 100, 50 from the top, x
    // is 108 and y is 256 - 58 = 198.
    const int y = pixels_.height - (static_cast<int>(fromTop) - guiTextureY + 8);
    if (x < 0 || y < 0 || x >= pixels_.width || y >= pixels_.height) return;
    // The pixels are stored top row first, so y is turned back into a row from the top: 198
    // becomes row 57.
    const glm::u8vec4 c = pixels_.At(x, pixels_.height - 1 - y);
    targetSharedMaterial->SetColor("_Tint", ToColor(Color32(c.r, c.g, c.b, c.a)));
}

}  // namespace velmora
