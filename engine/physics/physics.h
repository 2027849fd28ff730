#pragma once
// The physics server: bodies and colliders as the simulation sees them, the planet's rock, layers,
// contacts, triggers and queries. The components that put bodies and colliders in the scene
// (Rigidbody, SphereCollider, BoxCollider, CapsuleCollider, PlanetCollider) are engine/scene's.
//
//   PhysicsBody        mass, drag, gravity, velocities, forces; dynamic or kinematic
//   PhysicsCollider    a shape, solid or a trigger
//   PlanetShape        the planet's rock, answered by queries on its volume
//   PhysicsWorld       fixed steps, the layer matrix, events, ray casts and sphere overlaps
#include "engine/physics/collision.h"
#include "engine/physics/layer_collision_matrix.h"
#include "engine/physics/physics_body.h"
#include "engine/physics/physics_collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/planet_shape.h"
#include "engine/physics/raycast_hit.h"

namespace velmora {

class World;

// Creates the world's physics, keeps it as long as the world lives, makes it the PhysicsWorld
// service and runs it in the physics phase of every frame.
PhysicsWorld& InstallPhysics(World& world, const PhysicsWorldDef& def = {});

}  // namespace velmora
