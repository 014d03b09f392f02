/*
 * Small components that animate how an object looks. Dish, Scale, Train and Dragon set up tweens
 * once and leave the motion to them, while Rainbow and Fishing recompute their look every frame.
 * Fat and Turner act when called. Dragon and Fat reach their blend shapes through the three free
 * helpers, which hide whether the renderer is plain or skinned.
 */
#include "game/levelscripts/props/ShapeProps.h"

#include <cmath>
#include <vector>

#include "engine/assets/Reflection.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeInfo.h"
#include "engine/physics/Collider.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/tween/Tweens.h"

namespace game {

namespace {
// In weight units on the 0 to 100 scale. It is a hundredth of the default blendSpeed of 0.1, so it
// absorbs rounding without ending a whole step early.
constexpr float kWeightSlack = 1e-3f;
}  // namespace

int BlendShapeCountOf(engine::Renderer* renderer) {
    // A dynamic_cast of null yields null, so a missing renderer falls through to 0, as does any
    // other renderer kind.
    if (auto* m = dynamic_cast<engine::MeshRenderer*>(renderer)) return m->BlendShapeCount();
    if (auto* s = dynamic_cast<engine::SkinnedMeshRenderer*>(renderer)) return s->BlendShapeCount();
    return 0;
}

float BlendShapeWeightOf(engine::Renderer* renderer, int index) {
    if (auto* m = dynamic_cast<engine::MeshRenderer*>(renderer)) return m->GetBlendShapeWeight(index);
    if (auto* s = dynamic_cast<engine::SkinnedMeshRenderer*>(renderer)) return s->GetBlendShapeWeight(index);
    return 0;
}

void SetBlendShapeWeightOf(engine::Renderer* renderer, int index, float weight) {
    if (auto* m = dynamic_cast<engine::MeshRenderer*>(renderer)) m->SetBlendShapeWeight(index, weight);
    if (auto* s = dynamic_cast<engine::SkinnedMeshRenderer*>(renderer)) s->SetBlendShapeWeight(index, weight);
}

void Dish::Start() {
    engine::Transform& t = GetTransform();
    auto tween =
        engine::Tweens::LocalMove(t, t.LocalPosition() + distance, duration).SetEase(engine::Ease::Linear);
    // Each yoyo loop is one leg, so a full trip there and back takes twice the duration. Without
    // loop the dish stays at the far end.
    if (loop) tween.SetLoops(-1, engine::LoopType::Yoyo);
}

void Scale::Start() {
    engine::Transform& t = GetTransform();
    // Both steps scale from this one reading, so the final size is endScale times the starting
    // scale, not times the breathing scale.
    glm::vec3 base = t.LocalScale();
    auto sequence = engine::Tweens::CreateSequence(GetScene());
    // A breath is two yoyo legs, out and back, so the even loop count ends at base. With the
    // defaults, 4 legs of 0.5 s take 2 s before the final growth. A count of zero or less goes
    // straight to the growth.
    if (breathCount > 0)
        sequence.Append(engine::Tweens::Scale(t, base * breathScale, breathDuration)
                            .SetEase(engine::Ease::InOutSine)
                            .SetLoops(breathCount * 2, engine::LoopType::Yoyo));
    sequence.Append(engine::Tweens::Scale(t, base * endScale, endDuration).SetEase(engine::Ease::OutQuint));
    sequence.SetTarget(&t);
}

void Train::Start() {
    if (openOnStart) Open();
}

void Train::Open() {
    // The slide is relative to where the doors stand, so a second call would push them another 0.8
    // apart.
    if (opened_) return;
    opened_ = true;
    for (auto [door, sign] : {std::pair{leftDoor.Get(), -1.0f}, std::pair{rightDoor.Get(), 1.0f}}) {
        if (!door) continue;
        engine::Transform& t = door->GetTransform();
        engine::Tweens::LocalMove(t, t.LocalPosition() + glm::vec3(sign * kDoorSlide, 0, 0), duration)
            .SetEase(engine::Ease::InOutCirc);
    }
}

void Dragon::Start() {
    engine::Renderer* target = renderer ? renderer.Get() : GetComponent<engine::Renderer>();
    if (!target) return;
    // The tween callbacks outlive this method, so they hold a Ref rather than the raw pointer. If
    // it comes back empty, the helpers read 0 and write nothing.
    engine::Ref<engine::Renderer> ref(target);
    for (int i = 0; i < BlendShapeCountOf(target); ++i) {
        // Every shape draws its own duration, so the sweeps drift out of step with each other.
        engine::Tweens::To(
            Object(), [ref, i] { return BlendShapeWeightOf(ref.Get(), i); },
            [ref, i](float w) { SetBlendShapeWeightOf(ref.Get(), i, w); }, engine::kMaxBlendShapeWeight,
            engine::Random::Range(kMinSweep, kMaxSweep))
            .SetEase(engine::Ease::Linear)
            .SetLoops(-1, engine::LoopType::Yoyo);
    }
}

void Fat::AddBlend() {
    if (completed_) return;
    engine::Renderer* target = renderer ? renderer.Get() : GetComponent<engine::Renderer>();
    if (!target || BlendShapeCountOf(target) == 0) return;
    // The weight is read back from the renderer, which makes it the only store of progress. At 0.1
    // per call, growing from 0 to 100 takes a thousand calls.
    float weight = BlendShapeWeightOf(target, 0) + blendSpeed;
    // A thousand steps of 0.1 summed in float end just short of 100.
    if (weight + kWeightSlack >= engine::kMaxBlendShapeWeight) weight = engine::kMaxBlendShapeWeight;
    SetBlendShapeWeightOf(target, 0, weight);
    if (weight < engine::kMaxBlendShapeWeight) return;
    // Set before the event fires, so a listener that calls AddBlend again returns at once and
    // cannot fire it twice.
    completed_ = true;
    onCompleteFat.Invoke();
}

glm::vec4 Rainbow::HueColor(float hue) {
    // Taking the fraction wraps any hue, so -0.25 acts as 0.75. The hue then spans six sectors:
    // 1/3 gives h = 2, for which the red, green and blue channels come out as 0, 1, 0, pure green.
    float h = (hue - std::floor(hue)) * 6.0f;
    auto channel = [h](float offset) {
        float k = std::fmod(offset + h, 6.0f);
        return 1.0f - std::max(0.0f, std::min({k, 4.0f - k, 1.0f}));
    };
    return {channel(5), channel(3), channel(1), 1};
}

void Rainbow::Update() {
    hue_ += _speed * engine::Time::DeltaTime();
    // Keeps hue_ within one turn, also for a negative _speed, so float precision does not fade
    // over a long run.
    hue_ -= std::floor(hue_);
    glm::vec4 colour = HueColor(hue_);
    for (engine::Renderer* r : Object().GetComponentsInChildren<engine::Renderer>()) {
        for (size_t i = 0; i < r->MaterialCount(); ++i) {
            engine::Material* m = r->GetMaterial(i);
            if (!m) continue;
            // Only the hue is imposed; each material keeps its own transparency.
            colour.a = m->Color().a;
            m->SetColor(colour);
        }
    }
}

glm::vec3 Fishing::LinePoint(glm::vec3 a, glm::vec3 b, float slack, int i, int count) {
    float t = count > 0 ? static_cast<float>(i) / count : 0;
    // The factor 4t(1 - t) is 0 at both ends and 1 in the middle. With slack 0.3 and count 8,
    // point 4 hangs 0.3 lower and point 2 hangs 0.225 lower. A count of 0 returns a instead of
    // dividing by zero.
    return a + (b - a) * t - glm::vec3(0, 4 * slack * t * (1 - t), 0);
}

void Fishing::LateUpdate() {
    auto* line = GetComponent<engine::LineRenderer>();
    if (!line || !rodTip || !hook) return;
    glm::vec3 a = rodTip->GetTransform().Position(), b = hook->GetTransform().Position();
    std::vector<glm::vec3> points;
    for (int i = 0; i <= kSegments; ++i) points.push_back(LinePoint(a, b, slack, i, kSegments));
    // The points are world positions, so the line must not apply this object's transform to them
    // again.
    line->useWorldSpace = true;
    line->SetPositions(std::move(points));
}

void Turner::Turn(engine::Collider* other) {
    if (other)
        TurnTo(other->Object());
    else if (target)
        TurnTo(*target);
}

void Turner::TurnTo(const engine::SceneObject& other) {
    engine::Transform& t = GetTransform();
    glm::vec3 d = other.GetTransform().Position() - t.Position();
    d.y = 0;
    // With the other object straight above, below or at the same place, no horizontal direction is
    // left and normalizing would divide by zero; the current facing stays.
    if (glm::dot(d, d) < 1e-8f) return;
    t.SetForward(glm::normalize(d));
}

// Registers the settings and the methods called by name. Run state such as opened_, completed_ and
// hue_ is left out.
void RegisterShapePropsTypes() {
    using engine::TypeBuilder;
    TypeBuilder<Dish>("Dish")
        .Field("distance", &Dish::distance)
        .Field("duration", &Dish::duration)
        .Field("loop", &Dish::loop);
    TypeBuilder<Scale>("Scale")
        .Field("breathScale", &Scale::breathScale)
        .Field("breathDuration", &Scale::breathDuration)
        .Field("breathCount", &Scale::breathCount)
        .Field("endScale", &Scale::endScale)
        .Field("endDuration", &Scale::endDuration);
    TypeBuilder<Train>("Train")
        .Field("leftDoor", &Train::leftDoor)
        .Field("rightDoor", &Train::rightDoor)
        .Field("duration", &Train::duration)
        .Field("openOnStart", &Train::openOnStart)
        .Method("Open", &Train::Open);
    TypeBuilder<Dragon>("Dragon").Field("renderer", &Dragon::renderer);
    TypeBuilder<Fat>("Fat")
        .Field("renderer", &Fat::renderer)
        .Field("blendSpeed", &Fat::blendSpeed)
        .Field("onCompleteFat", &Fat::onCompleteFat)
        .Method("AddBlend", &Fat::AddBlend);
    TypeBuilder<Rainbow>("Rainbow").Field("_speed", &Rainbow::_speed);
    TypeBuilder<Fishing>("Fishing")
        .Field("rodTip", &Fishing::rodTip)
        .Field("hook", &Fishing::hook)
        .Field("slack", &Fishing::slack);
    TypeBuilder<Turner>("Turner").Field("target", &Turner::target).Method("Turn", &Turner::Turn);
}

}  // namespace game
