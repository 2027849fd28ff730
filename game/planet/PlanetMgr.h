#pragma once
// The planet manager: owns the planet in the main scene. It keeps two views of it, the destructible
// voxel volume (whose marching-cubes hull shows inside every crater) and the nine painted planet
// surfaces, and switches between the home carousel of slowly spinning planets and play on one
// planet. Every weapon damages the planet through the destruction operations here, reached as the
// world's PlanetDamage service; the rest of the game reaches the manager as the PlanetMgr service.
#include <functional>
#include <limits>
#include <optional>
#include <vector>

#include "engine/core/core.h"
#include "engine/core/screen.h"
#include "engine/scene/camera.h"
#include "engine/scene/paint_components.h"
#include "engine/scene/voxel_world.h"
#include "engine/tween/animation_curve_field.h"
#include "engine/tween/tween.h"
#include "game/objects/Vocabulary.h"
#include "game/planet/LaserBurn.h"
#include "game/weapons/PlanetDamage.h"

namespace velmora {

// What a ray against the planet's core and the shields met.
struct CoreShieldHit {
    Vector3 point{0.0f};
    Vector3 normal{0.0f};
    GameObject* shield = nullptr;  // the shield's object when the ray met a shield, else the planet was hit
};

class AudioMgr;
class GameMgr;

class PlanetMgr : public Behaviour, public PlanetDamage {
    VELMORA_COMPONENT(PlanetMgr, Behaviour)
  public:
    static constexpr Vector3 kHomeCameraPos{0.0f, -2.5f, -40.9f};
    static constexpr Vector3 kPlayCameraPos{0.0f, -4.0f, -40.9f};
    static constexpr Vector3 kExplodedPlanetPos{500.0f, 500.0f, 500.0f};
    static constexpr float kSlideTime = 0.25f;
    // A drag is measured in fifteen-hundredths of a pixel; shorter than this, it snaps back.
    static constexpr float kDragPixels = 1500.0f;
    static constexpr float kDragSlideThreshold = 0.23f;
    static constexpr float kHeatedSliceRange = 8.8f;
    static constexpr int kHeatedAlpha = 30;
    static constexpr float kLaserRange = 200.0f;
    // The deployment mark a reset gives every weapon: so long ago that every cool-down is over,
    // whatever the game time.
    static constexpr float kReadyMark = std::numeric_limits<float>::lowest();

    WeaponType weaponSelected = WeaponType::None;
    ObjectRef trContainSurface;
    MarchingCubesHullGenerator* marchingCubes_Multi = nullptr;
    VoxelVolumeGenerator* targetVolumeGenerator = nullptr;
    ObjectRef laserWeapon;
    ObjectRef thunderWeapon;
    Vector3 targetMousePos{0.0f};
    ComponentRef<Camera> maincam;
    int texture_width = 0;
    int texture_height = 0;
    std::vector<Color32> colorsMainTex;
    ComponentRef<SpherePainterComponent> paintSphere;
    ComponentRef<DecalPainterComponent> paintDecal;
    bool isRotatePlanet = false;
    ObjectRef targetPlanet;
    ObjectRef trContainCam;
    std::vector<float> last_mark_spawns = std::vector<float>(kWeaponTypeCount, 0.0f);
    std::vector<float> initialSliceDefaultValue{7.0f, 7.0f, 7.0f, 7.2f, 7.4f, 7.0f, 7.7f, 7.5f, 7.7f};
    int currentPlanet = 0;
    RoutineHandle corouUsingWeapon;
    int currentPlatform = Screen::kPlatformDesktop;
    Vector3 posLeft{-30.0f, -0.15f, -0.15f};
    Vector3 posRight{30.0f, -0.15f, -0.15f};
    Vector3 posCenter{-0.15f, -0.15f, -0.15f};
    Vector3 scalePlanetCenter{5.51f, 5.51f, 5.51f};
    Vector3 scalePlanetLeftRight{2.0f, 2.0f, 2.0f};
    Vector3 def_Euler_Surface{-90.0f, 0.0f, 0.0f};
    bool isSlidingPlanet = false;
    ObjectRef go_core_fake;
    RoutineHandle corouSlidePlanet;
    ObjectRef trPointSpawnWeapon;
    TweenHandle tweenSliceRange;
    TweenHandle tweenAlphaSurface;
    float sliceRangeValue = 0.0f;
    int alphaSurfaceValue = 0;
    float timeHeat = 15.0f;
    AnimationCurve cuverHeating = AnimationCurve::EaseInOut(0.0f, 0.0f, 1.0f, 1.0f);
    bool isHeating = false;
    int remainActionDestroy = 2;
    Vector3 startMarkInputPos{0.0f};
    Vector2 deltaMousePos{0.0f};
    float currentAngleX = 0.0f;
    float currentAngleY = 0.0f;
    int cnt_test = 0;
    bool isUsingWeapon = false;
    // How many times the planet was reset or replaced; a drilling hit ends when this moves on, so it
    // never carves a planet other than the one it struck.
    int planetResets = 0;
    LaserBurn laserBurn;  // how deep the held laser has burnt along its ray

    // Told after every carousel slide (forward: the planet before the old one is centred). The home
    // screen keeps its planet label in step through it.
    std::function<void(bool isSlideForward)> onSlidePlanet;
    // While set the carousel takes no slide (the home screen is closing towards play).
    bool holdCarousel = false;
    // Told after every deployment of a weapon with a cool-down (the gameplay screen shows it).
    std::function<void(WeaponType)> onWeaponDeployed;

    static void Fields(FieldList<PlanetMgr>& f) {
        f.Add("weaponSelected", &PlanetMgr::weaponSelected)
            .Add("trContainSurface", &PlanetMgr::trContainSurface)
            .Add("laserWeapon", &PlanetMgr::laserWeapon)
            .Add("thunderWeapon", &PlanetMgr::thunderWeapon)
            .Add("maincam", &PlanetMgr::maincam)
            .Add("paintSphere", &PlanetMgr::paintSphere)
            .Add("paintDecal", &PlanetMgr::paintDecal)
            .Add("targetPlanet", &PlanetMgr::targetPlanet)
            .Add("trContainCam", &PlanetMgr::trContainCam)
            .Add("initialSliceDefaultValue", &PlanetMgr::initialSliceDefaultValue)
            .Add("posLeft", &PlanetMgr::posLeft)
            .Add("posRight", &PlanetMgr::posRight)
            .Add("posCenter", &PlanetMgr::posCenter)
            .Add("scalePlanetCenter", &PlanetMgr::scalePlanetCenter)
            .Add("scalePlanetLeftRight", &PlanetMgr::scalePlanetLeftRight)
            .Add("def_Euler_Surface", &PlanetMgr::def_Euler_Surface)
            .Add("timeHeat", &PlanetMgr::timeHeat)
            .Add("cuverHeating", &PlanetMgr::cuverHeating);
    }

    // --- home, play and the choice of planet ---
    void BackToHome();
    void EnterGameplay();
    void SwitchPlanet(int _index);
    void ResetPlanet(int _index);
    void SlidePlanet(int _currentPlanet, bool isSlideForward, bool _iskeepcurrentPos);
    void SlidePlanet(bool isSlideForward, bool iskeepCurrentPos);
    Routine ieCheckSlidePlanet();
    // Despite its name, true when the press is free of the UI (the press may go to the planet).
    [[nodiscard]] bool isClickOverUI() const;
    void GetGameComponents();
    // The weapon loop of play: one step per frame while it runs.
    Routine ieCheckUsingWeapon();

    // --- destruction ---
    void ForceDestroyAtPos(Vector3 pos, float radiusHole, int power, int voxelModify, PaintType paintType,
                           float radiusSurface, float hardness);
    void DestroyAtPos(Vector3 pos, float radiusHole, int power, int voxelModify, PaintType paintType,
                      float radiusSurface, float hardness);
    Routine ieDestroyAtPos(Vector3 pos, float radiusHole, int power, int voxelModify, PaintType paintType,
                           float radiusSurface, float hardness);
    void LaserDestroy();
    void ClearSurfaceAtPos(Vector3 pos, PaintType paintType, float radiusSurface, float hardness);
    // PlanetDamage: the same operations for the weapons.
    void Carve(const PlanetHit& hit) override;
    void Drill(const PlanetHit& hit) override;
    void ClearSurface(Vector3 pos, PaintType paintType, float radiusSurface, float hardness) override;
    void Heat() override { HeatingPlanet(); }
    void HeatingPlanet();
    void StartRevive();
    Routine ieAutoRevive();
    // What a ray against the planet's core and the shields meets within maxDistance.
    [[nodiscard]] std::optional<CoreShieldHit> RaycastCoreShield(Vector3 origin, Vector3 direction,
                                                                 float maxDistance) const;

    // --- reading the scene ---
    [[nodiscard]] int SurfaceCount() const;
    // Surface i (PlanetType order), or null.
    [[nodiscard]] Transform* Surface(int i) const;
    // The number of planets in the carousel.
    [[nodiscard]] int MaxPlanet() const;
    [[nodiscard]] bool IsInGameplay() const { return static_cast<bool>(corouUsingWeapon); }
    // The hull material of planet i (the one whose "_SliceRange" glows), or null.
    [[nodiscard]] Material* SurfaceMaterial(int i) const;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    ~PlanetMgr() override;

  private:
    // The game manager (the world's GameMgr service), or null outside a started game.
    [[nodiscard]] GameMgr* gameMgr() const;
    [[nodiscard]] AudioMgr* audioMgr() const;
    [[nodiscard]] TweenManager& tweens() const;
    [[nodiscard]] PainterComponent* PainterOf(PaintType paintType) const;
    // Writes the mark's size into the painter it is about to use (even when nothing is painted).
    PainterComponent* SetPainter(PaintType paintType, float radiusSurface, float hardness);
    void CarveOnce(Vector3 centre, float radius, int voxelModify);
    void Mark(PainterComponent* painter, Vector3 centre, Vector3 hitPos);
    void ClearSurfacePaint(Transform& surface);
    void RaiseSwitchPlanet();
    // Puts the player's laser beam and its hum out.
    void HideLaser();
    // Ends a heating under way on the current planet and undoes its glow and fade.
    void EndHeating();
    void Explode();
    void StopRoutine(RoutineHandle& handle);
    [[nodiscard]] int Wrap(int i) const;
    // Tween callbacks check that the manager still lives before touching it.
    [[nodiscard]] std::function<bool()> AliveCheck();
};

}  // namespace velmora
