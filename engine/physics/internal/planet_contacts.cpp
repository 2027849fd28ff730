// Bodies against the planet. Nothing here builds a mesh: each step sweeps the balls that stand for
// a body's colliders through the planet's own queries, along the body's motion of that step.
#include <algorithm>
#include <cmath>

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

struct Planet {
    const ColliderRecord* record;
    std::uint32_t slot;
};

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

void PhysicsScene::SweepPlanets(BodyRecord& b, std::vector<BeginReport>& begins) {
    if (planets_.empty() || b.probes.empty()) return;
    std::vector<Planet> planets;
    for (std::uint32_t slot : planets_)
        if (const ColliderRecord* p = colliders_.At(slot); p && p->planet) planets.push_back({p, slot});
    if (planets.empty()) return;

    Vector3 prePos = b.prePosition;
    Quaternion preRot = b.preRotation;
    Vector3 postPos;
    Quaternion postRot;
    if (b.kinematic) {
        postPos = b.object->transform().position();
        postRot = b.object->transform().rotation();
    } else {
        const btTransform& pose = b.body->getWorldTransform();
        postPos = FromBt(pose.getOrigin());
        postRot = FromBt(pose.getRotation());
    }
    auto place = [](const LocalProbe& p, Vector3 pos, Quaternion rot) { return pos + rot * p.local; };
    auto collider = [&](const LocalProbe& p) { return colliders_.At(p.collider); };
    auto meets = [&](const ColliderRecord& c, const Planet& p) {
        return matrix_.Collides(c.layer, p.record->layer);
    };

    // The move the solid balls were swept along (a dynamic body's is cut short below).
    const Vector3 movedTo = postPos;
    std::optional<float> stopped;
    if (!b.kinematic) {
        // Stop on the rock where the first solid ball meets it; keep the rest of the move along the
        // surface so a body can roll and slide on the planet.
        float first = 2.0f;
        Vector3 normal{0.0f};
        for (const LocalProbe& probe : b.probes) {
            const ColliderRecord* c = collider(probe);
            if (!c || c->role != ColliderRole::Solid) continue;
            for (const Planet& p : planets) {
                if (!meets(*c, p)) continue;
                Vector3 from = place(probe, prePos, preRot), to = place(probe, postPos, postRot);
                auto t = SweepSphere(*p.record->planet, from, to, probe.radius);
                if (t && *t < first) {
                    first = *t;
                    normal = p.record->planet->SurfaceNormal(glm::mix(from, to, *t));
                }
            }
        }
        Vector3 vel = FromBt(b.body->getLinearVelocity());
        auto stopInto = [&](Vector3 n) {
            float into = glm::dot(vel, n);
            if (into < 0.0f) vel -= into * n;
        };
        if (first <= 1.0f) {
            stopped = first;
            Vector3 motion = postPos - prePos;
            Vector3 rest = motion * (1.0f - first);
            float into = glm::dot(rest, normal);
            if (into < 0.0f) rest -= into * normal;
            postPos = prePos + motion * first + rest;
            stopInto(normal);
        }
        // Out of any rock the slide (or a carve that moved the surface) left the body in.
        for (int iteration = 0; iteration < 4; ++iteration) {
            float deepest = -kSkin;
            Vector3 push{0.0f};
            for (const LocalProbe& probe : b.probes) {
                const ColliderRecord* c = collider(probe);
                if (!c || c->role != ColliderRole::Solid) continue;
                for (const Planet& p : planets) {
                    if (!meets(*c, p)) continue;
                    Vector3 centre = place(probe, postPos, postRot);
                    float g = p.record->planet->BallGap(centre, probe.radius);
                    if (g < deepest) {
                        deepest = g;
                        push = p.record->planet->SurfaceNormal(centre) * -g;
                    }
                }
            }
            if (deepest >= -kSkin || glm::length(push) == 0.0f) break;
            postPos += push;
            stopInto(Normalized(push));
        }
        b.body->setLinearVelocity(ToBt(vel));
        btTransform pose = b.body->getWorldTransform();
        pose.setOrigin(ToBt(postPos));
        b.body->setWorldTransform(pose);
    }

    // Which of the body's colliders touch which planet, judged where they first met the rock this
    // step, else where they ended. A dynamic body's solid balls were swept above; triggers and
    // kinematic bodies are swept here.
    std::vector<std::uint32_t> slots = b.solids;
    slots.insert(slots.end(), b.triggers.begin(), b.triggers.end());
    for (std::uint32_t slot : slots) {
        const ColliderRecord* c = colliders_.At(slot);
        if (!c) continue;
        bool sweptAbove = !b.kinematic && c->role == ColliderRole::Solid;
        Vector3 endPos = sweptAbove ? movedTo : postPos;
        for (const Planet& p : planets) {
            if (!meets(*c, p)) continue;
            const PlanetShape& shape = *p.record->planet;
            std::uint64_t key = PairKey(c->id, p.record->id);
            bool was = WasTouching(key);
            std::optional<float> hit = sweptAbove ? stopped : std::nullopt;
            if (!sweptAbove)
                for (const LocalProbe& probe : b.probes)
                    if (probe.collider == slot)
                        if (auto t = SweepSphere(shape, place(probe, prePos, preRot),
                                                 place(probe, postPos, postRot), probe.radius);
                            t && (!hit || *t < *hit))
                            hit = t;
            float limit = hit ? kSkin : (was ? kHold : kSkin);
            std::vector<RawContact> contacts;
            bool touching = false;
            for (const LocalProbe& probe : b.probes) {
                if (probe.collider != slot) continue;
                Vector3 centre =
                    hit ? glm::mix(place(probe, prePos, preRot), place(probe, endPos, postRot), *hit)
                        : place(probe, postPos, postRot);
                float sd = shape.SignedDistance(centre);
                float separation = shape.BallGap(centre, probe.radius);
                if (separation > limit) continue;
                touching = true;
                if (was) break;  // already touching: no begin, so no contact points to work out
                Vector3 n = shape.SurfaceNormal(centre);
                Vector3 onRock = centre - n * sd;
                if (sd >= shape.DistanceLimit() * 0.999f || n == Vector3{0.0f}) {
                    // Too far for the distance reading to point at the rock: look for it along the
                    // way the ball came, then towards the shape's centre.
                    Vector3 motion = Normalized(place(probe, endPos, postRot) - place(probe, prePos, preRot));
                    std::optional<PlanetRayHit> ray;
                    if (motion != Vector3{0.0f}) ray = shape.Raycast(centre, motion, probe.radius * 2.0f);
                    if (!ray) ray = shape.Raycast(centre, Normalized(-centre), probe.radius * 2.0f);
                    if (ray) {
                        n = ray->normal;
                        onRock = ray->point;
                    }
                }
                contacts.push_back({centre - n * probe.radius, onRock, n, separation});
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
