/*
 * Changes a level's lighting in two separate ways: one script writes a colour and intensity for a
 * time of day into a light, the other dims the ambient light and switches a named light object off
 * and on. Both look up their light when none is assigned and keep the reference. Both also put
 * values back on destruction, the ambient light being shared beyond the level.
 */
#include "game/levelscripts/events/DaySetter.h"

#include <string_view>

#include "engine/assets/Reflection.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeInfo.h"
#include "engine/render/Light.h"
#include "engine/render/RenderSettings.h"

namespace game {

namespace {

// Searches depth first: a child's whole subtree is searched before its next sibling. The starting
// object itself is not tested, so LightObject() compares each root's name separately.
engine::SceneObject* FindNamed(const engine::SceneObject& o, std::string_view name) {
    for (const auto& child : o.Children()) {
        if (child->Name() == name) return child.get();
        if (auto* found = FindNamed(*child, name)) return found;
    }
    return nullptr;
}

}  // namespace

// Intensities scale with the default: for 2, morning gives 1.6, noon 2, evening 1.2 and night 0.6.
// A value matching no case gets the defaults unchanged.
DaySetter::Look DaySetter::LookOf(Time time, glm::vec4 defaultColor, float defaultIntensity) {
    const glm::vec4 warm(1, 0.8f, 0.6f, 1);
    switch (time) {
        case Time::Morning:
            return {warm, defaultIntensity * 0.8f};
        case Time::Noon:
            return {glm::vec4(1, 1, 1, 1), defaultIntensity};
        case Time::Evening:
            return {warm, defaultIntensity * 0.6f};
        case Time::Night:
            return {glm::vec4(0.45f, 0.55f, 0.9f, 1), defaultIntensity * 0.3f};
    }
    return {defaultColor, defaultIntensity};
}

engine::Light* DaySetter::Sun() {
    if (!sun) sun = GetScene().FindObjectOfType<engine::Light>();
    return sun.Get();
}

void DaySetter::Apply() {
    engine::Light* light = Sun();
    if (!light) return;
    Look look = LookOf(DayTime, defaultColor, defaultIntensity);
    light->color = look.color;
    light->intensity = look.intensity;
}

void DaySetter::Start() { Apply(); }

void DaySetter::SetDayTime(int dayTime) {
    // A number outside 0 to 3 leaves the current look in place.
    if (dayTime < 0 || dayTime > 3) return;
    DayTime = static_cast<Time>(dayTime);
    Apply();
}

void DaySetter::OnDestroy() {
    // Uses the stored reference without searching, so if no light was found there is nothing to
    // reset.
    if (!sun) return;
    sun->color = defaultColor;
    sun->intensity = defaultIntensity;
}

engine::SceneObject* LightSwitcher::LightObject() {
    if (directionalLight) return directionalLight.Get();
    for (const auto& root : GetScene().Roots()) {
        if (root->Name() == kLightName)
            directionalLight = root.get();
        else
            directionalLight = FindNamed(*root, kLightName);
        if (directionalLight) break;
    }
    return directionalLight.Get();
}

void LightSwitcher::Start() {
    if (night) SetOff();
}

void LightSwitcher::SetOff() {
    // Without this test a second call would save the already dimmed ambient light as the value to
    // restore.
    if (off_) return;
    off_ = true;
    savedAmbient_ = engine::RenderSettings::AmbientLight();
    glm::vec4 dim = savedAmbient_ * kAmbientOff;
    // The multiplication scaled alpha too, so the original alpha is put back.
    dim.a = savedAmbient_.a;
    engine::RenderSettings::SetAmbientLight(dim);
    if (engine::SceneObject* light = LightObject()) light->SetActive(false);
}

void LightSwitcher::SetOn() {
    if (!off_) return;
    off_ = false;
    engine::RenderSettings::SetAmbientLight(savedAmbient_);
    if (engine::SceneObject* light = LightObject()) light->SetActive(true);
}

void LightSwitcher::OnDestroy() {
    // The ambient light belongs to the whole app: the next level must not start in the dark.
    if (off_) engine::RenderSettings::SetAmbientLight(savedAmbient_);
    // A later SetOn() then returns early and does not write the saved ambient light again.
    off_ = false;
}

void RegisterDaySetterTypes() {
    using engine::TypeBuilder;
    TypeBuilder<DaySetter>("DaySetter")
        .Field("sun", &DaySetter::sun)
        .Field("DayTime", &DaySetter::DayTime)
        .Field("defaultIntensity", &DaySetter::defaultIntensity)
        .Field("defaultColor", &DaySetter::defaultColor)
        .Method("SetDayTime", &DaySetter::SetDayTime);
    TypeBuilder<LightSwitcher>("LightSwitcher")
        .Field("night", &LightSwitcher::night)
        .Field("directionalLight", &LightSwitcher::directionalLight)
        .Method("SetOff", &LightSwitcher::SetOff)
        .Method("SetOn", &LightSwitcher::SetOn);
}

}  // namespace game
