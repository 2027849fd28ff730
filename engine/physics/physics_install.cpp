#include "engine/core/world.h"
#include "engine/physics/physics.h"

namespace velmora {

PhysicsWorld& InstallPhysics(World& world, const PhysicsWorldDef& def) {
    if (auto* existing = world.Service<PhysicsWorld>()) return *existing;
    auto physics = std::make_shared<PhysicsWorld>(world, def);
    PhysicsWorld& ref = *physics;
    world.KeepAlive(physics);
    world.SetService<PhysicsWorld>(&ref);
    // Looked up each frame: the service is cleared if this physics goes before the world does.
    world.AddSystem(FramePhase::Physics, [&world] {
        if (auto* p = world.Service<PhysicsWorld>()) p->RunFrame();
    });
    return ref;
}

}  // namespace velmora
