/*
 * Turns game time into fixed simulation steps and tells components which contacts and triggers
 * began in them. Simulate steps the scene and turns each step's reports into pending events;
 * DispatchEvents delivers them once the stepping is over. Pending events hold raw pointers beside
 * snapshots of handle and use, and the snapshots are checked before a handler is called. Queries
 * and registration are passed on to the scene, except that a removal made during a dispatch is
 * also noted, so that later events skip that object.
 */
#include "engine/physics/physics_world.h"

#include <cmath>
#include <unordered_set>

#include "engine/core/check.h"
#include "engine/core/world.h"
#include "engine/physics/collision.h"
#include "engine/physics/internal/physics_scene.h"
#include "engine/physics/physics_collider.h"

namespace velmora {

using physics_detail::BeginReport;
using physics_detail::ColliderRecord;
using physics_detail::kNoBody;

namespace {

std::uint64_t Key(ObjectHandle h) {
    return h.Packed();
}

// An object as an event saw it: which object, in which of its pooled uses.
struct Seen {
    ObjectHandle handle;
    // Compared with the object's current useGeneration at dispatch, so an object reused since the
    // step no longer matches.
    std::uint32_t use = 0;
    static Seen Of(const GameObject* o) { return o ? Seen{o->handle(), o->useGeneration()} : Seen{}; }
};

// One callback for one receiver. The collision part is filled in for solid pairs only; a trigger
// event passes just otherCollider.
struct PendingEvent {
    bool trigger = false;
    Seen receiver, self, other, otherBody;
    Collider* otherCollider = nullptr;
    Collision collision;
};

}  // namespace

struct PhysicsWorld::Impl {
    Impl(const LayerCollisionMatrix& matrix, Log& worldLog) : scene(matrix, worldLog), log(worldLog) {}
    physics_detail::PhysicsScene scene;
    Log& log;
    // Holds one step's reports and is cleared before the next, while pending gathers events over
    // all steps until a dispatch takes them.
    std::vector<BeginReport> begins;
    std::vector<PendingEvent> pending;
    bool dispatching = false;
    // Objects whose body or collider was removed during the current dispatch. Without it, an
    // object hidden and shown again by handlers could still pass for live.
    std::unordered_set<std::uint64_t> hiddenInDispatch;

    void Queue(const BeginReport& report);
    void QueueSide(const ColliderRecord& self, const ColliderRecord& other, const BeginReport& report,
                   bool flip);
    [[nodiscard]] Vector3 VelocityOf(const ColliderRecord& c) const {
        const auto* b = c.body != kNoBody ? scene.BodyAt(c.body) : nullptr;
        return b ? b->stepVelocity : Vector3{0.0f};
    }
};

// matrix_ is declared before impl_, so it is already built when Impl receives it. The 0.02 stands
// if SetFixedTimeStep refuses the value in def, for example a zero or a NaN.
PhysicsWorld::PhysicsWorld(World& world, const PhysicsWorldDef& def)
    : world_(world),
      fixedTimeStep_(0.02f),
      gravity_(def.gravity),
      maxStepsPerFrame_(def.maxStepsPerFrame > 0 ? def.maxStepsPerFrame : 1),
      impl_(std::make_unique<Impl>(matrix_, world.log())) {
    SetFixedTimeStep(def.fixedTimeStep);
}

PhysicsWorld::~PhysicsWorld() {
    // Clears the service only if it still points here, so another physics registered since then
    // stays in place.
    if (world_.Service<PhysicsWorld>() == this) world_.SetService<PhysicsWorld>(nullptr);
}

void PhysicsWorld::SetFixedTimeStep(float seconds) {
    if (std::isfinite(seconds) && seconds > 0.0f) fixedTimeStep_ = seconds;
}

void PhysicsWorld::SetLayerCollisionMatrix(const LayerCollisionMatrix& matrix) {
    if (matrix == matrix_) return;
    matrix_ = matrix;
    impl_->scene.MatrixChanged();
}

void PhysicsWorld::IgnoreLayerCollision(int a, int b, bool ignore) {
    // Edits a copy because SetLayerCollisionMatrix compares against matrix_: changed in place, the
    // two would be equal and the scene would not be told.
    LayerCollisionMatrix m = matrix_;
    m.Set(a, b, !ignore);
    SetLayerCollisionMatrix(m);
}

void PhysicsWorld::RunFrame() {
    // Dispatch runs even when no step did, so events left by a direct call to Simulate go out here
    // too.
    Simulate(world_.time().deltaTime);
    DispatchEvents();
}

int PhysicsWorld::Simulate(float gameSeconds) {
    if (!std::isfinite(gameSeconds) || gameSeconds <= 0.0f) return 0;
    // Time short of a full step is carried over: with a step of 0.02, adding 0.05 to an empty
    // accumulator runs two steps and keeps 0.01.
    accumulator_ += gameSeconds;
    int steps = 0;
    // The small allowance keeps a frame that adds up to exactly one step from waiting a frame.
    while (accumulator_ + 1e-6 >= fixedTimeStep_) {
        // Reached only when another step is due beyond the cap. The whole backlog goes: with a cap
        // of 8 and a step of 0.02, a 0.5 s frame simulates 0.16 s and drops 0.34 s.
        if (steps == maxStepsPerFrame_) {
            accumulator_ = 0.0;
            break;
        }
        accumulator_ -= fixedTimeStep_;
        impl_->begins.clear();
        impl_->scene.Step(fixedTimeStep_, gravity_, impl_->begins);
        // Queued before the next step runs, because Queue reads the records and stepVelocity as
        // this step left them.
        for (const BeginReport& report : impl_->begins) impl_->Queue(report);
        ++steps;
    }
    // The allowance can let a step start up to 1e-6 early, which leaves a tiny negative remainder.
    if (accumulator_ < 0.0) accumulator_ = 0.0;
    return steps;
}

void PhysicsWorld::Impl::Queue(const BeginReport& report) {
    const ColliderRecord* a = scene.ColliderAt(report.a);
    const ColliderRecord* b = scene.ColliderAt(report.b);
    // A step reports only pairs of colliders it has just simulated.
    VELMORA_CHECK(log, a && b);
    // The same report is told from both sides; flip marks the one where b is self.
    QueueSide(*a, *b, report, false);
    QueueSide(*b, *a, report, true);
}

void PhysicsWorld::Impl::QueueSide(const ColliderRecord& self, const ColliderRecord& other,
                                   const BeginReport& report, bool flip) {
    const auto* selfBody = self.body != kNoBody ? scene.BodyAt(self.body) : nullptr;
    const auto* otherBody = other.body != kNoBody ? scene.BodyAt(other.body) : nullptr;

    PendingEvent e;
    e.trigger = report.trigger;
    e.self = Seen::Of(self.object);
    e.other = Seen::Of(other.object);
    e.otherBody = Seen::Of(otherBody ? otherBody->object : nullptr);
    e.otherCollider = other.component;
    if (!report.trigger) {
        Collision& c = e.collision;
        c.collider = other.component;
        c.rigidbody = otherBody ? otherBody->component : nullptr;
        c.gameObject = otherBody ? otherBody->object : other.object;
        c.transform = &c.gameObject->transform();
        // Velocity of the other as seen from self: moving at 5 along x into a static collider
        // gives -5 along x.
        c.relativeVelocity = VelocityOf(other) - VelocityOf(self);
        // Each side gets the contact point on the other collider, with the normal negated for the
        // flipped side.
        for (const auto& raw : report.contacts)
            c.contacts.push_back({flip ? raw.pointOnA : raw.pointOnB, flip ? -raw.normalOnB : raw.normalOnB,
                                  raw.separation, self.component, other.component});
    }
    // Told on the collider's own object and, when the body sits elsewhere, on the body's object.
    e.receiver = Seen::Of(self.object);
    if (selfBody && selfBody->object != self.object) {
        // Copied before e is moved into the queue; the two events differ only in their receiver.
        PendingEvent onBody = e;
        onBody.receiver = Seen::Of(selfBody->object);
        pending.push_back(std::move(e));
        pending.push_back(std::move(onBody));
    } else {
        pending.push_back(std::move(e));
    }
}

void PhysicsWorld::DispatchEvents() {
    // A handler that calls back into dispatch returns here, leaving the outer loop to finish.
    if (impl_->pending.empty() || impl_->dispatching) return;
    std::vector<PendingEvent> events;
    // Taking the list first means events queued by a handler wait for the next dispatch and cannot
    // disturb this loop.
    events.swap(impl_->pending);
    impl_->dispatching = true;
    impl_->hiddenInDispatch.clear();
    // Still shown, still in the same use, and not hidden by an earlier handler of this dispatch.
    auto live = [&](const Seen& s) -> GameObject* {
        GameObject* o = world_.Resolve(s.handle);
        if (!o || !o->activeInHierarchy() || o->useGeneration() != s.use) return nullptr;
        return impl_->hiddenInDispatch.count(Key(s.handle)) ? nullptr : o;
    };
    for (PendingEvent& e : events) {
        GameObject* receiver = live(e.receiver);
        // self is checked as well as the receiver, since the receiver may be the body's object
        // while the collider sits on another.
        if (!receiver || !live(e.self) || !live(e.other)) continue;
        if (!e.trigger && e.collision.rigidbody && !live(e.otherBody)) e.collision.rigidbody = nullptr;
        // Indexed, with the size read again each time, because a handler may change the component
        // list.
        for (size_t i = 0; i < receiver->components().size(); ++i) {
            Component* c = receiver->components()[i].get();
            if (!c->isActiveAndEnabled()) continue;
            world_.Guard(e.trigger ? "OnTriggerEnter" : "OnCollisionEnter", [&] {
                if (e.trigger)
                    c->OnTriggerEnter(*e.otherCollider);
                else
                    c->OnCollisionEnter(e.collision);
            });
            // A handler that hides the receiver or the other object ends the event for the
            // remaining components.
            if (!live(e.receiver) || !live(e.other)) break;
        }
    }
    impl_->dispatching = false;
    impl_->hiddenInDispatch.clear();
}

std::optional<RaycastHit> PhysicsWorld::Raycast(Vector3 origin, Vector3 direction, float maxDistance,
                                                LayerMask mask, TriggerQuery triggers) const {
    Vector3 dir = Normalized(direction);
    // Written as a negated comparison so that a NaN distance is refused too; infinity passes.
    if (glm::length(dir) == 0.0f || !(maxDistance > 0.0f) || mask.value == 0) return std::nullopt;
    if (!std::isfinite(origin.x) || !std::isfinite(origin.y) || !std::isfinite(origin.z)) return std::nullopt;
    return impl_->scene.Raycast(origin, dir, maxDistance, mask, triggers);
}

std::vector<Collider*> PhysicsWorld::OverlapSphere(Vector3 centre, float radius, LayerMask mask,
                                                   TriggerQuery triggers) const {
    std::vector<Collider*> out;
    // A zero radius is a valid point query, while a negative or NaN one finds nothing.
    if (radius >= 0.0f && mask.value != 0)
        impl_->scene.OverlapSphere(centre, radius, mask, triggers, out, false);
    return out;
}

bool PhysicsWorld::CheckSphere(Vector3 centre, float radius, LayerMask mask, TriggerQuery triggers) const {
    std::vector<Collider*> out;
    if (radius >= 0.0f && mask.value != 0)
        impl_->scene.OverlapSphere(centre, radius, mask, triggers, out, true);
    return !out.empty();
}

void PhysicsWorld::AddBody(Rigidbody& component, PhysicsBody& body, GameObject& object) {
    impl_->scene.AddBody(component, body, object);
}
void PhysicsWorld::AddCollider(Collider& component, PhysicsCollider& collider, GameObject& object) {
    impl_->scene.AddCollider(component, collider, object);
}

void PhysicsWorld::RemoveBody(PhysicsBody& body, GameObject* object) {
    // Noted only while dispatching, so live() refuses this object for the rest of the dispatch;
    // with a null object the body is just unregistered.
    if (impl_->dispatching && object) impl_->hiddenInDispatch.insert(Key(object->handle()));
    impl_->scene.RemoveBody(body);
}

void PhysicsWorld::RemoveCollider(PhysicsCollider& collider, GameObject* object) {
    if (impl_->dispatching && object) impl_->hiddenInDispatch.insert(Key(object->handle()));
    impl_->scene.RemoveCollider(collider);
}

Rigidbody* PhysicsWorld::AttachedBody(const PhysicsCollider& collider) const {
    return impl_->scene.AttachedBody(collider);
}

}  // namespace velmora
