/*
 * Keeps a Bullet world in step with the registered bodies and colliders, advances it and reports
 * the pairs that began touching. Adding files a record and raises a dirty flag; Sync later turns
 * records into Bullet objects, resolving attachments first, then shapes, then bodies, because each
 * stage reads what the one before wrote. Step calls Sync, hands velocities to Bullet, runs it,
 * gathers contacts and copies poses back to the transforms. Solid colliders become children of
 * their body's compound, other non-planet colliders get an object of their own, and planets get no
 * Bullet object.
 */
#include "engine/physics/internal/physics_scene.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "engine/core/check.h"
#include "engine/core/game_object.h"
#include "engine/physics/internal/bullet_world.h"
#include "engine/physics/physics_body.h"
#include "engine/physics/physics_collider.h"

namespace velmora::physics_detail {

namespace {

// A pair begins touching within this gap; once touching, it holds while Bullet keeps the contact.
constexpr float kBeginSlop = 0.005f;

// The floor of 1e-4 keeps a ball or capsule scaled to nothing from having a zero radius. Planets
// never reach the default case, as SyncCollider returns early for them.
std::unique_ptr<btCollisionShape> MakeBulletShape(const WorldShape& s) {
    switch (s.kind) {
        case ColliderKind::Box: {
            auto box = std::make_unique<btBoxShape>(ToBt(s.halfExtents));
            // The margin sits inside the box; thin boxes keep it thinner than themselves.
            float thinnest = std::min({s.halfExtents.x, s.halfExtents.y, s.halfExtents.z});
            // Half of the thinnest half extent, within limits: 0.02 gives a margin of 0.01, while
            // 0.5 would give 0.25 and is held to 0.04.
            box->setMargin(std::clamp(thinnest * 0.5f, 1e-4f, 0.04f));
            return box;
        }
        case ColliderKind::Capsule: {
            float r = std::max(s.radius, 1e-4f);
            // Bullet measures a capsule between its cap centres: a halfSegment of 0.5 gives 1, and
            // a radius of 0.5 then makes it 2 long end to end.
            float h = 2.0f * s.halfSegment;
            if (s.axis == 0) return std::make_unique<btCapsuleShapeX>(r, h);
            if (s.axis == 2) return std::make_unique<btCapsuleShapeZ>(r, h);
            return std::make_unique<btCapsuleShape>(r, h);
        }
        default:
            return std::make_unique<btSphereShape>(std::max(s.radius, 1e-4f));
    }
}

// A layer outside 0 to 31 gives no bit, which avoids an undefined shift and leaves LayerFilter
// nothing to match.
std::uint32_t LayerBit(int layer) {
    return layer >= 0 && layer < 32 ? 1u << layer : 0u;
}

bool Finite(Vector3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// The absolute value is needed because q and -q are the same rotation. The dot product is the
// cosine of half the angle between them, so the rotation threshold is about 0.16 degrees.
bool Moved(Vector3 p, Quaternion q, Vector3 lastP, Quaternion lastQ) {
    return glm::length(p - lastP) > 1e-5f || std::abs(glm::dot(q, lastQ)) < 1.0f - 1e-6f;
}

}  // namespace

PhysicsScene::PhysicsScene(const LayerCollisionMatrix& matrix, Log& log)
    : matrix_(matrix), log_(log), bullet_(std::make_unique<BulletWorld>()) {}

// The records are destroyed before bullet_, which is declared ahead of them, so their objects must
// leave the world first or it would be torn down holding dangling pointers.
PhysicsScene::~PhysicsScene() {
    bodies_.ForEach([&](auto, BodyRecord& b) { RemoveFromWorld(b); });
    colliders_.ForEach([&](auto, ColliderRecord& c) { DropOwnObject(c); });
}

// --- registration ---

void PhysicsScene::AddBody(Rigidbody& component, PhysicsBody& body, GameObject& object) {
    if (bodies_.Get(body.slot_)) return;
    // No Bullet body is made yet: a record starts dirty and fresh, so the next Sync builds it at
    // the object's current pose.
    auto rec = std::make_unique<BodyRecord>();
    rec->component = &component;
    rec->state = &body;
    rec->object = &object;
    rec->empty = std::make_unique<btEmptyShape>();
    body.slot_ = bodies_.Add(std::move(rec));
    topologyDirty_ = true;
}

void PhysicsScene::RemoveBody(PhysicsBody& body) {
    std::unique_ptr<BodyRecord> rec = bodies_.Take(body.slot_);
    body.slot_ = PhysicsBodyId{};
    if (!rec) return;
    RemoveFromWorld(*rec);
    // Its colliders are nobody's until the next resolve finds them a body (or leaves them static).
    for (auto list : {&rec->solids, &rec->triggers})
        for (std::uint32_t slot : *list)
            if (ColliderRecord* c = colliders_.At(slot)) {
                // The role is set to Static here, so ResolveAttachments may see no change and keep
                // the object. A trigger's kinematic object is therefore dropped now and
                // SyncCollider makes a new one.
                DropOwnObject(*c);
                c->body = kNoBody;
                c->role = ColliderRole::Static;
                c->child = -1;
            }
    topologyDirty_ = true;
}

void PhysicsScene::AddCollider(Collider& component, PhysicsCollider& collider, GameObject& object) {
    if (colliders_.Get(collider.slot_)) return;
    auto rec = std::make_unique<ColliderRecord>();
    rec->component = &component;
    rec->collider = &collider;
    rec->object = &object;
    rec->id = nextColliderId_++;
    rec->trigger = collider.isTrigger;
    rec->layer = rec->object->layer();
    bool planet = collider.LocalShape().kind == ColliderKind::Planet;
    // A planet ignores isTrigger and keeps its role for life, since both Sync and
    // ResolveAttachments pass over it.
    if (planet) {
        rec->role = ColliderRole::Planet;
        rec->trigger = false;
    }
    collider.slot_ = colliders_.Add(std::move(rec));
    if (planet) planets_.push_back(collider.slot_.get().index);
    topologyDirty_ = true;
}

void PhysicsScene::RemoveCollider(PhysicsCollider& collider) {
    std::unique_ptr<ColliderRecord> rec = colliders_.Take(collider.slot_);
    std::uint32_t slot = collider.slot_.get().index;
    collider.slot_ = PhysicsColliderId{};
    if (!rec) return;
    // The compound still lists this collider as a child, so its body must be rebuilt without it.
    if (rec->role == ColliderRole::Solid)
        if (BodyRecord* b = bodies_.At(rec->body)) b->dirty = true;
    DropOwnObject(*rec);
    // A body's compound may still hold the shape until that body is rebuilt.
    if (rec->btShape) retired_.push_back(std::move(rec->btShape));
    std::erase(planets_, slot);
    ForgetPairsOf(rec->id);
    topologyDirty_ = true;
}

// Resolves attachments on demand, so a body or collider added since the last Sync is already taken
// into account. Static, planet and unregistered colliders give null.
Rigidbody* PhysicsScene::AttachedBody(const PhysicsCollider& collider) {
    if (topologyDirty_) ResolveAttachments();
    const ColliderRecord* c = colliders_.Get(collider.slot_);
    if (!c || c->body == kNoBody) return nullptr;
    const BodyRecord* b = bodies_.At(c->body);
    return b ? b->component : nullptr;
}

// PairKey puts the smaller id in the high half, so an id can sit in either: colliders 7 and 3
// share the key (3 << 32) | 7, and forgetting 7 matches the low half.
void PhysicsScene::ForgetPairsOf(std::uint32_t id) {
    auto involves = [id](std::uint64_t key) {
        return static_cast<std::uint32_t>(key >> 32) == id || static_cast<std::uint32_t>(key) == id;
    };
    std::erase_if(touching_, involves);
    std::erase_if(touchingNow_, involves);
}

// --- keeping Bullet in step with the scene ---

void PhysicsScene::ResolveAttachments() {
    // Keyed by body slot: first holds the solid colliders, second the triggers.
    std::unordered_map<std::uint32_t, std::pair<std::vector<std::uint32_t>, std::vector<std::uint32_t>>>
        lists;
    // The objects carrying a body in the simulation (the first one registered, should an object
    // carry two).
    std::unordered_map<const GameObject*, std::uint32_t> bodyOn;
    bodies_.ForEach([&](auto id, BodyRecord& b) { bodyOn.emplace(b.object, id.index); });
    colliders_.ForEach([&](auto id, ColliderRecord& c) {
        const std::uint32_t slot = id.index;
        if (c.role == ColliderRole::Planet) return;
        std::uint32_t body = kNoBody;
        // The nearest body in the simulation, on the collider's object or above it.
        for (Transform* t = &c.object->transform(); t && body == kNoBody; t = t->parent())
            if (auto it = bodyOn.find(t->gameObject()); it != bodyOn.end()) body = it->second;
        ColliderRole role = body == kNoBody ? ColliderRole::Static
                            : c.trigger     ? ColliderRole::Ghost
                                            : ColliderRole::Solid;
        // The flags of a collider's own Bullet object depend on its role, so a change of role
        // discards the object, and SyncCollider makes another if the new role needs one.
        if (role != c.role || body != c.body) {
            DropOwnObject(c);
            c.role = role;
            c.body = body;
            c.child = -1;
        }
        if (body != kNoBody) (c.trigger ? lists[body].second : lists[body].first).push_back(slot);
    });
    bodies_.ForEach([&](auto id, BodyRecord& b) {
        const std::uint32_t slot = id.index;
        // A body that lost its last collider has no entry, and operator[] supplies empty lists, so
        // the difference is still noticed. Only a change in solids forces a rebuild, because
        // triggers are not in the compound.
        auto& [solids, triggers] = lists[slot];
        if (solids != b.solids) {
            b.solids = std::move(solids);
            b.dirty = true;
        }
        b.triggers = std::move(triggers);
    });
    topologyDirty_ = false;
}

// The object leaves the world before it is freed. For a Ghost or Static collider the next
// SyncCollider creates a replacement, which also makes Bullet pair it afresh.
void PhysicsScene::DropOwnObject(ColliderRecord& c) {
    if (!c.own) return;
    bullet_->world.removeCollisionObject(c.own.get());
    c.own.reset();
}

// Keeps the btRigidBody itself, so RebuildBody can refit it and add it again.
void PhysicsScene::RemoveFromWorld(BodyRecord& b) {
    if (b.body && b.inWorld) bullet_->world.removeRigidBody(b.body.get());
    b.inWorld = false;
}

void PhysicsScene::Sync(bool forStep) {
    // Bullet asks LayerFilter only when a pair is about to be cached, so pairs already there would
    // outlive a change of the matrix.
    if (filtersDirty_) {
        // New layer rules: every Bullet object is paired again from scratch.
        colliders_.ForEach([&](auto, ColliderRecord& c) { DropOwnObject(c); });
        bodies_.ForEach([&](auto, BodyRecord& b) { b.dirty = true; });
        filtersDirty_ = false;
    }
    // Layer and trigger changes made by scripts since the last sync.
    colliders_.ForEach([&](auto, ColliderRecord& c) {
        int layer = c.object->layer();
        if (c.role == ColliderRole::Planet) {
            c.layer = layer;
            c.planet = c.collider->planetShape();
            return;
        }
        if (c.collider->isTrigger != c.trigger) {
            c.trigger = c.collider->isTrigger;
            topologyDirty_ = true;
        }
        // A solid collider's layer is merged into its body's proxy, so the body is rebuilt; the
        // others carry the layer on their own object.
        if (layer != c.layer) {
            c.layer = layer;
            DropOwnObject(c);
            if (BodyRecord* b = c.role == ColliderRole::Solid ? bodies_.At(c.body) : nullptr) b->dirty = true;
        }
    });
    if (topologyDirty_) ResolveAttachments();
    // Colliders go first: they refresh the shapes that RebuildBody puts into compounds and mark
    // bodies dirty when a shape was replaced.
    colliders_.ForEach([&](auto id, ColliderRecord& c) { SyncCollider(id.index, c); });
    bodies_.ForEach([&](auto id, BodyRecord& b) {
        const std::uint32_t slot = id.index;
        // The mass is clamped just as RebuildBody stores it; otherwise a mass of 0, stored as
        // 0.0001, would differ at every sync and rebuild the body each time.
        if (b.dirty || b.kinematic != b.state->isKinematic || b.mass != std::max(b.state->mass, 1e-4f) ||
            b.continuous != (b.state->collisionDetectionMode == CollisionDetectionMode::Continuous))
            RebuildBody(slot, b);
        SyncBody(b, forStep);
    });
    // Old shapes can go only now, after the loop above has replaced the compounds that pointed at
    // them.
    retired_.clear();
    bullet_->world.updateAabbs();
}

void PhysicsScene::SyncCollider(std::uint32_t slot, ColliderRecord& c) {
    if (c.role == ColliderRole::Planet) return;
    c.shape = MakeWorldShape(c.collider->LocalShape(), c.object->transform());
    Vector4 dims = c.shape.Dimensions();
    // Only a change of dimensions makes a new shape; movement just updates the pose. The old shape
    // is retired rather than freed because a compound or the collider's own object still points at
    // it.
    bool reshaped = !c.btShape || dims != c.dims;
    if (reshaped) {
        if (c.btShape) retired_.push_back(std::move(c.btShape));
        c.btShape = MakeBulletShape(c.shape);
        c.dims = dims;
    }
    c.proxy.layerBits = LayerBit(c.layer);
    c.proxy.touches = matrix_.MaskOf(c.layer).value;
    c.proxy.bodySide = c.role != ColliderRole::Static;
    c.proxy.isBody = false;
    c.proxy.index = slot;
    c.proxy.body = c.body;
    btTransform pose = ToBt(c.shape.centre, c.shape.rotation);

    if (c.role == ColliderRole::Solid) {
        BodyRecord* b = bodies_.At(c.body);
        // Attachments are resolved before colliders sync: a solid collider's body exists.
        VELMORA_CHECK(log_, b != nullptr);
        if (reshaped) b->dirty = true;
        // A collider may move relative to its body without a rebuild. Its child pose is the world
        // pose seen from the body: with no rotation, a body at x = 10 and a collider at x = 12
        // give x = 2. A dirty body is skipped, since RebuildBody places all its children.
        if (!b->dirty && b->compound && c.child >= 0 && c.child < b->compound->getNumChildShapes()) {
            const Transform& t = b->object->transform();
            b->compound->updateChildTransform(c.child, ToBt(t.position(), t.rotation()).inverse() * pose,
                                              false);
        }
        return;
    }
    if (!c.own) {
        c.own = std::make_unique<btCollisionObject>();
        c.own->setCollisionShape(c.btShape.get());
        // A trigger on a body moves with it and so is kinematic. CF_NO_CONTACT_RESPONSE lets
        // Bullet record a trigger's contacts without pushing anything.
        int flags = c.role == ColliderRole::Ghost ? btCollisionObject::CF_KINEMATIC_OBJECT
                                                  : btCollisionObject::CF_STATIC_OBJECT;
        if (c.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
        c.own->setCollisionFlags(flags);
        c.own->setActivationState(DISABLE_DEACTIVATION);
        // Must be set before the object is added, because adding can form pairs at once and
        // LayerFilter rejects an object without a proxy.
        c.own->setUserPointer(&c.proxy);
        c.own->setWorldTransform(pose);
        bullet_->world.addCollisionObject(c.own.get());
    } else {
        if (reshaped) c.own->setCollisionShape(c.btShape.get());
        c.own->setWorldTransform(pose);
    }
}

// Refits a body to its current settings and solid colliders. It is out of the world while shape,
// mass and flags change, and adding it back makes Bullet pair it under the new layers.
void PhysicsScene::RebuildBody(std::uint32_t slot, BodyRecord& b) {
    RemoveFromWorld(b);
    PhysicsBody& rb = *b.state;
    b.kinematic = rb.isKinematic;
    b.mass = std::max(rb.mass, 1e-4f);
    b.continuous = rb.collisionDetectionMode == CollisionDetectionMode::Continuous;

    const Transform& t = b.object->transform();
    btTransform pose = ToBt(t.position(), t.rotation());
    auto compound = std::make_unique<btCompoundShape>(false, static_cast<int>(b.solids.size()));
    b.proxy = {};
    b.proxy.bodySide = true;
    b.proxy.isBody = true;
    b.proxy.index = slot;
    b.proxy.body = slot;
    for (std::uint32_t cs : b.solids) {
        ColliderRecord* c = colliders_.At(cs);
        // The child number equals the position in solids, which ColliderOf relies on to turn a
        // contact back into a collider.
        c->child = compound->getNumChildShapes();
        compound->addChildShape(pose.inverse() * ToBt(c->shape.centre, c->shape.rotation), c->btShape.get());
        // The proxy holds the union of its colliders' layers: layers 3 and 8 give 0x108. That is
        // coarser than the matrix, so CollectBulletContacts checks each collider pair again.
        b.proxy.layerBits |= LayerBit(c->layer);
        b.proxy.touches |= matrix_.MaskOf(c->layer).value;
    }
    btCollisionShape* shape =
        b.solids.empty() ? static_cast<btCollisionShape*>(b.empty.get()) : compound.get();
    btScalar mass = b.kinematic ? 0.0f : b.mass;
    btVector3 inertia(0, 0, 0);
    if (!b.kinematic) {
        // An empty shape has no extent to derive inertia from, so each axis gets a tenth of the
        // mass: mass 2 gives 0.2. Zero would stop Bullet from turning the body at all.
        if (b.solids.empty())
            inertia = btVector3(1, 1, 1) * (0.1f * b.mass);
        else
            compound->calculateLocalInertia(mass, inertia);
    }
    if (!b.body) {
        btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, inertia);
        info.m_friction = 0.5f;
        info.m_restitution = 0.0f;
        b.body = std::make_unique<btRigidBody>(info);
    } else {
        b.body->setCollisionShape(shape);
        b.body->setMassProps(mass, inertia);
    }
    int flags = b.body->getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT;
    if (b.kinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    b.body->setCollisionFlags(flags);
    b.body->setFlags(b.body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
    b.body->setGravity(btVector3(0, 0, 0));
    b.body->setDamping(0, 0);
    b.body->setActivationState(DISABLE_DEACTIVATION);
    b.body->updateInertiaTensor();
    b.body->setUserPointer(&b.proxy);
    // Bullet sweeps a ball along any move longer than the threshold. With a bounding radius of 1,
    // moves over 0.5 are swept with a ball of radius 0.5; a threshold of 0 turns this off.
    if (b.continuous && !b.solids.empty()) {
        btVector3 centre;
        btScalar radius;
        compound->getBoundingSphere(centre, radius);
        b.body->setCcdMotionThreshold(radius * 0.5f);
        b.body->setCcdSweptSphereRadius(radius * 0.5f);
    } else {
        b.body->setCcdMotionThreshold(0);
    }
    b.body->setWorldTransform(pose);
    if (b.fresh) b.body->setInterpolationWorldTransform(pose);
    bullet_->world.addRigidBody(b.body.get());
    // The previous compound is freed here, once the body already uses the new shape.
    b.compound = std::move(compound);
    b.inWorld = true;
    b.dirty = false;
}

void PhysicsScene::SyncBody(BodyRecord& b, bool forStep) {
    const Transform& t = b.object->transform();
    Vector3 p = t.position();
    Quaternion q = t.rotation();
    btTransform pose = ToBt(p, q);
    if (b.kinematic) {
        // Bullet derives a kinematic body's velocity from the gap between its interpolation pose
        // and its world pose, so the former is left alone, except for a fresh body, which would
        // otherwise seem to race in from a stale pose.
        b.body->setWorldTransform(pose);
        if (b.fresh) b.body->setInterpolationWorldTransform(pose);
    } else if (b.fresh || Moved(p, q, b.lastPosition, b.lastRotation)) {
        // Set by a script (a spawn, a reset): the body jumps there, nothing is swept on the way.
        b.body->setWorldTransform(pose);
        b.body->setInterpolationWorldTransform(pose);
        b.lastPosition = p;
        b.lastRotation = q;
    }
    if (b.fresh) {
        b.lastPosition = p;
        b.lastRotation = q;
    }
    // SyncCollider moves children without refreshing the compound's bounds, so they are recomputed
    // once here for all of them.
    if (b.compound && b.compound->getNumChildShapes() > 0) b.compound->recalculateLocalAabb();
    if (!forStep) return;

    // The balls that meet the planet, in the body's frame so any pose of this step can place them.
    b.probes.clear();
    Quaternion inv = glm::inverse(q);
    std::vector<Probe> world;
    for (auto list : {&b.solids, &b.triggers})
        for (std::uint32_t slot : *list) {
            const ColliderRecord* c = colliders_.At(slot);
            if (!c) continue;
            world.clear();
            AppendProbes(c->shape, world);
            for (const Probe& probe : world)
                b.probes.push_back({slot, inv * (probe.centre - p), probe.radius});
        }
}

// --- stepping ---

void PhysicsScene::Step(float dt, Vector3 gravity, std::vector<BeginReport>& begins) {
    Sync(true);
    bodies_.ForEach([&](auto, BodyRecord& b) {
        const Transform& t = b.object->transform();
        // Scripts have already moved a kinematic body's transform, so its step starts at the pose
        // read back last time. For a dynamic body SyncBody has already set lastPosition to any
        // scripted jump, so the jump is not swept.
        if (b.kinematic) {
            b.prePosition = b.fresh ? t.position() : b.lastPosition;
            b.preRotation = b.fresh ? t.rotation() : b.lastRotation;
            return;
        }
        b.prePosition = b.lastPosition;
        b.preRotation = b.lastRotation;
        PhysicsBody& r = *b.state;
        // A NaN or infinite velocity counts as zero, so it cannot spread through Bullet's solver.
        Vector3 v = Finite(r.velocity) ? r.velocity : Vector3{0.0f};
        Vector3 w = Finite(r.angularVelocity) ? r.angularVelocity : Vector3{0.0f};
        Vector3 g = r.useGravity ? gravity * r.gravityScale : Vector3{0.0f};
        // Force is divided by mass, acceleration is not: a force of 10 on mass 2 over 0.02 s adds
        // 0.1.
        v += (g + r.pendingForce_ / b.mass + r.pendingAcceleration_) * dt;
        // Dividing instead of subtracting means that even a huge drag only slows the body and
        // never reverses it. Drag 1 over 0.02 s divides by 1.02; negative drag counts as 0.
        v /= 1.0f + std::max(r.drag, 0.0f) * dt;
        w /= 1.0f + std::max(r.angularDrag, 0.0f) * dt;
        r.pendingForce_ = r.pendingAcceleration_ = Vector3{0.0f};
        b.body->setLinearVelocity(ToBt(v));
        b.body->setAngularVelocity(ToBt(w));
    });

    // With zero substeps Bullet advances by exactly dt in one go instead of saving up time for
    // fixed steps of its own.
    bullet_->world.stepSimulation(dt, 0, dt);

    touchingNow_.clear();
    CollectBulletContacts(begins);
    bodies_.ForEach([&](auto, BodyRecord& b) {
        // Runs before the pose and velocity are read back from Bullet, and while lastPosition
        // still describes the previous step.
        SweepPlanets(b, begins);
        Transform& t = b.object->transform();
        if (b.kinematic) {
            // Kinematic speed comes from the distance covered: 0.1 in 0.02 s is 5 per second. dt
            // must not be zero.
            b.stepVelocity = (t.position() - b.prePosition) / dt;
        } else {
            const btTransform& pose = b.body->getWorldTransform();
            t.SetPosition(FromBt(pose.getOrigin()));
            t.SetRotation(FromBt(pose.getRotation()));
            b.state->velocity = FromBt(b.body->getLinearVelocity());
            b.state->angularVelocity = FromBt(b.body->getAngularVelocity());
            b.stepVelocity = b.state->velocity;
        }
        // Read back, so the next sync can tell a script's move from float noise in the hierarchy.
        b.lastPosition = t.position();
        b.lastRotation = t.rotation();
        b.fresh = false;
    });
    // Pairs not seen in this step drop out of touching_, so they are reported again if they meet
    // later.
    touching_.swap(touchingNow_);
}

const ColliderRecord* PhysicsScene::ColliderOf(const ProxyInfo& info, int child) const {
    if (!info.isBody) return colliders_.At(info.index);
    const BodyRecord* b = bodies_.At(info.index);
    if (!b || child < 0 || child >= static_cast<int>(b->solids.size())) return nullptr;
    return colliders_.At(b->solids[static_cast<size_t>(child)]);
}

void PhysicsScene::Touch(std::uint64_t key, bool trigger, std::uint32_t a, std::uint32_t b,
                         std::vector<RawContact> contacts, std::vector<BeginReport>& begins) {
    // The key is inserted even for a pair that was already touching, which carries it into the
    // next step. A pair without contacts is also remembered but not reported.
    if (!touchingNow_.insert(key).second || WasTouching(key) || contacts.empty()) return;
    std::sort(contacts.begin(), contacts.end(),
              [](const RawContact& x, const RawContact& y) { return x.separation < y.separation; });
    begins.push_back({a, b, trigger, std::move(contacts)});
}

// Gathers contact points per collider pair, since one manifold between two compounds can mix
// several pairs, and calls Touch only at the end: called per point, it would report just the first
// one.
void PhysicsScene::CollectBulletContacts(std::vector<BeginReport>& begins) {
    struct Pair {
        std::uint64_t key;
        std::uint32_t a, b;
        bool trigger;
        std::vector<RawContact> contacts;
    };
    std::vector<Pair> pairs;
    std::unordered_map<std::uint64_t, size_t> index;
    btDispatcher& dispatcher = bullet_->dispatcher;
    for (int m = 0; m < dispatcher.getNumManifolds(); ++m) {
        const btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(m);
        const auto* i0 = static_cast<const ProxyInfo*>(manifold->getBody0()->getUserPointer());
        const auto* i1 = static_cast<const ProxyInfo*>(manifold->getBody1()->getUserPointer());
        if (!i0 || !i1) continue;
        for (int k = 0; k < manifold->getNumContacts(); ++k) {
            const btManifoldPoint& pt = manifold->getContactPoint(k);
            const ColliderRecord* ca = ColliderOf(*i0, pt.m_index0);
            const ColliderRecord* cb = ColliderOf(*i1, pt.m_index1);
            if (!ca || !cb || !matrix_.Collides(ca->layer, cb->layer)) continue;
            if (ca->body != kNoBody && ca->body == cb->body) continue;
            if (ca->body == kNoBody && cb->body == kNoBody) continue;
            std::uint64_t key = PairKey(ca->id, cb->id);
            // The looser limit for touching pairs stops flicker: a gap of 0.006 begins nothing,
            // yet a pair already touching survives it while the manifold's breaking threshold is
            // larger.
            if (pt.getDistance() > (WasTouching(key) ? manifold->getContactBreakingThreshold() : kBeginSlop))
                continue;
            RawContact rc{FromBt(pt.getPositionWorldOnA()), FromBt(pt.getPositionWorldOnB()),
                          FromBt(pt.m_normalWorldOnB), pt.getDistance()};
            std::uint32_t sa = ca->proxy.index, sb = cb->proxy.index;
            auto [it, added] = index.try_emplace(key, pairs.size());
            if (added) pairs.push_back({key, sa, sb, ca->trigger || cb->trigger, {}});
            Pair& pair = pairs[it->second];
            // The key is the same whichever way round Bullet names the two, so a contact in the
            // opposite order is flipped to keep the normal pointing out of b towards a.
            if (pair.a != sa) {
                std::swap(rc.pointOnA, rc.pointOnB);
                rc.normalOnB = -rc.normalOnB;
            }
            pair.contacts.push_back(rc);
        }
    }
    for (Pair& p : pairs) Touch(p.key, p.trigger, p.a, p.b, std::move(p.contacts), begins);
}

}  // namespace velmora::physics_detail
