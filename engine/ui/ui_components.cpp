/*
 * Registers the UI component types with the registry, which the style sheet also searches by type
 * name, so a style can name only types registered there.
 */
#include "engine/assets/component_registry.h"
#include "engine/core/game_object.h"
#include "engine/core/json_access.h"  // defines the field traits of component references
#include "engine/ui/ui.h"

namespace velmora {

void RegisterUIComponents(ComponentRegistry& r) {
    r.Register<RectTransform>();
    r.Register<Canvas>();
    r.Register<CanvasGroup>();
    r.Register<UIImage>();
    r.Register<UIText>();
    r.Register<Button>();
    r.Register<ScrollRect>();
    r.Register<UIStyle>();
}

}  // namespace velmora
