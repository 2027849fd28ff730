/*
 * Runs the planet through its two modes, the home carousel and play on one planet. BackToHome and
 * EnterGameplay each stop both coroutines before starting their own, so the carousel drag and the
 * weapon loop do not overlap. Entering play goes through SwitchPlanet and then ResetPlanet, which
 * rebuilds the voxel volume while currentPlanet still names the planet being left. Carousel slides
 * change currentPlanet alone and leave the volume untouched until play begins. Scene lookups may
 * yield null, so the methods test what they use.
 */
#include "game/planet/PlanetMgr.h"

#include <cmath>

#include "engine/ads/ads.h"
#include "engine/core/screen.h"
#include "engine/input/input.h"
#include "engine/input/pointer_over_ui.h"
#include "engine/scene/mesh_renderer.h"
#include "engine/tween/transform_tweens.h"
#include "game/objects/TransformUltil.h"
#include "game/services/AudioMgr.h"
#include "game/shell/GameConfig.h"
#include "game/shell/GameDataMgr.h"
#include "game/shell/GameEvents.h"
#include "game/shell/GameMgr.h"
#include "game/shell/GameSettings.h"
#include "game/shell/ResourceHolders.h"

namespace velmora {

namespace {
// The pitch goes on the camera rig's first child and the yaw on the rig itself. Each mode sets one
// and returns the other to identity, so neither angle leaks into the other mode.
constexpr Vector3 kHomeCameraPitch{15.0f, 0.0f, 0.0f};
constexpr Vector3 kPlayCameraYaw{0.0f, -30.0f, 0.0f};
// The idle spin of a planet at home: a slow tumble about its own axes, forever.
constexpr Vector3 kIdleSpin{-90.0f, 0.0f, -360.0f};
// Passed as the tween's duration, which carries a speed because the spin sets speedBased.
constexpr float kIdleSpinSpeed = 2.0f;
}  // namespace

PlanetMgr::~PlanetMgr() = default;

void PlanetMgr::OnDestroy() {
    // Clears the services only while they still point here, so a manager that has already been
    // superseded does not unregister its successor.
    if (world()->Service<PlanetMgr>() == this) {
        world()->SetService<PlanetMgr>(nullptr);
        world()->SetService<PlanetDamage>(nullptr);
    }
}

GameMgr* PlanetMgr::gameMgr() const {
    return world()->Service<GameMgr>();
}

AudioMgr* PlanetMgr::audioMgr() const {
    GameMgr* game = gameMgr();
    return game ? game->audioMgr.get() : nullptr;
}

void PlanetMgr::Awake() {
    world()->SetService<PlanetMgr>(this);
    world()->SetService<PlanetDamage>(this);
    world()->time().targetFrameRate = 90;
    // Without a Screen service the platform keeps its default, desktop, which decides how
    // isClickOverUI reads a press.
    if (const Screen* s = world()->Service<Screen>()) currentPlatform = s->platform;
    GetGameComponents();
    remainActionDestroy = GameConfig::MaxActionDestroy1Frame;
    // Every planet of the table needs its surface in the scene, or switching would reach past them.
    if (trContainSurface.Get() && MaxPlanet() > SurfaceCount()) {
        // MaxPlanet falls back to the surface count when there is no table, so only a real table
        // larger than the scene gets here, for example 10 planets against 9 surfaces.
        world()->log().Write("dataPlanet: the table has " + std::to_string(MaxPlanet()) +
                             " planets but the scene has " + std::to_string(SurfaceCount()) +
                             " planet surfaces");
        world()->RequestQuit(1);
    }
}

void PlanetMgr::Start() {
    BackToHome();
}

void PlanetMgr::Update() {
    // Refills the per-frame allowance of destroy actions, so whatever was spent in one frame does
    // not carry into the next.
    remainActionDestroy = GameConfig::MaxActionDestroy1Frame;
}

// Finds the planet's parts by object name below targetPlanet. A part that is not found leaves its
// field as it was, null at first, which is why later methods test these fields before use.
// Renaming one of these scene objects silently disconnects it.
void PlanetMgr::GetGameComponents() {
    if (GameObject* planet = targetPlanet.Get()) {
        Transform* root = &planet->transform();
        if (Transform* t = TransformUltil::FindTransformRecursive(root, "HullGenerator_Marching"))
            marchingCubes_Multi = t->gameObject()->GetComponent<MarchingCubesHullGenerator>();
        // One setting drives both hull reductions; without a settings service the generator keeps
        // its own values.
        if (const GameSettings* s = world()->Service<GameSettings>(); s && marchingCubes_Multi) {
            marchingCubes_Multi->cullHidden = s->leanHull;
            marchingCubes_Multi->simplify = s->leanHull;
        }
        if (Transform* t = TransformUltil::FindTransformRecursive(root, "WorldGenerator_Planet"))
            targetVolumeGenerator = t->gameObject()->GetComponent<VoxelVolumeGenerator>();
        if (Transform* t = TransformUltil::FindTransformRecursive(root, "go_fake_core"))
            go_core_fake = ObjectRef(t->gameObject());
    }
    // The weapon spawn point is the camera's first child, so the order of the camera's children
    // matters.
    if (Camera* cam = maincam.Get())
        if (Transform* spawn = cam->transform()->GetChild(0))
            trPointSpawnWeapon = ObjectRef(spawn->gameObject());
}

TweenManager& PlanetMgr::tweens() const {
    return *world()->Service<TweenManager>();
}

// Returns 0 once the container is gone, which turns every loop over the surfaces into a no-op.
int PlanetMgr::SurfaceCount() const {
    GameObject* c = trContainSurface.Get();
    return c ? c->transform().childCount() : 0;
}

Transform* PlanetMgr::Surface(int i) const {
    GameObject* c = trContainSurface.Get();
    if (!c || i < 0 || i >= c->transform().childCount()) return nullptr;
    return c->transform().GetChild(i);
}

// The data table decides when it holds a positive count; otherwise the scene's surfaces do.
int PlanetMgr::MaxPlanet() const {
    if (gameMgr() && gameMgr()->gameDataMgr && gameMgr()->gameDataMgr->maxPlanet > 0)
        return gameMgr()->gameDataMgr->maxPlanet;
    return SurfaceCount();
}

// Brings any index into the carousel's range, negative ones included, since % keeps the sign in
// C++. With 9 planets, -1 gives (-1 + 9) % 9 = 8 and 9 gives 0. The minimum of 1 avoids a division
// by zero when there are no planets.
int PlanetMgr::Wrap(int i) const {
    int n = std::max(1, MaxPlanet());
    return ((i % n) + n) % n;
}

Material* PlanetMgr::SurfaceMaterial(int i) const {
    MaterialMgr* mm = gameMgr() ? gameMgr()->materialMgr : nullptr;
    if (!mm || i < 0 || i >= static_cast<int>(mm->mat_surface_planet.size())) return nullptr;
    return mm->mat_surface_planet[static_cast<size_t>(i)].Get();
}

// Captures an object reference rather than this, so the check itself can run after the manager is
// destroyed.
std::function<bool()> PlanetMgr::AliveCheck() {
    ObjectRef self(gameObject());
    return [self] { return self.Get() != nullptr; };
}

// Clearing the handle matters as much as stopping the routine: IsInGameplay reads corouUsingWeapon
// as a yes or no.
void PlanetMgr::StopRoutine(RoutineHandle& handle) {
    if (handle) StopCoroutine(handle);
    handle = {};
}

void PlanetMgr::RaiseSwitchPlanet() {
    if (gameMgr() && gameMgr()->gameEvents) gameMgr()->gameEvents->onSwitchPlanet.Raise();
}

// Covers the surface and its direct children; paint on deeper descendants is not touched.
void PlanetMgr::ClearSurfacePaint(Transform& surface) {
    if (auto* p = surface.gameObject()->GetComponent<PaintableSurface>()) p->Clear();
    for (Transform* child : surface.children())
        if (auto* p = child->gameObject()->GetComponent<PaintableSurface>()) p->Clear();
}

// Kills both tweens first, so no later update overwrites the values restored below. The glow and
// colour are restored only if a heating had begun. It works on currentPlanet, so it must run
// before that index changes.
void PlanetMgr::EndHeating() {
    tweens().Kill(tweenAlphaSurface);
    tweens().Kill(tweenSliceRange);
    if (isHeating) {
        if (Material* m = SurfaceMaterial(currentPlanet);
            m && currentPlanet < static_cast<int>(initialSliceDefaultValue.size()))
            m->SetFloat("_SliceRange", initialSliceDefaultValue[static_cast<size_t>(currentPlanet)]);
        if (Transform* s = Surface(currentPlanet))
            if (auto* r = s->gameObject()->GetComponent<MeshRenderer>())
                r->material()->SetMainColor(Color(1, 1, 1, 1));
    }
    isHeating = false;
}

// Leaves play, or sets up the first screen when called from Start. The weapon and heating state is
// ended before the surfaces are laid out, and the current planet alone is left visible in the
// centre.
void PlanetMgr::BackToHome() {
    // The weapon loop stops here: a laser hold ends with it.
    HideLaser();
    isUsingWeapon = false;
    // A heating left running would blow up the carousel's planet and fade the next one.
    EndHeating();
    if (Camera* cam = maincam.Get()) cam->transform()->SetLocalPosition(kHomeCameraPos);
    // Hiding the volume also makes RaycastCoreShield's path without physics report no hit at home.
    if (targetVolumeGenerator) targetVolumeGenerator->gameObject()->SetActive(false);
    StopRoutine(corouUsingWeapon);
    // Restarting the drag loop drops any half-finished drag, because its press position and
    // sliding flag are locals of the coroutine.
    StopRoutine(corouSlidePlanet);
    corouSlidePlanet = StartCoroutine(ieCheckSlidePlanet());
    if (GameObject* rig = trContainCam.Get()) {
        rig->transform().SetLocalRotation(kQuaternionIdentity);
        if (Transform* pitch = rig->transform().GetChild(0)) pitch->SetLocalRotation(Euler(kHomeCameraPitch));
    }
    // Hidden surfaces get the spin too, so a neighbour that a drag reveals is already turning.
    // EnterGameplay kills these endless tweens.
    for (int i = 0; i < SurfaceCount(); ++i) {
        Transform* s = Surface(i);
        s->gameObject()->SetActive(i == currentPlanet);
        s->SetLocalRotation(Euler(def_Euler_Surface));
        DOLocalRotate(tweens(), *s, kIdleSpin, RotateMode::LocalAxisAdd,
                      TweenDef{.duration = kIdleSpinSpeed,
                               .speedBased = true,
                               .ease = Ease::Linear,
                               .loops = kInfiniteLoops,
                               .loopType = LoopType::Restart});
    }
    if (Transform* centre = Surface(currentPlanet)) {
        centre->SetPosition(posCenter);
        centre->SetLocalScale(scalePlanetCenter);
    }
    // The fake core is shown at home and hidden in play, where the voxel volume takes its place.
    if (GameObject* core = go_core_fake.Get()) core->SetActive(true);
    for (int i = 0; i < SurfaceCount(); ++i) ClearSurfacePaint(*Surface(i));
    RaiseSwitchPlanet();
}

// Starts play on currentPlanet: the weapon loop replaces the drag loop, and the volume is
// activated before SwitchPlanet regenerates it.
void PlanetMgr::EnterGameplay() {
    isHeating = false;
    if (Camera* cam = maincam.Get()) cam->transform()->SetLocalPosition(kPlayCameraPos);
    StopRoutine(corouUsingWeapon);
    StopRoutine(corouSlidePlanet);
    corouUsingWeapon = StartCoroutine(ieCheckUsingWeapon());
    if (targetVolumeGenerator) targetVolumeGenerator->gameObject()->SetActive(true);
    SwitchPlanet(currentPlanet);
    if (Transform* centre = Surface(currentPlanet)) {
        KillTweens(tweens(), *centre);
        centre->SetPosition(posCenter);
        centre->SetLocalScale(scalePlanetCenter);
    }
    if (GameObject* core = go_core_fake.Get()) core->SetActive(false);
    // SwitchPlanet stops the spin of the chosen surface only. The others would go on spinning
    // while hidden, and BackToHome would then add a second spin on top.
    for (int i = 0; i < SurfaceCount(); ++i) {
        Transform* s = Surface(i);
        KillTweens(tweens(), *s);
        s->SetLocalRotation(Euler(def_Euler_Surface));
    }
}

// Shows one surface at rest in the centre, gives the hull that planet's material and resets the
// volume. An index with no surface hides them all.
void PlanetMgr::SwitchPlanet(int _index) {
    for (int i = 0; i < SurfaceCount(); ++i) {
        Transform* s = Surface(i);
        if (i == _index) {
            s->gameObject()->SetActive(true);
            KillTweens(tweens(), *s);
            s->SetLocalRotation(Euler(def_Euler_Surface));
            s->SetLocalScale(scalePlanetCenter);
            s->SetLocalPosition(posCenter);
        } else if (s->gameObject()->activeSelf()) {
            s->gameObject()->SetActive(false);
        }
    }
    // The material is set before ResetPlanet, so the hull generated there already has the new
    // planet's look.
    MaterialMgr* mm = gameMgr() ? gameMgr()->materialMgr : nullptr;
    if (marchingCubes_Multi && mm && _index >= 0 && _index < static_cast<int>(mm->mat_surface_planet.size()))
        marchingCubes_Multi->SetVoxelMaterial(mm->mat_surface_planet[static_cast<size_t>(_index)].asset);
    ResetPlanet(_index);
    // Only now: the reset has just undone the heating fade of the planet being left.
    currentPlanet = _index;
}

// Restores a planet to its undamaged state, for a switch as well as for a restart of the same
// planet. Cleanup of the old state comes first, then the voxel data, and the new hull is generated
// last from that data.
void PlanetMgr::ResetPlanet(int _index) {
    // A laser hold ends with the planet it burnt; the next press starts a new one.
    HideLaser();
    isUsingWeapon = false;
    // Drilling coroutines compare this count with the one they started with, so raising it ends
    // those still running at their next step.
    ++planetResets;
    // A heating under way would otherwise still blow up the fresh planet when its glow completes.
    tweens().Kill(tweenAlphaSurface);
    tweens().Kill(tweenSliceRange);
    // Explode parks the planet far away at 500 on each axis; this brings it back to the origin.
    if (GameObject* planet = targetPlanet.Get()) planet->transform().SetPosition(Vector3{0.0f});
    isHeating = false;
    if (Transform* s = Surface(_index)) ClearSurfacePaint(*s);
    // The meshes and voxels are emptied of the old damage here, but Generate waits until the slice
    // value is back at its default.
    if (targetVolumeGenerator) {
        targetVolumeGenerator->ClearRestrictions();
        targetVolumeGenerator->ClearMeshes();
        targetVolumeGenerator->ResetVoxelData();
    }
    if (Material* m = SurfaceMaterial(_index);
        m && _index < static_cast<int>(initialSliceDefaultValue.size()))
        m->SetFloat("_SliceRange", initialSliceDefaultValue[static_cast<size_t>(_index)]);
    // During a switch currentPlanet still names the planet being left, so its heating fade is
    // undone here; on a plain reset it is the same planet.
    if (Transform* left = Surface(currentPlanet))
        if (auto* r = left->gameObject()->GetComponent<MeshRenderer>())
            r->material()->SetMainColor(Color(1, 1, 1, 1));
    if (targetVolumeGenerator) targetVolumeGenerator->Generate();
    // Every cool-down counts from its mark, so the lowest float makes all weapons ready at once,
    // whatever the clock says.
    std::fill(last_mark_spawns.begin(), last_mark_spawns.end(), kReadyMark);
    RaiseSwitchPlanet();
    if (GameObject* rig = trContainCam.Get()) {
        rig->transform().SetLocalRotation(Euler(kPlayCameraYaw));
        if (Transform* pitch = rig->transform().GetChild(0)) pitch->SetLocalRotation(kQuaternionIdentity);
    }
}

// Animates the current planet out and its neighbour in. With the positions kept, as after a drag,
// the tweens continue from where the finger left the planets; otherwise both are first placed at
// their starting points. Does nothing if either surface is missing.
void PlanetMgr::SlidePlanet(int _currentPlanet, bool isSlideForward, bool _iskeepcurrentPos) {
    Transform* current = Surface(_currentPlanet);
    // Forward means the lower index: from planet 0 of 9 it wraps to 8.
    int nextIndex = Wrap(isSlideForward ? _currentPlanet - 1 : _currentPlanet + 1);
    Transform* next = Surface(nextIndex);
    if (!current || !next) return;
    isSlidingPlanet = true;
    TweenDef slide{.duration = kSlideTime, .ease = Ease::OutSine};
    // Forward brings the left neighbour in and sends the centre off to the right; backward mirrors it.
    Vector3 nextFrom = isSlideForward ? posLeft : posRight;
    Vector3 currentTo = isSlideForward ? posRight : posLeft;
    if (!_iskeepcurrentPos) {
        next->SetLocalPosition(nextFrom);
        current->SetLocalPosition(posCenter);
    }
    DOLocalMove(tweens(), *next, posCenter, slide);
    DOLocalMove(tweens(), *current, currentTo, slide);
    // The index moves on at once, not when the animation ends, so listeners told right after the
    // slide starts already see the new planet.
    currentPlanet = nextIndex;
    if (!_iskeepcurrentPos) {
        next->SetLocalScale(scalePlanetLeftRight);
        current->SetLocalScale(scalePlanetCenter);
    }
    DOScale(tweens(), *next, scalePlanetCenter, slide);
    TweenDef last = slide;
    ObjectRef self(gameObject());
    // Cleared only when the last tween completes, so a new drag cannot begin while the planets are
    // still moving. The reference is tested before this is touched.
    last.onComplete = [self, this] {
        if (self.Get()) isSlidingPlanet = false;
    };
    DOScale(tweens(), *current, scalePlanetLeftRight, last);
    for (int i = 0; i < SurfaceCount(); ++i) {
        Transform* s = Surface(i);
        s->gameObject()->SetActive(s == next || s == current);
    }
}

// The entry point for slides of the current planet. The callback runs after the slide has been set
// up, and not at all while the carousel is held.
void PlanetMgr::SlidePlanet(bool isSlideForward, bool iskeepCurrentPos) {
    if (holdCarousel) return;
    SlidePlanet(currentPlanet, isSlideForward, iskeepCurrentPos);
    if (onSlidePlanet) onSlidePlanet(isSlideForward);
}

// Follows one drag from press to release, a step per frame. The press places the neighbours,
// holding blends the three planets between their resting places, and the release either slides on
// or snaps back.
Routine PlanetMgr::ieCheckSlidePlanet() {
    Vector2 pressPos{0.0f};
    bool sliding = false;
    float deltaX = 0.0f;
    Transform* left = nullptr;
    Transform* right = nullptr;
    Transform* centre = nullptr;
    for (;;) {
        const Input* input = world()->Service<Input>();
        // A new drag needs a press free of the UI and no slide under way, since the placement
        // below would fight the slide's tweens.
        if (input && input->PointerDownThisFrame() && isClickOverUI() && !isSlidingPlanet && !holdCarousel) {
            pressPos = input->PointerPosition();
            sliding = true;
            // A click released in the frame it was pressed never moved: it must not reuse an old drag.
            deltaX = 0.0f;
            centre = Surface(currentPlanet);
            left = Surface(Wrap(currentPlanet - 1));
            right = Surface(Wrap(currentPlanet + 1));
            if (centre && left && right) {
                left->SetPosition(posLeft);
                left->SetLocalScale(scalePlanetLeftRight);
                right->SetPosition(posRight);
                right->SetLocalScale(scalePlanetLeftRight);
                centre->SetPosition(posCenter);
                centre->SetLocalScale(scalePlanetCenter);
                for (int i = 0; i < SurfaceCount(); ++i) {
                    Transform* s = Surface(i);
                    s->gameObject()->SetActive(s == left || s == right || s == centre);
                }
            } else {
                // Without all three surfaces the drag is dropped, so the steps below can use the
                // pointers unchecked.
                sliding = false;
            }
        }
        if (input && sliding && input->PointerHeld()) {
            // A signed fraction of a full slide: 300 pixels to the right give 0.2. A positive
            // value draws the left neighbour in, a negative one the right.
            deltaX = (input->PointerPosition().x - pressPos.x) / kDragPixels;
            if (deltaX > 0.0f) {
                float t = Clamp(deltaX, 0.0f, 1.0f);
                centre->SetLocalScale(Lerp(scalePlanetCenter, scalePlanetLeftRight, t));
                centre->SetPosition(Lerp(posCenter, posRight, t));
                left->SetLocalScale(Lerp(scalePlanetLeftRight, scalePlanetCenter, t));
                left->SetPosition(Lerp(posLeft, posCenter, t));
            } else {
                float t = Clamp(-deltaX, 0.0f, 1.0f);
                centre->SetLocalScale(Lerp(scalePlanetCenter, scalePlanetLeftRight, t));
                centre->SetPosition(Lerp(posCenter, posLeft, t));
                right->SetLocalScale(Lerp(scalePlanetLeftRight, scalePlanetCenter, t));
                right->SetPosition(Lerp(posRight, posCenter, t));
            }
        }
        if (input && input->PointerUpThisFrame() && sliding) {
            // The threshold of 0.23 equals 345 pixels, so a 300 pixel drag returns all three
            // planets to rest and a 450 pixel drag (0.3) slides.
            if (std::fabs(deltaX) < kDragSlideThreshold) {
                TweenDef back{.duration = kSlideTime, .ease = Ease::Linear};
                DOMove(tweens(), *centre, posCenter, back);
                DOScale(tweens(), *centre, scalePlanetCenter, back);
                DOMove(tweens(), *left, posLeft, back);
                DOMove(tweens(), *right, posRight, back);
                DOScale(tweens(), *left, scalePlanetLeftRight, back);
                DOScale(tweens(), *right, scalePlanetLeftRight, back);
            } else {
                // A drag to the right slides forward, matching the neighbour already drawn in. The
                // positions are kept so the planets do not jump back first.
                SlidePlanet(deltaX > 0.0f, true);
            }
        }
        // Runs after the release was handled, which still needed the flag.
        if (input && input->PointerUpThisFrame()) sliding = false;
        co_await NextFrame{};
    }
}

// Ads are tested first, then the UI. Desktop asks about the mouse; other platforms need exactly
// one touch, with its finger off the UI, so a second finger or no touch gives false.
bool PlanetMgr::isClickOverUI() const {
    const Input* input = world()->Service<Input>();
    const PointerOverUI* ui = world()->Service<PointerOverUI>();
    // An ad on the screen takes the press: a full-screen one wherever it is, the banner on its strip.
    if (const AdSdk* ads = world()->Service<AdSdk>();
        ads &&
        (ads->IsFullScreenAdShowing() || (input && ads->BannerRect().Contains(input->PointerPosition()))))
        return false;
    if (input && input->TouchCount() == 1) {
        if (currentPlatform == Screen::kPlatformDesktop) return !IsMouseOverUI(ui);
        if (!IsFingerOverUI(ui, input->GetTouch(0).fingerId)) return true;
    }
    if (currentPlatform == Screen::kPlatformDesktop) return !IsMouseOverUI(ui);
    return false;
}

}  // namespace velmora
