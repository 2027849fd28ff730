/*
 * Keeps the world's list of shown canvases: enabling appends one unless it is already listed and
 * disabling removes it, so re-enabling moves it to the end.
 */
#include "engine/ui/canvas.h"

#include <algorithm>

#include "engine/core/world.h"
#include "engine/ui/ui_system.h"

namespace velmora {

void Canvas::OnEnable() {
    auto& shown = UILayers::Of(*world()).shown;
    if (std::find(shown.begin(), shown.end(), this) == shown.end()) shown.push_back(this);
}

void Canvas::OnDisable() {
    std::erase(UILayers::Of(*world()).shown, this);
}

}  // namespace velmora
