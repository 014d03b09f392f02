/*
 * Hands both animations to the engine's tweens, each lasting _duration; a call whose target is not
 * set does nothing.
 */
#include "game/screens/TextAndScaleTweener.h"

#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/core/TypeInfo.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Text.h"

namespace game {

void TextAndScaleTweener::AddNumber(int number) {
    if (!_LvText) return;
    // The setter runs on later frames, when this component may be gone, so it checks a Ref instead
    // of using a plain pointer.
    engine::Ref<TextAndScaleTweener> self(this);
    float from = static_cast<float>(_number);
    engine::Tweens::To(
        Object(), [from] { return from; },
        [self](float value) {
            if (!self) return;
            self->_number = static_cast<int>(std::lround(value));
            if (self->_LvText) self->_LvText->text = std::to_string(self->_number);
        },
        from + static_cast<float>(number), _duration);
}

void TextAndScaleTweener::AddScale(float scale) {
    if (!_scaleTarget) return;
    engine::Transform& target = _scaleTarget->GetTransform();
    float current = target.LocalScale().x;
    // At a current scale of 2, a request for 1 becomes 2.4, while 2 or more is used as given.
    if (scale < current) scale = 1.2f * current;
    engine::Tweens::Scale(target, scale, _duration);
}

}  // namespace game
