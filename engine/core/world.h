#pragma once
// The world: every scene object, the frame loop and the services behaviours reach through their
// object (time, random, log, main-thread queue, wall-clock timers, timed routines, and the areas
// registered with SetService: tweens, physics, input, renderer, resources...).
//
// One frame, in order:
//   Input phase (window events or the replay; main-thread queue; scene loads that finished),
//   Physics phase, Start then Update of behaviours (in the order they were enabled), timed
//   routines, Tweens phase, LateUpdate, Hulls phase (finished rebuilds swapped in), Render phase,
//   end-of-frame routines.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/main_thread_queue.h"
#include "engine/core/random.h"
#include "engine/core/routine_scheduler.h"
#include "engine/core/slot_pool.h"
#include "engine/core/time.h"
#include "engine/core/wall_clock_timers.h"

namespace velmora {

enum class FramePhase { Input, Physics, Tweens, Hulls, Render };

// A scene load in progress; done once the new scene has replaced the old one.
struct AsyncOperation {
    bool isDone = false;
    float progress = 0.0f;
    std::string sceneName;
};

struct WorldOptions {
    std::uint64_t seed = 1;
    // Wall-clock delays follow the frame clock instead of the real clock (headless runs, tests).
    bool virtualClock = true;
};

class World {
  public:
    explicit World(WorldOptions options = {});
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    Time& time() { return time_; }
    Random& random() { return random_; }
    Log& log() { return log_; }
    MainThreadQueue& mainThread() { return mainThread_; }
    WallClockTimers& timers() { return *timers_; }
    RoutineScheduler& routines() { return routines_; }

    // A new shown object at the root of the current scene (or under parent).
    GameObject* CreateObject(std::string name, Transform* parent = nullptr);
    // A new object in template storage: never active, never updated; cloned by Instantiate.
    GameObject* CreateTemplateObject(std::string name, Transform* parent = nullptr);
    // Destroys the object and its descendants now: disable and destroy handlers run, and every
    // handle to them reads as gone from here on.
    void Destroy(GameObject* object);
    [[nodiscard]] GameObject* Resolve(ObjectHandle handle) const;

    // Clones a template or a live object with its whole tree. Descendants keep their names; the
    // clone copies the source's active flag; creation and enable handlers of a shown clone run
    // inside this call, after the pose and parent are set.
    GameObject* Instantiate(GameObject* source);
    GameObject* Instantiate(GameObject* source, Vector3 position, Quaternion rotation,
                            Transform* parent = nullptr);
    GameObject* Instantiate(GameObject* source, Transform* parent);
    // A copy of source kept in template storage (used to build templates out of other templates).
    GameObject* CloneAsTemplate(GameObject* source, Transform* templateParent = nullptr);

    // Keeps the object's tree alive across scene changes.
    void DontDestroyOnLoad(GameObject* object);
    // The first shown object with this exact name; hidden ones are not found.
    [[nodiscard]] GameObject* Find(std::string_view name) const;
    [[nodiscard]] std::vector<GameObject*> RootObjects() const;
    [[nodiscard]] std::vector<GameObject*> AllObjects(bool includeTemplates = false) const;

    // Scenes. The loader builds a scene's root objects as template objects and hands them to
    // AdoptScene, which brings them to life in start-up order.
    using SceneLoader = std::function<void(World&, const std::string& name)>;
    void SetSceneLoader(SceneLoader loader) { sceneLoader_ = std::move(loader); }
    // Replaces the current scene now. A loader that throws leaves the scene empty, writes the error
    // to the log and asks the game to quit with exit code 1.
    void LoadScene(const std::string& name);
    // Replaces the current scene at the start of the next frame.
    std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name);
    void AdoptScene(const std::vector<GameObject*>& roots);
    [[nodiscard]] const std::string& activeSceneName() const { return activeSceneName_; }
    // The error of the last scene load that failed (empty while none has).
    [[nodiscard]] const std::string& sceneLoadError() const { return sceneLoadError_; }

    // Frame systems of the other areas, run in their phase in the order added.
    void AddSystem(FramePhase phase, std::function<void()> system);
    // Runs one frame of `unscaledDt` real seconds.
    void Step(float unscaledDt);
    // Asks the app to end the run (a start-up that could not finish, a quit key).
    void RequestQuit(int exitCode) {
        quitRequested_ = true;
        exitCode_ = exitCode;
    }
    [[nodiscard]] bool quitRequested() const { return quitRequested_; }
    [[nodiscard]] int exitCode() const { return exitCode_; }
    // Runs a behaviour's handler (or a system's step). Whatever it throws, a std::exception or
    // anything else, is caught, logged at Error as "<what> failed: <reason>" and counted, and the
    // frame goes on. Returns false when it threw.
    bool Guard(const char* what, const std::function<void()>& fn);
    // How many handlers threw.
    [[nodiscard]] int handlerFailures() const { return handlerFailures_; }

    template <class T>
    void SetService(T* service) {
        services_[typeid(T)] = service;
    }
    // Keeps an object alive as long as the world (released after every scene object is gone).
    void KeepAlive(std::shared_ptr<void> object) { kept_.push_back(std::move(object)); }
    template <class T>
    [[nodiscard]] T* Service() const {
        auto it = services_.find(typeid(T));
        return it == services_.end() ? nullptr : static_cast<T*>(it->second);
    }

    // Engine internals used by GameObject, Transform and Component.
    void OnActiveChanged(GameObject* object);
    void OnParentChanged(GameObject* object, bool wasActive);
    void OnComponentAttached(GameObject* object, Component* component);
    void OnComponentEnabledChanged(Component* component);

  private:
    GameObject* NewObject(std::string name, bool asTemplate, Transform* parent);
    void Register(std::unique_ptr<GameObject> object);
    bool ShouldBeActive(const GameObject* o) const;
    void Activate(const std::vector<GameObject*>& roots, bool sortByExecutionOrder);
    void Deactivate(GameObject* root);
    void EnableComponent(Component* c);
    void DisableComponent(Component* c);
    void SetSceneRecursive(GameObject* o, int scene);
    void RunStarts();
    void RunUpdates(bool late);
    void ProcessSceneLoad();
    GameObject* CloneTree(GameObject* source, Transform* parent);

    WorldOptions options_;
    Time time_;
    Random random_;
    Log log_;
    MainThreadQueue mainThread_;
    std::unique_ptr<WallClockTimers> timers_;
    RoutineScheduler routines_;

    SlotPool<ObjectTag, GameObject> objects_;
    std::vector<std::unique_ptr<GameObject>> graveyard_;

    std::vector<Component*> updateList_;
    std::vector<Component*> pendingStart_;
    bool updateListDirty_ = false;

    int activeScene_ = 1;
    int nextScene_ = 2;
    std::string activeSceneName_;
    SceneLoader sceneLoader_;
    std::shared_ptr<AsyncOperation> pendingLoad_;

    std::vector<std::pair<FramePhase, std::function<void()>>> systems_;
    std::unordered_map<std::type_index, void*> services_;
    std::vector<std::shared_ptr<void>> kept_;
    int handlerFailures_ = 0;
    bool quitRequested_ = false;
    int exitCode_ = 0;
    std::string sceneLoadError_;

  public:
    static constexpr int kPersistentScene = -1;
    static constexpr int kTemplateScene = 0;
};

}  // namespace velmora
