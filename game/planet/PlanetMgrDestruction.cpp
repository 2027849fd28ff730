// The planet manager's destruction operations: every weapon carves the planet's volume and marks its
// painted surface through these, and the long burn of the planet-destroying laser heats the planet
// until it explodes.
#include <cmath>

#include "engine/scene/mesh_renderer.h"
#include "engine/scene/physics_components.h"
#include "engine/voxel/voxel_volume.h"
#include "game/objects/PrefabsMgr.h"
#include "game/objects/SimplePool.h"
#include "game/planet/PlanetMgr.h"
#include "game/services/AudioConfig.h"
#include "game/services/AudioMgr.h"
#include "game/shell/GameConfig.h"
#include "game/shell/GameLayers.h"
#include "game/shell/GameMgr.h"
#include "game/shell/ResourceHolders.h"
#include "game/weapons/BaseWeaponController.h"

namespace velmora {

namespace {
// Carves rewrite the voxels at this detail level with full strength.
constexpr int kCarveTreeDepth = 6;
constexpr int kReviveTreeDepth = 9;
constexpr int kDimensionRock = 0;
// Each drilling step of a strong hit goes this much further towards the planet's centre.
constexpr float kDrillStep = 0.02f;
constexpr float kLaserHoleRadius = 1.1f;
constexpr float kLaserMarkRadius = 1.2f;
// The largest offset of a carve. A hole's floor lies at most 1.1 + 0.19 = 1.29 beyond the reach,
// inside the 1.1 + 0.35 = 1.45 that LaserBurn still accepts as its own crater, so jitter alone
// does not restart the burn.
constexpr float kLaserJitter = 0.19f;

// The mark's +z axis points into the planet: (0, 0, -1) turned onto the way out through the hit.
Quaternion MarkRotation(Vector3 hitPos) {
    // The way out is measured from the world origin, so it holds while the planet stands there,
    // where ResetPlanet puts it.
    return FromToRotation(Vector3{0.0f, 0.0f, -1.0f}, Normalized(hitPos));
}
}  // namespace

// Null for any other paint type or an unset painter; the hit then carves rock but leaves no mark.
PainterComponent* PlanetMgr::PainterOf(PaintType paintType) const {
    switch (paintType) {
        case PaintType::PaintSphere:
            return paintSphere.Get();
        case PaintType::PaintShape:
            return paintDecal.Get();
    }
    return nullptr;
}

// The size is stored in the painter because Mark passes only a position and a rotation, so this
// must come before Mark.
PainterComponent* PlanetMgr::SetPainter(PaintType paintType, float radiusSurface, float hardness) {
    PainterComponent* painter = PainterOf(paintType);
    if (painter) {
        painter->radius = radiusSurface;
        painter->hardness = hardness;
    }
    return painter;
}

// The one place where weapon hits reach the voxels; without a volume a hit can still paint the
// surface.
void PlanetMgr::CarveOnce(Vector3 centre, float radius, int voxelModify) {
    if (!targetVolumeGenerator) return;
    (void)targetVolumeGenerator->ModifySphere(centre, kQuaternionIdentity, radius, kCarveTreeDepth,
                                              kVoxelFullValue, voxelModify, kDimensionRock);
}

void PlanetMgr::Mark(PainterComponent* painter, Vector3 centre, Vector3 hitPos) {
    if (!painter) return;
    (void)painter->handleHitPoint(false, 0, 0.0f, 0, centre, MarkRotation(hitPos));
}

// Applies the whole hit within the current frame, repeating the carve and the mark at the same
// point power times. With a power of 0 or less only the painter's size changes.
void PlanetMgr::ForceDestroyAtPos(Vector3 pos, float radiusHole, int power, int voxelModify,
                                  PaintType paintType, float radiusSurface, float hardness) {
    PainterComponent* painter = SetPainter(paintType, radiusSurface, hardness);
    if (power <= 0) return;
    for (int i = 0; i < power; ++i) {
        CarveOnce(pos, radiusHole, voxelModify);
        Mark(painter, pos, pos);
    }
}

// A power above 1 is spread over frames as a drill; 1 or less is applied at once.
void PlanetMgr::DestroyAtPos(Vector3 pos, float radiusHole, int power, int voxelModify, PaintType paintType,
                             float radiusSurface, float hardness) {
    if (power > 1) {
        StartCoroutine(
            ieDestroyAtPos(pos, radiusHole, power, voxelModify, paintType, radiusSurface, hardness));
        return;
    }
    ForceDestroyAtPos(pos, radiusHole, power, voxelModify, paintType, radiusSurface, hardness);
}

// Drills towards the planet's centre, one carve per frame. Each step is measured from the original
// hit, not from the previous carve: for a hit 5 units from the centre, the first three carves lie
// 0.1, 0.2 and 0.3 units in. After 50 steps the clamp keeps further carves at the centre.
Routine PlanetMgr::ieDestroyAtPos(Vector3 pos, float radiusHole, int power, int voxelModify,
                                  PaintType paintType, float radiusSurface, float hardness) {
    PainterComponent* painter = SetPainter(paintType, radiusSurface, hardness);
    // Remembered before the first yield, because a reset can happen between any two steps.
    const int struckPlanet = planetResets;
    float f = 0.0f;
    for (int i = 0; i < power; ++i) {
        if (planetResets != struckPlanet) co_return;  // the planet it struck is gone
        f += kDrillStep;
        float t = Clamp(f, 0.0f, 1.0f);
        GameObject* planet = targetPlanet.Get();
        Vector3 centreOfPlanet = planet ? planet->transform().position() : Vector3{0.0f};
        Vector3 c = pos + (centreOfPlanet - pos) * t;
        CarveOnce(c, radiusHole, voxelModify);
        // The mark keeps facing the way the hit came in, however deep the drill has gone.
        Mark(painter, c, pos);
        co_await NextFrame{};
    }
}

// Asks the physics world when there is one, and otherwise the voxel volume, which knows nothing of
// shields. Callers tell a shield from rock by the shield pointer alone.
std::optional<CoreShieldHit> PlanetMgr::RaycastCoreShield(Vector3 origin, Vector3 direction,
                                                          float maxDistance) const {
    if (const PhysicsWorld* physics = world()->Service<PhysicsWorld>()) {
        LayermaskMgr* masks = gameMgr() ? gameMgr()->layermaskMgr : nullptr;
        // Falls back to the core and shield layers when the layer table is not available.
        LayerMask mask =
            masks ? masks->maskCoreShieldMix : LayerMask::Of({GameLayers::Core, GameLayers::Shield});
        std::optional<RaycastHit> hit = physics->Raycast(origin, direction, maxDistance, mask);
        if (!hit) return std::nullopt;
        CoreShieldHit out{hit->point, hit->normal, nullptr};
        if (hit->collider && hit->collider->gameObject()->CompareTag(Tags::Shield))
            out.shield = hit->collider->gameObject();
        return out;
    }
    // Without physics the planet's own volume answers, exactly as right after a carve; a hidden
    // planet has no core to hit.
    if (!targetVolumeGenerator || !targetVolumeGenerator->gameObject()->activeInHierarchy())
        return std::nullopt;
    VoxelVolume& volume = targetVolumeGenerator->volume();
    // The volume is given the object's current matrix first, so that a ray in world space meets it
    // where it now stands.
    volume.SetTransform(targetVolumeGenerator->transform()->localToWorldMatrix());
    std::optional<VoxelRayHit> hit = volume.Raycast(origin, direction, maxDistance);
    if (!hit) return std::nullopt;
    return CoreShieldHit{hit->point, hit->normal, nullptr};
}

// One step of the held laser: cast the ray, then damage the shield it met or burn the rock, and
// show an effect. A ray that misses changes nothing, and neither a miss nor a shield hit moves the
// burn's reach.
void PlanetMgr::LaserDestroy() {
    GameObject* laser = laserWeapon.Get();
    if (!laser) return;
    Vector3 origin = laser->transform().position();
    Vector3 forward = Normalized(laser->transform().forward());
    std::optional<CoreShieldHit> hit = RaycastCoreShield(origin, forward, kLaserRange);
    if (!hit) return;
    if (hit->shield) {
        // A shield takes the beam and spares the planet under it.
        if (auto* collider = hit->shield->GetComponent<Collider>())
            if (BaseWeaponController* weapon = WeaponOfHitBody(*collider))
                weapon->ReceiveDamage(GameConfig::Damage_Laser);
    } else {
        // The carve goes where the burn has reached along the ray, which is the rock's surface
        // when the beam first lands and deepens at a bounded pace while it is held there.
        float reach =
            laserBurn.Reach(Distance(origin, hit->point), kLaserHoleRadius, world()->time().deltaTime);
        // Scatters each carve around the beam, which widens the crater beyond a single clean
        // shaft.
        Vector3 jitter = world()->random().InsideUnitSphere() * kLaserJitter;
        // A power of 1 gives one carve and one mark per call, so the bounded reach alone sets the
        // pace of digging.
        ForceDestroyAtPos(origin + forward * reach + jitter, kLaserHoleRadius, 1,
                          static_cast<int>(VoxelModifyMode::Set), PaintType::PaintShape, kLaserMarkRadius,
                          1.0f);
    }
    // Shown for shields and rock alike, at the point the ray met rather than at the burn's reach.
    if (gameMgr() && gameMgr()->prefabMgr)
        SimplePool::Spawn(world()->log(), gameMgr()->prefabMgr->GetPrefab(PrefabName::BaseEffectExplosion),
                          hit->point, MarkRotation(hit->point));
}

// Paints a mark without touching the voxels.
void PlanetMgr::ClearSurfaceAtPos(Vector3 pos, PaintType paintType, float radiusSurface, float hardness) {
    PainterComponent* painter = SetPainter(paintType, radiusSurface, hardness);
    Mark(painter, pos, pos);
}

void PlanetMgr::Carve(const PlanetHit& h) {
    ForceDestroyAtPos(h.pos, h.radiusHole, h.power, h.voxelModify, h.paintType, h.radiusSurface, h.hardness);
}
// Differs from Carve only for a power above 1, which is then spread over several frames.
void PlanetMgr::Drill(const PlanetHit& h) {
    DestroyAtPos(h.pos, h.radiusHole, h.power, h.voxelModify, h.paintType, h.radiusSurface, h.hardness);
}
void PlanetMgr::ClearSurface(Vector3 pos, PaintType paintType, float radiusSurface, float hardness) {
    ClearSurfaceAtPos(pos, paintType, radiusSurface, hardness);
}

// Fades the painted surface while the hull material's slice range rises, both over timeHeat
// seconds, so the surface is nearly transparent when the planet explodes. A second call while
// heating is ignored, so holding the weapon does not restart the countdown.
void PlanetMgr::HeatingPlanet() {
    if (isHeating) return;
    isHeating = true;
    tweens().Kill(tweenAlphaSurface);
    tweens().Kill(tweenSliceRange);

    alphaSurfaceValue = 255;
    // With the default 15 seconds the alpha falls evenly from 255 to 30, passing about 142
    // halfway.
    tweenAlphaSurface = DOInt(
        tweens(), [this] { return alphaSurfaceValue; }, [this](int v) { alphaSurfaceValue = v; },
        kHeatedAlpha,
        TweenDef{.isAlive = AliveCheck(), .duration = timeHeat, .ease = Ease::Linear, .onUpdate = [this] {
                     Transform* s = Surface(currentPlanet);
                     auto* r = s ? s->gameObject()->GetComponent<MeshRenderer>() : nullptr;
                     if (r)
                         r->material()->SetMainColor(ToColor(Color32(
                             255, 255, 255, static_cast<std::uint8_t>(Clamp(alphaSurfaceValue, 0, 255)))));
                 }});

    // Starts from the planet's own default, so the glow does not jump: planet 3 goes from 7.2 to
    // 8.8 with the default list. An index outside the list starts from 0.
    sliceRangeValue = currentPlanet >= 0 && currentPlanet < static_cast<int>(initialSliceDefaultValue.size())
                          ? initialSliceDefaultValue[static_cast<size_t>(currentPlanet)]
                          : 0.0f;
    // Completing this tween is what triggers the explosion, so killing it through EndHeating or
    // ResetPlanet calls the explosion off.
    tweenSliceRange = DOFloat(
        tweens(), [this] { return sliceRangeValue; }, [this](float v) { sliceRangeValue = v; },
        kHeatedSliceRange,
        TweenDef{.isAlive = AliveCheck(),
                 .duration = timeHeat,
                 .ease = Ease::Curve,
                 .curve = cuverHeating,
                 .onUpdate =
                     [this] {
                         if (Material* m = SurfaceMaterial(currentPlanet))
                             m->SetFloat("_SliceRange", sliceRangeValue);
                     },
                 .onComplete = [this] { Explode(); }});
}

// Moves the planet out of sight instead of destroying it, so ResetPlanet can reuse it. isHeating
// stays set, which blocks another heating until a reset or a change of mode clears it.
void PlanetMgr::Explode() {
    if (GameObject* planet = targetPlanet.Get()) planet->transform().SetPosition(kExplodedPlanetPos);
    RaiseSwitchPlanet();
    // The effect plays at the origin, where the planet stood, because the planet itself has
    // already been moved away.
    if (gameMgr() && gameMgr()->prefabMgr)
        SimplePool::Spawn(world()->log(), gameMgr()->prefabMgr->GetPrefab(PrefabName::EffectExplosionPlanet),
                          Vector3{0.0f}, kQuaternionIdentity);
    if (gameMgr() && gameMgr()->audioMgr)
        gameMgr()->audioMgr->PlaySound(AudioConfig::Sound_Planet_Explosion, false);
}

void PlanetMgr::StartRevive() {
    StartCoroutine(ieAutoRevive());
}

// Grows rock back without end: after 3 to 5 seconds, it adds three spheres every 1 to 2 seconds.
Routine PlanetMgr::ieAutoRevive() {
    Random& random = world()->random();
    co_await WaitForSeconds{random.Range(3.0f, 5.0f)};
    for (;;) {
        co_await WaitForSeconds{random.Range(1.0f, 2.0f)};
        for (int i = 0; i < 3; ++i) {
            // Each sphere has radius 5 and sits on the y axis, so a height of 10 fills from 5 to
            // 15. Additive mode adds to the rock already there.
            float h = random.Range(9.0f, 12.0f);
            if (targetVolumeGenerator)
                (void)targetVolumeGenerator->ModifySphere(
                    Vector3{0.0f, h, 0.0f}, kQuaternionIdentity, 5.0f, kReviveTreeDepth, kVoxelFullValue,
                    static_cast<int>(VoxelModifyMode::Additive), kDimensionRock);
        }
    }
}

}  // namespace velmora
