/*
 * Runs pointer input and selection for one scene. On each Tick the input modules on this object
 * update, one is picked, and that one alone processes. The pick stays in current_ between frames,
 * and IsPointerOverGameObject answers from that module's pointer records. Selection is separate
 * state, with a flag that blocks nested changes while its events go out.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>

#include "engine/core/Scene.h"
#include "engine/core/TypeInfo.h"
#include "engine/ui/InputModule.h"
#include "engine/ui/Raycaster.h"
#include "engine/ui/UiSystem.h"

namespace engine {

void EventSystem::Awake() { UiSystem::Ensure(GetScene()); }

EventSystem* EventSystem::Current() {
    EventSystem* found = nullptr;
    Scene* scene = Scene::Current();
    ForEach([&](EventSystem* e) {
        // The loop runs on after a match, so the last match wins. Without a current scene, a
        // system from any scene qualifies.
        if (e->IsActiveAndEnabled() && (!scene || &e->GetScene() == scene)) found = e;
    });
    return found;
}

void EventSystem::SetSelectedGameObject(SceneObject* object, PointerEventData* data) {
    if (selecting_) return;  // selection changes from inside select/deselect handlers are dropped
    if (object == selected_.Get()) return;
    selecting_ = true;
    PointerEventData local;
    PointerEventData& d = data ? *data : local;
    ExecuteEvents::Execute<IDeselectHandler>(selected_.Get(), d, &IDeselectHandler::OnDeselect);
    // Set between the two events: OnDeselect handlers still read the old selection, OnSelect
    // handlers the new one.
    selected_ = object;
    ExecuteEvents::Execute<ISelectHandler>(object, d, &ISelectHandler::OnSelect);
    selecting_ = false;
}

void EventSystem::RaycastAll(const PointerEventData& data, std::vector<RaycastResult>& results) const {
    results.clear();
    BaseRaycaster::ForEach([&](BaseRaycaster* r) {
        if (r->IsActiveAndEnabled() && &r->GetScene() == &GetScene()) r->Raycast(data, results);
    });
    // Stable, and without the buffer a stable sort takes: hits are few.
    for (size_t i = 1; i < results.size(); ++i)
        for (size_t k = i; k > 0 && RaycastComparer(results[k], results[k - 1]); --k)
            std::swap(results[k], results[k - 1]);
}

bool EventSystem::IsPointerOverGameObject(int pointerId) const {
    BaseInputModule* m = current_.Get();
    if (!m) return false;
    const auto& all = m->AllPointerData();
    auto it = all.find(pointerId);
    // An unknown pointer id and a known pointer that is over nothing both give false.
    return it != all.end() && it->second->pointerEnter.Get() != nullptr;
}

void EventSystem::Tick() {
    std::vector<BaseInputModule*>& modules = modules_;
    modules.clear();
    Object().GetComponents(modules);
    std::erase_if(modules, [](BaseInputModule* m) { return !m->IsActiveAndEnabled(); });
    for (BaseInputModule* m : modules) m->UpdateModule();
    BaseInputModule* current = current_.Get();
    if (current && !current->IsActiveAndEnabled()) current = nullptr;
    bool changed = false;
    for (BaseInputModule* m : modules) {
        // The first module in the list that asks wins, even over a current one further down. When
        // none asks, the current one stays.
        if (m->IsModuleSupported() && m->ShouldActivateModule()) {
            if (current != m) {
                if (current) current->DeactivateModule();
                current = m;
                current->ActivateModule();
            }
            changed = true;
            break;
        }
    }
    // Nothing asked to activate: the first supported module takes over when there is none yet.
    if (!changed && !current)
        for (BaseInputModule* m : modules)
            if (m->IsModuleSupported()) {
                current = m;
                current->ActivateModule();
                break;
            }
    // Stored before Process, so code that runs inside it already sees the new module through
    // CurrentInputModule.
    current_ = current;
    if (current) current->Process();
}

}  // namespace engine
