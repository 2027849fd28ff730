#pragma once
// The UI toolkit: layers (Canvas, CanvasGroup), rectangle transforms, images, texts, buttons,
// scroll views, the style sheet, and the system that dispatches presses, answers pointer-over-UI and
// draws the layers over the 3D scene.
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_layout.h"
#include "engine/ui/ui_style.h"
#include "engine/ui/ui_system.h"
#include "engine/ui/ui_text.h"
#include "engine/ui/ui_text_wrap.h"

namespace velmora {

class ComponentRegistry;
// Registers the UI components by the names data files use.
void RegisterUIComponents(ComponentRegistry& registry);

}  // namespace velmora
