/*
 * Adds the Animator type to whichever component registry the caller passes.
 */
#include "engine/anim/anim.h"
#include "engine/assets/component_registry.h"

namespace velmora {

void RegisterAnimComponents(ComponentRegistry& r) {
    r.Register<Animator>();
}

}  // namespace velmora
