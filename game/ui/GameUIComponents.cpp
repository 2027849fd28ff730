#include "game/ui/GameUIComponents.h"

#include "engine/assets/component_registry.h"
#include "game/ui/AnimationTriggerBaseEvent.h"
#include "game/ui/BaseUI.h"
#include "game/ui/PopupText.h"

namespace velmora {

void RegisterGameUIComponents(ComponentRegistry& r) {
    r.Register<BaseUI>();
    r.Register<PopupText>();
    r.Register<AnimationTriggerBaseEvent>();
}

}  // namespace velmora
