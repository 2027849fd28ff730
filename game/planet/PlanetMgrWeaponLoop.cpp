// The weapon loop of play. While it runs (from EnterGameplay to BackToHome) it takes one step per
// frame: a press whose ray meets the planet deploys the chosen weapon there, a press beside the
// planet turns the view for as long as it is dragged, and the laser burns the rock for as long as
// its press is held on the planet.
#include <cmath>
#include <optional>

#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/scene/physics_components.h"
#include "engine/scene/scene_renderer.h"
#include "game/objects/PrefabsMgr.h"
#include "game/objects/SimplePool.h"
#include "game/planet/PlanetMgr.h"
#include "game/services/AudioConfig.h"
#include "game/services/AudioMgr.h"
#include "game/shell/GameLayers.h"
#include "game/shell/GameMgr.h"
#include "game/shell/GeneralVariables.h"
#include "game/shell/ResourceHolders.h"
#include "game/weapons/AsteroidController.h"
#include "game/weapons/ChargingLaserShip.h"
#include "game/weapons/ElectricBomb.h"
#include "game/weapons/LaserController.h"
#include "game/weapons/RocketController.h"
#include "game/weapons/ShipShieldController.h"
#include "game/weapons/SpaceWormController.h"
#include "game/weapons/ThunderLightning.h"
#include "game/weapons/TwinDragonController.h"
#include "game/weapons/Warship1Controller.h"

namespace velmora {

namespace {

// The pointer aims through the world point this far in front of the camera, out to this range.
constexpr float kAimDepth = 20.0f;
constexpr float kAimRange = 350.0f;
// Dragging beside the planet turns the view this many degrees per pixel; the view never tips over
// a pole.
constexpr float kDegreesPerPixel = 0.05f;
constexpr float kMaxPitch = 90.0f;
// The player's laser fires from below the camera: its ray is lifted this much along the rig's up
// so that the beam meets the rock near the pointer.
constexpr float kLaserLift = 3.5f;

constexpr float kBigRocketSpeed = 7.5f;
// The orbiting laser ship arrives from this far out, straight above the touched spot.
constexpr float kLaserShipOrbit = 35.0f;
constexpr float kSmallRocketSpread = 0.35f;
constexpr int kSmallRocketsMin = 4;
constexpr int kSmallRocketsEnd = 7;  // a salvo has 4 to 6 rockets
constexpr int kMeteoritesMin = 4;
constexpr int kMeteoritesEnd = 8;  // a shower has 4 to 7 rocks
constexpr float kMeteoriteSpread = 2.0f;
constexpr float kMeteoriteAimSpread = 3.0f;
constexpr float kBlackholeLift = 0.5f;
constexpr float kSpaceWormSpread = 3.0f;

// Thunder: a short series of bolts from high above the spawn point, and a crater where it strikes.
constexpr float kThunderTime = 0.2f;
constexpr float kThunderHeight = 9.0f;
constexpr float kThunderHoleRadius = 1.1f;
constexpr int kThunderPower = 3;
constexpr float kThunderMarkRadius = 1.2f;
constexpr float kThunderHardness = 1.0f;

// A point inside the unit circle, in x and y, scaled.
Vector3 Circle(Random& random, float scale = 1.0f) {
    Vector2 c = random.InsideUnitCircle() * scale;
    return Vector3{c.x, c.y, 0.0f};
}

// The pitch the view had at the press, in (-270, 270) so that a view tilted up reads as negative.
float PitchOf(const Transform& pitch) {
    float x = std::fmod(pitch.localEulerAngles().x, 360.0f);
    if (x <= -270.0f) x += 360.0f;
    if (x >= 270.0f) x -= 360.0f;
    return x;
}

// Everything a deployment needs from the scene, read once per press.
struct DeployContext {
    PlanetMgr& pm;
    Random& random;
    Vector3 hit;
    Vector3 spawn;
    PrefabsMgr* prefabs;
    AudioMgr* audio;

    [[nodiscard]] GameObject* Spawn(const TemplateRef& prefab, Vector3 at) const {
        return SimplePool::Spawn(pm.world()->log(), prefab, at, kQuaternionIdentity);
    }
    [[nodiscard]] GameObject* Spawn(PrefabName name, Vector3 at) const {
        if (!prefabs) return nullptr;
        return Spawn(prefabs->GetPrefab(name), at);
    }
};

void PlayLaunchSound(AudioMgr* audio, const char* sound);

void LaunchBigRocket(const DeployContext& c) {
    PlayLaunchSound(c.audio, AudioConfig::Sound_Launch_Rocket);
    GameObject* rocket = c.Spawn(PrefabName::BigRocket, c.spawn);
    if (!rocket) return;
    rocket->transform().LookAt(c.hit);
    if (auto* body = rocket->GetComponent<Rigidbody>()) {
        body->velocity = Vector3{0.0f};
        body->angularVelocity = Vector3{0.0f};
        body->velocity = rocket->transform().forward() * kBigRocketSpeed;
    }
}

void LaunchSmallRockets(const DeployContext& c) {
    // A fresh draw before every test: four rockets for sure, a fifth and a sixth now and then.
    for (int spawned = 0; spawned < c.random.Range(kSmallRocketsMin, kSmallRocketsEnd); ++spawned) {
        Vector3 d = Circle(c.random, kSmallRocketSpread);
        GameObject* rocket = c.Spawn(PrefabName::SmallRocket, c.spawn + d);
        if (auto* flight = rocket ? rocket->GetComponent<RocketController>() : nullptr)
            flight->FlyToTarget(c.hit + c.random.InsideUnitSphere(), Vector3{d.x, d.y, 0.0f});
    }
}

// The beam hums while it burns and falls silent the moment it is let go.
void BeamSound(AudioMgr* audio, bool on) {
    if (!audio) return;
    if (on)
        audio->PlaySound(AudioConfig::Sound_Laser_Beam, false);
    else
        audio->StopSound(AudioConfig::Sound_Laser_Beam);
}

void PlayLaunchSound(AudioMgr* audio, const char* sound) {
    if (audio) audio->PlaySound(sound, true);
}

void CallThunder(const DeployContext& c) {
    PlayLaunchSound(c.audio, AudioConfig::Sound_Thunder);
    Camera* cam = c.pm.maincam.Get();
    Vector3 up = cam ? Normalized(cam->transform()->up()) : Vector3{0.0f, 1.0f, 0.0f};
    if (GameObject* bolt = c.pm.thunderWeapon.Get())
        if (auto* lightning = bolt->GetComponent<ThunderLightning>())
            lightning->ActiveLightningInTime(kThunderTime, c.spawn - up * kThunderHeight, c.hit);
    (void)c.Spawn(PrefabName::EffectThunderExplosion, c.hit);
    c.pm.ForceDestroyAtPos(c.hit, kThunderHoleRadius, kThunderPower, static_cast<int>(VoxelModifyMode::Set),
                           PaintType::PaintShape, kThunderMarkRadius, kThunderHardness);
}

// Deploys a weapon that has passed its cool-down at the touched spot.
void Deploy(WeaponType weapon, const DeployContext& c) {
    switch (weapon) {
        case WeaponType::None:
        case WeaponType::Laser:
            return;
        case WeaponType::BigRocket:
            LaunchBigRocket(c);
            return;
        case WeaponType::LaserShip1:
            if (GameObject* ship = c.Spawn(PrefabName::LaserShip1, Normalized(c.hit) * kLaserShipOrbit))
                ship->transform().SetForward(-ship->transform().position());
            return;
        case WeaponType::Meteorite: {
            if (!c.prefabs) return;
            GameObject* rock = c.Spawn(c.prefabs->GetRandomAsteroid(), c.spawn + Circle(c.random));
            if (auto* flight = rock ? rock->GetComponent<AsteroidController>() : nullptr)
                flight->SetVelocity(c.hit);
            return;
        }
        case WeaponType::SmallRocket:
            LaunchSmallRockets(c);
            return;
        case WeaponType::LaserShip2:
        case WeaponType::SuperLaserShip: {
            PrefabName name = weapon == WeaponType::LaserShip2 ? PrefabName::LaserShip2
                                                               : PrefabName::LaserShipDestroyPlanet;
            GameObject* ship = c.Spawn(name, c.spawn + Circle(c.random));
            if (auto* flight = ship ? ship->GetComponent<ChargingLaserShip>() : nullptr)
                flight->FlyToTarget(c.hit);
            return;
        }
        case WeaponType::ShipShield: {
            GameObject* ship = c.Spawn(PrefabName::ShipShield, c.spawn + Circle(c.random));
            if (auto* shield = ship ? ship->GetComponent<ShipShieldController>() : nullptr)
                shield->FlyToTarget(c.hit);
            return;
        }
        case WeaponType::WarShip1: {
            GameObject* ship = c.Spawn(PrefabName::Warship1, c.spawn + Circle(c.random));
            if (auto* warship = ship ? ship->GetComponent<Warship1Controller>() : nullptr)
                warship->StartMove(c.hit);
            return;
        }
        case WeaponType::Bomb: {
            GameObject* bomb = c.Spawn(PrefabName::ElectricBomb, c.spawn + c.random.InsideUnitSphere());
            if (auto* flight = bomb ? bomb->GetComponent<ElectricBomb>() : nullptr)
                flight->FlyToTarget(c.hit);
            return;
        }
        case WeaponType::MachineDragon:
            if (GameObject* dragon = c.Spawn(PrefabName::MachineDragon, c.spawn + Circle(c.random)))
                if (auto* flight = dragon->GetComponent<TwinDragonController>()) flight->StartMove(c.hit);
            return;
        case WeaponType::Blackhole:
            (void)c.Spawn(PrefabName::BlackHole, c.hit + Normalized(c.hit) * kBlackholeLift);
            return;
        case WeaponType::MeteoriteShower: {
            if (!c.prefabs) return;
            int n = c.random.Range(kMeteoritesMin, kMeteoritesEnd);
            for (int i = 0; i < n; ++i) {
                TemplateRef prefab = c.prefabs->GetRandomSmallMeteorite();
                GameObject* rock = c.Spawn(prefab, c.spawn + Circle(c.random, kMeteoriteSpread));
                if (auto* flight = rock ? rock->GetComponent<AsteroidController>() : nullptr)
                    flight->SetRandomVelocity(c.hit + c.random.InsideUnitSphere() * kMeteoriteAimSpread);
            }
            return;
        }
        case WeaponType::Thunder:
            CallThunder(c);
            return;
        case WeaponType::SpaceWorm:
            if (GameObject* worm =
                    c.Spawn(PrefabName::SpaceWorm, c.spawn + Circle(c.random, kSpaceWormSpread)))
                if (auto* flight = worm->GetComponent<SpaceWormController>()) flight->StartMove();
            return;
    }
}

// The world point under the pointer at the aiming depth, or nothing without a camera to aim with.
std::optional<Vector3> PointUnderPointer(const PlanetMgr& pm, Vector2 pointer) {
    const Camera* cam = pm.maincam.Get();
    const SceneRenderer* scene = pm.world()->Service<SceneRenderer>();
    if (!cam || !scene) return std::nullopt;
    return ScreenToWorldPoint(scene->ViewOf(*cam), Vector3{pointer.x, pointer.y, kAimDepth});
}

}  // namespace

void PlanetMgr::HideLaser() {
    GameObject* laser = laserWeapon.Get();
    if (!laser || !laser->activeSelf()) return;
    laser->SetActive(false);
    BeamSound(audioMgr(), false);
}

Routine PlanetMgr::ieCheckUsingWeapon() {
    for (;;) {
        const Input* input = world()->Service<Input>();
        const PhysicsWorld* physics = world()->Service<PhysicsWorld>();
        Camera* cam = maincam.Get();
        GameObject* yaw = trContainCam.Get();
        Transform* pitch = yaw ? yaw->transform().GetChild(0) : nullptr;
        GameObject* laser = laserWeapon.Get();
        if (!input || !cam || !yaw || !pitch) {
            co_await NextFrame{};
            continue;
        }
        Vector3 camPos = cam->transform()->position();
        Vector2 pointer = input->PointerPosition();

        if (input->PointerDownThisFrame()) {
            LayermaskMgr* masks = gameMgr() ? gameMgr()->layermaskMgr : nullptr;
            LayerMask core = masks ? masks->maskCorePlanet : LayerMask::Of({GameLayers::Core});
            std::optional<RaycastHit> hit;
            if (std::optional<Vector3> aim = PointUnderPointer(*this, pointer); aim && physics)
                hit = physics->Raycast(camPos, *aim - camPos, kAimRange, core);

            if (hit && isClickOverUI()) {
                Vector3 spawn = trPointSpawnWeapon ? trPointSpawnWeapon->transform().position() : camPos;
                if (weaponSelected == WeaponType::Laser) {
                    if (laser) laser->transform().SetPosition(spawn);
                } else if (weaponSelected != WeaponType::None) {
                    GeneralVariables* vars = gameMgr() ? gameMgr()->generalVariables.get() : nullptr;
                    std::optional<float> cooldown =
                        vars ? vars->CooldownOf(weaponSelected) : std::optional<float>{};
                    auto w = static_cast<std::size_t>(weaponSelected);
                    float now = static_cast<float>(world()->time().time);
                    if (!cooldown || now - last_mark_spawns[w] > *cooldown) {
                        last_mark_spawns[w] = now;
                        PrefabsMgr* prefabs = gameMgr() ? gameMgr()->prefabMgr.get() : nullptr;
                        Deploy(weaponSelected, DeployContext{*this, world()->random(), hit->point, spawn,
                                                             prefabs, audioMgr()});
                        if (onWeaponDeployed) onWeaponDeployed(weaponSelected);
                    }
                }
            }
            isRotatePlanet = !hit;
            startMarkInputPos = Vector3{pointer.x, pointer.y, 0.0f};
            currentAngleX = PitchOf(*pitch);
            currentAngleY = yaw->transform().localEulerAngles().y;
            isUsingWeapon = !isRotatePlanet;
            if (!isClickOverUI()) {
                isUsingWeapon = false;
                isRotatePlanet = false;
            }
        }

        if (isRotatePlanet && input->PointerHeld()) {
            Vector3 moved = Vector3{pointer.x, pointer.y, 0.0f} - startMarkInputPos;
            deltaMousePos = Vector2{moved.x, moved.y} * kDegreesPerPixel;
            yaw->transform().SetLocalRotation(Euler(0.0f, currentAngleY + deltaMousePos.x, 0.0f));
            pitch->SetLocalRotation(
                Euler(Clamp(currentAngleX - deltaMousePos.y, -kMaxPitch, kMaxPitch), 0.0f, 0.0f));
        }

        if (isUsingWeapon && input->PointerHeld() && weaponSelected == WeaponType::Laser) {
            std::optional<CoreShieldHit> hit;
            if (std::optional<Vector3> aim = PointUnderPointer(*this, pointer)) {
                Vector3 lift = Normalized(yaw->transform().up()) * kLaserLift;
                hit = RaycastCoreShield(camPos, *aim - camPos + lift, kAimRange);
            }
            if (hit) {
                if (laser && !laser->activeSelf()) {
                    laser->SetActive(true);
                    BeamSound(audioMgr(), true);
                }
                targetMousePos = hit->point;
                if (auto* beam = laser ? laser->GetComponent<LaserController>() : nullptr)
                    beam->SetLaserToPos(hit->point, 0.0f);
                LaserDestroy();
            } else if (laser && laser->activeSelf()) {
                laser->SetActive(false);
                BeamSound(audioMgr(), false);
            }
        }

        // Choosing another weapon during the hold puts the beam out as a release does.
        if (weaponSelected != WeaponType::Laser) HideLaser();
        if (input->PointerUpThisFrame()) {
            if (weaponSelected == WeaponType::Laser) HideLaser();
            isUsingWeapon = false;
            isRotatePlanet = false;
        }

        co_await NextFrame{};
    }
}

}  // namespace velmora
