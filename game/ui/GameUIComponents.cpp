/*
 * Lists the UI behaviours by type for the component registry, one call per class. DesktopKeys and
 * LoadingOverlay are not in this list, and a new popup class needs its own line here.
 */
#include "game/ui/GameUIComponents.h"

#include "engine/assets/component_registry.h"
#include "game/ui/AnimationTriggerBaseEvent.h"
#include "game/ui/BaseUI.h"
#include "game/ui/PopupText.h"
#include "game/ui/Popups.h"
#include "game/ui/UIGameplay.h"
#include "game/ui/UIHome.h"

namespace velmora {

void RegisterGameUIComponents(ComponentRegistry& r) {
    r.Register<BaseUI>();
    r.Register<PopupText>();
    r.Register<AnimationTriggerBaseEvent>();
    r.Register<UIHome>();
    r.Register<UIGameplay>();
    r.Register<PopupSetting>();
    r.Register<PopupChangeWeapon>();
    r.Register<PopupVideoNotAvaiable>();
}

}  // namespace velmora
