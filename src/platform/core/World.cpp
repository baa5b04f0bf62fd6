/*
 * Owns the scene tree, runs the frame and controls when objects come alive and die. Activated
 * components enter the live list, the per-hook lists and the queue for Start; each frame then
 * passes input, starts, fixed steps, updates, routines, animation, late updates and rendering in
 * that order. Destroy only marks and queues, and the queues are emptied near the end of the frame,
 * so pointers stay usable during the passes. Lists that may be walked while hooks change them get
 * null holes instead of erasures and are compacted afterwards. Worlds nest: a new one takes over
 * the current pointer and the clock, and gives both back when it dies.
 */
#include "platform/core/World.h"

// [SECTION] Creation and current world
// [SECTION] The frame
// [SECTION] Routines
// [SECTION] Instantiate and destroy

#include <algorithm>
#include <cassert>
#include <unordered_set>

#include "platform/core/Component.h"
#include "platform/core/ContentBuilder.h"
#include "platform/core/Fields.h"
#include "platform/core/Resources.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Transform.h"

namespace pepper {

// [SECTION] Creation and current world

World* World::current_ = nullptr;

World::World() : previous_(current_) {
    // The outer world's clock is saved before the reset, so this world starts at time 0 and frame
    // 0 and the destructor can put the old values back.
    savedTime_ = Time::state();
    Time::state() = Time::State{};
    current_ = this;
    pepper::Register<Transform>();
    scenes_ = std::make_unique<SceneManager>(*this);
    resources_ = std::make_unique<Resources>(*this);
}

World::~World() {
    // Tear down as a scene unload: every hook runs while the world is still whole.
    for (auto* m : moduleOrder_) m->OnSceneUnloading();
    // UnloadSceneObjects spares roots with this flag; clearing it lets the teardown reach them
    // too.
    for (auto& r : roots_) r->dontDestroyOnLoad_ = false;
    UnloadSceneObjects();
    RemoveDestroyed();
    routines_.clear();
    resources_.reset();
    // Modules go after the objects, whose OnDisable and OnDestroy hooks may still call into them.
    ownedModules_.clear();
    if (current_ == this) current_ = previous_;
    Time::state() = savedTime_;
}

World* World::Current() {
    return current_;
}

// Modules run in the order they were added. The map and the order list hold plain pointers;
// ownedModules_ keeps the modules alive.
void World::AddModule(std::type_index id, std::unique_ptr<EngineModule> module) {
    modules_[id] = module.get();
    moduleOrder_.push_back(module.get());
    ownedModules_.push_back(std::move(module));
}

size_t World::objectCount() const {
    size_t n = 0;
    std::function<void(const SceneObject&)> count = [&](const SceneObject& o) {
        ++n;
        for (auto& c : o.children()) count(*c);
    };
    for (auto& r : roots_) count(*r);
    return n;
}

// Each component remembers its slot in every list it joins, so Unregister can find it without a
// search. A component without type information is entered for all three per-frame hooks.
void World::RegisterLive(Component* c) {
    c->liveIndex_ = static_cast<int>(live_.size());
    live_.push_back(c);
    const unsigned hooks = c->type_ ? c->type_->hooks : HOOK_ALL;
    const unsigned bits[3] = {HOOK_FIXED_UPDATE, HOOK_UPDATE, HOOK_LATE_UPDATE};
    for (int k = 0; k < 3; ++k)
        if (hooks & bits[k]) {
            c->hookIndex_[k] = static_cast<int>(hookLists_[k].size());
            hookLists_[k].push_back(c);
        }
    pendingStart_.push_back(c);
}

void World::Unregister(Component* c) {
    if (c->liveIndex_ >= 0 && c->liveIndex_ < static_cast<int>(live_.size()) && live_[c->liveIndex_] == c) {
        // Nulled rather than erased: a pass may be walking the lists by index, and erasing would
        // shift later components and the slots they remember. RemoveDestroyed closes the holes.
        live_[c->liveIndex_] = nullptr;
        liveHoles_ = true;
    }
    c->liveIndex_ = -1;
    for (int k = 0; k < 3; ++k) {
        int& i = c->hookIndex_[k];
        if (i >= 0 && i < static_cast<int>(hookLists_[k].size()) && hookLists_[k][i] == c)
            hookLists_[k][i] = nullptr;
        i = -1;
    }
    // A component that has not started may still wait for Start; a null entry is skipped and then
    // dropped by RunStarts.
    if (!c->started_)
        std::replace(pendingStart_.begin(), pendingStart_.end(), c, static_cast<Component*>(nullptr));
}

// [SECTION] The frame

template <class F>
void World::ForEachStarted(std::vector<Component*>& list, F&& f) {
    // Components added during the pass wait for the next frame.
    const size_t n = list.size();
    // Walks by index because a hook may append to the list and move its storage.
    for (size_t i = 0; i < n; ++i) {
        Component* c = list[i];
        // Tested at the moment of the visit, so a component disabled by an earlier hook is skipped
        // in this same pass. One that is merely queued for destruction still gets its hook.
        if (c && c->started_ && c->enabled_ && c->gameObject()->activeInHierarchy() && !c->destroyed_) f(c);
    }
}

void World::RunStarts() {
    // Components added during the pass (by a Start) wait for the next frame, as they would anywhere.
    const size_t n = pendingStart_.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = pendingStart_[i];
        // A disabled or inactive component stays in the queue and is tried again each frame until
        // it can start.
        if (c && !c->started_ && c->enabled_ && c->gameObject()->activeInHierarchy() && !c->destroyed_) {
            c->started_ = true;
            c->RunHook("Start", [c] { c->Start(); });
        }
    }
    pendingStart_.erase(std::remove_if(pendingStart_.begin(), pendingStart_.end(),
                                       [](Component* c) { return !c || c->started_; }),
                        pendingStart_.end());
}

// Runs one frame. The order is a contract for game code: Start comes before a component's first
// update, routines see the results of Update, and LateUpdate sees the results of animation.
void World::Frame(double realDt) {
    using Clock = std::chrono::steady_clock;
    auto begin = Clock::now();
    Time::State& t = Time::state();
    // A hitch of 0.5 s counts as 1/3 s. With a time scale of 0.5, unscaled time then advances by
    // 0.333 and scaled time by 0.167.
    float dt = static_cast<float>(std::clamp(realDt, 0.0, static_cast<double>(Time::MAX_FRAME_TIME)));
    // Counted before anything runs, so the first frame is number 1, the number from which input
    // scripts count.
    t.frameCount += 1;
    t.unscaledDeltaTime = dt;
    t.deltaTime = dt * t.timeScale;
    t.unscaledTime += dt;
    t.time += t.deltaTime;
    t.realtime += dt;

    // 1. Input, then scene swaps.
    InputFrame previous = Input::current();
    InputFrame& frame = Input::mutableCurrent();
    // Without a source the frame is empty: last frame's taps must not repeat.
    frame = InputFrame{};
    frame.focused = previous.focused;
    if (input_) input_->Poll(t.frameCount, previous, frame);
    scenes_->Poll();

    // 2. Start.
    RunStarts();

    // 3. Fixed steps. The step is read again after each one: a change takes effect at once.
    t.fixedAccumulator += t.deltaTime;
    int steps = 0;
    // The small tolerance keeps rounding from delaying a step that is due. With 0.05 s gathered
    // and a step of 0.02, two steps run and 0.01 stays for the next frame.
    while (t.fixedDeltaTime > 0.f && t.fixedAccumulator + 1e-9 >= t.fixedDeltaTime &&
           steps < Time::MAX_FIXED_STEPS_PER_FRAME) {
        // Copied because FixedUpdate may change the setting; the modules and the accumulator must
        // use the length this step began with.
        const float step = t.fixedDeltaTime;
        t.inFixedStep = true;
        ForEachStarted(hookLists_[0],
                       [](Component* c) { c->RunHook("FixedUpdate", [c] { c->FixedUpdate(); }); });
        for (size_t m = 0; m < moduleOrder_.size(); ++m) moduleOrder_[m]->FixedStep(step);
        t.inFixedStep = false;
        t.fixedAccumulator -= step;
        ++steps;
    }
    // For example, a frame of 1/3 s at a step of 0.01 would need 33 steps; 20 run and the
    // remaining 0.13 s is dropped, so a slow frame does not burden the next.
    if (steps == Time::MAX_FIXED_STEPS_PER_FRAME) t.fixedAccumulator = 0;  // spiral of death: drop the rest
    // Without this, time gathered while the step is 0 would burst out as many steps once it is set
    // again.
    if (t.fixedDeltaTime <= 0.f) t.fixedAccumulator = 0;

    // 4. Update.
    ForEachStarted(hookLists_[1], [](Component* c) { c->RunHook("Update", [c] { c->Update(); }); });
    // 5. Routines.
    ResumeRoutines();
    // 6. Animation.
    // Modules by index: one may be created while another runs.
    for (size_t m = 0; m < moduleOrder_.size(); ++m)
        moduleOrder_[m]->Animate(t.deltaTime, t.unscaledDeltaTime);
    // 7. LateUpdate.
    ForEachStarted(hookLists_[2], [](Component* c) { c->RunHook("LateUpdate", [c] { c->LateUpdate(); }); });

    // 8. Rendering (not counted in the frame's cost).
    auto renderBegin = Clock::now();
    // Rendering comes before the removal, so objects queued for destruction during the frame are
    // still whole here.
    for (size_t m = 0; m < moduleOrder_.size(); ++m) moduleOrder_[m]->Render();
    auto renderEnd = Clock::now();

    // 9. Destroyed objects.
    RemoveDestroyed();
    for (size_t m = 0; m < moduleOrder_.size(); ++m) moduleOrder_[m]->EndOfFrame();
    auto end = Clock::now();
    // The sum of the stretches before and after rendering.
    lastFrameCost_ = std::chrono::duration<double>((renderBegin - begin) + (end - renderEnd)).count();
}

// [SECTION] Routines

void World::ScheduleRoutine(std::shared_ptr<RoutineState> state) {
    routines_.push_back(std::move(state));
}

// Resumes the routines whose wait is over, once per frame and in the order they were scheduled.
// Those scheduled during the pass lie beyond the count taken here and wait for the next frame.
void World::ResumeRoutines() {
    const Time::State& t = Time::state();
    const size_t n = routines_.size();
    for (size_t i = 0; i < n; ++i) {
        // Copy the pointer: resuming may start routines and grow the list.
        std::shared_ptr<RoutineState> s = routines_[i];
        // A routine waits at least until the frame after its waitFrame: with 10 stored, it is
        // passed over in frame 10 and looked at in frame 11.
        if (s->finished || !s->frame || s->waitFrame >= t.frameCount) continue;
        bool due = false;
        switch (s->wait) {
            case WaitKind::None:
            case WaitKind::NextFrame:
                due = true;
                break;
            case WaitKind::ScaledSeconds:
                due = t.time >= s->until;
                break;
            case WaitKind::RealSeconds:
                due = t.unscaledTime >= s->until;
                break;
            case WaitKind::Until:
                // A wait without a predicate is over at once.
                due = !s->predicate || s->predicate();
                break;
            case WaitKind::Routine: {
                auto other = s->awaited.lock();
                // An awaited routine that no longer exists counts as finished, otherwise the
                // waiter would hang forever.
                due = !other || other->finished;
                break;
            }
        }
        if (!due || s->finished) continue;  // a predicate may have stopped it
        // Cleared before resuming, since the routine may set its next wait while it runs and that
        // must survive.
        s->wait = WaitKind::None;
        s->predicate = nullptr;
        // The handle is kept locally because the state's own handle may be cleared while the
        // routine runs, hence the second test of s->frame below.
        auto frame = s->frame;
        s->running = true;
        frame.resume();
        s->running = false;
        // Fetched before the frame is destroyed, because the promise lives inside it.
        std::exception_ptr error = frame.promise().error;
        // A stop requested from within the routine takes effect here, after it has suspended;
        // destroying a coroutine that is still running is undefined.
        if (frame.done() || s->stopRequested || error) {
            s->finished = true;
            if (s->frame) {
                s->frame = {};
                frame.destroy();
            }
            // The failed routine ends; the rest of the pass still runs.
            if (error) detail::RoutineFailed(s->owner, error);
        }
    }
    // Finished states are erased after the loop so that its indexes stay valid.
    routines_.erase(std::remove_if(routines_.begin(), routines_.end(), [](auto& s) { return s->finished; }),
                    routines_.end());
}

// [SECTION] Instantiate and destroy

SceneObject* World::CreateObject(const std::string& name, Transform* parent) {
    std::unique_ptr<SceneObject> o(new SceneObject(this, true, ComponentRegistry::TypeOf<Transform>()));
    o->name = name;
    return AdoptRoot(std::move(o), parent);
}

// Takes ownership and links the object into the tree before activating it, so its hooks already
// see their parent.
SceneObject* World::AdoptRoot(std::unique_ptr<SceneObject> object, Transform* parent) {
    SceneObject* raw = object.get();
    if (parent) {
        raw->parent_ = parent->gameObject();
        parent->gameObject()->children_.push_back(std::move(object));
    } else {
        roots_.push_back(std::move(object));
    }
    Activate(raw);
    return raw;
}

// Clears the active flags of the whole subtree first, so the update starts from a state where
// nothing is active. A root counts as having an active parent.
void World::Activate(SceneObject* root) {
    bool parentActive = root->parent_ ? root->parent_->activeInHierarchy_ : true;
    root->activeInHierarchy_ = false;
    std::function<void(SceneObject*)> clear = [&](SceneObject* o) {
        o->activeInHierarchy_ = false;
        for (auto& c : o->children_) clear(c.get());
    };
    clear(root);
    root->UpdateActiveInHierarchy(parentActive);
}

// Clones, links, places and only then activates, so hooks that run on activation find the copy at
// its final position. A null original gives null. Only position and rotation are carried over in
// world terms; the local scale stays as cloned.
SceneObject* World::Instantiate(const SceneObject* original, Transform* parent) {
    if (!original) return nullptr;
    ContentBuilder builder(*this, true, "Instantiate");
    auto copy = builder.Clone(*original);
    SceneObject* raw = copy.get();
    raw->name = original->name;
    // The copy keeps the original's world placement, as if `keepWorld` under its new parent.
    Vec3 pos = original->transform()->position();
    Quat rot = original->transform()->rotation();
    if (parent) {
        raw->parent_ = parent->gameObject();
        parent->gameObject()->children_.push_back(std::move(copy));
    } else {
        roots_.push_back(std::move(copy));
    }
    // Must follow the linking, because the setters convert world values through the parent.
    raw->transform()->SetPosition(pos);
    raw->transform()->SetRotation(rot);
    Activate(raw);
    return raw;
}

// The position and rotation are in world space even with a parent: under an unrotated, unscaled
// parent at (10,0,0), a position of (12,0,0) is stored as the local (2,0,0).
SceneObject* World::Instantiate(const SceneObject* original, Vec3 position, Quat rotation,
                                Transform* parent) {
    if (!original) return nullptr;
    ContentBuilder builder(*this, true, "Instantiate");
    auto copy = builder.Clone(*original);
    SceneObject* raw = copy.get();
    raw->name = original->name;
    if (parent) {
        raw->parent_ = parent->gameObject();
        parent->gameObject()->children_.push_back(std::move(copy));
    } else {
        roots_.push_back(std::move(copy));
    }
    raw->transform()->SetPosition(position);
    raw->transform()->SetRotation(rotation);
    Activate(raw);
    return raw;
}

// Only marks and queues; the hooks run and the memory is freed in RemoveDestroyed. The mark makes
// a second call for the same object do nothing, so it is queued once.
void World::Destroy(SceneObject* object) {
    if (!object || object->destroyMarked_) return;
    if (!object->live_) {
        assert(!"Destroy on a template: templates are released with Resources::UnloadUnusedAssets");
        return;
    }
    object->destroyMarked_ = true;
    destroyQueue_.push_back(object);
}

void World::Destroy(Component* component) {
    if (!component || component->destroyMarked_) return;
    // Other code calls through an object's transform without a null test, so it has to live as
    // long as the object.
    if (dynamic_cast<Transform*>(component)) {
        assert(!"a Transform cannot be destroyed; destroy its object");
        return;
    }
    component->destroyMarked_ = true;
    destroyComponentQueue_.push_back(component);
}

void World::DontDestroyOnLoad(SceneObject* object) {
    if (!object) return;
    // Only roots are kept: move the object to the root first, as the engine's users expect.
    if (object->parent_) object->transform()->SetParent(nullptr, true);
    object->dontDestroyOnLoad_ = true;
}

// Hands the owning pointer to the caller, who must store it again or the object is freed. Gives
// null when the object is in neither its parent's list nor the roots, as with a template root.
std::unique_ptr<SceneObject> World::Detach(SceneObject* o) {
    if (SceneObject* p = o->parent_) {
        auto& list = p->children_;
        auto it = std::find_if(list.begin(), list.end(), [&](auto& c) { return c.get() == o; });
        if (it == list.end()) return nullptr;
        auto owned = std::move(*it);
        list.erase(it);
        owned->parent_ = nullptr;
        return owned;
    }
    auto it = std::find_if(roots_.begin(), roots_.end(), [&](auto& c) { return c.get() == o; });
    if (it == roots_.end()) return nullptr;
    auto owned = std::move(*it);
    roots_.erase(it);
    return owned;
}

// Ends one component while its object lives on. OnDisable runs only if OnEnable has had its turn,
// OnDestroy only if the component was awoken, and the caller frees the memory afterwards.
void World::DestroyComponentNow(Component* c) {
    if (c->destroyed_) return;
    c->StopAllRoutines();
    if (c->enableCalled_) {
        // Cleared before the hook, so a nested call cannot run OnDisable twice.
        c->enableCalled_ = false;
        c->RunHook("OnDisable", [c] { c->OnDisable(); });
    }
    if (c->awoken_) c->RunHook("OnDestroy", [c] { c->OnDestroy(); });
    c->destroyed_ = true;
    Unregister(c);
}

void World::DestroyNow(SceneObject* o) {
    // Hooks run over the whole subtree while it is still attached, then it is freed at once.
    std::vector<SceneObject*> subtree;
    std::function<void(SceneObject*)> collect = [&](SceneObject* obj) {
        subtree.push_back(obj);
        for (auto& ch : obj->children_) collect(ch.get());
    };
    // Hooks may add objects under the dying one; they get their hooks too, in further passes,
    // so no module is left holding a component it was never told about.
    std::unordered_set<SceneObject*> done;
    // Each pass handles just the objects not yet done. If a hook in a tree of A and B adds C, the
    // second pass handles C, and a third finds nothing new and ends the loop.
    for (;;) {
        subtree.clear();
        collect(o);
        std::vector<SceneObject*> fresh;
        for (SceneObject* obj : subtree)
            if (!done.count(obj)) fresh.push_back(obj);
        if (fresh.empty()) break;
        // Marked before any hook runs, so a hook that calls Destroy on one of these objects queues
        // nothing.
        for (SceneObject* obj : fresh) obj->destroyMarked_ = true;
        // OnDisable runs for the whole batch before the first OnDestroy, so no OnDestroy meets a
        // neighbour from the batch that is still enabled. The index loops allow hooks to add
        // components.
        for (SceneObject* obj : fresh)
            for (size_t i = 0; i < obj->components_.size(); ++i) {
                Component* c = obj->components_[i].get();
                c->StopAllRoutines();
                if (c->enableCalled_) {
                    c->enableCalled_ = false;
                    c->RunHook("OnDisable", [c] { c->OnDisable(); });
                }
            }
        for (SceneObject* obj : fresh)
            for (size_t i = 0; i < obj->components_.size(); ++i) {
                Component* c = obj->components_[i].get();
                if (!c->destroyed_) {
                    if (c->awoken_) c->RunHook("OnDestroy", [c] { c->OnDestroy(); });
                    c->destroyed_ = true;
                }
            }
        done.insert(fresh.begin(), fresh.end());
    }
    // A hook may have created children or queued parts of the subtree; settle both.
    subtree.clear();
    collect(o);
    for (SceneObject* obj : subtree) {
        for (auto& c : obj->components_) {
            // The lists and queues hold plain pointers, which would dangle once the subtree is
            // freed.
            Unregister(c.get());
            destroyComponentQueue_.erase(
                std::remove(destroyComponentQueue_.begin(), destroyComponentQueue_.end(), c.get()),
                destroyComponentQueue_.end());
        }
        destroyQueue_.erase(std::remove(destroyQueue_.begin(), destroyQueue_.end(), obj),
                            destroyQueue_.end());
    }
    // Unlinked first, so the tree no longer leads to the object while its destructors run.
    auto owned = Detach(o);
    owned.reset();
}

void World::RemoveDestroyed() {
    // Hooks may destroy more; loop until both queues are empty.
    while (!destroyQueue_.empty() || !destroyComponentQueue_.empty()) {
        if (!destroyComponentQueue_.empty()) {
            Component* c = destroyComponentQueue_.front();
            // Taken off the queue before any hook runs, since hooks may append to it and move its
            // storage.
            destroyComponentQueue_.erase(destroyComponentQueue_.begin());
            if (c->gameObject()->destroyMarked_) continue;  // goes with its object
            DestroyComponentNow(c);
            auto& list = c->gameObject()->components_;
            // The component is freed only here, after its hooks have run and the lists have let go
            // of it.
            list.erase(std::remove_if(list.begin(), list.end(), [&](auto& u) { return u.get() == c; }),
                       list.end());
            continue;
        }
        SceneObject* o = destroyQueue_.front();
        destroyQueue_.erase(destroyQueue_.begin());
        DestroyNow(o);
    }
    // Closes the holes now that no pass is running. The order is kept and the remembered slots are
    // renumbered: in A, null, C the last one moves from slot 2 to 1.
    if (liveHoles_) {
        live_.erase(std::remove(live_.begin(), live_.end(), nullptr), live_.end());
        for (size_t i = 0; i < live_.size(); ++i) live_[i]->liveIndex_ = static_cast<int>(i);
        for (int k = 0; k < 3; ++k) {
            auto& list = hookLists_[k];
            list.erase(std::remove(list.begin(), list.end(), nullptr), list.end());
            for (size_t i = 0; i < list.size(); ++i) list[i]->hookIndex_[k] = static_cast<int>(i);
        }
        liveHoles_ = false;
    }
}

void World::UnloadSceneObjects() {
    for (auto* m : moduleOrder_) m->OnSceneUnloading();
    // Collected first, because DestroyNow erases from roots_ and would upset a loop over it.
    std::vector<SceneObject*> doomed;
    for (auto& r : roots_)
        if (!r->dontDestroyOnLoad_) doomed.push_back(r.get());
    for (SceneObject* o : doomed) DestroyNow(o);
}

// Matches the first path segment against the roots and leaves the rest to the object. For
// "Panel/Total", a root named Panel without a Total is passed over and the next root named Panel
// is tried.
SceneObject* World::Find(std::string_view path) const {
    size_t slash = path.find('/');
    std::string_view first = path.substr(0, slash);
    for (auto& r : roots_)
        if (r->name == first) {
            if (slash == std::string_view::npos) return r.get();
            if (auto* found = r->Find(path.substr(slash + 1))) return found;
        }
    return nullptr;
}

// These free functions act on the current world, so one must exist when they are called.
SceneObject* Instantiate(const SceneObject* original, Transform* parent) {
    return World::Current()->Instantiate(original, parent);
}
SceneObject* Instantiate(const SceneObject* original, Vec3 position, Quat rotation, Transform* parent) {
    return World::Current()->Instantiate(original, position, rotation, parent);
}
void Destroy(SceneObject* object) {
    World::Current()->Destroy(object);
}
void Destroy(Component* component) {
    World::Current()->Destroy(component);
}
void DontDestroyOnLoad(SceneObject* object) {
    World::Current()->DontDestroyOnLoad(object);
}

}  // namespace pepper
