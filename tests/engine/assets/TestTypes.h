#pragma once
// Small reflected components for template tests.

#include <string>
#include <vector>

#include "engine/assets/Reflection.h"

namespace engine::test {

enum class Mode { Idle, Walk, Chase };

/// Every kind of template field, and methods of each bindable shape.
class Probe : public engine::Typed<Probe, Component> {
  public:
    void Awake() override;
    void OnEnable() override;
    void Start() override;

    int count = 0;
    float mass = 1;
    std::string label;
    bool flag = false;
    glm::vec3 offset{0};
    glm::vec4 color{1};
    Mode mode = Mode::Idle;
    Ref<SceneObject> target;
    Ref<Probe> other;
    std::vector<Ref<Probe>> list;
    EventList onHit;
    std::shared_ptr<const TextAsset> text;

    void Ping() { calls.push_back("Ping " + Object().Name()); }
    void Add(int n) { calls.push_back("Add " + std::to_string(n)); }
    void Say(const std::string& s) { calls.push_back("Say " + s); }
    void Touched(Collider* c) { calls.push_back(c ? "Touched collider" : "Touched null"); }
    void Hit(const Collision&) { calls.push_back("Hit contact"); }

    /// What happened, in order, across every Probe ("Awake Root count=3").
    static inline std::vector<std::string> events;
    static inline std::vector<std::string> calls;
};

/// A second type, for references that name the component.
class Marker : public engine::Typed<Marker, Component> {
  public:
    int id = 0;
};

/// Registered without a way to create it.
class AbstractThing : public engine::Typed<AbstractThing, Component> {
  public:
    virtual void Act() = 0;
};

void RegisterTestTypes();

}  // namespace engine::test

template <>
struct engine::EnumNames<engine::test::Mode> {
    static constexpr std::array<std::pair<engine::test::Mode, const char*>, 3> values{
        {{engine::test::Mode::Idle, "Idle"},
         {engine::test::Mode::Walk, "Walk"},
         {engine::test::Mode::Chase, "Chase"}}};
};
