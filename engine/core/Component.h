#pragma once
// Component: behaviour attached to a scene object. Override the lifecycle hooks you need.
// Lifecycle: Awake (first activation in the hierarchy), OnEnable, Start (before the first update),
// FixedUpdate / Update / LateUpdate, OnDisable, OnDestroy.

#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace engine {

class SceneObject;
class Transform;
class Scene;
class Collider;
struct Collision;
struct TypeInfo;

/// The registered TypeInfo of C++ type T, or null before registration.
template <class T>
const TypeInfo*& TypeSlot() {
    static const TypeInfo* info = nullptr;
    return info;
}
template <class T>
const TypeInfo* TypeOf() {
    return TypeSlot<T>();
}

/// Identifies a routine started on a component, for StopCoroutine. 0 is "none".
using RoutineId = uint64_t;

class Component : public Object {
  public:
    Component() = default;
    ~Component() override = default;

    /// The object this component is attached to; valid for the component's whole life.
    SceneObject& Object() const { return *object_; }
    /// The owning object's transform (same lifetime as Object()).
    Transform& GetTransform() const;
    /// The scene that owns the object.
    Scene& GetScene() const;

    /// The component's own switch; it runs only when also active in the hierarchy (IsActiveAndEnabled).
    bool Enabled() const { return enabled_; }
    /// Runs OnEnable/OnDisable when the change makes the component start or stop running.
    void SetEnabled(bool enabled);
    /// Enabled and its object active in the hierarchy, and not being destroyed.
    bool IsActiveAndEnabled() const;

    /// Reflection type of this component, when registered (templates and events use it).
    virtual const TypeInfo* Type() const { return nullptr; }
    /// Type name for messages; the reflected name when there is one.
    std::string TypeName() const;

    // Lifecycle hooks.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

    // Physics reports, delivered after the step to components on the collider's object and on its
    // body's object. Destroying objects inside them is safe.
    virtual void OnCollisionEnter(const Collision&) {}
    virtual void OnCollisionStay(const Collision&) {}
    virtual void OnCollisionExit(const Collision&) {}
    virtual void OnTriggerEnter(Collider&) {}
    virtual void OnTriggerStay(Collider&) {}
    virtual void OnTriggerExit(Collider&) {}

    /// The object's layer changed, or it moved to another parent (physics keeps shapes current).
    virtual void OnLayerChanged() {}
    virtual void OnParentChanged() {}

    /// Starts a routine on this component: it runs at once until its first yield, then is resumed by
    /// the scene. It stops when this component is destroyed or disabled.
    RoutineId StartCoroutine(Routine routine);
    /// Stops one routine started here; an id that already finished (or 0) is ignored.
    void StopCoroutine(RoutineId id);
    /// Stops every routine started on this component.
    void StopAllCoroutines();

    // Convenience forwards to the object: null when no such component.
    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;

  private:
    friend class SceneObject;
    friend class Scene;
    SceneObject* object_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enabledCalled_ = false;  // OnEnable delivered and OnDisable not yet
    bool destroying_ = false;
    size_t registryIndex_ = 0;
};

/// Gives T its reflected Type():
///   class Hand : public engine::Typed<Hand, engine::Component> { ... };
/// Base is T's real base class (Component or one of its descendants); its constructors are inherited.
template <class T, class Base = Component>
class Typed : public Base {
    static_assert(std::is_base_of_v<Component, Base>, "engine::Typed<T, Base>: Base must be a Component");

  public:
    using Base::Base;
    const TypeInfo* Type() const override { return TypeOf<T>(); }
};

}  // namespace engine
