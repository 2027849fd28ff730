/*
 * Keeps the scene's objects, wakes and puts to sleep their components, and runs the frame. New
 * objects enter a slot pool; Activate and Deactivate set the hierarchy flags, call the handlers,
 * and feed the update list and start queue that Step works through. Cloning first builds the whole
 * copy as a dormant template, and AdoptScene then makes it live. Destroy runs the handlers at once
 * but parks the memory in the graveyard until the end of a Step, so pointers collected earlier in
 * the frame can still be read. Component handlers run through Guard, so one that throws does not
 * break these loops.
 */
#include "engine/core/world.h"

#include <algorithm>
#include <exception>
#include <unordered_map>

namespace velmora {

// Members are built in the order the class declares them: mainThread_ must stay declared before
// timers_, and time_ and log_ before routines_, because the later ones receive the earlier ones
// here.
World::World(WorldOptions options)
    : options_(options),
      random_(options.seed),
      timers_(std::make_unique<WallClockTimers>(
          mainThread_, options.virtualClock ? WallClockTimers::Mode::Virtual : WallClockTimers::Mode::Real)),
      routines_(time_, log_) {}

// RootObjects returns a snapshot, so Destroy can empty pool slots during the loop. A root already
// destroyed by another root's handler still sits in the graveyard, and Destroy ignores it.
World::~World() {
    // Tear down scene objects first (their handlers may still reach services), then templates.
    for (auto* root : RootObjects()) Destroy(root);
    // Only template roots are picked, since Destroy takes their descendants along. The slot is
    // looked up afresh each round because earlier rounds empty some.
    for (std::uint32_t i = 0; i < objects_.capacity(); ++i)
        if (GameObject* o = objects_.At(i); o && o->isTemplate_ && !o->transform_.parent_) Destroy(o);
    graveyard_.clear();
    objects_.Clear();
}

bool World::Guard(const char* what, const std::function<void()>& fn) {
    try {
        fn();
        return true;
    } catch (const std::exception& e) {
        ++handlerFailures_;
        log_.Write(LogLevel::Error, std::string(what) + " failed: " + e.what());
    } catch (...) {
        ++handlerFailures_;
        log_.Write(LogLevel::Error, std::string(what) + " failed: unknown exception");
    }
    return false;
}

GameObject* World::NewObject(std::string name, bool asTemplate, Transform* parent) {
    auto obj = std::make_unique<GameObject>(this, std::move(name));
    GameObject* raw = obj.get();
    raw->isTemplate_ = asTemplate;
    raw->scene_ = asTemplate ? kTemplateScene : activeScene_;
    Register(std::move(obj));
    if (parent) {
        raw->transform_.parent_ = parent;
        parent->children_.push_back(&raw->transform_);
        // The parent wins over asTemplate: an object created as live under a template parent
        // becomes a template too.
        raw->scene_ = parent->gameObject()->scene_;
        raw->isTemplate_ = parent->gameObject()->isTemplate_;
    }
    // Only the flag is set and no handler runs; components attached later find it set and wake in
    // OnComponentAttached.
    if (ShouldBeActive(raw)) raw->activeInHierarchy_ = true;
    return raw;
}

void World::Register(std::unique_ptr<GameObject> object) {
    GameObject* raw = object.get();
    // The handle is stored on the object because Destroy needs it to take ownership back out of
    // the pool.
    raw->handle_ = objects_.Add(std::move(object));
}

GameObject* World::CreateObject(std::string name, Transform* parent) {
    return NewObject(std::move(name), false, parent);
}

GameObject* World::CreateTemplateObject(std::string name, Transform* parent) {
    return NewObject(std::move(name), true, parent);
}

GameObject* World::Resolve(ObjectHandle h) const {
    const GameObject* o = objects_.Get(h);
    return o && !o->destroyed_ ? const_cast<GameObject*>(o) : nullptr;
}

// Looks one level up only: the parent's activeInHierarchy_ already sums up its own ancestors.
// Flags must therefore be updated from parent to child.
bool World::ShouldBeActive(const GameObject* o) const {
    if (!o->activeSelf_ || o->isTemplate_ || o->destroyed_) return false;
    const Transform* p = o->transform_.parent_;
    return !p || p->gameObject()->activeInHierarchy_;
}

namespace {
void CollectPreOrder(GameObject* o, std::vector<GameObject*>& out) {
    out.push_back(o);
    for (auto* c : o->transform().children()) CollectPreOrder(c->gameObject(), out);
}
}  // namespace

void World::Activate(const std::vector<GameObject*>& roots, bool sortByExecutionOrder) {
    // Mark every subtree first so handlers see a consistent hierarchy, then dispatch.
    std::vector<GameObject*> objects;
    std::function<void(GameObject*)> mark = [&](GameObject* o) {
        if (!ShouldBeActive(o)) return;  // stays hidden, and so does its subtree
        // Set before going down to the children, whose own ShouldBeActive test reads this flag.
        o->activeInHierarchy_ = true;
        objects.push_back(o);
        for (auto* c : o->transform_.children_) mark(c->gameObject());
    };
    for (auto* root : roots)
        if (ShouldBeActive(root)) mark(root);
    std::vector<Component*> comps;
    for (auto* o : objects)
        for (auto& c : o->components_) comps.push_back(c.get());
    // The stable sort keeps tree order among equals: orders 0, -10, 0 run as the -10 first, then
    // the two zeros as they stood.
    if (sortByExecutionOrder)
        std::stable_sort(comps.begin(), comps.end(), [](Component* a, Component* b) {
            return a->Type().executionOrder < b->Type().executionOrder;
        });
    for (Component* c : comps) {
        GameObject* o = c->gameObject_;
        // A handler that ran earlier in this loop may have destroyed or hidden this object.
        if (o->destroyed_ || !o->activeInHierarchy_) continue;
        if (!c->awoken_) {
            // Set before the call, so that a nested activation from inside Awake does not wake the
            // component twice.
            c->awoken_ = true;
            Guard("Awake", [&] { c->Awake(); });
            if (o->destroyed_ || !o->activeInHierarchy_) continue;
        }
        // enabledNow_ is tested as well, because a handler may already have led to this component
        // being enabled.
        if (c->enabled_ && !c->enabledNow_) EnableComponent(c);
    }
}

void World::Deactivate(GameObject* root) {
    std::vector<GameObject*> objects;
    std::function<void(GameObject*)> collect = [&](GameObject* o) {
        // An inactive object has no active descendants, so the whole branch can be skipped.
        if (!o->activeInHierarchy_) return;
        o->activeInHierarchy_ = false;
        objects.push_back(o);
        for (auto* c : o->transform_.children_) collect(c->gameObject());
    };
    collect(root);
    for (auto* o : objects)
        for (size_t i = 0; i < o->components_.size(); ++i) {
            // Fetched by index with the size read anew each round, so the loop survives an
            // OnDisable that attaches a component.
            Component* c = o->components_[i].get();
            if (c->enabledNow_) DisableComponent(c);
        }
}

// All bookkeeping is finished before OnEnable runs, so a handler that disables the component again
// finds a valid slot to clear.
void World::EnableComponent(Component* c) {
    c->enabledNow_ = true;
    c->updateSlot_ = static_cast<int>(updateList_.size());
    updateList_.push_back(c);
    // Start runs once in a component's life. startQueued_ keeps a component that is disabled and
    // enabled again before its Start from being queued twice.
    if (!c->started_ && !c->startQueued_) {
        c->startQueued_ = true;
        pendingStart_.push_back(c);
    }
    Guard("OnEnable", [&] { c->OnEnable(); });
}

void World::DisableComponent(Component* c) {
    c->enabledNow_ = false;
    if (c->updateSlot_ >= 0 && c->updateSlot_ < static_cast<int>(updateList_.size()) &&
        updateList_[c->updateSlot_] == c) {
        // The slot is blanked, not erased: RunUpdates may be walking the list by index, and the
        // other components' updateSlot_ values must stay right. Step closes the gaps at the end of
        // the frame.
        updateList_[c->updateSlot_] = nullptr;
        updateListDirty_ = true;
    }
    c->updateSlot_ = -1;
    Guard("OnDisable", [&] { c->OnDisable(); });
    // Comes after OnDisable, so routines started by that handler are stopped too.
    routines_.StopAllOwnedBy(c);
}

// Expects activeSelf_ to hold its new value already. Under a hidden parent, switching on does
// nothing yet; the parent's own activation reaches this object later.
void World::OnActiveChanged(GameObject* o) {
    if (o->activeSelf_) {
        if (ShouldBeActive(o)) Activate({o}, false);
    } else if (o->activeInHierarchy_) {
        Deactivate(o);
    }
}

// The caller passes wasActive as it was before the move, while ShouldBeActive judges the new
// parent.
void World::OnParentChanged(GameObject* o, bool wasActive) {
    bool now = ShouldBeActive(o);
    if (now && !wasActive) {
        o->activeInHierarchy_ = false;
        Activate({o}, false);
    } else if (!now && wasActive) {
        // Deactivate returns at once on an object whose flag is false, so the flag must read true
        // here.
        o->activeInHierarchy_ = true;
        Deactivate(o);
    }
    // An object moved to the root has no parent to take a scene from and keeps the one it had.
    Transform* p = o->transform_.parent_;
    if (p) SetSceneRecursive(o, p->gameObject()->scene_);
}

void World::OnComponentAttached(GameObject* o, Component* c) {
    // On a hidden object the component waits, and Activate wakes it when the object is shown.
    if (!o->activeInHierarchy_) return;
    c->awoken_ = true;
    Guard("Awake", [&] { c->Awake(); });
    if (c->enabled_ && !c->enabledNow_ && o->activeInHierarchy_) EnableComponent(c);
}

void World::OnComponentEnabledChanged(Component* c) {
    GameObject* o = c->gameObject_;
    if (!o || !o->activeInHierarchy_) return;
    if (c->enabled_ && !c->enabledNow_) {
        if (!c->awoken_) {
            c->awoken_ = true;
            Guard("Awake", [&] { c->Awake(); });
        }
        EnableComponent(c);
    } else if (!c->enabled_ && c->enabledNow_) {
        // The same steps as DisableComponent, except that the component's routines are not stopped
        // here.
        c->enabledNow_ = false;
        if (c->updateSlot_ >= 0 && updateList_[c->updateSlot_] == c) {
            updateList_[c->updateSlot_] = nullptr;
            updateListDirty_ = true;
        }
        c->updateSlot_ = -1;
        Guard("OnDisable", [&] { c->OnDisable(); });
    }
}

void World::SetSceneRecursive(GameObject* o, int scene) {
    o->scene_ = scene;
    for (auto* c : o->transform_.children_) SetSceneRecursive(c->gameObject(), scene);
}

void World::Destroy(GameObject* o) {
    if (!o || o->destroyed_) return;
    // Runs while the tree is still whole, so OnDisable comes before OnDestroy. The tree is
    // collected afterwards and reflects changes those handlers made.
    if (o->activeInHierarchy_) Deactivate(o);
    std::vector<GameObject*> tree;
    CollectPreOrder(o, tree);
    for (auto* t : tree) {
        for (auto& c : t->components_) {
            // A component that never had Awake gets no OnDestroy.
            if (c->awoken_) Guard("OnDestroy", [&] { c->OnDestroy(); });
            routines_.StopAllOwnedBy(c.get());
            if (c->startQueued_) std::erase(pendingStart_, c.get());
            // RunStarts moves the queue into a local list that the erase above cannot reach; the
            // cleared flag is what makes it skip this component.
            c->startQueued_ = false;
        }
    }
    // Detach from the parent so the rest of the tree never sees it again.
    if (Transform* p = o->transform_.parent_) {
        std::erase(p->children_, &o->transform_);
        o->transform_.parent_ = nullptr;
    }
    for (auto* t : tree) {
        t->destroyed_ = true;
        // Ownership moves from the pool to the graveyard, so the handle goes stale now while the
        // memory lasts until the graveyard is cleared.
        graveyard_.push_back(objects_.Take(t->handle_));
    }
}

// Works in two passes: copy the tree while recording which original became which copy, then
// redirect the component fields through those maps. The copies are templates, so no Awake or
// OnEnable sees a half-built tree.
GameObject* World::CloneTree(GameObject* source, Transform* parent) {
    std::unordered_map<const GameObject*, GameObject*> objectMap;
    std::unordered_map<const Component*, Component*> componentMap;
    std::function<GameObject*(GameObject*, Transform*)> copy = [&](GameObject* src, Transform* par) {
        GameObject* dst = NewObject(src->name_, true, nullptr);
        if (par) {
            dst->transform_.parent_ = par;
            par->children_.push_back(&dst->transform_);
        }
        dst->tag_ = src->tag_;
        dst->layer_ = src->layer_;
        dst->activeSelf_ = src->activeSelf_;
        dst->transform_.localPosition_ = src->transform_.localPosition_;
        dst->transform_.localRotation_ = src->transform_.localRotation_;
        dst->transform_.localScale_ = src->transform_.localScale_;
        objectMap[src] = dst;
        for (auto& c : src->components_) {
            auto clone = c->Clone();
            // A component whose Clone gives nothing is left out of the copy, and lookups for it in
            // the map return null.
            if (!clone) continue;
            clone->gameObject_ = dst;
            componentMap[c.get()] = clone.get();
            dst->components_.push_back(std::move(clone));
        }
        for (auto* child : src->transform_.children_) copy(child->gameObject(), &dst->transform_);
        return dst;
    };
    GameObject* root = copy(source, parent);

    // References that pointed inside the source tree now point inside the copy.
    struct Remapper : RefRemapper {
        std::unordered_map<const GameObject*, GameObject*>* objects;
        std::unordered_map<const Component*, Component*>* comps;
        // Null means the target lies outside the copied tree; the field's own remap function
        // decides what to do with that.
        GameObject* Map(GameObject* o) const override {
            auto it = objects->find(o);
            return it == objects->end() ? nullptr : it->second;
        }
        Component* Map(Component* c) const override {
            auto it = comps->find(c);
            return it == comps->end() ? nullptr : it->second;
        }
    } remap;
    remap.objects = &objectMap;
    remap.comps = &componentMap;
    // Must wait until the whole tree is copied, because a field may point at an object that is
    // copied later than its owner.
    for (auto& [src, dst] : componentMap)
        for (auto& b : dst->Type().fields)
            if (b.field->remap) b.field->remap(b.self(dst), remap);
    return root;
}

GameObject* World::Instantiate(GameObject* source) {
    if (!source || source->destroyed_) return nullptr;
    GameObject* root = CloneTree(source, nullptr);
    AdoptScene({root});
    return root;
}

GameObject* World::Instantiate(GameObject* source, Vector3 position, Quaternion rotation, Transform* parent) {
    if (!source || source->destroyed_) return nullptr;
    GameObject* root = CloneTree(source, nullptr);
    if (parent) {
        // Linked by hand, without OnParentChanged: the clone is still a template, so there is no
        // active state to update yet.
        root->transform_.parent_ = parent;
        parent->children_.push_back(&root->transform_);
    }
    root->transform_.SetPosition(position);
    root->transform_.SetRotation(rotation);
    // AdoptScene would clear the template flag, so a clone placed under a template parent stops
    // here and stays dormant.
    if (parent && parent->gameObject()->isTemplate_) return root;
    AdoptScene({root});
    return root;
}

// Sets no pose: the clone keeps the local position, rotation and scale copied from the source, now
// relative to the parent.
GameObject* World::Instantiate(GameObject* source, Transform* parent) {
    if (!source || source->destroyed_) return nullptr;
    GameObject* root = CloneTree(source, nullptr);
    if (parent) {
        root->transform_.parent_ = parent;
        parent->children_.push_back(&root->transform_);
        if (parent->gameObject()->isTemplate_) return root;
    }
    AdoptScene({root});
    return root;
}

GameObject* World::CloneAsTemplate(GameObject* source, Transform* templateParent) {
    if (!source || source->destroyed_) return nullptr;
    return CloneTree(source, templateParent);
}

void World::AdoptScene(const std::vector<GameObject*>& roots) {
    for (auto* root : roots) {
        Transform* p = root->transform_.parent_;
        int scene = p ? p->gameObject()->scene_ : activeScene_;
        std::function<void(GameObject*)> adopt = [&](GameObject* o) {
            // Must be cleared across the tree before Activate, since ShouldBeActive rejects
            // templates.
            o->isTemplate_ = false;
            o->scene_ = scene;
            for (auto* c : o->transform_.children_) adopt(c->gameObject());
        };
        adopt(root);
    }
    // Bring every root to life in one pass so start-up order follows execution order across the
    // whole batch (a scene), not root by root.
    Activate(roots, true);
}

// Moves the whole tree from its root, even when given a child. LoadScene destroys only roots whose
// scene equals activeScene_, which starts at 1 and counts up, so -1 does not match.
void World::DontDestroyOnLoad(GameObject* o) {
    if (!o) return;
    GameObject* root = o->transform_.root()->gameObject();
    SetSceneRecursive(root, kPersistentScene);
}

// Scans the slots in order, so among objects with the same name the lowest slot wins.
GameObject* World::Find(std::string_view name) const {
    for (std::uint32_t i = 0; i < objects_.capacity(); ++i)
        if (const GameObject* o = objects_.At(i);
            o && !o->destroyed_ && o->activeInHierarchy_ && o->name_ == name)
            return const_cast<GameObject*>(o);
    return nullptr;
}

std::vector<GameObject*> World::RootObjects() const {
    std::vector<GameObject*> out;
    objects_.ForEach([&](ObjectHandle, const GameObject& o) {
        if (!o.destroyed_ && !o.isTemplate_ && !o.transform_.parent_)
            out.push_back(const_cast<GameObject*>(&o));
    });
    return out;
}

std::vector<GameObject*> World::AllObjects(bool includeTemplates) const {
    std::vector<GameObject*> out;
    objects_.ForEach([&](ObjectHandle, const GameObject& o) {
        if (!o.destroyed_ && (includeTemplates || !o.isTemplate_)) out.push_back(const_cast<GameObject*>(&o));
    });
    return out;
}

void World::LoadScene(const std::string& name) {
    for (auto* root : RootObjects())
        if (root->scene_ == activeScene_) Destroy(root);
    // Set before the loader runs, because NewObject and AdoptScene stamp it on what they create.
    // The first load destroys the roots of scene 1 and builds scene 2.
    activeScene_ = nextScene_++;
    activeSceneName_ = name;
    if (!sceneLoader_) return;
    // A scene that cannot be built stops the game like any other start-up error: its one line
    // (file and line) in the log and exit code 1; nothing is thrown past the load.
    try {
        sceneLoader_(*this, name);
    } catch (const std::exception& e) {
        sceneLoadError_ = e.what();
        log_.Write(e.what());
        RequestQuit(1);
    }
}

std::shared_ptr<AsyncOperation> World::LoadSceneAsync(const std::string& name) {
    auto op = std::make_shared<AsyncOperation>();
    op->sceneName = name;
    // Holds one request only: a second call before the next Step replaces the first.
    pendingLoad_ = op;
    return op;
}

void World::ProcessSceneLoad() {
    if (!pendingLoad_) return;
    // Moved out first, so a LoadSceneAsync call made during the load is kept for the next frame.
    auto op = std::move(pendingLoad_);
    LoadScene(op->sceneName);
    op->progress = 1.0f;
    op->isDone = true;
}

// Step walks this list by reference, so do not add a system from inside another system: growing
// the list may move its elements.
void World::AddSystem(FramePhase phase, std::function<void()> system) {
    systems_.emplace_back(phase, std::move(system));
}

void World::RunStarts() {
    std::vector<Component*> pending;
    // Swapped out so that components enabled by a Start handler collect in a fresh queue and start
    // next frame.
    pending.swap(pendingStart_);
    std::stable_sort(pending.begin(), pending.end(), [](Component* a, Component* b) {
        return a->Type().executionOrder < b->Type().executionOrder;
    });
    for (size_t i = 0; i < pending.size(); ++i) {
        Component* c = pending[i];
        if (!c->startQueued_) continue;  // destroyed meanwhile
        c->startQueued_ = false;
        if (!c->enabledNow_ || c->started_) continue;  // queued again when it is next enabled
        c->started_ = true;
        Guard("Start", [&] { c->Start(); });
    }
}

void World::RunUpdates(bool late) {
    // The length is fixed up front: a component enabled during this pass is appended past n and is
    // not visited until a later pass.
    size_t n = updateList_.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = updateList_[i];
        // Null marks a component disabled since the last clean-up.
        if (!c || !c->started_ || !c->enabledNow_) continue;
        if (late)
            Guard("LateUpdate", [&] { c->LateUpdate(); });
        else
            Guard("Update", [&] { c->Update(); });
    }
}

void World::Step(float unscaledDt) {
    time_.frameCount++;
    time_.unscaledDeltaTime = unscaledDt;
    time_.unscaledTime += unscaledDt;
    // Only scaled time is capped. With a maximum of 0.1 and a scale of 0.5, a frame of 0.25
    // seconds advances time by 0.05 and unscaledTime by 0.25.
    float dt = std::min(unscaledDt, time_.maximumDeltaTime) * time_.timeScale;
    time_.deltaTime = dt;
    time_.time += dt;

    if (timers_->mode() == WallClockTimers::Mode::Virtual) timers_->AdvanceVirtual(time_.unscaledTime);
    // Tells a quit raised by this load from one requested earlier, which does not cut the frame
    // short.
    bool quitBefore = quitRequested_;
    ProcessSceneLoad();
    if (quitRequested_ && !quitBefore) return;  // the scene could not be built
    for (auto& [phase, fn] : systems_)
        if (phase == FramePhase::Input) Guard("Input", fn);
    mainThread_.Drain([this](const char* what) {
        ++handlerFailures_;
        log_.Write(LogLevel::Error, std::string("A delayed action failed: ") + what);
    });
    for (auto& [phase, fn] : systems_)
        if (phase == FramePhase::Physics) Guard("Physics", fn);
    RunStarts();
    RunUpdates(false);
    routines_.StepFrame();
    for (auto& [phase, fn] : systems_)
        if (phase == FramePhase::Tweens) Guard("Tweens", fn);
    RunUpdates(true);
    for (auto& [phase, fn] : systems_)
        if (phase == FramePhase::Hulls) Guard("Hulls", fn);
    for (auto& [phase, fn] : systems_)
        if (phase == FramePhase::Render) Guard("Render", fn);
    routines_.StepEndOfFrame();

    // Slots shift here, so this must stay outside RunUpdates. In [A, null, C], C moves from slot 2
    // to slot 1 and is renumbered to match.
    if (updateListDirty_) {
        std::erase(updateList_, nullptr);
        for (size_t i = 0; i < updateList_.size(); ++i) updateList_[i]->updateSlot_ = static_cast<int>(i);
        updateListDirty_ = false;
    }
    graveyard_.clear();
}

}  // namespace velmora
