#pragma once
// The time of day of a level's light: the sun's colour and strength, and a switch for night.

#include <array>
#include <glm/glm.hpp>
#include <utility>

#include "engine/assets/FieldTypes.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Light;
class SceneObject;
}  // namespace engine

namespace game {

/// Sets `sun` (the scene's first light when unset) to the colour and intensity of `DayTime` when first
/// enabled; SetDayTime(n) changes it later. Destroyed, it leaves the sun at the defaults.
class DaySetter : public engine::Typed<DaySetter, engine::Component> {
  public:
    enum class Time { Morning = 0, Noon = 1, Evening = 2, Night = 3 };
    struct Look {
        glm::vec4 color;
        float intensity;
    };
    static Look LookOf(Time time, glm::vec4 defaultColor, float defaultIntensity);

    engine::Ref<engine::Light> sun;
    Time DayTime = Time::Noon;
    float defaultIntensity = 1;
    glm::vec4 defaultColor{1, 0.8f, 0.6f, 1};

    void Start() override;
    void OnDestroy() override;
    /// 0 morning … 3 night; other values are ignored.
    void SetDayTime(int dayTime);

  private:
    engine::Light* Sun();
    void Apply();
};

/// SetOff() hides the object named "Directional Light" (or `directionalLight`) and dims the ambient
/// light; SetOn() restores what SetOff saved. With `night` it starts off. Destroyed, it restores.
class LightSwitcher : public engine::Typed<LightSwitcher, engine::Component> {
  public:
    /// Share of the ambient light left while off.
    static constexpr float kAmbientOff = 0.5f;
    static constexpr const char* kLightName = "Directional Light";

    bool night = false;
    engine::Ref<engine::SceneObject> directionalLight;

    void Start() override;
    void OnDestroy() override;
    void SetOff();
    void SetOn();
    bool IsOff() const { return off_; }

  private:
    engine::SceneObject* LightObject();
    bool off_ = false;
    glm::vec4 savedAmbient_{0};
};

}  // namespace game

namespace engine {
template <>
struct EnumNames<game::DaySetter::Time> {
    static constexpr std::array<std::pair<game::DaySetter::Time, const char*>, 4> values{
        {{game::DaySetter::Time::Morning, "Morning"},
         {game::DaySetter::Time::Noon, "Noon"},
         {game::DaySetter::Time::Evening, "Evening"},
         {game::DaySetter::Time::Night, "Night"}}};
};
}  // namespace engine
