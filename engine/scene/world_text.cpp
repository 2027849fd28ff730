/*
 * Registers the text as a drawable while it is enabled and turns its world position into a
 * screen-space text item at each submission. ScreenItem makes every projection and visibility
 * decision without changing the component, so SubmitTo only queues what it accepts.
 */
#include "engine/scene/world_text.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "engine/scene/camera.h"
#include "engine/scene/render_registry.h"
#include "engine/scene/scene_renderer.h"

namespace velmora {

namespace {
// Share of a line's height above the baseline for the DejaVu faces, as the UI texts place them.
constexpr float kAscent = 0.80f;
}  // namespace

void WorldText::OnEnable() {
    RenderRegistry::Of(*world()).drawables.Add(this);
}

void WorldText::OnDisable() {
    RenderRegistry::Of(*world()).drawables.Remove(this);
}

bool WorldText::ScreenItem(const SceneRenderer& renderer, TextItem& out) const {
    const Camera* camera = renderer.MainCamera();
    if (!camera || text.empty() || color.a <= 0.0f || !(size > 0.0f)) return false;
    // The layer picks one bit of the camera's mask; & 31 keeps the shift within 0 to 31.
    if (!((camera->cullingMask >> (gameObject()->layer() & 31)) & 1u)) return false;
    const RenderCamera view = renderer.ViewOf(*camera);
    const Vector3 at = WorldToScreenPoint(view, transform()->position());
    // Written as a negated comparison so that a NaN depth is rejected too.
    if (!(at.z > view.nearClip) || at.z > view.farClip) return false;
    const float viewHeight = ViewSizeAtDepth(view, at.z).y;
    if (!(viewHeight > 0.0f)) return false;
    // World height becomes pixels by the view's height at this depth: 1 unit where 10 units fill
    // 1080 pixels gives 108. A mirrored (negative) scale still gives a positive size.
    const float pixels = size * std::abs(transform()->lossyScale().y) * view.viewport.height / viewHeight;
    if (!(pixels >= 0.5f)) return false;
    out = TextItem{};
    out.text = text;
    out.size = pixels;
    out.color = RenderColor{color.r, color.g, color.b, color.a};
    out.align = alignment;
    out.font = bold ? TextFont::Bold : TextFont::Regular;
    // The block of lines is centred on the object's point.
    const float lines = static_cast<float>(1 + std::count(text.begin(), text.end(), '\n'));
    // This is the first line's baseline: two lines of 20 pixels put the block's top 20 above the
    // point and the baseline 16 below that, so 4 above.
    out.position = {at.x, at.y + lines * pixels * 0.5f - kAscent * pixels};
    return true;
}

void WorldText::SubmitTo(SceneRenderer& renderer) {
    if (!isActiveAndEnabled()) return;
    TextItem item;
    if (ScreenItem(renderer, item)) renderer.renderer().Submit(item);
}

}  // namespace velmora
