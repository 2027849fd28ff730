/*
 * Creates the world's registry on first request; KeepAlive holds the owning pointer because the
 * service slot gets only a raw one.
 */
#include "engine/scene/render_registry.h"

#include "engine/core/world.h"

namespace velmora {

RenderRegistry& RenderRegistry::Of(World& world) {
    RenderRegistry* r = world.Service<RenderRegistry>();
    if (!r) {
        auto owned = std::make_shared<RenderRegistry>();
        r = owned.get();
        world.SetService<RenderRegistry>(r);
        world.KeepAlive(owned);
    }
    return *r;
}

}  // namespace velmora
