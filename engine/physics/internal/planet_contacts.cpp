// Bodies against the planet. Nothing here builds a mesh: each step sweeps the balls that stand for
// a body's colliders through the planet's own queries, along the body's motion of that step.
#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/game_object.h"
#include "engine/physics/internal/bullet_world.h"
#include "engine/physics/internal/physics_scene.h"
#include "engine/physics/planet_shape.h"

namespace velmora::physics_detail {

namespace {

constexpr float kSkin = 1e-3f;  // a ball this close to the rock touches it
constexpr float kHold = 0.05f;  // a touching ball keeps touching until this far off
constexpr int kMaxMarch = 64;
constexpr int kRefine = 10;

}  // namespace

std::optional<float> SweepSphere(const PlanetShape& shape, Vector3 a, Vector3 b, float radius) {
    Vector3 delta = b - a;
    float length = glm::length(delta);
    auto at = [&](float s) { return length > 0.0f ? a + delta * (s / length) : a; };
    auto gap = [&](float s) { return shape.BallGap(at(s), radius); };
    // Between a sample clear of the rock and one in it, find where the ball first meets it.
    auto refine = [&](float clear, float inside) {
        for (int i = 0; i < kRefine; ++i) {
            float mid = 0.5f * (clear + inside);
            (gap(mid) > kSkin ? clear : inside) = mid;
        }
        return length > 0.0f ? inside / length : 0.0f;
    };

    // March by the distance to the rock (it never overstates it), at least a fraction of the ball.
    float minStep = std::max({radius * 0.25f, length / 48.0f, 1e-3f});
    float s = 0.0f, clear = 0.0f;
    for (int i = 0; i < kMaxMarch; ++i) {
        float g = gap(s);
        if (g <= kSkin)
            return s == 0.0f || g >= -kSkin ? (length > 0.0f ? s / length : 0.0f) : refine(clear, s);
        if (s >= length) break;
        clear = s;
        s = std::min(length, s + std::max(g, minStep));
    }
    // A wall thinner than a march step can stand between two samples: the centre line still meets it.
    if (length > radius) {
        if (auto hit = shape.Raycast(a, delta / length, length)) return refine(0.0f, hit->distance);
    }
    return std::nullopt;
}

namespace {

Vector3 Place(const LocalProbe& p, Vector3 pos, Quaternion rot) {
    return pos + rot * p.local;
}

// A ball touching the rock: its deepest point, the point of the rock it meets and the way out of
// the rock there. Beyond the reach of the distance reading the rock is looked for by ray, along the
// way the ball came and then towards the shape's centre.
RawContact RockContact(const PlanetShape& shape, Vector3 centre, float radius, float separation,
                       Vector3 motion) {
    float sd = shape.SignedDistance(centre);
    Vector3 n = shape.SurfaceNormal(centre);
    Vector3 onRock = centre - n * sd;
    if (sd >= shape.DistanceLimit() * 0.999f || n == Vector3{0.0f}) {
        std::optional<PlanetRayHit> ray;
        if (motion != Vector3{0.0f}) ray = shape.Raycast(centre, motion, radius * 2.0f);
        if (!ray) {
            Vector3 inwards = Normalized(shape.Centre() - centre);
            if (inwards != Vector3{0.0f}) ray = shape.Raycast(centre, inwards, radius * 2.0f);
        }
        if (ray) {
            n = ray->normal;
            onRock = ray->point;
        }
    }
    return {centre - n * radius, onRock, n, separation};
}

}  // namespace

void PhysicsScene::SweepPlanets(BodyRecord& b, std::vector<BeginReport>& begins) {
    if (planets_.empty() || b.probes.empty()) return;
    std::vector<PlanetRef> planets;
    for (std::uint32_t slot : planets_)
        if (const ColliderRecord* p = colliders_.At(slot); p && p->planet) planets.push_back({p, slot});
    if (planets.empty()) return;

    BodyMove move{b.prePosition, b.preRotation, {}, {}};
    if (b.kinematic) {
        move.postPos = b.object->transform().position();
        move.postRot = b.object->transform().rotation();
    } else {
        const btTransform& pose = b.body->getWorldTransform();
        move.postPos = FromBt(pose.getOrigin());
        move.postRot = FromBt(pose.getRotation());
    }
    // The move the solid balls were swept along (a dynamic body's is cut short below).
    const Vector3 movedTo = move.postPos;
    std::optional<float> stopped;
    if (!b.kinematic) {
        Vector3 velocity = FromBt(b.body->getLinearVelocity());
        stopped = StopOnRock(b, planets, move, velocity);
        Depenetrate(b, planets, move, velocity);
        b.body->setLinearVelocity(ToBt(velocity));
        btTransform pose = b.body->getWorldTransform();
        pose.setOrigin(ToBt(move.postPos));
        b.body->setWorldTransform(pose);
    }
    ReportPlanetContacts(b, planets, move, movedTo, stopped, begins);
}

bool PhysicsScene::Meets(const ColliderRecord& c, const PlanetRef& p) const {
    return matrix_.Collides(c.layer, p.record->layer);
}

namespace {

// Takes out of the velocity what points into the rock.
void StopInto(Vector3& velocity, Vector3 normal) {
    float into = glm::dot(velocity, normal);
    if (into < 0.0f) velocity -= into * normal;
}

}  // namespace

std::optional<float> PhysicsScene::StopOnRock(const BodyRecord& b, const std::vector<PlanetRef>& planets,
                                              BodyMove& move, Vector3& velocity) const {
    // Stop on the rock where the first solid ball meets it; keep the rest of the move along the
    // surface so a body can roll and slide on the planet.
    float first = 2.0f;
    Vector3 normal{0.0f};
    for (const LocalProbe& probe : b.probes) {
        const ColliderRecord* c = colliders_.At(probe.collider);
        if (!c || c->role != ColliderRole::Solid) continue;
        for (const PlanetRef& p : planets) {
            if (!Meets(*c, p)) continue;
            Vector3 from = Place(probe, move.prePos, move.preRot),
                    to = Place(probe, move.postPos, move.postRot);
            auto t = SweepSphere(*p.record->planet, from, to, probe.radius);
            if (t && *t < first) {
                first = *t;
                normal = p.record->planet->SurfaceNormal(glm::mix(from, to, *t));
            }
        }
    }
    if (first > 1.0f) return std::nullopt;
    Vector3 motion = move.postPos - move.prePos;
    Vector3 rest = motion * (1.0f - first);
    float into = glm::dot(rest, normal);
    if (into < 0.0f) rest -= into * normal;
    move.postPos = move.prePos + motion * first + rest;
    StopInto(velocity, normal);
    return first;
}

void PhysicsScene::Depenetrate(const BodyRecord& b, const std::vector<PlanetRef>& planets, BodyMove& move,
                               Vector3& velocity) const {
    // Out of any rock the slide (or a carve that moved the surface) left the body in.
    for (int iteration = 0; iteration < 4; ++iteration) {
        float deepest = -kSkin;
        Vector3 push{0.0f};
        for (const LocalProbe& probe : b.probes) {
            const ColliderRecord* c = colliders_.At(probe.collider);
            if (!c || c->role != ColliderRole::Solid) continue;
            for (const PlanetRef& p : planets) {
                if (!Meets(*c, p)) continue;
                Vector3 centre = Place(probe, move.postPos, move.postRot);
                float g = p.record->planet->BallGap(centre, probe.radius);
                if (g < deepest) {
                    deepest = g;
                    push = p.record->planet->SurfaceNormal(centre) * -g;
                }
            }
        }
        if (deepest >= -kSkin || glm::length(push) == 0.0f) break;
        move.postPos += push;
        StopInto(velocity, Normalized(push));
    }
}

void PhysicsScene::ReportPlanetContacts(const BodyRecord& b, const std::vector<PlanetRef>& planets,
                                        const BodyMove& move, Vector3 movedTo, std::optional<float> stopped,
                                        std::vector<BeginReport>& begins) {
    // Which of the body's colliders touch which planet, judged where they first met the rock this
    // step, else where they ended. A dynamic body's solid balls were swept by StopOnRock; triggers
    // and kinematic bodies are swept here.
    std::vector<std::uint32_t> slots = b.solids;
    slots.insert(slots.end(), b.triggers.begin(), b.triggers.end());
    for (std::uint32_t slot : slots) {
        const ColliderRecord* c = colliders_.At(slot);
        if (!c) continue;
        bool sweptAbove = !b.kinematic && c->role == ColliderRole::Solid;
        Vector3 endPos = sweptAbove ? movedTo : move.postPos;
        for (const PlanetRef& p : planets) {
            if (!Meets(*c, p)) continue;
            const PlanetShape& shape = *p.record->planet;
            std::uint64_t key = PairKey(c->id, p.record->id);
            bool was = WasTouching(key);
            // The earliest time of impact along the move, when there is one.
            std::optional<float> hit;
            if (sweptAbove) {
                hit = stopped;
            } else {
                float first = std::numeric_limits<float>::infinity();
                for (const LocalProbe& probe : b.probes)
                    if (probe.collider == slot)
                        if (auto t = SweepSphere(shape, Place(probe, move.prePos, move.preRot),
                                                 Place(probe, move.postPos, move.postRot), probe.radius))
                            first = std::min(first, *t);
                if (first != std::numeric_limits<float>::infinity()) hit = first;
            }
            float limit = hit ? kSkin : (was ? kHold : kSkin);
            std::vector<RawContact> contacts;
            bool touching = false;
            for (const LocalProbe& probe : b.probes) {
                if (probe.collider != slot) continue;
                Vector3 from = Place(probe, move.prePos, move.preRot);
                Vector3 centre = hit ? glm::mix(from, Place(probe, endPos, move.postRot), *hit)
                                     : Place(probe, move.postPos, move.postRot);
                float separation = shape.BallGap(centre, probe.radius);
                if (separation > limit) continue;
                touching = true;
                if (was) break;  // already touching: no begin, so no contact points to work out
                Vector3 motion = Normalized(Place(probe, endPos, move.postRot) - from);
                contacts.push_back(RockContact(shape, centre, probe.radius, separation, motion));
            }
            if (!touching && was && hit) touching = true;
            if (!touching) continue;
            if (was)
                touchingNow_.insert(key);
            else
                Touch(key, c->trigger, slot, p.slot, std::move(contacts), begins);
        }
    }
}

}  // namespace velmora::physics_detail
