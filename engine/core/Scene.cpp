/*
 * Drives a scene's objects, components and coroutines through each frame and controls when their
 * memory is released. Tick is the entry point: it starts waiting components, runs the fixed and
 * per-frame hooks, steps the routines and then flushes the queued destroys. Destroy requests only
 * mark and queue, so pointers stay usable until the flush; TearDown then blanks the component's
 * slot in components_, and the slots are compacted afterwards. Routines work the same way:
 * stopping one sets a flag, and its coroutine is freed at the end of a later StepRoutines pass.
 * Exceptions from lifecycle hooks and resumed routines are logged so that the frame can go on.
 */
#include "engine/core/Scene.h"

#include <algorithm>
#include <exception>

#include "engine/core/HierarchyStamp.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine {
namespace {
// Set by the newest scene or by MakeCurrent. Destroying the current scene leaves null rather than
// falling back: create A, then B, destroy B, and Current() is null until A.MakeCurrent() runs.
Scene* currentScene = nullptr;
// Shared by all scenes and raised whenever an object is created, moved, reordered or freed here,
// so an unchanged value means the tree has kept its shape since it was last read.
uint64_t hierarchyStamp = 1;
}  // namespace

// One started coroutine with the nested ones it is waiting on. The scheduler holds it by
// unique_ptr, so references to it survive growth of routines_ while a routine starts another.
struct Scene::RunningRoutine {
    RoutineId id = 0;
    Ref<Component> owner;
    // The back is the innermost routine and the only one resumed; those below wait for it to
    // finish.
    std::vector<Routine> stack;
    Yielded::Kind wait = Yielded::Kind::Null;
    // Absolute time on the scaled or the unscaled clock, depending on whether wait is Seconds or
    // RealSeconds.
    double wakeTime = 0;
    std::function<bool()> until;
    bool finished = false;
};

Scene::Scene(std::string name) : name_(std::move(name)) { currentScene = this; }

Scene::~Scene() {
    tearingDown_ = true;
    // Coroutine frames go first, while the components they may refer to still exist. Systems
    // outlive the objects so that destroy callbacks and ObjectDestroyed can still reach them.
    routines_.clear();
    while (!roots_.empty()) {
        SceneObject* root = roots_.back().get();
        RunDestroyCallbacks(*root);
        for (auto* s : orderedSystems_) s->ObjectDestroyed(*root);
        roots_.pop_back();
    }
    orderedSystems_.clear();
    systems_.clear();
    if (currentScene == this) currentScene = nullptr;
}

uint64_t HierarchyStamp() { return hierarchyStamp; }

Scene* Scene::Current() { return currentScene; }
void Scene::MakeCurrent() { currentScene = this; }

SceneObject* Scene::CreateObject(std::string name, Transform* parent) {
    auto object = std::make_unique<SceneObject>(*this, std::move(name));
    SceneObject* raw = object.get();
    if (parent) {
        raw->parent_ = &parent->Object();
        // A new child takes over its parent's active state, so an object created under an inactive
        // parent begins inactive in the hierarchy.
        raw->activeInHierarchy_ = raw->parent_->activeInHierarchy_;
        raw->GetTransform().InheritStamp();
        parent->Object().children_.push_back(std::move(object));
    } else {
        roots_.push_back(std::move(object));
    }
    ++hierarchyStamp;
    return raw;
}

std::vector<std::unique_ptr<SceneObject>>& Scene::SiblingsOf(SceneObject* parent) {
    return parent ? parent->children_ : roots_;
}

void Scene::Reparent(SceneObject* object, SceneObject* newParent) {
    auto& from = SiblingsOf(object->parent_);
    auto it = std::find_if(from.begin(), from.end(), [&](auto& p) { return p.get() == object; });
    FISTFUL_ASSERT(it != from.end(), "object missing from its parent's children");
    // Ownership is moved out before the erase; erasing the slot while it still held the pointer
    // would delete the object along with its subtree.
    std::unique_ptr<SceneObject> owned = std::move(*it);
    from.erase(it);
    object->parent_ = newParent;
    SiblingsOf(newParent).push_back(std::move(owned));
    ++hierarchyStamp;
}

void Scene::MoveSibling(SceneObject* object, int index) {
    auto& siblings = SiblingsOf(object->parent_);
    auto it = std::find_if(siblings.begin(), siblings.end(), [&](auto& p) { return p.get() == object; });
    if (it == siblings.end()) return;
    std::unique_ptr<SceneObject> owned = std::move(*it);
    siblings.erase(it);
    // The index counts positions after removal, so it is also the final position. With A B C D,
    // moving A to 2 leaves B C D and then gives B C A D; an index of 9 is clamped to 3, the end.
    index = std::clamp(index, 0, static_cast<int>(siblings.size()));
    siblings.insert(siblings.begin() + index, std::move(owned));
    ++hierarchyStamp;
}

void Scene::Register(Component* component) {
    component->registryIndex_ = components_.size();
    components_.push_back(component);
}

// Held as a Ref, so a component freed before its Start simply reads as null in RunPendingStarts.
void Scene::QueueStart(Component* component) { pendingStart_.emplace_back(component); }

SceneObject* Scene::Find(std::string_view path) const {
    size_t slash = path.find('/');
    // Without a slash, substr takes the whole path as the root name. "Root/Child/Leaf" splits into
    // "Root" and "Child/Leaf". Several roots may share a name, so a failed lookup under one moves
    // on to the next.
    std::string_view rootName = path.substr(0, slash);
    for (auto& root : roots_) {
        if (root->Name() != rootName || !root->ActiveInHierarchy() || root->IsDestroying()) continue;
        if (slash == std::string_view::npos) return root.get();
        if (Transform* t = root->GetTransform().Find(path.substr(slash + 1)))
            if (t->Object().ActiveInHierarchy()) return &t->Object();
    }
    return nullptr;
}

// --- destruction ---------------------------------------------------------------------------------

void Scene::Destroy(SceneObject* object) {
    if (!object || object->destroying_) return;
    // The whole subtree is marked but only the top object is queued, because freeing it frees its
    // children. A later Destroy on a marked child returns early.
    std::function<void(SceneObject&)> mark = [&](SceneObject& o) {
        o.destroying_ = true;
        for (auto& child : o.children_) mark(*child);
    };
    mark(*object);
    destroyQueue_.emplace_back(object);
}

void Scene::Destroy(Component* component) {
    if (!component || component->destroying_) return;
    componentDestroyQueue_.emplace_back(component);
}

// Children are torn down before their parent's own components, so a parent's OnDestroy runs after
// those of its descendants.
void Scene::RunDestroyCallbacks(SceneObject& object) {
    for (auto& child : object.children_) RunDestroyCallbacks(*child);
    for (auto& c : object.components_) TearDown(*c);
}

void Scene::TearDown(Component& c) {
    StopRoutines(c);
    if (c.enabledCalled_) {
        // Cleared before the call so that a nested teardown or a second pass cannot run OnDisable
        // again.
        c.enabledCalled_ = false;
        GuardedCall(c, "OnDisable", [&] { c.OnDisable(); });
    }
    if (c.awoken_) GuardedCall(c, "OnDestroy", [&] { c.OnDestroy(); });
    c.destroying_ = true;
    // The slot is blanked, not erased, because RunPhase may be walking components_ by index;
    // erasing would shift later components and make it skip one. FlushDestroys closes the gaps.
    if (c.registryIndex_ < components_.size() && components_[c.registryIndex_] == &c)
        components_[c.registryIndex_] = nullptr;
    componentsDirty_ = true;
}

void Scene::FreeObject(SceneObject* object) {
    object->destroying_ = true;
    // Callbacks and systems see the object while it is still linked into the tree. The sibling
    // list is searched only afterwards, since callbacks may have changed it; the erase is what
    // deletes the object and its children.
    RunDestroyCallbacks(*object);
    for (auto* s : orderedSystems_) s->ObjectDestroyed(*object);
    auto& siblings = SiblingsOf(object->parent_);
    auto it = std::find_if(siblings.begin(), siblings.end(), [&](auto& p) { return p.get() == object; });
    if (it != siblings.end()) siblings.erase(it);
    ++hierarchyStamp;
}

void Scene::DestroyImmediate(SceneObject* object) {
    if (!object) return;
    FreeObject(object);
}

void Scene::FlushDestroys() {
    // Destroy callbacks may queue more destroys; loop until the queues are empty.
    while (!destroyQueue_.empty() || !componentDestroyQueue_.empty()) {
        // The batch is taken into a local list so that callbacks can queue more without disturbing
        // this loop; the outer loop picks those up in the same flush.
        auto components = std::move(componentDestroyQueue_);
        componentDestroyQueue_.clear();
        for (auto& ref : components) {
            Component* c = ref.Get();
            // A component queued twice is freed on its first entry, so the second Ref reads null
            // and is skipped.
            if (!c || c->destroying_) continue;
            SceneObject& owner = c->Object();
            TearDown(*c);
            std::erase_if(owner.components_, [&](auto& p) { return p.get() == c; });
            ++SceneObject::componentSetStamp_;
        }
        auto objects = std::move(destroyQueue_);
        destroyQueue_.clear();
        for (auto& ref : objects)
            if (SceneObject* o = ref.Get()) FreeObject(o);
    }
    if (componentsDirty_) {
        std::erase(components_, nullptr);
        // Compaction shifts components down, so each index is rewritten; TearDown relies on
        // registryIndex_ matching the slot.
        for (size_t i = 0; i < components_.size(); ++i) components_[i]->registryIndex_ = i;
        componentsDirty_ = false;
    }
}

void Destroy(SceneObject* object) {
    if (object) object->GetScene().Destroy(object);
}
void Destroy(Component* component) {
    if (component) component->GetScene().Destroy(component);
}

// --- systems -------------------------------------------------------------------------------------

SceneSystem& Scene::AddSystem(std::type_index type, std::unique_ptr<SceneSystem> system) {
    SceneSystem& ref = *system;
    systems_.emplace(type, std::move(system));
    orderedSystems_.push_back(&ref);
    // Stable sorting keeps creation order among equal values: adding a system of order 0 to ones
    // of order 0 and 10 places it between them.
    std::stable_sort(orderedSystems_.begin(), orderedSystems_.end(),
                     [](SceneSystem* a, SceneSystem* b) { return a->Order() < b->Order(); });
    return ref;
}

// --- frame ---------------------------------------------------------------------------------------

void Scene::GuardedCall(Component& component, const char* where, const std::function<void()>& call) {
    try {
        call();
    } catch (const std::exception& e) {
        Log::Exception(e.what(), std::string(where) + " of " + component.TypeName() + " on '" +
                                     component.Object().Path() + "'");
    } catch (...) {
        Log::Exception("unknown exception", std::string(where) + " of " + component.TypeName() + " on '" +
                                                component.Object().Path() + "'");
    }
}

void Scene::RunPendingStarts() {
    // Start may enable more components; they start in the same pass.
    for (size_t i = 0; i < pendingStart_.size(); ++i) {
        Component* c = pendingStart_[i].Get();
        if (!c || c->started_ || !c->IsActiveAndEnabled()) continue;
        // Set before the call, so a Start that throws is logged and not retried. Inactive
        // components keep started_ false and stay queued until they are enabled.
        c->started_ = true;
        GuardedCall(*c, "Start", [c] { c->Start(); });
    }
    std::erase_if(pendingStart_, [](const Ref<Component>& r) {
        Component* c = r.Get();
        return !c || c->started_ || c->destroying_;
    });
}

void Scene::RunPhase(void (Component::*hook)(), const char* where) {
    // The count is fixed up front, so components registered by a hook wait for a later phase. They
    // also need started_, which RunPendingStarts sets.
    size_t count = components_.size();
    for (size_t i = 0; i < count; ++i) {
        Component* c = components_[i];
        if (!c || !c->started_ || !c->IsActiveAndEnabled()) continue;
        try {
            (c->*hook)();
        } catch (const std::exception& e) {
            Log::Exception(e.what(),
                           std::string(where) + " of " + c->TypeName() + " on '" + c->Object().Path() + "'");
        } catch (...) {
            Log::Exception("unknown exception",
                           std::string(where) + " of " + c->TypeName() + " on '" + c->Object().Path() + "'");
        }
    }
}

void Scene::Tick(float realDeltaSeconds) {
    Time::BeginFrame(realDeltaSeconds);
    for (size_t i = 0; i < orderedSystems_.size(); ++i) orderedSystems_[i]->FrameBegin();
    RunPendingStarts();
    while (Time::TakeFixedStep()) {
        RunPhase(&Component::FixedUpdate, "FixedUpdate");
        for (size_t i = 0; i < orderedSystems_.size(); ++i)
            orderedSystems_[i]->FixedStep(Time::FixedDeltaTime());
        StepRoutines(true);
        // Components created during this physics step get their Start before the next step's
        // FixedUpdate.
        RunPendingStarts();
    }
    Time::EndFixedSteps();
    RunPendingStarts();
    RunPhase(&Component::Update, "Update");
    StepRoutines(false);
    for (size_t i = 0; i < orderedSystems_.size(); ++i) orderedSystems_[i]->FrameUpdate();
    RunPhase(&Component::LateUpdate, "LateUpdate");
    for (size_t i = 0; i < orderedSystems_.size(); ++i) orderedSystems_[i]->Render();
    // Destroys wait until no hook, routine or system phase of this frame is still running, and
    // finish before FrameEnd.
    FlushDestroys();
    for (size_t i = 0; i < orderedSystems_.size(); ++i) orderedSystems_[i]->FrameEnd();
}

// --- routines ------------------------------------------------------------------------------------

RoutineId Scene::StartRoutine(Component& owner, Routine routine) {
    if (routine.IsNull()) return 0;
    if (!owner.IsActiveAndEnabled()) {
        Log::Error("StartCoroutine: " + owner.TypeName() + " on '" + owner.Object().Path() +
                   "' is inactive or disabled; activate it before starting a routine");
        return 0;
    }
    auto r = std::make_unique<RunningRoutine>();
    r->id = nextRoutineId_++;
    r->owner = Ref<Component>(&owner);
    r->stack.push_back(std::move(routine));
    RoutineId id = r->id;
    RunningRoutine& ref = *r;
    routines_.push_back(std::move(r));
    // The routine runs at once up to its first wait, inside the caller. If it ends there, the id
    // is still returned, but the entry is already finished; 0 is returned only when nothing was
    // started.
    if (!AdvanceRoutine(ref)) ref.finished = true;
    return id;
}

void Scene::StopRoutine(RoutineId id) {
    // Only flags the entry. The call may come from inside that very routine, whose coroutine frame
    // must not be destroyed while it is executing.
    for (auto& r : routines_)
        if (r->id == id) r->finished = true;
}

void Scene::StopRoutines(const Component& owner) {
    for (auto& r : routines_)
        if (r->owner.Get() == &owner) r->finished = true;
}

size_t Scene::RunningRoutineCount() const {
    return std::count_if(routines_.begin(), routines_.end(), [](auto& r) { return !r->finished; });
}

// Resumes the innermost routine until something has to wait, and returns true in that case. False
// means the entry is over: it finished, was stopped, threw, or lost its active owner. An exception
// abandons the whole stack, so outer routines do not get to catch it.
bool Scene::AdvanceRoutine(RunningRoutine& r) {
    for (;;) {
        if (r.finished || r.stack.empty()) return false;
        Component* owner = r.owner.Get();
        if (!owner || !owner->IsActiveAndEnabled()) return false;
        bool alive = false;
        try {
            alive = r.stack.back().Resume();
        } catch (const std::exception& e) {
            Log::Exception(e.what(),
                           "routine of " + owner->TypeName() + " on '" + owner->Object().Path() + "'");
            return false;
        } catch (...) {
            Log::Exception("unknown exception",
                           "routine of " + owner->TypeName() + " on '" + owner->Object().Path() + "'");
            return false;
        }
        if (r.finished) return false;  // stopped from inside itself
        if (!alive) {
            r.stack.pop_back();
            continue;  // the routine below resumes within the same step
        }
        Yielded& y = r.stack.back().Current();
        r.wait = y.kind;
        switch (y.kind) {
            case Yielded::Kind::Nested: {
                // Moved out of the yielding routine's promise and pushed on top, then resumed by
                // the next loop pass without waiting a frame. A null routine is skipped and the
                // outer one carries on.
                Routine nested = std::move(*y.nested);
                y.nested.reset();
                if (!nested.IsNull()) r.stack.push_back(std::move(nested));
                continue;
            }
            case Yielded::Kind::Seconds:
                // The wait ends on the first frame pass at or past this time. A 0.5 second wait
                // begun at 10.0 wakes at 10.5; with frames at 10.4 and 10.6 it resumes at 10.6.
                r.wakeTime = Time::Seconds() + y.seconds;
                return true;
            case Yielded::Kind::RealSeconds:
                r.wakeTime = Time::UnscaledSeconds() + y.seconds;
                return true;
            case Yielded::Kind::Until:
                r.until = std::move(y.until);
                return true;
            case Yielded::Kind::Other:
                r.wait = Yielded::Kind::Null;  // the scheduler treats any other value as "next frame"
                return true;
            default:
                return true;
        }
    }
}

void Scene::StepRoutines(bool physicsWaiters) {
    // Routines started during this pass have already run to their first wait, so they are left for
    // the next pass.
    size_t count = routines_.size();
    for (size_t i = 0; i < count; ++i) {
        RunningRoutine& r = *routines_[i];
        if (r.finished) continue;
        Component* owner = r.owner.Get();
        if (!owner || !owner->IsActiveAndEnabled()) {
            // An inactive or disabled owner ends the routine for good; enabling the owner again
            // does not resume it.
            r.finished = true;
            continue;
        }
        bool ready = false;
        // The pass after a physics step wakes only FixedUpdate waiters, and the pass after Update
        // wakes the rest. Several physics steps in one frame therefore do not advance a routine
        // that yielded nullptr.
        switch (r.wait) {
            case Yielded::Kind::FixedUpdate:
                ready = physicsWaiters;
                break;
            case Yielded::Kind::Null:
                ready = !physicsWaiters;
                break;
            case Yielded::Kind::Seconds:
                ready = !physicsWaiters && Time::Seconds() >= r.wakeTime;
                break;
            case Yielded::Kind::RealSeconds:
                ready = !physicsWaiters && Time::UnscaledSeconds() >= r.wakeTime;
                break;
            case Yielded::Kind::Until:
                // An empty predicate counts as already satisfied, so the routine continues on the
                // next frame pass.
                ready = !physicsWaiters && (!r.until || r.until());
                break;
            default:
                ready = !physicsWaiters;
                break;
        }
        if (ready && !AdvanceRoutine(r)) r.finished = true;
    }
    // Finished entries are freed here, after the loop, when no routine from this pass is still
    // executing and the indexes are no longer needed.
    std::erase_if(routines_, [](auto& r) { return r->finished; });
}

}  // namespace engine
