#pragma once
// TextAndScaleTweener: an animated number in a text and an animated uniform scale, for scene
// bindings (counters that roll up, badges that pop).

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Text;
}

namespace game {

class TextAndScaleTweener : public engine::Typed<TextAndScaleTweener, engine::Component> {
  public:
    engine::Ref<engine::Text> _LvText;
    engine::Ref<engine::SceneObject> _scaleTarget;
    /// Seconds each animation takes.
    float _duration = 1;
    int _number = 20;

    /// Rolls the number shown in _LvText up (or down) by `number`.
    void AddNumber(int number);
    /// Scales _scaleTarget to `scale`; a smaller target than the current scale pops to 1.2 × it.
    void AddScale(float scale);
};

}  // namespace game
